#pragma once

#include <cstddef>

#include "platform/terminal/screencopy.h"

namespace platform {

// What the terminal shows of a screen's cells, so that drawing the screen
// writes only the cells that changed.
class CellDiff {
 public:
  // Whether it is known what the terminal shows.
  bool Known() const { return known_; }
  // What the terminal shows is unknown (it was cleared, resized, showed
  // something else): the next update draws every cell.
  void Forget() { known_ = false; }

  // Has draw(row, column, cell) draw each cell of the screen that the
  // terminal does not show (every cell when that is unknown), rows and
  // columns from 1; then the terminal shows the screen.
  template <typename Draw>
  void Update(const ScreenCells& screen, Draw&& draw) {
    for (std::size_t at = 0; at < screen.size(); ++at) {
      if (!known_ || drawn_[at] != screen[at]) {
        draw(static_cast<int>(at) / kScreenColumns + 1, static_cast<int>(at) % kScreenColumns + 1,
             screen[at]);
        drawn_[at] = screen[at];
      }
    }
    known_ = true;
  }

 private:
  ScreenCells drawn_{};
  bool known_ = false;
};

}  // namespace platform
