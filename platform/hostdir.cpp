#include "platform/hostdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/dosentry.h"
#include "platform/dosname.h"
#include "platform/hostpath.h"

namespace platform {

namespace {

enum class Kind { kFile, kDirectory, kDirectoryLink, kNotShown };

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
      return fstatat(directoryFd, name, &info, 0) == 0 ? KindOfStat(info, true) : Kind::kNotShown;
    case DT_UNKNOWN:
      if (fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return Kind::kNotShown;
      }
      return S_ISLNK(info.st_mode) ? KindOf(directoryFd, name, DT_LNK) : KindOfStat(info, false);
    default:
      return Kind::kNotShown;
  }
}

}  // namespace

int DirListing::Read(int directoryFd, const std::string& route, const PseudoMounts& mounts,
                     std::span<std::uint64_t> buffer) {
  names_.clear();
  entries_.clear();
  const bool holdsMounts = !route.empty() && mounts.HoldsAny(route);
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
      const char* name = record->d_name;
      if (IsDotOrDotDot(name)) {
        continue;
      }
      const auto dosOffset = names_.size();
      if (!AppendDosName(name, names_)) {
        continue;
      }
      std::uint8_t attribute = name[0] == '.' ? kAttrHidden : 0;
      switch (KindOf(directoryFd, name, record->d_type)) {
        case Kind::kFile:
          break;
        case Kind::kDirectoryLink:
          attribute |= kAttrDirectory | kAttrSystem;
          break;
        case Kind::kDirectory:
          attribute |= kAttrDirectory;
          if (faccessat(directoryFd, name, R_OK | X_OK, 0) != 0 ||
              (holdsMounts && mounts.IsMountPoint(HostChildPath(route, name)))) {
            attribute |= kAttrSystem;
          }
          break;
        case Kind::kNotShown:
          names_.resize(dosOffset);
          continue;
      }
      Add(name, attribute, dosOffset);
    }
  }
  SortAndShowOnePerName();
  return 0;
}

void DirListing::Add(std::string_view hostName, std::uint8_t attribute, std::size_t dosOffset) {
  Entry entry;
  entry.dosOffset = static_cast<std::uint32_t>(dosOffset);
  entry.dosLength = static_cast<std::uint16_t>(names_.size() - dosOffset);
  entry.hostOffset = static_cast<std::uint32_t>(names_.size());
  entry.hostLength = static_cast<std::uint16_t>(hostName.size());
  entry.attribute = attribute;
  names_ += hostName;
  entries_.push_back(entry);
}

// Host names that differ only in case share one DOS name; a search shows
// only the entry that the name resolves to.
void DirListing::SortAndShowOnePerName() {
  std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
    const auto aName = DosName(a);
    const auto bName = DosName(b);
    return aName != bName ? aName < bName : HostName(a) < HostName(b);
  });
  for (std::size_t first = 0; first < entries_.size();) {
    std::size_t end = first + 1;
    while (end < entries_.size() && DosName(entries_[end]) == DosName(entries_[first])) {
      entries_[end++].shown = false;
    }
    if (end - first > 1) {
      const auto* resolved = Resolve(DosName(entries_[first]));
      entries_[first].shown = false;
      entries_[static_cast<std::size_t>(resolved - entries_.data())].shown = true;
    }
    first = end;
  }
}

const DirListing::Entry* DirListing::Resolve(std::string_view dosName) const {
  const auto key = DosUpper(dosName);
  const auto hostName = Cp437ToUtf8(dosName);
  auto it = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [this](const Entry& entry, const std::string& name) { return DosName(entry) < name; });
  const Entry* firstMatch = nullptr;
  for (; it != entries_.end() && DosName(*it) == key; ++it) {
    if (HostName(*it) == hostName) {
      return &*it;
    }
    if (firstMatch == nullptr) {
      firstMatch = &*it;
    }
  }
  return firstMatch;
}

}  // namespace platform
