// The Kinemage export of the Draw window's layout (".kin"): display lists of points (balls,
// spheres or labels) and lines (vectors for edges, arrows for arcs) in groups that a
// kinemage viewer animates through: one kinemage of the current network, one per step of
// the Previous/Next series, or one group per relation number. With a partition drawn the
// points take its class colours and a second partition cuts the kinemage into groups of
// neighbouring clusters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "draw/scene.h"
#include "export/export3d.h"
#include "model/core/records.h"

namespace omrex {

struct KinemageParams {
  std::string fileName;
  int32_t listType = 1;   // 1 spheres, 2 labels, any other balls
  bool withPartition = false;
  int32_t kinemageMode = 0;  // 0 current network, 2 relations, any other the series
  bool drawEdges = true, drawArcs = true;
  const clu1* colorPartition = nullptr;  // colours the points
  const clu1* classPartition = nullptr;  // its classes form the groups
  int32_t neighbourClusters = 1;         // classes per group; the sign orders the groups
  uint8_t markMode = 1;
  double resizeFactor = 1.0;
  bool withVector = false;
};

// The most groups of neighbour clusters, and the most points and line ends they may hold in
// all, that one kinemage is written with; the command refuses a larger one before it is
// written.
inline constexpr int64_t kKinemageMaxGroups = 100000;
inline constexpr int64_t kKinemageMaxItems = 20000000;

// The neighbour-cluster groups of a kinemage: their number and the points and line ends
// they hold.
struct KinemageGroups {
  int32_t n = 0;                 // |neighbourClusters|
  int64_t first = 0, count = 0;  // group values first .. first + count - 1
  int64_t items = 0;
};

// Writes kinemages of the scenes it is given into one file: Begin once, then for each
// kinemage Take its scene and write it with Network (or Relations for mode 2). The writer
// reads the parameters it was made with as they are at each call, so the caller may move
// their partitions on between the kinemages of a series.
class KinemageWriter {
 public:
  // arrowSize: the export defaults' arrow size.
  KinemageWriter(const KinemageParams& params, double arrowSize);
  ~KinemageWriter();
  KinemageWriter(const KinemageWriter&) = delete;
  KinemageWriter& operator=(const KinemageWriter&) = delete;

  // Takes the scene of the next kinemage (partitions of another dimension must be null in
  // the parameters): the lines it draws and, with a class partition, its groups of
  // neighbour clusters, which the caller checks against the limits before writing.
  const KinemageGroups& Take(const DrawScene& scene);
  // The file's text block: its name, the first network's name and the program.
  void Begin(ExportFile& f, std::string_view firstNetwork);
  // Kinemage k of the scene taken: the complete network, then the class groups.
  void Network(int32_t k);
  // The kinemage of the relations: the complete network, then one group per relation.
  void Relations();

 private:
  struct Pass;
  std::unique_ptr<Pass> pass_;
  KinemageGroups groups_;
};

}  // namespace omrex
