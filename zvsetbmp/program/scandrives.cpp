/*
 * Searches the ticked drives one after another, each from its root, then makes the start drive and
 * directory current again, also when ESC ends the loop early.
 */
#include "zvsetbmp/program/scandrives.h"

#include <cstddef>
#include <cstdint>

#include "zvsetbmp/program/boxes.h"
#include "zvsetbmp/program/scan.h"

namespace zvsetbmp {

void ScanTickedDrives(ProgramState& state) {
  platform::Console& console = state.console;
  ClearAndDrawBox(console, 10, "Scanning selected drives for BMP images...~This may take a while.",
                  kMainScreenExpand);
  // The progress line is black on white.
  console.SetColour(0, 15);

  const std::int32_t lastDrive = state.DriveList.Upper();
  for (std::int32_t i = 0; i <= lastDrive; ++i) {
    // The index i serves both lists, so ChosenFlags needs an entry for each element of DriveList.
    if (state.ChosenFlags[static_cast<std::size_t>(i)] == kFalse) {
      continue;
    }
    // Set before the search, so it stays true even when ESC cuts the first drive short.
    state.DriveScanned = kTrue;
    state.dos.ChangeDrive(state.DriveList[i]);
    ScanForBmps(state, "\\");
    if (state.EscFlag != kFalse) {
      break;
    }
  }

  state.dos.ChangeDrive(state.StartDrive);
  state.dos.ChangeDirectory(state.StartDir);
}

}  // namespace zvsetbmp
