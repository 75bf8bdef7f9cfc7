#include "platform/dos/hosterror.h"

#include <cerrno>

namespace platform {

bool IsMissingPath(int error) {
  return error == ENOENT || error == ENOTDIR;
}

const char* DosErrorText(int error, HostOperation operation, bool driveReady) {
  if (IsMissingPath(error) && !driveReady) {
    return "Disk not ready";
  }
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return operation == HostOperation::kDeleteFile ? "File not found" : "Path not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return operation == HostOperation::kOpenFile ? "Permission denied" : "Path/File access error";
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
      return "Path/File access error";
    case EMFILE:
    case ENFILE:
      return "Too many files";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case ENAMETOOLONG:
      return operation == HostOperation::kEnterDirectory ? "Path not found" : "Bad file name";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return "Disk not ready";
    default:
      return "Device I/O error";
  }
}

}  // namespace platform
