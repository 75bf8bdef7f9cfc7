#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// A list of entry numbers that takes an insertion at any place, and gives
// the entry at any place, without moving the whole list: it is held in
// blocks of at most kMostInBlock, counted by a Fenwick tree.
class BlockList {
 public:
  static constexpr std::size_t kMostInBlock = 1024;

  std::size_t size() const { return size_; }

  // A search's later looks fall in the block of its last one: that block is
  // kept at hand.
  std::uint32_t operator[](std::size_t at) const {
    if (at - lastStart_ >= lastSize_) {
      const auto [block, offset] = Locate(at);
      lastBlock_ = block;
      lastStart_ = at - offset;
      lastSize_ = blocks_[block].size();
    }
    return blocks_[lastBlock_][at - lastStart_];
  }

  // Inserts entry before the one at place at (at the end: at is size()).
  void Insert(std::size_t at, std::uint32_t entry) {
    if (blocks_.empty()) {
      blocks_.emplace_back();
      Recount();
    }
    auto [block, offset] =
        at == size_ ? std::pair(blocks_.size() - 1, blocks_.back().size()) : Locate(at);
    auto& list = blocks_[block];
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(offset), entry);
    ++size_;
    lastSize_ = 0;
    if (list.size() > kMostInBlock) {
      Split(block);
    } else {
      for (auto i = block + 1; i < counts_.size(); i += i & (~i + 1)) {
        ++counts_[i];
      }
    }
  }

 private:
  // The block holding place at, and the place in it.
  std::pair<std::size_t, std::size_t> Locate(std::size_t at) const {
    std::size_t block = 0;
    for (auto step = std::bit_floor(counts_.size() - 1); step != 0; step /= 2) {
      if (block + step < counts_.size() && counts_[block + step] <= at) {
        block += step;
        at -= counts_[block];
      }
    }
    return {block, at};
  }

  void Split(std::size_t block) {
    auto& full = blocks_[block];
    std::vector<std::uint32_t> upper(full.begin() + kMostInBlock / 2, full.end());
    full.resize(kMostInBlock / 2);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    Recount();
  }

  void Recount() {
    counts_.assign(blocks_.size() + 1, 0);
    for (std::size_t i = 1; i < counts_.size(); ++i) {
      counts_[i] += blocks_[i - 1].size();
      if (const auto up = i + (i & (~i + 1)); up < counts_.size()) {
        counts_[up] += counts_[i];
      }
    }
  }

  std::vector<std::vector<std::uint32_t>> blocks_;
  std::vector<std::size_t> counts_;  // Fenwick tree of the blocks' sizes, from 1
  std::size_t size_ = 0;
  mutable std::size_t lastBlock_ = 0;
  mutable std::size_t lastStart_ = 0;
  mutable std::size_t lastSize_ = 0;  // none at hand
};

}  // namespace platform
