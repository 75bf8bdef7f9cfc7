#include "platform/host/descriptorbudget.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace {

// The size of this process's table of descriptors, as the kernel tells it.
std::size_t TableSize() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("FDSize:")) {
      return std::stoul(line.substr(7));
    }
  }
  return 0;
}

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (readdir(fds) != nullptr) {
      ++count;
    }
    closedir(fds);
  }
  return count;
}

// Room for the whole budget is made at once, and nothing is left open.
TEST(DescriptorBudget, MakeRoomGrowsTheTableForTheWholeBudgetAndLeavesNothingOpen) {
  platform::DescriptorBudget budget;
  budget.pathLevels = 8;
  budget.readAhead = TableSize() * 2;  // past what the table holds now
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_cur < 2 * (budget.pathLevels + budget.readAhead)) {
    GTEST_SKIP() << "the limit on open files is too low to grow the table";
  }
  const auto open = OpenDescriptors();

  budget.MakeRoom();

  EXPECT_GE(TableSize(), budget.pathLevels + budget.readAhead);
  EXPECT_EQ(OpenDescriptors(), open);
}

}  // namespace
