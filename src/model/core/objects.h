// Constructors of partitions, permutations, vectors, clusters and hierarchies. Every
// constructor appends at the tail of its roll's list, numbers the object from the roll's
// counter, labels it with twelve blanks and makes it the given current object (the
// program's own objects: program_state.h). Their disposal, which
// reports and logs, is a command's (object_disposal.h).
#pragma once

#include <initializer_list>
#include <string>

#include "model/core/object_label.h"
#include "model/core/object_lists.h"
#include "model/core/records.h"

namespace omrex {

// A partition or a permutation, by the roll. Values are zero.
kazclu NewPartitionIn(ObjectRoll<clu1> roll, kazclu& current, int32_t n);

kazvec NewVectorIn(ObjectRoll<vec> roll, kazvec& current, int32_t n);
// Disposes first and every vector after it in the list (the vectors a failed read made),
// newest first, without report or log; the numbers go back when giveBack says so, and each
// of currents that held one of them moves to the list head. One walk of the list, however
// many vectors go.
void DisposeVectorsIn(ObjectRoll<vec> roll, kazvec first, GiveBack giveBack,
                      std::initializer_list<kazvec*> currents);

kazsku NewClusterIn(ObjectRoll<skupina> roll, kazsku& current);

// A hierarchy with its root node "Root" (id 1).
kazhi NewHierarchyIn(ObjectRoll<hier> roll, kazhi& current);

}  // namespace omrex
