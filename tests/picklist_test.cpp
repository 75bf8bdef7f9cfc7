/*
 * Drives the picker with scripted keys and compares what it leaves on a fake screen, in the tick
 * flags and in the program state. PickerRun takes a snapshot at each wait, so a walk of keys can
 * be checked step by step after PickList has returned. Other tests look at the end state after
 * Enter or Esc, call DrawPickRow directly for the layout of a single row, or replace the snapshot
 * hook to record what is named beside the screen. Keys must be queued before the picker is
 * started, and the last one must be Enter or Esc so that it returns.
 */
#include "zvsetbmp/program/picklist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/controlharness.h"
#include "tests/pickerrun.h"
#include "zvsetbmp/program/stringlist.h"

namespace {

using testing_support::ControlHarness;
using testing_support::EntryName;
using testing_support::kBlankRow;
using testing_support::kDown;
using testing_support::kEnd;
using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::kHome;
using testing_support::kLeft;
using testing_support::kPageDown;
using testing_support::kPageUp;
using testing_support::kRight;
using testing_support::kSpaceKey;
using testing_support::kTick;
using testing_support::kUp;
using testing_support::PickerRun;
using testing_support::Seen;
using zvsetbmp::kFalse;
using zvsetbmp::kTrue;
using zvsetbmp::Truth;

// Both ends are included and the rows ascend, which is the order the walk test produces; a first
// above last gives an empty list.
std::vector<int> RowRange(int first, int last) {
  std::vector<int> rows;
  for (int row = first; row <= last; ++row) {
    rows.push_back(row);
  }
  return rows;
}

const std::vector<int> kNoRows;
// The list window is 23 rows, 2 to 24: row 1 holds the heading and row 25 stays blank while the
// picker waits.
const std::vector<int> kWholeWindow = RowRange(2, 24);

// A key pressed `times` times, and what the screen shows after the last
// press; redrawn collects the rows drawn over all presses.
struct Step {
  std::string key;
  int times;
  std::int32_t selected;
  // Never more than the number of entries less 23 once the list is longer than the window, so 100
  // entries end at 77 and 24 entries at 1.
  std::int32_t firstShown;
  // Equals 2 + selected - firstShown. Moving down, the arrow is held at row 20 while the list
  // scrolls under it; moving up, at row 7. It passes those rows only when the window has reached
  // that end of the list.
  int arrowRow;
  // Scrolling down by n entries leaves the bottom n rows to draw, so going from firstShown 1 to 6
  // gives rows 20 to 24. The scroll alone does not settle the value, though: the first Down in
  // HundredEntries expects the whole window while firstShown stays 0.
  std::vector<int> redrawn;
};

struct Walk {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters and digits.
  std::string name;
  std::int32_t entries;
  std::vector<Step> steps;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Walk; failures
// then show the walk's name instead of a dump of its bytes.
void PrintTo(const Walk& walk, std::ostream* os) {
  *os << walk.name;
}

class PickerWalk : public ::testing::TestWithParam<Walk> {};

// Runs the whole walk first and checks it afterwards from the snapshots. Snapshot 0 is the opening
// screen and snapshot k the screen after k presses, so TenEntries, with seven presses, is checked
// against snapshots 1 to 7. An ignored key such as "x" still counts, because the picker waits
// again after it.
TEST_P(PickerWalk, ArrowWindowAndRedrawnRowsFollowEachKey) {
  const Walk& walk = GetParam();
  PickerRun run(walk.entries);
  for (const Step& step : walk.steps) {
    for (int i = 0; i < step.times; ++i) {
      run.h.keys.Push(step.key);
    }
  }
  // Ends the picker. The wait at which it is read also supplies the snapshot that follows the last
  // press of the walk.
  run.h.keys.Push(kEnterKey);
  run.Run();

  ASSERT_FALSE(run.seen.empty());
  EXPECT_EQ(run.seen[0].firstShown, 0);
  EXPECT_EQ(run.seen[0].arrowRow, 2);
  // Runs on across the steps and is raised before each look, which skips the opening snapshot.
  std::size_t wait = 0;
  for (const Step& step : walk.steps) {
    // A row drawn by several presses of one step counts once, and the set's ascending order makes
    // it comparable with RowRange.
    std::set<int> redrawn;
    for (int i = 0; i < step.times; ++i) {
      ++wait;
      // Stops the test before it indexes past the snapshots, should the picker return early.
      ASSERT_LT(wait, run.seen.size());
      redrawn.insert(run.seen[wait].redrawn.begin(), run.seen[wait].redrawn.end());
    }
    const Seen& after = run.seen[wait];
    SCOPED_TRACE("step ending at wait " + std::to_string(wait));
    EXPECT_EQ(after.selected, step.selected);
    EXPECT_EQ(after.firstShown, step.firstShown);
    EXPECT_EQ(after.arrowRow, step.arrowRow);
    EXPECT_EQ(std::vector<int>(redrawn.begin(), redrawn.end()), step.redrawn);
  }
}

// Left and Right move by 5 entries, Page Up and Page Down by 23, all stopped at the ends of the
// list. In TwentyFourEntries the fourth Right goes from 15 to 20; holding the arrow at row 20
// would need firstShown 2, but the limit is 24 - 23 = 1, so the arrow lands on row 21 and only row
// 24 is new. Page Down from 99953 to 99976 moves firstShown from 99948 to 99958, hence ten new
// rows, 15 to 24. The last walk takes 7999 presses of 5 to reach 39995, an index a signed 16-bit
// number can't hold.
INSTANTIATE_TEST_SUITE_P(Lists, PickerWalk,
                         ::testing::Values(Walk{"OneEntry",
                                                1,
                                                {{kDown, 1, 0, 0, 2, kNoRows},
                                                 {kUp, 1, 0, 0, 2, kNoRows},
                                                 {kRight, 1, 0, 0, 2, kNoRows},
                                                 {kLeft, 1, 0, 0, 2, kNoRows},
                                                 {kSpaceKey, 2, 0, 0, 2, kNoRows}}},
                                           Walk{"TenEntries",
                                                10,
                                                {{kRight, 1, 5, 0, 7, kNoRows},
                                                 {kRight, 1, 9, 0, 11, kNoRows},
                                                 {kRight, 1, 9, 0, 11, kNoRows},
                                                 {kLeft, 1, 4, 0, 6, kNoRows},
                                                 {kUp, 1, 3, 0, 5, kNoRows},
                                                 {"x", 1, 3, 0, 5, kNoRows},
                                                 {platform::ExtendedKey(platform::kScanF1), 1, 3, 0,
                                                  5, kNoRows}}},
                                           Walk{"TwentyThreeEntries",
                                                23,
                                                {{kRight, 4, 20, 0, 22, kNoRows},
                                                 {kRight, 1, 22, 0, 24, kNoRows},
                                                 {kDown, 1, 22, 0, 24, kNoRows},
                                                 {kUp, 22, 0, 0, 2, kNoRows}}},
                                           Walk{"TwentyFourEntries",
                                                24,
                                                {{kRight, 3, 15, 0, 17, kNoRows},
                                                 {kRight, 1, 20, 1, 21, RowRange(24, 24)},
                                                 {kRight, 1, 23, 1, 24, kNoRows},
                                                 {kLeft, 3, 8, 1, 9, kNoRows},
                                                 {kLeft, 1, 3, 0, 5, kWholeWindow},
                                                 {kLeft, 1, 0, 0, 2, kWholeWindow},
                                                 {kDown, 1, 1, 0, 3, kNoRows}}},
                                           Walk{"HundredEntries",
                                                100,
                                                {{kDown, 1, 1, 0, 3, kWholeWindow},
                                                 {kDown, 17, 18, 0, 20, kNoRows},
                                                 {kDown, 1, 19, 1, 20, RowRange(24, 24)},
                                                 {kRight, 1, 24, 6, 20, RowRange(20, 24)},
                                                 {kRight, 14, 94, 76, 20, RowRange(20, 24)},
                                                 {kRight, 1, 99, 77, 24, RowRange(24, 24)},
                                                 {kLeft, 3, 84, 77, 9, kNoRows},
                                                 {kLeft, 1, 79, 74, 7, kWholeWindow},
                                                 {kUp, 1, 78, 73, 7, kWholeWindow}}},
                                           Walk{"AtTopNoFurtherRedraw",
                                                100,
                                                {{kDown, 1, 1, 0, 3, kWholeWindow},
                                                 {kUp, 1, 0, 0, 2, kNoRows},
                                                 {kDown, 4, 4, 0, 6, kNoRows}}},
                                           Walk{"WindowKeysOnTenEntries",
                                                10,
                                                {{kPageDown, 1, 9, 0, 11, kNoRows},
                                                 {kPageUp, 1, 0, 0, 2, kNoRows},
                                                 {kEnd, 1, 9, 0, 11, kNoRows},
                                                 {"*", 1, 9, 0, 11, kNoRows},
                                                 {kHome, 1, 0, 0, 2, kNoRows}}},
                                           Walk{"WindowKeysOnAHundredThousandEntries",
                                                100000,
                                                {{kEnd, 1, 99999, 99977, 24, kWholeWindow},
                                                 {kPageUp, 1, 99976, 99971, 7, kWholeWindow},
                                                 {kPageUp, 1, 99953, 99948, 7, kWholeWindow},
                                                 {kPageDown, 1, 99976, 99958, 20, RowRange(15, 24)},
                                                 {kPageDown, 1, 99999, 99977, 24, RowRange(6, 24)},
                                                 {kEnd, 1, 99999, 99977, 24, kNoRows},
                                                 {kHome, 1, 0, 0, 2, kWholeWindow},
                                                 {kPageDown, 1, 23, 5, 20, RowRange(20, 24)},
                                                 {kPageDown, 1, 46, 28, 20, kWholeWindow},
                                                 {kPageUp, 1, 23, 18, 7, kWholeWindow},
                                                 {kPageUp, 1, 0, 0, 2, kWholeWindow},
                                                 {kDown, 1, 1, 0, 3, kWholeWindow},
                                                 {kHome, 1, 0, 0, 2, kNoRows},
                                                 {"+", 1, 0, 0, 2, kNoRows},
                                                 {"-", 1, 0, 0, 2, kNoRows}}},
                                           Walk{"MoreEntriesThanSixteenBits",
                                                40000,
                                                {{kRight, 7999, 39995, 39977, 20, RowRange(20, 24)},
                                                 {kRight, 1, 39999, 39977, 24, kNoRows},
                                                 {kUp, 1, 39998, 39977, 23, kNoRows}}}),
                         [](const ::testing::TestParamInfo<Walk>& p) { return p.param.name; });

// Starts with 40 cleared flags for 10 entries, so both the old size and the old values would show
// if PickList kept them.
TEST(PickList, FlagsAreSizedAfreshAndAllTicked) {
  PickerRun run(10);
  run.flags.assign(40, kFalse);
  run.h.keys.Push(kEnterKey);
  run.Run();
  EXPECT_EQ(run.flags, std::vector<Truth>(10, kTrue));
  for (int row = 2; row <= 11; ++row) {
    // The cast is needed because char may be signed: 251 would then compare as -5 against the
    // cell's unsigned code.
    EXPECT_EQ(run.h.console.At(row, 4).code, static_cast<std::uint8_t>(kTick)) << row;
  }
  EXPECT_EQ(run.h.Row(12), "");
}

// Space, Down, Space, Space on ten entries, then lastKey: entry 0 unticked,
// entry 1 ticked again.
struct ToggledRun : PickerRun {
  // The picker runs to its end inside the constructor, so a test finds the results ready. The
  // members, expected among them, are initialised before this body runs.
  explicit ToggledRun(const std::string& lastKey) : PickerRun(10) {
    for (const std::string& key : {kSpaceKey, kDown, kSpaceKey, kSpaceKey, lastKey}) {
      h.keys.Push(key);
    }
    Run();
    expected[0] = kFalse;
  }
  std::vector<Truth> expected = std::vector<Truth>(10, kTrue);
};

// The arrow has moved on to entry 1, which is why row 2 begins with blanks. Column 4 keeps colour
// 9 even when the tick is gone, while the bracket beside it stays 15.
TEST(PickList, SpaceTogglesTheTickInColumnFourOnly) {
  ToggledRun run(kEnterKey);
  EXPECT_EQ(run.flags, run.expected);
  EXPECT_EQ(run.h.Row(2), "  [ ] ENTRY 0");
  EXPECT_EQ(run.h.console.At(2, 4).foreground, 9);
  EXPECT_EQ(run.h.Row(3), std::string("> [") + kTick + "] ENTRY 1");
  EXPECT_EQ(run.h.console.At(3, 4).foreground, 9);
  EXPECT_EQ(run.h.console.At(3, 5).foreground, 15);
  // Snapshots 1 and 3 follow the first and second Space; snapshot 2 follows Down. Drawing a full
  // row would wipe the mark in column 74, whereas a toggle that touches column 4 alone leaves it.
  for (const std::vector<int>& redrawn : {run.seen[1].redrawn, run.seen[3].redrawn}) {
    EXPECT_TRUE(redrawn.empty()) << "Space redraws no row";
  }
}

// Esc undoes nothing: the flags come back just as they do after Enter, so a caller has to look at
// EscFlag to know that the user backed out.
TEST(PickList, EscKeepsTheTogglesAndSetsEscFlag) {
  ToggledRun run(kEscKey);
  EXPECT_EQ(run.flags, run.expected);
  EXPECT_EQ(run.h.state.EscFlag, kTrue);
}

// Enter does not clear the flag either. A kTrue left from earlier survives, so a caller that wants
// to tell Enter from Esc must clear it before the call.
TEST(PickList, EnterLeavesEscFlagAsItWas) {
  for (Truth before : {kFalse, kTrue}) {
    PickerRun run(3);
    run.h.state.EscFlag = before;
    run.h.keys.Push(kEnterKey);
    run.Run();
    EXPECT_EQ(run.h.state.EscFlag, before);
  }
}

TEST(PickList, ReturnsWithTheWholeScreenAsViewRegion) {
  for (const std::string& key : {kEnterKey, kEscKey}) {
    PickerRun run(30);
    // Deliberately differs from the region expected at the end, so a bottom row of 25 shows that
    // PickList set it and did not just put back what it found.
    run.h.console.SetViewRegion(1, 24);
    run.h.console.Locate(1, 1, 1);
    run.h.keys.Push(kRight);
    run.h.keys.Push(key);
    run.Run();
    const platform::Console& c = run.h.console;
    EXPECT_EQ(c.ViewTop(), 1);
    EXPECT_EQ(c.ViewBottom(), 25);
    EXPECT_EQ(c.CursorRow(), 1);
    EXPECT_EQ(c.CursorColumn(), 1);
    EXPECT_EQ(c.Foreground(), 15);
    EXPECT_EQ(c.Background(), 0);
    EXPECT_TRUE(c.CursorVisible());
    EXPECT_EQ(run.h.Row(1), "HEADING");
    // One Right selects entry 5, which with firstShown 0 is on row 2 + 5 = 7.
    EXPECT_EQ(run.h.Row(7), std::string("> [") + kTick + "] ENTRY 5") << "the list stays shown";
  }
}

// DrawPickRow over a row filled with '#': the row's cells from column 1 to
// 74, then the next row.
struct RowCase {
  std::string name;
  std::string text;
  Truth flag;
  // Must be exactly 68 characters, padded by hand, since it is compared cell by cell.
  std::string shown;  // columns 7 to 74, blanks included
};

void PrintTo(const RowCase& rowCase, std::ostream* os) {
  *os << rowCase.name;
}

class PickRow : public ::testing::TestWithParam<RowCase> {};

// The '#' filling shows which cells get written: 6 for the arrow's place and the tick box, 68 for
// the text, and the 6 from column 75 on must survive, 80 in all. Blanks count as written, so a
// short text has to clear the rest of its field.
TEST_P(PickRow, CoversColumnsOneToSeventyFour) {
  const RowCase& c = GetParam();
  testing_support::FakeConsole f;
  f.console.SetColour(15, 0);
  f.console.Locate(3, 1);
  f.console.PrintText(std::string(80, '#'));
  f.console.Locate(3, 1);
  zvsetbmp::DrawPickRow(f.console, c.text, c.flag);

  // Catches a mistyped table entry before it can pass for a drawing error.
  ASSERT_EQ(c.shown.size(), 68u);
  EXPECT_EQ(f.console.RowCodes(3),
            std::string("  [") + (c.flag != 0 ? kTick : ' ') + "] " + c.shown + "######");
  for (int column = 1; column <= 74; ++column) {
    EXPECT_EQ(f.console.At(3, column).foreground, column == 4 ? 9 : 15) << column;
  }
  // The row ends its own line, so rows can be drawn one after another without placing the cursor.
  EXPECT_EQ(f.console.CursorRow(), 4);
  EXPECT_EQ(f.console.CursorColumn(), 1);
  EXPECT_EQ(f.console.Foreground(), 15);
}

// The longest text that is shown whole; one character more and it is shortened.
const std::string k68(68, 'A');
const std::string k69 = "C:\\" + std::string(60, 'D') + "\\X.BMP";  // 69 characters
// 3 + 200 + 8 = 211 characters, of which the last 62 are shown: 54 of the E's and \END.BMP.
const std::string kLong = "C:\\" + std::string(200, 'E') + "\\END.BMP";
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) {
    repeated += text;
  }
  return repeated;
}
// 9 for the drive and first directory, 8 times 9 for the others and 11 for the file name make 92.
const std::string kDeep = "C:\\FIRST\\" + Repeated("DIRECTRY\\", 8) + "PICTURE.BMP";  // 92

// A text over 68 characters loses its middle. Where there is room, the first directory and whole
// directories at the end are kept: for kDeep, 13 characters up to the dots and their backslash, 4
// times 9 and 11 make 60, and a fifth directory would make 69. The single long directory of k69
// can't be kept whole, so "C:\..." takes 6 characters and the last 62 follow, starting at index 69
// - 62 = 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, PickRow,
    ::testing::Values(RowCase{"Short", "C:", kTrue, "C:" + std::string(66, ' ')},
                      RowCase{"Empty", "", kFalse, std::string(68, ' ')},
                      RowCase{"Exactly68", k68, kTrue, k68},
                      RowCase{"Of69", k69, kTrue, "C:\\..." + k69.substr(69 - 62)},
                      RowCase{"FarTooLong", kLong, kFalse,
                              "C:\\..." + kLong.substr(kLong.size() - 62)},
                      RowCase{"DeepKeepsItsFirstDirectory", kDeep, kTrue,
                              "C:\\FIRST\\...\\" + Repeated("DIRECTRY\\", 4) + "PICTURE.BMP" +
                                  std::string(8, ' ')}),
    [](const ::testing::TestParamInfo<RowCase>& p) { return p.param.name; });

// Ending the line on the region's last row scrolls the region by one: ABOVE goes from 24 to 23,
// the new row from 25 to 24, and row 25 is left blank with the cursor on it. That blank row is
// what PickerRun expects at each wait.
TEST(PickRow, EndsTheLineOnTheRegionsLastRowByScrolling) {
  testing_support::FakeConsole f;
  f.console.SetViewRegion(2, 25);
  f.console.Locate(24, 1);
  f.console.PrintText("ABOVE");
  f.console.Locate(25, 1);
  zvsetbmp::DrawPickRow(f.console, "LAST", kTrue);
  EXPECT_EQ(f.Row(23), "ABOVE");
  EXPECT_EQ(f.Row(24), std::string("  [") + kTick + "] LAST");
  EXPECT_EQ(f.Row(25), "");
  EXPECT_EQ(f.console.CursorRow(), 25);
}

}  // namespace

// The image picker names the entry at the arrow beside the screen each time
// it waits, the drive picker nothing; neither draws the screen differently.
TEST(PickList, TheImagePickerNamesTheEntryAtTheArrowBesideTheScreen) {
  struct Case {
    zvsetbmp::PickBeside beside;
    // One name for each wait, taken before the key is read: five keys give five names, the first
    // from before Down and the last from before Enter. Space does not move the arrow, so ENTRY 5
    // comes twice.
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      {zvsetbmp::PickBeside::EntryAtArrow, {"ENTRY 0", "ENTRY 1", "ENTRY 6", "ENTRY 5", "ENTRY 5"}},
      {zvsetbmp::PickBeside::Nothing, {"", "", "", "", ""}},
  };
  std::vector<std::string> screens;
  for (const Case& c : cases) {
    PickerRun run(30);
    std::vector<std::string> named;
    // Replaces the hook PickerRun installed, so no snapshots are taken and no cells are recoloured
    // here. It refers to locals of this pass of the loop, which outlive the PickList call below.
    run.h.keys.beforeRead = [&] { named.push_back(run.h.console.Beside().file.dosPath); };
    for (const std::string& key : {kDown, kRight, kUp, kSpaceKey, kEnterKey}) {
      run.h.keys.Push(key);
    }
    // Called directly rather than through Run, which would pass the run's own extras without this
    // case's setting.
    zvsetbmp::PickList(run.h.state, run.list, run.flags, {.beside = c.beside});
    EXPECT_EQ(named, c.named);
    EXPECT_EQ(run.h.console.Beside(), platform::BesideView{})
        << "nothing named once the picker is left";
    // Each row adds its 80 character codes and then its 80 foreground colours, so the two pickers
    // are compared in colour as well as in text.
    std::string screen;
    for (int row = 1; row <= 25; ++row) {
      screen += run.h.console.RowCodes(row);
      for (int column = 1; column <= 80; ++column) {
        screen.push_back(static_cast<char>(run.h.console.At(row, column).foreground));
      }
    }
    screens.push_back(screen);
  }
  EXPECT_EQ(screens[0], screens[1]);
}
