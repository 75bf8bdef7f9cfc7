/*
 * Checks DOS wildcard matching on names longer than 8.3 from one table of patterns, names and
 * answers. Each row goes through both the free function MatchesWildcard and a WildcardPattern
 * built once for a search, so the two cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/wildcard.h"

namespace {

// A pattern held for a search matches as the general matcher does, also
// where it takes a shorter way.
TEST(DosWildcard, MatchesAsDosDoesWithLongNames) {
  struct Case {
    std::string pattern;
    std::string name;
    bool matches;
  };
  // Rows worth knowing: "*.*" also takes names without a dot and the empty name, while "*.BMP"
  // needs its dot and refuses "BMP". For "*AB" on "AAAB" the star has to take "AA"; a matcher that
  // settles on the first A fails.
  const std::vector<Case> cases = {
      {"*.*", "README", true},
      {"*.*", "A.B.C", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.BMP", "A.BMP", true},
      {"*.BMP", ".SUNSET.BMP", true},
      {"*.BMP", "MY.HOLIDAY.BMP", true},
      {"*.BMP", ".BMP", true},
      {"*.BMP", "BMP", false},
      {"*.BMP", "A.BMP.TXT", false},
      {"*.BMP", "A.BMPX", false},
      {"*.BMP", "..", false},
      {"?.BMP", "A.BMP", true},
      {"?.BMP", "AB.BMP", false},
      {"A*B*C", "AXXBYYBZZC", true},
      {"A*B*C", "AXXBYYBZZ", false},
      {"*AB", "AAAB", true},
      {"README.*", "README", true},
      {"READ*.*", "README", true},
      {"README", "README", true},
      {"README", "README.TXT", false},
      {"*", "", true},
      {"?", "", false},
      {"*.*", "", true},
      {"*.BMP", "", false},
      {"*BMP", "BMP", true},
      {"*BMP", "XBM", false},
      {"**.BMP", "A.BMP", true},
      {"*.B?P", "A.BMP", true},
      {"*.B?P", "A.BP", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::MatchesWildcard(c.pattern, c.name), c.matches)
        << c.pattern << " " << c.name;
    EXPECT_EQ(platform::WildcardPattern(c.pattern).Matches(c.name), c.matches)
        << "held " << c.pattern << " " << c.name;
  }
}

}  // namespace
