#include "platform/dos/dospath.h"

#include <algorithm>
#include <cstdint>

#include "platform/dos/dosname.h"

namespace platform {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(std::string_view text) {
  return text.size() >= 2 && text[1] == ':';
}

}  // namespace

std::string_view AfterDrive(std::string_view text) {
  return HasDrive(text) ? text.substr(2) : text;
}

DosPath ParseDosPath(std::string_view text) {
  DosPath path;
  if (HasDrive(text)) {
    path.drive = DosUpper(text[0]);
  }
  const auto rest = AfterDrive(text);
  path.absolute = !rest.empty() && IsSeparator(rest.front());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) {
        path.components.push_back(rest.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  return path;
}

std::string DosChildPath(std::string directory, std::string_view name) {
  if (!directory.ends_with('\\')) {
    directory += '\\';
  }
  directory += name;
  return directory;
}

bool HasBadNameCharacter(std::string_view afterDrive) {
  return std::any_of(afterDrive.begin(), afterDrive.end(), [](char c) {
    // Blanks, separators and the bytes the lookup itself takes or refuses pass.
    const bool lookedUp = c == ' ' || IsSeparator(c) || static_cast<std::uint8_t>(c) >= 0x80;
    return !lookedUp && !IsNameCharacter(AsciiUpper(c), NameCharacters::kOpened);
  });
}

}  // namespace platform
