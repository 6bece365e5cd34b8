// The eigenvector (spectral) layout: vertices placed at the components of eigenvectors of
// the network's weighted Laplacian L = D - A (every line, arc or edge, counts in both
// directions; loops cancel).
//
// The values are reported as those of M = m I - L, m the largest weighted degree (a loop
// counts twice in it): a Laplacian eigenvalue u is reported as m - u. Index e >= 1 selects
// the e-th largest distinct value of M among the vectors orthogonal to the constant vector
// (for a connected network e = 1 is the Fiedler vector); e = 0 selects the constant
// direction with the value m. Equal indices ask for several orthogonal vectors of one
// multiple eigenvalue.
//
// The eigenpairs are computed to full precision: small networks by a dense symmetric
// eigensolver, large ones by implicitly restarted Lanczos (with full reorthogonalisation)
// for as few pairs as the selection can be taken from, with the known null vectors (those
// of the components) and the vectors found before deflated. Lanczos runs on the inverse
// of the Laplacian (a sparse LDL' factor with a vertex of each component grounded) when
// every weight is positive and the factor's fill stays within a budget: the smallest
// Laplacian values, which crowd together on long paths and meshes, are then far apart.
// Otherwise it runs matrix-free over the lines on the shifted Laplacian. Both are
// deterministic, so a run repeated gives the same layout; each vector's sign is fixed by
// making its largest component positive.
//
// Cost: dense O(n^3); factored O(fill) per step; matrix-free O(lines) per step. The
// iterative solvers take at most kEigenMaxProducts steps in all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

struct EigenLayoutParams {
  int32_t e1 = 0, e2 = 1, e3 = 2;  // e1 <= e2 <= e3; e1 = 0: a 2D layout from e2 and e3
  char mode = 'n';  // line weights: 'n' 1, 's' the value, 'd' 1 / value
  // Networks of at most this many vertices are solved densely (tests lower it to run the
  // iterative solver on small networks).
  int32_t denseLimit = 1000;
  // Whether the iterative solver may factor the Laplacian (tests turn it off to run it
  // matrix-free on networks it could factor).
  bool factor = true;
  // Called after each step of an iterative solver with the steps done so far; false stops
  // the computation (the result then says kEigenStopped).
  std::function<bool(int64_t steps)> progress;
};

// The bound on the steps (products with the operator) of the iterative solvers.
inline constexpr int64_t kEigenMaxProducts = 100000;

// The messages of a run that gives no layout.
inline constexpr const char* kEigenZeroDissimilarity =
    "Value of line 0 exists - cannot use dissimilarities!";
inline constexpr const char* kEigenNoSuchValue = "Selected eigenvalue does not exist!";
inline constexpr const char* kEigenTooFewVectors =
    "Not enough eigenvectors for specified (multiple?) eigenvalue";
inline constexpr const char* kEigenStopped = "Computing eigenvalues stopped.";
inline constexpr const char* kEigenNotConverged =
    "Eigenvalues not found within the limit of steps.";

struct EigenLayoutResult {
  bool ok = false;
  std::string message;         // why there is no layout
  double m = 0;                // the largest weighted degree
  double values[3] = {0, 0, 0};  // the reported values (m - u) of e1, e2, e3
  // The unit eigenvectors of e1, e2, e3, [1..n] ([0] unused).
  std::vector<double> x, y, z;
};

// Computes the eigenvalues and eigenvectors of the selection on N.
EigenLayoutResult ComputeEigenLayout(const net1& N, const EigenLayoutParams& params);

}  // namespace omrex
