/*
 * Turns a host errno into a DOS error code: a missing path on a drive that is not ready is settled
 * first, then a switch groups the other errnos, some groups choosing by the operation that failed.
 */
#include "platform/dos/hosterror.h"

#include <cerrno>

namespace platform {

bool IsMissingPath(int error) {
  return error == ENOENT || error == ENOTDIR;
}

DosErrorCode DosErrorCodeOf(int error, HostOperation operation, bool driveReady) {
  using enum DosErrorCode;
  // This has to come before the switch, which would report the same errnos as a missing file or
  // path; ELOOP is not covered here.
  if (IsMissingPath(error) && !driveReady) {
    return kDiskNotReady;
  }
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return operation == HostOperation::kDeleteFile ? kFileNotFound : kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return operation == HostOperation::kOpenFile ? kPermissionDenied : kPathFileAccessError;
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
    case EXDEV:
      return kPathFileAccessError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENAMETOOLONG:
      return operation == HostOperation::kEnterDirectory ? kPathNotFound : kBadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    default:
      return kDeviceIoError;
  }
}

}  // namespace platform
