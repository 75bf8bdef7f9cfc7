/*
 * Builds the strings that switch the terminal's keyboard into the program's modes and back,
 * joining the terminal's own keypad strings with the sequences for Alt.
 */
#include "platform/terminal/keyboardmodes.h"

namespace platform {

namespace {

constexpr std::string_view kApplicationKeypad = "\x1b=";
constexpr std::string_view kSaveMetaSendsEscape = "\x1b[?1036s";
constexpr std::string_view kMetaSendsEscape = "\x1b[?1036h";
// Off first, for a terminal that keeps no saved modes; then as it was.
constexpr std::string_view kRestoreMetaSendsEscape = "\x1b[?1036l\x1b[?1036r";

}  // namespace

KeyboardModes KeyboardModesFor(std::string_view keypadTransmit, std::string_view keypadLocal) {
  std::string cursorKeys(keypadTransmit);
  // Searches from the front each time, since an erasure can join the bytes around it into a new
  // match.
  for (std::size_t at = cursorKeys.find(kApplicationKeypad); at != std::string::npos;
       at = cursorKeys.find(kApplicationKeypad)) {
    cursorKeys.erase(at, kApplicationKeypad.size());
  }
  return KeyboardModes{
      cursorKeys + std::string(kSaveMetaSendsEscape) + std::string(kMetaSendsEscape),
      std::string(keypadLocal) + std::string(kRestoreMetaSendsEscape)};
}

}  // namespace platform
