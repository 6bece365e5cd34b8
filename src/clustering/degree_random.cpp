/*
 * Checks whether given degrees can be realised, then draws lines that realise them. Each Refusal
 * function returns a message, or an empty string when the matching draw may run; the draws do not
 * repeat these checks, so a caller must ask first. Vertices and the stub arrays count from 1, with
 * entry 0 as filler. Arcs with one given degree are drawn target by target with rejection, while
 * the two configuration models write each vertex once per degree unit, shuffle, and pair by
 * position.
 */
#include "clustering/degree_random.h"

#include "model/core/memory_status.h"
#include "model/core/constants.h"
#include "model/core/sorting.h"

namespace omrex {
namespace {

size_t At(int32_t v) { return static_cast<size_t>(v); }

constexpr const char* kTooLarge = "Number in partition too large!";
constexpr const char* kNotDegrees = "Partition cannot represent degrees of vertices!";
constexpr const char* kNotInOut = "Partitions cannot represent input and output degrees of vertices!";

// Whether count lines (stubs of 4 bytes and line records) fit: below 2^31 and in memory.
bool LinesFit(int64_t count) {
  // Stops one short of the largest int32_t, so that a total that passes can be narrowed to int32_t
  // and total + 1 entries can still be counted.
  if (count >= (int64_t{1} << 31) - 1) return false;
  const int64_t fits = CountThatFits(AvailableMemory(), 2 * static_cast<int64_t>(sizeof(void*)) * 8);
  // A negative answer is taken as no limit.
  return fits < 0 || count <= fits;
}

// The sum of the degrees; -1 for a negative value or a missing code.
int64_t DegreeSum(std::span<const int32_t> degrees, int32_t m) {
  int64_t sum = 0;
  for (int32_t v = 1; v <= m; ++v) {
    const int32_t d = degrees[At(v)];
    if (d < 0 || d >= MissingValue - 1) return -1;
    sum += d;
  }
  return sum;
}

std::vector<int32_t> Stubs(std::span<const int32_t> degrees, int32_t m, int64_t total) {
  std::vector<int32_t> stubs;
  stubs.reserve(static_cast<size_t>(total) + 1);
  // Filler for index 0: the stubs occupy 1..total, the range that is shuffled and paired. Degrees
  // 2, 0, 1 give 0, 1, 1, 3.
  stubs.push_back(0);
  for (int32_t v = 1; v <= m; ++v) stubs.insert(stubs.end(), At(degrees[At(v)]), v);
  return stubs;
}

}  // namespace

const char* ArcDegreesRefusal(std::span<const int32_t> degrees, int32_t m, bool simple) {
  int64_t total = 0;
  for (int32_t v = 1; v <= m; ++v) {
    const int32_t d = degrees[At(v)];
    // Negative values count as degree 0 here, whereas DegreeSum rejects them.
    if (d <= 0) continue;
    // Without simple a vertex alone still needs another vertex to point to.
    if ((simple && d > m - 1) || m < 2 || d >= MissingValue - 1) return kTooLarge;
    total += d;
  }
  return LinesFit(total) ? "" : kTooLarge;
}

const char* UndirectedDegreesRefusal(std::span<const int32_t> degrees, int32_t m) {
  const int64_t sum = DegreeSum(degrees, m);
  // An odd sum would leave one stub without a partner, as with degrees 1, 1, 1.
  return sum < 0 || sum % 2 != 0 || !LinesFit(sum) ? kNotDegrees : "";
}

const char* InOutDegreesRefusal(std::span<const int32_t> in, std::span<const int32_t> out, int32_t m) {
  const int64_t a = DegreeSum(in, m), b = DegreeSum(out, m);
  return a < 0 || b < 0 || a != b || !LinesFit(a) ? kNotInOut : "";
}

std::vector<RandomArc> RandomArcsByDegrees(std::span<const int32_t> degrees, int32_t m, bool simple,
                                           RandomGenerator& random) {
  std::vector<RandomArc> arcs;
  // Holds the last source that chose each target; as i only grows, no reset is needed between
  // vertices.
  std::vector<int32_t> chosenBy(At(m) + 1, 0);
  for (int32_t i = 1; i <= m; ++i) {
    const int32_t d = degrees[At(i)];
    // A rejected draw does not advance added, so the loop ends only if enough targets exist: d <=
    // m - 1 when simple, and m >= 2 otherwise.
    for (int32_t added = 0; added < d;) {
      const int32_t w = random.Int(m) + 1;
      if (w == i || (simple && chosenBy[At(w)] == i)) continue;
      chosenBy[At(w)] = i;
      arcs.push_back({i, w});
      ++added;
    }
  }
  return arcs;
}

std::vector<RandomArc> RandomEdgesByDegrees(std::span<const int32_t> degrees, int32_t m,
                                            RandomGenerator& random) {
  const int64_t total = DegreeSum(degrees, m);
  std::vector<int32_t> stubs = Stubs(degrees, m, total);
  const int32_t n = static_cast<int32_t>(total);
  ShuffleInts(stubs, n, random);
  std::vector<RandomArc> edges;
  edges.reserve(At(n / 2));
  for (int32_t k = 1; k + 1 <= n; k += 2) edges.push_back({stubs[At(k)], stubs[At(k + 1)]});
  return edges;
}

std::vector<RandomArc> RandomArcsByInOutDegrees(std::span<const int32_t> in, std::span<const int32_t> out,
                                                int32_t m, RandomGenerator& random) {
  const int64_t total = DegreeSum(in, m);
  std::vector<int32_t> heads = Stubs(in, m, total), tails = Stubs(out, m, total);
  const int32_t n = static_cast<int32_t>(total);
  ShuffleInts(heads, n, random);
  std::vector<RandomArc> arcs;
  arcs.reserve(At(n));
  // Shuffling one side is enough to make the pairing random. In-degrees 1, 1, 0 and out-degrees 0,
  // 0, 2 give tails 3, 3 and heads 1, 2 in some order.
  for (int32_t k = 1; k <= n; ++k) arcs.push_back({tails[At(k)], heads[At(k)]});
  return arcs;
}

}  // namespace omrex
