#include "analysis/distances.h"

#include <algorithm>
#include <exception>
#include <atomic>
#include <thread>

#include "model/core/adjacency_index.h"
#include "model/core/parallel.h"
#include "model/core/network.h"

namespace omrex {

namespace {

// The lines at the next entries of a walk are looked up this far ahead.
constexpr int64_t kAhead = 8;

}  // namespace

void BreadthFirstDistances(const AdjacencyIndex& index, int32_t start, uint8_t mode,
                           int32_t maxDistance, std::span<int32_t> dist) {
  const int32_t n = index.vertices();
  if (dist.size() < static_cast<size_t>(n) + 1) return;
  std::fill(dist.begin() + 1, dist.begin() + 1 + n, Unreached);
  if (start < 1 || start > n) return;
  std::vector<int32_t> queue;
  queue.reserve(static_cast<size_t>(std::min(n, 1 << 20)));
  dist[static_cast<size_t>(start)] = 0;
  queue.push_back(start);
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    const int32_t here = dist[static_cast<size_t>(v)];
    // Vertices leave the queue by non-decreasing distance: the first one at the limit ends
    // the search with every farther vertex unreached.
    if (maxDistance > 0 && here >= maxDistance) break;
    const int64_t end = index.end(v);
    for (int64_t p = index.begin(v); p < end; ++p) {
      if (p + kAhead < end) __builtin_prefetch(&dist[static_cast<size_t>(index.entry(p + kAhead).other())]);
      const AdjacencyEntry& e = index.entry(p);
      if (!e.fits(mode)) continue;
      const auto u = static_cast<size_t>(e.other());
      if (dist[u] != Unreached) continue;
      dist[u] = here + 1;
      queue.push_back(static_cast<int32_t>(u));
    }
  }
}

// ---------------------------------------------------------------- from many starts
//
// The starts go 64 at a time: a bit per start in a word per vertex, the words of the
// vertices reached so far, of those reached in the last step and of those reached in the
// next. One step of all 64 searches is one pass over the out-lines of the vertices reached
// in the last step, so the lines are read once per step of the group instead of once per
// search. A start's eccentricity is the last step at which its bit was new; the pairs at
// distance d are the bits new at step d. Which vertex a search took last from its queue
// depends on the ring order, so the one start that matters (the first to go farthest) is
// searched again alone.

namespace {

// A start's search alone, on the index in ring order: the vertex it dequeued last.
int32_t LastDequeued(const AdjacencyIndex& index, int32_t start) {
  const int32_t n = index.vertices();
  std::vector<uint8_t> seen(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> queue{start};
  seen[static_cast<size_t>(start)] = 1;
  for (size_t head = 0; head < queue.size(); ++head) {
    for (const AdjacencyEntry& e : index.at(queue[head])) {
      if (!e.out()) continue;
      const auto w = static_cast<size_t>(e.other());
      if (seen[w]) continue;
      seen[w] = 1;
      queue.push_back(static_cast<int32_t>(w));
    }
  }
  return queue.back();
}

}  // namespace

struct EccentricitySearch::Worker {
  std::vector<uint64_t> reached, last, next;  // [0..n], all 0 between groups
  std::vector<int32_t> active, touched, visited;
  std::vector<uint64_t> counts;  // pairs by distance, up to `deepest`
  int32_t deepest = 0;
  // The first start of this run (by its place among the starts) that went farthest.
  int32_t largest = -MissingValue;
  size_t at = 0;
};

EccentricitySearch::EccentricitySearch(const AdjacencyIndex& index, bool countPairs)
    : index_(index), countPairs_(countPairs) {
  const int32_t n = index.vertices();
  if (countPairs_) counts_.assign(static_cast<size_t>(n) + 1, 0);
  // The out-lines of each vertex as a plain list of other ends.
  outStart_.assign(static_cast<size_t>(n) + 2, 0);
  for (int32_t v = 1; v <= n; ++v)
    outStart_[static_cast<size_t>(v) + 1] = outStart_[static_cast<size_t>(v)] + index.degree(v, ModeOut);
  outEnd_.resize(static_cast<size_t>(outStart_[static_cast<size_t>(n) + 1]));
  for (int32_t v = 1; v <= n; ++v) {
    int64_t k = outStart_[static_cast<size_t>(v)];
    for (const AdjacencyEntry& e : index.at(v))
      if (e.out()) outEnd_[static_cast<size_t>(k++)] = e.other();
  }
}

EccentricitySearch::~EccentricitySearch() {
  for (Worker* w : workers_) delete w;
}

void EccentricitySearch::Run(std::span<const int32_t> starts) {
  if (starts.empty()) return;
  const int32_t n = index_.vertices();
  constexpr size_t kGroup = 64;
  const size_t groups = (starts.size() + kGroup - 1) / kGroup;
  const auto cores = static_cast<size_t>(UsableCpus());
  const size_t threads = std::min({groups, cores, size_t{64}});
  while (workers_.size() < threads) {
    auto* w = new Worker();
    workers_.push_back(w);
    // Every list holds each vertex at most once: no thread needs to allocate.
    w->active.reserve(static_cast<size_t>(n) + 1);
    w->touched.reserve(static_cast<size_t>(n) + 1);
    w->visited.reserve(static_cast<size_t>(n) + 1);
    w->reached.assign(static_cast<size_t>(n) + 1, 0);
    w->last.assign(static_cast<size_t>(n) + 1, 0);
    w->next.assign(static_cast<size_t>(n) + 1, 0);
    if (countPairs_) w->counts.assign(static_cast<size_t>(n) + 1, 0);
  }
  const int64_t* outStart = outStart_.data();
  const int32_t* outEnd = outEnd_.data();
  const bool countPairs = countPairs_;
  std::atomic<size_t> nextGroup{0};
  auto work = [&](Worker& w) {
    w.largest = -MissingValue;
    w.at = 0;
    uint64_t* reached = w.reached.data();
    uint64_t* last = w.last.data();
    uint64_t* next = w.next.data();
    int32_t eccentricity[kGroup];
    while (true) {
      const size_t g = nextGroup.fetch_add(1, std::memory_order_relaxed);
      if (g >= groups) break;
      const size_t first = g * kGroup, size = std::min(kGroup, starts.size() - first);
      w.active.clear();
      w.visited.clear();
      for (size_t b = 0; b < size; ++b) {
        const int32_t s = starts[first + b];
        const uint64_t bit = uint64_t{1} << b;
        if (reached[s] == 0) {
          w.active.push_back(s);
          w.visited.push_back(s);
        }
        reached[s] |= bit;
        last[s] |= bit;
        eccentricity[b] = 0;
      }
      for (int32_t step = 1; !w.active.empty(); ++step) {
        w.touched.clear();
        for (const int32_t v : w.active) {
          const uint64_t bits = last[v];
          last[v] = 0;
          for (int64_t p = outStart[v]; p < outStart[v + 1]; ++p) {
            const int32_t u = outEnd[p];
            if (next[u] == 0) w.touched.push_back(u);
            next[u] |= bits;
          }
        }
        w.active.clear();
        uint64_t arrived = 0;
        uint64_t pairs = 0;
        for (const int32_t u : w.touched) {
          const uint64_t fresh = next[u] & ~reached[u];
          next[u] = 0;
          if (fresh == 0) continue;
          if (reached[u] == 0) w.visited.push_back(u);
          reached[u] |= fresh;
          last[u] = fresh;
          w.active.push_back(u);
          arrived |= fresh;
          pairs += static_cast<uint64_t>(__builtin_popcountll(fresh));
        }
        for (uint64_t a = arrived; a; a &= a - 1) eccentricity[__builtin_ctzll(a)] = step;
        if (countPairs && pairs) {
          w.counts[static_cast<size_t>(step)] += pairs;
          w.deepest = std::max(w.deepest, step);
        }
      }
      for (const int32_t v : w.visited) reached[v] = 0;
      // Within a thread the groups, and in a group the starts, come in their order, so
      // the first one to go farthest stays.
      for (size_t b = 0; b < size; ++b)
        if (eccentricity[b] > w.largest) {
          w.largest = eccentricity[b];
          w.at = first + b;
        }
    }
  };
  OnThreads(static_cast<int>(threads), [&](int t) { work(*workers_[static_cast<size_t>(t)]); });

  // The first start of the run to reach the largest distance, then the run against the
  // starts before it.
  const Worker* best = nullptr;
  for (size_t t = 0; t < threads; ++t) {
    const Worker* w = workers_[t];
    if (w->largest == -MissingValue) continue;
    if (!best || w->largest > best->largest || (w->largest == best->largest && w->at < best->at))
      best = w;
  }
  if (best && best->largest > largest_) {
    largest_ = best->largest;
    from_ = starts[best->at];
    to_ = LastDequeued(index_, from_);
  }
  if (countPairs_) {
    for (size_t t = 0; t < threads; ++t) {
      Worker* w = workers_[t];
      for (int32_t d = 1; d <= w->deepest; ++d) {
        counts_[static_cast<size_t>(d)] += w->counts[static_cast<size_t>(d)];
        w->counts[static_cast<size_t>(d)] = 0;
      }
      w->deepest = 0;
    }
  }
}

}  // namespace omrex
