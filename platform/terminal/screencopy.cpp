/*
 * Copies the console's cells, cursor and side view together, and does nothing while the console's
 * revision is the one last copied.
 */
#include "platform/terminal/screencopy.h"

namespace platform {

void ScreenCopy::Take(const Console& console) {
  // The revision alone cannot mark the first call, since revision_ starts as an ordinary number,
  // 0.
  if (taken_ && console.Revision() == revision_) {
    return;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)] =
          console.At(row, column);
    }
  }
  cursorRow_ = console.CursorRow();
  cursorColumn_ = console.CursorColumn();
  cursorVisible_ = console.CursorVisible();
  beside_ = console.Beside();
  revision_ = console.Revision();
  taken_ = true;
}

}  // namespace platform
