#pragma once

#include <string_view>

#include "zvsetbmp/flow.h"

namespace zvsetbmp {

// Asks for the random-pick file's name and writes the ticked image paths.
SaveOutcome SaveChoices(ProgramState& state);

// Writes text and CR LF to the open file.
void WriteFileLine(ProgramState& state, std::string_view text);

}  // namespace zvsetbmp
