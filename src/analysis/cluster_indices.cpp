/*
 * Measures how the lines of a network fall within and between the classes of a partition, and
 * pairs the vertices of two networks by label. The class measures share one walk over the lines
 * and compare the classes of the two ends, with classes indexed by vertex number from 1;
 * EIIndexValue then reduces a pair of totals to one number. Label matching is separate: both
 * vertex lists are sorted by label and merged.
 */
#include "analysis/cluster_indices.h"

#include <algorithm>
#include <cmath>

#include "model/core/adjacency_index.h"

namespace omrex {

namespace {

// Calls f(tail, head, value) once for every line of N (a loop once).
template <class F>
void ForEachLineOnce(const net1& N, F&& f) {
  // A line between two vertices is listed at both ends and is taken at the lower-numbered one. An
  // arc from 5 to 2 therefore arrives as f(2, 5, value): the callers may not rely on direction.
  const auto index = Adjacency(N);
  const int32_t n = index->vertices();
  for (int32_t v = 1; v <= n; ++v)
    for (const AdjacencyEntry& e : index->at(v))
      if (e.other() >= v) f(v, e.other(), index->line(e.id()).val);
}

}  // namespace

ClusterExtremes InternalExternalExtremes(const net1& N, const std::vector<int32_t>& classes,
                                         int32_t k, bool useMin) {
  ClusterExtremes r;
  const size_t size = static_cast<size_t>(k) + 1;
  r.internal.assign(size, 0.0);
  r.external.assign(size, 0.0);
  // Without lines the results stay 0 instead of becoming infinite.
  if (Adjacency(N)->lineCount() == 0) return r;
  // Any finite value replaces this start; a class with no internal or no external line keeps the
  // infinity in that slot.
  const double start = useMin ? RealInfinity : -RealInfinity;
  std::fill(r.internal.begin() + 1, r.internal.end(), start);
  std::fill(r.external.begin() + 1, r.external.end(), start);
  auto take = [useMin](double& slot, double x) {
    if (useMin ? x < slot : x > slot) slot = x;
  };
  ForEachLineOnce(N, [&](int32_t i, int32_t j, double x) {
    // Class numbers index the result directly, so they must lie in 0..k.
    const size_t c = static_cast<size_t>(classes[static_cast<size_t>(i)]);
    const size_t d = static_cast<size_t>(classes[static_cast<size_t>(j)]);
    if (c == d) {
      take(r.internal[c], x);
    } else {
      // A line between classes counts for both of them.
      take(r.external[c], x);
      take(r.external[d], x);
    }
  });
  return r;
}

EITotals EITotalsOf(const net1& N, const std::vector<int32_t>& classes, bool unweighted) {
  EITotals t;
  ForEachLineOnce(N, [&](int32_t i, int32_t j, double x) {
    const double w = unweighted ? 1.0 : x;
    (classes[static_cast<size_t>(i)] == classes[static_cast<size_t>(j)] ? t.internal
                                                                        : t.external) += w;
  });
  return t;
}

SignedEITotals SignedEITotalsOf(const net1& N, const std::vector<int32_t>& classes,
                                bool unweighted) {
  SignedEITotals t;
  ForEachLineOnce(N, [&](int32_t i, int32_t j, double x) {
    // A line of value 0 goes to the negative side, where it adds 0, or 1 when unweighted.
    EITotals& side = x > 0 ? t.positive : t.negative;
    // The absolute value keeps both sides non-negative, as EIIndexValue needs a positive sum.
    const double w = unweighted ? 1.0 : std::fabs(x);
    (classes[static_cast<size_t>(i)] == classes[static_cast<size_t>(j)] ? side.internal
                                                                        : side.external) += w;
  });
  return t;
}

double EIIndexValue(const EITotals& t) {
  const double sum = t.external + t.internal;
  // Written as a negation so that a NaN sum also gives MissingValue. Otherwise external 3 and
  // internal 1 give (3 - 1) / 4 = 0.5.
  if (!(sum > 0)) return MissingValue;
  return (t.external - t.internal) / sum;
}

namespace {

const std::string& LabelOf(const net1& N, int32_t v) {
  // Static because a reference to it is returned; vertices without data share this empty label and
  // so count as duplicates of each other.
  static const std::string empty;
  const auto* d = static_cast<size_t>(v) < N.vd.size() ? N.vd[static_cast<size_t>(v)] : nullptr;
  return d ? d->id : empty;
}

// The vertices 1..n sorted by label (byte order); false when two labels are equal.
bool SortedUnique(const net1& N, std::vector<int32_t>& order, bool& sorted) {
  const int32_t n = N.dimen;
  order.resize(static_cast<size_t>(n));
  for (int32_t v = 1; v <= n; ++v) order[static_cast<size_t>(v - 1)] = v;
  auto less = [&](int32_t a, int32_t b) { return LabelOf(N, a) < LabelOf(N, b); };
  sorted = std::is_sorted(order.begin(), order.end(), less);
  if (!sorted) std::sort(order.begin(), order.end(), less);
  // Equal labels are neighbours after sorting, so comparing adjacent pairs finds any duplicate.
  for (size_t k = 1; k < order.size(); ++k)
    if (LabelOf(N, order[k - 1]) == LabelOf(N, order[k])) return false;
  return true;
}

}  // namespace

LabelMatches MatchLabels(const net1& A, const net1& B) {
  LabelMatches r;
  std::vector<int32_t> a, b;
  if (!SortedUnique(A, a, r.sortedA)) {
    // 1 stands for A and 2 for B; on either return inA and inB are left unfilled.
    r.duplicate = 1;
    return r;
  }
  if (!SortedUnique(B, b, r.sortedB)) {
    r.duplicate = 2;
    return r;
  }
  // 0 means no partner, as vertex numbers start at 1.
  r.inB.assign(static_cast<size_t>(A.dimen) + 1, 0);
  r.inA.assign(static_cast<size_t>(B.dimen) + 1, 0);
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Must be the same byte order as the sort: the smaller label cannot occur further on in the
    // other list, so its side alone advances. With labels a, c against b, c, the steps skip a,
    // skip b and match c.
    const int cmp = LabelOf(A, a[i]).compare(LabelOf(B, b[j]));
    if (cmp == 0) {
      r.inB[static_cast<size_t>(a[i])] = b[j];
      r.inA[static_cast<size_t>(b[j])] = a[i];
      ++r.matches;
      ++i;
      ++j;
    } else if (cmp < 0) {
      ++i;
    } else {
      ++j;
    }
  }
  return r;
}

}  // namespace omrex
