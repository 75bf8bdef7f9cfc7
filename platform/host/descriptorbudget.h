#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// How many directory descriptors a walk keeps open, within the process's
// limit on open files: those of the deepest directories of the current path,
// and those of directories read ahead of it. The rest of the limit stays
// for the terminal, the file channel and what libraries open.
struct DescriptorBudget {
  std::size_t pathLevels = 0;
  std::size_t readAhead = 0;

  static DescriptorBudget ForLimit(std::uint64_t openFiles);
  // From this process's soft limit (RLIMIT_NOFILE).
  static DescriptorBudget OfThisProcess();

  // Makes the process's table of descriptors big enough for the budget now,
  // at once. Grown later, one doubling at a time while reader threads open
  // directories, the kernel holds every open of the process for a grace
  // period at each doubling (tens of milliseconds).
  void MakeRoom() const;
};

}  // namespace platform
