#include "platform/host/readaheadqueue.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

namespace platform {

ReadAheadQueue::ReadAheadQueue(std::size_t heaps) : heaps_(std::max<std::size_t>(heaps, 1)) {}

// A heap picked at random, by a generator of each thread's own.
std::size_t ReadAheadQueue::AnyHeap() {
  thread_local std::uint64_t state = std::hash<std::thread::id>()(std::this_thread::get_id()) | 1;
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return static_cast<std::size_t>(state % heaps_.size());
}

bool ReadAheadQueue::Push(std::span<const std::shared_ptr<HostDirectory>> directories,
                          std::uint64_t generation) {
  for (const auto& directory : directories) {
    if (!directory) {
      continue;
    }
    auto& heap = heaps_[AnyHeap()];
    const std::lock_guard lock(heap.lock);
    if (generation_ != generation) {
      return false;
    }
    heap.queued.push(Queued{directory->Position(), directory});
    ++queued_;
  }
  return true;
}

std::shared_ptr<HostDirectory> ReadAheadQueue::PopLocked(Heap& heap) {
  auto directory = heap.queued.top().directory.lock();
  heap.queued.pop();
  --queued_;
  return directory;
}

std::optional<std::shared_ptr<HostDirectory>> ReadAheadQueue::Pop() {
  const auto count = heaps_.size();
  // Two heaps at random while there is about one directory a heap; a heap
  // another reader holds is passed over, not waited for.
  for (std::size_t tries = 0; tries < count && queued_ >= count; ++tries) {
    auto& a = heaps_[AnyHeap()];
    auto& b = heaps_[AnyHeap()];
    std::unique_lock heldA(a.lock, std::try_to_lock);
    if (!heldA) {
      continue;
    }
    std::unique_lock<std::mutex> heldB;
    if (&b != &a) {
      heldB = std::unique_lock(b.lock, std::try_to_lock);
    }
    Heap* earlier = a.queued.empty() ? nullptr : &a;
    if (heldB && !b.queued.empty() &&
        (earlier == nullptr ||
         WalksBefore(b.queued.top().position.get(), a.queued.top().position.get()))) {
      earlier = &b;
    }
    if (earlier != nullptr) {
      return PopLocked(*earlier);
    }
  }
  // Few are left: every heap in turn, from one at random.
  const auto start = AnyHeap();
  for (std::size_t i = 0; i < count && queued_ > 0; ++i) {
    auto& heap = heaps_[(start + i) % count];
    const std::lock_guard lock(heap.lock);
    if (!heap.queued.empty()) {
      return PopLocked(heap);
    }
  }
  return std::nullopt;
}

void ReadAheadQueue::Clear() {
  ++generation_;
  for (auto& heap : heaps_) {
    decltype(heap.queued) gone;
    {
      const std::lock_guard lock(heap.lock);
      gone.swap(heap.queued);
      queued_ -= gone.size();
    }
  }
  wakes_.WakeAll();
}

}  // namespace platform
