// The log lines of the Tools (their grammar, written once: the writers log with Format,
// replay reads with Parse).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/replay_record.h"

namespace omrex {

// "N 1 WRITER " + the R program's path.
struct WriterLog {
  static constexpr std::string_view kKeyword = "WRITER";
  std::string program;

  // Written out: the path runs to the end of the line with its blanks, after one blank, and
  // the line's number is always 1.
  OMREX_LOG_ARGS(WriterLog);
};

// "N 1 WRITESPSSNET " + network + " " + the SPSS program's path.
struct SpssNetworkLog {
  static constexpr std::string_view kKeyword = "WRITESPSSNET";
  int32_t network = 0;
  std::string program;

  // Written out as WriterLog.
  OMREX_LOG_ARGS(SpssNetworkLog);
  static constexpr LogObject<SpssNetworkLog> kObjects[] = {{'N', &SpssNetworkLog::network}};
};

// "V 1 WRITESPSSVECPAR " + the SPSS program's path.
struct SpssDataLog {
  static constexpr std::string_view kKeyword = "WRITESPSSVECPAR";
  std::string program;

  // Written out as WriterLog.
  OMREX_LOG_ARGS(SpssDataLog);
};

// "N k WTABNET "file" code bom (n)".
struct TableNetworkLog {
  static constexpr std::string_view kKeyword = "WTABNET";
  int32_t network = 0;
  std::string file;
  int32_t code = 0;
  int32_t bom = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &TableNetworkLog::network), fields::File(&TableNetworkLog::file),
                fields::Int(&TableNetworkLog::code), fields::Int(&TableNetworkLog::bom),
                fields::Dim(&TableNetworkLog::dimension));
  // Parse written out: the code and the mark are read as file fields, in which "?" is a word.
  // Any code runs (below 10 a UTF-8 file; its last digit the delimiter, one the Tools do not
  // offer the character of code 0); the mark is written when the flag is 1, and logged so.
  OMREX_LOG_ARGS(TableNetworkLog);
  static constexpr LogObject<TableNetworkLog> kObjects[] = {{'N', &TableNetworkLog::network}};
};

// "C k WTABCLUVEC "file" selection kind style code bom" (or "V k ..." without a current
// partition).
struct TableObjectsLog {
  static constexpr std::string_view kKeyword = "WTABCLUVEC";
  char letter = 'C';
  int32_t object = 0;
  std::string file;
  int32_t selection = 0;
  int32_t kind = 0;
  int32_t style = 0;
  int32_t code = 0;
  int32_t bom = 0;

  // Written out: the letter is C or V before a fixed keyword, a line without one reads as C,
  // and the numbers are read as file fields, in which "?" is a word; a selection, kind or
  // header style the Tools do not offer refuses the line, and the code and mark are read as
  // for WTABNET.
  OMREX_LOG_ARGS(TableObjectsLog);
};

// "EXCEL "program" "file"": a control line of the macro loop, which reads it itself.
std::string ExcelLogLine(const std::string& program, const std::string& file);

}  // namespace omrex
