#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/console.h"

namespace zvsetbmp {

// Expand as the run's main screens (title, scanning, no drives, no images)
// pass it, and as every other box does; the box is drawn alike for both.
inline constexpr int kMainScreenExpand = 1;
inline constexpr int kBoxExpand = -1;

// A framed box in the program's colours, centred on column 40, from the
// cursor's row down; leaves the cursor in column 1 below it, colours 9 on 1.
void DrawBox(platform::Console& console, std::string_view text, int expand = kBoxExpand);

// Clears the screen and draws the box from row down.
void ClearAndDrawBox(platform::Console& console, int row, std::string_view text,
                     int expand = kBoxExpand);

// Clears the screen and draws a box of one line taken as it is, "~" included:
// for a line that shows a DOS name.
void ClearAndDrawBoxOfLine(platform::Console& console, int row, std::string line);

}  // namespace zvsetbmp
