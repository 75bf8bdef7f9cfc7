#pragma once

#include "platform/dos/doserror.h"

namespace platform {

// What a failed host call was doing, which decides its DOS error.
enum class HostOperation {
  kEnterDirectory,  // opening or reading a directory on the way
  kOpenFile,
  kWriteFile,
  kDeleteFile,
};

// The DOS error for a host errno. A missing path (ENOENT, ENOTDIR) on a
// drive whose directory has gone is "Disk not ready"; driveReady tells.
DosErrorCode DosErrorCodeOf(int error, HostOperation operation, bool driveReady);

// Whether a host errno says that a path is missing.
bool IsMissingPath(int error);

}  // namespace platform
