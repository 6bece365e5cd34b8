/*
 * Numbers pass here from lines to vertices and from vertex, cluster or mode values back to lines.
 * The functions that go over the lines return one entry per line in the order ForEachLine visits
 * them, so a caller can match results to lines by position. The network is only read.
 */
#include "analysis/vector_weights.h"

#include <algorithm>
#include <cmath>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

std::vector<double> LoopSums(const net1& N) {
  const int32_t n = N.dimen;
  std::vector<double> r(static_cast<size_t>(std::max(n, 0)) + 1, 0.0);
  // An empty network still gets the unused entry 0.
  if (n <= 0) return r;
  std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  for (int32_t v = 1; v <= n; ++v)
    for (const AdjacencyEntry& e : index->at(v))
      if (e.other() == v) r[static_cast<size_t>(v)] += index->line(e.id()).val;
  return r;
}

std::vector<double> EndValues(const net1& N, std::span<const double> A,
                              std::span<const double> B, const EndValueParams& p) {
  std::vector<double> out;
  ForEachLine(&N, [&](const lines* l) {
    int32_t t = l->i, h = l->j;
    if (!l->edge) ArcEnds(l, t, h);
    // Both values are fetched for every kind, so B has to cover h even for Initial and Terminal,
    // which do not use it.
    const double a = A[static_cast<size_t>(t)];
    const double b = B[static_cast<size_t>(h)];
    double x = 0;
    switch (p.kind) {
      case EndValueKind::Add: x = a + b; break;
      case EndValueKind::Subtract: x = l->edge ? std::fabs(a - b) : a - b; break;
      case EndValueKind::Multiply: x = a * b; break;
      case EndValueKind::Divide:
        // 6 / 2 gives 3, 6 / 0 gives xDivZero and 0 / 0 gives zeroDivZero.
        x = b != 0 ? a / b : a != 0 ? p.xDivZero : p.zeroDivZero;
        break;
      case EndValueKind::Min: x = std::min(a, b); break;
      case EndValueKind::Max: x = std::max(a, b); break;
      case EndValueKind::Initial: x = a; break;
      case EndValueKind::Terminal: x = A[static_cast<size_t>(h)]; break;
    }
    out.push_back(x);
  });
  return out;
}

std::vector<char> LinesBeyondClusterThresholds(const net1& N, std::span<const int32_t> C,
                                               std::span<const double> S, bool lower) {
  std::vector<char> out;
  ForEachLine(&N, [&](const lines* l) {
    const int32_t c = C[static_cast<size_t>(l->i)];
    char remove = 0;
    // The range is tested before S is read, so S needs no entry for clusters outside it.
    if (c == C[static_cast<size_t>(l->j)] && c >= 1 && c < 999999998) {
      const double t = S[static_cast<size_t>(c)];
      // The comparison is strict: with threshold 5 and lower set, 4 is marked and 5 is not.
      remove = lower ? l->val < t : l->val > t;
    }
    out.push_back(remove);
  });
  return out;
}

std::vector<double> TwoModeScaledValues(const net1& N, std::span<const double> S, bool output,
                                        int64_t& skipped) {
  std::vector<double> out;
  skipped = 0;
  const int32_t rows = N.dimen2;
  ForEachLine(&N, [&](const lines* l) {
    const int32_t r = std::min(l->i, l->j), c = std::max(l->i, l->j);
    if (r > rows || c <= rows) {
      ++skipped;
      // A skipped line still gets an entry, which keeps the later ones in step.
      out.push_back(l->val);
      return;
    }
    out.push_back(l->val * S[static_cast<size_t>(output ? r : c - rows)]);
  });
  return out;
}

}  // namespace omrex
