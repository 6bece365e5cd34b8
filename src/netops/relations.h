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
#include <span>
#include <string>
#include <vector>

#include "model/commands/command_record.h"
#include "model/core/intervals.h"
#include "model/core/reldecl.h"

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

// ---------------------------------------------------------------- commands
// Extract Relation(s) into Separate Network(s) (MULTEXTR): a network with the vertices and
// the lines of each listed relation used, in increasing order; the last becomes N. A
// network without lines: nothing happens.
bool ExtractRelations(kaz& N, const std::string& list);
// Select Relation(s) into One Network (MULTSELR): the lines of the relations not listed
// are removed, in a copy or in place.
bool SelectRelations(kaz& N, const std::string& list, bool copy);
// Canonical Numbering (CANONREL): the relations used numbered 1, 2, 3, ... (relation 0
// kept as 0 unless includeZero), the relation labels renumbered with them; labels of
// relations not used are dropped. A negative relation number is refused with a warning.
bool CanonicalRelationNumbering(kaz& N, bool copy, bool includeZero);
// Line Values -> Relation Numbers (LINVALTORELNUM): relation := |trunc(value)|, the
// relation labels cleared. A value whose relation number would exceed 2147483646 is
// refused with a warning.
bool LineValuesToRelationNumbers(kaz& N, bool copy);
// Relation Numbers -> Line Values (RELNUMTOLINVAL).
bool RelationNumbersToLineValues(kaz& N, bool copy);
// Change Relation Number - Label (CHRELNUMLAB): the lines of the listed relations get
// relation a (1..MaxRelationNumber, else a warning and nothing changes); when a line
// changed, relation a is labelled with label (character references decoded).
bool ChangeRelationNumberLabel(kaz& N, int32_t a, const std::string& list,
                               const std::string& label, bool copy);
// Make Multiple Relations Network (PARTTOMRN, PARTTOMRNIN, PARTTOMRNTE): a line inside a
// cluster c of C gets relation c, a line between clusters 0, the cluster of its tail or
// the cluster of its head. C of another dimension warns "Network and Partition of equal
// size needed." and changes nothing.
enum class BetweenClusters : uint8_t { Zero, Initial, Terminal };
bool PartitionToMultiRelationNetwork(kaz& N, const clu1* C, BetweenClusters between, bool copy);
// Generate 3-Mode Network (MRNTO3MODE): a new network with a vertex per relation 1..R and
// a partition of its three modes (which becomes CurrentPartition). A network without lines
// gives nothing; relation numbers below 1, or a largest relation that would make more than
// MissingValue - 2 vertices, are refused with a warning.
bool MultiRelationTo3ModeNetwork(kaz& N);

// The records of these commands.
std::span<const CommandRecord> RelationCommands();

}  // namespace omrex
