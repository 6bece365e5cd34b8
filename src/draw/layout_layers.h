// Layer layouts: the classes of a partition as layers (the class the y coordinate in 2D or
// the z coordinate in 3D), the snapping of each layer's vertices to evenly spaced slots
// (tiles), the smoothing of positions by averaging over neighbours, and the local search
// that orders the vertices inside their layers so that the lines get shorter.
//
// Layers are the distinct class values in increasing order; per-layer tables are indexed by
// a layer's position among them, so any class values (0, negative, missing codes) work.
// The layer coordinate of class c is (c - minC) / span * 0.9 + 0.05 (span = maxC - minC,
// 1 when all classes are equal).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "draw/layout_transforms.h"
#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// The layers of a partition ([1..n]).
struct Layers {
  std::vector<int32_t> values;     // the distinct classes, ascending
  std::vector<int32_t> layerOf;    // [1..n]: the position of v's class in values
  std::vector<int32_t> size;       // vertices per layer
  int32_t largest = 0;             // the size of the largest layer
  double Coordinate(int32_t layer) const;
};
Layers LayersOf(const std::vector<int32_t>& classes, int32_t n);

// Every vertex on its layer: yDirection, y := the layer coordinate and x spread over the
// layer in vertex order (random: in a random order), z := 0.5; z direction, z := the layer
// coordinate, x and y unchanged (random: x and y random in [0.05, 0.95]).
void LayersLayout(LayoutCoords& c, const Layers& L, bool random, bool yDirection,
                  RandomGenerator& generator);

// The side of the grid of a layer in the xy plane: round(sqrt(g) R + 1).
int32_t LayersGridSize(int32_t R, int32_t g);
// Spreads each layer over t := R (g + 1) slots in x (t := size + 1 for R = 0), keeping the
// x order; y and z unchanged.
void TileLayersX(LayoutCoords& c, const Layers& L, int32_t R);
// Snaps each layer's vertices, in vertex order, to the nearest free cell of the grid in
// the xy plane; z unchanged.
void TileLayersXY(LayoutCoords& c, const Layers& L, int32_t R);

// Averaging over neighbours: 100 x repetitions sweeps over the layers first..last (their
// class values), upward when mode > 0, downward otherwise; a considered vertex with lines
// gets x := the mean x of the other ends of its lines (abs(mode) = 2: y too). Each sweep
// ends with NormalizeLayout. only > 0 considers that vertex only.
void AverageLayerCoordinates(const net1& N, LayoutCoords& c, const std::vector<int32_t>& classes,
                             int mode, int32_t first, int32_t last, int64_t repetitions,
                             int32_t only = 0);

// ---------------------------------------------------------------- order inside layers
enum class LayerOptimizer : uint8_t {
  Exchanges,  // 2D, lines inside layers allowed (weighted 1000)
  Positions,  // 2D, no line inside a layer: finer slots, optional moves to free ones
  Plane,      // 3D: layers in z, positions on the grid of the xy plane
};

struct LayerOrderParams {
  LayerOptimizer kind = LayerOptimizer::Exchanges;
  int direction = 1;  // 1 forward (lines to lower layers), -1 backward, 2 complete (all)
  int32_t first = 0, last = 0;  // the class values of the first and the last layer
  int32_t R = 2;                // resolution (Positions, Plane)
  bool alsoMoving = false;      // Positions: moves to free slots
  int32_t distance = 2;         // Plane: the cells within this distance are tried
  RandomGenerator* random = nullptr;
  // After every round: false ends the run at once (an interrupt answered No).
  std::function<bool()> keepGoing;
  // After the tiles, with the total length of the lines that count.
  std::function<void(double length)> initial;
  // After each layer: layers done.
  std::function<void(int32_t done)> layerDone;
};

struct LayerOrderResult {
  bool changed = false;
  bool interrupted = false;  // keepGoing ended the run; the positions are the best reached
  double initialLength = 0, finalLength = 0;  // the lines with both ends in first..last
};

// Tiles the layers (TileLayersX(0), TileLayersX(R) or TileLayersXY(R)) and improves the
// order inside the layers first..last by exchanges (and moves) that shorten the lines that
// count for the direction.
LayerOrderResult OptimizeLayerOrder(const net1& N, LayoutCoords& c,
                                    const std::vector<int32_t>& classes,
                                    const LayerOrderParams& params);

}  // namespace omrex
