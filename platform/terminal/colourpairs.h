#pragma once

#include "platform/screen/console.h"
#include "platform/terminal/celllook.h"

namespace platform {

// The colours curses can draw in on the terminal it holds, from its
// terminfo; starts them.
ColourDepth CursesColourDepth();

// The colour pairs curses draws cells in: one for each look the colours
// give, set up when they are made.
class ColourPairs {
 public:
  // depth: at most what CursesColourDepth gave.
  explicit ColourPairs(ColourDepth depth);

  ColourDepth Depth() const { return depth_; }
  // The pair that shows a cell's colours.
  short Of(const Cell& cell) const;

 private:
  ColourDepth depth_;
};

}  // namespace platform
