/*
 * Checks the commands that combine a vector with a partition of the same dimension: shrinking
 * clusters to one entry, extracting the entries of chosen clusters, and counting cluster sizes
 * with their minima and maxima. The helpers install a vector and a partition as the current
 * objects, and the command reads them and makes its result current in turn. A test that runs
 * several commands on the same source therefore has to set the current pointers back. Labels, log
 * lines and replays are checked along with the values, and random data is compared with a direct
 * computation.
 */
#include "analysis/cluster_vectors.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/cluster_vectors_commands.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

// Holds the helpers that convert between plain 0-based lists and the 1-based arrays of the
// objects.
class ClusterVectorsTest : public test::NetworkCommandTest {
 protected:
  // The new vector becomes CurrentVector; numbering continues within a test, so the order of these
  // calls decides the V numbers in labels and log lines.
  static vec* Vector(std::vector<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
  static clu1* Partition(std::vector<int32_t> values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()),
                           true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  template <class T>
  static std::vector<T> Values(const std::vector<T>& p) {
    return std::vector<T>(p.begin() + 1, p.end());
  }
  // Puts an unused entry 0 in front, since ShrinkVectorEntries reads the classes from index 1, and
  // passes the number of vertices without it.
  static std::vector<int32_t> Entries(std::vector<int32_t> classes, int32_t keep) {
    classes.insert(classes.begin(), 0);
    const ShrinkEntries e =
        ShrinkVectorEntries(classes, static_cast<int32_t>(classes.size()) - 1, keep);
    return Values(e.entry);
  }
  bool Run(const std::function<bool()>& body) { return InCommandFrame(body, "Not enough memory!"); }
};

TEST_F(ClusterVectorsTest, ShrinkEntries) {
  struct Row {
    std::vector<int32_t> classes;
    int32_t keep;
    std::vector<int32_t> entries;
  };
  // Shrunk clusters are numbered first, by first occurrence, and the single vertices follow in
  // vertex order. In the first row clusters 1 and 2 take entries 1 and 2, so vertices 2 and 5 of
  // cluster 0 get 3 and 4.
  const Row rows[] = {
      // Cluster 0 stays single.
      {{1, 0, 2, 1, 0}, 0, {1, 3, 2, 1, 4}},
      // Cluster 2 stays single; cluster 0 is shrunk and numbered by its first vertex.
      {{1, 0, 2, 1, 0}, 2, {1, 2, 3, 1, 2}},
      // A keep number that no vertex has: every cluster is shrunk.
      {{1, 0, 2, 1, 0}, 9, {1, 2, 3, 1, 2}},
      // Negative and missing cluster numbers get entries of their own.
      {{-3, 5, 999999998, 5, -3, 999999999}, 0, {2, 1, 3, 1, 4, 5}},
  };
  for (const Row& r : rows) EXPECT_EQ(Entries(r.classes, r.keep), r.entries) << r.keep;
}

TEST_F(ClusterVectorsTest, ShrinkKinds) {
  // Cluster 1 holds 4, 1, 3, 2, cluster 0 holds 10 and 20, and cluster 2 only missing codes. Sum,
  // Mean, Min and Max treat those codes as ordinary numbers.
  Vector({4, 10, 1, 3, 20, 2, 999999998, 999999999});
  Partition({1, 0, 1, 1, 0, 1, 2, 2});
  struct Row {
    int32_t keep;
    ShrinkKind kind;
    std::vector<double> values;
  };
  // Keeping cluster 1 instead of 0 shrinks 10 and 20 to their median 15 and lists 4, 1, 3, 2 one
  // by one at the end.
  const Row rows[] = {
      {0, ShrinkKind::Sum, {10, 999999998.0 + 999999999.0, 10, 20}},
      {0, ShrinkKind::Mean, {2.5, (999999998.0 + 999999999.0) / 2, 10, 20}},
      {0, ShrinkKind::Min, {1, 999999998, 10, 20}},
      {0, ShrinkKind::Max, {4, 999999999, 10, 20}},
      // Median of 4, 1, 3, 2; an entry of missing codes only gives the missing code.
      {0, ShrinkKind::Median, {2.5, 999999998, 10, 20}},
      {1, ShrinkKind::Median, {15, 999999998, 4, 1, 3, 2}},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(Run([&] { return ShrinkVector(r.keep, r.kind); }));
    EXPECT_EQ(Values(CurrentVector->p), r.values) << static_cast<int>(r.kind);
    // The shrink made its result current, so the source pair at the head of each list is restored;
    // otherwise the next row would shrink a result.
    CurrentVector = VectorList;
    CurrentPartition = PartitionList;
  }
}

TEST_F(ClusterVectorsTest, MedianOfThreeAndReplayedShrink) {
  Vector({4, 1, 3});
  Partition({1, 1, 1});
  ASSERT_TRUE(Run([] { return ShrinkVector(0, ShrinkKind::Median); }));
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{3}));
  EXPECT_EQ(CurrentVector->vsebina, "2. Shrinking [Median] in V1 vertices determined by C1 [0] (1)");
  EXPECT_EQ(LastLogLine(), "V 2 SHRV 1 1 [0,5] (1)");
  CurrentVector = VectorList;
  // No vertex has cluster -1, so nothing stays single, and kind 1 is the sum: 4 + 1 + 3 = 8.
  ASSERT_TRUE(Replay(ClusterVectorCommands(), "V 3 SHRV 1 1 [-1,1] (1)"));
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{8}));
  // Dimensions that differ are refused by the replay.
  Vector({1, 2});
  // Vector 4 has two entries and partition 1 has three.
  EXPECT_FALSE(Replay(ClusterVectorCommands(), "V 5 SHRV 4 1 [0,1] (1)"));
  EXPECT_EQ(ui.warnings.back(), "Partition and Vector must be of same dimensions!");
}

TEST_F(ClusterVectorsTest, ExtractSubVector) {
  Vector({1, 2, 3, 4, 5, 6});
  Partition({1, 7, 3, 0, 6, 2});
  // Clusters 1, 3, 6 and 2 are selected at vertices 1, 3, 5 and 6; the result keeps vertex order
  // and not the order of the cluster numbers.
  ASSERT_TRUE(Run([] { return ExtractSubVector("[1-3,6]"); }));
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{1, 3, 5, 6}));
  EXPECT_EQ(CurrentVector->vsebina, "2. Extracting from V1 vertices determined by C1 [1-3,6] (4)");
  EXPECT_EQ(LastLogLine(), "V 2 EXTV 1 1 [1-3,6] (4)");
  CurrentVector = VectorList;
  // A selection that matches no vertex succeeds with an empty vector.
  ASSERT_TRUE(Replay(ClusterVectorCommands(), "V 3 EXTV 1 1 [20-30] (0)"));
  EXPECT_EQ(CurrentVector->dimen, 0);
}

TEST_F(ClusterVectorsTest, CountMinMaxByPartition) {
  // Results cover clusters 1 to 4, the largest real cluster. The vertices in cluster 0, in the
  // missing cluster and in cluster -1 are left out, so 7, 9 and 3 reach no extreme.
  Vector({5, -1, 7, 2, 9, 3});
  Partition({2, 2, 0, 4, 999999998, -1});
  ASSERT_TRUE(Run(CountMinMaxByPartition));
  const clu1* Q = CurrentPartition;
  EXPECT_EQ(Values(Q->p), (std::vector<int32_t>{0, 2, 0, 1}));
  EXPECT_EQ(Q->vsebina, "2. Number of vertices in clusters of C1 (4)");
  const vec* Y = CurrentVector;
  // Empty clusters 1 and 3 keep the starting values, 999999999 for the minimum and -999999999 for
  // the maximum. The maximum vector is made first, as number 2, and the minimum stays current.
  EXPECT_EQ(Values(Y->p), (std::vector<double>{999999999, -1, 999999999, 2}));
  EXPECT_EQ(Y->vsebina, "3. Min in V1 according to C1 (4)");
  EXPECT_EQ(Values(VectorList->nasl->p), (std::vector<double>{-999999999, 5, -999999999, 2}));
  EXPECT_EQ(VectorList->nasl->vsebina, "2. Max in V1 according to C1 (4)");
  EXPECT_EQ(LastLogLine(), "C 2 INFPARVEC 1 1 (4)");
  // Without a vector of the same size: the counts alone.
  Fresh();
  // A size mismatch is no error here: the command still succeeds but makes no vectors, and logs
  // INFPAR instead of INFPARVEC.
  Vector({1});
  Partition({3, 1, 3});
  ASSERT_TRUE(Run(CountMinMaxByPartition));
  EXPECT_EQ(Values(CurrentPartition->p), (std::vector<int32_t>{1, 0, 2}));
  EXPECT_EQ(LastLogLine(), "C 2 INFPAR 1 (3)");
  ASSERT_TRUE(Replay(ClusterVectorCommands(), "C 3 INFPAR 1 (3)"));
  EXPECT_EQ(CurrentPartition->oznaka_tabele, 3);
}

TEST_F(ClusterVectorsTest, StrayHugeClusterIsAskedBeforeAllocating) {
  Vector({1, 2});
  // 999999990 lies below the missing codes, so it counts as a real cluster and would need results
  // with that many entries.
  Partition({1, 999999990});
  ui.Clear();
  // A batch run answers No: nothing is made.
  EXPECT_FALSE(Run(CountMinMaxByPartition));
  EXPECT_EQ(PartitionList->nasl, nullptr);
  EXPECT_EQ(VectorList->nasl, nullptr);
}

TEST_F(ClusterVectorsTest, RandomPartitionsAgainstDirectComputation) {
  std::mt19937 rng(140);
  for (int round = 0; round < 20; ++round) {
    Fresh();
    const int32_t n = 1 + static_cast<int32_t>(rng() % 100);
    std::vector<double> values(static_cast<size_t>(n));
    std::vector<int32_t> classes(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      values[static_cast<size_t>(i)] = static_cast<double>(rng() % 1000) / 10.0 - 50;
      // Classes run from -1 to 6 and keep from 0 to 3, so negative classes occur and the kept
      // cluster may have no vertex.
      classes[static_cast<size_t>(i)] = static_cast<int32_t>(rng() % 8) - 1;
    }
    Vector(values);
    Partition(classes);
    const int32_t keep = static_cast<int32_t>(rng() % 4);
    ASSERT_TRUE(Run([&] { return ShrinkVector(keep, ShrinkKind::Sum); }));
    // Direct: clusters by first occurrence, then single vertices.
    std::map<int32_t, int32_t> first;
    std::vector<double> sums;
    std::vector<double> singles;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t c = classes[static_cast<size_t>(i)];
      if (c == keep || c < 0) {
        singles.push_back(values[static_cast<size_t>(i)]);
        continue;
      }
      // The index offered is the next free place in sums; it is stored only when the cluster is
      // new, which numbers clusters by first occurrence.
      auto [it, added] = first.try_emplace(c, static_cast<int32_t>(sums.size()));
      if (added) sums.push_back(0);
      sums[static_cast<size_t>(it->second)] += values[static_cast<size_t>(i)];
    }
    sums.insert(sums.end(), singles.begin(), singles.end());
    const std::vector<double> got = Values(CurrentVector->p);
    ASSERT_EQ(got.size(), sums.size());
    // Tenths are not exact in binary, so sums are compared within a tolerance.
    for (size_t i = 0; i < sums.size(); ++i) ASSERT_NEAR(got[i], sums[i], 1e-9) << round;
  }
}

}  // namespace
}  // namespace omrex
