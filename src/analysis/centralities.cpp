#include "analysis/centralities.h"

#include <algorithm>
#include <memory>
#include <new>

#include "analysis/centralities_parallel.h"
#include "analysis/cores.h"
#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"

namespace omrex {
namespace {

// The neighbours along the lines that fit a mode, vertex by vertex in ring order, without
// loops (a loop never shortens a path): to[start[v] .. start[v + 1] - 1].
struct Neighbours {
  std::vector<int64_t> start;
  std::vector<int32_t> to;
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

// Sources per block: fixed, so that the order of the sums does not depend on the threads.
constexpr int64_t kBetweennessBlock = 16;
constexpr int64_t kSearchBlock = 32;

// As many of the threads asked as the memory still available holds, each taking
// bytesPerThread; at least one.
int FitThreads(int threads, int64_t bytesPerThread) {
  const int64_t available = AvailableMemory();
  if (available < 0 || bytesPerThread <= 0) return threads;
  const int64_t fit = available / 2 / bytesPerThread;
  return static_cast<int>(std::clamp<int64_t>(fit, 1, threads));
}

// Few sources or few lines: the threads would cost more than they save.
int ThreadsFor(const CentralityRun& run, int32_t n, int64_t entries) {
  if (static_cast<double>(n) * static_cast<double>(entries + n) < 2e5) return 1;
  return ComputeThreads(run.threads);
}

void Report(const CentralityRun& run, int64_t blocks, int64_t perBlock, int32_t n) {
  if (run.progress) run.progress(std::min<int64_t>(blocks * perBlock, n));
}

// One thread's arrays for the betweenness searches, with the sums of its current block.
struct BrandesWorker {
  std::vector<int32_t> dist;
  std::vector<long double> sigma;
  std::vector<double> delta;
  std::vector<int32_t> order;  // the search order; read backwards it is the stack
  std::vector<double> sums;    // the block's sums
  std::vector<int32_t> touched;

  explicit BrandesWorker(int32_t n)
      : dist(static_cast<size_t>(n) + 1, -1),
        sigma(static_cast<size_t>(n) + 1, 0.0L),
        delta(static_cast<size_t>(n) + 1, 0.0),
        order(static_cast<size_t>(n) + 1),
        sums(static_cast<size_t>(n) + 1, 0.0) {}

  // The dependencies of source s, added into the block's sums.
  void Source(const Neighbours& out, const Neighbours& in, int32_t s) {
    int32_t* d = dist.data();
    long double* sg = sigma.data();
    double* dl = delta.data();
    int32_t* q = order.data();
    int64_t head = 0, tail = 0;
    q[tail++] = s;
    d[s] = 0;
    sg[s] = 1.0L;
    while (head < tail) {
      const int32_t v = q[head++];
      const int32_t next = d[v] + 1;
      const long double sv = sg[v];
      const int32_t* w = out.to.data() + out.start[static_cast<size_t>(v)];
      const int32_t* end = out.to.data() + out.start[static_cast<size_t>(v) + 1];
      for (; w != end; ++w) {
        if (d[*w] < 0) {
          d[*w] = next;
          q[tail++] = *w;
        }
        if (d[*w] == next) sg[*w] += sv;
      }
    }
    // Back from the farthest vertices: each predecessor v of w (once per line v -> w) takes
    // its share sigma[v] / sigma[w] * (1 + delta[w]).
    for (int64_t k = tail - 1; k >= 1; --k) {
      const int32_t w = q[k];
      const int32_t previous = d[w] - 1;
      const long double share = 1.0L + static_cast<long double>(dl[w]);
      const long double sw = sg[w];
      const int32_t* v = in.to.data() + in.start[static_cast<size_t>(w)];
      const int32_t* end = in.to.data() + in.start[static_cast<size_t>(w) + 1];
      for (; v != end; ++v)
        if (d[*v] == previous)
          dl[*v] = static_cast<double>(static_cast<long double>(dl[*v]) + sg[*v] / sw * share);
      // Dependencies are never negative, so a sum above 0 stays above 0: its vertex is
      // listed once, and zeros add nothing.
      if (dl[w] > 0) {
        if (sums[static_cast<size_t>(w)] == 0) touched.push_back(w);
        sums[static_cast<size_t>(w)] += dl[w];
      }
    }
    for (int64_t k = 0; k < tail; ++k) {
      const int32_t v = q[k];
      d[v] = -1;
      sg[v] = 0.0L;
      dl[v] = 0.0;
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
  explicit SearchWorker(int32_t n)
      : dist(static_cast<size_t>(n) + 1, -1), queue(static_cast<size_t>(n) + 1) {}

  // Searches from s; stops when the vertex taken from the queue lies at maxDistance or more
  // (maxDistance > 0). Returns the number of vertices found (s included); their distances
  // are set until Clear.
  int64_t Search(const Neighbours& nb, int32_t s, int32_t maxDistance) {
    int32_t* d = dist.data();
    int32_t* q = queue.data();
    int64_t head = 0, tail = 0;
    q[tail++] = s;
    d[s] = 0;
    while (head < tail) {
      const int32_t v = q[head++];
      if (maxDistance > 0 && d[v] >= maxDistance) break;
      const int32_t next = d[v] + 1;
      const int32_t* w = nb.to.data() + nb.start[static_cast<size_t>(v)];
      const int32_t* end = nb.to.data() + nb.start[static_cast<size_t>(v) + 1];
      for (; w != end; ++w)
        if (d[*w] < 0) {
          d[*w] = next;
          q[tail++] = *w;
        }
    }
    return tail;
  }
  void Clear(int64_t found) {
    for (int64_t k = 0; k < found; ++k) dist[static_cast<size_t>(queue[static_cast<size_t>(k)])] = -1;
  }
};

}  // namespace

std::vector<double> BetweennessSums(const net1& N, const CentralityRun& run) {
  const int32_t n = N.dimen;
  std::vector<double> total(static_cast<size_t>(std::max(n, 0)) + 1, 0.0);
  if (n < 1) return total;
  const auto index = Adjacency(N);
  const Neighbours out = NeighbourLists(*index, ModeOut);
  const Neighbours in = NeighbourLists(*index, ModeIn);
  const int64_t blocks = (n + kBetweennessBlock - 1) / kBetweennessBlock;
  // Per thread its arrays, and two blocks' sums waiting at most.
  const int64_t perThread = static_cast<int64_t>(n + 1) * (4 + 16 + 8 + 4 + 8 + 4 + 2 * 12);
  const int threads = FitThreads(ThreadsFor(run, n, static_cast<int64_t>(out.to.size())), perThread);
  std::vector<std::unique_ptr<BrandesWorker>> workers(static_cast<size_t>(threads));
  RunOrderedBlocks<BlockSums>(
      blocks, threads, 2 * static_cast<int64_t>(threads),
      [&](int t, int64_t b) {
        auto& w = workers[static_cast<size_t>(t)];
        if (!w) w = std::make_unique<BrandesWorker>(n);
        const int32_t first = static_cast<int32_t>(b * kBetweennessBlock + 1);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + kBetweennessBlock - 1, n));
        for (int32_t s = first; s <= last; ++s) w->Source(out, in, s);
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

ClosenessSums ComputeClosenessSums(const net1& N, uint8_t mode, const CentralityRun& run) {
  const int32_t n = N.dimen;
  ClosenessSums r;
  r.reached.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  r.distances.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0.0);
  if (n < 1) return r;
  const auto index = Adjacency(N);
  const Neighbours nb = NeighbourLists(*index, mode);
  const int64_t blocks = (n + kSearchBlock - 1) / kSearchBlock;
  const int threads =
      FitThreads(ThreadsFor(run, n, static_cast<int64_t>(nb.to.size())), static_cast<int64_t>(n + 1) * 8);
  std::vector<std::unique_ptr<SearchWorker>> workers(static_cast<size_t>(threads));
  std::vector<char> unreached(static_cast<size_t>(threads), 0);
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        auto& w = workers[static_cast<size_t>(t)];
        if (!w) w = std::make_unique<SearchWorker>(n);
        const int32_t first = static_cast<int32_t>(b * kSearchBlock + 1);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + kSearchBlock - 1, n));
        for (int32_t s = first; s <= last; ++s) {
          const int64_t found = w->Search(nb, s, 0);
          int64_t sum = 0;
          for (int64_t k = 1; k < found; ++k) sum += w->dist[static_cast<size_t>(w->queue[static_cast<size_t>(k)])];
          r.reached[static_cast<size_t>(s)] = static_cast<int32_t>(found - 1);
          r.distances[static_cast<size_t>(s)] = static_cast<double>(sum);
          if (found < n) unreached[static_cast<size_t>(t)] = 1;
          w->Clear(found);
        }
      },
      [&](int64_t done) { Report(run, done, kSearchBlock, n); });
  r.connected = std::none_of(unreached.begin(), unreached.end(), [](char c) { return c != 0; });
  return r;
}

ProximityDomains ComputeProximityDomains(const net1& N, uint8_t mode, int32_t maxDistance,
                                         const CentralityRun& run) {
  const int32_t n = N.dimen;
  ProximityDomains r;
  r.size.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  r.distances.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0.0);
  if (n < 1) return r;
  const auto index = Adjacency(N);
  const Neighbours nb = NeighbourLists(*index, mode);
  const int64_t blocks = (n + kSearchBlock - 1) / kSearchBlock;
  const int threads =
      FitThreads(ThreadsFor(run, n, static_cast<int64_t>(nb.to.size())), static_cast<int64_t>(n + 1) * 8);
  std::vector<std::unique_ptr<SearchWorker>> workers(static_cast<size_t>(threads));
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        auto& w = workers[static_cast<size_t>(t)];
        if (!w) w = std::make_unique<SearchWorker>(n);
        const int32_t first = static_cast<int32_t>(b * kSearchBlock + 1);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + kSearchBlock - 1, n));
        for (int32_t s = first; s <= last; ++s) {
          const int64_t found = w->Search(nb, s, maxDistance);
          int64_t sum = 0;
          for (int64_t k = 1; k < found; ++k) sum += w->dist[static_cast<size_t>(w->queue[static_cast<size_t>(k)])];
          r.size[static_cast<size_t>(s)] = static_cast<int32_t>(found - 1);
          r.distances[static_cast<size_t>(s)] = static_cast<double>(sum);
          w->Clear(found);
        }
      },
      [&](int64_t done) { Report(run, done, kSearchBlock, n); });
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
