#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// How the random-pick file step ended.
enum class SaveOutcome {
  Written,     // the file is written; the batch question follows
  HelpScreen,  // ESC in the requester
  RunEnded,    // EndRun has been done
};

// Asks for the random-pick file's name and writes the ticked image paths.
SaveOutcome SaveChoices(ProgramState& state);

}  // namespace zvsetbmp
