#include "analysis/centralities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "analysis/cores.h"
#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"
#include "model/core/ordered_blocks.h"
#include "model/core/parallel.h"

namespace omrex {
namespace {

// The neighbours along the lines that fit a mode, vertex by vertex in ring order, without
// loops (a loop never shortens a path): to[start[v] .. start[v + 1] - 1].
struct Neighbours {
  std::vector<int64_t> start;
  std::vector<int32_t> to;

  const int32_t* begin(int32_t v) const { return to.data() + start[static_cast<size_t>(v)]; }
  const int32_t* end(int32_t v) const { return to.data() + start[static_cast<size_t>(v) + 1]; }
  int64_t degree(int32_t v) const {
    return start[static_cast<size_t>(v) + 1] - start[static_cast<size_t>(v)];
  }
};

Neighbours NeighbourLists(const AdjacencyIndex& index, uint8_t mode) {
  const int32_t n = index.vertices();
  Neighbours nb;
  nb.start.assign(static_cast<size_t>(n) + 2, 0);
  int64_t count = 0;
  for (int32_t v = 1; v <= n; ++v) {
    nb.start[static_cast<size_t>(v)] = count;
    for (const AdjacencyEntry& e : index.at(v))
      if (e.fits(mode) && e.other() != v) ++count;
  }
  nb.start[static_cast<size_t>(n) + 1] = count;
  nb.to.resize(static_cast<size_t>(count));
  int64_t k = 0;
  for (int32_t v = 1; v <= n; ++v)
    for (const AdjacencyEntry& e : index.at(v))
      if (e.fits(mode) && e.other() != v) nb.to[static_cast<size_t>(k++)] = e.other();
  return nb;
}

// The lines a search follows (mode), and the same lines from their other end, which a
// bottom-up step walks: the in-lines of an out-search and the reverse. All lines are their
// own reverse.
struct SearchLines {
  Neighbours forward;
  Neighbours reverseOwn;
  const Neighbours* reverse = nullptr;
  int64_t entries = 0;

  SearchLines(const AdjacencyIndex& index, uint8_t mode) : forward(NeighbourLists(index, mode)) {
    if (mode == ModeIn || mode == ModeOut) {
      reverseOwn = NeighbourLists(index, mode == ModeIn ? ModeOut : ModeIn);
      reverse = &reverseOwn;
    } else {
      reverse = &forward;
    }
    entries = static_cast<int64_t>(forward.to.size());
  }
};

// A breadth-first search steps from one distance to the next either top-down (every line
// out of the vertices at the distance reached) or bottom-up (every vertex not found yet
// looks for a line from one of them), whichever walks fewer lines; the vertices not found
// yet are listed the first time a bottom-up step needs them. The vertices found, their
// distances and the sums do not depend on the choice.
struct Unfound {
  std::vector<int32_t> list;
  bool listed = false;

  // Lists the vertices whose distance is below 0 (once per search).
  template <class Distance>
  void List(int32_t n, Distance&& distance) {
    if (listed) return;
    list.clear();
    for (int32_t v = 1; v <= n; ++v)
      if (distance(v) < 0) list.push_back(v);
    listed = true;
  }
  // The cost of a bottom-up step besides its lines: listing or going over the list.
  int64_t Cost(int32_t n) const { return listed ? static_cast<int64_t>(list.size()) : n; }
};

// Sources per block: fixed, so that the order of the sums does not depend on the threads.
constexpr int64_t kBetweennessBlock = 16;
constexpr int64_t kSearchBlock = 32;
// A bottom-up step that stops at the first line found walks about this share of the lines
// of the vertices not found yet.
constexpr int64_t kEarlyStop = 14;

// As many of the threads asked as the memory still available holds, each taking
// bytesPerThread; at least one.
int FitThreads(int threads, int64_t bytesPerThread) {
  const int64_t available = AvailableMemory();
  if (available < 0 || bytesPerThread <= 0) return threads;
  const int64_t fit = available / 2 / bytesPerThread;
  return static_cast<int>(std::clamp<int64_t>(fit, 1, threads));
}

// The threads asked for; without a number, one for few sources or few lines (starting
// others would cost more than they save), else one per core.
int ThreadsFor(const CentralityRun& run, int32_t n, int64_t entries) {
  if (run.threads > 0) return run.threads;
  if (static_cast<double>(n) * static_cast<double>(entries + n) < 2e5) return 1;
  return ThreadsAsked(0);
}

void Report(const CentralityRun& run, int64_t blocks, int64_t perBlock, int32_t n) {
  if (run.progress) run.progress(std::min<int64_t>(blocks * perBlock, n));
}

// One thread's arrays for the betweenness searches, with the sums of its current block.
//
// A search from s counts the shortest paths sigma[w] from s along out-lines (every line a
// step; parallel lines are separate paths), keeping the lines between consecutive distances,
// then goes back from the farthest vertices: the dependency of s on v is sigma[v] times the
// sum, over the kept lines v -> w, of (1 + dependency of w) / sigma[w]. This is Brandes'
// accumulation with one division per vertex. Path counts are doubles; a search whose counts
// outgrow them is counted again with long double counts, shared out along the
// predecessors' lines.
struct BrandesWorker {
  // Per vertex: its distance, and the path count, replaced on the way back by
  // (1 + dependency) / path count; one cache line holds both.
  struct Slot {
    double x;
    int32_t dist;
  };
  int32_t n;
  std::vector<Slot> slot;
  std::vector<int32_t> order;         // the search order, distance by distance
  std::vector<int64_t> levelStart;    // where each distance begins in order
  std::vector<char> topDown;          // the step from distance d to d + 1 went top-down
  // The lines between consecutive distances: after a top-down step the lines out of each
  // vertex at d, kept[downStart[k] .. downEnd[k] - 1] for order[k]; after a bottom-up step
  // the lines into each vertex at d + 1, kept[upStart[k] .. upEnd[k] - 1].
  std::vector<int32_t> kept;
  std::vector<int64_t> downStart, downEnd, upStart, upEnd;
  std::vector<double> share;          // sums of a bottom-up step on the way back
  Unfound unfound;
  std::vector<double> sums;           // the block's sums
  std::vector<int32_t> touched;
  std::vector<long double> sigma;     // the long double counts, made when first needed
  std::vector<double> delta;

  BrandesWorker(int32_t vertices, int64_t entries)
      : n(vertices),
        slot(static_cast<size_t>(vertices) + 1, Slot{0.0, -1}),
        order(static_cast<size_t>(vertices) + 1),
        kept(static_cast<size_t>(entries)),
        downStart(static_cast<size_t>(vertices) + 1),
        downEnd(static_cast<size_t>(vertices) + 1),
        upStart(static_cast<size_t>(vertices) + 1),
        upEnd(static_cast<size_t>(vertices) + 1),
        share(static_cast<size_t>(vertices) + 1, 0.0),
        sums(static_cast<size_t>(vertices) + 1, 0.0) {}

  void Add(int32_t w, double dependency) {
    // Dependencies are never negative, so a sum above 0 stays above 0: its vertex is
    // listed once, and zeros add nothing.
    if (dependency > 0) {
      if (sums[static_cast<size_t>(w)] == 0) touched.push_back(w);
      sums[static_cast<size_t>(w)] += dependency;
    }
  }

  // The dependencies of source s, added into the block's sums.
  void Source(const SearchLines& lines, int32_t s) {
    const int64_t found = Forward(lines, s);
    bool finite = true;
    for (int64_t k = 0; k < found && finite; ++k)
      finite = std::isfinite(slot[static_cast<size_t>(order[static_cast<size_t>(k)])].x);
    if (finite)
      Back();
    else
      BackExtended(lines, found);
    for (int64_t k = 0; k < found; ++k) slot[static_cast<size_t>(order[static_cast<size_t>(k)])].dist = -1;
  }

  // The breadth-first search from s with the path counts; returns the vertices found.
  int64_t Forward(const SearchLines& lines, int32_t s) {
    const Neighbours& out = lines.forward;
    const Neighbours& in = *lines.reverse;
    Slot* sl = slot.data();
    int32_t* q = order.data();
    levelStart.clear();
    topDown.clear();
    unfound.listed = false;
    int64_t tail = 0, keptTail = 0;
    q[tail++] = s;
    sl[s] = Slot{1.0, 0};
    levelStart.push_back(0);
    int64_t frontierLines = out.degree(s);
    int64_t unfoundLines = lines.entries - in.degree(s);
    for (int32_t level = 0;; ++level) {
      const int64_t begin = levelStart.back(), end = tail;
      if (begin == end) break;
      levelStart.push_back(end);
      const int32_t next = level + 1;
      // A bottom-up step walks every line into every vertex not found yet: the path counts
      // need all of them.
      const bool down = frontierLines <= unfoundLines + unfound.Cost(n);
      topDown.push_back(down);
      if (down) {
        for (int64_t k = begin; k < end; ++k) {
          const int32_t v = q[k];
          const double sv = sl[v].x;
          downStart[static_cast<size_t>(k)] = keptTail;
          for (const int32_t* w = out.begin(v); w != out.end(v); ++w) {
            Slot& t = sl[*w];
            if (t.dist < 0) {
              t = Slot{0.0, next};
              q[tail++] = *w;
            }
            if (t.dist == next) {
              t.x += sv;
              kept[static_cast<size_t>(keptTail++)] = *w;
            }
          }
          downEnd[static_cast<size_t>(k)] = keptTail;
        }
      } else {
        unfound.List(n, [&](int32_t v) { return sl[v].dist; });
        size_t stay = 0;
        for (const int32_t w : unfound.list) {
          if (sl[w].dist >= 0) continue;  // found by a top-down step since it was listed
          const int64_t first = keptTail;
          double paths = 0;
          for (const int32_t* v = in.begin(w); v != in.end(w); ++v)
            if (sl[*v].dist == level) {
              paths += sl[*v].x;
              kept[static_cast<size_t>(keptTail++)] = *v;
            }
          if (keptTail == first) {
            unfound.list[stay++] = w;
            continue;
          }
          sl[w] = Slot{paths, next};
          upStart[static_cast<size_t>(tail)] = first;
          upEnd[static_cast<size_t>(tail)] = keptTail;
          q[tail++] = w;
        }
        unfound.list.resize(stay);
      }
      frontierLines = 0;
      for (int64_t k = end; k < tail; ++k) {
        frontierLines += out.degree(q[k]);
        unfoundLines -= in.degree(q[k]);
      }
    }
    return tail;
  }

  void Back() {
    Slot* sl = slot.data();
    const int32_t* q = order.data();
    const int32_t levels = static_cast<int32_t>(levelStart.size()) - 1;  // distances 0..levels-1
    for (int32_t level = levels - 1; level >= 1; --level) {
      const int64_t begin = levelStart[static_cast<size_t>(level)];
      const int64_t end = levelStart[static_cast<size_t>(level) + 1];
      const bool last = level == levels - 1;
      if (!last && !topDown[static_cast<size_t>(level)]) {
        // The lines were kept at the vertices of the next distance: share out backwards.
        for (int64_t k = begin; k < end; ++k) share[static_cast<size_t>(q[k])] = 0;
        const int64_t nextEnd = levelStart[static_cast<size_t>(level) + 2];
        for (int64_t k = end; k < nextEnd; ++k) {
          const double coefficient = sl[q[k]].x;
          for (int64_t e = upStart[static_cast<size_t>(k)]; e < upEnd[static_cast<size_t>(k)]; ++e)
            share[static_cast<size_t>(kept[static_cast<size_t>(e)])] += coefficient;
        }
      }
      for (int64_t k = begin; k < end; ++k) {
        const int32_t v = q[k];
        double sum = 0;
        if (last) {
        } else if (topDown[static_cast<size_t>(level)]) {
          for (int64_t e = downStart[static_cast<size_t>(k)]; e < downEnd[static_cast<size_t>(k)]; ++e)
            sum += sl[kept[static_cast<size_t>(e)]].x;
        } else {
          sum = share[static_cast<size_t>(v)];
        }
        const double paths = sl[v].x;
        const double dependency = paths * sum;
        Add(v, dependency);
        sl[v].x = (1 + dependency) / paths;
      }
    }
  }

  // The same with long double path counts, counted again along the search order, and each
  // predecessor v of w (once per line v -> w) taking its share sigma[v] / sigma[w] *
  // (1 + delta[w]).
  void BackExtended(const SearchLines& lines, int64_t found) {
    const Neighbours& out = lines.forward;
    const Neighbours& in = *lines.reverse;
    if (sigma.empty()) {
      sigma.assign(slot.size(), 0.0L);
      delta.assign(slot.size(), 0.0);
    }
    const Slot* sl = slot.data();
    const int32_t* q = order.data();
    sigma[static_cast<size_t>(q[0])] = 1.0L;
    for (int64_t k = 0; k < found; ++k) {
      const int32_t v = q[k];
      const int32_t next = sl[v].dist + 1;
      for (const int32_t* w = out.begin(v); w != out.end(v); ++w)
        if (sl[*w].dist == next) sigma[static_cast<size_t>(*w)] += sigma[static_cast<size_t>(v)];
    }
    for (int64_t k = found - 1; k >= 1; --k) {
      const int32_t w = q[k];
      const int32_t previous = sl[w].dist - 1;
      const long double part = 1.0L + static_cast<long double>(delta[static_cast<size_t>(w)]);
      const long double sw = sigma[static_cast<size_t>(w)];
      for (const int32_t* v = in.begin(w); v != in.end(w); ++v)
        if (sl[*v].dist == previous)
          delta[static_cast<size_t>(*v)] = static_cast<double>(
              static_cast<long double>(delta[static_cast<size_t>(*v)]) + sigma[static_cast<size_t>(*v)] / sw * part);
      Add(w, delta[static_cast<size_t>(w)]);
    }
    for (int64_t k = 0; k < found; ++k) {
      sigma[static_cast<size_t>(q[k])] = 0.0L;
      delta[static_cast<size_t>(q[k])] = 0.0;
    }
  }
};

struct BlockSums {
  std::vector<int32_t> vertex;
  std::vector<double> sum;
};

// A thread's arrays for plain breadth-first searches.
struct SearchWorker {
  std::vector<int32_t> dist;
  std::vector<int32_t> queue;
  Unfound unfound;
  explicit SearchWorker(int32_t n)
      : dist(static_cast<size_t>(n) + 1, -1), queue(static_cast<size_t>(n) + 1) {}

  struct Found {
    int64_t count = 0;      // s included
    int64_t distances = 0;  // their sum
  };
  // Searches from s up to maxDistance (no limit when maxDistance <= 0).
  Found Search(const SearchLines& lines, int32_t s, int32_t maxDistance) {
    const Neighbours& out = lines.forward;
    const Neighbours& in = *lines.reverse;
    const int32_t n = static_cast<int32_t>(dist.size()) - 1;
    int32_t* d = dist.data();
    int32_t* q = queue.data();
    unfound.listed = false;
    Found f;
    int64_t begin = 0, tail = 0;
    q[tail++] = s;
    d[s] = 0;
    int64_t frontierLines = out.degree(s);
    int64_t unfoundLines = lines.entries - in.degree(s);
    for (int32_t level = 0; begin < tail; ++level) {
      if (maxDistance > 0 && level >= maxDistance) break;
      const int64_t end = tail;
      const int32_t next = level + 1;
      if (frontierLines * kEarlyStop <= unfoundLines + kEarlyStop * unfound.Cost(n)) {
        for (int64_t k = begin; k < end; ++k) {
          const int32_t v = q[k];
          for (const int32_t* w = out.begin(v); w != out.end(v); ++w)
            if (d[*w] < 0) {
              d[*w] = next;
              q[tail++] = *w;
            }
        }
      } else {
        unfound.List(n, [&](int32_t v) { return d[v]; });
        size_t stay = 0;
        for (const int32_t w : unfound.list) {
          if (d[w] >= 0) continue;
          bool reached = false;
          for (const int32_t* v = in.begin(w); v != in.end(w); ++v)
            if (d[*v] == level) {
              reached = true;
              break;
            }
          if (reached) {
            d[w] = next;
            q[tail++] = w;
          } else {
            unfound.list[stay++] = w;
          }
        }
        unfound.list.resize(stay);
      }
      f.distances += static_cast<int64_t>(next) * (tail - end);
      frontierLines = 0;
      for (int64_t k = end; k < tail; ++k) {
        frontierLines += out.degree(q[k]);
        unfoundLines -= in.degree(q[k]);
      }
      begin = end;
    }
    f.count = tail;
    for (int64_t k = 0; k < tail; ++k) d[q[k]] = -1;
    return f;
  }
};

}  // namespace

std::vector<double> BetweennessSums(const net1& N, const CentralityRun& run) {
  const int32_t n = N.dimen;
  std::vector<double> total(static_cast<size_t>(std::max(n, 0)) + 1, 0.0);
  if (n < 1) return total;
  const auto index = Adjacency(N);
  const SearchLines lines(*index, ModeOut);
  const int64_t blocks = (n + kBetweennessBlock - 1) / kBetweennessBlock;
  // Per thread its arrays, and two blocks' sums waiting at most.
  const int64_t perThread = static_cast<int64_t>(n + 1) * (16 + 4 + 32 + 8 + 4 + 8 + 4 + 2 * 12) + 4 * lines.entries;
  const int threads = FitThreads(ThreadsFor(run, n, lines.entries), perThread);
  std::vector<std::unique_ptr<BrandesWorker>> workers(static_cast<size_t>(threads));
  RunOrderedBlocks<BlockSums>(
      blocks, threads, 2 * static_cast<int64_t>(threads),
      [&](int t, int64_t b) {
        auto& w = workers[static_cast<size_t>(t)];
        if (!w) w = std::make_unique<BrandesWorker>(n, lines.entries);
        const int32_t first = static_cast<int32_t>(b * kBetweennessBlock + 1);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + kBetweennessBlock - 1, n));
        for (int32_t s = first; s <= last; ++s) w->Source(lines, s);
        BlockSums r;
        r.vertex = std::move(w->touched);
        w->touched.clear();
        r.sum.resize(r.vertex.size());
        for (size_t k = 0; k < r.vertex.size(); ++k) {
          double& s = w->sums[static_cast<size_t>(r.vertex[k])];
          r.sum[k] = s;
          s = 0.0;
        }
        return r;
      },
      [&](BlockSums& r, int64_t) {
        for (size_t k = 0; k < r.vertex.size(); ++k) total[static_cast<size_t>(r.vertex[k])] += r.sum[k];
      },
      [&](int64_t done) { Report(run, done, kBetweennessBlock, n); });
  return total;
}

namespace {

// Searches from every source up to maxDistance: the vertices found besides the source and
// the sum of their distances, into the source's own slots.
void SearchFromEverySource(const net1& N, uint8_t mode, int32_t maxDistance, const CentralityRun& run,
                           std::vector<int32_t>& found, std::vector<double>& distances) {
  const int32_t n = std::max(N.dimen, 0);
  found.assign(static_cast<size_t>(n) + 1, 0);
  distances.assign(static_cast<size_t>(n) + 1, 0.0);
  if (n < 1) return;
  const auto index = Adjacency(N);
  const SearchLines lines(*index, mode);
  const int64_t blocks = (n + kSearchBlock - 1) / kSearchBlock;
  const int threads = FitThreads(ThreadsFor(run, n, lines.entries), static_cast<int64_t>(n + 1) * 12);
  std::vector<std::unique_ptr<SearchWorker>> workers(static_cast<size_t>(threads));
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        auto& w = workers[static_cast<size_t>(t)];
        if (!w) w = std::make_unique<SearchWorker>(n);
        const int32_t first = static_cast<int32_t>(b * kSearchBlock + 1);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + kSearchBlock - 1, n));
        for (int32_t s = first; s <= last; ++s) {
          const SearchWorker::Found f = w->Search(lines, s, maxDistance);
          found[static_cast<size_t>(s)] = static_cast<int32_t>(f.count - 1);
          distances[static_cast<size_t>(s)] = static_cast<double>(f.distances);
        }
      },
      [&](int64_t done) { Report(run, done, kSearchBlock, n); });
}

}  // namespace

ClosenessSums ComputeClosenessSums(const net1& N, uint8_t mode, const CentralityRun& run) {
  ClosenessSums r;
  SearchFromEverySource(N, mode, 0, run, r.reached, r.distances);
  const int32_t n = std::max(N.dimen, 0);
  for (int32_t v = 1; v <= n; ++v)
    if (r.reached[static_cast<size_t>(v)] < n - 1) r.connected = false;
  return r;
}

ProximityDomains ComputeProximityDomains(const net1& N, uint8_t mode, int32_t maxDistance,
                                         const CentralityRun& run) {
  ProximityDomains r;
  SearchFromEverySource(N, mode, maxDistance, run, r.size, r.distances);
  return r;
}

std::vector<double> LaplacianCentralities(const net1& N, uint8_t mode) {
  const int32_t n = N.dimen;
  std::vector<double> value(static_cast<size_t>(std::max(n, 0)) + 1, 0.0);
  if (n < 1) return value;
  const std::vector<int32_t> degree = LineDegrees(N, mode);
  const auto index = Adjacency(N);
  for (int32_t i = 1; i <= n; ++i) {
    double s = 0;
    for (const AdjacencyEntry& e : index->at(i))
      if (e.fits(mode)) s += degree[static_cast<size_t>(e.other())];
    const double d = degree[static_cast<size_t>(i)];
    value[static_cast<size_t>(i)] = d + d * d + 2 * s;
  }
  return value;
}

}  // namespace omrex
