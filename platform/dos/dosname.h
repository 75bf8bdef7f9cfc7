#pragma once

#include <string>
#include <string_view>

namespace platform {

// A CP437 character as DOS shows it in a file name: a-z and the accented
// letters that have a capital in CP437 become upper case. (AsciiUpper,
// below, knows only a-z: the two differ on purpose.)
char DosUpper(char cp437);

// A CP437 text with DosUpper applied to each character.
std::string DosUpper(std::string_view cp437);

// A character with a to z made A to Z and every other byte as it is: how
// DOSBox upper-cases host names, and how keys and drive letters are read.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace platform
