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

std::string Utf8(std::uint32_t codePoint) {
  std::string text;
  if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (codePoint >> 18));
    text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  }
  text += static_cast<char>(0x80 | (codePoint & 0x3F));
  return text;
}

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
  if (character > 0x10FFFF) {
    return {};
  }
  const std::optional<std::string> cp437 = Utf8ToCp437(Utf8(character));
  return cp437 && cp437->size() == 1 ? *cp437 : std::string{};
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
