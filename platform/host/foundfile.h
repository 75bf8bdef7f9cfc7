#pragma once

#include <memory>
#include <string>

#include "platform/host/hostidentity.h"

namespace platform {

// A directory as a walk found it: the host names that lead to it from its
// drive's root, joined by "/" (empty at the root), and which host directory
// it was.
struct FoundDirectory {
  std::string belowRoot;
  HostIdentity identity;
};

// A file a walk listed: the directory it found it in, shared by every file
// listed there, and its host name in it. No directory: none was found.
struct FoundFile {
  std::shared_ptr<const FoundDirectory> directory;
  std::string hostName;
  bool operator==(const FoundFile&) const = default;
};

}  // namespace platform
