// The degree commands as the menu, replay and Repeat Last Command run them (degrees.h
// has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Degree of the current network in mode as a new current vector, with the centralization
// in the report and in ReportedConstants[1] (-999999999 when not computed); DEGV log line.
bool DegreeVector(uint8_t mode);
// The same counts as a new current partition; DEGC log line.
bool DegreePartition(uint8_t mode);
// For every class number listed in the current cluster (first to last) a new vector of
// the lines at each vertex to neighbours of that class in the current partition, by
// direction; one DEGCOL log line naming the last vector. Refused with the handler's
// message when the partition and the network differ in size.
bool NeighbourClusterCount(uint8_t direction);

std::span<const CommandRecord> DegreeCommands();

}  // namespace omrex
