/*
 * Parses the numbers of a mouse report, drops the reports that are no key, and hands the others to
 * MouseKey as an event.
 */
#include "platform/terminal/sgrmouse.h"

#include <array>
#include <charconv>

#include "platform/screen/mouse.h"

namespace platform {

namespace {

constexpr int kButtonBits = 3 | 64 | 128;  // what is left once Shift, Alt, Ctrl and motion go
constexpr int kMotion = 32;
constexpr int kFirstButton = 0;
constexpr int kWheelUp = 64;
constexpr int kWheelDown = 65;

}  // namespace

std::string SgrMouseKey(std::string_view parameters, bool press) {
  std::array<int, 3> numbers{};  // button, column, row
  std::size_t count = 0;
  const char* at = parameters.data();
  const char* end = parameters.data() + parameters.size();
  while (count < numbers.size()) {
    const auto [next, error] = std::from_chars(at, end, numbers[count]);
    // Fails where no digits stand, so a trailing ';' as in "0;5;" gives no key rather than row 0.
    if (error != std::errc{}) {
      return {};
    }
    ++count;
    if (next == end) {
      break;
    }
    if (*next != ';') {
      return {};
    }
    at = next + 1;
  }
  if (count != numbers.size() || !press || (numbers[0] & kMotion) != 0) {
    return {};
  }
  MouseEvent event;
  event.column = numbers[1];
  event.row = numbers[2];
  // The mask drops the modifier bits, so 68, the wheel up with Shift's 4, still gives 64, while
  // button 2 matches no case.
  switch (numbers[0] & kButtonBits) {
    case kFirstButton:
      event.kind = MouseEvent::Kind::Press;
      break;
    case kWheelUp:
      event.kind = MouseEvent::Kind::WheelUp;
      break;
    case kWheelDown:
      event.kind = MouseEvent::Kind::WheelDown;
      break;
    default:
      return {};
  }
  return MouseKey(event);
}

}  // namespace platform
