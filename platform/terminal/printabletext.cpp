/*
 * Copies text one UTF-8 sequence at a time, replacing control characters and malformed bytes on
 * the way, and tests a text by comparing it with that copy.
 */
#include "platform/terminal/printabletext.h"

#include <algorithm>

#include "platform/dos/utf8.h"

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

bool IsPrintableText(std::string_view text) {
  // Printable ASCII comes through unchanged, so this common case needs no decoding and no second
  // string.
  const bool plainAscii = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  return plainAscii || PrintableText(text) == text;
}

std::string PrintableText(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  while (!text.empty()) {
    const Utf8Sequence sequence = DecodeUtf8(text);
    // Where the decoder reports length 0, one byte is still consumed, or the loop would never end.
    const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
    if (!sequence.codePoint || sequence.cutShort) {
      printable += kReplacement;
    } else if (IsControl(*sequence.codePoint)) {
      printable += ' ';
    } else {
      printable += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return printable;
}

}  // namespace platform
