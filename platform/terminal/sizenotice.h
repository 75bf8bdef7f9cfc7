#pragma once

#include <string>
#include <vector>

namespace platform {

// What a terminal too small for the screen shows: the size needed, the size
// it has and how to leave, in lines no wider than the terminal.
std::vector<std::string> SizeNotice(int columns, int rows);

}  // namespace platform
