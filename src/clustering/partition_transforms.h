// Networks changed or made by a partition of their vertices: the vertices of each class
// identified into one, lines removed inside or between classes, edges oriented along the
// order of the classes, and the 2-mode network of vertices and their classes. Each is
// linear in the vertices and lines. Partitions are 1-based with N.dimen values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/core/object_lists.h"
#include "model/core/records.h"

namespace omrex {

// A new network (appended to NetworkList, blank label) of k = the largest class vertices:
// every line of N from class[tail] to class[head] (lines inside a class become loops) with
// its kind, value, relation, mark and label; the relation labels copied; vertex c shares
// the record of the lowest-numbered vertex of class c (of old vertex c when the class has
// none). nullptr, nothing made, when a class is below 1 or above N.dimen.
kaz IdentifyByPartition(const net1& N, std::span<const int32_t> classes, NetworkRoll into);

enum class PartitionLineRemoval : uint8_t {
  InsideListed,  // lines inside a class of the list
  Between,       // lines between two classes
  ArcsAToB,      // arcs from class a to class b
  EdgesAB,       // edges between classes a and b
};
struct PartitionLineRemovalParams {
  PartitionLineRemoval kind = PartitionLineRemoval::Between;
  std::string list;  // InsideListed: an interval list such as [1-3,6]
  int32_t a = 1, b = 2;
};
// Removes the lines of M chosen by its partition; the others keep their order.
void RemoveLinesByPartition(net1& M, std::span<const int32_t> classes,
                            const PartitionLineRemovalParams& params);

// Every edge of M becomes two opposite arcs (a loop two loop arcs); then the arcs against
// the order are removed: from a higher class to a lower one (lowerToHigher) or the other
// way, and with deleteInside the arcs inside a class.
void OrientByPartition(net1& M, std::span<const int32_t> classes, bool lowerToHigher,
                       bool deleteInside);

// The class vertices of the 2-mode network of a partition: for all, the values 0..M (M the
// largest value), else the values that occur, ascending. values[r - 1] is the value of
// class vertex m + r.
struct ClassVertices {
  std::vector<int32_t> values;
  bool refused = false;  // all: a negative value, or more class vertices than a network
                         // may have or the memory holds
};
ClassVertices PartitionClassVertices(std::span<const int32_t> classes, int32_t m, bool existingOnly);

}  // namespace omrex
