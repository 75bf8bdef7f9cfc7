#include "zvsetbmp/program/savechoices.h"

#include <array>
#include <string>

#include "platform/dos/dospath.h"
#include "zvsetbmp/program/editline.h"
#include "zvsetbmp/program/outputfile.h"
#include "zvsetbmp/program/outputquestions.h"
#include "zvsetbmp/program/screentext.h"
#include "zvsetbmp/program/shorten.h"

namespace zvsetbmp {

namespace {

// The longest name the open screen's box shows whole: its text keeps to the
// 72 columns a box holds.
constexpr std::size_t kShownNameLength = 47;

constexpr std::array<std::string_view, 5> kSaveHelp = {
    "     In order for Zarvonel to use the BMPs that you have selected, you need to",
    "save your selections as a data file.  You need to enter the filename under which",
    "to save them.  The recommended path/file name is already in the requester; most",
    "of the time, you won't need to change it.  However, if you should decide to",
    "change it, just backspace over the default entry and type in a new one.",
};

void AskForPickFileName(ProgramState& state) {
  state.console.ClearScreen();
  ShowRequester(state, "SAVING YOUR CHOICES", kSaveHelp, "Filename: ", state.PickFileName);
}

// The open screen; returns the name as the box shows it.
std::string ShowOpenScreen(ProgramState& state) {
  platform::Console& console = state.console;
  std::string shown = ShortenPath(state.PickFileName, kShownNameLength);
  ClearAndDrawBoxOfLine(console, 10, "Saving file as: " + shown + "...      ");
  console.SetColour(15, 0);
  return shown;
}

// Opens PickFileName empty, asking before a file with content is replaced.
// On Opened the file is open and empty; shownName is the name on the screen.
OpenResult OpenPickFile(ProgramState& state, std::string& shownName) {
  for (;;) {
    shownName = ShowOpenScreen(state);
    const OpenResult opened =
        OnSaveOpenError(state, [&state] { state.dos.OpenBinary(state.PickFileName); });
    if (opened != OpenResult::Opened || state.dos.FileLength() == 0) {
      return opened;
    }
    state.dos.CloseFile();
    if (!AskToReplace(state)) {
      return OpenResult::Restart;
    }
    state.dos.DeleteFile(state.PickFileName);
  }
}

void WriteChosenPaths(ProgramState& state) {
  const std::int32_t last = state.BmpList.Upper();
  for (std::int32_t i = 0; i <= last; ++i) {
    if (state.ChosenFlags.at(static_cast<std::size_t>(i)) != kFalse) {
      WriteFileLine(state, state.BmpList[i]);
    }
  }
}

// "done." after the name in the open screen's box.
void MarkPickFileWritten(platform::Console& console, std::size_t shownLength) {
  console.SetColour(15, 1);
  console.Locate(11, 40 + static_cast<int>(shownLength + 15) / 2);
  console.PrintLine("done.");
}

}  // namespace

SaveOutcome SaveChoices(ProgramState& state) {
  for (;;) {
    state.PickFileName = platform::DosChildPath(state.dos.CurrentDirectory(), kPickFileName);
    AskForPickFileName(state);
    if (state.EscFlag != kFalse) {
      return SaveOutcome::HelpScreen;
    }
    if (state.PickFileName.empty()) {
      continue;
    }
    std::string shownName;
    const OpenResult opened = OpenPickFile(state, shownName);
    if (opened == OpenResult::RunEnded) {
      return SaveOutcome::RunEnded;
    }
    if (opened == OpenResult::Opened) {
      WriteChosenPaths(state);
      state.dos.CloseFile();
      MarkPickFileWritten(state.console, shownName.size());
      return SaveOutcome::Written;
    }
  }
}

}  // namespace zvsetbmp
