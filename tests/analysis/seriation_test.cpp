#include "analysis/seriation.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/seriation_commands.h"
#include "model/commands/network_reports.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

using Order = std::vector<int32_t>;

// An order [1..n] from its entries.
Order Positions(std::vector<int32_t> values) {
  values.insert(values.begin(), 0);
  return values;
}

class SeriationTest : public test::NetworkCommandTest {
 protected:
  static Order Values(const clu1* P) { return Order(P->p.begin() + 1, P->p.end()); }
  static clu1* Permutation(const std::vector<int32_t>& values) {
    clu1* P = NewPartition(PermutationList, CurrentPermutation,
                           static_cast<int32_t>(values.size()), false);
    std::copy(values.begin(), values.end(), P->p.begin() + 1);
    return P;
  }
  // A 2-mode network of m rows and n - m columns.
  static kaz BuildTwoMode(int32_t n, int32_t m, std::initializer_list<L> lines) {
    CreateNetwork(CurrentNetwork, n, m);
    for (const L& l : lines) Add(CurrentNetwork, l);
    return CurrentNetwork;
  }
  static const CommandRecord& RecordOf(std::string_view item) {
    for (const CommandRecord& r : SeriationCommands())
      for (std::string_view name : r.items)
        if (name == item) return r;
    ADD_FAILURE() << item;
    return SeriationCommands()[0];
  }
  bool RunMenu(std::string_view item) {
    CommandRun run(item, NewNetworkMode::None);
    return InCommandFrame([&] { return RecordOf(item).ask(run); }, "Not enough memory!");
  }
  bool Reported(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
};

// ---------------------------------------------------------------- references on the rings

// The similarity of v to x, one FindLine per line of v, as the clumping defines it.
double SimilarityByFindLine(kaz N, int32_t v, int32_t x, bool oneMode) {
  double s = 0;
  if (!oneMode) {
    ForEachLineAt(N, v, ModeAll, [&](linesp l) {
      if (linesp f = FindLine(N, {x, OtherEnd(l, v), true, true})) s += l->val * f->val;
    });
    return s;
  }
  ForEachLineAt(N, v, ModeOut, [&](linesp l) {
    if (linesp f = FindLine(N, {x, OtherEnd(l, v), true, static_cast<bool>(l->edge)}))
      s += l->val * f->val;
  });
  ForEachLineAt(N, v, ModeIn, [&](linesp l) {
    if (linesp f = FindLine(N, {x, OtherEnd(l, v), false, static_cast<bool>(l->edge)}))
      s += l->val * f->val;
  });
  return s;
}

// Inserts start[from + 2..to] into the list (start[from], start[from + 1]), scanning every
// gap with the similarities found line by line.
void ClumpByFindLine(kaz N, const Order& start, int32_t from, int32_t to, bool oneMode,
                     Order& order) {
  std::vector<int32_t> list{start[from], start[from + 1]};
  for (int32_t i = from + 2; i <= to; ++i) {
    const int32_t v = start[i];
    double best = -std::numeric_limits<double>::infinity();
    size_t bestGap = 0;
    double left = 0;
    for (size_t g = 1; g <= list.size() + 1; ++g) {
      const double right =
          g <= list.size() ? SimilarityByFindLine(N, v, list[g - 1], oneMode) : 0.0;
      if (left + right > best) {
        best = left + right;
        bestGap = g;
      }
      left = right;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(bestGap, 1) - 1), v);
  }
  std::copy(list.begin(), list.end(), order.begin() + from);
}

// 2-mode seriation on the rings, step by step as the command is defined.
SeriationResult SeriationTwoModeByRings(kaz N, const Order& start, int32_t maxRepetitions) {
  const int32_t n = N->dimen, m = N->dimen2, c = n - m;
  Order rowOrder(start.begin(), start.begin() + m + 1), colOrder(static_cast<size_t>(c) + 1);
  for (int32_t k = 1; k <= c; ++k) colOrder[k] = start[m + k] - m;
  auto sum = [&](int32_t v, const Order& weight, int32_t shift) {
    double total = 0, weighted = 0;
    ForEachLineAt(N, v, ModeAll, [&](linesp l) {
      total += l->val;
      weighted += weight[OtherEnd(l, v) - shift] * l->val;
    });
    return total == 0 ? 0.0 : weighted / total;
  };
  SeriationResult r;
  bool same = false;
  do {
    ++r.repetitions;
    std::vector<double> rowScore(static_cast<size_t>(m) + 1), colScore(static_cast<size_t>(c) + 1);
    for (int32_t i = 1; i <= m; ++i) rowScore[i] = sum(i, colOrder, m);
    const Order prevRow = rowOrder;
    SortIndexByRealDesc(rowScore, rowOrder, m);
    for (int32_t k = 1; k <= c; ++k) colScore[k] = sum(m + k, rowOrder, 0);
    const Order prevCol = colOrder;
    SortIndexByRealDesc(colScore, colOrder, c);
    same = rowOrder == prevRow && colOrder == prevCol;
  } while (!same && r.repetitions != maxRepetitions);
  r.order.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= m; ++i) r.order[i] = rowOrder[i];
  for (int32_t k = 1; k <= c; ++k) r.order[m + k] = colOrder[k] + m;
  return r;
}

Order RandomStart(std::mt19937& rng, int32_t n) {
  Order start(static_cast<size_t>(n) + 1);
  for (int32_t i = 0; i <= n; ++i) start[i] = i;
  std::shuffle(start.begin() + 1, start.end(), rng);
  return start;
}

// Random values, fractions and negatives among them, so that the order of the sums shows.
double RandomValue(std::mt19937& rng) {
  static const double kValues[] = {1, 2, 0.1, 0.7, -1.3, 3.25, 1e-3, -0.45};
  return rng() % 3 == 0 ? std::uniform_real_distribution<double>(-1, 3)(rng)
                        : kValues[rng() % std::size(kValues)];
}

// Lines drawn among few pairs, so that parallel lines are many, with loops (1-mode),
// edges and arcs both ways; some lines are deleted and others added in their slots, and
// some networks have their rings sorted by value, so that ring, pool and network order
// differ.
void AddRandomLines(kaz N, std::mt19937& rng, int32_t count, bool twoMode) {
  const int32_t n = N->dimen, m = N->dimen2;
  auto draw = [&](int32_t& u, int32_t& v) {
    if (twoMode) {
      u = 1 + static_cast<int32_t>(rng() % m);
      v = m + 1 + static_cast<int32_t>(rng() % (n - m));
      if (rng() % 2) std::swap(u, v);
    } else {
      u = 1 + static_cast<int32_t>(rng() % n);
      v = rng() % 6 == 0 ? u : 1 + static_cast<int32_t>(rng() % n);
    }
  };
  for (int32_t k = 0; k < count; ++k) {
    int32_t u = 0, v = 0;
    draw(u, v);
    const int repeats = rng() % 4 == 0 ? 3 : 1;
    for (int t = 0; t < repeats; ++t)
      AddLine(N, LineSpec{.from = u, .to = v, .value = RandomValue(rng), .edge = rng() % 2 == 0});
  }
  // Delete a few lines and add others in their slots.
  std::vector<LineMatch> gone;
  ForEachLine(N, [&](const lines* l) {
    if (rng() % 7 == 0) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      gone.push_back({t, h, static_cast<bool>(l->edge), l->nnum, l->val});
    }
  });
  for (const LineMatch& g : gone) DeleteLine(N, g);
  for (size_t k = 0; k < gone.size(); ++k) {
    int32_t u = 0, v = 0;
    draw(u, v);
    AddLine(N, LineSpec{.from = u, .to = v, .value = RandomValue(rng), .edge = rng() % 2 == 0});
  }
  if (rng() % 3 == 0) SortVertexRingsByValue(CountLines(N), static_cast<uint8_t>(1 + rng() % 2));
}

// ---------------------------------------------------------------- seriation

TEST_F(SeriationTest, OneModeSeriationRepeatsUntilTheOrderIsStable) {
  // Scores by hand. From Q = (3, 1, 2): vertex 1 has in-sum 3 (the edge, the arc from 3),
  // in-score 2 * 1 + 1 * 2 = 4, out-sum 2, out-score 2 * 1: 4/3 + 1; vertex 2 6/2 + 6/2;
  // vertex 3 3/1: (2, 3, 1). From there (1, 2, 3), which stays.
  kaz N = BuildWith(3, {{1, 2, 2, true}, {3, 1, 1}});
  struct Case {
    Order start;
    int32_t max;
    Order order;
    int32_t repetitions;
  };
  const Case cases[] = {
      {{3, 1, 2}, 10000, {1, 2, 3}, 3},
      {{3, 1, 2}, 1, {2, 3, 1}, 1},
      {{3, 1, 2}, 2, {1, 2, 3}, 2},
      {{1, 2, 3}, 10000, {1, 2, 3}, 1},  // a stable start
  };
  for (const Case& c : cases) {
    const SeriationResult r = SeriationOneMode(*N, Positions(c.start), {c.max});
    EXPECT_EQ(r.order, Positions(c.order)) << c.max;
    EXPECT_EQ(r.repetitions, c.repetitions) << c.max;
  }
}

// Orders that fall into a cycle end at once with the order maxRepetitions would have given:
// compared with one repetition after the other on random networks, for bounds within
// reach and for the largest bound, reached through the cycle the repetitions show.
TEST_F(SeriationTest, CyclingOrdersEndWithTheOrderOfTheLastRepetition) {
  std::mt19937 random(7);
  int cycling = 0;
  for (int round = 0; round < 300; ++round) {
    const int32_t n = 4 + static_cast<int32_t>(random() % 5);
    const bool twoMode = round % 2 == 1;
    const int32_t m = twoMode ? n / 2 : 0;
    CreateNetwork(CurrentNetwork, n, m);
    for (int k = 0; k < 2 * n; ++k) {
      int32_t u = 1 + static_cast<int32_t>(random() % n), v = 1 + static_cast<int32_t>(random() % n);
      if (twoMode) {
        u = 1 + static_cast<int32_t>(random() % m);
        v = m + 1 + static_cast<int32_t>(random() % (n - m));
      }
      const double value = static_cast<double>(random() % 7) - 2;
      AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value, .edge = twoMode});
    }
    Order start(static_cast<size_t>(n) + 1);
    std::iota(start.begin(), start.end(), 0);
    std::shuffle(start.begin() + 1, start.end(), random);
    auto run = [&](const Order& from, int32_t max) {
      return twoMode ? SeriationTwoMode(*CurrentNetwork, from, {max})
                     : SeriationOneMode(*CurrentNetwork, from, {max});
    };
    // One repetition at a time, until an order repeats.
    std::vector<Order> seen = {start};
    int32_t firstSeen = -1;
    while (firstSeen < 0 && seen.size() < 400) {
      const Order next = run(seen.back(), 1).order;
      for (size_t k = 0; k < seen.size() && firstSeen < 0; ++k)
        if (std::equal(next.begin() + 1, next.end(), seen[k].begin() + 1))
          firstSeen = static_cast<int32_t>(k);
      seen.push_back(next);
    }
    ASSERT_GE(firstSeen, 0);
    const auto last = static_cast<int32_t>(seen.size()) - 1;
    const int32_t length = last - firstSeen;
    auto orderAfter = [&](int32_t max) {
      return max <= last ? seen[static_cast<size_t>(max)]
                         : seen[static_cast<size_t>(firstSeen + (max - firstSeen) % length)];
    };
    for (const int32_t max : {1, 2, 5, 17, 64, 999999999}) {
      const SeriationResult r = run(start, max);
      const Order expected = orderAfter(max);
      EXPECT_TRUE(std::equal(r.order.begin() + 1, r.order.end(), expected.begin() + 1))
          << round << " " << max;
      const int32_t stable = length == 1 ? firstSeen + 1 : max;  // a fixed point stops early
      EXPECT_EQ(r.repetitions, std::min(max, stable)) << round << " " << max;
    }
    if (length > 1) ++cycling;
  }
  EXPECT_GT(cycling, 0);
}

TEST_F(SeriationTest, TwoModeSeriationWeighsByTheOtherModesOrder) {
  // Rows 1, 2; columns 3, 4, 5. From the identity the rows score 1.5 and 2.5, so (2, 1);
  // the columns then 2, 1.5 and 1, so they stay, and a second repetition changes nothing.
  kaz N = BuildTwoMode(5, 2, {{1, 3, 1, true}, {1, 4, 1, true}, {2, 4, 1, true}, {2, 5, 1, true}});
  SeriationResult r = SeriationTwoMode(*N, Positions({1, 2, 3, 4, 5}), {});
  EXPECT_EQ(r.order, Positions({2, 1, 3, 4, 5}));
  EXPECT_EQ(r.repetitions, 2);
  r = SeriationTwoMode(*N, Positions({2, 1, 3, 4, 5}), {});
  EXPECT_EQ(r.repetitions, 1);
  r = SeriationTwoMode(*N, Positions({1, 2, 3, 4, 5}), {1});
  EXPECT_EQ(r.repetitions, 1);

  // The same orders and repetitions as the definition walked on the rings, on random
  // 2-mode networks with parallel lines, arcs both ways and reordered rings.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 4 + static_cast<int32_t>(rng() % 20);
    const int32_t m = 1 + static_cast<int32_t>(rng() % (n - 1));
    CreateNetwork(CurrentNetwork, n, m);
    kaz R = CurrentNetwork;
    AddRandomLines(R, rng, 2 * n, true);
    const Order start = RandomStart(rng, n);
    const int32_t max = seed % 4 == 0 ? 2 : 300;
    const SeriationResult fast = SeriationTwoMode(*R, start, {max});
    const SeriationResult rings = SeriationTwoModeByRings(R, start, max);
    EXPECT_EQ(fast.order, rings.order) << seed;
    EXPECT_EQ(fast.repetitions, rings.repetitions) << seed;
    EXPECT_TRUE(IsPermutation(fast.order, n)) << seed;
  }
}

// ---------------------------------------------------------------- clumping

TEST_F(SeriationTest, ClumpingWithoutSimilaritiesPutsEveryVertexInFront) {
  kaz N = BuildWith(5, {{1, 2}});  // no two vertices share a neighbour
  EXPECT_EQ(ClumpingOneMode(*N, Positions({2, 4, 1, 5, 3})), Positions({3, 5, 1, 2, 4}));
  // Many vertices into the same place, at the front and behind the first element.
  const int32_t n = 400;
  Order start(static_cast<size_t>(n) + 1), none(static_cast<size_t>(n) + 1);
  for (int32_t i = 1; i <= n; ++i) start[i] = i;
  kaz Empty = Build(n);
  for (int32_t i = 1; i <= n - 2; ++i) none[i] = n + 1 - i;
  none[n - 1] = 1;
  none[n] = 2;
  EXPECT_EQ(ClumpingOneMode(*Empty, start), none);
  // A star: every leaf is as similar to every other (through the hub, 1), so each goes
  // to the second gap; the hub, similar to no leaf, to the front.
  kaz Star = Build(n);
  for (int32_t v = 2; v <= n; ++v) Add(Star, {1, v, 1, true});
  for (int32_t i = 1; i < n; ++i) start[i] = i + 1;
  start[n] = 1;
  Order star{0, 1, 2};
  for (int32_t v = n; v >= 3; --v) star.push_back(v);
  EXPECT_EQ(ClumpingOneMode(*Star, start), star);
  // Too few vertices to start a list: the start.
  kaz One = Build(1);
  EXPECT_EQ(ClumpingOneMode(*One, Positions({1})), Positions({1}));
  kaz Row = BuildTwoMode(4, 1, {{1, 2, 1, true}, {1, 3, 1, true}});
  EXPECT_EQ(ClumpingTwoMode(*Row, Positions({1, 4, 3, 2})), Positions({1, 4, 3, 2}));
}

TEST_F(SeriationTest, TwoModeClumpingCountsOnlyEdges) {
  // Rows 1, 2, 3; columns 4, 5, 6. Row 2 shares column 4 with row 1: joined by edges it
  // goes between 3 and 1; by arcs, either way, it is similar to nothing and goes in front.
  struct Case {
    std::initializer_list<L> lines;
    Order order;
  };
  const Case cases[] = {
      {{{1, 4, 1, true}, {2, 4, 1, true}}, {3, 2, 1, 6, 4, 5}},
      {{{1, 4, 1}, {2, 4, 1}}, {2, 3, 1, 6, 4, 5}},
      {{{4, 1, 1}, {4, 2, 1}}, {2, 3, 1, 6, 4, 5}},
      {{{1, 4, 1}, {2, 4, 1, true}}, {2, 3, 1, 6, 4, 5}},
  };
  for (const Case& c : cases) {
    kaz N = BuildTwoMode(6, 3, c.lines);
    EXPECT_EQ(ClumpingTwoMode(*N, Positions({3, 1, 2, 4, 5, 6})), Positions(c.order));
  }
}

TEST_F(SeriationTest, ClumpingTakesTheValueOfTheLineFindLineReturns) {
  // Rows 1, 2, 3; columns 4, 5. Two edges join row 1 and column 4; the newer is first in
  // the ring of 1, the older in the ring of 4 (where the edge 3-4 is newer still). Row 3
  // is similar to row 1 by the value of the line found from 1: negative, it goes last;
  // positive, first.
  struct Case {
    double older, newer;
    Order order;
  };
  const Case cases[] = {{10, -100, {1, 2, 3, 4, 5}}, {-100, 10, {3, 1, 2, 4, 5}}};
  for (const Case& c : cases) {
    kaz N = BuildTwoMode(5, 3, {{1, 4, c.older, true}, {1, 4, c.newer, true}, {3, 4, 1, true}});
    EXPECT_EQ(ClumpingTwoMode(*N, Positions({1, 2, 3, 4, 5})), Positions(c.order));
  }
}

TEST_F(SeriationTest, ClumpingEqualsTheGapScanWithFindLine) {
  for (uint32_t seed = 1; seed <= 90; ++seed) {
    std::mt19937 rng(seed);
    const bool twoMode = seed % 2 == 0;
    // A few larger ones, where many vertices go to one place.
    const int32_t n = seed > 80 ? 150 : 4 + static_cast<int32_t>(rng() % 24);
    const int32_t m = twoMode ? 1 + static_cast<int32_t>(rng() % (n - 1)) : 0;
    CreateNetwork(CurrentNetwork, n, m);
    kaz N = CurrentNetwork;
    AddRandomLines(N, rng, 2 * n + static_cast<int32_t>(rng() % (2 * n)), twoMode);
    const Order start = RandomStart(rng, n);
    Order literal = start;
    if (!twoMode) {
      ClumpByFindLine(N, start, 1, n, true, literal);
      EXPECT_EQ(ClumpingOneMode(*N, start), literal) << seed;
    } else {
      if (m >= 2 && n - m >= 2) {
        ClumpByFindLine(N, start, 1, m, false, literal);
        ClumpByFindLine(N, start, m + 1, n, false, literal);
      }
      EXPECT_EQ(ClumpingTwoMode(*N, start), literal) << seed;
    }
  }
}

// ---------------------------------------------------------------- commands

TEST_F(SeriationTest, CommandsLabelReportAndLog) {
  struct Case {
    const char* item;
    const char* answer;  // the repetitions asked, "" for none
    const char* report;  // the title of the block
    const char* label;
    const char* log;
  };
  const Case oneMode[] = {
      {"Mode1", "2", "1-Mode Seriation", "2. 1-Mode Seriation of N1 starting with P1 (3)",
       "P 2 SERIAT1M 1 1 [2] (3)"},
      {"N1Mode1", "", "1-Mode Clumping", "2. 1-Mode Clumping of N1 starting with P1 (3)",
       "P 2 CLUMPING1M 1 1 (3)"},
  };
  const Case twoMode[] = {
      {"N2Mode3", "10000", "2-Mode Seriation", "2. 2-Mode Seriation of N1 starting with P1 (5)",
       "P 2 SERIAT2M 1 1 [10000] (5)"},
      {"N2Mode2", "", "2-Mode Clumping", "2. 2-Mode Clumping of N1 starting with P1 (5)",
       "P 2 CLUMPING2M 1 1 (5)"},
  };
  for (bool two : {false, true}) {
    for (const Case& c : two ? std::span<const Case>(twoMode) : std::span<const Case>(oneMode)) {
      SCOPED_TRACE(c.item);
      Fresh();
      if (two)
        BuildTwoMode(5, 2, {{1, 3, 1, true}, {1, 4, 1, true}, {2, 4, 1, true}, {2, 5, 1, true}});
      else
        BuildWith(3, {{1, 2, 2, true}, {3, 1, 1}});
      Permutation(two ? std::vector<int32_t>{1, 2, 3, 4, 5} : std::vector<int32_t>{3, 1, 2});
      if (*c.answer) ui.Answer(c.answer);
      ASSERT_TRUE(RunMenu(c.item)) << testing::PrintToString(ui.warnings);
      EXPECT_EQ(CurrentPermutation->vsebina, c.label);
      EXPECT_EQ(LastLogLine(), c.log);
      EXPECT_TRUE(Reported(c.report)) << testing::PrintToString(ui.reportLines);
      if (*c.answer) {
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0], std::string(c.report) + " | Maximum number of repetitions");
      }
      EXPECT_FALSE(Report().commandRunning);
      const Order made = Values(CurrentPermutation);

      // The log line replays to the same permutation.
      DisposePartition(PermutationList, CurrentPermutation, "permutation ", DisposeReport::No,
                       GiveBack::Yes);
      ASSERT_TRUE(Replay(SeriationCommands(), c.log));
      EXPECT_EQ(Values(CurrentPermutation), made);
      EXPECT_EQ(CurrentPermutation->vsebina, c.label);
    }
  }
  // The repetitions of the first network's seriation: 2 as asked.
  Fresh();
  BuildWith(3, {{1, 2, 2, true}, {3, 1, 1}});
  Permutation({3, 1, 2});
  ASSERT_TRUE(Seriation1Mode(10000));
  EXPECT_TRUE(Reported("Number of repetitions: 3"));
  EXPECT_EQ(Values(CurrentPermutation), (Order{1, 2, 3}));
}

TEST_F(SeriationTest, CommandsRefuseWhatDoesNotFit) {
  const char* const items[] = {"Mode1", "N2Mode3", "N1Mode1", "N2Mode2"};
  const char* const keywords[] = {"SERIAT1M [5]", "SERIAT2M [5]", "CLUMPING1M", "CLUMPING2M"};
  // The line of command k on N1 and permutation p.
  auto line = [&](int k, int p) {
    std::string key = keywords[k], args;
    if (const size_t blank = key.find(' '); blank != std::string::npos) {
      args = key.substr(blank);
      key.resize(blank);
    }
    return "P 3 " + key + " 1 " + IntStr(p) + args + " (5)";
  };
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(items[k]);
    const bool two = k % 2 == 1;
    const std::string needed = two ? "2-Mode Network and initial Permutation needed."
                                   : "Network and initial Permutation needed.";
    Fresh();
    BuildTwoMode(5, 2, {{1, 3, 1, true}});
    // Not a permutation: refused before anything is asked, in the menu and in replay.
    Permutation({1, 1, 3, 4, 5});
    EXPECT_FALSE(RunMenu(items[k]));
    EXPECT_TRUE(ui.questions.empty());
    // Only the 2-mode commands end a replayed run when they make nothing.
    EXPECT_EQ(Replay(SeriationCommands(), line(k, 1)), !two);
    // Of another size.
    Permutation({1, 2, 3, 4});
    EXPECT_EQ(Replay(SeriationCommands(), line(k, 2)), !two);
    EXPECT_EQ(ui.warnings, (std::vector<std::string>{"This is not a valid Permutation.",
                                                     "This is not a valid Permutation.",
                                                     needed}));
    EXPECT_EQ(ListLength(PermutationList), 2);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_FALSE(Report().commandRunning);
  }

  // Maximum repetitions below 1 in a replayed line.
  Fresh();
  BuildWith(2, {{1, 2}});
  Permutation({1, 2});
  EXPECT_TRUE(Replay(SeriationCommands(), "P 2 SERIAT1M 1 1 [0] (2)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Maximum number of repetitions must be at least 1.\n"
                                                  "Error in line: P 2 SERIAT1M 1 1 [0] (2)"});
  EXPECT_EQ(ListLength(PermutationList), 1);
}

TEST_F(SeriationTest, TwoModeCommandsOnAOneModeNetwork) {
  BuildWith(3, {{1, 2}, {2, 3}});
  Permutation({1, 2, 3});
  // The menu asks the repetitions, then says why nothing was made.
  ui.Answer("10000");
  EXPECT_FALSE(RunMenu("N2Mode3"));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_FALSE(RunMenu("N2Mode2"));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Selected network is not a 2-Mode network.",
                                                   "Selected network is not a 2-Mode network."}));
  // Replay returns the worker's false, silently.
  ui.Clear();
  EXPECT_FALSE(Replay(SeriationCommands(), "P 2 SERIAT2M 1 1 [10] (3)"));
  EXPECT_FALSE(Replay(SeriationCommands(), "P 2 CLUMPING2M 1 1 (3)"));
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_EQ(ListLength(PermutationList), 1);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FALSE(Report().commandRunning);
  // The 1-mode commands run on it.
  EXPECT_TRUE(Clumping1Mode());
  EXPECT_EQ(LastLogLine(), "P 2 CLUMPING1M 1 1 (3)");
}

TEST_F(SeriationTest, ClumpingTooSmallCopiesTheStart) {
  BuildTwoMode(3, 1, {{1, 2, 1, true}, {1, 3, 1, true}});
  Permutation({1, 3, 2});
  ASSERT_TRUE(Clumping2Mode());
  EXPECT_EQ(Values(CurrentPermutation), (Order{1, 3, 2}));
  EXPECT_EQ(CurrentPermutation->vsebina, "2. 2-Mode Clumping of N1 starting with P1 (3)");
  EXPECT_EQ(LastLogLine(), "P 2 CLUMPING2M 1 1 (3)");
  Build(1);
  Permutation({1});
  ASSERT_TRUE(Clumping1Mode());
  EXPECT_EQ(Values(CurrentPermutation), (Order{1}));
  EXPECT_EQ(CurrentPermutation->vsebina, "4. 1-Mode Clumping of N2 starting with P3 (1)");
}

}  // namespace
}  // namespace omrex
