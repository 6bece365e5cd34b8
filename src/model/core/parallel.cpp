#include "model/core/parallel.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>

#include <thread>

namespace omrex {

int UsableCpus() {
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

}  // namespace omrex
