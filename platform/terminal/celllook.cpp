#include "platform/terminal/celllook.h"

#include "platform/terminal/terminalcells.h"

namespace platform {

CellLook LookOf(const Cell& cell, ColourDepth depth) {
  CellLook look;
  look.blink = cell.blink;
  const bool bright = cell.foreground >= 8;
  switch (depth) {
    case ColourDepth::Sixteen:
      look.foreground = AnsiColour(cell.foreground) + (bright ? 8 : 0);
      look.background = AnsiColour(cell.background);
      break;
    case ColourDepth::Eight:
      look.foreground = AnsiColour(cell.foreground);
      look.background = AnsiColour(cell.background);
      look.bold = bright;
      break;
    case ColourDepth::Monochrome:
      look.bold = bright;
      look.reverse = cell.background != 0;
      break;
  }
  return look;
}

std::string SgrFor(const CellLook& look) {
  std::string sgr = "\x1b[0";
  if (look.bold) {
    sgr += ";1";
  }
  if (look.reverse) {
    sgr += ";7";
  }
  if (look.foreground >= 0) {
    const int base = look.foreground >= 8 ? 90 : 30;
    sgr += ";" + std::to_string(base + (look.foreground & 7));
  }
  if (look.background >= 0) {
    sgr += ";" + std::to_string(40 + look.background);
  }
  if (look.blink) {
    sgr += ";5";
  }
  return sgr + "m";
}

}  // namespace platform
