#include "platform/terminal/keyboardmodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::KeyboardModesFor;

// The keypad stays numeric whatever the terminal's keypad string sets with
// the cursor keys; what the run leaves is the terminal's own.
TEST(KeyboardModesTest, CursorKeysInApplicationModeWithoutTheKeypad) {
  struct Case {
    const char* terminal;
    const char* transmit;
    const char* local;
    std::string enter;
    std::string leave;
  };
  const std::string meta = "\x1b[?1036s\x1b[?1036h";
  const std::string metaBack = "\x1b[?1036l\x1b[?1036r";
  const Case cases[] = {
      {"xterm", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[?1h" + meta, "\x1b[?1l\x1b>" + metaBack},
      {"rxvt", "\x1b=", "\x1b>", meta, "\x1b>" + metaBack},
      {"linux (none)", "", "", meta, metaBack},
  };
  for (const Case& c : cases) {
    const platform::KeyboardModes modes = KeyboardModesFor(c.transmit, c.local);
    EXPECT_EQ(modes.enter, c.enter) << c.terminal;
    EXPECT_EQ(modes.leave, c.leave) << c.terminal;
  }
}

}  // namespace
