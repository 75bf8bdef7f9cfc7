/*
 * Fills lines greedily with whole words, counting UTF-8 characters rather than bytes; a run of
 * blanks becomes one space, and text of blanks alone gives no lines.
 */
#include "platform/screen/wordwrap.h"

#include <algorithm>

#include "platform/dos/utf8.h"

namespace platform {

std::vector<std::string> WrapWords(std::string_view text, std::size_t width, LongWords longWords) {
  if (longWords == LongWords::Break) {
    // At width 0 the breaking loop below would take nothing off rest and never end.
    width = std::max<std::size_t>(width, 1);
  }
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
    const std::size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
    const std::string_view word = text.substr(start, end - start);
    start = text.find_first_not_of(kBlanks, end);
    // The 1 is the joining space: "ab" and "cde" need 2 + 1 + 3 = 6.
    if (!line.empty() && Utf8Characters(line) + 1 + Utf8Characters(word) <= width) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) {
      lines.push_back(std::move(line));
    }
    line = Utf8Head(word, width);
    std::string_view rest = word.substr(line.size());
    // At width 4 "abcdefghij" gives the lines "abcd" and "efgh"; "ij" stays open, so a one-letter
    // word can still join it.
    while (longWords == LongWords::Break && !rest.empty()) {
      lines.push_back(std::move(line));
      line = Utf8Head(rest, width);
      rest.remove_prefix(line.size());
    }
  }
  if (!line.empty()) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace platform
