#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Lists every drive from C: to Z: that can be made current; leaves the
// highest one found current.
void FindDrives(ProgramState& state, StringList& list);

}  // namespace zvsetbmp
