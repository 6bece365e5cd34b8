// The test programs replace the throwing operator new and new[]: a request above the
// limit throws, any other goes on to the definition the program would have used otherwise
// (the sanitizer's or the C++ library's), so deletes and the sanitizer's checks are as
// before.
#include "support/alloc_limit.h"

#include <dlfcn.h>

#include <atomic>
#include <exception>
#include <new>

namespace {

std::atomic<size_t> gLimit{0};  // 0: no limit
std::atomic<int> gFailing{0};   // AllocationFailure objects alive
std::atomic<size_t> gRefused{0};

using NewFunction = void* (*)(size_t);

[[maybe_unused]] NewFunction Next(const char* symbol) {
  auto next = reinterpret_cast<NewFunction>(::dlsym(RTLD_NEXT, symbol));
  if (!next) std::terminate();
  return next;
}

[[maybe_unused]] bool OverLimit(size_t n) {
  if (gFailing.load(std::memory_order_relaxed) > 0) {
    gRefused.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  const size_t limit = gLimit.load(std::memory_order_relaxed);
  return limit != 0 && n > limit;
}

}  // namespace

// ThreadSanitizer's runtime is linked whole into the program and defines operator new
// itself: under it the limits do nothing, and the tests that need them are not in its set
// (tests/CMakeLists.txt, test_threads).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OMREX_NO_ALLOCATION_LIMITS
#endif
#endif

#ifndef OMREX_NO_ALLOCATION_LIMITS
void* operator new(size_t n) {
  static const NewFunction next = Next(sizeof(size_t) == 8 ? "_Znwm" : "_Znwj");
  if (OverLimit(n)) throw std::bad_alloc();
  return next(n);
}

void* operator new[](size_t n) {
  static const NewFunction next = Next(sizeof(size_t) == 8 ? "_Znam" : "_Znaj");
  if (OverLimit(n)) throw std::bad_alloc();
  return next(n);
}
#endif

namespace omrex::test {

AllocationLimit::AllocationLimit(size_t bytes) : saved_(gLimit.exchange(bytes)) {}
AllocationLimit::~AllocationLimit() { gLimit.store(saved_); }

AllocationFailure::AllocationFailure() : before_(gRefused.load()) { gFailing.fetch_add(1); }
AllocationFailure::~AllocationFailure() { gFailing.fetch_sub(1); }
size_t AllocationFailure::Refused() const { return gRefused.load() - before_; }

}  // namespace omrex::test
