// The compact adjacency index of a network, which analyses walk instead of the rings.
//
// For every vertex it lists the lines at the vertex in ring order (the order of
// FirstLineAt / NextLineAt: the newest line first, then the oldest onwards), each as its
// other end, its line id (the line's slot in the network's LinePool) and the directions it
// fits at the vertex. The out-, in- and all-line lists of a vertex are this one list
// filtered by direction, so a walk over the index meets the lines of a mode in the order
// the rings give them, and an algorithm on the index gives the result it gives on the
// rings. The value, relation and label of a line are read from its record by id.
//
// The index is built in two sequential passes over the line pool, one to count and one to
// place the lines (rings that do not follow the pool's order, as after a sort of the rings
// or the reuse of a deleted line's slot, are walked); a large network's pool is shared
// among a few threads. It is cached with the network and belongs to one version of it:
// any change of the lines (NetworkChanged) drops it, and the next Adjacency builds it
// again. It holds 8 bytes per line end (16 per line, 8 for a loop) and 16 bytes per vertex.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/core/network.h"
#include "model/core/records.h"

namespace omrex {

// One line at a vertex.
struct AdjacencyEntry {
  static constexpr uint32_t kOut = uint32_t{1} << 31;
  static constexpr uint32_t kIn = uint32_t{1} << 30;
  static constexpr uint32_t kEndMask = kIn - 1;  // vertex numbers are below 2^30
  static constexpr uint32_t kEdge = uint32_t{1} << 31;
  static constexpr uint32_t kIdMask = kEdge - 1;

  uint32_t end;   // the other end, with kOut and kIn for the directions it fits here
  uint32_t line;  // the line id, with kEdge for an edge

  int32_t other() const { return static_cast<int32_t>(end & kEndMask); }
  uint32_t id() const { return line & kIdMask; }
  // Out of this vertex (an arc from it, an edge, a loop arc).
  bool out() const { return (end & kOut) != 0; }
  // Into this vertex (an arc to it, an edge, a loop arc).
  bool in() const { return (end & kIn) != 0; }
  bool edge() const { return (line & kEdge) != 0; }
  // The direction mode of the line iterators: ModeOut, ModeIn, anything else all lines.
  bool fits(uint8_t mode) const {
    return mode == ModeOut ? out() : mode == ModeIn ? in() : true;
  }
};
static_assert(sizeof(AdjacencyEntry) == 8);

// Consecutive slots of one pool segment, whose slots handed out are segment[0 .. used - 1].
struct SlotRun {
  uint32_t firstId;
  const lines* records;
  uint32_t count;
  const lines* segment;
  uint32_t used;
};

// The pool's slots in id order, cut into `parts` lists of runs of about as many slots,
// so that threads can share one sequential pass over the pool.
std::vector<std::vector<SlotRun>> SplitSlots(const LinePool& pool, int parts);

// The pool's slots in id order, cut into runs of at most kSlotRunSize consecutive slots
// of one segment, for threads that take the next run not yet taken (OnThreadsTaking) and
// so share a pass whose parts cost unevenly.
inline constexpr uint32_t kSlotRunSize = 65536;
std::vector<SlotRun> SlotRuns(const LinePool& pool);

class AdjacencyIndex {
 public:
  // Builds the index of N as it is now. O(vertices + lines); rings that do not follow
  // the pool's order cost a walk each.
  explicit AdjacencyIndex(const net1& N);

  // Networks of this many line slots or more are indexed by several threads, and analyses
  // of networks of this many lines share their passes over the index among threads (tests
  // lower it to run small networks that way).
  static int64_t threadedFrom;

  // The version of the network the index was built from.
  uint64_t version() const { return version_; }
  int32_t vertices() const { return static_cast<int32_t>(start_.size()) - 2; }
  int64_t lineCount() const { return lineCount_; }
  // The edges whose two ends are one vertex.
  int64_t loopEdges() const { return loopEdges_; }
  // The lines that are arcs (loops included).
  int64_t arcCount() const { return arcCount_; }
  // Every loop, by vertex in increasing order and at a vertex in ring order, so that counts
  // that take a loop twice need not walk the lines.
  struct Loop {
    int32_t vertex;
    bool edge;
  };
  std::span<const Loop> loops() const { return loops_; }

  // Every line at v (1..vertices()) in ring order; a loop occurs once.
  std::span<const AdjacencyEntry> at(int32_t v) const {
    return {entries_.get() + begin(v), static_cast<size_t>(end(v) - begin(v))};
  }
  // The lines at v are entry(begin(v)) .. entry(end(v) - 1), so that a walk can keep its
  // place in one number.
  int64_t begin(int32_t v) const {
    assert(v >= 0 && static_cast<size_t>(v) < start_.size() && "a vertex of the index, or one past the last");
    return start_[static_cast<size_t>(v)];
  }
  int64_t end(int32_t v) const {
    assert(v >= 0 && static_cast<size_t>(v) + 1 < start_.size() && "a vertex of the index");
    return start_[static_cast<size_t>(v) + 1];
  }
  const AdjacencyEntry& entry(int64_t position) const {
    assert(position >= 0 && position < entryCount_ && "an entry of the index");
    return entries_[static_cast<size_t>(position)];
  }
  // Asks for the entry at position to be brought into the cache (no effect past the end).
  void prefetch(int64_t position) const {
    if (position < entryCount_) __builtin_prefetch(entries_.get() + position);
  }
  // The number of lines at v that fit mode (a loop once).
  int64_t degree(int32_t v, uint8_t mode) const {
    assert(v >= 0 && static_cast<size_t>(v) + 1 < start_.size() && "a vertex of the index");
    if (mode == ModeOut) return outDegree_[static_cast<size_t>(v)];
    if (mode == ModeIn) return inDegree_[static_cast<size_t>(v)];
    return start_[static_cast<size_t>(v) + 1] - start_[static_cast<size_t>(v)];
  }
  // Calls f(entry) for every line at v that fits mode, in ring order.
  template <class F>
  void forEach(int32_t v, uint8_t mode, F&& f) const {
    for (const AdjacencyEntry& e : at(v))
      if (e.fits(mode)) f(e);
  }
  // The record of line id (read from the network, which must be unchanged).
  const lines& line(uint32_t id) const {
    assert(id < pool_->slotLimit() && "a line id of the network indexed");
    return *pool_->at(id);
  }
  // Memory the index holds, in bytes.
  size_t bytes() const;

 private:
  // The passes of the constructor, in order: the line ends at each vertex counted on each
  // thread, the places of each vertex's lines, the entries placed, and the rings put in
  // order with the degrees and loops.
  struct Build;
  void countEnds(const net1& N, Build& b);
  void placeStarts(Build& b);
  void placeEntries(Build& b);
  void orderRings(const net1& N, Build& b);
  void walkRing(const net1& N, int32_t v);

  uint64_t version_ = 0;
  int64_t lineCount_ = 0;
  int64_t loopEdges_ = 0;
  int64_t arcCount_ = 0;
  std::vector<Loop> loops_;
  const LinePool* pool_ = nullptr;
  std::vector<int64_t> start_;       // start_[v] .. start_[v + 1]: the entries of v
  std::vector<int32_t> outDegree_;   // per vertex
  std::vector<int32_t> inDegree_;
  std::unique_ptr<AdjacencyEntry[]> entries_;  // left unset until placed
  int64_t entryCount_ = 0;
};

// The index of N's current version: the cached one, or one built now when N has changed
// since (or was never indexed). The caller's copy outlives a change of N, but then no
// longer describes N, and line() must not be called on it.
std::shared_ptr<const AdjacencyIndex> Adjacency(const net1& N);

// Vertices 1..n of an index cut into `parts` ranges of about equal work (entries and
// vertices), for threads that take a vertex each: part t is
// [VertexShareFrom(A, parts, t), VertexShareFrom(A, parts, t + 1)).
int32_t VertexShareFrom(const AdjacencyIndex& A, int parts, int t);

}  // namespace omrex
