#pragma once

#include <cstddef>
#include <string>

namespace zvsetbmp {

// The most of a configuration file that is read: DOSBox's own are some
// 10 KiB.
inline constexpr std::size_t kLargestConfiguration = 1024 * 1024;

// The text of the configuration file at path. A DriveTableError says why it
// cannot be read: "PATH: not found", "permission denied", "is a directory",
// "is larger than 1 MiB", or the system's own words.
std::string ReadConfigurationFile(const std::string& path);

}  // namespace zvsetbmp
