#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/foundfile.h"

namespace platform {

// A colour of 8 bits a channel.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A cell of two pixels, one above the other: an upper half block drawn in
// the upper colour on the lower one; no lower colour leaves the terminal's
// own background there.
struct HalfBlock {
  Rgb upper;
  std::optional<Rgb> lower;
  bool operator==(const HalfBlock&) const = default;
};

// What a wide terminal shows beside the DOS screen, from the panel's top
// row: a heading, then (after a blank row) a picture of half blocks, then a
// blank row and lines of text, all text UTF-8 in the terminal's own
// colours; the footer stands on the last row. A terminal that cannot show
// the picture shows the lines in its place.
struct BesidePanel {
  std::vector<std::string> heading;
  std::vector<std::vector<HalfBlock>> picture;
  std::vector<std::string> lines;
  std::optional<std::string> footer;
  bool operator==(const BesidePanel&) const = default;
};

// A DOS file whose panel is shown, and where a walk found it if one did.
struct BesideFile {
  std::string dosPath;  // empty: no file
  FoundFile found;
  bool operator==(const BesideFile&) const = default;
};

// What the program asks to have shown beside the screen: lines of text
// (UTF-8) from the top, then the panel of a DOS file, and a search line at
// the foot. A terminal without that room shows the search line in its
// title instead.
struct BesideView {
  std::vector<std::string> lines;
  BesideFile file;  // no DOS path: no file's panel
  std::optional<std::string> search;
  bool operator==(const BesideView&) const = default;
};

// Makes the panel for the file that the console names beside the screen.
// Asked from the display's thread, it never waits for a panel to be made:
// Panel gives what is ready, and the descriptor WakeFd becomes readable
// when a panel asked for gets ready.
class BesideSource {
 public:
  virtual ~BesideSource() = default;
  // The panel for the file at the given width, or nothing yet.
  virtual std::optional<BesidePanel> Panel(const BesideFile& file, int columns) = 0;
  virtual int WakeFd() const = 0;
  // Empties WakeFd once the display has looked at what is ready.
  virtual void TakeWake() = 0;
  // Nothing is shown beside the screen any more: the source may rest until
  // it is asked again.
  virtual void Rest() {}
};

}  // namespace platform
