// Conversions between numbers and text, the tokenizers that split the lines of files and
// log lines, character references in labels, UTF-8 helpers, and a few small arithmetic and
// geometric routines shared by the whole program.
//
// Numbers are written and read with "." as the decimal point whatever the locale: every
// routine here formats with std::to_chars and parses with std::from_chars, never with
// printf or strtod (the toolkit sets the process locale).
//
// Positions of the tokenizers are 1-based byte positions in a UTF-8 line. A line is consumed
// by calling a tokenizer repeatedly with the same position variable, starting at 1; past
// the end the position is line.size() + 1 and the token is empty. Every delimiter is ASCII,
// so a tokenizer never splits a multi-byte character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

namespace omrex {

// ---------------------------------------------------------------- integers to text
// Decimal text without leading blanks.
std::string IntStr(int32_t i);
inline std::string IntStrB(int32_t i) { return IntStr(i); }
// Decimal text right-aligned in a field of width characters; longer numbers are not cut.
std::string IntStrW(int32_t i, int width);
std::string Int64Str(int64_t x);
std::string Int64StrW(int64_t x, int width);

// ---------------------------------------------------------------- reals to text
// Fixed-point text with exactly decimals digits after ".", right-aligned in width
// characters (width 0: no leading blanks). An infinite value gives "+Inf" or "-Inf", an
// undefined one "Nan" (also right-aligned). The exact binary value is rounded.
std::string RealStr(double x, int width, int decimals);
// The same for the extended real type.
std::string ExtStr(long double x, int width, int decimals);
// A real for a log line: RealStr(x, 0, decimals) when that text reads back as x, else the
// shortest fixed-point text that does, so a replayed line gets the value that was used.
std::string LogReal(double x, int decimals);

// Exponent form with digits significant digits: an optional "-", one digit, ".", the other
// digits, "E", the exponent's sign and at least minExponentDigits exponent digits (without
// leading zeros beyond that minimum). For example ExponentText(1e-5, 14, 1) is
// "1.0000000000000E-5". Non-finite values give the RealStr texts.
std::string ExponentText(double x, int digits, int minExponentDigits);
std::string ExponentTextExt(long double x, int digits, int minExponentDigits);

// How FormatReal writes a real: always in fixed point, or in the exponent form outside the
// fixed range (the Options' ScientificFormat, which the session's FormatReal reads).
enum class RealForm : bool { Fixed = false, Scientific = true };

// A real for report columns and labels. In form Fixed: RealStr(x, width, decimals), preceded
// by one blank when width >= 1. In form Scientific, the same when x = 0 or threshold <= |x|
// < 1e12; otherwise the exponent form with precision significant digits (at least three
// exponent digits when width >= 1, as few as needed otherwise), a blank before a positive
// number when width >= 1, and width - precision - 6 more blanks in front when width >=
// precision + 7.
std::string FormatReal(RealForm form, int width, int decimals, int precision, double x,
                       double threshold);
// The value comes fifth: a call with the value first does not compile.
std::string FormatReal(RealForm, double, int, int, int, double) = delete;

// Number texts for data handed to other programs (decimal point "."):
// 0 < |x| < 0.001 or |x| > 1e15: exponent form with 8 significant digits;
// else an integral value (|x - trunc(x)| < 1e-14) as RealStr(x, 0, 0);
// else RealStr(x, 0, 9).
std::string NumberText(double x);
std::string NumberTextExt(long double x);
// As NumberText, but an integral value is followed by "." ("5" becomes "5.").
std::string NumberTextSep(double x);

// ---------------------------------------------------------------- text to numbers
// The integer the whole text denotes: optional leading blanks and tabs, an optional sign,
// decimal digits, nothing after them. 0 when the text is not such an integer or does not
// fit the type.
int32_t ValInt(std::string_view s);
inline int32_t ValIntB(std::string_view s) { return ValInt(s); }
int64_t ValInt64(std::string_view s);
// The real the whole text denotes: optional leading blanks and tabs, an optional sign,
// digits with an optional "." (digits on at least one side), an optional exponent
// (E or e, optional sign, digits). 0 when invalid or beyond the type's range; a value
// below the smallest positive number reads as 0.
long double ValExt(std::string_view s);
double ValDouble(std::string_view s);
// The same conversions reporting whether the text was valid; value is 0 when it was not.
bool TryValInt(std::string_view s, int32_t& value);
bool TryValInt64(std::string_view s, int64_t& value);
bool TryValExt(std::string_view s, long double& value);
bool TryValDouble(std::string_view s, double& value);

// ---------------------------------------------------------------- small arithmetic
inline int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline double RealMin(double a, double b) { return a < b ? a : b; }
inline double RealMax(double a, double b) { return a > b ? a : b; }
// Exchange the two when a > b.
inline void SortPairInt(int32_t& a, int32_t& b) {
  if (a > b) std::swap(a, b);
}
inline void SortPairReal(double& a, double& b) {
  if (a > b) std::swap(a, b);
}
inline void SwapInt(int32_t& a, int32_t& b) { std::swap(a, b); }
inline void SwapReal(double& a, double& b) { std::swap(a, b); }
inline void SwapByte(uint8_t& a, uint8_t& b) { std::swap(a, b); }
// -1 for x <= 0 (0 included), 1 otherwise.
inline int SignOf(double x) { return x <= 0 ? -1 : 1; }
// Greatest common divisor by Euclid's remainders; Gcd(a, 0) = |a|.
int64_t Gcd(int64_t a, int64_t b);
// Index of a cell of a row-major matrix with 1-based row and column.
inline int64_t CellIndex(int64_t row, int64_t column, int64_t columns) {
  return column + columns * (row - 1);
}
// Counts of possible lines for two groups of sizes a and b.
inline double PairCountA(double a, double b) { return 2 * a * b + a * a; }
inline double PairCountB(double a, double b) { return 2 * a * b - a * a; }
inline double PairCountC(double a, double b) { return 2 * a * b + a * a - a; }
inline double PairCountD(double a, double b) { return 2 * a * b - a * a - a; }

// ---------------------------------------------------------------- geometry
struct RealPoint {
  double x = 0.0;
  double y = 0.0;
};
inline bool operator==(const RealPoint& a, const RealPoint& b) { return a.x == b.x && a.y == b.y; }

struct Segment {
  RealPoint a;
  RealPoint b;
};

// Angle of the direction (p.x, p.y): pi/2 or -pi/2 when |p.x| < 1e-10 (-pi/2 for p.y < 0),
// else arctan(y/x), plus pi when x < 0. The range is [-pi/2, 3pi/2).
double PolarAngle(RealPoint p);
// Side of p relative to the line through line.b and line.a: the sign (-1 or 1) of the
// cross product of (a - b) and (p - b); 0 when its absolute value is below EpsilonE4.
int TurnSign(RealPoint p, Segment line);
// True when p lies in the closed box spanned by the segment's ends and strictly between
// them in at least one coordinate (an end itself does not count).
bool CollinearOverlap(RealPoint p, Segment s);
// True when the segments cross properly, when either is a single point, or when an end of
// one lies on the other (not only on its end). Segments that only share an end do not
// intersect.
bool SegmentsIntersect(Segment s, Segment t);
// Distance of p from the segment's line when the foot of the perpendicular lies on the
// segment (for an axis-parallel or zero-length segment: when p lies between the ends along
// that axis), RealInfinity otherwise.
double PointSegmentDistance(RealPoint p, Segment s);

// Colour components in [0.1, 0.9] for item i of n (n below 1 counts as 1).
double RampCos(int i, int n);
double RampSin(int i, int n);

// ---------------------------------------------------------------- text building
std::string Spaces(int n);
std::string Dashes(int n);
// n copies of the character ch (any code point, written in UTF-8).
std::string RepeatChar(int n, char32_t ch);
// "[" + a + "-" + b + "]".
std::string IntervalText(int32_t a, int32_t b);
std::string RemoveChar(std::string_view s, char32_t ch);
std::string ReplaceChar(std::string_view s, char32_t ch, char32_t by);
// Every character of code 128 or more replaced by one by.
std::string ReplaceNonAscii(std::string_view s, char32_t by);

// The title of an object label: the text between its first blank and the blank before its
// last "(" ("3. Strong Components of N1 (100)" gives "Strong Components of N1"). Without a
// "(" after the first blank, the text after the first blank; without a blank, the text.
std::string ListEntryTitle(std::string_view label);

// Character references: an apostrophe becomes "&#39;"; an ampersand "&#38;" unless a "#"
// follows it; every code point of 128 or more "&#" + its code in decimal + ";". The result
// is pure ASCII but for a NUL, kept as it is so the object files read it back. Bytes that
// are not valid UTF-8 are taken as Windows-1252 characters.
std::string EntityEscape(std::string_view s);
// Only the NUL replacement: for texts written as they are into files of outside programs.
std::string NulEscaped(std::string_view s);
// The text without its NUL bytes: for files of outside programs that cannot hold one (the
// pictures, DL and GEDCOM files).
std::string WithoutNul(std::string_view s);
// The contents of an R string literal holding a title: "\" written as "/", '"' escaped,
// a NUL as "&#0;".
std::string RTitleText(std::string_view s);
// Only the apostrophe and ampersand replacements.
std::string EntityEscapeQuotes(std::string_view s);
// Replaces every "&#" + decimal digits + ";" by the character with that code; a pair of
// surrogate references becomes one character. A reference to 0, to a line break (LF or
// CR, which would split the line the text is written on), to a lone surrogate or beyond
// U+10FFFF, and any other ampersand, is copied as it stands.
std::string EntityUnescape(std::string_view s);

// True for an empty line, a line of one or two blanks, and a line whose first character is
// "*" and whose second, upper-cased, is C, H, N, P or V (the start of the next section).
bool IsBlockEnd(std::string_view line);

// True when the pattern compiles as a UTF-8 regular expression; no message on failure.
bool IsValidRegex(std::string_view pattern);
// True when the pattern compiles and matches a non-empty part of text (case-sensitive).
// The last compiled pattern is kept, so repeated calls with one pattern compile it once.
bool RegExpMatches(std::string_view text, std::string_view pattern);

// ---------------------------------------------------------------- tokenizers
// Skip delimiters from pos; the token is the following run of non-delimiters (empty at the
// end of the line); pos is left on the delimiter that ended it (or line.size() + 1).
// NextToken: blank and tab. NextTokenPunct: also ( ) , - / [ ] and |.
// NextTokenPunctKeepMinus: as NextTokenPunct without "-", so negative numbers stay whole.
// The string_view forms return a view into line.
void NextToken(std::string_view line, size_t& pos, std::string& token);
void NextToken(std::string_view line, size_t& pos, std::string_view& token);
void NextTokenPunct(std::string_view line, size_t& pos, std::string& token);
void NextTokenPunct(std::string_view line, size_t& pos, std::string_view& token);
void NextTokenPunctKeepMinus(std::string_view line, size_t& pos, std::string& token);
void NextTokenPunctKeepMinus(std::string_view line, size_t& pos, std::string_view& token);

// Field readers: skip blanks and tabs from pos. A field that starts with an ASCII letter or
// digit (NextFieldNum also "-", NextFieldNumQ also "-" and "?") runs to the next blank or
// tab, and pos is left there. Any other first character quotes the field: the field is the
// text after it up to the next occurrence of the same character, and pos is left just after
// that; without a closing character the field runs to the end of the line. Past the end of
// the line the field is empty.
void NextField(std::string_view line, size_t& pos, std::string& field);
void NextField(std::string_view line, size_t& pos, std::string_view& field);
void NextFieldNum(std::string_view line, size_t& pos, std::string& field);
void NextFieldNum(std::string_view line, size_t& pos, std::string_view& field);
void NextFieldNumQ(std::string_view line, size_t& pos, std::string& field);
void NextFieldNumQ(std::string_view line, size_t& pos, std::string_view& field);

// The numbers at the head of a list of dividing values or thresholds, as every command that
// takes such a list reads it: the list's fields as NextFieldNum reads them ("1 3 x 0",
// "1,3"), a comma separating two of them as a blank does, up to the first field that is not
// a finite number.
std::vector<double> LeadingNumbers(std::string_view text);

// The second NextToken token of the line; pos is left after it.
void SecondToken(std::string_view line, size_t& pos, std::string& token);
// From pos, skips one NextToken token and returns the next.
void TokenAfter(std::string_view line, size_t pos, std::string& token);
// True when the second NextToken token begins with "@"; pos is left after the first token.
bool SecondTokenIsAt(std::string_view line, size_t& pos);

// ---------------------------------------------------------------- UTF-8 and Windows-1252
// True when s is well-formed UTF-8 (no overlong forms, surrogates or codes above U+10FFFF).
bool IsValidUtf8(std::string_view s);
// Appends the UTF-8 form of code point c (c must be a scalar value).
void AppendUtf8(std::string& out, char32_t c);
// Decodes one code point of s at byte i and advances i. A byte that does not start a
// well-formed sequence is taken as its Windows-1252 character and i advances by one;
// past the end the result is 0 and i stays.
char32_t DecodeUtf8At(std::string_view s, size_t& i);
// Windows-1252 text to UTF-8 (the five unassigned bytes map to the C1 controls).
std::string Cp1252ToUtf8(std::string_view s);
void AppendCp1252AsUtf8(std::string& out, std::string_view s);
// UTF-8 text to Windows-1252; a character outside the code page becomes "&#" + code + ";".
std::string Utf8ToCp1252(std::string_view s);
void AppendUtf8AsCp1252(std::string& out, std::string_view s);
// text with every character that Windows-1252 does not hold (emoji, direction marks, most
// scripts) replaced by "?", whole characters only: for files whose readers know no other
// characters and no character references (PostScript strings, Kinemage labels).
std::string InCodePageOrQuestionMark(std::string_view text);

// Labels counted in characters: these count code points, not bytes.
size_t CodePointCount(std::string_view s);
// The first n characters of s (all of s when shorter).
std::string CodePointPrefix(std::string_view s, size_t n);
// A line of the input as a message echoes it ("Error in line: ", "Unknown command: "):
// whole up to EchoedLineLength characters, else its first EchoedLineLength characters
// followed by "…". Costs O(EchoedLineLength) however long the line.
inline constexpr size_t EchoedLineLength = 300;
std::string EchoedLine(std::string_view line);
// s followed (PadRight) or preceded (PadLeft) by blanks up to n characters; never cut.
std::string PadRight(std::string_view s, size_t n);
std::string PadLeft(std::string_view s, size_t n);

// ---------------------------------------------------------------- letter case of keywords
// Keywords, extensions and format words are ASCII: a-z become A-Z, every other byte stays
// as it is (so UTF-8 text passes unchanged).
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
std::string UpperAscii(std::string_view s);
// True when s begins with upperWord, s compared upper-cased (upperWord is in capitals).
bool StartsWithUpper(std::string_view s, std::string_view upperWord);

}  // namespace omrex
