#include "platform/terminal/colourpairs.h"

#include <cstdlib>

#include "platform/terminal/cursesapi.h"

namespace platform {

namespace {

// NO_COLOR set to any text but the empty one asks for no colours: the
// terminal is then taken as a monochrome one.
ColourDepth DepthOfTerminal() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') {
    return ColourDepth::Monochrome;
  }
  if (!has_colors() || start_color() != OK) {
    return ColourDepth::Monochrome;
  }
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    return ColourDepth::Sixteen;
  }
  return COLORS >= 8 && COLOR_PAIRS >= 64 ? ColourDepth::Eight : ColourDepth::Monochrome;
}

}  // namespace

ColourPairs::ColourPairs() : depth_(DepthOfTerminal()) {
  const int foregrounds = depth_ == ColourDepth::Sixteen ? 16
                          : depth_ == ColourDepth::Eight ? 8
                                                         : 0;
  for (int foreground = 0; foreground < foregrounds; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const CellLook look{foreground, background};
      if (Of(look) != 0) {
        init_pair(Of(look), static_cast<short>(foreground), static_cast<short>(background));
      }
    }
  }
}

// Sixteen colours: one pair per foreground 0-15 and background 0-7. Eight:
// foreground 0-7, with grey on black in pair 0, the terminal's fixed
// default, and black on black in the pair grey on black would have had.
short ColourPairs::Of(const CellLook& look) const {
  switch (depth_) {
    case ColourDepth::Sixteen:
      return static_cast<short>(1 + look.foreground * 8 + look.background);
    case ColourDepth::Eight: {
      const int pair = look.foreground * 8 + look.background;
      constexpr int kGreyOnBlack = 7 * 8;
      return static_cast<short>(pair == kGreyOnBlack ? 0 : pair == 0 ? kGreyOnBlack : pair);
    }
    case ColourDepth::Monochrome:
      break;
  }
  return 0;
}

}  // namespace platform
