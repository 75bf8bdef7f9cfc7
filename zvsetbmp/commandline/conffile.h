#pragma once

#include <cstddef>
#include <string>

namespace zvsetbmp {

// The most of a configuration file that is read: DOSBox's own are some
// 10 KiB.
inline constexpr std::size_t kLargestConfiguration = 1024 * 1024;

// The text of the configuration file at path. A DriveTableError says why it
// cannot be: "PATH: cannot be read: " and the system's words (No such file
// or directory, Permission denied, Is a directory, ...), or "PATH: is larger
// than 1 MiB".
std::string ReadConfigurationFile(const std::string& path);

}  // namespace zvsetbmp
