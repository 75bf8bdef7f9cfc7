/*
 * Makes absolute path text for host directories and joins names to it without doubling the slash.
 */
#include "platform/host/hostpath.h"

#include <system_error>

namespace platform {

std::string CanonicalHostPath(const std::filesystem::path& directory) {
  std::error_code error;
  auto root = std::filesystem::weakly_canonical(directory, error);
  if (error) {
    // Resolving links can fail, for instance on permissions; the path is then only made absolute
    // and tidied as text.
    root = std::filesystem::absolute(directory, error).lexically_normal();
  }
  auto text = root.string();
  while (text.size() > 1 && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

std::string HostChildPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') {
    path += '/';
  }
  path += name;
  return path;
}

}  // namespace platform
