#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Asks for the batch file's name, the Windows and the randomiser directory,
// writes the batch file and ends the run (EndRun is done on every way out).
void MakeBatchFile(ProgramState& state);

}  // namespace zvsetbmp
