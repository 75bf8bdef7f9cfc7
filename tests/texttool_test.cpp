/*
 * Exercises the framed box, the centred line and the key wait on a FakeConsole, reading results
 * back from its rows, cell colours and cursor. The helpers build expected rows as whole strings,
 * padded on the left, so a box in the wrong column fails too. Plain boxes are checked for shape
 * and colour first; the expanding opening is then read from the rows that scrolling leaves above
 * the finished box. Each case has a console of its own, since cursor, colours and scrolled rows
 * stay in it.
 */
#include "texttool/texttool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fakes.h"

namespace {

using testing_support::FakeConsole;

// The double-line frame as CP437 draws it.
const char kTopLeft = '\xC9', kHorizontal = '\xCD', kTopRight = '\xBB';
const char kVertical = '\xBA', kBottomLeft = '\xC8', kBottomRight = '\xBC';

// A box row from its left border column: left, inside, right.
std::string BoxRow(int leftColumn, char left, const std::string& inside, char right) {
  return std::string(static_cast<std::size_t>(leftColumn - 1), ' ') + left + inside + right;
}
std::string TopBorder(int leftColumn, int width) {
  return BoxRow(leftColumn, kTopLeft, std::string(static_cast<std::size_t>(width), kHorizontal),
                kTopRight);
}
std::string BottomBorder(int leftColumn, int width) {
  return BoxRow(leftColumn, kBottomLeft, std::string(static_cast<std::size_t>(width), kHorizontal),
                kBottomRight);
}
std::string LineRow(int leftColumn, const std::string& inside) {
  return BoxRow(leftColumn, kVertical, inside, kVertical);
}

// The colours every box of the program is drawn in.
constexpr int kFrame = 9;
constexpr int kBack = 1;
constexpr int kText = 15;
constexpr int kStartRow = 5;

TEST(FramedBox, Geometry) {
  struct BoxCase {
    std::string name;
    std::string text;
    int leftColumn;
    std::vector<std::string> inside;  // each line between the borders
  };
  // The inside is as wide as the longest line, rounded up to an even length, plus 4: "CDE" counts
  // as 4 and gives 8. The left border is then at 40 - 8 / 2 - 1 = 35, and "CDE" starts at column
  // 38.
  const std::vector<BoxCase> cases = {
      {"empty text: one empty line", "", 37, {"    "}},
      {"lines of 2 and 3 characters", "AB~CDE", 35, {"   AB   ", "  CDE   "}},
      {"a trailing separator adds an empty line", "AB~", 36, {"  AB  ", "      "}},
      {"separators alone give empty lines", "~~", 37, {"    ", "    ", "    "}},
      {"an even line starts at the centre less half its length",
       "ABCDEFGHIJ",
       32,
       {"  ABCDEFGHIJ  "}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsole f;
    f.console.Locate(kStartRow, 20);
    texttool::FramedBox(f.console, c.text, kFrame, kBack, kText, 0, 0);
    // The lines of a box share one width, so the first stands for all; the strings of a case must
    // be equally long.
    const int width = static_cast<int>(c.inside[0].size());
    EXPECT_EQ(f.Row(kStartRow), TopBorder(c.leftColumn, width));
    for (std::size_t i = 0; i < c.inside.size(); ++i) {
      EXPECT_EQ(f.Row(kStartRow + 1 + static_cast<int>(i)), LineRow(c.leftColumn, c.inside[i]));
    }
    const int bottomRow = kStartRow + 1 + static_cast<int>(c.inside.size());
    EXPECT_EQ(f.Row(bottomRow), BottomBorder(c.leftColumn, width));
    EXPECT_EQ(f.Row(bottomRow + 1), "");
    EXPECT_EQ(f.Row(kStartRow - 1), "");
    EXPECT_EQ(f.console.CursorRow(), bottomRow + 1);
    EXPECT_EQ(f.console.CursorColumn(), 1);
    // The frame's colours, not the text's, are left set for whatever is printed next.
    EXPECT_EQ(f.console.Foreground(), kFrame);
    EXPECT_EQ(f.console.Background(), kBack);
  }
}

TEST(FramedBox, ColoursOfFrameBlanksAndText) {
  FakeConsole f;
  f.console.Locate(kStartRow);
  texttool::FramedBox(f.console, "AB~CDE", kFrame, kBack, kText, 0, 0);
  const int row = kStartRow + 1;
  // The borders are at 35 and 44. "AB" starts at 40 - 2 / 2 = 39, so only 39 and 40 have the
  // text's colour; the blanks beside it keep the frame's.
  for (int column = 35; column <= 44; ++column) {
    const bool text = column == 39 || column == 40;
    EXPECT_EQ(f.console.At(row, column).foreground, text ? kText : kFrame) << column;
    EXPECT_EQ(f.console.At(row, column).background, kBack) << column;
  }
  EXPECT_EQ(f.console.At(kStartRow, 35).foreground, kFrame);
}

TEST(FramedBox, CentreColumnMovesTheBox) {
  FakeConsole f;
  f.console.Locate(kStartRow);
  // A centre of 0 means column 40. Here it is 10 and the inside is 6 wide, so the left border is
  // at 10 - 6 / 2 - 1 = 6.
  texttool::FramedBox(f.console, "AB", kFrame, kBack, kText, 10, 0);
  EXPECT_EQ(f.Row(kStartRow), TopBorder(6, 6));
  EXPECT_EQ(f.Row(kStartRow + 1), LineRow(6, "  AB  "));
}

// With the whole screen as view region and the box's bottom border on row 25,
// every box of the box's full height scrolls the screen up by one row when
// its bottom border ends, so each such step box leaves its top border one row
// above the next: the rows above the final box record the opening. Step boxes
// of fewer lines end above row 25, scroll nothing and are covered.
TEST(FramedBox, ExpandingOpeningDrawsOneStepBoxPerWidth) {
  struct ExpandCase {
    std::string text;
    int expand;
    int width;                              // inside the final box
    std::vector<int> fullHeightStepWidths;  // inside, in order
  };
  // Width 4 is followed by 8, not 6, and then by the even widths up to 46.
  std::vector<int> steps48 = {4};
  for (int width = 8; width <= 46; width += 2) {
    steps48.push_back(width);
  }
  // With one line of text the final top border is on row 22, so 21 steps fill rows 1 to 21
  // exactly; the trace of one more would scroll off the screen.
  ASSERT_EQ(steps48.size(), 21u);
  const std::string sixteen = "SIXTEEN CHARS 16";
  const std::vector<ExpandCase> cases = {
      {"SIX CH", 1, 10, {}},
      {"SIX CH", -1, 10, {}},
      {"SEVENCH", 1, 12, {4}},
      {"EIGHT CH", -1, 12, {4}},
      {std::string(48, 'M'), 1, 52, steps48},
      {std::string(48, 'M'), -1, 52, steps48},
      {"SIX CH", 0, 10, {}},
      {std::string(48, 'M'), 0, 52, {}},
      {sixteen + "~AB", 1, 20, {10, 12, 14}},
      {sixteen + "~A~B", 1, 20, {12, 14}},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.text + " expand " + std::to_string(c.expand));
    FakeConsole f;
    f.console.SetViewRegion(1, 25);
    const int lines = static_cast<int>(std::count(c.text.begin(), c.text.end(), '~')) + 1;
    // One line of text gives row 23: top border on 23, text on 24, bottom border on 25.
    const int startRow = 25 - lines - 1;
    f.console.Locate(startRow, 1);
    // Adding 16 to a foreground colour makes it blink.
    const int blinkingFrame = kFrame + 16;
    texttool::FramedBox(f.console, c.text, blinkingFrame, kBack, kText, 0, c.expand);

    // The final box scrolls the screen as well, so its top border ends one row higher than it was
    // drawn.
    const int finalTop = startRow - 1;
    EXPECT_EQ(f.Row(finalTop), TopBorder(40 - c.width / 2 - 1, c.width));
    EXPECT_TRUE(f.console.At(finalTop, 40).blink);
    const int steps = static_cast<int>(c.fullHeightStepWidths.size());
    for (int row = 1; row < finalTop; ++row) {
      // Negative for rows above the oldest trace. With two lines of text and three steps, finalTop
      // is 21 and rows 18, 19 and 20 hold steps 0, 1 and 2.
      const int step = row - (finalTop - steps);
      if (step < 0) {
        EXPECT_EQ(f.Row(row), "") << "row " << row;
        continue;
      }
      const int stepWidth = c.fullHeightStepWidths[static_cast<std::size_t>(step)];
      EXPECT_EQ(f.Row(row), TopBorder(40 - stepWidth / 2 - 1, stepWidth)) << "row " << row;
      EXPECT_FALSE(f.console.At(row, 40).blink) << "step boxes never blink";
    }
  }
}

TEST(CentreText, StartsLeftOfColumnFortyByHalfItsLength) {
  struct CentreCase {
    std::string text;
    int column;
  };
  // Half of an odd length is rounded down here: 11 characters start at 40 - 5 = 35, and a single
  // one at 40.
  const std::vector<CentreCase> cases = {
      {"WEIRD ERROR", 35}, {"PRESS ANY KEY TO CONTINUE", 28}, {"AB", 39}, {"A", 40}};
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(c.text);
    FakeConsole f;
    f.console.Locate(3, 70);
    texttool::CentreText(f.console, c.text);
    EXPECT_EQ(f.Row(3), std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.text);
    EXPECT_EQ(f.console.CursorRow(), 4);
    EXPECT_EQ(f.console.CursorColumn(), 1);
  }
}

TEST(CentreText, EmptyTextOnlyEndsTheLine) {
  FakeConsole f;
  f.console.Locate(3, 70);
  texttool::CentreText(f.console, "");
  EXPECT_EQ(f.Row(3), "");
  EXPECT_EQ(f.console.CursorRow(), 4);
  EXPECT_EQ(f.console.CursorColumn(), 1);
}

TEST(WaitKey, ReturnsTheKeyAsReadKeyGivesIt) {
  struct KeyCase {
    int emptyReads;
    std::string key;
  };
  const std::vector<KeyCase> cases = {
      {0, "A"}, {0, testing_support::kUp}, {3, "\x1b"}, {5, testing_support::kRight}};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.emptyReads) + " empty reads");
    FakeConsole f;
    // The key comes only after emptyReads reads that find nothing: with 3 of them, WaitKey must
    // read 4 times and wait 3 times.
    f.keys.PushAfterWaits(c.key, c.emptyReads);
    EXPECT_EQ(texttool::WaitKey(f.console), c.key);
    EXPECT_EQ(f.keys.Reads(), c.emptyReads + 1) << "a waiting key is taken at once";
    EXPECT_EQ(f.keys.Waits(), c.emptyReads) << "a wait between reads, no busy loop";
  }
}

}  // namespace
