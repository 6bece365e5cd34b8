/*
 * Computes vertex weights by repeated summing over neighbours and rescaling to length 1, and marks
 * the vertices of largest weight. Both Compute functions first copy the adjacency into flat
 * ValuedNeighbours arrays, then loop: Sums fills a work array from the current weights,
 * Normalizable checks it, and NormalizeWeights writes it back and reports the largest change. The
 * check has to come before the division. Each half step reads the weights the previous half step
 * has just written, so the order of the halves matters.
 */
#include "analysis/hits.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/core/adjacency_index.h"

namespace omrex {

double NormalizeWeights(const std::vector<double>& source, std::vector<double>& target,
                        int32_t first, int32_t last) {
  double squares = 0;
  for (int32_t x = first; x <= last; ++x) squares += source[static_cast<size_t>(x)] * source[static_cast<size_t>(x)];
  const double length = std::sqrt(squares);
  double change = 0;
  for (int32_t x = first; x <= last; ++x) {
    // Values 3 and 4 have length 5 and become 0.6 and 0.8. An empty range never reaches this
    // division, although its length is 0.
    const double next = source[static_cast<size_t>(x)] / length;
    // The change is measured against the old entry, so this must come before the assignment below.
    change = std::max(change, std::fabs(target[static_cast<size_t>(x)] - next));
    target[static_cast<size_t>(x)] = next;
  }
  return change;
}

void MarkLargestWeights(std::vector<double>& weights, int32_t first, int32_t last,
                        std::vector<char>& marks, int64_t k) {
  // Only marks inside the range are cleared, so two disjoint ranges can be marked one after the
  // other in the same array.
  for (int32_t x = first; x <= last; ++x) marks[static_cast<size_t>(x)] = 0;
  if (k <= 0 || first > last) return;
  // The weights above 0 come first, largest first and the lower index among equals.
  std::vector<int32_t> positive;
  for (int32_t x = first; x <= last; ++x)
    if (weights[static_cast<size_t>(x)] > 0) positive.push_back(x);
  // Indexes were collected in ascending order and the sort is stable, which is what puts the lower
  // index first among equal weights.
  std::stable_sort(positive.begin(), positive.end(), [&](int32_t a, int32_t b) {
    return weights[static_cast<size_t>(a)] > weights[static_cast<size_t>(b)];
  });
  const int64_t take = std::min<int64_t>(k, static_cast<int64_t>(positive.size()));
  for (int64_t j = 0; j < take; ++j) {
    const size_t x = static_cast<size_t>(positive[static_cast<size_t>(j)]);
    marks[x] = 1;
    weights[x] = 0;
  }
  // Then the largest of the rest, set to 0; after it the lowest index of weight 0, which
  // every further step takes again.
  for (int64_t step = take; step < std::min<int64_t>(k, take + 2); ++step) {
    // For weights 0.5, 0, 0.7 and k = 5 the sorted part marks the third and first and sets them to
    // 0; both steps here then pick the first again, leaving two marks.
    int32_t best = first;
    for (int32_t x = first + 1; x <= last; ++x)
      if (weights[static_cast<size_t>(x)] > weights[static_cast<size_t>(best)]) best = x;
    marks[static_cast<size_t>(best)] = 1;
    weights[static_cast<size_t>(best)] = 0;
  }
}

namespace {

// The other ends and values of the lines at every vertex that fit a mode, in ring order
// (a loop with its own vertex).
struct ValuedNeighbours {
  // The lines of v occupy positions start[v] up to but not including start[v + 1] in to and value,
  // which run in parallel. Hence n + 2 entries: the last vertex needs an end as well.
  std::vector<int64_t> start;
  std::vector<int32_t> to;
  std::vector<double> value;

  ValuedNeighbours(const AdjacencyIndex& index, uint8_t mode) {
    const int32_t n = index.vertices();
    start.assign(static_cast<size_t>(n) + 2, 0);
    for (int32_t v = 1; v <= n; ++v) {
      start[static_cast<size_t>(v) + 1] = start[static_cast<size_t>(v)];
      for (const AdjacencyEntry& e : index.at(v))
        if (e.fits(mode)) {
          to.push_back(e.other());
          value.push_back(index.line(e.id()).val);
          ++start[static_cast<size_t>(v) + 1];
        }
    }
  }
  // work[v] := base[v]·diagonal + the sum of weight[u]·value over the lines at v, for v in
  // first..last.
  void Sums(const std::vector<double>& weight, const std::vector<double>& base, double diagonal,
            std::vector<double>& work, int32_t first, int32_t last) const {
    for (int32_t v = first; v <= last; ++v) {
      // Results go to work only, so weight must be a different array: each vertex of the pass has
      // to see the same old weights.
      double sum = diagonal * base[static_cast<size_t>(v)];
      for (int64_t k = start[static_cast<size_t>(v)]; k < start[static_cast<size_t>(v) + 1]; ++k)
        sum += weight[static_cast<size_t>(to[static_cast<size_t>(k)])] * value[static_cast<size_t>(k)];
      work[static_cast<size_t>(v)] = sum;
    }
  }
};

// Whether the weights of first..last can be normalised: some is not 0 and none is too large.
bool Normalizable(const std::vector<double>& work, int32_t first, int32_t last) {
  // Squares are tested because NormalizeWeights divides by their root: a finite weight of 1e200
  // already overflows to infinity here. A NaN sum fails the first comparison.
  double squares = 0;
  for (int32_t x = first; x <= last; ++x) squares += work[static_cast<size_t>(x)] * work[static_cast<size_t>(x)];
  return squares > 0 && std::isfinite(squares);
}

// Asks goOn every kHitsAskEvery iterations; true (r.stopped set) when the iteration ends.
bool Stopped(HitsResult& r, const HitsGoOn& goOn) {
  if (r.iterations % kHitsAskEvery != 0 || (goOn && goOn(r.iterations))) return false;
  r.stopped = true;
  return true;
}

}  // namespace

HitsResult ComputeHubsAuthorities(const net1& N, const HitsParams& p,
                                  const std::function<void(int64_t)>& progress,
                                  const HitsGoOn& goOn) {
  const int32_t n = std::max(N.dimen, 0);
  const double eps = std::pow(10.0, -p.decimals);
  HitsResult r;
  r.hub.assign(static_cast<size_t>(n) + 1, 0.0);
  r.authority.assign(static_cast<size_t>(n) + 1, 0.0);
  // Equal starting values: with 4 vertices each weight begins at 1 / 2.
  std::vector<double> work(static_cast<size_t>(n) + 1, 1.0);
  work[0] = 0;
  NormalizeWeights(work, r.authority, 1, n);
  NormalizeWeights(work, r.hub, 1, n);
  const auto index = Adjacency(N);
  const ValuedNeighbours in(*index, ModeIn), out(*index, ModeOut);
  while (true) {
    ++r.iterations;
    in.Sums(r.hub, r.hub, p.loops, work, 1, n);
    // A network without vertices would fail the test with a sum of 0; it is let through instead,
    // both changes are 0 and the loop ends after one iteration with ok set.
    if (n > 0 && !Normalizable(work, 1, n)) return r;
    const double ca = NormalizeWeights(work, r.authority, 1, n);
    out.Sums(r.authority, r.authority, p.loops, work, 1, n);
    if (n > 0 && !Normalizable(work, 1, n)) return r;
    const double ch = NormalizeWeights(work, r.hub, 1, n);
    if (progress) progress(r.iterations);
    // Convergence is tested before Stopped, so a run that converges on an asking iteration ends
    // without the question. A stopped run still leaves the loop normally and gets ok as well.
    if (ca < eps && ch < eps) break;
    if (Stopped(r, goOn)) break;
  }
  r.ok = true;
  return r;
}

HitsResult ComputeImportantVertices(const net1& N, int32_t decimals,
                                    const std::function<void(int64_t)>& progress,
                                    const HitsGoOn& goOn) {
  // m splits the vertices into 1..m and m + 1..n and must not exceed n; ImportantVertices2Mode
  // checks this before the call. If either mode is empty, Normalizable sees a sum of 0 and ok
  // stays false.
  const int32_t n = std::max(N.dimen, 0), m = N.dimen2;
  const double eps = std::pow(10.0, -decimals);
  HitsResult r;
  // Both modes share this one array, returned as r.hub; r.authority stays empty.
  std::vector<double>& weight = r.hub;
  weight.assign(static_cast<size_t>(n) + 1, 0.0);
  std::vector<double> work(static_cast<size_t>(n) + 1, 1.0);
  work[0] = 0;
  NormalizeWeights(work, weight, 1, m);
  NormalizeWeights(work, weight, m + 1, n);
  const auto index = Adjacency(N);
  const ValuedNeighbours all(*index, ModeAll);
  while (true) {
    ++r.iterations;
    // The diagonal factor 0 cancels the base term, so passing weight twice adds nothing of the
    // vertex itself.
    all.Sums(weight, weight, 0, work, 1, m);
    if (!Normalizable(work, 1, m)) return r;
    const double c1 = NormalizeWeights(work, weight, 1, m);
    // Must follow the normalisation of 1..m, since it reads those new weights; only the range m +
    // 1..n of work and weight is rewritten.
    all.Sums(weight, weight, 0, work, m + 1, n);
    if (!Normalizable(work, m + 1, n)) return r;
    const double c2 = NormalizeWeights(work, weight, m + 1, n);
    if (progress) progress(r.iterations);
    if (c1 < eps && c2 < eps) break;
    if (Stopped(r, goOn)) break;
  }
  r.ok = true;
  return r;
}

}  // namespace omrex
