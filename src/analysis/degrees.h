// Degrees of the vertices of a network and the counts of lines to the classes of a
// partition, as functions of the network (the commands that make degree vectors and
// partitions are in degrees_commands.h).
//
// Every count follows one rule per line, in direction mode 0 (in), 1 (out) or 2 (all); any
// other mode counts nothing:
//
//   line                      mode 0          mode 1          mode 2
//   arc t -> h, t != h        h + 1           t + 1           t + 1, h + 1
//   edge u - v, u != v        u + 1, v + 1    u + 1, v + 1    u + 1, v + 1
//   loop arc at v             v + 1           v + 1           v + 2
//   loop edge at v            v + 2           v + 2           v + 2
//
// Multiple lines count once each; relation numbers, marks and (but for WeightedDegrees,
// where each count of one is the line's value) values play no part. A 2-mode network is
// counted like any other. Result arrays are 1-based ([0] unused) and at least dimen + 1
// long; each routine first sets entries 1..dimen to 0.
#pragma once

#include <cstdint>
#include <span>

#include "model/core/records.h"

namespace omrex {

// Integer counts by the table; true when at least one line of N is an arc. With the
// network's adjacency index built (adjacency_index.h) this costs O(vertices + loops),
// otherwise one pass over the lines.
bool DegreesInt(const net1& N, std::span<int32_t> counts, uint8_t mode);
// The same counts as reals.
bool DegreesReal(const net1& N, std::span<double> counts, uint8_t mode);
// Sums of line values by the table, each vertex's sum taken in the order of the network's
// line ring (oldest line first).
void WeightedDegrees(const net1& N, std::span<double> sums, uint8_t mode);
// At every vertex the lines to neighbours whose class in clusters (1-based, dimen + 1
// long) is k. For a line with tail t and head h: in mode 0 or 2, C(t) = k counts at h and,
// for an edge, C(h) = k at t; in mode 1 or 2, C(h) = k counts at t and, for an edge,
// C(t) = k at h. So mode 2 is in plus out, and a loop at a vertex of class k counts there.
void CountNeighboursInCluster(const net1& N, std::span<double> counts,
                              std::span<const int32_t> clusters, uint8_t mode, int32_t k);

// The degree centralization of a 1-mode network of more than 2 vertices, from its degrees
// in mode and whether it has arcs; loops and multiple lines (found on the out-lines of the
// vertices in order, the first finding decides) leave it uncomputed.
enum class CentralizationOutcome : uint8_t { NotComputed, Loops, MultipleLines, Computed };
struct DegreeCentralization {
  CentralizationOutcome outcome = CentralizationOutcome::NotComputed;
  double value = 0.0;
};
DegreeCentralization ComputeDegreeCentralization(const net1& N, std::span<const double> degrees,
                                                 uint8_t mode, bool hasArcs);

}  // namespace omrex
