#pragma once

#include <string>

#include "platform/screen/console.h"
#include "platform/terminal/celllook.h"
#include "platform/terminal/terminalcells.h"

namespace platform {

// How a run ended, for what it leaves on the terminal: a planned end leaves
// the cursor where the console's stood, on a row cleared from there on; a
// run cut short (Ctrl-C, SIGTERM, SIGHUP) leaves it on a fresh row below the
// last row that shows anything.
enum class RunEnding { Planned, CutShort };

// The terminal the screen is left on. shellScreenBack: the run drew on an
// alternate screen, and what stood on the terminal before it is back, the
// cursor where it was; else the run drew over it.
struct DumpTerminal {
  bool utf8 = true;
  ColourDepth colours = ColourDepth::Sixteen;
  int width = kScreenColumns;
  int height = kScreenRows;
  bool shellScreenBack = true;
  LineDrawingSet lines = {};  // for CP437's lines where the terminal has no UTF-8
};

// The screen's rows as text for the terminal, to stand after the run: from
// the cursor down, below what stood there before the run (which scrolls up
// into the terminal's scrollback as the rows need room), or from the top of
// the cleared screen where the run drew over it. Each cell in the colours
// the terminal has (without UTF-8 lines and corners from its line-drawing
// set where it names one), rows in full to keep their black background (plain
// blanks at row ends left out on a monochrome terminal) and cleared beyond,
// then the cursor as the ending wants. Rows beyond the width are cut; of
// more rows than the terminal holds, the top ones are left out.
std::string ScreenDump(const Console& console, const DumpTerminal& terminal, RunEnding ending);

}  // namespace platform
