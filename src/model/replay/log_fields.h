// A log line declared as data: the list of its fields in the order the line holds them, from
// which one generic Format and one generic Parse are made.
//
//   struct SizeCutLog {
//     static constexpr std::string_view kKeyword = "CRCNUM";
//     int32_t result = 0, tree = 0, size = 2, dimension = 0;
//     static constexpr auto kFields =
//         LogFields(fields::Start('C', &SizeCutLog::result), fields::Int(&SizeCutLog::tree),
//                   fields::Int(&SizeCutLog::size), fields::Dim(&SizeCutLog::dimension));
//     OMREX_LOG_FIELDS(SizeCutLog);
//     static std::vector<SizeCutLog> Samples() { ... }
//   };
//
// writes "C 2 CRCNUM 1 2 (6)". Values are separated by one blank; a group opened with Open
// holds its values without a blank after the opening character and before the closing one,
// separated by the group's own separator (" [2 3]", " [1,4]", " [2, 0.5]"). Parse reads
// the values in their order with the readers of MacroLine, whose tokens are delimited by the
// punctuation, so the brackets and separators are not read and a value missing from the end
// of the line reads as 0. Every number is read strictly (MacroLine::Int): one that its
// field's type cannot hold (a word, a real in an integer field, an integer beyond 32 bits or
// beyond a narrower member, a real beyond a double, infinite or not a number), a choice
// that its dialog does not offer (Int with a range, Flag) and a list whose items do not
// read (List) refuse the line (UnfitLineValue), before its command runs. A
// line whose grammar a field list cannot say keeps its own Format and Parse.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "model/replay/replay_frame.h"

namespace omrex {

// The text of a log line as the generic Format writes it: the separator rules of the field
// lists.
class LogLineWriter {
 public:
  explicit LogLineWriter(std::string start) : text_(std::move(start)) {}
  // A value, after the separator of the group it is in.
  void Value(std::string_view value);
  // A group: its opening character after a blank, its values separated by separator.
  void Open(char open, std::string_view separator);
  void Close(char close);
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  std::string_view separator_ = " ";
  bool opened_ = false;  // nothing written since the group opened
};

// The readers and number texts the fields use, kept out of this header.
namespace fields_detail {
std::string Int(int32_t value);
std::string Real(double value, int decimals);
int32_t ReadInt(MacroLine& line);
// Reads an integer that must be the constant text, or be missing.
void ReadConstant(MacroLine& line, std::string_view text);
int32_t ReadSignedInt(MacroLine& line);
int32_t ReadFieldInt(MacroLine& line);
double ReadFieldReal(MacroLine& line);
double ReadReal(MacroLine& line);
double ReadUnsignedReal(MacroLine& line);
double ReadPlainReal(MacroLine& line);
std::string ReadWord(MacroLine& line);
std::string ReadSignedWord(MacroLine& line);
std::string ReadRest(MacroLine& line);
std::string ReadIntervalList(MacroLine& line);
std::string ReadField(MacroLine& line);
std::string ReadFileName(MacroLine& line);
void ReadIntsAndDim(MacroLine& line, std::vector<int32_t>& ints, int32_t& dimension);
int32_t RecordedNumber(const MacroLine& line);
const std::string& Keyword(const MacroLine& line);
[[noreturn]] void RefuseUnfitValue(const MacroLine& line);
char Letter(const MacroLine& line);  // '\0' for a line without one
}  // namespace fields_detail

// The fields a list is made of. Each writes itself with LogLineWriter and reads itself from
// the line; L is the log struct.
namespace fields {

// "<letter> <number> <keyword>", the keyword L::kKeyword unless named: the number is the
// recorded one (token 2).
template <class L>
struct Start {
  char letter;
  int32_t L::*number;
  std::string_view keyword;
  constexpr Start(char l, int32_t L::*n) : letter(l), number(n), keyword(L::kKeyword) {}
  constexpr Start(char l, int32_t L::*n, std::string_view k) : letter(l), number(n), keyword(k) {}
  std::string Begin(const L& a) const { return LogLineStart(letter, a.*number, keyword); }
  void Read(MacroLine& line, L& out) const { out.*number = fields_detail::RecordedNumber(line); }
};
// The same with the keyword held in a field, for a struct that serves several keywords.
template <class L>
struct StartKeyword {
  char letter;
  int32_t L::*number;
  std::string L::*keyword;
  constexpr StartKeyword(char l, int32_t L::*n, std::string L::*k)
      : letter(l), number(n), keyword(k) {}
  std::string Begin(const L& a) const { return LogLineStart(letter, a.*number, a.*keyword); }
  void Read(MacroLine& line, L& out) const {
    out.*keyword = fields_detail::Keyword(line);
    out.*number = fields_detail::RecordedNumber(line);
  }
};

// The same with one of two keywords, as a Boolean field says: whenTrue is read as true,
// any other keyword as false.
template <class L>
struct StartEither {
  char letter;
  int32_t L::*number;
  bool L::*flag;
  std::string_view whenTrue, whenFalse;
  constexpr StartEither(char l, int32_t L::*n, bool L::*f, std::string_view t, std::string_view e)
      : letter(l), number(n), flag(f), whenTrue(t), whenFalse(e) {}
  std::string Begin(const L& a) const {
    return LogLineStart(letter, a.*number, a.*flag ? whenTrue : whenFalse);
  }
  void Read(MacroLine& line, L& out) const {
    out.*flag = fields_detail::Keyword(line) == whenTrue;
    out.*number = fields_detail::RecordedNumber(line);
  }
};
// The same with the letter held in a field too.
template <class L>
struct Head {
  char L::*letter;
  int32_t L::*number;
  std::string L::*keyword;
  constexpr Head(char L::*l, int32_t L::*n, std::string L::*k) : letter(l), number(n), keyword(k) {}
  std::string Begin(const L& a) const { return LogLineStart(a.*letter, a.*number, a.*keyword); }
  void Read(MacroLine& line, L& out) const {
    out.*letter = fields_detail::Letter(line);
    out.*keyword = fields_detail::Keyword(line);
    out.*number = fields_detail::RecordedNumber(line);
  }
};

// An integer, read with its sign. The member may be a narrower integer (a mode held in a
// byte): a number it cannot hold refuses the line, as one beyond 32 bits does. A field
// whose dialog offers only some values (a direction, a kind, a scope) names them as the
// range lo..hi; any other value refuses the line.
template <class L, class T = int32_t>
struct Int {
  T L::*member;
  int32_t lo = std::numeric_limits<int32_t>::min();
  int32_t hi = std::numeric_limits<int32_t>::max();
  constexpr Int(T L::*m) : member(m) {}
  constexpr Int(T L::*m, int32_t l, int32_t h) : member(m), lo(l), hi(h) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Int(static_cast<int32_t>(a.*member)));
  }
  void Read(MacroLine& line, L& out) const {
    const int32_t value = fields_detail::ReadInt(line);
    if (!std::in_range<T>(value) || value < lo || value > hi)
      fields_detail::RefuseUnfitValue(line);
    out.*member = static_cast<T>(value);
  }
};
// A direction of the Input/Output/All items: In 0, Out 1, All 2.
template <class L, class T = int32_t>
constexpr Int<L, T> Direction(T L::*m) {
  return Int<L, T>(m, 0, 2);
}
// An integer read with its sign.
template <class L>
struct SignedInt {
  int32_t L::*member;
  constexpr SignedInt(int32_t L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value(fields_detail::Int(a.*member)); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadSignedInt(line); }
};
// An integer read as a field: with its sign, up to the next blank (so "3," refuses the line).
template <class L>
struct FieldInt {
  int32_t L::*member;
  constexpr FieldInt(int32_t L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value(fields_detail::Int(a.*member)); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadFieldInt(line); }
};
// A real with at least the given decimals and as many more as its value needs to read back
// (LogReal), read with its sign.
template <class L>
struct Real {
  double L::*member;
  int decimals;
  constexpr Real(double L::*m, int d) : member(m), decimals(d) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Real(a.*member, decimals));
  }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadReal(line); }
};
// A real that the command never logs negative; read as Real reads it, so that a negative
// one in a line reaches the command's own check.
template <class L>
struct UnsignedReal {
  double L::*member;
  int decimals;
  constexpr UnsignedReal(double L::*m, int d) : member(m), decimals(d) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Real(a.*member, decimals));
  }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadUnsignedReal(line); }
};
// A real read as a field, as FieldInt reads.
template <class L>
struct FieldReal {
  double L::*member;
  int decimals;
  constexpr FieldReal(double L::*m, int d) : member(m), decimals(d) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Real(a.*member, decimals));
  }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadFieldReal(line); }
};
// A real read to the next blank, with its sign, its exponent and any punctuation that
// follows it ("1.5," reads as 0). Written with at least the given decimals as Real writes
// it, or as the given function writes it (a number format of the Options).
template <class L>
struct PlainReal {
  double L::*member;
  int decimals = 0;
  std::string (*text)(double) = nullptr;
  constexpr PlainReal(double L::*m, int d) : member(m), decimals(d) {}
  constexpr PlainReal(double L::*m, std::string (*t)(double)) : member(m), text(t) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(text ? text(a.*member) : fields_detail::Real(a.*member, decimals));
  }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadPlainReal(line); }
};
// "TRUE" or "FALSE", or the two words given; anything but the first reads as false.
template <class L>
struct Bool {
  bool L::*member;
  std::string_view whenTrue = "TRUE", whenFalse = "FALSE";
  constexpr Bool(bool L::*m, std::string_view t = "TRUE", std::string_view f = "FALSE")
      : member(m), whenTrue(t), whenFalse(f) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value(a.*member ? whenTrue : whenFalse); }
  void Read(MacroLine& line, L& out) const {
    out.*member = fields_detail::ReadWord(line) == whenTrue;
  }
};
// A Boolean written as the integer on (1) or off (0); any other integer refuses the line.
template <class L>
struct Flag {
  bool L::*member;
  int32_t on = 1, off = 0;
  bool othersAreOff = false;  // IsFlag: any other integer reads as off
  constexpr Flag(bool L::*m, int32_t t = 1, int32_t f = 0, bool others = false)
      : member(m), on(t), off(f), othersAreOff(others) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Int(a.*member ? on : off));
  }
  void Read(MacroLine& line, L& out) const {
    const int32_t value = fields_detail::ReadInt(line);
    if (!othersAreOff && value != on && value != off) fields_detail::RefuseUnfitValue(line);
    out.*member = value == on;
  }
};
// A Boolean that the line's on value switches on and every other integer off (a value that
// no item offers reads as the item that is not on). Written as on or off: the line logged is
// the command that ran.
template <class L>
struct IsFlag : Flag<L> {
  constexpr IsFlag(bool L::*m, int32_t t = 1, int32_t f = 0) : Flag<L>(m, t, f, true) {}
};
// A bracketed list of intervals kept as its text, brackets included ("[1-3,6]"); it runs
// to the first "]". A list whose items do not read as numbers refuses the line.
template <class L>
struct List {
  std::string L::*member;
  constexpr List(std::string L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value(a.*member); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadIntervalList(line); }
};
// A word kept as its text, e.g. a size that may be a number, "N" or "?": "-" delimits it.
template <class L>
struct Word {
  std::string L::*member;
  constexpr Word(std::string L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value(a.*member); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadWord(line); }
};
// The same read with its sign, e.g. a number kept as it was shown.
template <class L>
struct SignedWord {
  std::string L::*member;
  constexpr SignedWord(std::string L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value(a.*member); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadSignedWord(line); }
};
// The text that ends the line, read from its first non-blank character (at most 300).
template <class L>
struct Rest {
  std::string L::*member;
  constexpr Rest(std::string L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value(a.*member); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadRest(line); }
};
// A text in double quotes, read as a field (a word or the quoted text).
template <class L>
struct Quoted {
  std::string L::*member;
  constexpr Quoted(std::string L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value("\"" + a.*member + "\""); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadField(line); }
};
// A file name in double quotes, read as a file field ("?" is a word); a name that the log
// could not quote refuses the line (MacroLine::FileName).
template <class L>
struct File {
  std::string L::*member;
  constexpr File(std::string L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { w.Value("\"" + a.*member + "\""); }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadFileName(line); }
};
// A constant the line holds and replay skips, e.g. a setting that is always 0: any other
// number there refuses the line, since the command would run and log the constant.
struct Skip {
  std::string_view text;
  constexpr Skip(std::string_view t) : text(t) {}
  template <class L>
  void Write(const L&, LogLineWriter& w) const {
    w.Value(text);
  }
  template <class L>
  void Read(MacroLine& line, L&) const {
    fields_detail::ReadConstant(line, text);
  }
};
// A number the line holds and the replay does not read: written as the constant text the
// command writes, and read only to know that it is a number (an integer, or a real where the
// line holds a real).
struct Unread {
  std::string_view text;
  bool real = false;
  constexpr Unread(std::string_view t, bool r = false) : text(t), real(r) {}
  template <class L>
  void Write(const L&, LogLineWriter& w) const {
    w.Value(text);
  }
  template <class L>
  void Read(MacroLine& line, L&) const {
    if (real)
      fields_detail::ReadReal(line);
    else
      fields_detail::ReadInt(line);
  }
};
// A choice handed to its routine as a byte: the low byte of the integer (257 is 1, -1 is
// 255), kept and written as that byte. A byte outside lo..hi is a choice that no item
// offers and the routine has no meaning for: it refuses the line.
template <class L, class T = int32_t>
struct ByteIn {
  T L::*member;
  int32_t lo = 0, hi = 255;
  constexpr ByteIn(T L::*m, int32_t l, int32_t h) : member(m), lo(l), hi(h) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Value(fields_detail::Int(static_cast<int32_t>(a.*member)));
  }
  void Read(MacroLine& line, L& out) const {
    const int32_t byte = static_cast<uint8_t>(fields_detail::ReadInt(line));
    if (byte < lo || byte > hi) fields_detail::RefuseUnfitValue(line);
    out.*member = static_cast<T>(byte);
  }
};
// One blank more before what follows, as in "RNDP  (6)"; replay reads nothing.
struct Blank {
  template <class L>
  void Write(const L&, LogLineWriter& w) const {
    w.Value("");
  }
  template <class L>
  void Read(MacroLine&, L&) const {}
};
// A group: Open('[') ... Close(']'), its values separated by separator.
struct Open {
  char open;
  std::string_view separator = " ";
  constexpr Open(char o, std::string_view s = " ") : open(o), separator(s) {}
  template <class L>
  void Write(const L&, LogLineWriter& w) const {
    w.Open(open, separator);
  }
  template <class L>
  void Read(MacroLine&, L&) const {}
};
struct Close {
  char close;
  constexpr Close(char c) : close(c) {}
  template <class L>
  void Write(const L&, LogLineWriter& w) const {
    w.Close(close);
  }
  template <class L>
  void Read(MacroLine&, L&) const {}
};
// The size of the result, " (n)", that ends most lines.
template <class L>
struct Dim {
  int32_t L::*member;
  constexpr Dim(int32_t L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const {
    w.Open('(', " ");
    w.Value(fields_detail::Int(a.*member));
    w.Close(')');
  }
  void Read(MacroLine& line, L& out) const { out.*member = fields_detail::ReadInt(line); }
};
// The same size written from a value the line holds before it (a generator's vertices):
// replay keeps that value; the size is read as every integer is, and then left.
template <class L>
struct DimAgain {
  int32_t L::*member;
  constexpr DimAgain(int32_t L::*m) : member(m) {}
  void Write(const L& a, LogLineWriter& w) const { Dim<L>(member).Write(a, w); }
  void Read(MacroLine& line, L&) const { fields_detail::ReadInt(line); }
};

// Fields that a line holds only when its values say so (its keyword, a flag read before
// them): written and read when present(values) holds; otherwise the line leaves them out and
// replay leaves them at their defaults.
template <class L, class... Items>
struct When {
  bool (*present)(const L&);
  std::tuple<Items...> items;
  constexpr When(bool (*p)(const L&), Items... i) : present(p), items(i...) {}
  void Write(const L& a, LogLineWriter& w) const {
    if (present(a)) std::apply([&](const auto&... item) { (item.Write(a, w), ...); }, items);
  }
  void Read(MacroLine& line, L& out) const {
    if (present(out)) std::apply([&](const auto&... item) { (item.Read(line, out), ...); }, items);
  }
};

// Fields of a struct that the line's struct holds (the parameters of a run), declared over
// that struct's members.
template <class L, class M, class... Items>
struct Nested {
  M L::*member;
  std::tuple<Items...> items;
  constexpr Nested(M L::*m, Items... i) : member(m), items(i...) {}
  void Write(const L& a, LogLineWriter& w) const {
    std::apply([&](const auto&... item) { (item.Write(a.*member, w), ...); }, items);
  }
  void Read(MacroLine& line, L& out) const {
    std::apply([&](const auto&... item) { (item.Read(line, out.*member), ...); }, items);
  }
};

// A number of integers that varies from line to line, then the size " (n)" that ends the
// line: written one after another (" 5 -3 (n)"), or as a group (" [5,-3] (n)", nothing
// before the size when there are none). Every signed number to the end of the line is
// read, the last of them the size.
template <class L>
struct IntsAndDim {
  std::vector<int32_t> L::*ints;
  int32_t L::*dimension;
  bool grouped = false;
  constexpr IntsAndDim(std::vector<int32_t> L::*i, int32_t L::*d, bool g = false)
      : ints(i), dimension(d), grouped(g) {}
  void Write(const L& a, LogLineWriter& w) const {
    if (grouped && !(a.*ints).empty()) w.Open('[', ",");
    for (int32_t x : a.*ints) w.Value(fields_detail::Int(x));
    if (grouped && !(a.*ints).empty()) w.Close(']');
    w.Open('(', " ");
    w.Value(fields_detail::Int(a.*dimension));
    w.Close(')');
  }
  void Read(MacroLine& line, L& out) const {
    fields_detail::ReadIntsAndDim(line, out.*ints, out.*dimension);
  }
};

}  // namespace fields

// The field list of a line: its start and its fields in order.
template <class Begin, class... Items>
struct LogFieldList {
  Begin start;
  std::tuple<Items...> items;
};

template <class Begin, class... Items>
constexpr LogFieldList<Begin, Items...> LogFields(Begin start, Items... items) {
  return {start, {items...}};
}

// The generic Format and Parse of a field list.
template <class L, class Begin, class... Items>
std::string FormatLogFields(const L& a, const LogFieldList<Begin, Items...>& list) {
  LogLineWriter w(list.start.Begin(a));
  std::apply([&](const auto&... item) { (item.Write(a, w), ...); }, list.items);
  return w.Take();
}

template <class L, class Begin, class... Items>
bool ParseLogFields(MacroLine& line, L& out, const LogFieldList<Begin, Items...>& list) {
  list.start.Read(line, out);
  std::apply([&](const auto&... item) { (item.Read(line, out), ...); }, list.items);
  return true;
}

// The members of a log struct declared by its kFields: Format and Parse made from the list,
// and ==. Samples stay the struct's own (they are values, not grammar).
#define OMREX_LOG_FIELDS(Type)                                                 \
  std::string Format() const { return FormatLogFields(*this, Type::kFields); } \
  static bool Parse(MacroLine& line, Type& out) {                              \
    return ParseLogFields(line, out, Type::kFields);                           \
  }                                                                            \
  bool operator==(const Type&) const = default

}  // namespace omrex
