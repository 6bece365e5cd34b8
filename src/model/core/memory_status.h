// How much memory the machine can still give.
#pragma once

#include <cstdint>

namespace omrex {

// Bytes of memory available to new allocations (MemAvailable of /proc/meminfo), -1 when
// unknown.
int64_t AvailableMemory();

}  // namespace omrex
