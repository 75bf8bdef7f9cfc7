#pragma once

#include <string_view>

#include "platform/console.h"
#include "texttool/texttool.h"

namespace zvsetbmp {

// The box of the run's main screens (title, scanning, no drives, no images):
// the program's box colours, drawn with its opening expansion.
inline void DrawMainBox(platform::Console& console, std::string_view text) {
  texttool::FramedBox(console, text, 9, 1, 15, 0, 1);
}

}  // namespace zvsetbmp
