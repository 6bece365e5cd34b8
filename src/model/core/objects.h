// Constructors of partitions, permutations, vectors, clusters and hierarchies. Every
// constructor appends at the tail of its list, numbers the object from its kind's counter,
// labels it with twelve blanks and makes it the given current object. Their disposal, which
// reports and logs, is a command's (object_disposal.h).
#pragma once

#include <initializer_list>
#include <string>

#include "model/core/object_label.h"
#include "model/core/object_lists.h"
#include "model/core/records.h"

namespace omrex {

// A partition (partition = true: numbered from NextPartitionNumber) or a permutation.
// Values are zero.
kazclu NewPartition(kazclu& head, kazclu& current, int32_t n, bool partition);

kazvec NewVector(kazvec& head, kazvec& current, int32_t n);
// Disposes first and every vector after it in the list (the vectors a failed read made),
// newest first, without report or log; the numbers go back when giveBack says so, and each
// of currents that held one of them moves to the list head. One walk of the list, however
// many vectors go.
void DisposeVectorsFrom(kazvec& head, kazvec first, GiveBack giveBack,
                        std::initializer_list<kazvec*> currents);

kazsku NewCluster(kazsku& head, kazsku& current);

// A hierarchy with its root node "Root" (id 1).
kazhi NewHierarchy(kazhi& head, kazhi& current);

}  // namespace omrex
