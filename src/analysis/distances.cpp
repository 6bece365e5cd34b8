#include "analysis/distances.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "model/core/adjacency_index.h"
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

struct EccentricitySearch::Worker {
  std::vector<int32_t> dist;      // [1..n], Unreached between searches
  std::vector<int32_t> queue;
  std::vector<uint64_t> counts;   // pairs by distance, up to `deepest`
  int32_t deepest = 0;
  // The first start of this run (by its place among the starts) that went farthest.
  int32_t largest = -MissingValue;
  size_t at = 0;
  int32_t last = 0;
};

EccentricitySearch::EccentricitySearch(const AdjacencyIndex& index, bool countPairs)
    : index_(index), countPairs_(countPairs) {
  if (countPairs_) counts_.assign(static_cast<size_t>(index.vertices()) + 1, 0);
}

EccentricitySearch::~EccentricitySearch() {
  for (Worker* w : workers_) delete w;
}

void EccentricitySearch::Run(std::span<const int32_t> starts) {
  if (starts.empty()) return;
  const int32_t n = index_.vertices();
  // A thread takes the starts in blocks; a few blocks per thread at least.
  constexpr size_t kBlock = 8;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::clamp<size_t>(starts.size() / (4 * kBlock), 1, std::min<size_t>(cores, 64));
  while (workers_.size() < threads) {
    auto* w = new Worker();
    workers_.push_back(w);
    w->dist.assign(static_cast<size_t>(n) + 1, Unreached);
    w->queue.assign(static_cast<size_t>(n) + 1, 0);
    if (countPairs_) w->counts.assign(static_cast<size_t>(n) + 1, 0);
  }
  const AdjacencyIndex& index = index_;
  const bool countPairs = countPairs_;
  std::atomic<size_t> next{0};
  auto work = [&](Worker& w) {
    w.largest = -MissingValue;
    w.at = 0;
    w.last = 0;
    int32_t* dist = w.dist.data();
    int32_t* queue = w.queue.data();
    while (true) {
      const size_t first = next.fetch_add(kBlock, std::memory_order_relaxed);
      if (first >= starts.size()) break;
      const size_t stop = std::min(starts.size(), first + kBlock);
      for (size_t i = first; i < stop; ++i) {
        const int32_t s = starts[i];
        size_t head = 0, tail = 0;
        dist[s] = 0;
        queue[tail++] = s;
        int32_t last = s;
        while (head < tail) {
          const int32_t v = queue[head++];
          last = v;
          const int32_t step = dist[v] + 1;
          const int64_t end = index.end(v);
          for (int64_t p = index.begin(v); p < end; ++p) {
            if (p + kAhead < end) __builtin_prefetch(&dist[index.entry(p + kAhead).other()]);
            const AdjacencyEntry& e = index.entry(p);
            if (!e.out()) continue;
            const int32_t u = e.other();
            if (dist[u] != Unreached) continue;
            dist[u] = step;
            queue[tail++] = u;
          }
        }
        const int32_t farthest = dist[last];
        if (countPairs) {
          for (size_t q = 1; q < tail; ++q) ++w.counts[static_cast<size_t>(dist[queue[q]])];
          w.deepest = std::max(w.deepest, farthest);
        }
        for (size_t q = 0; q < tail; ++q) dist[queue[q]] = Unreached;
        // A thread meets its starts in their order, so the first one to go farthest stays.
        if (farthest > w.largest) {
          w.largest = farthest;
          w.at = i;
          w.last = last;
        }
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work, std::ref(*workers_[t]));
  work(*workers_[0]);
  for (std::thread& h : helpers) h.join();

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
    to_ = best->last;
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
