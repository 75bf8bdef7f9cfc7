#include "platform/host/pseudomounts.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {

namespace {

constexpr std::array<std::string_view, 21> kPseudoTypes = {
    "autofs", "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs",
    "devpts", "devtmpfs",    "efivarfs",   "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
    "proc",   "pstore",      "rpc_pipefs", "securityfs", "selinuxfs", "sysfs",    "tracefs",
};

bool IsPseudoType(std::string_view type) {
  return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

// mountinfo writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string Unescape(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const auto octal = field.substr(i + 1, 3);
      if (std::all_of(octal.begin(), octal.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        text += static_cast<char>((octal[0] - '0') * 64 + (octal[1] - '0') * 8 + (octal[2] - '0'));
        i += 3;
        continue;
      }
    }
    text += field[i];
  }
  return text;
}

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

PseudoMounts PseudoMounts::FromMountInfo(std::string_view mountInfo) {
  PseudoMounts mounts;
  std::istringstream lines{std::string(mountInfo)};
  std::string line;
  while (std::getline(lines, line)) {
    // ID PARENT MAJOR:MINOR ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE ...
    std::istringstream fields(line);
    std::string field;
    std::string mountPoint;
    for (int i = 0; i < 5 && fields >> field; ++i) {
      mountPoint = field;
    }
    while (fields >> field && field != "-") {
    }
    std::string type;
    if (fields >> type && IsPseudoType(type) && mountPoint.starts_with('/') && mountPoint != "/") {
      auto path = Unescape(mountPoint);
      for (auto ancestor = ParentOf(path); mounts.ancestors_.insert(ancestor).second;) {
        if (ancestor == "/") {
          break;
        }
        ancestor = ParentOf(ancestor);
      }
      mounts.parents_.insert(ParentOf(path));
      mounts.mountPoints_.insert(std::move(path));
    }
  }
  return mounts;
}

PseudoMounts PseudoMounts::OfThisProcess() {
  std::ifstream in("/proc/self/mountinfo");
  return FromMountInfo(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool PseudoMounts::HoldsAny(const std::string& hostDirectory) const {
  return parents_.contains(hostDirectory);
}

bool PseudoMounts::IsMountPoint(const std::string& hostPath) const {
  return mountPoints_.contains(hostPath);
}

bool PseudoMounts::Leads(const std::string& hostDirectory) const {
  return ancestors_.contains(hostDirectory);
}

}  // namespace platform
