/*
 * Vertices are peeled from a two-mode network until the rows and columns left meet their
 * thresholds, and the sizes of such cores are tabulated. A vector of alive flags carries the
 * state: the caller fills it, a peel clears entries in place, and the size and component counts
 * read what is left. Because a peel never sets a flag again, the review and the border raise one
 * threshold step by step and go on from the previous core. Each such run begins with the vertices
 * whose degree in the whole network suffices.
 */
#include "analysis/two_mode_cores.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "analysis/cores.h"
#include "model/core/adjacency_index.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The peel of the integer and the valued cores: T is the degree's type.
template <class T>
int32_t Peel(const net1& N, std::vector<bool>& alive, T k1, T k2, bool valued) {
  const int32_t n = N.dimen;
  const auto index = Adjacency(N);
  auto weight = [&](const AdjacencyEntry& e) -> T {
    return valued ? static_cast<T>(index->line(e.id()).val) : T{1};
  };
  // Degrees over the lines between alive vertices; a loop counts at both of its ends.
  std::vector<T> degree(static_cast<size_t>(n) + 1, T{0});
  // Just the lines to alive vertices count, so a call may start from an already peeled set and
  // continue to a stricter core.
  for (int32_t v = 1; v <= n; ++v) {
    if (!alive[v]) continue;
    for (const AdjacencyEntry& e : index->at(v))
      if (alive[e.other()]) degree[v] += weight(e) * (e.other() == v ? 2 : 1);
  }
  int32_t passes = 0;
  bool removed = true;
  while (removed) {
    removed = false;
    ++passes;
    for (int32_t v = 1; v <= n; ++v) {
      if (!alive[v]) continue;
      const T limit = v <= N.dimen2 ? k1 : k2;
      if (!(degree[v] < limit)) continue;
      // Neighbours earlier in the order wait for the next pass. With rows 1 and 2 both joined to
      // column 3, k1 = 1 and k2 = 3, pass 1 removes 3, pass 2 removes 1 and 2, pass 3 finds
      // nothing, and 3 is returned.
      alive[v] = false;
      removed = true;
      for (const AdjacencyEntry& e : index->at(v)) {
        const int32_t w = e.other();
        if (w != v && alive[w]) degree[w] -= weight(e);
      }
    }
  }
  return passes;
}

// Each step links v to its grandparent and moves there, which shortens the path while walking it;
// a root is its own parent and ends the loop.
int32_t Find(std::vector<int32_t>& parent, int32_t v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

// The vertices of the rows of degree k1 or more and the columns of degree k2 or more in the
// whole network.
std::vector<bool> ByDegree(const net1& N, const std::vector<int32_t>& degree, int32_t k1,
                           int32_t k2) {
  // This is a starting set, not yet a core: lines to the vertices left out are discounted by the
  // peel that follows.
  std::vector<bool> alive(static_cast<size_t>(N.dimen) + 1, false);
  for (int32_t v = 1; v <= N.dimen; ++v) alive[v] = degree[v] >= (v <= N.dimen2 ? k1 : k2);
  return alive;
}

}  // namespace

int32_t PeelTwoModeCore(const net1& N, std::vector<bool>& alive, int32_t k1, int32_t k2) {
  return Peel<int64_t>(N, alive, k1, k2, false);
}

int32_t PeelValuedTwoModeCore(const net1& N, std::vector<bool>& alive, double k1, double k2) {
  return Peel<double>(N, alive, k1, k2, true);
}

TwoModeCoreSize SizeOfTwoModeCore(const net1& N, const std::vector<bool>& alive) {
  TwoModeCoreSize s;
  for (int32_t v = 1; v <= N.dimen; ++v)
    if (alive[v]) ++(v <= N.dimen2 ? s.rows : s.cols);
  return s;
}

// Weak components of the alive vertices.
int32_t TwoModeCoreComponents(const net1& N, const std::vector<bool>& alive) {
  const auto index = Adjacency(N);
  std::vector<int32_t> parent(static_cast<size_t>(N.dimen) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  int32_t count = 0;
  for (int32_t v = 1; v <= N.dimen; ++v) {
    if (!alive[v]) continue;
    // Each alive vertex adds one and each union takes one away, so the count may dip below zero on
    // the way: vertex 1 joined to 2 and 3 gives 1, 0, -1, and then 0 and 1 when 2 and 3 are
    // reached. A line met again from its other end finds equal roots and changes nothing.
    ++count;
    for (const AdjacencyEntry& e : index->at(v)) {
      const int32_t w = e.other();
      if (!alive[w]) continue;
      const int32_t a = Find(parent, v), b = Find(parent, w);
      if (a != b) {
        parent[std::max(a, b)] = std::min(a, b);
        --count;
      }
    }
  }
  return count;
}

std::string TwoModeCoreRow(std::initializer_list<int32_t> fields) {
  std::string s;
  for (int32_t f : fields) s += IntStrW(f, 8);
  return s;
}


std::vector<TwoModeCoreReviewRow> TwoModeCoreReview(const net1& N, int32_t k1, int32_t k2) {
  std::vector<TwoModeCoreReviewRow> rows;
  const std::vector<int32_t> degree = LineDegrees(N, ModeAll);
  for (int32_t i = k1;; ++i) {
    int32_t j = k2;
    std::vector<bool> alive = ByDegree(N, degree, i, j);
    for (;; ++j) {
      // The flags still hold the (i, j - 1)-core here, which contains the (i, j)-core, so peeling
      // it further is enough.
      PeelTwoModeCore(N, alive, i, j);
      const TwoModeCoreSize s = SizeOfTwoModeCore(N, alive);
      if (s.Empty()) break;
      rows.push_back({i, j, s.rows, s.cols, TwoModeCoreComponents(N, alive)});
    }
    // j has not moved, so even the lowest column threshold left nothing, and a larger i could not
    // do better.
    if (j == k2) break;
  }
  return rows;
}

TwoModeCoreBorder TwoModeCoreBorderOf(const net1& N) {
  const int32_t n = N.dimen, rows = N.dimen2;
  const auto index = Adjacency(N);
  TwoModeCoreBorder out;
  const std::vector<int32_t> degree = LineDegrees(N, ModeAll);
  // The largest degree of one mode, the vertices of the mode with it and the distinct
  // vertices of the other mode next to them.
  struct Extreme {
    int32_t degree = 0, count = 0, neighbours = 0;
  };
  auto extreme = [&](int32_t from, int32_t to) {
    Extreme x;
    for (int32_t v = from; v <= to; ++v) x.degree = std::max(x.degree, degree[v]);
    std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
    for (int32_t v = from; v <= to; ++v) {
      if (degree[v] != x.degree) continue;
      ++x.count;
      for (const AdjacencyEntry& e : index->at(v)) {
        const int32_t w = e.other();
        if ((w <= rows) != (v <= rows) && !seen[w]) {
          seen[w] = true;
          ++x.neighbours;
        }
      }
    }
    return x;
  };
  const Extreme columns = extreme(rows + 1, n), firstMode = extreme(1, rows);
  int32_t D1 = firstMode.degree, D2 = columns.degree;
  std::vector<TwoModeCoreBorderRow>& table = out.sorted;
  // Every row is appended to found. In the table an unsorted row goes to the end, and a sorted one
  // before the first row whose text is not smaller.
  auto add = [&](TwoModeCoreBorderRow r, bool sorted) {
    out.found.push_back(r);
    auto at = table.end();
    if (sorted)
      at = std::find_if(table.begin(), table.end(), [&](const auto& t) {
        return !(TwoModeCoreRow({t[0], t[1], t[2], t[3]}) < TwoModeCoreRow({r[0], r[1], r[2], r[3]}));
      });
    table.insert(at, r);
  };
  add({0, D2, rows, columns.count}, false);
  add({1, D2, columns.neighbours, columns.count}, false);
  add({D1, 0, firstMode.count, n - rows}, false);
  add({D1, 1, firstMode.count, firstMode.neighbours}, false);
  // D1 and D2 are the ends of the border still open, k1 and k2 the thresholds reached from below.
  // The side with the smaller end advances, and the loop stops when it meets that end. For three
  // rows all joined to three columns D1 = D2 = 3: k1 = 2 gives the row (2, 3, 3, 3), then k1 = 3
  // stops.
  int32_t k1 = 1, k2 = 1;
  while (true) {
    const bool firstGrows = D1 <= D2;
    if (firstGrows) {
      if (++k1 >= D1) break;
    } else {
      if (++k2 >= D2) break;
    }
    // Search the other threshold upwards while the cores stay nonempty.
    int32_t t = firstGrows ? k2 : k1;
    std::vector<bool> alive = ByDegree(N, degree, k1, k2);
    TwoModeCoreSize last;
    while (true) {
      PeelTwoModeCore(N, alive, firstGrows ? k1 : t, firstGrows ? t : k2);
      const TwoModeCoreSize s = SizeOfTwoModeCore(N, alive);
      if (s.Empty()) break;
      // The peel that empties the core also destroys its flags, so the sizes of the last nonempty
      // one are kept here.
      last = s;
      ++t;
    }
    if (firstGrows) {
      // t is the first threshold with an empty core, so the border lies one below it.
      D2 = t - 1;
      add({k1, D2, last.rows, last.cols}, true);
    } else {
      D1 = t - 1;
      add({D1, k2, last.rows, last.cols}, true);
    }
  }
  return out;
}

}  // namespace omrex
