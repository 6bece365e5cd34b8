// The energy layouts of the Draw window: Kamada-Kawai (all vertices, with fixed vertices,
// per weak component or inside the clusters of a partition), Fruchterman-Reingold in 2D
// and 3D, and the tiling of weak components that finishes the layout by components.
//
// Each is a function of a network (walked on its adjacency index), its coordinates and a
// params struct; it changes the coordinates and returns how the run ended. It asks
// nothing, draws nothing and logs nothing itself: the command (layout_commands.cpp) hands
// it callbacks for the pictures at the fixed iteration numbers, the interrupt question and
// a refresh that lets the window repaint and the user stop, and the layout calls them
// between chunks of its work, on the calling thread.
//
// The force sums run on every core (OpenMP); every sum is added in a fixed order, so the
// coordinates are the same whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/layout_transforms.h"
#include "model/core/records.h"

namespace omrex {

// How line values enter the layouts: forgotten, as similarities (a larger value pulls
// harder, a shorter distance) or as dissimilarities. Values below 0.1 count as 0.1.
enum class LineValues : char { Forget = 'n', Similarities = 's', Dissimilarities = 'd' };

// What a layout calls back during its run. Every member may be empty.
struct LayoutCallbacks {
  // The Draw window's pictures: show = false for the intermediate ones at the fixed
  // iteration numbers, true for the start and the end (and after an interrupt answered Yes).
  // hidden, when given, marks the vertices ([1..n]) the picture leaves out (the other
  // components while the layout by components lays out one).
  std::function<void(const LayoutCoords& c, bool show, const std::vector<char>* hidden)> picture;
  // Interrupts: when more than interruptPeriod seconds (below 0: never) have passed since
  // the run began or since the last interrupt, the layout calls interrupt with its question
  // ("Still want to continue?"); false ends the run (the command answers false at once for
  // "Stop after First Interrupt" or a macro run without the Draw window).
  double interruptPeriod = -1;
  std::function<bool(const std::string& question)> interrupt;
  // At most every refreshPeriod seconds between chunks of work: the window may repaint
  // and take the user's stop; false ends the run as an interrupt answered No does.
  double refreshPeriod = 0.1;
  std::function<bool(const LayoutCoords& c)> refresh;
  // Layout by groups: group t of g is being laid out (the caption "Cluster: t/g").
  std::function<void(int32_t t, int32_t g)> group;
  // Layout by components, after an interrupt ended a component: "Go on and optimize next
  // Component?" — true goes on with the next component.
  std::function<bool()> nextGroup;
};

// How a run ended.
struct LayoutOutcome {
  bool ran = false;            // false: refused, coordinates untouched (see message)
  bool interrupted = false;    // an interrupt or refresh ended it early
  int64_t iterations = 0;      // iterations made (over all groups)
  std::string message;         // why it was refused
};

// ---------------------------------------------------------------- Kamada-Kawai

struct FixedVertex {
  int32_t v = 0;
  double x = 0.0;
  double y = 0.0;
};

struct KamadaKawaiParams {
  LineValues lineValues = LineValues::Forget;
  StartPositions start = StartPositions::Random;
  bool givenZ = false;  // z keeps its values
  // The view box when the layout starts: the scale of the rest lengths is its width (x)
  // and height (y) divided by the largest graph distance.
  LayoutView view;
  // Vertices placed at the given positions and never moved (vertex numbers outside 1..n
  // are skipped).
  std::vector<FixedVertex> fixed;
  // The "G" and "F" kinds: a partition of the network's size ([1..n]) whose class-0
  // vertices get starting positions and whose vertices of a class above 0 are fixed.
  const std::vector<int32_t>* selection = nullptr;
  // The list kind ends with NormalizeLayoutSquare; with a selection the caller places
  // the result (FitSelectionIntoView for "G").
  // When given, only these vertices are laid out, as the network of the lines among them
  // (the selected group with its outside neighbours); the others keep their places.
  const std::vector<int32_t>* members = nullptr;
  int threads = 0;  // 0: every core
  // The draws of the starting positions (nullptr: a generator of seed 0).
  RandomGenerator* random = nullptr;
  LayoutCallbacks callbacks;
};

// The Kamada-Kawai layout of N in the plane: graph distances by breadth-first search over
// every line both ways, or by shortest paths over the summed line values; springs of
// rest length L d and strength 1 / d^2 between every pair; the free vertex with the
// largest energy gradient moves by up to five Newton steps until the gradient is below
// 0.0005, the same vertex is chosen five times in a row or 20 n^2 iterations are done.
// Refused (coordinates untouched) when the distance matrix of 8 n^2 bytes does not fit in
// the memory available, when no two vertices are joined (no distance above 0), or when a
// selection fixes every vertex. Costs O(n (n + m)) for the distances (O(n m log n) with
// values) and O(n) per iteration.
LayoutOutcome KamadaKawaiLayout(const net1& N, LayoutCoords& c, const KamadaKawaiParams& params);

// The distance matrix of the layout, row-major n x n (entry (a, b) at (a - 1) n + b - 1):
// hop counts, or shortest paths over the pair values (the sum of the values of the lines
// between a pair, each at least 0.1; its reciprocal for similarities); MissingValue for
// pairs no path joins, 0 on the diagonal. Exposed for tests.
std::vector<double> KamadaKawaiDistances(const net1& N, LineValues lineValues, int threads = 0);

// The per-group layout: components (the weak components, each laid out by itself and
// then tiled side by side) or clusters (the classes of a partition, each laid out by itself
// and shrunk into a box about the centre its vertices had before).
struct KamadaKawaiGroupParams {
  LineValues lineValues = LineValues::Forget;
  StartPositions start = StartPositions::Random;
  bool givenZ = false;
  LayoutView view;
  // Clusters mode: the partition ([1..n]); nullptr for components mode.
  const std::vector<int32_t>* clusters = nullptr;
  int threads = 0;
  // The draws of the starting positions (nullptr: a generator of seed 0).
  RandomGenerator* random = nullptr;
  LayoutCallbacks callbacks;
};
LayoutOutcome KamadaKawaiByGroups(const net1& N, LayoutCoords& c,
                                  const KamadaKawaiGroupParams& params);

// ---------------------------------------------------------------- Fruchterman-Reingold

struct FruchtermanReingoldParams {
  bool threeD = false;
  LineValues lineValues = LineValues::Forget;
  StartPositions start = StartPositions::Random;
  bool givenZ = false;
  double factor = 1.0;      // FruchtFaktor: the ideal distance is sqrt(1/n) |factor| 0.62
  int32_t iterations = 1000;
  int threads = 0;
  // The draws of the starting positions (nullptr: a generator of seed 0).
  RandomGenerator* random = nullptr;
  LayoutCallbacks callbacks;
};

// The Fruchterman-Reingold layout of N: every pair of vertices repels with k^2/d, every
// line pulls its ends with d^3/(k w^2); each vertex moves by at most half the temperature
// (a fifth of that after iteration 30), the temperature falling linearly; the run stops
// after the iterations or when no vertex moved more than 0.001 (or the layout swings
// between two states). In 2D z takes part in the distances but never moves. Ends with
// NormalizeLayout. Costs O(n^2 + m) per iteration.
LayoutOutcome FruchtermanReingoldLayout(const net1& N, LayoutCoords& c,
                                        const FruchtermanReingoldParams& params);

// ---------------------------------------------------------------- tiling

// Arranges the weak components in a grid of cells (largest first, ceil(sqrt(k)) per row),
// each keeping the shape of its layout in a cell whose side grows with the square root of
// its size, then NormalizeLayoutInner; passes times.
void TileComponents(const net1& N, LayoutCoords& c, int32_t passes);

// True when an n x n matrix of doubles fits in the memory available now.
bool SquareMatrixFits(int64_t n);

// Below this many vertices the Kamada-Kawai passes over the vertices run on one thread
// (the coordinates are the same either way; tests lower it to run small layouts on many
// threads).
inline int64_t LayoutParallelMinimum = 20000;

// The Kamada-Kawai sums over the vertices are added per chunk of this many vertices, the
// chunks shared among the threads and their sums added in chunk order (the coordinates are
// the same on any number of threads; tests lower it to cut small layouts into several
// chunks).
inline int64_t LayoutSumChunk = 1024;

}  // namespace omrex
