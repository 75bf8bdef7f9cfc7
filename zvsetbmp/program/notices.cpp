/*
 * Shows the screens that stand between or after the working steps of a run. The help screen also
 * resets the state that the pickers and the scan use, so it has to be drawn before each new pass.
 * The no-drives notice returns after a key and lets the run go on. The no-images and closing
 * screens call EndRun themselves, so their callers have only to leave.
 */
#include "zvsetbmp/program/notices.h"

#include <array>
#include <string_view>

#include "texttool/texttool.h"
#include "zvsetbmp/program/outputfile.h"
#include "zvsetbmp/program/screentext.h"

namespace zvsetbmp {

namespace {

constexpr std::array<std::string_view, 16> kHelpLines = {
    "",
    "   This program lets you scan all your drives for Windows BMP images to use as",
    "Wallpaper.  It simplifies the generation of random-pick files by providing a",
    "simple interface that you can use to pick which images you want to use as",
    "wallpaper.",
    "",
    "   The commands are quite simple:",
    "     ESC         : Takes you back to this screen.",
    "     Up    Arrow : Moves the selector arrow up   one  place.",
    "     Left  Arrow : Moves the selector arrow up   five places.",
    "     Down  Arrow : Moves the selector arrow down one  place.",
    "     Right Arrow : Moves the selector arrow down five places.",
    "     SPACE BAR   : Toggles the entry to the right of the selector arrow.",
    "     ENTER       : Moves on to the next screen.",
    "",
    "   ESC to exit this program; hit any other key to proceed.",
};

constexpr std::array<std::string_view, 18> kNoImagesAdvice = {
    "     You may need to run this program again, and search different drives.  Try",
    "the drive where Windows is installed.  Windows comes with several BMPs that can",
    "be used as backdrops; you're likely to encounter some BMPs on that drive.  There",
    "is a very remote possibility that you simply have no BMP files; if somebody has",
    "deleted `unnecessary' files from your Windows directory, then this may be the",
    "case.  It's quite unlikely, but it's still a remote possibility.  If, after you",
    "have checked the rest of your system, you still can't find any BMPs, you may",
    "want to get ahold of some; they certainly enhance the Windows experience.  A few",
    "sources of BMPs are:",
    "     BULLETIN BOARD SYSTEMS.  Most Commercial and home-operated BBSs carry at",
    "least a few BMPs.",
    "     CONVERSION PROGRAMS.  If you have a large stock of images in formats other",
    "than BMP, you may want to look into buying a Conversion Program so that you can",
    "change those images into Windows-readable form.  I recommend Handmade Software's",
    "IMAGE ALCHEMY, which reads and writes a variety of different graphic formats.",
    "     USERS' GROUPS.  Many Users' Groups have a collection of images, and even if",
    "they don't, there are usually people in users' groups who do have images they'd",
    "be willing to share with you.",
};

}  // namespace

void DrawHelpScreen(ProgramState& state) {
  platform::Console& console = state.console;
  console.Locate({}, {}, 0);
  // The driver reads this after the scan to see whether any drive was ticked; a value kept from an
  // earlier pass would hide that none was.
  state.DriveScanned = kFalse;
  // ESC in a picker returns to the help screen without clearing the flag, so this is where it is
  // cleared.
  state.EscFlag = kFalse;
  // The driver takes a count of 0 after the scan to mean that no image was found, so nothing may
  // be carried over from the last pass.
  state.BmpCount = 0;
  EmptyImageList(state);

  console.SetColour(15, 0);
  console.ClearScreen();
  // The title is split into two lines at the "~". Only the version comes from the state, and
  // start-up sets it before the first help screen.
  DrawBox(console, "Zarvonel Random-Pick File Generator, Version " + state.VersionText +
                       ".~A utility to help you use Zarvonel.");
  // The box leaves colours 9 on 1, in which the help would otherwise appear.
  console.SetColour(15, 0);
  PrintLines(console, kHelpLines);
}

void ShowNoDrivesNotice(ProgramState& state) {
  ClearAndDrawBox(state.console, 10, "You need to select some drives to search for BMPs...");
  // The key itself is dropped: ESC goes on like any other key and does not set EscFlag.
  texttool::WaitKey(state.console);
}

void ShowNoImagesScreen(ProgramState& state) {
  platform::Console& console = state.console;
  console.ClearScreen();
  DrawBox(console, "Sorry, no BMPs were found on any of the selected drives.");
  // One empty row separates the box from the advice. With the box on rows 1 to 3, the 18 lines
  // take rows 5 to 22, which leaves room for EndRun's empty line on a 25-row screen.
  console.PrintLine();
  console.SetColour(7, 0);
  PrintLines(console, kNoImagesAdvice);
  // Comes last, so that its empty line puts the cursor below the advice, which stays on the screen
  // after the run.
  EndRun(state);
}

void ShowClosingScreen(ProgramState& state) {
  platform::Console& console = state.console;
  ClearAndDrawBox(console, 5, "THANK YOU FOR USING ZARVONEL'S CHOICE-FILE GENERATOR.");
  // Without this the run would end with the box's colours still in force.
  console.SetColour(15, 0);
  // Puts the cursor well below the box, which covers rows 5 to 7; EndRun then moves it on to row
  // 16.
  console.Locate(15, 1);
  EndRun(state);
}

}  // namespace zvsetbmp
