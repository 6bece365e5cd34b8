// Work shared among a few threads: the large passes over a network's lines (building the
// adjacency index, adding the lines of a large file) give each thread a share of the
// lines or of the vertices, with results that do not depend on how many threads there are.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace omrex {

// Threads worth using for a pass: the hardware's, at most `most`.
inline int WorkerThreads(int most) {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(most, 1));
}

// Runs f(t) for t = 0 .. threads - 1, each on a thread of its own (t = 0 on the caller's),
// waits for all, and passes on the first exception any of them threw. A share for which no
// thread can be had runs on the caller's after share 0 (so a share may wait for share 0).
template <class F>
void OnThreads(int threads, F&& f) {
  threads = std::max(threads, 1);
  std::vector<std::exception_ptr> failed(static_cast<size_t>(threads));
  auto run = [&](int t) {
    try {
      f(t);
    } catch (...) {
      failed[static_cast<size_t>(t)] = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  std::vector<int> unplaced;
  others.reserve(static_cast<size_t>(threads));
  unplaced.reserve(static_cast<size_t>(threads));
  for (int t = 1; t < threads; ++t) {
    try {
      others.emplace_back(run, t);
    } catch (const std::system_error&) {
      unplaced.push_back(t);
    }
  }
  run(0);
  for (int t : unplaced) run(t);
  for (std::thread& thread : others) thread.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

// Runs f(k) for every k = 0 .. count - 1 on up to `threads` threads (no more than count),
// each taking the next k not yet taken until none is left: for passes whose items cost
// unevenly. f must not depend on which thread runs it.
template <class F>
void OnThreadsTaking(size_t count, int threads, F&& f) {
  std::atomic<size_t> next{0};
  OnThreads(static_cast<int>(std::clamp<size_t>(count, 1, static_cast<size_t>(std::max(threads, 1)))), [&](int) {
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) f(k);
  });
}

// Vertices 1..n cut into `parts` ranges: part t is [RangeFrom(n, parts, t),
// RangeFrom(n, parts, t + 1)).
inline int32_t RangeFrom(int32_t n, int parts, int t) {
  return 1 + static_cast<int32_t>(static_cast<int64_t>(n) * t / parts);
}

}  // namespace omrex
