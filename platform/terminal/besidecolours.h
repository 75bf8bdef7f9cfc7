#pragma once

#include <cstdint>

#include "platform/screen/beside.h"

namespace platform {

// How the panel beside the screen shows a picture: not at all, in the
// nearest of a terminal's 256 colours, or in 24-bit colour.
enum class BesideColours { None, Palette256, TrueColour };

// 24-bit colour where COLORTERM says "truecolor" or "24bit", else 256
// colours where the terminal has them; no picture without UTF-8 (no half
// blocks). colorterm may be null.
BesideColours ChooseBesideColours(const char* colorterm, int terminalColours, bool utf8);

// The nearest colour of the 6x6x6 cube and the grey ramp of the 256-colour
// palette (16 to 255; 0 to 15 differ from terminal to terminal).
std::uint8_t NearestOf256(Rgb colour);

}  // namespace platform
