/*
 * Builds the text of a log line piece by piece and hands the reading of fields on to MacroLine.
 * Value, Open and Close share a separator and a flag saying that a group has just opened, so they
 * must be called in the order of the line. Groups do not nest: Close goes back to a blank, not to
 * an outer group's separator.
 */
#include "model/replay/log_fields.h"

#include "model/replay/replay_frame.h"
#include "model/text/text_routines.h"

namespace omrex {

void LogLineWriter::Value(std::string_view value) {
  // After Open('[', ",") the values 1 and 4 give " [1,4". An empty value still adds its separator.
  if (!opened_) text_ += separator_;
  text_ += value;
  opened_ = false;
}

void LogLineWriter::Open(char open, std::string_view separator) {
  if (!opened_) text_ += ' ';
  text_ += open;
  separator_ = separator;
  opened_ = true;
}

void LogLineWriter::Close(char close) {
  text_ += close;
  separator_ = " ";
  opened_ = false;
}

namespace fields_detail {
std::string Int(int32_t value) { return IntStr(value); }
std::string Real(double value, int decimals) { return LogReal(value, decimals); }
int32_t ReadInt(MacroLine& line) { return line.Int(); }
void ReadConstant(MacroLine& line, std::string_view text) {
  const std::string token = line.TokenKeepMinus();
  // A missing token passes; one that is present is compared as a number, not as text.
  if (!token.empty() && line.IntOf(token) != line.IntOf(text)) line.RefuseUnfitValue();
}
int32_t ReadSignedInt(MacroLine& line) { return line.IntKeepMinus(); }
int32_t ReadFieldInt(MacroLine& line) { return line.FieldInt(); }
double ReadFieldReal(MacroLine& line) { return line.FieldReal(); }
double ReadReal(MacroLine& line) { return line.RealKeepMinus(); }
double ReadUnsignedReal(MacroLine& line) { return line.RealKeepMinus(); }
double ReadPlainReal(MacroLine& line) { return line.RealOf(line.PlainToken()); }
std::string ReadWord(MacroLine& line) { return line.Token(); }
std::string ReadSignedWord(MacroLine& line) { return line.TokenKeepMinus(); }
std::string ReadRest(MacroLine& line) { return line.Rest(300); }
std::string ReadIntervalList(MacroLine& line) { return line.IntervalList(); }
std::string ReadField(MacroLine& line) { return line.Field(); }
std::string ReadFileName(MacroLine& line) { return line.FileName(); }
void ReadIntsAndDim(MacroLine& line, std::vector<int32_t>& ints, int32_t& dimension) {
  ints.clear();
  for (std::string token = line.TokenKeepMinus(); !token.empty(); token = line.TokenKeepMinus())
    ints.push_back(line.IntOf(token));
  // Only its place marks the size: "5 -3 (6)" leaves 5 and -3 in ints and 6 in dimension.
  dimension = ints.empty() ? 0 : ints.back();
  if (!ints.empty()) ints.pop_back();
}
int32_t RecordedNumber(const MacroLine& line) { return line.RecordedNumber(); }
const std::string& Keyword(const MacroLine& line) { return line.Keyword(); }
void RefuseUnfitValue(const MacroLine& line) { line.RefuseUnfitValue(); }
char Letter(const MacroLine& line) { return line.LetterChar(); }
}  // namespace fields_detail

}  // namespace omrex
