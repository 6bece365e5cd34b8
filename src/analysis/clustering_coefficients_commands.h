// The commands of clustering coefficients (clustering_coefficients.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/clustering_coefficients.h"
#include "model/replay/command_record.h"

namespace omrex {

// Clustering Coefficients CC1 (second false) or CC2 of the current network: a partition of
// line counts, a vector of coefficients and a vector of coefficients scaled by the degree
// against the largest degree (current); for CC1 the Watts-Strogatz coefficient and the
// transitivity in the report and ReportedConstants[1..2]; CLUSTCOEFF or CLUSTC2 log line.
// A network with multiple lines is refused with a message (false, nothing made).
bool ClusteringCoefficients(bool second);

std::span<const CommandRecord> ClusteringCoefficientCommands();

}  // namespace omrex
