/*
 * Decodes one UTF-8 sequence at a time, strictly, while counting and cutting look only at which
 * bytes begin a character and so accept malformed text too.
 */
#include "platform/dos/utf8.h"

namespace platform {

namespace {

// The bytes of the sequence a lead byte begins; 0 when it begins none.
std::size_t SequenceLength(unsigned char lead) {
  // 0xC0 and 0xC1 could begin only overlong forms, and 0xF5 upwards only code points beyond
  // U+10FFFF.
  return lead < 0x80                    ? 1
         : lead >= 0xC2 && lead <= 0xDF ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

}  // namespace

Utf8Sequence DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t length = SequenceLength(lead);
  if (length == 0) {
    return {1, std::nullopt};
  }
  if (length == 1) {
    return {1, lead};
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Keeps the lead byte's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F.
  char32_t c = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) {
      return {text.size(), std::nullopt, true};
    }
    // The offending byte is left for the next call: E2 41 gives length 1, then 41 decodes by
    // itself.
    if (!ContinuesUtf8(text[i])) {
      return {i, std::nullopt};
    }
    c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
  }
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return {length, std::nullopt};
  }
  return {length, c};
}

std::size_t Utf8Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) {
    count += ContinuesUtf8(byte) ? 0 : 1;
  }
  return count;
}

std::string_view Utf8Head(std::string_view text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Comparing before counting cuts where the next character begins, so continuation bytes stay:
    // C3 A9 61 cut to 1 character keeps two bytes.
    if (!ContinuesUtf8(text[at]) && seen++ == characters) {
      return text.substr(0, at);
    }
  }
  return text;
}

}  // namespace platform
