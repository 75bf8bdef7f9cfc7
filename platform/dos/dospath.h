#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A DOS path taken apart: "C:\WINDOWS\SYSTEM", "C:..", "\X", "..\Y".
struct DosPath {
  std::optional<char> drive;                 // the character before the colon, upper case
  bool absolute = false;                     // the path after the drive begins with a backslash
  std::vector<std::string_view> components;  // in order; "." and ".." as given
};

// Splits text at backslashes (or slashes); empty components are dropped.
// The components view text.
DosPath ParseDosPath(std::string_view text);

// name in directory, one backslash between them also when directory is a
// root ("C:\\" and "X" give "C:\\X").
std::string DosChildPath(std::string directory, std::string_view name);

// The text after the drive ("C:FOO" gives "FOO").
std::string_view AfterDrive(std::string_view text);

// Whether a file name (after its drive) holds a character DOS refuses in
// one: a wildcard, a control character, DEL, a double quote or one of
// + , : ; < = > [ ] |.
bool HasBadNameCharacter(std::string_view afterDrive);

}  // namespace platform
