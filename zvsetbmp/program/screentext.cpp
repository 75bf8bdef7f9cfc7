/*
 * Draws the program's message boxes in one fixed style and prints plain lines. The two clearing
 * functions wipe the screen and set the row before they draw, because the box starts at the row
 * where the cursor stands.
 */
#include "zvsetbmp/program/screentext.h"

#include <utility>

#include "texttool/texttool.h"

namespace zvsetbmp {

namespace {

constexpr int kFrameColour = 9;
constexpr int kBackColour = 1;
constexpr int kTextColour = 15;
constexpr int kCentreColumn = 0;  // column 40
// Every box of the program opens expanding.
constexpr int kExpand = 1;

}  // namespace

void DrawBox(platform::Console& console, std::string_view text) {
  texttool::FramedBox(console, text, kFrameColour, kBackColour, kTextColour, kCentreColumn,
                      kExpand);
}

void ClearAndDrawBox(platform::Console& console, int row, std::string_view text) {
  console.ClearScreen();
  console.Locate(row);
  DrawBox(console, text);
}

void ClearAndDrawBoxOfLine(platform::Console& console, int row, std::string line) {
  console.ClearScreen();
  console.Locate(row);
  // Passed as a list of one finished line, so a "~" in a name such as PROGRA~1 stays a character
  // instead of starting a new line.
  texttool::FramedBoxOfLines(console, {std::move(line)}, kFrameColour, kBackColour, kTextColour,
                             kCentreColumn, kExpand);
}

void PrintLines(platform::Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    console.PrintLine(line);
  }
}

}  // namespace zvsetbmp
