#include "platform/terminal/colourpairs.h"

#include <cstdlib>

#include "platform/terminal/cursesapi.h"
#include "platform/terminal/terminalcells.h"

namespace platform {

namespace {

constexpr int kForegrounds = 16;
constexpr int kBackgrounds = 8;

}  // namespace

bool NoColourAsked() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour != nullptr && *noColour != '\0';
}

ColourDepth CursesColourDepth() {
  if (NoColourAsked()) {
    return ColourDepth::Monochrome;
  }
  if (!has_colors() || start_color() != OK) {
    return ColourDepth::Monochrome;
  }
  if (COLOR_PAIRS > kForegrounds * kBackgrounds) {
    if (COLORS >= 256) {
      return ColourDepth::Palette256;
    }
    if (COLORS >= 16) {
      return ColourDepth::Sixteen;
    }
  }
  return COLORS >= 8 && COLOR_PAIRS >= 64 ? ColourDepth::Eight : ColourDepth::Monochrome;
}

ColourPairs::ColourPairs(ColourDepth depth) : depth_(depth) {
  if (depth_ == ColourDepth::Monochrome || depth_ == ColourDepth::TrueColour) {
    return;
  }
  for (int foreground = 0; foreground < kForegrounds; ++foreground) {
    for (int background = 0; background < kBackgrounds; ++background) {
      Cell cell;
      cell.foreground = static_cast<std::uint8_t>(foreground);
      cell.background = static_cast<std::uint8_t>(background);
      const CellLook look = LookOf(cell, depth_);
      if (Of(cell) != 0) {
        init_pair(Of(cell), static_cast<short>(look.foreground),
                  static_cast<short>(look.background));
      }
    }
  }
}

// A pair for each foreground 0-15 and background 0-7. With eight colours,
// one for each base hue of the foreground (bright as bold), with grey on
// black in pair 0, the terminal's fixed default, and black on black in the
// pair grey on black would have had.
short ColourPairs::Of(const Cell& cell) const {
  switch (depth_) {
    case ColourDepth::Sixteen:
    case ColourDepth::Palette256:
      return static_cast<short>(1 + (cell.foreground & 15) * kBackgrounds + (cell.background & 7));
    case ColourDepth::Eight: {
      const int pair = AnsiColour(cell.foreground) * kBackgrounds + AnsiColour(cell.background);
      constexpr int kGreyOnBlack = 7 * kBackgrounds;
      return static_cast<short>(pair == kGreyOnBlack ? 0 : pair == 0 ? kGreyOnBlack : pair);
    }
    default:
      return 0;
  }
}

}  // namespace platform
