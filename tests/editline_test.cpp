/*
 * Runs EditLine against a scripted keyboard and a test console and checks what the user would see,
 * hear and get back. A FieldRun prints the prompt, queues the keys and calls EditLine; a hook on
 * the keyboard records a Seen before each key is read. Record 0 therefore shows the field as
 * opened, and the last record shows it as it stood before the closing key. After the call, the
 * tests compare the caller's string, the field's cells, the cursor, the tones and EscFlag. The key
 * scripts here end with Enter or Esc, which is what makes EditLine return.
 */
#include "zvsetbmp/program/editline.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/screen/keys.h"
#include "tests/controlharness.h"

namespace {

using testing_support::ControlHarness;
using testing_support::kBackspaceKey;
using testing_support::kCtrlXKey;
using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::kUp;
using zvsetbmp::kFalse;
using zvsetbmp::kTrue;

constexpr int kPromptRow = 5;
// The prompt's ten characters fill columns 1 to 10, so the field starts at 11. With 63 columns it
// ends at 73, and column 74 is the first cell it must not touch.
constexpr int kFieldColumn = 11;
constexpr int kMaxLength = 63;
// Sounded for a character outside the set and for typing into a full field; Backspace with nothing
// to delete has its own tone, kEmptyTone.
const std::pair<double, double> kRefusedTone{1000, 1};
const std::pair<double, double> kEmptyTone{750, 1};

// The field and the caller's text each time the requester waits for a key.
struct Seen {
  // A copy taken at the wait, so later edits to the caller's string do not change it.
  std::string text;
  std::string field;  // the field's 63 columns
  int row = 0;
  int column = 0;
  bool cursorShown = false;
  int foreground = 0;
  int background = 0;
};

// "Filename: " printed in grey on black on a cleared screen, then EditLine
// with a field of 63 columns.
class FieldRun {
 public:
  explicit FieldRun(std::string defaultText, int promptRow = kPromptRow)
      : text(std::move(defaultText)), row_(promptRow) {
    h.console.ClearScreen();
    h.console.Locate(promptRow, 1);
    h.console.PrintText("Filename: ");
    // The hook captures this, so a FieldRun has to stay where it was built. It reads the row the
    // cursor is on, not the prompt row it was given, because EditLine may scroll the field up
    // before the first wait.
    h.keys.beforeRead = [this] {
      const platform::Console& c = h.console;
      seen.push_back({text, Field(c.CursorRow()), c.CursorRow(), c.CursorColumn(),
                      c.CursorVisible(), c.Foreground(), c.Background()});
    };
  }

  void Run(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      h.keys.Push(key);
    }
    // EditLine edits text in place: the string is the default on entry and the result on return.
    zvsetbmp::EditLine(h.state, text, kMaxLength);
  }

  std::string Field(int row) const {
    // Screen columns count from 1 and string positions from 0, so column 11 is position 10.
    return h.console.RowCodes(row).substr(kFieldColumn - 1, kMaxLength);
  }
  // Every field cell white on blue, and the cell after the field untouched.
  bool FieldIsBlue(int row) const {
    for (int column = kFieldColumn; column < kFieldColumn + kMaxLength; ++column) {
      const platform::Cell& cell = h.console.At(row, column);
      if (cell.foreground != 15 || cell.background != 1) {
        return false;
      }
    }
    return h.console.At(row, kFieldColumn + kMaxLength) == platform::Cell{};
  }
  int PromptRow() const { return row_; }

  ControlHarness h;
  std::string text;
  std::vector<Seen> seen;

 private:
  int row_;
};

std::string Padded(const std::string& text) {
  // The text must fit the field: the subtraction is unsigned, and a longer text would wrap it to a
  // huge count.
  return text + std::string(kMaxLength - text.size(), ' ');
}

TEST(EditLine, TakesTheFixedCharacterSetAndRefusesTheRest) {
  struct KeyCase {
    std::string key;
    std::string taken;  // empty: refused with the 1000 Hz tone
  };
  const std::vector<KeyCase> cases = {
      {"!", "!"},
      {"#", "#"},
      {")", ")"},
      {"+", "+"},
      {".", "."},
      {"0", "0"},
      {":", ":"},
      {"<", "<"},
      {">", ">"},
      {"@", "@"},
      {"Z", "Z"},
      {"\\", "\\"},
      {"_", "_"},
      {"`", "`"},
      {"a", "A"},
      {"z", "Z"},
      {" ", ""},
      {"\"", ""},
      {"*", ""},
      {"/", ""},
      {";", ""},
      {"?", ""},
      {"[", ""},
      {"]", ""},
      {"^", ""},
      {"{", ""},
      {"|", ""},
      {"}", ""},
      {"~", "~"},
      {"\x7f", ""},
      {"\xe9", ""},
      {"\x01", ""},
      {"\t", ""},
      {kUp, ""},
      {platform::ExtendedKey(platform::kScanF1), ""},
      {platform::ExtendedKey(platform::kScanDelete), ""},
      {platform::NoDosKey(), ""},
      {"\n", ""},
  };
  for (const KeyCase& c : cases) {
    // Codes are printed as numbers because many keys are unprintable; the cast keeps \xe9 at 233
    // where a signed char would give a negative number. The last byte tells apart extended keys
    // that start alike.
    SCOPED_TRACE("key code " + std::to_string(static_cast<unsigned char>(c.key[0])) + " " +
                 std::to_string(static_cast<unsigned char>(c.key.back())));
    FieldRun run("C:\\");
    run.Run({c.key, kEnterKey});
    const std::string expected = "C:\\" + c.taken;
    EXPECT_EQ(run.text, expected);
    EXPECT_EQ(run.Field(kPromptRow), Padded(expected));
    EXPECT_TRUE(run.FieldIsBlue(kPromptRow));
    // The last record is the wait for Enter, so it shows the cursor after the key under test was
    // handled.
    EXPECT_EQ(run.seen.back().column, kFieldColumn + static_cast<int>(expected.size()));
    using Tones = std::vector<std::pair<double, double>>;
    // The whole list is compared: a taken key must be silent, and a refused one must sound exactly
    // once.
    EXPECT_EQ(run.h.tones.tones, c.taken.empty() ? Tones{kRefusedTone} : Tones{});
  }
}

TEST(EditLine, CommandsAndDefaults) {
  struct CommandCase {
    std::string name;
    std::string defaultText;
    std::vector<std::string> keys;  // before the closing Enter
    std::string text;
    std::vector<std::pair<double, double>> tones;
  };
  // All characters are the same, so dropping the first equals dropping the last. In the backspace
  // case X is refused at 63, Backspace leaves 62, and Y fills the field again.
  const std::string full(kMaxLength, 'F');
  const std::vector<CommandCase> cases = {
      {"backspace drops the last character", "C:\\AB", {kBackspaceKey}, "C:\\A", {}},
      {"backspace on an empty field", "", {kBackspaceKey}, "", {kEmptyTone}},
      {"backspace past the start", "A", {kBackspaceKey, kBackspaceKey}, "", {kEmptyTone}},
      {"ctrl-x clears the field", "C:\\DOS\\ZV.BAT", {kCtrlXKey}, "", {}},
      {"typing after ctrl-x starts afresh", "C:\\DOS", {kCtrlXKey, "d", ":"}, "D:", {}},
      {"trailing blanks are dropped", "C:\\DOS\\ZV.BAT   ", {}, "C:\\DOS\\ZV.BAT", {}},
      {"leading blanks stay", "  AB ", {}, "  AB", {}},
      {"lower case is taken as upper case", "C:\\", {"w", "p", ".", "d"}, "C:\\WP.D", {}},
      {"a full field refuses more", full, {"X"}, full, {kRefusedTone}},
      {"a full field still backspaces",
       full,
       {"X", kBackspaceKey, "Y"},
       full.substr(1) + "Y",
       {kRefusedTone}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run(c.defaultText);
    std::vector<std::string> keys = c.keys;
    keys.push_back(kEnterKey);
    run.Run(keys);
    EXPECT_EQ(run.text, c.text);
    EXPECT_EQ(run.h.tones.tones, c.tones);
    EXPECT_EQ(run.Field(kPromptRow), Padded(c.text));
    EXPECT_TRUE(run.FieldIsBlue(kPromptRow));
    // With no keys before Enter, this is also the opening wait. It shows that trailing blanks are
    // gone before the user types, not just on return.
    EXPECT_EQ(run.seen.back().column, kFieldColumn + static_cast<int>(c.text.size()));
    EXPECT_EQ(run.h.state.EscFlag, kFalse);
  }
}

TEST(EditLine, OpensAfterThePromptWithTheCursorShownAfterTheText) {
  FieldRun run("C:\\DOS\\ZV.BAT");
  run.Run({kEnterKey});
  ASSERT_EQ(run.seen.size(), 1u);
  const Seen& open = run.seen[0];
  EXPECT_EQ(open.field, "C:\\DOS\\ZV.BAT" + std::string(50, ' '));
  EXPECT_EQ(open.row, kPromptRow);
  // The default has 13 characters, so the cursor opens at 11 + 13 = 24 and 50 blanks fill the
  // rest.
  EXPECT_EQ(open.column, 24);
  EXPECT_TRUE(open.cursorShown);
  EXPECT_EQ(open.foreground, 15);
  // The console reports the background colour as it was set, 9, while FieldIsBlue expects the
  // field's cells to hold 1.
  EXPECT_EQ(open.background, 9);
  EXPECT_EQ(run.h.console.RowCodes(kPromptRow).substr(0, 10), "Filename: ");
  // Column 10 is the prompt's closing space; it must stay black, so the blue starts exactly at the
  // field.
  EXPECT_EQ(run.h.console.At(kPromptRow, 10).background, 0);
}

TEST(EditLine, CallersTextIsCurrentAtEveryWait) {
  FieldRun run("");
  run.Run({"a", "b", kBackspaceKey, kEnterKey});
  std::vector<std::string> texts;
  for (const Seen& s : run.seen) {
    texts.push_back(s.text);
  }
  // The lower-case keys already appear as capitals at the next wait, so the conversion happens as
  // each key is taken, not at Enter.
  EXPECT_EQ(texts, (std::vector<std::string>{"", "A", "AB", "A"}));
}

TEST(EditLine, EnterHidesTheCursorBelowTheFieldOnBlack) {
  FieldRun run("C:\\X");
  run.Run({kEnterKey});
  const platform::Console& c = run.h.console;
  EXPECT_FALSE(c.CursorVisible());
  EXPECT_EQ(c.CursorRow(), kPromptRow + 1);
  EXPECT_EQ(c.CursorColumn(), 1);
  EXPECT_EQ(c.Foreground(), 15);
  EXPECT_EQ(c.Background(), 0);
  EXPECT_EQ(run.h.state.EscFlag, kFalse);
}

// Unlike Enter, Esc leaves the cursor's position and the field's colours alone and just hides the
// cursor. The edits are not undone: C:\XZ has five characters, which puts the cursor at column 16.
TEST(EditLine, EscAfterEditingKeepsTheEditedTextInTheField) {
  FieldRun run("C:\\X");
  run.Run({"y", kBackspaceKey, "z", kEscKey});
  const platform::Console& c = run.h.console;
  EXPECT_EQ(run.h.state.EscFlag, kTrue);
  EXPECT_EQ(run.text, "C:\\XZ");
  EXPECT_FALSE(c.CursorVisible());
  EXPECT_EQ(c.CursorRow(), kPromptRow);
  EXPECT_EQ(c.CursorColumn(), kFieldColumn + 5);
  EXPECT_EQ(c.Foreground(), 15);
  EXPECT_EQ(c.Background(), 9);
  EXPECT_EQ(run.Field(kPromptRow), Padded("C:\\XZ"));
}

TEST(EditLine, CtrlXOnAFullFieldBlanksEveryColumn) {
  FieldRun run(std::string(kMaxLength, 'F'));
  run.Run({kCtrlXKey, "q", kEnterKey});
  ASSERT_EQ(run.seen.size(), 3u);
  // A full field puts the cursor at column 74, one past its last cell.
  EXPECT_EQ(run.seen[0].column, kFieldColumn + kMaxLength);
  EXPECT_EQ(run.seen[1].field, Padded(""));
  EXPECT_EQ(run.seen[1].column, kFieldColumn);
  EXPECT_EQ(run.seen[2].field, Padded("Q"));
  EXPECT_EQ(run.text, "Q");
  EXPECT_TRUE(run.FieldIsBlue(kPromptRow));
}

// A default longer than the field: the field shows its end, typing is
// refused, Backspace shortens the whole text.
TEST(EditLine, OverLongDefaultStaysInsideTheField) {
  std::string over = "C:\\";
  for (int i = 0; i < 7; ++i) {
    over += "ABCDEFGHI\\";
  }
  // Three characters plus seven groups of ten make 73, ten more than fit. Eleven Backspaces then
  // bring the text to 62, the first length that leaves a blank column.
  ASSERT_EQ(over.size(), 73u);
  std::vector<std::string> keys = {"X"};
  for (int i = 0; i < 11; ++i) {
    keys.push_back(kBackspaceKey);
  }
  keys.push_back(kEnterKey);
  FieldRun run(over);
  run.Run(keys);

  ASSERT_EQ(run.seen.size(), 13u);
  for (std::size_t wait = 0; wait < run.seen.size(); ++wait) {
    SCOPED_TRACE("wait " + std::to_string(wait));
    // Waits 0 and 1 see the same text because X is refused between them; from wait 2 on, one more
    // Backspace has been handled each time, up to eleven at wait 12.
    const std::size_t backspaces = wait < 2 ? 0 : wait - 1;
    const std::string text = over.substr(0, over.size() - backspaces);
    // At 73 characters the field starts from position 10 of the text. Each Backspace moves that
    // start back by one until the whole text fits.
    const std::string shown =
        text.size() > kMaxLength ? text.substr(text.size() - kMaxLength) : Padded(text);
    EXPECT_EQ(run.seen[wait].text, text);
    EXPECT_EQ(run.seen[wait].field, shown);
    EXPECT_EQ(run.seen[wait].column,
              kFieldColumn + std::min(static_cast<int>(text.size()), kMaxLength));
  }
  EXPECT_EQ(run.h.tones.tones, (std::vector<std::pair<double, double>>{kRefusedTone}));
  EXPECT_EQ(run.text, over.substr(0, 62));
  EXPECT_TRUE(run.FieldIsBlue(kPromptRow));
}

TEST(EditLine, OverLongDefaultIsReturnedWhole) {
  const std::string over = "C:\\" + std::string(80, 'L');
  FieldRun run(over);
  run.Run({kEnterKey});
  EXPECT_EQ(run.text, over);
  // Only the display is cut: the text has 83 characters, and the field shows it from position 20
  // while the caller gets all of it.
  EXPECT_EQ(run.Field(kPromptRow), over.substr(over.size() - kMaxLength));
  EXPECT_TRUE(run.FieldIsBlue(kPromptRow));
}

TEST(EditLine, FieldOnTheRegionsLastRowScrollsFirst) {
  constexpr int lastRow = 24;  // the view region's bottom row at start
  FieldRun run("C:\\A", lastRow);
  ASSERT_EQ(run.h.console.ViewBottom(), lastRow);
  run.h.console.Locate(lastRow - 1, 1);
  run.h.console.PrintText("ABOVE");
  // EditLine is given no position, so the cursor has to go back to the field's start after
  // printing ABOVE.
  run.h.console.Locate(lastRow, 11);
  run.Run({"b", kEnterKey});
  // Scrolling by one line moves ABOVE from row 23 to 22 and the prompt from 24 to 23, which leaves
  // room for the cursor below the field.
  EXPECT_EQ(run.h.Row(lastRow - 2), "ABOVE");
  EXPECT_EQ(run.h.Row(lastRow - 1).substr(0, 10), "Filename: ");
  EXPECT_EQ(run.Field(lastRow - 1), Padded("C:\\AB"));
  EXPECT_TRUE(run.FieldIsBlue(lastRow - 1));
  EXPECT_EQ(run.seen[0].row, lastRow - 1);
  EXPECT_EQ(run.text, "C:\\AB");
}

}  // namespace
