#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a CP437 code (0-255; 0-31 and 127 as the glyphs DOS draws).
char32_t Cp437ToUnicode(std::uint8_t code);

// The CP437 code of a printable character (U+0020 to U+007E, or a glyph of
// codes 128-255); nothing for any other.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

// A text of CP437 codes as UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);

// UTF-8 as CP437 codes; nothing when the text is not valid UTF-8 or holds a
// character that CP437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

}  // namespace platform
