/*
 * Gives every box the same colours by passing them to texttool in one place. The two clearing
 * variants set the row before drawing, because a box starts at the cursor's row.
 */
#include "zvsetbmp/program/boxes.h"

#include <utility>

#include "texttool/texttool.h"

namespace zvsetbmp {

void DrawBox(platform::Console& console, std::string_view text, int expand) {
  texttool::FramedBox(console, text, 9, 1, 15, 0, expand);
}

void ClearAndDrawBox(platform::Console& console, int row, std::string_view text, int expand) {
  console.ClearScreen();
  console.Locate(row);
  DrawBox(console, text, expand);
}

void ClearAndDrawBoxOfLine(platform::Console& console, int row, std::string line) {
  console.ClearScreen();
  console.Locate(row);
  // The list form is used because the text form splits its text at "~", a character that short DOS
  // names such as PROGRA~1 contain.
  texttool::FramedBoxOfLines(console, {std::move(line)}, 9, 1, 15, 0, kBoxExpand);
}

}  // namespace zvsetbmp
