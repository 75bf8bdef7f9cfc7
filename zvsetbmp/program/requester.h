#pragma once

#include <span>
#include <string>
#include <string_view>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// The longest name the requesters take.
inline constexpr int kNameLength = 63;

// A requester on a cleared screen: title box on rows 1 to 3, help from row 7,
// prompt on row 5 and the name field after it, in which text is edited.
void ShowRequester(ProgramState& state, std::string_view title,
                   std::span<const std::string_view> help, std::string_view prompt,
                   std::string& text);

}  // namespace zvsetbmp
