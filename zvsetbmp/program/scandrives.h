#pragma once

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// The scanning box, then every ticked drive searched from its root in
// DriveList's order until ESC; the start drive and directory are current
// again afterwards.
void ScanTickedDrives(ProgramState& state);

}  // namespace zvsetbmp
