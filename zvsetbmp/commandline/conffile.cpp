/*
 * Reads a whole host file into a string under a size limit and turns each failure into a
 * DriveTableError that starts with the path. ReadConfigurationFile is the same reading with the
 * limit and message for a DOSBox configuration.
 */
#include "zvsetbmp/commandline/conffile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/uniquefd.h"
#include "zvsetbmp/commandline/drivetable.h"

namespace zvsetbmp {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw DriveTableError(path + ": " + reason);
}

// A file that cannot be read, in the system's words.
[[noreturn]] void RefuseUnreadable(const std::string& path, int error) {
  Refuse(path, std::string("cannot be read: ") + std::strerror(error));
}

}  // namespace

std::string ReadHostTextFile(const std::string& path, std::size_t largest,
                             const std::string& tooLarge) {
  const platform::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd) {
    RefuseUnreadable(path, errno);
  }
  struct stat info {};
  // Opening a directory for reading succeeds, so it is recognised here and reported as EISDIR.
  if (fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
    RefuseUnreadable(path, EISDIR);
  }
  // One byte more than allowed: if it gets filled, the file is too large. This also works for
  // pipes and devices, whose size fstat does not tell.
  std::string text(largest + 1, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t count = read(fd.Get(), text.data() + filled, text.size() - filled);
    // A signal interrupted the read before any data came, so it is tried again.
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      RefuseUnreadable(path, errno);
    }
    if (count == 0) {
      break;
    }
    filled += static_cast<std::size_t>(count);
  }
  if (filled > largest) {
    Refuse(path, tooLarge);
  }
  text.resize(filled);
  return text;
}

std::string ReadConfigurationFile(const std::string& path) {
  return ReadHostTextFile(path, kLargestConfiguration,
                          "is larger than 1 MiB, more than a DOSBox configuration holds");
}

}  // namespace zvsetbmp
