// Vectors read through the clusters of a partition: a vector shrunk to one value per
// cluster (sum, mean, minimum, maximum or median), the values of the vertices in selected
// clusters, and the size, largest and smallest vector value of every cluster. The results
// are indexed by cluster, not by vertex.
//
// The pure functions compute the values; the commands (cluster_vectors_commands.cpp) read
// the current objects and make the results, labels, report and log lines. Each is linear in
// the dimension (the median linear on average), apart from the count, which is linear in
// the dimension plus the highest cluster number.
#pragma once

#include <cstdint>
#include <vector>

namespace omrex {

enum class ShrinkKind : int32_t { Sum = 1, Mean = 2, Min = 3, Max = 4, Median = 5 };

// The entries of a shrunk vector: entry[v] (v = 1..n, index 0 unused) the entry of vertex
// v, shrunk the number of entries that hold a shrunk cluster (1..shrunk), entries the
// number of all entries. Clusters are read with keep and 0 exchanged; the clusters other
// than 0 are numbered by first occurrence; every vertex of cluster 0 of that reading, and
// every vertex with a negative or missing cluster number, gets an entry of its own after
// them, in vertex order.
struct ShrinkEntries {
  std::vector<int32_t> entry;
  int32_t shrunk = 0;
  int32_t entries = 0;
};
ShrinkEntries ShrinkVectorEntries(const std::vector<int32_t>& classes, int32_t n, int32_t keep);

// The shrunk values r[1..entries] (index 0 unused) of values[1..n]. Sum, Mean, Min and Max
// take missing codes like any other number; the median of a shrunk entry is taken over its
// values below MissingValue - 1 (MissingValue - 1 when it has none), and a single vertex
// keeps its own value.
std::vector<double> ShrinkVectorValues(const std::vector<double>& values, int32_t n,
                                       const ShrinkEntries& e, ShrinkKind kind);

// The number of vertices and the largest and smallest value per cluster 1..a, a the
// highest cluster number below MissingValue - 1 (0 for none). Vertices of cluster 0, of
// negative or of missing clusters are not counted. Without values, max and min stay empty.
struct ClusterCounts {
  int32_t highest = 0;
  std::vector<int32_t> count;  // [1..a]
  std::vector<double> max;     // [1..a], -MissingValue for an empty cluster
  std::vector<double> min;     // [1..a], MissingValue for an empty cluster
};
// The highest cluster number below MissingValue - 1 of classes[1..n] (0 when none is
// above 0).
int32_t HighestCluster(const std::vector<int32_t>& classes, int32_t n);
ClusterCounts CountByCluster(const std::vector<int32_t>& classes, int32_t n,
                             const std::vector<double>* values);

}  // namespace omrex
