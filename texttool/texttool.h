#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/console.h"

namespace texttool {

// Waits for one key and returns it as ReadKey gives it: one character, or
// NUL and the scan code of an extended key.
std::string WaitKey(platform::Console& console);

// Draws the lines of text ("~" separates them) centred on centreColumn (0
// means 40) in a double-lined box from the cursor's row down, optionally
// after an expanding opening. Leaves the cursor in column 1 below the box
// and the colours at frameColour on backColour.
void FramedBox(platform::Console& console, std::string_view text, int frameColour, int backColour,
               int textColour, int centreColumn, int expand);

// The same box over lines as they are, for a text that holds a "~" of its
// own (a DOS short name such as ZARVON~1).
void FramedBoxOfLines(platform::Console& console, std::vector<std::string> lines, int frameColour,
                      int backColour, int textColour, int centreColumn, int expand);

// Prints text centred on column 40 of the cursor's row and ends the line.
void CentreText(platform::Console& console, std::string_view text);

}  // namespace texttool
