#include "model/core/random.h"

#include <chrono>
#include <cstddef>
#include <utility>

namespace omrex {

namespace {

uint32_t seed = 0;

struct TestSeeds {
  bool active = false;
  std::vector<uint32_t> seeds;
  std::size_t next = 0;
};

TestSeeds& Tests() {
  static TestSeeds t;
  return t;
}

inline void Step() { seed = seed * 134775813u + 1u; }

}  // namespace

void Randomize() {
  TestSeeds& t = Tests();
  if (t.active) {
    if (t.next < t.seeds.size()) seed = t.seeds[t.next++];
    return;
  }
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  seed = static_cast<uint32_t>(static_cast<uint64_t>(ticks));
}

double RandomReal() {
  Step();
  return static_cast<double>(seed) * (1.0 / 4294967296.0);
}

int32_t RandomInt(int32_t range) {
  Step();
  if (range < 1) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(range) * seed) >> 32);
}

uint32_t RandomSeed() { return seed; }
void SetRandomSeed(uint32_t s) { seed = s; }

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
