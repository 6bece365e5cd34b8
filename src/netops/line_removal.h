// Removing lines by their kind, direction or value, keeping the k lowest or highest arcs
// around each vertex, and ranking arcs by value.
//
// The line edits change the lines of a network and nothing else (no current objects,
// report, label or log line); each is one pass over the lines (the arc commands walk the
// vertex rings after sorting them). The commands wrap them in the network command frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"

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

// ---------------------------------------------------------------- the commands
struct EdgesOrArcsParams {
  bool copy = false;
  bool edges = true;  // remove the edges, else the arcs
  bool log = true;    // without log: no report block and no log line, only the label
};
// Remove > all Edges, all Arcs (REMEDG, REMARC).
bool RemoveEdgesOrArcs(kaz& N, const EdgesOrArcsParams& p);
// Remove > Triangle > Upper, Lower (REMUPPER, REMLOWER).
bool RemoveTriangle(kaz& N, bool copy, Triangle which);

// Remove > Lines with Value (REMLININT, REMLINL, REMLINH), on CurrentNetwork.
struct ValueInterval {
  double lower = 0.0;
  double upper = 0.0;
};
bool RemoveLinesInInterval(bool copy, ValueInterval limits);
bool RemoveLinesBelowValue(bool copy, double x);
bool RemoveLinesAboveValue(bool copy, double x);

// Remove > all Arcs from each Vertex except (REMLINVALVERT), on CurrentNetwork: keeps the k
// arcs leaving each vertex with the lowest (Ascending) or highest (Descending) values. A
// network with an edge is refused (false, nothing reported or changed); a network without
// lines is left alone (true, nothing reported or logged).
struct KeepExtremeParams {
  bool copy = false;
  int32_t k = 0;  // 0 keeps every arc
  RingOrder order = RingOrder::Ascending;
  bool ties = false;  // keep the arcs whose value equals the k-th value too
};
bool KeepExtremeArcsAroundVertices(const KeepExtremeParams& p);
// Line Values > Replace Arc Values with Ranks (RANKARCS), on CurrentNetwork; refusals as
// KeepExtremeArcsAroundVertices.
bool RankArcsAroundVertices(bool copy, RingOrder order);

// The records of these commands.
std::span<const CommandRecord> LineRemovalCommands();

}  // namespace omrex
