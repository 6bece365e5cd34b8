// Multiple-relation networks: the relation numbers of the lines (lines.nnum) and their
// labels (net1::mulnet). Extracting relations into networks of their own, keeping some,
// renumbering them consecutively, moving values between line values and relation numbers,
// giving selected relations a new number and label, relations from the clusters of a
// partition, and the 3-mode network of the relations.
//
// Relation numbers reach 2147483646: nothing here costs time or memory in the range of the
// numbers, only in the number of lines and of relations used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/intervals.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
// True when relation r lies in an interval of the list; an interval open at the top ("a-*",
// read as ending at MissingValue) has no upper limit, since relation numbers reach beyond it.
bool RelationListed(const IntervalList& list, int32_t r);

// The relation numbers the lines of N use, ascending, each once. O(m + R log R).
std::vector<int32_t> UsedRelations(const net1& N);

// The lines of the relations used by N that lie in list, grouped by relation in
// ascending order and in network-ring order within a relation: the lines of relations[k]
// are members[start[k]] .. members[start[k + 1] - 1]. One pass over the lines, plus a sort of
// the relations used.
struct RelationGroups {
  std::vector<int32_t> relations;
  std::vector<int64_t> start;
  std::vector<const lines*> members;
};
RelationGroups GroupLinesByRelation(const net1& N, const IntervalList& list);

// The consecutive number of relation r among the ascending relations used (r must be one
// of them): with includeZero 1, 2, 3, ... from the smallest; without it 0 stays 0 and the
// others count from 1.
int32_t CanonicalRelation(const std::vector<int32_t>& used, int32_t r, bool includeZero);

}  // namespace omrex
