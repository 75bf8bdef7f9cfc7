/*
 * Takes the short names computed with every high byte accepted, then marks which entries a
 * directory search lists, matching names to host names by index.
 */
#include "platform/dos/stagingnames.h"

#include <algorithm>

#include "platform/dos/dosentry.h"

namespace platform {

namespace {

constexpr std::size_t kExtensionMost = 3;

bool HiddenByHost(std::string_view hostName) {
  if (!hostName.starts_with('.') || IsDotOrDotDot(hostName)) {
    return false;
  }
  // The extension runs from the last dot, unless that dot is the first.
  const auto lastDot = hostName.rfind('.');
  // The length counts the dot, so above 3 means three letters or more: "..BMP" gives 5 - 1 = 4 and
  // is hidden, ".BMP" gives 0 and stays listed.
  const auto extension = lastDot == 0 ? 0 : hostName.size() - lastDot;
  return extension > kExtensionMost ||
         std::any_of(hostName.begin(), hostName.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::vector<ShortName> StagingShortNames(std::span<const std::string_view> hostNames) {
  auto names = ShortNames(hostNames, HighBytes::kAll);
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i].listed = !HiddenByHost(hostNames[i]);
  }
  return names;
}

}  // namespace platform
