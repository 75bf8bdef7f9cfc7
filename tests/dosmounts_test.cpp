/*
 * Checks that PseudoMounts picks the kernel file systems out of mountinfo text, and that
 * IsMountPoint and HoldsAny answer from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/pseudomounts.h"

namespace {

TEST(DosPseudoMounts, KernelFileSystemsFromMountInfo) {
  // The type stands after the lone "-", since the optional fields before it vary in number: none
  // for /proc, two for /sys. An escaped blank is written \040, so that mount is asked for as
  // "/mnt/odd proc".
  const auto mounts = platform::PseudoMounts::FromMountInfo(
      "22 1 0:21 / / rw - overlay overlay rw\n"
      "23 22 0:22 / /proc rw,nosuid - proc proc rw\n"
      "24 22 0:23 / /sys ro master:1 shared:7 - sysfs sysfs ro\n"
      "25 24 0:24 / /sys/fs/cgroup ro - cgroup2 cgroup rw\n"
      "26 22 0:25 / /tmp rw - tmpfs tmpfs rw\n"
      "27 22 8:1 /data /mnt/my\\040disk rw - ext4 /dev/sda1 rw\n"
      "28 22 0:26 / /mnt/odd\\040proc rw - proc proc rw\n"
      "29 22 0:27 / /dev rw - devtmpfs udev rw\n");
  const std::vector<std::pair<std::string, bool>> mountPoints = {
      {"/proc", true},         {"/sys", true}, {"/sys/fs/cgroup", true}, {"/dev", true},
      {"/mnt/odd proc", true}, {"/", false},   {"/tmp", false},          {"/mnt/my disk", false},
  };
  for (const auto& [path, isMountPoint] : mountPoints) {
    EXPECT_EQ(mounts.IsMountPoint(path), isMountPoint) << path;
  }
  // A directory above a kernel mount counts: "/mnt" by "/mnt/odd proc". /tmp is a mount itself,
  // but tmpfs does not count.
  const std::vector<std::pair<std::string, bool>> holders = {
      {"/", true}, {"/sys/fs", true}, {"/mnt", true}, {"/tmp", false}};
  for (const auto& [directory, holds] : holders) {
    EXPECT_EQ(mounts.HoldsAny(directory), holds) << directory;
  }
}

}  // namespace
