#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"
#include "zvsetbmp/program/stringlist.h"

namespace zvsetbmp {

// Truth values as the program keeps them: -1 true, 0 false.
using Truth = std::int16_t;
inline constexpr Truth kTrue = -1;
inline constexpr Truth kFalse = 0;

// Everything the run keeps, and the platform it runs on.
struct ProgramState {
  ProgramState(platform::Console& consoleIn, platform::DosFiles& dosIn)
      : console(consoleIn), dos(dosIn) {}

  platform::Console& console;
  platform::DosFiles& dos;

  Truth EscFlag = kFalse;
  Truth DriveScanned = kFalse;
  Truth ErrFlag = kFalse;
  std::int32_t BmpCount = 0;
  StringList DriveList;
  StringList BmpList;
  std::vector<Truth> ChosenFlags = std::vector<Truth>(1, kFalse);
  std::string StartDir;
  std::string StartDrive;
  std::string VersionText;
  std::string PickFileName;
  // Once the batch file is written: its whole DOS name, and the Windows
  // directory its first line names.
  std::string WrittenBatchFile;
  std::string WrittenWindowsDir;
};

}  // namespace zvsetbmp
