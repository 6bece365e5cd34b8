// Vertex coordinates as vectors and vector values as coordinates (the commands are in
// coordinates_commands.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Coordinate c (1 x, 2 y, 3 z, 4.. the further coordinates in list order) of every vertex,
// 1-based; a vertex without that further coordinate gives 0.
std::vector<double> CoordinateValues(const net1& N, int32_t c);
// The number of further coordinates: vertex 1's, 0 without vertices.
int32_t FurtherCoordinateCount(const net1& N);

// New coordinates of every vertex (1-based) from S by mode: 1..3 x, y or z := S; 4 radius
// lower -> higher, 5 higher -> lower (each vertex keeps its angle around (0.5, 0.5)); 6
// angle S in degrees, 7 angle S resized to [0, 360) (each keeps its distance; all values
// equal give the angle 0).
struct VertexPlaces {
  std::vector<double> x, y, z;
};
VertexPlaces PlacesFromVector(const net1& N, std::span<const double> S, int32_t mode);

}  // namespace omrex
