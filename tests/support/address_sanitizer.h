#pragma once

// OMREX_TEST_ASAN is defined in a program built with the address sanitizer, whose
// interfaces (poisoned memory, the allocator's counts) are then included. GCC says so with
// __SANITIZE_ADDRESS__, clang with __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define OMREX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMREX_TEST_ASAN 1
#endif
#endif
#ifdef OMREX_TEST_ASAN
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#endif
