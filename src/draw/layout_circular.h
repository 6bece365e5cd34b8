// Circular layouts: the vertices on one circle in their own order, in a random order or in
// the order of a permutation, or one small circle per class of a partition about the
// class's present centre. The energy layouts start from the same circle (Circular start
// positions) and the drawing pass uses it for a network that has no layout yet.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/layout_transforms.h"

namespace omrex {

// Vertex order[k] at position k of n of the circle (CircleX, CircleY), z := 0.5, for
// k = 1..n; order is a permutation of 1..n ([1..n]; the caller checks it with
// IsPermutation). Without an order vertex k takes position k.
void CircularLayout(LayoutCoords& c, const std::vector<int32_t>* order = nullptr);
// A random order: a random permutation P drawn from random (RandomPermutation; the command
// reseeds the program-wide generator from the clock first); vertex P(k) at position k.
void CircularLayoutRandom(LayoutCoords& c, RandomGenerator& random);
// One circle per class: a class of k vertices with mean position (mx, my) puts its j-th
// vertex (in vertex order) at (sqrt(k) CircleX(j, k) / 100 + mx, sqrt(k) CircleY(j, k) / 100
// + my), z := 0.5; then NormalizeLayoutUniform in 2D. The classes may hold any values
// (negative ones and missing codes are classes too); classes has c's size.
void CircularLayoutByPartition(LayoutCoords& c, const std::vector<int32_t>& classes);

}  // namespace omrex
