#pragma once

#include <string>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// The names the batch step asks for.
struct BatchNames {
  std::string BatchFileName;
  std::string WindowsDir;
  std::string RandomiserDir;
};

// Writes the batch file, shows where it went and ends the run: true. False
// when the name can no longer be opened, after the notice that says so: the
// batch step starts again.
bool WriteBatchFile(ProgramState& state, const BatchNames& names);

}  // namespace zvsetbmp
