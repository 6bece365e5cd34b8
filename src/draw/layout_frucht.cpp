// The Fruchterman-Reingold layout in 2D and 3D.
//
// Every norm here is sqrt(a^2 + b^2 + c^2 + 0.01), so none is below 0.1 and no force
// divides by zero, also for vertices on one point. The repulsion of a pair,
// k^2 / d^2 times the difference vector, needs no square root and is computed once per
// pair for both vertices.
//
// The pairs are cut into tiles of two blocks of vertices; the tiles run on the threads
// at once, each writing the sums of its two blocks into slots of its own, and then each
// block adds up its slots in block order and its vertices' lines in ring order. So every
// vertex's force is the same sum in the same order whatever the number of threads.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/layout_energy.h"
#include "draw/layout_run.h"
#include "model/core/adjacency_index.h"
#include "model/core/parallel.h"

namespace omrex {

namespace {

using layout::RunClock;

// Four doubles; the compiler maps them onto the vector registers the target has. (The
// helpers below are local, so how a target without 32-byte registers passes them does
// not matter.)
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Lanes __attribute__((vector_size(32)));

inline Lanes Load(const double* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(double* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
inline double Total(Lanes v) { return (v[0] + v[1]) + (v[2] + v[3]); }

struct Vectors {
  std::vector<double> x, y, z;
  explicit Vectors(size_t n, double value = 0.0) : x(n, value), y(n, value), z(n, value) {}
};

// One block's sums: x, y and z of its vertices, side by side.
struct Slot {
  double* x;
  double* y;
  double* z;
};

// The repulsion between the vertices of blocks a = [a0, a1) and b = [b0, b1), a before b:
// the sums on a's vertices go to sa, those on b's to sb. With a == b (b0 == a0) the pairs
// within the block, both sides into sa. Without useZ the z coordinates are all equal and
// left out (which only leaves out exact zeros).
template <bool useZ>
void RepulsionTile(const Vectors& p, double k2, int64_t a0, int64_t a1, int64_t b0, int64_t b1,
                   Slot sa, Slot sb) {
  const double* x = p.x.data();
  const double* y = p.y.data();
  const double* z = p.z.data();
  const bool diagonal = b0 == a0;
  if (diagonal) sb = sa;
  std::fill(sa.x, sa.x + (a1 - a0), 0.0);
  std::fill(sa.y, sa.y + (a1 - a0), 0.0);
  std::fill(sa.z, sa.z + (a1 - a0), 0.0);
  if (!diagonal) {
    std::fill(sb.x, sb.x + (b1 - b0), 0.0);
    std::fill(sb.y, sb.y + (b1 - b0), 0.0);
    std::fill(sb.z, sb.z + (b1 - b0), 0.0);
  }
  // The b side of a pair is written at j - b0.
  double* fx = sb.x - b0;
  double* fy = sb.y - b0;
  double* fz = sb.z - b0;
  const Lanes k2v = {k2, k2, k2, k2}, eps = {0.01, 0.01, 0.01, 0.01};
  for (int64_t i = a0; i < a1; ++i) {
    const double xi = x[i], yi = y[i], zi = z[i];
    const Lanes xv = {xi, xi, xi, xi}, yv = {yi, yi, yi, yi}, zv = {zi, zi, zi, zi};
    Lanes sx = {0, 0, 0, 0}, sy = sx, sz = sx;
    int64_t j = diagonal ? i + 1 : b0;
    for (; j + 4 <= b1; j += 4) {
      const Lanes dx = xv - Load(x + j), dy = yv - Load(y + j);
      Lanes d2 = dx * dx + dy * dy;
      Lanes dz = {0, 0, 0, 0};
      if (useZ) {
        dz = zv - Load(z + j);
        d2 += dz * dz;
      }
      const Lanes f = k2v / (d2 + eps);
      const Lanes gx = f * dx, gy = f * dy;
      sx += gx;
      sy += gy;
      Store(fx + j, Load(fx + j) - gx);
      Store(fy + j, Load(fy + j) - gy);
      if (useZ) {
        const Lanes gz = f * dz;
        sz += gz;
        Store(fz + j, Load(fz + j) - gz);
      }
    }
    for (int l = 0; j < b1; ++j, l = (l + 1) & 3) {
      const double dx = xi - x[j], dy = yi - y[j], dz = useZ ? zi - z[j] : 0.0;
      double d2 = dx * dx + dy * dy;
      if (useZ) d2 += dz * dz;
      const double f = k2 / (d2 + 0.01);
      sx[l] += f * dx;
      sy[l] += f * dy;
      fx[j] -= f * dx;
      fy[j] -= f * dy;
      if (useZ) {
        sz[l] += f * dz;
        fz[j] -= f * dz;
      }
    }
    sa.x[i - a0] += Total(sx);
    sa.y[i - a0] += Total(sy);
    if (useZ) sa.z[i - a0] += Total(sz);
  }
}

// The forces on every vertex from the positions: repulsion from every vertex, attraction
// along the lines.
class Forces {
 public:
  Forces(const AdjacencyIndex& index, const std::vector<double>& pull, int64_t n, double k2,
         int threads)
      : index_(index), pull_(pull), n_(n), k2_(k2), threads_(threads),
        // At most 32 blocks: the slots hold 32 sums per vertex.
        block_(std::max<int64_t>(128, (n + 31) / 32)),
        blocks_((n + block_ - 1) / block_),
        slots_(static_cast<size_t>(blocks_ * blocks_ * block_ * 3)) {
    for (int64_t a = 0; a < blocks_; ++a)
      for (int64_t b = a; b < blocks_; ++b) tiles_.push_back({a, b});
  }

  void Compute(const Vectors& p, Vectors& disp, bool useZ) {
    layout::ParallelTasks(static_cast<int64_t>(tiles_.size()), threads_, [&](int64_t t) {
      const auto [a, b] = tiles_[static_cast<size_t>(t)];
      const int64_t a0 = a * block_, a1 = std::min(n_, a0 + block_);
      const int64_t b0 = b * block_, b1 = std::min(n_, b0 + block_);
      if (useZ) RepulsionTile<true>(p, k2_, a0, a1, b0, b1, SlotOf(a, b), SlotOf(b, a));
      else RepulsionTile<false>(p, k2_, a0, a1, b0, b1, SlotOf(a, b), SlotOf(b, a));
    });
    layout::ParallelTasks(blocks_, threads_, [&](int64_t a) {
      const int64_t a0 = a * block_, a1 = std::min(n_, a0 + block_);
      for (int64_t v = a0; v < a1; ++v) disp.x[v] = disp.y[v] = disp.z[v] = 0.0;
      for (int64_t b = 0; b < blocks_; ++b) {
        const Slot s = SlotOf(a, b);
        for (int64_t v = a0; v < a1; ++v) {
          disp.x[v] += s.x[v - a0];
          disp.y[v] += s.y[v - a0];
          disp.z[v] += s.z[v - a0];
        }
      }
      for (int64_t v = a0; v < a1; ++v) Attraction(p, disp, v);
    });
  }

 private:
  // The sums on the vertices of block a from the tile of blocks a and b.
  Slot SlotOf(int64_t a, int64_t b) {
    double* base = slots_.data() + (a * blocks_ + b) * block_ * 3;
    return {base, base + block_, base + 2 * block_};
  }

  void Attraction(const Vectors& p, Vectors& disp, int64_t v) const {
    const double xv = p.x[v], yv = p.y[v], zv = p.z[v];
    double ax = 0, ay = 0, az = 0;
    const int32_t vertex = static_cast<int32_t>(v) + 1;
    for (int64_t e = index_.begin(vertex); e < index_.end(vertex); ++e) {
      const int64_t u = index_.entry(e).other() - 1;
      const double dx = p.x[u] - xv, dy = p.y[u] - yv, dz = p.z[u] - zv;
      const double f = (dx * dx + dy * dy + dz * dz + 0.01) * pull_[static_cast<size_t>(e)];
      ax += f * dx;
      ay += f * dy;
      az += f * dz;
    }
    disp.x[v] += ax;
    disp.y[v] += ay;
    disp.z[v] += az;
  }

  const AdjacencyIndex& index_;
  const std::vector<double>& pull_;
  int64_t n_;
  double k2_;
  int threads_;
  int64_t block_;
  int64_t blocks_;
  std::vector<double> slots_;
  std::vector<std::pair<int64_t, int64_t>> tiles_;
};

// Moves every vertex's coordinates into [0, 1] as NormalizeLayout does.
void Normalize(Vectors& p, LayoutCoords& scratch) {
  const size_t n = p.x.size();
  for (size_t v = 0; v < n; ++v) scratch[v + 1] = {p.x[v], p.y[v], p.z[v]};
  NormalizeLayout(scratch);
  for (size_t v = 0; v < n; ++v) {
    p.x[v] = scratch[v + 1].x;
    p.y[v] = scratch[v + 1].y;
    p.z[v] = scratch[v + 1].z;
  }
}

bool AllEqual(const std::vector<double>& a) {
  return std::all_of(a.begin(), a.end(), [&](double v) { return v == a.front(); });
}

}  // namespace

LayoutOutcome FruchtermanReingoldLayout(const net1& N, LayoutCoords& c,
                                        const FruchtermanReingoldParams& params) {
  LayoutOutcome out;
  const int64_t n = std::max(N.dimen, 0);
  if (n < 1 || static_cast<int64_t>(c.size()) != n + 1) return out;
  out.ran = true;
  const int threads = ThreadsAsked(params.threads);
  const bool threeD = params.threeD;
  const LayoutCallbacks& cb = params.callbacks;
  const auto index = Adjacency(N);

  RandomGenerator seedZero;
  InitLayoutCoordinates(c, params.start, threeD, params.givenZ,
                        params.random ? *params.random : seedZero);
  double factor = std::fabs(params.factor);
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1.0;
  const double k = std::sqrt(1.0 / static_cast<double>(n)) * factor * 0.62;
  const double k2 = k * k;

  // The pull of each line end: d^2 / (k w^2) with the line's weight w.
  const int64_t entries = index->begin(static_cast<int32_t>(n) + 1);
  std::vector<double> pull(static_cast<size_t>(entries));
  for (int64_t e = 0; e < entries; ++e) {
    const double value = index->line(index->entry(e).id()).val;
    double w = value < 0.1 ? 0.1 : value;
    if (params.lineValues == LineValues::Forget) w = 1;
    else if (params.lineValues == LineValues::Similarities) w = 1 / w;
    pull[static_cast<size_t>(e)] = 1 / (k * w * w);
  }

  const size_t size = static_cast<size_t>(n);
  Vectors p(size), disp(size), prev1(size, 1.0), prev2(size, 0.0);
  for (size_t v = 0; v < size; ++v) {
    p.x[v] = c[v + 1].x;
    p.y[v] = c[v + 1].y;
    p.z[v] = c[v + 1].z;
  }
  auto sync = [&] {
    for (size_t v = 0; v < size; ++v) c[v + 1] = {p.x[v], p.y[v], p.z[v]};
  };
  Forces forces(*index, pull, n, k2, threads);
  const bool flatZ = !threeD && AllEqual(p.z);
  const int32_t limit = params.iterations;
  double temperature = 1.0 / 30;
  RunClock clock(cb);
  bool stop = false;
  int32_t it = 0;
  while (it < limit && !stop) {
    ++it;
    // Forces from the positions at the start of the iteration. In 2D with one z for all
    // (the usual case) the z differences are exact zeros and are left out.
    forces.Compute(p, disp, threeD || !flatZ);
    // Moves, each at most half the temperature (a fifth of that after iteration 30).
    const double tNorm = std::sqrt(3 * temperature * temperature + 0.01);
    for (size_t v = 0; v < size; ++v) {
      prev2.x[v] = prev1.x[v];
      prev2.y[v] = prev1.y[v];
      prev2.z[v] = prev1.z[v];
      prev1.x[v] = p.x[v];
      prev1.y[v] = p.y[v];
      prev1.z[v] = p.z[v];
      const double dn = std::sqrt(disp.x[v] * disp.x[v] + disp.y[v] * disp.y[v] +
                                  disp.z[v] * disp.z[v] + 0.01);
      double s = std::min(tNorm, dn) * 0.5;
      if (it > 30) s /= 5;
      if (s > 0) {
        p.x[v] += disp.x[v] * s / dn;
        p.y[v] += disp.y[v] * s / dn;
        if (threeD) p.z[v] += disp.z[v] * s / dn;
      }
    }
    // Still, or swinging between two states.
    auto within = [&](const Vectors& q) {
      for (size_t v = 0; v < size; ++v)
        if (std::fabs(p.x[v] - q.x[v]) > 0.001 || std::fabs(p.y[v] - q.y[v]) > 0.001 ||
            std::fabs(p.z[v] - q.z[v]) > 0.001)
          return false;
      return true;
    };
    stop = within(prev2) || within(prev1);
    temperature = (1 - static_cast<double>(it) / limit) / 30;
    if (it % 30 == 0 || it == 10 || it == 20) {
      Normalize(p, c);
      if (cb.picture) cb.picture(c, false, nullptr);
    }
    if (clock.InterruptDue()) {
      Normalize(p, c);
      if (cb.picture) cb.picture(c, false, nullptr);
      if (cb.interrupt && !cb.interrupt("Still want to continue?")) stop = out.interrupted = true;
      else clock.Restart();
    }
    if (!stop && clock.RefreshDue()) {
      sync();
      if (!cb.refresh(c)) stop = out.interrupted = true;
    }
  }
  out.iterations = it;
  Normalize(p, c);
  if (cb.picture) cb.picture(c, true, nullptr);
  return out;
}

}  // namespace omrex
