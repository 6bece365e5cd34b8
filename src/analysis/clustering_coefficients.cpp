#include "analysis/clustering_coefficients.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"
#include "model/core/ordered_blocks.h"
#include "model/core/parallel.h"

namespace omrex {
namespace {

constexpr int64_t kVertexBlock = 256;

// The threads asked for; without a number, one for few lines (starting others would cost
// more than they save), else one per core.
int ThreadsFor(const AdjacencyIndex& index, int threads) {
  if (threads > 0) return threads;
  return index.lineCount() < 20000 ? 1 : ThreadsAsked(0);
}

}  // namespace

bool HasMultipleLinesOut(const net1& N, int threads) {
  const int32_t n = N.dimen;
  if (n < 1) return false;
  const auto index = Adjacency(N);
  threads = ThreadsFor(*index, threads);
  const int64_t blocks = (n + kVertexBlock - 1) / kVertexBlock;
  std::vector<std::vector<int32_t>> marks(static_cast<size_t>(threads));
  std::atomic<bool> found{false};
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        if (found.load(std::memory_order_relaxed)) return;
        std::vector<int32_t>& mark = marks[static_cast<size_t>(t)];
        if (mark.empty()) mark.assign(static_cast<size_t>(n) + 1, 0);
        const int32_t first = static_cast<int32_t>(b * kVertexBlock + 1);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + kVertexBlock - 1, n));
        for (int32_t v = first; v <= last; ++v)
          for (const AdjacencyEntry& e : index->at(v)) {
            if (!e.out()) continue;
            int32_t& m = mark[static_cast<size_t>(e.other())];
            if (m == v) {
              found.store(true, std::memory_order_relaxed);
              return;
            }
            m = v;
          }
      },
      [](int64_t) {});
  return found.load();
}

namespace {

// Lines among the vertices of each neighbourhood, collected vertex by vertex: the vertices
// of the neighbourhood of i are marked with i, and the lines at each of them are walked.
void CountByMarking(const net1& N, bool twoSteps, std::vector<int64_t>& lines,
                    std::vector<int32_t>* degree, int threads,
                    const std::function<void(int64_t done)>& progress) {
  const int32_t n = std::max(N.dimen, 0);
  lines.assign(static_cast<size_t>(n) + 1, 0);
  if (degree) degree->assign(static_cast<size_t>(n) + 1, 0);
  if (n < 1) return;
  const auto index = Adjacency(N);
  const AdjacencyIndex& x = *index;
  threads = ThreadsFor(x, threads);
  struct Worker {
    std::vector<int32_t> mark;
    std::vector<int32_t> members;
  };
  std::vector<Worker> workers(static_cast<size_t>(threads));
  const int64_t blocks = (n + kVertexBlock - 1) / kVertexBlock;
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        Worker& w = workers[static_cast<size_t>(t)];
        if (w.mark.empty()) w.mark.assign(static_cast<size_t>(n) + 1, 0);
        int32_t* mark = w.mark.data();
        std::vector<int32_t>& members = w.members;
        const int32_t first = static_cast<int32_t>(b * kVertexBlock + 1);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + kVertexBlock - 1, n));
        for (int32_t i = first; i <= last; ++i) {
          // The neighbourhood of i, marked with i; i itself never belongs to it.
          members.clear();
          int32_t direct = 0;
          for (const AdjacencyEntry& e : x.at(i)) {
            const int32_t u = e.other();
            if (u == i) continue;
            if (mark[u] != i) {
              mark[u] = i;
              members.push_back(u);
              ++direct;
            }
            if (!twoSteps) continue;
            for (const AdjacencyEntry& f : x.at(u)) {
              const int32_t v = f.other();
              if (v != i && mark[v] != i) {
                mark[v] = i;
                members.push_back(v);
              }
            }
          }
          // Every line with both ends in it, from its smaller end; an edge counts twice.
          int64_t count = 0;
          for (const int32_t v : members)
            for (const AdjacencyEntry& f : x.at(v)) {
              const int32_t u = f.other();
              if (u > v && mark[u] == i) count += f.edge() ? 2 : 1;
            }
          lines[static_cast<size_t>(i)] = count;
          if (degree && !twoSteps) (*degree)[static_cast<size_t>(i)] = direct;
        }
      },
      [&](int64_t done) {
        if (progress) progress(std::min<int64_t>(done * kVertexBlock, n));
      });
}

// Lines among the direct neighbours of every vertex, by listing triangles once each. Two
// vertices are tied when some line joins them; the tie weighs 2 for each edge and 1 for each
// arc between them, which is what the lines between them add to the count of a vertex
// tied to both. Each tie points from the vertex with fewer ties (the lower number among
// equals) to the other, so a vertex keeps only its ties up, and a triangle a -> b -> c with
// a -> c is met once, from a. The counts of the three vertices are added into the thread's
// own array; being integers, their sum does not depend on the threads.
void CountByTriangles(const net1& N, std::vector<int64_t>& lines, std::vector<int32_t>* degree,
                      int threads, const std::function<void(int64_t done)>& progress) {
  const int32_t n = N.dimen;
  const auto index = Adjacency(N);
  const AdjacencyIndex& x = *index;
  threads = ThreadsFor(x, threads);
  // Each thread keeps marks, weights and counts of every vertex: as many threads as the
  // memory still available holds.
  if (const int64_t available = AvailableMemory(); available > 0)
    threads = static_cast<int>(std::clamp<int64_t>(available / 2 / (16 * (static_cast<int64_t>(n) + 1)), 1, threads));
  const int64_t blocks = (n + kVertexBlock - 1) / kVertexBlock;
  auto range = [&](int64_t b, int32_t& first, int32_t& last) {
    first = static_cast<int32_t>(b * kVertexBlock + 1);
    last = static_cast<int32_t>(std::min<int64_t>(first + kVertexBlock - 1, n));
  };
  std::vector<std::vector<int32_t>> marks(static_cast<size_t>(threads));
  auto markOf = [&](int t) -> int32_t* {
    std::vector<int32_t>& m = marks[static_cast<size_t>(t)];
    if (m.empty()) m.assign(static_cast<size_t>(n) + 1, 0);
    return m.data();
  };
  // The ties of v, loops left out, in to[x.begin(v) ..] with their weights (a vertex has
  // no more ties than lines).
  const size_t entries = static_cast<size_t>(x.end(n));
  std::vector<int32_t> to(entries), weight(entries), ties(static_cast<size_t>(n) + 1, 0);
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        int32_t* place = markOf(t);  // 1 + the tie's place in v's list, 0 for none
        int32_t first = 0, last = 0;
        range(b, first, last);
        for (int32_t v = first; v <= last; ++v) {
          const int64_t s = x.begin(v);
          int32_t count = 0;
          for (const AdjacencyEntry& e : x.at(v)) {
            const int32_t u = e.other();
            if (u == v) continue;
            const int32_t w = e.edge() ? 2 : 1;
            if (place[u] > 0) {
              weight[static_cast<size_t>(s + place[u] - 1)] += w;
            } else {
              place[u] = ++count;
              to[static_cast<size_t>(s + count - 1)] = u;
              weight[static_cast<size_t>(s + count - 1)] = w;
            }
          }
          for (int64_t k = s; k < s + count; ++k) place[to[static_cast<size_t>(k)]] = 0;
          ties[static_cast<size_t>(v)] = count;
        }
      },
      [](int64_t) {});
  if (degree) *degree = ties;
  // The ties up first: to vertices with more ties, or as many and a higher number.
  std::vector<int64_t> up(static_cast<size_t>(n) + 1, 0);
  std::vector<std::vector<std::pair<int32_t, int32_t>>> rest(static_cast<size_t>(threads));
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        std::vector<std::pair<int32_t, int32_t>>& down = rest[static_cast<size_t>(t)];
        int32_t first = 0, last = 0;
        range(b, first, last);
        for (int32_t v = first; v <= last; ++v) {
          const int64_t s = x.begin(v), end = s + ties[static_cast<size_t>(v)];
          const int32_t dv = ties[static_cast<size_t>(v)];
          int64_t kept = s;
          down.clear();
          for (int64_t k = s; k < end; ++k) {
            const int32_t u = to[static_cast<size_t>(k)], du = ties[static_cast<size_t>(u)];
            if (du > dv || (du == dv && u > v)) {
              to[static_cast<size_t>(kept)] = u;
              weight[static_cast<size_t>(kept++)] = weight[static_cast<size_t>(k)];
            } else {
              down.emplace_back(u, weight[static_cast<size_t>(k)]);
            }
          }
          up[static_cast<size_t>(v)] = kept;
          for (const auto& [u, w] : down) {
            to[static_cast<size_t>(kept)] = u;
            weight[static_cast<size_t>(kept++)] = w;
          }
        }
      },
      [](int64_t) {});
  // The triangles, from their lowest vertex.
  std::vector<std::vector<int64_t>> counts(static_cast<size_t>(threads));
  std::vector<std::vector<int32_t>> upWeight(static_cast<size_t>(threads));
  RunBlocks(
      blocks, threads,
      [&](int t, int64_t b) {
        int32_t* mark = markOf(t);  // marked with a: a tie up of a
        std::vector<int64_t>& count = counts[static_cast<size_t>(t)];
        std::vector<int32_t>& wa = upWeight[static_cast<size_t>(t)];
        if (count.empty()) {
          count.assign(static_cast<size_t>(n) + 1, 0);
          wa.assign(static_cast<size_t>(n) + 1, 0);
        }
        int32_t first = 0, last = 0;
        range(b, first, last);
        for (int32_t a = first; a <= last; ++a) {
          const int64_t s = x.begin(a), e = up[static_cast<size_t>(a)];
          for (int64_t k = s; k < e; ++k) {
            mark[to[static_cast<size_t>(k)]] = a;
            wa[static_cast<size_t>(to[static_cast<size_t>(k)])] = weight[static_cast<size_t>(k)];
          }
          int64_t own = 0;
          for (int64_t k = s; k < e; ++k) {
            const int32_t bv = to[static_cast<size_t>(k)];
            const int32_t ab = weight[static_cast<size_t>(k)];
            for (int64_t j = x.begin(bv); j < up[static_cast<size_t>(bv)]; ++j) {
              const int32_t c = to[static_cast<size_t>(j)];
              if (mark[c] != a) continue;
              own += weight[static_cast<size_t>(j)];                          // the tie b - c
              count[static_cast<size_t>(bv)] += wa[static_cast<size_t>(c)];  // a - c
              count[static_cast<size_t>(c)] += ab;                            // a - b
            }
          }
          count[static_cast<size_t>(a)] += own;
        }
      },
      [&](int64_t done) {
        if (progress) progress(std::min<int64_t>(done * kVertexBlock, n));
      });
  lines.assign(static_cast<size_t>(n) + 1, 0);
  RunBlocks(
      blocks, threads,
      [&](int, int64_t b) {
        int32_t first = 0, last = 0;
        range(b, first, last);
        for (const std::vector<int64_t>& count : counts)
          if (!count.empty())
            for (int32_t v = first; v <= last; ++v) lines[static_cast<size_t>(v)] += count[static_cast<size_t>(v)];
      },
      [](int64_t) {});
}

}  // namespace

void CountNeighbourhoodLines(const net1& N, bool twoSteps, std::vector<int64_t>& lines,
                             std::vector<int32_t>* degree, int threads,
                             const std::function<void(int64_t done)>& progress) {
  if (twoSteps || N.dimen < 1)
    CountByMarking(N, twoSteps, lines, degree, threads, progress);
  else
    CountByTriangles(N, lines, degree, threads, progress);
}

ClusteringCounts CountClustering(const net1& N, bool second, int threads) {
  ClusteringCounts c;
  if (second) {
    CountNeighbourhoodLines(N, false, c.lines1, &c.degree, threads);
    CountNeighbourhoodLines(N, true, c.lines, nullptr, threads);
  } else {
    CountNeighbourhoodLines(N, false, c.lines, &c.degree, threads);
  }
  for (size_t v = 1; v < c.degree.size(); ++v) c.largestDegree = std::max(c.largestDegree, c.degree[v]);
  return c;
}

}  // namespace omrex
