#include "netops/generators.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/files/object_disposal.h"
#include "model/core/memory_status.h"
#include "model/core/clock.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "netops/generators_commands.h"
#include "netops/growth.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class GeneratorsTest : public test::OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    std::vector<uint32_t> seeds;
    for (uint32_t s = 1; s <= 200; ++s) seeds.push_back(s * 7919);
    SetTestSeeds(seeds);
  }
  void TearDown() override {
    ClearTestSeeds();
    OmrexTest::TearDown();
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  struct Line {
    int32_t tail, head;
    bool edge;
    auto operator<=>(const Line&) const = default;
  };
  static std::vector<Line> Lines(const net1* N) {
    std::vector<Line> out;
    ForEachLine(N, [&](linesp p) {
      int32_t t = 0, h = 0;
      ArcEnds(p, t, h);
      out.push_back({t, h, static_cast<bool>(p->edge)});
      EXPECT_EQ(p->val, 1.0);
      EXPECT_EQ(p->nnum, 1);
      EXPECT_EQ(p->k, 1);
    });
    return out;
  }
  static bool NoLoops(const std::vector<Line>& ls) {
    for (const Line& l : ls)
      if (l.tail == l.head) return false;
    return true;
  }
  static bool NoMultiple(const std::vector<Line>& ls) {
    std::set<Line> seen(ls.begin(), ls.end());
    return seen.size() == ls.size();
  }
};

TEST_F(GeneratorsTest, OutDegreeNetworks) {
  ASSERT_TRUE(GenerateRandomOutDegreeNetwork(1, 3, false, 5));  // one vertex: no degree drawn
  EXPECT_EQ(CountLines(CurrentNetwork), 0);

  ASSERT_TRUE(GenerateRandomOutDegreeNetwork(30, 2, true, 29));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Simple Random network  [2,29] (30)");
  EXPECT_EQ(LastLogLine(), "N 2 RNDNS  [2,29] (30)");
  const std::vector<Line> ls = Lines(CurrentNetwork);
  EXPECT_TRUE(NoLoops(ls));
  EXPECT_TRUE(NoMultiple(ls));
  std::vector<int> out(31, 0);
  for (const Line& l : ls) ++out[l.tail];
  for (int v = 1; v <= 30; ++v) EXPECT_TRUE(out[v] >= 2 && out[v] <= 29) << v;
  EXPECT_NEAR(CurrentNetwork->vd[1]->x, 0.1, 1e-12);  // vertex 1 on the circle at (0.1, 0.5)
  EXPECT_NEAR(CurrentNetwork->vd[1]->y, 0.5, 1e-12);

  ASSERT_TRUE(GenerateRandomOutDegreeNetwork(10, 0, false, 4));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Random network  [0,4] (10)");
  EXPECT_EQ(LastLogLine(), "N 3 RNDNF [0,4] (10)");
  EXPECT_TRUE(NoLoops(Lines(CurrentNetwork)));

  // Refusals make nothing.
  const int32_t next = NextNetworkNumber;
  EXPECT_FALSE(GenerateRandomOutDegreeNetwork(30, 2, true, 30));
  EXPECT_EQ(ui.messages.back(), "Each vertex in a simple network can have at most 29 arcs!");
  EXPECT_FALSE(GenerateRandomOutDegreeNetwork(30, 5, false, 2));  // only a macro line can
  EXPECT_EQ(NextNetworkNumber, next);
}

TEST_F(GeneratorsTest, NoQuestionWithoutArcs) {
  int32_t min = 0, max = 0;
  ui.script = {"8\n0\n0"};
  ui.failOnUnexpected = true;
  ASSERT_TRUE(AskRandomOutDegreeNetwork(1000, min, max));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Random network  [0,0] (8)");
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
}

TEST_F(GeneratorsTest, ErdosRenyiNetworks) {
  ASSERT_TRUE(GenerateErdosRenyiNetwork(6, 30, true));  // every arc, reached by redrawing
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Simple Erdos-Renyi random network [30] (6)");
  EXPECT_EQ(LastLogLine(), "N 1 RNDNFS [30] (6)");
  std::vector<Line> ls = Lines(CurrentNetwork);
  EXPECT_EQ(ls.size(), 30u);
  EXPECT_TRUE(NoLoops(ls) && NoMultiple(ls));
  EXPECT_FALSE(GenerateErdosRenyiNetwork(6, 31, true));
  EXPECT_EQ(ui.messages.back(), "Simple network on 6 vertices can have at most 30 arcs!");

  ASSERT_TRUE(GenerateErdosRenyiNetwork(3, 200, false));
  EXPECT_EQ(LastLogLine(), "N 2 RNDNFF [200] (3)");
  ls = Lines(CurrentNetwork);
  EXPECT_EQ(ls.size(), 200u);
  EXPECT_TRUE(NoLoops(ls));
  EXPECT_FALSE(NoMultiple(ls));
  ASSERT_TRUE(GenerateErdosRenyiNetwork(1, 5, false));  // no pair to draw: no lines, no hang
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
  // Arcs are added while fewer than m were: a count below 0, which no dialog gives, makes
  // none and is logged as given.
  ASSERT_TRUE(GenerateErdosRenyiNetwork(6, -1, true));
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
  EXPECT_EQ(LastLogLine(), "N 4 RNDNFS [-1] (6)");
}

TEST_F(GeneratorsTest, EmptyAndCompleteNetworks) {
  ASSERT_TRUE(GenerateEmptyNetwork(4));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Empty Network (4)");
  EXPECT_EQ(LastLogLine(), "N 1 EMPTYNET (4)");
  EXPECT_EQ(CurrentNetwork->vd[3]->x, 0.0);
  ASSERT_TRUE(GenerateCompleteNetwork(4, true));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Complete Directed Network (4)");
  const std::vector<Line> arcs = Lines(CurrentNetwork);
  ASSERT_EQ(arcs.size(), 12u);
  EXPECT_EQ(arcs[0], (Line{1, 2, false}));
  EXPECT_EQ(arcs[3], (Line{2, 1, false}));
  ASSERT_TRUE(GenerateCompleteNetwork(5, false));
  EXPECT_EQ(LastLogLine(), "N 3 COMPLETEUNDIRNET (5)");
  EXPECT_EQ(Lines(CurrentNetwork).size(), 10u);

  const int32_t next = NextNetworkNumber;
  EXPECT_FALSE(GenerateEmptyNetwork(0));
  EXPECT_FALSE(GenerateCompleteNetwork(-3, true));
  EXPECT_FALSE(GenerateCompleteNetwork(2000000, true));  // 4e12 arcs: refused before allocating
  EXPECT_EQ(ui.warnings.back(), "Not enough memory for 3999998000000 lines!");
  EXPECT_EQ(NextNetworkNumber, next);
}

TEST_F(GeneratorsTest, BernoulliVariantsKeepTheirStructure) {
  struct Case {
    int32_t code;
    int32_t n, n1;
    double average;
    const char* label;
  } cases[] = {
      {1, 60, 0, 3.0, "Undirected Erdos-Renyi random network [3.000] (60)"},
      {2, 60, 0, 3.0, "Directed Erdos-Renyi random network [3.000] (60)"},
      {3, 60, 0, 3.0, "Acyclic Erdos-Renyi random network [3.000] (60)"},
      {4, 60, 20, 3.0, "Bipartite undirected Erdos-Renyi random network [3.000,20] (60)"},
      {5, 60, 20, 3.0, "Bipartite directed Erdos-Renyi random network [3.000,20] (60)"},
      {6, 60, 20, 3.0, "Acyclic bipartite Erdos-Renyi random network [3.000,20] (60)"},
      {7, 60, 20, 3.0, "2-Mode Erdos-Renyi random network [3.000,20] [2-Mode] (60)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const BernoulliParams p{.code = c.code, .n = c.n, .firstMode = c.n1, .average = c.average};
    ASSERT_TRUE(GenerateBernoulliPoissonNetwork(p));
    const std::string num = std::to_string(CurrentNetwork->oznaka_tabele);
    EXPECT_EQ(CurrentNetwork->vsebina, num + ". " + c.label);
    EXPECT_EQ(LastLogLine(), "N " + num + " ERDREN  [60, 3.000, " + std::to_string(c.code) +
                                 ", " + std::to_string(c.n1) + "] (60)");
    const std::vector<Line> ls = Lines(CurrentNetwork);
    EXPECT_TRUE(NoLoops(ls));
    EXPECT_TRUE(NoMultiple(ls));
    EXPECT_FALSE(ls.empty());
    for (const Line& l : ls) {
      EXPECT_EQ(l.edge, c.code == 1 || c.code == 4 || c.code == 7);
      if (c.code == 3) {
        EXPECT_GT(l.tail, l.head);
      }
      if (c.code >= 4) {
        EXPECT_NE(l.tail <= c.n1, l.head <= c.n1);  // between the modes
      }
      if (c.code == 6) {
        EXPECT_LE(l.tail, c.n1);
      }
    }
    EXPECT_EQ(CurrentNetwork->dimen2, c.code == 7 ? c.n1 : 0);
    if (c.code >= 4) {
      EXPECT_EQ(CurrentPartition->vsebina,
                std::to_string(CurrentPartition->oznaka_tabele) +
                    ". Partition into two subsets in N" + num + " (60)");
      EXPECT_EQ(CurrentPartition->p[20], 1);
      EXPECT_EQ(CurrentPartition->p[21], 2);
    }
  }
}

TEST_F(GeneratorsTest, BernoulliLimitsAndEveryCandidate) {
  const int32_t next = NextNetworkNumber;
  struct Refusal {
    BernoulliParams p;
    const char* message;  // empty: a warning
  } refusals[] = {
      {{.code = 2, .n = 10, .average = 8.001}, "Average degree of vertices can be 8 at most!"},
      {{.code = 3, .n = 11, .average = 5.5}, "Average degree of vertices can be 5 at most!"},
      {{.code = 6, .n = 10, .firstMode = 4, .average = 2.5},
       "Average degree of vertices can be 2.400 at most!"},
      {{.code = 1, .n = 1, .average = 0.5}, "Average degree of vertices can be 0 at most!"},
      {{.code = 1, .n = 10, .average = 0}, ""},
      {{.code = 9, .n = 10, .average = 1}, ""},
  };
  for (const Refusal& r : refusals) {
    ui.Clear();
    EXPECT_FALSE(GenerateBernoulliPoissonNetwork(r.p));
    if (*r.message)
      EXPECT_EQ(ui.messages.back(), r.message);
    else
      EXPECT_FALSE(ui.warnings.empty());
  }
  EXPECT_EQ(NextNetworkNumber, next);

  // q = 1 takes every candidate, the last one included.
  ASSERT_TRUE(GenerateBernoulliPoissonNetwork({.code = 6, .n = 10, .firstMode = 4, .average = 2.4}));
  EXPECT_EQ(CountLines(CurrentNetwork), 24);
  ASSERT_TRUE(GenerateBernoulliPoissonNetwork({.code = 2, .n = 10, .average = 8}));
  EXPECT_LE(CountLines(CurrentNetwork), 90);
}

TEST_F(GeneratorsTest, BernoulliLineCountsFollowTheBinomialMean) {
  // 100 networks of 200 directed vertices, average 2: mean 400 arcs, deviation about 20 each,
  // so the mean of 100 lies within 400 +- 6 with near certainty.
  double total = 0;
  for (int run = 0; run < 100; ++run) {
    ASSERT_TRUE(GenerateBernoulliPoissonNetwork({.code = 2, .n = 200, .average = 2}));
    total += static_cast<double>(CountLines(CurrentNetwork));
    kaz N = CurrentNetwork;
    DisposeNetwork(N, false, true);
  }
  EXPECT_NEAR(total / 100, 400, 8);
}

TEST_F(GeneratorsTest, CandidatePositionsBeyond32Bits) {
  // 100000 directed vertices: about 10^10 candidates, about 100000 arcs.
  ASSERT_TRUE(GenerateBernoulliPoissonNetwork({.code = 2, .n = 100000, .average = 1}));
  const int64_t m = CountLines(CurrentNetwork);
  EXPECT_GT(m, 98000);
  EXPECT_LT(m, 102000);
  int32_t highest = 0;
  ForEachLine(CurrentNetwork, [&](linesp p) { highest = std::max(highest, p->j); });
  EXPECT_GT(highest, 99000);  // rows far past 2^31 positions are reached
}

TEST_F(GeneratorsTest, TrianglePairsAreExactForLargeIndices) {
  struct Case {
    int64_t index;
    int32_t row, col;
  } cases[] = {{0, 2, 1}, {1, 3, 1}, {2, 3, 2}, {3, 4, 1}, {5, 4, 3}, {6, 5, 1}};
  for (const Case& c : cases) {
    int32_t row = 0, col = 0;
    TrianglePairOfIndex(c.index, row, col);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.row, c.col)) << c.index;
  }
  // Around the start of row 900000002: the last pair of the row before, then column 1.
  const int64_t r = 900000000;
  const int64_t start = r * (r + 1) / 2;
  int32_t row = 0, col = 0;
  TrianglePairOfIndex(start - 1, row, col);
  EXPECT_EQ(row, r + 1);
  EXPECT_EQ(col, r);
  TrianglePairOfIndex(start, row, col);
  EXPECT_EQ(row, r + 2);
  EXPECT_EQ(col, 1);
}

TEST_F(GeneratorsTest, SmallWorldNetworks) {
  // A tiny replacement probability leaves the ring lattice itself.
  ASSERT_TRUE(GenerateSmallWorldNetwork(20, 3, 1e-12));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Small World random network [20,3,0.000] (20)");
  EXPECT_EQ(LastLogLine(), "N 1 SMALLWORLD [20, 3, 0.000000000001] (20)");
  std::set<std::pair<int32_t, int32_t>> lattice;
  for (const Line& l : Lines(CurrentNetwork)) {
    EXPECT_TRUE(l.edge);
    const int32_t d = std::min((l.head - l.tail + 20) % 20, (l.tail - l.head + 20) % 20);
    EXPECT_TRUE(d >= 1 && d <= 3) << l.tail << " " << l.head;
    lattice.insert({l.tail, l.head});
  }
  EXPECT_EQ(lattice.size(), 60u);

  for (double p : {0.1, 0.5, 0.9}) {
    SCOPED_TRACE(p);
    ASSERT_TRUE(GenerateSmallWorldNetwork(50, 4, p));
    const std::vector<Line> ls = Lines(CurrentNetwork);  // values all 1 (checked there)
    EXPECT_EQ(ls.size(), 200u);
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (const Line& l : ls) {
      EXPECT_NE(l.tail, l.head);
      pairs.insert(std::minmax(l.tail, l.head));
    }
    EXPECT_EQ(pairs.size(), ls.size());
  }

  // The gaps are drawn with ln(1 - p): a probability of 0 or 1 makes nothing.
  const int32_t next = NextNetworkNumber;
  EXPECT_FALSE(GenerateSmallWorldNetwork(20, 3, 0));
  EXPECT_FALSE(GenerateSmallWorldNetwork(20, 3, 1));
  EXPECT_EQ(ui.warnings.back(), "Input Replacement Probability (0..1).");
  EXPECT_EQ(NextNetworkNumber, next);
}

// Every small-world network has n * k lines, or says that some are missing: more neighbours
// than (n - 1) / 2, which the dialog does not take but a replayed line may give, make the
// complete graph with the message; fewer than 1 no line and none. The command and the replay
// of its line alike.
TEST_F(GeneratorsTest, ASmallWorldNetworkWithFewerThanNTimesKLinesSaysSo) {
  const CommandRecord* record = nullptr;
  for (const CommandRecord& r : GeneratorCommands())
    if (r.keyword == "SMALLWORLD") record = &r;
  ASSERT_NE(record, nullptr);
  const std::string missing = "Number of linked neighbors too large. Some lines are missing.";
  const struct {
    int32_t n, k;
    int64_t lines;
    bool message;
  } cases[] = {{9, 4, 36, false},   // k = (n - 1) / 2, n odd: complete with n * k lines
               {50, 4, 200, false}, {20, 0, 0, false}, {20, -1, 0, false},
               {5, 3, 10, true},    {20, 10, 190, true}, {20, 1000, 190, true},
               {1, 1, 0, true}};
  for (const auto& c : cases) {
    for (const bool replayed : {false, true}) {
      SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.k) + (replayed ? " replayed" : ""));
      ui.Clear();
      if (replayed) {
        MacroLine line("N 1 SMALLWORLD [" + std::to_string(c.n) + ", " + std::to_string(c.k) +
                       ", 0.5] (" + std::to_string(c.n) + ")");
        ASSERT_TRUE(ReplayLineOfRecord(*record, line, MacroSlotOffsets{}));
      } else {
        ASSERT_TRUE(GenerateSmallWorldNetwork(c.n, c.k, 0.5));
      }
      EXPECT_EQ(CountLines(CurrentNetwork), c.lines);
      EXPECT_EQ(ui.messages, c.message ? std::vector<std::string>{missing} : std::vector<std::string>{});
      EXPECT_EQ(ui.warnings, std::vector<std::string>{});
    }
  }
}

// Every generator checks the vertices and lines it is about to make against the memory
// available before it builds anything: a count beyond it is refused at once, with the
// network reader's warning for vertices.
TEST_F(GeneratorsTest, CountsBeyondMemoryAreRefusedBeforeBuilding) {
  SetAvailableMemoryForTests(int64_t{144} * 1000);  // a thousand vertices of 144 bytes
  const auto vertices = [](int64_t asked) {
    return "Warning: Expected maximum number of vertices that fits into available memory is "
           "only 1000 (asked for " +
           std::to_string(asked) + ", available memory 140.6 KB).";
  };
  const int32_t huge = MissingValue - 1;
  const struct {
    std::function<bool()> generate;
    std::string warning;
  } refused[] = {
      {[] { return GenerateEmptyNetwork(1001); }, vertices(1001)},
      {[&] { return GenerateEmptyNetwork(huge); }, vertices(huge)},
      {[&] { return GenerateRandomOutDegreeNetwork(huge, 0, false, 0); }, vertices(huge)},
      {[&] { return GenerateErdosRenyiNetwork(huge, 0, false); }, vertices(huge)},
      {[&] { return GenerateCompleteNetwork(huge, true); }, vertices(huge)},
      {[&] { return GenerateBernoulliPoissonNetwork({.code = 1, .n = huge, .average = 1}); },
       vertices(huge)},
      {[&] { return GenerateSmallWorldNetwork(huge, 1, 0.5); }, vertices(huge)},
      {[&] { return GenerateExtendedRandomNetwork({.vertices = huge, .lines = 1}); }, vertices(huge)},
      {[] {
         return RunScaleFreeGenerator({.type = 1, .adding = 1, .maxVertices = MissingValue,
                                       .maxLines = 1000000000, .initialVertices = 1});
       },
       vertices(MissingValue + 2)},
      // The whole capacity of the lines counts, not a part of it: about 4300 lines.
      {[] {
         return RunScaleFreeGenerator({.type = 1, .adding = 1, .maxVertices = 900,
                                       .maxLines = MissingValue, .average = 4});
       },
       "Not enough memory for 4287 lines!"},
  };
  for (const auto& c : refused) {
    ui.Clear();
    EXPECT_FALSE(c.generate()) << c.warning;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(NetworkList, nullptr);
    EXPECT_TRUE(ui.reportLines.empty());
  }
  EXPECT_TRUE(GenerateEmptyNetwork(1000));
  SetAvailableMemoryForTests(std::nullopt);
}

TEST_F(GeneratorsTest, ScaleFreeNetworks) {
  const int32_t none = MissingValue;
  // Newest-vertex adding without attachment: every growth line leaves the newest vertex.
  ScaleFreeParams p{.type = 1, .adding = 2, .maxVertices = 300, .maxLines = none,
                    .initialVertices = 1, .average = 3, .initialProbability = 0.5,
                    .alpha = 0, .beta = 0};
  ASSERT_TRUE(RunScaleFreeGenerator(p));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Directed Scale free random network (300)");
  EXPECT_EQ(LastLogLine(), "N 1 SCALEF  [1 2 300 999999999 1 3.00000 0.50000 0.00000 0.00000] (300)");
  int32_t previousTail = 0;
  for (const Line& l : Lines(CurrentNetwork)) {
    EXPECT_GE(l.tail, previousTail);  // tails are the newest vertex as it grows
    EXPECT_NE(l.tail, l.head);
    EXPECT_LE(l.head, l.tail);
    previousTail = l.tail;
  }

  // Only lines bounded: exactly maxL lines.
  p = {.type = 2, .adding = 1, .maxVertices = none, .maxLines = 500, .initialVertices = 4,
       .average = 2, .initialProbability = 0.2, .alpha = 0.25, .beta = 0.25};
  ASSERT_TRUE(RunScaleFreeGenerator(p));
  EXPECT_EQ(CountLines(CurrentNetwork), 500);
  for (const Line& l : Lines(CurrentNetwork)) {
    EXPECT_TRUE(l.edge);
    EXPECT_NE(l.tail, l.head);
  }

  // Acyclic: upwards with alpha, downwards with beta, and by beta when both are 0.
  struct Orientation {
    double alpha, beta;
    bool upwards;
  } orientations[] = {{0.4, 0, true}, {0, 0.4, false}, {0, 0, true}, {0.3, 0.3, false}};
  for (const Orientation& o : orientations) {
    p = {.type = 3, .adding = 1, .maxVertices = 200, .maxLines = none, .initialVertices = 6,
         .average = 2, .initialProbability = 0.3, .alpha = o.alpha, .beta = o.beta};
    ASSERT_TRUE(RunScaleFreeGenerator(p));
    EXPECT_LE(CurrentNetwork->dimen, 200);
    for (const Line& l : Lines(CurrentNetwork)) EXPECT_EQ(l.tail < l.head, o.upwards);
  }

  // No endless redraws: one start vertex, or attachment always to the one stored tail.
  p = {.type = 1, .adding = 1, .maxVertices = 50, .maxLines = none, .initialVertices = 1,
       .average = 2, .initialProbability = 0.5, .alpha = 1, .beta = 0};
  ASSERT_TRUE(RunScaleFreeGenerator(p));
  // Nor a wait for the second vertex: one start vertex and an average degree so large
  // that a step adds a vertex once in a billion; the count is reported once.
  for (const int32_t type : {1, 2, 3}) {
    ui.Clear();
    p = {.type = type, .adding = 1, .maxVertices = 999, .maxLines = 1, .initialVertices = 1,
         .average = 999999999, .initialProbability = 1, .alpha = 0.5, .beta = 1};
    ASSERT_TRUE(RunScaleFreeGenerator(p)) << type;
    EXPECT_EQ(CurrentNetwork->dimen, 2) << type;
    EXPECT_EQ(CountLines(CurrentNetwork), 1) << type;
    int progress = 0;
    for (const std::string& l : ui.reportLines) progress += l.find("lines generated") != std::string::npos;
    EXPECT_EQ(progress, 1) << type;
  }

  // Every try outgrows its capacity.
  ui.Clear();
  const int32_t next = NextNetworkNumber;
  p = {.type = 1, .adding = 1, .maxVertices = none, .maxLines = 5, .initialVertices = 10,
       .average = 2, .initialProbability = 0.9, .alpha = 0.2, .beta = 0.2};
  EXPECT_FALSE(RunScaleFreeGenerator(p));
  EXPECT_EQ(ui.warnings.back(), "Generation not successful!");
  EXPECT_EQ(NextNetworkNumber, next);
}

// A large initial graph draws for every pair of its vertices in every try: the tries are
// watched as a long run's repetitions, with the question once a minute has gone by. No
// stops the generation without a network; Yes goes on to it.
TEST_F(GeneratorsTest, ALargeInitialGraphAsksWhetherToGoOn) {
  const ScaleFreeParams p{.type = 1, .adding = 1, .maxVertices = MissingValue, .maxLines = 200,
                          .initialVertices = 2000, .average = 2, .initialProbability = 0.00001,
                          .alpha = 0.25, .beta = 0};
  const std::regex asked(R"(Repetition 1 of 100: initial Erdos-Renyi graph, vertex \d+ of 2000\. Still want to continue\?)");
  for (const bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "Yes" : "No");
    ui.Clear();
    for (int k = 0; goOn && k < 10; ++k) ui.Answer("yes");
    const int32_t next = NextNetworkNumber;
    UseSteppingClocks(std::chrono::seconds(20));  // every reading of the clock 20 s later
    const bool made = RunScaleFreeGenerator(p);
    UseSteppingClocks(std::chrono::nanoseconds(0));
    EXPECT_EQ(made, goOn);
    ASSERT_FALSE(ui.questions.empty());
    EXPECT_TRUE(std::regex_match(ui.questions[0], asked)) << ui.questions[0];
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    const bool stopped = std::find(ui.reportLines.begin(), ui.reportLines.end(),
                                   " Stopped after 0 of 100 repetitions.") != ui.reportLines.end();
    EXPECT_EQ(stopped, !goOn) << ::testing::PrintToString(ui.reportLines);
    EXPECT_EQ(NextNetworkNumber, goOn ? next + 1 : next);
    if (goOn) {
      EXPECT_EQ(CountLines(CurrentNetwork), 200);
    }
  }
}

}  // namespace
}  // namespace omrex
