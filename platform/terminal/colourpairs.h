#pragma once

#include "platform/screen/console.h"
#include "platform/terminal/celllook.h"

namespace platform {

// NO_COLOR set to any text but the empty one asks for no colours: the
// terminal is then taken as a monochrome one.
bool NoColourAsked();

// The colours curses can draw in on the terminal it holds, from its
// terminfo (none where NO_COLOR asks for none); starts them.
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
