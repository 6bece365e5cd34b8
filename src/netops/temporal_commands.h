// The commands on temporal networks (temporal.h has the algorithms): each works on the
// current objects, reports, labels and logs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/replay_record.h"
#include "model/text/text_routines.h"

namespace omrex {

// "N k RDTIM "file" (n)" and "N k WTIM "file" (n)".
struct TimeFileLog {
  static constexpr std::string_view kReadKeyword = "RDTIM";
  static constexpr std::string_view kWriteKeyword = "WTIM";
  std::string keyword;
  int32_t network = 0;
  std::string file;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &TimeFileLog::network, &TimeFileLog::keyword),
                fields::File(&TimeFileLog::file), fields::Dim(&TimeFileLog::dimension));
  OMREX_LOG_FIELDS(TimeFileLog);
  static std::vector<TimeFileLog> Samples() {
    return {{std::string(kReadKeyword), 1, "a.tim", 4},
            {std::string(kReadKeyword), 2, "?", 9},
            {std::string(kWriteKeyword), 3, "/tmp/a b/c-d.tim", 12}};
  }
};

// True when every vertex description and line label of the current network holds "[" and
// "]"; otherwise warns about the first one that does not (false without a network, silently).
bool CheckTimeRecords();

// Operations > Add Time Intervals determined by Partitions: every description of the
// current network gets " [C1(v)-C2(v)]", every line label " [1-*]"; in place, ADDTIMEINT.
// False (nothing changed) when the dimensions differ.
bool AddTimeIntervalsByPartitions(kazclu second);

// Generate in Time: networks of the current network at time points first, first + step, ...
// up to last (downwards when first > last), or one network of the interval first..last;
// with a partition and a vector of the same vertices carried along.
struct NetworksInTimeParams {
  bool withPartition = false;
  bool withVector = false;
  bool onlyDifferent = false;
  bool interval = false;
  int32_t first = 1;
  int32_t last = 1;
  int32_t step = 1;
};
bool GenerateNetworksInTime(const NetworksInTimeParams& p);
bool AskGenerateNetworksInTime(NetworksInTimeParams p);

// Network > Temporal Network > Info: per time point the active vertices, arcs and edges;
// rows with fewer than minimum vertices are left out; minimum < 0 asks the parameters.
bool InfoTemporalNetwork(int32_t minimum);

std::span<const CommandRecord> TemporalCommands();

}  // namespace omrex
