// Narrows the CPU affinity mask of the calling thread to the first `count` CPUs it may use
// and restores the mask it had when it goes. The process's thread count follows the mask of
// the thread that asks, so a test that narrows its own mask sees what a process started
// under `taskset` would.
#pragma once

#include <sched.h>

namespace omrex::test {

class AffinityGuard {
 public:
  explicit AffinityGuard(int count) {
    CPU_ZERO(&saved_);
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    for (int cpu = 0; cpu < CPU_SETSIZE && granted_ < count; ++cpu)
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &narrow);
        ++granted_;
      }
    narrowed_ = granted_ == count && sched_setaffinity(0, sizeof narrow, &narrow) == 0;
  }
  ~AffinityGuard() {
    if (narrowed_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  AffinityGuard(const AffinityGuard&) = delete;
  AffinityGuard& operator=(const AffinityGuard&) = delete;

  // Whether the mask now holds exactly `count` CPUs (false when the process had fewer).
  bool narrowed() const { return narrowed_; }

 private:
  cpu_set_t saved_;
  int granted_ = 0;
  bool narrowed_ = false;
};

}  // namespace omrex::test
