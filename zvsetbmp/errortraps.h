#pragma once

#include <utility>

#include "platform/doserror.h"
#include "zvsetbmp/state.h"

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

// The two question screens of the output steps; each leaves the cursor just
// after its question.
void ShowPathNotFound(ProgramState& state);
void ShowFileExists(ProgramState& state);

// The path-not-found screen and its question: true on Y (the caller asks for
// a name again); any other key ends the run (EndRun done) and gives false.
bool AskForNewPath(ProgramState& state);

// The replace question after ShowFileExists: true on Y, echoed on the screen.
bool AskToReplace(ProgramState& state);

// How a trapped first open of an output file ended.
enum class OpenResult {
  Opened,    // the file is open
  Restart,   // the open failed and the user will enter a new name
  RunEnded,  // the open failed and EndRun has been done
};

// The trap of an output file's first open: runs open; a DosError it raises,
// whatever its kind, leads to AskForNewPath.
struct OpenErrorTrap {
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
inline constexpr OpenErrorTrap OnSaveOpenError{};
inline constexpr OpenErrorTrap OnBatchOpenError{};

}  // namespace zvsetbmp
