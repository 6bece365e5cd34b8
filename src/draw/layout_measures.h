// Measures of a layout and of a partition used as layers: the correlation between the
// layout distances and the graph distances of all vertex pairs per weak component, the
// closest pair, the smallest angle, the shortest and longest line, the crossings and the
// vertex closest to a line, and whether a partition can serve as layers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "draw/layout_transforms.h"
#include "model/core/records.h"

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

// The measures of Info: which to take ("all" is every one).
struct LayoutInfoFlags {
  bool closest = false, angle = false, shortestLongest = false, crossings = false,
       vertexToLine = false;
};
// What they found; a measure without a candidate (one vertex, no vertex with two lines,
// no foot of a perpendicular inside a line) is not found and marks nothing.
struct LayoutInfoResult {
  std::vector<int32_t> classes;  // [1..n]: 1 closest pair, 2 smallest angle, 3 shortest
                                 // line, 4 longest line, 5 crossing lines, 6 vertex closest
                                 // to a line (and the line's ends), 0 others
  bool closestFound = false;
  int32_t closestA = 0, closestB = 0;
  double closestDistance = 0;
  bool angleFound = false;
  int32_t angleA = 0, angleVertex = 0, angleB = 0;
  double angleDegrees = 0;
  bool linesFound = false;  // the shortest and the longest line
  int32_t shortestI = 0, shortestJ = 0, longestI = 0, longestJ = 0;
  double shortestLength = 0, longestLength = 0;
  bool crossingsCounted = false;
  int64_t crossings = 0;
  bool vertexLineFound = false;
  int32_t nearVertex = 0, nearI = 0, nearJ = 0;
  double nearDistance = 0;
};
LayoutInfoResult LayoutInfo(const net1& N, const LayoutCoords& c, const LayoutInfoFlags& flags);

}  // namespace omrex
