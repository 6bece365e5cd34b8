// Layer layouts, tiles, averaging and the order optimisation inside layers.
#include "draw/layout_layers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/sorting.h"

namespace omrex {
namespace {

// An exchange must shorten the lines by more than this, so that rounding noise between two equally
// good orders can't keep the passes going.
constexpr double kEpsilon = 1e-13;

// Puts step k of t on the drawing range 0.05 to 0.95: Slot(0, t) is 0.05, Slot(1, 2) is 0.5 and
// Slot(t, t) is 0.95. The inverse used further down is round((x - 0.05) * t / 0.9), which must be
// given the same t.
double Slot(int64_t k, int64_t t) { return static_cast<double>(k) / static_cast<double>(t) * 0.9 + 0.05; }
int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

// The other ends of the lines at every vertex (a loop's is the vertex itself).
std::vector<std::vector<int32_t>> Neighbours(const net1& N) {
  const int32_t n = std::max(N.dimen, 0);
  std::vector<std::vector<int32_t>> out(static_cast<size_t>(n) + 1);
  const auto index = Adjacency(N);
  for (int32_t v = 1; v <= n; ++v)
    for (const AdjacencyEntry& e : index->at(v)) out[static_cast<size_t>(v)].push_back(e.other());
  return out;
}

}  // namespace

// Distances between layers follow the class values, not the layer numbers: for classes 1, 2 and 5
// the middle layer lies at 1/4 * 0.9 + 0.05 = 0.275. With a single class the span becomes 1 to
// avoid dividing by zero, and the result is 0.05. There must be at least one value.
double Layers::Coordinate(int32_t layer) const {
  const double lo = values.front(), hi = values.back();
  const double span = hi > lo ? hi - lo : 1.0;
  return (static_cast<double>(values[static_cast<size_t>(layer)]) - lo) / span * 0.9 + 0.05;
}

// Entry 0 of classes is skipped, so it needs at least n + 1 entries. Classes 3, 1, 3 for vertices
// 1 to 3 give values {1, 3}, layerOf 1, 0, 1 and sizes {1, 2}; layers are counted from 0, vertices
// from 1.
Layers LayersOf(const std::vector<int32_t>& classes, int32_t n) {
  Layers L;
  L.values.assign(classes.begin() + 1, classes.begin() + n + 1);
  std::sort(L.values.begin(), L.values.end());
  L.values.erase(std::unique(L.values.begin(), L.values.end()), L.values.end());
  L.layerOf.assign(static_cast<size_t>(n) + 1, 0);
  L.size.assign(L.values.size(), 0);
  for (int32_t v = 1; v <= n; ++v) {
    // The search always hits an equal value, because the values were collected from these same
    // classes.
    const auto at = std::lower_bound(L.values.begin(), L.values.end(), classes[static_cast<size_t>(v)]);
    L.layerOf[static_cast<size_t>(v)] = static_cast<int32_t>(at - L.values.begin());
    L.largest = std::max(L.largest, ++L.size[static_cast<size_t>(at - L.values.begin())]);
  }
  return L;
}

void LayersLayout(LayoutCoords& c, const Layers& L, bool random, bool yDirection,
                  RandomGenerator& generator) {
  const int32_t n = static_cast<int32_t>(c.size()) - 1;
  if (n < 1 || L.values.empty()) return;
  // Without yDirection the layers are stacked along z, and x and y keep their present values
  // unless random ones are wanted.
  if (!yDirection) {
    for (int32_t v = 1; v <= n; ++v) {
      LayoutPoint& p = c[static_cast<size_t>(v)];
      p.z = L.Coordinate(L.layerOf[static_cast<size_t>(v)]);
      if (random) {
        p.x = generator.Real() * 0.9 + 0.05;
        p.y = generator.Real() * 0.9 + 0.05;
      }
    }
    return;
  }
  // The place of each vertex in its layer: in vertex order, or a random permutation per
  // layer in increasing class order.
  std::vector<int32_t> place(static_cast<size_t>(n) + 1, 0), met(L.values.size(), 0);
  // Numbers the vertices of each layer 1, 2, ... in vertex order; the random branch then uses this
  // number as the index into the layer's permutation, whose entries are also read from 1.
  for (int32_t v = 1; v <= n; ++v) place[static_cast<size_t>(v)] = ++met[static_cast<size_t>(L.layerOf[static_cast<size_t>(v)])];
  if (random) {
    std::vector<std::vector<int32_t>> perm(L.values.size());
    for (size_t layer = 0; layer < L.values.size(); ++layer)
      RandomPermutation(perm[layer], L.size[layer], generator);
    for (int32_t v = 1; v <= n; ++v) {
      int32_t& j = place[static_cast<size_t>(v)];
      j = perm[static_cast<size_t>(L.layerOf[static_cast<size_t>(v)])][static_cast<size_t>(j)];
    }
  }
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t layer = L.layerOf[static_cast<size_t>(v)];
    // Dividing by size + 1 leaves a margin at both ends and centres the layer: three vertices get
    // 0.275, 0.5 and 0.725, a single one gets 0.5.
    c[static_cast<size_t>(v)] = {Slot(place[static_cast<size_t>(v)], L.size[static_cast<size_t>(layer)] + 1),
                                 L.Coordinate(layer), 0.5};
  }
}

// Side of a square grid for a layer of g vertices, with R as the refinement: g = 9 and R = 2 give
// 3 * 2 + 1 = 7. For R of 1 or more the square has at least g cells.
int32_t LayersGridSize(int32_t R, int32_t g) {
  return Round(std::sqrt(static_cast<double>(g)) * R + 1);
}

// Moves the vertices of each layer to distinct slots on x while keeping their left-to-right order;
// vertices with equal x stay in vertex order because the sort is stable.
void TileLayersX(LayoutCoords& c, const Layers& L, int32_t R) {
  const int32_t n = static_cast<int32_t>(c.size()) - 1;
  if (n < 1) return;
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return c[static_cast<size_t>(a)].x < c[static_cast<size_t>(b)].x; });
  std::vector<int32_t> count(L.values.size(), 0), last(L.values.size(), 0);
  for (int32_t v : order) {
    const size_t layer = static_cast<size_t>(L.layerOf[static_cast<size_t>(v)]);
    const int64_t size = L.size[layer];
    // With R = 0 each layer has exactly as many inner slots as vertices, so they end up evenly
    // spaced. Otherwise all layers share one raster, for example 2 * (4 + 1) = 10 steps for R = 2
    // and a largest layer of 4.
    const int64_t t = R == 0 ? size + 1 : static_cast<int64_t>(R) * (L.largest + 1);
    const int64_t cnt = ++count[layer];
    int64_t k = std::llround((c[static_cast<size_t>(v)].x - 0.05) * static_cast<double>(t) / 0.9);
    // Takes the nearest slot, but at least one past the previous vertex of the layer. The loop
    // below then caps it: with t = 10 and three vertices all at x = 0.95, the slots become 7, 8
    // and 9 and not 10 for each.
    if (k <= last[layer]) k = last[layer] + 1;
    while (t - k - 1 < size - cnt) --k;  // room for the vertices still to come
    c[static_cast<size_t>(v)].x = Slot(k, t);
    last[layer] = static_cast<int32_t>(k);
  }
}

void TileLayersXY(LayoutCoords& c, const Layers& L, int32_t R) {
  const int32_t n = static_cast<int32_t>(c.size()) - 1;
  if (n < 1) return;
  // Cells run from 1 to d in both directions, and row and column 0 of the array are unused. Slot
  // is called with d + 1, so no cell lies on the border of the range.
  const int32_t d = std::max(LayersGridSize(R, L.largest), 1);
  std::vector<char> used(static_cast<size_t>(d + 1) * static_cast<size_t>(d + 1));
  std::vector<std::vector<int32_t>> members(L.values.size());
  for (int32_t v = 1; v <= n; ++v) members[static_cast<size_t>(L.layerOf[static_cast<size_t>(v)])].push_back(v);
  auto cell = [&](int32_t col, int32_t row) -> char& {
    return used[static_cast<size_t>(row) * static_cast<size_t>(d + 1) + static_cast<size_t>(col)];
  };
  for (const std::vector<int32_t>& layer : members) {
    // Occupied cells are forgotten between layers, since vertices of different layers may share x
    // and y and differ in z.
    std::fill(used.begin(), used.end(), 0);
    for (int32_t v : layer) {
      LayoutPoint& p = c[static_cast<size_t>(v)];
      const int32_t col0 = std::clamp(Round((p.x - 0.05) * (d + 1) / 0.9), 1, d);
      const int32_t row0 = std::clamp(Round((p.y - 0.05) * (d + 1) / 0.9), 1, d);
      bool placed = false;
      // Searches outward in square rings around the wanted cell, ring l before ring l + 1, so a
      // vertex moves no more rings than needed. Going up to l = d reaches the whole grid from any
      // starting cell.
      for (int32_t l = 0; !placed && l <= d; ++l)
        for (int32_t m = 0; !placed && m <= l; ++m) {
          // The eight mirror images of the offset (l, m): for l = 2 and m = 1 these are (±2, ±1)
          // and (±1, ±2). For m = 0 or m = l some coincide, which merely tests a cell twice.
          const int32_t cand[8][2] = {{col0 + l, row0 + m}, {col0 + l, row0 - m}, {col0 - l, row0 + m},
                                      {col0 - l, row0 - m}, {col0 + m, row0 + l}, {col0 + m, row0 - l},
                                      {col0 - m, row0 + l}, {col0 - m, row0 - l}};
          for (const auto& q : cand) {
            if (q[0] < 1 || q[0] > d || q[1] < 1 || q[1] > d || cell(q[0], q[1])) continue;
            cell(q[0], q[1]) = 1;
            p.x = Slot(q[0], d + 1);
            p.y = Slot(q[1], d + 1);
            placed = true;
            break;
          }
        }
    }
  }
}

// Moves vertices to the mean position of their neighbours, sweep after sweep. The sign of mode
// gives the order of the layers, an absolute value of 2 averages y as well as x, and a positive
// value of only restricts the movement to that vertex. Neighbours count even if their own layer is
// outside first to last.
void AverageLayerCoordinates(const net1& N, LayoutCoords& c, const std::vector<int32_t>& classes,
                             int mode, int32_t first, int32_t last, int64_t repetitions,
                             int32_t only) {
  const int32_t n = std::max(N.dimen, 0);
  if (n < 1) return;
  const Layers L = LayersOf(classes, n);
  const auto nb = Neighbours(N);
  std::vector<std::vector<int32_t>> members(L.values.size());
  for (int32_t v = 1; v <= n; ++v)
    if (only <= 0 || v == only) members[static_cast<size_t>(L.layerOf[static_cast<size_t>(v)])].push_back(v);
  std::vector<size_t> sweep;
  for (size_t layer = 0; layer < L.values.size(); ++layer)
    if (L.values[layer] >= first && L.values[layer] <= last) sweep.push_back(layer);
  if (mode < 0) std::reverse(sweep.begin(), sweep.end());
  const bool both = std::abs(mode) == 2;
  for (int64_t s = 0; s < 100 * repetitions; ++s) {
    for (size_t layer : sweep)
      for (int32_t v : members[layer]) {
        const std::vector<int32_t>& ends = nb[static_cast<size_t>(v)];
        // A vertex without lines stays where it is; its mean would be a division by zero.
        if (ends.empty()) continue;
        double sx = 0, sy = 0;
        for (int32_t u : ends) {
          sx += c[static_cast<size_t>(u)].x;
          sy += c[static_cast<size_t>(u)].y;
        }
        // Written back at once, so vertices handled later in the same sweep already see the new
        // position. Neighbours at 0.2 and 0.6 give 0.4.
        c[static_cast<size_t>(v)].x = sx / static_cast<double>(ends.size());
        if (both) c[static_cast<size_t>(v)].y = sy / static_cast<double>(ends.size());
      }
    NormalizeLayout(c);
  }
}

// ---------------------------------------------------------------- order inside layers

namespace {

// Local search that rearranges one layer at a time, directly in the caller's coordinates. Run
// tiles the layout, then for each layer Prepare sets up the costs and occupied places, and Round
// is repeated until it changes nothing. cost_ caches what each vertex costs at its present place,
// so every move has to update it. The coordinates, classes and parameters are held by reference
// and must outlive the object.
class Optimizer {
 public:
  Optimizer(const net1& N, LayoutCoords& c, const std::vector<int32_t>& classes,
            const LayerOrderParams& p)
      : c_(c), cls_(classes), p_(p), n_(std::max(N.dimen, 0)), L_(LayersOf(classes, n_)),
        nb_(Neighbours(N)), cost_(static_cast<size_t>(n_) + 1, 0.0) {}

  LayerOrderResult Run() {
    LayerOrderResult r;
    if (p_.kind == LayerOptimizer::Exchanges) TileLayersX(c_, L_, 0);
    if (p_.kind == LayerOptimizer::Positions) TileLayersX(c_, L_, p_.R);
    if (p_.kind == LayerOptimizer::Plane) TileLayersXY(c_, L_, p_.R);
    // Measured after tiling, so the initial and final lengths both refer to vertices on slots or
    // cells and differ only by the optimisation.
    r.initialLength = TotalLength();
    if (p_.initial) p_.initial(r.initialLength);
    RandomGenerator fixed;
    RandomGenerator& random = p_.random ? *p_.random : fixed;
    std::vector<size_t> sweep;
    for (size_t layer = 0; layer < L_.values.size(); ++layer)
      if (L_.values[layer] >= p_.first && L_.values[layer] <= p_.last) sweep.push_back(layer);
    // Direction -1 counts lines to higher classes, so the sweep starts at the highest layer and
    // each layer is fitted to those already settled; direction 1 does the same upwards.
    if (p_.direction < 0) std::reverse(sweep.begin(), sweep.end());
    int32_t done = 0;
    for (size_t layer : sweep) {
      layer_ = static_cast<int32_t>(layer);
      vs_.clear();
      for (int32_t v = 1; v <= n_; ++v)
        if (L_.layerOf[static_cast<size_t>(v)] == layer_) vs_.push_back(v);
      std::vector<int32_t> perm;
      RandomPermutation(perm, static_cast<int32_t>(vs_.size()), random);
      std::vector<int32_t> shuffled(vs_.size());
      // The permutation holds vertex places from 1 at indices from 1, hence k + 1 and - 1. Only
      // the order in which vertices are tried is shuffled, not where they lie.
      for (size_t k = 0; k < vs_.size(); ++k) shuffled[k] = vs_[static_cast<size_t>(perm[k + 1] - 1)];
      vs_ = shuffled;
      Prepare(random);
      while (true) {
        const bool changed = Round();
        r.changed = r.changed || changed;
        // Asked after each complete round, so costs and places agree when stopping, and the
        // improvements made so far are kept in the layout.
        if (p_.keepGoing && !p_.keepGoing()) {
          r.interrupted = true;
          r.finalLength = TotalLength();
          return r;
        }
        if (!changed) break;
      }
      if (p_.layerDone) p_.layerDone(++done);
    }
    r.finalLength = TotalLength();
    return r;
  }

 private:
  // Only the plane variant lets z count in distances and exchanges; for the others the z
  // arguments, including the zeros passed by Heavy, have no effect.
  bool ThreeD() const { return p_.kind == LayerOptimizer::Plane; }
  double Dist(const LayoutPoint& a, double x, double y, double z) const {
    const double dz = ThreeD() ? a.z - z : 0;
    return std::sqrt((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y) + dz * dz);
  }
  int32_t Class(int32_t v) const { return cls_[static_cast<size_t>(v)]; }
  bool SameLayer(int32_t u) const { return L_.layerOf[static_cast<size_t>(u)] == layer_; }
  // Direction 1 counts lines to lower classes, -1 to higher ones and 2 all of them. With direction
  // 1 a vertex of class 3 counts a neighbour of class 2, but not one of class 3 or 5.
  bool Counted(int32_t v, int32_t u) const {
    return p_.direction == 2 || (p_.direction == 1 && Class(u) < Class(v)) ||
           (p_.direction == -1 && Class(u) > Class(v));
  }
  double TotalLength() const {
    double sum = 0;
    for (int32_t v = 1; v <= n_; ++v) {
      if (Class(v) < p_.first || Class(v) > p_.last) continue;
      for (int32_t u : nb_[static_cast<size_t>(v)]) {
        // Each line is listed at both ends, so it is added only from the end with the smaller
        // number. Unlike the costs, this total ignores the direction.
        if (u < v || Class(u) < p_.first || Class(u) > p_.last) continue;
        const LayoutPoint& b = c_[static_cast<size_t>(u)];
        sum += Dist(c_[static_cast<size_t>(v)], b.x, b.y, b.z);
      }
    }
    return sum;
  }
  // The counted lines of v placed at (x, y, z).
  double Cross(int32_t v, double x, double y, double z) const {
    double s = 0;
    for (int32_t u : nb_[static_cast<size_t>(v)])
      if (Counted(v, u)) s += Dist(c_[static_cast<size_t>(u)], x, y, z);
    return s;
  }
  double CrossAt(int32_t v, int32_t w) const {
    const LayoutPoint& q = c_[static_cast<size_t>(w)];
    return Cross(v, q.x, q.y, q.z);
  }
  // v placed at w's position, lines inside the layer weighted 1000.
  double Heavy(int32_t v, int32_t w) const {
    const LayoutPoint& q = c_[static_cast<size_t>(w)];
    double s = 0;
    for (int32_t u : nb_[static_cast<size_t>(v)]) {
      const LayoutPoint& a = c_[static_cast<size_t>(u)];
      // If u is w itself, it will stand at v's old place after the exchange, so the distance is
      // taken to there. The weight makes lines inside the layer dominate: a length of 0.1 costs
      // 100, against 0.5 for a line of 0.5 to another layer.
      if (SameLayer(u))
        s += 1000 * (u == w ? Dist(a, c_[static_cast<size_t>(v)].x, c_[static_cast<size_t>(v)].y, 0)
                            : Dist(a, q.x, q.y, 0));
      else if (Counted(v, u))
        s += Dist(a, q.x, q.y, 0);
    }
    return s;
  }
  void SwapPlaces(int32_t a, int32_t b) {
    LayoutPoint& p = c_[static_cast<size_t>(a)];
    LayoutPoint& q = c_[static_cast<size_t>(b)];
    std::swap(p.x, q.x);
    std::swap(p.y, q.y);
    if (ThreeD()) std::swap(p.z, q.z);
  }

  void Prepare(RandomGenerator& random) {
    const size_t k = vs_.size();
    if (p_.kind == LayerOptimizer::Positions) {
      // Must equal the t that TileLayersX used for R > 0; only then does the rounding below
      // recover the slots the vertices were put on.
      S_ = static_cast<int64_t>(p_.R) * (L_.largest + 1);
      slot_.assign(static_cast<size_t>(n_) + 1, 0);
      std::vector<char> taken(static_cast<size_t>(S_) + 1, 0);
      list_.assign(1, 0);
      for (int32_t v : vs_) {
        const int64_t s = std::clamp<int64_t>(std::llround((c_[static_cast<size_t>(v)].x - 0.05) * S_ / 0.9), 1, S_ - 1);
        slot_[static_cast<size_t>(v)] = s;
        taken[static_cast<size_t>(s)] = 1;
        list_.push_back(s);
      }
      for (int64_t s = 1; s <= S_ - 1; ++s)
        if (!taken[static_cast<size_t>(s)]) list_.push_back(s);
      const int64_t top = static_cast<int64_t>(list_.size()) - 1;
      // Shuffles only the free slots, entries k + 1 and up, so they are tried in random order; the
      // first k entries stay put. It stops at k + 2 because a single remaining entry has nothing
      // to be swapped with.
      for (int64_t l = top; l >= static_cast<int64_t>(k) + 2; --l) {
        const int64_t r = random.Int(static_cast<int32_t>(l - static_cast<int64_t>(k) - 1));
        std::swap(list_[static_cast<size_t>(l)], list_[static_cast<size_t>(static_cast<int64_t>(k) + 1 + r)]);
      }
    }
    if (p_.kind == LayerOptimizer::Plane) {
      d_ = std::max(LayersGridSize(p_.R, L_.largest), 1);
      // Two more than the side, because CellOf can return 0 and d_ + 1 for coordinates on the
      // border; moves go only to cells 1 to d_.
      grid_.assign(static_cast<size_t>(d_ + 2) * static_cast<size_t>(d_ + 2), 0);
      for (int32_t v : vs_) Cell(CellOf(v, 0), CellOf(v, 1)) = 1;
    }
    for (int32_t v : vs_)
      cost_[static_cast<size_t>(v)] = p_.kind == LayerOptimizer::Exchanges ? Heavy(v, v) : CrossAt(v, v);
  }

  bool Round() {
    switch (p_.kind) {
      case LayerOptimizer::Exchanges: {
        bool changed = HeavyExchanges();
        // Exchanging whole pairs is tried only once no single exchange helps: moving one end of a
        // pair alone can stretch its heavily weighted line even where moving both would be better.
        if (!changed) changed = PairExchanges();
        return changed;
      }
      case LayerOptimizer::Positions: {
        bool changed = CrossExchanges(kEpsilon);
        // SlotMoves stands first so that it runs even when the exchanges have already changed
        // something.
        if (p_.alsoMoving) changed = SlotMoves() || changed;
        return changed;
      }
      case LayerOptimizer::Plane: {
        bool changed = CrossExchanges(0);
        if (!changed) changed = CellMoves();
        return changed;
      }
    }
    return false;
  }

  // Passes over the pairs of the layer's vertices until one exchanges nothing: a and b
  // exchange places when their costs at each other's place, placed(a, b) and placed(b, a),
  // undercut their present costs by more than tolerance; moved(a, b, old place of a, old
  // place of b) follows each exchange.
  template <class Placed, class Moved>
  bool Exchanges(Placed placed, double tolerance, Moved moved) {
    bool any = false;
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < vs_.size(); ++i)
        for (size_t j = i + 1; j < vs_.size(); ++j) {
          const int32_t a = vs_[i], b = vs_[j];
          const double ca = placed(a, b), cb = placed(b, a);
          // The sum of both costs decides, so one vertex may lose if the other gains more: 3 + 4
          // against 2 + 4.5 is a gain of 0.5. An equal sum is no exchange, which keeps ties from
          // swapping back and forth.
          if (cost_[static_cast<size_t>(a)] + cost_[static_cast<size_t>(b)] - (ca + cb) <= tolerance) continue;
          // Copies, taken before the exchange overwrites the places; moved needs the old ones to
          // correct the neighbours' costs.
          const LayoutPoint oldA = c_[static_cast<size_t>(a)], oldB = c_[static_cast<size_t>(b)];
          SwapPlaces(a, b);
          cost_[static_cast<size_t>(a)] = ca;
          cost_[static_cast<size_t>(b)] = cb;
          moved(a, b, oldA, oldB);
          again = any = true;
        }
    }
    return any;
  }

  // Exchanges with the lines inside the layer weighted 1000; the costs of the in-layer
  // neighbours of the two follow their moves.
  bool HeavyExchanges() {
    const auto placed = [this](int32_t v, int32_t w) { return Heavy(v, w); };
    return Exchanges(placed, kEpsilon, [this](int32_t a, int32_t b, const LayoutPoint& oldA, const LayoutPoint& oldB) {
      for (auto [v, partner, old] : {std::tuple{a, b, oldA}, std::tuple{b, a, oldB}}) {
        const LayoutPoint& now = c_[static_cast<size_t>(v)];
        for (int32_t u : nb_[static_cast<size_t>(v)])
          if (u != partner && u != v && SameLayer(u)) {
            const LayoutPoint& pu = c_[static_cast<size_t>(u)];
            // Replaces the old length of the line by the new one in u's cost: if v goes from 0.4
            // away to 0.1 away, the cost falls by 300. The partner is left out because its new
            // cost from Heavy already allows for both moves.
            cost_[static_cast<size_t>(u)] += 1000 * (Dist(pu, now.x, now.y, 0) - Dist(pu, old.x, old.y, 0));
          }
      }
    });
  }

  // The one neighbour of v in the layer other than skip1 and skip2 when v forms an isolated
  // pair with it (v's first such line, no later one into the layer, and no line of the
  // partner into the layer but to v); 0 otherwise.
  int32_t PairOf(int32_t v, int32_t skip1, int32_t skip2) const {
    const std::vector<int32_t>& ends = nb_[static_cast<size_t>(v)];
    size_t at = 0;
    while (at < ends.size() && !(SameLayer(ends[at]) && ends[at] != skip1 && ends[at] != skip2)) ++at;
    // Zero can mean "no partner" because vertices are numbered from 1.
    if (at == ends.size()) return 0;
    const int32_t u = ends[at];
    if (u == v) return 0;
    for (size_t k = at + 1; k < ends.size(); ++k)
      if (SameLayer(ends[k])) return 0;
    for (int32_t w : nb_[static_cast<size_t>(u)])
      if (SameLayer(w) && w != v) return 0;
    return u;
  }

  // Exchanges two isolated pairs as a whole: vi takes the place of vj and u that of g. The two
  // lines inside the layer just trade places, so their total length is unchanged and only the
  // counted lines need comparing. Since either end of a pair can come up as vi or vj, both ways of
  // matching the pairs get tried.
  bool PairExchanges() {
    for (int32_t v : vs_) cost_[static_cast<size_t>(v)] = CrossAt(v, v);
    bool any = false;
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < vs_.size(); ++i) {
        const int32_t vi = vs_[i];
        const int32_t u = PairOf(vi, 0, 0);
        if (!u) continue;
        for (size_t j = i + 1; j < vs_.size(); ++j) {
          const int32_t vj = vs_[j];
          if (vj == u) continue;
          const int32_t g = PairOf(vj, vi, u);
          if (!g) continue;
          // All four costs are worked out before anything moves, because CrossAt reads the target
          // place from the present coordinates of the other vertex.
          const double t1 = CrossAt(vi, vj), t2 = CrossAt(vj, vi), t3 = CrossAt(u, g), t4 = CrossAt(g, u);
          const double now = cost_[static_cast<size_t>(vi)] + cost_[static_cast<size_t>(vj)] +
                             cost_[static_cast<size_t>(u)] + cost_[static_cast<size_t>(g)];
          if (now - (t1 + t2 + t3 + t4) <= kEpsilon) continue;
          SwapPlaces(vi, vj);
          SwapPlaces(u, g);
          cost_[static_cast<size_t>(vi)] = t1;
          cost_[static_cast<size_t>(vj)] = t2;
          cost_[static_cast<size_t>(u)] = t3;
          cost_[static_cast<size_t>(g)] = t4;
          again = any = true;
        }
      }
    }
    return any;
  }

  // Exchanges by the counted lines only; the slots go with the vertices.
  bool CrossExchanges(double tolerance) {
    const auto placed = [this](int32_t v, int32_t w) { return CrossAt(v, w); };
    return Exchanges(placed, tolerance, [this](int32_t a, int32_t b, const LayoutPoint&, const LayoutPoint&) {
      // Only the position variant fills slot_. The plane variant needs nothing here: after an
      // exchange the same two cells are still occupied.
      if (!slot_.empty()) std::swap(slot_[static_cast<size_t>(a)], slot_[static_cast<size_t>(b)]);
    });
  }

  // Moves single vertices to free slots. The first slot that lowers the cost is taken at once, and
  // the scan goes on from there against the lower cost.
  bool SlotMoves() {
    bool any = false;
    const size_t k = vs_.size();
    for (bool again = true; again;) {
      again = false;
      for (int32_t v : vs_)
        for (size_t f = k + 1; f < list_.size(); ++f) {
          const double e = Slot(list_[f], S_);
          const LayoutPoint& p = c_[static_cast<size_t>(v)];
          const double cost = Cross(v, e, p.y, p.z);
          if (cost >= cost_[static_cast<size_t>(v)]) continue;
          // The slot left behind takes the place of the one used, so entries from k + 1 on stay
          // exactly the free slots. Going from slot 3 to a free slot 7 leaves 3 in the list for
          // other vertices.
          std::swap(slot_[static_cast<size_t>(v)], list_[f]);
          c_[static_cast<size_t>(v)].x = e;
          cost_[static_cast<size_t>(v)] = cost;
          again = any = true;
        }
    }
    return any;
  }

  // Undoes Slot for the grid: with d_ = 7 a coordinate of 0.3875 gives 0.3375 * 8 / 0.9 = 3.
  int32_t CellOf(int32_t v, int axis) const {
    const double a = axis == 0 ? c_[static_cast<size_t>(v)].x : c_[static_cast<size_t>(v)].y;
    return std::clamp(Round_((a - 0.05) * (d_ + 1) / 0.9), 0, d_ + 1);
  }
  // Needed under its own name because the member Round() hides the free function Round inside the
  // class.
  static int32_t Round_(double v) { return static_cast<int32_t>(std::lround(v)); }
  char& Cell(int32_t col, int32_t row) {
    return grid_[static_cast<size_t>(row) * static_cast<size_t>(d_ + 2) + static_cast<size_t>(col)];
  }

  // Moves each vertex to the best free cell within D columns and rows, unlike SlotMoves, which
  // takes the first better one. Only strictly lower costs count, so every move shortens the
  // counted lines and ties stay put.
  bool CellMoves() {
    bool any = false;
    const int32_t D = std::max(p_.distance, 1);
    for (bool again = true; again;) {
      again = false;
      for (int32_t v : vs_) {
        const int32_t cx = CellOf(v, 0), cy = CellOf(v, 1);
        const double z = c_[static_cast<size_t>(v)].z;
        double best = cost_[static_cast<size_t>(v)];
        int32_t bx = 0, by = 0;
        for (int32_t dx = -D; dx <= D; ++dx)
          for (int32_t dy = -D; dy <= D; ++dy) {
            const int32_t x = cx + dx, y = cy + dy;
            // The vertex's own cell is marked as occupied, so staying put is not among the
            // candidates.
            if (x < 1 || x > d_ || y < 1 || y > d_ || Cell(x, y)) continue;
            const double m = Cross(v, Slot(x, d_ + 1), Slot(y, d_ + 1), z);
            if (m < best) {
              best = m;
              bx = dx;
              by = dy;
            }
          }
        if (!(best < cost_[static_cast<size_t>(v)])) continue;
        // The grid must follow the move, or a later vertex could be put on the same cell or be
        // kept out of the one just left.
        Cell(cx, cy) = 0;
        Cell(cx + bx, cy + by) = 1;
        c_[static_cast<size_t>(v)].x = Slot(cx + bx, d_ + 1);
        c_[static_cast<size_t>(v)].y = Slot(cy + by, d_ + 1);
        cost_[static_cast<size_t>(v)] = best;
        again = any = true;
      }
    }
    return any;
  }

  LayoutCoords& c_;
  const std::vector<int32_t>& cls_;
  const LayerOrderParams& p_;
  // Has to stay declared before L_, nb_ and cost_: members are initialised in declaration order,
  // and L_ and cost_ are built from it.
  int32_t n_;
  Layers L_;
  std::vector<std::vector<int32_t>> nb_;
  // Entries are set for the vertices of the layer being worked on; Prepare computes them afresh
  // for the next layer.
  std::vector<double> cost_;
  std::vector<int32_t> vs_;
  int32_t layer_ = 0;
  int64_t S_ = 0;                 // slots of the position variant
  std::vector<int64_t> slot_;     // [v]
  std::vector<int64_t> list_;     // [1..]: the layer's slots, then the free ones
  int32_t d_ = 0;                 // grid side of the plane variant
  std::vector<char> grid_;
};

}  // namespace

// Coordinates have an unused entry 0, hence the dimen + 1. On a mismatch or an empty network a
// default result comes back, with the layout untouched and no callback made. The length of classes
// is not checked: it must also cover indices 0 to dimen.
LayerOrderResult OptimizeLayerOrder(const net1& N, LayoutCoords& c,
                                    const std::vector<int32_t>& classes,
                                    const LayerOrderParams& params) {
  if (N.dimen < 1 || static_cast<int32_t>(c.size()) != N.dimen + 1) return {};
  Optimizer o(N, c, classes, params);
  return o.Run();
}

}  // namespace omrex
