/*
 * Draws the parts that the output screens share: the framed box, the lines of text, and a
 * requester that puts them together and then lets EditLine work on the caller's text.
 */
#include "zvsetbmp/outputscreens.h"

#include "texttool/texttool.h"
#include "zvsetbmp/editline.h"

namespace zvsetbmp {

void DrawBox(platform::Console& console, std::string_view text) {
  texttool::FramedBox(console, text, 9, 1, 15, 0, -1);
}

void PrintLines(platform::Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    console.PrintLine(line);
  }
}

void ShowRequester(ProgramState& state, std::string_view title,
                   std::span<const std::string_view> help, std::string_view prompt,
                   std::string& text) {
  platform::Console& console = state.console;
  DrawBox(console, title);
  console.SetColour(15, 0);
  console.Locate(7);
  PrintLines(console, help);
  // The help is already printed from row 7 on; going back to row 5 leaves the cursor after the
  // prompt, where the editing starts.
  console.Locate(5, 1);
  console.PrintText(prompt);
  EditLine(state, text, kNameLength);
}

}  // namespace zvsetbmp
