#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/doserror.h"
#include "tests/fakes.h"

namespace {

using testing_support::FakeConsole;

TEST(Console, EightyColumnLineLeavesNoBlankRow) {
  FakeConsole f;
  f.console.PrintLine(std::string(80, 'x'));
  EXPECT_EQ(f.console.CursorRow(), 2);
  f.console.PrintLine("next");
  EXPECT_EQ(f.Row(2), "next");
}

}  // namespace
