/*
 * Computes counts, tables and a dense matrix from a network that is only read. Degree questions go
 * to the adjacency index; loop values and the matrix come from one walk over the ring of lines.
 * The functions do not call one another. Vertex tables have dimen + 1 entries and are used from
 * index 1. Ring positions from ComputeLoopValues hold only while the lines keep their order.
 */
#include "netops/derived.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"

namespace omrex {

std::vector<uint8_t> SourceSinkNeeds(const net1& N) {
  std::vector<uint8_t> needs(static_cast<size_t>(N.dimen) + 1, 0);
  const auto index = Adjacency(N);
  for (int32_t v = 1; v <= N.dimen; ++v) {
    uint8_t f = 0;
    if (index->degree(v, ModeIn) == 0) f |= kNeedsSourceArc;
    if (index->degree(v, ModeOut) == 0) f |= kNeedsSinkArc;
    needs[static_cast<size_t>(v)] = f;
  }
  return needs;
}

int64_t SiblingPairCount(const net1& N, bool out) {
  const auto index = Adjacency(N);
  int64_t pairs = 0;
  for (int32_t v = 1; v <= N.dimen; ++v) {
    const int64_t d = index->degree(v, out ? ModeOut : ModeIn);
    // Unordered pairs among d lines: d = 4 gives 6, d = 0 or 1 gives none.
    pairs += d * (d - 1) / 2;
  }
  return pairs;
}

LoopValues ComputeLoopValues(const net1& N) {
  LoopValues result;
  result.d.assign(static_cast<size_t>(N.dimen) + 1, 0.0);
  // The position of each vertex's defining loop; -1 without one.
  std::vector<int64_t> at(static_cast<size_t>(N.dimen) + 1, -1);
  int64_t position = 0;
  const lines* last = N.l;
  ForEachLine(&N, [&](const lines* l) {
    // The last line is read first, so any other loop of its vertex is read after it.
    if (l->i == l->j && (l != last || at[static_cast<size_t>(l->i)] < 0)) {
      result.d[static_cast<size_t>(l->i)] = l->val;
      at[static_cast<size_t>(l->i)] = position;
    }
    ++position;
  });
  for (int32_t v = 1; v <= N.dimen; ++v)
    if (at[static_cast<size_t>(v)] >= 0) result.defining.push_back(at[static_cast<size_t>(v)]);
  // Positions were collected in vertex order; NormalizeNetwork matches them with a single forward
  // cursor, so they must ascend.
  std::sort(result.defining.begin(), result.defining.end());
  return result;
}

bool NetworkToValueMatrix(const net1& N, int32_t size, std::vector<double>& M) {
  if (size < N.dimen || size < 0) return false;
  const int64_t n = size;
  // n is 64-bit and at most 2^31 - 1, so n * n cannot overflow before it is compared.
  if (n * n > MaxValueMatrixEntries) return false;
  const int64_t available = AvailableMemory();
  if (available >= 0 && n * n * static_cast<int64_t>(sizeof(double)) > available) return false;
  M.assign(static_cast<size_t>(n * n) + 1, 0.0);
  auto at = [&](int32_t row, int32_t column) -> double& {
    // For size 3, row 2 and column 1 give (2 - 1) * 3 + 1 = 4.
    return M[static_cast<size_t>((row - 1) * n + column)];
  };
  ForEachLine(&N, [&](const lines* l) {
    if (l->edge) {
      at(l->i, l->j) += l->val;
      at(l->j, l->i) += l->val;
      return;
    }
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    at(tail, head) += l->val;
  });
  return true;
}

}  // namespace omrex
