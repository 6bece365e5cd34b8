/*
 * Computes one value per vertex from a network and, for some results, a start vector, thresholds
 * or a partition. Vertices are numbered from 1, so each result has n + 1 slots with slot 0 left at
 * 0, and input vectors are indexed the same way. Apart from the 2-mode product, which walks the
 * lines directly, the routines work on the adjacency index of the network. They keep no state
 * between calls and check neither sizes nor vertex numbers, so callers must have matched the
 * inputs to the network first.
 */
#include "analysis/network_vectors.h"

#include <algorithm>
#include <cmath>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

std::vector<double> NetworkTimes(const net1& N, std::span<const double> x, int32_t k,
                                 int64_t& skipped, const std::function<bool(int32_t step)>& before) {
  skipped = 0;
  const int32_t n = std::max(N.dimen, 0);
  if (N.dimen2 > 0) {
    const int32_t rows = N.dimen2;
    std::vector<double> r(static_cast<size_t>(rows) + 1, 0.0);
    // For a 2-mode network k only decides between zeros and one product; a k above 1 gives the
    // same as 1.
    if (k <= 0) return r;
    ForEachLine(&N, [&](const lines* l) {
      // Rows are numbered 1..rows and columns after them, so the smaller end is the row whichever
      // way the line was written. With 3 rows, a line from 5 to 2 gives a = 2 and c = 5 and adds
      // val * x[2] to r[2].
      const int32_t a = std::min(l->i, l->j), c = std::max(l->i, l->j);
      // Both ends are columns in the first case, both are rows in the second.
      if (a > rows || c <= rows) {
        ++skipped;
        return;
      }
      r[static_cast<size_t>(a)] += l->val * x[static_cast<size_t>(c - rows)];
    });
    return r;
  }
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  if (k <= 0 || n == 0) return r;
  std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  // A private copy, because the buffers are swapped from the second step on. x must hold at least
  // n + 1 values.
  std::vector<double> from(x.begin(), x.begin() + n + 1);
  for (int32_t step = 0; step < k; ++step) {
    if (before && !before(step + 1)) break;  // r is A^step x (zeros before the first, as for k = 0)
    // The last product becomes the input of this step. Clearing r matters for slot 0, which the
    // loop below never writes and which would otherwise keep x[0].
    if (step > 0) {
      from.swap(r);
      std::fill(r.begin(), r.end(), 0.0);
    }
    for (int32_t v = 1; v <= n; ++v) {
      double sum = 0.0;
      for (const AdjacencyEntry& e : index->at(v)) {
        if (!e.out()) continue;
        const double w = index->line(e.id()).val;
        const int32_t u = e.other();
        sum += w * from[static_cast<size_t>(u)];
        // An edge loop appears once in the list but counts in both directions: value 3 with
        // from[v] = 2 adds 12 in total.
        if (u == v && e.edge()) sum += w * from[static_cast<size_t>(u)];
      }
      r[static_cast<size_t>(v)] = sum;
    }
  }
  return r;
}

std::vector<double> Centres(const net1& N, bool weightedStart, bool weightedPass) {
  const int32_t n = std::max(N.dimen, 0);
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  if (n == 0) return r;
  std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  std::vector<int64_t> deg(static_cast<size_t>(n) + 1, 0);
  // Counts line ends, so a loop adds 2 although it is listed once, and parallel lines add one
  // each.
  for (int32_t v = 1; v <= n; ++v)
    for (const AdjacencyEntry& e : index->at(v)) deg[static_cast<size_t>(v)] += e.other() == v ? 2 : 1;
  // Ascending degree, ties by vertex number.
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t v = 1; v <= n; ++v) order[static_cast<size_t>(v - 1)] = v;
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return deg[static_cast<size_t>(a)] < deg[static_cast<size_t>(b)];
  });
  for (int32_t v = 1; v <= n; ++v) {
    const double d = static_cast<double>(deg[static_cast<size_t>(v)]);
    r[static_cast<size_t>(v)] = weightedStart && d != 0 ? d : 1.0;
  }
  // Going upwards in degree means that every lower neighbour has already passed its weight on when
  // v is reached, so v's own weight is final.
  for (int32_t v : order) {
    const int64_t dv = deg[static_cast<size_t>(v)];
    double total = 0.0;
    for (const AdjacencyEntry& e : index->at(v)) {
      const int64_t du = deg[static_cast<size_t>(e.other())];
      // The strict comparison leaves out loops and neighbours of equal degree. A neighbour joined
      // by two lines is counted twice here and gets two shares below.
      if (du > dv) total += weightedPass ? static_cast<double>(du) : 1.0;
    }
    // No neighbour of higher degree: v keeps its weight as a centre, and the division below never
    // sees a zero total.
    if (total == 0.0) continue;
    const double weight = r[static_cast<size_t>(v)];
    // The shares add up to the whole weight. With weight 2 and neighbours of degree 3 and 5 the
    // total is 8 and they get 0.75 and 1.25; unweighted, each gets 1.
    for (const AdjacencyEntry& e : index->at(v)) {
      const int64_t du = deg[static_cast<size_t>(e.other())];
      if (du > dv)
        r[static_cast<size_t>(e.other())] +=
            weightedPass ? weight * static_cast<double>(du) / total : weight / total;
    }
    r[static_cast<size_t>(v)] = 0.0;
  }
  return r;
}

std::vector<int32_t> DiffusionSteps(const net1& N, std::span<const double> S,
                                    std::span<const int32_t> start) {
  const int32_t n = std::max(N.dimen, 0);
  std::vector<int32_t> d(static_cast<size_t>(n) + 1, 0);
  if (n == 0) return d;
  std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  std::vector<int64_t> count(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> adopted;
  // A vertex listed twice in start is taken once; otherwise its lines would count double in the
  // first step.
  for (int32_t v : start)
    if (d[static_cast<size_t>(v)] == 0) {
      d[static_cast<size_t>(v)] = 1;
      adopted.push_back(v);
    }
  // A vertex without input lines never adopts, which also avoids dividing by zero. Equality is
  // enough: 1 of 4 input lines reaches a threshold of 0.25.
  auto adopts = [&](int32_t v) {
    const int64_t in = index->degree(v, ModeIn);
    return d[static_cast<size_t>(v)] == 0 && in > 0 &&
           static_cast<double>(count[static_cast<size_t>(v)]) / static_cast<double>(in) >=
               S[static_cast<size_t>(v)];
  };
  std::vector<int32_t> touched;
  std::vector<char> seen(static_cast<size_t>(n) + 1, 0);
  // Each round first counts, then tests, then marks, so vertices adopting in this round influence
  // others only in the next. A round that continues has marked at least one new vertex, so the
  // loop ends.
  for (int32_t step = 1;; ++step) {
    touched.clear();
    for (int32_t j : adopted)
      for (const AdjacencyEntry& e : index->at(j)) {
        if (!e.out()) continue;
        const int32_t u = e.other();
        ++count[static_cast<size_t>(u)];
        // Keeps touched free of duplicates; a vertex listed twice would enter adopted twice and
        // count its lines double.
        if (!seen[static_cast<size_t>(u)]) {
          seen[static_cast<size_t>(u)] = 1;
          touched.push_back(u);
        }
      }
    adopted.clear();
    // Counts only grow, so after the first check a vertex can adopt only when its count
    // has just changed.
    if (step == 1) {
      for (int32_t v = 1; v <= n; ++v)
        if (adopts(v)) adopted.push_back(v);
    } else {
      for (int32_t v : touched)
        if (adopts(v)) adopted.push_back(v);
    }
    for (int32_t v : touched) seen[static_cast<size_t>(v)] = 0;
    if (adopted.empty()) break;
    // Starting vertices hold 1, so those adopting in the first round get 2.
    for (int32_t v : adopted) d[static_cast<size_t>(v)] = step + 1;
  }
  return d;
}

std::vector<double> HarmonicValues(const net1& N, std::span<const double> S,
                                   std::span<const int32_t> C, std::span<const int32_t> P,
                                   const HarmonicParams& params, int64_t& passes) {
  const int32_t n = std::max(N.dimen, 0);
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  passes = 0;
  if (n == 0) return r;
  std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  std::vector<double> W(static_cast<size_t>(n) + 1, 0.0);
  // The weighted degrees don't change between passes, so they are summed once. Neighbours are
  // chosen by the same mode test as in the sum below, as the average requires.
  for (int32_t v = 1; v <= n; ++v)
    for (const AdjacencyEntry& e : index->at(v))
      if (e.fits(params.mode)) W[static_cast<size_t>(v)] += index->line(e.id()).val;
  // The values the averages read; S itself stays unchanged.
  std::vector<double> O(S.begin(), S.begin() + n + 1);
  constexpr double kEpsilon = 0.0001;
  while (true) {
    std::fill(r.begin(), r.end(), 0.0);
    bool changed = false;
    for (int32_t j = 1; j <= n; ++j) {
      const size_t v = static_cast<size_t>(P[static_cast<size_t>(j)]);
      // Vertices in cluster 1 are fixed: they keep their start value and still feed their
      // neighbours.
      if (C[v] == 1) {
        r[v] = O[v];
        continue;
      }
      double sum = 0.0;
      for (const AdjacencyEntry& e : index->at(static_cast<int32_t>(v)))
        if (e.fits(params.mode))
          sum += index->line(e.id()).val * O[static_cast<size_t>(e.other())];
      // Line values 1 and 3 to neighbours holding 4 and 8 give 28 / 4 = 7.
      r[v] = W[v] <= 0 ? O[v] : sum / W[v];
      // Writing to O at once lets vertices later in P use the new value within the same pass, so
      // here the order of P affects the result. A move of 0.0001 or less stays out of O but is
      // still in the returned r.
      if (!params.atEnd && std::fabs(O[v] - r[v]) > kEpsilon) {
        O[v] = r[v];
        changed = true;
      }
    }
    if (params.atEnd)
      for (size_t v = 1; v <= static_cast<size_t>(n); ++v)
        if (std::fabs(O[v] - r[v]) > kEpsilon) {
          O[v] = r[v];
          changed = true;
        }
    ++passes;
    if (passes % 200 == 0 && params.report) params.report(passes);
    // The answer replaces changed, so every 1000th pass it alone decides, unless once is set.
    if (passes % 1000 == 0 && params.keepGoing) changed = params.keepGoing(passes);
    if (params.once || !changed) break;
  }
  return r;
}

}  // namespace omrex
