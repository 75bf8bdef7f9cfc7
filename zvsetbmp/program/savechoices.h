#pragma once

#include <string_view>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// The random-pick file's name, proposed in the start directory.
inline constexpr std::string_view kPickFileName = "WALPAPER.DAT";

// How the random-pick file step ended.
enum class SaveOutcome {
  Written,     // the file is written; the batch question follows
  HelpScreen,  // ESC in the requester
  RunEnded,    // EndRun has been done
};

// Asks for the random-pick file's name and writes the ticked image paths.
SaveOutcome SaveChoices(ProgramState& state);

}  // namespace zvsetbmp
