#pragma once

#include "zvsetbmp/endrun.h"
#include "zvsetbmp/state.h"

namespace zvsetbmp {

// Start-up and the screens, to the end of the run; returns the exit status.
int RunProgram(ProgramState& state);

}  // namespace zvsetbmp
