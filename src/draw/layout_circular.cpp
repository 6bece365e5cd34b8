/*
 * Places vertices on circles by overwriting the coordinates passed in, which are indexed from 1
 * with entry 0 unused. The random layout only draws a permutation and hands it to the plain layout
 * as its order. The partition layout sorts the vertices into classes, moves each class onto a
 * small circle about its mean, and normalises the whole layout once at the end.
 */
#include "draw/layout_circular.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/core/random.h"
#include "model/core/sorting.h"

namespace omrex {

namespace {

int32_t Count(const LayoutCoords& c) { return c.empty() ? 0 : static_cast<int32_t>(c.size()) - 1; }

}  // namespace

void CircularLayout(LayoutCoords& c, const std::vector<int32_t>* order) {
  const int32_t n = Count(c);
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t v = order ? (*order)[k] : k;
    // An order entry outside 1..n is skipped, so it cannot index past the coordinates.
    if (v < 1 || v > n) continue;
    c[v] = {CircleX(k, n), CircleY(k, n), 0.5};
  }
}

void CircularLayoutRandom(LayoutCoords& c, RandomGenerator& random) {
  const int32_t n = Count(c);
  if (n < 1) return;
  std::vector<int32_t> order;
  RandomPermutation(order, n, random);
  CircularLayout(c, &order);
}

void CircularLayoutByPartition(LayoutCoords& c, const std::vector<int32_t>& classes) {
  const int32_t n = std::min(Count(c), static_cast<int32_t>(classes.size()) - 1);
  if (n < 1) return;
  // The vertices grouped by class, each group in vertex order; classes are told apart by
  // value, so any value (negative, a missing code) is a class of its own.
  std::vector<int32_t> byClass(static_cast<size_t>(n));
  for (int32_t v = 1; v <= n; ++v) byClass[v - 1] = v;
  // Stability keeps the vertices of one class in ascending number, which decides their places on
  // its circle.
  std::stable_sort(byClass.begin(), byClass.end(),
                   [&](int32_t a, int32_t b) { return classes[a] < classes[b]; });
  for (size_t from = 0; from < byClass.size();) {
    size_t to = from;
    while (to < byClass.size() && classes[byClass[to]] == classes[byClass[from]]) ++to;
    const int32_t k = static_cast<int32_t>(to - from);
    double mx = 0, my = 0;
    // The mean must be complete before the loop below overwrites the same points.
    for (size_t i = from; i < to; ++i) {
      mx += c[byClass[i]].x;
      my += c[byClass[i]].y;
    }
    mx /= k;
    my /= k;
    // The circle's area grows in proportion to the class size: 4 vertices give 2, a scale of 0.02
    // after the division by 100.
    const double radius = std::sqrt(static_cast<double>(k));
    for (int32_t j = 1; j <= k; ++j) {
      LayoutPoint& p = c[byClass[from + j - 1]];
      p.z = 0.5;
      p.x = radius * CircleX(j, k) / 100 + mx;
      p.y = radius * CircleY(j, k) / 100 + my;
    }
    from = to;
  }
  NormalizeLayoutUniform(c, false);
}

}  // namespace omrex
