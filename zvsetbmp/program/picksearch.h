#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zvsetbmp/program/stringlist.h"

namespace zvsetbmp {

// The host's own name in a host path: its last part.
std::string_view HostNameOf(std::string_view hostPath);

// The first entry from `from` on, going round from the last to the first,
// whose DOS path (CP437) or host name (the last part of its host path, if
// the entry has one) holds text (CP437, as typed), letters in either case;
// nothing when none does or text is empty.
std::optional<std::int32_t> FindEntry(const StringList& list,
                                      std::span<const std::string> hostPaths, std::string_view text,
                                      std::int32_t from);

}  // namespace zvsetbmp
