#include "platform/terminal/screendump.h"

#include <algorithm>
#include <optional>

#include "platform/terminal/terminalcells.h"

namespace platform {

namespace {

bool IsPlainBlank(const Cell& cell) {
  return ShownCode(cell.code) == ' ' && cell.background == 0 && !cell.blink;
}

bool RowIsBlank(const Console& console, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!IsPlainBlank(console.At(row, column))) {
      return false;
    }
  }
  return true;
}

// Columns 1 to last of a row, the colours set where they change.
std::string RowAsTerminalText(const Console& console, int row, int last,
                              const DumpTerminal& terminal) {
  std::string text;
  std::optional<CellLook> previous;
  GlyphWriter glyphs(terminal.utf8, terminal.lines);
  for (int column = 1; column <= last; ++column) {
    const Cell& cell = console.At(row, column);
    const CellLook look = LookOf(cell, terminal.colours);
    if (look != previous) {
      text += SgrFor(look);
      previous = look;
    }
    glyphs.Append(text, ShownCode(cell.code));
  }
  glyphs.Finish(text);
  return text + "\x1b[0m";
}

// Where a row that stands in full ends: at the width, or on a monochrome
// terminal at its last cell that is not a plain blank.
int FullRowEnd(const Console& console, int row, const DumpTerminal& terminal, int columns) {
  int last = columns;
  if (terminal.colours == ColourDepth::Monochrome) {
    while (last >= 1 && IsPlainBlank(console.At(row, last))) {
      --last;
    }
  }
  return last;
}

}  // namespace

std::string ScreenDump(const Console& console, const DumpTerminal& terminal, RunEnding ending) {
  const int columns = std::clamp(terminal.width, 1, kScreenColumns);
  const int height = std::max(terminal.height, 1);
  int lastRow = console.CursorRow();
  if (ending == RunEnding::CutShort) {
    lastRow = kScreenRows;
    while (lastRow >= 1 && RowIsBlank(console, lastRow)) {
      --lastRow;
    }
  }
  // A run cut short needs a row below its last for the prompt.
  const int rowsShown = ending == RunEnding::CutShort ? height - 1 : height;
  const int firstRow = std::max(1, lastRow - std::max(rowsShown, 1) + 1);

  std::string dump = terminal.shellScreenBack ? "\x1b[0m" : "\x1b[0m\x1b[H\x1b[2J";
  for (int row = firstRow; row <= lastRow; ++row) {
    const bool cursorRow = ending == RunEnding::Planned && row == lastRow;
    const int last = cursorRow ? std::min(console.CursorColumn() - 1, columns)
                               : FullRowEnd(console, row, terminal, columns);
    dump += RowAsTerminalText(console, row, last, terminal);
    if (!cursorRow) {
      dump += last < terminal.width ? "\x1b[K\r\n" : "\r\n";
    }
  }
  if (ending == RunEnding::Planned) {
    if (console.CursorColumn() > columns) {  // back from the row's end to the last column
      dump += "\r\x1b[" + std::to_string(columns - 1) + "C";
    }
    dump += "\x1b[K";
  }
  return dump;
}

}  // namespace platform
