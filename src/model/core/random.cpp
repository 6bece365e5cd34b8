/*
 * Keeps one program-wide generator behind plain functions that forward to it. Reseeding takes
 * either the clock or a test sequence, whose state is held apart from the generator.
 */
#include "model/core/random.h"

#include <chrono>
#include <cstddef>
#include <utility>

#include "model/core/clock.h"

namespace omrex {

namespace {

struct TestSeeds {
  bool active = false;
  std::vector<uint32_t> seeds;
  std::size_t next = 0;
};

TestSeeds& Tests() {
  static TestSeeds t;
  return t;
}

}  // namespace

// Constant initialization with seed 0 makes it usable even from other files' static initializers.
constinit RandomGenerator programRandom;

RandomGenerator& ProgramRandom() { return programRandom; }

void Randomize() {
  TestSeeds& t = Tests();
  // With seeds {7, 9}, two calls set 7 and 9 and a third changes nothing; an empty sequence also
  // keeps the clock out.
  if (t.active) {
    if (t.next < t.seeds.size()) ProgramRandom().SetSeed(t.seeds[t.next++]);
    return;
  }
  const auto ticks = SteadyNow().time_since_epoch().count();
  // Only the low 32 bits of the tick count are kept.
  ProgramRandom().SetSeed(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
}

double RandomReal() { return ProgramRandom().Real(); }

int32_t RandomInt(int32_t range) { return ProgramRandom().Int(range); }

uint32_t RandomSeed() { return ProgramRandom().Seed(); }
void SetRandomSeed(uint32_t s) { ProgramRandom().SetSeed(s); }

void SetTestSeeds(std::vector<uint32_t> seeds) {
  TestSeeds& t = Tests();
  t.active = true;
  t.seeds = std::move(seeds);
  t.next = 0;
}

void ClearTestSeeds() {
  TestSeeds& t = Tests();
  t.active = false;
  t.seeds.clear();
  t.next = 0;
}

}  // namespace omrex
