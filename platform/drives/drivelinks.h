#pragma once

#include <string>
#include <string_view>

#include "platform/system/uniquefd.h"

namespace platform {

// A drive's root as the run holds it: its descriptor (-1 when it could not
// be opened) and the host path it was opened by.
struct DriveRoot {
  int fd = -1;
  std::string_view hostPath;
};

// The file a name stands for: the directory it is in and its name there,
// which is no symbolic link (it may not exist yet).
struct LinkEnd {
  UniqueFd directory;
  std::string name;
};

// Follows name in directoryFd, and every symbolic link on the way to the
// file it stands for, one step at a time below the drive's held root,
// never out of it: ".." at the root, and an absolute link that does not
// name a place under the drive's host path, are refused (EXDEV). A name that
// is no link ends where it is. Returns 0 or the errno of the failure (ELOOP
// after 40 links; EISDIR for a link that names a directory).
int FollowLinks(const DriveRoot& root, int directoryFd, const std::string& name, LinkEnd& end);

// Opens, as directory, the directory that host names joined by "/" lead to
// from the drive's held root (none: the root itself), one name at a time,
// never through a symbolic link; "." and ".." are refused (EXDEV). Returns
// 0 or the errno of the failure.
int OpenBelowRoot(const DriveRoot& root, std::string_view names, UniqueFd& directory);

}  // namespace platform
