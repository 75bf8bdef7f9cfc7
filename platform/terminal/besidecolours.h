#pragma once

#include <string>

#include "platform/terminal/celllook.h"

namespace platform {

// How the panel beside the screen shows a picture: not at all, in the
// nearest of a terminal's 256 colours, or in 24-bit colour.
enum class BesideColours { None, Palette256, TrueColour };

// As the terminal's colours allow; no picture without UTF-8 (no half
// blocks).
BesideColours ChooseBesideColours(ColourDepth depth, bool utf8);

// Why the panel shows no picture on such a terminal, in one line; empty
// where it shows one.
std::string WhyNoPicture(ColourDepth depth, bool utf8);

}  // namespace platform
