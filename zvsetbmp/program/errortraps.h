#pragma once

#include <utility>

#include "platform/dos/doserror.h"
#include "zvsetbmp/program/outputquestions.h"
#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// The trap that records a failure: runs op; a DosError it raises sets
// ErrFlag, and the failed operation has had no effect.
template <typename Operation>
void OnErrorSetFlag(ProgramState& state, Operation&& op) {
  try {
    std::forward<Operation>(op)();
  } catch (const platform::DosError&) {
    state.ErrFlag = kTrue;
  }
}

// How a trapped first open of an output file ended.
enum class OpenResult {
  Opened,    // the file is open
  Restart,   // the open failed and the user will enter a new name
  RunEnded,  // the open failed and EndRun has been done
};

// The trap of an output file's first open: runs open; a DosError it raises,
// whatever its kind, leads to AskForNewPath.
struct OutputOpenErrorTrap {
  template <typename Operation>
  OpenResult operator()(ProgramState& state, Operation&& open) const {
    try {
      std::forward<Operation>(open)();
      return OpenResult::Opened;
    } catch (const platform::DosError&) {
    }
    return AskForNewPath(state) ? OpenResult::Restart : OpenResult::RunEnded;
  }
};
// Each output step arms a trap of its own, the random-pick file's and the
// batch file's; as the two do the same, one trap serves under both names.
inline constexpr OutputOpenErrorTrap OnSaveOpenError{};
inline constexpr OutputOpenErrorTrap OnBatchOpenError{};

}  // namespace zvsetbmp
