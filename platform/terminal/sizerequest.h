#pragma once

#include <string>

namespace platform {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

// Asks a terminal smaller than the screen to become 80x25, with xterm's
// window-size request, which most terminal emulators honour, and at the end
// asks it to take its own size again.
class SizeRequest {
 public:
  // The request for a terminal of the given size at start; empty when it is
  // large enough.
  std::string Ask(TerminalSize size);

  // What the terminal is left at, from the given size at the end: its own
  // size, when it was asked to grow and took the size asked for (not one the
  // user chose), and the request that gives it back.
  struct Ending {
    TerminalSize size;
    std::string request;
  };
  Ending GiveBack(TerminalSize size) const;

 private:
  TerminalSize own_;  // rows 0: it was not asked
};

}  // namespace platform
