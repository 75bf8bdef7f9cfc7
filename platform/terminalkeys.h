#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The DOS key for what curses' get_wch gave: a key code (isKeyCode) or a
// character (a Unicode code point). Empty for keys the program has no use for.
std::string DosKeyFor(std::uint32_t value, bool isKeyCode);

}  // namespace platform
