#include "platform/terminal/sizenotice.h"

#include <algorithm>
#include <sstream>

#include "platform/screen/console.h"

namespace platform {

std::vector<std::string> SizeNotice(int columns, int rows) {
  const std::string text = "zvsetbmp needs a terminal of at least " +
                           std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows) +
                           "; this one is " + std::to_string(columns) + "x" + std::to_string(rows) +
                           ". Make it larger, or press Ctrl-C to leave.";
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines(1);
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) {
      lines.emplace_back();
    }
    if (!lines.back().empty()) {
      lines.back() += ' ';
    }
    lines.back() += word;
    // A word wider than the terminal is cut into lines of its width.
    while (lines.back().size() > width) {
      std::string rest = lines.back().substr(width);
      lines.back().resize(width);
      lines.push_back(std::move(rest));
    }
  }
  return lines;
}

}  // namespace platform
