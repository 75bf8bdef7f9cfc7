#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// What the check list has shown beside the screen: nothing; the entry at
// the arrow (its host name and directory, then its file's panel); or every
// entry with its host directory. The last two also give the count of
// entries ticked.
enum class PickBeside { Nothing, EntryAtArrow, EveryEntry };

// What the check list may do beyond the DOS program's own keys and screen.
struct PickExtras {
  PickBeside beside = PickBeside::Nothing;
  // Each entry's host path, for the search and beside the screen, and the
  // directory a scan found it in, for its panel; an entry past their ends
  // has none.
  std::span<const std::string> hostPaths{};
  std::span<const std::shared_ptr<const platform::FoundDirectory>> directories{};
  // One tick for each entry to start with, in place of every entry ticked.
  const std::vector<Truth>* startTicks = nullptr;
};

// The full-screen check list on rows 2 to 25: every entry starts ticked
// (unless extras give the ticks); flags ends with one truth value per entry
// of list. ESC sets EscFlag.
void PickList(ProgramState& state, const StringList& list, std::vector<Truth>& flags,
              const PickExtras& extras = {});

// Draws one check-list row at the cursor and ends the line.
void DrawPickRow(platform::Console& console, std::string_view text, Truth flag);

}  // namespace zvsetbmp
