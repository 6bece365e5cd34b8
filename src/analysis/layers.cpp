#include "analysis/layers.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

#include "analysis/acyclic.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

namespace {

// The layer a search starts from; layers are counted from it until they are normalised.
constexpr int64_t kStartLayer = MissingValue / 2;

// Values shifted so that the smallest is 1.
std::vector<int32_t> Normalised(const std::vector<int64_t>& C, int64_t low) {
  std::vector<int32_t> out(C.size(), 0);
  for (size_t v = 1; v < C.size(); ++v) out[v] = static_cast<int32_t>(C[v] - low + 1);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- breadth-first layers

std::vector<int32_t> GenealogyLayerValues(const net1& N) {
  const int32_t n = N.dimen;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  std::vector<int64_t> C(static_cast<size_t>(n) + 1, 0);
  int64_t low = kStartLayer;
  std::vector<int32_t> queue;
  queue.reserve(static_cast<size_t>(n));
  for (int32_t v = 1; v <= n; ++v) {
    if (C[v] != 0) continue;
    C[v] = kStartLayer;
    queue.assign(1, v);
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t x = queue[head];
      for (const AdjacencyEntry& e : index->at(x)) {
        const int32_t u = e.other();
        if (C[u] != 0) continue;
        C[u] = e.edge() ? C[x] : e.out() ? C[x] + 1 : C[x] - 1;
        low = std::min(low, C[u]);
        queue.push_back(u);
      }
    }
  }
  std::vector<int32_t> out(C.size(), 0);
  for (size_t v = 1; v < C.size(); ++v)
    out[v] = C[v] > 0 ? static_cast<int32_t>(C[v] - low + 1) : static_cast<int32_t>(C[v]);
  return out;
}

// ---------------------------------------------------------------- depth partitions

namespace {

// The trees peeled off in passes: in pass r, in vertex order, a vertex joined by at most
// one line to the vertices still in place, none of them placed earlier in the same pass,
// is removed. pass[v] is its pass (0 for the core that stays); removed lists the vertices in
// order of removal. A vertex blocked in one pass has at most one line left, to a vertex
// removed in that pass, so it goes in the next: the passes together cost the lines once.
struct PeeledTrees {
  std::vector<int32_t> pass;
  std::vector<int32_t> removed;
};

PeeledTrees PeelTrees(const AdjacencyIndex& index) {
  const int32_t n = index.vertices();
  const size_t size = static_cast<size_t>(n) + 1;
  PeeledTrees t;
  t.pass.assign(size, 0);
  std::vector<int64_t> remaining(size, 0);  // lines to vertices still in place
  std::vector<int32_t> blocked(size, 0);    // the pass in which a neighbour was removed
  std::vector<int32_t> listed(size, 0);     // the pass whose candidates hold the vertex
  std::vector<int32_t> candidates, next;
  for (int32_t v = 1; v <= n; ++v) {
    remaining[v] = index.degree(v, ModeAll);
    if (remaining[v] <= 1) {
      candidates.push_back(v);
      listed[v] = 1;
    }
  }
  for (int32_t r = 1; !candidates.empty(); ++r) {
    std::sort(candidates.begin(), candidates.end());
    next.clear();
    auto listNext = [&](int32_t u) {
      if (listed[u] == r + 1) return;
      listed[u] = r + 1;
      next.push_back(u);
    };
    for (int32_t j : candidates) {
      if (blocked[j] == r) {
        listNext(j);
        continue;
      }
      t.pass[j] = r;
      t.removed.push_back(j);
      for (const AdjacencyEntry& e : index.at(j)) {
        const int32_t u = e.other();
        if (u == j || t.pass[u] != 0) continue;
        blocked[u] = r;
        if (--remaining[u] <= 1) listNext(u);
      }
    }
    // The next pass looks at the blocked candidates and the vertices left with one line.
    std::swap(candidates, next);
  }
  return t;
}

// The longest paths from one source of the core to the core's sinks: the sinks reached
// and their distances from the source, in the order the search completes them.
struct SinkDistance {
  int32_t sink;
  int64_t distance;
};

class CoreSearch {
 public:
  CoreSearch(const AdjacencyIndex& index, const std::vector<uint8_t>& inCore)
      : index_(index),
        inCore_(inCore),
        seen_(inCore.size(), 0),
        waiting_(inCore.size(), 0),
        distance_(inCore.size(), 0) {}

  // The lines of x of mode whose other end is in the core.
  template <class F>
  void ForCore(int32_t x, uint8_t mode, F&& f) const {
    index_.forEach(x, mode, [&](const AdjacencyEntry& e) {
      if (inCore_[e.other()]) f(e.other());
    });
  }

  std::vector<SinkDistance> FromSource(int32_t s) {
    ++stamp_;
    // The part of the core s reaches, and the lines into each vertex from that part.
    reached_.assign(1, s);
    seen_[s] = stamp_;
    distance_[s] = 0;
    for (size_t head = 0; head < reached_.size(); ++head) {
      ForCore(reached_[head], ModeOut, [&](int32_t w) {
        if (seen_[w] != stamp_) {
          seen_[w] = stamp_;
          waiting_[w] = 0;
          distance_[w] = 0;
          reached_.push_back(w);
        }
        ++waiting_[w];
      });
    }
    // Longest distances along a topological order of that part.
    std::vector<SinkDistance> sinks;
    queue_.assign(1, s);
    for (size_t head = 0; head < queue_.size(); ++head) {
      const int32_t x = queue_[head];
      bool sink = true;
      ForCore(x, ModeOut, [&](int32_t w) {
        sink = false;
        distance_[w] = std::max(distance_[w], distance_[x] + 1);
        if (--waiting_[w] == 0) queue_.push_back(w);
      });
      if (sink && x != s) sinks.push_back({x, distance_[x]});
    }
    return sinks;
  }

 private:
  const AdjacencyIndex& index_;
  const std::vector<uint8_t>& inCore_;
  std::vector<uint32_t> seen_;
  std::vector<int64_t> waiting_;
  std::vector<int64_t> distance_;
  std::vector<int32_t> reached_, queue_;
  uint32_t stamp_ = 0;
};

// Places the sources and sinks of the core. Sources are walked in decreasing vertex
// number; a source placed freely (none of its sinks placed yet) anchors the walk, which
// restarts from the front; a source none of whose sinks is placed is left while the walk
// is anchored. A source sits at its longest distance above its sinks, aligned with the
// sink placed lowest relative to it.
void PlaceSourcesAndSinks(CoreSearch& search, const std::vector<int32_t>& sources,
                          std::vector<int64_t>& C) {
  const size_t size = C.size();
  std::vector<uint8_t> sinkPlaced(size, 0);
  std::vector<std::vector<SinkDistance>> cache(sources.size());
  std::vector<uint8_t> cached(sources.size(), 0);
  std::vector<uint8_t> done(sources.size(), 0);
  size_t left = sources.size();
  while (left > 0) {
    bool anchored = false;
    size_t k = 0;
    while (k < sources.size()) {
      if (done[k]) {
        ++k;
        continue;
      }
      if (!cached[k]) {
        cache[k] = search.FromSource(sources[k]);
        cached[k] = 1;
      }
      const std::vector<SinkDistance>& sinks = cache[k];
      int64_t g = MissingValue;
      for (const SinkDistance& t : sinks)
        if (sinkPlaced[t.sink]) g = std::min(g, C[t.sink] - (kStartLayer + t.distance));
      if (g == MissingValue && anchored) {
        ++k;
        continue;
      }
      const int64_t offset = g < MissingValue ? g : 0;
      C[sources[k]] = kStartLayer + offset;
      for (const SinkDistance& t : sinks) {
        if (sinkPlaced[t.sink]) continue;
        C[t.sink] = kStartLayer + t.distance + offset;
        sinkPlaced[t.sink] = 1;
      }
      done[k] = 1;
      cache[k].clear();
      cache[k].shrink_to_fit();
      --left;
      if (g == MissingValue) {
        anchored = true;
        k = 0;
      } else {
        ++k;
      }
    }
  }
}

// Places the other core vertices, in passes over the core in vertex order: a vertex whose
// in-neighbours in the core are all placed goes one layer after the latest of them; failing
// that, one whose out-neighbours are all placed goes one layer before the earliest of them.
// Only the vertices next to a vertex placed since they were last looked at are looked at
// again, in the pass in which a sweep over all vertices would reach them.
void PlaceCoreVertices(const CoreSearch& search, const std::vector<int32_t>& core,
                       std::vector<int64_t>& C) {
  const size_t size = C.size();
  auto examine = [&](int32_t i) {
    int64_t a = 0;
    bool ready = true;
    search.ForCore(i, ModeIn, [&](int32_t w) {
      if (C[w] < 1) ready = false;
      a = std::max(a, C[w]);
    });
    if (ready && a > 0 && a < MissingValue) {
      C[i] = a + 1;
      return true;
    }
    a = MissingValue;
    ready = true;
    search.ForCore(i, ModeOut, [&](int32_t w) {
      if (C[w] < 1) ready = false;
      a = std::min(a, C[w]);
    });
    if (ready && a > 0 && a < MissingValue) {
      C[i] = a - 1;
      return true;
    }
    return false;
  };
  std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> current, next;
  std::vector<uint8_t> inCurrent(size, 0), inNext(size, 0);
  for (int32_t i : core) {
    if (C[i] != 0) continue;
    current.push(i);
    inCurrent[i] = 1;
  }
  while (!current.empty()) {
    while (!current.empty()) {
      const int32_t i = current.top();
      current.pop();
      inCurrent[i] = 0;
      if (C[i] != 0 || !examine(i)) continue;
      auto wake = [&](int32_t j) {
        if (C[j] != 0) return;
        if (j > i) {
          if (!inCurrent[j]) current.push(j), inCurrent[j] = 1;
        } else if (!inNext[j]) {
          next.push(j);
          inNext[j] = 1;
        }
      };
      search.ForCore(i, ModeIn, wake);
      search.ForCore(i, ModeOut, wake);
    }
    std::swap(current, next);
    std::swap(inCurrent, inNext);
  }
}

}  // namespace

bool GenealogicalDepthValues(const net1& N, std::vector<int32_t>& values, int32_t& depth) {
  const int32_t n = N.dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const PeeledTrees trees = PeelTrees(*index);
  std::vector<int32_t> order;
  if (!TopologicalSortOk(N, order)) return false;

  // The core: the vertices left after the trees; its sources (lines out of the core but
  // none into it) and sinks.
  std::vector<uint8_t> inCore(size, 0);
  std::vector<int32_t> core;
  for (int32_t v = 1; v <= n; ++v)
    if (trees.pass[v] == 0) inCore[v] = 1, core.push_back(v);
  CoreSearch search(*index, inCore);
  std::vector<int32_t> sources;
  for (auto it = core.rbegin(); it != core.rend(); ++it) {
    bool in = false, out = false;
    search.ForCore(*it, ModeIn, [&](int32_t) { in = true; });
    search.ForCore(*it, ModeOut, [&](int32_t) { out = true; });
    if (out && !in) sources.push_back(*it);
  }
  std::vector<int64_t> C(size, 0);
  PlaceSourcesAndSinks(search, sources, C);
  PlaceCoreVertices(search, core, C);

  // The trees back, last removed first, beside the first neighbour placed.
  for (auto it = trees.removed.rbegin(); it != trees.removed.rend(); ++it) {
    const int32_t x = *it;
    C[x] = kStartLayer;
    for (const AdjacencyEntry& e : index->at(x)) {
      const int32_t p = e.other();
      if (p == x || C[p] <= 0) continue;
      const bool fromP = e.edge() ? p < x : e.in();
      C[x] = fromP ? C[p] + 1 : C[p] - 1;
      break;
    }
  }

  int64_t low = std::numeric_limits<int64_t>::max(), high = std::numeric_limits<int64_t>::min();
  for (int32_t v = 1; v <= n; ++v) {
    low = std::min(low, C[v]);
    high = std::max(high, C[v]);
  }
  depth = n > 0 ? static_cast<int32_t>(high - low + 1) : 0;
  values = Normalised(C, low);
  return true;
}

// ---------------------------------------------------------------- generational adjustment

namespace {

// Up to rounds Jacobi steps of one half of the adjustment, each step from the values the
// step before left. Forward: G(v) := the largest value among v's tails, and v moves down to
// G(v) + 1 when it lies above (with ends, a vertex without tails is put at 1). Backward:
// G(v) := the smallest value among v's heads, and v moves up to G(v) - 1 when it lies below
// (with ends, a vertex without heads is put at `rounds`). Only the vertices next to a change
// are looked at again; a step that changes nothing ends the steps.
void Adjust(const AdjacencyIndex& index, std::vector<int64_t>& C, int64_t rounds, bool forward,
            bool ends) {
  const int32_t n = index.vertices();
  const uint8_t into = forward ? ModeIn : ModeOut;
  const uint8_t out = forward ? ModeOut : ModeIn;
  std::vector<int32_t> look(static_cast<size_t>(n));
  for (int32_t v = 1; v <= n; ++v) look[v - 1] = v;
  std::vector<uint32_t> listed(static_cast<size_t>(n) + 1, 0);
  struct Change {
    int32_t v;
    int64_t value;
  };
  std::vector<Change> changes;
  for (int64_t round = 1; round <= rounds && !look.empty(); ++round) {
    changes.clear();
    for (int32_t v : look) {
      bool any = false;
      int64_t g = forward ? 0 : MissingValue;
      index.forEach(v, into, [&](const AdjacencyEntry& e) {
        any = true;
        g = forward ? std::max(g, C[e.other()]) : std::min(g, C[e.other()]);
      });
      if (!any) {
        if (ends) {
          const int64_t end = forward ? 1 : rounds;
          if (C[v] != end) changes.push_back({v, end});
        }
        continue;
      }
      if (forward ? g + 1 < C[v] : C[v] < g - 1) changes.push_back({v, forward ? g + 1 : g - 1});
    }
    look.clear();
    for (const Change& c : changes) C[c.v] = c.value;
    const uint32_t mark = static_cast<uint32_t>(round);
    for (const Change& c : changes) {
      index.forEach(c.v, out, [&](const AdjacencyEntry& e) {
        const int32_t w = e.other();
        if (listed[w] == mark) return;
        listed[w] = mark;
        look.push_back(w);
      });
    }
  }
}

int64_t Largest(const std::vector<int64_t>& C) {
  int64_t high = 1;
  for (size_t v = 1; v < C.size(); ++v) high = std::max(high, C[v]);
  return high;
}

}  // namespace

int32_t GenerationalAdjustment(const net1& N, std::vector<int32_t>& values, int32_t depth) {
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  std::vector<int64_t> C(values.begin(), values.end());
  int64_t D = depth;
  for (int round = 1; round <= 2; ++round) {
    Adjust(*index, C, D, true, round == 1);
    D = Largest(C);
    Adjust(*index, C, D, false, round == 1);
  }
  for (size_t v = 1; v < C.size(); ++v) values[v] = static_cast<int32_t>(C[v]);
  return static_cast<int32_t>(Largest(C));
}

// ---------------------------------------------------------------- refining layers

RefineOutcome RefineLayerValues(const net1& N, std::span<const int32_t> layers,
                                std::vector<int32_t>& refined) {
  const int32_t n = N.dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  if (layers.size() < size) return RefineOutcome::Unchanged;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  // The arcs inside a layer (no loops, no edges), followed in a topological order to get
  // each vertex's longest chain of such arcs ending at it.
  auto inside = [&](int32_t v, const AdjacencyEntry& e) {
    return !e.edge() && e.other() != v && layers[e.other()] == layers[v];
  };
  std::vector<int64_t> waiting(size, 0), chain(size, 0);
  std::vector<int32_t> queue;
  queue.reserve(size);
  for (int32_t v = 1; v <= n; ++v) {
    index->forEach(v, ModeIn, [&](const AdjacencyEntry& e) {
      if (inside(v, e)) ++waiting[v];
    });
    if (waiting[v] == 0) queue.push_back(v);
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    index->forEach(v, ModeOut, [&](const AdjacencyEntry& e) {
      if (!inside(v, e)) return;
      const int32_t w = e.other();
      chain[w] = std::max(chain[w], chain[v] + 1);
      if (--waiting[w] == 0) queue.push_back(w);
    });
  }
  if (queue.size() != static_cast<size_t>(n)) return RefineOutcome::Cycle;

  // Each layer grows by its longest chain; the layers above move up by the growth below.
  std::vector<std::pair<int32_t, int64_t>> growth;  // layer, longest chain in it
  growth.reserve(size);
  for (int32_t v = 1; v <= n; ++v) growth.push_back({layers[v], chain[v]});
  std::sort(growth.begin(), growth.end());
  std::vector<std::pair<int32_t, int64_t>> shift;  // layer, its move
  int64_t below = 0;
  for (size_t k = 0; k < growth.size();) {
    const int32_t layer = growth[k].first;
    int64_t longest = 0;
    for (; k < growth.size() && growth[k].first == layer; ++k) longest = std::max(longest, growth[k].second);
    shift.push_back({layer, below});
    below += longest;
  }
  refined.assign(size, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const auto it = std::lower_bound(shift.begin(), shift.end(), std::pair<int32_t, int64_t>{layers[v], 0},
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const int64_t value = layers[v] + it->second + chain[v];
    if (value > std::numeric_limits<int32_t>::max()) return RefineOutcome::TooLarge;
    refined[v] = static_cast<int32_t>(value);
  }
  return below > 0 ? RefineOutcome::Moved : RefineOutcome::Unchanged;
}

}  // namespace omrex
