#pragma once

#include <string_view>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Writes text and CR LF to the open file.
void WriteFileLine(ProgramState& state, std::string_view text);

// Prints an empty line and closes every file: the planned end of the run.
// Every step that ends the run ends it this way.
void EndRun(ProgramState& state);

}  // namespace zvsetbmp
