#pragma once

#include <string_view>
#include <vector>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// What the check list names for the display to show beside the screen.
enum class PickBeside { Nothing, EntryAtArrow };

// The full-screen check list on rows 2 to 25: every entry starts ticked;
// flags ends with one truth value per entry of list. ESC sets EscFlag.
void PickList(ProgramState& state, const StringList& list, std::vector<Truth>& flags,
              PickBeside beside = PickBeside::Nothing);

// Draws one check-list row at the cursor and ends the line.
void DrawPickRow(platform::Console& console, std::string_view text, Truth flag);

}  // namespace zvsetbmp
