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

// The gain of the move on tour edges (t1, t2), (t3, t4), (t5, t6) from the entries m12 =
// M(t1, t2) ... m36 = M(t3, t6): the better of reconnecting by (t3, t1), (t5, t2), (t6, t4)
// (type 0) and by (t1, t4), (t5, t2), (t3, t6) (type 1), the first kept on a tie; 0 when
// neither gains. Every scan computes gains here, so that they agree to the last bit.
inline double MoveGain(double m12, double m34, double m56, double m31, double m14, double m52,
                       double m64, double m36, int& type) {
  const double old = m12 + m34 + m56;
  const double g0 = old - (m31 + m52 + m64);
  const double g1 = old - (m14 + m52 + m36);
  double gain = 0.0;
  type = 0;
  if (g0 > gain) gain = g0;
  if (g1 > gain) {
    gain = g1;
    type = 1;
  }
  return gain;
}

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
        int type = 0;
        const double gain = MoveGain(m12, m34, rowT5[t6], m31, m14, rowT5[t2],
                                     base[static_cast<size_t>(t6 - 1) * stride + static_cast<size_t>(t4)],
                                     rowT3[t6], type);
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

// The scan by near neighbours, which chooses the move the plain scan chooses. A move's gain
// is the sum of three terms along the cycle of its removed and added edges, each a removed
// edge (x, y) less the added edge (y, z) that follows it. Some rotation of that cycle has a
// first term of at least a third of the gain and a first two of at least two thirds. So
// every move gaining at least T is reached from some vertex u0 by: a tour neighbour u1; u2
// with M(u0, u1) - M(u1, u2) >= T / 3; a tour neighbour u3 of u2; u4 with the two terms at
// least 2T / 3; a tour neighbour u5 of u4. Each triple of tour edges reached is evaluated as
// the plain scan evaluates it, from every anchor that scans it and with the same arithmetic,
// and the largest gain at the earliest place in the plain scan's order is kept. The terms
// take M(y, z) for M(z, y): the scan needs a symmetric matrix of finite entries.
struct NearLists {
  bool usable = false;
  int32_t k = 0;                // neighbours listed per vertex
  std::vector<int32_t> near;    // vertex u's k nearest at (u - 1) * k, by increasing M(u, .)
  double slack = 0.0;           // more than the rounding of any gain or bound
};

// Neighbours listed: all up to 8 million entries in all, at least 128 per vertex.
constexpr int64_t kNearEntries = int64_t{8} * 1000 * 1000;
constexpr int32_t kNearLeast = 128;

NearLists BuildNearLists(const std::vector<double>& M, int32_t m, int threads) {
  NearLists r;
  const size_t stride = static_cast<size_t>(m);
  double largest = 0.0;
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= m; ++j) {
      const double x = M[static_cast<size_t>(i - 1) * stride + static_cast<size_t>(j)];
      if (!std::isfinite(x) || x != M[static_cast<size_t>(j - 1) * stride + static_cast<size_t>(i)]) return r;
      largest = std::max(largest, std::fabs(x));
    }
  r.k = static_cast<int32_t>(std::min<int64_t>(m - 1, std::max<int64_t>(kNearLeast, kNearEntries / m)));
  r.near.resize(stride * static_cast<size_t>(r.k));
  r.slack = 1e-9 * (6.0 * largest + 1.0);
  OnThreads(threads, [&](int t) {
    std::vector<int32_t> others;
    for (int32_t u = RangeFrom(m, threads, t); u < RangeFrom(m, threads, t + 1); ++u) {
      const double* row = M.data() + static_cast<size_t>(u - 1) * stride;
      others.clear();
      for (int32_t v = 1; v <= m; ++v)
        if (v != u) others.push_back(v);
      std::partial_sort(others.begin(), others.begin() + r.k, others.end(),
                        [row](int32_t a, int32_t b) { return row[a] < row[b] || (row[a] == row[b] && a < b); });
      std::copy(others.begin(), others.begin() + r.k,
                r.near.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(u - 1) * static_cast<size_t>(r.k)));
    }
  });
  r.usable = true;
  return r;
}

// A move found, with its place in the plain scan's order (anchor, then second and third edge).
struct Found {
  Move move;
  int64_t place = std::numeric_limits<int64_t>::max();
};

class NearScan {
 public:
  NearScan(const std::vector<double>& M, int32_t m, const NearLists& lists, const std::vector<int32_t>& seq,
           const std::vector<int32_t>& succ, const std::vector<int32_t>& pred, const std::vector<int32_t>& pos,
           const std::vector<double>& toSucc, const std::vector<double>& toPred)
      : base_(M.data()), stride_(static_cast<size_t>(m)), m_(m), lists_(lists), seq_(seq.data()),
        succ_(succ.data()), pred_(pred.data()), pos_(pos.data()), toSucc_(toSucc.data()), toPred_(toPred.data()) {}

  // The best move gaining at least max(theta, best.gain) among the moves from the vertices
  // from..to - 1 (best: the best found before; kept unless beaten).
  void Pass(int32_t from, int32_t to, double theta, Found& best) const {
    auto bound = [&] { return std::max(theta, best.move.gain); };
    for (int32_t u0 = from; u0 < to; ++u0)
      for (int side = 0; side < 2; ++side) {
        // Reads go to the rows of u0 and u3 and to the tour edges' entries, which stay in
        // cache; M(u5, u0) is read as M(u0, u5).
        const double* row0 = base_ + static_cast<size_t>(u0 - 1) * stride_;
        const int32_t u1 = side == 0 ? succ_[u0] : pred_[u0];
        const int32_t e01 = side == 0 ? pos_[u0] : pos_[u1];
        const double d01 = side == 0 ? toSucc_[u0] : toPred_[u0];
        const double* row1 = base_ + static_cast<size_t>(u1 - 1) * stride_;
        Within(u1, d01 - bound() / 3 + lists_.slack, [&](int32_t u2) {
          const double first = d01 - row1[u2];
          for (int side2 = 0; side2 < 2; ++side2) {
            const int32_t u3 = side2 == 0 ? succ_[u2] : pred_[u2];
            const int32_t e23 = side2 == 0 ? pos_[u2] : pos_[u3];
            const double two = first + (side2 == 0 ? toSucc_[u2] : toPred_[u2]);
            const double* row3 = base_ + static_cast<size_t>(u3 - 1) * stride_;
            Within(u3, two - 2 * bound() / 3 + lists_.slack, [&](int32_t u4) {
              // The cycle closes by the added edge (u5, u0): its total is the gain of the
              // move it describes.
              const double three = two - row3[u4];
              const double least = bound() - lists_.slack;
              if (three + toSucc_[u4] - row0[succ_[u4]] >= least) Triple(e01, e23, pos_[u4], best);
              if (three + toPred_[u4] - row0[pred_[u4]] >= least) Triple(e01, e23, pos_[pred_[u4]], best);
            });
          }
        });
      }
  }

 private:
  double at(int32_t i, int32_t j) const {
    return base_[static_cast<size_t>(i - 1) * stride_ + static_cast<size_t>(j)];
  }

  // f(v) for every v != u with M(u, v) <= limit.
  template <class F>
  void Within(int32_t u, double limit, F&& f) const {
    const double* row = base_ + static_cast<size_t>(u - 1) * stride_;
    const int32_t* listed = lists_.near.data() + static_cast<size_t>(u - 1) * static_cast<size_t>(lists_.k);
    if (row[listed[lists_.k - 1]] <= limit) {
      for (int32_t v = 1; v <= m_; ++v)
        if (v != u && row[v] <= limit) f(v);
      return;
    }
    for (int32_t j = 0; j < lists_.k && row[listed[j]] <= limit; ++j) f(listed[j]);
  }

  // The tour edges p, q, r (positions from vertex 1) from each anchor that scans them.
  void Triple(int32_t p, int32_t q, int32_t r, Found& best) const {
    if (p > q) std::swap(p, q);
    if (q > r) std::swap(q, r);
    if (p > q) std::swap(p, q);
    if (p == q || q == r) return;
    if (r >= q + 2 && r <= p + m_ - 2) Consider(p, q, r, best);
    if (q >= p + 2 && r + 2 <= p + m_) Consider(q, r, p + m_, best);
    if (q >= p + 2 && r >= q + 2) Consider(r, p + m_, q + m_, best);
  }

  void Consider(int32_t a, int32_t b, int32_t c, Found& best) const {
    const int32_t t1 = seq_[a], t2 = seq_[a + 1], t3 = seq_[b], t4 = seq_[b + 1], t5 = seq_[c],
                  t6 = seq_[c + 1];
    int type = 0;
    const double gain = MoveGain(at(t1, t2), at(t3, t4), at(t5, t6), at(t3, t1), at(t1, t4),
                                 at(t5, t2), at(t6, t4), at(t3, t6), type);
    if (!(gain > 0) || gain < best.move.gain) return;
    const int64_t place = (static_cast<int64_t>(a) * 2 * m_ + b) * 2 * m_ + c;
    if (gain == best.move.gain && place >= best.place) return;
    best.move = Move{{0, t1, t2, t3, t4, t5, t6}, gain, type};
    best.place = place;
  }

  const double* base_;
  size_t stride_;
  int32_t m_;
  const NearLists& lists_;
  const int32_t* seq_;
  const int32_t* succ_;
  const int32_t* pred_;
  const int32_t* pos_;
  const double* toSucc_;  // [u] = M(u, succ[u])
  const double* toPred_;  // [u] = M(u, pred[u])
};

// The 3-opt search of tour[1..m] with the near-neighbour scan when `lists` are usable, the
// plain scan otherwise.
// goOn, when given, is asked between the parts of every scan (a few anchors per thread)
// with the moves made and the length; false stops the search with the tour as it stands
// (stopped is then set). The parts are scanned in order, so the move found is the one of
// the whole scan.
double ThreeOpt(const std::vector<double>& M, int32_t m, std::vector<int32_t>& tour, const NearLists& lists,
                int threads, const std::function<bool(int64_t, double)>& goOn = {}, bool* stopped = nullptr) {
  double length = TspTourLength(M, m, tour);
  if (m < 5) return length;
  const size_t size = static_cast<size_t>(m) + 1;
  std::vector<int32_t> succ(size), pred(size), pos(size), seq(2 * static_cast<size_t>(m) + 1);
  std::vector<double> toSucc(size), toPred(size);
  for (int32_t i = 1; i < m; ++i) succ[static_cast<size_t>(tour[static_cast<size_t>(i)])] = tour[static_cast<size_t>(i) + 1];
  succ[static_cast<size_t>(tour[static_cast<size_t>(m)])] = tour[1];
  std::vector<Move> parts(static_cast<size_t>(threads));
  std::vector<Found> found(static_cast<size_t>(threads));
  const MatrixMinima minima = lists.usable ? MatrixMinima{} : Minima(M, m);
  double lastGain = -1.0;
  int64_t moves = 0;
  const int32_t chunk = std::max(16, threads * 4);
  bool stop = false;
  auto checkpoint = [&] {
    if (!goOn || goOn(moves, length)) return true;
    stop = true;
    if (stopped != nullptr) *stopped = true;
    return false;
  };
  for (;;) {
    // The tour from vertex 1, twice over, so that positions need no wrap.
    int32_t x = 1;
    for (int32_t k = 0; k < m; ++k) {
      seq[static_cast<size_t>(k)] = seq[static_cast<size_t>(k + m)] = x;
      pos[static_cast<size_t>(x)] = k;
      pred[static_cast<size_t>(succ[static_cast<size_t>(x)])] = x;
      x = succ[static_cast<size_t>(x)];
    }
    seq[2 * static_cast<size_t>(m)] = 1;
    Move best;
    if (lists.usable) {
      // A pass finds every move gaining at least theta; it settles the scan once its best
      // reaches theta, else theta is lowered (down to 0, which finds every gaining move).
      // The first scan starts from a bound on every gain: three times the longest tour
      // edge less the least entry.
      double theta = lastGain;
      if (theta < 0) {
        double longest = -std::numeric_limits<double>::infinity(), least = std::numeric_limits<double>::infinity();
        for (int32_t u = 1; u <= m; ++u) {
          const double* row = M.data() + static_cast<size_t>(u - 1) * static_cast<size_t>(m);
          longest = std::max(longest, row[succ[static_cast<size_t>(u)]]);
          least = std::min(least, row[lists.near[static_cast<size_t>(u - 1) * static_cast<size_t>(lists.k)]]);
        }
        theta = std::max(0.0, 3 * (longest - least));
      }
      for (int32_t u = 1; u <= m; ++u) {
        const double* row = M.data() + static_cast<size_t>(u - 1) * static_cast<size_t>(m);
        toSucc[static_cast<size_t>(u)] = row[succ[static_cast<size_t>(u)]];
        toPred[static_cast<size_t>(u)] = row[pred[static_cast<size_t>(u)]];
      }
      const NearScan scan(M, m, lists, seq, succ, pred, pos, toSucc, toPred);
      Found settled;
      for (;;) {
        for (int32_t c0 = 1; c0 <= m && !stop; c0 += chunk) {
          const int32_t span = std::min(chunk, m + 1 - c0);
          const int parts = std::min(threads, span);
          OnThreads(parts, [&](int t) {
            Found mine = settled;
            scan.Pass(c0 - 1 + RangeFrom(span, parts, t), c0 - 1 + RangeFrom(span, parts, t + 1), theta, mine);
            found[static_cast<size_t>(t)] = mine;
          });
          for (int t = 0; t < parts; ++t) {
            const Found& f = found[static_cast<size_t>(t)];
            if (f.move.gain > settled.move.gain || (f.move.gain == settled.move.gain && f.place < settled.place))
              settled = f;
          }
          checkpoint();
        }
        if (stop || theta == 0 || settled.move.gain >= theta) break;
        theta = theta / 2 > lists.slack ? theta / 2 : 0.0;
      }
      best = settled.move;
    } else {
      for (int32_t c0 = 0; c0 < m && !stop; c0 += chunk) {
        const int32_t span = std::min(chunk, m - c0);
        const int count = std::min(threads, span);
        OnThreads(count, [&](int t) {
          parts[static_cast<size_t>(t)] = ScanAnchors(M, m, seq, minima, c0 - 1 + RangeFrom(span, count, t),
                                                      c0 - 1 + RangeFrom(span, count, t + 1));
        });
        for (int t = 0; t < count; ++t)
          if (parts[static_cast<size_t>(t)].gain > best.gain) best = parts[static_cast<size_t>(t)];
        checkpoint();
      }
    }
    if (stop || !(best.gain > 0)) break;
    Apply(best, succ);
    length -= best.gain;
    lastGain = best.gain;
    ++moves;
  }
  tour[1] = 1;
  for (int32_t i = 1; i < m; ++i) tour[static_cast<size_t>(i) + 1] = succ[static_cast<size_t>(tour[static_cast<size_t>(i)])];
  return length;
}

// The plain scan shares each scan's anchors among threads from 200 vertices on; the
// near-neighbour scan's passes are short, and threads pay only on large matrices. asked:
// the threads asked for, 0 for one on each usable CPU (at most 64).
int ScanThreads(int32_t m, bool near, int asked) {
  if (m < (near ? TspNearParallelMinimum : 200)) return 1;
  return asked > 0 ? asked : WorkerThreads(64);
}

}  // namespace

double TspThreeOpt(const std::vector<double>& M, int32_t m, std::vector<int32_t>& tour, TspScan scan,
                   int threads) {
  const NearLists lists =
      scan == TspScan::Near && m >= 5 ? BuildNearLists(M, m, ScanThreads(m, true, threads)) : NearLists{};
  return ThreeOpt(M, m, tour, lists, ScanThreads(m, lists.usable, threads));
}

TspResult TspSearch(const std::vector<double>& M, int32_t m, const std::vector<int32_t>& start,
                    const TspParams& params) {
  TspResult r;
  std::vector<int32_t> T(start.begin(), start.begin() + m + 1);
  r.tour = T;
  r.start = r.best = TspTourLength(M, m, T);
  const NearLists lists = params.scan == TspScan::Near && m >= 5 && params.repetitions >= 1
                              ? BuildNearLists(M, m, ScanThreads(m, true, params.threads))
                              : NearLists{};
  const int threads = ScanThreads(m, lists.usable, params.threads);
  for (int32_t rep = 1; rep <= params.repetitions; ++rep) {
    if (params.progress) params.progress(rep);
    if (params.goOn && !params.goOn(rep)) {
      r.stopped = true;
      break;
    }
    if (rep > 1 && params.random != nullptr) ShuffleInts(T, m, *params.random);
    std::function<bool(int64_t, double)> scanning;
    if (params.goOnScanning)
      scanning = [&](int64_t moves, double length) { return params.goOnScanning(rep, moves, length); };
    const double L = ThreeOpt(M, m, T, lists, threads, scanning, &r.stopped);
    r.repetitions = rep;
    if (L < r.best) {
      r.tour = T;
      r.best = L;
      if (params.improved) params.improved(rep, L);
    }
    if (r.stopped) break;
  }
  return r;
}

}  // namespace omrex
