// The main path and critical path commands as the menu, replay and Repeat Last Command
// run them (main_paths.h has the algorithms).
#pragma once

#include <span>
#include <string>

#include "analysis/main_paths.h"
#include "model/replay/command_record.h"

namespace omrex {

// Critical Path Method - CPM (cpmMode) and Global Search > Standard (not cpmMode) on
// CurrentNetwork. Full method (not criticalOnly): copies with the total and the free delays,
// the path network, the partition of its vertices and the times (vectors with values,
// partitions without). Critical path only: the path network and the partition. The
// standard main path with mark makes the network a two-relation network (relation 2: the
// path). False, making and changing nothing, when the network is not acyclic.
struct CriticalPathParams {
  bool useValues = true;
  bool criticalOnly = false;
  bool mark = false;
  bool cpmMode = true;
};
bool CriticalPathMethod(const CriticalPathParams& p);

// Local Search > Forward / Backward: false when not acyclic.
bool LocalMainPath(bool forward, bool mark, double tolerance);
// Local Search > Through Vertices in Cluster (CurrentCluster): false when not acyclic or
// without a cluster.
bool LocalMainPathThroughCluster(bool mark, double tolerance);
// Key-Route searches with the bracketed rank list: the result code.
KeyRouteCheck KeyRouteLocalMainPath(const std::string& ranks, bool mark, double tolerance);
KeyRouteCheck KeyRouteGlobalMainPath(const std::string& ranks, bool mark);
// Global Search > Through Vertices in Cluster: false when not acyclic or without a cluster.
bool GlobalMainPathThroughCluster(bool mark);

std::span<const CommandRecord> MainPathCommands();

}  // namespace omrex
