// Geodesic matrices by a breadth-first search from every vertex.
#include "netops/geodesics.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "model/core/network.h"
#include "model/core/parallel.h"

namespace omrex {
namespace {

// The linked pairs of N: the heads linked from each tail, by ascending head.
struct LinkedPairs {
  std::vector<int64_t> start;  // heads of x: head[start[x] .. start[x + 1] - 1]
  std::vector<int32_t> head;
};

LinkedPairs Linked(const net1& N) {
  const auto un = static_cast<size_t>(N.dimen);
  // Every value at its cell, by tail, in network-ring order within a tail.
  std::vector<int64_t> start(un + 2, 0);
  ForEachLine(&N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    ++start[static_cast<size_t>(t) + 1];
    if (l->edge) ++start[static_cast<size_t>(h) + 1];
  });
  for (size_t x = 1; x < start.size(); ++x) start[x] += start[x - 1];
  struct Cell {
    int32_t head;
    double value;
  };
  std::vector<Cell> cells(static_cast<size_t>(start[un + 1]));
  {
    std::vector<int64_t> fill(start.begin(), start.end() - 1);
    ForEachLine(&N, [&](const lines* l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      cells[static_cast<size_t>(fill[static_cast<size_t>(t)]++)] = {h, l->val};
      if (l->edge) cells[static_cast<size_t>(fill[static_cast<size_t>(h)]++)] = {t, l->val};
    });
  }
  // The sums of each tail's cells, then the heads whose sum is not 0.
  LinkedPairs L;
  L.start.assign(un + 2, 0);
  std::vector<double> sum(un + 1, 0.0);
  std::vector<uint8_t> seen(un + 1, 0);
  std::vector<int32_t> heads;
  for (size_t x = 1; x <= un; ++x) {
    heads.clear();
    for (int64_t k = start[x]; k < start[x + 1]; ++k) {
      const Cell& c = cells[static_cast<size_t>(k)];
      const auto h = static_cast<size_t>(c.head);
      if (!seen[h]) {
        seen[h] = 1;
        sum[h] = 0.0;
        heads.push_back(c.head);
      }
      sum[h] += c.value;
    }
    std::sort(heads.begin(), heads.end());
    L.start[x] = static_cast<int64_t>(L.head.size());
    for (int32_t h : heads) {
      if (sum[static_cast<size_t>(h)] != 0.0) L.head.push_back(h);
      seen[static_cast<size_t>(h)] = 0;
    }
  }
  L.start[un + 1] = static_cast<int64_t>(L.head.size());
  return L;
}

inline uint64_t SaturatedSum(uint64_t a, uint64_t b) {
  uint64_t s = 0;
  return __builtin_add_overflow(a, b, &s) ? std::numeric_limits<uint64_t>::max() : s;
}

// The row of source i into length and count (n + 1 entries each), with queue as room for
// the search.
void SearchFrom(const LinkedPairs& L, int32_t i, std::span<int32_t> length, std::span<uint64_t> count,
                std::vector<int32_t>& queue) {
  std::fill(length.begin(), length.end(), MissingValue);
  std::fill(count.begin(), count.end(), 0);
  // Shortest closed walk through i: the first arc back into i met by the search.
  int32_t closed = MissingValue;
  uint64_t closedCount = 0;
  queue.clear();
  queue.push_back(i);
  length[static_cast<size_t>(i)] = 0;
  count[static_cast<size_t>(i)] = 1;
  for (size_t q = 0; q < queue.size(); ++q) {
    const int32_t u = queue[q];
    const int32_t next = length[static_cast<size_t>(u)] + 1;
    const uint64_t paths = count[static_cast<size_t>(u)];
    for (int64_t k = L.start[static_cast<size_t>(u)]; k < L.start[static_cast<size_t>(u) + 1]; ++k) {
      const int32_t w = L.head[static_cast<size_t>(k)];
      if (w == i) {
        if (closed == MissingValue) closed = next;
        if (next == closed) closedCount = SaturatedSum(closedCount, paths);
        continue;
      }
      int32_t& lw = length[static_cast<size_t>(w)];
      if (lw == MissingValue) {
        lw = next;
        count[static_cast<size_t>(w)] = paths;
        queue.push_back(w);
      } else if (lw == next) {
        count[static_cast<size_t>(w)] = SaturatedSum(count[static_cast<size_t>(w)], paths);
      }
    }
  }
  length[static_cast<size_t>(i)] = closed;
  count[static_cast<size_t>(i)] = closedCount;
}

}  // namespace

void ForEachGeodesicRow(const net1& N, const std::function<void(const GeodesicRow&)>& row) {
  const int32_t n = N.dimen;
  if (n <= 0) return;
  const auto width = static_cast<size_t>(n) + 1;
  const LinkedPairs L = Linked(N);
  // The searches of a batch of sources run on every core, each into its own rows of the
  // batch; the rows are then handed on in the order of their sources.
  const int threads = WorkerThreads(64);
  const auto batch = static_cast<int32_t>(std::min<int64_t>(n, int64_t{8} * threads));
  std::vector<int32_t> length(static_cast<size_t>(batch) * width);
  std::vector<uint64_t> count(static_cast<size_t>(batch) * width);
  std::vector<std::vector<int32_t>> queues(static_cast<size_t>(threads));
  for (int32_t first = 1; first <= n; first += batch) {
    const int32_t rows = std::min(batch, n - first + 1);
    std::atomic<int32_t> next{0};
    OnThreads(std::min(threads, rows), [&](int t) {
      std::vector<int32_t>& queue = queues[static_cast<size_t>(t)];
      if (queue.capacity() < static_cast<size_t>(n)) queue.reserve(static_cast<size_t>(n));
      for (int32_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < rows;) {
        const size_t at = static_cast<size_t>(k) * width;
        SearchFrom(L, first + k, std::span(length).subspan(at, width), std::span(count).subspan(at, width), queue);
      }
    });
    for (int32_t k = 0; k < rows; ++k) {
      const size_t at = static_cast<size_t>(k) * width;
      row({first + k, std::span<const int32_t>(length).subspan(at, width),
           std::span<const uint64_t>(count).subspan(at, width)});
    }
  }
}

}  // namespace omrex
