// The lines of the session log that the object files write: a network, partition,
// permutation, vector, cluster or hierarchy read or written, and an object disposed (as a
// failed read disposes what it had made). The commands that replay them are the object
// kinds' (network_file_commands.h, object_commands.h, vector_commands.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/object_lists.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_record.h"

namespace omrex {

class MacroLine;

// "X n KEY "file" (n)": RDP, WP, WDEFLPQVL, RDS, WS, RDH and WH, the file name as logged
// ("?" while a macro is recorded).
struct ObjectFileLog {
  // The VertexID labels written as a network.
  static constexpr std::string_view kVertexIdLabelsKeyword = "WDEFLPQVL";
  char letter = 'P';
  std::string keyword;
  int32_t object = 0;
  std::string file;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Head(&ObjectFileLog::letter, &ObjectFileLog::object, &ObjectFileLog::keyword),
      fields::File(&ObjectFileLog::file), fields::Dim(&ObjectFileLog::dimension));
  OMREX_LOG_FIELDS(ObjectFileLog);
  static std::vector<ObjectFileLog> Samples();
};
// The file name a line of a read or write logs: "?" while a macro is recorded, so that the
// macro asks.
std::string LogFileName(const std::string& name);

// "X n DP  (n)", DS, DH, or DP1, DS1, DH1 when the number was given back.
struct ObjectDisposeLog {
  char letter = 'P';
  std::string keyword;
  int32_t object = 0;
  int32_t dimension = 0;

  bool GiveBack() const { return !keyword.empty() && keyword.back() == '1'; }
  // Written out: a cluster's line has one blank before its size, the others two, which a
  // field list does not say.
  OMREX_LOG_ARGS(ObjectDisposeLog);
};

// "N n RDN "file" (dim)": the file name as read ("?" while a macro is recorded).
struct NetworkReadLog {
  int32_t network = 0;
  std::string file;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &NetworkReadLog::network, kNetworkKeywords.read),
                fields::File(&NetworkReadLog::file), fields::Dim(&NetworkReadLog::dimension));
  OMREX_LOG_FIELDS(NetworkReadLog);
  static std::vector<NetworkReadLog> Samples();
};

// "N n WN "file" code (dim)": code is the NetworkSaveFormat written; a line may hold a
// code of no format, which replay refuses.
struct NetworkWriteLog {
  int32_t network = 0;
  std::string file;
  int32_t code = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &NetworkWriteLog::network, kNetworkKeywords.write),
                fields::File(&NetworkWriteLog::file), fields::Int(&NetworkWriteLog::code),
                fields::Dim(&NetworkWriteLog::dimension));
  OMREX_LOG_FIELDS(NetworkWriteLog);
  static std::vector<NetworkWriteLog> Samples();
  static constexpr LogObject<NetworkWriteLog> kObjects[] = {{'N', &NetworkWriteLog::network}};
};

// "V v WV "file" rows (n)": rows 0 writes the vector alone, rows > 0 the vectors of the
// current cluster side by side.
struct VectorWriteLog {
  int32_t vector = 0;
  std::string file;
  int32_t rows = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &VectorWriteLog::vector, kVectorKeywords.write),
                fields::File(&VectorWriteLog::file), fields::Int(&VectorWriteLog::rows),
                fields::Dim(&VectorWriteLog::dimension));
  OMREX_LOG_FIELDS(VectorWriteLog);
  static std::vector<VectorWriteLog> Samples();
  static constexpr LogObject<VectorWriteLog> kObjects[] = {{'V', &VectorWriteLog::vector}};
};

}  // namespace omrex
