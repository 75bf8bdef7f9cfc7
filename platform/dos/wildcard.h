#pragma once

#include <string_view>

namespace platform {

// Whether a DOS name matches a search pattern as DOS does with long names:
// '*' any run of characters, '?' exactly one, and a pattern ending in ".*"
// also matches names without a dot ("*.*" matches every name). Both sides
// are compared as they stand (callers pass upper case).
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
