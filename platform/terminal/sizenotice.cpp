/*
 * Words the notice from the size needed and the size found, then wraps it to the terminal's width.
 */
#include "platform/terminal/sizenotice.h"

#include <algorithm>

#include "platform/screen/console.h"
#include "platform/screen/wordwrap.h"

namespace platform {

std::vector<std::string> SizeNotice(int columns, int rows) {
  const std::string text = "zvsetbmp needs a terminal of at least " +
                           std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows) +
                           "; this one is " + std::to_string(columns) + "x" + std::to_string(rows) +
                           ". Make it larger, or press Ctrl-C to leave.";
  // The width is at least 1, since a negative one would turn into a huge std::size_t.
  return WrapWords(text, static_cast<std::size_t>(std::max(columns, 1)), LongWords::Break);
}

}  // namespace platform
