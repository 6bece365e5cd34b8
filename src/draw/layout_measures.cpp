// Layout measures and the layered-partition test.
#include "draw/layout_measures.h"

#include <algorithm>
#include <cmath>

#include "analysis/components.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {

// Visits every line even after a match, since the callback can only clear the flag. classes is
// indexed by vertex number without a check, so it must reach the highest vertex that a line
// touches.
bool IsLayeredPartition(const net1& N, const std::vector<int32_t>& classes) {
  bool layered = true;
  ForEachLine(&N, [&](const lines* l) {
    if (classes[static_cast<size_t>(l->i)] == classes[static_cast<size_t>(l->j)]) layered = false;
  });
  return layered;
}

namespace {

// The sums of one source's pairs.
struct Sums {
  // l stands for a layout distance and g for a graph distance; the doubled names are the sums of
  // their squares and products. These sums are enough for the correlation, so no pair has to be
  // stored.
  long double l = 0, g = 0, ll = 0, gg = 0, lg = 0;
  int64_t pairs = 0;
  void Add(const Sums& o) {
    l += o.l;
    g += o.g;
    ll += o.ll;
    gg += o.gg;
    lg += o.lg;
    pairs += o.pairs;
  }
};

}  // namespace

// Renumbers the weak components by size, then runs a breadth-first search from every member of
// each one, gathering the sums from which r is computed. A coordinate vector that isn't n + 1 long
// gives an empty result.
std::vector<ComponentCorrelation> LayoutGeodesicCorrelation(
    const net1& N, const LayoutCoords& c,
    const std::function<void(int32_t, int64_t, int64_t)>& progress, int threads) {
  std::vector<ComponentCorrelation> out;
  const int32_t n = std::max(N.dimen, 0);
  if (n < 1 || static_cast<int32_t>(c.size()) != n + 1) return out;
  std::vector<int32_t> comp = ComputeComponents(N, {.kind = ComponentKind::Weak, .minSize = 1}).classes;
  CanonicalBySize(comp, comp, n);
  int32_t K = 0;
  for (int32_t v = 1; v <= n; ++v) K = std::max(K, comp[static_cast<size_t>(v)]);
  std::vector<std::vector<int32_t>> members(static_cast<size_t>(K) + 1);
  // Filling in vertex order keeps each member list ascending, and with it the order in which
  // sources are summed.
  for (int32_t v = 1; v <= n; ++v) members[static_cast<size_t>(comp[static_cast<size_t>(v)])].push_back(v);
  const auto index = Adjacency(N);
  const int workers = ThreadsAsked(threads);
  for (int32_t k = 1; k <= K; ++k) {
    const std::vector<int32_t>& vs = members[static_cast<size_t>(k)];
    const int64_t s = static_cast<int64_t>(vs.size());
    // Two vertices make a single pair, which has no variance to correlate.
    if (s <= 2) continue;
    // Sources in chunks; each source's sums in its own slot, added in source order.
    const int64_t chunk = std::max<int64_t>(64, workers * 8);
    Sums total;
    std::vector<Sums> slot;
    // Each worker owns one distance array, and -1 means not reached. Every search must hand it
    // back filled with -1.
    std::vector<std::vector<int32_t>> dist(static_cast<size_t>(workers), std::vector<int32_t>(static_cast<size_t>(n) + 1, -1));
    std::vector<std::vector<int32_t>> queue(static_cast<size_t>(workers));
    for (int64_t from = 0; from < s; from += chunk) {
      const int64_t to = std::min(s, from + chunk);
      slot.assign(static_cast<size_t>(to - from), Sums{});
      // Workers draw sources from this counter until it passes the end of the chunk. Overshooting
      // does no harm, because each chunk starts a new counter.
      std::atomic<int64_t> next{from};
      OnThreads(std::min<int>(workers, static_cast<int>(to - from)), [&](int t) {
        std::vector<int32_t>& d = dist[static_cast<size_t>(t)];
        std::vector<int32_t>& q = queue[static_cast<size_t>(t)];
        for (int64_t i; (i = next.fetch_add(1)) < to;) {
          const int32_t src = vs[static_cast<size_t>(i)];
          q.assign(1, src);
          d[static_cast<size_t>(src)] = 0;
          for (size_t h = 0; h < q.size(); ++h) {
            const int32_t v = q[h];
            for (const AdjacencyEntry& e : index->at(v)) {
              const int32_t u = e.other();
              if (d[static_cast<size_t>(u)] < 0) {
                d[static_cast<size_t>(u)] = d[static_cast<size_t>(v)] + 1;
                q.push_back(u);
              }
            }
          }
          Sums& a = slot[static_cast<size_t>(i - from)];
          const LayoutPoint& p = c[static_cast<size_t>(src)];
          for (int32_t w : q) {
            // The search reaches the whole component, so each pair turns up from both ends and is
            // kept only from the smaller vertex. Four members give 3 + 2 + 1 + 0 = 6 pairs.
            if (w <= src) continue;  // each pair once
            const LayoutPoint& r = c[static_cast<size_t>(w)];
            const long double l = std::sqrt((p.x - r.x) * (p.x - r.x) + (p.y - r.y) * (p.y - r.y) +
                                            (p.z - r.z) * (p.z - r.z));
            const long double g = d[static_cast<size_t>(w)];
            a.l += l;
            a.g += g;
            a.ll += l * l;
            a.gg += g * g;
            a.lg += l * g;
            ++a.pairs;
          }
          // The queue holds exactly the vertices reached, so resetting those restores the array
          // without a pass over all n entries.
          for (int32_t w : q) d[static_cast<size_t>(w)] = -1;
        }
      });
      // Floating-point addition depends on order. Adding the slots by source rather than by
      // finishing thread keeps the result the same for any number of threads.
      for (const Sums& a : slot) total.Add(a);
      if (progress) progress(k, to, s);
    }
    const long double m = total.pairs;
    // Sums of squared deviations from the raw sums. For the path 1-2-3 at x = 0, 1, 3 the layout
    // distances are 1, 3, 2 and the graph distances 1, 2, 1, so sl = 14 - 36/3 = 2, sg = 6 - 16/3
    // = 2/3, slg = 9 - 24/3 = 1 and r is about 0.866.
    const long double sl = total.ll - total.l * total.l / m, sg = total.gg - total.g * total.g / m;
    const long double slg = total.lg - total.l * total.g / m;
    double r = 0;
    // When all members are directly linked, every graph distance is 1 and sg is 0; the test avoids
    // that division and leaves r at 0.
    if (sl > 0 && sg > 0) r = static_cast<double>(slg / (std::sqrt(sl) * std::sqrt(sg)));
    out.push_back({k, static_cast<int32_t>(s), r});
  }
  return out;
}

// Runs the requested measures one after another over shared helpers. Closest pair and line lengths
// use all three coordinates; angles, crossings and vertex-to-line distances use only x and y.
LayoutInfoResult LayoutInfo(const net1& N, const LayoutCoords& c, const LayoutInfoFlags& f) {
  LayoutInfoResult r;
  const int32_t n = std::max(N.dimen, 0);
  r.classes.assign(static_cast<size_t>(n) + 1, 0);
  if (n < 1 || static_cast<int32_t>(c.size()) != n + 1) return r;
  // A later measure overwrites an earlier mark, so a vertex found by several keeps the code of the
  // last one.
  auto mark = [&](int32_t v, int32_t k) { r.classes[static_cast<size_t>(v)] = k; };
  // Squared distances order the same way as distances, so the root is taken only once for the
  // winner.
  auto square = [&](int32_t a, int32_t b) {
    const LayoutPoint &p = c[static_cast<size_t>(a)], &q = c[static_cast<size_t>(b)];
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z);
  };
  auto point = [&](int32_t v) { return RealPoint{c[static_cast<size_t>(v)].x, c[static_cast<size_t>(v)].y}; };
  std::vector<const lines*> all;
  ForEachLine(&N, [&](const lines* l) { all.push_back(l); });
  if (f.closest && n >= 2) {
    double best = 0;
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j) {
        const double d = square(i, j);
        // The strict comparison keeps the first pair in vertex order on a tie.
        if (!r.closestFound || d < best) {
          best = d;
          r.closestFound = true;
          r.closestA = i;
          r.closestB = j;
        }
      }
    r.closestDistance = std::sqrt(best);
    mark(r.closestA, 1);
    mark(r.closestB, 1);
  }
  if (f.angle && !all.empty()) {
    const auto index = Adjacency(N);
    double best = 0;
    for (int32_t v = 1; v <= n; ++v) {
      const auto at = index->at(v);
      for (size_t a = 0; a < at.size(); ++a)
        for (size_t b = a + 1; b < at.size(); ++b) {
          const int32_t x = at[a].other(), y = at[b].other();
          if (x == v || y == v) continue;  // a loop has no direction
          const RealPoint pv = point(v), px = point(x), py = point(y);
          double angle = std::fabs(PolarAngle({px.x - pv.x, px.y - pv.y}) - PolarAngle({py.x - pv.x, py.y - pv.y}));
          // Two directions are never more than half a turn apart, so a difference of 340 degrees
          // counts as 20.
          if (angle > M_PI) angle = 2 * M_PI - angle;
          if (!r.angleFound || angle < best) {
            best = angle;
            r.angleFound = true;
            r.angleA = x;
            r.angleVertex = v;
            r.angleB = y;
          }
        }
    }
    r.angleDegrees = best * 180 / M_PI;
    if (r.angleFound) {
      mark(r.angleA, 2);
      mark(r.angleVertex, 2);
      mark(r.angleB, 2);
    }
  }
  if (f.shortestLongest && !all.empty()) {
    // Starting below zero lets the first line become the longest even when its length is 0.
    double lo = 0, hi = -1;
    for (const lines* l : all) {
      const double d = square(l->i, l->j);
      if (!r.linesFound || d < lo) lo = d, r.shortestI = l->i, r.shortestJ = l->j;
      if (d > hi) hi = d, r.longestI = l->i, r.longestJ = l->j;
      r.linesFound = true;
    }
    r.shortestLength = std::sqrt(lo);
    r.longestLength = std::sqrt(hi);
    // The longest line is marked second, so a network with a single line shows code 4 on its ends,
    // not 3.
    mark(r.shortestI, 3);
    mark(r.shortestJ, 3);
    mark(r.longestI, 4);
    mark(r.longestJ, 4);
  }
  if (f.crossings && !all.empty()) {
    // Tells a count of 0 crossings from a count that was not taken.
    r.crossingsCounted = true;
    for (size_t a = 0; a < all.size(); ++a) {
      const lines* s = all[a];
      if (s->i == s->j) continue;
      for (size_t b = a + 1; b < all.size(); ++b) {
        const lines* t = all[b];
        if (t->i == t->j) continue;
        // Lines that share a vertex meet there by construction, which is not counted as a
        // crossing.
        if (s->i == t->i || s->i == t->j || s->j == t->i || s->j == t->j) continue;  // a shared end
        if (!SegmentsIntersect({point(s->i), point(s->j)}, {point(t->i), point(t->j)})) continue;
        ++r.crossings;
        for (int32_t v : {s->i, s->j, t->i, t->j}) mark(v, 5);
      }
    }
  }
  if (f.vertexToLine && !all.empty()) {
    double best = 0;
    for (const lines* l : all)
      for (int32_t v = 1; v <= n; ++v) {
        // An end of the line lies at distance 0 and would otherwise always win.
        if (v == l->i || v == l->j) continue;
        const double d = PointSegmentDistance(point(v), {point(l->i), point(l->j)});
        // An infinite distance means that the vertex has no perpendicular foot inside the line, so
        // it is no candidate.
        if (d >= RealInfinity) continue;
        if (!r.vertexLineFound || d < best) {
          best = d;
          r.vertexLineFound = true;
          r.nearVertex = v;
          r.nearI = l->i;
          r.nearJ = l->j;
        }
      }
    r.nearDistance = best;
    if (r.vertexLineFound)
      for (int32_t v : {r.nearVertex, r.nearI, r.nearJ}) mark(v, 6);
  }
  return r;
}

}  // namespace omrex
