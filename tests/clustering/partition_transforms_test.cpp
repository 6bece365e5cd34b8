#include "clustering/partition_transforms.h"

#include <string>
#include <vector>

#include "clustering/partition_transforms_commands.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class PartitionTransformsTest : public test::NetworkCommandTest {};

TEST_F(PartitionTransformsTest, IdentifyByClasses) {
  kaz N = BuildWith(3, {{1, 2, 2.5, true, 4, "x"}, {3, 1}});
  N->vd[1]->id = "one";
  N->vd[2]->id = "two";
  N->vd[3]->id = "three";
  N->mulnet[4] = "kin";
  Partition({1, 1, 2});
  ASSERT_TRUE(IdentifyVertices());
  kaz R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 2);
  EXPECT_EQ(R->vd[1], N->vd[1]);
  EXPECT_EQ(R->vd[2], N->vd[3]);
  EXPECT_EQ(R->mulnet.at(4), "kin");
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{1, 1, true, 2.5, 4, "x"}, {2, 1, false, 1, 1, ""}}));
  EXPECT_EQ(R->vsebina, "2. Identifying N1 according to C1 (2)");
  EXPECT_EQ(LastLogLine(), "N 2 IDENT 1 1 (2)");
  // Classes 1 and 3 only: vertex 2 keeps old vertex 2's record and has no lines.
  CurrentNetwork = N;
  Partition({1, 3, 1});
  ASSERT_TRUE(IdentifyVertices());
  EXPECT_EQ(CurrentNetwork->dimen, 3);
  EXPECT_EQ(CurrentNetwork->vd[2], N->vd[2]);
  // A class 0 is refused without a new network.
  CurrentNetwork = N;
  Partition({1, 0, 2});
  const int before = ListLength(NetworkList);
  EXPECT_FALSE(IdentifyVertices());
  EXPECT_EQ(ListLength(NetworkList), before);
}

// Replayed on a partition with class 0 the line says why it ends the run, in the replay's
// words; a partition of another size keeps the size warning alone.
TEST_F(PartitionTransformsTest, IdentifyReplayNamesTheClassZero) {
  BuildWith(3, {{1, 2}});
  Partition({1, 0, 2});
  EXPECT_FALSE(Replay(PartitionTransformCommands(), "N 2 IDENT 1 1 (2)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot identify - number 0 in partition!"});
  EXPECT_EQ(ListLength(NetworkList), 1);
  ui.warnings.clear();
  Partition({1, 2});
  EXPECT_FALSE(Replay(PartitionTransformCommands(), "N 2 IDENT 1 2 (2)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Dimensions of Network and Partition do not match."});
}

// A worker that refuses its partition does not end a replayed run: these keywords go on
// after the warning, and nothing is made.
TEST_F(PartitionTransformsTest, RefusalsInReplayGoOn) {
  BuildWith(3, {{1, 2}});
  Partition({1, 2});
  for (const char* line : {"N 2 REMLINCLU 1 1 [1-2] 1 (3)", "N 2 REMBETWCLU 1 1 1 (3)",
                           "N 2 REMBTW2CLUE 1 1  [1,2,1] (3)", "N 2 ETOAINC 1 1 1 (3)"}) {
    ui.warnings.clear();
    EXPECT_TRUE(Replay(PartitionTransformCommands(), line)) << line;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network and Partition of equal size needed."})
        << line;
    EXPECT_EQ(ListLength(NetworkList), 1) << line;
  }
}

// The new-network flag of a replayed line says whether the result is a copy, whatever the
// line's numbers; a flag other than 0 and 1, a list whose items do not read or a size that
// is no integer refuses the line, and the run goes on with nothing made.
TEST_F(PartitionTransformsTest, ReplayedFlagsDecideTheCopyAndWhatIsNoNumberIsRefused) {
  kaz N = BuildWith(4, {{1, 2}, {3, 4}, {1, 3}});
  Partition({1, 1, 2, 2});
  ASSERT_TRUE(Replay(PartitionTransformCommands(), "N 2 REMBETWCLU 1 1 0 (4)"));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CountLines(N), 2);
  EXPECT_EQ(LastLogLine(), "N 1 REMBETWCLU 1 1 0 (4)");
  ASSERT_TRUE(Replay(PartitionTransformCommands(), "N 1 REMBTW2CLUA 1 1  [2,-1,1] (4)"));
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(LastLogLine(), "N 2 REMBTW2CLUA 1 1  [2,-1,1] (4)");
  CurrentNetwork = N;
  ASSERT_TRUE(Replay(PartitionTransformCommands(), "N 3 ETOADEC 1 1 1 del (4)"));
  EXPECT_EQ(LastLogLine(), "N 3 ETOADEC 1 1 1 DEL (4)");
  // A flag other than 0 and 1 is a Boolean as well: true, so the line makes a copy (the
  // 2-mode network of the existing clusters only) and logs the command's 1.
  const struct {
    const char* line;
    const char* logged;
  } runs[] = {
      {"N 4 REMBETWCLU 1 1 2 (4)", "N 4 REMBETWCLU 1 1 1 (4)"},
      {"N 4 REMLINCLU 1 1 [1-2] -1 (4)", "N 5 REMLINCLU 1 1 [1-2] 1 (4)"},
      {"N 4 REMBTW2CLUE 1 1  [1,2,257] (4)", "N 6 REMBTW2CLUE 1 1  [1,2,1] (4)"},
      {"N 4 ETOAINC 1 1 5 (4)", "N 7 ETOAINC 1 1 1 (4)"},
      {"N 4 PART2MODENET 1 1 2 (6)", "N 8 PART2MODENET 1 1 1 (6)"},
  };
  for (const auto& c : runs) {
    SCOPED_TRACE(c.line);
    CurrentNetwork = N;
    ui.warnings.clear();
    const int32_t networks = ListLength(NetworkList);
    EXPECT_TRUE(Replay(PartitionTransformCommands(), c.line));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(ListLength(NetworkList), networks + 1);
    EXPECT_EQ(LastLogLine(), c.logged);
  }
  for (const char* line : {"N 4 REMLINCLU 1 1 [1-nan] 1 (4)", "N 4 ETOAINC 1 1 1 DEL (inf)",
                           "N 4 ETOAINC 1 1 1.5 (4)"}) {
    SCOPED_TRACE(line);
    CurrentNetwork = N;
    ui.warnings.clear();
    const int32_t networks = ListLength(NetworkList);
    EXPECT_TRUE(Replay(PartitionTransformCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(ListLength(NetworkList), networks);
  }
}

TEST_F(PartitionTransformsTest, LineRemovalsByClasses) {
  // Classes 1, 1, 2, 2.
  auto build = [&] {
    Fresh();
    kaz N = BuildWith(4, {{1, 2}, {2, 1, 1, true}, {3, 4}, {1, 3}, {3, 1}, {2, 4, 1, true}});
    Partition({1, 1, 2, 2});
    return N;
  };
  struct Case {
    PartitionLineRemovalParams p;
    std::vector<std::pair<int, int>> kept;
  } cases[] = {
      {{.kind = PartitionLineRemoval::InsideListed, .list = "[2]"}, {{1, 2}, {1, 2}, {1, 3}, {3, 1}, {2, 4}}},
      {{.kind = PartitionLineRemoval::Between}, {{1, 2}, {1, 2}, {3, 4}}},
      {{.kind = PartitionLineRemoval::ArcsAToB, .a = 1, .b = 2}, {{1, 2}, {1, 2}, {3, 4}, {3, 1}, {2, 4}}},
      {{.kind = PartitionLineRemoval::EdgesAB, .a = 2, .b = 1}, {{1, 2}, {1, 2}, {3, 4}, {1, 3}, {3, 1}}},
  };
  for (const Case& c : cases) {
    kaz N = build();
    ASSERT_TRUE(RemoveLinesByClasses(c.p, true));
    std::vector<std::pair<int, int>> kept;
    for (const Seen& s : Lines(CurrentNetwork)) kept.push_back({s.tail, s.head});
    EXPECT_EQ(kept, c.kept) << static_cast<int>(c.p.kind);
    EXPECT_EQ(CountLines(N), 6);  // the source is untouched
  }
  build();
  ASSERT_TRUE(RemoveLinesByClasses({.kind = PartitionLineRemoval::EdgesAB, .a = 1, .b = 2}, false));
  EXPECT_EQ(CurrentNetwork->vsebina,
            "1. Removing edges between clusters 1 and 2 of N1 according to C1 [1,2] (4)");
  const std::string log = LastLogLine();
  EXPECT_EQ(log, "N 1 REMBTW2CLUE 1 1  [1,2,0] (4)");
  build();
  ASSERT_TRUE(RemoveLinesByClasses({.kind = PartitionLineRemoval::InsideListed, .list = "[1-2]"}, true));
  EXPECT_EQ(LastLogLine(), "N 2 REMLINCLU 1 1 [1-2] 1 (4)");
  EXPECT_EQ(CurrentNetwork->vsebina,
            "2. Removing lines inside clusters of N1 according to C1 [1-2] (4)");
  CurrentNetwork = NetworkList;
  ASSERT_TRUE(Replay(PartitionTransformCommands(), "N 2 REMLINCLU 1 1 [1-2] 1 (4)"));
  EXPECT_EQ(CountLines(CurrentNetwork), 3);
}

TEST_F(PartitionTransformsTest, OrientEdgesAlongTheClasses) {
  for (bool deleteInside : {false, true}) {
    Fresh();
    BuildWith(3, {{2, 1, 1, true}, {2, 3, 1, true}, {3, 1}});
    Partition({1, 2, 2});
    ASSERT_TRUE(OrientEdgesByPartition(true, deleteInside, false));
    std::vector<std::pair<int, int>> arcs;
    for (const Seen& s : Lines(CurrentNetwork)) {
      EXPECT_FALSE(s.edge);
      arcs.push_back({s.tail, s.head});
    }
    // The edge 1 - 2 leaves 1 -> 2; the edge inside class 2 two arcs unless deleted; the
    // arc 3 -> 1 runs against the order.
    if (deleteInside)
      EXPECT_EQ(arcs, (std::vector<std::pair<int, int>>{{1, 2}}));
    else
      EXPECT_EQ(arcs, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 2}}));
  }
  EXPECT_EQ(LastLogLine(), "N 1 ETOAINC 1 1 0 DEL (3)");
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Directed Network [INC DEL] of N1 according to C1 (3)");
}

TEST_F(PartitionTransformsTest, TwoModeNetworkOfAPartition) {
  kaz N = Build(3);
  Partition({0, 5, 5});
  ASSERT_TRUE(PartitionTo2ModeNetwork(true));
  kaz R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 5);
  EXPECT_EQ(R->dimen2, 3);
  EXPECT_EQ(R->vd[1], N->vd[1]);  // the network of the partition's size lends its records
  EXPECT_EQ(R->vd[4]->id, "c0");
  EXPECT_EQ(R->vd[5]->id, "c5");
  std::vector<std::pair<int, int>> arcs;
  for (const Seen& s : Lines(R)) arcs.push_back({s.tail, s.head});
  EXPECT_EQ(arcs, (std::vector<std::pair<int, int>>{{1, 4}, {2, 5}, {3, 5}}));
  EXPECT_EQ(R->vsebina, "2. 2-Mode network [Existing Clusters only] obtained from C1 (5)");
  EXPECT_EQ(LastLogLine(), "N 2 PART2MODENET 1 1 1 (5)");
  // All: class vertices for 0..5; the current network has 5 vertices, so new records.
  ASSERT_TRUE(PartitionTo2ModeNetwork(false));
  EXPECT_EQ(CurrentNetwork->dimen, 9);
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "v1");
  EXPECT_NE(CurrentNetwork->vd[1], N->vd[1]);
  EXPECT_EQ(LastLogLine(), "N 3 PART2MODE 1 0 (9)");
  // A negative class or a missing code is refused in All; Existing only takes them.
  for (int32_t bad : {-1, MissingValue}) {
    Partition({1, bad, 2});
    const int before = ListLength(NetworkList);
    EXPECT_FALSE(PartitionTo2ModeNetwork(false));
    EXPECT_EQ(ListLength(NetworkList), before);
    ASSERT_TRUE(PartitionTo2ModeNetwork(true));
    EXPECT_EQ(CurrentNetwork->dimen, 6);
  }
  // More class vertices than the memory holds are refused before allocating.
  SetAvailableMemoryForTests(int64_t{1} << 20);
  Partition({1, 100000000});
  EXPECT_FALSE(PartitionTo2ModeNetwork(false));
  SetAvailableMemoryForTests(std::nullopt);
}

}  // namespace
}  // namespace omrex
