#include "platform/terminal/printabletext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A host's file name may hold any byte but '/' and NUL: none of them may
// reach the terminal as a control.
TEST(PrintableText, LeavesNothingThatActsOnTheTerminal) {
  struct Case {
    const char* what;
    std::string text;
    std::string printable;
  };
  const std::vector<Case> cases = {
      {"plain and UTF-8 text stays", "Grumpy the cat \xc3\xa9.bmp", "Grumpy the cat \xc3\xa9.bmp"},
      {"ESC, BEL, a line feed, DEL", "a\x1b]2;x\a\nb\x7f", "a ]2;x  b "},
      {"C1 controls (CSI as U+009B)",
       "a\xc2\x9b"
       "31mb",
       "a 31mb"},
      {"bytes that are no UTF-8", "a\xff\xc3(b", "a\xEF\xBF\xBD\xEF\xBF\xBD(b"},
      {"a sequence cut at the end", "a\xe2\x95", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PrintableText(c.text), c.printable) << c.what;
  }
}

}  // namespace
