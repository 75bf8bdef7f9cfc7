/*
 * Checks WrapWords, which turns runs of white space into single blanks and fills lines up to a
 * width counted in characters.
 */
#include "platform/screen/wordwrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::LongWords;

TEST(WordWrapTest, CutsAtBlanksAndBreaksOrCutsLongWords) {
  struct Case {
    std::string text;
    std::size_t width;
    LongWords longWords;
    std::vector<std::string> lines;
  };
  // With "abcdefghij k" at width 4, Break carries the long word on, and its rest, ij, shares a
  // line with k; Cut keeps abcd and drops the rest, so k gets its own line. Width 0 works as 1.
  const std::vector<Case> cases = {
      {"one two three", 7, LongWords::Break, {"one two", "three"}},
      {"  blanks\tof\n every kind ", 20, LongWords::Cut, {"blanks of every kind"}},
      {"abcdefghij k", 4, LongWords::Break, {"abcd", "efgh", "ij k"}},
      {"abcdefghij k", 4, LongWords::Cut, {"abcd", "k"}},
      {"caf\xC3\xA9 au lait",
       7,
       LongWords::Cut,
       {"caf\xC3\xA9 au", "lait"}},  // characters, not bytes
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, LongWords::Break, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"ab", 0, LongWords::Break, {"a", "b"}},
      {"", 5, LongWords::Cut, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WrapWords(c.text, c.width, c.longWords), c.lines)
        << c.text << " " << c.width;
  }
}

}  // namespace
