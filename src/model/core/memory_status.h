// How much memory the machine can still give, and the one rule that turns it into the
// largest sizes a command may build.
#pragma once

#include <cstdint>
#include <optional>

namespace omrex {

// Bytes of memory available to new allocations: MemAvailable of /proc/meminfo, and no more
// than the address space the process may still map when it runs under a limit (ulimit -v);
// -1 when unknown.
int64_t AvailableMemory();

// Tests fix what AvailableMemory returns (nullopt: measure again).
void SetAvailableMemoryForTests(std::optional<int64_t> bytes);

// How many objects of bytesEach bytes fit into `available` bytes: -1 (no limit) when
// available is unknown (below 0).
int64_t CountThatFits(int64_t available, int64_t bytesEach);

}  // namespace omrex
