/*
 * Asks a terminal that is too small to grow, and keeps its old size to decide at the end whether
 * to ask for it back.
 */
#include "platform/terminal/sizerequest.h"

#include "platform/screen/console.h"

namespace platform {

namespace {

constexpr TerminalSize kScreenSize{kScreenRows, kScreenColumns};

std::string RequestFor(TerminalSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

}  // namespace

std::string SizeRequest::Ask(TerminalSize size) {
  if (size.rows >= kScreenRows && size.columns >= kScreenColumns) {
    return {};
  }
  own_ = size;
  return RequestFor(kScreenSize);
}

SizeRequest::Ending SizeRequest::GiveBack(TerminalSize size) const {
  // Any size but the one asked for is left alone: the terminal did not take it, or was resized
  // since.
  if (own_.rows == 0 || size != kScreenSize) {
    return {size, {}};
  }
  return {own_, RequestFor(own_)};
}

}  // namespace platform
