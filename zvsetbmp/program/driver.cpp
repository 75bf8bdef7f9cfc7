#include "zvsetbmp/program/driver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/keys.h"
#include "texttool/texttool.h"
#include "zvsetbmp/program/batchfile.h"
#include "zvsetbmp/program/notices.h"
#include "zvsetbmp/program/outputquestions.h"
#include "zvsetbmp/program/picklist.h"
#include "zvsetbmp/program/savechoices.h"
#include "zvsetbmp/program/scan.h"
#include "zvsetbmp/program/tickfile.h"
#include "zvsetbmp/version.h"

namespace zvsetbmp {

namespace {

// Where the run goes when a pass through the screens is over.
enum class Route { HelpScreen, EndOfRun };

void StartUp(ProgramState& state) {
  EmptyImageList(state);
  CreateList(state.DriveList, 0, 0);
  state.ChosenFlags.assign(1, kFalse);
  state.StartDir = state.dos.CurrentDirectory();
  state.StartDrive = state.StartDir.substr(0, 1);
  FindDrives(state, state.DriveList);
  state.dos.ChangeDrive(state.StartDrive);
  state.console.SetTextMode(80, 25);
  state.VersionText = kVersionText;
}

// ESC on the help screen: the run ends with the help text left standing.
void LeaveFromHelp(ProgramState& state) {
  state.console.SetColour(7, 0);
  state.console.Locate(22);
  state.dos.CloseFile();
}

// Shows the check list under its heading; false when it was left with ESC.
bool Pick(ProgramState& state, std::string_view heading, const StringList& list,
          const PickExtras& extras) {
  state.console.ClearScreen();
  state.console.PrintLine(heading);
  PickList(state, list, state.ChosenFlags, extras);
  return state.EscFlag == kFalse;
}

// The drive picker shows each drive's host directory beside the screen.
bool PickDrives(ProgramState& state) {
  std::vector<std::string> hostDirectories;
  for (std::int32_t i = 0; i <= state.DriveList.Upper(); ++i) {
    hostDirectories.push_back(state.dos.HostDirectoryOf(state.DriveList[i]));
  }
  return Pick(state, "Please select which drives you want to scan for BMP images.", state.DriveList,
              PickExtras{.beside = PickBeside::EveryEntry, .hostPaths = hostDirectories});
}

// The image picker shows the image at the arrow beside the screen, and
// starts with the ticks asked for at start, if any.
bool PickImages(ProgramState& state) {
  std::optional<std::vector<Truth>> startTicks;
  if (state.TicksFrom) {
    startTicks = TicksOf(state.BmpList, *state.TicksFrom);
  }
  return Pick(state, "Please select which BMPs you want to have in the random-pick file.",
              state.BmpList,
              PickExtras{.beside = PickBeside::EntryAtArrow,
                         .hostPaths = state.BmpHostPaths,
                         .directories = state.BmpDirectories,
                         .startTicks = startTicks ? &*startTicks : nullptr});
}

Route AskForBatchFile(ProgramState& state) {
  state.console.SetColour(15, 0);
  state.console.Locate(15, 1);
  state.console.PrintText(
      "Do you want to generate a batch file to run Zarvonel, using these selections? ");
  if (AskYesNo(state) != kFalse) {
    MakeBatchFile(state);
  } else {
    ShowClosingScreen(state);
  }
  return Route::EndOfRun;
}

// One pass through the screens, from the help screen to the end of the run or
// back to the help screen.
Route PassThroughScreens(ProgramState& state) {
  DrawHelpScreen(state);
  if (texttool::WaitKey(state.console) == std::string(1, platform::kEscape)) {
    LeaveFromHelp(state);
    return Route::EndOfRun;
  }

  if (!PickDrives(state)) {
    return Route::HelpScreen;
  }

  ScanTickedDrives(state);
  if (state.EscFlag != kFalse) {
    state.EscFlag = kFalse;
    state.BmpCount = 0;
    EmptyImageList(state);
    return Route::HelpScreen;
  }

  state.console.SetColour(15, 0);
  if (state.DriveScanned == kFalse) {
    ShowNoDrivesNotice(state);
    return Route::HelpScreen;
  }
  if (state.BmpCount == 0) {
    ShowNoImagesScreen(state);
    return Route::EndOfRun;
  }

  if (!PickImages(state)) {
    return Route::HelpScreen;
  }

  switch (SaveChoices(state)) {
    case SaveOutcome::Written:
      return AskForBatchFile(state);
    case SaveOutcome::HelpScreen:
      return Route::HelpScreen;
    case SaveOutcome::RunEnded:
      break;
  }
  return Route::EndOfRun;
}

}  // namespace

int RunProgram(ProgramState& state) {
  StartUp(state);
  while (PassThroughScreens(state) == Route::HelpScreen) {
  }
  return 0;
}

}  // namespace zvsetbmp
