#include "blockmodel/signed_balance.h"

#include <cmath>
#include <unordered_map>

#include "model/core/adjacency_index.h"
#include "model/core/sorting.h"

namespace omrex {

SignedLines BuildSignedLines(const net1& N) {
  SignedLines L;
  const int32_t n = N.dimen;
  L.n = n;
  L.start.assign(static_cast<size_t>(n) + 2, 0);
  L.loopPos.assign(static_cast<size_t>(n) + 1, 0.0);
  L.loopNeg.assign(static_cast<size_t>(n) + 1, 0.0);
  if (n < 1) return L;
  const auto A = Adjacency(N);
  L.entries.reserve(static_cast<size_t>(A->lineCount()) * 2);
  for (int32_t v = 1; v <= n; ++v) {
    L.start[static_cast<size_t>(v)] = static_cast<int64_t>(L.entries.size());
    for (const AdjacencyEntry& e : A->at(v)) {
      const double w = A->line(e.id()).val;
      if (e.other() == v) {
        const double weight = e.edge() ? 2.0 : 1.0;
        if (w > 0) L.loopPos[static_cast<size_t>(v)] += weight * w;
        else L.loopNeg[static_cast<size_t>(v)] += weight * std::fabs(w);
        L.loops.push_back({v, w, e.edge()});
        continue;
      }
      L.entries.push_back({e.other(), w, e.edge(), e.out(), e.in()});
    }
  }
  L.start[static_cast<size_t>(n) + 1] = static_cast<int64_t>(L.entries.size());
  return L;
}

int32_t SignedPartitionClusters(const std::vector<int32_t>& partition, int32_t n) {
  if (n < 1 || partition.size() < static_cast<size_t>(n) + 1) return -1;
  int32_t k = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = partition[static_cast<size_t>(v)];
    if (c < 1 || c >= MissingValue - 1) return 0;
    k = std::max(k, c);
  }
  return k;
}

double StructuralBalanceError(const SignedLines& L, const std::vector<int32_t>& p, double alpha) {
  double pos = 0.0, neg = 0.0;
  for (int32_t v = 1; v <= L.n; ++v) {
    for (const SignedLines::Entry* e = L.begin(v); e != L.end(v); ++e) {
      if (e->other < v) continue;  // each line at its smaller end
      const double f = e->edge ? 2.0 : 1.0;
      const bool inside = p[static_cast<size_t>(v)] == p[static_cast<size_t>(e->other)];
      if (inside && e->value < 0) neg += f * std::fabs(e->value);
      else if (!inside && e->value > 0) pos += f * e->value;
    }
  }
  for (const SignedLines::Loop& l : L.loops)
    if (l.value < 0) neg += (l.edge ? 2.0 : 1.0) * std::fabs(l.value);
  return alpha * neg + (1.0 - alpha) * pos;
}

void RandomBalancedClasses(std::vector<int32_t>& out, int32_t n, int32_t k,
                           RandomGenerator& random) {
  std::vector<int32_t> classes;
  RandomPermutation(out, n, random);
  RandomPermutation(classes, k, random);
  for (int32_t i = 1; i <= n; ++i) out[static_cast<size_t>(i)] = classes[static_cast<size_t>((out[static_cast<size_t>(i)] - 1) % k + 1)];
}

namespace {

// The search of one run: the saved partition S, the tries made from it and the store of
// equal-error solutions.
class StructuralSearch {
 public:
  StructuralSearch(const SignedLines& L, const StructuralBalanceParams& p, int32_t k)
      : L_(L), p_(p), random_(*p.random), n_(L.n), k_(k) {
    S_.assign(static_cast<size_t>(n_) + 1, 0);
    size_.assign(static_cast<size_t>(k_) + 1, 0);
    scratch_.assign(static_cast<size_t>(n_) + 1, 0);
    xPos_.assign(static_cast<size_t>(k_) + 1, 0.0);
    xNeg_.assign(static_cast<size_t>(k_) + 1, 0.0);
    exactSums_ = SumsAreExact();
  }

  StructuralBalanceResult Run(const std::vector<int32_t>& start) {
    StructuralBalanceResult result;
    result.clusters = k_;
    std::vector<int32_t> W(static_cast<size_t>(n_) + 1);
    CanonicalRenumber(start, W, n_, false);
    if (p_.reseed) p_.reseed();
    for (int32_t i = 1; i <= p_.repetitions; ++i) {
      if (i % 10 == 0 && p_.progress) p_.progress(i);
      if (i > 1 && p_.goOn && !p_.goOn(i)) {
        result.stopped = true;
        break;
      }
      result.repetitions = i;
      if (i > 1) {
        if (p_.reseed) p_.reseed();
        RandomBalancedClasses(W, n_, k_, random_);
      }
      v_ = StructuralBalanceError(L_, W, p_.alpha);
      if (i == 1) {
        best_ = v_;
        CanonicalRenumber(W, B_, n_, false);
        if (p_.started) p_.started(v_);
      }
      S_ = W;
      std::fill(size_.begin(), size_.end(), 0);
      for (int32_t v = 1; v <= n_; ++v) ++size_[static_cast<size_t>(S_[static_cast<size_t>(v)])];
      LocalSearch();
      if (v_ < best_) {
        best_ = v_;
        CanonicalRenumber(S_, B_, n_, false);
        stored_.clear();
        hashes_.clear();
        if (p_.improved) p_.improved(i, v_);
      }
    }
    result.best = best_;
    result.solutions.reserve(stored_.size() + 1);
    result.solutions.push_back(B_);
    for (auto& s : stored_) result.solutions.push_back(std::move(s));
    result.notKept = notKept_;
    return result;
  }

 private:
  int32_t& at(std::vector<int32_t>& a, int32_t v) { return a[static_cast<size_t>(v)]; }

  // The changes of the positive and negative sums when z leaves cluster from for cluster
  // to, over the lines at z whose other end is not skip1 or skip2 (an edge doubled).
  void Sums(int32_t z, int32_t from, int32_t to, int32_t skip1, int32_t skip2, double& dPos,
            double& dNeg) const {
    for (const SignedLines::Entry* e = L_.begin(z); e != L_.end(z); ++e) {
      if (e->other == skip1 || e->other == skip2) continue;
      const int32_t cu = S_[static_cast<size_t>(e->other)];
      const double f = e->edge ? 2.0 : 1.0;
      if (cu == from) {
        if (e->value > 0) dPos += f * e->value;
        else if (e->value < 0) dNeg -= f * std::fabs(e->value);
      } else if (cu == to) {
        if (e->value > 0) dPos -= f * e->value;
        else if (e->value < 0) dNeg += f * std::fabs(e->value);
      }
    }
  }

  // Moving x from its cluster in S to cluster b, from x's sums by cluster.
  double MoveDelta(int32_t x, int32_t b) const {
    const size_t a = static_cast<size_t>(S_[static_cast<size_t>(x)]), c = static_cast<size_t>(b);
    const double dPos = xPos_[a] - xPos_[c], dNeg = xNeg_[c] - xNeg_[a];
    return p_.alpha * dNeg + (1.0 - p_.alpha) * dPos;
  }

  // x and y exchanging their clusters: the lines between them stay between. From the
  // vertices' sums by cluster and the lines of x to y when the table is there, else from
  // their lines.
  double SwapDelta(int32_t x, int32_t y) const {
    const int32_t a = S_[static_cast<size_t>(x)], b = S_[static_cast<size_t>(y)];
    double dPos = 0.0, dNeg = 0.0;
    if (table_) {
      const size_t rx = static_cast<size_t>(x - 1) * static_cast<size_t>(k_) - 1;
      const size_t ry = static_cast<size_t>(y - 1) * static_cast<size_t>(k_) - 1;
      const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
      dPos = (vPos_[rx + ia] - vPos_[rx + ib]) + (vPos_[ry + ib] - vPos_[ry + ia]) +
             2.0 * between_[static_cast<size_t>(y)].pos;
      dNeg = (vNeg_[rx + ib] - vNeg_[rx + ia]) + (vNeg_[ry + ia] - vNeg_[ry + ib]) -
             2.0 * between_[static_cast<size_t>(y)].neg;
    } else {
      Sums(x, a, b, x, y, dPos, dNeg);
      Sums(y, b, a, x, y, dPos, dNeg);
    }
    return p_.alpha * dNeg + (1.0 - p_.alpha) * dPos;
  }

  // The sums of x's lines (an edge doubled) by the cluster c of their other end in S, added
  // at pos[base + c] and neg[base + c] (base may be one less than a row's first index).
  void VertexSums(int32_t x, std::vector<double>& pos, std::vector<double>& neg,
                  size_t base) const {
    for (const SignedLines::Entry* e = L_.begin(x); e != L_.end(x); ++e) {
      const size_t at = base + static_cast<size_t>(S_[static_cast<size_t>(e->other)]);
      const double f = e->edge ? 2.0 : 1.0;
      if (e->value > 0) pos[at] += f * e->value;
      else if (e->value < 0) neg[at] += f * std::fabs(e->value);
    }
  }

  // Offers S with x in cluster cx (and y in cy when y > 0) to the store.
  void Offer(int32_t x, int32_t cx, int32_t y = 0, int32_t cy = 0) {
    const int32_t ox = S_[static_cast<size_t>(x)];
    const int32_t oy = y > 0 ? S_[static_cast<size_t>(y)] : 0;
    S_[static_cast<size_t>(x)] = cx;
    if (y > 0) S_[static_cast<size_t>(y)] = cy;
    CanonicalRenumber(S_, scratch_, n_, false);
    S_[static_cast<size_t>(x)] = ox;
    if (y > 0) S_[static_cast<size_t>(y)] = oy;
    if (!IntArraysDiffer(scratch_, B_, n_)) return;
    const uint64_t h = Hash(scratch_);
    auto range = hashes_.equal_range(h);
    for (auto it = range.first; it != range.second; ++it)
      if (!IntArraysDiffer(scratch_, stored_[it->second], n_)) return;
    if (static_cast<int64_t>(stored_.size()) + 1 >= p_.maxSolutions) {
      ++notKept_;
      return;
    }
    hashes_.emplace(h, stored_.size());
    stored_.push_back(scratch_);
  }

  uint64_t Hash(const std::vector<int32_t>& a) const {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v = 1; v <= n_; ++v) {
      h ^= static_cast<uint32_t>(a[static_cast<size_t>(v)]);
      h *= 1099511628211ull;
    }
    return h;
  }

  // First improving move: r < v leaves the move applied to S.
  // Each vertex costs its degree plus k.
  bool TryMoves() {
    RandomPermutation(order_, n_, random_);
    for (int32_t t = 1; t <= n_; ++t) {
      const int32_t x = order_[static_cast<size_t>(t)];
      RandomPermutation(clusterOrder_, k_, random_);
      const int32_t a = S_[static_cast<size_t>(x)];
      if (size_[static_cast<size_t>(a)] <= p_.minSize) continue;
      std::fill(xPos_.begin(), xPos_.end(), 0.0);
      std::fill(xNeg_.begin(), xNeg_.end(), 0.0);
      VertexSums(x, xPos_, xNeg_, 0);
      for (int32_t s = 1; s <= k_; ++s) {
        const int32_t c = clusterOrder_[static_cast<size_t>(s)];
        if (c == a) continue;
        const double r = v_ + MoveDelta(x, c);
        if (r == best_) Offer(x, c);
        if (r < v_) {
          S_[static_cast<size_t>(x)] = c;
          --size_[static_cast<size_t>(a)];
          ++size_[static_cast<size_t>(c)];
          v_ = Exact(r);
          return true;
        }
      }
    }
    return false;
  }

  // The sums of every vertex by cluster, when they fit (n k entries), so that a swap costs
  // O(1) after O(lines + n k) once per step and the degree of x once per x.
  bool TrySwaps() {
    const int64_t cells = static_cast<int64_t>(n_) * k_;
    table_ = cells <= int64_t{50} * 1000 * 1000;
    if (table_) {
      vPos_.assign(static_cast<size_t>(cells), 0.0);
      vNeg_.assign(static_cast<size_t>(cells), 0.0);
      for (int32_t v = 1; v <= n_; ++v) {
        const size_t row = static_cast<size_t>(v - 1) * static_cast<size_t>(k_) - 1;
        VertexSums(v, vPos_, vNeg_, row);
      }
      between_.assign(static_cast<size_t>(n_) + 1, {});
    }
    RandomPermutation(order_, n_, random_);
    for (int32_t t = 1; t <= n_; ++t) {
      const int32_t x = order_[static_cast<size_t>(t)];
      RandomPermutation(order2_, n_, random_);
      if (table_) {
        for (const SignedLines::Entry* e = L_.begin(x); e != L_.end(x); ++e) {
          const double f = e->edge ? 2.0 : 1.0;
          Between& b = between_[static_cast<size_t>(e->other)];
          if (e->value > 0) b.pos += f * e->value;
          else if (e->value < 0) b.neg += f * std::fabs(e->value);
        }
      }
      const bool improved = SwapsOf(x);
      if (table_)
        for (const SignedLines::Entry* e = L_.begin(x); e != L_.end(x); ++e)
          between_[static_cast<size_t>(e->other)] = {};
      if (improved) return true;
    }
    return false;
  }

  // The swaps of x with every vertex in a fresh random order, until the first improvement.
  bool SwapsOf(int32_t x) {
    for (int32_t s = 1; s <= n_; ++s) {
      const int32_t y = order2_[static_cast<size_t>(s)];
      const int32_t a = S_[static_cast<size_t>(x)], b = S_[static_cast<size_t>(y)];
      if (a == b) continue;
      const double r = v_ + SwapDelta(x, y);
      if (r == best_) Offer(x, b, y, a);
      if (r < v_) {
        S_[static_cast<size_t>(x)] = b;
        S_[static_cast<size_t>(y)] = a;
        v_ = Exact(r);
        return true;
      }
    }
    return false;
  }

  // Whether every error and every change of it is a multiple of 2^-10 below 2^50, so that
  // sums of changes are the errors to the last bit: integer line values and alpha a
  // multiple of 2^-10 (as 0, 0.5 and 1 are).
  bool SumsAreExact() const {
    const double scaled = p_.alpha * 1024.0;
    if (scaled != std::floor(scaled)) return false;
    double total = 0.0;
    for (const SignedLines::Entry& e : L_.entries) {
      if (e.value != std::floor(e.value)) return false;
      total += 2.0 * std::fabs(e.value);
    }
    for (const SignedLines::Loop& l : L_.loops) {
      if (l.value != std::floor(l.value)) return false;
      total += 2.0 * std::fabs(l.value);
    }
    return total * 1024.0 < 0x1p50;
  }

  // The error of S after an improvement: the sum of the deltas drifts from the error by
  // rounding (a balanced partition would show -0.00), so it is taken afresh; O(lines),
  // once per improvement.
  double Exact(double accumulated) const {
    if (exactSums_) return accumulated;
    const double exact = StructuralBalanceError(L_, S_, p_.alpha);
    return exact < v_ ? exact : accumulated;
  }

  void LocalSearch() {
    for (;;) {
      bool improved;
      if (random_.Real() > 0.5) improved = TryMoves() || TrySwaps();
      else improved = TrySwaps() || TryMoves();
      if (!improved) return;
    }
  }

  const SignedLines& L_;
  const StructuralBalanceParams& p_;
  RandomGenerator& random_;
  int32_t n_, k_;
  double v_ = 0.0, best_ = 0.0;
  std::vector<int32_t> S_, B_, size_, scratch_, order_, order2_, clusterOrder_;
  std::vector<double> xPos_, xNeg_;  // [1..k] the lines of the moved vertex by cluster
  // The swap step's table: vPos_[(v - 1) k + c - 1] and vNeg_ the lines of v by cluster,
  // between_[u] the lines of the vertex x tried now to u.
  struct Between {
    double pos = 0.0, neg = 0.0;
  };
  bool exactSums_ = false;
  bool table_ = false;
  std::vector<double> vPos_, vNeg_;
  std::vector<Between> between_;
  std::vector<std::vector<int32_t>> stored_;
  std::unordered_multimap<uint64_t, size_t> hashes_;
  int64_t notKept_ = 0;
};

}  // namespace

StructuralBalanceResult StructuralBalanceSearch(const SignedLines& L,
                                                const std::vector<int32_t>& start,
                                                const StructuralBalanceParams& params) {
  const int32_t k = SignedPartitionClusters(start, L.n);
  if (k < 1 || params.random == nullptr) return {};
  StructuralSearch search(L, params, k);
  return search.Run(start);
}

}  // namespace omrex
