#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/screen/console.h"

namespace zvsetbmp {

// A framed box in the program's colours, centred on column 40 and opened
// expanding, from the cursor's row down; leaves the cursor in column 1 below
// it, colours 9 on 1.
void DrawBox(platform::Console& console, std::string_view text);

// Clears the screen and draws the box from row down.
void ClearAndDrawBox(platform::Console& console, int row, std::string_view text);

// Clears the screen and draws a box of one line taken as it is, "~" included:
// for a line that shows a DOS name.
void ClearAndDrawBoxOfLine(platform::Console& console, int row, std::string line);

// Prints each line with a line end.
void PrintLines(platform::Console& console, std::span<const std::string_view> lines);

}  // namespace zvsetbmp
