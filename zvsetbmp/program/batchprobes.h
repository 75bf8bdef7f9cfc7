#pragma once

#include <string>

#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// C:\DOS\ZV.BAT when drive C: has a \DOS directory, else ZV.BAT in the start
// drive's root. The probe is trapped operation by operation and leaves C:'s
// directory and the current drive as they were.
std::string DefaultBatchFileName(ProgramState& state);

// "L:\WINDOWS" for the first drive L: of DriveList on which
// \WINDOWS\PATHFIND.TST can be opened, else the start drive's; a probe file
// left empty is deleted again.
std::string FindWindowsDir(ProgramState& state);

// The start directory when a non-empty ZARVONEL.EXE lies there (a root
// without its backslash), else the start drive's \ZARVONEL; also when the
// start directory takes no new file, so that ZARVONEL.EXE cannot be looked
// for there, or DOS reaches no ZARVONEL.EXE there. An empty ZARVONEL.EXE,
// found or made by the look, is deleted.
std::string DefaultRandomiserDir(ProgramState& state);

// What a directory check does with its probe file once it has opened it.
enum class ProbeFile { DeleteWhenEmpty, Keep };

// Whether PATHFIND.TST can be opened in directory (the open is trapped);
// the probe file is closed again.
bool CheckDirectory(ProgramState& state, const std::string& directory, ProbeFile probeFile);

}  // namespace zvsetbmp
