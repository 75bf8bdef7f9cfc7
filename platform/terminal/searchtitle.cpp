/*
 * Turns a change of the search line into title sequences, remembering the line last shown.
 */
#include "platform/terminal/searchtitle.h"

#include "platform/terminal/printabletext.h"

namespace platform {

namespace {

constexpr const char* kPushTitle = "\x1b[22;0t";
constexpr const char* kPopTitle = "\x1b[23;0t";

}  // namespace

std::string SearchTitle::Update(const std::optional<std::string>& line) {
  if (line == shown_) {
    return {};
  }
  std::string text;
  if (line) {
    // Pushing only when no line was shown keeps the stacked title the terminal's own, not an
    // earlier search line.
    text =
        (shown_ ? "" : kPushTitle) + std::string("\x1b]2;zvsetbmp ") + PrintableText(*line) + "\a";
  } else {
    text = kPopTitle;
  }
  shown_ = line;
  return text;
}

}  // namespace platform
