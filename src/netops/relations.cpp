/*
 * Finds which relation numbers a network's lines carry, gathers the lines of chosen relations into
 * consecutive blocks, and renumbers relations by rank. Grouping starts from the sorted list of
 * used numbers, so its blocks ascend by relation; renumbering needs such a sorted list from its
 * caller.
 */
#include "netops/relations.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/core/network.h"

namespace omrex {

std::vector<int32_t> UsedRelations(const net1& N) {
  std::vector<int32_t> used;
  std::unordered_set<int32_t> seen;
  bool any = false;
  int32_t last = 0;
  ForEachLine(&N, [&](const lines* l) {
    // Runs of one relation are the common case.
    if (any && l->nnum == last) return;
    any = true;
    last = l->nnum;
    if (seen.insert(last).second) used.push_back(last);
  });
  std::sort(used.begin(), used.end());
  return used;
}

bool RelationListed(const IntervalList& list, int32_t r) {
  for (const IntervalNode* p = list.Head(); p; p = p->next) {
    if (p->lo <= r && r <= p->hi) return true;
    // An upper bound of MissingValue leaves the interval open above, so only lo is tested.
    if (p->hi == MissingValue && p->lo <= r) return true;
  }
  return false;
}

RelationGroups GroupLinesByRelation(const net1& N, const IntervalList& list) {
  RelationGroups g;
  for (int32_t r : UsedRelations(N))
    if (RelationListed(list, r)) g.relations.push_back(r);
  std::unordered_map<int32_t, size_t> slot;
  for (size_t k = 0; k < g.relations.size(); ++k) slot.emplace(g.relations[k], k);
  // Count, then place each line after the lines of smaller relations (a counting sort
  // that keeps the ring order within a relation).
  std::vector<int64_t> count(g.relations.size() + 1, 0);
  auto slotOf = [&](int32_t r) -> int64_t {
    const auto it = slot.find(r);
    return it == slot.end() ? -1 : static_cast<int64_t>(it->second);
  };
  ForEachLine(&N, [&](const lines* l) {
    if (const int64_t k = slotOf(l->nnum); k >= 0) ++count[static_cast<size_t>(k) + 1];
  });
  g.start.assign(g.relations.size() + 1, 0);
  // Relation k owns members[start[k]] up to, not including, members[start[k + 1]]: 3 and 1 lines
  // give starts 0, 3, 4.
  for (size_t k = 0; k < g.relations.size(); ++k) g.start[k + 1] = g.start[k] + count[k + 1];
  g.members.resize(static_cast<size_t>(g.start.back()));
  // Write positions are a copy, because filling advances them while start must keep the block
  // bounds.
  std::vector<int64_t> next(g.start.begin(), g.start.end() - 1);
  ForEachLine(&N, [&](const lines* l) {
    if (const int64_t k = slotOf(l->nnum); k >= 0)
      g.members[static_cast<size_t>(next[static_cast<size_t>(k)]++)] = l;
  });
  return g;
}

int32_t CanonicalRelation(const std::vector<int32_t>& used, int32_t r, bool includeZero) {
  const auto position = static_cast<int32_t>(std::lower_bound(used.begin(), used.end(), r) - used.begin());
  if (includeZero) return position + 1;
  if (r == 0) return 0;
  // Without includeZero, 0 stays 0 and the others count from 1: relation 5 becomes 2 in both {0,
  // 2, 5} and {2, 5}.
  const bool zeroUsed = !used.empty() && used.front() == 0;
  return position + (zeroUsed ? 0 : 1);
}

}  // namespace omrex
