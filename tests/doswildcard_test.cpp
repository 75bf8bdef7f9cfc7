#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/wildcard.h"

namespace {

TEST(DosWildcard, MatchesAsDosDoesWithLongNames) {
  struct Case {
    std::string pattern;
    std::string name;
    bool matches;
  };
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::MatchesWildcard(c.pattern, c.name), c.matches)
        << c.pattern << " " << c.name;
  }
}

}  // namespace
