// Clustering coefficients: how densely the neighbours of each vertex are joined among
// themselves (CC1), or the lines among the direct neighbours against the lines among all
// vertices within distance two (CC2), with the Watts-Strogatz coefficient and the
// transitivity of the network (Network > Create Vector > Clustering Coefficients).
//
// The counts walk the adjacency index. The vertices of a neighbourhood are marked with the
// number of the vertex whose neighbourhood it is, so no array is cleared between vertices;
// CC1 costs the sum over vertices of the lines at their neighbours. The vertices run on
// every core, each thread with its own marks, each vertex's counts in its own slots.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// True when some vertex has two lines that leave it towards the same vertex (its arcs and
// every edge at it leave it; two loops at a vertex count): two arcs u -> v, an arc and an
// edge, two edges. Opposite arcs do not.
bool HasMultipleLinesOut(const net1& N, int threads = 0);

struct ClusteringCounts {
  // Lines among the neighbours of each vertex (among the vertices within distance two for
  // CC2), each counted once from its smaller end, an edge twice. Entry 0 unused.
  std::vector<int64_t> lines;
  // CC2 only: the same among the direct neighbours.
  std::vector<int64_t> lines1;
  // The number of distinct neighbours of each vertex, loops left out, and the largest.
  std::vector<int32_t> degree;
  int32_t largestDegree = 0;
};
// The counts of CC1 (second false) or CC2 on `threads` threads (0: one per core). The
// network must have no multiple lines.
ClusteringCounts CountClustering(const net1& N, bool second, int threads = 0);

// One pass of the counts: into lines[i] the lines among the neighbours of i (twoSteps: among
// the vertices within distance two of i, i itself never included), and, when degree is
// given, the number of distinct neighbours into degree[i]. Both are resized to n + 1.
// progress receives the vertices done so far (a first stretch 1..done) on the calling
// thread.
void CountNeighbourhoodLines(const net1& N, bool twoSteps, std::vector<int64_t>& lines,
                             std::vector<int32_t>* degree, int threads = 0,
                             const std::function<void(int64_t done)>& progress = {});

}  // namespace omrex
