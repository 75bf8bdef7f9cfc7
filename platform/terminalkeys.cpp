/*
 * Turns one value read through curses into the string the program knows a DOS key by. Characters
 * go through DosKeyForCharacter; key codes go through a few direct checks and then a table. An
 * empty string tells the caller to drop the key.
 */
#include "platform/terminalkeys.h"

#include <curses.h>

#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace platform {

namespace {

struct ExtendedKeyCode {
  int cursesKey;
  int scanCode;
};

// The keypad's corner keys give the same scan codes as Home, End, Page Up and Page Down.
constexpr std::array<ExtendedKeyCode, 14> kExtendedKeys = {{
    {KEY_UP, kScanUp},
    {KEY_DOWN, kScanDown},
    {KEY_LEFT, kScanLeft},
    {KEY_RIGHT, kScanRight},
    {KEY_HOME, kScanHome},
    {KEY_A1, kScanHome},
    {KEY_END, kScanEnd},
    {KEY_C1, kScanEnd},
    {KEY_PPAGE, kScanPageUp},
    {KEY_A3, kScanPageUp},
    {KEY_NPAGE, kScanPageDown},
    {KEY_C3, kScanPageDown},
    {KEY_IC, kScanInsert},
    {KEY_DC, kScanDelete},
}};

constexpr int kFunctionKeys = 10;

std::string DosKeyForCharacter(std::uint32_t character) {
  if (character == '\r' || character == '\n') {
    return std::string(1, kEnter);
  }
  if (character == 127 || character == static_cast<std::uint32_t>(kBackspace)) {
    return std::string(1, kBackspace);
  }
  if (character < 128) {
    return std::string(1, static_cast<char>(character));
  }
  // From 128 up, a character becomes its one CP437 byte, or nothing where CP437 lacks it.
  const std::optional<std::uint8_t> code = UnicodeToCp437(static_cast<char32_t>(character));
  return code ? std::string(1, static_cast<char>(*code)) : std::string{};
}

}  // namespace

std::string DosKeyFor(std::uint32_t value, bool isKeyCode) {
  if (!isKeyCode) {
    return DosKeyForCharacter(value);
  }
  const int key = static_cast<int>(value);
  if (key == KEY_ENTER) {
    return std::string(1, kEnter);
  }
  if (key == KEY_BACKSPACE) {
    return std::string(1, kBackspace);
  }
  // KEY_F codes are consecutive, so F3 gives kScanF1 + 2.
  if (key >= KEY_F(1) && key <= KEY_F(kFunctionKeys)) {
    return ExtendedKey(kScanF1 + key - KEY_F(1));
  }
  for (const ExtendedKeyCode& extended : kExtendedKeys) {
    if (extended.cursesKey == key) {
      return ExtendedKey(extended.scanCode);
    }
  }
  return {};
}

}  // namespace platform
