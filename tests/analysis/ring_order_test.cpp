// The analyses walk the adjacency index; these tests hold them to the results, orders and
// ties that walking the rings gives. The references below walk the rings with the line
// iterators, on networks whose rings have been sorted, reversed and refilled so that ring
// order and the order of the line pool part.
#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/acyclic.h"
#include "analysis/components.h"
#include "model/commands/network_reports.h"
#include "model/core/network.h"
#include "model/core/sorting.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

// ---------------------------------------------------------------- references on the rings

template <class F>
void RingWalk(const net1& N, int32_t v, uint8_t mode, F&& f) {
  // The ring's first line goes into each NextLineAt call, and the next line is looked up only
  // after f returns, so f must leave the ring as it is.
  const linesp start = N.vl[v];
  for (linesp l = FirstLineAt(start, v, mode); l; l = NextLineAt(start, l, v, mode)) f(l);
}

// Tarjan's search over the rings; components numbered in the order they complete.
ComponentResult RingComponents(const net1& N, uint8_t mode, int32_t minSize) {
  // Vertices are numbered from 1, so slot 0 of the arrays stays idle and number[x] == 0 can mean
  // that x has not been visited.
  const int32_t n = N.dimen;
  ComponentResult r;
  r.classes.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> number(n + 1, 0), low(n + 1, 0), stack;
  std::vector<bool> onStack(n + 1, false);
  int32_t next = 1, counter = 1;
  // One suspended visit. The line is the next one to look at at v, or null once the ring is used
  // up, which lets a loop replace recursion.
  struct Frame {
    int32_t v;
    linesp line;
  };
  for (int32_t root = 1; root <= n; ++root) {
    if (number[root]) continue;
    std::vector<Frame> frames;
    auto enter = [&](int32_t x) {
      number[x] = low[x] = counter++;
      stack.push_back(x);
      onStack[x] = true;
      frames.push_back({x, FirstLineAt(N.vl[x], x, mode)});
    };
    enter(root);
    while (!frames.empty()) {
      Frame& f = frames.back();
      if (f.line) {
        const linesp l = f.line;
        // The frame moves on before enter runs, because enter pushes onto frames and may
        // reallocate it, which leaves f dangling.
        f.line = NextLineAt(N.vl[f.v], l, f.v, mode);
        const int32_t w = OtherEnd(l, f.v);
        // An unvisited end is entered. A visited one lowers low only while it is on the stack,
        // since a vertex off the stack already belongs to a completed component.
        if (!number[w])
          enter(w);
        else if (number[w] < number[f.v] && onStack[w])
          low[f.v] = std::min(low[f.v], number[w]);
        continue;
      }
      // v is copied because pop_back ends the life of f. Its low value then passes to the frame
      // below, the vertex from which v was entered.
      const int32_t v = f.v;
      frames.pop_back();
      if (!frames.empty()) low[frames.back().v] = std::min(low[frames.back().v], low[v]);
      // When low equals number, v was the first vertex entered of its component, and the members
      // are what lies on the stack from v upwards.
      if (low[v] != number[v]) continue;
      std::vector<int32_t> members;
      int32_t x;
      do {
        x = stack.back();
        stack.pop_back();
        onStack[x] = false;
        members.push_back(x);
      } while (x != v);
      const auto size = static_cast<int32_t>(members.size());
      // A component that is too small keeps class 0 and takes no number. With minSize 2 and sizes
      // 1, 3, 2 in order of completion, the classes are 0, 1, 2, count is 2 and largest 3.
      if (size < minSize) continue;
      for (int32_t y : members) r.classes[y] = next;
      ++next;
      r.largest = std::max(r.largest, size);
    }
  }
  r.count = next - 1;
  return r;
}

// Line ends as TopologicalSortOk counts them: an edge at both ends, a loop edge twice.
std::vector<int32_t> RingEndCounts(const net1& N, uint8_t mode) {
  std::vector<int32_t> d(N.dimen + 1, 0);
  ForEachLine(&N, [&](const lines* l) {
    if (l->edge) {
      ++d[l->i];
      ++d[l->j];
      return;
    }
    int32_t tail, head;
    ArcEnds(l, tail, head);
    // ModeIn counts an arc at its head; with another mode it counts at its tail.
    ++d[mode == ModeIn ? head : tail];
  });
  return d;
}

// The array order is both the result and the queue: head reads it while placed extends it. With
// arcs 1->3 and 2->3, vertices 1 and 2 are placed first, and 3 follows when its count has gone 2,
// 1, 0. On a cycle the result is false and the unfilled tail of order stays 0.
bool RingTopologicalOrder(const net1& N, std::vector<int32_t>& order) {
  const int32_t n = N.dimen;
  order.assign(n + 1, 0);
  std::vector<int32_t> remaining = RingEndCounts(N, ModeIn);
  int32_t placed = 0;
  for (int32_t v = 1; v <= n; ++v)
    if (remaining[v] == 0) order[++placed] = v;
  for (int32_t head = 1; head <= placed; ++head) {
    const int32_t v = order[head];
    RingWalk(N, v, ModeOut, [&](linesp l) {
      const int32_t w = OtherEnd(l, v);
      if (--remaining[w] == 0) order[++placed] = w;
    });
  }
  return placed == n;
}

// A forward pass finds the earliest times, a backward pass the latest. Arcs 1->2 (3), 2->4 (2),
// 1->3 (1) and 3->4 (1), taken by value, give earliest 0, 3, 1, 5 and latest 0, 3, 4, 5. Vertices
// 4, 2 and 1 are critical, so work ends as 3, 2, 0, 1.
bool RingCriticalPath(const net1& N, CriticalPathResult& r, bool useValues) {
  const int32_t n = N.dimen;
  r.work = RingEndCounts(N, ModeIn);
  r.earliest.assign(n + 1, 0.0);
  std::vector<int32_t> queue;
  for (int32_t v = 1; v <= n; ++v)
    if (r.work[v] == 0) queue.push_back(v);
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    RingWalk(N, v, ModeOut, [&](linesp l) {
      const int32_t w = OtherEnd(l, v);
      // v was queued only after its last entering line had been counted off, so earliest[v] is
      // final here.
      r.earliest[w] = std::max(r.earliest[w], LineWeight(useValues, l) + r.earliest[v]);
      if (--r.work[w] == 0) queue.push_back(w);
    });
  }
  // A vertex with lines left lies on a cycle or behind one. The return leaves those counts in work
  // and does not touch latest or criticalCount.
  for (int32_t v = 1; v <= n; ++v)
    if (r.work[v] >= 1) return false;
  // work now counts the leaving lines still to be walked. Once a count reaches 0, the slot holds
  // the vertex's critical number instead, or stays 0 if it is not critical.
  r.work = RingEndCounts(N, ModeOut);
  double T = 0.0;
  for (int32_t v = 1; v <= n; ++v)
    if (r.work[v] == 0 && r.earliest[v] > T) T = r.earliest[v];
  r.latest.assign(n + 1, 0.0);
  int32_t critical = 0;
  queue.clear();
  // Going down from n fixes the numbering: among critical vertices without leaving lines, the
  // highest gets number 1. The others start at MaxReal so that the minimum below can take hold.
  for (int32_t v = n; v >= 1; --v) {
    r.latest[v] = MaxReal;
    if (r.work[v] != 0) continue;
    queue.push_back(v);
    r.latest[v] = T;
    if (r.earliest[v] == T) r.work[v] = ++critical;
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    RingWalk(N, v, ModeIn, [&](linesp l) {
      const int32_t u = OtherEnd(l, v);
      r.latest[u] = std::min(r.latest[u], r.latest[v] - LineWeight(useValues, l));
      if (--r.work[u] == 0) {
        // latest comes from subtractions, so it is compared with earliest within a tolerance. The
        // number can overwrite work[u] because no leaving line of u remains to count it down.
        if (std::fabs(r.latest[u] - r.earliest[u]) < EpsilonE7) r.work[u] = ++critical;
        queue.push_back(u);
      }
    });
  }
  r.criticalCount = critical;
  return true;
}

// ---------------------------------------------------------------- networks

class RingOrderTest : public OmrexTest {
 protected:
  // A random network whose rings no longer follow the pool: lines added, some deleted and
  // added again into the freed records, and (now and then) the rings sorted by value.
  static void MakeNetwork(std::mt19937& rng, int32_t n, bool acyclic) {
    // m lies between 0 and 3n, and values are drawn from 0 to 3, so parallel lines and equal
    // values are common.
    CreateNetwork(CurrentNetwork, n, 0);
    kaz N = CurrentNetwork;
    const int32_t m = static_cast<int32_t>(rng() % (3 * n + 1));
    auto add = [&] {
      int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      const bool edge = !acyclic && rng() % 4 == 0;
      if (acyclic) {
        if (a == b) return;
        // Arcs from the lower to the higher number cannot close a cycle. Loops were dropped just
        // above, so fewer than m lines may be added.
        if (a > b) std::swap(a, b);
      }
      AddLine(N, LineSpec{.from = a, .to = b, .value = static_cast<double>(rng() % 4), .edge = edge});
    };
    for (int32_t k = 0; k < m; ++k) add();
    for (int round = static_cast<int>(rng() % 3); round > 0; --round) {
      std::vector<linesp> all;
      ForEachLine(N, [&](linesp l) { all.push_back(l); });
      if (all.empty()) break;
      const linesp l = all[rng() % all.size()];
      int32_t tail, head;
      ArcEnds(l, tail, head);
      // The drawn line is described by its ends, kind, relation and value rather than passed as a
      // pointer.
      DeleteLine(N, LineMatch{.u = tail, .v = head, .edge = l->edge, .relation = l->nnum, .value = l->val});
      add();
    }
    if (rng() % 3 == 0) SortVertexRingsByValue(0, static_cast<uint8_t>(1 + rng() % 2));
  }
};

// The seed is fixed, so a round named in a failure can be repeated. minSize runs from 0 to 2, and
// only 2 leaves single vertices out.
TEST_F(RingOrderTest, ComponentsCompleteInTheOrderOfTheRings) {
  std::mt19937 rng(77);
  for (int round = 0; round < 300; ++round) {
    ResetGlobals();
    MakeNetwork(rng, 1 + static_cast<int32_t>(rng() % 14), false);
    const net1& N = *CurrentNetwork;
    const int32_t minSize = static_cast<int32_t>(rng() % 3);
    SCOPED_TRACE("round " + std::to_string(round));
    for (ComponentKind kind : {ComponentKind::Strong, ComponentKind::Weak}) {
      const ComponentResult got = ComputeComponents(N, {.kind = kind, .minSize = minSize});
      // The kind is cast straight to a ring mode, so the values of ComponentKind must agree with
      // the mode constants.
      const ComponentResult want = RingComponents(N, static_cast<uint8_t>(kind), minSize);
      EXPECT_EQ(got.classes, want.classes) << "kind " << int(kind);
      EXPECT_EQ(got.count, want.count);
      EXPECT_EQ(got.largest, want.largest);
    }
    // Periodic classes are numbered as the strong components complete.
    const PeriodicResult periodic = ComputePeriodicComponents(N, minSize);
    const ComponentResult strong = RingComponents(N, ModeOut, minSize);
    for (int32_t v = 1; v <= N.dimen; ++v) {
      if (strong.classes[v] == 0) {
        EXPECT_EQ(periodic.componentOf[v], 0);
        continue;
      }
      // Components with smaller numbers complete first and own the lower classes.
      for (int32_t w = 1; w <= N.dimen; ++w) {
        // Only the order across components is checked, pair by pair, because the periodic classes
        // need not carry the same numbers as the strong components.
        if (strong.classes[w] != 0 && strong.classes[w] < strong.classes[v]) {
          EXPECT_LT(periodic.componentOf[w], periodic.componentOf[v]);
        }
      }
    }
  }
}

// Every third round allows edges, loops and backward arcs, so failing sorts are compared too, down
// to the partial order they leave.
TEST_F(RingOrderTest, AcyclicRoutinesFollowTheRings) {
  std::mt19937 rng(99);
  for (int round = 0; round < 300; ++round) {
    ResetGlobals();
    MakeNetwork(rng, 1 + static_cast<int32_t>(rng() % 12), round % 3 != 0);
    const net1& N = *CurrentNetwork;
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<int32_t> order, want;
    const bool ok = TopologicalSortOk(N, order);
    EXPECT_EQ(ok, RingTopologicalOrder(N, want));
    EXPECT_EQ(order, want);
    // Depths need a complete order, since an unfilled entry would name vertex 0. A vertex still at
    // 0 when its turn comes has no predecessor and gets 1; arcs 1->2, 2->3 and 1->3 give depths 1,
    // 2, 3.
    if (ok) {
      std::vector<int32_t> depth, wantDepth(N.dimen + 1, 0);
      const int32_t largest = LongestPathDepth(N, order, depth);
      for (int32_t i = 1; i <= N.dimen; ++i) {
        const int32_t v = order[i];
        if (wantDepth[v] == 0) wantDepth[v] = 1;
        RingWalk(N, v, ModeOut,
                 [&](linesp l) { wantDepth[OtherEnd(l, v)] = std::max(wantDepth[v] + 1, wantDepth[OtherEnd(l, v)]); });
      }
      EXPECT_EQ(depth, wantDepth);
      EXPECT_EQ(largest, N.dimen > 0 ? *std::max_element(wantDepth.begin() + 1, wantDepth.end())
                                     : -MissingValue);
    }
    // Also a network with a cycle leaves the same partial times behind.
    for (bool useValues : {false, true}) {
      // Both results are new in each pass, so fields that a failing run does not set compare as
      // they were constructed.
      CriticalPathResult got, expected;
      EXPECT_EQ(CriticalPathTimes(N, got, useValues), RingCriticalPath(N, expected, useValues));
      EXPECT_EQ(got.earliest, expected.earliest);
      EXPECT_EQ(got.latest, expected.latest);
      EXPECT_EQ(got.work, expected.work);
      EXPECT_EQ(got.criticalCount, expected.criticalCount);
    }
    for (bool sources : {true, false}) {
      std::vector<int32_t> classes(N.dimen + 1, 0);
      int32_t next = 1;
      // Each end vertex gets a class of its own, numbered by vertex number; the rest stay 0.
      for (int32_t v = 1; v <= N.dimen; ++v)
        if (!FirstLineAt(N.vl[v], v, sources ? ModeIn : ModeOut)) classes[v] = next++;
      EXPECT_EQ(EndVertexClasses(N, sources), classes);
    }
  }
}

// The heap sort of the family on the line records themselves.
void RecordHeapSort(std::vector<linesp>& a) {
  // The smallest value sits at the root and is moved to the back, so the result descends: 1, 3, 2
  // becomes 3, 2, 1. The sort is not stable: two records of equal value change places.
  const auto n = static_cast<int64_t>(a.size());
  if (n < 2) return;
  auto at = [&](int64_t i) -> linesp& { return a[static_cast<size_t>(i - 1)]; };
  int64_t l = n / 2 + 1, r = n;
  while (r > 1) {
    int64_t c;
    linesp t;
    // While l is above 1 the heap is being built, one parent at a time. After that each pass moves
    // the root to position r and sifts the displaced record down from the top.
    if (l > 1) {
      t = at(--l);
      c = l;
    } else {
      t = at(r);
      at(r) = at(1);
      --r;
      c = 1;
    }
    int64_t j = 2 * c;
    while (j <= r) {
      // Of two equal children the right one is taken, and an equal child stops the sift. Changing
      // either <= to < would alter the order of ties.
      if (j < r && at(j + 1)->val <= at(j)->val) ++j;
      if (t->val <= at(j)->val) break;
      at(c) = at(j);
      c = j;
      j *= 2;
    }
    at(c) = t;
  }
}

// There are only two to six distinct values among up to 3000 lines, so long runs of ties arise.
// Pointers are compared, which shows a swap of equal records that values would hide.
TEST_F(RingOrderTest, LinesSortedByValueKeepTheTiesOfTheHeapSort) {
  std::mt19937 rng(5);
  for (int round = 0; round < 50; ++round) {
    ResetGlobals();
    CreateNetwork(CurrentNetwork, 20, 0);
    std::vector<linesp> lines;
    const int m = 1 + static_cast<int>(rng() % 3000);
    for (int k = 0; k < m; ++k)
      lines.push_back(AddLine(CurrentNetwork,
                              LineSpec{.from = 1 + static_cast<int32_t>(rng() % 20),
                                       .to = 1 + static_cast<int32_t>(rng() % 20),
                                       .value = static_cast<double>(rng() % (round % 5 + 2))}));
    // The copy is taken before sorting, because both sorts work in place and must start from the
    // same order.
    std::vector<linesp> want = lines;
    RecordHeapSort(want);
    SortLineArrayByValue(lines);
    ASSERT_EQ(lines, want) << "round " << round;
  }
}

}  // namespace
}  // namespace omrex
