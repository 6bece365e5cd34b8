#include "model/core/memory_status.h"

#include <fstream>
#include <string>

namespace omrex {

int64_t AvailableMemory() {
  std::ifstream f("/proc/meminfo");
  std::string key, unit;
  int64_t kb = 0;
  while (f >> key >> kb) {
    std::getline(f, unit);
    if (key == "MemAvailable:") return kb * 1024;
  }
  return -1;
}

}  // namespace omrex
