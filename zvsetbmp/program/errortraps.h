#pragma once

#include <string>
#include <utility>

#include "platform/dos/doserror.h"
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

// The line that ends a run cut short by a DOS failure nothing trapped: the
// program's name, the DOS error text and the path or drive it concerned,
// e.g. "zvsetbmp: Path not found: C:\GAMES". CP437, without a line end.
std::string FailureReport(const platform::DosError& error);

}  // namespace zvsetbmp
