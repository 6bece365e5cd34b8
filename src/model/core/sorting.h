// Array operations on partitions and permutations, the heap sorts, and random orders.
//
// Integer and real arrays are 1-based: a[1..n] are the values, a[0] is unused. An input
// array shorter than n + 1 entries is read only as far as it reaches (n is cut to fit);
// an output array is enlarged to n + 1 entries when it is shorter.
//
// The heap sorts are one family with fixed rules for ties: equal keys end in the order the
// procedure leaves them, and many results of the program depend on that order.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- array basics
void ClearIntArray(std::vector<int32_t>& a, int32_t n);   // a[1..n] := 0
void FillIntMissing(std::vector<int32_t>& a, int32_t n);  // a[1..n] := MissingValue - 1
void CopyInts(const std::vector<int32_t>& src, std::vector<int32_t>& dst, int32_t n);
void CopyPartitionValues(const clu1& src, clu1& dst, int32_t n);
// True when some a[i] differs from b[i], i = 1..n.
bool IntArraysDiffer(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int32_t n);
double DotProduct(const std::vector<double>& a, const std::vector<double>& b, int32_t n);
// dst.p[i] := src[n+1-i] (the mirror permutation).
void ReverseInts(const std::vector<int32_t>& src, clu1& dst, int32_t n);

// ---------------------------------------------------------------- permutations
// True when every a[i] lies in 1..n and no value repeats.
bool IsPermutation(const std::vector<int32_t>& a, int32_t n);
// inv[perm[i]] := i. Entries of inv that no perm[i] names are 0; false when some perm[i]
// lies outside 1..n (those are skipped).
bool InversePermutation(const std::vector<int32_t>& perm, std::vector<int32_t>& inv, int32_t n);
// Numbers the cycles of perm: cycle[v] is the number of v's cycle, cycles numbered in
// order of their smallest vertex. Returns their count.
// Returns 0 (cycle untouched) when n < 1 or a value lies outside 1..n.
int32_t PermutationCycles(const clu1& perm, std::vector<int32_t>& cycle, int32_t n);

// ---------------------------------------------------------------- renumbering
// Renumbers classes 1, 2, 3 ... in order of first occurrence (vertex 1 first). Values from
// MissingValue - 1 upward are copied; 0 stays 0 unless zeroIsClass. Negative values are
// ordinary classes. src and dst may be the same array. Returns classes + 1.
int32_t CanonicalRenumber(const std::vector<int32_t>& src, std::vector<int32_t>& dst, int32_t n,
                          bool zeroIsClass);
// Every value numbered by first occurrence, with no special values. Returns classes + 1.
int32_t CanonicalRenumberSimple(const std::vector<int32_t>& src, std::vector<int32_t>& dst,
                                int32_t n);
// Renumbers the classes by decreasing size: the sizes of the classes 1..m (m the largest
// value below MissingValue - 1; unused numbers included, with size 0) are ordered with
// SortIndexByRealDesc and each class gets its rank. 0 and missing codes are copied;
// negative classes take slots in front of class 1. src and dst may be the same array.
// The slot table is dense, O(m log m): returns false, dst untouched, when it would exceed
// MaxDenseClassSlots.
bool CanonicalBySize(const std::vector<int32_t>& src, std::vector<int32_t>& dst, int32_t n);
inline constexpr int64_t MaxDenseClassSlots = 100000000;

struct SplitZerosCounts {
  int32_t total = 0;    // classes after the split
  int32_t classes = 0;  // classes other than 0 before it
};
// CanonicalRenumber keeping 0, then every vertex with value 0 gets a class of its own,
// numbered on from classes + 1 in vertex order.
SplitZerosCounts RenumberSplitZeros(const std::vector<int32_t>& src, std::vector<int32_t>& dst,
                                    int32_t n);

// out[i] := 1 when values[i] lies in the interval list text ([1-3,6,10-*]), else 0.
void SelectByClusterList(const std::vector<int32_t>& values, std::vector<int32_t>& out,
                         int32_t n, const std::string& listText);
// dst[i] := newValue when src[i] lies in the interval list, else src[i].
void ReplaceSelectedClusters(const std::vector<int32_t>& src, std::vector<int32_t>& dst,
                             int32_t n, const std::string& listText, int32_t newValue);

// k consecutive blocks along the order: with s = n div k and r = n mod k, block b takes
// the next s + 1 positions when b <= r, else s; out.p[order.p[position]] := b. Nothing for
// k < 1; positions naming a vertex outside 1..n are skipped.
void PartitionByRankBlocks(const clu1& order, clu1& out, int32_t n, int32_t k);

// index := the vertices in ascending order of value, ties by vertex number. O(n log n).
void SortVerticesByCluster(const std::vector<int32_t>& values, std::vector<int32_t>& index,
                           int32_t n);

// ---------------------------------------------------------------- heap sorts, O(n log n)
// index := 1..n, then keys and index are sorted together by ascending key.
void SortIndexByReal(std::vector<double>& keys, std::vector<int32_t>& index, int32_t n);
// The same by descending key.
void SortIndexByRealDesc(std::vector<double>& keys, std::vector<int32_t>& index, int32_t n);
// Sorts the given vertex numbers index[1..n] by the labels of N's vertices, comparing
// bytes. False (index untouched) when N is nil or some entry is not a vertex of N.
bool SortIndexByLabel(const net1* N, std::vector<int32_t>& index, int32_t n);
// Sorts all lines of the span by descending value. Takes 16 bytes per line while it sorts.
void SortLineArrayByValue(std::span<linesp> lines);
// A line with its value: sorting these never reaches into the line records.
struct ValuedLine {
  double value;
  linesp line;
};
// The same sort on lines given with their values (the same heap sort: equal values end in
// the same order as SortLineArrayByValue puts them).
void SortValuedLines(std::span<ValuedLine> lines);
// The order SortValuedLines gives lines with these values, the values given in the lines'
// order, found without the line records: order[r] is the index in values of the line it
// puts at place r + 1 (descending values, ties where that sort leaves them). Only the
// first count places are returned (all when count >= values.size()); with lowest, the
// last count places instead, the last place first, which costs O(m + count log m).
// Takes 8 bytes a line while it sorts where the values are few, 16 otherwise.
std::vector<uint32_t> ValueHeapOrder(std::span<const double> values, int64_t count, bool lowest);

// The k-th smallest (k from 1) of the values below limit - 1; missing codes are skipped by
// passing MissingValue as limit. A k outside 1..(number of such values) gives
// MissingValue - 1. Linear time on average.
double SelectKthValue(std::span<const double> values, int32_t k, double limit);

// The class of x among the boundaries b[1..m]: the smallest c with x <= b[c+1], m when x
// exceeds every boundary.
int32_t FindClassIndex(const std::vector<double>& b, int32_t m, double x);

// ---------------------------------------------------------------- random orders
// Told how far a long fill has come: done of total steps. The random orders below call it
// every kProgressSteps steps (a permutation of n takes 2n: n to fill, n to shuffle).
using StepProgress = std::function<void(int64_t done, int64_t total)>;
inline constexpr int64_t kProgressSteps = int64_t{1} << 20;
// a[i] := i, then ShuffleInts.
void RandomPermutation(std::vector<int32_t>& a, int32_t n, RandomGenerator& random,
                       const StepProgress& progress = {});
// For c = n down to 2: t := trunc(real draw * c); exchange a[c] and a[t+1].
void ShuffleInts(std::vector<int32_t>& a, int32_t n, RandomGenerator& random);
#ifndef OMREX_ALGORITHM
// The same with the program-wide generator.
void RandomPermutation(std::vector<int32_t>& a, int32_t n, const StepProgress& progress = {});
void ShuffleInts(std::vector<int32_t>& a, int32_t n);
// Reseeds the program-wide generator, then a[1..n] := a random partition into k classes of n div k or n div k + 1
// vertices; classes[1..k] is scratch. False (nothing drawn) unless n >= 1 and k >= 1.
bool RandomBalancedPartition(std::vector<int32_t>& a, std::vector<int32_t>& classes, int32_t n,
                             int32_t k, const StepProgress& progress = {});
#endif

struct TwoModeClassSizes {
  int32_t rows = 0;
  int32_t columns = 0;
  int32_t rowClasses = 0;
  int32_t columnClasses = 0;
};
// out[1..rows] := a random balanced partition of the rows into rowClasses classes;
// out[rows+1..rows+columns] := one of the columns into columnClasses classes, numbered
// from rowClasses + 1. Each part reseeds. False (out untouched) on sizes below 1 or a
// total beyond MissingValue - 2.
#ifndef OMREX_ALGORITHM
bool RandomBalancedPartition2Mode(const TwoModeClassSizes& sizes, std::vector<int32_t>& out,
                                  const StepProgress& progress = {});
#endif

}  // namespace omrex
