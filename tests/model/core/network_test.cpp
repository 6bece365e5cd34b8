#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/commands/network_reports.h"
#include "model/files/object_disposal.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "support/alloc_limit.h"
#include "support/fixture.h"
#include "support/line_slot_passes_guard.h"

namespace omrex {
namespace {

using test::OmrexTest;

class NetworkTest : public OmrexTest {
 protected:
  // Values of the lines at v as the iterator pair visits them.
  static std::vector<double> RingValues(kaz N, int32_t v, uint8_t mode, bool inOrder = false) {
    std::vector<double> out;
    linesp start = N->vl[v];
    if (inOrder) {
      for (linesp p = FirstLineAtInOrder(start, v, mode); p; p = NextLineAtInOrder(start, p, v, mode))
        out.push_back(p->val);
    } else {
      for (linesp p = FirstLineAt(start, v, mode); p; p = NextLineAt(start, p, v, mode))
        out.push_back(p->val);
    }
    return out;
  }
  static std::vector<double> NetworkRing(kaz N) {
    std::vector<double> out;
    ForEachLine(N, [&](linesp p) { out.push_back(p->val); });
    return out;
  }
  static linesp Arc(kaz N, int32_t from, int32_t to, double value, int32_t relation = 1) {
    return AddLine(N, LineSpec{.from = from, .to = to, .relation = relation, .value = value});
  }
  static linesp Edge(kaz N, int32_t from, int32_t to, double value) {
    return AddLine(N, LineSpec{.from = from, .to = to, .value = value, .edge = true});
  }
};

TEST_F(NetworkTest, RingsVisitNewestThenOldestOnwards) {
  CreateNetwork(CurrentNetwork, 4, 0);
  kaz N = CurrentNetwork;
  Arc(N, 1, 2, 1);
  Arc(N, 3, 1, 2);
  Edge(N, 1, 4, 3);
  EXPECT_EQ(RingValues(N, 1, ModeAll), (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(RingValues(N, 1, ModeAll, true), (std::vector<double>{1, 2, 3}));
  // Out of 1: the arc to 2 and the edge; into 1: the arc from 3 and the edge.
  EXPECT_EQ(RingValues(N, 1, ModeOut), (std::vector<double>{3, 1}));
  EXPECT_EQ(RingValues(N, 1, ModeIn), (std::vector<double>{3, 2}));
  EXPECT_EQ(RingValues(N, 1, ModeIn, true), (std::vector<double>{2, 3}));
  EXPECT_EQ(NetworkRing(N), (std::vector<double>{1, 2, 3}));
  // The arc from 3 to 1 is stored with i < j and its direction in smer.
  linesp a = FindLine(N, LineKey{.u = 3, .v = 1, .forward = true});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->i, 1);
  EXPECT_EQ(a->j, 3);
  EXPECT_FALSE(a->smer);
  EXPECT_EQ(FindLine(N, LineKey{.u = 1, .v = 3, .forward = true}), nullptr);
  EXPECT_EQ(FindLine(N, LineKey{.u = 1, .v = 3, .forward = false}), a);
}

TEST_F(NetworkTest, LoopsOccurOnceAndMatchBothDirections) {
  CreateNetwork(CurrentNetwork, 2, 0);
  kaz N = CurrentNetwork;
  Arc(N, 1, 1, 5);
  Arc(N, 1, 2, 6);
  Arc(N, 1, 1, 7);
  EXPECT_EQ(RingValues(N, 1, ModeAll, true), (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(RingValues(N, 1, ModeIn, true), (std::vector<double>{5, 7}));
  EXPECT_EQ(RingValues(N, 1, ModeOut, true), (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(RingValues(N, 2, ModeAll), (std::vector<double>{6}));
  linesp loop = FindLine(N, LineKey{.u = 1, .v = 1});
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->nexti, loop->nextj);
  EXPECT_EQ(loop->val, 7);  // the newer one first
}

TEST_F(NetworkTest, PurgeKeepsOrderAndResetsMarks) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kaz N = CurrentNetwork;
  std::vector<linesp> ls;
  for (int t = 1; t <= 5; ++t) ls.push_back(Arc(N, 1, 1 + t % 3, t));
  ls[1]->k = 0;
  ls[4]->k = 0;  // the newest at vertex 1 goes
  PurgeMarkedLines(N, 1);
  EXPECT_EQ(NetworkRing(N), (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(RingValues(N, 1, ModeAll, true), (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(N->vl[1]->val, 4);
  EXPECT_EQ(N->l->val, 4);
  ForEachLine(N, [](linesp p) { EXPECT_EQ(p->k, 1); });
  // Purging everything leaves empty rings.
  ForEachLine(N, [](linesp p) { p->k = 0; });
  PurgeMarkedLines(N, 1);
  EXPECT_EQ(N->l, nullptr);
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(N->vl[v], nullptr);
}

TEST_F(NetworkTest, LabelPoolSharesOnlyWhenSearching) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kaz N = CurrentNetwork;
  linesp a = AddLine(N, LineSpec{.from = 1, .to = 2, .mark = 1, .labelText = "x"});
  linesp b = AddLine(N, LineSpec{.from = 2, .to = 3, .mark = 1, .labelText = "x"});
  EXPECT_EQ(a->opis, b->opis);
  linesp c = AddLine(N, LineSpec{.from = 1, .to = 3, .mark = -1, .labelText = "y"});
  linesp d = AddLine(N, LineSpec{.from = 1, .to = 3, .mark = -1, .labelText = "y"});
  EXPECT_NE(c->opis, d->opis);
  EXPECT_EQ(c->k, 1);
  EXPECT_EQ(d->k, 1);
  // A later search finds the newest entry of the text, also one made without searching.
  linesp e = AddLine(N, LineSpec{.from = 1, .to = 2, .mark = 1, .labelText = "y"});
  EXPECT_EQ(e->opis, d->opis);
  EXPECT_EQ(NewestLineLabel(), d->opis);
}

TEST_F(NetworkTest, CopiesShareVertexDataAndSurviveDisposal) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kaz A = CurrentNetwork;
  Arc(A, 1, 2, 1.5);
  Edge(A, 2, 3, 2.5);
  A->vd[1]->id = "alpha";
  kaz B = A;
  ExtendNetwork(B, 2, true);
  EXPECT_EQ(B->dimen, 5);
  EXPECT_EQ(B->vd[1], A->vd[1]);
  B->vd[2]->x = 0.75;
  EXPECT_EQ(A->vd[2]->x, 0.75);
  EXPECT_EQ(B->vd[4]->id, "v4");
  EXPECT_EQ(*B->vd[5]->opis, " ");
  EXPECT_EQ(NetworkRing(B), (std::vector<double>{1.5, 2.5}));
  // Disposing either copy keeps the other's vertex data intact.
  DisposeNetwork(A, false, false);
  EXPECT_EQ(NetworkList, B);
  EXPECT_EQ(B->vd[1]->id, "alpha");
  EXPECT_EQ(B->vd[2]->x, 0.75);
  DisposeNetwork(B, false, false);
  EXPECT_EQ(NetworkList, nullptr);
  EXPECT_EQ(B, nullptr);
}

// Copies compared with their source and with the copy made by adding the source's lines one
// by one in network-ring order, ring by ring, on random networks with loops, multiple lines,
// edges, labels and relations, freed and reused slots and sorted rings.
class NetworkCopyTest : public NetworkTest {
 protected:
  struct Seen {
    int32_t i, j;
    bool smer, edge;
    double value;
    int32_t relation;
    int16_t mark;
    const linelab* label;  // nullptr when compared by text
    std::string labelText;
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
      *os << s.i << (s.edge ? "-" : (s.smer ? ">" : "<")) << s.j << " value " << s.value
          << " relation " << s.relation << " mark " << s.mark << " label '" << s.labelText << "'";
    }
  };
  // Every ring as the iterators visit it: the out, in and all rings of each vertex and
  // the network ring, with the lines in use.
  struct Shape {
    std::vector<std::vector<Seen>> rings;
    std::vector<Seen> network;
    int64_t lines = 0;
    bool operator==(const Shape&) const = default;
  };
  // Labels are compared as records (the copy shares its source's), or as texts between
  // networks that interned the labels of their edits each on its own.
  static Shape ShapeOf(kaz N, bool labelRecords = true) {
    auto see = [&](const lines* l) {
      return Seen{l->i, l->j, l->smer, l->edge, l->val, l->nnum, l->k,
                  labelRecords ? l->opis : nullptr, l->opis ? l->opis->op : "-"};
    };
    Shape s;
    for (int32_t v = 1; v <= N->dimen; ++v)
      for (uint8_t mode : {ModeOut, ModeIn, ModeAll}) {
        s.rings.emplace_back();
        ForEachLineAt(N, v, mode, [&](linesp p) { s.rings.back().push_back(see(p)); });
      }
    ForEachLine(N, [&](linesp p) { s.network.push_back(see(p)); });
    s.lines = CountLines(N);
    return s;
  }
  static void ExpectSame(const Shape& a, const Shape& b) {
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.network, b.network);
    ASSERT_EQ(a.rings.size(), b.rings.size());
    for (size_t r = 0; r < a.rings.size(); ++r)
      ASSERT_EQ(a.rings[r], b.rings[r]) << "vertex " << 1 + r / 3 << " mode " << r % 3;
  }
  // The copy by definition: a network of source's vertices and `shift` more, the lines
  // added in network-ring order with their ends shifted.
  static kaz CopyByAdding(kaz source, int32_t shift) {
    kaz copy = nullptr;
    NewNetwork(copy, source->dimen + shift, source->dimen2);
    ForEachLine(source, [&](linesp p) {
      int32_t tail, head;
      ArcEnds(p, tail, head);
      AddLine(copy, LineSpec{.from = shift + tail,
                             .to = shift + head,
                             .mark = p->k,
                             .relation = p->nnum,
                             .value = p->val,
                             .edge = p->edge,
                             .labelRecord = p->opis});
    });
    return copy;
  }
  static LineMatch MatchOf(const lines* l) {
    int32_t tail, head;
    ArcEnds(l, tail, head);
    return {tail, head, static_cast<bool>(l->edge), l->nnum, l->val};
  }
  // Adds `count` random lines to N: arcs, edges and loops, many of them parallel, values
  // few and repeated (so that sorted rings have ties), some labelled.
  static void AddRandomLines(kaz N, std::mt19937& rng, int count) {
    const int32_t n = N->dimen;
    std::uniform_int_distribution<int32_t> vertex(1, n), small(0, 9);
    static const char* const kLabels[] = {"", "a", "b", "c"};
    for (int c = 0; c < count; ++c) {
      const int32_t from = vertex(rng);
      const int kind = small(rng);
      const int32_t to = kind == 0 ? from : (kind < 4 ? 1 + (from % std::min(n, 3)) : vertex(rng));
      AddLine(N, LineSpec{.from = from,
                          .to = to,
                          .mark = small(rng) < 2 ? -1 : 1,
                          .relation = 1 + small(rng) % 3,
                          .value = 0.5 * small(rng),
                          .edge = small(rng) < 3,
                          .labelText = kLabels[small(rng) % 4]});
    }
  }
  // Edits made on a copy: lines added into freed slots, deleted, turned round, changed.
  static void Edit(kaz N, std::mt19937& rng) {
    kaz keep = CurrentNetwork;
    CurrentNetwork = N;
    AddRandomLines(N, rng, 20);
    for (int d = 0; d < 5 && N->l; ++d) DeleteLine(N, MatchOf(N->l->nextl));
    ReverseAllArcs(N);
    if (N->l) ChangeLineValue(CurrentNetwork, MatchOf(N->l), 99.0);
    AddRandomLines(N, rng, 5);
    CurrentNetwork = keep;
  }

  // Copies source (ExtendNetwork with lines, and into an empty network with its ends
  // shifted) and checks each copy against the copy by definition, before and after the same
  // edits on both, and the source against what it was.
  void CheckCopies(kaz source, uint32_t seed) {
    const Shape before = ShapeOf(source);
    for (int32_t shift : {0, 3}) {
      SCOPED_TRACE("shift " + std::to_string(shift));
      kaz copy = source;
      if (shift == 0) {
        ExtendNetwork(copy, 0, true);
        for (int32_t v = 1; v <= source->dimen; ++v) ASSERT_EQ(copy->vd[v], source->vd[v]);
        EXPECT_EQ(copy->mulnet, source->mulnet);
      } else {
        copy = nullptr;
        NewNetwork(copy, source->dimen + shift, source->dimen2);
        CopyLinesShifted(source, copy, shift, true);
      }
      kaz expected = CopyByAdding(source, shift);
      ExpectSame(ShapeOf(copy), ShapeOf(expected));
      EXPECT_EQ(copy->pool.liveCount(), source->pool.liveCount());
      std::mt19937 a(seed), b(seed);
      Edit(copy, a);
      Edit(expected, b);
      ExpectSame(ShapeOf(copy, false), ShapeOf(expected, false));
      ExpectSame(ShapeOf(source), before);
      DisposeNetwork(expected, false, false);
      DisposeNetwork(copy, false, false);
    }
    // The copy's free slots are the source's: both take the same slot for the next line.
    kaz copy = source;
    ExtendNetwork(copy, 0, true);
    const LineSpec next{.from = 1, .to = source->dimen};
    EXPECT_EQ(copy->pool.idOf(AddLine(copy, next)), source->pool.idOf(AddLine(source, next)));
    DisposeNetwork(copy, false, false);
  }
};

TEST_F(NetworkCopyTest, CopiesKeepEveryRingOfTheSource) {
  struct Case {
    const char* name;
    int32_t vertices;
    int lines;
    bool purge;   // lines removed keeping the rings' order (freed slots, not reused)
    bool reuse;   // lines deleted and others added into their slots
    bool sorted;  // vertex rings sorted by value
    bool odd;     // negative marks and a loop arc turned round, as the copy normalises
    bool empty = false;  // every line removed (freed slots alone)
    // The passes over the slots and the vertices shared among threads: the network is cut
    // into small chunks of slots and the threads start at a few slots and vertices, as on
    // a network of millions of lines.
    bool threaded = false;
  };
  const Case cases[] = {
      {"no lines", 4, 0, false, false, false, false},
      {"every line removed", 4, 50, true, false, false, false, true},
      {"fresh", 30, 400, false, false, false, false},
      {"purged", 30, 400, true, false, false, true},
      {"reused", 30, 400, true, true, false, false},
      {"sorted", 30, 400, false, false, true, false},
      {"sorted and reused", 30, 400, true, true, true, true},
      {"threaded purged", 200, 2500, true, false, false, true, false, true},
      {"threaded reused", 200, 2500, true, true, false, false, false, true},
  };
  constexpr uint32_t kChunkSlots = 128;
  constexpr int64_t kThreadedFrom = 64;
  const test::LineSlotPassesGuard restore;
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineSlotPasses::chunkSlots = c.threaded ? kChunkSlots : restore.chunkSlots;
    LineSlotPasses::threadedFrom = c.threaded ? kThreadedFrom : restore.threadedFrom;
    std::mt19937 rng(++seed);
    CreateNetwork(CurrentNetwork, c.vertices, 0);
    kaz N = CurrentNetwork;
    N->mulnet[2] = "second";
    AddRandomLines(N, rng, c.lines);
    if (c.purge) {
      int k = 0;
      ForEachLine(N, [&](linesp p) { p->k = (++k % 7 == 0) ? 0 : p->k; });
      PurgeMarkedLines(N, c.empty ? 1000 : 1);
    }
    if (c.reuse) {
      for (int d = 0; d < c.lines / 10 && N->l; ++d) DeleteLine(N, MatchOf(N->l->nextl->nextl));
      AddRandomLines(N, rng, c.lines / 20);
    }
    if (c.sorted) SortVertexRingsByValue(0, 2);
    if (c.odd && N->l) {
      N->l->k = -3;
      linesp loop = AddLine(N, LineSpec{.from = 2, .to = 2, .value = 4});
      loop->smer = false;
    }
    if (c.threaded) {
      // Chunks for several threads, slots in more than one segment of the pool, and vertices
      // for several threads too.
      int segments = 0;
      N->pool.forEachSegment([&](uint32_t, const lines*, uint32_t) { ++segments; });
      EXPECT_GE(segments, 2);
      EXPECT_GE(N->pool.slotLimit(), 8 * kChunkSlots);
      EXPECT_GE(N->dimen, kThreadedFrom);
    }
    CheckCopies(N, seed);
    DisposeNetwork(N, false, false);
  }
  LineSlotPasses::chunkSlots = restore.chunkSlots;
  LineSlotPasses::threadedFrom = restore.threadedFrom;
  // Sorting turns the ring of 1 round: it still has one link back to an older line, but
  // from a line other than its newest.
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(CurrentNetwork, 1, 2, 1);
  Arc(CurrentNetwork, 1, 3, 2);
  SortVertexRingsByValue(0, 2);
  ASSERT_EQ(RingValues(CurrentNetwork, 1, ModeAll, true), (std::vector<double>{2, 1}));
  CheckCopies(CurrentNetwork, 99);
}

TEST_F(NetworkTest, DisposalReportsLogsAndGivesNumbersBack) {
  CreateNetwork(CurrentNetwork, 10, 0);
  CreateNetwork(CurrentNetwork, 10, 0);
  CreateNetwork(CurrentNetwork, 10, 0);
  kaz third = CurrentNetwork;
  DisposeNetwork(third, true, false);
  EXPECT_EQ(ReadFile(SessionLogFileName), "% Disposing Network...\nN 3 DN  (10)\n");
  EXPECT_EQ(NextNetworkNumber, 4);
  EXPECT_EQ(third, NetworkList);
  CreateNetwork(CurrentNetwork, 7, 0);
  kaz fourth = CurrentNetwork;
  EXPECT_EQ(fourth->oznaka_tabele, 4);
  DisposeNetwork(fourth, true, true);
  EXPECT_NE(ReadFile(SessionLogFileName).find("N 4 DN1  (7)\n"), std::string::npos);
  EXPECT_EQ(NextNetworkNumber, 4);
  // Disposing a middle network links its neighbours.
  kaz second = NetworkList->nasl;
  CreateNetwork(CurrentNetwork, 2, 0);
  kaz last = CurrentNetwork;
  DisposeNetwork(second, false, false);
  EXPECT_EQ(NetworkList->nasl, last);
}

TEST_F(NetworkTest, ConfirmDisposeAsksFirst) {
  CreateNetwork(CurrentNetwork, 2, 0);
  CurrentNetwork->vsebina = "1. Test (2)";
  ui.Answer("no");
  EXPECT_FALSE(ConfirmDisposeNetwork(CurrentNetwork));
  EXPECT_NE(NetworkList, nullptr);
  ui.Answer("yes");
  EXPECT_TRUE(ConfirmDisposeNetwork(CurrentNetwork));
  EXPECT_EQ(NetworkList, nullptr);
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.questions[0], "Dispose network 1. Test (2) ?");
}

TEST_F(NetworkTest, DeleteAndChangeCompareValuesAsWritten) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kaz N = CurrentNetwork;
  Arc(N, 1, 2, 0.1 + 0.2, 1);
  Arc(N, 1, 2, 0.3, 2);
  Arc(N, 1, 2, 0.3, 1);
  // The oldest fitting line goes: value 0.1 + 0.2 equals 0.3 as written.
  DeleteLine(N, LineMatch{.u = 1, .v = 2, .edge = false, .relation = 1, .value = 0.3});
  EXPECT_EQ(CountLines(N), 2);
  EXPECT_EQ(N->l->nextl->nnum, 2);
  EXPECT_TRUE(ChangeLineValue(
      CurrentNetwork, LineMatch{.u = 1, .v = 2, .edge = false, .relation = 2, .value = 0.3}, 9));
  EXPECT_EQ(N->l->nextl->val, 9);
  EXPECT_FALSE(ChangeLineValue(
      CurrentNetwork, LineMatch{.u = 2, .v = 1, .edge = false, .relation = 1, .value = 0.3}, 9));
  EXPECT_TRUE(ChangeLineRelation(
      CurrentNetwork, LineMatch{.u = 1, .v = 2, .edge = false, .relation = 1, .value = 0.3}, 5));
  EXPECT_EQ(N->l->nnum, 5);
  DeleteLine(N, LineMatch{.u = 1, .v = 2, .edge = false, .relation = 5, .value = 0.3});
  DeleteLine(N, LineMatch{.u = 1, .v = 2, .edge = false, .relation = 2, .value = 9});
  EXPECT_EQ(N->l, nullptr);
  EXPECT_EQ(N->vl[1], nullptr);
  EXPECT_EQ(N->vl[2], nullptr);
}

// Values below the fixed range compare in the form they were written in: in fixed point
// 1e-7 and 2e-7 both read 0.00000, in the exponent form they differ.
TEST_F(NetworkTest, ValuesCompareInTheFormTheyWereWrittenIn) {
  struct Case {
    RealForm written;
    int64_t linesLeft;
  } cases[] = {{RealForm::Fixed, 1}, {RealForm::Scientific, 2}};
  for (const Case& c : cases) {
    CreateNetwork(CurrentNetwork, 2, 0);
    kaz N = CurrentNetwork;
    Arc(N, 1, 2, 1e-7);
    Arc(N, 1, 2, 3e-7, 2);
    DeleteLine(N, LineMatch{.u = 1, .v = 2, .value = 2e-7, .written = c.written});
    EXPECT_EQ(CountLines(N), c.linesLeft) << static_cast<int>(c.written);
    EXPECT_EQ(ChangeLineValue(
                  CurrentNetwork,
                  LineMatch{.u = 1, .v = 2, .relation = 2, .value = 2e-7, .written = c.written}, 5),
              c.written == RealForm::Fixed)
        << static_cast<int>(c.written);
  }
}

TEST_F(NetworkTest, SplitEdgesAndReverse) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kaz N = CurrentNetwork;
  Edge(N, 1, 2, 1);
  Edge(N, 3, 3, 2);
  Arc(N, 2, 3, 3);
  SplitEdgesIntoArcs(CurrentNetwork, false);
  EXPECT_EQ(NetworkRing(N), (std::vector<double>{1, 2, 3, 1}));
  ForEachLine(N, [](linesp p) { EXPECT_FALSE(p->edge); });
  EXPECT_NE(FindLine(N, LineKey{.u = 2, .v = 1, .forward = true}), nullptr);
  ReverseAllArcs(N);
  EXPECT_NE(FindLine(N, LineKey{.u = 3, .v = 2, .forward = true}), nullptr);
  EXPECT_EQ(FindLine(N, LineKey{.u = 2, .v = 3, .forward = true}), nullptr);
}

TEST_F(NetworkTest, SortedRingsPutLaterEqualLinesFirst) {
  CreateNetwork(CurrentNetwork, 4, 0);
  kaz N = CurrentNetwork;
  linesp a = Arc(N, 1, 2, 5);
  linesp b = Arc(N, 1, 3, 1);
  linesp c = Arc(N, 1, 4, 5);
  linesp d = Arc(N, 1, 1, 3);
  SortVertexRingsByValue(0, 1);
  std::vector<linesp> got;
  linesp s = N->vl[1];
  for (linesp p = FirstLineAtInOrder(s, 1, ModeAll); p; p = NextLineAtInOrder(s, p, 1, ModeAll))
    got.push_back(p);
  EXPECT_EQ(got, (std::vector<linesp>{b, d, c, a}));
  EXPECT_EQ(FirstLineAt(s, 1, ModeAll), a);  // the last of the order comes first
  SortVertexRingsByValue(0, 2);
  got.clear();
  s = N->vl[1];
  for (linesp p = FirstLineAtInOrder(s, 1, ModeAll); p; p = NextLineAtInOrder(s, p, 1, ModeAll))
    got.push_back(p);
  EXPECT_EQ(got, (std::vector<linesp>{c, a, d, b}));
}

TEST_F(NetworkTest, QueriesOnCurrentNetwork) {
  CreateNetwork(CurrentNetwork, 4, 2);
  kaz N = CurrentNetwork;
  N->vd[2]->id = "b";
  N->vd[3]->id = "b";
  EXPECT_EQ(CurrentVertexByLabel(CurrentNetwork, "b"), 2);
  EXPECT_EQ(CurrentVertexByLabel(CurrentNetwork, "zzz"), 4);
  EXPECT_EQ(VertexIndexByLabel(N, "zzz"), 0);
  EXPECT_TRUE(IsTwoModeLines(N));
  Arc(N, 1, 3, 1);
  Arc(N, 4, 2, 1);
  EXPECT_TRUE(IsTwoModeLines(N));
  EXPECT_EQ(SimpleNetworkKind(), 2);
  Edge(N, 1, 2, 1);
  EXPECT_FALSE(IsTwoModeLines(N));
  EXPECT_EQ(SimpleNetworkKind(), 0);
  EXPECT_EQ(ui.warnings.back(), "Network must be undirected or directed, not mixed.");
  Arc(N, 3, 3, 1);
  EXPECT_EQ(SimpleNetworkKind(), 0);
  EXPECT_EQ(ui.warnings.back(), "There are loops in the network. Remove them first.");
  EXPECT_EQ(CountArcsBetween(CurrentNetwork, 1, 3), 1);
  EXPECT_EQ(CountArcsBetween(CurrentNetwork, 3, 1), 0);
}

TEST_F(NetworkTest, ParallelLinePositionsSpreadToBothSides) {
  CreateNetwork(CurrentNetwork, 2, 0);
  kaz N = CurrentNetwork;
  linesp a = Arc(N, 1, 2, 1);
  linesp b = Arc(N, 1, 2, 2);
  linesp c = Arc(N, 1, 2, 3);
  // Ring of 1 visits c, a, b: positions 1, 2, 3 before spreading.
  int32_t pos = 0;
  EXPECT_EQ(ParallelLinePosition(CurrentNetwork, 1, 2, c, pos), 3);
  EXPECT_EQ(pos, 1);
  ParallelLinePosition(CurrentNetwork, 1, 2, a, pos);
  EXPECT_EQ(pos, -1);  // 2 > 1.5: (3 div 2) - 2
  ParallelLinePosition(CurrentNetwork, 1, 2, b, pos);
  EXPECT_EQ(pos, -2);
}

TEST_F(NetworkTest, HierarchyNodeSearchKeepsVisitingOrderWithoutRecursion) {
  kazhi h = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza root = h->k;
  kaza a = AddHierNode(root, HierNodeSpec{.name = "a", .id = 2});
  kaza b = AddHierNode(root, HierNodeSpec{.name = "x", .id = 3});
  kaza a1 = AddHierNode(a, HierNodeSpec{.name = "x", .id = 4});
  EXPECT_EQ(a->desno, b);
  EXPECT_EQ(b->levo, a);
  EXPECT_EQ(a1->nazaj, a);
  // Right sibling's search runs before the first child's: the child match is stored last.
  kaza found = nullptr;
  FindHierNodeByName(a, found, "x");
  EXPECT_EQ(found, a1);
  found = root;
  FindHierNodeById(root, found, 99);
  EXPECT_EQ(found, root);  // unchanged
  // A million siblings under one node: no deep recursion.
  for (int t = 0; t < 1000000; ++t) AddHierNode(b, HierNodeSpec{.name = "s", .id = 10 + t});
  found = nullptr;
  FindHierNodeById(root, found, 10 + 999999);
  ASSERT_NE(found, nullptr);
  CountUpToRoot(found);
  EXPECT_EQ(b->num, 1);
  EXPECT_EQ(root->num, 1);
  // Names are decoded from character references.
  kaza e = AddHierNode(root, HierNodeSpec{.name = "A&#38;B"});
  EXPECT_EQ(e->ime, "A&B");
}

TEST_F(NetworkTest, CollectLinesSortsByValue) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kaz N = CurrentNetwork;
  Arc(N, 1, 2, 2);
  Arc(N, 2, 3, 7);
  Arc(N, 3, 1, 1);
  int64_t count = 0;
  std::vector<linesp> out;
  CollectLines(CurrentNetwork, 0, count, out);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out[0]->val, 2);
  CollectLines(CurrentNetwork, 2, count, out);
  EXPECT_EQ((std::vector<double>{out[0]->val, out[1]->val, out[2]->val}), (std::vector<double>{7, 2, 1}));
  CollectLines(CurrentNetwork, 1, count, out);
  EXPECT_EQ((std::vector<double>{out[0]->val, out[1]->val, out[2]->val}), (std::vector<double>{1, 2, 7}));
}

TEST_F(NetworkTest, ANetworkTooLargeForMemoryLeavesNothing) {
  const int32_t next = NextNetworkNumber;
  const int32_t before = ListLength(NetworkList);
  kaz N = nullptr;
  {
    test::AllocationLimit limit(1 << 20);
    EXPECT_THROW(NewNetwork(N, 10000000, 0), std::bad_alloc);
  }
  EXPECT_EQ(N, nullptr);
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), before);
}

}  // namespace
}  // namespace omrex
