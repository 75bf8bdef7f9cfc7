#include "platform/dos/dospath.h"

#include <algorithm>
#include <array>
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

// Whether a path after its drive begins with a backslash (or slash).
bool IsAbsolute(std::string_view afterDrive) {
  return !afterDrive.empty() && IsSeparator(afterDrive.front());
}

// Calls take with each name of a path after its drive, in order, empty
// names dropped, while it returns true; whether it did for all.
template <typename Take>
bool EachName(std::string_view afterDrive, Take take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= afterDrive.size(); ++i) {
    if (i == afterDrive.size() || IsSeparator(afterDrive[i])) {
      if (i > start && !take(afterDrive.substr(start, i - start))) {
        return false;
      }
      start = i + 1;
    }
  }
  return true;
}

// Takes the last name (and the separators after it) off path; the name.
std::string_view DropLastName(std::string_view& path) {
  while (!path.empty() && IsSeparator(path.back())) {
    path.remove_suffix(1);
  }
  const auto separator = path.find_last_of("\\/");
  const auto start = separator == std::string_view::npos ? 0 : separator + 1;
  const auto name = path.substr(start);
  path = path.substr(0, start);
  return name;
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
  path.absolute = IsAbsolute(rest);
  EachName(rest, [&](std::string_view name) {
    path.components.push_back(name);
    return true;
  });
  return path;
}

bool WithinDosPathLimit(std::string_view text, std::string_view currentPath, DosEmulator emulator) {
  constexpr std::size_t kDriveLength = 2;  // "C:"
  // DOSBox-X takes the longest paths; a path of n characters has at most
  // (n + 1) / 2 names.
  constexpr std::size_t kMostNames = (LongestDosPath(DosEmulator::kDosboxX) - kDriveLength + 1) / 2;
  const auto longest = LongestDosPath(emulator);
  const auto rest = AfterDrive(text);
  if (rest.size() > longest - kDriveLength) {
    return false;
  }
  // A name DOS looks up is never longer than typed, so the whole path is
  // at most the current path and text joined: nothing to count when that fits.
  std::string_view kept = IsAbsolute(rest) ? std::string_view() : currentPath;
  if (kDriveLength + (kept.size() + 1) + (rest.size() + 1) <= longest) {
    return true;
  }
  // What is kept of the current path, its length as its names count, and
  // where each of text's names kept after it ends, counted after the drive.
  std::size_t keptLength = 0;
  EachName(kept, [&](std::string_view name) {
    keptLength += 1 + name.size();
    return true;
  });
  std::array<std::size_t, kMostNames> ends;
  std::size_t count = 0;
  const auto highBytes = HighBytesOf(emulator);
  return EachName(rest, [&](std::string_view component) {
    if (component == "..") {
      if (count > 0) {
        --count;
      } else if (keptLength > 0) {
        keptLength -= 1 + DropLastName(kept).size();
      }
    } else if (component != ".") {
      const auto name = DosLookupName(component, highBytes);
      ends[count] = (count == 0 ? keptLength : ends[count - 1]) + 1 +
                    (name ? name->size() : component.size());
      if (kDriveLength + ends[count++] > longest) {
        return false;
      }
    }
    return true;
  });
}

void AppendDosName(std::string& directory, std::string_view name) {
  if (!directory.ends_with('\\')) {
    directory += '\\';
  }
  directory += name;
}

std::string DosChildPath(std::string_view directory, std::string_view name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path += directory;
  AppendDosName(path, name);
  return path;
}

bool HasBadNameCharacter(std::string_view afterDrive) {
  return std::any_of(afterDrive.begin(), afterDrive.end(), [](char c) {
    // Blanks, separators and the bytes the lookup itself takes or refuses pass.
    const bool lookedUp = c == ' ' || IsSeparator(c) || static_cast<std::uint8_t>(c) >= 0x80;
    return !lookedUp && !IsNameCharacter(AsciiUpper(c), NameCharacters::kOpened);
  });
}

}  // namespace platform
