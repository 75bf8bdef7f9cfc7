#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zvsetbmp {

// A path shown in at most width columns: as it stands when it fits, else its
// drive, root and first directory, "..." and as many of its last names as fit
// (C:\FIRST\...\LAST\FILE.BMP), so that the file name stays visible and paths
// that part near the root stay apart. A path without a first directory, or
// whose last name alone does not fit, keeps only the drive and root, "..." and
// as much of its end as fits.
inline std::string ShortenPath(std::string_view path, std::size_t width) {
  if (path.size() <= width) {
    return std::string(path);
  }
  constexpr std::size_t kRoot = 3;
  constexpr std::string_view kEllipsis = "...";
  const auto firstEnd = path.find('\\', kRoot);
  if (firstEnd != std::string_view::npos && firstEnd + 1 + kEllipsis.size() + 1 < width) {
    const auto room = width - (firstEnd + 1) - kEllipsis.size() - 1;
    const auto tail = path.find('\\', path.size() - room - 1);
    if (tail != std::string_view::npos) {
      return std::string(path.substr(0, firstEnd + 1)) + std::string(kEllipsis) +
             std::string(path.substr(tail));
    }
  }
  std::string shown(path.substr(0, kRoot));
  shown += kEllipsis;
  shown += path.substr(path.size() - (width - kRoot - kEllipsis.size()));
  return shown;
}

}  // namespace zvsetbmp
