#include "netops/derived.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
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

std::vector<std::pair<int32_t, int32_t>> SiblingPairs(const net1& N, bool out) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  const auto index = Adjacency(N);
  const uint8_t mode = out ? ModeOut : ModeIn;
  std::vector<int32_t> ends;
  for (int32_t v = 1; v <= N.dimen; ++v) {
    ends.clear();
    index->forEach(v, mode, [&](const AdjacencyEntry& e) { ends.push_back(e.other()); });
    for (size_t r = 0; r < ends.size(); ++r)
      for (size_t s = r + 1; s < ends.size(); ++s) pairs.emplace_back(ends[r], ends[s]);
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
  std::sort(result.defining.begin(), result.defining.end());
  return result;
}

bool NetworkToValueMatrix(const net1& N, int32_t size, std::vector<double>& M) {
  if (size < N.dimen || size < 0) return false;
  const int64_t n = size;
  if (n * n > MaxValueMatrixEntries) return false;
  M.assign(static_cast<size_t>(n * n) + 1, 0.0);
  auto at = [&](int32_t row, int32_t column) -> double& {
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
