// The log lines of the vector commands (vector_commands.h): the structs of their
// arguments, which the commands write with Format and replay reads with Parse (the tokens
// after the keyword).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/files/object_file_logs.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_record.h"

namespace omrex {

class MacroLine;

// A real for a log line: shown (the text in the command's own format) when it reads back to
// exactly x, otherwise the shortest text that does, so a replay computes with x itself.
std::string LogRealText(const std::string& shown, double x);

// ---------------------------------------------------------------- files and editing
// Reading, writing and disposal use the lines of the object files (ObjectFileLog,
// VectorWriteLog, ObjectDisposeLog: model/files/object_file_logs.h), names the shared
// ObjectNameLog (object_replay.h).

// "V v PUT row value": one value typed into the vector window (value as the window logs it).
struct VectorPutLog {
  int32_t vector = 0;
  int32_t row = 0;
  std::string value;

  // Written out: the value is written as the window shows it and read as a field, which no
  // field kind does.
  OMREX_LOG_ARGS(VectorPutLog);
};

// ---------------------------------------------------------------- one vector
// "V r KEY v (n)": result r made from vector v (the transforms without a constant and the
// scalars).
struct OneVectorLog {
  static constexpr std::string_view kMinKeyword = "MINSCALAR";
  static constexpr std::string_view kMaxKeyword = "MAXSCALAR";
  static constexpr std::string_view kCountKeyword = "NUMBERSCALAR";
  static constexpr std::string_view kSumKeyword = "SUMSCALAR";
  static constexpr std::string_view kMeanKeyword = "AVERAGESCALAR";
  static constexpr std::string_view kMedianKeyword = "MEDIANSCALAR";
  static constexpr std::string_view kDeviationKeyword = "STDEVSCALAR";
  static constexpr std::string_view kAbsKeyword = "ABS1VEC";
  static constexpr std::string_view kSqrtKeyword = "SQRT1VEC";
  static constexpr std::string_view kTruncateKeyword = "TRUNC1VEC";
  static constexpr std::string_view kExpKeyword = "EXP1VEC";
  static constexpr std::string_view kLnKeyword = "LN1VEC";
  static constexpr std::string_view kNormSumKeyword = "NORSUM1VEC";
  static constexpr std::string_view kNormMaxKeyword = "NORMAX1VEC";
  static constexpr std::string_view kStandardizeKeyword = "STAND1VEC";
  static constexpr std::string_view kInverseKeyword = "INV1VEC";
  static constexpr std::string_view kCumulativeKeyword = "CUMULVEC";
  std::string keyword;
  int32_t result = 0;
  int32_t vector = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('V', &OneVectorLog::result, &OneVectorLog::keyword),
                fields::Int(&OneVectorLog::vector), fields::Dim(&OneVectorLog::dimension));
  OMREX_LOG_FIELDS(OneVectorLog);
  static std::vector<OneVectorLog> Samples();
  static constexpr LogObject<OneVectorLog> kObjects[] = {{'V', &OneVectorLog::vector}};
};

// "V r MUL1VEC v by x (n)", "V r ADDCONSTVEC v x (n)", "V r POWER1VEC v to x (n)": a
// transform with a constant, written so that it reads back to x exactly. Parse takes the
// word as optional.
struct VectorConstantLog {
  static constexpr std::string_view kMultiplyKeyword = "MUL1VEC";
  static constexpr std::string_view kAddKeyword = "ADDCONSTVEC";
  static constexpr std::string_view kPowerKeyword = "POWER1VEC";
  std::string keyword;
  int32_t result = 0;
  int32_t vector = 0;
  double x = 0.0;
  int32_t dimension = 0;

  // Written out: the word before the constant, and the constant's own digits.
  OMREX_LOG_ARGS(VectorConstantLog);
  static constexpr LogObject<VectorConstantLog> kObjects[] = {{'V', &VectorConstantLog::vector}};
};

// "V r ITHSCALAR v i (1)".
struct VectorCellLog {
  static constexpr std::string_view kKeyword = "ITHSCALAR";
  int32_t result = 0;
  int32_t vector = 0;
  int32_t cell = 0;
  int32_t dimension = 1;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &VectorCellLog::result), fields::Int(&VectorCellLog::vector),
                fields::FieldInt(&VectorCellLog::cell), fields::Dim(&VectorCellLog::dimension));
  OMREX_LOG_FIELDS(VectorCellLog);
  static std::vector<VectorCellLog> Samples();
  static constexpr LogObject<VectorCellLog> kObjects[] = {{'V', &VectorCellLog::vector}};
};

// "V r CONSTANTVEC c (n)" and "V r IDVEC (n)" (the constant 1). The dimension is a token:
// a number, or N, C or V for the size of the current network, partition or vector.
struct ConstantVectorLog {
  static constexpr std::string_view kKeyword = "CONSTANTVEC";
  static constexpr std::string_view kIdentityKeyword = "IDVEC";
  bool identity = false;
  int32_t result = 0;
  double constant = 0.0;
  std::string dimension;

  // Written out: the constant has the digits its label shows, and the IDVEC line has none,
  // which reads as 1.
  OMREX_LOG_ARGS(ConstantVectorLog);
};

// "V r REORVECT v p (n)".
struct ReorderVectorLog {
  static constexpr std::string_view kKeyword = "REORVECT";
  int32_t result = 0;
  int32_t vector = 0;
  int32_t permutation = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('V', &ReorderVectorLog::result), fields::Int(&ReorderVectorLog::vector),
      fields::Int(&ReorderVectorLog::permutation), fields::Dim(&ReorderVectorLog::dimension));
  OMREX_LOG_FIELDS(ReorderVectorLog);
  static std::vector<ReorderVectorLog> Samples();
  static constexpr LogObject<ReorderVectorLog> kObjects[] = {
      {'V', &ReorderVectorLog::vector}, {'P', &ReorderVectorLog::permutation}};
};

// "V v INFOVEC1 v N  k start boundaries" when a network of the vector's dimension is
// current, else "V v INFOVEC2 v k start boundaries" (network 0); boundaries as answered
// (empty when no class table was made).
struct InfoVectorLog {
  static constexpr std::string_view kKeyword = "INFOVEC";  // and "1" or "2"
  int32_t vector = 0;
  int32_t network = 0;
  int32_t k = 0;
  int32_t start = 0;
  std::string boundaries;

  // Written out: the digit after the keyword says whether the network is there (then with
  // two blanks after it), and the vector is written twice.
  OMREX_LOG_ARGS(InfoVectorLog);
};

// "S r VECCLSLOWER v x (size)" or VECCLSHIGHER: a cluster of the vertices whose values lie
// below or above x (threshold as logged).
struct VectorClusterLog {
  static constexpr std::string_view kLowerKeyword = "VECCLSLOWER";
  static constexpr std::string_view kHigherKeyword = "VECCLSHIGHER";
  bool lower = true;
  int32_t result = 0;
  int32_t vector = 0;
  std::string threshold;
  int32_t size = 0;

  static constexpr auto kFields = LogFields(
      fields::StartEither('S', &VectorClusterLog::result, &VectorClusterLog::lower, kLowerKeyword,
                          kHigherKeyword),
      fields::Int(&VectorClusterLog::vector), fields::SignedWord(&VectorClusterLog::threshold),
      fields::Dim(&VectorClusterLog::size));
  OMREX_LOG_FIELDS(VectorClusterLog);
  static std::vector<VectorClusterLog> Samples();
  static constexpr LogObject<VectorClusterLog> kObjects[] = {{'V', &VectorClusterLog::vector}};
};

// ---------------------------------------------------------------- two vectors
// "V r KEY a b (n)": result r of the first vector a with the second b (arithmetic, fusion,
// regression, coordinate conversions; INFO2VEC names the first vector as its result).
struct VectorPairLog {
  static constexpr std::string_view kAddKeyword = "ADDV";
  static constexpr std::string_view kSubtractKeyword = "SUBV";
  static constexpr std::string_view kMultiplyKeyword = "MULV";
  static constexpr std::string_view kDivideKeyword = "DIVV";
  static constexpr std::string_view kMinKeyword = "MINV";
  static constexpr std::string_view kMaxKeyword = "MAXV";
  static constexpr std::string_view kFuseKeyword = "FUSEV";
  static constexpr std::string_view kRegressionKeyword = "LINREG";
  static constexpr std::string_view kCartesianKeyword = "CARTPOL";
  static constexpr std::string_view kPolarKeyword = "POLCART";
  static constexpr std::string_view kCorrelationKeyword = "INFO2VEC";
  // CARTPOL and POLCART with "N": the result normalized to the unit square
  std::string keyword;
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('V', &VectorPairLog::result, &VectorPairLog::keyword),
                fields::Int(&VectorPairLog::first), fields::Int(&VectorPairLog::second),
                fields::Dim(&VectorPairLog::dimension));
  OMREX_LOG_FIELDS(VectorPairLog);
  static std::vector<VectorPairLog> Samples();
  static constexpr LogObject<VectorPairLog> kObjects[] = {
      {'V', &VectorPairLog::first}, {'V', &VectorPairLog::second, ObjectRole::Second}};
};

}  // namespace omrex
