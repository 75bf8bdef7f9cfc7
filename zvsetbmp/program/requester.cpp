/*
 * Draws a full-screen question, then has EditLine edit the caller's string in place.
 */
#include "zvsetbmp/program/requester.h"

#include "zvsetbmp/program/boxes.h"
#include "zvsetbmp/program/editline.h"
#include "zvsetbmp/program/screentext.h"

namespace zvsetbmp {

void ShowRequester(ProgramState& state, std::string_view title,
                   std::span<const std::string_view> help, std::string_view prompt,
                   std::string& text) {
  platform::Console& console = state.console;
  DrawBox(console, title);
  console.SetColour(15, 0);
  console.Locate(7);
  PrintLines(console, help);
  console.Locate(5, 1);
  // Printed after the help, though it stands above it, so the cursor ends just behind the prompt.
  console.PrintText(prompt);
  EditLine(state, text, kNameLength);
}

}  // namespace zvsetbmp
