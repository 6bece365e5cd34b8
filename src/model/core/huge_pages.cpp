/*
 * Advises the kernel on the whole 2 MiB pages inside an array; the result is ignored, since a
 * refusal costs only speed.
 */
#include "model/core/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace omrex {

void AskHugePages(void* data, size_t bytes) {
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  if (bytes < 2 * kHuge) return;
  // Rounds the start up and the end down: 5 MiB starting at 3 MiB gives 4 to 8 MiB.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace omrex
