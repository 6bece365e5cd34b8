#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/core/random.h"
#include "model/core/sorting.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class RandomTest : public test::OmrexTest {
 protected:
  void TearDown() override {
    ClearTestSeeds();
    test::OmrexTest::TearDown();
  }
};

// Values worked out by hand from seed := seed * 134775813 + 1 (mod 2^32).
TEST_F(RandomTest, GeneratorFollowsTheCongruence) {
  SetRandomSeed(0);
  EXPECT_EQ(RandomReal(), 1.0 / 4294967296.0);  // seed 1
  EXPECT_EQ(RandomSeed(), 1u);
  EXPECT_EQ(RandomReal(), 134775814.0 / 4294967296.0);  // seed 134775814
  // 134775814 * 134775813 + 1 = 18164519904586783 = 4229256 * 2^32 + 3698175007
  RandomReal();
  EXPECT_EQ(RandomSeed(), 3698175007u);

  // The product wraps: (2^32 - 1) * 134775813 + 1 = -134775812 (mod 2^32).
  SetRandomSeed(0xFFFFFFFFu);
  RandomReal();
  EXPECT_EQ(RandomSeed(), 4294967296u - 134775812u);
}

TEST_F(RandomTest, IntegerDrawIsTheHighHalfOfTheProduct) {
  SetRandomSeed(1);  // next seed 134775814
  // 100 * 134775814 = 13477581400 = 3 * 2^32 + 592679512
  EXPECT_EQ(RandomInt(100), 3);
  // Next seed 3698175007; 1000 * 3698175007 / 2^32 = 861.05
  EXPECT_EQ(RandomInt(1000), 861);
  // Ranges below 1 give 0 but still advance the seed.
  const uint32_t before = RandomSeed();
  EXPECT_EQ(RandomInt(0), 0);
  EXPECT_EQ(RandomInt(-5), 0);
  EXPECT_NE(RandomSeed(), before);
  // A draw never reaches the range, even at the largest seed.
  SetRandomSeed(1298181734u);  // 1298181734 * 134775813 + 1 = 0xFFFFFFFF (mod 2^32)
  EXPECT_EQ(RandomInt(7), 6);
  EXPECT_EQ(RandomSeed(), 0xFFFFFFFFu);
}

// An algorithm's generator of seed s draws what the program-wide one draws from s, and the
// commands pass the program-wide one itself: the free functions advance it.
TEST_F(RandomTest, GeneratorObjectsDrawTheProgramSequence) {
  for (uint32_t seed : {0u, 7u, 0xFFFFFFFFu}) {
    SetRandomSeed(seed);
    RandomGenerator own(seed);
    for (int k = 0; k < 50; ++k) {
      if (k % 3 == 0) {
        ASSERT_EQ(own.Real(), RandomReal()) << seed << " draw " << k;
      } else {
        ASSERT_EQ(own.Int(k), RandomInt(k)) << seed << " draw " << k;
      }
    }
    EXPECT_EQ(own.Seed(), RandomSeed());
  }
  SetRandomSeed(5);
  ProgramRandom().Real();
  RandomGenerator six(5);
  six.Real();
  EXPECT_EQ(RandomSeed(), six.Seed());
  std::vector<int32_t> a, b;
  SetRandomSeed(99);
  RandomPermutation(a, 20);
  RandomGenerator same(99);
  RandomPermutation(b, 20, same);
  EXPECT_EQ(a, b);
}

TEST_F(RandomTest, TestSeedsAreTakenInOrderByEachReseed) {
  SetTestSeeds({0, 0xFFFFFFFFu, 42});
  Randomize();
  EXPECT_EQ(RandomSeed(), 0u);
  Randomize();
  EXPECT_EQ(RandomSeed(), 0xFFFFFFFFu);
  Randomize();
  EXPECT_EQ(RandomSeed(), 42u);
  // Used up: reseeding leaves the state alone, so runs stay repeatable.
  RandomReal();
  const uint32_t s = RandomSeed();
  Randomize();
  EXPECT_EQ(RandomSeed(), s);
}

// RandomPermutation(3) from seed 0: the first draw is 1/2^32, trunc(draw * 3) = 0, so a[3]
// and a[1] change places: 3 2 1; the second draw 0.0314 gives trunc(draw * 2) = 0: 2 3 1.
TEST_F(RandomTest, PermutationFromAKnownSeed) {
  SetRandomSeed(0);
  std::vector<int32_t> a;
  RandomPermutation(a, 3);
  EXPECT_EQ(std::vector<int32_t>(a.begin() + 1, a.end()), (std::vector<int32_t>{2, 3, 1}));

  // ShuffleInts works on the values as given.
  SetRandomSeed(0);
  std::vector<int32_t> b{0, 10, 20, 30};
  ShuffleInts(b, 3);
  EXPECT_EQ(std::vector<int32_t>(b.begin() + 1, b.end()), (std::vector<int32_t>{20, 30, 10}));

  // Any seed gives a permutation.
  SetRandomSeed(123456789u);
  std::vector<int32_t> c;
  RandomPermutation(c, 1000);
  EXPECT_TRUE(IsPermutation(c, 1000));
}

std::vector<int32_t> ClassSizes(const std::vector<int32_t>& a, int32_t from, int32_t to,
                                int32_t classes) {
  std::vector<int32_t> size(classes + 1, 0);
  for (int32_t i = from; i <= to; ++i) {
    EXPECT_GE(a[i], 1);
    EXPECT_LE(a[i], classes);
    if (a[i] >= 1 && a[i] <= classes) ++size[a[i]];
  }
  return size;
}

TEST_F(RandomTest, BalancedPartitionReseedsAndBalances) {
  SetTestSeeds({7, 7});
  std::vector<int32_t> a, scratch, b;
  ASSERT_TRUE(RandomBalancedPartition(a, scratch, 10, 3));
  ASSERT_TRUE(RandomBalancedPartition(b, scratch, 10, 3));
  EXPECT_EQ(a, b);  // the same seed gives the same partition
  auto size = ClassSizes(a, 1, 10, 3);
  std::sort(size.begin() + 1, size.end());
  EXPECT_EQ(size, (std::vector<int32_t>{0, 3, 3, 4}));

  EXPECT_FALSE(RandomBalancedPartition(a, scratch, 0, 3));
  EXPECT_FALSE(RandomBalancedPartition(a, scratch, 5, 0));
}

TEST_F(RandomTest, TwoModePartitionDrawsRowsAndColumnsWithTheirOwnSeeds) {
  SetTestSeeds({11, 29});
  std::vector<int32_t> out;
  ASSERT_TRUE(RandomBalancedPartition2Mode({.rows = 7, .columns = 9, .rowClasses = 2,
                                            .columnClasses = 3},
                                           out));
  ASSERT_GE(out.size(), 17u);
  auto rows = ClassSizes(out, 1, 7, 2);
  EXPECT_EQ(rows[1] + rows[2], 7);
  EXPECT_GE(std::min(rows[1], rows[2]), 3);
  std::vector<int32_t> columns(out.begin(), out.end());
  for (int32_t i = 8; i <= 16; ++i) columns[i] -= 2;
  auto cols = ClassSizes(columns, 8, 16, 3);
  EXPECT_EQ(cols, (std::vector<int32_t>{0, 3, 3, 3}));

  // Each part is the balanced partition of its own seed.
  SetTestSeeds({11, 29});
  std::vector<int32_t> r, c, scratch;
  RandomBalancedPartition(r, scratch, 7, 2);
  RandomBalancedPartition(c, scratch, 9, 3);
  for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(out[i], r[i]);
  for (int32_t i = 1; i <= 9; ++i) EXPECT_EQ(out[7 + i], c[i] + 2);

  std::vector<int32_t> untouched{0, 5};
  EXPECT_FALSE(RandomBalancedPartition2Mode({.rows = 0, .columns = 3, .rowClasses = 1,
                                             .columnClasses = 1},
                                            untouched));
  EXPECT_FALSE(RandomBalancedPartition2Mode(
      {.rows = MissingValue - 3, .columns = 3, .rowClasses = 1, .columnClasses = 1}, untouched));
  EXPECT_EQ(untouched, (std::vector<int32_t>{0, 5}));
}

}  // namespace
}  // namespace omrex
