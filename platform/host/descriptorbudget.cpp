/*
 * Splits the process's limit on open files into shares for a directory walk and its read-ahead,
 * and can grow the descriptor table up front to fit them.
 */
#include "platform/host/descriptorbudget.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint64_t kKeptForOthers = 16;
constexpr std::size_t kFewestPathLevels = 2;
constexpr std::size_t kMostPathLevels = 48;
constexpr std::size_t kMostReadAhead = 1024;

}  // namespace

DescriptorBudget DescriptorBudget::ForLimit(std::uint64_t openFiles) {
  // Both terms are capped by the limit, so one of 16 or less gives 0 instead of wrapping; 1024
  // leaves 1008, hence 48 path levels and 504 read ahead.
  const auto spare = static_cast<std::size_t>(std::min<std::uint64_t>(openFiles, 1U << 20) -
                                              std::min<std::uint64_t>(openFiles, kKeptForOthers));
  DescriptorBudget budget;
  budget.pathLevels = std::clamp(spare / 4, kFewestPathLevels, kMostPathLevels);
  budget.readAhead = std::min(spare / 2, kMostReadAhead);
  return budget;
}

void DescriptorBudget::MakeRoom() const {
  const auto highest = static_cast<int>(kKeptForOthers + pathLevels + readAhead);
  const int any = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (any < 0) {
    return;
  }
  // A descriptor placed that high grows the table to hold it; the table
  // stays that big once the descriptor is closed.
  const int placed = fcntl(any, F_DUPFD_CLOEXEC, highest);
  if (placed >= 0) {
    close(placed);
  }
  close(any);
}

DescriptorBudget DescriptorBudget::OfThisProcess() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    // An unreadable or infinite limit counts as 4096, enough for both shares to reach their
    // maximums, 48 and 1024.
    return ForLimit(kMostReadAhead * 4);
  }
  return ForLimit(limit.rlim_cur);
}

}  // namespace platform
