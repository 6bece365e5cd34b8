// The relation commands as the menu, replay and Repeat Last Command run them
// (relations.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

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
