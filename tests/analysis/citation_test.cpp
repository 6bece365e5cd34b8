#include "analysis/citation.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "analysis/citation_commands.h"
#include "model/session/command_memory.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class CitationTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(CitationCommands(), line);
  }
  // The diamond s->a, s->b, a->t, b->t (vertices 1..4).
  static kaz Diamond() {
    return BuildWith(4, {{.from = 1, .to = 2}, {.from = 1, .to = 3}, {.from = 2, .to = 4},
                         {.from = 3, .to = 4}});
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  static std::vector<double> Ld(const std::vector<long double>& x) {
    return std::vector<double>(x.begin() + 1, x.end());
  }
  bool Reported(const std::string& line) const {
    for (const std::string& l : Report().Lines())
      if (l == line) return true;
    return false;
  }
};

// The diamond with every method: the counts, the flow and the flow-normalised weights.
TEST_F(CitationTest, DiamondCountsOfTheThreeMethods) {
  struct Case {
    CitationMethod method;
    std::vector<double> in, out;
    double flow;
  };
  const Case cases[] = {
      {CitationMethod::SPC, {1, 1, 1, 2}, {2, 1, 1, 1}, 2},
      {CitationMethod::SPLC, {1, 2, 2, 5}, {2, 1, 1, 1}, 6},
      {CitationMethod::SPNP, {1, 2, 2, 5}, {5, 2, 2, 1}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    Fresh();
    kaz N = Diamond();
    CitationResult r;
    ASSERT_TRUE(ComputeCitationWeights(*N, {.method = c.method}, r));
    EXPECT_EQ(Ld(r.in), c.in);
    EXPECT_EQ(Ld(r.out), c.out);
    EXPECT_EQ(static_cast<double>(r.flow), c.flow);
    for (size_t k = 0; k < r.lineWeights.size(); ++k) {
      const int32_t tails[] = {1, 1, 2, 3}, heads[] = {2, 3, 4, 4};
      EXPECT_DOUBLE_EQ(r.lineWeights[k], c.in[tails[k] - 1] * c.out[heads[k] - 1] / c.flow);
    }
  }
}

// The command on the diamond with SPC and flow normalisation: objects, labels, report and
// log line as the menu makes them.
TEST_F(CitationTest, SpcWithFlowNormalisationMakesTheWeightedCopyAndThreeVectors) {
  kaz source = Diamond();
  ASSERT_TRUE(CitationWeights(CitationMethod::SPC, WeightNormalization::Flow, true));
  kaz N = CurrentNetwork;
  ASSERT_NE(N, source);
  EXPECT_EQ(Values(source), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(Values(N), (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
  EXPECT_EQ(N->vsebina, "2. Citation weights SPC [flow] of N1 (4)");
  ASSERT_EQ(ListLength(VectorList), 3);
  EXPECT_EQ(Entries(VectorList), (std::vector<double>{1, 1, 1, 2}));
  EXPECT_EQ(VectorList->vsebina, "1. Number of Different Incoming Paths [SPC] in N1 (4)");
  EXPECT_EQ(Entries(VectorList->nasl), (std::vector<double>{2, 1, 1, 1}));
  EXPECT_EQ(VectorList->nasl->vsebina, "2. Number of Different Outgoing Paths [SPC] in N1 (4)");
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{1, 0.5, 0.5, 1}));
  EXPECT_EQ(CurrentVector->vsebina, "3. Citation weights SPC [flow] of N1 (4)");
  EXPECT_TRUE(Reported("Flow = 2"));
  EXPECT_TRUE(Reported("Weights of arcs and weights of vertices normalized by: 2"));
  EXPECT_EQ(ReportedConstants[1], 2);
  EXPECT_EQ(LastLogLine(), "V 3 CITSPC 1 0 1 (4)");
}

// The normalisations: the raw products, the maximum and the logarithms, the report lines,
// the suffixes, and the network changed in place.
TEST_F(CitationTest, NormalisationsInPlace) {
  struct Case {
    WeightNormalization code;
    std::vector<double> lines, vertices;
    const char* label;
    std::vector<std::string> report;
  };
  const double l2 = std::log10(2.0), l5 = std::log10(5.0);
  const Case cases[] = {
      {WeightNormalization::None, {1, 1, 2, 2}, {2, 2, 2, 5},
       "1. Citation weights SPLC [counters] of N1 (4)", {"Flow = 6"}},
      {WeightNormalization::Max, {0.5, 0.5, 1, 1}, {0.4, 0.4, 0.4, 1},
       "1. Citation weights SPLC [max] of N1 (4)",
       {"Flow = 6", "Weights of arcs normalized by: 2", "Weights of vertices normalized by: 5"}},
      {WeightNormalization::Logarithmic, {0, 0, 1, 1}, {l2 / l5, l2 / l5, l2 / l5, 1},
       "1. Citation weights SPLC [logs] of N1 (4)",
       {"Flow = 6", "Weights of arcs logged and normalized by: " + NumberText(l2),
        "Weights of vertices logged and normalized by: " + NumberText(l5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh();
    kaz N = Diamond();
    ASSERT_TRUE(CitationWeights(CitationMethod::SPLC, c.code, false));
    EXPECT_EQ(CurrentNetwork, N);
    EXPECT_EQ(N->vsebina, c.label);
    const std::vector<double> values = Values(N);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(values[k], c.lines[k], 1e-15);
    const std::vector<double> vertices = Entries(CurrentVector);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(vertices[k], c.vertices[k], 1e-15);
    for (const std::string& line : c.report) EXPECT_TRUE(Reported(line)) << line;
    EXPECT_EQ(ReportedConstants[1], 6);
    EXPECT_EQ(LastLogLine(), "V 3 CITSPLC 1 " +
                                 std::to_string(static_cast<int>(c.code)) + " 0 (4)");
  }
}

// The counts against paths enumerated one by one on random small acyclic networks with
// parallel arcs and isolated vertices: in(u) x out(w) is the number of counted paths
// through the arc u->w, and the flow the number of counted paths (SPLC and SPNP add 1).
TEST_F(CitationTest, CountsAgreeWithEnumeratedPaths) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 3 + static_cast<int32_t>(rng() % 7);
    std::vector<int32_t> rank(static_cast<size_t>(n) + 1);  // a hidden order of the vertices
    for (int32_t v = 1; v <= n; ++v) rank[v] = v;
    std::shuffle(rank.begin() + 1, rank.end(), rng);
    kaz N = Build(n);
    struct Arc {
      int32_t from, to;
    };
    std::vector<Arc> arcs;
    const int32_t m = static_cast<int32_t>(rng() % (2 * n + 1));
    for (int32_t k = 0; k < m; ++k) {
      int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      if (a == b) continue;
      if (rank[a] > rank[b]) std::swap(a, b);
      arcs.push_back({a, b});
      Add(N, {.from = a, .to = b});
    }
    // paths[a][b]: the paths from a to b (the path of length 0 included), enumerated with a
    // stack of partial paths; through[k]: the counted paths through arc k, by kind.
    std::vector<std::vector<double>> paths(static_cast<size_t>(n) + 1,
                                           std::vector<double>(static_cast<size_t>(n) + 1, 0));
    std::vector<int32_t> indeg(static_cast<size_t>(n) + 1, 0), outdeg(indeg);
    for (const Arc& a : arcs) ++outdeg[a.from], ++indeg[a.to];
    auto source = [&](int32_t v) { return indeg[v] == 0; };
    auto sink = [&](int32_t v) { return outdeg[v] == 0; };
    enum Kind { kSpc, kSplc, kSpnp };
    std::vector<std::array<double, 3>> through(arcs.size(), {0, 0, 0});
    // The flow also counts the path of length 0 at a sink with in-lines (SPLC) and at a
    // vertex with lines (SPNP).
    std::array<double, 3> total = {0, 0, 0};
    for (int32_t start = 1; start <= n; ++start) {
      std::vector<std::vector<size_t>> stack{{}};
      while (!stack.empty()) {
        std::vector<size_t> path = std::move(stack.back());
        stack.pop_back();
        const int32_t end = path.empty() ? start : arcs[path.back()].to;
        paths[start][end] += 1;
        const bool counted[3] = {source(start) && sink(end) && !path.empty(),
                                 sink(end) && !path.empty(), !path.empty()};
        const bool lines = indeg[end] + outdeg[end] > 0;
        const bool inFlow[3] = {counted[kSpc], sink(end) && indeg[end] > 0, lines};
        for (int kind = 0; kind < 3; ++kind) {
          if (inFlow[kind]) total[kind] += 1;
          if (!counted[kind]) continue;
          for (size_t k : path) through[k][kind] += 1;
        }
        for (size_t k = 0; k < arcs.size(); ++k) {
          if (arcs[k].from != end) continue;
          std::vector<size_t> longer = path;
          longer.push_back(k);
          stack.push_back(std::move(longer));
        }
      }
    }
    const CitationMethod methods[] = {CitationMethod::SPC, CitationMethod::SPLC,
                                      CitationMethod::SPNP};
    for (int kind = 0; kind < 3; ++kind) {
      CitationResult r;
      ASSERT_TRUE(ComputeCitationWeights(*N, {.method = methods[kind],
                                              .normalization = WeightNormalization::None},
                                         r));
      for (int32_t v = 1; v <= n; ++v) {
        double in = 0, out = 0;
        for (int32_t u = 1; u <= n; ++u) {
          if (kind == kSpc ? source(u) : true) in += paths[u][v];
          if (kind == kSpnp ? true : sink(u)) out += paths[v][u];
        }
        EXPECT_EQ(static_cast<double>(r.in[v]), in) << "in " << v << " kind " << kind;
        EXPECT_EQ(static_cast<double>(r.out[v]), out) << "out " << v << " kind " << kind;
      }
      EXPECT_EQ(static_cast<double>(r.flow), total[kind] + (kind == kSpc ? 0 : 1));
      ASSERT_EQ(r.lineWeights.size(), arcs.size());
      for (size_t k = 0; k < arcs.size(); ++k)
        EXPECT_EQ(r.lineWeights[k], through[k][kind]) << "arc " << k << " kind " << kind;
    }
  }
}

// A chain of 1100 diamonds holds 2^1100 source-to-sink paths, beyond a double: the counts
// stay finite in the extended type, and so do the normalised weights.
TEST_F(CitationTest, PathCountsBeyondADoubleStayFinite) {
  const int32_t diamonds = 1100;
  kaz N = Build(3 * diamonds + 1);
  for (int32_t d = 0; d < diamonds; ++d) {
    const int32_t s = 3 * d + 1;
    Add(N, {.from = s, .to = s + 1});
    Add(N, {.from = s, .to = s + 2});
    Add(N, {.from = s + 1, .to = s + 3});
    Add(N, {.from = s + 2, .to = s + 3});
  }
  CitationResult r;
  ASSERT_TRUE(ComputeCitationWeights(*N, {}, r));
  EXPECT_TRUE(std::isfinite(r.flow));
  EXPECT_EQ(r.flow, std::ldexp(1.0L, diamonds));
  EXPECT_GT(r.flow, static_cast<long double>(std::numeric_limits<double>::max()));
  for (double w : r.lineWeights) EXPECT_EQ(w, 0.5);
  for (int32_t d = 0; d < diamonds; ++d) {
    EXPECT_EQ(r.vertexWeights[3 * d + 1], 1.0);
    EXPECT_EQ(r.vertexWeights[3 * d + 2], 0.5);
  }
  for (WeightNormalization code : {WeightNormalization::Max, WeightNormalization::Logarithmic}) {
    ASSERT_TRUE(ComputeCitationWeights(*N, {.normalization = code}, r));
    for (double w : r.lineWeights) EXPECT_TRUE(std::isfinite(w) && w > 0 && w <= 1);
    for (int32_t v = 1; v <= N->dimen; ++v) EXPECT_TRUE(std::isfinite(r.vertexWeights[v]));
  }
}

// A cycle, an edge or a loop: false, nothing made or changed, the constant -999999999.
TEST_F(CitationTest, NotAcyclicMakesNothing) {
  const std::initializer_list<L> cases[] = {
      {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 1}},
      {{.from = 1, .to = 2}, {.from = 2, .to = 3, .edge = true}},
      {{.from = 1, .to = 2}, {.from = 3, .to = 3}},
  };
  for (const auto& lines : cases) {
    Fresh();
    kaz N = BuildWith(3, lines);
    const std::vector<double> before = Values(N);
    EXPECT_FALSE(CitationWeights(CitationMethod::SPNP, WeightNormalization::Flow, true));
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(VectorList, nullptr);
    EXPECT_EQ(Values(N), before);
    EXPECT_EQ(N->vsebina.find("Citation"), std::string::npos);
    EXPECT_EQ(ReportedConstants[1], -999999999);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_TRUE(Replay("V 3 CITSPNP 1 0 1 (3)"));  // warned, the run goes on
    EXPECT_EQ(VectorList, nullptr);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), "Network is not acyclic.");
  }
}

// Undefined divisions: SPC flow normalisation without lines gives 0, logarithmic weights
// whose maximum is 0 stay 0.
TEST_F(CitationTest, DivisorsOfZero) {
  Build(3);
  CitationResult r;
  ASSERT_TRUE(ComputeCitationWeights(*CurrentNetwork, {}, r));
  EXPECT_EQ(r.flow, 0);
  EXPECT_EQ(r.vertexWeights, (std::vector<double>{0, 0, 0, 0}));
  Fresh();
  BuildWith(2, {{.from = 1, .to = 2}});
  ASSERT_TRUE(ComputeCitationWeights(
      *CurrentNetwork, {.normalization = WeightNormalization::Logarithmic}, r));
  EXPECT_EQ(r.lineWeights, (std::vector<double>{0}));
  EXPECT_EQ(r.vertexWeights, (std::vector<double>{0, 0, 0}));
}

// The keyword decides the method whatever other logs number it: a replayed CITSPLC counts
// SPLC, CITSPNP counts SPNP; the menu takes the checked normalisation.
TEST_F(CitationTest, ReplayTakesTheMethodFromTheKeyword) {
  Diamond();
  ASSERT_TRUE(Replay("V 3 CITSPLC 1 2 1 (4)"));
  EXPECT_EQ(static_cast<double>(ReportedConstants[1]), 6);
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Citation weights SPLC [counters] of N1 (4)");
  EXPECT_EQ(LastLogLine(), "V 3 CITSPLC 1 2 1 (4)");
  ASSERT_TRUE(Replay("V 6 CITSPNP 1 3 0 (4)"));
  EXPECT_EQ(static_cast<double>(ReportedConstants[1]), 11);
  EXPECT_EQ(Network(1)->vsebina, "1. Citation weights SPNP [max] of N1 (4)");
  // A normalisation that no item offers is refused with the line; the run goes on.
  const double flow = static_cast<double>(ReportedConstants[1]);
  ui.warnings.clear();
  EXPECT_TRUE(Replay("V 6 CITSPNP 1 7 0 (4)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: V 6 CITSPNP 1 7 0 (4)"});
  EXPECT_EQ(static_cast<double>(ReportedConstants[1]), flow);
}

}  // namespace
}  // namespace omrex::test
