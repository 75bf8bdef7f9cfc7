#pragma once

#include <string>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Edits text in a white-on-blue field of maxLength columns from the cursor.
// Returns on Enter, or on ESC with EscFlag set; text is up to date after
// every key.
void EditLine(ProgramState& state, std::string& text, int maxLength);

}  // namespace zvsetbmp
