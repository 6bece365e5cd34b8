// The network lines of the session log that the network reader and writer, the disposal of
// networks, the renaming of a network and the project files write, as command records:
// they are replayed only (their menu items stay in the File menu and the selectors). The
// lines of reading and writing are the object files' (model/files/object_file_logs.h).
//
// Each line's arguments are one struct below: the writer of the line formats it with
// Format, replay reads it back with Parse (the tokens after the keyword). The network file
// is read as the commands read it by ReadNetworkFile (model/commands/object_reads.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_record.h"
#include "model/files/network_reader.h"
#include "model/files/object_file_logs.h"

namespace omrex {

class MacroLine;

// The records of the network file lines.
std::span<const CommandRecord> NetworkFileCommands();

// "N 9999 RDOMX "file"" and "N 9999 WROMX "file"": a project file read or written.
struct ProjectFileLog {
  static constexpr std::string_view kReadKeyword = "RDOMX";
  static constexpr std::string_view kWriteKeyword = "WROMX";
  std::string keyword;
  std::string file;

  OMREX_LOG_ARGS(ProjectFileLog);
};

// "N n WARN m": replay asks whether to stop when network n has more than m vertices.
struct NetworkWarnLog {
  static constexpr std::string_view kKeyword = "WARN";
  int32_t network = 0;
  int32_t limit = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &NetworkWarnLog::network), fields::Int(&NetworkWarnLog::limit));
  OMREX_LOG_FIELDS(NetworkWarnLog);
  static std::vector<NetworkWarnLog> Samples();
  static constexpr LogObject<NetworkWarnLog> kObjects[] = {{'N', &NetworkWarnLog::network}};
};

// "N r 2MODE n c": the first-mode size of network n from partition c (the run of class 0
// from vertex 1 on).
struct TwoModeLog {
  static constexpr std::string_view kKeyword = "2MODE";
  int32_t recorded = 0;
  int32_t network = 0;
  int32_t partition = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &TwoModeLog::recorded), fields::Int(&TwoModeLog::network),
                fields::Int(&TwoModeLog::partition));
  OMREX_LOG_FIELDS(TwoModeLog);
  static std::vector<TwoModeLog> Samples();
  static constexpr LogObject<TwoModeLog> kObjects[] = {
      {'N', &TwoModeLog::network}, {'C', &TwoModeLog::partition}};
};

}  // namespace omrex
