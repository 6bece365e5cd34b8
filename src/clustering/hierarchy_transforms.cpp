#include "clustering/hierarchy_transforms.h"

#include <algorithm>

#include "model/core/network.h"

namespace omrex {

TreeReduction ReduceTrees(const net1& N) {
  const int32_t n = N.dimen;
  const size_t slots = static_cast<size_t>(n) + 1;
  TreeReduction r;
  r.pass.assign(slots, 0);
  r.parent.assign(slots, 0);
  r.core.assign(slots, 0);
  std::vector<uint8_t> used(N.pool.slotLimit(), 0);
  // Lines not used up at each vertex (a loop once, as its ring holds it).
  std::vector<int64_t> left(slots, 0);
  for (int32_t v = 1; v <= n; ++v) ForEachLineAt(&N, v, ModeAll, [&](const lines*) { ++left[static_cast<size_t>(v)]; });

  std::vector<int32_t> candidates;
  for (int32_t v = 1; v <= n; ++v)
    if (left[static_cast<size_t>(v)] <= 1) candidates.push_back(v);
  // hungIn[v]: the last pass (by its running index) in which a vertex hung on v.
  std::vector<int32_t> hungIn(slots, 0);
  int32_t round = 0;
  while (!candidates.empty()) {
    ++round;
    bool removed = false;
    std::vector<int32_t> next;
    for (int32_t v : candidates) {
      const size_t vs = static_cast<size_t>(v);
      if (r.pass[vs] != 0 || left[vs] > 1) continue;
      if (hungIn[vs] == round) {  // something hung on v in this pass: v waits
        next.push_back(v);
        continue;
      }
      if (!removed) {
        ++r.passes;
        removed = true;
      }
      r.pass[vs] = r.passes;
      if (left[vs] == 0) continue;
      const lines* line = nullptr;
      ForEachLineAt(&N, v, ModeAll, [&](const lines* l) {
        if (!line && !used[N.pool.idOf(l)]) line = l;
      });
      used[N.pool.idOf(line)] = 1;
      --left[vs];
      if (line->i == line->j) continue;  // a loop: v leaves as a root
      const int32_t w = line->i == v ? line->j : line->i;
      const size_t ws = static_cast<size_t>(w);
      r.parent[vs] = w;
      --left[ws];
      hungIn[ws] = round;
      if (r.pass[ws] == 0 && left[ws] <= 1) next.push_back(w);
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    candidates.swap(next);
  }
  ForEachLine(&N, [&](const lines* l) {
    if (used[N.pool.idOf(l)]) return;
    r.core[static_cast<size_t>(l->i)] = 1;
    r.core[static_cast<size_t>(l->j)] = 1;
  });
  return r;
}

}  // namespace omrex
