#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen/console.h"

namespace platform {

// A screen's cells, row by row.
using ScreenCells = std::array<Cell, kScreenRows * kScreenColumns>;

// The console's screen as a display last took it, so that the display can
// show it again (after a resize, a stop) without the console.
class ScreenCopy {
 public:
  // Takes the console's screen, unless the copy holds it as it stands.
  void Take(const Console& console);

  bool Taken() const { return taken_; }
  const ScreenCells& Cells() const { return cells_; }
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return cursorVisible_; }
  // What the console asks to have shown beside the screen.
  const BesideView& Beside() const { return beside_; }

 private:
  ScreenCells cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  BesideView beside_;
  std::uint64_t revision_ = 0;
  bool taken_ = false;
};

}  // namespace platform
