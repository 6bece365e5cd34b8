// The community detection and quality commands as the menu, replay and Repeat Last
// Command run them (communities.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Network > Create Partition > Communities (and Network > Signed Network > Create
// Partition > Louvain method): a new current partition of the current network's
// communities with its label, report and MODULARITY / MODULARITYML / VOSSINGLE / VOSML log
// line; ReportedConstants[1] := the best quality. The signed formulas of the Louvain
// method apply when some line is negative. False (no object made) without a network with
// lines, on a network without a defined quality (a warning), or with parameters out of
// range.
struct CommunityRun {
  int32_t maxLevels = 20;
  int32_t maxRepetitions = 50;
  int32_t restarts = 1;
  int32_t maxIterations = 20;  // multi-level
  double resolution = 1.0;
  double alpha = 0.5;          // Louvain
};
bool LouvainCommunities(const CommunityRun& run);
bool LouvainMultiLevelCommunities(const CommunityRun& run);
bool VOSClustering(const CommunityRun& run);
bool VOSClusteringMultiLevel(const CommunityRun& run);

// The Info commands on the current network and partition: the report, the INFOMODULARITY
// / INFOVOSQUALITY log line, ReportedConstants[1] := the quality; the number of clusters,
// or -1 (nothing reported) when the network and partition do not fit or the quality is
// not defined (a warning).
int32_t InfoModularity(double resolution, double alpha);
int32_t InfoVOSQuality(double resolution);

std::span<const CommandRecord> CommunityCommands();

}  // namespace omrex
