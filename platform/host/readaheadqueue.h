#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <span>
#include <vector>

#include "platform/host/hostdirectory.h"
#include "platform/host/walkorder.h"
#include "platform/system/wakecount.h"

namespace platform {

// The directories to read ahead of a walk, and where readers wait for work.
// They are spread over several heaps, each under a lock of its own with the
// directory the walk reaches first on top: a push puts each directory on a
// heap picked at random, a take compares the tops of two and takes the
// earlier. So the readers seldom meet on a lock, and each still takes one
// of the first few directories the walk will reach. A reader that finds
// nothing waits on a count of changes, never on a lock.
class ReadAheadQueue {
 public:
  // heaps: at least one (the readers choose how many they share).
  explicit ReadAheadQueue(std::size_t heaps);
  ReadAheadQueue(const ReadAheadQueue&) = delete;
  ReadAheadQueue& operator=(const ReadAheadQueue&) = delete;

  // Counts the clearings: what was queued before one is forgotten.
  std::uint64_t Generation() const { return generation_; }
  // Queues the directories unless the queue has been cleared since
  // generation: whether it did. Wakes none.
  bool Push(std::span<const std::shared_ptr<HostDirectory>> directories, std::uint64_t generation);
  bool Empty() const { return queued_ == 0; }
  // The earlier of two tops, or another when those are empty; a null one
  // for a directory gone meanwhile; nothing when the queue is empty.
  std::optional<std::shared_ptr<HostDirectory>> Pop();
  // Forgets what is queued, moves the generation on and wakes every reader.
  void Clear();

  // Where readers wait for work (see WakeCount).
  WakeCount& Wakes() { return wakes_; }

 private:
  struct Queued {
    std::shared_ptr<const WalkPosition> position;
    std::weak_ptr<HostDirectory> directory;
  };
  struct WalkedLater {
    bool operator()(const Queued& a, const Queued& b) const {
      return WalksBefore(b.position.get(), a.position.get());
    }
  };
  struct Heap {
    std::mutex lock;
    std::priority_queue<Queued, std::vector<Queued>, WalkedLater> queued;
  };

  // The top of heap, popped; the heap's lock is held.
  std::shared_ptr<HostDirectory> PopLocked(Heap& heap);
  std::size_t AnyHeap();

  std::vector<Heap> heaps_;
  std::atomic<std::size_t> queued_{0};
  std::atomic<std::uint64_t> generation_{0};
  WakeCount wakes_;
};

}  // namespace platform
