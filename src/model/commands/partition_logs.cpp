// The log lines of the partition commands: Format writes them, Parse reads the tokens after
// the keyword back as replay always has.
#include "model/replay/log_fields.h"
#include "model/commands/partition_logs.h"
#include "model/replay/replay_frame.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"

namespace omrex {
namespace {

std::string Dim(int32_t n) { return " (" + IntStr(n) + ")"; }
// The leading blank keeps each appended number a token of its own.
std::string Number(int32_t x) { return " " + IntStr(x); }

}  // namespace

// ---------------------------------------------------------------- files and editing

std::string PartitionPutLog::Format() const { return FormatLogFields(*this, kFields); }

// Vertex and value are taken in the order they stand in the line. A vertex that is no integer ends
// the reading at once, so on false out may be only partly filled.
bool PartitionPutLog::Parse(MacroLine& line, PartitionPutLog& out) {
  out.partition = line.RecordedNumber();
  return TryValInt(line.Field(), out.vertex) && TryValInt(line.Field(), out.value);
}

// The second sample stands for "C 4 PUT 100 12"; the first has a negative value, which must keep
// its sign.
std::vector<PartitionPutLog> PartitionPutLog::Samples() { return {{1, 2, -7}, {4, 100, 12}}; }

// ---------------------------------------------------------------- one partition

std::vector<BinarizeLog> BinarizeLog::Samples() {
  // The lists cover a plain range, an open-ended one and "?".
  return {{2, 1, "[1-2]", 6}, {9, 4, "[1-3,6,10-*]", 250}, {3, 1, "[?]", 4}};
}

std::vector<FuseClustersLog> FuseClustersLog::Samples() {
  return {{2, 1, 9, "[1,3]", 6}, {5, 2, -4, "[2-*]", 30}};
}

std::vector<CanonicalLog> CanonicalLog::Samples() { return {{2, 1, true, 6}, {3, 2, false, 6}}; }

std::vector<FromObjectLog> FromObjectLog::Samples() {
  // Values follow the field order letter, keyword, result, source, dimension: the first is "C 2
  // CANDECR 1 (6)".
  return {{'C', "CANDECR", 2, 1, 6}, {'C', "ORBITS", 1, 3, 6}, {'C', "HIEPAR", 4, 2, 120}};
}

std::vector<PermutationBlocksLog> PermutationBlocksLog::Samples() {
  return {{1, 1, 4, 6}, {8, 2, 1, 1}};
}

std::vector<ExpandIdsLog> ExpandIdsLog::Samples() {
  return {{1, 1, "8", 8}, {2, 3, "?", 5}, {3, 1, "N", 12}};
}

// ---------------------------------------------------------------- partitions of a size

std::string ConstantPartitionLog::Format() const {
  // NULLC carries no value, so value is not written: {true, 3, 0, "12"} gives "C 3 NULLC (12)",
  // while {false, 2, -3, "N"} gives "C 2 CONSTANTC -3 (N)".
  if (null) return LogLineStart('C', result, kNullKeyword) + " (" + dimension + ")";
  return LogLineStart('C', result, kKeyword) + Number(value) + " (" + dimension + ")";
}

bool ConstantPartitionLog::Parse(MacroLine& line, ConstantPartitionLog& out) {
  // The keyword has to be examined first: on a NULLC line, reading a value would take the
  // dimension's token.
  out.null = line.Keyword() == kNullKeyword;
  out.result = line.RecordedNumber();
  out.value = out.null ? 0 : line.Int();
  // Kept as text, because N, C or V may stand here instead of a number.
  out.dimension = line.TokenKeepMinus();
  return true;
}

std::vector<ConstantPartitionLog> ConstantPartitionLog::Samples() {
  return {{false, 1, 4, "6"}, {false, 2, -3, "N"}, {true, 3, 0, "12"}, {true, 1, 0, "V"}};
}

std::vector<IdentityPartitionLog> IdentityPartitionLog::Samples() { return {{1, "5"}, {4, "C"}}; }

std::vector<RandomPartitionLog> RandomPartitionLog::Samples() { return {{1, 3, 9}, {5, 2, 100}}; }

// The size is computed from the parts: the first sample gives "C 1 RANDOMC2M 4 5 2 3 (9)".
std::string RandomTwoModeLog::Format() const {
  return LogLineStart('C', result, kKeyword) + Number(rows) + Number(columns) +
         Number(rowClasses) + Number(columnClasses) + Dim(rows + columns);
}

// The recorded size is not compared with rows + columns, so a differing one has no effect on out.
bool RandomTwoModeLog::Parse(MacroLine& line, RandomTwoModeLog& out) {
  out.result = line.RecordedNumber();
  out.rows = line.Int();
  out.columns = line.Int();
  out.rowClasses = line.Int();
  out.columnClasses = line.Int();
  line.Int();  // the size, rows + columns: read only to refuse what is no number
  return true;
}

std::vector<RandomTwoModeLog> RandomTwoModeLog::Samples() {
  return {{1, 4, 5, 2, 3}, {3, 50, 50, 2, 2}};
}

// ---------------------------------------------------------------- two and three objects

std::vector<TwoObjectLog> TwoObjectLog::Samples() {
  return {{'C', "ADDP", 3, 1, 2, 6},
          {'C', "FUNCCOMPPERMPART", 2, 1, 1, 6},
          {'P', "FUNCCOMPPERMPERM", 3, 1, 2, 6}};
}

std::vector<PairAndClusterLog> PairAndClusterLog::Samples() {
  // The -2 checks that the cluster number keeps its sign.
  return {{"COVERWITHP", 3, 1, 2, 5, 6}, {"EXPP", 3, 1, 2, -2, 6}, {"COVERWITHP", 4, 2, 3, 0, 6}};
}

std::vector<ExtractLog> ExtractLog::Samples() {
  return {{3, 1, 2, "[1-2]", 4}, {4, 2, 1, "[0,3-*]", 0}};
}

std::vector<MergeLog> MergeLog::Samples() { return {{4, 1, 2, 3, 6}}; }

std::vector<InsertLog> InsertLog::Samples() { return {{4, 2, 3, 1, "[1]", 6}}; }

// ---------------------------------------------------------------- Info

std::string InfoPartitionLog::Format() const {
  // The partition stands both before the keyword and as its first argument. The first sample gives
  // "C 1 INFOCLU1 1 1 2 1 0 (6)"; the second, without a network, "C 3 INFOCLU2 3 -3 2 1 (3)".
  const std::string c = IntStr(partition);
  return LogLineStart('C', partition, kKeyword) +
         (withNetwork ? "1 " + c + Number(network) : "2 " + c) + Number(k) + Number(start) +
         Number(minFrequency) + Dim(dimension);
}

bool InfoPartitionLog::Parse(MacroLine& line, InfoPartitionLog& out) {
  const std::string& keyword = line.Keyword();
  out.partition = line.Int();
  // INFOCLU has seven letters, so index 7 is the digit after it. Without a 1 there, no network
  // number is read, and the next token is k.
  out.withNetwork = keyword.size() > 7 && keyword[7] == '1';
  out.network = out.withNetwork ? line.Int() : 0;
  out.k = line.FieldInt();
  out.start = line.FieldInt();
  out.minFrequency = line.FieldInt();
  out.dimension = line.Int();
  return true;
}

std::vector<InfoPartitionLog> InfoPartitionLog::Samples() {
  return {{1, true, 1, 2, 1, 0, 6}, {3, false, 0, -3, 2, 1, 3}, {2, false, 0, 0, 1, 5, 100}};
}

// The enumerator's number becomes the last character of the keyword, so renumbering
// PartitionComparison would change the meaning of existing logs. The first sample gives "C 1
// INFO2CLU1 1 2 (6)".
std::string PartitionsInfoLog::Format() const {
  const std::string a = IntStr(first);
  return LogLineStart('C', first, kKeyword) + IntStr(static_cast<int>(comparison)) + " " + a +
         Number(second) + Dim(dimension);
}

bool PartitionsInfoLog::Parse(MacroLine& line, PartitionsInfoLog& out) {
  const std::string& keyword = line.Keyword();
  // INFO2CLU has eight letters, so index 8 is the comparison's digit; the size test covers a
  // keyword that ends without one.
  out.comparison = keyword.size() > 8 && keyword[8] == '1' ? PartitionComparison::Crosstab
                                                           : PartitionComparison::Rank;
  // Reads the copy of the first partition's number that follows the keyword.
  out.first = line.Int();
  out.second = line.Int();
  out.dimension = line.Int();
  return true;
}

std::vector<PartitionsInfoLog> PartitionsInfoLog::Samples() {
  return {{PartitionComparison::Crosstab, 1, 2, 6}, {PartitionComparison::Rank, 2, 1, 6}};
}

}  // namespace omrex
