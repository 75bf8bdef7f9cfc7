/*
 * Turns a key and the modifiers held with it into the string of its DOS key code, mostly by table
 * lookup. Editing keys, function keys, ASCII characters and keypad characters each have their own
 * entry function, and the ASCII one hands on to AltKey or CtrlKey. The result is a one-character
 * string, an ExtendedKey, or NoDosKey() where there is no code. No state is kept between calls.
 */
#include "platform/terminal/doskeymap.h"

#include <array>
#include <cctype>
#include <string_view>

#include "platform/screen/keys.h"

namespace platform {

namespace {

// The extended codes of one key: alone (and with Shift, which DOS does not
// tell apart for these keys), with Ctrl and with Alt; 0 where DOS has none.
struct ExtendedCodes {
  int plain;
  int ctrl;
  int alt;
};

// In the order of EditingKey.
constexpr std::array<ExtendedCodes, 11> kEditingCodes = {{
    {kScanUp, 141, 152},
    {kScanDown, 145, 160},
    {kScanLeft, 115, 155},
    {kScanRight, 116, 157},
    {kScanHome, 119, 151},
    {kScanEnd, 117, 159},
    {kScanPageUp, 132, 153},
    {kScanPageDown, 118, 161},
    {kScanInsert, 146, 162},
    {kScanDelete, 147, 163},
    {76, 143, 0},  // keypad 5
}};

constexpr int kFunctionKeys = 12;
constexpr int kLowFunctionKeys = 10;
// Each is the first code of a run, to which DosFunctionKey adds the key's offset: Shift-F3 is 84 +
// 2 = 86.
constexpr int kF1 = kScanF1, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
// F11 and F12 need runs of their own: counting on from 84 would give Shift-F11 the 94 of Ctrl-F1.
constexpr int kF11 = 133, kShiftF11 = 135, kCtrlF11 = 137, kAltF11 = 139;

constexpr int kAltEscape = 1, kAltBackspace = 14, kAltEnter = 28, kAltTab = 165;
constexpr int kShiftTab = 15, kCtrlTab = 148, kCtrlTwo = 3;
constexpr char kLineFeed = 10, kDelete = 127;

// The rows of the US layout with the codes Alt gives with their keys, from
// the row's first key on; a shifted character counts as its key. Alt with
// letters and punctuation gives the key's scan code, with the digit row
// 120-131.
struct KeyRow {
  std::string_view keys;
  // Must match keys position by position, since an index into either is added to firstAltCode.
  std::string_view shifted;
  int firstAltCode;
};
constexpr std::array<KeyRow, 4> kKeyRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 120},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
}};

// Searches both strings of each row: 'E' is at index 2 of the second row's shifted characters, so
// it gives 16 + 2 = 18, as 'e' does. A character in no row gives 0.
int AltCode(char character) {
  for (const KeyRow& row : kKeyRows) {
    std::size_t at = row.keys.find(character);
    if (at == std::string_view::npos) {
      at = row.shifted.find(character);
    }
    if (at != std::string_view::npos) {
      return row.firstAltCode + static_cast<int>(at);
    }
  }
  return 0;
}

std::string Character(char code) {
  return std::string(1, code);
}

std::string ExtendedOrNone(int code) {
  return code == 0 ? NoDosKey() : ExtendedKey(code);
}

std::string AltKey(char character) {
  switch (character) {
    case kEnter:
      return ExtendedKey(kAltEnter);
    case kBackspace:
    case kDelete:
      return ExtendedKey(kAltBackspace);
    case kTab:
      return ExtendedKey(kAltTab);
    case kEscape:
      return ExtendedKey(kAltEscape);
    case kSpace:
      return Character(kSpace);
    default:
      break;
  }
  return ExtendedOrNone(AltCode(character));
}

std::string CtrlKey(char character) {
  // Where char is signed, a character above 127 is negative, which isalpha may not be given and
  // which would pass the test for below 32 at the end.
  const auto byte = static_cast<unsigned char>(character);
  // The low five bits are the same for both cases: 'C' (67) and 'c' (99) both give 3.
  if (std::isalpha(byte) != 0) {
    return Character(static_cast<char>(byte & 0x1F));
  }
  switch (character) {
    case kEnter:
      return Character(kLineFeed);
    case kBackspace:
    case kDelete:
      return Character(kDelete);
    case kTab:
      return ExtendedKey(kCtrlTab);
    case '@':
    case '2':
      return ExtendedKey(kCtrlTwo);
    case '[':
      return Character(27);
    case '\\':
      return Character(28);
    case ']':
      return Character(29);
    case '^':
    case '6':
      return Character(30);
    case '_':
    case '-':
      return Character(31);
    default:
      break;
  }
  // A control character not handled above, such as ESC, passes unchanged, and so does the space.
  return byte < 32 || character == kSpace ? Character(character) : NoDosKey();
}

}  // namespace

// Parameter 6 gives mask 5, which is Shift and Ctrl; 1, 0 and negative numbers give no modifiers.
Modifiers ModifiersFromParameter(int parameter) {
  const int mask = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
}

std::string DosEditingKey(EditingKey key, Modifiers modifiers) {
  const ExtendedCodes& codes = kEditingCodes[static_cast<std::size_t>(key)];
  return ExtendedOrNone(modifiers.alt ? codes.alt : modifiers.ctrl ? codes.ctrl : codes.plain);
}

std::string DosFunctionKey(int number, Modifiers modifiers) {
  if (number < 1 || number > kFunctionKeys) {
    return NoDosKey();
  }
  const bool low = number <= kLowFunctionKeys;
  // Counts from 0 within the key's own run: F12 has offset 1, so Ctrl-F12 is 137 + 1 = 138.
  const int offset = low ? number - 1 : number - kLowFunctionKeys - 1;
  const int first = modifiers.alt     ? (low ? kAltF1 : kAltF11)
                    : modifiers.ctrl  ? (low ? kCtrlF1 : kCtrlF11)
                    : modifiers.shift ? (low ? kShiftF1 : kShiftF11)
                                      : (low ? kF1 : kF11);
  return ExtendedKey(first + offset);
}

std::string DosAsciiKey(char character, Modifiers modifiers) {
  if (modifiers.alt) {
    return AltKey(character);
  }
  if (modifiers.ctrl) {
    return CtrlKey(character);
  }
  // Must come before the general Shift case, where toupper would leave a plain Tab.
  if (character == kTab && modifiers.shift) {
    return ExtendedKey(kShiftTab);
  }
  if (modifiers.shift) {
    return Character(static_cast<char>(std::toupper(static_cast<unsigned char>(character))));
  }
  switch (character) {
    case kDelete:
      return Character(kBackspace);
    case kLineFeed:  // several terminals' keypad Enter
      return Character(kEnter);
    case 0:
      return ExtendedKey(kCtrlTwo);
    default:
      return Character(character);
  }
}

std::string DosKeypadKey(char character, Modifiers modifiers) {
  // The keypad's own codes with Ctrl and with Alt; its digits have none.
  struct KeypadCodes {
    char character;
    int ctrl;
    int alt;
  };
  constexpr std::array<KeypadCodes, 5> kKeypadCodes = {{
      {'/', 149, 164},
      {'*', 150, 55},
      {'-', 142, 74},
      {'+', 144, 78},
      {kEnter, 0, 166},
  }};
  // Ctrl-Enter is a plain character and not an extended code, so it is taken before the table,
  // whose 0 for it would give NoDosKey().
  if (character == kEnter && modifiers.ctrl && !modifiers.alt) {
    return Character(kLineFeed);
  }
  if (modifiers.alt || modifiers.ctrl) {
    for (const KeypadCodes& codes : kKeypadCodes) {
      if (codes.character == character) {
        return ExtendedOrNone(modifiers.alt ? codes.alt : codes.ctrl);
      }
    }
    return NoDosKey();
  }
  return Character(character);
}

}  // namespace platform
