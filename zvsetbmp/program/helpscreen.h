#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Empties the image list, clears the flags and draws the title box and the
// key help.
void DrawHelpScreen(ProgramState& state);

}  // namespace zvsetbmp
