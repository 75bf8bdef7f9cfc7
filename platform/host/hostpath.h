#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A host directory as an absolute path without links, dots or a trailing
// slash, as far as it exists.
std::string CanonicalHostPath(const std::filesystem::path& directory);

// Joins a host directory and a name in it.
std::string HostChildPath(const std::string& directory, std::string_view name);

}  // namespace platform
