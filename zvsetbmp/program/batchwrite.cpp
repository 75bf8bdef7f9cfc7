/*
 * Creates the batch file that runs the randomiser and then Windows. WriteBatchFile opens the file
 * under the error trap, replaces what it held, writes its two lines and closes it before anything
 * is recorded in the shared state or reported on the screen. A failed first open takes another way
 * out: the notice is shown, false is returned and the run goes on. On success the completion text
 * comes first and EndRun last, so true means that the run is already ended.
 */
#include "zvsetbmp/program/batchwrite.h"

#include <array>
#include <string>
#include <string_view>

#include "texttool/texttool.h"
#include "zvsetbmp/program/batchtail.h"
#include "zvsetbmp/program/errortraps.h"
#include "zvsetbmp/program/outputfile.h"
#include "zvsetbmp/program/screentext.h"

namespace zvsetbmp {

namespace {

constexpr std::array<std::string_view, 7> kWeirdErrorText = {
    "     This shouldn't have happened, unless maybe you are running this program",
    "off of a removable-media drive and changed the disk or something.  At any rate,",
    "the batch-file name you entered at the start of this (which ran fine when it",
    "was tested initially, by the way) is now incorrect.  You'll have to go through",
    "the entire batch-file creation thing again.  Sorry, but this error shouldn't",
    "even be possible outside of the removable-media setup, and most people don't",
    "go changing Bernoulii disks or whatever in the middle of a program anyway...",
};

constexpr std::array<std::string_view, 15> kCompletionText = {
    "     To start Windows with your wallpaper choices, just call up this batch file.",
    "First, Zarvonel will randomize your wallpaper, then Windows will start up right",
    "after it, using one of the Wallpaper choices that you just selected.  If it was",
    "placed in your DOS directory, as the program preferrs to do, then you can just",
    "type ZV from anywhere in the system to start Windows with random wallpaper.",
    "     Advanced users, take note that the batch file can be easily modified.  If",
    "you are calling Windows from your AUTOEXEC.BAT, then you can either replace the",
    "line where it says WIN with a line that calls this batch file; that way, every",
    "time you boot the computer you'll have different wallpaper.  You can also create",
    "several batch files, which call up Zarvonel with different choice files.  For",
    "instance, you could have SFWIN.BAT, which would tell it to use a choice file",
    "which held only Science-Fiction images.  Also, initialed batch files could call",
    "up Windows with individual preferences.  Just name the files something like",
    "JQBWIN.BAT (for someone with the initials JQB), using the person's initials for",
    "the first three letters of filename.",
};

constexpr std::string_view kPressAnyKey = "PRESS ANY KEY TO CONTINUE";

// Below the writing box, without clearing it.
void ShowWeirdError(platform::Console& console) {
  // The writing box leaves its own colours, 9 on 1, in force; without this the notice would be
  // printed in them.
  console.SetColour(15, 0);
  console.PrintLine();
  texttool::CentreText(console, "WEIRD ERROR");
  console.PrintLine();
  PrintLines(console, kWeirdErrorText);
  console.PrintLine();
  texttool::CentreText(console, kPressAnyKey);
  texttool::WaitKey(console);
}

// A text as a batch file line holds it: DOS takes a lone "%" there for the
// start of a variable's name, and "%%" for the sign itself.
std::string BatchLineText(std::string_view text) {
  // The doubling works on the whole line, so it covers the directories and the file name alike:
  // C:\50%\PICKS becomes C:\50%%\PICKS, which DOS reads back as C:\50%\PICKS. Apply it once only,
  // since a second pass would give four signs.
  std::string line;
  for (const char c : text) {
    line += c;
    if (c == '%') {
      line += c;
    }
  }
  return line;
}

// "done." in the writing box, then a key to go on.
void MarkBatchFileWritten(platform::Console& console) {
  // Row 11 is the text row of the box drawn from row 10. Its title is 25 characters and 6 blanks,
  // 31 in all, so centred on column 40 it covers columns 25 to 55. The blanks begin at column 50,
  // and "done." fills 50 to 54 inside the frame. A change to the title's length has to move this
  // column too.
  console.Locate(11, 50);
  // Only the foreground changes, so the word keeps the box's background; the background goes back
  // to black before the text below the box.
  console.SetColour(15);
  console.PrintLine("done.");
  console.SetColour({}, 0);
  console.Locate(15);
  texttool::CentreText(console, kPressAnyKey);
  texttool::WaitKey(console);
}

void ShowCompletion(platform::Console& console, const std::string& batchFileName) {
  // The rows are nearly used up: the box takes 3 to 5, the file name stands on row 7, and the 15
  // lines of text run from 8 to 22. EndRun's empty line still has to fit on the 25-row screen.
  ClearAndDrawBox(console, 3, "BATCH FILE CREATION COMPLETED");
  console.SetColour(15, 0);
  console.PrintLine();
  console.PrintText("     The batch file has been written to: ");
  console.PrintLine(batchFileName);
  PrintLines(console, kCompletionText);
}

}  // namespace

bool WriteBatchFile(ProgramState& state, const BatchNames& names) {
  platform::Console& console = state.console;
  platform::DosFiles& dos = state.dos;
  ClearAndDrawBox(console, 10, "WRITING THE BATCH FILE...      ");

  // The trap only ever sets ErrFlag, so a value left by an earlier step would look like a failure
  // of this open.
  state.ErrFlag = kFalse;
  OnErrorSetFlag(state, [&] { dos.OpenBinary(names.BatchFileName); });
  if (state.ErrFlag != kFalse) {
    // The flag is shared by the whole run and is cleared again once it has been acted on.
    state.ErrFlag = kFalse;
    ShowWeirdError(console);
    return false;
  }
  // Content here came after the existence test; it is replaced all the same.
  if (dos.FileLength() != 0) {
    // Opening keeps the old content, and two short lines written over a longer batch file would
    // leave its remaining commands to run after WIN. The file is therefore closed, deleted and
    // opened anew, which starts it at length 0.
    dos.CloseFile();
    dos.DeleteFile(names.BatchFileName);
    dos.OpenBinary(names.BatchFileName);
  }
  WriteFileLine(state, BatchLineText("@" + WholeDirectory(dos, names.RandomiserDir) + "\\ZARVONEL" +
                                     RandomiserTail(dos, state.PickFileName, names.WindowsDir)));
  // No directory is given, so DOS looks for WIN in the current directory and then along the PATH.
  WriteFileLine(state, "@WIN");
  dos.CloseFile();
  // Recorded only once the file is written and closed; a DosError raised by the writing leaves
  // both values as they were.
  state.WrittenBatchFile = dos.FullPath(names.BatchFileName);
  state.WrittenWindowsDir = WholeDirectory(dos, names.WindowsDir);

  MarkBatchFileWritten(console);
  ShowCompletion(console, names.BatchFileName);
  EndRun(state);
  return true;
}

}  // namespace zvsetbmp
