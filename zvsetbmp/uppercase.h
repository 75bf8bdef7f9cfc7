#pragma once

#include <string>
#include <string_view>

namespace zvsetbmp {

// The key or text with the letters a to z made A to Z; every other
// character, extended scan codes included, stays as it is.
inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace zvsetbmp
