// The Kamada-Kawai layout, on the whole network and per group of vertices.
//
// The energy is the sum over pairs of (1 / (2 d^2)) (distance - L d)^2, d the graph
// distance of the pair and L the scale (Lx in the x terms, Ly in the y terms). One vertex
// moves at a time: the free vertex of largest gradient, by up to five Newton steps. The
// gradients of the other vertices follow incrementally (the pair terms of the moved vertex
// at its old and new places), so an iteration costs a few passes over one row of the
// distance matrix. The matrix holds the inverse distances (0 on the diagonal), so that a
// pass divides once per pair.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <queue>
#include <string>

#include "analysis/components.h"
#include "draw/layout_energy.h"
#include "draw/layout_run.h"
#include "model/core/adjacency_index.h"
#include "model/core/parallel.h"
#include "model/core/sorting.h"

namespace omrex {

namespace {

using layout::ForChunks;
using layout::RunClock;

constexpr double kMissing = MissingValue;
constexpr double kEpsilon = 0.0005;

// ---------------------------------------------------------------- distances

// The pairs of vertices joined by lines and their summed values, each line value at least
// 0.1 (both directions, loops left out), as adjacency lists over 0-based vertices.
struct PairGraph {
  std::vector<int64_t> start;  // start[v] .. start[v + 1]
  std::vector<int32_t> other;
  std::vector<double> weight;
};

// members: the vertices (1-based, increasing) of the group; local[v] their 0-based index,
// -1 outside. Pair weight = the sum of max(value, 0.1) over the lines of the pair times
// ends (1 or 2), its reciprocal for similarities.
PairGraph BuildPairGraph(const AdjacencyIndex& index, const std::vector<int32_t>& members,
                         const std::vector<int32_t>& local, LineValues values, double ends) {
  const int32_t s = static_cast<int32_t>(members.size());
  struct Pair {
    int32_t a, b;
    double w;
  };
  std::vector<Pair> pairs;
  std::vector<double> sum(static_cast<size_t>(s), 0.0);
  std::vector<int32_t> touched;
  for (int32_t a = 0; a < s; ++a) {
    const int32_t v = members[a];
    for (const AdjacencyEntry& e : index.at(v)) {
      const int32_t b = local[e.other()];
      if (b <= a) continue;  // each pair once, from its smaller end; loops and outsiders out
      const double value = index.line(e.id()).val;
      if (sum[b] == 0.0) touched.push_back(b);
      sum[b] += value > 0.1 ? value : 0.1;
    }
    for (int32_t b : touched) {
      double w = sum[b] * ends;
      if (values == LineValues::Similarities) w = 1 / w;
      pairs.push_back({a, b, w});
      sum[b] = 0.0;
    }
    touched.clear();
  }
  PairGraph g;
  g.start.assign(static_cast<size_t>(s) + 1, 0);
  for (const Pair& p : pairs) {
    ++g.start[p.a + 1];
    ++g.start[p.b + 1];
  }
  for (int32_t v = 0; v < s; ++v) g.start[v + 1] += g.start[v];
  g.other.resize(static_cast<size_t>(g.start[s]));
  g.weight.resize(static_cast<size_t>(g.start[s]));
  std::vector<int64_t> fill(g.start.begin(), g.start.end() - 1);
  for (const Pair& p : pairs) {
    g.other[fill[p.a]] = p.b;
    g.weight[fill[p.a]++] = p.w;
    g.other[fill[p.b]] = p.a;
    g.weight[fill[p.b]++] = p.w;
  }
  return g;
}

// Fills the s x s matrix D with the graph distances among the members: hop counts over the
// lines within the group (unreached: unreachedValue), or shortest paths over the pair graph
// (unreached: MissingValue). Sources run on every thread, each writing its own row;
// the value rows are made symmetric from the smaller source.
void GroupDistances(const AdjacencyIndex& index, const std::vector<int32_t>& members,
                    const std::vector<int32_t>& local, LineValues values, double ends,
                    double unreachedHops, int threads, double* D) {
  const int64_t s = static_cast<int64_t>(members.size());
  if (values == LineValues::Forget) {
    ForChunks(s, 16, threads, 64, [&](int64_t from, int64_t to) {
      std::vector<int32_t> queue(static_cast<size_t>(s));
      for (int64_t a = from; a < to; ++a) {
        double* row = D + a * s;
        std::fill(row, row + s, -1.0);
        row[a] = 0;
        size_t head = 0, tail = 0;
        queue[tail++] = static_cast<int32_t>(a);
        while (head < tail) {
          const int32_t u = queue[head++];
          const double next = row[u] + 1;
          for (const AdjacencyEntry& e : index.at(members[u])) {
            const int32_t b = local[e.other()];
            if (b < 0 || row[b] >= 0) continue;
            row[b] = next;
            queue[tail++] = b;
          }
        }
        if (unreachedHops != -1.0)
          for (int64_t b = 0; b < s; ++b)
            if (row[b] < 0) row[b] = unreachedHops;
      }
    });
    return;
  }
  const PairGraph g = BuildPairGraph(index, members, local, values, ends);
  ForChunks(s, 16, threads, 64, [&](int64_t from, int64_t to) {
    using Item = std::pair<double, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    std::vector<char> done(static_cast<size_t>(s));
    for (int64_t a = from; a < to; ++a) {
      double* row = D + a * s;
      std::fill(row, row + s, kMissing);
      std::fill(done.begin(), done.end(), 0);
      row[a] = 0;
      heap.push({0.0, static_cast<int32_t>(a)});
      while (!heap.empty()) {
        const auto [d, u] = heap.top();
        heap.pop();
        if (done[u]) continue;
        done[u] = 1;
        for (int64_t k = g.start[u]; k < g.start[u + 1]; ++k) {
          const int32_t b = g.other[k];
          const double nd = d + g.weight[k];
          if (!done[b] && nd < row[b]) {
            row[b] = nd;
            heap.push({nd, b});
          }
        }
      }
    }
  });
  ForChunks(s, 64, threads, 256, [&](int64_t from, int64_t to) {
    for (int64_t a = from; a < to; ++a)
      for (int64_t b = 0; b < a; ++b) D[a * s + b] = D[b * s + a];
  });
}

// The largest distance below the diagonal other than MissingValue; nothing when there is
// none.
bool LargestDistance(const double* D, int64_t s, double& largest) {
  bool any = false;
  largest = 0;
  for (int64_t a = 1; a < s; ++a)
    for (int64_t b = 0; b < a; ++b) {
      const double d = D[a * s + b];
      if (d == kMissing) continue;
      if (!any || d > largest) largest = d;
      any = true;
    }
  return any;
}

// D := 1 / D off the diagonal, 0 on it.
void InvertDistances(double* D, int64_t s, int threads) {
  ForChunks(s, 64, threads, 256, [&](int64_t from, int64_t to) {
    for (int64_t a = from; a < to; ++a) {
      double* row = D + a * s;
      for (int64_t b = 0; b < s; ++b) row[b] = b == a ? 0.0 : 1.0 / row[b];
    }
  });
}

// ---------------------------------------------------------------- the optimiser

// The sums over the pairs (m, i): the gradient of m and its second derivatives.
struct PairSums {
  double gx = 0, gy = 0, hxx = 0, hyy = 0, hxy = 0;
  PairSums& operator+=(const PairSums& o) {
    gx += o.gx;
    gy += o.gy;
    hxx += o.hxx;
    hyy += o.hyy;
    hxy += o.hxy;
    return *this;
  }
};

constexpr int kLanes = 4;

class SpringSystem {
 public:
  // W: the s x s inverse distances; x, y: the positions, moved in place.
  SpringSystem(int64_t s, const double* W, double Lx, double Ly, double* x, double* y,
               const char* fixed, int threads)
      : s_(s), W_(W), Lx_(Lx), Ly_(Ly), x_(x), y_(y), fixed_(fixed), threads_(threads),
        chunk_(std::max<int64_t>(LayoutSumChunk, 1)), gx_(s), gy_(s), g_(s), oldX_(s), oldY_(s),
        newX_(s), newY_(s), partial_(static_cast<size_t>((s + chunk_ - 1) / chunk_)) {}

  // The gradients of every vertex from all pairs, and the first choice. The rows run on
  // the threads, each row's chunks in order on one.
  void InitGradients() {
    ForChunks(s_, 16, threads_, 64, [&](int64_t from, int64_t to) {
      for (int64_t m = from; m < to; ++m) {
        const PairSums p = Sum(m, x_[m], y_[m], nullptr, nullptr, false, false);
        gx_[m] = p.gx;
        gy_[m] = p.gy;
        g_[m] = std::sqrt(p.gx * p.gx + p.gy * p.gy);
      }
    });
    choice_ = Choose();
  }

  // Runs the iterations (at most limit). before(t) is asked before vertex m moves in
  // iteration t (false: it does not move and the run ends); after(t) follows its move.
  template <class Before, class After>
  int64_t Run(int64_t limit, Before&& before, After&& after) {
    int64_t t = 0;
    int64_t previous = -1;
    int repeats = 0;
    while (choice_ >= 0) {
      ++t;
      const int64_t m = choice_;
      bool last = false, move = true;
      if (m == previous) {
        if (++repeats > 3) last = true;
      } else {
        repeats = 0;
      }
      previous = m;
      if (g_[m] < kEpsilon) {
        last = true;
        move = false;
      }
      if (move && !before(t)) {
        last = true;
        move = false;
      }
      if (move) Move(m);
      after(t);
      if (move) choice_ = Update(m);
      if (last || t >= limit) break;
    }
    return t;
  }

 private:
  // Sums the terms of the pairs (m, i) with m at (px, py); with tx, ty each i's terms of
  // m's gradient are stored; with hessian the second derivatives are summed too. Chunks
  // of chunk_ vertices, lanes of kLanes within a chunk, in a fixed order.
  PairSums Sum(int64_t m, double px, double py, double* tx, double* ty, bool hessian,
               bool parallel = true) const {
    const double* w = W_ + m * s_;
    const double Lx = Lx_, Ly = Ly_;
    const double* x = x_;
    const double* y = y_;
    auto chunk = [&](int64_t from, int64_t to) {
      double gx[kLanes] = {}, gy[kLanes] = {}, hxx[kLanes] = {}, hyy[kLanes] = {},
             hxy[kLanes] = {};
      auto pair = [&](int64_t i, int l) {
        const double dx = px - x[i], dy = py - y[i];
        double a = std::sqrt(dx * dx + dy * dy);
        a = a < kEpsilon ? kEpsilon : a;
        const double ia = 1 / a, wi = w[i];
        const double tgx = dx * (wi - Lx * ia) * wi, tgy = dy * (wi - Ly * ia) * wi;
        if (tx) {
          tx[i] = tgx;
          ty[i] = tgy;
        }
        gx[l] += tgx;
        gy[l] += tgy;
        if (hessian) {
          const double wa3 = wi * ia * ia * ia, w2 = wi * wi;
          hxx[l] += w2 - Lx * dy * dy * wa3;
          hyy[l] += w2 - Ly * dx * dx * wa3;
          hxy[l] += Ly * dx * dy * wa3;
        }
      };
      int64_t i = from;
      for (; i + kLanes <= to; i += kLanes)
        for (int l = 0; l < kLanes; ++l) pair(i + l, l);
      for (int l = 0; i < to; ++i, ++l) pair(i, l);
      PairSums p;
      p.gx = (gx[0] + gx[1]) + (gx[2] + gx[3]);
      p.gy = (gy[0] + gy[1]) + (gy[2] + gy[3]);
      p.hxx = (hxx[0] + hxx[1]) + (hxx[2] + hxx[3]);
      p.hyy = (hyy[0] + hyy[1]) + (hyy[2] + hyy[3]);
      p.hxy = (hxy[0] + hxy[1]) + (hxy[2] + hxy[3]);
      return p;
    };
    const int64_t chunks = static_cast<int64_t>(partial_.size());
    if (chunks == 1) return chunk(0, s_);
    PairSums total;
    if (!parallel) {
      for (int64_t from = 0; from < s_; from += chunk_) total += chunk(from, std::min(s_, from + chunk_));
      return total;
    }
    ForChunks(s_, chunk_, threads_, LayoutParallelMinimum,
              [&](int64_t from, int64_t to) { partial_[from / chunk_] = chunk(from, to); });
    for (const PairSums& p : partial_) total += p;
    return total;
  }

  // Up to five Newton steps of m; its gradient is computed afresh after each.
  void Move(int64_t m) {
    const double x0 = x_[m], y0 = y_[m];
    PairSums h = Sum(m, x0, y0, oldX_.data(), oldY_.data(), true);
    double gx = gx_[m], gy = gy_[m];
    for (int step = 0; step < 5; ++step) {
      const double px = x_[m], py = y_[m];
      double det = h.hxx * h.hyy - h.hxy * h.hxy;
      if (std::fabs(det) < kEpsilon) det = det <= 0 ? -kEpsilon : kEpsilon;
      x_[m] = px + (gy * h.hxy - gx * h.hyy) / det;
      y_[m] = py + (h.hxy * gx - gy * h.hxx) / det;
      const bool more = step < 4 && !(std::fabs(x_[m] - px) < kEpsilon &&
                                      std::fabs(y_[m] - py) < kEpsilon);
      h = Sum(m, x_[m], y_[m], newX_.data(), newY_.data(), more);
      gx = h.gx;
      gy = h.gy;
      if (!more) break;
    }
    gx_[m] = gx;
    gy_[m] = gy;
    g_[m] = std::sqrt(gx * gx + gy * gy);
  }

  // The other vertices' gradients after m moved (the term of the pair (k, m) is minus the
  // term of (m, k)), and the next choice.
  int64_t Update(int64_t m) {
    ForChunks(s_, chunk_, threads_, LayoutParallelMinimum, [&](int64_t from, int64_t to) {
      for (int64_t k = from; k < to; ++k) {
        if (k == m) continue;
        gx_[k] += oldX_[k] - newX_[k];
        gy_[k] += oldY_[k] - newY_[k];
        g_[k] = std::sqrt(gx_[k] * gx_[k] + gy_[k] * gy_[k]);
      }
    });
    return Choose();
  }

  // The free vertex of largest gradient, the first among equals; -1 when all are fixed.
  int64_t Choose() const {
    int64_t best = -1;
    double bestG = -1;
    for (int64_t k = 0; k < s_; ++k)
      if ((!fixed_ || !fixed_[k]) && g_[k] > bestG) {
        best = k;
        bestG = g_[k];
      }
    return best;
  }

  int64_t s_;
  const double* W_;
  double Lx_, Ly_;
  double* x_;
  double* y_;
  const char* fixed_;
  int threads_;
  int64_t chunk_;  // vertices whose sums are added as one
  std::vector<double> gx_, gy_, g_;
  std::vector<double> oldX_, oldY_, newX_, newY_;  // m's pair terms before and after a move
  mutable std::vector<PairSums> partial_;
  int64_t choice_ = -1;
};

bool PictureAt(int64_t t) { return t == 10 || t == 20 || t % 100 == 0; }

}  // namespace

// ---------------------------------------------------------------- memory

bool SquareMatrixFits(int64_t n) {
  if (n <= 0) return true;
  if (n > 1000000) return false;
  const double bytes = 8.0 * static_cast<double>(n) * static_cast<double>(n);
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  double kb = 0, available = -1;
  while (meminfo >> key >> kb) {
    if (key == "MemAvailable:") available = kb * 1024;
    meminfo.ignore(64, '\n');
  }
  // Without the figure only sizes a desktop surely has are taken.
  if (available < 0) available = 2e9;
  return bytes <= available * 0.8;
}

// ---------------------------------------------------------------- the whole network

std::vector<double> KamadaKawaiDistances(const net1& N, LineValues lineValues, int threads) {
  const int32_t n = std::max(N.dimen, 0);
  std::vector<double> D(static_cast<size_t>(n) * static_cast<size_t>(n));
  if (n == 0) return D;
  const auto index = Adjacency(N);
  std::vector<int32_t> members(static_cast<size_t>(n)), local(static_cast<size_t>(n) + 1);
  local[0] = -1;
  for (int32_t v = 1; v <= n; ++v) {
    members[v - 1] = v;
    local[v] = v - 1;
  }
  GroupDistances(*index, members, local, lineValues, 1.0, kMissing, ThreadsAsked(threads),
                 D.data());
  return D;
}

LayoutOutcome KamadaKawaiLayout(const net1& N, LayoutCoords& c, const KamadaKawaiParams& params) {
  LayoutOutcome out;
  const int32_t n = std::max(N.dimen, 0);
  if (n < 1 || static_cast<int32_t>(c.size()) != n + 1) return out;
  // The vertices laid out, in increasing order, and their places among them.
  std::vector<int32_t> members;
  std::vector<int32_t> local(static_cast<size_t>(n) + 1, -1);
  if (params.members) {
    for (int32_t v : *params.members)
      if (v >= 1 && v <= n && local[v] < 0) {
        local[v] = 0;
        members.push_back(v);
      }
    std::sort(members.begin(), members.end());
  } else {
    members.resize(static_cast<size_t>(n));
    for (int32_t v = 1; v <= n; ++v) members[v - 1] = v;
  }
  const int64_t s = static_cast<int64_t>(members.size());
  for (int64_t a = 0; a < s; ++a) local[members[a]] = static_cast<int32_t>(a);
  if (s < 1) return out;
  if (!SquareMatrixFits(s)) {
    out.message = "Not enough memory for the distances among " + std::to_string(s) + " vertices.";
    return out;
  }
  const int threads = ThreadsAsked(params.threads);
  const std::vector<int32_t>* selection = params.selection;
  if (selection && static_cast<int32_t>(selection->size()) < n + 1) selection = nullptr;

  const auto index = Adjacency(N);
  std::vector<double> W(static_cast<size_t>(s * s));
  GroupDistances(*index, members, local, params.lineValues, 1.0, kMissing, threads, W.data());
  double dmax = 0;
  if (!LargestDistance(W.data(), s, dmax) || dmax <= 0) return out;  // no two vertices joined
  const double Lx = (params.view.maxX - params.view.minX) / dmax;
  const double Ly = (params.view.maxY - params.view.minY) / dmax;

  // Fixed vertices, checked before anything moves.
  std::vector<char> fixed(static_cast<size_t>(s), 0);
  if (selection) {
    int64_t free = 0;
    for (int64_t a = 0; a < s; ++a) {
      fixed[a] = (*selection)[members[a]] > 0;
      free += !fixed[a];
    }
    if (free == 0) {
      out.message = "No vertices in cluster 0 - positions of all vertices are fixed!";
      return out;
    }
  }
  // Starting positions of the members (a selection places its class-0 vertices only).
  {
    LayoutCoords start(static_cast<size_t>(s) + 1);
    std::vector<int32_t> classes(selection ? static_cast<size_t>(s) + 1 : 0);
    for (int64_t a = 0; a < s; ++a) {
      start[a + 1] = c[members[a]];
      if (selection) classes[a + 1] = (*selection)[members[a]];
    }
    RandomGenerator seedZero;
    InitLayoutCoordinates(start, params.start, false, params.givenZ,
                          params.random ? *params.random : seedZero, selection ? &classes : nullptr);
    for (int64_t a = 0; a < s; ++a) c[members[a]] = start[a + 1];
  }
  if (!selection)
    for (const FixedVertex& f : params.fixed) {
      if (f.v < 1 || f.v > n || local[f.v] < 0) continue;
      c[f.v].x = f.x;
      c[f.v].y = f.y;
      fixed[local[f.v]] = 1;
    }
  out.ran = true;
  const LayoutCallbacks& cb = params.callbacks;
  if (cb.picture) cb.picture(c, true, nullptr);
  InvertDistances(W.data(), s, threads);

  std::vector<double> x(static_cast<size_t>(s)), y(static_cast<size_t>(s));
  for (int64_t a = 0; a < s; ++a) {
    x[a] = c[members[a]].x;
    y[a] = c[members[a]].y;
  }
  auto sync = [&] {
    for (int64_t a = 0; a < s; ++a) {
      c[members[a]].x = x[a];
      c[members[a]].y = y[a];
    }
  };
  SpringSystem system(s, W.data(), Lx, Ly, x.data(), y.data(), fixed.data(), threads);
  system.InitGradients();
  RunClock clock(cb);
  auto before = [&](int64_t) {
    if (clock.InterruptDue()) {
      sync();
      if (cb.picture) cb.picture(c, false, nullptr);
      if (cb.interrupt && !cb.interrupt("Still want to continue?")) return !(out.interrupted = true);
      clock.Restart();
      if (cb.picture) cb.picture(c, true, nullptr);
    }
    if (clock.RefreshDue()) {
      sync();
      if (!cb.refresh(c)) return !(out.interrupted = true);
    }
    return true;
  };
  auto after = [&](int64_t t) {
    if (cb.picture && PictureAt(t)) {
      sync();
      cb.picture(c, false, nullptr);
    }
  };
  out.iterations = system.Run(20 * s * s, before, after);
  sync();
  if (!selection) {
    NormalizeLayoutSquare(c);
    if (cb.picture) cb.picture(c, true, nullptr);
  }
  return out;
}

// ---------------------------------------------------------------- per group

namespace {

// The groups of a layout by groups (the weak components, or the clusters with the vertices
// of no cluster as the last one), numbered 1..g by decreasing size: the members of each,
// increasing, at [1..g]. Nothing when the groups cannot be numbered.
std::optional<std::vector<std::vector<int32_t>>> GroupMembers(const net1& N,
                                                              const std::vector<int32_t>* clusters) {
  const int32_t n = N.dimen;
  std::vector<int32_t> group;
  if (!clusters) {
    group = ComputeComponents(N, {.kind = ComponentKind::Weak, .minSize = 1}).classes;
  } else {
    group.assign(clusters->begin(), clusters->begin() + n + 1);
    const int32_t k = CanonicalRenumber(group, group, n, true) - 1;
    for (int32_t v = 1; v <= n; ++v)
      if (group[v] >= MissingValue - 1) group[v] = k + 1;
  }
  if (!CanonicalBySize(group, group, n)) return std::nullopt;
  int32_t g = 0;
  for (int32_t v = 1; v <= n; ++v) g = std::max(g, group[v]);
  std::vector<std::vector<int32_t>> members(static_cast<size_t>(g) + 1);
  for (int32_t v = 1; v <= n; ++v) members[group[v]].push_back(v);
  return members;
}

// A group of two or three vertices takes a fixed shape (a line, a triangle).
void SmallGroupShape(const std::vector<int32_t>& part, LayoutCoords& c) {
  if (part.size() == 2) {
    c[part[0]].x = 0;
    c[part[0]].y = 0;
    c[part[1]].x = 0;
    c[part[1]].y = 0.5;
  } else {
    c[part[0]].x = 0.375;
    c[part[0]].y = 0;
    c[part[1]].x = 0;
    c[part[1]].y = 0.65;
    c[part[2]].x = -0.375;
    c[part[2]].y = 0;
  }
}

// A cluster laid out on its own fills its own box: one scale for x and y.
void FitInOwnBox(const std::vector<int32_t>& part, LayoutCoords& c) {
  double lo = MissingValue, hi = -static_cast<double>(MissingValue);
  for (int32_t v : part) {
    lo = std::min({lo, c[v].x, c[v].y});
    hi = std::max({hi, c[v].x, c[v].y});
  }
  for (int32_t v : part) {
    c[v].x = (c[v].x - (lo - 0.05)) / ((hi + 0.05) - (lo - 0.05));
    c[v].y = (c[v].y - (lo - 0.05)) / ((hi + 0.05) - (lo - 0.05));
  }
}

struct GroupCentre {
  double x = 0, y = 0;
};

// The clusters back at the centres they started from, each in a square of a side that
// grows with its share of the vertices; then the whole in the unit square.
void PlaceAtCentres(const std::vector<std::vector<int32_t>>& members,
                    const std::vector<GroupCentre>& centre, int32_t n, LayoutCoords& c) {
  const auto g = static_cast<int32_t>(members.size()) - 1;
  for (int32_t t = 1; t <= g; ++t) {
    double q = 10.0 * static_cast<double>(members[t].size()) / n;
    q = std::min(std::max(q, 0.001), 0.2);
    for (int32_t v : members[t]) {
      c[v].x = c[v].x * q + centre[t].x - q / 2;
      c[v].y = c[v].y * q + centre[t].y - q / 2;
    }
  }
  NormalizeLayoutSquare(c);
}

}  // namespace

LayoutOutcome KamadaKawaiByGroups(const net1& N, LayoutCoords& c,
                                  const KamadaKawaiGroupParams& params) {
  LayoutOutcome out;
  const int32_t n = std::max(N.dimen, 0);
  if (n < 1 || static_cast<int32_t>(c.size()) != n + 1) return out;
  const bool byComponents = params.clusters == nullptr;
  if (!byComponents && static_cast<int32_t>(params.clusters->size()) < n + 1) return out;
  const int threads = ThreadsAsked(params.threads);
  const LayoutCallbacks& cb = params.callbacks;
  RunClock clock(cb);

  const auto groups = GroupMembers(N, params.clusters);
  if (!groups) return out;
  const std::vector<std::vector<int32_t>>& members = *groups;
  const auto g = static_cast<int32_t>(members.size()) - 1;
  const int64_t largest = g > 0 ? static_cast<int64_t>(members[1].size()) : 0;
  if (largest >= 4 && !SquareMatrixFits(largest)) {
    out.message =
        "Not enough memory for the distances among " + std::to_string(largest) + " vertices.";
    return out;
  }
  out.ran = true;

  // Starting positions; clusters keep theirs and remember their centres.
  std::vector<GroupCentre> centre(static_cast<size_t>(g) + 1);
  if (byComponents) {
    RandomGenerator seedZero;
    InitLayoutCoordinates(c, params.start, false, params.givenZ,
                          params.random ? *params.random : seedZero);
    if (cb.picture) cb.picture(c, true, nullptr);
  } else {
    RandomGenerator unused;  // a given start in 2D draws nothing
    InitLayoutCoordinates(c, StartPositions::Given, false, params.givenZ, unused);
    for (int32_t t = 1; t <= g; ++t) {
      for (int32_t v : members[t]) {
        centre[t].x += c[v].x;
        centre[t].y += c[v].y;
      }
      centre[t].x /= static_cast<double>(members[t].size());
      centre[t].y /= static_cast<double>(members[t].size());
    }
  }
  const std::string question =
      g == 1 ? "Still want to continue?" : "Continue optimizing this Cluster?";
  if (cb.group) cb.group(1, g);

  const auto index = Adjacency(N);
  std::vector<double> W(largest >= 4 ? static_cast<size_t>(largest * largest) : 0);
  std::vector<int32_t> local(static_cast<size_t>(n) + 1, -1);
  std::vector<char> hidden;
  if (byComponents && cb.picture) hidden.assign(static_cast<size_t>(n) + 1, 1);
  std::vector<double> x, y;
  bool stop = false, abort = false;

  for (int32_t t = 1; t <= g; ++t) {
    const std::vector<int32_t>& part = members[t];
    const int64_t s = static_cast<int64_t>(part.size());
    if (s < 2) continue;
    if (cb.group && (byComponents || t % 10 == 0)) cb.group(t, g);
    if (s <= 3) {
      SmallGroupShape(part, c);
    } else {
      for (int64_t a = 0; a < s; ++a) local[part[a]] = static_cast<int32_t>(a);
      // Within a component every line of a member stays inside it.
      GroupDistances(*index, part, local, params.lineValues, 2.0, -1.0, threads, W.data());
      double maxD = 0;
      if (LargestDistance(W.data(), s, maxD) && maxD != 0) {
        const double Lx = (params.view.maxX - params.view.minX) * 2 / 3 / maxD;
        const double Ly = (params.view.maxY - params.view.minY) * 2 / 3 / maxD;
        InvertDistances(W.data(), s, threads);
        x.resize(static_cast<size_t>(s));
        y.resize(static_cast<size_t>(s));
        for (int64_t a = 0; a < s; ++a) {
          x[a] = c[part[a]].x;
          y[a] = c[part[a]].y;
        }
        auto sync = [&] {
          for (int64_t a = 0; a < s; ++a) {
            c[part[a]].x = x[a];
            c[part[a]].y = y[a];
          }
        };
        if (!hidden.empty())
          for (int32_t v : part) hidden[v] = 0;
        SpringSystem system(s, W.data(), Lx, Ly, x.data(), y.data(), nullptr, threads);
        system.InitGradients();
        auto before = [&](int64_t) {
          if (clock.InterruptDue()) {
            if (!byComponents) return !(stop = true);
            sync();
            if (cb.picture) cb.picture(c, false, hidden.empty() ? nullptr : &hidden);
            if (cb.interrupt && !cb.interrupt(question)) return !(stop = true);
            clock.Restart();
            if (cb.picture) cb.picture(c, true, hidden.empty() ? nullptr : &hidden);
          }
          if (clock.RefreshDue()) {
            sync();
            if (!cb.refresh(c)) return !(stop = abort = true);
          }
          return true;
        };
        auto after = [&](int64_t i) {
          if (byComponents && cb.picture && PictureAt(i)) {
            sync();
            cb.picture(c, false, &hidden);
          }
        };
        out.iterations += system.Run(20 * s * s, before, after);
        sync();
        if (!hidden.empty())
          for (int32_t v : part) hidden[v] = 1;
      }
      for (int32_t v : part) local[v] = -1;
    }
    if (stop && t < g && !abort) {
      if (!byComponents || (cb.nextGroup && cb.nextGroup())) {
        stop = false;
        clock.Restart();
      }
    }
    if (!byComponents) FitInOwnBox(part, c);
    if (stop) {
      out.interrupted = true;
      break;
    }
  }
  if (cb.group) cb.group(0, g);
  if (byComponents)
    TileComponents(N, c, 2);
  else
    PlaceAtCentres(members, centre, n, c);
  if (cb.picture) cb.picture(c, true, nullptr);
  return out;
}

}  // namespace omrex
