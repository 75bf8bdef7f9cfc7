/*
 * Draws message boxes in one fixed colour scheme, frame 9 and text 15 on 1, centred on column 40.
 */
#include "zvsetbmp/boxes.h"

#include "texttool/texttool.h"

namespace zvsetbmp {

void DrawBox(platform::Console& console, std::string_view text, int expand) {
  texttool::FramedBox(console, text, 9, 1, 15, 0, expand);
}

void ClearAndDrawBox(platform::Console& console, int row, std::string_view text, int expand) {
  console.ClearScreen();
  // FramedBox draws from the cursor's row down, so the row has to be set before the box.
  console.Locate(row);
  DrawBox(console, text, expand);
}

}  // namespace zvsetbmp
