#include "model/core/parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <thread>

namespace omrex {

namespace {

std::atomic<int> cpuCap{0};

int AffinityCpus() {
  // The mask is read at its default size first; a machine with more CPUs than that size
  // holds gets a larger one.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const int got = sched_getaffinity(0, size, set);
    const int count = got == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (got == 0) {
      if (count > 0) return count;
      break;
    }
    if (errno != EINVAL) break;
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

int UsableCpus() {
  const int cpus = AffinityCpus();
  const int cap = cpuCap.load(std::memory_order_relaxed);
  return cap > 0 ? std::min(cpus, cap) : cpus;
}

void LimitUsableCpus(int most) { cpuCap.store(std::max(most, 0), std::memory_order_relaxed); }

}  // namespace omrex
