#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/dos/dosname.h"

namespace zvsetbmp {

// The key or text with the letters a to z made A to Z; every other
// character, extended scan codes included, stays as it is. This differs on
// purpose from DosUpper, which DOS applies to file names and which also gives
// CP437's accented letters their capitals: keys are read by a to z alone.
inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), platform::AsciiUpper);
  return upper;
}

}  // namespace zvsetbmp
