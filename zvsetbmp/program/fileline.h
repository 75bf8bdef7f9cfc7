#pragma once

#include <string_view>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Writes text and CR LF to the open file.
void WriteFileLine(ProgramState& state, std::string_view text);

}  // namespace zvsetbmp
