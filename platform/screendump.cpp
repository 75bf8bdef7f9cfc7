/*
 * Builds one string of text and escape sequences that redraws the console's rows outside ncurses.
 * ScreenDump picks the rows that fit, writes a colour sequence where a cell's look differs from
 * the one before it, and places the cursor relative to the first row written.
 */
#include "platform/screendump.h"

#include <algorithm>

#include "platform/terminalcells.h"

namespace platform {

namespace {

// The foreground is not compared, as a blank shows none of it.
bool IsPlainBlank(const Cell& cell) {
  return ShownCode(cell.code) == ' ' && cell.background == 0 && !cell.blink;
}

std::string Sgr(const Cell& cell) {
  const int foreground = cell.foreground;
  // SGR has 30-37 for the normal foregrounds and 90-97 for the bright ones, 8-15 here.
  const int foregroundBase = foreground >= 8 ? 90 : 30;
  std::string sgr = "\x1b[0;" + std::to_string(foregroundBase + AnsiColour(foreground)) + ";" +
                    std::to_string(40 + AnsiColour(cell.background));
  if (cell.blink) {
    sgr += ";5";
  }
  return sgr + "m";
}

std::string Glyph(std::uint8_t code, bool utf8) {
  return TerminalText(std::string(1, static_cast<char>(ShownCode(code))), utf8);
}

}  // namespace

std::string ScreenDump(const Console& console, bool utf8, int width, int height) {
  const int cursorRow = console.CursorRow();
  // Cursor row 20 on a terminal 10 high gives 11: rows 11 to 20 are written, and the cursor ends
  // on terminal row 10.
  const int firstRow = std::max(1, cursorRow - std::max(height, 1) + 1);
  const int columns = std::clamp(width, 1, kScreenColumns);

  std::string dump = "\x1b[0m\x1b[H\x1b[2J";
  for (int row = firstRow; row <= cursorRow; ++row) {
    int last = columns;
    while (last >= 1 && IsPlainBlank(console.At(row, last))) {
      --last;
    }
    const Cell* previous = nullptr;
    for (int column = 1; column <= last; ++column) {
      const Cell& cell = console.At(row, column);
      if (previous == nullptr || cell.foreground != previous->foreground ||
          cell.background != previous->background || cell.blink != previous->blink) {
        dump += Sgr(cell);
      }
      dump += Glyph(cell.code, utf8);
      previous = &cell;
    }
    dump += "\x1b[0m";
    // A line break after the last row would scroll the top row away on a terminal that is just
    // full.
    if (row != cursorRow) {
      dump += "\r\n";
    }
  }
  dump += "\x1b[" + std::to_string(cursorRow - firstRow + 1) + ";" +
          std::to_string(std::min(console.CursorColumn(), columns)) + "H";
  return dump;
}

}  // namespace platform
