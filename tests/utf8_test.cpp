/*
 * Checks the UTF-8 decoder and the character counting and cutting that go with it. DecodeUtf8
 * reports on the sequence at the front of a byte string and says how many bytes it takes, so that
 * a caller can step past bad input. Utf8Characters and Utf8Head go by characters, not bytes.
 */
#include "platform/dos/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::DecodeUtf8;

TEST(Utf8Test, DecodesOneSequenceAndTellsHowFarBadOnesGo) {
  struct Case {
    std::string bytes;
    std::size_t length;
    std::optional<char32_t> codePoint;
    bool cutShort;
  };
  // In E2 95 z the lead byte announces three bytes and 95 fits, but z does not: the length is 2,
  // and z is left to be decoded next.
  const std::vector<Case> cases = {
      {"Ab", 1, U'A', false},
      {"\xC3\xA9x", 2, U'\u00E9', false},
      {"\xE2\x95\x94", 3, U'\u2554', false},
      {"\xF0\x9F\x98\x80", 4, U'\U0001F600', false},
      // Cut short: more bytes may complete it.
      {"\xC3", 1, std::nullopt, true},
      {"\xE2\x95", 2, std::nullopt, true},
      // Broken off: the byte that breaks it is not taken.
      {"\xE2z", 1, std::nullopt, false},
      {"\xE2\x95z", 2, std::nullopt, false},
      // Bytes that begin nothing.
      {"\x80\x80", 1, std::nullopt, false},
      {"\xC0\xAF", 1, std::nullopt, false},
      {"\xF5\x80\x80\x80", 1, std::nullopt, false},
      {"\xFF", 1, std::nullopt, false},
      // Whole, but no character: overlong, a surrogate, beyond U+10FFFF.
      {"\xE0\x80\xAF", 3, std::nullopt, false},
      {"\xED\xA0\x80", 3, std::nullopt, false},
      {"\xF4\x90\x80\x80", 4, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const platform::Utf8Sequence sequence = DecodeUtf8(c.bytes);
    EXPECT_EQ(sequence.length, c.length) << c.bytes;
    EXPECT_EQ(sequence.codePoint, c.codePoint) << c.bytes;
    EXPECT_EQ(sequence.cutShort, c.cutShort) << c.bytes;
  }
}

TEST(Utf8Test, CountsAndCutsCharactersWhereTheyBegin) {
  EXPECT_EQ(platform::Utf8Characters("caf\xC3\xA9!"), 5u);
  EXPECT_EQ(platform::Utf8Characters("a\x80\x80z"), 2u)
      << "stray continuations go with the character before";
  // The limit is in characters: 4 keeps five bytes, as the last character takes two; 3 stops
  // before it rather than splitting it.
  EXPECT_EQ(platform::Utf8Head("caf\xC3\xA9!", 4), "caf\xC3\xA9");
  EXPECT_EQ(platform::Utf8Head("caf\xC3\xA9!", 3), "caf");
  EXPECT_EQ(platform::Utf8Head("abc", 9), "abc");
}

}  // namespace
