// The program-wide pseudo-random generator.
//
// A 32-bit linear congruential generator: every draw first sets
// seed := seed * 134775813 + 1 (mod 2^32). A real draw is then seed / 2^32, in [0, 1);
// an integer draw below r is the upper 32 bits of the 64-bit product r * seed.
// Reseeding (`Randomize`) takes the low 32 bits of the high-resolution clock.
//
// Tests make runs repeatable with SetTestSeeds: each later reseed takes the next seed
// of the given sequence instead of the clock, so two reseeds within one command (rows and
// columns of a 2-mode partition, say) still draw different orders.
#pragma once

#include <cstdint>
#include <vector>

namespace omrex {

// Reseeds from the clock, or from the next test seed while a test sequence is set. When a
// test sequence is set but used up, the seed is left as it is, so draws stay repeatable.
void Randomize();

// One real draw in [0, 1).
double RandomReal();

// One integer draw in 0..range-1. The seed advances also for range < 1, which gives 0.
int32_t RandomInt(int32_t range);

// The generator's state.
uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);

// Test hooks: the following reseeds take these seeds in order instead of the clock.
// ClearTestSeeds returns to clock seeding.
void SetTestSeeds(std::vector<uint32_t> seeds);
void ClearTestSeeds();

}  // namespace omrex
