#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
  // The host path of each image of BmpList, in step with it, and the
  // directory the scan found it in, shared by the images found there (none
  // where the host could not tell which directory it was).
  std::vector<std::string> BmpHostPaths;
  std::vector<std::shared_ptr<const platform::FoundDirectory>> BmpDirectories;
  // The paths the image picker starts ticked, the rest unticked; unset:
  // every image starts ticked.
  std::optional<std::vector<std::string>> TicksFrom;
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

// Empties the image list and the host paths and directories kept with it.
inline void EmptyImageList(ProgramState& state) {
  CreateList(state.BmpList, 0, 0);
  state.BmpHostPaths.clear();
  state.BmpDirectories.clear();
}

}  // namespace zvsetbmp
