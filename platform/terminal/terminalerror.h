#pragma once

#include <stdexcept>

namespace platform {

// The terminal could not be taken over (an unknown TERM, for instance).
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
