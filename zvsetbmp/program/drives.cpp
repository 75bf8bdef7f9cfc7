#include "zvsetbmp/program/drives.h"

#include <string>

#include "zvsetbmp/program/errortraps.h"

namespace zvsetbmp {

void FindDrives(ProgramState& state, StringList& list) {
  state.ErrFlag = kFalse;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const std::string drive(1, letter);
    OnErrorSetFlag(state, [&] { state.dos.ChangeDrive(drive); });
    if (state.ErrFlag != kFalse) {
      state.ErrFlag = kFalse;
    } else {
      list[list.Upper()] = drive + ":";
      ResizeList(list, 1);
    }
  }
  // Drops the empty element left by the last growth.
  ResizeList(list, -1);
}

}  // namespace zvsetbmp
