#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// The two question screens of the output steps; each leaves the cursor just
// after its question.
void ShowPathNotFound(ProgramState& state);
void ShowFileExists(ProgramState& state);

// The path-not-found screen and its question: true on Y (the caller asks for
// a name again); any other key ends the run (EndRun done) and gives false.
bool AskForNewPath(ProgramState& state);

// The replace question after ShowFileExists: true on Y, echoed on the screen.
bool AskToReplace(ProgramState& state);

}  // namespace zvsetbmp
