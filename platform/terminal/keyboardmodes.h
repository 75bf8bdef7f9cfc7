#pragma once

#include <string>
#include <string_view>

namespace platform {

// The terminal's keyboard in the program's modes and back. The cursor keys
// are in application mode as the terminal's keypad string sets it, but the
// keypad itself stays numeric, so that NumLock chooses between its digits
// and its arrows as on DOS (in application mode several terminals send the
// digits' codes whatever NumLock says). Alt is sent as ESC before the key
// (xterm's metaSendsEscape, saved before and restored after) rather than as
// an 8-bit character.
struct KeyboardModes {
  std::string enter;
  std::string leave;
};

// From the terminal's keypad_xmit and keypad_local strings (empty where it
// has none).
KeyboardModes KeyboardModesFor(std::string_view keypadTransmit, std::string_view keypadLocal);

}  // namespace platform
