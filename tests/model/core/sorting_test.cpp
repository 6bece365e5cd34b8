/*
 * Pins the exact results of the array routines for sorting, renumbering, permutations and
 * partitions, ties included. Arrays are mostly one-based: A and R put a filler in slot 0, and Tail
 * drops it again before results are compared. The order among equal keys matters beyond the sorts
 * themselves, because the ranking by class size and the line sorts are expected to show the same
 * tie order. The large ValueHeapOrder test takes its expected order from SortValuedLines instead
 * of a table, so the two must change together. Refused calls are checked for leaving their output
 * as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/sorting.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using Ints = std::vector<int32_t>;
using Reals = std::vector<double>;

// 1-based array from its values.
Ints A(std::initializer_list<int32_t> v) {
  // Braces make this one element holding 0, not an empty vector, so A({4, 5}) is 0 4 5 and the
  // first value sits at index 1.
  Ints a{0};
  a.insert(a.end(), v);
  return a;
}
Reals R(std::initializer_list<double> v) {
  Reals a{0.0};
  a.insert(a.end(), v);
  return a;
}
// Needs at least n + 1 elements in a. Anything beyond position n is ignored, so a reused, longer
// buffer still compares equal.
Ints Tail(const Ints& a, size_t n) { return Ints(a.begin() + 1, a.begin() + 1 + n); }
Reals Tail(const Reals& a, size_t n) { return Reals(a.begin() + 1, a.begin() + 1 + n); }

using SortingTest = test::OmrexTest;

// Tie orders of the heap sort. The first three rows were traced by hand through the
// procedure (sift with "right child preferred when >=" and "stops when >="); the rest pin
// longer runs of the same procedure.
struct HeapCase {
  // Listed from index 0 here; the test adds the filler slot before sorting.
  Reals keys;
  bool descending;
  // One-based positions the keys had before the sort. Keys 2 1 2 1 ascending give 2 4 3 1, where a
  // stable sort would give 2 4 1 3.
  Ints index;
  Reals sorted;
};

TEST_F(SortingTest, HeapSortKeepsItsTieOrder) {
  const std::vector<HeapCase> cases = {
      {{1, 1, 1}, false, {2, 3, 1}, {1, 1, 1}},
      {{2, 1, 2, 1}, false, {2, 4, 3, 1}, {1, 1, 2, 2}},
      {{2, 2, 1}, true, {2, 1, 3}, {2, 2, 1}},
      {{1, 1, 1}, true, {2, 3, 1}, {1, 1, 1}},
      {{1, 2, 1, 2}, true, {2, 4, 3, 1}, {2, 2, 1, 1}},
      {{3, 1, 2, 1, 3, 2, 1}, false, {7, 2, 4, 3, 6, 5, 1}, {1, 1, 1, 2, 2, 3, 3}},
      {{0.5, 0.5, 0.25, 0.5, 0.75}, true, {5, 2, 4, 1, 3}, {0.75, 0.5, 0.5, 0.5, 0.25}},
      {{2, 2, 2, 2, 2}, true, {2, 3, 4, 5, 1}, {2, 2, 2, 2, 2}},
      {{5, 4, 3, 2, 1}, false, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
      {{7}, false, {1}, {7}},
  };
  for (const auto& c : cases) {
    Reals keys{0.0};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    Ints index;
    const auto n = static_cast<int32_t>(c.keys.size());
    if (c.descending)
      SortIndexByRealDesc(keys, index, n);
    else
      SortIndexByReal(keys, index, n);
    EXPECT_EQ(Tail(index, n), c.index) << "case of " << n << " keys";
    // The sort reorders the keys along with the index, so after the call the index no longer
    // points into keys as they now stand.
    EXPECT_EQ(Tail(keys, n), c.sorted);
  }
}

TEST_F(SortingTest, LabelSortFollowsTheSameProcedure) {
  CreateNetwork(CurrentNetwork, 5, 0);
  // The empty first entry lets vertex v read labels[v].
  const char* labels[] = {"", "c", "a", "b", "a", "c"};
  for (int v = 1; v <= 5; ++v) CurrentNetwork->vd[v]->id = labels[v];
  Ints index = A({1, 2, 3, 4, 5});
  ASSERT_TRUE(SortIndexByLabel(CurrentNetwork, index, 5));
  // The two a's come out as 2 4, but the two c's as 5 1: ties do not keep their input order.
  EXPECT_EQ(Tail(index, 5), (Ints{2, 4, 3, 5, 1}));

  // Bytes are compared unsigned: "é" (C3 A9) sorts after "z".
  CurrentNetwork->vd[1]->id = "\xC3\xA9";
  // As signed bytes C3 would be -61, below z at 122, and the result would be 1 2 instead.
  CurrentNetwork->vd[2]->id = "z";
  Ints two = A({1, 2});
  ASSERT_TRUE(SortIndexByLabel(CurrentNetwork, two, 2));
  EXPECT_EQ(Tail(two, 2), (Ints{2, 1}));

  // Vertex 6 does not exist in a network of five, so the call fails and must leave the index
  // unsorted and unchanged.
  Ints bad = A({1, 6});
  EXPECT_FALSE(SortIndexByLabel(CurrentNetwork, bad, 2));
  EXPECT_EQ(bad, A({1, 6}));
  EXPECT_FALSE(SortIndexByLabel(nullptr, index, 5));
}

TEST_F(SortingTest, LineArraySortsByDescendingValue) {
  // Sized once, before addresses are taken; growing it later would leave arr with dangling
  // pointers.
  std::vector<lines> pool(4);
  const double values[] = {1, 2, 1, 2};
  std::vector<linesp> arr;
  for (int k = 0; k < 4; ++k) {
    pool[k].val = values[k];
    arr.push_back(&pool[k]);
  }
  SortLineArrayByValue(arr);
  // Same tie order as SortIndexByRealDesc of 1 2 1 2: positions 2 4 3 1.
  EXPECT_EQ(arr, (std::vector<linesp>{&pool[1], &pool[3], &pool[2], &pool[0]}));
  std::vector<linesp> empty;
  SortLineArrayByValue(empty);
}

// ValueHeapOrder gives exactly the order of SortValuedLines, ties included, for every way it
// stores the records (4 bytes with tags, 8 bytes with ranks, 16 bytes with values, the
// plain sort when a value is NaN) and for the highest and the lowest places.
TEST_F(SortingTest, ValueHeapOrderIsTheOrderOfTheLineHeapSort) {
  struct Case {
    const char* name;
    size_t m;
    std::function<double(std::mt19937&, size_t)> value;
  };
  const std::vector<Case> cases = {
      {"empty", 0, [](std::mt19937&, size_t) { return 0.0; }},
      {"one", 1, [](std::mt19937&, size_t) { return 5.0; }},
      {"two equal", 2, [](std::mt19937&, size_t) { return 5.0; }},
      {"all equal", 300, [](std::mt19937&, size_t) { return 1.0; }},
      {"few values", 3000, [](std::mt19937& r, size_t) { return static_cast<double>(r() % 4); }},
      {"zeros of both signs", 500, [](std::mt19937& r, size_t) { return r() % 2 ? -0.0 : 0.0 + r() % 2; }},
      {"ascending", 700, [](std::mt19937&, size_t i) { return static_cast<double>(i / 3); }},
      {"descending", 700, [](std::mt19937&, size_t i) { return -static_cast<double>(i / 5); }},
      {"many distinct values", 6000, [](std::mt19937& r, size_t) { return static_cast<double>(r() % 5000) / 7; }},
      {"with NaN", 900, [](std::mt19937& r, size_t) { return r() % 9 == 0 ? std::nan("") : r() % 5; }},
      // 2^17 + 1 ranks leave 14 bits to tell apart 20000 records of the highest value.
      {"too many ties to tag", 600000, [](std::mt19937& r, size_t i) {
         // The first 131073 records take distinct values, the next 20000 share the top value
         // 200000, and the rest repeat values from 0 to 999. Since 14 bits tell apart only 16384
         // records, the 20000 ties do not fit.
         return i < 131073 ? static_cast<double>(i) : i < 151073 ? 200000.0 : r() % 1000;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded from the case size, so a case draws the same values whichever cases run before it.
    std::mt19937 rng(static_cast<uint32_t>(c.m) + 11);
    std::vector<double> values(c.m);
    for (size_t i = 0; i < c.m; ++i) values[i] = c.value(rng, i);
    // Spreads the tied top values over the whole array; unshuffled they would form one unbroken
    // run.
    if (c.m == 600000) std::shuffle(values.begin(), values.end(), rng);
    std::vector<lines> records(c.m);
    std::vector<ValuedLine> sorted(c.m);
    for (size_t i = 0; i < c.m; ++i) sorted[i] = {values[i], &records[i]};
    SortValuedLines(sorted);
    std::vector<uint32_t> expected(c.m);
    // The records only lend their addresses: the distance from the first one gives back the
    // original zero-based position.
    for (size_t r = 0; r < c.m; ++r) expected[r] = static_cast<uint32_t>(sorted[r].line - records.data());
    const auto m = static_cast<int64_t>(c.m);
    for (int64_t count : {int64_t{1}, int64_t{2}, int64_t{7}, m - 1, m, m + 5}) {
      // Drops m - 1 and m where they fall below 1, as for the empty and one-record cases; a count
      // of 0 has its own check below.
      if (count < 1) continue;
      const auto shown = static_cast<size_t>(std::min(count, m));
      EXPECT_EQ(ValueHeapOrder(values, count, false),
                std::vector<uint32_t>(expected.begin(), expected.begin() + shown))
          << count << " highest";
      // The lowest places are the same order read from its end, so the very last record comes
      // first, ties reversed too.
      EXPECT_EQ(ValueHeapOrder(values, count, true),
                std::vector<uint32_t>(expected.rbegin(), expected.rbegin() + shown))
          << count << " lowest";
    }
    EXPECT_TRUE(ValueHeapOrder(values, 0, false).empty());
  }
}

TEST_F(SortingTest, VerticesByClusterBreakTiesByVertex) {
  Ints index;
  SortVerticesByCluster(A({2, 1, 2, 1}), index, 4);
  EXPECT_EQ(Tail(index, 4), (Ints{2, 4, 1, 3}));
  // Large class values and missing codes keep vertex order inside a class and never merge
  // neighbouring classes.
  SortVerticesByCluster(A({MissingValue - 1, 999999997, MissingValue - 1, 999999997, -4}),
                        index, 5);
  // Class -4 is lowest and puts vertex 5 first, then 999999997 gives 2 and 4, then the missing
  // code gives 1 and 3.
  EXPECT_EQ(Tail(index, 5), (Ints{5, 2, 4, 1, 3}));
}

TEST_F(SortingTest, CanonicalRenumberNumbersByFirstOccurrence) {
  Ints dst;
  // The result is one above the highest number given, not the number of classes: 5 becomes 1, 3
  // becomes 2, and 3 is returned. Zero and the missing code pass through.
  EXPECT_EQ(CanonicalRenumber(A({5, 5, 3, 0, 999999999}), dst, 5, false), 3);
  EXPECT_EQ(Tail(dst, 5), (Ints{1, 1, 2, 0, 999999999}));
  // With true, 0 is numbered like any other class, so it becomes 3 and the result rises to 4.
  EXPECT_EQ(CanonicalRenumber(A({5, 5, 3, 0, 999999999}), dst, 5, true), 4);
  EXPECT_EQ(Tail(dst, 5), (Ints{1, 1, 2, 3, 999999999}));
  // Sparse values far apart, a negative class and the lower missing code.
  EXPECT_EQ(CanonicalRenumber(A({900000000, 3, 900000000, -7, MissingValue - 1}), dst, 5, false),
            4);
  EXPECT_EQ(Tail(dst, 5), (Ints{1, 2, 1, 3, MissingValue - 1}));
  // In place.
  Ints a = A({4, 0, 9, 4});
  // Source and destination are the same array, so no value may be overwritten before it has been
  // read.
  EXPECT_EQ(CanonicalRenumber(a, a, 4, false), 3);
  EXPECT_EQ(a, A({1, 0, 2, 1}));

  // The simple form has no special values: 0 becomes 1, 5 becomes 2 and even 999999999 gets a
  // number, 3.
  EXPECT_EQ(CanonicalRenumberSimple(A({0, 5, 0, 999999999}), dst, 4), 4);
  EXPECT_EQ(Tail(dst, 4), (Ints{1, 2, 1, 3}));
}

TEST_F(SortingTest, CanonicalBySizeRanksThroughTheHeapSort) {
  Ints dst;
  // Sizes 2 2 1: the descending heap sort puts class 2 before class 1 (traced by hand).
  ASSERT_TRUE(CanonicalBySize(A({1, 1, 2, 2, 3, 0, 999999999}), dst, 7));
  // Sizes 2 2 1 are the keys of the third heap sort case, whose index 2 1 3 makes class 2 first
  // and class 1 second.
  EXPECT_EQ(Tail(dst, 7), (Ints{2, 2, 1, 1, 3, 0, 999999999}));
  ASSERT_TRUE(CanonicalBySize(A({3, 3, 3, 1, 2, 2}), dst, 6));
  EXPECT_EQ(Tail(dst, 6), (Ints{1, 1, 1, 3, 2, 2}));
  // Unused numbers 2..4 rank last.
  ASSERT_TRUE(CanonicalBySize(A({5, 5, 1}), dst, 3));
  EXPECT_EQ(Tail(dst, 3), (Ints{1, 1, 2}));
  // A class number that would need a huge dense table is refused.
  Ints keep = A({7, 7});
  EXPECT_FALSE(CanonicalBySize(A({1, 200000000}), keep, 2));
  EXPECT_EQ(keep, A({7, 7}));
}

TEST_F(SortingTest, SplitZerosGivesEachZeroItsOwnClass) {
  Ints dst;
  const SplitZerosCounts c = RenumberSplitZeros(A({5, 0, 5, 0, 7}), dst, 5);
  // Nonzero classes are numbered first, 5 as 1 and 7 as 2; the zeros then take 3 and 4 in order of
  // position.
  EXPECT_EQ(Tail(dst, 5), (Ints{1, 3, 1, 4, 2}));
  EXPECT_EQ(c.classes, 2);
  EXPECT_EQ(c.total, 4);
}

TEST_F(SortingTest, ClusterListsSelectAndReplace) {
  Ints out;
  // The star leaves the range open upwards, so 12 falls in 10-*. Selected vertices get 1, the
  // others 0.
  SelectByClusterList(A({1, 4, 6, 12, 0}), out, 5, "[1-3,6, 10-*]");
  EXPECT_EQ(Tail(out, 5), (Ints{1, 0, 1, 1, 0}));
  // The slash separates single numbers and makes no range: 6 lies between 4 and 12 yet stays.
  ReplaceSelectedClusters(A({1, 4, 6, 12, 0}), out, 5, "[4/12]", 99);
  EXPECT_EQ(Tail(out, 5), (Ints{1, 99, 6, 99, 0}));
}

TEST_F(SortingTest, RankBlocksAlongAnOrder) {
  clu1 order, out;
  order.p = A({7, 6, 5, 4, 3, 2, 1});
  PartitionByRankBlocks(order, out, 7, 3);
  // The order lists vertices by position: 7 6 5 form block 1, 4 3 block 2 and 2 1 block 3.
  EXPECT_EQ(Tail(out.p, 7), (Ints{3, 3, 2, 2, 1, 1, 1}));  // blocks of 3, 2, 2

  clu1 few;
  few.p = A({2, 1});
  PartitionByRankBlocks(few, out, 2, 5);
  EXPECT_EQ(Tail(out.p, 2), (Ints{2, 1}));

  out.p = A({9, 9});
  PartitionByRankBlocks(few, out, 2, 0);
  EXPECT_EQ(out.p, A({9, 9}));
  // A position naming no vertex is skipped.
  clu1 bad;
  bad.p = A({3, 1, 2});
  out.p = A({0, 0});
  PartitionByRankBlocks(bad, out, 2, 2);
  // Vertex 3 is skipped but still uses up position 1, so vertex 1 at position 2 gets block 2.
  // Vertex 2 stands at position 3, past n, and stays 0.
  EXPECT_EQ(out.p, A({2, 0}));
}

TEST_F(SortingTest, PermutationsCyclesAndInverses) {
  EXPECT_FALSE(IsPermutation(A({1, 1, 2}), 3));
  EXPECT_TRUE(IsPermutation(A({2, 3, 1}), 3));
  EXPECT_FALSE(IsPermutation(A({2, 0}), 2));
  EXPECT_FALSE(IsPermutation(A({2, 3}), 2));
  EXPECT_FALSE(IsPermutation(A({1}), 2));  // too short

  clu1 perm;
  Ints cycle;
  perm.p = A({1, 2, 3, 4});
  EXPECT_EQ(PermutationCycles(perm, cycle, 4), 4);
  EXPECT_EQ(Tail(cycle, 4), (Ints{1, 2, 3, 4}));
  perm.p = A({2, 3, 4, 1});
  EXPECT_EQ(PermutationCycles(perm, cycle, 4), 1);
  perm.p = A({2, 1, 4, 5, 3});
  // A marker value that would show any write to the reported constants.
  ReportedConstants[1] = -1.0;
  EXPECT_EQ(PermutationCycles(perm, cycle, 5), 2);
  EXPECT_EQ(Tail(cycle, 5), (Ints{1, 1, 2, 2, 2}));
  // The count is the caller's to report (Info and Orbits do): the primitive leaves it alone.
  EXPECT_EQ(ReportedConstants[1], -1.0);
  perm.p = A({3, 1, 2, 5, 4, 6});  // cycles (1 3 2), (4 5), (6)
  EXPECT_EQ(PermutationCycles(perm, cycle, 6), 3);
  EXPECT_EQ(Tail(cycle, 6), (Ints{1, 1, 1, 2, 2, 3}));
  // An image outside 1..n makes the whole permutation invalid, reported as 0 cycles.
  perm.p = A({2, 7});
  EXPECT_EQ(PermutationCycles(perm, cycle, 2), 0);

  Ints inv;
  EXPECT_TRUE(InversePermutation(A({2, 3, 1}), inv, 3));
  EXPECT_EQ(Tail(inv, 3), (Ints{3, 1, 2}));
  EXPECT_FALSE(InversePermutation(A({2, 9, 1}), inv, 3));
  // A failed inversion still fills what it can: 2 and 1 are inverted, 9 is skipped, and position
  // 3, which nothing maps to, holds 0.
  EXPECT_EQ(Tail(inv, 3), (Ints{3, 1, 0}));

  clu1 mirror;
  ReverseInts(A({4, 5, 6}), mirror, 3);
  EXPECT_EQ(Tail(mirror.p, 3), (Ints{6, 5, 4}));
}

TEST_F(SortingTest, ArrayBasics) {
  Ints a;
  FillIntMissing(a, 3);
  EXPECT_EQ(Tail(a, 3), (Ints{MissingValue - 1, MissingValue - 1, MissingValue - 1}));
  ClearIntArray(a, 2);
  // Only the first two positions are cleared; the third keeps its missing code.
  EXPECT_EQ(Tail(a, 3), (Ints{0, 0, MissingValue - 1}));
  Ints b;
  CopyInts(A({4, 5}), b, 2);
  EXPECT_EQ(b, A({4, 5}));
  EXPECT_FALSE(IntArraysDiffer(A({4, 5, 6}), A({4, 5, 7}), 2));
  EXPECT_TRUE(IntArraysDiffer(A({4, 5, 6}), A({4, 5, 7}), 3));
  // An array too short for n counts as different, even though the values it has agree.
  EXPECT_TRUE(IntArraysDiffer(A({4, 5}), A({4, 5, 7}), 3));
  EXPECT_DOUBLE_EQ(DotProduct(R({1, 2, 3}), R({4, 5, 6}), 3), 32.0);
}

}  // namespace
}  // namespace omrex
