#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text from outside the program (a host's file name) as it may be written
// to the terminal among its own sequences: UTF-8 with every control
// character (C0, DEL, C1) made a blank and every byte that is no UTF-8 made
// U+FFFD, so that nothing in it acts on the terminal.
std::string PrintableText(std::string_view text);

// Whether PrintableText would leave text as it is.
bool IsPrintableText(std::string_view text);

}  // namespace platform
