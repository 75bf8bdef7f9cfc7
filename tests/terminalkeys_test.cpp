/*
 * Checks the translation of what curses reads into the key strings DOS programs expect, by way of
 * one table of inputs and results.
 */
#include "platform/terminalkeys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

TEST(TerminalKeysTest, CursesKeysBecomeDosKeys) {
  using platform::ExtendedKey;
  // isKeyCode tells whether value is one of curses' KEY_ codes or a character, as the two are
  // translated by different rules.
  struct Case {
    std::uint32_t value;
    bool isKeyCode;
    std::string key;
  };
  // ExtendedKey takes the key's scan code; F1 to F10 run from 59 to 68. An empty result means that
  // the input has no DOS key, as for F11 and the mouse.
  const std::vector<Case> cases = {
      {KEY_UP, true, ExtendedKey(72)},
      {KEY_DOWN, true, ExtendedKey(80)},
      {KEY_LEFT, true, ExtendedKey(75)},
      {KEY_RIGHT, true, ExtendedKey(77)},
      {static_cast<std::uint32_t>(KEY_F(1)), true, ExtendedKey(59)},
      {static_cast<std::uint32_t>(KEY_F(10)), true, ExtendedKey(68)},
      {static_cast<std::uint32_t>(KEY_F(11)), true, ""},
      {KEY_HOME, true, ExtendedKey(71)},
      {KEY_END, true, ExtendedKey(79)},
      {KEY_PPAGE, true, ExtendedKey(73)},
      {KEY_NPAGE, true, ExtendedKey(81)},
      {KEY_IC, true, ExtendedKey(82)},
      {KEY_DC, true, ExtendedKey(83)},
      {KEY_ENTER, true, "\r"},
      {KEY_BACKSPACE, true, "\b"},
      {KEY_MOUSE, true, ""},
      {'\r', false, "\r"},
      {'\n', false, "\r"},
      {127, false, "\b"},
      {8, false, "\b"},
      {24, false, "\x18"},
      {27, false, "\x1b"},
      {3, false, "\x03"},
      {'y', false, "y"},
      {0xE9, false, "\x82"},    // é
      {0x2554, false, "\xC9"},  // ╔
      {0x4E2D, false, ""},      // no CP437 form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DosKeyFor(c.value, c.isKeyCode), c.key) << c.value;
  }
}

}  // namespace
