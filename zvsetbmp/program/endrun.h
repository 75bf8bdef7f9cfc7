#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Prints an empty line and closes every file: the planned end of the run.
// The driver ends the run this way, and so does every step that ends it.
void EndRun(ProgramState& state);

}  // namespace zvsetbmp
