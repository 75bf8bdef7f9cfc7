#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Start-up and the screens, to the end of the run; returns the exit status.
int RunProgram(ProgramState& state);

}  // namespace zvsetbmp
