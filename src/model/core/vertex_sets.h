// Many small vertex sets kept in the order they were added, as one search finds them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace omrex {

// With width 0 (sets of any size) the sets lie in one array, set k from start[k] to
// start[k + 1], four bytes a vertex. With a width, every set holds `width` vertices and the
// sets lie in blocks of kSetsPerBlock, packed: a set is its first vertex and then the
// differences between neighbouring vertices, each in as few bytes as the largest first
// vertex and the largest difference of its block take. The sets of a search are ascending
// and found near one another, so that a vertex takes two or three bytes in place of four;
// a block is packed again, wider, when a set needs more bytes than it gives. Any values
// are kept exactly (a difference is taken modulo 2^32), in any order.
class VertexSetList {
 public:
  explicit VertexSetList(int32_t width = 0) : width_(std::max(width, 0)) {}
  int64_t size() const { return count_; }

  // Calls f(v) for every vertex of set k, in the order it was added.
  template <class F>
  void forEach(int64_t k, F&& f) const {
    if (width_ == 0) {
      for (int32_t v : variable(k)) f(v);
      return;
    }
    const Block& b = blocks_[static_cast<size_t>(k / kSetsPerBlock)];
    const uint8_t* p = b.bytes.data() + static_cast<size_t>(k % kSetsPerBlock) * b.setBytes(width_);
    uint32_t v = Read(p, b.first);
    p += b.first;
    f(static_cast<int32_t>(v));
    for (int32_t j = 1; j < width_; ++j, p += b.gap) {
      v += Read(p, b.gap);
      f(static_cast<int32_t>(v));
    }
  }
  // Set k, read into buffer (a width-0 set is given where it lies).
  std::span<const int32_t> get(int64_t k, std::vector<int32_t>& buffer) const {
    if (width_ == 0) return variable(k);
    buffer.clear();
    forEach(k, [&](int32_t v) { buffer.push_back(v); });
    return buffer;
  }
  // Whether set k holds the vertices of set, in that order.
  bool equals(int64_t k, std::span<const int32_t> set) const {
    if (width_ == 0) {
      const std::span<const int32_t> s = variable(k);
      return std::equal(s.begin(), s.end(), set.begin(), set.end());
    }
    if (set.size() != static_cast<size_t>(width_)) return false;
    size_t j = 0;
    bool same = true;
    forEach(k, [&](int32_t v) { same = same && v == set[j++]; });
    return same;
  }
  // The last vertex of set k (with ascending sets its largest).
  int32_t last(int64_t k) const {
    int32_t x = 0;
    forEach(k, [&](int32_t v) { x = v; });
    return x;
  }

  void push_back(std::span<const int32_t> set) {
    if (width_ == 0) {
      vertices_.insert(vertices_.end(), set.begin(), set.end());
      start_.push_back(static_cast<int64_t>(vertices_.size()));
      ++count_;
      return;
    }
    uint8_t first = Bytes(static_cast<uint32_t>(set[0])), gap = 1;
    for (size_t j = 1; j < set.size(); ++j)
      gap = std::max(gap, Bytes(static_cast<uint32_t>(set[j]) - static_cast<uint32_t>(set[j - 1])));
    if (count_ % kSetsPerBlock == 0) {
      blocks_.push_back({.first = first, .gap = gap, .bytes = {}});
      blocks_.back().bytes.reserve(static_cast<size_t>(kSetsPerBlock) * blocks_.back().setBytes(width_));
    } else if (first > blocks_.back().first || gap > blocks_.back().gap) {
      repack(std::max(first, blocks_.back().first), std::max(gap, blocks_.back().gap));
    }
    Append(blocks_.back(), set);
    ++count_;
  }

 private:
  static constexpr int64_t kSetsPerBlock = 256;
  struct Block {
    uint8_t first;  // bytes of a set's first vertex
    uint8_t gap;    // bytes of each difference after it
    std::vector<uint8_t> bytes;
    size_t setBytes(int32_t width) const { return first + static_cast<size_t>(width - 1) * gap; }
  };

  static uint8_t Bytes(uint32_t x) { return x < (1u << 8) ? 1 : x < (1u << 16) ? 2 : x < (1u << 24) ? 3 : 4; }
  static uint32_t Read(const uint8_t* p, uint8_t bytes) {
    uint32_t x = 0;
    for (uint8_t i = 0; i < bytes; ++i) x |= uint32_t{p[i]} << (8 * i);
    return x;
  }
  static void Write(std::vector<uint8_t>& out, uint32_t x, uint8_t bytes) {
    for (uint8_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(x >> (8 * i)));
  }
  // A set at the end of block b: its first vertex, then the differences.
  static void Append(Block& b, std::span<const int32_t> set) {
    Write(b.bytes, static_cast<uint32_t>(set[0]), b.first);
    for (size_t j = 1; j < set.size(); ++j)
      Write(b.bytes, static_cast<uint32_t>(set[j]) - static_cast<uint32_t>(set[j - 1]), b.gap);
  }
  std::span<const int32_t> variable(int64_t k) const {
    const auto from = static_cast<size_t>(start_[static_cast<size_t>(k)]);
    return {vertices_.data() + from, static_cast<size_t>(start_[static_cast<size_t>(k) + 1]) - from};
  }
  // The last block's sets packed again with the wider sizes given.
  void repack(uint8_t first, uint8_t gap) {
    Block& b = blocks_.back();
    const int64_t from = count_ - count_ % kSetsPerBlock;
    Block wider{.first = first, .gap = gap, .bytes = {}};
    wider.bytes.reserve(static_cast<size_t>(kSetsPerBlock) * wider.setBytes(width_));
    std::vector<int32_t> set;
    for (int64_t k = from; k < count_; ++k) Append(wider, get(k, set));
    b = std::move(wider);
  }

  int32_t width_;
  int64_t count_ = 0;
  std::vector<Block> blocks_;
  std::vector<int32_t> vertices_;
  std::vector<int64_t> start_{0};
};

}  // namespace omrex
