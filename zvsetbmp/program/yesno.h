#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Waits for one key with the cursor shown: kTrue for Y or y, else kFalse.
// ESC also sets EscFlag. Prints nothing; hides the cursor again.
Truth AskYesNo(ProgramState& state);

}  // namespace zvsetbmp
