/*
 * Gathers cells into one run of terminal text that Take hands over, wrapped in a cursor save and
 * restore; an empty text_ means no run has begun.
 */
#include "platform/terminal/cellwriter.h"

#include "platform/terminal/terminalcells.h"

namespace platform {

void CellWriter::Put(int row, int column, const Cell& cell) {
  if (text_.empty()) {
    text_ =
        "\x1b"
        "7";  // the cursor and its colours saved
  }
  if (row != nextRow_ || column != nextColumn_) {
    text_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  }
  const CellLook look = LookOf(cell, depth_);
  if (look != look_) {
    text_ += SgrFor(look);
    look_ = look;
  }
  glyphs_.Append(text_, ShownCode(cell.code));
  nextRow_ = row;
  nextColumn_ = column + 1;
}

std::string CellWriter::Take() {
  if (text_.empty()) {
    return {};
  }
  glyphs_.Finish(text_);
  std::string text = std::move(text_);
  text_.clear();
  text +=
      "\x1b[0m\x1b"
      "8";
  // Rows count from 1, so row 0 makes the next Put place the cursor, and the empty look makes it
  // set the colours again.
  nextRow_ = 0;
  look_.reset();
  return text;
}

}  // namespace platform
