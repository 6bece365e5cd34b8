// Induced subnetworks, as builders other analyses share. The commands that cut a network
// down or rebuild it are in subnetworks_commands.h: Extract by the clusters of a partition
// (EXT, EXTNETALL) or by a cluster (EXTS), Remove Selected Vertices (REMVERT), Extract
// 2-Mode Network (EXT2M), Reorder Network (REOR) and Add Arcs between a vertex and a cluster
// (VERTCLUST, CLUSTVERT).
//
// An induced subnetwork keeps chosen vertices, numbered 1..m in their old order, and every
// line whose two ends are kept: newNumber[1..n] holds 0 for a dropped vertex and its new
// number otherwise. The kept lines come in the order of the source's line ring with their
// direction, kind, value, relation number, mark and the same label record; the relation
// labels are copied. Two-mode rule: the result's first mode is the kept vertices of the
// source's first mode, unless that is all of them (or none), which gives a 1-mode result.
// Every builder is one pass over the vertices and one over the lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/core/object_lists.h"
#include "model/core/records.h"

namespace omrex {

// Which vertices stay and how many; dimen2 by the two-mode rule.
struct KeptVertices {
  std::vector<int32_t> newNumber;  // [1..n]: 0 dropped, else 1..m in vertex order
  int32_t m = 0;
  int32_t dimen2 = 0;
};
// Numbers the vertices v of source with keep[v] (1..n) in vertex order, by the two-mode
// rule.
KeptVertices NumberKeptVertices(const net1& source, std::span<const uint8_t> keep);
// The vertices whose value (a partition's, 1-based) lies in the interval list, e.g. "[1-3,6]".
KeptVertices VerticesInClusterList(const net1& source, std::span<const int32_t> values,
                                   const std::string& list);

// A new network (appended to the roll's list, blank label) of the kept vertices; share: the
// source's vertex-data records, otherwise copies (label, coordinates and further
// coordinates, with the description two blanks and the source vertex number). The lines
// of a large network are found on threads (0: one on each usable CPU, at most 16); the
// result does not depend on how many.
void BuildInducedSubnetwork(const net1& source, NetworkRoll into, kaz& result, const KeptVertices& kept,
                            bool share, int threads = 0);
// ExtractByClusterList: the subnetwork of the vertices whose value lies in the list.
void ExtractByClusterList(const net1& source, NetworkRoll into, kaz& result, std::span<const int32_t> values,
                          bool share, const std::string& list);
// Cuts N itself down to the kept vertices: dropped lines freed, remaining marks 1, ends and
// vertex arrays renumbered. The number and label stay.
void KeepVerticesInPlace(kaz N, const KeptVertices& kept);
void ExtractInPlaceByClusterList(kaz N, std::span<const int32_t> values, const std::string& list);
// The network induced by the members of cluster S (duplicates count once), sharing the
// vertex data; without lines when withLines is false. False, making nothing, when a member
// lies outside 1..n.
bool SubnetworkOfCluster(const net1& source, const skupina& S, NetworkRoll into, kaz& result,
                         bool withLines);
// Its in-place twin (always with lines); the same false result.
bool KeepClusterInPlace(kaz N, const skupina& S);

}  // namespace omrex
