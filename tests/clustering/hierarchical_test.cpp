#include "clustering/hierarchical.h"

#include <bit>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "clustering/hierarchical_commands.h"
#include "model/commands/hierarchy.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/parallel.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"
#include "support/line_slot_passes_guard.h"

namespace omrex {
namespace {

class HierarchicalTest : public test::NetworkCommandTest {
 protected:
  // Four points on a line at 0, 1, 3 and 7: every pair's distance, all distinct.
  kaz Line4() {
    return BuildWith(4, {{1, 2, 1, true}, {1, 3, 3, true}, {1, 4, 7, true},
                         {2, 3, 2, true}, {2, 4, 6, true}, {3, 4, 4, true}});
  }
  // A way of reading a network's lines: the passes over the slots in chunks of chunkSlots
  // (0: as the program has them) on so many CPUs (0: all).
  struct SlotRun {
    const char* what;
    uint32_t chunkSlots;
    int cpus;
  };
  // Calls f(run) with the passes over the line slots as each run has them, and sets them
  // back after.
  template <class F>
  static void ForSlotRuns(std::initializer_list<SlotRun> runs, F&& f) {
    const test::LineSlotPassesGuard restore;
    struct AllCpusAgain {
      ~AllCpusAgain() { LimitUsableCpus(0); }
    } allCpusAgain;
    for (const SlotRun& run : runs) {
      LineSlotPasses::chunkSlots = run.chunkSlots ? run.chunkSlots : restore.chunkSlots;
      LineSlotPasses::threadedFrom = run.chunkSlots ? 0 : restore.threadedFrom;
      LimitUsableCpus(run.cpus);
      f(run);
    }
  }
  // Merges 1 .. expected.size() - 1 the same: children, and heights bit for bit.
  static testing::AssertionResult SameMerges(const std::vector<HierarchicalMerge>& got,
                                             const std::vector<HierarchicalMerge>& expected) {
    if (got.size() < expected.size())
      return testing::AssertionFailure() << got.size() << " merges, not " << expected.size();
    for (size_t q = 1; q < expected.size(); ++q)
      if (got[q].left != expected[q].left || got[q].right != expected[q].right ||
          std::bit_cast<uint64_t>(got[q].height) != std::bit_cast<uint64_t>(expected[q].height))
        return testing::AssertionFailure()
               << "merge " << q << ": " << got[q].left << " " << got[q].right << " at "
               << got[q].height << ", not " << expected[q].left << " " << expected[q].right
               << " at " << expected[q].height;
    return testing::AssertionSuccess();
  }
  static std::vector<double> Heights(const std::vector<HierarchicalMerge>& m) {
    std::vector<double> h;
    for (size_t k = 1; k < m.size(); ++k) h.push_back(m[k].height);
    return h;
  }
  static std::vector<HierarchicalMerge> Cluster(const net1& N, HierarchicalMethod method,
                                                LanceWilliams c = {}) {
    DissimilarityTriangle D(N.dimen);
    FillDissimilarities(N, D);
    return ClusterHierarchically(D, method, c);
  }
  // The names of the hierarchy's nodes, a node before its children.
  static std::vector<std::string> Names(const hier* H) {
    std::vector<std::string> out;
    WalkHierarchy(
        H->k, [&](kaza x, int32_t) { out.push_back(x->ime + "/" + IntStr(x->num)); return true; },
        [](kaza, int32_t) {});
    return out;
  }
};

TEST_F(HierarchicalTest, LinkageHeightsOfEveryMethod) {
  const net1* N = Line4();
  struct Case {
    HierarchicalMethod method;
    std::vector<double> heights;
  };
  const Case cases[] = {
      {HierarchicalMethod::Minimum, {1, 2, 4}},
      {HierarchicalMethod::Maximum, {1, 3, 7}},
      {HierarchicalMethod::Average, {1, 2.5, 17.0 / 3}},
      // Lance-Williams Ward on the distances themselves.
      {HierarchicalMethod::Ward, {1, 3, 7.5}},
      // Ward on the squares: 1, then (2/3)(9 + 4) - 1/3 = 8.333.., then 52.833.. .
      {HierarchicalMethod::WardSquared, {1, 25.0 / 3, 0.75 * (2.0 / 3 * 49 + 2.0 / 3 * 36 - 1.0 / 3) + 0.5 * 16 - 0.25 * 25.0 / 3}},
      // General with all coefficients 0: the flexible method 0.625, 0.625, -0.25, 0.
      {HierarchicalMethod::General, {1, 0.625 * 5 - 0.25, 0.625 * (0.625 * 13 - 0.25) + 0.625 * 4 - 0.25 * (0.625 * 5 - 0.25)}},
  };
  for (const Case& c : cases) {
    const std::vector<double> h = Heights(Cluster(*N, c.method));
    ASSERT_EQ(h.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(h[k], c.heights[k], 1e-12) << static_cast<int>(c.method) << " " << k;
  }
  // The larger cluster is the left child; 1 survives the first merge.
  const auto m = Cluster(*N, HierarchicalMethod::Minimum);
  EXPECT_EQ(m[1].left, 1);
  EXPECT_EQ(m[1].right, 2);
  EXPECT_EQ(m[2].left, kMergedClusterBase + 1);
  EXPECT_EQ(m[2].right, 3);
  EXPECT_EQ(m[3].left, kMergedClusterBase + 2);
  EXPECT_EQ(m[3].right, 4);
}

TEST_F(HierarchicalTest, MissingLinesAreZeroAndTiesGoToTheFirstCluster) {
  // 1-2 have no line: dissimilarity 0, merged first. A later line of a pair overwrites
  // an earlier one, whatever its direction.
  kaz N = BuildWith(3, {{1, 3, 5, true}, {2, 3, 9}, {3, 2, 4}});
  auto m = Cluster(*N, HierarchicalMethod::Maximum);
  EXPECT_EQ(m[1].height, 0.0);
  EXPECT_EQ(m[1].left, 1);
  EXPECT_EQ(m[1].right, 2);
  EXPECT_EQ(m[2].height, 5.0);
  // All equal: the merged cluster moves to the front of the list and so is joined next.
  kaz E = BuildWith(4, {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true},
                        {2, 3, 1, true}, {2, 4, 1, true}, {3, 4, 1, true}}, 2);
  m = Cluster(*E, HierarchicalMethod::Minimum);
  EXPECT_EQ(m[1].left, 1);
  EXPECT_EQ(m[1].right, 2);
  EXPECT_EQ(m[2].left, kMergedClusterBase + 1);
  EXPECT_EQ(m[2].right, 3);
}

TEST_F(HierarchicalTest, SingleLinkageBySpanningTreeGivesTheSearchsMergesBitwise) {
  // 40 and 200 items; the spanning tree is taken for every value the search may merge by
  // (below 1e30, and numbers), equal values included: every merge, child and height must be
  // the search's, bit for bit, and ClusterHierarchically gives the search's merges always.
  struct Case {
    const char* what;
    double (*value)(uint32_t random, int32_t i, int32_t j);
    bool taken;
  };
  const Case cases[] = {
      {"distinct integers", [](uint32_t r, int32_t, int32_t) { return 1.0 + r; }, true},
      {"negative quarters", [](uint32_t r, int32_t, int32_t) { return r * 0.25 - 5000; }, true},
      {"one missing line",
       [](uint32_t r, int32_t i, int32_t j) { return i == 3 && j == 9 ? 0.0 : 1.0 + r; }, true},
      {"seven values", [](uint32_t r, int32_t, int32_t) { return 1.0 + r % 7; }, true},
      {"sevenths", [](uint32_t r, int32_t, int32_t) { return (1.0 + r) / 7; }, true},
      {"integers beside 2^-60",
       [](uint32_t r, int32_t i, int32_t j) { return i == 1 && j == 2 ? 0x1p-60 : 1.0 + r; }, true},
      {"a -0", [](uint32_t r, int32_t i, int32_t j) { return i == 1 && j == 2 ? -0.0 : 1.0 + r; },
       true},
      {"a 1e30", [](uint32_t r, int32_t i, int32_t j) { return i == 1 && j == 2 ? 1e30 : 1.0 + r; },
       false},
      {"a not-a-number far on",
       [](uint32_t r, int32_t i, int32_t j) { return i == 30 && j == 37 ? std::nan("") : 1.0 + r; },
       false},
      {"decimal levels and zeros of both signs",
       [](uint32_t r, int32_t, int32_t) {
         return r % 11 == 0 ? -0.0 : r % 13 == 0 ? 0.0 : 0.01 * (r % 5);
       },
       true},
      {"a far sevenths",
       [](uint32_t r, int32_t i, int32_t) { return i == 30 ? (1.0 + r) / 7 : 1.0 + r; }, true},
      // One value deep in the triangle, among values read two at a time.
      {"integers and a far -0",
       [](uint32_t r, int32_t i, int32_t j) { return i == 30 && j == 37 ? -0.0 : 1.0 + r; }, true},
      {"seven values and a far -0",
       [](uint32_t r, int32_t i, int32_t j) { return i == 30 && j == 37 ? -0.0 : 1.0 + r % 7; },
       true},
      {"seven values and a far 1e30",
       [](uint32_t r, int32_t i, int32_t j) { return i == 30 && j == 37 ? 1e30 : 1.0 + r % 7; },
       false},
      {"seven values and a far half",
       [](uint32_t r, int32_t i, int32_t j) { return i == 30 && j == 38 ? 3.5 : 1.0 + r % 7; },
       true},
      {"first row of one value",
       [](uint32_t r, int32_t i, int32_t) { return i == 1 ? 2e7 : 1.0 + r; }, true},
      {"first row of three values",
       [](uint32_t r, int32_t i, int32_t) { return i == 1 ? 2e7 + r % 3 : 1.0 + r; }, true},
      // Groups far apart, the first small: the lines shorter than the first row's 33rd are
      // those within the groups, many more than the shortest few the tree is first looked
      // for in, and some between them.
      {"groups far apart",
       [](uint32_t r, int32_t i, int32_t j) {
         const auto group = [](int32_t x) { return x <= 10 ? 0 : 1 + (x - 11) / 38; };
         return group(i) == group(j) ? 1.0 + r % (1 << 20) : 0x1p21 + r;
       },
       true},
  };
  for (const int32_t n : {40, 200}) {
    for (const Case& c : cases) {
      DissimilarityTriangle A(n), B(n);
      uint32_t seed = 12345;
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j) {
          seed = seed * 1103515245u + 12345u;
          A.at(i, j) = B.at(i, j) = c.value(seed >> 8, i, j);
        }
      std::vector<HierarchicalMerge> tree(static_cast<size_t>(n));
      const bool taken = c.taken;
      EXPECT_EQ(SingleLinkageBySpanningTree(A, tree), taken) << c.what << " " << n;
      const auto fast = ClusterHierarchically(A, HierarchicalMethod::Minimum, {});
      const auto plain = ClusterByClosestPairs(B, HierarchicalMethod::Minimum, {});
      for (size_t k = 1; k < plain.size(); ++k) {
        EXPECT_EQ(std::bit_cast<uint64_t>(fast[k].height), std::bit_cast<uint64_t>(plain[k].height))
            << c.what << " " << n << " " << k;
        EXPECT_EQ(fast[k].left, plain[k].left) << c.what << " " << n << " " << k;
        EXPECT_EQ(fast[k].right, plain[k].right) << c.what << " " << n << " " << k;
      }
      if (taken) {
        EXPECT_TRUE(SameMerges(tree, plain)) << c.what << " " << n;
      } else {
        EXPECT_EQ(tree[1].left, 0) << c.what << " " << n;  // untouched
      }
    }
  }
  // Equal values off the tree leave it to be taken: 1-2 at 1, then 3 at 2 from either.
  DissimilarityTriangle T(3);
  T.at(1, 2) = 1;
  T.at(1, 3) = T.at(2, 3) = 2;
  std::vector<HierarchicalMerge> m(3);
  ASSERT_TRUE(SingleLinkageBySpanningTree(T, m));
  EXPECT_EQ(m[1].left, 1);
  EXPECT_EQ(m[1].right, 2);
  EXPECT_EQ(m[2].left, kMergedClusterBase + 1);
  EXPECT_EQ(m[2].right, 3);
  EXPECT_EQ(m[2].height, 2.0);
  // The distinct-values check still tells equal line values.
  kaz N = BuildWith(3, {{1, 2, 1, true}, {1, 3, 2, true}, {2, 3, 1, true}});
  EXPECT_FALSE(DistinctLineValues(*N));
}

TEST_F(HierarchicalTest, SingleLinkageFromTheLinesAloneGivesTheMatrixsMerges) {
  // Single linkage straight from the lines is taken only where every pair of the items has
  // one line, the pairs ascend in the slots as a matrix's row by row, every value is below
  // 1e30 and the lines it keeps (those of the smallest value when they are many, else the
  // shortest few an item) join all the items; where taken,
  // every merge, child and height is the one the matrix gives, bit for bit. Each network is
  // read in one chunk and in many small chunks on 1, 3 and 8 CPUs.
  constexpr int32_t kN = 120;
  struct Line {
    int32_t from, to;
    double value;
  };
  const auto byRows = [](double (*value)(uint32_t, int32_t, int32_t)) {
    std::vector<Line> lines;
    uint32_t seed = 777;
    for (int32_t i = 1; i <= kN; ++i)
      for (int32_t j = i + 1; j <= kN; ++j) {
        seed = seed * 1103515245u + 12345u;
        lines.push_back({i, j, value(seed >> 8, i, j)});
      }
    return lines;
  };
  const auto ties = [](uint32_t r, int32_t, int32_t) { return 1.0 + r % 9; };
  struct Case {
    const char* what;
    std::vector<Line> lines;
    bool taken;
    int32_t vertices = kN;  // of the network; the items are the first kN
  };
  std::vector<Case> cases = {
      {"ties", byRows(ties), true},
      {"ties from 0", byRows([](uint32_t r, int32_t, int32_t) { return 0.0 + r % 9; }), true},
      {"negative quarters",
       byRows([](uint32_t r, int32_t, int32_t) { return -2 + 0.25 * (r % 6); }), true},
      {"distinct integers", byRows([](uint32_t r, int32_t, int32_t) { return 1.0 + r; }), true},
      {"distinct decimals", byRows([](uint32_t r, int32_t, int32_t) { return (1.0 + r) / 1000; }), true},
      {"repeating decimals, the smallest rare",
       byRows([](uint32_t r, int32_t, int32_t) { return r % 500 == 0 ? 0.005 : 0.01 * (1 + r % 7); }), true},

      {"sevenths", byRows([](uint32_t r, int32_t, int32_t) { return (1.0 + r % 9) / 7; }), true},
      {"decimal levels", byRows([](uint32_t r, int32_t, int32_t) { return (1 + r % 5) / 100.0; }),
       true},
      {"negative quarters and a -0", byRows([](uint32_t r, int32_t i, int32_t j) {
         return i == 70 && j == 71 ? -0.0 : -2 + 0.25 * (r % 6);
       }),
       true},
      {"zeros of both signs", byRows([](uint32_t r, int32_t, int32_t) {
         return r % 3 == 0 ? -0.0 : r % 3 == 1 ? 0.0 : 0.5;
       }),
       true},
      {"ties and a not-a-number", byRows([](uint32_t r, int32_t i, int32_t j) {
         return i == 70 && j == 71 ? std::nan("") : 1.0 + r % 9;
       }),
       false},
      {"ties and a 1e30", byRows([](uint32_t r, int32_t i, int32_t j) {
         return i == 70 && j == 71 ? 1e30 : 1.0 + r % 9;
       }),
       false},
      {"ties and a half far on", byRows([](uint32_t r, int32_t i, int32_t j) {
         return i == 70 && j == 71 ? 4.5 : 1.0 + r % 9;
       }),
       true},
      // Read in chunks, the first holds none of the smallest value, which is frequent after.
      {"ties, the smallest only after the first row's start", byRows([](uint32_t r, int32_t i, int32_t j) {
         return i == 1 ? (j == kN ? 1.0 : 2.0 + r % 8) : 1.0 + r % 9;
       }),
       true},
      // The smallest value only within each half: its lines do not join them.
      {"the smallest within halves", byRows([](uint32_t r, int32_t i, int32_t j) {
         return (i <= kN / 2) == (j <= kN / 2) && r % 4 == 0 ? 1.0 : 2.0 + r % 9;
       }),
       false},
  };
  {
    Case c{"ties, a pair missing", byRows(ties), false};
    c.lines.erase(c.lines.begin() + 500);
    cases.push_back(c);
    c = {"ties, a pair twice", byRows(ties), false};
    c.lines.push_back({7, 3, 1});
    cases.push_back(c);
    c = {"ties, rows descending", byRows(ties), false};
    std::reverse(c.lines.begin(), c.lines.end());
    cases.push_back(c);
    c = {"ties, loops and vertices beyond the items", byRows(ties), true, kN + 3};
    for (int32_t i = 1; i <= kN + 3; i += 9) c.lines.push_back({i, i, 0.5});
    c.lines.push_back({2, kN + 2, 0.5});
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    kaz N = Build(c.vertices);
    for (const Line& l : c.lines) Add(N, {l.from, l.to, l.value, true});
    DissimilarityTriangle D(kN);
    FillDissimilarities(*N, D);
    const auto expected = ClusterHierarchically(D, HierarchicalMethod::Minimum, {});
    ForSlotRuns({{"one chunk", 0, 0},
                 {"chunks on 1 CPU", 97, 1},
                 {"chunks on 3 CPUs", 97, 3},
                 {"a line a chunk on 8 CPUs", 1, 8}},
                [&](const SlotRun& run) {
                  std::vector<HierarchicalMerge> merges(static_cast<size_t>(kN));
                  EXPECT_EQ(SingleLinkageOfShortestLines(*N, kN, merges), c.taken)
                      << c.what << ", " << run.what;
                  if (c.taken)
                    EXPECT_TRUE(SameMerges(merges, expected)) << c.what << ", " << run.what;
                  else
                    EXPECT_EQ(merges[1].left, 0) << c.what << ", " << run.what;  // untouched
                });
  }
  // Less memory left than the lines of the smallest value take aside (a bit for every pair
  // of the items, both ways): left to the matrix.
  kaz N = Build(kN);
  for (const Line& l : byRows(ties)) Add(N, {l.from, l.to, l.value, true});
  std::vector<HierarchicalMerge> merges(static_cast<size_t>(kN));
  ASSERT_TRUE(SingleLinkageOfShortestLines(*N, kN, merges));
  SetAvailableMemoryForTests(kN * kN / 8 - 1);
  EXPECT_FALSE(SingleLinkageOfShortestLines(*N, kN, merges));
  SetAvailableMemoryForTests(std::nullopt);
}

TEST_F(HierarchicalTest, TiedDissimilaritiesKeepTheirMerges) {
  // Seven items with many equal dissimilarities (the upper triangle row by row): which
  // pair merges, which cluster is the left child and every height, for every method, as
  // the search over the active list gives them. Ties go to the first cluster in list
  // order, and a cluster keeps a nearest neighbour that a new cluster only equals. Both
  // the full matrix and the triangle alone (no memory to spare) must give them.
  const std::vector<double> fixtures[] = {
      {1, 2, 2, 1, 3, 3, 2, 1, 1, 3, 2, 1, 2, 2, 1, 1, 3, 2, 2, 2, 1},
      {0, 1, 1, 0, 2, 2, 1, 0, 2, 1, 1, 1, 1, 0, 2, 2, 2, 1, 0, 1, 1},
      {0.5, 0.5, 1.5, 0.5, 1.5, 1.5, 1.5, 0.5, 0.5, 1.5, 0.5,
       0.5, 1.5, 1.5, 0.5, 0.5, 1.5, 1.5, 0.5, 0.5, 1.5},
  };
  struct Merge {
    int32_t left, right;
    double height;
  };
  struct Case {
    int fixture;
    int method;
    std::vector<Merge> merges;
  };
  const Case cases[] = {
      {0, 1, {{1, 2, 1}, {100001, 5, 1}, {3, 4, 1}, {6, 7, 1}, {100002, 100003, 2.123046875}, {100005, 100004, 3.252197265625}}},
      {0, 2, {{1, 2, 1}, {100001, 4, 1}, {100002, 3, 1}, {100003, 5, 1}, {100004, 7, 1}, {100005, 6, 1}}},
      {0, 3, {{1, 2, 1}, {100001, 5, 1}, {3, 4, 1}, {6, 7, 1}, {100002, 100003, 2}, {100005, 100004, 3}}},
      {0, 4, {{1, 2, 1}, {100001, 5, 1}, {3, 4, 1}, {6, 7, 1}, {100002, 100003, 1.6666666666666665}, {100005, 100004, 2.2999999999999998}}},
      {0, 5, {{1, 2, 1}, {100001, 5, 1}, {3, 4, 1}, {6, 7, 1}, {100002, 100003, 2.6000000000000001}, {100005, 100004, 4.2571428571428571}}},
      {0, 6, {{1, 2, 1}, {100001, 5, 1}, {3, 4, 1}, {6, 7, 1}, {100002, 100003, 5.8000000000000007}, {100005, 100004, 13.057142857142859}}},
      {1, 1, {{1, 2, 0}, {3, 6, 0}, {100002, 5, 0.625}, {100001, 4, 0.625}, {100004, 7, 1.640625}, {100005, 100003, 2.123565673828125}}},
      {1, 2, {{1, 2, 0}, {100001, 4, 0}, {100002, 5, 0}, {100003, 6, 0}, {100004, 3, 0}, {100005, 7, 1}}},
      {1, 3, {{1, 2, 0}, {3, 6, 0}, {100002, 5, 1}, {100001, 4, 1}, {100004, 100003, 2}, {100005, 7, 2}}},
      {1, 4, {{1, 2, 0}, {3, 6, 0}, {100002, 5, 0.5}, {100001, 4, 0.5}, {100004, 100003, 1.333333333333333}, {100005, 7, 1.3333333333333333}}},
      {1, 5, {{1, 2, 0}, {3, 6, 0}, {100002, 5, 0.66666666666666663}, {100001, 4, 0.66666666666666663}, {100004, 7, 1.8333333333333333}, {100005, 100003, 3.1190476190476191}}},
      {1, 6, {{1, 2, 0}, {3, 6, 0}, {100002, 5, 0.66666666666666663}, {100001, 4, 0.66666666666666663}, {100004, 7, 2.8333333333333335}, {100005, 100003, 5.5476190476190483}}},
      {2, 1, {{1, 2, 0.5}, {100001, 5, 0.5}, {3, 4, 0.5}, {100002, 7, 0.890625}, {100004, 100003, 1.34228515625}, {100005, 6, 1.7054443359375}}},
      {2, 2, {{1, 2, 0.5}, {100001, 3, 0.5}, {100002, 4, 0.5}, {100003, 5, 0.5}, {100004, 6, 0.5}, {100005, 7, 0.5}}},
      {2, 3, {{1, 2, 0.5}, {100001, 5, 0.5}, {3, 4, 0.5}, {100002, 100003, 1.5}, {100004, 6, 1.5}, {100005, 7, 1.5}}},
      {2, 4, {{1, 2, 0.5}, {100001, 5, 0.5}, {3, 4, 0.5}, {100002, 7, 0.83333333333333326}, {100004, 100003, 0.99999999999999989}, {100005, 6, 1.3333333333333333}}},
      {2, 5, {{1, 2, 0.5}, {100001, 5, 0.5}, {3, 4, 0.5}, {100002, 7, 1}, {100004, 6, 1.6000000000000003}, {100005, 100003, 1.7571428571428571}}},
      {2, 6, {{1, 2, 0.25}, {100001, 5, 0.25}, {3, 4, 0.25}, {100002, 7, 1.25}, {100004, 6, 2.4500000000000002}, {100005, 100003, 2.7642857142857142}}},
  };
  for (const std::optional<int64_t> memory : {std::optional<int64_t>{}, std::optional<int64_t>{0}}) {
    SetAvailableMemoryForTests(memory);
    for (const Case& c : cases) {
      DissimilarityTriangle D(7);
      size_t k = 0;
      for (int32_t i = 1; i <= 7; ++i)
        for (int32_t j = i + 1; j <= 7; ++j) D.at(i, j) = fixtures[c.fixture][k++];
      const auto m = ClusterHierarchically(D, static_cast<HierarchicalMethod>(c.method), {});
      ASSERT_EQ(m.size(), c.merges.size() + 1);
      for (size_t q = 0; q < c.merges.size(); ++q) {
        EXPECT_EQ(m[q + 1].left, c.merges[q].left) << c.fixture << " " << c.method << " " << q;
        EXPECT_EQ(m[q + 1].right, c.merges[q].right) << c.fixture << " " << c.method << " " << q;
        EXPECT_EQ(m[q + 1].height, c.merges[q].height) << c.fixture << " " << c.method << " " << q;
      }
    }
  }
  SetAvailableMemoryForTests(std::nullopt);
}

// The search of the closest pair as the clustering defines it, step by step, written
// plainly: D the full matrix, the active clusters a singly linked list that starts 1, 2,
// .., n, the merged cluster kept under p's number and put at the head of the list. Where
// no nearest dissimilarity lies below 1e30 (values of 1e30 and above, or not numbers), the
// first two clusters of the list are joined. Minimum and Maximum update by the smaller or
// the larger of the two dissimilarities, exactly (not a number when either is not one),
// and their heights of zero are +0.
std::vector<HierarchicalMerge> SearchAsDefined(std::vector<double> D, int32_t n,
                                               HierarchicalMethod method, LanceWilliams c) {
  std::vector<HierarchicalMerge> merges(static_cast<size_t>(std::max(n, 1)));
  if (n < 2) return merges;
  c = StartCoefficients(method, c);
  const auto at = [&](int32_t i, int32_t j) -> double& {
    return D[static_cast<size_t>(i - 1) * static_cast<size_t>(n) + static_cast<size_t>(j - 1)];
  };
  if (method == HierarchicalMethod::WardSquared)
    for (double& v : D) v *= v;
  const bool linkage = method == HierarchicalMethod::Minimum || method == HierarchicalMethod::Maximum;
  const size_t slots = static_cast<size_t>(n) + 1;
  std::vector<int32_t> next(slots, 0), nn(slots, 0), size(slots, 1), id(slots, 0);
  std::vector<double> nnd(slots, 1e30);
  int32_t head = 1;
  for (int32_t i = 1; i <= n; ++i) {
    next[i] = i < n ? i + 1 : 0;
    id[i] = i;
    for (int32_t j = 1; j <= n; ++j)
      if (j != i && at(i, j) < nnd[i]) {
        nnd[i] = at(i, j);
        nn[i] = j;
      }
  }
  const auto unlink = [&](int32_t x) {
    if (head == x) {
      head = next[x];
      return;
    }
    for (int32_t y = head; y != 0; y = next[y])
      if (next[y] == x) {
        next[y] = next[x];
        return;
      }
  };
  for (int32_t k = 1; k < n; ++k) {
    int32_t p = 0;
    double d = 1e30;
    for (int32_t x = head; x != 0; x = next[x])
      if (nnd[x] < d) {
        d = nnd[x];
        p = x;
      }
    if (p == 0) {
      p = head;
      d = nnd[p];
    }
    int32_t q = nn[p];
    if (q == 0 || q == p) q = p == head ? next[head] : head;
    unlink(p);
    unlink(q);
    const double sp = size[p], sq = size[q];
    if (method == HierarchicalMethod::Average) {
      c.alpha1 = sp / (sp + sq);
      c.alpha2 = sq / (sp + sq);
    }
    double best = 1e30;
    int32_t bestAt = 0;
    for (int32_t a = head; a != 0; a = next[a]) {
      if (method == HierarchicalMethod::Ward || method == HierarchicalMethod::WardSquared) {
        const double sa = size[a], M = sp + sq + sa;
        c.alpha1 = (sp + sa) / M;
        c.alpha2 = (sq + sa) / M;
        c.beta = -sa / M;
      }
      const double dpa = at(p, a), dqa = at(q, a);
      double v = c.alpha1 * dpa + c.alpha2 * dqa + c.beta * d + c.gamma * std::fabs(dpa - dqa);
      if (linkage) {
        v = std::isnan(dpa) || std::isnan(dqa) ? std::nan("")
            : method == HierarchicalMethod::Minimum ? std::min(dpa, dqa)
                                                    : std::max(dpa, dqa);
        if (c.beta != 0) v += c.beta * d;
      }
      at(p, a) = at(a, p) = v;
      if (v < best) {
        best = v;
        bestAt = a;
      }
      if (nn[a] == p || nn[a] == q) {
        nnd[a] = 1e30;
        nn[a] = 0;
        for (int32_t x = head; x != 0; x = next[x])
          if (x != a && at(a, x) < nnd[a]) {
            nnd[a] = at(a, x);
            nn[a] = x;
          }
      }
      if (v < nnd[a]) {
        nnd[a] = v;
        nn[a] = p;
      }
    }
    next[p] = head;
    head = p;
    nnd[p] = best;
    nn[p] = bestAt;
    HierarchicalMerge& m = merges[static_cast<size_t>(k)];
    m.height = linkage && d == 0 ? 0.0 : d;
    m.left = size[p] >= size[q] ? id[p] : id[q];
    m.right = size[p] >= size[q] ? id[q] : id[p];
    id[p] = kMergedClusterBase + k;
    size[p] += size[q];
  }
  return merges;
}

TEST_F(HierarchicalTest, EveryMethodMergesAsTheSearchDefinesThem) {
  // Random dissimilarities of a few kinds, heavy ties among them, clustered by every method
  // with the full matrix and with the triangle alone: every merge, its children and its
  // height must be the plain search's, bit for bit.
  struct Kind {
    const char* what;
    double (*value)(uint32_t random);  // none: a random order of 1 .. n(n-1)/2
    double divisor = 1;                // of that order
  };
  const Kind kinds[] = {
      {"distinct integers", nullptr},
      {"distinct decimals", nullptr, 1000},
      {"100 decimal levels", [](uint32_t r) { return (1 + r % 100) / 100.0; }},
      {"integers 1..20", [](uint32_t r) { return 1.0 + r % 20; }},
      {"three levels and zeros", [](uint32_t r) { return r % 5 == 0 ? 0.0 : static_cast<double>(r % 3); }},
      {"two decimal levels", [](uint32_t r) { return r % 2 ? 0.1 : 0.3; }},
      {"far and not numbers", [](uint32_t r) {
         return r % 11 == 0 ? 1e30 : r % 13 == 0 ? std::nan("") : r % 17 == 0 ? 3e30 : 1.0 + r % 4; }},
  };
  struct Method {
    HierarchicalMethod method;
    LanceWilliams c;
  };
  const Method methods[] = {
      {HierarchicalMethod::Minimum, {}},
      {HierarchicalMethod::Minimum, {0, 0, 0.125, 0}},
      {HierarchicalMethod::Maximum, {}},
      {HierarchicalMethod::Average, {}},
      {HierarchicalMethod::Ward, {}},
      {HierarchicalMethod::WardSquared, {}},
      {HierarchicalMethod::General, {}},
      {HierarchicalMethod::General, {0.3, 0.3, 0.1, 0}},
      {HierarchicalMethod::General, {0.5, 0.5, 0, -0.5}},
      {HierarchicalMethod::General, {0.25, 0.5, -0.1, 0.3}},
  };
  constexpr int kSeeds = 12;
  uint32_t seed = 20261214;
  const auto random = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const Kind& kind : kinds)
    for (int s = 0; s < kSeeds; ++s) {
      // Mostly small, now and then large enough for many clusters to share a nearest one.
      const int32_t n = s % 4 == 3 ? 90 + static_cast<int32_t>(random() % 40) : 2 + static_cast<int32_t>(random() % 25);
      const int32_t pairs = n * (n - 1) / 2;
      std::vector<double> order(static_cast<size_t>(pairs));
      for (int32_t k = 0; k < pairs; ++k) order[static_cast<size_t>(k)] = k + 1;
      for (int32_t k = pairs - 1; k > 0; --k) std::swap(order[static_cast<size_t>(k)], order[random() % (k + 1)]);
      std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
      int32_t k = 0;
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j, ++k) {
          const double v = kind.value ? kind.value(random())
                           : order[static_cast<size_t>(k)] / kind.divisor;
          full[static_cast<size_t>(i - 1) * n + (j - 1)] = full[static_cast<size_t>(j - 1) * n + (i - 1)] = v;
        }
      for (const Method& m : methods) {
        const auto expected = SearchAsDefined(full, n, m.method, m.c);
        // The triangle with the memory as it is, the triangle with none to spare, and the full
        // matrix (as made for every method but single linkage, which then takes the search too).
        for (int layout = 0; layout < 3; ++layout) {
          const std::optional<int64_t> memory = layout == 1 ? std::optional<int64_t>{0} : std::nullopt;
          SetAvailableMemoryForTests(memory);
          DissimilarityTriangle D = layout == 2 ? DissimilarityTriangle(n, HierarchicalMethod::Maximum)
                                                : DissimilarityTriangle(n);
          ASSERT_EQ(D.full(), layout == 2);
          for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = i + 1; j <= n; ++j) D.set(i, j, full[static_cast<size_t>(i - 1) * n + (j - 1)]);
          const auto got = ClusterHierarchically(D, m.method, m.c);
          SetAvailableMemoryForTests(std::nullopt);
          ASSERT_EQ(got.size(), expected.size());
          ASSERT_TRUE(SameMerges(got, expected))
              << kind.what << " seed " << s << " n " << n << " method "
              << static_cast<int>(m.method) << " " << m.c.gamma
              << (layout == 2 ? " full" : memory ? " triangle" : " triangle, memory as it is");
        }
      }
    }
}

TEST_F(HierarchicalTest, SingleAndCompleteLinkageOfDecimalLevelsMergeByTheListOrder) {
  // Random networks whose values lie on a few decimal levels, zeros of both signs among
  // them: single and complete linkage must merge as the plain search with the exact
  // minimum and maximum does, equal values by list order, and every height must be one of
  // the values, a zero as +0 (the formula's rounding gives heights such as
  // 0.009999999999999998 and merges in the order of its errors).
  struct Kind {
    const char* what;
    std::vector<double> levels;
    int runs, least, most;  // networks of least .. most items
  };
  const Kind kinds[] = {
      {"six levels", {0.01, 0.02, 0.03, 0.04, 0.05, 0.06}, 300, 12, 12},
      {"three levels", {0.1, 0.2, 0.3}, 40, 5, 60},
      {"ten levels", {0.07, 0.14, 0.21, 0.28, 0.35, 0.42, 0.49, 0.56, 0.63, 0.7}, 40, 20, 90},
      {"zeros of both signs", {-0.0, 0.0, 0.1, 0.2}, 40, 3, 40},
  };
  uint32_t seed = 69;
  const auto random = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const Kind& kind : kinds)
    for (int run = 0; run < kind.runs; ++run) {
      const int32_t n = kind.least + static_cast<int32_t>(random() % static_cast<uint32_t>(kind.most - kind.least + 1));
      std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j)
          full[static_cast<size_t>(i - 1) * n + (j - 1)] = full[static_cast<size_t>(j - 1) * n + (i - 1)] =
              kind.levels[random() % kind.levels.size()];
      for (const HierarchicalMethod method : {HierarchicalMethod::Minimum, HierarchicalMethod::Maximum}) {
        const std::string where = std::string(kind.what) + " run " + std::to_string(run) + " n " +
                                  std::to_string(n) + " method " + std::to_string(static_cast<int>(method));
        const auto expected = SearchAsDefined(full, n, method, {});
        for (const bool whole : {false, true}) {
          DissimilarityTriangle D = whole ? DissimilarityTriangle(n, HierarchicalMethod::Maximum)
                                          : DissimilarityTriangle(n);
          for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = i + 1; j <= n; ++j) D.set(i, j, full[static_cast<size_t>(i - 1) * n + (j - 1)]);
          if (method == HierarchicalMethod::Minimum && !whole) {
            std::vector<HierarchicalMerge> tree(static_cast<size_t>(n));
            ASSERT_TRUE(SingleLinkageBySpanningTree(D, tree)) << where;
            ASSERT_TRUE(SameMerges(tree, expected)) << where;
          }
          const auto got = ClusterHierarchically(D, method, {});
          ASSERT_TRUE(SameMerges(got, expected)) << where << (whole ? ", full" : ", triangle");
        }
        for (const double h : Heights(expected)) {
          ASSERT_NE(std::find(kind.levels.begin(), kind.levels.end(), h), kind.levels.end()) << where << " " << h;
          if (h == 0) {
            ASSERT_FALSE(std::signbit(h)) << where;
          }
        }
      }
    }
}

TEST_F(HierarchicalTest, SingleLinkageOfEqualValuesTakesTheTreeWithTheSearchsMerges) {
  // Exact values that repeat, from two levels to twenty, alone or in blocks (near within,
  // far across, so that clusters made at one length meet at the next ones), or mostly
  // different in blocks: the spanning tree serves them, with the plain search's merges,
  // children and heights, bit for bit.
  struct Kind {
    const char* what;
    double (*value)(uint32_t random, int32_t i, int32_t j);
  };
  const Kind kinds[] = {
      {"two levels", [](uint32_t r, int32_t, int32_t) { return 1.0 + r % 2; }},
      {"integers in far blocks",
       [](uint32_t r, int32_t i, int32_t j) { return (i - 1) / 8 == (j - 1) / 8 ? 1.0 + r % 1000 : 1e6 + r % 5000; }},
      {"first row on a coarser grid",
       [](uint32_t r, int32_t i, int32_t) { return i == 1 ? 4.0 * (1 + r % 2) : 1.0 + r % 3; }},
      {"integers 1..20", [](uint32_t r, int32_t, int32_t) { return 1.0 + r % 20; }},
      {"quarters and zeros", [](uint32_t r, int32_t, int32_t) { return r % 9 == 0 ? 0.0 : 0.25 * (r % 5); }},
      {"sparse smallest", [](uint32_t r, int32_t, int32_t) { return r % 50 == 0 ? 1.0 : 2.0 + r % 4; }},
      {"blocks of five",
       [](uint32_t r, int32_t i, int32_t j) { return (i - 1) / 5 == (j - 1) / 5 ? 1.0 + r % 3 : 3.0 + r % 4; }},
      {"nested blocks",
       [](uint32_t r, int32_t i, int32_t j) {
         return (i - 1) / 4 == (j - 1) / 4 ? 1.0 + r % 2 : (i - 1) / 16 == (j - 1) / 16 ? 2.0 + r % 3 : 4.0 + r % 3; }},
  };
  uint32_t seed = 61;
  const auto random = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const Kind& kind : kinds)
    for (int s = 0; s < 16; ++s) {
      const int32_t n = s % 4 == 3 ? 150 : 3 + static_cast<int32_t>(random() % 60);
      std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
      DissimilarityTriangle D(n);
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j)
          full[static_cast<size_t>(i - 1) * n + (j - 1)] = full[static_cast<size_t>(j - 1) * n + (i - 1)] =
              D.at(i, j) = kind.value(random(), i, j);
      const auto expected = SearchAsDefined(full, n, HierarchicalMethod::Minimum, {});
      std::vector<HierarchicalMerge> got(static_cast<size_t>(n));
      const std::string where = std::string(kind.what) + " seed " + std::to_string(s) + " n " + std::to_string(n);
      ASSERT_TRUE(SingleLinkageBySpanningTree(D, got)) << where;
      ASSERT_TRUE(SameMerges(got, expected)) << where;
    }
}

TEST_F(HierarchicalTest, SingleLinkageOfManyEqualValuesSharesItsPassesAmongThreads) {
  // Enough items for the passes over the triangle to be shared among threads, and enough
  // lines of the smallest value for their lists of neighbours to be made on several: the
  // spanning tree still gives the search's merges, bit for bit.
  constexpr int32_t n = 2000;
  DissimilarityTriangle A(n), B(n);
  uint32_t seed = 2026;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) {
      seed = seed * 1103515245u + 12345u;
      A.at(i, j) = B.at(i, j) = 1.0 + (seed >> 8) % 20;
    }
  std::vector<HierarchicalMerge> got(static_cast<size_t>(n));
  ASSERT_TRUE(SingleLinkageBySpanningTree(A, got));
  EXPECT_TRUE(SameMerges(got, ClusterByClosestPairs(B, HierarchicalMethod::Minimum, {})));
}

TEST_F(HierarchicalTest, SingleLinkageOfDistinctValuesGivesTheSearchsMerges) {
  // Values that do not repeat, decimals among them, a zero, values too near for the
  // formula's rounding to keep apart, and values the search never takes: single linkage
  // gives the plain search's merges, children and heights, bit for bit.
  struct Case {
    const char* what;
    double (*value)(double order, int32_t i, int32_t j);  // order: 1 .. n(n-1)/2, shuffled
    bool taken = true;                                    // by the spanning tree
  };
  const Case cases[] = {
      {"distinct decimals", [](double k, int32_t, int32_t) { return k / 1000; }},
      {"distinct sevenths below zero", [](double k, int32_t, int32_t) { return -50 + k / 7; }},
      {"distinct and one zero",
       [](double k, int32_t i, int32_t j) { return i == 2 && j == 5 ? 0.0 : 1 + k / 100; }},
      {"a few units in the last place apart",
       [](double k, int32_t, int32_t) { return 1 + k * 0x1p-50; }},
      {"repeating decimals",
       [](double k, int32_t, int32_t) { return 0.01 * (1 + static_cast<int>(k) % 7); }},
      {"a value not taken",
       [](double k, int32_t i, int32_t j) { return i == 4 && j == 6 ? 1e30 : k / 1000; }, false},
      {"a -0", [](double k, int32_t i, int32_t j) { return i == 3 && j == 4 ? -0.0 : k / 1000; }},
  };
  uint32_t seed = 7;
  const auto random = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const int32_t n : {40, 90, 200})
    for (const Case& c : cases) {
      const int32_t pairs = n * (n - 1) / 2;
      std::vector<double> order(static_cast<size_t>(pairs));
      for (int32_t k = 0; k < pairs; ++k) order[static_cast<size_t>(k)] = k + 1;
      for (int32_t k = pairs - 1; k > 0; --k) std::swap(order[static_cast<size_t>(k)], order[random() % (k + 1)]);
      std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
      DissimilarityTriangle D(n);
      int32_t k = 0;
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j, ++k)
          full[static_cast<size_t>(i - 1) * n + (j - 1)] = full[static_cast<size_t>(j - 1) * n + (i - 1)] =
              D.at(i, j) = c.value(order[static_cast<size_t>(k)], i, j);
      const auto expected = SearchAsDefined(full, n, HierarchicalMethod::Minimum, {});
      const std::string where = std::string(c.what) + " n " + std::to_string(n);
      std::vector<HierarchicalMerge> tree(static_cast<size_t>(n));
      ASSERT_EQ(SingleLinkageBySpanningTree(D, tree), c.taken) << where;
      if (c.taken) {
        ASSERT_TRUE(SameMerges(tree, expected)) << where;
      }
      ASSERT_TRUE(SameMerges(ClusterHierarchically(D, HierarchicalMethod::Minimum, {}), expected)) << where;
    }
}

TEST_F(HierarchicalTest, SingleLinkageOfManyDistinctDecimalsGivesTheSearchsMerges) {
  // Enough items for the passes over the triangle to be shared among threads: the same
  // merges and heights, bit for bit, as the search.
  constexpr int32_t n = 2600;
  const int32_t pairs = n * (n - 1) / 2;
  std::vector<double> order(static_cast<size_t>(pairs));
  for (int32_t k = 0; k < pairs; ++k) order[static_cast<size_t>(k)] = k + 1;
  uint32_t seed = 2026;
  for (int32_t k = pairs - 1; k > 0; --k) {
    seed = seed * 1103515245u + 12345u;
    std::swap(order[static_cast<size_t>(k)], order[(seed >> 8) % static_cast<uint32_t>(k + 1)]);
  }
  DissimilarityTriangle A(n), B(n);
  int32_t k = 0;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j, ++k) A.at(i, j) = B.at(i, j) = order[static_cast<size_t>(k)] / 1000;
  EXPECT_TRUE(SameMerges(ClusterHierarchically(A, HierarchicalMethod::Minimum, {}),
                         ClusterByClosestPairs(B, HierarchicalMethod::Minimum, {})));
}

TEST_F(HierarchicalTest, SingleLinkageOfRepeatingDecimalsGivesTheSearchsMergesBitwise) {
  // Decimal values that repeat, which the formula's rounding would make unequal: single
  // linkage takes the plain search's pair at every merge, ties by list order, with its
  // children and heights bit for bit; at 300 items rows hold more values as near as their
  // nearest than a cluster keeps.
  struct Kind {
    const char* what;
    double (*value)(uint32_t random, int32_t i, int32_t j);
  };
  const Kind kinds[] = {
      {"100 decimal levels", [](uint32_t r, int32_t, int32_t) { return (1 + r % 100) / 100.0; }},
      {"two decimal levels", [](uint32_t r, int32_t, int32_t) { return r % 2 ? 0.1 : 0.3; }},
      {"thirds around zero", [](uint32_t r, int32_t, int32_t) { return (static_cast<int>(r % 9) - 4) / 3.0; }},
      {"tenths, zeros and -0",
       [](uint32_t r, int32_t, int32_t) { return r % 7 == 0 ? -0.0 : r % 5 == 0 ? 0.0 : 0.1 * (r % 4); }},
      {"decimal levels in far blocks",
       [](uint32_t r, int32_t i, int32_t j) {
         return (i - 1) / 6 == (j - 1) / 6 ? 0.1 * (1 + r % 3) : 0.7 + 0.01 * (r % 5); }},
      {"hundredths beside millions",
       [](uint32_t r, int32_t, int32_t) { return r % 3 == 0 ? 1e6 + 0.1 * (r % 7) : 0.01 * (1 + r % 4); }},
      {"levels a few units apart", [](uint32_t r, int32_t, int32_t) { return 0.1 + (r % 5) * 0x1p-55; }},
  };
  uint32_t seed = 4242;
  const auto random = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const Kind& kind : kinds)
    for (const int32_t n : {3, 37, 300}) {
      std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j)
          full[static_cast<size_t>(i - 1) * n + (j - 1)] = full[static_cast<size_t>(j - 1) * n + (i - 1)] =
              kind.value(random(), i, j);
      const auto expected = SearchAsDefined(full, n, HierarchicalMethod::Minimum, {});
      DissimilarityTriangle D(n, HierarchicalMethod::Minimum);
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j) D.at(i, j) = full[static_cast<size_t>(i - 1) * n + (j - 1)];
      const std::string where = std::string(kind.what) + " n " + std::to_string(n);
      std::vector<HierarchicalMerge> tree(static_cast<size_t>(n));
      ASSERT_TRUE(SingleLinkageBySpanningTree(D, tree)) << where;
      ASSERT_TRUE(SameMerges(tree, expected)) << where;
    }
}

TEST_F(HierarchicalTest, SingleLinkageOfManyRepeatingDecimalsGivesTheSearchsMerges) {
  // 100 decimal levels on enough items for the passes to be shared among threads: the
  // search's merges.
  constexpr int32_t n = 2600;
  std::vector<double> values;
  uint32_t seed = 100;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) {
      seed = seed * 1103515245u + 12345u;
      values.push_back((1 + (seed >> 8) % 100) / 100.0);
    }
  const auto fill = [&](DissimilarityTriangle& D) {
    size_t k = 0;
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j) D.at(i, j) = values[k++];
  };
  DissimilarityTriangle A(n, HierarchicalMethod::Minimum), B(n, HierarchicalMethod::Minimum);
  fill(A);
  fill(B);
  const auto expected = ClusterByClosestPairs(B, HierarchicalMethod::Minimum, {});
  EXPECT_TRUE(SameMerges(ClusterHierarchically(A, HierarchicalMethod::Minimum, {}), expected));
}

TEST_F(HierarchicalTest, SingleLinkageOfValuesTheSearchNeverTakesLeavesThemToIt) {
  // A value of 1e30 or more or not a number, which the search never merges by, or the full
  // matrix (as made for the other methods): the spanning tree is not taken and leaves the
  // merges untouched; large values and -infinity it takes. Single linkage gives the
  // search's merges in every case.
  struct Case {
    double odd;
    HierarchicalMethod madeFor;
    bool taken;
  };
  const Case cases[] = {
      {std::numeric_limits<double>::infinity(), HierarchicalMethod::Minimum, false},
      {-std::numeric_limits<double>::infinity(), HierarchicalMethod::Minimum, true},
      {std::nan(""), HierarchicalMethod::Minimum, false},
      {1e30, HierarchicalMethod::Minimum, false},
      {1e29, HierarchicalMethod::Minimum, true},
      {-2e29, HierarchicalMethod::Minimum, true},
      {0.25, HierarchicalMethod::Maximum, false},
  };
  for (const Case& c : cases) {
    constexpr int32_t n = 40;
    DissimilarityTriangle D(n, c.madeFor);
    std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j) {
        const double v = i == 17 && j == 31 ? c.odd : 0.01 * ((i * j) % 7);
        D.set(i, j, v);
        full[static_cast<size_t>(i - 1) * n + (j - 1)] = full[static_cast<size_t>(j - 1) * n + (i - 1)] = v;
      }
    const auto expected = SearchAsDefined(full, n, HierarchicalMethod::Minimum, {});
    std::vector<HierarchicalMerge> tree(static_cast<size_t>(n));
    EXPECT_EQ(SingleLinkageBySpanningTree(D, tree), c.taken) << c.odd;
    EXPECT_TRUE(c.taken ? SameMerges(tree, expected) : testing::AssertionResult(tree[1].left == 0))
        << c.odd;
    EXPECT_TRUE(SameMerges(ClusterHierarchically(D, HierarchicalMethod::Minimum, {}), expected))
        << c.odd;
  }
}

TEST_F(HierarchicalTest, FullMatrixOfManyItemsMergesAsTheTriangle) {
  // Enough items for the first pass over the full matrix to run on several threads: the
  // same merges as the triangle alone gives, with values that tie everywhere.
  constexpr int32_t n = 2100;
  std::vector<HierarchicalMerge> merges[2];
  for (int run = 0; run < 2; ++run) {
    if (run == 1) SetAvailableMemoryForTests(0);
    DissimilarityTriangle D = run == 0 ? DissimilarityTriangle(n, HierarchicalMethod::Maximum)
                                       : DissimilarityTriangle(n);
    uint32_t seed = 99;
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j) {
        seed = seed * 1103515245u + 12345u;
        D.set(i, j, 1.0 + (seed >> 8) % 20);
      }
    merges[run] = ClusterHierarchically(D, HierarchicalMethod::Maximum, {});
    SetAvailableMemoryForTests(std::nullopt);
  }
  ASSERT_EQ(merges[0].size(), merges[1].size());
  for (size_t k = 1; k < merges[0].size(); ++k) {
    ASSERT_EQ(merges[0][k].left, merges[1][k].left) << k;
    ASSERT_EQ(merges[0][k].right, merges[1][k].right) << k;
    ASSERT_EQ(merges[0][k].height, merges[1][k].height) << k;
  }
}

TEST_F(HierarchicalTest, AverageLinkageOnTheLargestFullMatrixMergesAsTheTriangle) {
  // The most items the full matrix is made for, against the triangle: average linkage
  // changes every value it merges, so that one value read from the wrong half or a stale
  // row would part the merges. Values that tie everywhere, and some far ones.
  constexpr int32_t n = 4095;
  std::vector<HierarchicalMerge> merges[2];
  for (int run = 0; run < 2; ++run) {
    if (run == 1) SetAvailableMemoryForTests(0);
    DissimilarityTriangle D(n, HierarchicalMethod::Average);
    ASSERT_EQ(D.full(), run == 0);
    uint32_t seed = 2024;
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = seed >> 8;
        D.set(i, j, r % 97 == 0 ? 1e6 : 1.0 + r % 20);
      }
    merges[run] = ClusterHierarchically(D, HierarchicalMethod::Average, {});
    SetAvailableMemoryForTests(std::nullopt);
  }
  ASSERT_EQ(merges[0].size(), merges[1].size());
  EXPECT_TRUE(SameMerges(merges[0], merges[1]));
}

TEST_F(HierarchicalTest, FillKeepsTheLastLineOfEachPairInEveryLayout) {
  // The matrix from a network's lines, checked entry by entry (bits) against the lines in the
  // order they were added: the last live line of a pair gives its value whatever its
  // direction, pairs without a line, loops and vertices beyond the items give nothing. Each
  // network is filled as a triangle and as the full matrix, on one thread and in many small
  // chunks of slots on 1, 2 and 8 CPUs.
  struct Op {
    int32_t from, to;
    double value;
    bool remove = false;  // takes away the earliest live line of that from, to and value
  };
  struct Case {
    const char* what;
    int32_t n, items;
    std::vector<Op> ops;
  };
  constexpr int32_t kN = 23;
  const auto byRows = [](int32_t n, auto value, int32_t skip = 0) {
    std::vector<Op> ops;
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j)
        if (skip == 0 || (i * 7 + j) % skip != 0) ops.push_back({i, j, value(i, j)});
    return ops;
  };
  const auto distinct = [](int32_t i, int32_t j) { return i * 100.0 + j; };
  std::vector<Case> cases;
  cases.push_back({"every pair by rows", kN, kN, byRows(kN, distinct)});
  {
    std::vector<Op> ops;  // the lower triangle row by row: (j, i) ascends by column
    for (int32_t j = 2; j <= kN; ++j)
      for (int32_t i = 1; i < j; ++i) ops.push_back({j, i, distinct(i, j)});
    cases.push_back({"every pair by columns", kN, kN, ops});
  }
  cases.push_back({"missing pairs and minus zero", kN, kN,
                   byRows(kN, [](int32_t i, int32_t j) { return (i + j) % 4 == 0 ? -0.0 : i - j / 8.0; }, 3)});
  {
    std::vector<Op> ops = byRows(kN, distinct);
    ops.push_back({2, 1, -5});  // again, late and the other way round
    ops.push_back({kN - 1, kN, 0});
    ops.push_back({3, 9, 7.5});
    ops.push_back({9, 3, 8.5});
    cases.push_back({"pairs again after the rest", kN, kN, ops});
    // Then a line in the slot before one of its pair's, but after it in the ring.
    ops.push_back({5, 7, 11});
    ops.push_back({1, 2, 12});
    ops.push_back({5, 7, 11, true});
    ops.push_back({2, 1, 13});
    cases.push_back({"pairs again after the rest, a slot taken again", kN, kN, ops});
  }
  {
    std::vector<Op> ops;  // a full matrix of arcs row by row: every pair twice
    for (int32_t i = 1; i <= kN; ++i)
      for (int32_t j = 1; j <= kN; ++j)
        if (i != j) ops.push_back({i, j, i * 1000.0 + j});
    cases.push_back({"arcs both ways", kN, kN, ops});
    // Some only one way; then a line taken away and added again, in its old slot but last
    // in the ring.
    std::vector<Op> some;
    for (const Op& op : ops)
      if ((op.from * 3 + op.to) % 5 != 0) some.push_back(op);
    cases.push_back({"arcs both ways and one way", kN, kN, some});
    some.push_back({2, 5, 2005, true});
    some.push_back({2, 5, -7});
    cases.push_back({"arcs both ways and one way, a slot taken again", kN, kN, some});
  }
  {
    std::vector<Op> ops;  // the same by columns: the arc from the smaller end comes later
    for (int32_t j = 1; j <= kN; ++j)
      for (int32_t i = 1; i <= kN; ++i)
        if (i != j && (i + j) % 7 != 0) ops.push_back({i, j, j * 1000.0 + i});
    cases.push_back({"arcs both ways by columns", kN, kN, ops});
  }
  {
    std::vector<Op> ops = byRows(kN, distinct);
    std::reverse(ops.begin(), ops.end());
    cases.push_back({"every pair once, rows descending", kN, kN, ops});
  }
  {
    std::vector<Op> ops;
    for (int32_t i = 1; i <= kN; ++i) {
      ops.push_back({i, i, 50.0 + i});  // loops
      for (int32_t j = i + 1; j <= kN; ++j) ops.push_back({i, j, distinct(i, j)});
    }
    cases.push_back({"loops and vertices beyond the items", kN, kN - 4, ops});
  }
  {
    // Lines taken away and added again: new lines take the freed slots, so the order of the
    // slots is no longer that of the ring; (1, 3) has a second line in the slot of (1, 2),
    // before its first.
    std::vector<Op> ops = byRows(kN, distinct);
    ops.push_back({1, 2, distinct(1, 2), true});
    ops.push_back({1, 3, -1});
    ops.push_back({4, 9, distinct(4, 9), true});
    ops.push_back({9, 4, -2});
    ops.push_back({5, 6, distinct(5, 6), true});
    cases.push_back({"slots taken again", kN, kN, ops});
  }
  for (const Case& c : cases) {
    kaz N = Build(c.n);
    struct Live {
      int32_t from, to;
      double value;
      bool alive;
    };
    std::vector<Live> added;
    for (const Op& op : c.ops) {
      if (!op.remove) {
        Add(N, {op.from, op.to, op.value});
        added.push_back({op.from, op.to, op.value, true});
        continue;
      }
      DeleteLine(N, LineMatch{.u = op.from, .v = op.to, .value = op.value});
      for (Live& l : added)
        if (l.alive && l.from == op.from && l.to == op.to && l.value == op.value) {
          l.alive = false;
          break;
        }
    }
    const size_t items = static_cast<size_t>(c.items);
    std::vector<double> expected(items * items, 0.0);
    for (const Live& l : added)
      if (l.alive && l.from != l.to && std::max(l.from, l.to) <= c.items)
        expected[static_cast<size_t>(l.from - 1) * items + static_cast<size_t>(l.to - 1)] =
            expected[static_cast<size_t>(l.to - 1) * items + static_cast<size_t>(l.from - 1)] = l.value;
    ForSlotRuns(
        {{"one thread", 0, 0},
         {"chunks on 1 CPU", 5, 1},
         {"chunks on 2 CPUs", 5, 2},
         {"a line a chunk on 8 CPUs", 1, 8}},
        [&](const SlotRun& run) {
          for (const bool full : {false, true}) {
            DissimilarityTriangle D =
                full ? DissimilarityTriangle(c.items, HierarchicalMethod::Maximum)
                     : DissimilarityTriangle(c.items);
            ASSERT_EQ(D.full(), full);
            FillDissimilarities(*N, D);
            for (int32_t i = 1; i <= c.items; ++i)
              for (int32_t j = full ? 1 : i; j <= c.items; ++j) {
                const double e =
                    expected[static_cast<size_t>(i - 1) * items + static_cast<size_t>(j - 1)];
                ASSERT_EQ(std::bit_cast<uint64_t>(D.at(i, j)), std::bit_cast<uint64_t>(e))
                    << c.what << ", " << run.what << (full ? ", full" : ", triangle") << " at " << i
                    << " " << j;
              }
          }
        });
  }
}

TEST_F(HierarchicalTest, TriangleIndexesBeyondThirtyTwoBits) {
  // Row 46341 of a 50000-item triangle lies beyond 2^31 entries.
  const int64_t n = 50000;
  EXPECT_EQ(DissimilarityTriangle::Bytes(n), n * (n + 1) / 2 * 8);
  DissimilarityTriangle small(5);
  small.at(4, 2) = 7;
  EXPECT_EQ(small.at(2, 4), 7);
  EXPECT_EQ(small.data()[5 + 2], 7);  // row 1 holds 5 entries, (2,4) is the third of row 2
}

TEST_F(HierarchicalTest, CommandMakesPermutationHierarchyPictureAndLog) {
  kaz N = Line4();
  N->vd[3]->id = "c(x)\\";
  Options().RadioGroup3 = 1;
  ASSERT_TRUE(HierarchicalClustering({HierarchicalMethod::Minimum, TempPath("tree"), 1, {}}));
  EXPECT_EQ(ui.reportLines.size() >= 1, true);
  ASSERT_TRUE(CurrentPermutation && CurrentHierarchy);
  EXPECT_EQ(Classes(CurrentPermutation), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. Hierarchical Clustering Permutation [Minimum] of N1 (4)");
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. Hierarchical Clustering [Minimum] of N1 (4)");
  EXPECT_EQ(CurrentHierarchy->dimen, 4);
  EXPECT_EQ(Names(CurrentHierarchy),
            (std::vector<std::string>{"Root [4.00]/4", "100002 [2.00]/3", "100001 [1.00]/2", "v1/1",
                                      "v2/1", "v3/1", "v4/1"}));
  EXPECT_EQ(LastLogLine(), "H 1 HIERCL 1 2 1 " + TempPath("tree") + " (4)");
  const std::string eps = ReadFile(TempPath("tree.eps"));
  EXPECT_NE(eps.find("(Omrex - Minimum [0.00,4.00]) show"), std::string::npos);
  EXPECT_NE(eps.find("( c{x}\\\\     ) show"), std::string::npos);
  // Heights 1, 2, 4 of 95..445: the root at the full width, its stub of length 0.
  EXPECT_NE(eps.find("445 "), std::string::npos);
  // The dendrogram writer of hierarchies draws the same tree the same way.
  EXPECT_NE(eps.find("%%Title: " + N->vsebina), std::string::npos);
}

TEST_F(HierarchicalTest, TiedDecimalsJoinTheMergedClusterFirst) {
  // Four vertices whose dissimilarities are all 0.01 but one. Once 1 and 2 merge, every
  // candidate is 0.01 and the merged cluster is first in the list, so it takes 3 first,
  // in single linkage as in complete; the formula's rounding made D({1,2}, 4)
  // 0.009999999999999998 and joined 4 first. In complete linkage 1 and 4 merge first, and
  // then {1,4} and 2-3 are both 0.04 apart: {1,4} comes first and takes 3.
  struct Case {
    HierarchicalMethod method;
    std::vector<L> lines;
    std::vector<int32_t> permutation;
    std::vector<std::string> names;
    std::vector<double> heights;
  };
  const Case cases[] = {
      {HierarchicalMethod::Minimum,
       {{1, 2, 0.01, true}, {1, 3, 0.01, true}, {1, 4, 0.01, true},
        {2, 3, 0.01, true}, {2, 4, 0.02, true}, {3, 4, 0.01, true}},
       {1, 2, 3, 4},
       {"Root [0.01]/4", "100002 [0.01]/3", "100001 [0.01]/2", "v1/1", "v2/1", "v3/1", "v4/1"},
       {0.01, 0.01, 0.01}},
      {HierarchicalMethod::Maximum,
       {{1, 2, 0.01, true}, {1, 3, 0.01, true}, {1, 4, 0.01, true},
        {2, 3, 0.01, true}, {2, 4, 0.02, true}, {3, 4, 0.01, true}},
       {1, 2, 3, 4},
       {"Root [0.02]/4", "100002 [0.01]/3", "100001 [0.01]/2", "v1/1", "v2/1", "v3/1", "v4/1"},
       {0.01, 0.01, 0.02}},
      {HierarchicalMethod::Maximum,
       {{1, 2, 0.05, true}, {1, 3, 0.04, true}, {1, 4, 0.02, true},
        {2, 3, 0.04, true}, {2, 4, 0.07, true}, {3, 4, 0.03, true}},
       {1, 4, 3, 2},
       {"Root [0.07]/4", "100002 [0.04]/3", "100001 [0.02]/2", "v1/1", "v4/1", "v3/1", "v2/1"},
       {0.02, 0.04, 0.07}},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = Build(4);
    for (const L& l : c.lines) Add(N, l);
    const std::string what = HierarchicalMethodName(c.method, {});
    ASSERT_TRUE(HierarchicalClustering({c.method, TempPath("ties"), 2, {}})) << what;
    EXPECT_EQ(Classes(CurrentPermutation), c.permutation) << what;
    EXPECT_EQ(Names(CurrentHierarchy), c.names) << what;
    // The heights are the values themselves, bit for bit.
    EXPECT_EQ(Heights(Cluster(*N, c.method)), c.heights) << what;
  }
}

TEST_F(HierarchicalTest, GeneralCoefficientsWarningsAndReplay) {
  Line4();
  // Coefficients summing below 1 are not monotone: said, and the run goes on.
  ASSERT_TRUE(HierarchicalClustering(
      {HierarchicalMethod::General, TempPath("g.eps"), 2, {0.3, 0.3, 0.1, 0}}));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Nonmonotonic method!"});
  EXPECT_EQ(LastLogLine(), "H 1 HIERCL 1 1 0.30 0.30 0.10 0.00 2 " + TempPath("g.eps") + " (4)");
  // The default flexible method logs its negative beta so that replay gets it back.
  ASSERT_TRUE(HierarchicalClustering({HierarchicalMethod::General, TempPath("f"), 1, {}}));
  const std::string line = LastLogLine();
  EXPECT_NE(line.find(" 1 0.625 0.625 -0.25 0.00 1 "), std::string::npos) << line;
  EXPECT_EQ(CurrentHierarchy->k->ime, "Root [" + RealStr(0.625 * (0.625 * 13 - 0.25) + 0.625 * 4 - 0.25 * (0.625 * 5 - 0.25), 0, 2) + "]");
  const std::string root = CurrentHierarchy->k->ime;
  // Replayed on fresh data, with a file name holding a blank and a hyphen.
  Fresh();
  Line4();
  const std::string file = TempPath("my dendro-gram");
  ASSERT_TRUE(Replay(HierarchicalCommands(), "H 1 HIERCL 1 1 0.625 0.625 -0.25 0.00 1 " + file + " (4)"));
  EXPECT_EQ(CurrentHierarchy->k->ime, root);
  EXPECT_FALSE(ReadFile(file + ".eps").empty());
  EXPECT_TRUE(ui.messages.empty());
}

// A replayed method is one of the six; any other refuses the line with it, makes nothing,
// and the run goes on, as does a label mode that is no integer.
TEST_F(HierarchicalTest, ReplayRefusesMethodsNoDialogOffers) {
  Line4();
  for (const std::string args : {"0 1", "7 1", "-5 1", "4 1.5"}) {
    const std::string line = "H 1 HIERCL 1 " + args + " " + TempPath("t") + " (4)";
    SCOPED_TRACE(line);
    ui.warnings.clear();
    EXPECT_TRUE(Replay(HierarchicalCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + EchoedLine(line)});
    EXPECT_EQ(HierarchyList, nullptr);
  }
}

// The label mode is 1 for vertex labels in the picture and any other number for numbers,
// and the General coefficients weigh the distances as any numbers: a replayed line runs
// them as given, also outside the dialogs, and logs them.
TEST_F(HierarchicalTest, ReplayRunsLabelModesAndCoefficientsAsGiven) {
  for (const std::string args : {"4 3", "4 0", "4 -1", "1 1.01 0.50 -5.00 257.00 1"}) {
    const std::string line = "H 1 HIERCL 1 " + args + " " + TempPath("t") + " (4)";
    SCOPED_TRACE(line);
    Fresh();
    Line4();
    ASSERT_TRUE(Replay(HierarchicalCommands(), line));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_NE(HierarchyList, nullptr);
    EXPECT_EQ(LastLogLine(), line);
  }
}

TEST_F(HierarchicalTest, RefusalsMakeNothing) {
  struct Case {
    int32_t n;
    int64_t memory;
    int method;
    std::string warning;
  };
  const int ward = static_cast<int>(HierarchicalMethod::Ward);
  const Case cases[] = {
      {1, -1, ward, "Input is network (matrix) of dissimilarities."},
      {100000, -1, ward, "Hierarchical clustering works only for networks with less than 100000 vertices."},
      {3000, 1000000, ward, "Not enough memory for the dissimilarities of 3000 vertices."},
      // A method no dialog offers, with the words of its replayed line.
      {4, -1, 0, "Error in line: HIERCL method 0"},
      {4, -1, 7, "Error in line: HIERCL method 7"},
  };
  for (const Case& c : cases) {
    Fresh();
    Build(c.n);
    SetAvailableMemoryForTests(c.memory);
    EXPECT_FALSE(HierarchicalClustering(
        {static_cast<HierarchicalMethod>(c.method), TempPath("x"), 1, {}}));
    SetAvailableMemoryForTests(std::nullopt);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(PermutationList, nullptr);
    EXPECT_EQ(HierarchyList, nullptr);
  }
}

TEST_F(HierarchicalTest, UnwritablePictureStillGivesTheResults) {
  Line4();
  const std::string name = TempPath("no/such/dir/tree");
  ASSERT_TRUE(HierarchicalClustering({HierarchicalMethod::Average, name, 2, {}}));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{test::NotWrittenWarning(name + ".eps", ENOENT)});
  EXPECT_EQ(Classes(CurrentPermutation), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(CurrentHierarchy->dimen, 4);
  EXPECT_EQ(LastLogLine(), "H 1 HIERCL 1 4 2 " + name + " (4)");
}

TEST_F(HierarchicalTest, FileNamesAndTheFlatPicture) {
  // No lines at all: every height 0, dmin = dmax, every bracket at the start.
  Build(3);
  struct Case {
    std::string given, written;
  };
  const Case cases[] = {{"d", "d.eps"}, {"ab.ps", "ab.ps.eps"}, {"abc.txt", "abc.txt"}, {"d.e.f", "d.e.f"}};
  for (const Case& c : cases) {
    ui.warnings.clear();
    ASSERT_TRUE(HierarchicalClustering({HierarchicalMethod::Ward, TempPath(c.given), 2, {}}));
    EXPECT_TRUE(ui.warnings.empty()) << c.given;
    const std::string eps = ReadFile(TempPath(c.written));
    EXPECT_NE(eps.find("95 203 moveto 95 203 lineto 95 386 lineto 95 386 lineto stroke"), std::string::npos)
        << eps;
  }
}

}  // namespace
}  // namespace omrex
