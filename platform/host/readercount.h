#pragma once

#include <algorithm>

namespace platform {

// How many of at most most readers a walk starts, with processors to run on
// and others threads of other programs ready to run: all of them on an idle
// machine, one fewer for every two others, never fewer than half. On a busy
// machine readers that wait their turn for a processor hold up the walk that
// waits for them; a half share of the machine keeps the walk fed.
inline unsigned ReadersForLoad(unsigned most, unsigned processors, unsigned others) {
  const unsigned busy = std::min(others, processors) / 2;
  const unsigned fewest = std::max(1U, (most + 1) / 2);
  return most == 0 ? 0 : std::max(fewest, most - std::min(most, busy));
}

}  // namespace platform
