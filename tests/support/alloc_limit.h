// Allocation failures on demand: while an AllocationLimit lives, every request to
// operator new (and new[]) for more than the given number of bytes throws std::bad_alloc,
// so a test reaches the out-of-memory paths with inputs of a few megabytes.
#pragma once

#include <cstddef>

namespace omrex::test {

class AllocationLimit {
 public:
  explicit AllocationLimit(size_t bytes);
  ~AllocationLimit();
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  size_t saved_;
};

}  // namespace omrex::test
