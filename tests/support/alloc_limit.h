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

// Memory that has run out: while an AllocationFailure lives, every request to operator new
// (and new[]) throws std::bad_alloc; Refused() counts them. Lets a test prove that a path
// which runs after an out-of-memory failure allocates nothing, or survives when it does.
class AllocationFailure {
 public:
  AllocationFailure();
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;
  // The requests refused since this failure began.
  size_t Refused() const;

 private:
  size_t before_;
};

}  // namespace omrex::test
