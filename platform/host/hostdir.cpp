/*
 * Turns the raw records of an open host directory into entries sorted by DOS name, and looks
 * entries up by either name. Read collects every record before it names any, then AddReachable
 * drops those DOS cannot use and sets the attributes of the rest. An entry finds its host name by
 * offset and length in names_, so it means nothing without the listing that produced it. Resolve
 * depends on the final sort, while FindHostName scans.
 */
#include "platform/host/hostdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dosentry.h"
#include "platform/dos/dospath.h"
#include "platform/host/hostpath.h"

namespace platform {

namespace {

enum class Kind { kFile, kDirectory, kDirectoryLink, kNotShown };

// A link matters only when it leads to a directory: one to a regular file counts as a plain file.
Kind KindOfStat(const struct stat& info, bool isLink) {
  if (S_ISREG(info.st_mode)) {
    return Kind::kFile;
  }
  if (S_ISDIR(info.st_mode)) {
    return isLink ? Kind::kDirectoryLink : Kind::kDirectory;
  }
  return Kind::kNotShown;  // devices, FIFOs, sockets
}

// What an entry is, asking the host only when the record's type leaves it open.
Kind KindOf(int directoryFd, const char* name, unsigned char type) {
  struct stat info {};
  switch (type) {
    case DT_REG:
      return Kind::kFile;
    case DT_DIR:
      return Kind::kDirectory;
    case DT_LNK:
      // Flags of 0 follow the link, so the kind is its target's, and a dangling link is not shown.
      return fstatat(directoryFd, name, &info, 0) == 0 ? KindOfStat(info, true) : Kind::kNotShown;
    case DT_UNKNOWN:
      if (fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return Kind::kNotShown;
      }
      // The stat above did not follow a link, so one is seen here and asked about again as DT_LNK,
      // which recurses no further.
      return S_ISLNK(info.st_mode) ? KindOf(directoryFd, name, DT_LNK) : KindOfStat(info, false);
    default:
      return Kind::kNotShown;
  }
}

}  // namespace

int DirListing::Read(int directoryFd, const std::string& route, const PseudoMounts& mounts,
                     std::span<std::uint64_t> buffer, DosEmulator emulator) {
  names_.clear();
  entries_.clear();
  highBytes_ = HighBytesOf(emulator);
  // The host's records as they come, "." and ".." too: their order decides
  // the DOS names.
  std::vector<std::uint32_t> starts;
  std::vector<unsigned char> types;
  std::vector<std::uint64_t> inodes;
  for (;;) {
    const auto got = getdents64(directoryFd, buffer.data(), buffer.size_bytes());
    if (got < 0) {
      return errno;
    }
    if (got == 0) {
      break;
    }
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      const auto* record = reinterpret_cast<const struct dirent64*>(bytes + at);
      at += record->d_reclen;
      // An offset stays valid when names_ reallocates as it grows; host names ".", ".." and "Docs"
      // start at 0, 2 and 5.
      starts.push_back(static_cast<std::uint32_t>(names_.size()));
      types.push_back(record->d_type);
      inodes.push_back(record->d_ino);
      names_.append(record->d_name).push_back('\0');
    }
  }
  std::vector<std::string_view> hostNames;
  hostNames.reserve(starts.size());
  for (const auto start : starts) {
    // The views are taken only now that names_ has stopped growing, and each ends at its NUL, so
    // its data() serves as a C string for the host calls.
    hostNames.emplace_back(names_.c_str() + start);
  }
  AddReachable(directoryFd, route, mounts, hostNames, types, inodes, emulator);
  std::sort(entries_.begin(), entries_.end(),
            [this](const Entry& a, const Entry& b) { return DosName(a) < DosName(b); });
  return 0;
}

// Adds the entries DOS reaches by the names it shows for them: a name that
// leads to another entry, that DOS would not open or that a search leaves
// out is left out, and so is a file named as a DOS device.
void DirListing::AddReachable(int directoryFd, const std::string& route, const PseudoMounts& mounts,
                              std::span<const std::string_view> hostNames,
                              std::span<const unsigned char> types,
                              std::span<const std::uint64_t> inodes, DosEmulator emulator) {
  const bool holdsMounts = !route.empty() && mounts.HoldsAny(route);
  const auto shortNames = EmulatorShortNames(emulator, hostNames);
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    const auto& shortName = shortNames[i];
    const char* name = hostNames[i].data();
    if (IsDotOrDotDot(name) || !shortName.listed || !shortName.reachable ||
        HasBadNameCharacter(shortName.dosName)) {
      continue;
    }
    std::uint8_t attribute = name[0] == '.' ? kAttrHidden : 0;
    switch (KindOf(directoryFd, name, types[i])) {
      case Kind::kFile:
        if (shortName.device) {
          continue;
        }
        break;
      case Kind::kDirectoryLink:
        attribute |= kAttrDirectory | kAttrSystem;
        break;
      case Kind::kDirectory:
        attribute |= kAttrDirectory;
        // Without read and search permission a walk could not list or enter it, so the system bit
        // marks it to be passed over, as for a mount point; IsWalked tests that bit.
        if (faccessat(directoryFd, name, R_OK | X_OK, 0) != 0 ||
            (holdsMounts && mounts.IsMountPoint(HostChildPath(route, name)))) {
          attribute |= kAttrSystem;
        }
        break;
      case Kind::kNotShown:
        continue;
    }
    entries_.push_back(
        Entry{inodes[i], static_cast<std::uint32_t>(hostNames[i].data() - names_.data()),
              static_cast<std::uint16_t>(hostNames[i].size()), attribute, shortName.dosName});
  }
}

const DirListing::Entry* DirListing::Resolve(std::string_view typed) const {
  const auto key = DosLookupName(typed, highBytes_);
  if (!key) {
    return nullptr;
  }
  const auto it = std::lower_bound(
      entries_.begin(), entries_.end(), *key,
      [this](const Entry& entry, const std::string& name) { return DosName(entry) < name; });
  // lower_bound gives the first name not less than the key, which may be a different one, hence
  // the comparison. The pointer holds until the next Read.
  return it != entries_.end() && DosName(*it) == *key ? &*it : nullptr;
}

const DirListing::Entry* DirListing::FindHostName(std::string_view hostName) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& entry) { return HostName(entry) == hostName; });
  return it != entries_.end() ? &*it : nullptr;
}

}  // namespace platform
