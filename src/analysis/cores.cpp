#include "analysis/cores.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "analysis/degrees.h"
#include "model/core/adjacency_index.h"

namespace omrex {

std::vector<int32_t> LineDegrees(const net1& N, uint8_t mode) {
  std::vector<int32_t> degree(static_cast<size_t>(N.dimen) + 1, 0);
  DegreesInt(N, degree, mode);
  return degree;
}

CoreResult ComputeCores(const net1& N, uint8_t mode, const std::function<void(double)>& progress) {
  const int32_t n = N.dimen;
  CoreResult r;
  r.core = LineDegrees(N, mode);
  if (n < 1) return r;
  const int32_t max = *std::max_element(r.core.begin() + 1, r.core.end());
  // A vertex's degree and its place in vert side by side: a line's other end costs one
  // cache miss, not two.
  struct Slot {
    int32_t deg, pos;
  };
  std::vector<Slot> at(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) at[v].deg = r.core[v];
  // Bin sort of the vertices by degree.
  std::vector<int32_t> bin(static_cast<size_t>(max) + 1, 0), vert(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) ++bin[at[v].deg];
  int32_t first = 1;
  for (int32_t d = 0; d <= max; ++d) {
    const int32_t count = bin[d];
    bin[d] = first;
    first += count;
  }
  for (int32_t v = 1; v <= n; ++v) {
    at[v].pos = bin[at[v].deg];
    vert[at[v].pos] = v;
    ++bin[at[v].deg];
  }
  for (int32_t d = max; d >= 1; --d) bin[d] = bin[d - 1];
  bin[0] = 1;
  // A removed vertex lowers the degree of the vertices its lines count at: its out-lines'
  // heads for in-degrees, its in-lines' tails for out-degrees.
  const uint8_t follow = mode == ModeIn ? ModeOut : mode == ModeOut ? ModeIn : ModeAll;
  const auto index = Adjacency(N);
  for (int32_t i = 1; i <= n; ++i) {
    if (progress && (i & 1023) == 0) progress(static_cast<double>(i) / n * 100);
    const int32_t v = vert[i];
    if (i < n) index->prefetch(index->begin(vert[i + 1]));
    const int32_t dv = at[v].deg;
    for (const AdjacencyEntry& e : index->at(v)) {
      if (!e.fits(follow)) continue;
      const int32_t u = e.other();
      Slot& su = at[u];
      if (su.deg <= dv) continue;
      const int32_t du = su.deg, pu = su.pos, pw = bin[du], w = vert[pw];
      if (u != w) {
        su.pos = pw;
        vert[pu] = w;
        at[w].pos = pu;
        vert[pw] = u;
      }
      ++bin[du];
      --su.deg;
    }
  }
  for (int32_t v = 1; v <= n; ++v) r.core[v] = at[v].deg;
  r.largest = *std::max_element(r.core.begin() + 1, r.core.end());
  return r;
}

int64_t AdvanceByRepeatedAddition(double& t, double step, double target, int64_t limit) {
  constexpr int64_t kUnits = int64_t{1} << 53;  // units in the last place of a binade's top
  int64_t k = 0;
  while (t < target && k < limit) {
    const double next = t + step;
    if (!(next > t)) return -1;
    int et = 0, en = 0;
    std::frexp(t, &et);
    std::frexp(next, &en);
    if (t != 0 && std::isfinite(next) && et == en && (t < 0) == (next < 0)) {
      // t and t + step lie in one binade, whose unit u every addition rounds step to the
      // same multiple of (unless step falls halfway between two, when t's last bit decides).
      const double u = std::ldexp(1.0, et - 53);
      const double d = next - t;
      if (std::fabs(step - d) != u / 2) {
        const auto T = static_cast<int64_t>(t / u), D = static_cast<int64_t>(d / u);
        // Additions whose result stays strictly inside the binade.
        int64_t j = t > 0 ? (kUnits - 1 - T) / D : (-(kUnits / 2) - 1 - T) / D;
        int tt = 0;
        if (std::isfinite(target)) std::frexp(target, &tt);
        if (std::isfinite(target) && tt == et && (target < 0) == (t < 0)) {
          const auto G = static_cast<int64_t>(target / u);
          j = std::min(j, (G - T + D - 1) / D);  // the first addition reaching the target
        }
        j = std::min(j, limit - k);
        if (j >= 1) {
          t = static_cast<double>(T + j * D) * u;
          k += j;
          continue;
        }
      }
    }
    t = next;
    ++k;
  }
  return k;
}

ValuedCoreResult ValuedCores(const net1& N, const ValuedCoreParams& p,
                             std::span<const double> thresholds) {
  const int32_t n = N.dimen;
  const auto m = static_cast<int32_t>(thresholds.size()) - 1;  // thresholds[1..m]
  const auto index = Adjacency(N);
  ValuedCoreResult r;
  r.level.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t>& level = r.level;
  std::vector<char> removed(static_cast<size_t>(n) + 1, 0);
  int32_t s = 0;
  double t = p.fromVector ? thresholds[1] : p.first;
  int32_t remaining = n;
  // The smallest score above the threshold: scores beyond RealInfinity count as they are, so
  // that a threshold past RealInfinity still finds the next one.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  while (remaining > 0) {
    double nextAbove = kNone;
    int32_t count = 0;
    bool removal = true;
    while (removal) {
      removal = false;
      nextAbove = kNone;
      for (int32_t i = 1; i <= n; ++i) {
        if (removed[i]) continue;
        double score = p.useMax ? -RealInfinity : 0.0;
        for (const AdjacencyEntry& e : index->at(i)) {
          if (!e.fits(p.mode) || removed[e.other()]) continue;
          const double value = index->line(e.id()).val;
          score = p.useMax ? std::max(score, value) : score + value;
        }
        if (score > t) {
          nextAbove = std::min(nextAbove, score);
        } else {
          removed[i] = 1;
          level[i] = s;
          ++count;
          --remaining;
          removal = true;
        }
      }
    }
    r.rows.push_back({s, count, t});
    if (remaining == 0) break;
    if (p.fromVector) {
      if (s + 1 == m) break;
      while (s + 1 < m && t < nextAbove) {
        ++s;
        t = thresholds[s + 1];
      }
      if (t < nextAbove) break;
    } else {
      // Past the levels that would remove nothing, as many additions of step as it takes;
      // the level numbers stay below MissingValue.
      const int64_t added = AdvanceByRepeatedAddition(t, p.step, nextAbove, MissingValue - 1 - s);
      if (added < 0 || t < nextAbove) {  // the step is lost next to t, or too many levels
        r.stepLost = true;
        r.lostAt = t;
        return r;
      }
      s += static_cast<int32_t>(added);
    }
  }
  if (p.fromVector && remaining > 0) {
    for (int32_t i = 1; i <= n; ++i)
      if (!removed[i]) level[i] = m;
    r.above = remaining;
  }
  return r;
}

// ---------------------------------------------------------------- generalized cores

namespace {

enum class Measure { Count, Sum, Max };

class VertexFunction {
 public:
  VertexFunction(const AdjacencyIndex& index, int32_t code, const std::vector<int32_t>& heapPos)
      : index_(index), code_(code), removed_(heapPos) {}

  // The lines along which a removed vertex updates its neighbours.
  uint8_t UpdateMode() const {
    if (code_ == 1 || code_ == 5 || code_ == 8) return ModeOut;
    if (code_ == 2 || code_ == 6 || code_ == 9) return ModeIn;
    return ModeAll;
  }

  // The value of w over its lines (whose other end is not removed when alive).
  double Value(int32_t w, bool alive) const {
    switch (code_) {
      case 1: return Over(w, ModeIn, Measure::Count, alive);
      case 2: return Over(w, ModeOut, Measure::Count, alive);
      case 3: return Over(w, ModeAll, Measure::Count, alive);
      case 4: return Over(w, ModeIn, Measure::Count, alive) + Over(w, ModeOut, Measure::Count, alive);
      case 5: return Over(w, ModeIn, Measure::Sum, alive);
      case 6: return Over(w, ModeOut, Measure::Sum, alive);
      case 7: return Over(w, ModeAll, Measure::Sum, alive);
      case 8: return Over(w, ModeIn, Measure::Max, alive);
      case 9: return Over(w, ModeOut, Measure::Max, alive);
      case 10: return Over(w, ModeAll, Measure::Max, alive);
      case 11:
        return std::max(Over(w, ModeIn, Measure::Count, alive), Over(w, ModeOut, Measure::Count, alive));
      default:
        return std::max(Over(w, ModeIn, Measure::Sum, alive), Over(w, ModeOut, Measure::Sum, alive));
    }
  }

  // The value of w after the removal of a vertex along line e (at that vertex).
  double Updated(int32_t w, double p, const AdjacencyEntry& e) const {
    const double value = index_.line(e.id()).val;
    switch (code_) {
      case 1:
      case 2:
      case 3: return p - 1;
      case 4: return p - (e.edge() ? 2 : 1);
      case 5:
      case 6:
      case 7: return p - value;
      case 8:
      case 9:
      case 10: return value >= p ? Value(w, true) : p;
      default: return Value(w, true);
    }
  }

 private:
  double Over(int32_t w, uint8_t mode, Measure m, bool alive) const {
    double r = 0;
    for (const AdjacencyEntry& e : index_.at(w)) {
      if (!e.fits(mode) || (alive && removed_[e.other()] < 0)) continue;
      const double value = index_.line(e.id()).val;
      if (m == Measure::Count)
        r += 1;
      else if (m == Measure::Sum)
        r += value;
      else
        r = std::max(r, value);
    }
    return r;
  }

  const AdjacencyIndex& index_;
  int32_t code_;
  const std::vector<int32_t>& removed_;  // heap positions: -1 once removed
};

// A min-heap of vertices on p, with each vertex's position (-1 once removed).
class VertexHeap {
 public:
  VertexHeap(std::vector<double>& p, std::vector<int32_t>& pos)
      : p_(p), pos_(pos), heap_(p.size()), size_(static_cast<int32_t>(p.size()) - 1) {
    for (int32_t i = 1; i <= size_; ++i) Place(i, i);
    for (int32_t i = size_ / 2; i >= 1; --i) SiftDown(i);
  }
  bool Empty() const { return size_ == 0; }
  int32_t Pop() {
    const int32_t v = heap_[1];
    Place(heap_[size_], 1);
    --size_;
    if (size_ > 0) SiftDown(1);
    pos_[v] = -1;
    return v;
  }
  // Restores the order after p(x) changed either way.
  void Changed(int32_t x) {
    SiftUp(pos_[x]);
    SiftDown(pos_[x]);
  }

 private:
  void Place(int32_t x, int32_t i) {
    heap_[i] = x;
    pos_[x] = i;
  }
  void SiftDown(int32_t i) {
    const int32_t x = heap_[i];
    while (2 * i <= size_) {
      int32_t c = 2 * i;
      if (c + 1 <= size_ && p_[heap_[c + 1]] < p_[heap_[c]]) ++c;
      if (!(p_[x] > p_[heap_[c]])) break;
      Place(heap_[c], i);
      i = c;
    }
    Place(x, i);
  }
  void SiftUp(int32_t i) {
    const int32_t x = heap_[i];
    while (i > 1 && p_[x] < p_[heap_[i / 2]]) {
      Place(heap_[i / 2], i);
      i /= 2;
    }
    Place(x, i);
  }

  std::vector<double>& p_;
  std::vector<int32_t>& pos_;
  std::vector<int32_t> heap_;
  int32_t size_;
};

}  // namespace

std::vector<double> GeneralizedCoreNumbers(const net1& N, int32_t code,
                                           const std::function<void(double)>& progress) {
  const int32_t n = N.dimen;
  std::vector<double> p(static_cast<size_t>(n) + 1, 0.0);
  if (code < 1 || code > 12 || n < 1) return p;
  const auto index = Adjacency(N);
  std::vector<int32_t> pos(static_cast<size_t>(n) + 1, 0);
  const VertexFunction f(*index, code, pos);
  for (int32_t v = 1; v <= n; ++v) p[v] = f.Value(v, false);
  VertexHeap heap(p, pos);
  const uint8_t mode = f.UpdateMode();
  for (int32_t i = 1; i <= n; ++i) {
    if (progress) progress(static_cast<double>(i) / n * 100);
    const int32_t v = heap.Pop();
    for (const AdjacencyEntry& e : index->at(v)) {
      if (!e.fits(mode)) continue;
      const int32_t w = e.other();
      if (w == v || !(p[w] > p[v])) continue;
      p[w] = std::max(f.Updated(w, p[w], e), p[v]);  // core numbers never fall below p(v)
      heap.Changed(w);
    }
  }
  return p;
}

}  // namespace omrex
