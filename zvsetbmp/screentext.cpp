/*
 * Draws the framed box in fixed colours, with the expand value left to the caller, and prints runs
 * of plain lines.
 */
#include "zvsetbmp/screentext.h"

#include "texttool/texttool.h"

namespace zvsetbmp {

void DrawBox(platform::Console& console, std::string_view text, int expand) {
  texttool::FramedBox(console, text, 9, 1, 15, 0, expand);
}

void PrintLines(platform::Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    console.PrintLine(line);
  }
}

}  // namespace zvsetbmp
