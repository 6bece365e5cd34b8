// Work shared among a few threads: the large passes over a network's lines (building the
// adjacency index, adding the lines of a large file) give each thread a share of the
// lines or of the vertices, with results that do not depend on how many threads there are.
// Every form here runs on the one executor (executor.h), which carries what a worker threw
// back to the caller.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "model/core/executor.h"

namespace omrex {

// The CPUs this process may run on: the CPUs of its affinity mask (which taskset and cgroup
// cpusets narrow), or the hardware's thread count when the mask cannot be read; at least 1.
// Every parallel pass takes its thread count from here.
int UsableCpus();

// Caps UsableCpus at `most` from now on (0 lifts the cap): a harness that must run the same
// way twice (the fuzz targets) runs every pass on one thread.
void LimitUsableCpus(int most);

// Threads worth using for a pass: the usable CPUs, at most `most`.
inline int WorkerThreads(int most) { return std::clamp(UsableCpus(), 1, std::max(most, 1)); }

// The threads of a pass asked to run on `asked`: that many when above 0, else one for each
// usable CPU (at most 256).
inline int ThreadsAsked(int asked) { return asked > 0 ? asked : WorkerThreads(256); }

// Runs f(t) for t = 0 .. threads - 1, t = 0 on the caller's thread and the others on helpers,
// one asked for each (a helper done with its t takes the next not begun, so shares that wait
// for one another still have a thread each), waits for all, and passes on the exception of
// the lowest t that threw. A share for which no thread can be had runs on the caller's after
// share 0 (so a share may wait for share 0).
template <class F>
void OnThreads(int threads, F&& f) {
  RunShares(std::max(threads, 1), [&](int t) { f(t); });
}

// Runs f(k) for every k = 0 .. count - 1 on up to `threads` threads (no more than count),
// each taking the next k not yet taken until none is left: for passes whose items cost
// unevenly. f must not depend on which thread runs it. Once an item has thrown no item is
// taken any more, and the exception of the lowest item that threw is passed on.
template <class F>
void OnThreadsTaking(size_t count, int threads, F&& f) {
  std::atomic<size_t> next{0};
  LowestFailure failure;
  RunShares(static_cast<int>(std::clamp<size_t>(count, 1, static_cast<size_t>(std::max(threads, 1)))), [&](int) {
    for (size_t k; !failure.Failed() && (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
      try {
        f(k);
      } catch (...) {
        failure.Record(static_cast<int64_t>(k));
      }
    }
  });
  failure.Rethrow();
}

// Runs body(worker, chunk, from, to) over the chunks [from, to) of 0..count - 1, on up to
// `threads` threads (no more than there are chunks), each taking the next chunk not yet
// taken; worker 0 is the calling thread, which calls between(done) after each chunk of its
// own with the items done by all. Worker numbers are below `threads`. Once a chunk has
// thrown no chunk is taken any more, and the exception of the lowest chunk that threw is
// passed on here.
template <class Body, class Between>
void OnChunks(int64_t count, int64_t chunk, int threads, const Body& body, const Between& between) {
  const int64_t chunks = (count + chunk - 1) / chunk;
  const int64_t workers = std::clamp<int64_t>(threads, 1, std::max<int64_t>(chunks, 1));
  std::atomic<int64_t> next{0}, done{0};
  LowestFailure failure;
  RunShares(static_cast<int>(workers), [&](int worker) {
    for (int64_t c; !failure.Failed() && (c = next.fetch_add(1)) < chunks;) {
      const int64_t from = c * chunk, to = std::min(count, from + chunk);
      try {
        body(int64_t{worker}, c, from, to);
        const int64_t total = done.fetch_add(to - from) + (to - from);
        if (worker == 0) between(total);
      } catch (...) {
        failure.Record(c);
      }
    }
  });
  failure.Rethrow();
}

// Vertices 1..n cut into `parts` ranges: part t is [RangeFrom(n, parts, t),
// RangeFrom(n, parts, t + 1)).
inline int32_t RangeFrom(int32_t n, int parts, int t) {
  return 1 + static_cast<int32_t>(static_cast<int64_t>(n) * t / parts);
}

}  // namespace omrex
