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

}  // namespace zvsetbmp
