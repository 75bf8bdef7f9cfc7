#pragma once

#include <optional>
#include <string>

namespace platform {

// The search line in the terminal's title (xterm's title sequence), for a
// terminal with no room for it beside the screen. The title the terminal
// had is pushed on its title stack when the line first shows there and
// popped when it goes.
class SearchTitle {
 public:
  // The text that makes the title show the line, or give the title back
  // for none; empty when the title already shows what it should.
  std::string Update(const std::optional<std::string>& line);

 private:
  std::optional<std::string> shown_;
};

}  // namespace platform
