#include "platform/host/readercount.h"

#include <gtest/gtest.h>

namespace {

TEST(ReaderCount, FewerReadersTheBusierTheMachineButNeverFewerThanHalf) {
  struct Case {
    unsigned most, processors, others, expected;
  };
  const Case cases[] = {
      {14, 15, 0, 14},   // idle: every reader
      {14, 15, 1, 14},   // a lone other thread costs no reader
      {14, 15, 6, 11},   // one fewer for every two others
      {14, 15, 15, 7},   // every processor busy: half
      {14, 15, 200, 7},  // past the processors it is no busier
      {3, 4, 4, 2},      // half, rounded up
      {1, 2, 2, 1},      // never none
      {0, 8, 0, 0},      // no readers at all stays so
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ReadersForLoad(c.most, c.processors, c.others), c.expected)
        << c.most << " readers, " << c.processors << " processors, " << c.others << " others";
  }
}

}  // namespace
