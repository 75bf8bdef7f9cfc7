#include "platform/host/walkorder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

using platform::WalkPosition;
using platform::WalksBefore;

// The tree: the root R holds A and B; A holds A0 and A1; B holds B0.
// A depth-first walk meets R, A, A0, A1, B, B0.
TEST(WalkOrder, FollowsADepthFirstWalk) {
  const auto r = WalkPosition::Below(nullptr, 0);
  const auto a = WalkPosition::Below(r, 0);
  const auto b = WalkPosition::Below(r, 1);
  const auto a0 = WalkPosition::Below(a, 0);
  const auto a1 = WalkPosition::Below(a, 1);
  const auto b0 = WalkPosition::Below(b, 0);
  const WalkPosition* order[] = {r.get(), a.get(), a0.get(), a1.get(), b.get(), b0.get()};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    for (std::size_t j = 0; j < std::size(order); ++j) {
      EXPECT_EQ(WalksBefore(order[i], order[j]), i < j) << i << " before " << j;
    }
  }
}

TEST(WalkOrder, AChainOfAnyDepthGoesWithoutExhaustingTheStack) {
  auto position = WalkPosition::Below(nullptr, 0);
  for (int depth = 0; depth < 300'000; ++depth) {
    position = WalkPosition::Below(std::move(position), 0);
  }
  EXPECT_EQ(position->depth, 300'000u);
  position.reset();
}

}  // namespace
