#pragma once

#include <cstddef>
#include <string>

namespace zvsetbmp {

// The most of a configuration file that is read: DOSBox's own are some
// 10 KiB.
inline constexpr std::size_t kLargestConfiguration = 1024 * 1024;

// The text of the host file at path, at most largest bytes. A DriveTableError
// says why it cannot be: "PATH: cannot be read: " and the system's words (No
// such file or directory, Permission denied, Is a directory, ...), or "PATH: "
// and tooLarge.
std::string ReadHostTextFile(const std::string& path, std::size_t largest,
                             const std::string& tooLarge);

// The text of the configuration file at path, as ReadHostTextFile reads it;
// one larger than 1 MiB is refused.
std::string ReadConfigurationFile(const std::string& path);

}  // namespace zvsetbmp
