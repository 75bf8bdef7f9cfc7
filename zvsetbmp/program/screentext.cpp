#include "zvsetbmp/program/screentext.h"

namespace zvsetbmp {

void PrintLines(platform::Console& console, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    console.PrintLine(line);
  }
}

}  // namespace zvsetbmp
