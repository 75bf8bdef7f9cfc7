/*
 * Sends a text to a descriptor in as many writes as it takes, retrying interrupted ones and giving
 * up silently on other failures.
 */
#include "platform/terminal/terminalwrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

void WriteAll(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0 && errno != EINTR) {
      return;
    }
    written += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

}  // namespace platform
