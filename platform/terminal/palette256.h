#pragma once

#include <cstdint>

#include "platform/screen/beside.h"

namespace platform {

// The nearest colour of the 6x6x6 cube and the grey ramp of the 256-colour
// palette (16 to 255; 0 to 15 differ from terminal to terminal).
std::uint8_t NearestOf256(Rgb colour);

}  // namespace platform
