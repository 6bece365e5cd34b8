/*
 * Measures available memory afresh from /proc and the address-space limit, keeps the smaller known
 * figure and divides it into object counts; a value fixed by tests replaces both measurements.
 */
#include "model/core/memory_status.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace omrex {

namespace {

std::optional<int64_t> gAvailableForTests;

// Bytes of address space the process may still map under its limit; -1 without a limit.
int64_t AddressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  std::ifstream statm("/proc/self/statm");
  // The first field of statm is the total virtual size in pages, the quantity RLIMIT_AS bounds.
  int64_t pages = 0;
  if (!(statm >> pages)) return -1;
  const int64_t used = pages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
  // Use above a lowered limit gives 0, as a negative result would read as no limit.
  return std::max<int64_t>(static_cast<int64_t>(limit.rlim_cur) - used, 0);
}

}  // namespace

void SetAvailableMemoryForTests(std::optional<int64_t> bytes) { gAvailableForTests = bytes; }

int64_t AvailableMemory() {
  if (gAvailableForTests) return *gAvailableForTests;
  int64_t available = -1;
  std::ifstream f("/proc/meminfo");
  std::string key, unit;
  int64_t kb = 0;
  while (f >> key >> kb) {
    // Taking the rest of the line also copes with entries that have no unit.
    std::getline(f, unit);
    if (key == "MemAvailable:") {
      available = kb * 1024;
      break;
    }
  }
  const int64_t left = AddressSpaceLeft();
  if (left >= 0) available = available < 0 ? left : std::min(available, left);
  return available;
}

int64_t CountThatFits(int64_t available, int64_t bytesEach) {
  if (available < 0) return -1;
  // 100 bytes at 30 each give 3; a size below 1 counts as 1, avoiding division by zero.
  return available / std::max<int64_t>(bytesEach, 1);
}

}  // namespace omrex
