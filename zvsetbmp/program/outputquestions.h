#pragma once

#include <utility>

#include "platform/dos/doserror.h"
#include "zvsetbmp/program/state.h"

namespace zvsetbmp {

// Waits for one key with the cursor shown: kTrue for Y or y, else kFalse.
// ESC also sets EscFlag. Prints nothing; hides the cursor again.
Truth AskYesNo(ProgramState& state);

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
