#include "platform/terminal/searchtitle.h"

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kPushTitle = "\x1b[22;0t";
constexpr const char* kPopTitle = "\x1b[23;0t";

// A control character would end the title sequence early.
std::string Printable(std::string text) {
  std::replace_if(
      text.begin(), text.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
  return text;
}

}  // namespace

std::string SearchTitle::Update(const std::optional<std::string>& line) {
  if (line == shown_) {
    return {};
  }
  std::string text;
  if (line) {
    text = (shown_ ? "" : kPushTitle) + std::string("\x1b]2;zvsetbmp ") + Printable(*line) + "\a";
  } else {
    text = kPopTitle;
  }
  shown_ = line;
  return text;
}

}  // namespace platform
