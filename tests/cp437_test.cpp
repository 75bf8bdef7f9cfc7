/*
 * Checks the conversions between code page 437 and Unicode: single codes to glyphs, then whole
 * strings to UTF-8 and back. Bytes from 0x20 up, except 0x7F, must survive the round trip. The way
 * back is stricter, giving nullopt for text it refuses.
 */
#include "platform/dos/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Cp437ToUnicode;
using platform::Cp437ToUtf8;
using platform::Utf8ToCp437;

TEST(Cp437, GlyphsOfControlAndUpperCodes) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'},
      {0xBB, U'\u2557'}, {0xBC, U'\u255D'}, {0xC8, U'\u255A'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
      {0xE1, U'\u00DF'}, {0xFB, U'\u221A'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    // The int makes a failure print the code as a number, not as a character.
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int{c.code};
  }
}

TEST(Cp437, EveryPrintableCodeRoundTrips) {
  // An int counter, as an 8-bit one would wrap from 0xFF to 0 and never end the loop.
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code == 0x7F) {
      continue;
    }
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << "code " << code;
  }
}

TEST(Cp437, Utf8NamesConvert) {
  EXPECT_EQ(Utf8ToCp437("CAF\xC3\x89.BMP"), "CAF\x90.BMP");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
  // Empty text converts to an empty string, which differs from the nullopt of a refusal.
  EXPECT_EQ(Utf8ToCp437(""), "");
}

TEST(Cp437, RefusesWhatDosCannotName) {
  // Held as std::string so that the NUL case keeps all five bytes.
  const std::string refused[] = {
      "bad\xFF",                 // not UTF-8
      "cut\xC3",                 // truncated sequence
      "\xC0\xAF",                // overlong '/'
      "\xED\xA0\x80",            // surrogate
      "tab\tname",               // control character
      std::string("nul\0x", 5),  // NUL
      "del\x7F",                 // DEL
      "\xE2\x98\xBA",            // U+263A: a glyph of code 1, not taken back
      "\xE2\x82\xAC",            // euro sign: no CP437 form
      "\xF0\x9F\x98\x80",        // emoji
  };
  for (const auto& text : refused) {
    EXPECT_EQ(Utf8ToCp437(text), std::nullopt) << text;
  }
}

}  // namespace
