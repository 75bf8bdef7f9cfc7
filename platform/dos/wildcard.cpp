#include "platform/dos/wildcard.h"

#include <utility>

namespace platform {

namespace {

// '*' and '?' matching without recursion: on a mismatch, the last '*' takes
// one more character and matching resumes after it. Only the last '*' is ever
// retried, so the work is bounded by the pattern's length times the name's.
bool MatchesGlob(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starAt = std::string_view::npos;
  std::size_t starMatchEnd = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      starMatchEnd = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++starMatchEnd;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (MatchesGlob(pattern, name)) {
    return true;
  }
  constexpr std::string_view kAnyExtension = ".*";
  return pattern.ends_with(kAnyExtension) && name.find('.') == std::string_view::npos &&
         MatchesGlob(pattern.substr(0, pattern.size() - kAnyExtension.size()), name);
}

WildcardPattern::WildcardPattern(std::string pattern) : pattern_(std::move(pattern)) {
  const std::string_view text = pattern_;
  if (text == "*" || text == "*.*") {
    form_ = Form::kEveryName;
  } else if (text.starts_with('*') && text.find_first_of("*?", 1) == std::string_view::npos) {
    // With no wildcard after the '*' the pattern cannot end in ".*": a name
    // matches by its ending alone.
    form_ = Form::kEnding;
  }
}

}  // namespace platform
