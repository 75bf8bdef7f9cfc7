#pragma once

#include <string>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Lists every drive from C: to Z: that can be made current; leaves the
// highest one found current.
void FindDrives(ProgramState& state, StringList& list);

// The scanning box, then every ticked drive searched from its root in
// DriveList's order until ESC; the start drive and directory are current
// again afterwards.
void ScanTickedDrives(ProgramState& state);

// Appends the path of every *.BMP below path (on the current drive) to
// BmpList, showing each directory on row 1; ESC sets EscFlag and stops. A
// subdirectory that can no longer be entered or read when the search gets
// to it is passed over; a failure on path itself ends the run.
void ScanForBmps(ProgramState& state, const std::string& path);

// Fills list (bounds 0 and 1) from element 1 with the current directory's
// subdirectories.
void ListSubdirs(ProgramState& state, StringList& list);

}  // namespace zvsetbmp
