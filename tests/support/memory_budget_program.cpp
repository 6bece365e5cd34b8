// The program under a memory budget, for the tests that start it as a process: its own main
// (src/qt/main.cpp, compiled into this program with main renamed OmrexProgramMain) runs
// with a limit on the memory that operator new and new[] hand out, set once main has
// started, as an address-space limit would be. OMREX_TEST_MEMORY_BUDGET names the bytes
// allowed beyond those in use when main starts; a request that would go past them throws
// std::bad_alloc, and memory given back may be asked for again. Without the variable there
// is no limit. (The sanitizer's own allocator ends the program on memory that runs out
// instead of throwing, and reserves far too much address space for ulimit -v: so the
// limit is kept here.)
#include <dlfcn.h>
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>

int OmrexProgramMain(int argc, char** argv);

namespace {

std::atomic<int64_t> gInUse{0};  // bytes handed out by operator new and not yet deleted
std::atomic<int64_t> gLimit{INT64_MAX};

template <class F>
F Next(const char* symbol) {
  auto next = reinterpret_cast<F>(::dlsym(RTLD_NEXT, symbol));
  if (!next) std::abort();
  return next;
}

using NewFunction = void* (*)(size_t);
using DeleteFunction = void (*)(void*);
using SizedDeleteFunction = void (*)(void*, size_t);

void* Allocate(NewFunction next, size_t n) {
  if (gInUse.load(std::memory_order_relaxed) + static_cast<int64_t>(n) >
      gLimit.load(std::memory_order_relaxed))
    throw std::bad_alloc();
  void* p = next(n);
  gInUse.fetch_add(static_cast<int64_t>(::malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}

void Given(void* p) {
  if (p) gInUse.fetch_sub(static_cast<int64_t>(::malloc_usable_size(p)), std::memory_order_relaxed);
}

}  // namespace

void* operator new(size_t n) {
  static const auto next = Next<NewFunction>("_Znwm");
  return Allocate(next, n);
}
void* operator new[](size_t n) {
  static const auto next = Next<NewFunction>("_Znam");
  return Allocate(next, n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new[](n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  static const auto next = Next<DeleteFunction>("_ZdlPv");
  Given(p);
  next(p);
}
void operator delete[](void* p) noexcept {
  static const auto next = Next<DeleteFunction>("_ZdaPv");
  Given(p);
  next(p);
}
void operator delete(void* p, size_t n) noexcept {
  static const auto next = Next<SizedDeleteFunction>("_ZdlPvm");
  Given(p);
  next(p, n);
}
void operator delete[](void* p, size_t n) noexcept {
  static const auto next = Next<SizedDeleteFunction>("_ZdaPvm");
  Given(p);
  next(p, n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ::operator delete[](p); }

int main(int argc, char** argv) {
  if (const char* budget = std::getenv("OMREX_TEST_MEMORY_BUDGET"))
    gLimit.store(gInUse.load() + std::strtoll(budget, nullptr, 10));
  return OmrexProgramMain(argc, argv);
}
