/*
 * Lets the user edit one line of text in a fixed-width field, key by key. The requester lays out
 * its screen around such a field and leaves the cursor where the field is to begin. EditLine works
 * on a copy of the text and hands it back before each key is awaited, so both ways out return the
 * current content. Callers tell ESC from Enter by EscFlag, which is set here but never cleared.
 */
#include "zvsetbmp/program/editline.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/dos/dosname.h"
#include "platform/screen/keys.h"
#include "texttool/texttool.h"
#include "zvsetbmp/program/screentext.h"

namespace zvsetbmp {

namespace {

constexpr int kFieldForeground = 15;
constexpr int kFieldBackground = 9;
constexpr double kEmptyFieldHertz = 750;
constexpr double kRefusedKeyHertz = 1000;
constexpr double kToneTicks = 1;

// Draws the field afresh from startColumn: the text, or its last maxLength
// characters when it is longer, then blanks to the field's end; the cursor
// stands just after what is shown.
void DrawField(platform::Console& console, std::string_view fieldText, int startColumn,
               std::size_t maxLength) {
  // A longer text shows its end, where typing and deleting happen: 66 characters in a field of 63
  // show the 4th to the 66th.
  const std::string_view shown =
      fieldText.substr(fieldText.size() - std::min(fieldText.size(), maxLength));
  console.Locate({}, startColumn);
  console.PrintText(shown);
  console.PrintText(std::string(maxLength - shown.size(), ' '));
  console.Locate({}, startColumn + static_cast<int>(shown.size()));
}

}  // namespace

void EditLine(ProgramState& state, std::string& text, int maxLength) {
  platform::Console& console = state.console;
  // A negative length counts as 0; cast as it is, it would become a huge width.
  const auto fieldWidth = static_cast<std::size_t>(std::max(maxLength, 0));

  // Read before the line feed, which moves the cursor to column 1.
  const int startColumn = console.CursorColumn();
  // On the bottom row the line feed scrolls the screen, so that Enter has a row to go to later.
  // Stepping back up one row finds the same line whether or not it scrolled.
  console.PrintLine();
  console.Locate(console.CursorRow() - 1, startColumn);
  console.SetColour(kFieldForeground, kFieldBackground);
  // Trailing blanks are dropped. For a text that is empty or all blanks the search gives npos, and
  // npos + 1 wraps to 0, which leaves an empty field.
  std::string fieldText = text.substr(0, text.find_last_not_of(' ') + 1);
  DrawField(console, fieldText, startColumn, fieldWidth);
  console.Locate({}, {}, 1);

  for (;;) {
    text = fieldText;
    const std::string key = platform::AsciiUpper(texttool::WaitKey(console));
    const int code = static_cast<unsigned char>(key[0]);
    switch (code) {
      case platform::kCtrlX:
        fieldText.clear();
        DrawField(console, fieldText, startColumn, fieldWidth);
        break;
      case platform::kEscape:
        state.EscFlag = kTrue;
        // ESC leaves the cursor in the field and the field's colours in force; Enter moves to the
        // next line and restores the black background.
        console.Locate({}, {}, 0);
        return;
      case platform::kBackspace:
        if (fieldText.empty()) {
          console.Tone(kEmptyFieldHertz, kToneTicks);
        } else if (fieldText.size() > fieldWidth) {
          // The text still overflows the field or just fills it now, so every visible character
          // shifts by one and the whole field is redrawn.
          fieldText.pop_back();
          DrawField(console, fieldText, startColumn, fieldWidth);
        } else {
          // The text fits, so blanking the last character's cell is enough. The cursor is put back
          // because printing the blank moved it on.
          fieldText.pop_back();
          const int column = console.CursorColumn() - 1;
          console.Locate({}, column);
          console.PrintText(" ");
          console.Locate({}, column);
        }
        break;
      case platform::kEnter:
        console.Locate({}, {}, 0);
        console.PrintLine();
        console.SetColour({}, 0);
        return;
      default:
        // Keys that arrive as more than one character, and characters beyond the field's width,
        // are refused with a tone. Only a text passed in can thus be longer than the field.
        if (platform::IsNameCharacter(key[0], platform::NameCharacters::kTyped) &&
            fieldText.size() < fieldWidth && key.size() == 1) {
          fieldText += key;
          console.PrintText(key);
        } else {
          console.Tone(kRefusedKeyHertz, kToneTicks);
        }
        break;
    }
  }
}

void ShowRequester(ProgramState& state, std::string_view title,
                   std::span<const std::string_view> help, std::string_view prompt,
                   std::string& text) {
  platform::Console& console = state.console;
  // The box starts at the cursor's row, so the caller has to clear the screen first for it to
  // stand at the top.
  DrawBox(console, title);
  console.SetColour(15, 0);
  console.Locate(7);
  PrintLines(console, help);
  // The prompt comes after the help although it stands above it, because EditLine starts its field
  // at the cursor. With 63 columns for the name, an 80-column row leaves 17 for the prompt.
  console.Locate(5, 1);
  console.PrintText(prompt);
  EditLine(state, text, kNameLength);
}

}  // namespace zvsetbmp
