#include "model/core/vertex_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace omrex {
namespace {

using Sets = std::vector<std::vector<int32_t>>;

// Every set read back three ways (get, forEach, equals), and last() gives its last vertex.
void ExpectHolds(const VertexSetList& list, const Sets& sets) {
  ASSERT_EQ(list.size(), static_cast<int64_t>(sets.size()));
  std::vector<int32_t> buffer;
  for (size_t k = 0; k < sets.size(); ++k) {
    const auto K = static_cast<int64_t>(k);
    const std::span<const int32_t> got = list.get(K, buffer);
    ASSERT_EQ(std::vector<int32_t>(got.begin(), got.end()), sets[k]) << "set " << k;
    std::vector<int32_t> walked;
    list.forEach(K, [&](int32_t v) { walked.push_back(v); });
    ASSERT_EQ(walked, sets[k]) << "set " << k;
    ASSERT_TRUE(list.equals(K, sets[k])) << "set " << k;
    ASSERT_EQ(list.last(K), sets[k].back()) << "set " << k;
    // Another set of the list (or one vertex changed) is not equal.
    std::vector<int32_t> other = sets[k];
    other.back() ^= 1;
    ASSERT_FALSE(list.equals(K, other)) << "set " << k;
    if (other.size() > 1) {
      ASSERT_FALSE(list.equals(K, std::span<const int32_t>(other).first(other.size() - 1)));
    }
  }
}

// Sets of one width keep their vertices exactly, whatever bytes a block gives them: small
// numbers, numbers at the edges of one, two, three and four bytes, a set that needs wider
// numbers than the sets before it in its block (in the middle of a block, in the last
// set of one, in the first set of the next), sets in any order and negative numbers.
TEST(VertexSetListTest, SetsOfOneWidthReadBackExactly) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* name;
    int32_t width;
    Sets sets;
  };
  std::vector<Case> cases = {
      {"edges of the byte sizes", 3,
       {{1, 2, 3}, {255, 256, 511}, {65535, 65536, 65537}, {1, 16777215, 16777216}, {16777216, 16777217, kMax},
        {1, 2, kMax}, {kMax - 2, kMax - 1, kMax}}},
      {"any order and negative numbers", 4, {{5, 3, 9, 1}, {-1, 0, 1, 2}, {kMin, kMax, 0, -7}, {2, 2, 2, 2}}},
      {"two vertices", 2, {{1, 2}, {7, 300}}},
  };
  // Many sets of small numbers, one in the middle of the second block with a wide gap, the
  // last of the third block with a wide first vertex, and the first of the fifth with both.
  Sets many;
  for (int32_t k = 0; k < 1200; ++k) {
    std::vector<int32_t> s{k % 200 + 1, k % 200 + 3, k % 200 + 40, k % 200 + 41};
    if (k == 300) s.back() = 1 << 20;
    if (k == 767) s = {1 << 25, (1 << 25) + 1, (1 << 25) + 2, (1 << 25) + 3};
    if (k == 1024) s = {70000, 70001, 1 << 30, kMax};
    many.push_back(s);
  }
  cases.push_back({"blocks widened in the middle, at the end and at the start", 4, many});
  // Random sets of a fixed seed, ascending as a search makes them, from 1 .. 2^k.
  std::mt19937 random(20261214);
  for (int bits : {8, 17, 31}) {
    Sets sets;
    std::uniform_int_distribution<int32_t> vertex(1, bits == 31 ? kMax : (1 << bits));
    for (int k = 0; k < 2000; ++k) {
      std::vector<int32_t> s;
      while (s.size() < 5) {
        const int32_t v = vertex(random);
        if (std::find(s.begin(), s.end(), v) == s.end()) s.push_back(v);
      }
      std::sort(s.begin(), s.end());
      sets.push_back(s);
    }
    cases.push_back({"random", 5, sets});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(c.width));
    VertexSetList list(c.width);
    for (const std::vector<int32_t>& s : c.sets) list.push_back(s);
    ExpectHolds(list, c.sets);
    // Moved whole, as a search hands its sets to a hierarchy.
    const VertexSetList moved = std::move(list);
    ExpectHolds(moved, c.sets);
  }
}

TEST(VertexSetListTest, SetsOfAnySize) {
  const Sets sets = {{1, 2}, {3}, {4, 5, 6, 7}, {-2, 9}, {2, 1}};
  VertexSetList list;
  for (const std::vector<int32_t>& s : sets) list.push_back(s);
  ExpectHolds(list, sets);
  EXPECT_FALSE(list.equals(1, std::vector<int32_t>{3, 4}));
}

}  // namespace
}  // namespace omrex
