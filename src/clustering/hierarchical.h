// Agglomerative hierarchical clustering of the vertices of a network read as a dissimilarity
// matrix, by one Lance-Williams update with the coefficients alpha1, alpha2, beta, gamma:
// General (given coefficients), Minimum (single linkage), Maximum (complete linkage),
// Average, Ward, and Ward^2 (Ward on squared dissimilarities).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/reldecl.h"

namespace omrex {

enum class HierarchicalMethod : uint8_t { General = 1, Minimum, Maximum, Average, Ward, WardSquared };

struct LanceWilliams {
  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double beta = 0.0;
  double gamma = 0.0;
};

// Merged clusters are named kMergedClusterBase + k (merge k); single vertices by their
// number, which therefore stays below it.
inline constexpr int32_t kMergedClusterBase = 100000;

// The coefficients a method starts with: Minimum and Maximum alpha 0.5 and gamma -0.5 or
// +0.5 (beta as given); General the flexible method 0.625, 0.625, -0.25, 0 when all four
// given are (nearly) zero; the others as given (Average and Ward set theirs per merge).
LanceWilliams StartCoefficients(HierarchicalMethod method, const LanceWilliams& given);
// General coefficients with alpha1 + alpha2 + beta < 1 do not give monotone heights.
bool IsNonmonotonic(const LanceWilliams& c);
// "General a1 a2 b g" (two decimals each), "Minimum", "Maximum", "Average", "Ward", "Ward^2".
std::string HierarchicalMethodName(HierarchicalMethod method, const LanceWilliams& c);

// The upper triangle of an n x n symmetric matrix with its diagonal, packed row by row:
// row i holds (i, i) .. (i, n). Positions are 64-bit, so n may exceed 46000. When the
// memory available holds the full n x n matrix, room for it is reserved (not touched), so
// that the clustering can unpack the triangle in place.
class DissimilarityTriangle {
 public:
  // Bytes the triangle of n items takes.
  static int64_t Bytes(int64_t n) { return n * (n + 1) / 2 * static_cast<int64_t>(sizeof(double)); }
  explicit DissimilarityTriangle(int32_t n);
  int32_t size() const { return n_; }
  double& at(int32_t i, int32_t j) { return d_[Position(i, j)]; }
  double at(int32_t i, int32_t j) const { return d_[Position(i, j)]; }
  std::vector<double>& data() { return d_; }

 private:
  size_t Position(int32_t i, int32_t j) const {
    if (i > j) std::swap(i, j);
    const int64_t a = i, b = j;
    return static_cast<size_t>(b - a + (2 * static_cast<int64_t>(n_) - a + 2) * (a - 1) / 2);
  }
  int32_t n_;
  std::vector<double> d_;
};

// D from the lines of N: every line writes its value into the entry of its two ends, in
// network-ring order (a later line between the same pair wins, directions are ignored);
// pairs without a line are 0.
void FillDissimilarities(const net1& N, DissimilarityTriangle& D);

// True when the values of N's lines between two different vertices are all different.
// Takes a sorted copy of the values.
bool DistinctLineValues(const net1& N);

struct HierarchicalMerge {
  double height = 0.0;
  int32_t left = 0;   // the larger cluster (the surviving one when the sizes are equal)
  int32_t right = 0;
};

// Clusters the n items of D (which it overwrites) with the method and coefficients as
// StartCoefficients gives them, by the search of the closest pair among the nearest
// neighbours of the active clusters, with its ties: the first in the list order of the
// active clusters (merged clusters, the newest first, then single vertices by number).
// Returns merges[1..n-1] (merges[0] unused). Cost O(n^2) for the passes over the active
// clusters plus O(n) for each cluster whose nearest neighbour was merged and that may have
// a nearer one than the new cluster; the full matrix the triangle unpacks into, when the
// triangle was made with room for it, makes those searches read rows in memory order.
// distinct is ignored (kept for callers that pass it).
std::vector<HierarchicalMerge> ClusterHierarchically(DissimilarityTriangle& D,
                                                     HierarchicalMethod method,
                                                     LanceWilliams coefficients,
                                                     bool distinct = false);

}  // namespace omrex
