#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// One UTF-8 sequence at the start of a text.
struct Utf8Sequence {
  std::size_t length = 0;  // the bytes it takes
  // Nothing when the bytes are no character: a byte that begins none, a
  // sequence broken off by a byte that does not continue it (which is not
  // taken), an overlong form, a surrogate or a code point beyond U+10FFFF.
  std::optional<char32_t> codePoint;
  // The text ends inside the sequence (length takes all of it): more bytes
  // may still complete it.
  bool cutShort = false;
};

// Decodes the sequence at the start of a text that is not empty.
Utf8Sequence DecodeUtf8(std::string_view text);

// Whether a byte continues a sequence rather than beginning one.
constexpr bool ContinuesUtf8(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// The characters of UTF-8 text, counted where they begin: a byte that
// continues a sequence goes with the character before it.
std::size_t Utf8Characters(std::string_view text);

// The first `characters` characters of UTF-8 text, counted as above.
std::string_view Utf8Head(std::string_view text, std::size_t characters);

}  // namespace platform
