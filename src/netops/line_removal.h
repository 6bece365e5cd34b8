// Removing lines by their kind, direction or value, keeping the k lowest or highest arcs
// around each vertex, and ranking arcs by value.
//
// The line edits change the lines of a network and nothing else (no current objects,
// report, label or log line); each is one pass over the lines (the arc commands walk the
// vertex rings after sorting them). The commands wrap them in the network command frame.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/records.h"

namespace omrex {

enum class Triangle : uint8_t { Lower, Upper };
// How the vertex rings are sorted by value before the arc commands walk them.
enum class RingOrder : uint8_t { Ascending = 1, Descending = 2 };

// Which values a line must have to be removed; comparisons are exact.
struct ValueSelection {
  enum class Kind : uint8_t { Interval, Below, Above };
  Kind kind = Kind::Below;
  double threshold = 0.0;  // Below: value < threshold; Above: value > threshold
  double lower = 0.0;      // Interval: lower <= value <= upper
  double upper = 0.0;
};

// ---------------------------------------------------------------- the line edits
// Removes every edge (edges true) or every arc of N; returns the number removed.
int64_t RemoveLinesOfKind(net1& N, bool edges);
// Removes the arcs that are not loops and run from the smaller to the larger end (Upper)
// or from the larger to the smaller (Lower); edges and loops stay.
int64_t RemoveTriangleArcs(net1& N, Triangle which);
int64_t RemoveLinesByValue(net1& N, const ValueSelection& s);
// True when N has an edge (an edge loop included).
bool HasEdge(const net1& N);
// In rings already sorted by value: of the arcs leaving each vertex (loop arcs included),
// read from the oldest position, the first k stay and the rest go; with ties an arc whose
// value equals that of the k-th stays too. k <= 0 keeps all. Returns the number removed.
int64_t KeepFirstArcsAroundVertices(net1& N, int32_t k, bool ties);
// In rings already sorted by value: the value of each arc leaving a vertex becomes its
// position among those arcs from the oldest (equal values share the first one's position:
// 1, 2, 2, 4).
void RankArcsInRings(net1& N);

}  // namespace omrex
