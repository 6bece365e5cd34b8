#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/commands/network_reports.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/line_order.h"
#include "netops/line_order_commands.h"
#include "support/address_sanitizer.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class LineOrderTest : public test::OmrexTest {
 protected:
  void Build(int32_t n, int32_t number = 1) {
    while (NextNetworkNumber < number) CreateNetwork(CurrentNetwork, 1, 0);
    CreateNetwork(CurrentNetwork, n, 0);
  }
  static linesp Line(int32_t from, int32_t to, double value = 1, int32_t relation = 1,
                     bool edge = false) {
    return AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .relation = relation,
                                            .value = value, .edge = edge});
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  // The ring of v from its oldest position.
  static std::vector<linesp> Ring(const net1* N, int32_t v) {
    std::vector<linesp> out;
    linesp newest = N->vl[v];
    if (!newest) return out;
    linesp p = LinkAt(newest, v);
    while (true) {
      out.push_back(p);
      if (p == newest) break;
      p = LinkAt(p, v);
      const auto most = static_cast<size_t>(CountLines(N));
      EXPECT_LE(out.size(), most) << "ring of " << v << " does not close";
      if (out.size() > most) break;
    }
    return out;
  }
  static std::vector<linesp> NetworkRing(const net1* N) {
    std::vector<linesp> out;
    ForEachLine(N, [&](linesp p) { out.push_back(p); });
    return out;
  }
  static std::vector<double> Values(const std::vector<linesp>& ls) {
    std::vector<double> out;
    for (linesp p : ls) out.push_back(p->val);
    return out;
  }
  std::vector<std::vector<linesp>> AllRings(const net1* N) const {
    std::vector<std::vector<linesp>> out;
    for (int32_t v = 1; v <= N->dimen; ++v) out.push_back(Ring(N, v));
    return out;
  }
  int CountReportLines(const std::string& part) const {
    return static_cast<int>(std::count_if(ui.reportLines.begin(), ui.reportLines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

// The rings as the insertion into sorted lists gives them: every line, in network-ring
// order, goes before the first line of the list of each of its ends (once for a loop) whose
// key (other end, relation) is greater than or equal to its own.
std::vector<std::vector<linesp>> ReferenceRings(const net1* N) {
  std::vector<std::vector<linesp>> lists(static_cast<size_t>(N->dimen));
  auto insert = [](std::vector<linesp>& list, linesp l, int32_t v) {
    auto key = [v](const lines* x) { return std::pair(OtherEnd(x, v), x->nnum); };
    auto at = std::find_if(list.begin(), list.end(), [&](linesp x) { return key(x) >= key(l); });
    list.insert(at, l);
  };
  ForEachLine(N, [&](linesp l) {
    insert(lists[static_cast<size_t>(l->i) - 1], l, l->i);
    if (l->j != l->i) insert(lists[static_cast<size_t>(l->j) - 1], l, l->j);
  });
  return lists;
}

TEST_F(LineOrderTest, NeighboursAroundVerticesByOtherEndThenRelation) {
  Build(9);
  linesp to9 = Line(5, 9);
  linesp to2r2 = Line(2, 5, 1, 2);
  linesp to2r1 = Line(5, 2, 1, 1, true);
  linesp to7 = Line(7, 5);
  ASSERT_TRUE(SortLinesAroundVertices(false, true, true));
  EXPECT_EQ(Ring(CurrentNetwork, 5), (std::vector<linesp>{to2r1, to2r2, to7, to9}));
  // The network ring is not touched.
  EXPECT_EQ(NetworkRing(CurrentNetwork), (std::vector<linesp>{to9, to2r2, to2r1, to7}));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Sorted lines in N1 (9)");
  EXPECT_EQ(LastLogLine(), "N 1 SORTLINE 1 (9)");
  EXPECT_EQ(CountReportLines(" Sorting lines........ 100.00% finished. Time spent: "), 1);
}

TEST_F(LineOrderTest, EqualKeysStandInReverseRingOrderAndLoopsTakeOnePlace) {
  Build(5);
  linesp a = Line(5, 2);
  linesp loop = Line(5, 5);
  linesp b = Line(5, 2);
  linesp edgeLoop = Line(5, 5, 1, 1, true);
  ASSERT_TRUE(SortLinesAroundVertices(false, false, false));
  EXPECT_EQ(Ring(CurrentNetwork, 5), (std::vector<linesp>{b, a, edgeLoop, loop}));
  EXPECT_EQ(Ring(CurrentNetwork, 2), (std::vector<linesp>{b, a}));
}

TEST_F(LineOrderTest, AgreesWithInsertionIntoSortedLists) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    const int32_t n = 1 + static_cast<int32_t>(rng() % 12);
    Build(n);
    const int m = static_cast<int>(rng() % 80);
    for (int k = 0; k < m; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      Line(u, v, k, 1 + static_cast<int32_t>(rng() % 3), rng() % 3 == 0);
    }
    // Rings that no longer follow the network ring.
    if (round % 2) SortVertexRingsByValue(0, 2);
    const std::vector<std::vector<linesp>> expected = ReferenceRings(CurrentNetwork);
    const std::vector<linesp> ring = NetworkRing(CurrentNetwork);
    ASSERT_TRUE(SortLinesAroundVertices(false, false, false));
    EXPECT_EQ(AllRings(CurrentNetwork), expected) << "round " << round;
    EXPECT_EQ(NetworkRing(CurrentNetwork), ring);
  }
}

// Networks large enough to be sorted on several threads and in several blocks of vertices,
// with a hub (long buckets), many lines between a few pairs (ties) and loops, in one
// relation or several, with the network ring in the order of the records or not: the rings
// are those of a stable comparison sort of each vertex's lines, newest first, by (other
// end, relation); the lists of leaving lines and the rows the products read follow them.
TEST_F(LineOrderTest, LargeSortsAgreeWithAComparisonSortOfEachRing) {
  enum Disorder { kNone, kVertexRingsAndGaps, kNetworkRing };
  struct Case {
    int32_t n;
    int m;
    int relations;
    Disorder disorder;
  };
  for (const Case c : {Case{9000, 120000, 1, kNone}, Case{9000, 120000, 3, kVertexRingsAndGaps},
                       Case{300, 40000, 1, kNetworkRing}, Case{5000, 70000, 2, kNetworkRing},
                       Case{5000, 70000, 1, kVertexRingsAndGaps}}) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.m << " " << c.relations << " " << c.disorder);
    std::mt19937 rng(static_cast<unsigned>(c.n + c.relations));
    Build(c.n);
    auto vertex = [&] { return 1 + static_cast<int32_t>(rng() % static_cast<unsigned>(c.n)); };
    for (int k = 0; k < c.m; ++k) {
      int32_t u = vertex(), v = vertex();
      switch (rng() % 8) {
        case 0: u = 7; break;                            // the hub
        case 1: u = 1 + static_cast<int32_t>(rng() % 4);  // few pairs, many lines each
                v = 1 + static_cast<int32_t>(rng() % 4); break;
        case 2: v = u; break;                            // a loop
        default: break;
      }
      Line(u, v, k, 1 + static_cast<int32_t>(rng() % static_cast<unsigned>(c.relations)), rng() % 3 == 0);
    }
    if (c.disorder == kVertexRingsAndGaps) {
      SortVertexRingsByValue(0, 2);
      int k = 0;
      ForEachLine(CurrentNetwork, [&](linesp p) { p->k = ++k % 97 == 0 ? 0 : 1; });
      PurgeMarkedLines(CurrentNetwork, 1);
    } else if (c.disorder == kNetworkRing) {
      std::vector<linesp> shuffled = NetworkRing(CurrentNetwork);
      std::shuffle(shuffled.begin(), shuffled.end(), rng);
      RelinkNetworkRing(*CurrentNetwork, shuffled);
    }
    const std::vector<linesp> ring = NetworkRing(CurrentNetwork);
    std::vector<std::vector<linesp>> expected(static_cast<size_t>(c.n));
    for (auto l = ring.rbegin(); l != ring.rend(); ++l) {
      expected[static_cast<size_t>((*l)->i) - 1].push_back(*l);
      if ((*l)->j != (*l)->i) expected[static_cast<size_t>((*l)->j) - 1].push_back(*l);
    }
    for (int32_t v = 1; v <= c.n; ++v)
      std::stable_sort(expected[static_cast<size_t>(v) - 1].begin(), expected[static_cast<size_t>(v) - 1].end(),
                       [v](const lines* x, const lines* y) {
                         return std::pair(OtherEnd(x, v), x->nnum) < std::pair(OtherEnd(y, v), y->nnum);
                       });
    // A sort refused before it changes anything leaves every ring as it was.
    const std::vector<std::vector<linesp>> unsorted = AllRings(CurrentNetwork);
    LeavingLineLists leaving;
    SparseRows rows;
    EXPECT_FALSE(SortRingsByNeighbour(*CurrentNetwork, {}, &leaving, &rows, 8, [] { return false; }));
    EXPECT_EQ(AllRings(CurrentNetwork), unsorted);
    EXPECT_EQ(rows.entries(), 0);
    EXPECT_TRUE(SortRingsByNeighbour(*CurrentNetwork, {}, &leaving, &rows, 8, [] { return true; }));
    ASSERT_EQ(AllRings(CurrentNetwork), expected);
    EXPECT_EQ(NetworkRing(CurrentNetwork), ring);
    // Arcs at their tail and edges at their smaller end, once each; for the products edges
    // at both ends, with their values.
    ASSERT_EQ(leaving.start.size(), static_cast<size_t>(c.n) + 2);
    ASSERT_EQ(rows.start.size(), static_cast<size_t>(c.n) + 2);
    EXPECT_EQ(rows.rows, c.n);
    EXPECT_EQ(rows.columns, c.n);
    for (int32_t v = 1; v <= c.n; ++v) {
      std::vector<linesp> leaves;
      std::vector<std::pair<int32_t, double>> row;
      for (linesp l : expected[static_cast<size_t>(v) - 1]) {
        const int32_t tail = l->edge || l->smer ? l->i : l->j;
        if (tail == v) leaves.push_back(l);
        if (tail == v || l->edge) row.emplace_back(OtherEnd(l, v), l->val);
      }
      const std::span<const linesp> got = leaving.at(v);
      EXPECT_EQ(std::vector<linesp>(got.begin(), got.end()), leaves) << "vertex " << v;
      std::vector<std::pair<int32_t, double>> gotRow;
      for (int64_t k = rows.start[static_cast<size_t>(v)]; k < rows.start[static_cast<size_t>(v) + 1]; ++k)
        gotRow.emplace_back(rows.column[static_cast<size_t>(k)], rows.value[static_cast<size_t>(k)]);
      EXPECT_EQ(gotRow, row) << "vertex " << v;
    }
    // Sorting again changes nothing, and the rows come out the same without leaving lists.
    SparseRows rowsAlone;
    SortRingsByNeighbour(*CurrentNetwork, {}, nullptr, &rowsAlone);
    EXPECT_EQ(AllRings(CurrentNetwork), expected);
    EXPECT_EQ(rowsAlone.start, rows.start);
    EXPECT_EQ(rowsAlone.column, rows.column);
    EXPECT_EQ(rowsAlone.value, rows.value);
  }
}

// What a sort takes while it runs is given back when it ends, also the room for sorting a
// hub's long bucket: the thread that sorted it (an executor's helper lives as long as the
// program) keeps nothing.
TEST_F(LineOrderTest, ASortKeepsNoMemoryOnTheThreadThatRanIt) {
#ifndef OMREX_TEST_ASAN
  GTEST_SKIP() << "the allocator's count is read from AddressSanitizer";
#else
  constexpr int32_t kLeaves = 40000;  // lines at the hub, in one relation: sorted by digits
  Build(kLeaves + 1);
  for (int32_t v = 2; v <= kLeaves + 1; ++v) Line(1 + (v * 7919) % kLeaves, 1);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    size_t before = 0, after = 0;
    std::thread([&] {
      before = __sanitizer_get_current_allocated_bytes();
      EXPECT_TRUE(SortRingsByNeighbour(*CurrentNetwork, {}, nullptr, nullptr, threads));
      after = __sanitizer_get_current_allocated_bytes();
    }).join();
    EXPECT_LT(after, before + 16 * size_t{kLeaves} / 4) << "kept " << after - before << " bytes";
  }
#endif
}

TEST_F(LineOrderTest, SilentSortWritesNoLabelAndNoLogLine) {
  Build(3, 2);
  Line(1, 3);
  Line(1, 2);
  CurrentNetwork->vsebina = "kept";
  const std::string before = LastLogLine();
  ASSERT_TRUE(SortLinesAroundVertices(false, false, false));
  EXPECT_EQ(CurrentNetwork->vsebina, "kept");
  EXPECT_EQ(LastLogLine(), before);
  EXPECT_EQ(CountReportLines("% finished. Time spent: "), 1);
}

TEST_F(LineOrderTest, SortingACopyLeavesTheSourceRings) {
  Build(4, 3);
  Line(1, 4);
  Line(1, 2);
  Line(3, 1);
  kaz source = CurrentNetwork;
  const auto before = AllRings(source);
  ASSERT_TRUE(SortLinesAroundVertices(true, true, true));
  EXPECT_NE(CurrentNetwork, source);
  EXPECT_EQ(CurrentNetwork->vsebina, "4. Sorted lines in N3 (4)");
  EXPECT_EQ(LastLogLine(), "N 4 SORTLINE 3 (4)");
  EXPECT_EQ(AllRings(source), before);
  EXPECT_EQ(Values(Ring(CurrentNetwork, 1)), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(OtherEnd(Ring(CurrentNetwork, 1)[0], 1), 2);
}

TEST_F(LineOrderTest, LineValuesSortTheNetworkRingOnly) {
  struct Case {
    uint8_t order;
    bool copy;
    std::vector<double> ring;
    const char* label;
    const char* log;
  };
  const Case cases[] = {
      {1, false, {1, 2, 3}, "1. Sorted lines [Asc Val] in N1 (3)", "N 1 SORTLINEASC 1 (3)"},
      {2, false, {3, 2, 1}, "1. Sorted lines [Desc Val] in N1 (3)", "N 1 SORTLINEDESC 1 (3)"},
      {1, true, {1, 2, 3}, "2. Sorted lines [Asc Val] in N1 (3)", "N 2 SORTLINEASC 1 (3)"},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    Build(3);
    Line(1, 2, 3);
    Line(2, 3, 1);
    Line(1, 3, 2);
    kaz source = CurrentNetwork;
    const auto sourceRing = Values(NetworkRing(source));
    ASSERT_TRUE(SortLinesByValue(c.copy, c.order));
    EXPECT_EQ(Values(NetworkRing(CurrentNetwork)), c.ring);
    EXPECT_EQ(Values(Ring(CurrentNetwork, 1)), (std::vector<double>{3, 2}));  // rings unchanged
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
    if (c.copy) {
      EXPECT_EQ(Values(NetworkRing(source)), sourceRing);
    }
  }
}

TEST_F(LineOrderTest, LineValuesAroundVertices) {
  Build(3);
  Line(1, 2, 3);
  Line(1, 3, 1);
  Line(2, 1, 2);
  Line(3, 1, 1);
  ASSERT_TRUE(SortLinesAroundVerticesByValue(false, 1));
  EXPECT_EQ(Values(Ring(CurrentNetwork, 1)), (std::vector<double>{1, 1, 2, 3}));
  // Equal values in the reverse of their network-ring order.
  EXPECT_EQ(OtherEnd(Ring(CurrentNetwork, 1)[0], 1), 3);
  EXPECT_FALSE(Ring(CurrentNetwork, 1)[0]->smer);
  EXPECT_EQ(CurrentNetwork->vsebina,
            "1. Sorting Lines around Vertices in Ascending Order according to Line Values in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 1 SORTLINEVALVERTEXASC 1 (3)");
  ASSERT_TRUE(SortLinesAroundVerticesByValue(true, 2));
  EXPECT_EQ(Values(Ring(CurrentNetwork, 1)), (std::vector<double>{3, 2, 1, 1}));
  EXPECT_EQ(CurrentNetwork->vsebina,
            "2. Sorting Lines around Vertices in Descending Order according to Line Values in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 SORTLINEVALVERTEXDESC 1 (3)");
}

TEST_F(LineOrderTest, ValueSortsOfANetworkWithoutLinesDoNothing) {
  Build(4);
  const std::string before = LastLogLine();
  for (uint8_t order : {1, 2}) {
    EXPECT_TRUE(SortLinesByValue(true, order));
    EXPECT_TRUE(SortLinesAroundVerticesByValue(true, order));
  }
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(NextNetworkNumber, 2);
  EXPECT_EQ(LastLogLine(), before);
  // Neighbours around vertices is a command of the frame on any network.
  EXPECT_TRUE(SortLinesAroundVertices(false, true, true));
  EXPECT_EQ(LastLogLine(), "N 1 SORTLINE 1 (4)");
}

}  // namespace
}  // namespace omrex
