#pragma once

#include <string_view>

namespace platform {

// Writes all of text to the terminal at fd; where the terminal is gone,
// nothing more can be shown and the rest is dropped.
void WriteAll(int fd, std::string_view text);

}  // namespace platform
