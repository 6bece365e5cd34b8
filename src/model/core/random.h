// Pseudo-random generators.
//
// A 32-bit linear congruential generator: every draw first sets
// seed := seed * 134775813 + 1 (mod 2^32). A real draw is then seed / 2^32, in [0, 1);
// an integer draw below r is the upper 32 bits of the 64-bit product r * seed.
//
// Algorithms draw from a RandomGenerator given in their parameters. The commands pass the
// program-wide one (ProgramRandom), reseeded from the clock (`Randomize`) where the command
// says so; tests pass a generator of a fixed seed.
//
// Tests make the program-wide reseeds repeatable with SetTestSeeds: each later reseed takes
// the next seed of the given sequence instead of the clock, so two reseeds within one
// command (rows and columns of a 2-mode partition, say) still draw different orders.
#pragma once

#include <cstdint>
#include <vector>

namespace omrex {

class RandomGenerator {
 public:
  constexpr explicit RandomGenerator(uint32_t seed = 0) : seed_(seed) {}

  // One real draw in [0, 1).
  double Real() {
    Step();
    return static_cast<double>(seed_) * (1.0 / 4294967296.0);
  }
  // One integer draw in 0..range-1. The seed advances also for range < 1, which gives 0.
  int32_t Int(int32_t range) {
    Step();
    if (range < 1) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(range) * seed_) >> 32);
  }

  uint32_t Seed() const { return seed_; }
  void SetSeed(uint32_t seed) { seed_ = seed; }

 private:
  void Step() { seed_ = seed_ * 134775813u + 1u; }
  uint32_t seed_;
};

#ifndef OMREX_ALGORITHM
// The program-wide generator.
RandomGenerator& ProgramRandom();

// Reseeds the program-wide generator from the clock, or from the next test seed while a
// test sequence is set. When a test sequence is set but used up, the seed is left as it
// is, so draws stay repeatable.
void Randomize();

// Draws of the program-wide generator.
double RandomReal();
int32_t RandomInt(int32_t range);

// The program-wide generator's state.
uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);

// Test hooks: the following reseeds take these seeds in order instead of the clock.
// ClearTestSeeds returns to clock seeding.
void SetTestSeeds(std::vector<uint32_t> seeds);
void ClearTestSeeds();
#endif

}  // namespace omrex
