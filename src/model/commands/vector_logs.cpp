// The log lines of the vector commands: Format writes them, Parse reads the tokens after the
// keyword back as replay always has.
#include "model/commands/vector_logs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "model/replay/replay_frame.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

bool ReadsBackAs(const std::string& text, double x) {
  double a;
  long double b;
  return TryValDouble(text, a) && a == x && TryValExt(text, b) && static_cast<double>(b) == x;
}

std::string Dim(int32_t n) { return " (" + IntStr(n) + ")"; }

// A real that may follow a word ("by", "to"): the field itself when it is a number,
// otherwise the field after it.
// "nan", "inf", "infinity" in any case and with any sign: how a real is written when it is
// none that a line may hold.
bool IsNonFiniteSpelling(std::string_view text) {
  const std::string upper = UpperAscii(std::string(text));
  return upper == "NAN" || upper == "INF" || upper == "INFINITY";
}

double RealAfterWord(MacroLine& line) {
  const std::string field = line.Field();
  // The word ("by", "to") is skipped; anything else is the number, read strictly (a
  // spelling of infinity or of not a number is no word).
  const bool word = !field.empty() &&
                    std::all_of(field.begin(), field.end(),
                                [](unsigned char c) { return std::isalpha(c) != 0; }) &&
                    !IsNonFiniteSpelling(field);
  return word ? line.FieldReal() : line.RealOf(field);
}

// The constant of a transform or constant vector as the label shows it (4 decimals, 14
// digits), or in more digits when that would not read back to x.
std::string LoggedConstant(double x) { return LogRealText(FormatReal(0, 4, 14, x, 0.0001), x); }

}  // namespace

std::string LogRealText(const std::string& shown, double x) {
  if (!std::isfinite(x) || ReadsBackAs(shown, x)) return shown;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  std::string s(buf, r.ptr);
  if (ReadsBackAs(s, x)) return s;
  // Enough digits that reading through a wider type cannot round to a neighbour.
  r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 21);
  return std::string(buf, r.ptr);
}

std::string VectorPutLog::Format() const {
  return LogLineStart('V', vector, kPutKeyword) + " " + IntStr(row) + " " + value;
}
bool VectorPutLog::Parse(MacroLine& line, VectorPutLog& out) {
  out.vector = line.RecordedNumber();
  out.row = line.FieldInt();
  out.value = line.Field();
  return true;
}
std::vector<VectorPutLog> VectorPutLog::Samples() {
  return {{1, 3, "-0.125"}, {2, 6, "0.1234567890123"}, {1, 1, "999999998"}};
}

std::vector<OneVectorLog> OneVectorLog::Samples() {
  return {{"ABS1VEC", 2, 1, 6}, {"NORSUM1VEC", 9, 4, 1}, {"MEDIANSCALAR", 3, 2, 1}};
}

std::string VectorConstantLog::Format() const {
  const bool power = keyword == kPowerKeyword;
  const std::string word = keyword == kMultiplyKeyword ? "by " : power ? "to " : "";
  const std::string text = power ? LogRealText(RealStr(x, 0, 4), x) : LoggedConstant(x);
  return LogLineStart('V', result, keyword) + " " + IntStr(vector) + " " + word + text +
         Dim(dimension);
}
bool VectorConstantLog::Parse(MacroLine& line, VectorConstantLog& out) {
  out.result = line.RecordedNumber();
  out.keyword = line.Keyword();
  out.vector = line.Int();
  out.x = out.keyword == kAddKeyword ? line.FieldReal() : RealAfterWord(line);
  out.dimension = line.Int();
  return true;
}
std::vector<VectorConstantLog> VectorConstantLog::Samples() {
  return {{"MUL1VEC", 2, 1, -2.5, 6},
          {"MUL1VEC", 3, 1, 1.0 / 3.0, 6},
          {"ADDCONSTVEC", 2, 1, -0.1, 6},
          {"ADDCONSTVEC", 5, 4, 123456789.125, 1},
          {"POWER1VEC", 2, 1, 1.5, 6},
          {"POWER1VEC", 2, 1, -0.3333333333333333, 6}};
}

std::vector<VectorCellLog> VectorCellLog::Samples() { return {{2, 1, 4, 1}, {8, 3, 1000000, 1}}; }

std::string ConstantVectorLog::Format() const {
  if (identity) return LogLineStart('V', result, kIdentityKeyword) + " (" + dimension + ")";
  return LogLineStart('V', result, kKeyword) + " " + LoggedConstant(constant) + " (" + dimension +
         ")";
}
bool ConstantVectorLog::Parse(MacroLine& line, ConstantVectorLog& out) {
  out.result = line.RecordedNumber();
  out.identity = line.Keyword() == kIdentityKeyword;
  out.constant = out.identity ? 1.0 : line.FieldReal();
  out.dimension = line.TokenKeepMinus();
  return true;
}
std::vector<ConstantVectorLog> ConstantVectorLog::Samples() {
  return {{false, 1, -1.25, "5"}, {false, 2, 0.1, "N"}, {false, 3, 2.5, "1"},
          {true, 4, 1.0, "7"},    {true, 1, 1.0, "V"}};
}

std::vector<ReorderVectorLog> ReorderVectorLog::Samples() { return {{3, 1, 2, 6}, {10, 9, 1, 40}}; }

std::string InfoVectorLog::Format() const {
  const std::string v = IntStr(vector);
  if (network != 0)
    return LogLineStart('V', vector, kKeyword) + "1 " + v + " " + IntStr(network) + "  " +
           IntStr(k) + " " + IntStr(start) + " " + boundaries;
  return LogLineStart('V', vector, kKeyword) + "2 " + v + " " + IntStr(k) + " " + IntStr(start) +
         " " + boundaries;
}
bool InfoVectorLog::Parse(MacroLine& line, InfoVectorLog& out) {
  const std::string& keyword = line.Keyword();
  out.vector = line.Int();
  out.network = keyword.size() > 7 && keyword[7] == '1' ? line.Int() : 0;
  out.k = line.FieldInt();
  out.start = line.FieldInt();
  out.boundaries = line.Rest(300);
  return true;
}
std::vector<InfoVectorLog> InfoVectorLog::Samples() {
  return {{1, 1, 2, 1, "#3"}, {3, 0, -3, 2, "1.5 2.5"}, {2, 0, 0, 1, ""}, {4, 2, 0, 1000000000, "#1"}};
}

std::vector<VectorClusterLog> VectorClusterLog::Samples() {
  return {{true, 1, 1, "0.5000", 1}, {false, 3, 1, "0.20000001", 2}, {false, 2, 4, "-0.5000", 0}};
}

std::vector<VectorPairLog> VectorPairLog::Samples() {
  return {{"ADDV", 3, 1, 2, 6}, {"FUSEV", 4, 1, 2, 7}, {"CARTPOLN", 4, 1, 2, 6},
          {"INFO2VEC", 1, 1, 2, 6}};
}

}  // namespace omrex
