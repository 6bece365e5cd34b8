// What the energy layouts share inside (not for callers): the clock of a run's interrupts
// and refreshes, and the loops that spread work over its threads (ThreadsAsked,
// model/core/parallel.h, gives their number).
//
// Results must not depend on the number of threads: a task writes the slots of its own
// vertices only, and a sum over vertices is added per chunk of fixed size and the chunks'
// sums in chunk order, whatever thread computed them.
//
// The threads are the executor's helpers (model/core/executor.h), which sleep between jobs.
// The calling thread works on its own job too, and a job is done when its tasks are done,
// not when every helper has come: on a busy machine a helper that is not scheduled in time
// costs nothing, where a barrier would wait for it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

#include "draw/layout_energy.h"
#include "model/core/clock.h"

namespace omrex::layout {

// Runs task(k) for k = 0 .. count - 1 on up to threads threads, the caller one of them,
// and returns when every task is done. Tasks are taken in increasing k.
void ParallelTasks(int64_t count, int threads, const std::function<void(int64_t)>& task);

inline double Seconds() {
  return std::chrono::duration<double>(SteadyNow().time_since_epoch())
      .count();
}

// The clock of one run: interrupts every interruptPeriod seconds from the start (or from
// the last interrupt answered Yes), refreshes every refreshPeriod seconds.
class RunClock {
 public:
  explicit RunClock(const LayoutCallbacks& cb) : cb_(cb), start_(Seconds()), refreshed_(start_) {}
  bool InterruptDue() const {
    return cb_.interruptPeriod >= 0 && Seconds() - start_ > cb_.interruptPeriod;
  }
  void Restart() { start_ = Seconds(); }
  bool RefreshDue() {
    if (!cb_.refresh) return false;
    const double now = Seconds();
    if (now - refreshed_ < cb_.refreshPeriod) return false;
    refreshed_ = now;
    return true;
  }

 private:
  const LayoutCallbacks& cb_;
  double start_;
  double refreshed_;
};

// Calls body(from, to) for the consecutive chunks [from, to) of 0..count-1 of the given
// size, on up to threads threads (on the caller alone below minParallel items).
template <class Body>
void ForChunks(int64_t count, int64_t chunk, int threads, int64_t minParallel, Body&& body) {
  const int64_t chunks = (count + chunk - 1) / chunk;
  if (threads > 1 && count >= minParallel && chunks > 1) {
    ParallelTasks(chunks, threads, [&](int64_t k) {
      body(k * chunk, std::min(count, (k + 1) * chunk));
    });
    return;
  }
  for (int64_t k = 0; k < chunks; ++k) body(k * chunk, std::min(count, (k + 1) * chunk));
}

}  // namespace omrex::layout
