/*
 * Checks a queue of directories in use by one thread and by many. A row of numbered directories
 * goes in through Push, which takes the generation the caller last saw, and Pop gives back an
 * optional pointer. An empty optional means nothing was queued, while a null pointer inside it
 * means the directory has died since.
 */
#include "platform/host/readaheadqueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::HostDirectory;
using platform::ReadAheadQueue;

// A root with a row of subdirectories, "0", "1", ..., in walk order.
struct Row {
  explicit Row(std::size_t count) : root(HostDirectory::Root("/", mounts)) {
    for (std::size_t i = 0; i < count; ++i) {
      below.push_back(HostDirectory::Below(root, std::to_string(i), std::to_string(i), i, mounts));
    }
  }
  // Must stay ahead of root: members are built in order of declaration, and root's initialiser
  // already uses mounts.
  platform::PseudoMounts mounts;
  std::shared_ptr<HostDirectory> root;
  std::vector<std::shared_ptr<HostDirectory>> below;
};

TEST(ReadAheadQueue, OneHeapGivesTheWalksOrderAndAClearedQueueTakesNoLatePush) {
  const Row row(5);
  ReadAheadQueue queue(1);
  // Pushed last first, so popping "0" to "4" shows that the queue orders them itself and does not
  // just repeat the order of arrival.
  const std::vector reversed(row.below.rbegin(), row.below.rend());
  ASSERT_TRUE(queue.Push(reversed, queue.Generation()));
  for (const auto& expected : row.below) {
    const auto popped = queue.Pop();
    ASSERT_TRUE(popped.has_value());
    EXPECT_EQ(popped->get(), expected.get());
  }
  EXPECT_FALSE(queue.Pop().has_value());

  const auto before = queue.Generation();
  queue.Clear();
  EXPECT_FALSE(queue.Push(row.below, before));
  EXPECT_TRUE(queue.Empty());
}

// Readers push and take at once over several heaps: each directory comes
// out exactly once, and one gone meanwhile comes out as none.
TEST(ReadAheadQueue, EveryDirectoryPushedIsTakenOnceWhileOthersPushAndTake) {
  constexpr std::size_t kThreads = 8;
  constexpr std::size_t kEach = 2000;
  const Row row(kThreads * kEach);
  ReadAheadQueue queue(3);
  std::vector<std::vector<const HostDirectory*>> taken(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < kEach; ++i) {
        // Thread t owns a slice of its own: for t = 2 and i = 5 this is entry 4005. Nothing clears
        // the queue here, so generation 0 stays good.
        const std::span one(&row.below[t * kEach + i], 1);
        ASSERT_TRUE(queue.Push(one, 0));
        if (i % 2 == 1) {
          for (int pops = 0; pops < 2; ++pops) {
            if (auto popped = queue.Pop()) {
              taken[t].push_back(popped->get());
            }
          }
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  // A multiset, since a set would hide a directory that was handed out twice.
  std::multiset<const HostDirectory*> all;
  for (const auto& some : taken) {
    all.insert(some.begin(), some.end());
  }
  while (auto popped = queue.Pop()) {
    all.insert(popped->get());
  }
  EXPECT_EQ(all.size(), row.below.size());
  for (const auto& directory : row.below) {
    EXPECT_EQ(all.count(directory.get()), 1U);
  }

  Row gone(1);
  ASSERT_TRUE(queue.Push(gone.below, 0));
  gone.below.clear();
  const auto popped = queue.Pop();
  ASSERT_TRUE(popped.has_value());
  EXPECT_EQ(*popped, nullptr);
}

}  // namespace
