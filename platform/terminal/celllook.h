#pragma once

#include <string>

#include "platform/screen/beside.h"
#include "platform/screen/console.h"

namespace platform {

// The colours a terminal has: none (a monochrome one), the 8 basic ones, 16
// with the bright ones, the 256-colour palette, or any in 24 bits.
enum class ColourDepth { Monochrome, Eight, Sixteen, Palette256, TrueColour };

// The colour VGA shows for a DOS colour 0-15.
Rgb VgaColour(int dosColour);

// How a cell looks on a terminal of a colour depth. Foreground and
// background: with 8 or 16 colours an ANSI colour (0-15, 8-15 the bright
// ones; backgrounds 0-7), with 256 a palette entry, in 24-bit colour
// 0xRRGGBB; -1 on a monochrome terminal. Bold stands for a bright
// foreground where the terminal has no bright colours, reverse for a
// background where it has no colours at all.
struct CellLook {
  ColourDepth depth = ColourDepth::Monochrome;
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
