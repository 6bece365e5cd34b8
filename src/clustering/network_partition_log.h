// The log line "C c KEY N (n)" of a partition made from a network alone, for the commands
// whose keyword is a constant of the struct.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/replay_record.h"
#include "model/text/text_routines.h"

namespace omrex {

template <const std::string_view& Keyword>
struct NetworkPartitionLog {
  static constexpr std::string_view kKeyword = Keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  std::string Format() const {
    return LogLineStart('C', result, kKeyword) + " " + IntStr(network) + " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, NetworkPartitionLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<NetworkPartitionLog> Samples() { return {{2, 1, 6}, {5, 3, 100}}; }
  bool operator==(const NetworkPartitionLog&) const = default;
  static constexpr LogObject<NetworkPartitionLog> kObjects[] = {{'N', &NetworkPartitionLog::network}};
};

}  // namespace omrex
