// The dissimilarity commands of Operations > Network + Cluster > Dissimilarity*.
#pragma once

#include <cstdint>
#include <span>

#include "clustering/dissimilarities.h"
#include "model/replay/command_record.h"

namespace omrex {

struct ClusterDissimilarityRun {
  NeighbourDissimilarity params;
  bool undirected = false;    // each pair once, as an edge; the matrix an upper triangle
  bool reportMatrix = false;  // the matrix in the report
};

// A new current network on the distinct members of the current cluster (numbered in
// increasing vertex order) whose lines carry the dissimilarities above 0.0001 of the
// members in the current network; report and DISS log line. False (nothing made, a
// warning) when a member lies outside the network. Quadratic in the cluster's size.
bool ClusterDissimilarities(const ClusterDissimilarityRun& run);
// Every line of the current network (or of a copy, made current) gets the dissimilarity
// of its ends; DISSIMLINE log line.
bool NetworkDissimilarities(const NeighbourDissimilarity& params, bool newNetwork);
// The vector measure 7..10 over the vectors whose numbers the current cluster lists, on
// every line of the current network or of its copy; DISSVEC log line. False (a warning)
// when no vector is chosen or one has another dimension than the network.
bool VectorDissimilarities(int32_t measure, bool newNetwork);

std::span<const CommandRecord> DissimilarityCommands();

}  // namespace omrex
