/*
 * Compares the adjacency index with the linked rings it is built from, taking the ring iterators
 * as the reference. Adjacency(*N) gives the index, and the network keeps it until a change to its
 * lines raises the version and drops it. One helper walks each vertex in every mode both ways, and
 * the tests call it after single changes, random edits, copies and pool operations. The last test
 * turns to the pool of line records, since the index names lines by their pool ids.
 */
#include "model/core/adjacency_index.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/commands/network_reports.h"
#include "model/core/network.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class AdjacencyIndexTest : public OmrexTest {
 protected:
  // Every vertex, in every mode: the index lists the lines the ring iterators give, in
  // their order, with the right other ends, kinds and degrees.
  static void ExpectIndexMatchesRings(kaz N, const std::string& context) {
    SCOPED_TRACE(context);
    const auto index = Adjacency(*N);
    // A fatal assertion leaves only this helper, not the test that called it, so loops that call
    // it must ask HasFatalFailure() themselves.
    ASSERT_EQ(index->vertices(), N->dimen);
    ASSERT_EQ(index->version(), N->version);
    int64_t inRing = 0;
    // The network ring meets each line once, while the vertex rings meet a line at both of its
    // ends, so the line count has to be taken here.
    ForEachLine(N, [&](linesp) { ++inRing; });
    EXPECT_EQ(index->lineCount(), inRing);
    EXPECT_EQ(CountLines(N), inRing);
    for (int32_t v = 1; v <= N->dimen; ++v) {
      for (uint8_t mode : {ModeIn, ModeOut, ModeAll}) {
        std::vector<const lines*> ring, indexed;
        std::vector<int32_t> ringEnds, indexedEnds;
        std::vector<bool> ringEdges, indexedEdges;
        // For a loop the other end is v itself, and the ring gives it once.
        ForEachLineAt(N, v, mode, [&](linesp p) {
          ring.push_back(p);
          ringEnds.push_back(OtherEnd(p, v));
          ringEdges.push_back(p->edge);
        });
        index->forEach(v, mode, [&](const AdjacencyEntry& e) {
          indexed.push_back(&index->line(e.id()));
          indexedEnds.push_back(e.other());
          indexedEdges.push_back(e.edge());
        });
        // The vectors hold addresses of line records, so parallel lines with equal ends and values
        // still count as different and a swapped pair fails.
        ASSERT_EQ(indexed, ring) << "vertex " << v << " mode " << int(mode);
        ASSERT_EQ(indexedEnds, ringEnds) << "vertex " << v << " mode " << int(mode);
        ASSERT_EQ(indexedEdges, ringEdges) << "vertex " << v << " mode " << int(mode);
        ASSERT_EQ(index->degree(v, mode), static_cast<int64_t>(ring.size()));
      }
    }
  }

  // Takes a snapshot in network-ring order. The pointers serve to pick a line for the next edit
  // and are collected anew after it.
  static std::vector<linesp> AllLines(kaz N) {
    std::vector<linesp> out;
    ForEachLine(N, [&](linesp p) { out.push_back(p); });
    return out;
  }
};

TEST_F(AdjacencyIndexTest, SmallNetworkListsRingsByDirection) {
  CreateNetwork(CurrentNetwork, 4, 0);
  kaz N = CurrentNetwork;
  linesp a = AddLine(N, LineSpec{.from = 1, .to = 2, .value = 1});
  linesp b = AddLine(N, LineSpec{.from = 3, .to = 1, .value = 2});
  linesp c = AddLine(N, LineSpec{.from = 1, .to = 4, .value = 3, .edge = true});
  linesp d = AddLine(N, LineSpec{.from = 1, .to = 1, .value = 4});
  const auto index = Adjacency(*N);
  // Ring of 1: the newest (the loop), then the oldest onwards.
  std::vector<const lines*> all;
  for (const AdjacencyEntry& e : index->at(1)) all.push_back(&index->line(e.id()));
  EXPECT_EQ(all, (std::vector<const lines*>{d, a, b, c}));
  EXPECT_EQ(index->degree(1, ModeOut), 3);  // the arc to 2, the edge, the loop
  EXPECT_EQ(index->degree(1, ModeIn), 3);   // the arc from 3, the edge, the loop
  // The edge and the loop are in both directional lists but only once in this one: 3 + 3 - 2 = 4.
  EXPECT_EQ(index->degree(1, ModeAll), 4);
  EXPECT_EQ(index->degree(3, ModeOut), 1);
  EXPECT_EQ(index->degree(3, ModeIn), 0);
  // Vertex 4 has the edge alone. Seen from there its other end is 1, and it counts as going in and
  // out though it was added from 1 to 4.
  EXPECT_EQ(index->at(4)[0].other(), 1);
  EXPECT_TRUE(index->at(4)[0].edge());
  EXPECT_TRUE(index->at(4)[0].in() && index->at(4)[0].out());
  EXPECT_EQ(index->lineCount(), 4);
  // 16 bytes per vertex, 8 per line end.
  EXPECT_LE(index->bytes(), 16u * 6 + 8u * 7);
}

TEST_F(AdjacencyIndexTest, CachedUntilTheNetworkChanges) {
  // Each primitive that changes lines must drop the cached index.
  const std::vector<std::pair<std::string, std::function<void(kaz)>>> changes = {
      {"add", [](kaz N) { AddLine(N, LineSpec{.from = 2, .to = 3}); }},
      {"delete", [](kaz N) { DeleteLine(N, LineMatch{.u = 1, .v = 2, .value = 1}); }},
      {"change value",
       [](kaz) { ChangeLineValue(CurrentNetwork, LineMatch{.u = 1, .v = 2, .value = 1}, 5); }},
      {"change relation",
       [](kaz) { ChangeLineRelation(CurrentNetwork, LineMatch{.u = 1, .v = 2, .value = 1}, 3); }},
      {"purge", [](kaz N) { PurgeMarkedLines(N, 2); }},
      {"reset marks", [](kaz N) { ResetLineMarks(N); }},
      {"reverse", [](kaz N) { ReverseAllArcs(N); }},
      {"split edges", [](kaz) { SplitEdgesIntoArcs(CurrentNetwork, true); }},
      {"sort rings", [](kaz) { SortVertexRingsByValue(0, 2); }},
      {"clear", [](kaz N) { ClearNetworkArrays(N); }},
  };
  // Each change starts from the same two lines, so the match on 1, 2 and value 1 finds the arc
  // whatever the changes before it did.
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    ResetGlobals();
    CreateNetwork(CurrentNetwork, 3, 0);
    kaz N = CurrentNetwork;
    AddLine(N, LineSpec{.from = 1, .to = 2, .value = 1});
    AddLine(N, LineSpec{.from = 3, .to = 2, .value = 2, .edge = true});
    const auto first = Adjacency(*N);
    EXPECT_EQ(Adjacency(*N), first);  // unchanged: the same index
    const uint64_t version = N->version;
    change(N);
    // The version must grow even when no line comes or goes, as with the purge here, which finds
    // no line marked 0 and only rewrites the marks.
    EXPECT_GT(N->version, version);
    EXPECT_EQ(N->adjacency, nullptr);
    EXPECT_NE(Adjacency(*N), first);
    // A cleared network only has to give a new index; its rings are not compared.
    if (name != "clear") ExpectIndexMatchesRings(N, name);
  }
}

TEST_F(AdjacencyIndexTest, RandomEditsKeepIndexAndRingsAlike) {
  // Odd seeds index by one thread, even seeds by several, as large networks are.
  const int64_t threadedFrom = AdjacencyIndex::threadedFrom;
  // The threshold is static and outlives the test, so the destructor puts it back on every way
  // out, the early returns after a failure included.
  struct Restore {
    int64_t value;
    ~Restore() { AdjacencyIndex::threadedFrom = value; }
  } restore{threadedFrom};
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    ResetGlobals();
    // With a threshold of 0 even the smallest network takes the threaded path. Fixed seeds make a
    // failure repeatable from the seed and step in its context.
    AdjacencyIndex::threadedFrom = seed % 2 == 0 ? 0 : threadedFrom;
    std::mt19937 rng(seed);
    // Between 1 and 40 vertices. With a single vertex every line is a loop.
    const int32_t n = 1 + static_cast<int32_t>(rng() % 40);
    CreateNetwork(CurrentNetwork, n, 0);
    kaz N = CurrentNetwork;
    // Some networks are large enough to fill several pool segments.
    const int steps = seed % 2 == 0 ? 400 : 60;
    auto vertex = [&] { return 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    for (int step = 0; step < steps; ++step) {
      // Shares in 100 steps: 55 add, 15 delete, 3 change a value, 2 change a relation, 5 purge, 4
      // reverse, 3 split, 6 sort, 3 reset marks and 4 reserve. Adding outweighs deleting, so the
      // networks tend to grow.
      const uint32_t what = rng() % 100;
      std::string context = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      if (what < 55) {
        // Even seeds add 1 to 40 lines in a step, to spread the lines over more of the pool.
        const int count = seed % 2 == 0 ? 1 + static_cast<int>(rng() % 40) : 1;
        for (int k = 0; k < count; ++k)
          AddLine(N, LineSpec{.from = vertex(),
                              .to = vertex(),
                              .mark = static_cast<int32_t>(rng() % 3),
                              .relation = 1 + static_cast<int32_t>(rng() % 2),
                              .value = static_cast<double>(rng() % 5),
                              .edge = rng() % 3 == 0});
        context += " add";
      } else if (what < 75) {
        const std::vector<linesp> all = AllLines(N);
        // Without lines there is nothing to match, and the step ends without a comparison as
        // nothing has changed.
        if (all.empty()) continue;
        const linesp l = all[rng() % all.size()];
        int32_t tail, head;
        // A record keeps its smaller end first and its direction apart, so tail and head have to
        // be worked out before a match can be built.
        ArcEnds(l, tail, head);
        // A match describes a line and does not point to it. Among parallel lines alike in all
        // five fields another than l may be taken, which does no harm because only index and rings
        // are compared.
        const LineMatch m{.u = tail, .v = head, .edge = l->edge, .relation = l->nnum, .value = l->val};
        if (what < 70) {
          DeleteLine(N, m);
          context += " delete";
        } else if (what < 73) {
          ChangeLineValue(CurrentNetwork, m, static_cast<double>(rng() % 5));
          context += " change value";
        } else {
          ChangeLineRelation(CurrentNetwork, m, 1 + static_cast<int32_t>(rng() % 3));
          context += " change relation";
        }
      } else if (what < 80) {
        // Lines marked 0 go and the others get mark 1, so a second purge straight after this one
        // would remove nothing.
        PurgeMarkedLines(N, 1);
        context += " purge";
      } else if (what < 84) {
        ReverseAllArcs(N);
        context += " reverse";
      } else if (what < 87) {
        // An edge between two vertices becomes two arcs, so this step can add lines as well as
        // change their kind.
        SplitEdgesIntoArcs(CurrentNetwork, rng() % 2 == 0);
        context += " split";
      } else if (what < 93) {
        SortVertexRingsByValue(0, static_cast<uint8_t>(1 + rng() % 2));
        context += " sort";
      } else if (what < 96) {
        ResetLineMarks(N);
        context += " reset marks";
      } else {
        // Reserving 100 to 5099 slots changes no line, but later lines may lie in another segment,
        // and the ids in the index must still lead to them.
        N->pool.reserve(100 + rng() % 5000);
        context += " reserve";
      }
      ExpectIndexMatchesRings(N, context);
      if (HasFatalFailure()) return;
    }
    // A copy is indexed as its own network.
    kaz copy = N;
    // ExtendNetwork points copy to the new network and leaves N alone. The two added vertices have
    // empty rings, which the comparison covers too.
    ExtendNetwork(copy, 2, true);
    ExpectIndexMatchesRings(copy, "copy of seed " + std::to_string(seed));
    if (HasFatalFailure()) return;
  }
}

TEST_F(AdjacencyIndexTest, PoolKeepsIdsAndMarksFreedSlots) {
  CreateNetwork(CurrentNetwork, 5, 0);
  kaz N = CurrentNetwork;
  std::vector<linesp> added;
  // The ends repeat every five lines: 1-1, 2-3, 3-5, 4-2, 5-4. Each value is used once, so a value
  // alone tells a line.
  for (int k = 0; k < 5000; ++k)
    added.push_back(AddLine(N, LineSpec{.from = 1 + k % 5, .to = 1 + (k * 7) % 5, .value = double(k)}));
  for (size_t k = 0; k < added.size(); ++k) {
    // idOf and at must undo each other for every line, and ids stay below slotLimit().
    const uint32_t id = N->pool.idOf(added[k]);
    ASSERT_LT(id, N->pool.slotLimit());
    ASSERT_EQ(N->pool.at(id), added[k]);
  }
  // Other loops at vertex 1 have the values 5, 10 and so on, so this match fits the first line
  // only and frees exactly one slot.
  DeleteLine(N, LineMatch{.u = 1, .v = 1, .value = 0});
  int64_t freed = 0, live = 0;
  // Vertices are numbered from 1, so i == 0 can mark a freed slot.
  N->pool.forEachSlot([&](uint32_t, const lines* l) { (l->i == 0 ? freed : live) += 1; });
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(live, 4999);
  // A reserved segment given back beyond its last line keeps every line in place.
  N->pool.reserve(1 << 20);
  for (int k = 0; k < 10; ++k) AddLine(N, LineSpec{.from = 2, .to = 3, .value = 0.5});
  N->pool.trim();
  // Added after the trim, to show that the pool still hands out usable slots once the unused rest
  // is given back.
  AddLine(N, LineSpec{.from = 3, .to = 4, .value = 0.25});
  ExpectIndexMatchesRings(N, "after reserve and trim");
}

}  // namespace
}  // namespace omrex
