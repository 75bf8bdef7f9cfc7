#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/controlharness.h"
#include "zvsetbmp/program/picklist.h"
#include "zvsetbmp/program/stringlist.h"

namespace testing_support {

inline const std::string kHome = platform::ExtendedKey(platform::kScanHome);
inline const std::string kEnd = platform::ExtendedKey(platform::kScanEnd);
inline const std::string kPageUp = platform::ExtendedKey(platform::kScanPageUp);
inline const std::string kPageDown = platform::ExtendedKey(platform::kScanPageDown);

inline constexpr char kTick = static_cast<char>(251);
inline constexpr int kMarkColumn = 74;  // the last cell a row draws
inline constexpr int kMarkColour = 2;   // a colour the picker never uses
inline const std::string kBlankRow(80, ' ');

inline std::string EntryName(std::int32_t i) {
  return "ENTRY " + std::to_string(i);
}

// What the screen shows while the picker waits for a key.
struct Seen {
  std::int32_t selected = -1;  // the entry on the arrow's row
  std::int32_t firstShown = -1;
  int arrowRow = 0;
  std::vector<int> redrawn;  // window rows drawn since the last wait
};

// A picker over entries "ENTRY 0" ... on a screen prepared as the program
// prepares it, looked at every time it waits. Before each key the last cell of
// every window row is recoloured, so a row drawn again shows up as a row that
// lost the mark, and a row that only scrolled keeps it.
class PickerRun {
 public:
  explicit PickerRun(std::int32_t entries) {
    zvsetbmp::CreateList(list, 0, entries - 1);
    for (std::int32_t i = 0; i < entries; ++i) {
      list[i] = EntryName(i);
    }
    h.console.SetColour(15, 0);
    h.console.ClearScreen();
    h.console.PrintLine("HEADING");
    h.keys.beforeRead = [this] { Watch(); };
  }

  void Run() {
    extras.hostPaths = hostPaths;
    zvsetbmp::PickList(h.state, list, flags, extras);
  }

  ControlHarness h;
  zvsetbmp::StringList list;
  std::vector<zvsetbmp::Truth> flags;
  std::vector<std::string> hostPaths;  // for the entries from the first on
  zvsetbmp::PickExtras extras;
  std::vector<Seen> seen;

 private:
  std::int32_t EntryAt(int row) const {
    const std::string text = h.Row(row);
    const std::string prefix = EntryName(0).substr(0, 6);
    if (text.size() < 7 || text.compare(6, prefix.size(), prefix) != 0) {
      return -1;
    }
    return std::stoi(text.substr(6 + prefix.size()));
  }

  void Watch() {
    Seen now;
    int arrows = 0;
    for (int row = 2; row <= 25; ++row) {
      if (h.console.At(row, 1).code == '>') {
        ++arrows;
        now.arrowRow = row;
        EXPECT_EQ(h.console.At(row, 1).foreground, 4) << "arrow colour";
      }
    }
    EXPECT_EQ(arrows, 1) << "one arrow while waiting";
    EXPECT_EQ(h.console.RowCodes(25), kBlankRow) << "row 25 while waiting";
    EXPECT_EQ(h.Row(1), "HEADING");
    now.firstShown = EntryAt(2);
    now.selected = EntryAt(now.arrowRow);
    for (int row = 2; row <= 24; ++row) {
      const std::int32_t expected = now.firstShown + row - 2;
      EXPECT_EQ(EntryAt(row), expected <= list.Upper() ? expected : -1) << "row " << row;
      if (h.console.At(row, kMarkColumn).foreground != kMarkColour) {
        now.redrawn.push_back(row);
      }
    }
    Mark();
    seen.push_back(now);
  }

  void Mark() {
    platform::Console& c = h.console;
    const int row = c.CursorRow();
    const int column = c.CursorColumn();
    const int foreground = c.Foreground();
    const int background = c.Background();
    c.SetColour(kMarkColour);
    for (int r = 2; r <= 24; ++r) {
      c.Locate(r, kMarkColumn);
      c.PrintText(std::string(1, static_cast<char>(c.At(r, kMarkColumn).code)));
    }
    c.Locate(row, column);
    c.SetColour(foreground, background);
  }
};

}  // namespace testing_support
