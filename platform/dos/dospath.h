#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dosemulator.h"

namespace platform {

// A DOS path taken apart: "C:\WINDOWS\SYSTEM", "C:..", "\X", "..\Y".
struct DosPath {
  std::optional<char> drive;                 // the character before the colon, upper case
  bool absolute = false;                     // the path after the drive begins with a backslash
  std::vector<std::string_view> components;  // in order; "." and ".." as given
};

// Whether DOS, as emulator runs it, reaches what text names: its part after
// the drive is at most LongestDosPath(emulator) less the drive's two
// characters (79 in DOSBox 0.74-3, which holds 79 characters after the
// drive's name: DOS_PATHLENGTH, 80, with the NUL after them), and the whole
// path it stands for, completed from currentPath (the drive's current
// directory after its name, "\\WINDOWS", empty at its root) with each name
// cut as DOS looks it up, keeps to LongestDosPath(emulator) at every step.
bool WithinDosPathLimit(std::string_view text, std::string_view currentPath, DosEmulator emulator);

// The length of the whole path of an entry of nameLength characters in a
// directory whose whole path has directoryLength ("C:\\" or "C:\\WINDOWS").
constexpr std::size_t DosChildPathLength(std::size_t directoryLength, std::size_t nameLength) {
  constexpr std::size_t kRootLength = 3;
  return directoryLength + (directoryLength == kRootLength ? 0 : 1) + nameLength;
}

// Splits text at backslashes (or slashes); empty components are dropped.
// The components view text.
DosPath ParseDosPath(std::string_view text);

// name in directory, one backslash between them also when directory is a
// root ("C:\\" and "X" give "C:\\X"); AppendDosName makes directory that path.
std::string DosChildPath(std::string_view directory, std::string_view name);
void AppendDosName(std::string& directory, std::string_view name);

// The text after the drive ("C:FOO" gives "FOO").
std::string_view AfterDrive(std::string_view text);

// Whether a file name (after its drive) holds a character DOS refuses in
// one: a wildcard, a control character, DEL, a double quote or one of
// + , : ; < = > [ ] |.
bool HasBadNameCharacter(std::string_view afterDrive);

}  // namespace platform
