#include "ui/tools_logs.h"

#include <algorithm>
#include <initializer_list>

#include "model/replay/replay_frame.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The names after the one blank that follows the previous token: at most 200 characters,
// blanks inside and at the end kept.
std::string NamesAfterBlank(MacroLine& line) {
  std::string rest = line.RawRest(201);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  return CodePointPrefix(rest, 200);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The next file field as one of the values its menu offers; any other text refuses the line.
int32_t OfferedField(MacroLine& line, std::initializer_list<int32_t> offered) {
  const int32_t value = line.IntOf(line.FileField());
  if (std::find(offered.begin(), offered.end(), value) == offered.end()) line.RefuseUnfitValue();
  return value;
}

// A delimiter code or a byte-order mark's flag: any integer, as the writers read them (a
// code below 10 a UTF-8 file, its last digit the delimiter; the mark when the flag is 1).
int32_t CodeOrMarkField(MacroLine& line) { return line.IntOf(line.FileField()); }

}  // namespace

std::string WriterLog::Format() const { return LogLineStart('N', 1, kKeyword) + " " + program; }
bool WriterLog::Parse(MacroLine& line, WriterLog& out) {
  out.program = NamesAfterBlank(line);
  return true;
}
std::vector<WriterLog> WriterLog::Samples() {
  return {{"/usr/bin/R"}, {"/opt/my R/bin/R  \"x\""}};
}

std::string SpssNetworkLog::Format() const {
  return LogLineStart('N', 1, kKeyword) + " " + IntStr(network) + " " + program;
}
bool SpssNetworkLog::Parse(MacroLine& line, SpssNetworkLog& out) {
  out.network = line.Int();
  out.program = NamesAfterBlank(line);
  return true;
}
std::vector<SpssNetworkLog> SpssNetworkLog::Samples() {
  return {{1, "/usr/bin/pspp"}, {12, "/opt/stats dir/run \"syntax\""}};
}

std::string SpssDataLog::Format() const { return LogLineStart('V', 1, kKeyword) + " " + program; }
bool SpssDataLog::Parse(MacroLine& line, SpssDataLog& out) {
  out.program = NamesAfterBlank(line);
  return true;
}
std::vector<SpssDataLog> SpssDataLog::Samples() {
  return {{"/usr/bin/pspp"}, {"/opt/stats dir/run x"}};
}

std::string TableNetworkLog::Format() const { return FormatLogFields(*this, kFields); }
bool TableNetworkLog::Parse(MacroLine& line, TableNetworkLog& out) {
  out.network = line.RecordedNumber();
  out.file = line.FileName();
  out.code = CodeOrMarkField(line);
  out.bom = CodeOrMarkField(line);
  out.dimension = line.Int();
  return true;
}
std::vector<TableNetworkLog> TableNetworkLog::Samples() {
  return {{1, "/tmp/a b/net.txt", 11, 0, 34}, {3, "excel1.txt", 2, 1, 6}};
}

std::string TableObjectsLog::Format() const {
  return LogLineStart(letter, object, kKeyword) + " " + Quoted(file) + " " +
         IntStr(selection) + " " + IntStr(kind) + " " + IntStr(style) + " " + IntStr(code) +
         " " + IntStr(bom);
}
bool TableObjectsLog::Parse(MacroLine& line, TableObjectsLog& out) {
  out.letter = line.Letter().empty() ? 'C' : line.Letter()[0];
  out.object = line.RecordedNumber();
  out.file = line.FileName();
  // The current objects (0), those of the current cluster (1) or all (-1); partitions (1),
  // vectors (2) or both (0); short names (1) or titles (2).
  out.selection = OfferedField(line, {0, 1, -1});
  out.kind = OfferedField(line, {0, 1, 2});
  out.style = OfferedField(line, {1, 2});
  out.code = CodeOrMarkField(line);
  out.bom = CodeOrMarkField(line);
  return true;
}
std::vector<TableObjectsLog> TableObjectsLog::Samples() {
  return {{'C', 1, "/tmp/a b/parts.txt", 0, 1, 2, 11, 1},
          {'V', 4, "excel2.txt", -1, 0, 2, 3, 0}};
}

std::string ExcelLogLine(const std::string& program, const std::string& file) {
  return "EXCEL " + Quoted(program) + " " + Quoted(file);
}

}  // namespace omrex
