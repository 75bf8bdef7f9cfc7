/*
 * Checks that the notice for a terminal that is too small stays one line where it fits and is
 * otherwise broken into lines no wider than the terminal.
 */
#include "platform/terminal/sizenotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Whole(int columns) {
  return "zvsetbmp needs a terminal of at least 80x25; this one is " + std::to_string(columns) +
         "x24. Make it larger, or press Ctrl-C to leave.";
}

TEST(SizeNoticeTest, SaysWhatIsNeededAndHowToLeaveWithinTheWidth) {
  EXPECT_EQ(platform::SizeNotice(200, 24), std::vector<std::string>{Whole(200)});
  // Width 5 is narrower than the word "zvsetbmp", so a line must also break inside a word.
  for (int width : {79, 30, 12, 5}) {
    std::string joined;
    for (const std::string& line : platform::SizeNotice(width, 24)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << line;
      joined += line;
    }
    // Nothing is lost but the blanks where lines break.
    std::string expected = Whole(width);
    std::erase(expected, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, expected) << width;
  }
}

}  // namespace
