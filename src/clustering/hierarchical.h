// Agglomerative hierarchical clustering of the vertices of a network read as a dissimilarity
// matrix, by one Lance-Williams update with the coefficients alpha1, alpha2, beta, gamma:
// General (given coefficients), Minimum (single linkage), Maximum (complete linkage),
// Average, Ward, and Ward^2 (Ward on squared dissimilarities).
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/core/records.h"

namespace omrex {

enum class HierarchicalMethod : uint8_t { General = 1, Minimum, Maximum, Average, Ward, WardSquared };

struct LanceWilliams {
  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double beta = 0.0;
  double gamma = 0.0;
};

// Merged clusters are named kMergedClusterBase + k (merge k); single vertices by their
// number, which therefore stays below it.
inline constexpr int32_t kMergedClusterBase = 100000;

// The coefficients a method starts with: Minimum and Maximum alpha 0.5 and gamma -0.5 or
// +0.5 (beta as given); General the flexible method 0.625, 0.625, -0.25, 0 when all four
// given are (nearly) zero; the others as given (Average and Ward set theirs per merge).
LanceWilliams StartCoefficients(HierarchicalMethod method, const LanceWilliams& given);
// General coefficients with alpha1 + alpha2 + beta < 1 do not give monotone heights.
bool IsNonmonotonic(const LanceWilliams& c);
// "General a1 a2 b g" (two decimals each), "Minimum", "Maximum", "Average", "Ward", "Ward^2".
std::string HierarchicalMethodName(HierarchicalMethod method, const LanceWilliams& c);

// Memory straight from the kernel, whose pages read as zeros until they are first written
// (and are only then faulted in, by the thread that writes them). ZeroPagesFree gives back
// what ZeroPagesAllocate gave.
void* ZeroPagesAllocate(size_t bytes);
void ZeroPagesFree(void* p, size_t bytes) noexcept;

// An allocator of zeroed memory whose elements made without a value are left as the memory
// holds them: a vector of numbers grown without values reads as zeros and writes nothing.
template <class T>
struct ZeroPagesAllocator {
  using value_type = T;
  ZeroPagesAllocator() = default;
  template <class U>
  ZeroPagesAllocator(const ZeroPagesAllocator<U>&) noexcept {}
  T* allocate(size_t count) { return static_cast<T*>(ZeroPagesAllocate(count * sizeof(T))); }
  void deallocate(T* p, size_t count) noexcept { ZeroPagesFree(p, count * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const ZeroPagesAllocator<U>&) const noexcept { return true; }
};

// The dissimilarities of n items, made as zeros (fresh pages, nothing written). By default
// the upper triangle of the symmetric matrix with its diagonal, packed row by row: row i
// holds (i, i) .. (i, n). Positions are 64-bit, so n may exceed 46000.
// Made for a method of clustering, it is what that method works on: the full n x n matrix,
// row i at (i - 1) n, both halves, for every method but single linkage, for fewer than 4096
// items, when the memory available holds it (full()); the triangle otherwise.
class DissimilarityTriangle {
 public:
  using Values = std::vector<double, ZeroPagesAllocator<double>>;
  // Bytes the triangle of n items takes.
  static int64_t Bytes(int64_t n) { return n * (n + 1) / 2 * static_cast<int64_t>(sizeof(double)); }
  explicit DissimilarityTriangle(int32_t n);
  DissimilarityTriangle(int32_t n, HierarchicalMethod method);
  int32_t size() const { return n_; }
  // Whether it holds the full matrix.
  bool full() const { return full_; }
  // The place of (i, j): in the triangle that of (j, i) too, in the full matrix the one in
  // row i (set writes both halves).
  double& at(int32_t i, int32_t j) { return d_[Position(i, j)]; }
  double at(int32_t i, int32_t j) const { return d_[Position(i, j)]; }
  // Gives (i, j) and (j, i) the value v.
  void set(int32_t i, int32_t j, double v) {
    at(i, j) = v;
    if (full_) at(j, i) = v;
  }
  Values& data() { return d_; }
  const Values& data() const { return d_; }

 private:
  size_t Position(int32_t i, int32_t j) const {
    if (full_) return static_cast<size_t>(i - 1) * static_cast<size_t>(n_) + static_cast<size_t>(j - 1);
    if (i > j) std::swap(i, j);
    const int64_t a = i, b = j;
    return static_cast<size_t>(b - a + (2 * static_cast<int64_t>(n_) - a + 2) * (a - 1) / 2);
  }
  int32_t n_;
  bool full_ = false;
  Values d_;
};

// Where row i of the triangle of n items would start if it held (i, 1) .. (i, n): (i, j)
// for i <= j is at start[i] + j.
std::vector<int64_t> TriangleRowStarts(int32_t n);

// The lines of N in the order of their slots, in chunks of LineSlotPasses::chunkSlots for
// the passes that share them among threads; next is the record in the slot after the
// chunk's last (the first slot's after the last chunk). slots: how many there are.
struct LineChunk {
  const lines* records;
  uint32_t count;
  const lines* next;
};
std::vector<LineChunk> LineSlotChunks(const net1& N, int64_t& slots);

// Whether the method with these coefficients (as StartCoefficients gives them) is single
// linkage: Minimum with beta 0, whose update is the smaller dissimilarity.
bool IsSingleLinkageUpdate(HierarchicalMethod method, const LanceWilliams& c);

// D from the lines of N: every line writes its value into the entry of its two ends, in
// network-ring order (a later line between the same pair wins, directions are ignored);
// pairs without a line are 0, loops and lines of vertices beyond D's items are left out.
// The lines are read in the order of their slots on several threads when that gives the
// same (no pair has two lines, or at most one each way and the slots follow the ring, as in
// a full matrix of arcs); else those from where a pair is met again, or all, are written
// again in network-ring order on one.
void FillDissimilarities(const net1& N, DissimilarityTriangle& D);

// True when the values of N's lines between two different vertices are all different.
// Takes a sorted copy of the values.
bool DistinctLineValues(const net1& N);

// The update of single and complete linkage: the smaller or the larger of the two
// dissimilarities, exactly (as the formula with gamma -0.5 or +0.5 means it, without its
// rounding, which would part equal values); not a number when either is not one.
inline double SmallerDissimilarity(double a, double b) { return b < a ? b : a <= b ? a : a + b; }
inline double LargerDissimilarity(double a, double b) { return b > a ? b : a >= b ? a : a + b; }
// The height of a merge of single or complete linkage at dissimilarity d: d, a zero of
// either sign as +0 (0 and -0 are one value, and either may be the one kept).
inline double LinkageHeight(double d) { return d == 0 ? 0.0 : d; }

struct HierarchicalMerge {
  double height = 0.0;
  int32_t left = 0;   // the larger cluster (the surviving one when the sizes are equal)
  int32_t right = 0;
};

// Clusters the n items of D (which it may overwrite) with the method and coefficients as
// StartCoefficients gives them (Minimum and Maximum update by SmallerDissimilarity and
// LargerDissimilarity, plus beta times the height when beta is not 0, and their heights
// are LinkageHeight's), by the search of the closest pair among the nearest
// neighbours of the active clusters, with its ties: the first in the list order of the
// active clusters (merged clusters, the newest first, then single vertices by number).
// Returns merges[1..n-1] (merges[0] unused). Each cluster keeps its nearest few among the
// clusters after it in list order (new clusters go to the head, so none ever joins those);
// the closest pair is the first cluster in list order with the smallest such distance and
// its nearest. Cost O(n^2) for the passes over the active clusters plus, for a cluster
// whose nearest few were all merged, a search for one as near as the last of them from
// where it stood in list order (so that many equal values cost little), else a read of
// the cluster's row, O(n); the full matrix (DissimilarityTriangle(n, method)) makes those
// reads go in memory order.
// Single linkage takes a minimum spanning tree instead (SingleLinkageBySpanningTree), which
// reads the triangle, so a full matrix leaves single linkage to the search.
// distinct is ignored (kept for callers that pass it).
std::vector<HierarchicalMerge> ClusterHierarchically(DissimilarityTriangle& D,
                                                     HierarchicalMethod method,
                                                     LanceWilliams coefficients,
                                                     bool distinct = false);

// The search of the closest pair alone, for every method (ClusterHierarchically without
// the spanning tree).
std::vector<HierarchicalMerge> ClusterByClosestPairs(DissimilarityTriangle& D,
                                                     HierarchicalMethod method,
                                                     LanceWilliams coefficients);

// Single linkage of the n items of D (left as it is) from a minimum spanning tree, with the
// merges, heights and left and right children of the search of the closest pair, when every
// value is below 1e30 (and a number) and D is the triangle; false (merges untouched)
// otherwise. With the exact minimum as the update, the merges follow the tree's lines by
// length, and equal values keep the search's order (see MergeByLevels). The tree comes
// from the lines of the smallest value when the first row hints that values repeat and
// they join all the items, else from the lines shorter than the first row's few shortest
// when they do, else from Boruvka's rounds. Cost O(n^2): a pass over the triangle for the
// tree (a pass a round for Boruvka's), plus one over the rows of the clusters that a length
// joins three or more of, unless that length's lines were all kept.
bool SingleLinkageBySpanningTree(const DissimilarityTriangle& D, std::vector<HierarchicalMerge>& merges);

// Single linkage of the first n vertices of N straight from its lines, without the matrix,
// with the merges, heights and children that ClusterHierarchically gives on the
// dissimilarities that FillDissimilarities makes, when every pair of them has one line, the
// lines of the pairs in the order of their slots ascend as a matrix's row by row, every
// value is below 1e30, and the lines it keeps join all of the n: those up to a bound from
// the first chunk of lines, its smallest value when that is frequent enough for its lines
// to join all, else the value below which lie about 32 lines an item. Merges in
// merges[1..n-1] (merges holds n); false otherwise (merges untouched). Cost: one pass over
// the lines, on several threads, stopped at the first chunk that rules it out.
bool SingleLinkageOfShortestLines(const net1& N, int32_t n, std::vector<HierarchicalMerge>& merges);

}  // namespace omrex
