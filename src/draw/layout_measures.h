// Measures of a layout and of a partition used as layers: the correlation between the
// layout distances and the graph distances of all vertex pairs per weak component, the
// closest pair, the smallest angle, the shortest and longest line, the crossings and the
// vertex closest to a line, and whether a partition can serve as layers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "draw/layout_transforms.h"
#include "model/core/reldecl.h"

namespace omrex {

// True when no line has both ends in one class (a loop always has); true without lines.
bool IsLayeredPartition(const net1& N, const std::vector<int32_t>& classes);

// Pearson's r of the 3D layout distances against the breadth-first graph distances (lines
// in both directions, loops ignored) over all pairs of one weak component.
struct ComponentCorrelation {
  int32_t component = 0;  // 1 the largest (components by decreasing size)
  int32_t size = 0;
  double r = 0;           // 0 when either variance is 0
};
// Every component of more than 2 vertices, largest first. One breadth-first search per
// vertex on every CPU, O(n) memory (sums per source); progress(component, sources done,
// sources) between chunks of sources.
std::vector<ComponentCorrelation> LayoutGeodesicCorrelation(
    const net1& N, const LayoutCoords& c,
    const std::function<void(int32_t component, int64_t done, int64_t total)>& progress = {},
    int threads = 0);

}  // namespace omrex
