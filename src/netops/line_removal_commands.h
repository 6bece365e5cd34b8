// The line removal commands as the menu, replay and Repeat Last Command run them
// (line_removal.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "netops/line_removal.h"

namespace omrex {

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
