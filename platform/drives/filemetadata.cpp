#include "platform/drives/filemetadata.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace platform {

namespace {

bool NoAttributesHere(int error) {
  return error == ENOTSUP || error == ENOSYS;
}

// Reads into text what get writes, growing it while it does not fit.
template <typename Get>
int ReadGrowing(std::string& text, Get get) {
  for (;;) {
    const auto size = get(nullptr, 0);
    if (size < 0) {
      return errno;
    }
    text.resize(static_cast<std::size_t>(size));
    const auto got = get(text.data(), text.size());
    if (got >= 0) {
      text.resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) {
      return errno;
    }
  }
}

// Every extended attribute of from, ACLs (system.posix_acl_*) among them.
int CopyAttributes(int from, int to) {
  std::string names;
  if (const int error = ReadGrowing(
          names, [from](char* buffer, std::size_t size) { return flistxattr(from, buffer, size); });
      error != 0) {
    return NoAttributesHere(error) ? 0 : error;
  }
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    std::string value;
    if (const int error = ReadGrowing(value,
                                      [from, &name](char* buffer, std::size_t size) {
                                        return fgetxattr(from, name.c_str(), buffer, size);
                                      });
        error != 0) {
      if (error == ENODATA) {
        continue;  // gone since it was listed
      }
      return error;
    }
    if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) {
      return errno;
    }
  }
  return 0;
}

}  // namespace

int KeepMetadata(int from, const struct stat& info, int to) {
  struct stat made {};
  if (fstat(to, &made) != 0) {
    return errno;
  }
  if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
      fchown(to, info.st_uid, info.st_gid) != 0) {
    return errno;
  }
  // After the owner, whose change may clear bits; before the ACLs, whose
  // mask stands in the group's bits.
  if (fchmod(to, info.st_mode & 07777) != 0) {
    return errno;
  }
  return CopyAttributes(from, to);
}

}  // namespace platform
