#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/hostdir.h"
#include "platform/uniquefd.h"

namespace platform {

// One directory of a drive's current path, with what has been read of it:
// an open descriptor and the listing, both dropped when they may be stale.
struct DirectoryLevel {
  std::string dosName;  // empty at the root
  std::string hostPath;
  UniqueFd fd;
  std::shared_ptr<const DirListing> listing;

  DirectoryLevel Uncached() const { return DirectoryLevel{dosName, hostPath, {}, {}}; }
  // The NUL-terminated host name of length characters that ends hostPath.
  const char* HostName(std::size_t length) const {
    return hostPath.c_str() + (hostPath.size() - length);
  }
};

}  // namespace platform
