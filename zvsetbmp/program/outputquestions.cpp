/*
 * Asks the yes-or-no questions that come up while an output file is being opened. Each asking
 * function draws its screen and then reads one key through AskYesNo, where anything but Y means
 * no. Refusing a new path ends the run at once, whereas refusing to replace a file only returns
 * false and leaves the next step to the caller.
 */
#include "zvsetbmp/program/outputquestions.h"

#include <string>

#include "platform/dos/dosname.h"
#include "platform/screen/keys.h"
#include "texttool/texttool.h"
#include "zvsetbmp/program/outputfile.h"
#include "zvsetbmp/program/screentext.h"

namespace zvsetbmp {

Truth AskYesNo(ProgramState& state) {
  platform::Console& console = state.console;
  console.Locate({}, {}, 1);
  const std::string key = platform::AsciiUpper(texttool::WaitKey(console));
  console.Locate({}, {}, 0);
  // The whole key is compared, so a key that arrives as several characters counts as no.
  const Truth result = key == "Y" ? kTrue : kFalse;
  // ESC gives kFalse just as N does; a caller that treats them differently has to look at EscFlag,
  // which is not cleared here.
  if (key == std::string(1, platform::kEscape)) {
    state.EscFlag = kTrue;
  }
  return result;
}

void ShowPathNotFound(ProgramState& state) {
  platform::Console& console = state.console;
  ClearAndDrawBox(console, 5, "ERROR: PATH NOT FOUND.");
  console.SetColour(15, 0);
  console.PrintLine();
  console.PrintLine("The path name you specified evidently does not exist.");
  console.PrintText("Do you want to enter a new file/path name (Y/N)? ");
}

void ShowFileExists(ProgramState& state) {
  platform::Console& console = state.console;
  console.ClearScreen();
  // Closes the file before the wait for an answer; a later step that writes to it has to open it
  // again by name.
  state.dos.CloseFile();
  console.Locate(5);
  DrawBox(console, "THE FILE YOU SPECIFIED ALREADY EXISTS.");
  console.SetColour(15, 0);
  console.PrintLine();
  console.PrintText("Do you want to replace it with your new file (Y/N)? ");
}

bool AskForNewPath(ProgramState& state) {
  ShowPathNotFound(state);
  if (AskYesNo(state) != kFalse) {
    return true;
  }
  // The run is over after this, so the caller must not ask or write anything more; the open trap
  // passes it on as RunEnded.
  EndRun(state);
  return false;
}

bool AskToReplace(ProgramState& state) {
  ShowFileExists(state);
  if (AskYesNo(state) == kFalse) {
    return false;
  }
  // AskYesNo prints nothing, so the answer is added here, just after the question where the cursor
  // still stands.
  state.console.PrintLine("Y");
  return true;
}

}  // namespace zvsetbmp
