/*
 * Computes dissimilarities of vertex pairs and stores them by line id. A DissimilarityComparer
 * keeps dense arrays indexed by vertex, with touched lists so that only used entries are cleared:
 * Prepare loads one vertex, and Compare then measures others against it by line counts (measures
 * below 5) or by value profiles. Prepare must therefore run before Compare, and again for each new
 * base vertex. LineDissimilarities drives this over a whole network, VectorLineDissimilarities
 * works from vectors instead, and SetLineValuesById copies either result into lines.
 */
#include "clustering/dissimilarities.h"

#include <algorithm>
#include <cmath>

#include "analysis/degrees.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

DissimilarityComparer::DissimilarityComparer(const net1& N, const NeighbourDissimilarity& params)
    : A_(Adjacency(N)), params_(params) {
  const size_t size = static_cast<size_t>(N.dimen) + 1;
  // Only the arrays of the chosen family are allocated, so measure must not change after
  // construction.
  if (params_.measure >= 5) {
    aU_.assign(size, 0.0);
    bU_.assign(size, 0.0);
    aV_.assign(size, 0.0);
    bV_.assign(size, 0.0);
    seen_.assign(size, 0);
    return;
  }
  countIn_.assign(size, 0);
  usedIn_.assign(size, 0);
  // From here on, a non-empty countOut_ is the sign that both directions are counted separately;
  // the other methods test that rather than the mode.
  if (params_.mode != ModeIn && params_.mode != ModeOut) {
    countOut_.assign(size, 0);
    usedOut_.assign(size, 0);
  }
  if (params_.measure == 1) {
    // The divisor takes the degrees in the mode, a line counting once at each end (an edge
    // once in All as well), while the neighbourhood in All holds an edge both as an in-line
    // and as an out-line: so in All d1 may exceed 1 (an edge u-w against nothing at v gives
    // 2 / (D1 + D2)). The value is kept as the formula gives it.
    std::vector<int32_t> degrees(size, 0);
    DegreesInt(N, degrees, params_.mode);
    int32_t d1 = 0, d2 = 0;
    for (int32_t v = 1; v <= N.dimen; ++v) {
      const int32_t d = degrees[static_cast<size_t>(v)];
      // Keeps the two largest degrees, ties included: 5, 3, 5 ends with d1 = 5 and d2 = 5, because
      // the second 5 exceeds d2 but not d1.
      if (d > d2) {
        if (d > d1) {
          d2 = d1;
          d1 = d;
        } else {
          d2 = d;
        }
      }
    }
    // Membership of its own neighbourhood adds one per counted direction to each degree. With 5
    // and 5 in mode 2 the divisor is 7 + 7 = 14.
    const int32_t grow = params_.include ? (countOut_.empty() ? 1 : 2) : 0;
    d12_ = static_cast<double>(d1 + grow) + static_cast<double>(d2 + grow);
  }
}

void DissimilarityComparer::Load(int32_t v, std::vector<double>& in, std::vector<double>& out,
                                 std::vector<int32_t>& touched) const {
  // Clears what the previous vertex left through its own touched list, so a list must stay paired
  // with the same two arrays from call to call.
  for (int32_t w : touched) in[static_cast<size_t>(w)] = out[static_cast<size_t>(w)] = 0.0;
  touched.clear();
  const auto& A = A_;
  double inTotal = 0, outTotal = 0;
  for (const AdjacencyEntry& e : A->at(v)) {
    const size_t w = static_cast<size_t>(e.other());
    const double x = A->line(e.id()).val;
    if (in[w] == 0.0 && out[w] == 0.0) touched.push_back(e.other());
    if (e.in()) {
      in[w] += x;
      inTotal += x;
    }
    if (e.out()) {
      out[w] += x;
      outTotal += x;
    }
  }
  if (params_.normalize) {
    for (int32_t w : touched) {
      // A total that is zero or negative leaves that direction undivided.
      if (inTotal > 0) in[static_cast<size_t>(w)] /= inTotal;
      if (outTotal > 0) out[static_cast<size_t>(w)] /= outTotal;
    }
  }
}

void DissimilarityComparer::Prepare(int32_t u) {
  u_ = u;
  if (params_.measure >= 5) {
    Load(u, aU_, bU_, touchedU_);
    return;
  }
  // The old counts must be cleared before the list that names them is emptied. A vertex may be
  // listed twice, which only repeats the reset.
  for (int32_t w : touchedU_) {
    countIn_[static_cast<size_t>(w)] = 0;
    if (!countOut_.empty()) countOut_[static_cast<size_t>(w)] = 0;
  }
  touchedU_.clear();
  const bool all = !countOut_.empty();
  sizeU_ = params_.include ? (all ? 2 : 1) : 0;
  const auto& A = A_;
  for (const AdjacencyEntry& e : A->at(u)) {
    const size_t w = static_cast<size_t>(e.other());
    if (all ? e.in() : e.fits(params_.mode)) {
      ++countIn_[w];
      ++sizeU_;
      touchedU_.push_back(e.other());
    }
    if (all && e.out()) {
      ++countOut_[w];
      ++sizeU_;
      touchedU_.push_back(e.other());
    }
  }
}

// Pairs the lines of v with the counts of u. If u has two lines to w and v has three, without
// include and with no others, common is 2 and the union 3: d2 = 1 - 2/3 = 1/3, d3 = 1/5 and d4 =
// 1/3.
double DissimilarityComparer::CompareCounts(int32_t v) {
  const bool all = !countOut_.empty();
  const int64_t start = params_.include ? (all ? 2 : 1) : 0;
  int64_t common = start, sizeV = start, unionSize = sizeU_;
  const auto& A = A_;
  auto take = [&](std::vector<int32_t>& count, std::vector<int32_t>& used, size_t w) {
    ++sizeV;
    // The counts of u stay untouched and used records what v has taken, so one Prepare serves many
    // comparisons.
    if (used[w] < count[w]) {
      ++used[w];
      ++common;
      touchedV_.push_back(static_cast<int32_t>(w));
    } else {
      ++unionSize;
    }
  };
  for (const AdjacencyEntry& e : A->at(v)) {
    int32_t w = e.other();
    // Exchanges the roles of u and v. If their only line joins them, u has counted it under v, and
    // v's end at u is looked up under v as well, so the two match.
    if (w == v)
      w = u_;
    else if (w == u_)
      w = v;
    if (all ? e.in() : e.fits(params_.mode)) take(countIn_, usedIn_, static_cast<size_t>(w));
    if (all && e.out()) take(countOut_, usedOut_, static_cast<size_t>(w));
  }
  // Only successful pairings raise a used count and each is listed, so this brings both arrays
  // back to zero for the next call.
  for (int32_t w : touchedV_) {
    usedIn_[static_cast<size_t>(w)] = 0;
    if (all) usedOut_[static_cast<size_t>(w)] = 0;
  }
  touchedV_.clear();
  // Guards the divisions below: a positive union also means that sizeU_ or sizeV is positive.
  if (unionSize == 0) return u_ == v ? 0.0 : 1.0;
  const double c = static_cast<double>(common), un = static_cast<double>(unionSize);
  switch (params_.measure) {
    case 1: return d12_ > 0 ? (un - c) / d12_ : 0.0;
    case 2: return 1.0 - c / un;
    case 3: return (un - c) / (un + c);
    default: {
      const double big = static_cast<double>(std::max(sizeU_, sizeV));
      return static_cast<double>(std::max(sizeU_ - common, sizeV - common)) / big;
    }
  }
}

double DissimilarityComparer::CompareProfiles(int32_t v) {
  if (v == u_) return 0.0;
  Load(v, aV_, bV_, touchedV_);
  const bool squares = params_.measure == 5;
  auto term = [squares](double d) { return squares ? d * d : std::fabs(d); };
  double sum = 0;
  auto add = [&](int32_t w) {
    const size_t k = static_cast<size_t>(w);
    // The seen_ mark keeps an end listed for both vertices from being added twice; u and v are
    // left to the weighted terms below.
    if (w == u_ || w == v || seen_[k]) return;
    seen_[k] = 1;
    sum += term(aU_[k] - aV_[k]) + term(bU_[k] - bV_[k]);
  };
  for (int32_t w : touchedU_) add(w);
  for (int32_t w : touchedV_) add(w);
  for (int32_t w : touchedU_) seen_[static_cast<size_t>(w)] = 0;
  for (int32_t w : touchedV_) seen_[static_cast<size_t>(w)] = 0;
  const size_t u = static_cast<size_t>(u_), vv = static_cast<size_t>(v);
  // The first term compares the lines between the pair and the second their loops. Unnormalised,
  // with arcs u -> v of value 3 and v -> u of value 1, aU_[v] is 1 and aV_[u] is 3, so measure 5
  // adds 4p.
  sum += params_.p * term(aU_[vv] - aV_[u]) + params_.p * term(aU_[u] - aV_[vv]);
  return std::sqrt(sum);
}

double DissimilarityComparer::Compare(int32_t v) {
  return params_.measure >= 5 ? CompareProfiles(v) : CompareCounts(v);
}

std::vector<double> LineDissimilarities(const net1& N, const NeighbourDissimilarity& params,
                                        const std::function<void(double)>& progress) {
  const auto A = Adjacency(N);
  // Sized by slots rather than by the number of lines, since ids index it; slots without a line
  // keep 0.
  std::vector<double> values(N.pool.slotLimit(), 0.0);
  DissimilarityComparer comparer(N, params);
  for (int32_t i = 1; i <= N.dimen; ++i) {
    comparer.Prepare(i);
    for (const AdjacencyEntry& e : A->at(i))
      if (e.other() >= i) values[e.id()] = comparer.Compare(e.other());
    if (progress) progress(100.0 * i / N.dimen);
  }
  return values;
}

std::vector<double> VectorLineDissimilarities(const net1& N, int32_t measure,
                                              std::span<const std::span<const double>> vectors,
                                              const std::function<void(double)>& progress) {
  std::vector<double> values(N.pool.slotLimit(), 0.0);
  const int64_t total = CountLines(&N);
  int64_t done = 0;
  ForEachLine(&N, [&](linesp l) {
    const size_t i = static_cast<size_t>(l->i), j = static_cast<size_t>(l->j);
    double sum = 0, a = 0, b = 0;
    for (std::span<const double> x : vectors) {
      const double d = x[i] - x[j];
      switch (measure) {
        case 7: sum += d * d; break;
        case 8: sum += std::fabs(d); break;
        case 9:
          // A vector whose two values sum to zero adds nothing, which avoids a division by zero.
          // Values 1 and 3 add 2/4 = 0.5.
          if (std::fabs(x[i] + x[j]) > 0) sum += std::fabs(d) / std::fabs(x[i] + x[j]);
          break;
        default:
          // Gathers the dot product and both squared lengths for the cosine, which is formed after
          // the last vector.
          sum += x[i] * x[j];
          a += x[i] * x[i];
          b += x[j] * x[j];
      }
    }
    double value = sum;
    if (measure == 7) value = std::sqrt(sum);
    if (measure == 10) {
      constexpr double kZero = EpsilonE4 * EpsilonE4;
      // Proportional vectors give 0, orthogonal ones 0.5 and opposite ones 1. A squared length
      // that is practically zero has no usable cosine and gives 1.
      value = a <= kZero || b <= kZero ? 1.0 : (1.0 - sum / std::sqrt(a * b)) / 2.0;
    }
    values[N.pool.idOf(l)] = value;
    if (progress && total > 0) progress(100.0 * static_cast<double>(++done) / total);
  });
  return values;
}

void SetLineValuesById(net1& M, std::span<const double> values) {
  ForEachLine(&M, [&](linesp l) {
    const uint32_t id = M.pool.idOf(l);
    // Ids past the end of values leave their line unchanged.
    if (id < values.size()) l->val = values[id];
  });
  // Called once, after the last value has been written.
  NetworkChanged(&M);
}

}  // namespace omrex
