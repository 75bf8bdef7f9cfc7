#pragma once

#include <cstdint>

#include "platform/screen/beside.h"

namespace platform {

// The colour of the 6x6x6 cube and the grey ramp of the 256-colour palette
// (16 to 255; 0 to 15 differ from terminal to terminal) that looks nearest,
// by the distance of the two in CIE L*a*b*.
std::uint8_t NearestOf256(Rgb colour);

// A picture's pixel at (x, y) in the 256 colours: the nearest where it is
// as good as exact, else ordered (4x4 Bayer) dithering between the steps
// around it (of the grey ramp for a grey, else of the cube), so that
// gradients and colours between the palette's steps come out right on
// average, in their hue, instead of in bands or in grey.
std::uint8_t DitheredOf256(Rgb colour, int x, int y);

}  // namespace platform
