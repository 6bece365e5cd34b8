// Huge pages for large arrays read and written at random places.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace omrex {

// Asks the kernel to back the memory at data with huge pages, for an array of several
// megabytes read and written at random places (ring heads, an analysis's per-vertex
// arrays): most of the address translations that costs are then spared. Ask before the
// memory is first touched; smaller arrays are left alone.
void AskHugePages(void* data, size_t bytes);
// v := n copies of value, in memory asked to be huge pages.
template <class T>
void AssignWithHugePages(std::vector<T>& v, size_t n, const std::type_identity_t<T>& value) {
  v.clear();
  v.reserve(n);
  AskHugePages(v.data(), v.capacity() * sizeof(T));
  v.assign(n, value);
}

}  // namespace omrex
