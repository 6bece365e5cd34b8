/*
 * Checks the commands that pass between a cluster, a list of vertex numbers, and a partition, a
 * class for each vertex. Each test builds its input with the fixture, runs a command directly or
 * by replaying its log line, and compares the new current object, its label and the logged line.
 * Object numbers in those strings follow the order of creation within a test, so an added or moved
 * object changes what is expected.
 */
#include "clustering/cluster_partition_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class ClusterPartitionTest : public test::NetworkCommandTest {
 protected:
  static skupina* Cluster(const std::vector<int32_t>& members) {
    skupina* S = NewCluster(ClusterList, CurrentCluster);
    for (int32_t v : members) AppendMember(S->k, v);
    S->dimen = static_cast<int32_t>(members.size());
    return S;
  }
  static std::vector<int32_t> Members(const skupina* S) {
    std::vector<int32_t> m;
    ForEachMember(S->k, [&](int32_t v) { m.push_back(v); });
    return m;
  }
};

// A replayed dimension is one the question would take: at least 1, else the line is
// refused with it; a dimension it takes is the new partition's and is logged.
TEST_F(ClusterPartitionTest, PartitionFromClusterReplayTakesTheQuestionsDimensions) {
  Cluster({2, 5});
  for (const char* line : {"C 1 MPAR 1 (0)", "C 1 MPAR 1 (-6)"}) {
    ui.warnings.clear();
    EXPECT_TRUE(Replay(ClusterPartitionCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Dimension of partition must be at least 1.\n"
                                                    "Error in line: " + std::string(line)});
    EXPECT_EQ(PartitionList, nullptr);
  }
  ASSERT_TRUE(Replay(ClusterPartitionCommands(), "C 1 MPAR 1 (257)"));
  EXPECT_EQ(LastLogLine(), "C 1 MPAR 1 (257)");
}

TEST_F(ClusterPartitionTest, PartitionsFromClusters) {
  Cluster({2, 5, 9});
  // Vertices 2 and 5 fall within the six entries and are marked; member 9 lies past the end and is
  // dropped without failing the command.
  ASSERT_TRUE(PartitionFromCluster(6));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. From cluster 1 (6)");
  EXPECT_EQ(LastLogLine(), "C 1 MPAR 1 (6)");
  EXPECT_FALSE(PartitionFromCluster(0));
  EXPECT_EQ(ListLength(PartitionList), 1);
  // The cluster read as class numbers; 7 is no class and marks nothing.
  Fresh();
  Partition({1, 2, 5, 3, 5, 2});
  Cluster({2, 5, 7});
  ASSERT_TRUE(BinarizePartitionByCluster());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Binarized C1 according to Cluster1 (6)");
  EXPECT_EQ(LastLogLine(), "C 2 BINCLS 1 1 (6)");
}

// A played macro asks a list that holds "?", as MCLS does; a cancel ends the run. An exact
// replay passes the list as written.
TEST_F(ClusterPartitionTest, AdjustReplayAsksAQuestionMarkList) {
  Cluster({7, 3, 9});
  Partition({1, 2, 1});
  PlayingMacro = true;
  ui.Answer("1");
  const bool answered = Replay(ClusterPartitionCommands(), "S 2 CLSADJ 1 1 [?] (2)");
  // The first run made its two-member result current. The three-member cluster is put back so that
  // the missing answer ends the second run, not a size that differs from the partition's.
  CurrentCluster = ClusterList;
  const bool cancelled = Replay(ClusterPartitionCommands(), "S 3 CLSADJ 1 1 [?] (2)");
  // Cleared before the first ASSERT, which would leave the test at once with the flag still set.
  PlayingMacro = false;
  ASSERT_TRUE(answered);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(ui.questions.at(0), "Select clusters | Example: 1-3,6,10-15");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"S 2 CLSADJ 1 1 [1] (2)"});
  EXPECT_EQ(ListLength(ClusterList), 2);
}

TEST_F(ClusterPartitionTest, AdjustingAClusterToAPartitionOfItsMembers) {
  Cluster({7, 3, 9});
  Partition({1, 2, 1});
  // Entry i of the partition belongs to the i-th member in stored order: 7, 3, 9 have classes 1,
  // 2, 1, so class 1 keeps 7 and 9.
  ASSERT_TRUE(AdjustClusterToPartition("[1]"));
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{7, 9}));
  EXPECT_EQ(CurrentCluster->vsebina, "2. Cluster S1 adjusted to Partition C1 [1] (2)");
  EXPECT_EQ(LastLogLine(), "S 2 CLSADJ 1 1 [1] (2)");
  ASSERT_TRUE(Replay(ClusterPartitionCommands(), "S 2 CLSADJ 1 1 [2-*] (1)"));
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{3}));
  // Sizes that differ, and an empty cluster, are refused.
  CurrentCluster = ClusterList;
  Partition({1, 2});
  EXPECT_FALSE(AdjustClusterToPartition("[1]"));
  // Both sizes are 0 here, so they agree and the refusal has to come from the emptiness itself.
  Cluster({});
  Partition({});
  EXPECT_FALSE(AdjustClusterToPartition("[1]"));
  EXPECT_EQ(ui.warnings.size(), 2u);
  EXPECT_EQ(ListLength(ClusterList), 4);
}

TEST_F(ClusterPartitionTest, OneRepresentativeOfEveryClass) {
  Partition({1, 2, 0, 3, 2, 1, 999999999, -4, 3});
  // Which vertex stands for a class is left open: class 1 may give 1 or 6. The checks hold for
  // either choice, and five runs make the last cluster number 5.
  for (int run = 0; run < 5; ++run) {
    ASSERT_TRUE(ClusterRepresentatives());
    const std::vector<int32_t> m = Members(CurrentCluster);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_TRUE(std::is_sorted(m.begin(), m.end()));
    std::vector<int32_t> classes;
    for (int32_t v : m) classes.push_back(CurrentPartition->p[static_cast<size_t>(v)]);
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<int32_t>{1, 2, 3}));
  }
  EXPECT_EQ(CurrentCluster->vsebina, "5. Cluster Representatives from Partition C1 (3)");
  EXPECT_EQ(LastLogLine(), "S 5 CLREPR 1 (3)");
}

}  // namespace
}  // namespace omrex
