#pragma once

#include <span>
#include <string_view>

#include "platform/screen/console.h"

namespace zvsetbmp {

// Prints each line with a line end.
void PrintLines(platform::Console& console, std::span<const std::string_view> lines);

}  // namespace zvsetbmp
