#include "blockmodel/tsp_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/core/parallel.h"
#include "model/core/sorting.h"
#include "netops/derived.h"

namespace omrex {

std::vector<double> TspMatrix(const net1& N, const TspMatrixParams& params) {
  const int32_t n = N.dimen;
  const int32_t m = n + params.additionalVertices;
  std::vector<double> M;
  if (n < 1 || params.additionalVertices < 0 ||
      static_cast<int64_t>(m) * m > kTspMaxMatrixEntries || !NetworkToValueMatrix(N, m, M))
    return {};
  auto at = [&](int32_t i, int32_t j) -> double& {
    return M[static_cast<size_t>(i - 1) * static_cast<size_t>(m) + static_cast<size_t>(j)];
  };
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) {
      const double larger = std::max(at(i, j), at(j, i));
      at(i, j) = at(j, i) = larger;
    }
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= m; ++j) {
      double& x = at(i, j);
      if (x == 0) x = i == j ? params.diagonal : params.zeroValue;
    }
  for (int32_t x = n + 1; x <= m; ++x)
    for (int32_t j = 1; j <= m; ++j)
      if (j != x) at(x, j) = at(j, x) = params.additionalValue;
  return M;
}

double TspTourLength(const std::vector<double>& M, int32_t m, const std::vector<int32_t>& tour) {
  auto at = [&](int32_t i, int32_t j) {
    return M[static_cast<size_t>(i - 1) * static_cast<size_t>(m) + static_cast<size_t>(j)];
  };
  double length = at(tour[static_cast<size_t>(m)], tour[1]);
  for (int32_t i = 1; i < m; ++i) length += at(tour[static_cast<size_t>(i)], tour[static_cast<size_t>(i) + 1]);
  return length;
}

namespace {

struct Move {
  int32_t t[7] = {};  // t[1..6]
  double gain = 0.0;
  int type = 0;
};

// The least entry of every column and row off the diagonal: the bounds that let a scan
// pass over the moves of two tour edges that cannot beat the best gain found.
struct MatrixMinima {
  std::vector<double> column, row;  // [1..m]
};
MatrixMinima Minima(const std::vector<double>& M, int32_t m) {
  MatrixMinima r;
  r.column.assign(static_cast<size_t>(m) + 1, std::numeric_limits<double>::infinity());
  r.row = r.column;
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= m; ++j) {
      if (i == j) continue;
      const double x = M[static_cast<size_t>(i - 1) * static_cast<size_t>(m) + static_cast<size_t>(j)];
      r.row[static_cast<size_t>(i)] = std::min(r.row[static_cast<size_t>(i)], x);
      r.column[static_cast<size_t>(j)] = std::min(r.column[static_cast<size_t>(j)], x);
    }
  return r;
}

// The best move of one scan over the anchors from..to - 1 (positions in the tour from
// vertex 1), keeping the first of equal gains. For given edges (t1, t2) and (t3, t4) no
// third edge gains more than m12 + m34 + the longest later tour edge - the least entry
// into t2 - the least of (m31 + the least into t4) and (m14 + the least out of t3); the
// inner loop is passed over when that cannot exceed the best gain so far, which changes
// no result.
Move ScanAnchors(const std::vector<double>& M, int32_t m, const std::vector<int32_t>& seq,
                 const MatrixMinima& least, int32_t from, int32_t to) {
  Move best;
  const size_t stride = static_cast<size_t>(m);
  const double* base = M.data();
  auto at = [&](int32_t i, int32_t j) {
    return base[static_cast<size_t>(i - 1) * stride + static_cast<size_t>(j)];
  };
  // longest[q]: the longest tour edge (seq[p], seq[p + 1]) for q <= p <= the anchor's last.
  std::vector<double> longest(2 * stride + 2, -std::numeric_limits<double>::infinity());
  for (int32_t a = from; a < to; ++a) {
    const int32_t t1 = seq[static_cast<size_t>(a)], t2 = seq[static_cast<size_t>(a) + 1];
    const double m12 = at(t1, t2);
    longest[static_cast<size_t>(a + m - 1)] = -std::numeric_limits<double>::infinity();
    for (int32_t q = a + m - 2; q >= a + 3; --q)
      longest[static_cast<size_t>(q)] =
          std::max(longest[static_cast<size_t>(q) + 1],
                   at(seq[static_cast<size_t>(q)], seq[static_cast<size_t>(q) + 1]));
    const double into2 = least.column[static_cast<size_t>(t2)];
    for (int32_t i = 2; i <= m - 3; ++i) {
      const int32_t t3 = seq[static_cast<size_t>(a + i - 1)];
      const int32_t t4 = seq[static_cast<size_t>(a + i)];
      const double m34 = at(t3, t4), m31 = at(t3, t1), m14 = at(t1, t4);
      const double longestLater = longest[static_cast<size_t>(a + i + 1)];
      const double bound = m12 + m34 + longestLater - into2 -
                           std::min(m31 + least.column[static_cast<size_t>(t4)],
                                    m14 + least.row[static_cast<size_t>(t3)]);
      const double slack = 1e-9 * (std::fabs(m12) + std::fabs(m34) + std::fabs(longestLater) +
                                   std::fabs(into2) + std::fabs(m31) + std::fabs(m14) + 1.0);
      if (bound + slack <= best.gain) continue;
      const double* rowT3 = base + static_cast<size_t>(t3 - 1) * stride;
      const int32_t* s = seq.data() + a + i + 1;
      for (int32_t q = 0; q < m - i - 2; ++q) {
        const int32_t t5 = s[q], t6 = s[q + 1];
        const double* rowT5 = base + static_cast<size_t>(t5 - 1) * stride;
        const double old = m12 + m34 + rowT5[t6];
        const double m52 = rowT5[t2];
        const double g0 = old - (m31 + m52 + base[static_cast<size_t>(t6 - 1) * stride + static_cast<size_t>(t4)]);
        const double g1 = old - (m14 + m52 + rowT3[t6]);
        double gain = 0.0;
        int type = 0;
        if (g0 > gain) gain = g0;
        if (g1 > gain) {
          gain = g1;
          type = 1;
        }
        if (gain > best.gain) {
          best.gain = gain;
          best.type = type;
          best.t[1] = t1;
          best.t[2] = t2;
          best.t[3] = t3;
          best.t[4] = t4;
          best.t[5] = t5;
          best.t[6] = t6;
        }
      }
    }
  }
  return best;
}

void Apply(const Move& mv, std::vector<int32_t>& succ) {
  const int32_t t1 = mv.t[1], t2 = mv.t[2], t3 = mv.t[3], t4 = mv.t[4], t5 = mv.t[5],
                t6 = mv.t[6];
  if (mv.type == 0) {
    int32_t p = t6, x = succ[static_cast<size_t>(t6)];
    while (p != t1) {
      const int32_t next = succ[static_cast<size_t>(x)];
      succ[static_cast<size_t>(x)] = p;
      p = x;
      x = next;
    }
    succ[static_cast<size_t>(t3)] = t1;
    succ[static_cast<size_t>(t6)] = t4;
    succ[static_cast<size_t>(t5)] = t2;
  } else {
    succ[static_cast<size_t>(t1)] = t4;
    succ[static_cast<size_t>(t3)] = t6;
    succ[static_cast<size_t>(t5)] = t2;
  }
}

}  // namespace

double TspThreeOpt(const std::vector<double>& M, int32_t m, std::vector<int32_t>& tour) {
  double length = TspTourLength(M, m, tour);
  if (m < 5) return length;
  std::vector<int32_t> succ(static_cast<size_t>(m) + 1), seq(2 * static_cast<size_t>(m) + 1);
  for (int32_t i = 1; i < m; ++i) succ[static_cast<size_t>(tour[static_cast<size_t>(i)])] = tour[static_cast<size_t>(i) + 1];
  succ[static_cast<size_t>(tour[static_cast<size_t>(m)])] = tour[1];
  const int threads = m >= 200 ? WorkerThreads(64) : 1;
  const MatrixMinima least = Minima(M, m);
  std::vector<Move> parts(static_cast<size_t>(threads));
  for (;;) {
    // The tour from vertex 1, twice over, so that positions need no wrap.
    int32_t x = 1;
    for (int32_t k = 0; k < m; ++k) {
      seq[static_cast<size_t>(k)] = seq[static_cast<size_t>(k + m)] = x;
      x = succ[static_cast<size_t>(x)];
    }
    seq[2 * static_cast<size_t>(m)] = 1;
    OnThreads(threads, [&](int t) {
      parts[static_cast<size_t>(t)] =
          ScanAnchors(M, m, seq, least, RangeFrom(m, threads, t) - 1, RangeFrom(m, threads, t + 1) - 1);
    });
    Move best;
    for (const Move& p : parts)
      if (p.gain > best.gain) best = p;
    if (!(best.gain > 0)) break;
    Apply(best, succ);
    length -= best.gain;
  }
  tour[1] = 1;
  for (int32_t i = 1; i < m; ++i) tour[static_cast<size_t>(i) + 1] = succ[static_cast<size_t>(tour[static_cast<size_t>(i)])];
  return length;
}

TspResult TspSearch(const std::vector<double>& M, int32_t m, const std::vector<int32_t>& start,
                    const TspParams& params) {
  TspResult r;
  std::vector<int32_t> T(start.begin(), start.begin() + m + 1);
  r.tour = T;
  r.start = r.best = TspTourLength(M, m, T);
  for (int32_t rep = 1; rep <= params.repetitions; ++rep) {
    if (params.progress) params.progress(rep);
    if (rep > 1 && params.random != nullptr) ShuffleInts(T, m, *params.random);
    const double L = TspThreeOpt(M, m, T);
    if (L < r.best) {
      r.tour = T;
      r.best = L;
      if (params.improved) params.improved(rep, L);
    }
  }
  return r;
}

}  // namespace omrex
