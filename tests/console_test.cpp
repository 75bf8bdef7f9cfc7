/*
 * Checks the text screen a program prints to: where the cursor goes, when rows wrap and scroll,
 * which colours cells get and which calls are illegal. Each case drives a fresh console through
 * its public calls, then reads back the cursor, the rows or single cells. Printing scrolls inside
 * a view region, rows 1 to 24 unless set otherwise, and row 25 can be written to without belonging
 * to it. The last tests look at the console's other side, the keys, tones and display it is built
 * on.
 */
#include "platform/screen/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/doserror.h"
#include "tests/fakes.h"

namespace {

using platform::Console;
using testing_support::FakeConsole;

// A sequence of console calls, then where the cursor stands and what chosen
// rows show (trailing blanks removed); rows not named are blank.
struct PrintCase {
  std::string name;
  std::function<void(Console&)> act;
  int cursorRow;
  int cursorColumn;
  std::map<int, std::string> rows;
};

TEST(Console, PrintingWrappingAndScrolling) {
  // The long text changes letter after 80 characters, so a break in the wrong column would show as
  // a mixed row.
  const std::string row80(80, 'R');
  const std::string text100 = std::string(80, 'a') + std::string(20, 'b');
  const std::vector<PrintCase> cases = {
      {"a character in column 80 waits to wrap",
       [](Console& c) {
         // X fills row 3 and the cursor already reports row 4, column 1, though the wrap itself is
         // still pending.
         c.Locate(3, 80);
         c.PrintText("X");
       },
       4,
       1,
       {{3, std::string(79, ' ') + "X"}}},
      {"the next character goes to the next row",
       [](Console& c) {
         c.Locate(3, 80);
         c.PrintText("X");
         c.PrintText("Y");
       },
       4,
       2,
       {{3, std::string(79, ' ') + "X"}, {4, "Y"}}},
      {"a pending wrap on the region's last row scrolls only with the next character",
       [](Console& c) {
         // The cursor reports row 24, column 1 while X is still on row 24 and TOP on row 1: on the
         // last row there is nowhere to move down to, and the scroll is put off until something
         // more is printed.
         c.Locate(1, 1);
         c.PrintText("TOP");
         c.Locate(24, 80);
         c.PrintText("X");
       },
       24,
       1,
       {{1, "TOP"}, {24, std::string(79, ' ') + "X"}}},
      {"then scrolls",
       [](Console& c) {
         c.Locate(1, 1);
         c.PrintText("TOP");
         c.Locate(24, 80);
         c.PrintText("X");
         // This character sets off the scroll held back in the case before: TOP leaves the screen,
         // X moves from row 24 to 23, and Y lands in row 24, column 1.
         c.PrintText("Y");
       },
       24,
       2,
       {{23, std::string(79, ' ') + "X"}, {24, "Y"}}},
      {"a pending wrap on row 25 outside the region goes to the region's last row",
       [](Console& c) {
         // Row 25 lies below the default region, so the cursor goes back up to row 24 and nothing
         // scrolls.
         c.Locate(25, 80);
         c.PrintText("X");
       },
       24,
       1,
       {{25, std::string(79, ' ') + "X"}}},
      {"an 80-column line leaves no blank row",
       [&](Console& c) {
         // The line end uses up the wrap left pending by the 80th character. If both moved the
         // cursor down, "next" would be on row 3.
         c.PrintLine(row80);
         c.PrintLine("next");
       },
       3,
       1,
       {{1, row80}, {2, "next"}}},
      {"a 79-column line ends on the next row",
       [](Console& c) { c.PrintLine(std::string(79, 'x')); },
       2,
       1,
       {{1, std::string(79, 'x')}}},
      {"a text longer than the room left starts on the next row",
       [](Console& c) {
         // Columns 75 to 80 hold six characters and the text has seven, so it is moved down whole
         // instead of being split, and row 2 stays blank.
         c.Locate(2, 75);
         c.PrintText("ABCDEFG");
       },
       3,
       8,
       {{3, "ABCDEFG"}}},
      {"a text that just fits stays on its row",
       [](Console& c) {
         c.Locate(2, 75);
         c.PrintText("ABCDEF");
       },
       3,
       1,
       {{2, std::string(74, ' ') + "ABCDEF"}}},
      {"a text longer than a row wraps from column 1",
       [&](Console& c) {
         // No row could hold 100 characters, so this text is split: 80 on row 2 and 20 on row 3,
         // which leaves the cursor in column 21.
         c.Locate(2, 1);
         c.PrintText(text100);
       },
       3,
       21,
       {{2, text100.substr(0, 80)}, {3, text100.substr(80)}}},
      {"an empty line only moves down",
       [](Console& c) {
         c.Locate(2, 40);
         c.PrintLine();
       },
       3,
       1,
       {}},
      {"a line end on the region's last row scrolls the region",
       [](Console& c) {
         // STATUS must stay on row 25 while the rows above move up by one, which pushes TOP off
         // the screen.
         c.Locate(25, 1);
         c.PrintText("STATUS");
         c.Locate(1, 1);
         c.PrintText("TOP");
         c.Locate(2, 1);
         c.PrintText("SECOND");
         c.Locate(24, 1);
         c.PrintLine("BOTTOM");
       },
       24,
       1,
       {{1, "SECOND"}, {23, "BOTTOM"}, {25, "STATUS"}}},
      {"a line end on row 25 outside the region scrolls the region",
       [](Console& c) {
         c.Locate(1, 1);
         c.PrintText("TOP");
         c.Locate(24, 1);
         c.PrintText("BOTTOM");
         c.Locate(25, 1);
         // Unlike a character in column 80 of row 25, a line end there does scroll the region,
         // although the row it ends is not part of it.
         c.PrintLine("STATUS");
       },
       24,
       1,
       {{23, "BOTTOM"}, {25, "STATUS"}}},
      {"a region of rows 2 to 25 scrolls below the heading",
       [](Console& c) {
         c.PrintText("HEADING");
         // Setting the region moves the cursor to row 2, so FIRST is printed there. The line end
         // on row 25, now inside the region, then pushes FIRST out, while HEADING on row 1 is
         // untouched.
         c.SetViewRegion(2, 25);
         c.PrintText("FIRST");
         c.Locate(25, 1);
         c.PrintLine("LAST");
       },
       25,
       1,
       {{1, "HEADING"}, {24, "LAST"}}},
      {"ClearScreen blanks the region and row 25 only",
       [&](Console& c) {
         // The 24th line end scrolls once, leaving R2 to R24 on rows 1 to 23.
         for (int row = 1; row <= 24; ++row) {
           c.PrintLine("R" + std::to_string(row));
         }
         c.Locate(25, 1);
         c.PrintText("STATUS");
         c.SetViewRegion(5, 10);
         c.Locate(7, 3);
         c.ClearScreen();
       },
       5, 1,
       [] {
         std::map<int, std::string> rows;
         for (int row = 1; row <= 23; ++row) {  // the last line end scrolled once
           // Rows 5 to 10 were cleared, so R2 to R5 remain on rows 1 to 4 and R12 to R24 on rows
           // 11 to 23. STATUS is not expected: ClearScreen blanks row 25 even though the region
           // ends at 10.
           if (row < 5 || row > 10) {
             rows[row] = "R" + std::to_string(row + 1);
           }
         }
         return rows;
       }()},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsole f;
    c.act(f.console);
    EXPECT_EQ(f.console.CursorRow(), c.cursorRow);
    EXPECT_EQ(f.console.CursorColumn(), c.cursorColumn);
    // All rows are compared, not just those named, so text left behind by a scroll or printed in
    // the wrong place fails the case.
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      const auto expected = c.rows.find(row);
      EXPECT_EQ(f.Row(row), expected == c.rows.end() ? "" : expected->second) << "row " << row;
    }
  }
}

TEST(Console, ColoursOfCellsAndBlankedRows) {
  struct ColourCase {
    int foreground;
    int background;
    platform::Cell cell;  // as 'X' is shown
  };
  // A foreground from 16 up is stored less 16 with the cell's last field set: 20 becomes 4 and
  // true. A background from 8 up is stored less 8, so 9 becomes 1 and 15 becomes 7.
  const std::vector<ColourCase> cases = {
      {7, 0, {'X', 7, 0, false}}, {15, 9, {'X', 15, 1, false}}, {4, 7, {'X', 4, 7, false}},
      {20, 3, {'X', 4, 3, true}}, {31, 15, {'X', 15, 7, true}}, {16, 8, {'X', 0, 0, true}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
    FakeConsole f;
    f.console.SetColour(c.foreground, c.background);
    f.console.PrintText("X");
    EXPECT_EQ(f.console.At(1, 1), c.cell);
    // Blanked cells keep the current colours and the flag; only the character becomes a space.
    platform::Cell blank = c.cell;
    blank.code = ' ';
    // Row 24 ends the default region, so a line end there scrolls and blanks it. Column 80 is read
    // to show that the blanking reaches the end of the row.
    f.console.Locate(24, 1);
    f.console.PrintLine();
    EXPECT_EQ(f.console.At(24, 80), blank) << "row blanked by a scroll";
    f.console.ClearScreen();
    EXPECT_EQ(f.console.At(1, 1), blank) << "row blanked by ClearScreen";
    EXPECT_EQ(f.console.At(25, 80), blank) << "row 25 blanked by ClearScreen";
  }
}

TEST(Console, OmittedColourStays) {
  FakeConsole f;
  f.console.SetColour(14, 2);
  // An argument left out, or given as {}, keeps the value set before, so the background is still 2
  // here.
  f.console.SetColour(3);
  EXPECT_EQ(f.console.Background(), 2);
  f.console.SetColour({}, 5);
  EXPECT_EQ(f.console.Foreground(), 3);
  EXPECT_EQ(f.console.Background(), 5);
}

TEST(Console, OutOfRangeIsIllegalFunctionCall) {
  struct CallCase {
    std::string name;
    std::function<void(Console&)> call;
    bool legal;
  };
  // Rows are judged against the region of 2 to 10 set before each call, with row 25 allowed as
  // well. The pairs on either side of a limit fix the ranges: columns 1 to 80, foreground 0 to 31,
  // background 0 to 15, and regions within rows 1 to 25 whose first row is not below the last.
  const std::vector<CallCase> cases = {
      {"row 0", [](Console& c) { c.Locate(0); }, false},
      {"row 26", [](Console& c) { c.Locate(26); }, false},
      {"row above the region", [](Console& c) { c.Locate(1); }, false},
      {"row below the region", [](Console& c) { c.Locate(11); }, false},
      {"row 25 outside the region", [](Console& c) { c.Locate(25, 80); }, true},
      {"the region's rows",
       [](Console& c) {
         c.Locate(2, 1);
         c.Locate(10, 80);
       },
       true},
      {"column 0", [](Console& c) { c.Locate({}, 0); }, false},
      {"column 81", [](Console& c) { c.Locate({}, 81); }, false},
      {"visible 2", [](Console& c) { c.Locate({}, {}, 2); }, false},
      {"foreground 32", [](Console& c) { c.SetColour(32); }, false},
      {"foreground -1", [](Console& c) { c.SetColour(-1); }, false},
      {"background 16", [](Console& c) { c.SetColour({}, 16); }, false},
      {"colours 31 on 15", [](Console& c) { c.SetColour(31, 15); }, true},
      {"region from 0", [](Console& c) { c.SetViewRegion(0, 5); }, false},
      {"region upside down", [](Console& c) { c.SetViewRegion(6, 5); }, false},
      {"region to 26", [](Console& c) { c.SetViewRegion(1, 26); }, false},
      {"region of one row 25", [](Console& c) { c.SetViewRegion(25, 25); }, true},
      {"another text mode", [](Console& c) { c.SetTextMode(40, 25); }, false},
      {"the 80x25 text mode", [](Console& c) { c.SetTextMode(80, 25); }, true},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsole f;
    f.console.SetViewRegion(2, 10);
    if (c.legal) {
      EXPECT_NO_THROW(c.call(f.console));
      // Legal calls are finished here; the code below expects an exception.
      continue;
    }
    try {
      c.call(f.console);
      ADD_FAILURE() << "no error";
    } catch (const platform::DosError& error) {
      EXPECT_EQ(error.Text(), "Illegal function call");
    }
  }
}

TEST(Console, ViewRegionMovesTheCursorAndClearsNothing) {
  FakeConsole f;
  f.console.PrintLine("KEEP");
  f.console.SetViewRegion(3, 20);
  EXPECT_EQ(f.console.CursorRow(), 3);
  EXPECT_EQ(f.console.CursorColumn(), 1);
  EXPECT_EQ(f.Row(1), "KEEP");
}

TEST(Console, KeysAndTonesPassThrough) {
  FakeConsole f;
  // An empty string stands for no key.
  EXPECT_EQ(f.console.ReadKey(), "") << "ReadKey never waits";
  f.keys.Push(testing_support::kUp);
  EXPECT_EQ(f.console.ReadKey(), testing_support::kUp);
  f.console.Tone(750, 1);
  EXPECT_EQ(f.tones.tones, (std::vector<std::pair<double, double>>{{750, 1}}));
}

// The display is shown the screen as it stands before every wait for a key,
// and offered it whenever the program keeps up as it works, never on a mere
// look for a key (that comes before the program draws what it does next).
TEST(Console, TheDisplayIsShownTheScreenAsTheProgramAsksForKeys) {
  struct SeenRows : platform::Display {
    void Show(const Console& console) override {
      // The row is copied at the moment of the call, because the console goes on to change it.
      // Three characters are enough to tell "one" from "two".
      shown.push_back(console.RowCodes(1).substr(0, 3));
    }
    void Refresh(const Console& console) override {
      offered.push_back(console.RowCodes(1).substr(0, 3));
    }
    std::vector<std::string> shown;
    std::vector<std::string> offered;
  };
  // The console works with these very objects: keys are pushed after it is built and the display
  // is read at the end, so all three are declared first and outlive it.
  testing_support::ScriptedKeys keys;
  testing_support::RecordedTones tones;
  SeenRows display;
  Console console(keys, tones, display);
  console.PrintText("one");
  console.Pump();
  EXPECT_EQ(console.ReadKey(), "");
  console.Locate(1, 1);
  console.PrintText("two");
  // The key has to be queued before AwaitKey, which would otherwise have nothing to wait for in a
  // test with a single thread.
  keys.Push("x");
  console.AwaitKey();
  // One entry in each list shows that Pump only offers, AwaitKey only shows, and the ReadKey
  // between them did neither.
  EXPECT_EQ(display.offered, std::vector<std::string>{"one"});
  EXPECT_EQ(display.shown, std::vector<std::string>{"two"});
}

}  // namespace
