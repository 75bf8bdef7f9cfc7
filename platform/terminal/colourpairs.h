#pragma once

#include "platform/terminal/celllook.h"

namespace platform {

// The colour pairs curses draws cells in: one for each look the terminal's
// colours give, set up when they are started.
class ColourPairs {
 public:
  // Starts the colours of the terminal that curses holds; none where
  // NO_COLOR asks for none.
  ColourPairs();

  ColourDepth Depth() const { return depth_; }
  // The pair that shows a look.
  short Of(const CellLook& look) const;

 private:
  ColourDepth depth_ = ColourDepth::Monochrome;
};

}  // namespace platform
