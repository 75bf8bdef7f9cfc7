#pragma once

#include <string>

#include "platform/screen/console.h"

namespace platform {

// The colours a terminal has: none (a monochrome one), the 8 basic ones, or
// 16 with the bright ones.
enum class ColourDepth { Monochrome, Eight, Sixteen };

// How a cell looks on a terminal of a colour depth: foreground as an ANSI
// colour 0-15 (8-15 the bright ones) and background 0-7, both -1 on a
// monochrome terminal. Bold stands for a bright foreground where the
// terminal has no bright colours, reverse for a background where it has no
// colours at all.
struct CellLook {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  bool operator==(const CellLook&) const = default;
};

CellLook LookOf(const Cell& cell, ColourDepth depth);

// The SGR sequence that gives a look, starting from the terminal's defaults.
std::string SgrFor(const CellLook& look);

}  // namespace platform
