#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A colour of 8 bits a channel.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// One cell of the panel that a wide terminal shows beside the DOS screen:
// a character with colours of its own, or in the terminal's own colours
// where a colour is absent.
struct BesideCell {
  char32_t glyph = U' ';
  std::optional<Rgb> foreground;
  std::optional<Rgb> background;
  bool operator==(const BesideCell&) const = default;
};

// The panel's rows from its top, each at most as wide as the panel.
struct BesidePanel {
  std::vector<std::vector<BesideCell>> rows;
};

// Makes the panel for what the console names beside the screen. Asked from
// the display's thread; it never waits for a panel to be made: Panel gives
// what is ready, and the descriptor WakeFd becomes readable whenever a
// panel asked for earlier gets ready.
class BesideSource {
 public:
  virtual ~BesideSource() = default;
  // The panel for the DOS file at the given width, or nothing yet.
  virtual std::optional<BesidePanel> Panel(const std::string& dosPath, int columns) = 0;
  virtual int WakeFd() const = 0;
  // Empties WakeFd once the display has looked at what is ready.
  virtual void TakeWake() = 0;
};

}  // namespace platform
