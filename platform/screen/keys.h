#pragma once

#include <string>

namespace platform {

// Keys as ReadKey gives them: one character, or NUL and a scan code.
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kBackspace = 8;
inline constexpr char kCtrlX = 24;
inline constexpr char kSpace = 32;

inline constexpr int kScanUp = 72;
inline constexpr int kScanDown = 80;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanF1 = 59;  // F1-F10: 59-68
inline constexpr int kScanHome = 71;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;

inline std::string ExtendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// A key that DOS's keyboard has no code for, or a character outside code
// page 437: an extended key that no control acts on.
inline std::string NoDosKey() {
  return ExtendedKey(0);
}

}  // namespace platform
