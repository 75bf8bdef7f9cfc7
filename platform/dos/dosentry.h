#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Directory entry attribute bits.
inline constexpr std::uint8_t kAttrReadOnly = 1;
inline constexpr std::uint8_t kAttrHidden = 2;
inline constexpr std::uint8_t kAttrSystem = 4;
inline constexpr std::uint8_t kAttrDirectory = 16;
inline constexpr std::uint8_t kAttrArchive = 32;

// One entry of a directory search. The name (CP437, upper case) and the
// host's own name for it stay valid until the next FindFirst or FindNext.
struct DirEntry {
  std::uint8_t attribute = 0;
  std::string_view name;
  std::string_view hostName;
};

// Whether a name is "." or "..", the entries for a directory and its parent.
inline bool IsDotOrDotDot(std::string_view name) {
  return name == "." || name == "..";
}

}  // namespace platform
