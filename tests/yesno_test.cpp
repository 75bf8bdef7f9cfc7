/*
 * Checks AskYesNo, which waits for a key to answer a question already on the screen. Each case
 * queues one key and compares the answer, the EscFlag in the shared state, and the cursor
 * position, colours and rows, which must be as they were. ESC and N both answer false, so a caller
 * tells them apart by EscFlag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/keys.h"
#include "tests/controlharness.h"
#include "zvsetbmp/program/outputquestions.h"

namespace {

using testing_support::ControlHarness;
using zvsetbmp::kFalse;
using zvsetbmp::kTrue;
using zvsetbmp::Truth;

TEST(AskYesNo, AnswersTrueOnlyForYAndFlagsEsc) {
  struct AnswerCase {
    std::string name;
    std::string key;
    Truth answer;
    Truth escFlag;
  };
  // A DOS key that starts with NUL is an extended key, so the Y after it is a scan code and no
  // yes.
  const std::vector<AnswerCase> cases = {
      {"Y", "Y", kTrue, kFalse},
      {"y", "y", kTrue, kFalse},
      {"N", "N", kFalse, kFalse},
      {"Enter", testing_support::kEnterKey, kFalse, kFalse},
      {"space", testing_support::kSpaceKey, kFalse, kFalse},
      {"Y after NUL", std::string{'\0', 'Y'}, kFalse, kFalse},
      {"F1", platform::ExtendedKey(platform::kScanF1), kFalse, kFalse},
      {"a key DOS has no code for", platform::NoDosKey(), kFalse, kFalse},
      {"ESC", testing_support::kEscKey, kFalse, kTrue},
  };
  const std::string question = "Do you want to replace it with your new file (Y/N)? ";
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlHarness h;
    h.console.SetColour(14, 1);
    h.console.Locate(7, 1);
    h.console.PrintText(question);
    std::vector<std::string> screenBefore;
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      screenBefore.push_back(h.console.RowCodes(row));
    }
    bool shownWhileWaiting = false;
    // Samples the cursor as the key is about to be read: it must show then, though it is hidden
    // once the call returns.
    h.keys.beforeRead = [&] { shownWhileWaiting = h.console.CursorVisible(); };
    h.keys.Push(c.key);

    EXPECT_EQ(zvsetbmp::AskYesNo(h.state), c.answer);
    EXPECT_EQ(h.state.EscFlag, c.escFlag);
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_FALSE(h.console.CursorVisible());
    EXPECT_EQ(h.console.CursorRow(), 7);
    // Columns count from 1, so this is the place just after the question: the key is not echoed.
    EXPECT_EQ(h.console.CursorColumn(), static_cast<int>(question.size()) + 1);
    EXPECT_EQ(h.console.Foreground(), 14);
    EXPECT_EQ(h.console.Background(), 1);
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      EXPECT_EQ(h.console.RowCodes(row), screenBefore[static_cast<std::size_t>(row - 1)]) << row;
    }
  }
}

// Y or N leaves an earlier ESC standing, so whoever reads the flag must clear it before asking.
TEST(AskYesNo, NeverClearsEscFlag) {
  for (const std::string& key : {std::string("Y"), std::string("N")}) {
    ControlHarness h;
    h.state.EscFlag = kTrue;
    h.keys.Push(key);
    zvsetbmp::AskYesNo(h.state);
    EXPECT_EQ(h.state.EscFlag, kTrue) << key;
  }
}

}  // namespace
