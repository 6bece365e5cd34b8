// Pivot MDS: classical multidimensional scaling of graph distances, approximated through a
// few pivot vertices. Only the breadth-first distances from the pivots to every vertex are
// computed (an n x k matrix), double-centred; the layout axes are the leading eigenvectors
// of its k x k Gram matrix carried back to the vertices. The cost is k breadth-first
// searches plus O(n k^2), so networks of a hundred thousand vertices take seconds. The
// eigenvectors come from a full eigendecomposition up to 1000 pivots, and beyond from
// subspace iteration to the same precision (O(k^2) a step instead of O(k^3) at once).
//
// With random pivots a network of several weak components is laid out component by
// component (small components get fixed shapes), then the components are tiled. With given
// pivots (the vertices of a cluster) the network must be connected.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/layout_transforms.h"
#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// The stages a run reports: the searches from the pivots, the Gram matrix, then the
// iterations that find its leading eigenvectors (only where there are many pivots).
enum class PivotMdsStage : uint8_t { Searches, Gram, Axes };

struct PivotMdsParams {
  // Random pivots per component (at most the component's size); 0: the pivots are given.
  int32_t count = 0;
  // The given pivots (vertex numbers; those outside 1..n are skipped, repeats count once).
  const std::vector<int32_t>* pivots = nullptr;
  bool is3D = false;
  RandomGenerator* random = nullptr;  // pivots and start vectors; a fixed seed when empty
  // Called between chunks of work with the stage and how much of it is done (done of
  // total; for the iterations of Axes total is their bound, and done equals total once
  // they end): the command shows its progress lines and asks whether to go on from here.
  // False stops the run: the components laid out before the one it stops in have their new
  // coordinates, the others keep theirs.
  std::function<bool(PivotMdsStage stage, int64_t done, int64_t total)> progress;
  int threads = 0;  // 0: every usable CPU; the coordinates do not depend on it
};

struct PivotMdsOutcome {
  bool ran = false;      // false: refused (coordinates untouched) or stopped (see progress)
  bool stopped = false;  // the progress asked to stop
  std::string message;   // the warning of a refusal
};

// The messages of a refusal.
inline constexpr const char* kPivotMdsNotConnected =
    "Network is not connected.\nYou can run only MDS with random pivots.";
inline constexpr const char* kPivotMdsFew2D = "You should provide at least 3 pivots for 2D Pivot MDS.";
inline constexpr const char* kPivotMdsFew3D = "You should provide at least 4 pivots for 3D Pivot MDS.";
inline constexpr const char* kPivotMdsTooLarge =
    "Not enough memory for the distances from so many pivots.";

// Lays out N (c has n + 1 entries) by Pivot MDS. A connected network ends in the uniform
// normalisation (the widest axis spans [0.025, 0.975]); in 2D every z is 0.5.
PivotMdsOutcome PivotMdsLayout(const net1& N, LayoutCoords& c, const PivotMdsParams& params);

}  // namespace omrex
