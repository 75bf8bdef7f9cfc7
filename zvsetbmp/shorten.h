#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zvsetbmp {

// A path shown in at most width columns: as it stands when it fits, else its
// first three characters (the drive and root, "C:\"), "..." and as much of
// its end as fits, so that the file name stays visible.
inline std::string ShortenPath(std::string_view path, std::size_t width) {
  if (path.size() <= width) {
    return std::string(path);
  }
  constexpr std::size_t kHead = 3;
  constexpr std::string_view kEllipsis = "...";
  std::string shown(path.substr(0, kHead));
  shown += kEllipsis;
  shown += path.substr(path.size() - (width - kHead - kEllipsis.size()));
  return shown;
}

}  // namespace zvsetbmp
