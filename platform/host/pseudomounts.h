#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {

// The mount points of kernel pseudo file systems (proc, sysfs, cgroups, ...),
// which DOS must not walk into.
class PseudoMounts {
 public:
  PseudoMounts() = default;
  // From the text of a mountinfo table (/proc/self/mountinfo).
  static PseudoMounts FromMountInfo(std::string_view mountInfo);
  // From this process's mount table; empty when it cannot be read.
  static PseudoMounts OfThisProcess();

  // Whether any pseudo file system is mounted right inside hostDirectory.
  bool HoldsAny(const std::string& hostDirectory) const;
  // Whether hostPath is the mount point of one.
  bool IsMountPoint(const std::string& hostPath) const;
  // Whether one is mounted anywhere below the host directory: only there
  // does a walk need to know the host paths of the directories it reads.
  bool Leads(const std::string& hostDirectory) const;

 private:
  std::unordered_set<std::string> mountPoints_;
  std::unordered_set<std::string> parents_;
  std::unordered_set<std::string> ancestors_;  // of every mount point, "/" included
};

}  // namespace platform
