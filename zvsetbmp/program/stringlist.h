#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvsetbmp {

// An array of texts indexed from Lower to Upper(); never without an element.
struct StringList {
  std::int32_t Lower = 0;
  std::vector<std::string> Elements = std::vector<std::string>(1);

  std::int32_t Upper() const { return Lower + static_cast<std::int32_t>(Elements.size()) - 1; }
  std::string& operator[](std::int32_t i) { return Elements[static_cast<std::size_t>(i - Lower)]; }
  const std::string& operator[](std::int32_t i) const {
    return Elements[static_cast<std::size_t>(i - Lower)];
  }
};

// Makes the list anew with bounds lower and upper, every element empty.
void CreateList(StringList& list, std::int32_t lower, std::int32_t upper);

// Moves the upper bound by n, keeping the texts that stay; new elements are
// empty. "Subscript out of range" when no element would be left.
void ResizeList(StringList& list, std::int32_t n);

}  // namespace zvsetbmp
