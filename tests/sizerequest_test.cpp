/*
 * Takes a SizeRequest through a run of the program: Ask with the size at the start, then GiveBack
 * with the size at the end. Both calls go to one object, because the second answer depends on the
 * size the first was given.
 */
#include "platform/terminal/sizerequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::SizeRequest;
using platform::TerminalSize;

// A terminal gets its own size back only when it took the size asked for.
TEST(SizeRequestTest, AsksASmallTerminalToGrowAndGivesItsSizeBack) {
  struct Case {
    const char* what;
    TerminalSize atStart;
    std::string asked;
    TerminalSize atEnd;
    TerminalSize left;
    std::string givenBack;
  };
  // Sizes are rows, then columns, as in the sequences. {40, 60} has rows enough but lacks columns.
  const std::vector<Case> cases = {
      {"large enough", {30, 100}, "", {30, 100}, {30, 100}, ""},
      {"grown as asked", {24, 80}, "\x1b[8;25;80t", {25, 80}, {24, 80}, "\x1b[8;24;80t"},
      {"narrow, grown as asked", {40, 60}, "\x1b[8;25;80t", {25, 80}, {40, 60}, "\x1b[8;40;60t"},
      {"made larger by the user", {24, 80}, "\x1b[8;25;80t", {30, 100}, {30, 100}, ""},
      {"still small", {24, 80}, "\x1b[8;25;80t", {24, 80}, {24, 80}, ""},
  };
  for (const Case& c : cases) {
    SizeRequest request;
    EXPECT_EQ(request.Ask(c.atStart), c.asked) << c.what;
    const SizeRequest::Ending ending = request.GiveBack(c.atEnd);
    EXPECT_EQ(ending.size, c.left) << c.what;
    EXPECT_EQ(ending.request, c.givenBack) << c.what;
  }
}

}  // namespace
