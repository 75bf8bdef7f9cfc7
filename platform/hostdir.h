#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pseudomounts.h"

namespace platform {

// What DOS sees of one host directory, read once: its visible entries with
// their DOS names, attributes and host names, in DOS-name order.
class DirListing {
 public:
  struct Entry {
    std::uint32_t dosOffset = 0;
    std::uint32_t hostOffset = 0;
    std::uint16_t dosLength = 0;
    std::uint16_t hostLength = 0;
    std::uint8_t attribute = 0;
    // False for an entry whose DOS name another entry shows: it can still be
    // reached by its exact host name, but a search does not give it.
    bool shown = true;
  };

  const std::vector<Entry>& Entries() const { return entries_; }
  std::string_view DosName(const Entry& entry) const {
    return std::string_view(names_).substr(entry.dosOffset, entry.dosLength);
  }
  std::string_view HostName(const Entry& entry) const {
    return std::string_view(names_).substr(entry.hostOffset, entry.hostLength);
  }

  // The entry a name typed on the DOS side stands for: the one whose host
  // name is that name exactly, else the first whose DOS name matches it
  // whatever the case; nullptr when none does.
  const Entry* Resolve(std::string_view dosName) const;

  // Reads the directory freshly opened as directoryFd, using buffer for the
  // raw records; route is its host path where a pseudo file system is
  // mounted below it, else empty. Returns 0, or the errno of the failure.
  int Read(int directoryFd, const std::string& route, const PseudoMounts& mounts,
           std::span<std::uint64_t> buffer);

 private:
  void Add(std::string_view hostName, std::uint8_t attribute, std::size_t dosOffset);
  void SortAndShowOnePerName();

  std::string names_;  // every DOS and host name, end to end
  std::vector<Entry> entries_;
};

}  // namespace platform
