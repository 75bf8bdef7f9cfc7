/*
 * Reads one key as a yes or no answer. ESC returns kFalse like any other key but Y, so only
 * EscFlag tells it from a plain no.
 */
#include "zvsetbmp/program/yesno.h"

#include <string>

#include "platform/screen/keys.h"
#include "texttool/texttool.h"
#include "zvsetbmp/program/uppercase.h"

namespace zvsetbmp {

Truth AskYesNo(ProgramState& state) {
  platform::Console& console = state.console;
  console.Locate({}, {}, 1);
  const std::string key = UpperCase(texttool::WaitKey(console));
  console.Locate({}, {}, 0);
  const Truth result = key == "Y" ? kTrue : kFalse;
  if (key == std::string(1, platform::kEscape)) {
    state.EscFlag = kTrue;
  }
  return result;
}

}  // namespace zvsetbmp
