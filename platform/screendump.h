#pragma once

#include <string>

#include "platform/console.h"

namespace platform {

// The screen's rows from the top down to the cursor's row as text for a
// terminal of width x height: the screen cleared first, colours as ANSI SGR,
// plain blanks at row ends left out, and the cursor placed where the
// console's cursor stands, so that what follows appears there. Rows beyond
// the width are cut; on a terminal lower than the cursor's row, the rows
// above it that do not fit are left out.
std::string ScreenDump(const Console& console, bool utf8, int width, int height);

}  // namespace platform
