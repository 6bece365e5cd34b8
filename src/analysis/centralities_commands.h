// The centrality commands as the menu, replay and Repeat Last Command run them
// (centralities.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/replay_record.h"

namespace omrex {

// The log line of a measure made from a network, with its integer parameters in brackets
// when it has any: "<letter> <result> <keyword> <network>[ [a,b,...]] (<n>)".
struct MeasureLog {
  char letter = 'V';
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  std::vector<int32_t> args;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Head(&MeasureLog::letter, &MeasureLog::result, &MeasureLog::keyword),
      fields::Int(&MeasureLog::network),
      fields::IntsAndDim(&MeasureLog::args, &MeasureLog::dimension, true));
  OMREX_LOG_FIELDS(MeasureLog);
  static std::vector<MeasureLog> Samples();
  // The parameter k (0 when the line has fewer).
  int32_t Arg(size_t k) const { return k < args.size() ? args[k] : 0; }
  static constexpr LogObject<MeasureLog> kObjects[] = {{'N', &MeasureLog::network}};
};

// Betweenness of the current network: a new current vector, divided by (n - 1)(n - 2) when
// n > 2, the betweenness centralization in the report and in ReportedConstants[1]
// (-MissingValue otherwise); BETWEEN log line.
bool BetweennessCentrality();
// Closeness in direction 0 (Input), 1 (Output) or 2 (All): a new current vector
// r(r + 1) / (n·sum of distances); the centralization of a connected network with at least
// three vertices, otherwise the report says why there is none; CLOSE log line.
bool ClosenessCentrality(uint8_t direction);
// Proximity prestige in direction 0, 1 or 2 within maxDistance (0: no limit): a new current
// partition of domain sizes, then vectors of normalised domain sizes, average distances and
// proximity prestige (current); INFLDOM log line. A network of fewer than two vertices is
// refused (nothing is made).
bool ProximityPrestige(uint8_t direction, int32_t maxDistance);
// Laplacian centrality of the current network in the direction (0 in, 1 out, else all): a
// new current vector; LAPLACE log line.
bool LaplacianCentrality(uint8_t direction);

// The records of these commands.
std::span<const CommandRecord> CentralityCommands();
}  // namespace omrex
