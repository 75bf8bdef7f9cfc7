#pragma once

#include <optional>
#include <string>

#include "platform/screen/console.h"
#include "platform/terminal/celllook.h"
#include "platform/terminal/terminalcells.h"

namespace platform {

// Draws cells in colours curses cannot give (24-bit colour, or a palette its
// terminfo does not name), as terminal text of its own: each cell at its
// place (in UTF-8, or else as GlyphWriter writes it), the cursor moved only
// where the cells put are not next to each other, colours set only where
// they change.
class CellWriter {
 public:
  CellWriter(ColourDepth depth, bool utf8, const LineDrawingSet& lines)
      : depth_(depth), glyphs_(utf8, lines) {}

  // A cell to draw at a row and column from 1.
  void Put(int row, int column, const Cell& cell);

  // The text for the cells put since the last call, empty for none. It
  // leaves the cursor, and the colours curses knows, as it found them.
  std::string Take();

 private:
  ColourDepth depth_;
  GlyphWriter glyphs_;
  std::string text_;
  int nextRow_ = 0;  // where the cursor stands after the text
  int nextColumn_ = 0;
  std::optional<CellLook> look_;
};

}  // namespace platform
