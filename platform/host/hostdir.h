#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dosemulator.h"
#include "platform/host/pseudomounts.h"

namespace platform {

// What DOS, as one emulator runs it, sees of one host directory, read once:
// the entries its searches show and DOS reaches by those names, with the DOS
// names and attributes it shows and their host names, in DOS-name order.
class DirListing {
 public:
  struct Entry {
    std::uint64_t inode = 0;  // as the host listed it
    std::uint32_t hostOffset = 0;
    std::uint16_t hostLength = 0;
    std::uint8_t attribute = 0;
    std::string dosName;
  };

  const std::vector<Entry>& Entries() const { return entries_; }
  std::string_view DosName(const Entry& entry) const { return entry.dosName; }
  std::string_view HostName(const Entry& entry) const {
    return std::string_view(names_).substr(entry.hostOffset, entry.hostLength);
  }

  // The entry a name typed on the DOS side stands for, looked up as DOS does
  // (whatever the case; blanks dropped; cut to 8 and 3 characters); nullptr
  // when none.
  const Entry* Resolve(std::string_view typed) const;
  // The entry for a host name; nullptr when DOS does not reach it.
  const Entry* FindHostName(std::string_view hostName) const;

  // Reads the directory freshly opened as directoryFd, using buffer for the
  // raw records, with the names emulator gives; route is its host path where
  // a pseudo file system is mounted below it, else empty. Returns 0, or the
  // errno of the failure.
  int Read(int directoryFd, const std::string& route, const PseudoMounts& mounts,
           std::span<std::uint64_t> buffer, DosEmulator emulator);

 private:
  void AddReachable(int directoryFd, const std::string& route, const PseudoMounts& mounts,
                    std::span<const std::string_view> hostNames,
                    std::span<const unsigned char> types, std::span<const std::uint64_t> inodes,
                    DosEmulator emulator);

  std::string names_;  // every host name of the directory, each ended by a NUL
  std::vector<Entry> entries_;
  HighBytes highBytes_ = HighBytes::kFew;  // that typed names may hold
};

}  // namespace platform
