#pragma once

#include <string>

namespace platform {

// The modifier keys held with a key. DOS's keyboard gives one code for a key
// and its modifiers, Alt before Ctrl before Shift.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool operator==(const Modifiers&) const = default;
};

// From the modifier parameter of xterm's and kitty's sequences: 1 plus a bit
// mask of Shift 1, Alt 2 and Ctrl 4 (further bits name keys DOS lacks).
Modifiers ModifiersFromParameter(int parameter);

// The cursor and editing keys; Begin is the keypad's 5 without Num Lock.
enum class EditingKey { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, Begin };

std::string DosEditingKey(EditingKey key, Modifiers modifiers);

// F1-F12 (other numbers give NoDosKey()).
std::string DosFunctionKey(int number, Modifiers modifiers);

// An ASCII character as its key sends it (Enter 13, and so a line feed,
// Tab 9, ESC 27, Backspace 8 or 127, Ctrl-letters 1-26), with the modifiers
// held.
std::string DosAsciiKey(char character, Modifiers modifiers);

// A keypad key as its ASCII character ('0'-'9', '.', ',', '=', '/', '*',
// '-', '+', and 13 for Enter), with the modifiers held.
std::string DosKeypadKey(char character, Modifiers modifiers);

}  // namespace platform
