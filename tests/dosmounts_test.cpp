#include <gtest/gtest.h>

#include "platform/pseudomounts.h"

namespace {

TEST(DosPseudoMounts, KernelFileSystemsFromMountInfo) {
  const auto mounts = platform::PseudoMounts::FromMountInfo(
      "22 1 0:21 / / rw - overlay overlay rw\n"
      "23 22 0:22 / /proc rw,nosuid - proc proc rw\n"
      "24 22 0:23 / /sys ro master:1 shared:7 - sysfs sysfs ro\n"
      "25 24 0:24 / /sys/fs/cgroup ro - cgroup2 cgroup rw\n"
      "26 22 0:25 / /tmp rw - tmpfs tmpfs rw\n"
      "27 22 8:1 /data /mnt/my\\040disk rw - ext4 /dev/sda1 rw\n"
      "28 22 0:26 / /mnt/odd\\040proc rw - proc proc rw\n"
      "29 22 0:27 / /dev rw - devtmpfs udev rw\n");
  EXPECT_TRUE(mounts.IsMountPoint("/proc"));
  EXPECT_TRUE(mounts.IsMountPoint("/sys"));
  EXPECT_TRUE(mounts.IsMountPoint("/sys/fs/cgroup"));
  EXPECT_TRUE(mounts.IsMountPoint("/dev"));
  EXPECT_TRUE(mounts.IsMountPoint("/mnt/odd proc"));
  EXPECT_FALSE(mounts.IsMountPoint("/"));
  EXPECT_FALSE(mounts.IsMountPoint("/tmp"));
  EXPECT_FALSE(mounts.IsMountPoint("/mnt/my disk"));
  EXPECT_TRUE(mounts.HoldsAny("/"));
  EXPECT_TRUE(mounts.HoldsAny("/sys/fs"));
  EXPECT_TRUE(mounts.HoldsAny("/mnt"));
  EXPECT_FALSE(mounts.HoldsAny("/tmp"));
}

}  // namespace
