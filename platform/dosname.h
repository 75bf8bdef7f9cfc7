#pragma once

#include <string>
#include <string_view>

namespace platform {

// A CP437 character as DOS shows it in a file name: a-z and the accented
// letters that have a capital in CP437 become upper case. (The program's
// UpperCase of keys knows only a-z: the two differ on purpose.)
char DosUpper(char cp437);

// A CP437 text with DosUpper applied to each character.
std::string DosUpper(std::string_view cp437);

}  // namespace platform
