/*
 * Finishes the screen output with a line end, then closes the files.
 */
#include "zvsetbmp/program/endrun.h"

namespace zvsetbmp {

void EndRun(ProgramState& state) {
  state.console.PrintLine();
  state.dos.CloseFile();
}

}  // namespace zvsetbmp
