/*
 * Gives the output steps their line writer and the common end of a run; WriteFileLine needs a file
 * already open.
 */
#include "zvsetbmp/program/outputfile.h"

#include <string>

namespace zvsetbmp {

void WriteFileLine(ProgramState& state, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  state.dos.WriteBytes(line);
}

void EndRun(ProgramState& state) {
  state.console.PrintLine();
  state.dos.CloseFile();
}

}  // namespace zvsetbmp
