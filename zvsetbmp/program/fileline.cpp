/*
 * Joins text and line end first, so both go out in one write.
 */
#include "zvsetbmp/program/fileline.h"

#include <string>

namespace zvsetbmp {

void WriteFileLine(ProgramState& state, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  state.dos.WriteBytes(line);
}

}  // namespace zvsetbmp
