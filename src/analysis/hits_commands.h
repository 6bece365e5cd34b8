// The commands of hubs and authorities (hits.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/hits.h"
#include "model/replay/command_record.h"

namespace omrex {

// Hubs-Authorities of the current network: vectors of hub and authority weights (a weight
// not above 10^-decimals written as 0), the eigenvector centralization of a network whose
// lines are all edges of value 1 (ReportedConstants[1], -MissingValue otherwise), and a
// partition (current) of the top authorities (1), top hubs (3) or both (2); HUBSAUTH
// log line. Decimals outside 1..10 are refused with the dialog's message; so is a network
// whose weights all become 0 (nothing is made).
bool HubsAuthorities(int32_t hubs, int32_t authorities, int32_t decimals, int32_t loops);
// Important Vertices of the current 2-mode network: a vector of weights and a partition
// marking the top first-mode (1) and second-mode (2) vertices; IMPVERT log line. False with
// "Not a 2-Mode network!" for other networks.
bool ImportantVertices2Mode(int32_t first, int32_t second, int32_t decimals);

std::span<const CommandRecord> HitsCommands();

}  // namespace omrex
