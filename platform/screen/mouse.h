#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the mouse did over a character cell (rows and columns from 1): a
// press of its first button, or a turn of the wheel.
struct MouseEvent {
  enum class Kind : char { Press = 1, WheelUp, WheelDown };
  Kind kind = Kind::Press;
  int row = 1;
  int column = 1;
  bool operator==(const MouseEvent&) const = default;
};

// A mouse event as a key: NUL, then bytes no DOS key has, so that a control
// that does not ask for the mouse sees a key it leaves alone. Rows and
// columns beyond 255 are taken as 255.
std::string MouseKey(const MouseEvent& event);

// The event a key stands for, if it is one.
std::optional<MouseEvent> MouseOf(std::string_view key);

}  // namespace platform
