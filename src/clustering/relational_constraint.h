// Agglomerative clustering with a relational constraint: only linked units join. The lines
// carry the dissimilarities; a chain of nearest neighbours runs until it meets a reciprocal
// pair, the pair merges along its line, and the merged cluster inherits the lines of its
// members by a strategy (Strict, Leader, Tolerant), a merged line taking the minimum, the
// maximum or the count-weighted average of the lines it replaces. The tree is kept as
// parent pointers over the nodes 1..2n-1 (vertices 1..n, merge k is node n + k).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

enum class ConstraintLinkage : uint8_t { Minimum = 1, Maximum, Average };
enum class ConstraintStrategy : uint8_t { Strict = 1, Leader, Tolerant };

struct RelationalConstraintParams {
  bool undirected = true;  // every line is an edge (else every line is an arc)
  ConstraintLinkage linkage = ConstraintLinkage::Maximum;
  ConstraintStrategy strategy = ConstraintStrategy::Tolerant;
  // Called now and then with the nodes finished and the nodes existing.
  std::function<void(int64_t finished, int64_t total)> progress;
};

struct RelationalConstraintTree {
  std::vector<int32_t> parent;    // [1..2n-1]: the node that absorbed it, 0 for roots and unused
  std::vector<double> height;     // [1..2n-1]: merged nodes' line values, -1 elsewhere
  std::vector<double> size;       // [1..2n-1]: 1 for leaves, vertices below merged nodes, -1 unused
  std::vector<int32_t> order;     // [1..n]: vertices as they first joined, then the others
  std::vector<int32_t> first, second;  // [1..2n-1]: the members of merged nodes
};

// Clusters the vertices of N (lines all edges or all arcs; loops are ignored). O(m log m)
// line inheritance per merge in the lines moved, plus the chain steps.
RelationalConstraintTree ClusterWithRelationalConstraint(const net1& N,
                                                         const RelationalConstraintParams& p);

// "[Min", "[Max" or "[Avg" followed by "/Strict]", "/Leader]" or "/Tolerant]".
std::string ConstraintMethodText(ConstraintLinkage linkage, ConstraintStrategy strategy);

// ---------------------------------------------------------------- the cuts
// A clustering tree as a partition of 2n - 1 parents (tree[1..m]) with a vector of heights:
// valid when m is odd, every parent is 0 or a higher node number within 1..m, and no node
// has more than two children.
bool IsClusteringTree(const std::vector<int32_t>& tree, int32_t m);

// The vertices 1..n labelled by the highest merged ancestor whose height h satisfies
// 0 <= h <= threshold (0 without one), renumbered 1..k by first occurrence.
std::vector<int32_t> CutClusteringByThreshold(const std::vector<int32_t>& tree,
                                              const std::vector<double>& heights, int32_t m,
                                              double threshold, int32_t& clusters);
// The vertices labelled by their merged ancestor of exactly size vertices (0 without one).
std::vector<int32_t> CutClusteringBySize(const std::vector<int32_t>& tree, int32_t m,
                                         int32_t size, int32_t& clusters);

// The two members of every merged node of a tree partition: its children in increasing
// number, swapped when the first is a vertex and the second a merged node. [1..m].
void ClusteringMembers(const std::vector<int32_t>& tree, int32_t m, std::vector<int32_t>& first,
                       std::vector<int32_t>& second);

}  // namespace omrex
