// Many small vertex sets kept in the order they were added, as one search finds them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace omrex {

// Every set holds `width` vertices and the sets lie one after another in blocks of a fixed
// size, so that growing never copies them; with width 0 (sets of any size) they lie in one
// array, set k from start[k] to start[k + 1].
class VertexSetList {
 public:
  explicit VertexSetList(int32_t width = 0)
      : width_(width), perBlock_(width > 0 ? std::max<int64_t>(1, kBlockVertices / width) : 0) {}
  int64_t size() const { return count_; }
  std::span<const int32_t> operator[](int64_t k) const {
    if (width_ > 0)
      return {blocks_[static_cast<size_t>(k / perBlock_)].data() + static_cast<size_t>(k % perBlock_ * width_),
              static_cast<size_t>(width_)};
    const auto from = static_cast<size_t>(start_[static_cast<size_t>(k)]);
    return {vertices_.data() + from, static_cast<size_t>(start_[static_cast<size_t>(k) + 1]) - from};
  }
  void push_back(std::span<const int32_t> set) {
    if (width_ > 0) {
      if (count_ % perBlock_ == 0) {
        blocks_.emplace_back();
        blocks_.back().reserve(static_cast<size_t>(perBlock_ * width_));
      }
      blocks_.back().insert(blocks_.back().end(), set.begin(), set.end());
    } else {
      vertices_.insert(vertices_.end(), set.begin(), set.end());
      start_.push_back(static_cast<int64_t>(vertices_.size()));
    }
    ++count_;
  }

 private:
  static constexpr int64_t kBlockVertices = int64_t{1} << 20;
  int32_t width_;
  int64_t perBlock_;
  int64_t count_ = 0;
  std::vector<std::vector<int32_t>> blocks_;
  std::vector<int32_t> vertices_;
  std::vector<int64_t> start_{0};
};

}  // namespace omrex
