/*
 * Finds a list entry by typed text, as a plain substring of its DOS path or host name. The text is
 * put in upper case once, in two encodings, and each candidate is raised character by character as
 * it is compared. The check list searches from the arrow while text is typed, and from one past it
 * for the next hit.
 */
#include "zvsetbmp/program/picksearch.h"

#include <algorithm>

#include "platform/dos/cp437.h"
#include "platform/dos/dosname.h"

namespace zvsetbmp {

namespace {

// Whether haystack holds needle, ASCII letters in either case; needle is in
// upper case already.
bool HoldsUpper(std::string_view haystack, std::string_view needle) {
  if (needle.size() > haystack.size()) {
    return false;
  }
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [](char h, char n) { return platform::AsciiUpper(h) == n; }) != haystack.end();
}

}  // namespace

std::string_view HostNameOf(std::string_view hostPath) {
  const auto slash = hostPath.find_last_of('/');
  return slash == std::string_view::npos || slash + 1 == hostPath.size()
             ? hostPath
             : hostPath.substr(slash + 1);
}

std::optional<std::int32_t> FindEntry(const StringList& list,
                                      std::span<const std::string> hostPaths, std::string_view text,
                                      std::int32_t from) {
  if (text.empty()) {
    return std::nullopt;
  }
  const std::string dosNeedle = platform::AsciiUpper(text);
  const std::string hostNeedle = platform::AsciiUpper(platform::Cp437ToUtf8(text));
  const std::int32_t entries = list.Upper() + 1;
  for (std::int32_t step = 0; step < entries; ++step) {
    // With 5 entries and from 3 the order is 3, 4, 0, 1, 2; from must not be negative. An empty
    // list skips the loop, so entries is not zero here.
    const std::int32_t i = (from + step) % entries;
    if (HoldsUpper(list[i], dosNeedle)) {
      return i;
    }
    const auto index = static_cast<std::size_t>(i);
    if (index < hostPaths.size() && HoldsUpper(HostNameOf(hostPaths[index]), hostNeedle)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace zvsetbmp
