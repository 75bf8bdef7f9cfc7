/*
 * Brings the state back to the start of a pass and draws the opening screen over whatever was
 * there. The resets come before the drawing, and the key that answers the screen is left to the
 * caller to read.
 */
#include "zvsetbmp/program/helpscreen.h"

#include <array>
#include <string_view>

#include "zvsetbmp/program/boxes.h"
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

}  // namespace

void DrawHelpScreen(ProgramState& state) {
  platform::Console& console = state.console;
  console.Locate({}, {}, 0);
  state.DriveScanned = kFalse;
  // A picker left with ESC leads back to the help screen with this flag still set; uncleared, it
  // would make the next step look cancelled too.
  state.EscFlag = kFalse;
  // Count and list are emptied together so that they agree before the next scan.
  state.BmpCount = 0;
  CreateList(state.BmpList, 0, 0);

  console.SetColour(15, 0);
  console.ClearScreen();
  // The "~" starts the box's second line.
  DrawBox(console,
          "Zarvonel Random-Pick File Generator, Version " + state.VersionText +
              ".~A utility to help you use Zarvonel.",
          kMainScreenExpand);
  // Drawing the box changed the colours, so they are set a second time for the help text.
  console.SetColour(15, 0);
  PrintLines(console, kHelpLines);
}

}  // namespace zvsetbmp
