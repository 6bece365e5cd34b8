#include "model/core/clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "model/core/random.h"

namespace omrex {
namespace {

using std::chrono::milliseconds;

// Every reading of either clock is one step later than the reading before, from the same
// start in every run, until the real clocks are taken back.
TEST(SteppingClocks, StepAtEveryReadingFromTheSameStartAndGiveBackTheRealTime) {
  UseSteppingClocks(milliseconds(1));
  const auto first = SteadyNow();
  EXPECT_EQ(first.time_since_epoch(), std::chrono::hours(1) + milliseconds(1));
  EXPECT_EQ(SteadyNow() - first, milliseconds(1));
  EXPECT_EQ(std::chrono::system_clock::to_time_t(WallNow()), 978307200) << "2001-01-01";
  EXPECT_EQ(SteadyNow() - first, milliseconds(3)) << "the calendar reading counts as a step";

  // Seeds taken from the clock repeat with the clock.
  UseSteppingClocks(milliseconds(1));
  Randomize();
  const uint32_t seed = RandomSeed();
  UseSteppingClocks(milliseconds(1));
  Randomize();
  EXPECT_EQ(RandomSeed(), seed);

  UseSteppingClocks(milliseconds(0));
  const auto realNow = std::chrono::steady_clock::now();
  EXPECT_LE(realNow - SteadyNow(), std::chrono::seconds(0));
  EXPECT_GT(std::chrono::system_clock::to_time_t(WallNow()), 978307200 + 365 * 86400);
}

}  // namespace
}  // namespace omrex
