#include "zvsetbmp/program/batchfile.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "zvsetbmp/program/batchprobes.h"
#include "zvsetbmp/program/batchtail.h"
#include "zvsetbmp/program/batchwrite.h"
#include "zvsetbmp/program/editline.h"
#include "zvsetbmp/program/outputfile.h"
#include "zvsetbmp/program/outputquestions.h"

namespace zvsetbmp {

namespace {

constexpr std::array<std::string_view, 5> kBatchNameHelp = {
    "     To further simplify running Zarvonel, you have the option of having this",
    "program generate a batch file which will automatically call Zarvonel.  First,",
    "you will need to supply the name under which you want the batch file to be",
    "saved.  As with the previous requester, you may change it by back-spacing over",
    "the default entry and typing in a new name.",
};

constexpr std::array<std::string_view, 7> kWindowsHelp = {
    "     Zarvonel needs to know where Windows is installed.  The default path will",
    "probably get the correct results; however, if you have installed it in any",
    "directory other than \\WINDOWS (on any drive on the system), Zarvonel won't have",
    "the proper pathname.  The default pathname is almost certainly correct; however,",
    "if you get a PATH NOT FOUND message after hitting Enter, then you'll need to",
    "change the pathname until you get the right one.  If you can't find your Windows",
    "directory, you can hit ESC to exit the program from here.",
};

constexpr std::array<std::string_view, 4> kRandomiserHelp = {
    "     It is assumed that you are running this program from the same place you've",
    "installed Zarvonel.  However, if you aren't, then you have the option of",
    "entering giving a different pathname for the directory where you have installed",
    "Zarvonel.",
};

// A directory requester: how its default is found, its screen, and what the
// check of the entered directory does with its probe file.
struct DirectoryRequester {
  std::string (*findDefault)(ProgramState&);
  std::string_view title;
  std::span<const std::string_view> help;
  ProbeFile probeFile;
};

constexpr DirectoryRequester kWindowsRequester{FindWindowsDir, "ENTERING YOUR WINDOWS PATH",
                                               kWindowsHelp, ProbeFile::DeleteWhenEmpty};
constexpr DirectoryRequester kRandomiserRequester{
    DefaultRandomiserDir, "ENTERING THE PATH TO ZARVONEL", kRandomiserHelp, ProbeFile::Keep};

// The batch file's name, tested by opening it (made empty when missing).
// True with the name in batchFileName; false when the run has ended.
//
// A file with content is deleted after Y; the DOS layer keeps it on the host
// until the new one is written, so leaving the step at a later requester
// never loses it.
bool AskForBatchFileName(ProgramState& state, std::string& batchFileName) {
  for (;;) {
    state.console.ClearScreen();
    batchFileName = DefaultBatchFileName(state);
    ShowRequester(state, "GENERATING A BATCH FILE", kBatchNameHelp, "Filename: ", batchFileName);
    if (state.EscFlag != kFalse) {
      EndRun(state);
      return false;
    }
    if (batchFileName.empty()) {
      continue;
    }
    const OpenResult opened = OnBatchOpenError(state, [&] { state.dos.OpenBinary(batchFileName); });
    if (opened == OpenResult::RunEnded) {
      return false;
    }
    if (opened == OpenResult::Restart) {
      continue;
    }
    const bool empty = state.dos.FileLength() == 0;
    state.dos.CloseFile();
    if (empty) {
      return true;
    }
    if (AskToReplace(state)) {
      state.dos.DeleteFile(batchFileName);
      return true;
    }
  }
}

// A directory from its requester that passed its check. True with it in
// directory; false when the run has ended.
bool AskForDirectory(ProgramState& state, const DirectoryRequester& requester,
                     std::string& directory) {
  for (;;) {
    directory = requester.findDefault(state);
    state.console.ClearScreen();
    ShowRequester(state, requester.title, requester.help, "Pathname: ", directory);
    if (state.EscFlag != kFalse) {
      EndRun(state);
      return false;
    }
    if (directory.empty()) {
      continue;
    }
    if (CheckDirectory(state, directory, requester.probeFile)) {
      return true;
    }
    if (!AskForNewPath(state)) {
      return false;
    }
  }
}

// The Windows directory from its requester, asked again after a notice
// while the randomiser's command line it makes is longer than DOS passes.
// True with it in windowsDir; false when the run has ended.
bool AskForWindowsDir(ProgramState& state, std::string& windowsDir) {
  for (;;) {
    if (!AskForDirectory(state, kWindowsRequester, windowsDir)) {
      return false;
    }
    const auto tail = RandomiserTail(state.dos, state.PickFileName, windowsDir);
    if (tail.size() <= kLongestCommandTail) {
      return true;
    }
    ShowTailTooLong(state.console, tail.size(), state.dos.FullPath(state.PickFileName).size());
  }
}

}  // namespace

void MakeBatchFile(ProgramState& state) {
  BatchNames names;
  do {
    if (!AskForBatchFileName(state, names.BatchFileName) ||
        !AskForWindowsDir(state, names.WindowsDir) ||
        !AskForDirectory(state, kRandomiserRequester, names.RandomiserDir)) {
      return;
    }
  } while (!WriteBatchFile(state, names));
}

}  // namespace zvsetbmp
