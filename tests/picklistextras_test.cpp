// The check list's keys beyond the DOS program's own: ticks of every entry,
// the search, the mouse, and what it shows beside the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/mouse.h"
#include "platform/terminal/keydecoder.h"
#include "tests/pickerrun.h"
#include "zvsetbmp/program/picklist.h"
#include "zvsetbmp/program/picksearch.h"

namespace {

using testing_support::kDown;
using testing_support::kEnd;
using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::kSpaceKey;
using testing_support::kTick;
using testing_support::PickerRun;
using zvsetbmp::kFalse;
using zvsetbmp::kTrue;
using zvsetbmp::PickBeside;
using zvsetbmp::Truth;

// The tick column of window rows first to last, as the screen shows it.
std::string TicksShown(const PickerRun& run, int first, int last) {
  std::string ticks;
  for (int row = first; row <= last; ++row) {
    // Column 4 holds the tick. Whatever else stands there gives a dot, so two windows can be
    // compared as plain strings, one character to a row.
    ticks.push_back(run.h.console.At(row, 4).code == static_cast<std::uint8_t>(kTick) ? 'v' : '.');
  }
  return ticks;
}

// Nine keys make nine reads, and the hook stores the count and the window before each. Index i
// therefore shows the list before key i acts, which is also the result of key i - 1. Index 3 is
// the list after Space, Down, Down, and index 4 what the first * made of it.
TEST(PickListTicks, InvertThenUntickAllOnAHundredThousandEntries) {
  PickerRun run(100000);
  run.extras.beside = PickBeside::EntryAtArrow;
  std::vector<std::string> counts;
  std::vector<std::string> window;
  // This replaces the hook PickerRun brings. The count is the last line beside the screen, and
  // rows 2 to 24 are the window's 23 entries.
  run.h.keys.beforeRead = [&] {
    counts.push_back(run.h.console.Beside().lines.back());
    window.push_back(TicksShown(run, 2, 24));
  };
  for (const std::string& key : {kSpaceKey, kDown, kDown, std::string("*"), kEnd, std::string("-"),
                                 std::string("+"), std::string("*")}) {
    run.h.keys.Push(key);
  }
  // The flags are checked as Enter is reached, after the last *. The + before it had ticked all
  // 100000, so inverting must leave none.
  run.h.keys.Push(kEnterKey, [&] {
    EXPECT_EQ(run.flags, std::vector<Truth>(100000, kFalse)) << "inverted from all ticked";
  });
  run.Run();

  const std::string allTicked(23, 'v');
  const std::string noneTicked(23, '.');
  EXPECT_EQ(counts,
            (std::vector<std::string>{
                "100000 of 100000 ticked", "99999 of 100000 ticked", "99999 of 100000 ticked",
                "99999 of 100000 ticked", "1 of 100000 ticked", "1 of 100000 ticked",
                "0 of 100000 ticked", "100000 of 100000 ticked", "0 of 100000 ticked"}));
  EXPECT_EQ(window[3], "." + std::string(22, 'v')) << "entry 0 unticked";
  EXPECT_EQ(window[4], "v" + std::string(22, '.')) << "inverted: only entry 0 ticked";
  // Entry 0 still has its tick here, as the count of 1 shows, but End has moved the window away
  // from it.
  EXPECT_EQ(window[5], noneTicked) << "the last window after End";
  EXPECT_EQ(window[6], noneTicked);
  EXPECT_EQ(window[7], allTicked);
  EXPECT_EQ(window[8], noneTicked);
  // By now no entry is ticked, so the tick column keeps its colour even where a box is empty.
  EXPECT_EQ(run.h.console.At(24, 4).foreground, 9) << "ticks drawn in their colour";
  EXPECT_EQ(run.h.console.At(24, 1).code, '>') << "the arrow stays on the last entry";
}

TEST(PickListTicks, StartTicksReplaceEveryEntryTicked) {
  PickerRun run(4);
  // The picker gets only a pointer to this vector, so it has to outlive the run.
  const std::vector<Truth> start = {kFalse, kTrue, kFalse, kTrue};
  run.extras.startTicks = &start;
  run.extras.beside = PickBeside::EveryEntry;
  std::vector<std::string> counts;
  run.h.keys.beforeRead = [&] { counts.push_back(run.h.console.Beside().lines.back()); };
  run.h.keys.Push(kSpaceKey);
  run.h.keys.Push(kEnterKey);
  run.Run();
  // Space acts on entry 0, where the arrow starts: the ticks go from .v.v to vv.v and the count
  // from 2 to 3.
  EXPECT_EQ(TicksShown(run, 2, 5), "vv.v");
  EXPECT_EQ(run.flags, (std::vector<Truth>{kTrue, kTrue, kFalse, kTrue}));
  EXPECT_EQ(counts, (std::vector<std::string>{"2 of 4 ticked", "3 of 4 ticked"}));
}

// A list of images with their host names, for the search.
struct SearchCase {
  const char* what;
  std::int32_t start;  // the entry the arrow is moved to first
  std::string typed;   // each character a key, "\r" Enter, "\x1b" ESC
  // The entry the arrow ends on, counted from 0. Its host name, arrow and flag are all checked.
  std::int32_t selected;
  std::optional<std::string> searchLine;  // beside the screen at the end
};

TEST(PickListSearch, MovesTheArrowToTheNextEntryThatFits) {
  const std::vector<std::string> dosPaths = {"C:\\PHOTOS\\SUNSET~1.BMP", "C:\\PHOTOS\\SUNSET~2.BMP",
                                             "C:\\PHOTOS\\CATS\\GRUMPY~1.BMP",
                                             "C:\\PHOTOS\\CATS\\TOM.BMP", "C:\\WINDOWS\\CARS.BMP"};
  const std::vector<std::string> hostPaths = {
      "/pics/Photos/Sunset At The Beach.bmp", "/pics/Photos/Sunset At The Lake.bmp",
      "/pics/Photos/Cats/Grumpy the cat.bmp", "/pics/Photos/Cats/tom.bmp",
      "/pics/Windows/Lake cars.bmp"};
  // Each typed character searches again. With /lake the arrow goes from entry 0 to 1 (Sunset At
  // The Lake), the first Enter takes it to 4 (Lake cars), and the second wraps round to 1. For
  // /sunset/ from entry 4, the text itself wraps to 0 and the closing slash goes on to 1.
  const std::vector<SearchCase> cases = {
      {"in the host name only", 0, "/the cat", 2, "/the cat"},
      {"either case, the DOS path", 0, "/cats\\t", 3, "/cats\\t"},
      {"the host directory is not searched", 0, "/pics", 0, "/pics  (not found)"},
      {"no match keeps the arrow", 3, "/zebra", 3, "/zebra  (not found)"},
      {"Enter goes to the one after", 0, "/lake\r", 4, "/lake"},
      {"and wraps at the end", 0, "/lake\r\r", 1, "/lake"},
      {"slash again also goes on, from the last entry to the first", 4, "/sunset/", 1, "/sunset"},
      {"blanks and + are typed, not acted on", 0, "/at the +", 0, "/at the +  (not found)"},
      {"Backspace takes back a character", 0, "/tomx\b", 3, "/tom"},
      {"ESC leaves the search, the arrow where it is", 0, "/grumpy\x1b", 2, std::nullopt},
      {"Backspace on an empty search leaves it", 0, "/\b", 0, std::nullopt},
      {"a key that no search takes leaves it and acts", 0, "/grumpy\x18 ", 2, std::nullopt},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    PickerRun run(static_cast<std::int32_t>(dosPaths.size()));
    for (std::size_t i = 0; i < dosPaths.size(); ++i) {
      run.list[static_cast<std::int32_t>(i)] = dosPaths[i];
    }
    run.hostPaths = hostPaths;
    run.extras.beside = PickBeside::EntryAtArrow;
    run.h.keys.beforeRead = {};
    // The arrow starts on entry 0, so as many Downs as the index reach the start entry.
    for (std::int32_t i = 0; i < c.start; ++i) {
      run.h.keys.Push(kDown);
    }
    run.h.keys.Type(c.typed);
    std::optional<std::string> searchLine;
    std::string hostName;
    // This has to look while the last key is still waiting, since leaving the search takes its
    // line off the panel.
    const auto look = [&] {
      searchLine = run.h.console.Beside().search;
      hostName = run.h.console.Beside().lines.front();
    };
    // Enter in a search goes to the next match instead of ending the list. A case still searching
    // therefore needs ESC first, while one that has already left can end with Enter at once.
    if (c.searchLine) {
      run.h.keys.Push(kEscKey, look);  // leaves the search
      run.h.keys.Push(kEnterKey);
    } else {
      run.h.keys.Push(kEnterKey, look);
    }
    run.Run();
    EXPECT_EQ(searchLine, c.searchLine);
    EXPECT_EQ(hostName, zvsetbmp::HostNameOf(hostPaths[static_cast<std::size_t>(c.selected)]));
    // Five entries fit without scrolling, so entry 0 is on row 2 and entry i on row i + 2.
    EXPECT_EQ(run.h.console.At(c.selected + 2, 1).code, '>');
    EXPECT_EQ(run.h.state.EscFlag, kFalse) << "ESC in the search is no ESC of the picker";
    // Only the last case ends in a blank. Its \x18 has left the search by then, so the blank
    // toggles entry 2 off; the blanks in "/at the +" are search text and change no flag.
    const bool toggled = c.typed.back() == ' ';
    EXPECT_EQ(run.flags[static_cast<std::size_t>(c.selected)], toggled ? kFalse : kTrue);
  }
}

// The keys the terminal's bytes decode into.
std::vector<std::string> Decoded(const std::string& bytes) {
  platform::KeyDecoder decoder(true);
  decoder.Feed(bytes);
  std::vector<std::string> keys;
  // A report that stands for no key leaves this empty, and the result with it.
  while (decoder.HasKey()) {
    keys.push_back(decoder.TakeKey());
  }
  return keys;
}

// The numbers are the state after the report has been acted on, each step going on from the one
// before. The arrow's row follows from the other two as selected - firstShown + 2: entry 22 with
// entry 4 on top is on row 20.
struct MouseStep {
  const char* what;
  std::string report;  // xterm's SGR mouse report: ESC [ < button ; column ; row M or m
  std::int32_t selected;
  std::int32_t firstShown;
  int arrowRow;
};

// A click on row r means entry firstShown + r - 2, so row 5 gives entry 3. Row 24 gives entry 22,
// and the window scrolls by 4 to bring it up to row 20. Row 2 is then entry 4, and the window goes
// back to the top.
TEST(PickListMouse, ClicksAndTheWheelMoveTheArrowAndToggleTicks) {
  const std::vector<MouseStep> steps = {
      {"a click on a row's text", "\x1b[<0;20;5M", 3, 0, 5},
      {"the release is no key", "\x1b[<0;20;5m", 3, 0, 5},
      {"a click on a row's box ticks or unticks it", "\x1b[<0;4;7M", 5, 0, 7},
      {"the wheel down, three entries", "\x1b[<65;10;10M", 8, 0, 10},
      {"the wheel up", "\x1b[<64;10;10M", 5, 0, 7},
      {"a click near the window's foot scrolls as Down does", "\x1b[<0;30;24M", 22, 4, 20},
      {"a click on the heading", "\x1b[<0;30;1M", 22, 4, 20},
      {"a click on row 25", "\x1b[<0;30;25M", 22, 4, 20},
      {"a click beside the screen", "\x1b[<0;90;10M", 22, 4, 20},
      {"another button", "\x1b[<2;30;10M", 22, 4, 20},
      {"a drag", "\x1b[<32;30;10M", 22, 4, 20},
      {"a box near the window's top, Ctrl held", "\x1b[<16;3;2M", 4, 0, 6},
  };
  PickerRun run(100);
  std::vector<bool> mouseWanted;
  // PickerRun's own hook is kept and called first, because run.seen is needed below.
  const auto watch = run.h.keys.beforeRead;
  run.h.keys.beforeRead = [&] {
    watch();
    mouseWanted.push_back(run.h.keys.mouseWanted);
  };
  run.h.keys.Push(kDown);  // the first move from the top redraws the window in place
  run.h.keys.Push(testing_support::kUp);
  for (const MouseStep& step : steps) {
    const std::vector<std::string> keys = Decoded(step.report);
    ASSERT_LE(keys.size(), 1u) << step.what;
    run.h.keys.Push(keys.empty() ? std::string("x")
                                 : keys.front());  // "x": a key that does nothing
  }
  run.h.keys.Push(kEnterKey);
  run.Run();

  // Down, Up and Enter add three reads to the steps. Reads 0 to 2 come before the first step has
  // acted, so the result of step i is at i + 3.
  ASSERT_EQ(run.seen.size(), steps.size() + 3);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const testing_support::Seen& seen = run.seen[i + 3];
    EXPECT_EQ(seen.selected, steps[i].selected) << steps[i].what;
    EXPECT_EQ(seen.firstShown, steps[i].firstShown) << steps[i].what;
    EXPECT_EQ(seen.arrowRow, steps[i].arrowRow) << steps[i].what;
  }
  // Two steps hit a box, row 7 for entry 5 and row 2 for entry 4. Each is toggled once from
  // ticked; clicks on the text leave the ticks alone.
  std::vector<Truth> expected(100, kTrue);
  expected[5] = kFalse;
  expected[4] = kFalse;
  EXPECT_EQ(run.flags, expected);
  EXPECT_EQ(mouseWanted, std::vector<bool>(run.seen.size(), true)) << "while the list waits";
  EXPECT_FALSE(run.h.keys.mouseWanted) << "once it is left";
}

}  // namespace
