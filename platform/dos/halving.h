#pragma once

#include <cstddef>
#include <optional>

namespace platform {

// Halves positions 0 to count-1 as DOSBox halves a sorted list of names,
// with compare(i) telling on which side of position i the key lies: the
// position where it gives 0. Among equal names, the one met is the one
// DOSBox meets.
template <typename Compare>
std::optional<std::size_t> HalveAsDosbox(std::size_t count, Compare compare) {
  std::ptrdiff_t low = 0;
  std::ptrdiff_t high = static_cast<std::ptrdiff_t>(count) - 1;
  while (low <= high) {
    const auto middle = (low + high) / 2;
    const int result = compare(static_cast<std::size_t>(middle));
    if (result > 0) {
      low = middle + 1;
    } else if (result < 0) {
      high = middle - 1;
    } else {
      return static_cast<std::size_t>(middle);
    }
  }
  return std::nullopt;
}

}  // namespace platform
