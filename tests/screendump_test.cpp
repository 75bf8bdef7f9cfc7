/*
 * Pins down the exact bytes ScreenDump returns for a drawn console, a terminal description and a
 * way of ending. A table pairs a drawing function with those inputs and the expected string, and
 * one loop runs them all. Whole strings are compared, so a moved reset, an extra blank or a
 * missing erase fails a case.
 */
#include "platform/terminal/screendump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/fakes.h"

namespace {

using platform::ColourDepth;
using platform::DumpTerminal;
using platform::RunEnding;

// Same bytes as kReset, but kept apart by role: this opens a dump, while kReset closes a row's
// cells.
const std::string kStart = "\x1b[0m";
// The reset comes before the erase because many terminals fill erased cells with the current
// background.
const std::string kCleared = "\x1b[0m\x1b[H\x1b[2J";
const std::string kReset = "\x1b[0m";
// The leading 0 drops bold, blink or reverse left by the cells before. Cases that set no colour
// expect this one, 7 on 0.
const std::string kGrey = "\x1b[0;37;40m";

TEST(ScreenDumpTest, LeavesTheScreenAsTheEndingAndTheTerminalWant) {
  struct Case {
    const char* name;
    std::function<void(platform::Console&)> draw;
    // Filled by position: UTF-8 or not, colour depth, columns, rows, then optionally whether the
    // screen need not be cleared first, and the line-drawing set.
    DumpTerminal terminal;
    RunEnding ending;
    std::string expected;
  };
  const auto twoRows = [](platform::Console& c) {
    c.SetColour(15, 1);
    c.PrintText("Hi");
    // With one argument the background stays 1, hence 94;44 for the "!" and not 94;40.
    c.SetColour(9);
    c.PrintText("!");
    c.SetColour(7, 0);
    c.PrintLine();
    c.PrintText("x");
  };
  // A row written to the terminal's last column has no erase after it, since the cursor may still
  // stand on that last cell and the erase would wipe it.
  const std::vector<Case> cases = {
      {"colours change only where the cells do; rows stand in full on black",
       twoRows,
       {true, ColourDepth::Sixteen, 6, 25},
       RunEnding::Planned,
       kStart + "\x1b[0;97;44mHi\x1b[0;94;44m!" + kGrey + "   " + kReset + "\r\n" + kGrey + "x" +
           kReset + "\x1b[K"},
      {"eight colours: brightness as bold, no bright codes",
       twoRows,
       {true, ColourDepth::Eight, 6, 25},
       RunEnding::Planned,
       kStart + "\x1b[0;1;37;44mHi\x1b[0;1;34;44m!" + kGrey + "   " + kReset + "\r\n" + kGrey +
           "x" + kReset + "\x1b[K"},
      {"monochrome: a background as reverse, no colours, plain blanks left out",
       twoRows,
       {true, ColourDepth::Monochrome, 6, 25},
       RunEnding::Planned,
       kStart + "\x1b[0;1;7mHi!" + kReset + "\x1b[K\r\n\x1b[0mx" + kReset + "\x1b[K"},
      {"the cursor's row ends at the cursor and is cleared from there",
       [](platform::Console& c) {
         c.PrintLine("one");
         c.PrintText("two");
         c.Locate(5, 1);
         c.PrintLine("below");
         // Puts the cursor on the "w" of "two", so only "t" is sent, and row 5 lies below the
         // cursor's row.
         c.Locate(2, 2);
       },
       {true, ColourDepth::Sixteen, 4, 25},
       RunEnding::Planned,
       kStart + kGrey + "one " + kReset + "\r\n" + kGrey + "t" + kReset + "\x1b[K"},
      {"a blinking foreground blinks",
       [](platform::Console& c) {
         // 31 is 15 plus 16: bright white (97) with the blink attribute (5).
         c.SetColour(31, 4);
         c.PrintText("a");
         c.PrintLine();
       },
       {true, ColourDepth::Sixteen, 2, 25},
       RunEnding::Planned,
       kStart + "\x1b[0;97;41;5ma" + kGrey + " " + kReset + "\r\n" + kReset + "\x1b[K"},
      {"CP437 as UTF-8",
       [](platform::Console& c) { c.PrintText("\xC9\xCD\xBB\xFB"); },
       {true, ColourDepth::Sixteen, 80, 25},
       RunEnding::Planned,
       kStart + kGrey + "╔═╗√" + kReset + "\x1b[K"},
      {"CP437 as ASCII",
       [](platform::Console& c) { c.PrintText("\xC9\xCD\xBB\xFB"); },
       {false, ColourDepth::Sixteen, 80, 25},
       RunEnding::Planned,
       kStart + kGrey + "+=+v" + kReset + "\x1b[K"},
      {"CP437 in the terminal's line-drawing set where it names one",
       [](platform::Console& c) { c.PrintText("\xC9\xCD\xBB\xFB\xBA"); },
       {false, ColourDepth::Sixteen, 80, 25, true, {"\x1b(0", "\x1b(B", "lLqQkKxX"}},
       RunEnding::Planned,
       kStart + kGrey + "\x1b(0LQK\x1b(Bv\x1b(0X\x1b(B" + kReset + "\x1b[K"},
      {"a narrow and low terminal gets what fits, ending at the cursor's row",
       [](platform::Console& c) {
         c.PrintLine("first");
         c.PrintLine("second row");
         // The cursor ends at column 10 of row 3. Two rows fit, so "first" goes, and the column is
         // held to 6: a return, then five to the right.
         c.PrintText("third row");
       },
       {true, ColourDepth::Sixteen, 6, 2},
       RunEnding::Planned,
       kStart + kGrey + "second" + kReset + "\r\n" + kGrey + "third " + kReset + "\r\x1b[5C\x1b[K"},
      {"cut short: every row down to the last that shows anything, then a fresh row",
       [](platform::Console& c) {
         c.PrintLine("one");
         c.Locate(3, 1);
         c.PrintText("three");
         // Had the cursor counted here, the dump would end in row 1; "three" must still appear.
         c.Locate(1, 2);
       },
       {true, ColourDepth::Monochrome, 80, 25},
       RunEnding::CutShort,
       kStart + "\x1b[0mone" + kReset + "\x1b[K\r\n" + kReset + "\x1b[K\r\n\x1b[0mthree" + kReset +
           "\x1b[K\r\n"},
      {"cut short on a low terminal: room is left for the fresh row",
       [](platform::Console& c) {
         c.PrintLine("one");
         c.PrintLine("two");
         // Of three terminal rows one is kept for the final line break, so "one" is dropped.
         c.PrintText("three");
       },
       {true, ColourDepth::Monochrome, 80, 3},
       RunEnding::CutShort,
       kStart + "\x1b[0mtwo" + kReset + "\x1b[K\r\n\x1b[0mthree" + kReset + "\x1b[K\r\n"},
      {"a wider terminal: rows cleared beyond the screen's 80 columns",
       [](platform::Console& c) {
         c.PrintText("a");
         // Leaving row 1 makes it go out in full, "a" and 79 blanks, instead of ending at the
         // cursor.
         c.Locate(2, 1);
       },
       {true, ColourDepth::Sixteen, 100, 25},
       RunEnding::Planned,
       kStart + kGrey + "a" + std::string(79, ' ') + kReset + "\x1b[K\r\n" + kReset + "\x1b[K"},
      {"drawn over the shell's screen: the screen cleared first",
       [](platform::Console& c) { c.PrintText("a"); },
       {true, ColourDepth::Sixteen, 80, 25, false},
       RunEnding::Planned,
       kCleared + kGrey + "a" + kReset + "\x1b[K"},
      {"cut short with nothing shown",
       [](platform::Console&) {},
       {true, ColourDepth::Sixteen, 80, 25},
       RunEnding::CutShort,
       kStart},
  };
  for (const Case& c : cases) {
    // A new console for each case keeps cells, colours and cursor from carrying over.
    testing_support::FakeConsole fake;
    c.draw(fake.console);
    EXPECT_EQ(platform::ScreenDump(fake.console, c.terminal, c.ending), c.expected) << c.name;
  }
}

}  // namespace
