#include <string>
#include <vector>

#include "analysis/subnetworks.h"
#include "analysis/subnetworks_commands.h"
#include "model/session/options.h"
#include "netops/netops_test_support.h"
#include "support/alloc_limit.h"

namespace omrex {
namespace {

class SubnetworksTest : public test::NetworkCommandTest {
 protected:
  static std::vector<int32_t> P(std::initializer_list<int32_t> values) {
    std::vector<int32_t> v{0};
    v.insert(v.end(), values);
    return v;
  }
  static clu1* Partition(std::initializer_list<int32_t> values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    C->p = P(values);
    return C;
  }
  static clu1* Permutation(std::initializer_list<int32_t> values) {
    clu1* C = NewPartition(PermutationList, CurrentPermutation, static_cast<int32_t>(values.size()), false);
    C->p = P(values);
    return C;
  }
  static skupina* Cluster(std::initializer_list<int32_t> members) {
    skupina* S = NewCluster(ClusterList, CurrentCluster);
    for (int32_t m : members) AppendMember(S->k, m);
    S->dimen = static_cast<int32_t>(members.size());
    return S;
  }
  static std::vector<uint8_t> Keep(int32_t n, std::initializer_list<int32_t> kept) {
    std::vector<uint8_t> keep(static_cast<size_t>(n) + 1, 0);
    for (int32_t v : kept) keep[static_cast<size_t>(v)] = 1;
    return keep;
  }
};

// The first mode of the result is what is kept of the source's first mode, unless that is
// all (or none) of what is kept.
TEST_F(SubnetworksTest, TheTwoModeRuleDecidesTheFirstMode) {
  kaz N = BuildWith(7, {{1, 5, 1, true}, {2, 6, 2, true}, {3, 5, 3, true}, {1, 2}});
  N->dimen2 = 3;
  struct Case {
    std::initializer_list<int32_t> kept;
    int32_t m, dimen2;
  };
  for (const Case& c : {Case{{2, 3, 5, 6}, 4, 2}, Case{{1, 2}, 2, 0}, Case{{5, 7}, 2, 0}, Case{{}, 0, 0}}) {
    const KeptVertices k = NumberKeptVertices(*N, Keep(7, c.kept));
    EXPECT_EQ(k.m, c.m);
    EXPECT_EQ(k.dimen2, c.dimen2);
    kaz R = nullptr;
    BuildInducedSubnetwork(*N, ProgramNetworks(), R, k, true);
    EXPECT_EQ(R->dimen, c.m);
    EXPECT_EQ(R->dimen2, c.dimen2);
  }
  kaz R = nullptr;
  BuildInducedSubnetwork(*N, ProgramNetworks(), R, NumberKeptVertices(*N, Keep(7, {2, 3, 5, 6})), true);
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{1, 4, true, 2, 1, ""}, {2, 3, true, 3, 1, ""}}));
  EXPECT_EQ(R->vd[3], N->vd[5]);
}

// The lines keep their label records (one interned record for both networks), and copied
// vertex data name their source vertex in the description.
TEST_F(SubnetworksTest, LabelsAreSharedAndCopiedVerticesNameTheirSource) {
  kaz N = BuildWith(8, {{7, 8, 2, false, 3, "tie"}, {1, 7}});
  N->vd[7]->koord = {0.25, 0.5};
  N->vd[7]->id = "g";
  N->mulnet[3] = "friends";
  kaz R = nullptr;
  BuildInducedSubnetwork(*N, ProgramNetworks(), R, NumberKeptVertices(*N, Keep(8, {7, 8})), false);
  ASSERT_EQ(Lines(R).size(), 1u);
  EXPECT_EQ(R->l->opis, N->l->nextl->opis);
  R->l->opis->op = "changed";
  EXPECT_EQ(N->l->nextl->opis->op, "changed");
  EXPECT_NE(R->vd[1], N->vd[7]);
  EXPECT_EQ(R->vd[1]->id, "g");
  EXPECT_EQ(*R->vd[1]->opis, "  7");
  EXPECT_EQ(R->vd[1]->koord, (std::vector<double>{0.25, 0.5}));
  EXPECT_EQ(R->mulnet, N->mulnet);
}

TEST_F(SubnetworksTest, ExtractByPartitionMakesTheNetworkAndItsPartition) {
  kaz N = BuildWith(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1, 2, true}});
  clu1* C = Partition({1, 3, 2, 1, 3});
  ASSERT_TRUE(ExtractSubnetworkByPartition(CurrentNetwork, C, "[1-2]", true));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Extracting N1 according to C1 [1-2] (3)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{2, 3, false, 1, 1, ""}}));
  EXPECT_EQ(LastLogLine(), "N 2 EXT 1 1 [1-2] 1 (3)");
  EXPECT_EQ(CurrentPartition->p, P({1, 2, 1}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Extracting from C1 vertices determined by C1 [1-2] (3)");
  // An empty selection gives an empty network.
  CurrentNetwork = N;
  ASSERT_TRUE(ExtractSubnetworkByPartition(CurrentNetwork, C, "[7]", true));
  EXPECT_EQ(CurrentNetwork->dimen, 0);
  EXPECT_EQ(LastLogLine(), "N 3 EXT 1 1 [7] 1 (0)");
}

// In place the network keeps its number, is renumbered, and its remaining lines get mark 1.
TEST_F(SubnetworksTest, ExtractInPlaceRenumbersAndResetsTheMarks) {
  kaz N = BuildWith(5, {{1, 2}, {2, 3}, {5, 3, 4, true}, {4, 5}});
  ForEachLine(N, [](linesp l) { l->k = 5; });
  datav* kept = N->vd[5];
  clu1* C = Partition({0, 1, 1, 0, 1});
  ASSERT_TRUE(ExtractSubnetworkByPartition(CurrentNetwork, C, "[1]", false));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(N->dimen, 3);
  EXPECT_EQ(N->vsebina, "1. Extracting N1 according to C1 [1] (3)");
  EXPECT_EQ(LastLogLine(), "N 1 EXT 1 1 [1] 0 (3)");
  EXPECT_EQ(Lines(N), (std::vector<Seen>{{1, 2, false, 1, 1, ""}, {2, 3, true, 4, 1, ""}}));
  ForEachLine(N, [](linesp l) { EXPECT_EQ(l->k, 1); });
  EXPECT_EQ(N->vd[3], kept);
  // The rings follow the new numbers.
  int32_t atTwo = 0;
  ForEachLineAt(N, 2, ModeAll, [&](linesp) { ++atTwo; });
  EXPECT_EQ(atTwo, 2);
}

TEST_F(SubnetworksTest, ExtractByPartitionRefusesAnotherSize) {
  BuildWith(4, {{1, 2}});
  const clu1* C = Partition({1, 1, 2});
  EXPECT_FALSE(ExtractSubnetworkByPartition(CurrentNetwork, C, "[1]", true));
  EXPECT_EQ(ui.warnings.back(), "Network and Partition of equal size needed.");
  EXPECT_TRUE(Replay(SubnetworkCommands(), "N 2 EXT2M 1 1 [1] [2] (4)"));
  EXPECT_TRUE(Replay(SubnetworkCommands(), "N 2 EXTNETALL 1 1 [1-2] (4)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>(3, "Network and Partition of equal size needed."));
  EXPECT_EQ(ListLength(NetworkList), 1);
}

TEST_F(SubnetworksTest, ExtractEachClusterMakesANetworkAndPartitionPerSelectedClass) {
  BuildWith(6, {{1, 2}, {2, 3}, {3, 4}, {4, 6}, {6, 4, 2, true}, {5, 5}});
  clu1* C = Partition({1, 3, 1, 3, 5, 3});
  ASSERT_TRUE(ExtractInducedSubnetworks(CurrentNetwork, C, "[1,3-4]"));
  // Classes 1, 3 and 4 (no vertex has 4: an empty network and partition).
  ASSERT_EQ(ListLength(NetworkList), 4);
  const kaz one = NetworkList->nasl;
  EXPECT_EQ(one->vsebina, "2. Subnetwork of N1 induced by C1 [1] (2)");
  EXPECT_TRUE(Lines(one).empty());
  const kaz three = one->nasl;
  EXPECT_EQ(three->vsebina, "3. Subnetwork of N1 induced by C1 [3] (3)");
  EXPECT_EQ(Lines(three), (std::vector<Seen>{{2, 3, false, 1, 1, ""}, {2, 3, true, 2, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "4. Subnetwork of N1 induced by C1 [4] (0)");
  ASSERT_EQ(ListLength(PartitionList), 4);
  EXPECT_EQ(PartitionList->nasl->nasl->p, P({3, 3, 3}));
  EXPECT_EQ(PartitionList->nasl->nasl->vsebina, "3. Cluster=3 (3)");
  EXPECT_EQ(CurrentPartition->vsebina, "4. Cluster=4 (0)");
  EXPECT_EQ(LastLogLine(), "N 4 EXTNETALL 1 1 [1,3-4] (0)");
}

// A list that selects no class number makes nothing and logs the network twice; a missing
// code among the values would make a billion empty networks, so that is asked first.
TEST_F(SubnetworksTest, ExtractEachClusterAsksBeforeMakingMoreThanThereAreVertices) {
  kaz N = BuildWith(3, {{1, 2}});
  clu1* C = Partition({1, 2, MissingValue - 1});
  ASSERT_TRUE(ExtractInducedSubnetworks(CurrentNetwork, C, "[0]"));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(LastLogLine(), "N 1 EXTNETALL 1 1 [0] (3)");
  EXPECT_FALSE(ExtractInducedSubnetworks(CurrentNetwork, C, "[1-*]"));
  EXPECT_EQ(ui.questions.back(),
            "The selected clusters give 999999998 subnetworks, more than the Partition has "
            "vertices. Extract all of them?");
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CurrentNetwork, N);
}

TEST_F(SubnetworksTest, ExtractByClusterRefusesMembersOutsideTheNetwork) {
  kaz N = BuildWith(4, {{1, 2}, {2, 4}, {3, 4}});
  Cluster({4, 2, 2});
  ASSERT_TRUE(ExtractSubnetworkByCluster(CurrentNetwork, CurrentCluster, true));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Extracting N1 according to Cluster1 (2)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1, 1, ""}}));
  EXPECT_EQ(LastLogLine(), "N 2 EXTS 1 1 1 (2)");
  CurrentNetwork = N;
  Cluster({1, 5});
  EXPECT_FALSE(ExtractSubnetworkByCluster(CurrentNetwork, CurrentCluster, true));
  EXPECT_EQ(ui.warnings.back(), "Vertex number in Cluster too big.");
  EXPECT_FALSE(Replay(SubnetworkCommands(), "N 1 EXTS 1 2 0 (4)"));
  EXPECT_EQ(N->dimen, 4);
  EXPECT_EQ(ListLength(NetworkList), 2);
  // In place.
  Cluster({3, 4});
  ASSERT_TRUE(ExtractSubnetworkByCluster(CurrentNetwork, CurrentCluster, false));
  EXPECT_EQ(N->dimen, 2);
  EXPECT_EQ(LastLogLine(), "N 1 EXTS 1 3 0 (2)");
  // Without lines, the vertices alone.
  Cluster({1, 2});
  kaz bare = nullptr;
  ASSERT_TRUE(SubnetworkOfCluster(*N, *CurrentCluster, ProgramNetworks(), bare, false));
  EXPECT_EQ(bare->dimen, 2);
  EXPECT_EQ(bare->l, nullptr);
}

TEST_F(SubnetworksTest, RemovingVerticesKeepsTheFirstModeRule) {
  // 2-mode: 1..3 first mode, 4..5 second.
  kaz N = BuildWith(5, {{1, 4, 1, true}, {2, 5, 1, true}, {3, 4, 1, true}});
  N->dimen2 = 3;
  ASSERT_TRUE(RemoveVertices("[4-5]", true));
  EXPECT_EQ(CurrentNetwork->dimen, 3);
  EXPECT_EQ(CurrentNetwork->dimen2, 0);
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Removing vertices [4-5] from N1 (3)");
  EXPECT_EQ(CurrentPartition->p, P({1, 1, 1, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Removing vertices [4-5] from N1 (5)");
  EXPECT_EQ(LastLogLine(), "N 2 REMVERT 1 [4-5] 1 (3)");
  CurrentNetwork = N;
  ASSERT_TRUE(RemoveVertices("[2,5]", false));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(N->dimen, 3);
  EXPECT_EQ(N->dimen2, 2);
  EXPECT_EQ(Lines(N), (std::vector<Seen>{{1, 3, true, 1, 1, ""}, {2, 3, true, 1, 1, ""}}));
  EXPECT_EQ(LastLogLine(), "N 1 REMVERT 1 [2,5] 0 (3)");
}

TEST_F(SubnetworksTest, TwoModeExtractionPutsRowsBeforeColumns) {
  kaz N = BuildWith(5, {{1, 2}, {3, 1, 4}, {4, 5, 2, true}, {5, 2}});
  N->vd[1]->id = "a";
  Partition({1, 1, 2, 3, 1});
  ASSERT_TRUE(Extract2ModeByPartition("[1]", "[1]"));
  // Rows 1, 2, 5 are also columns 4, 5, 6; each line between them once, row to column.
  kaz X = CurrentNetwork;
  EXPECT_EQ(X->dimen, 6);
  EXPECT_EQ(X->dimen2, 3);
  EXPECT_EQ(Lines(X), (std::vector<Seen>{{1, 5, false, 1, 1, ""}, {3, 5, false, 1, 1, ""}}));
  EXPECT_EQ(X->vd[1], N->vd[1]);
  EXPECT_NE(X->vd[4], N->vd[1]);
  EXPECT_EQ(X->vd[4]->id, "a");
  EXPECT_EQ(CurrentPartition->p, P({1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(X->vsebina, "2. 2-Mode Network obtained from N1 according to C1 [1] [1] (6)");
  EXPECT_EQ(CurrentPartition->vsebina, "2. Extracting from C1 vertices determined by C1 [1] [1] (6)");
  EXPECT_EQ(LastLogLine(), "N 2 EXT2M 1 1 [1] [1] (6)");
  // A line from a column-only vertex to a row-only one goes from the column to the row.
  CurrentNetwork = N;
  CurrentPartition = PartitionList;
  ASSERT_TRUE(Extract2ModeByPartition("[2]", "[3]"));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{}));
  CurrentNetwork = N;
  CurrentPartition = PartitionList;
  ASSERT_TRUE(Extract2ModeByPartition("[1]", "[2-3]"));
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{4, 1, false, 4, 1, ""}, {3, 5, true, 2, 1, ""}}));
}

TEST_F(SubnetworksTest, ReorderingRenumbersByThePermutation) {
  kaz N = BuildWith(3, {{1, 2, 7}});
  N->dimen2 = 1;
  Permutation({3, 1, 2});
  ASSERT_TRUE(ReorderNetwork(CurrentNetwork));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{2, 3, false, 7, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vd[1], N->vd[3]);
  EXPECT_EQ(CurrentNetwork->vd[2], N->vd[1]);
  EXPECT_EQ(CurrentNetwork->dimen2, 1);
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Reordering of N1 according to P1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 REOR 1 1 (3)");
  // Not a permutation, or another size: refused, also in replay.
  CurrentNetwork = N;
  Permutation({3, 3, 1});
  EXPECT_FALSE(ReorderNetwork(CurrentNetwork));
  EXPECT_EQ(ui.warnings.back(), "This is not a valid Permutation.");
  EXPECT_TRUE(Replay(SubnetworkCommands(), "N 9 REOR 1 2 (3)"));
  EXPECT_EQ(ui.warnings.back(), "This is not a valid Permutation.");
  Permutation({1, 2});
  EXPECT_FALSE(ReorderNetwork(CurrentNetwork));
  EXPECT_EQ(ui.warnings.back(), "Cannot Reorder.");
  EXPECT_EQ(ListLength(NetworkList), 2);
}

TEST_F(SubnetworksTest, ArcsBetweenAVertexAndAClusterSkipMembersOutside) {
  kaz N = BuildWith(5, {{3, 4}});
  Cluster({1, 2, 9});
  ASSERT_TRUE(AddArcsVertexCluster(2, true));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{3, 4, false, 1, 1, ""},
                                                       {2, 1, false, 1, 1, ""},
                                                       {2, 2, false, 1, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Arcs from Vertex 2 to Cluster S1 added in N1 (5)");
  EXPECT_EQ(LastLogLine(), "N 2 VERTCLUST 1 1 [2] (5)");
  CurrentNetwork = N;
  ASSERT_TRUE(AddArcsVertexCluster(4, false));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Arcs from Cluster S1 to Vertex 4 added in N1 (5)");
  EXPECT_EQ(LastLogLine(), "N 3 CLUSTVERT 1 1 [4] (5)");
  // A vertex outside the network, from a replayed line.
  CurrentNetwork = N;
  EXPECT_TRUE(Replay(SubnetworkCommands(), "N 2 VERTCLUST 1 1 [6] (5)"));
  EXPECT_EQ(ui.warnings.back(), "Input Vertex Number or (part of) Vertex Label.\n"
                                "Error in line: N 2 VERTCLUST 1 1 [6] (5)");
  EXPECT_EQ(ListLength(NetworkList), 3);
}

// The kept lines come in the order of the line ring, also when the ring departs from the
// order of the line pool (a freed slot taken again) and when the pool is walked in
// stretches on several cores.
TEST_F(SubnetworksTest, KeptLinesFollowTheRingWhereverTheyLie) {
  for (int32_t lines : {40, 1200000}) {
    for (bool departs : {false, true}) {
      SCOPED_TRACE(std::to_string(lines) + (departs ? " departing" : " in pool order"));
      Fresh();
      const int32_t n = lines / 10;
      kaz N = Build(n);
      uint32_t x = 12345;
      auto next = [&] {
        x = x * 1103515245u + 12345u;
        return static_cast<int32_t>((x >> 8) % static_cast<uint32_t>(n)) + 1;
      };
      for (int32_t k = 0; k < lines; ++k) {
        const int32_t a = next(), b = next();
        AddLine(N, LineSpec{.from = a, .to = b, .value = static_cast<double>(k)});
      }
      if (departs) {
        // A line near the middle goes; the next line added takes its slot, at the end of
        // the ring.
        linesp middle = N->l;
        for (int32_t k = 0; k < lines / 2; ++k) middle = middle->nextl;
        int32_t tail = 0, head = 0;
        ArcEnds(middle, tail, head);
        DeleteLine(N, LineMatch{tail, head, false, 1, middle->val});
        AddLine(N, LineSpec{.from = 1, .to = 2, .value = -1});
      }
      std::vector<uint8_t> keep(static_cast<size_t>(n) + 1, 0);
      for (int32_t v = 1; v <= n; v += 2) keep[static_cast<size_t>(v)] = 1;
      keep[2] = 1;
      const KeptVertices kept = NumberKeptVertices(*N, keep);
      std::vector<double> expected;
      ForEachLine(N, [&](const omrex::lines* l) {
        if (kept.newNumber[static_cast<size_t>(l->i)] && kept.newNumber[static_cast<size_t>(l->j)])
          expected.push_back(l->val);
      });
      // On one thread and on several (a large network's pool is cut into a stretch for each),
      // whatever the machine's CPUs.
      for (const int threads : {1, 4}) {
        kaz R = nullptr;
        BuildInducedSubnetwork(*N, ProgramNetworks(), R, kept, true, threads);
        EXPECT_EQ(Values(R), expected) << threads << " threads";
      }
    }
  }
}

// Memory that runs out on one of the threads that walk the lines reaches the command's
// frame, which disposes the half-made network.
TEST_F(SubnetworksTest, MemoryRunningOutOnAThreadLeavesNothing) {
  // Many lines at few vertices: the new network's arrays stay below the limit set below.
  const int32_t n = 20000;
  kaz N = Build(n);
  for (int32_t k = 0; k < 1200000; ++k) AddLine(N, LineSpec{.from = 1 + k % n, .to = 1 + (k * 7) % n});
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  std::fill(C->p.begin() + 1, C->p.end(), 1);
  const int32_t next = NextNetworkNumber;
  {
    // Each of the threads keeps some 150000 lines, 4 bytes each: more than this limit.
    test::AllocationLimit limit(size_t{1} << 19);
    ASSERT_FALSE(InCommandFrame(
        [&] { return ExtractSubnetworkByPartition(CurrentNetwork, C, "[1]", true); }, "Not enough memory!"));
  }
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory!"});
}

// Extraction of half of a long path: nothing walks it recursively.
TEST_F(SubnetworksTest, LongPathsAreCutWithoutRecursion) {
  const int32_t n = 200000;
  kaz N = Build(n);
  for (int32_t v = 1; v < n; ++v) AddLine(N, LineSpec{.from = v, .to = v + 1});
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[static_cast<size_t>(v)] = v <= n / 2 ? 1 : 2;
  ASSERT_TRUE(ExtractSubnetworkByPartition(CurrentNetwork, C, "[1]", true));
  EXPECT_EQ(CurrentNetwork->dimen, n / 2);
  EXPECT_EQ(CountLines(CurrentNetwork), n / 2 - 1);
  CurrentNetwork = N;
  ASSERT_TRUE(ExtractSubnetworkByPartition(CurrentNetwork, C, "[2]", false));
  EXPECT_EQ(N->dimen, n / 2);
  EXPECT_EQ(CountLines(N), n / 2 - 1);
}

}  // namespace
}  // namespace omrex
