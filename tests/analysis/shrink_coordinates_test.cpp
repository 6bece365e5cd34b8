#include "analysis/shrink_coordinates.h"

#include <algorithm>
#include <cmath>

#include "analysis/shrink_coordinates_commands.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/random.h"
#include "model/session/selectors.h"
#include "netops/netops_test_support.h"
#include "netops/shrink_commands.h"

namespace omrex::test {
namespace {

class ShrinkCoordinatesTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(ShrinkCoordinatesCommands(), line);
  }
  // The original: n labelled vertices with coordinates of their own, a few lines.
  static kaz Original(int32_t n) {
    kaz O = BuildWith(n, {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 4}});
    for (int32_t v = 1; v <= n; ++v) {
      datav* d = O->vd[v];
      d->id = std::string(1, static_cast<char>('a' + v - 1));
      d->x = 0.01 * v;
      d->y = 0.02 * v;
      d->z = 0.03 * v;
    }
    return O;
  }
  // A layout of the shrunk network: vertex w at (0.1 w, 0.9 - 0.1 w, 0.05 w).
  static void Layout(net1* S) {
    for (int32_t w = 1; w <= S->dimen; ++w) {
      S->vd[w]->x = 0.1 * w;
      S->vd[w]->y = 0.9 - 0.1 * w;
      S->vd[w]->z = 0.05 * w;
    }
  }
  struct Place {
    double x, y, z;
    bool operator==(const Place&) const = default;
  };
  static std::vector<Place> Places(const net1* N) {
    std::vector<Place> out;
    for (int32_t v = 1; v <= N->dimen; ++v)
      out.push_back({N->vd[v]->x, N->vd[v]->y, N->vd[v]->z});
    return out;
  }
  // Every vertex j of the copy near the shrunk vertex rep[j - 1], with the original's label
  // and a record of its own; some offset is not 0.
  static void ExpectNear(const net1* copy, const net1* O, const net1* S, const std::vector<int32_t>& rep) {
    ASSERT_EQ(copy->dimen, O->dimen);
    double moved = 0;
    for (int32_t j = 1; j <= copy->dimen; ++j) {
      SCOPED_TRACE(j);
      const datav* d = copy->vd[j];
      const datav* s = S->vd[rep[j - 1]];
      EXPECT_NE(d, O->vd[j]);
      EXPECT_EQ(d->id, O->vd[j]->id);
      EXPECT_GE(d->x, s->x - 0.01);
      EXPECT_LT(d->x, s->x + 0.01);
      EXPECT_GE(d->y, s->y - 0.01);
      EXPECT_LT(d->y, s->y + 0.01);
      EXPECT_EQ(d->z, s->z);
      moved = std::max({moved, std::abs(d->x - s->x), std::abs(d->y - s->y)});
    }
    EXPECT_GT(moved, 0.0);
  }
};

// The partition (1, 1, 2, 0, 2) shrinks with cluster 0 unshrunk to (cluster 1, cluster 2,
// vertex 4), and with cluster 2 unshrunk to (cluster 1, the old cluster 0, vertex 3, vertex
// 5). The shrunk network is made by the shrinking command itself, so the copy follows its
// numbering.
TEST_F(ShrinkCoordinatesTest, CopyTakesTheShrunkLayoutBack) {
  struct Case {
    int32_t unshrunk;
    int32_t shrunkVertices;
    std::vector<int32_t> rep;
  };
  const Case cases[] = {{0, 3, {1, 1, 2, 3, 2}}, {2, 4, {1, 1, 3, 2, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unshrunk);
    Fresh();
    kaz O = Original(5);
    clu1* C = Partition({1, 1, 2, 0, 2});
    ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.kept = c.unshrunk, .report = false, .log = false}));
    net1* S = CurrentNetwork;
    ASSERT_EQ(S->dimen, c.shrunkVertices);
    Layout(S);
    const std::vector<Place> before = Places(O);
    const ShrinkRepresentatives r = RepresentativesByPartition(C->p, 5, c.unshrunk);
    EXPECT_EQ(std::vector<int32_t>(r.rep.begin() + 1, r.rep.end()), c.rep);
    EXPECT_EQ(r.total, c.shrunkVertices);

    ASSERT_TRUE(ShrinkCoordinates({.shrunk = S, .original = O, .partition = C, .unshrunkCluster = c.unshrunk}));
    const net1* copy = CurrentNetwork;
    ASSERT_EQ(copy->oznaka_tabele, 3);
    ExpectNear(copy, O, S, c.rep);
    EXPECT_EQ(Places(O), before);
    EXPECT_EQ(Classes(C), (std::vector<int32_t>{1, 1, 2, 0, 2}));
    EXPECT_EQ(Lines(copy), Lines(O));
    const std::string k = std::to_string(c.unshrunk);
    EXPECT_EQ(copy->vsebina, "3. Replace coordinates in N1 using shrinking N2 according to C1 [" + k + "] (5)");
    EXPECT_EQ(LastLogLine(), "N 3 SHRCOORC 2 1 1 " + k + " (5)");
    const std::vector<std::string>& report = Report().Lines();
    EXPECT_NE(std::find(report.begin(), report.end(), "Shrinking Coordinates"), report.end());
    EXPECT_FALSE(Report().commandRunning);
  }
}

// By hierarchy: a Close node (1, 3) and a Cut node (4, 5) are shrunk; vertex 2 of the root
// and the border vertex 6 keep vertices of their own.
TEST_F(ShrinkCoordinatesTest, HierarchyFollowsTheShrinkingByHierarchy) {
  kaz O = Original(6);
  kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
  AppendMember(H->k->cluster, 2);
  kaza closed = AddHierNode(H->k, {.name = "Family", .id = 5, .nodeType = 1});
  AppendMember(closed->cluster, 1);
  AppendMember(closed->cluster, 3);
  kaza cut = AddHierNode(H->k, {.name = "Gone", .id = 3, .nodeType = 2});
  AppendMember(cut->cluster, 4);
  AppendMember(cut->cluster, 5);
  kaza border = AddHierNode(H->k, {.name = "Edge", .id = 4, .nodeType = 3});
  AppendMember(border->cluster, 6);
  ASSERT_TRUE(ShrinkByHierarchy(CurrentNetwork, H, 1, 0));
  net1* S = CurrentNetwork;
  ASSERT_EQ(S->dimen, 4);
  Layout(S);
  ASSERT_TRUE(ShrinkCoordinates({.shrunk = S, .original = O, .byHierarchy = true, .hierarchy = H}));
  ExpectNear(CurrentNetwork, O, S, {1, 3, 1, 2, 2, 4});
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Replace coordinates in N1 using shrinking N2 according to H1 (6)");
  EXPECT_EQ(LastLogLine(), "N 3 SHRCOORH 2 1 1 (6)");
}

// Every refusal shows its message and leaves every object as it was: no network made, the
// partition's values unchanged, the shrunk network still current, nothing logged.
TEST_F(ShrinkCoordinatesTest, RefusalsChangeNothing) {
  constexpr const char* kNoMatch = "Partition/Hierarchy does not match!";
  enum class Kind { Partition, Hierarchy, NoHierarchy };
  struct Case {
    const char* what;
    std::vector<int32_t> values;
    int32_t shrunkVertices;
    Kind kind;
    const char* warning;
  };
  const Case cases[] = {
      {"too many clusters", {1, 1, 2, 0, 2}, 4, Kind::Partition, kNoMatch},
      {"too few clusters", {1, 1, 2, 0, 2}, 2, Kind::Partition, kNoMatch},
      {"a missing code has no vertex", {1, 999999998, 2, 0, 2}, 3, Kind::Partition, kNoMatch},
      {"shrunk larger than original", {1, 1, 2, 0, 2}, 6, Kind::Partition,
       "First network must be of lower dimension!"},
      {"partition of another size", {1, 1, 2, 0}, 3, Kind::Partition,
       "Select shrunken Network, original Network and corresponding Partition first.\n"
       "Dimension of Partition must match dimension of second Network."},
      {"no hierarchy", {1, 1, 2, 0, 2}, 3, Kind::NoHierarchy,
       "Select shrunken Network, original Network and corresponding Hierarchy first."},
      {"hierarchy names vertex 7", {1, 1, 2, 0, 2}, 3, Kind::Hierarchy, "Error in hierarchy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    kaz O = Original(5);
    clu1* C = Partition(c.values);
    kazhi H = nullptr;
    if (c.kind == Kind::Hierarchy) {
      H = NewHierarchy(HierarchyList, CurrentHierarchy);
      kaza closed = AddHierNode(H->k, {.name = "Family", .id = 1, .nodeType = 1});
      AppendMember(closed->cluster, 1);
      AppendMember(closed->cluster, 7);
    }
    net1* S = Build(c.shrunkVertices);
    const int32_t next = NextNetworkNumber;
    const bool ok = InCommandFrame(
        [&] {
          return ShrinkCoordinates({.shrunk = S, .original = O, .byHierarchy = c.kind != Kind::Partition,
                                    .partition = C, .hierarchy = H});
        },
        "Not enough memory!");
    EXPECT_FALSE(ok);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), c.warning);
    EXPECT_EQ(ListLength(NetworkList), 2);
    EXPECT_EQ(NextNetworkNumber, next);
    EXPECT_EQ(CurrentNetwork, S);
    EXPECT_EQ(Classes(C), c.values);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_FALSE(Report().commandRunning);
  }
}

// The log line replays to the same copy when the generator stands where it stood; replay
// re-checks the objects it maps.
TEST_F(ShrinkCoordinatesTest, LogLineReplays) {
  kaz O = Original(5);
  clu1* C = Partition({1, 1, 2, 0, 2});
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.kept = 2, .report = false, .log = false}));
  net1* S = CurrentNetwork;
  Layout(S);
  SetRandomSeed(99);
  ASSERT_TRUE(ShrinkCoordinates({.shrunk = S, .original = O, .partition = C, .unshrunkCluster = 2}));
  const std::vector<Place> first = Places(CurrentNetwork);
  ASSERT_EQ(LastLogLine(), "N 3 SHRCOORC 2 1 1 2 (5)");
  SetRandomSeed(99);
  ASSERT_TRUE(Replay("N 3 SHRCOORC 2 1 1 2 (5)"));
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 4);
  EXPECT_EQ(Places(CurrentNetwork), first);
  EXPECT_EQ(LastLogLine(), "N 4 SHRCOORC 2 1 1 2 (5)");
  // The networks exchanged: the partition does not fit the second one.
  EXPECT_TRUE(Replay("N 5 SHRCOORC 1 2 1 2 (4)"));  // warned, the run goes on
  EXPECT_EQ(ui.warnings.back(),
            "Select shrunken Network, original Network and corresponding Partition first.\n"
            "Dimension of Partition must match dimension of second Network.");
  EXPECT_EQ(ListLength(NetworkList), 4);
}

// The menu: the second network selector names the original; the unshrunk cluster is asked
// (Cancel keeps 0), after the partition was found to fit.
TEST_F(ShrinkCoordinatesTest, MenuAsksTheUnshrunkCluster) {
  kaz O = Original(5);
  O->vsebina = "1. Original (5)";
  clu1* C = Partition({1, 1, 2, 0, 2});
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.kept = 0, .report = false, .log = false}));
  net1* S = CurrentNetwork;
  MainSelectors().Druginet.visible = true;
  MainSelectors().Druginet.text = O->vsebina;
  const CommandRecord& byPartition = ShrinkCoordinatesCommands()[0];
  CommandRun run("Partition4", NewNetworkMode::None);
  ASSERT_TRUE(byPartition.ask(run));
  EXPECT_EQ(LastLogLine(), "N 3 SHRCOORC 2 1 1 0 (5)");
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("Select cluster which was not shrunk"), std::string::npos);
  // Cluster 2 unshrunk needs four shrunk vertices.
  CurrentNetwork = S;
  ui.Answer("2");
  EXPECT_FALSE(byPartition.ask(run));
  EXPECT_EQ(ui.warnings.back(), "Partition/Hierarchy does not match!");
  // A partition of another size is refused before the question.
  Partition({1, 2});
  CurrentNetwork = S;
  EXPECT_FALSE(byPartition.ask(run));
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ListLength(NetworkList), 3);
}

}  // namespace
}  // namespace omrex::test
