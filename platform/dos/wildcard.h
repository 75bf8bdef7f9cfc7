#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Whether a DOS name matches a search pattern as DOS does with long names:
// '*' any run of characters, '?' exactly one, and a pattern ending in ".*"
// also matches names without a dot ("*.*" matches every name). Both sides
// are compared as they stand (callers pass upper case).
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// A search pattern held for matching every name of a directory, as
// MatchesWildcard does: the patterns searches mostly use, every name ("*",
// "*.*") and one extension ("*.BMP"), cost one comparison a name.
class WildcardPattern {
 public:
  WildcardPattern() = default;
  explicit WildcardPattern(std::string pattern);

  bool Matches(std::string_view name) const {
    switch (form_) {
      case Form::kEveryName:
        return true;
      case Form::kEnding:
        return name.ends_with(std::string_view(pattern_).substr(1));
      case Form::kGeneral:
        break;
    }
    return MatchesWildcard(pattern_, name);
  }

 private:
  enum class Form : std::uint8_t { kEveryName, kEnding, kGeneral };

  std::string pattern_;
  Form form_ = Form::kGeneral;
};

}  // namespace platform
