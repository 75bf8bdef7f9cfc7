#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

namespace platform {

// Which host file or directory an open descriptor stands for.
struct HostIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const HostIdentity&) const = default;
};

// The identity of fd; nothing, with errno set, when the host cannot tell.
inline std::optional<HostIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return std::nullopt;
  }
  return HostIdentity{info.st_dev, info.st_ino};
}

}  // namespace platform
