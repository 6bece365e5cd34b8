// The log line "C c KEY N (n)" of a partition made from a network alone, for the commands
// whose keyword is a constant of the struct.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/replay/replay_record.h"
#include "model/text/text_routines.h"

namespace omrex {

template <const std::string_view& Keyword>
struct NetworkPartitionLog {
  static constexpr std::string_view kKeyword = Keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(fields::Start('C', &NetworkPartitionLog::result),
                                            fields::Int(&NetworkPartitionLog::network),
                                            fields::Dim(&NetworkPartitionLog::dimension));
  OMREX_LOG_FIELDS(NetworkPartitionLog);
  static std::vector<NetworkPartitionLog> Samples() { return {{2, 1, 6}, {5, 3, 100}}; }
  static constexpr LogObject<NetworkPartitionLog> kObjects[] = {{'N', &NetworkPartitionLog::network}};
};

}  // namespace omrex
