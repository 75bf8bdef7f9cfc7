/*
 * Draws framed and centred text on a text console and waits for keys. FramedBox splits its text at
 * '~' and hands the lines to FramedBoxOfLines, which may call FramedBox back for smaller boxes
 * that make the frame seem to grow. A box starts at the console's current row and leaves its frame
 * and back colours set.
 */
#include "texttool/texttool.h"

#include <algorithm>
#include <vector>

namespace texttool {

namespace {

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

// Each '~' adds a line: "a~~b" has an empty middle one, and empty text gives one empty line. For
// the last line end is npos, and substr cuts the overlong count to what is left.
std::vector<std::string> SplitBoxText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('~', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) {
      return lines;
    }
    start = end + 1;
  }
}

std::string Border(char left, int width, char right) {
  std::string border(1, left);
  border.append(static_cast<std::size_t>(width), kHorizontal);
  border.push_back(right);
  return border;
}

}  // namespace

std::string WaitKey(platform::Console& console) {
  std::string key;
  // An empty key means that none has come yet, so the read is tried again after each wait.
  while ((key = console.ReadKey()).empty()) {
    console.AwaitKey();
  }
  return key;
}

void FramedBox(platform::Console& console, std::string_view text, int frameColour, int backColour,
               int textColour, int centreColumn, int expand) {
  FramedBoxOfLines(console, SplitBoxText(text), frameColour, backColour, textColour, centreColumn,
                   expand);
}

void FramedBoxOfLines(platform::Console& console, std::vector<std::string> lines, int frameColour,
                      int backColour, int textColour, int centreColumn, int expand) {
  const int centre = centreColumn == 0 ? 40 : centreColumn;
  const int startRow = console.CursorRow();

  std::size_t longest = 0;
  for (std::string& line : lines) {
    // Even lengths give both sides equal padding: abc becomes four characters, width 8 and half 4,
    // so 2 + 4 + 2 fills the frame.
    if (line.size() % 2 == 1) {
      line.push_back(' ');
    }
    longest = std::max(longest, line.size());
  }
  const int width = static_cast<int>(longest) + 4;
  const int half = width / 2;
  const int left = centre - half;

  if (expand != 0) {
    const auto lineCount = static_cast<int>(lines.size());
    // Step k is 2k + 2 wide inside and ends 6 short of the full width, so the final box covers
    // every step. The height grows too: of six lines, k = 3 shows 6 - 6/2 = 3 and k = 4 shows 4.
    for (int k = 2; k <= half - 4; ++k) {
      std::string step;
      if (k >= 3) {
        step.assign(static_cast<std::size_t>(2 * (k - 1)), ' ');
        step.append(static_cast<std::size_t>(lineCount - lineCount / (k - 1) - 1), '~');
      }
      // The 0 for expand keeps a step from drawing steps of its own.
      FramedBox(console, step, frameColour & 15, backColour, textColour, centre, 0);
      console.Locate(startRow);
    }
  }

  console.Locate(startRow);
  console.SetColour(frameColour, backColour);
  // The frame stands one column outside the padding: width 8 at centre 40 puts the borders in
  // columns 35 and 44. At that centre, lines over 72 characters would push the left border past
  // column 1.
  console.Locate({}, left - 1);
  console.PrintLine(Border(kTopLeft, width, kTopRight));
  for (const std::string& line : lines) {
    const std::string padding(static_cast<std::size_t>(half - static_cast<int>(line.size()) / 2),
                              ' ');
    console.Locate({}, left - 1);
    console.PrintText(kVertical + padding);
    console.SetColour(textColour);
    console.PrintText(line);
    console.SetColour(frameColour);
    console.PrintLine(padding + kVertical);
  }
  console.Locate({}, left - 1);
  console.PrintLine(Border(kBottomLeft, width, kBottomRight));
}

void CentreText(platform::Console& console, std::string_view text) {
  // Ten characters start at column 35.
  console.Locate({}, 40 - static_cast<int>(text.size()) / 2);
  console.PrintLine(text);
}

}  // namespace texttool
