#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/hostidentity.h"

namespace platform {

class DirListing;
class HostDirectory;

// One directory of a drive's current path: its names, and what has been
// read of it (its host directory, which holds its descriptor, and its
// listing), dropped when it may be stale.
struct DirectoryLevel {
  std::string dosName{};                  // empty at the root
  std::string hostName{};                 // the drive's host directory at the root
  std::shared_ptr<HostDirectory> host{};  // none until it is opened again
  // The listing the walk has had of host, kept here so that it need not ask
  // again.
  std::shared_ptr<const DirListing> listing{};
  // Set when its descriptor was closed to keep within the process's limit:
  // a directory reached again through ".." must be this one.
  std::optional<HostIdentity> closedAs{};
  std::size_t pathTextEnd = 0;  // see DosDrive::pathText
  bool searched = false;        // its subdirectories are being read ahead

  DirectoryLevel Uncached() const {
    return DirectoryLevel{.dosName = dosName, .hostName = hostName, .pathTextEnd = pathTextEnd};
  }
};

}  // namespace platform
