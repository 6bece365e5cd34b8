// Blocks of independent work run on every core, with results that do not depend on the
// number of threads: each block is computed by one thread into its own result, and the
// results are combined in the order of the blocks, one at a time. The calling thread takes
// blocks too, and only it reports progress, between its blocks.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

#include "model/core/executor.h"

namespace omrex {

// Runs work(thread, block) -> Result for blocks 0..count-1 on up to `threads` threads
// (thread 0 is the calling thread); blocks are handed out in increasing order.
// combine(result, block) receives the results in block order, one call at a time (on any
// of the threads). A block is started only while fewer than `window` blocks lie between it
// and the next one to combine, so results that wait for an earlier block hold bounded
// memory. After each of its blocks the calling thread calls progress(blocks combined so
// far), and once more at the end. An exception in any thread stops the others; that of the
// lowest block that failed is thrown again here.
template <class Result, class Work, class Combine, class Progress>
void RunOrderedBlocks(int64_t count, int threads, int64_t window, Work&& work, Combine&& combine,
                      Progress&& progress) {
  if (count <= 0) return;
  threads = static_cast<int>(std::clamp<int64_t>(threads, 1, count));
  window = std::max<int64_t>(window, threads);
  std::mutex m;
  std::condition_variable cv;
  int64_t next = 0, combined = 0;
  bool combining = false, failed = false;
  // What the lowest block that failed (in its work or in its combining) threw.
  std::exception_ptr error;
  int64_t errorBlock = 0;
  std::vector<std::optional<Result>> slots(static_cast<size_t>(window));

  RunShares(threads, [&](int t) {
    int64_t b = -1;
    try {
      while (true) {
        int64_t done = 0;
        {
          std::unique_lock<std::mutex> lock(m);
          cv.wait(lock, [&] { return failed || next >= count || next < combined + window; });
          if (failed || next >= count) return;
          b = next++;
        }
        Result r = work(t, b);
        {
          std::unique_lock<std::mutex> lock(m);
          if (failed) return;
          slots[static_cast<size_t>(b % window)] = std::move(r);
          // Whoever finds the next block to combine ready combines it, and the ones after it
          // that are ready by then; a thread that finds another combining leaves it the rest.
          while (!combining && combined < count && slots[static_cast<size_t>(combined % window)]) {
            std::optional<Result>& slot = slots[static_cast<size_t>(combined % window)];
            Result ready = std::move(*slot);
            slot.reset();
            b = combined;
            combining = true;
            lock.unlock();
            combine(ready, b);
            lock.lock();
            combining = false;
            ++combined;
            cv.notify_all();
          }
          done = combined;
        }
        if (t == 0) progress(done);
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(m);
      if (!error || b < errorBlock) {
        error = std::current_exception();
        errorBlock = b;
      }
      failed = true;
      cv.notify_all();
    }
  });
  if (error) std::rethrow_exception(error);
  progress(combined);
}

// Blocks whose work writes only its own slots: nothing to combine.
template <class Work, class Progress>
void RunBlocks(int64_t count, int threads, Work&& work, Progress&& progress) {
  struct Done {};
  RunOrderedBlocks<Done>(
      count, threads, std::min<int64_t>(count, int64_t{1} << 20),
      [&](int t, int64_t b) {
        work(t, b);
        return Done{};
      },
      [](Done&, int64_t) {}, progress);
}

}  // namespace omrex
