#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Where a directory comes in a depth-first walk: after its parent, and
// after the subtrees of the siblings listed before it. Shared along a path,
// so that making one costs the same at any depth.
struct WalkPosition {
  WalkPosition(std::shared_ptr<const WalkPosition> parentIn, std::uint32_t indexIn)
      : parent(std::move(parentIn)), index(indexIn), depth(parent ? parent->depth + 1 : 0) {}
  // A chain of parents that only this one holds goes one after the other,
  // not nested, so that no depth can exhaust the stack.
  ~WalkPosition() {
    auto up = std::move(parent);
    while (up && up.use_count() == 1) {
      up = std::move(up->parent);
    }
  }
  WalkPosition(const WalkPosition&) = delete;
  WalkPosition& operator=(const WalkPosition&) = delete;

  static std::shared_ptr<const WalkPosition> Below(std::shared_ptr<const WalkPosition> parent,
                                                   std::uint32_t index) {
    return std::make_shared<const WalkPosition>(std::move(parent), index);
  }

  mutable std::shared_ptr<const WalkPosition> parent;  // none at a drive's root
  std::uint32_t index = 0;                             // among its parent's subdirectories
  std::uint32_t depth = 0;
};

// Whether a depth-first walk reaches a before b; the cost grows with how far
// they are from the directory they both lie below, not with their depth.
inline bool WalksBefore(const WalkPosition* a, const WalkPosition* b) {
  while (a->depth > b->depth) {
    a = a->parent.get();
    if (a == b) {
      return false;  // b holds a
    }
  }
  while (b->depth > a->depth) {
    b = b->parent.get();
    if (b == a) {
      return true;  // a holds b
    }
  }
  while (a != b && a->parent != b->parent) {
    a = a->parent.get();
    b = b->parent.get();
  }
  return a != b && a->index < b->index;
}

}  // namespace platform
