/*
 * Feeds made-up read times to a pace and checks the patience it arrives at, with a fresh pace for
 * every case so that no history carries over.
 */
#include "platform/host/readpace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <vector>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Readers' times, repeated in this pattern, and the patience the walk
// settles on: several times the quicker reads, within its bounds.
TEST(ReadPace, PatienceFollowsTheQuickerReadsWithinItsBounds) {
  struct Case {
    const char* name;
    // Cycled through for 3000 reads. The pattern 25, 3000, 25 averages about 1017 us, yet patience
    // must end between 200 and 250 us, 8 to 10 times the quick reads, so a plain mean would fail.
    std::vector<microseconds> pattern;
    microseconds least, most;
  };
  const Case cases[] = {
      {"a local disk: every read about 30 us",
       {microseconds(30)},
       microseconds(200),
       microseconds(300)},
      {"a busy machine: one read in three held up for 3 ms",
       {microseconds(25), microseconds(3000), microseconds(25)},
       microseconds(200),
       microseconds(250)},
      {"a slow file system: every read about 1 ms",
       {microseconds(1000)},
       milliseconds(7),
       milliseconds(9)},
      {"slower still: no more than the most",
       {milliseconds(100)},
       milliseconds(50),
       milliseconds(50)},
  };
  for (const auto& c : cases) {
    platform::ReadPace pace;
    for (std::size_t i = 0; i < 3000; ++i) {
      pace.Took(c.pattern[i % c.pattern.size()]);
    }
    EXPECT_GE(pace.Patience(), c.least) << c.name;
    EXPECT_LE(pace.Patience(), c.most) << c.name;
  }
}

}  // namespace
