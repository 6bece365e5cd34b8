/*
 * Hands out either the real time or a stepped one, chosen at each reading by stepNanos. While
 * stepping, both clocks draw on one counter, so a reading of either moves the other on too. The
 * start times are plain variables, so UseSteppingClocks belongs before other threads read the
 * clocks.
 */
#include "model/core/clock.h"

#include <atomic>
#include <cstdint>

namespace omrex {

namespace {

// Nanoseconds per reading; 0 while the real clocks serve.
std::atomic<int64_t> stepNanos{0};
// The readings taken since the stepping began.
std::atomic<int64_t> readings{0};
std::chrono::steady_clock::time_point steadyStart;
std::chrono::system_clock::time_point wallStart;

// fetch_add returns the count before the increment, so the first reading is already one step past
// the start: a step of 5 gives 5, 10, 15.
std::chrono::nanoseconds NextStep(int64_t step) {
  return std::chrono::nanoseconds((readings.fetch_add(1, std::memory_order_relaxed) + 1) * step);
}

}  // namespace

std::chrono::steady_clock::time_point SteadyNow() {
  const int64_t step = stepNanos.load(std::memory_order_relaxed);
  if (step <= 0) return std::chrono::steady_clock::now();
  return steadyStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(NextStep(step));
}

std::chrono::system_clock::time_point WallNow() {
  const int64_t step = stepNanos.load(std::memory_order_relaxed);
  if (step <= 0) return std::chrono::system_clock::now();
  return wallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(NextStep(step));
}

void UseSteppingClocks(std::chrono::nanoseconds step) {
  steadyStart = std::chrono::steady_clock::time_point(std::chrono::hours(1));
  wallStart = std::chrono::system_clock::from_time_t(978307200);  // 2001-01-01 00:00:00 UTC
  readings.store(0, std::memory_order_relaxed);
  stepNanos.store(step.count() > 0 ? step.count() : 0, std::memory_order_relaxed);
}

}  // namespace omrex
