/*
 * Packs a mouse event into five bytes (NUL, marker, kind, row, column) and unpacks it again; the
 * two functions must agree on that order and length.
 */
#include "platform/screen/mouse.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char kMouseMarker = static_cast<char>(0xFF);
constexpr std::size_t kMouseKeyLength = 5;
constexpr int kLargestPlace = 255;

// Row 300 becomes 255 and row 0 becomes 1, so the byte is never zero.
char PlaceByte(int place) {
  return static_cast<char>(static_cast<unsigned char>(std::clamp(place, 1, kLargestPlace)));
}

}  // namespace

std::string MouseKey(const MouseEvent& event) {
  return std::string{'\0', kMouseMarker, static_cast<char>(event.kind), PlaceByte(event.row),
                     PlaceByte(event.column)};
}

std::optional<MouseEvent> MouseOf(std::string_view key) {
  if (key.size() != kMouseKeyLength || key[0] != '\0' || key[1] != kMouseMarker) {
    return std::nullopt;
  }
  const auto kind = static_cast<MouseEvent::Kind>(key[2]);
  if (kind != MouseEvent::Kind::Press && kind != MouseEvent::Kind::WheelUp &&
      kind != MouseEvent::Kind::WheelDown) {
    return std::nullopt;
  }
  // Read through unsigned char, since where char is signed column 200 would come back as -56.
  return MouseEvent{kind, static_cast<unsigned char>(key[3]), static_cast<unsigned char>(key[4])};
}

}  // namespace platform
