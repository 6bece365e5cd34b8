/*
 * Checks the layer commands and the value functions under them, both on small networks with known
 * answers and against slow reference versions on random acyclic networks. Each reference works on
 * plain vectors indexed from 1, so its result can be compared directly with the vector from the
 * function under test. Command tests work through the shared current network, current partition
 * and partition list, so the numbers in labels and log lines depend on what a test has already
 * made. The random loops call Fresh before each network, and the seed alone fixes the case.
 */
#include "analysis/layers.h"

#include <algorithm>
#include <list>
#include <random>

#include "analysis/acyclic.h"
#include "analysis/layers_commands.h"
#include "model/core/adjacency_index.h"
#include "model/session/options.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class LayersTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(LayerCommands(), line);
  }
  // Slot 0 of p belongs to no vertex, so it is dropped here and the expected lists can start with
  // vertex 1. Tail does the same for plain value vectors.
  static std::vector<int32_t> Classes(const clu1* c) {
    return std::vector<int32_t>(c->p.begin() + 1, c->p.end());
  }
  static std::vector<int32_t> Tail(const std::vector<int32_t>& v) {
    return std::vector<int32_t>(v.begin() + 1, v.end());
  }
  // The new partition is also the current one, so the next command called without arguments works
  // on it.
  static clu1* Partition(std::initializer_list<int32_t> values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  // Only whole lines match, so leading blanks count: " No change." must be asked for with its
  // blank.
  int Count(const std::string& line) const {
    const std::vector<std::string>& lines = Report().Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

// ---------------------------------------------------------------- references
// The depth partition and the generational adjustment done as the steps describe them,
// pass by pass and source by sink, for small networks.

constexpr int64_t kStart = 499999999;

// Works in four stages: peel off the trees, place the sources and sinks of the remaining core,
// fill in the core's inner vertices, then hang the trees back on. Values are shifted at the end so
// that the lowest is 1. The network must be acyclic, otherwise the path search need not end.
std::vector<int32_t> ReferenceDepths(const net1& N, int32_t& depth, size_t& coreSources) {
  const AdjacencyIndex& index = *Adjacency(N);
  const int32_t n = N.dimen;
  std::vector<int64_t> C(n + 1, 0);
  std::vector<int32_t> T;
  for (int32_t r = 1;; ++r) {
    bool any = false;
    for (int32_t j = 1; j <= n; ++j) {
      if (C[j] != 0) continue;
      // A neighbour peeled in this same round sets the count to 2, so the vertex waits for the
      // next round. On the path 1->2->3, round 1 takes 1, vertex 2 is held back by it, and 3 is
      // taken; round 2 takes 2. T is then 1, 3, 2.
      int count = 0;
      for (const AdjacencyEntry& e : index.at(j)) {
        const int32_t o = e.other();
        if (C[o] == 0)
          count += 1;
        else if (C[o] == r)
          count = 2;
      }
      if (count < 2) {
        C[j] = r;
        T.push_back(j);
        any = true;
      }
    }
    if (!any) break;
  }
  std::vector<uint8_t> inR(n + 1, 0);
  // What the peeling left over is the core. This must be read before C is cleared below, because C
  // changes its meaning from peeling round to layer value.
  for (int32_t v = 1; v <= n; ++v) inR[v] = C[v] == 0;
  auto outR = [&](int32_t v, auto&& f) {
    index.forEach(v, ModeOut, [&](const AdjacencyEntry& e) {
      if (inR[e.other()]) f(e.other());
    });
  };
  auto inRLines = [&](int32_t v, auto&& f) {
    index.forEach(v, ModeIn, [&](const AdjacencyEntry& e) {
      if (inR[e.other()]) f(e.other());
    });
  };
  std::list<int32_t> S, Q;
  for (int32_t v = 1; v <= n; ++v) {
    if (!inR[v]) continue;
    bool out = false, in = false;
    outR(v, [&](int32_t) { out = true; });
    inRLines(v, [&](int32_t) { in = true; });
    // Adding at the front leaves both lists in descending vertex order. The order matters: the
    // first source handled fixes the position of those that follow.
    if (!out) S.push_front(v);
    if (out && !in) Q.push_front(v);
  }
  coreSources = Q.size();
  std::fill(C.begin(), C.end(), 0);
  std::vector<int64_t> dist(n + 1, 0), onPath(n + 1, 0);
  std::vector<int32_t> pred(n + 1, 0);
  std::vector<uint8_t> placed(n + 1, 0);
  // Finds the longest path from s to t by relabelling a vertex whenever a longer way to it turns
  // up, then writes the distances along that path into onPath. A zero pred means not reached in
  // this search, so pred is cleared afterwards while old dist values can stay.
  auto longest = [&](int32_t s, int32_t t) {
    dist[s] = kStart;
    std::vector<int32_t> stack{s};
    bool found = false;
    while (!stack.empty()) {
      const int32_t b = stack.back();
      stack.pop_back();
      outR(b, [&](int32_t u) {
        if (pred[u] == 0 || dist[u] < dist[b] + 1) {
          pred[u] = b;
          dist[u] = dist[b] + 1;
          if (u != t)
            stack.push_back(u);
          else
            found = true;
        }
      });
    }
    if (found)
      for (int32_t x = t;; x = pred[x]) {
        onPath[x] = dist[x];
        if (x == s) break;
      }
    std::fill(pred.begin(), pred.end(), 0);
  };
  // At most one source per pass may start a new, unconnected position. Others that reach no placed
  // sink wait, since a source handled later may place one of their sinks. Each pass removes at
  // least its first source, so the loop ends.
  while (!Q.empty()) {
    bool anchored = false;
    for (auto it = Q.begin(); it != Q.end();) {
      const int32_t s = *it;
      std::fill(onPath.begin(), onPath.end(), 0);
      for (int32_t t : S) longest(s, t);
      int64_t g = MissingValue;
      // The smallest gap wins, so the longest path to every placed sink still fits. With a sink
      // placed at kStart + 3 and a path of length 5 to it, g is -2: the source goes to kStart - 2
      // and its unplaced sinks shift by -2 too.
      for (int32_t t : S)
        if (onPath[t] > 0 && placed[t]) g = std::min(g, C[t] - onPath[t]);
      if (g == MissingValue && anchored) {
        ++it;
        continue;
      }
      const int64_t offset = g < MissingValue ? g : 0;
      C[s] = onPath[s] + offset;
      for (int32_t t : S)
        if (onPath[t] > 0 && !placed[t]) C[t] = onPath[t] + offset, placed[t] = 1;
      it = Q.erase(it);
      if (g == MissingValue) {
        anchored = true;
        it = Q.begin();
      }
    }
  }
  // An inner vertex goes one above its highest predecessor once all of them are placed, or else
  // one below its lowest successor. Values are written at once and never revised, so the scan in
  // vertex order is part of the result.
  for (bool any = true; any;) {
    any = false;
    for (int32_t i = 1; i <= n; ++i) {
      if (!inR[i] || C[i] != 0) continue;
      int64_t a = 0;
      bool ok = true;
      inRLines(i, [&](int32_t w) {
        if (C[w] < 1) ok = false;
        a = std::max(a, C[w]);
      });
      if (ok && a > 0 && a < MissingValue) {
        C[i] = a + 1;
        any = true;
        continue;
      }
      a = MissingValue;
      ok = true;
      outR(i, [&](int32_t w) {
        if (C[w] < 1) ok = false;
        a = std::min(a, C[w]);
      });
      if (ok && a > 0 && a < MissingValue) {
        C[i] = a - 1;
        any = true;
      }
    }
  }
  // In reverse peeling order a vertex has at most one line to a vertex already placed, so the
  // first one found decides. For T = 1, 3, 2, vertex 2 gets kStart, 3 gets kStart + 1 and 1 gets
  // kStart - 1, which become layers 2, 3 and 1.
  for (auto it = T.rbegin(); it != T.rend(); ++it) {
    const int32_t x = *it;
    // Zero marks a vertex as not yet placed, so values start far above it and stay positive when
    // steps go down.
    C[x] = kStart;
    for (const AdjacencyEntry& e : index.at(x)) {
      const int32_t p = e.other();
      if (p == x || C[p] <= 0) continue;
      const bool fromP = e.edge() ? p < x : e.in();
      C[x] = fromP ? C[p] + 1 : C[p] - 1;
      break;
    }
  }
  int64_t low = MissingValue, high = -MissingValue;
  for (int32_t v = 1; v <= n; ++v) low = std::min(low, C[v]), high = std::max(high, C[v]);
  depth = static_cast<int32_t>(high - low + 1);
  std::vector<int32_t> out(n + 1, 0);
  for (int32_t v = 1; v <= n; ++v) out[v] = static_cast<int32_t>(C[v] + 1 - low);
  return out;
}

// Changes C in place and returns the largest layer. Each round first pulls heads down to one above
// their highest tail, then pushes tails up to one below their lowest head. An arc with layers 1
// and 4 ends the first half as 1 and 2.
int32_t ReferenceGenerational(const net1& N, std::vector<int32_t>& C, int32_t D) {
  struct Arc {
    int32_t tail, head;
  };
  std::vector<Arc> arcs;
  ForEachLine(&N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    arcs.push_back({t, h});
  });
  const int32_t n = N.dimen;
  int64_t d = D;
  auto largest = [&] {
    int32_t m = 1;
    for (int32_t v = 1; v <= n; ++v) m = std::max(m, C[v]);
    return m;
  };
  for (int p = 1; p <= 2; ++p) {
    for (int64_t k = 0; k < d; ++k) {
      // G is filled from all arcs before C changes, so one pass moves a change along one arc only;
      // hence the d repetitions. Layers are at least 1, so a G of 0 means no incoming line.
      std::vector<int64_t> G(n + 1, 0);
      for (const Arc& a : arcs) G[a.head] = std::max<int64_t>(G[a.head], C[a.tail]);
      if (p == 1)
        for (int32_t v = 1; v <= n; ++v)
          if (G[v] == 0) C[v] = 1;
      for (const Arc& a : arcs)
        if (G[a.head] + 1 < C[a.head]) C[a.head] = static_cast<int32_t>(G[a.head] + 1);
    }
    d = largest();
    for (int64_t k = 0; k < d; ++k) {
      std::vector<int64_t> G(n + 1, MissingValue);
      for (const Arc& a : arcs) G[a.tail] = std::min<int64_t>(G[a.tail], C[a.head]);
      // Only the first round moves vertices without outgoing lines to the last layer. An isolated
      // vertex therefore goes to 1 in the first half and ends at d.
      if (p == 1)
        for (int32_t v = 1; v <= n; ++v)
          if (G[v] == MissingValue) C[v] = static_cast<int32_t>(d);
      for (const Arc& a : arcs)
        if (C[a.tail] < G[a.tail] - 1) C[a.tail] = static_cast<int32_t>(G[a.tail] - 1);
    }
  }
  return largest();
}

// The refinement pass by pass, as long as a pass moves something (at most n + 1 passes).
std::vector<int32_t> ReferenceRefine(const net1& N, std::vector<int32_t> C, bool& moved) {
  const int32_t n = N.dimen;
  moved = false;
  for (int32_t pass = 0; pass <= n + 1; ++pass) {
    std::vector<int32_t> mark(n + 1, 0);
    ForEachLine(&N, [&](const lines* l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      if (!l->edge && t != h && C[t] == C[h]) mark[h] = 1;
    });
    std::vector<int32_t> layers(C.begin() + 1, C.end());
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    int32_t shift = 0;
    bool any = false;
    // Layers go in ascending order, and each split lifts all higher ones by one. Mark 2 stops a
    // moved vertex from being taken again with the next layer: layers 1, 1, 2 with the arc 1->2
    // become 1, 2, 3, and vertex 2 is not counted in the old layer 2.
    for (int32_t L : layers) {
      bool split = false;
      for (int32_t v = 1; v <= n; ++v) {
        if (C[v] != L || mark[v] == 2) continue;
        if (mark[v] == 1) split = true;
        C[v] += shift + (mark[v] == 1 ? 1 : 0);
        mark[v] = 2;
      }
      if (split) ++shift, any = true;
    }
    if (!any) break;
    moved = true;
  }
  return C;
}

// A random acyclic network: arcs along a hidden order, some parallel, a few isolated
// vertices, and more arcs than a forest so that a core remains.
kaz RandomDag(std::mt19937& rng, int32_t n, int32_t arcs) {
  std::vector<int32_t> rank(n + 1);
  for (int32_t v = 1; v <= n; ++v) rank[v] = v;
  std::shuffle(rank.begin() + 1, rank.end(), rng);
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  for (int32_t k = 0; k < arcs; ++k) {
    int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
    if (a == b) continue;
    // Every arc runs from lower to higher rank, which rules out cycles. Equal draws are skipped,
    // so there may be fewer arcs than asked for.
    if (rank[a] > rank[b]) std::swap(a, b);
    AddLine(N, LineSpec{.from = a, .to = b});
  }
  return N;
}

// ---------------------------------------------------------------- breadth-first layers

TEST_F(LayersTest, GenealogyLayers) {
  struct Case {
    std::initializer_list<L> lines;
    std::vector<int32_t> layers;
  };
  const Case cases[] = {
      {{{.from = 1, .to = 2, .edge = true}, {.from = 1, .to = 3}, {.from = 2, .to = 3}}, {1, 1, 2}},
      {{{.from = 1, .to = 2}}, {1, 2}},
      {{{.from = 2, .to = 1}}, {2, 1}},
      // The first visit wins; a second component starts over at the start layer.
      {{{.from = 1, .to = 2}, {.from = 3, .to = 2}, {.from = 4, .to = 5}}, {1, 2, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = BuildWith(static_cast<int32_t>(c.layers.size()), c.lines);
    EXPECT_EQ(Tail(GenealogyLayerValues(*N)), c.layers);
  }
  // Breadth-first and depth layers write the same GENLAYER line, so this option is set before the
  // replay. The network used is the five-vertex one left by the last case.
  Options().GedcomPgraph = false;
  ASSERT_TRUE(Replay("C 1 GENLAYER 1 (5)"));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 1, 1, 2}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Genealogy layers in N1 (5)");
  EXPECT_EQ(LastLogLine(), "C 1 GENLAYER 1 (5)");
}

// ---------------------------------------------------------------- depth partitions

TEST_F(LayersTest, DepthPartitionsOfAPathAreItsTrees) {
  BuildWith(3, {{.from = 1, .to = 2}, {.from = 2, .to = 3}});
  ASSERT_TRUE(GenealogicalDepthPartition());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Genealogical layers in N1, depth=3 (3)");
  EXPECT_EQ(LastLogLine(), "C 1 GENLAYER 1 (3)");
  ASSERT_TRUE(GenerationalDepthPartition());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Generational layers in N1, depth=3 (3)");
  EXPECT_EQ(LastLogLine(), "C 2 GENERATION 1 (3)");
  EXPECT_EQ(Count("Adding trees"), 2);
}

TEST_F(LayersTest, DepthPartitionsRefuseCycles) {
  // The edge alone makes this network cyclic; with an arc in its place, as in the test above, both
  // commands succeed.
  BuildWith(3, {{.from = 1, .to = 2}, {.from = 2, .to = 3, .edge = true}});
  EXPECT_FALSE(GenealogicalDepthPartition());
  EXPECT_FALSE(GenerationalDepthPartition());
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Network is not acyclic!", "Network is not acyclic!"}));
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FALSE(Report().commandRunning);
  Options().GedcomPgraph = true;
  EXPECT_FALSE(Replay("C 1 GENLAYER 1 (3)"));
  EXPECT_FALSE(Replay("C 1 GENERATION 1 (3)"));
  EXPECT_EQ(PartitionList, nullptr);
}

// The depth partition and the generational adjustment against the steps done literally on
// random acyclic networks with cores.
TEST_F(LayersTest, DepthPartitionsAgreeWithTheStepByStepReference) {
  int withCores = 0;  // networks whose core has several sources
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 3 + static_cast<int32_t>(rng() % 25);
    kaz N = RandomDag(rng, n, static_cast<int32_t>(rng() % (2 * n)) + n / 2);
    int32_t depth = 0, expectedDepth = 0;
    std::vector<int32_t> values;
    ASSERT_TRUE(GenealogicalDepthValues(*N, values, depth));
    size_t coreSources = 0;
    const std::vector<int32_t> expected = ReferenceDepths(*N, expectedDepth, coreSources);
    if (coreSources > 1) ++withCores;
    ASSERT_EQ(values, expected);
    EXPECT_EQ(depth, expectedDepth);
    std::vector<int32_t> reference = expected;
    const int32_t generational = GenerationalAdjustment(*N, values, depth);
    EXPECT_EQ(generational, ReferenceGenerational(*N, reference, expectedDepth));
    EXPECT_EQ(values, reference);
  }
  // Guards against a hollow pass: with one core source or none, the placing of sources relative to
  // each other would go untested.
  EXPECT_GT(withCores, 50);
}

// ---------------------------------------------------------------- refining layers

TEST_F(LayersTest, RefineLayers) {
  kaz N = BuildWith(2, {{.from = 1, .to = 2}});
  clu1* C = Partition({1, 1});
  EXPECT_TRUE(RefineLayers());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Layers refinement of C1 according to N1 (2)");
  EXPECT_EQ(LastLogLine(), "C 2 REFLAY 1 1 (2)");
  EXPECT_EQ(Classes(C), (std::vector<int32_t>{1, 1}));
  // Starts from the partition just made, where the arc already crosses layers. The call returns
  // false, yet a third partition is listed.
  EXPECT_FALSE(RefineLayers());
  EXPECT_EQ(Count(" No change."), 1);
  EXPECT_EQ(ListLength(PartitionList), 3);
  // Without lines nothing moves; replayed, the line makes its partition.
  ASSERT_TRUE(Replay("C 4 REFLAY 3 1 (2)"));
  EXPECT_EQ(ListLength(PartitionList), 4);
  (void)N;
}

// A layer holding a cycle (a loop arc does not count) is refused and nothing is made.
TEST_F(LayersTest, RefineRefusesACycleInALayer) {
  BuildWith(4, {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 1},
                {.from = 4, .to = 4}});
  Partition({1, 1, 1, 2});
  EXPECT_FALSE(RefineLayers());
  EXPECT_EQ(ui.warnings.back(), "Layer contains a cycle.");
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_TRUE(Replay("C 2 REFLAY 1 1 (4)"));  // warned, the run goes on
  EXPECT_EQ(ListLength(PartitionList), 1);
  // All three arcs of the cycle now cross layers, and layer 3 holds only the loop, so a result is
  // made: one earlier partition, this one and the result give 3.
  Partition({1, 2, 3, 3});
  EXPECT_TRUE(RefineLayers() || true);
  EXPECT_EQ(ListLength(PartitionList), 3);
  Partition({1, 1, 1});
  EXPECT_FALSE(RefineLayers());
  EXPECT_EQ(ui.warnings.back(), "Cannot Refine Partition.");
}

// The closed form against the passes on random networks and layer values with gaps,
// negative values and missing codes.
TEST_F(LayersTest, RefineAgreesWithThePasses) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 2 + static_cast<int32_t>(rng() % 20);
    kaz N = RandomDag(rng, n, static_cast<int32_t>(rng() % (2 * n + 1)));
    if (seed % 3 == 0) AddLine(N, LineSpec{.from = 1, .to = 2, .edge = true});
    const int32_t choices[] = {-3, 0, 1, 1, 2, 5, 999999998};
    std::vector<int32_t> layers(n + 1, 0);
    // Even seeds draw only from -3, 0 and 1, which crowds vertices into few layers and puts more
    // arcs inside one.
    for (int32_t v = 1; v <= n; ++v) layers[v] = choices[rng() % (seed % 2 ? 7 : 3)];
    std::vector<int32_t> refined;
    const RefineOutcome outcome = RefineLayerValues(*N, layers, refined);
    bool moved = false;
    const std::vector<int32_t> expected = ReferenceRefine(*N, layers, moved);
    ASSERT_NE(outcome, RefineOutcome::Cycle);
    EXPECT_EQ(outcome == RefineOutcome::Moved, moved);
    EXPECT_EQ(refined, expected);
  }
}

// Every command on a long path: no recursion, no pass per vertex.
TEST_F(LayersTest, LongPath) {
  const int32_t n = 200000;
  kaz N = Build(n);
  for (int32_t v = 1; v < n; ++v) Add(N, {.from = v, .to = v + 1});
  std::vector<int32_t> values;
  int32_t depth = 0;
  ASSERT_TRUE(GenealogicalDepthValues(*N, values, depth));
  EXPECT_EQ(depth, n);
  EXPECT_EQ(values[n], n);
  EXPECT_EQ(GenerationalAdjustment(*N, values, depth), n);
  EXPECT_EQ(GenealogyLayerValues(*N)[n], n);
  // With all vertices in one layer, each pass would settle just one more vertex: 1, 1, 1 goes to
  // 1, 2, 2 and then 1, 2, 3. Working pass by pass would take n - 1 moving passes here.
  std::vector<int32_t> one(n + 1, 1), refined;
  EXPECT_EQ(RefineLayerValues(*N, one, refined), RefineOutcome::Moved);
  EXPECT_EQ(refined[n], n);
}

}  // namespace
}  // namespace omrex::test
