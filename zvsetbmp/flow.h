#pragma once

#include "zvsetbmp/state.h"

namespace zvsetbmp {

// How the random-pick file step ended.
enum class SaveOutcome {
  Written,     // the file is written; the batch question follows
  HelpScreen,  // ESC in the requester
  RunEnded,    // EndRun has been done
};

// Prints an empty line and closes every file: the planned end of the run.
void EndRun(ProgramState& state);

// Start-up and the screens, to the end of the run; returns the exit status.
int RunProgram(ProgramState& state);

}  // namespace zvsetbmp
