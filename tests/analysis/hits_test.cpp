#include "analysis/hits.h"
#include "analysis/hits_commands.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/replay/replay_frame.h"
#include "model/session/command_memory.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class HitsTest : public test::OmrexTest {
 protected:
  static void Arc(int32_t u, int32_t v, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value});
  }
  static void Edge(int32_t u, int32_t v, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value, .edge = true});
  }
  static std::vector<double> Values(const vec* V) { return {V->p.begin() + 1, V->p.end()}; }
  static std::vector<int32_t> Values(const clu1* C) { return {C->p.begin() + 1, C->p.end()}; }
  static const vec* VectorNumbered(int32_t k) {
    for (const vec* V = VectorList; V; V = V->nasl)
      if (V->oznaka_tabele == k) return V;
    return nullptr;
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string last;
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
  static bool Replay(const std::string& text) {
    MacroLine line(text);
    for (const CommandRecord& r : HitsCommands())
      if (r.keyword == line.Keyword())
        return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
    return false;
  }
};

TEST_F(HitsTest, TwoHubsPointingToOneAuthority) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(1, 3);
  Arc(2, 3);
  ASSERT_TRUE(HubsAuthorities(2, 1, 6, 0));
  const vec* hubs = VectorNumbered(1);
  const vec* authorities = VectorNumbered(2);
  EXPECT_EQ(CurrentVector, authorities);
  EXPECT_EQ(Values(authorities), (std::vector<double>{0, 0, 1}));
  EXPECT_DOUBLE_EQ(hubs->p[1], 1 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(hubs->p[2], 1 / std::sqrt(2.0));
  EXPECT_EQ(hubs->p[3], 0);
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{3, 3, 1}));
  EXPECT_EQ(hubs->vsebina, "1. Hub Weights of N1 (3)");
  EXPECT_EQ(authorities->vsebina, "2. Authority Weights of N1 (3)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Hubs and Authorities of N1 [hubs=2, auth=1] (3)");
  EXPECT_EQ(LastLogLine(), "C 1 HUBSAUTH 1 [2,1,6,0] (3)");
  EXPECT_TRUE(ReportHas("Hubs & Authorities"));
  EXPECT_TRUE(ReportHas("         2 iterations needed for 6 valid decimal places."));
  EXPECT_TRUE(ReportHas(" Partition Clusters:"));
  EXPECT_TRUE(ReportHas(" 2 - Authority and Hub"));
  // Arcs: no centralization.
  EXPECT_EQ(ReportedConstants[1], -999999999);
  for (const std::string& l : ui.reportLines) EXPECT_EQ(l.find("Eigenvector"), std::string::npos);

  // With loops every vertex is its own hub and authority as well; the labels say so.
  ASSERT_TRUE(Replay("C 1 HUBSAUTH 1 [1,3,2,1] (3)"));
  EXPECT_EQ(VectorNumbered(3)->vsebina, "3. Hub Weights of N1 [diag] (3)");
  EXPECT_EQ(VectorNumbered(4)->vsebina, "4. Authority Weights of N1 [diag] (3)");
  EXPECT_EQ(LastLogLine(), "C 2 HUBSAUTH 1 [1,3,2,1] (3)");
}

// The weights are a fixed point: authorities proportional to the hub weights pointing in
// (plus the vertex's own with loops), hubs to the authorities pointed to.
TEST_F(HitsTest, WeightsAreAFixedPointOfTheIteration) {
  std::mt19937 rng(9);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const int32_t n = 4 + static_cast<int32_t>(rng() % 20);
    CreateNetwork(CurrentNetwork, n, 0);
    for (int32_t v = 1; v < n; ++v) Arc(v, v + 1, 1 + static_cast<double>(rng() % 3));  // a path
    Arc(n, 1);
    Arc(1, 3);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      if (rng() % 2) Arc(u, v, 1 + static_cast<double>(rng() % 4)); else Edge(u, v);
    }
    const int32_t loops = round % 2;
    const HitsResult r = ComputeHubsAuthorities(*CurrentNetwork, {.decimals = 10, .loops = loops});
    ASSERT_TRUE(r.ok);
    std::vector<double> a(static_cast<size_t>(n) + 1), h(static_cast<size_t>(n) + 1);
    for (int32_t v = 1; v <= n; ++v) a[v] = loops * r.hub[v], h[v] = loops * r.authority[v];
    ForEachLine(CurrentNetwork, [&](const lines* l) {
      int32_t t = 0, head = 0;
      ArcEnds(l, t, head);
      a[head] += r.hub[t] * l->val;
      h[t] += r.authority[head] * l->val;
      if (l->edge && t != head) {
        a[t] += r.hub[head] * l->val;
        h[head] += r.authority[t] * l->val;
      }
    });
    double la = 0, lh = 0;
    for (int32_t v = 1; v <= n; ++v) la += a[v] * a[v], lh += h[v] * h[v];
    for (int32_t v = 1; v <= n; ++v) {
      EXPECT_NEAR(a[v] / std::sqrt(la), r.authority[v], 1e-8) << v;
      EXPECT_NEAR(h[v] / std::sqrt(lh), r.hub[v], 1e-8) << v;
    }
  }
}

TEST_F(HitsTest, EigenvectorCentralizationOfEdgesOfValueOne) {
  CreateNetwork(CurrentNetwork, 4, 0);  // a triangle with a tail
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 1);
  Edge(3, 4);
  ASSERT_TRUE(HubsAuthorities(1, 1, 8, 0));
  const std::vector<double> a = Values(CurrentVector);
  const double largest = *std::max_element(a.begin(), a.end());
  double sum = 0;
  for (double x : a) sum += largest - x;
  EXPECT_NEAR(ReportedConstants[1], sum / ((3 - std::sqrt(3.0)) / std::sqrt(2.0)), 1e-12);
  EXPECT_TRUE(ReportHas(std::string(47, '-')));
  EXPECT_TRUE(ReportHas("Network Eigenvector Centralization = " + RealStr(ReportedConstants[1], 0, 8)));
  // Vertex 3 is both the top hub and the top authority.
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{0, 0, 2, 0}));

  // A value other than 1, or two vertices, and there is none.
  for (auto build : {+[] { CreateNetwork(CurrentNetwork, 3, 0); Edge(1, 2); Edge(2, 3, 2); },
                     +[] { CreateNetwork(CurrentNetwork, 2, 0); Edge(1, 2); }}) {
    build();
    ui.reportLines.clear();
    ASSERT_TRUE(HubsAuthorities(1, 1, 6, 0));
    EXPECT_EQ(ReportedConstants[1], -999999999);
    for (const std::string& l : ui.reportLines) EXPECT_EQ(l.find("Eigenvector"), std::string::npos);
  }
}

TEST_F(HitsTest, SmallWeightsAreWrittenAsZero) {
  // Vertex 4 points to 5 with a tiny value: its hub weight is positive but below 10^-3.
  CreateNetwork(CurrentNetwork, 5, 0);
  Arc(1, 2);
  Arc(1, 3);
  Arc(4, 5, 1e-5);
  const HitsResult r = ComputeHubsAuthorities(*CurrentNetwork, {.decimals = 3});
  ASSERT_GT(r.hub[4], 0);
  ASSERT_LT(r.hub[4], 1e-3);
  ASSERT_TRUE(HubsAuthorities(1, 1, 3, 0));
  EXPECT_EQ(VectorNumbered(1)->p[4], 0);
  EXPECT_EQ(VectorNumbered(2)->p[5], 0);
}

TEST_F(HitsTest, NetworksWhoseWeightsVanishAreRefused) {
  CreateNetwork(CurrentNetwork, 3, 0);  // no lines, no loops: every weight becomes 0
  EXPECT_FALSE(HubsAuthorities(1, 1, 6, 0));
  EXPECT_EQ(ui.warnings.back(), "Hubs and authorities cannot be computed since all weights are 0 or too large!");
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_FALSE(Report().commandRunning);
  // With loops the vertices weigh alike.
  ASSERT_TRUE(HubsAuthorities(1, 1, 6, 1));
  EXPECT_DOUBLE_EQ(CurrentVector->p[2], 1 / std::sqrt(3.0));
  // Decimals outside 1..10 would never end or say nothing: refused as the dialog does.
  const int32_t vectors = ListLength(VectorList);
  EXPECT_TRUE(Replay("C 5 HUBSAUTH 1 [1,1,0,0] (3)"));  // warned, the run goes on
  EXPECT_TRUE(Replay("C 5 HUBSAUTH 1 [1,1,40,0] (3)"));
  EXPECT_EQ(ui.warnings.back(),
            "Input number of valid decimal places needed [1..10].\n"
            "Error in line: C 5 HUBSAUTH 1 [1,1,40,0] (3)");
  EXPECT_EQ(ListLength(VectorList), vectors);
}

// Counts past the dialog's bounds, and a diagonal value other than its 0 and 1, reach the
// routine as they stand, and the line is logged as it ran: more hubs than vertices mark
// every vertex of positive weight, a count below 1 none; the diagonal 2 is added twice.
TEST_F(HitsTest, ReplayedCountsAndDiagonalOutsideTheDialogRunAsGiven) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(1, 3);
  Arc(2, 3);
  ASSERT_TRUE(Replay("C 1 HUBSAUTH 1 [4,-1,6,2] (3)"));
  EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
  EXPECT_EQ(LastLogLine(), "C 1 HUBSAUTH 1 [4,-1,6,2] (3)");
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{3, 3, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Hubs and Authorities of N1 [hubs=4, auth=-1] (3)");
  EXPECT_EQ(CurrentVector->vsebina, "2. Authority Weights of N1 (3)");
}

// Two stars of almost equal values converge after tens of millions of iterations: every
// ten thousand the user decides, and a batch run (No) stops with a report line.
TEST_F(HitsTest, SlowConvergenceAsksAndStops) {
  CreateNetwork(CurrentNetwork, 22, 0);
  for (int32_t leaf = 2; leaf <= 11; ++leaf) Arc(leaf, 1, 1);
  for (int32_t leaf = 13; leaf <= 22; ++leaf) Arc(leaf, 12, 1.0000001);
  std::vector<int64_t> asked;
  const HitsResult r = ComputeHubsAuthorities(*CurrentNetwork, {.decimals = 10}, {}, [&](int64_t iterations) {
    asked.push_back(iterations);
    return asked.size() < 3;
  });
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.iterations, 3 * kHitsAskEvery);
  EXPECT_EQ(asked, (std::vector<int64_t>{kHitsAskEvery, 2 * kHitsAskEvery, 3 * kHitsAskEvery}));

  ASSERT_TRUE(HubsAuthorities(2, 2, 10, 0));
  EXPECT_EQ(ui.questions, std::vector<std::string>{"10000 iterations done. Still want to continue?"});
  EXPECT_TRUE(ReportHas("     10000 iterations done: stopped before 10 valid decimal places."));
  EXPECT_EQ(ListLength(VectorList), 2);
}

TEST_F(HitsTest, MarkLargestWeights) {
  struct Case {
    std::vector<double> weights;  // entries 1..
    int64_t k;
    std::vector<char> marked;
  };
  const Case cases[] = {
      {{0.5, 0.9, 0.5, 0.1}, 2, {1, 1, 0, 0}},  // equal weights: the lower index
      {{0.5, 0.9, 0.5, 0.1}, 0, {0, 0, 0, 0}},
      {{0.5, 0.9, 0.5, 0.1}, 4, {1, 1, 1, 1}},
      // More than the weights above 0: the lowest index of weight 0 again and again.
      {{0, 0.9, 0, 0.3}, 3, {1, 1, 0, 1}},
      {{0, 0.9, 0, 0.3}, 1000000000, {1, 1, 0, 1}},
      {{0.2, 0.9, 0, 0.3}, 9, {1, 1, 0, 1}},
      // None above 0: the largest, then the lowest index of weight 0.
      {{-2, -1, -3}, 1, {0, 1, 0}},
      {{-2, -1, -3}, 5, {0, 1, 0}},
      {{-2, 0, -1, 0}, 5, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<double> w{0};
    w.insert(w.end(), c.weights.begin(), c.weights.end());
    std::vector<char> marks(w.size(), 7);
    MarkLargestWeights(w, 1, static_cast<int32_t>(c.weights.size()), marks, c.k);
    EXPECT_EQ(std::vector<char>(marks.begin() + 1, marks.end()), c.marked) << c.k;
  }
}

TEST_F(HitsTest, ImportantVertices) {
  CreateNetwork(CurrentNetwork, 5, 2);  // rows 1, 2; columns 3, 4, 5
  Edge(1, 3);
  Edge(1, 4);
  Edge(2, 5);
  ASSERT_TRUE(ImportantVertices2Mode(1, 2, 6));
  const std::vector<double> w = Values(CurrentVector);
  EXPECT_NEAR(w[0], 1, 1e-6);
  EXPECT_NEAR(w[1], 0, 1e-6);
  EXPECT_NEAR(w[2], 1 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(w[3], 1 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(w[4], 0, 1e-6);
  EXPECT_GT(w[4], 0);  // not filtered
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{1, 0, 2, 2, 0}));
  EXPECT_EQ(CurrentVector->vsebina, "1. Weights of N1 (5)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Important vertices of N1 (5, R=1, C=2)");
  EXPECT_EQ(LastLogLine(), "C 1 IMPVERT 1 [1,2,6] (5)");
  EXPECT_TRUE(ReportHas("Important vertices"));

  // Not 2-mode: a warning and no report block; a mode without lines: a warning.
  for (int32_t first : {0, 3}) {
    CreateNetwork(CurrentNetwork, 3, first);
    Edge(1, 2);
    ui.reportLines.clear();
    EXPECT_FALSE(ImportantVertices2Mode(1, 1, 6));
    EXPECT_EQ(ui.warnings.back(), "Not a 2-Mode network!");
    EXPECT_TRUE(ui.reportLines.empty());
  }
  CreateNetwork(CurrentNetwork, 4, 2);
  Edge(1, 2);  // inside the first mode
  EXPECT_TRUE(Replay("C 9 IMPVERT " + IntStr(CurrentNetwork->oznaka_tabele) + " [1,1,6] (4)"));
  EXPECT_EQ(ui.warnings.back(),
            "Important vertices cannot be computed since all weights of a mode are 0 or too large!");
}

// Records the values each input dialog shows before the script answers it.
class ShownValuesFrontend : public HeadlessFrontend {
 public:
  bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                  std::vector<std::string>& values) override {
    shown.push_back(caption + ":");
    for (size_t k = 0; k < prompts.size(); ++k) shown.back() += " " + values[k];
    return HeadlessFrontend::InputQuery(caption, prompts, values);
  }
  std::vector<std::string> shown;
};

TEST_F(HitsTest, DialogsOfHubsAuthoritiesAndImportantVertices) {
  ShownValuesFrontend dialogs;
  InstallFrontend(&dialogs);
  CommandMemory().SetHint("HubsAuyhorities1", "10");
  CommandMemory().SetTag("HubsAuyhorities1", 10);
  CommandMemory().SetHint("Centrality1", "0");
  CommandMemory().SetTag("Centrality1", 6);
  CreateNetwork(CurrentNetwork, 5, 0);
  Arc(1, 2);
  Arc(3, 2);
  Arc(4, 5);
  Arc(5, 1);
  const std::span<const CommandRecord> records = HitsCommands();
  CommandRun hubs("HubsAuyhorities1", NewNetworkMode::None);
  // Five vertices: 5 hubs and 5 authorities proposed; a loops choice of 2 and 9 authorities
  // are refused in turn.
  dialogs.Answer("2\n3\n2\n4");
  dialogs.Answer("2\n9\n1\n4");
  dialogs.Answer("2\n3\n1\n4");
  ASSERT_TRUE(records[0].ask(hubs));
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0], "Hubs-Authorities: 5 5 0 6");
  EXPECT_EQ(dialogs.warnings, (std::vector<std::string>{
                                  "0: Use original network as it is; 1: Add loops to all vertices.",
                                  "Input Number of Authorities [1..5]."}));
  EXPECT_EQ(LastLogLine(), "C 1 HUBSAUTH 1 [2,3,4,1] (5)");
  EXPECT_EQ(CommandMemory().Hint("HubsAuyhorities1"), "2");
  EXPECT_EQ(CommandMemory().Tag("HubsAuyhorities1"), 3);
  EXPECT_EQ(CommandMemory().Hint("Centrality1"), "1");
  EXPECT_EQ(CommandMemory().Tag("Centrality1"), 4);

  // Important vertices share the values; a network that is not 2-mode is refused before
  // anything is asked.
  CommandRun important("ImportantVertices1", NewNetworkMode::None);
  EXPECT_FALSE(records[1].ask(important));
  EXPECT_EQ(dialogs.warnings.back(), "Not a 2-Mode network!");
  EXPECT_EQ(dialogs.shown.size(), 3u);
  CreateNetwork(CurrentNetwork, 6, 4);
  Edge(1, 5);
  Edge(2, 6);
  Edge(3, 6);
  Edge(4, 5);
  dialogs.Answer("<cancel>");
  EXPECT_FALSE(records[1].ask(important));
  EXPECT_EQ(dialogs.shown.back(), "Important Vertices: 2 2 4");
  dialogs.Answer("5\n1\n4");
  dialogs.Answer("4\n1\n4");
  ASSERT_TRUE(records[1].ask(important));
  EXPECT_EQ(dialogs.warnings.back(), "Input Number of Important Vertices from the First Mode [1..4].");
  EXPECT_EQ(CommandMemory().Hint("HubsAuyhorities1"), "4");
  EXPECT_EQ(CommandMemory().Tag("HubsAuyhorities1"), 1);
  InstallFrontend(&ui);
}

}  // namespace
}  // namespace omrex
