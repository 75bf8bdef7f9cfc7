#pragma once

#include <span>
#include <string>
#include <string_view>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Edits text in a white-on-blue field of maxLength columns from the cursor.
// Returns on Enter, or on ESC with EscFlag set; text is up to date after
// every key.
void EditLine(ProgramState& state, std::string& text, int maxLength);

// The longest name the requesters take.
inline constexpr int kNameLength = 63;

// A requester on a cleared screen: title box on rows 1 to 3, help from row 7,
// prompt on row 5 and the name field after it, in which text is edited.
void ShowRequester(ProgramState& state, std::string_view title,
                   std::span<const std::string_view> help, std::string_view prompt,
                   std::string& text);

}  // namespace zvsetbmp
