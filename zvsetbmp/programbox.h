#pragma once

#include <string_view>

#include "platform/console.h"
#include "texttool/texttool.h"

namespace zvsetbmp {

// The program's framed box: light blue frame on blue, white text, centred on
// column 40, drawn from the cursor's row down.
inline void DrawBox(platform::Console& console, std::string_view text, int expand) {
  constexpr int kFrame = 9;
  constexpr int kBack = 1;
  constexpr int kText = 15;
  constexpr int kCentre = 0;
  texttool::FramedBox(console, text, kFrame, kBack, kText, kCentre, expand);
}

// Expand values: 1 for the boxes that open the run's main screens, -1 for
// the others; both draw the opening.
inline constexpr int kExpandMain = 1;
inline constexpr int kExpandOther = -1;

}  // namespace zvsetbmp
