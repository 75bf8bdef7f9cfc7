/*
 * Follows host names one part at a time from open directory descriptors, refusing a ".." at the
 * drive's root and an absolute link target outside it. FollowLinks works through a stack of parts,
 * where a link is replaced by the parts of its target, and ends with a directory and a final name
 * for the caller to open. OpenBelowRoot goes straight down from the root and accepts no link at
 * all. Both move with Step and return 0 or an errno value.
 */
#include "platform/drives/drivelinks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/hostidentity.h"

namespace platform {

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
constexpr int kStep = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The text of the link name in directoryFd.
int ReadLink(int directoryFd, const std::string& name, std::string& target) {
  target.assign(256, '\0');
  for (;;) {
    const auto got = readlinkat(directoryFd, name.c_str(), target.data(), target.size());
    if (got < 0) {
      return errno;
    }
    // readlinkat cuts a long target without an error, so a full buffer may hold only part of it. A
    // target of 256 bytes is read again with 512.
    if (static_cast<std::size_t>(got) < target.size()) {
      target.resize(static_cast<std::size_t>(got));
      return 0;
    }
    target.resize(target.size() * 2);
  }
}

// Puts the parts of path on the stack of parts still to follow, the first
// on top. A path that ends in "/" names a directory: an empty last part.
void PushParts(std::string_view path, std::vector<std::string>& parts) {
  std::vector<std::string> added;
  std::size_t start = 0;
  for (;;) {
    const auto slash = path.find('/', start);
    const auto part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // Leading and doubled slashes add nothing, but what follows the last slash is kept even when
    // empty: "a//b/" gives "a", "b" and "".
    if (!part.empty() || slash == std::string_view::npos) {
      added.emplace_back(part);
    }
    if (slash == std::string_view::npos) {
      break;
    }
    start = slash + 1;
  }
  parts.insert(parts.end(), added.rbegin(), added.rend());
}

// Where an absolute link target lies below the drive's host path; nothing
// when it lies outside.
std::optional<std::string_view> BelowRoot(std::string_view target, std::string_view hostPath) {
  while (hostPath.size() > 1 && hostPath.ends_with('/')) {
    hostPath.remove_suffix(1);
  }
  if (hostPath == "/") {
    return target.substr(1);
  }
  // The root must end at a whole name, or /srv/dos would also match /srv/dosgames.
  if (!target.starts_with(hostPath) ||
      (target.size() > hostPath.size() && target[hostPath.size()] != '/')) {
    return std::nullopt;
  }
  return target.substr(hostPath.size());
}

// Replaces directory only once the next one is open, so a failure leaves it unchanged. A symbolic
// link fails here instead of being followed.
int Step(UniqueFd& directory, const char* name) {
  UniqueFd next(openat(directory.Get(), name, kStep));
  if (!next) {
    return errno;
  }
  directory = std::move(next);
  return 0;
}

}  // namespace

int FollowLinks(const DriveRoot& root, int directoryFd, const std::string& name, LinkEnd& end) {
  // A duplicate, because the walk replaces its descriptor at each step while the caller keeps its
  // own.
  UniqueFd directory(fcntl(directoryFd, F_DUPFD_CLOEXEC, 0));
  if (!directory) {
    return errno;
  }
  const auto rootIdentity = root.fd >= 0 ? IdentityOf(root.fd) : std::optional<HostIdentity>();
  std::vector<std::string> parts{name};
  int links = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    const bool last = parts.empty();
    if (part.empty() || part == "." || part == "..") {
      if (last) {
        return EISDIR;
      }
      if (part != "..") {
        continue;
      }
      // Checked before the step up. Without a root identity the root could not be recognised, so
      // every ".." is refused.
      if (!rootIdentity || IdentityOf(directory.Get()) == rootIdentity) {
        return EXDEV;
      }
      if (const int error = Step(directory, ".."); error != 0) {
        return error;
      }
      continue;
    }
    struct stat info {};
    if (fstatat(directory.Get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      // Only the last part may be missing; a missing directory on the way is an error.
      if (errno != ENOENT || !last) {
        return errno;
      }
      info.st_mode = S_IFREG;  // a file to be made there
    }
    if (S_ISLNK(info.st_mode)) {
      // The 41st link gives ELOOP, which also ends links that point at each other.
      if (++links > kMostLinks) {
        return ELOOP;
      }
      std::string target;
      if (const int error = ReadLink(directory.Get(), part, target); error != 0) {
        return error;
      }
      if (target.empty()) {
        return ENOENT;
      }
      std::string_view rest = target;
      if (target.front() == '/') {
        const auto below = BelowRoot(target, root.hostPath);
        if (!below || !rootIdentity) {
          return EXDEV;
        }
        // An absolute target restarts at the held root descriptor, not at the host path, which may
        // name another directory by now.
        directory.Reset(fcntl(root.fd, F_DUPFD_CLOEXEC, 0));
        if (!directory) {
          return errno;
        }
        rest = *below;
      }
      // A relative target goes on from the directory holding the link: "sub/f" puts "sub" on top
      // and "f" under it.
      PushParts(rest, parts);
      continue;
    }
    if (last) {
      end.name = part;
      end.directory = std::move(directory);
      return 0;
    }
    if (const int error = Step(directory, part.c_str()); error != 0) {
      return error;
    }
  }
  return EISDIR;  // unreachable: the last part ends the loop
}

// Empty names give the root itself. After a failure directory may hold a point partway down, so
// use it only when 0 is returned.
int OpenBelowRoot(const DriveRoot& root, std::string_view names, UniqueFd& directory) {
  if (root.fd < 0) {
    return EBADF;
  }
  directory.Reset(fcntl(root.fd, F_DUPFD_CLOEXEC, 0));
  if (!directory) {
    return errno;
  }
  while (!names.empty()) {
    const auto slash = names.find('/');
    const std::string name(names.substr(0, slash));
    names.remove_prefix(slash == std::string_view::npos ? names.size() : slash + 1);
    // Step would accept "..", and this loop does not check for the root.
    if (name == "." || name == "..") {
      return EXDEV;
    }
    if (const int error = Step(directory, name.c_str()); error != 0) {
      return error;
    }
  }
  return 0;
}

}  // namespace platform
