// The merges of single linkage from the lines of a minimum spanning tree, in the order, with
// the children and heights, that the search of the closest pair gives them (see
// ClusterHierarchically): a part of the single-linkage paths of single_linkage.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "clustering/hierarchical.h"

namespace omrex {

// A line between items i < j of length d. Lines are ordered by length, then by ends, so that
// no two are equal.
struct TreeLine {
  double d = std::numeric_limits<double>::infinity();
  int32_t i = 0, j = 0;
  bool Before(double e, int32_t a, int32_t b) const {
    return e < d || (e == d && (a < i || (a == i && b < j)));
  }
};
inline bool ShorterLine(const TreeLine& a, const TreeLine& b) { return b.Before(a.d, a.i, a.j); }

// Pairs of items (i < j), as the threads of a pass find them, list by list.
using ItemPairs = std::vector<std::pair<int32_t, int32_t>>;

// The lines of length d between the items marked in `relevant` (others may come too), in
// lists; false when they cannot be had (too many to keep).
using LinesOfLength = std::function<bool(double d, const std::vector<uint8_t>& relevant,
                                         std::vector<ItemPairs>& found)>;

// merges[1..n-1] of single linkage of n items from the n - 1 lines of a minimum spanning
// tree of them, sorted by ShorterLine; false (merges partly written) when linesOfLength
// fails. With the exact minimum as the update, a cluster's smallest dissimilarity to the
// others is the shortest tree line leaving it, and it does not change while the cluster
// lasts. So the merges go by the lengths of the tree's lines, a level at a time; within a
// level the search's tie rule decides: the clusters that the level's lines join form groups,
// taken in the list order of their first cluster (merged clusters come first in the list,
// the newest first, then single vertices by number). A group's first cluster joins its
// nearest as the search holds it; then the new cluster, which comes first in the list,
// joins the first in list order of the group's clusters as near as the level to it, until
// the group is one. Groups of three clusters or more need every line of the level among
// their vertices (from linesOfLength).
bool MergeByLevels(const std::vector<TreeLine>& tree, int32_t n, const LinesOfLength& linesOfLength,
                   std::vector<HierarchicalMerge>& merges);

// The lines of one length among n items as an n x n matrix of bits: bit b - 1 of row a set
// for a line between a and b. Rows are whole 64-bit words, so that one reads in memory
// order. Made as zeros on fresh pages, large ones when it is large: each page a thread
// first writes costs far more than the bits it holds.
class LevelLines {
 public:
  explicit LevelLines(int32_t n);
  ~LevelLines();
  LevelLines(const LevelLines&) = delete;
  LevelLines& operator=(const LevelLines&) = delete;
  // Bytes the matrix of n items takes.
  static int64_t Bytes(int32_t n) { return int64_t{n} * static_cast<int64_t>(RowWords(n)) * 8; }
  int32_t size() const { return n_; }
  size_t rowWords() const { return words_; }
  const uint64_t* Row(int32_t a) const { return bits_ + static_cast<size_t>(a - 1) * words_; }
  // Marks the lines of the pairs (a, b) ascending row by row, on several threads at once:
  // Add(a, b) for each, then Flush() once a thread's run of them ends. Threads whose runs
  // meet share the words at the ends of their runs, which are written atomically.
  class Writer {
   public:
    explicit Writer(LevelLines& lines) : lines_(lines) {}
    ~Writer() { Flush(); }
    void Add(int32_t a, int32_t b) {
      uint64_t* const w = lines_.bits_ + static_cast<size_t>(a - 1) * lines_.words_ +
                          (static_cast<uint32_t>(b - 1) >> 6);
      if (w != word_) {
        Flush();
        word_ = w;
      }
      held_ |= uint64_t{1} << ((b - 1) & 63);
    }
    void Flush();

   private:
    LevelLines& lines_;
    uint64_t* word_ = nullptr;
    uint64_t held_ = 0;
  };
  // All lines taken away.
  void Clear();
  // Copies the upper half (a < b) into the lower one, so that every row holds all the
  // lines of its item; on several threads for many items.
  void Mirror();

 private:
  static size_t RowWords(int32_t n) { return (static_cast<size_t>(n) + 63) / 64; }
  int32_t n_;
  size_t words_;
  uint64_t* bits_ = nullptr;
  // Where the bits come from: a block of the heap, or a mapping of mapped bytes.
  std::vector<uint64_t> small_;
  void* mapped_ = nullptr;
  size_t mappedBytes_ = 0;
};

// merges[1..n-1] of single linkage of n items whose smallest dissimilarity d is that of
// the lines of `lines` (mirrored), when they join all the items; false otherwise (merges
// partly written). Every merge is then at d, and the search's tie rule alone orders them:
// vertex 1, first in the list, joins its nearest, the first in list order at d; then the
// new cluster, first in the list, joins the first single vertex at d from it, that is the
// vertex of the smallest number that a line of d joins to one of its vertices.
bool MergeOneLevel(const LevelLines& lines, double d, std::vector<HierarchicalMerge>& merges);

}  // namespace omrex
