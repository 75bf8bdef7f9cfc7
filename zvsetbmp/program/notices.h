#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Empties the image list, clears the flags and draws the title box and the
// key help.
void DrawHelpScreen(ProgramState& state);

// No drive was ticked: a box on row 10, then waits for any key.
void ShowNoDrivesNotice(ProgramState& state);

// The scan found nothing: the box and the advice, then the end of the run.
void ShowNoImagesScreen(ProgramState& state);

// The thank-you box on row 5, then the end of the run.
void ShowClosingScreen(ProgramState& state);

}  // namespace zvsetbmp
