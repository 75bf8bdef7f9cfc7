/*
 * Turns a DOS cell into what a terminal of a given colour depth can show, then into the escape
 * sequence that sets it. LookOf reduces the cell to a CellLook whose colour numbers mean different
 * things at each depth, and SgrFor reads them back by the depth stored in the look. Equal looks
 * therefore give the same sequence.
 */
#include "platform/terminal/celllook.h"

#include <array>

#include "platform/terminal/palette256.h"
#include "platform/terminal/terminalcells.h"

namespace platform {

namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Red goes in the top byte: AA 55 00 becomes 0xAA5500, which ColourParameters splits again.
int Packed(Rgb colour) {
  return colour.red << 16 | colour.green << 8 | colour.blue;
}

// "38;…" or "48;…" for a colour of a look.
std::string ColourParameters(ColourDepth depth, int colour, bool foreground) {
  switch (depth) {
    case ColourDepth::TrueColour:
      return (foreground ? "38;2;" : "48;2;") + std::to_string(colour >> 16 & 0xFF) + ";" +
             std::to_string(colour >> 8 & 0xFF) + ";" + std::to_string(colour & 0xFF);
    case ColourDepth::Palette256:
      return (foreground ? "38;5;" : "48;5;") + std::to_string(colour);
    default:
      // Bright foregrounds have codes of their own from 90: colour 9 gives 90 + 1 = 91, colour 1
      // gives 31. Backgrounds have no bright form here, so 40 + colour ends at 47.
      if (foreground) {
        return std::to_string((colour >= 8 ? 90 : 30) + (colour & 7));
      }
      return std::to_string(40 + colour);
  }
}

}  // namespace

Rgb VgaColour(int dosColour) {
  // The mask keeps the index inside the table: 16 reads entry 0.
  return kVga[static_cast<std::size_t>(dosColour & 15)];
}

CellLook LookOf(const Cell& cell, ColourDepth depth) {
  CellLook look;
  look.depth = depth;
  look.blink = cell.blink;
  const bool bright = cell.foreground >= 8;
  switch (depth) {
    case ColourDepth::TrueColour:
      look.foreground = Packed(VgaColour(cell.foreground));
      look.background = Packed(VgaColour(cell.background & 7));
      break;
    case ColourDepth::Palette256:
      look.foreground = NearestOf256(VgaColour(cell.foreground));
      look.background = NearestOf256(VgaColour(cell.background & 7));
      break;
    case ColourDepth::Sixteen:
      look.foreground = AnsiColour(cell.foreground) + (bright ? 8 : 0);
      look.background = AnsiColour(cell.background);
      break;
    case ColourDepth::Eight:
      look.foreground = AnsiColour(cell.foreground);
      look.background = AnsiColour(cell.background);
      look.bold = bright;
      break;
    // The colours stay at -1, so SgrFor writes none; a background other than black shows as
    // reverse.
    case ColourDepth::Monochrome:
      look.bold = bright;
      look.reverse = cell.background != 0;
      break;
  }
  return look;
}

std::string SgrFor(const CellLook& look) {
  // The leading 0 resets first, so bold, reverse or blink from an earlier look cannot linger and
  // only what is set needs writing.
  std::string sgr = "\x1b[0";
  if (look.bold) {
    sgr += ";1";
  }
  if (look.reverse) {
    sgr += ";7";
  }
  if (look.foreground >= 0) {
    sgr += ";" + ColourParameters(look.depth, look.foreground, true);
  }
  if (look.background >= 0) {
    sgr += ";" + ColourParameters(look.depth, look.background, false);
  }
  if (look.blink) {
    sgr += ";5";
  }
  return sgr + "m";
}

}  // namespace platform
