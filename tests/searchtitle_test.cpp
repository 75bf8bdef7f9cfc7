#include "platform/terminal/searchtitle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The title is pushed once, set as the line changes, and popped when the
// line goes; control characters never reach it.
TEST(SearchTitle, SetsTheTitleAndGivesTheTerminalsOwnBack) {
  platform::SearchTitle title;
  EXPECT_EQ(title.Update(std::nullopt), "");
  EXPECT_EQ(title.Update("/"), "\x1b[22;0t\x1b]2;zvsetbmp /\a");
  EXPECT_EQ(title.Update("/"), "");
  EXPECT_EQ(title.Update("/gr\aumpy"), "\x1b]2;zvsetbmp /gr umpy\a");
  EXPECT_EQ(title.Update(std::nullopt), "\x1b[23;0t");
  EXPECT_EQ(title.Update(std::nullopt), "");
  EXPECT_EQ(title.Update("/x"), "\x1b[22;0t\x1b]2;zvsetbmp /x\a");
}

}  // namespace
