#include "platform/dos/dospath.h"

#include <algorithm>
#include <cstdint>

#include "platform/dos/dosname.h"
#include "platform/dos/shortnames.h"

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

bool WithinDosPathLimit(std::string_view text, std::string_view currentPath, DosEmulator emulator) {
  constexpr std::size_t kDriveLength = 2;  // "C:"
  const auto longest = LongestDosPath(emulator);
  if (AfterDrive(text).size() > longest - kDriveLength) {
    return false;
  }
  const auto path = ParseDosPath(text);
  // Where each name of the whole path ends, counted after the drive.
  std::vector<std::size_t> ends;
  if (!path.absolute) {
    const auto current = ParseDosPath(currentPath).components;
    ends.reserve(current.size() + path.components.size());
    for (const auto name : current) {
      ends.push_back((ends.empty() ? 0 : ends.back()) + 1 + name.size());
    }
  }
  for (const auto component : path.components) {
    if (component == "..") {
      if (!ends.empty()) {
        ends.pop_back();
      }
    } else if (component != ".") {
      const auto name = DosLookupName(component, HighBytesOf(emulator));
      ends.push_back((ends.empty() ? 0 : ends.back()) + 1 +
                     (name ? name->size() : component.size()));
      if (kDriveLength + ends.back() > longest) {
        return false;
      }
    }
  }
  return true;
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
