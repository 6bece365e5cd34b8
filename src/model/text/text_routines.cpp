/*
 * Converts numbers to text and back, splits lines into tokens and fields, tests points and
 * segments in the plane, escapes text, and converts between UTF-8 and Windows-1252. Number output
 * goes through FixedText and ExponentTextT; number input goes through ParseInteger and ParseReal,
 * which set the result to 0 before they can fail. The tokenizers share a 1-based position that the
 * caller starts at 1 and passes back to the next call. Text is handled as UTF-8, and DecodeUtf8At
 * takes a byte that starts no well-formed sequence as one Windows-1252 character. The only state
 * kept between calls is one compiled regular expression per thread.
 */
#include "model/text/text_routines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

// Must come before pcre2.h: it makes the unsuffixed pcre2_ names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "model/core/constants.h"

namespace omrex {

namespace {

// Decimals beyond this are not written (a double has no more than 17 significant digits;
// the bound only keeps the buffers finite).
constexpr int kMaxDecimals = 350;

// Counts bytes, so it suits ASCII text only; PadLeft is the one that counts characters. Text wider
// than width is kept whole.
std::string PadLeftAscii(std::string s, int width) {
  if (width > 0 && static_cast<size_t>(width) > s.size()) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string NonFiniteText(bool nan, bool negative) {
  if (nan) return "Nan";
  return negative ? "-Inf" : "+Inf";
}

// Width is a minimum and may be 0 or negative for no padding. The digits come from to_chars, which
// ignores the locale, so the decimal separator is a point everywhere.
template <class T>
std::string FixedText(T x, int width, int decimals) {
  if (std::isnan(x)) return PadLeftAscii("Nan", width);
  if (std::isinf(x)) return PadLeftAscii(NonFiniteText(false, x < 0), width);
  if (x == 0) x = 0;  // no "-0"
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // Integer digits: up to 309 for a double, 4933 for the extended type.
  const size_t intDigits = std::numeric_limits<T>::max_exponent10 + 2;
  // Room for the largest value of the type: integer digits, decimals, sign and point, with a
  // little to spare. For a double, 310 + decimals + 4, so to_chars does not run out of space.
  std::string buf(intDigits + decimals + 4, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed,
                         decimals);
  buf.resize(r.ec == std::errc() ? r.ptr - buf.data() : 0);
  return PadLeftAscii(std::move(buf), width);
}

// Writes digits significant digits and an exponent with its sign and at least minExponentDigits
// digits. With digits 2 and minExponentDigits 1, 150000 becomes "1.5e+05" in the buffer and
// "1.5E+5" in the result.
template <class T>
std::string ExponentTextT(T x, int digits, int minExponentDigits) {
  if (!std::isfinite(x)) return NonFiniteText(std::isnan(x), x < 0);
  if (x == 0) x = 0;
  digits = std::clamp(digits, 1, 40);
  minExponentDigits = std::clamp(minExponentDigits, 1, 10);
  // Enough for the clamped 40 digits with sign, point and the exponent of an extended value.
  char buf[96];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
  if (r.ec != std::errc()) return "Nan";
  std::string_view t(buf, r.ptr - buf);
  size_t e = t.find('e');
  std::string out(t.substr(0, e));
  int exponent = 0;
  // to_chars writes at least two exponent digits, so the exponent is read as a number and written
  // anew, which drops its leading zeros. The sign is taken off first: from_chars refuses a "+",
  // and the padding zeros must go between the sign and the digits.
  std::string_view ex = t.substr(e + 1);
  bool negExp = !ex.empty() && ex[0] == '-';
  if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
  std::string expDigits = std::to_string(exponent);
  if (expDigits.size() < static_cast<size_t>(minExponentDigits))
    expDigits.insert(0, minExponentDigits - expDigits.size(), '0');
  out += 'E';
  out += negExp ? '-' : '+';
  out += expDigits;
  return out;
}

// Picks the form by size: exponent form with 8 digits below 0.001 (zero excepted) and above 1e15,
// no decimals for a whole number, else nine decimals. So 5 gives "5" (or "5." with
// sepAfterInteger), 0.5 gives "0.500000000" and 0.0001 gives "1.0000000E-4".
template <class T>
std::string NumberTextT(T x, bool sepAfterInteger) {
  if (!std::isfinite(x)) return NonFiniteText(std::isnan(x), x < 0);
  T a = std::fabs(x);
  if ((a > 0 && a < static_cast<T>(0.001)) || a > static_cast<T>(1e15))
    return ExponentTextT(x, 8, 1);
  if (std::fabs(x - std::trunc(x)) < static_cast<T>(1e-14)) {
    std::string s = FixedText(x, 0, 0);
    if (sepAfterInteger) s += '.';
    return s;
  }
  return FixedText(x, 0, 9);
}

std::string_view SkipBlanksTabs(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// Sign and decimal digits making up all of s (after leading blanks and tabs); the value
// must lie in [lo, hi].
bool ParseInteger(std::string_view s, int64_t lo, int64_t hi, int64_t& value) {
  // Set before any check, so a refused text leaves 0; ValInt and ValInt64 rely on it.
  value = 0;
  s = SkipBlanksTabs(s);
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  // The magnitude is read unsigned, so that the one of the lowest int64_t, 2^63, still fits.
  uint64_t mag = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), mag);
  // Everything up to the end must be digits: "12a" and "12 " with a trailing blank are both
  // refused.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (neg) {
    // The magnitude of lo, found without negating lo itself, which would overflow for the lowest
    // int64_t. For lo = -2147483648: -(-2147483647) + 1 = 2147483648.
    if (mag > static_cast<uint64_t>(-(lo + 1)) + 1) return false;
    // Negates in two steps for the same reason: a magnitude of 2^63 gives -(2^63 - 1) - 1, with no
    // step out of range.
    value = mag == 0 ? 0 : -static_cast<int64_t>(mag - 1) - 1;
  } else {
    if (mag > static_cast<uint64_t>(hi)) return false;
    value = static_cast<int64_t>(mag);
  }
  return true;
}

// The real number grammar of ValExt; on success body is the text to hand to from_chars
// (without a "+" sign) and decimalExponent the exponent of its leading non-zero digit
// (meaningless when allZero).
bool CheckRealSyntax(std::string_view s, std::string_view& body, int64_t& decimalExponent,
                     bool& allZero) {
  s = SkipBlanksTabs(s);
  // from_chars does not take a leading "+", so body starts after it.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  body = s;
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  int64_t intDigits = 0, leadingZerosAfterPoint = 0;
  bool seenNonZero = false, any = false;
  // Leading zeros are not counted: "007" has one integer digit here.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (s[i] != '0' || seenNonZero) {
      if (!seenNonZero) seenNonZero = true;
      ++intDigits;
    }
    any = true;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    // Zeros after the point count only while no other digit has been seen, before the point or
    // after it; they place the first non-zero digit.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (!seenNonZero) {
        if (s[i] == '0')
          ++leadingZerosAfterPoint;
        else
          seenNonZero = true;
      }
      any = true;
      ++i;
    }
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
  // not.
  if (!any) return false;
  int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negExp = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negExp = s[i++] == '-';
    // An "e" without digits is refused here; from_chars would stop before it and take the number
    // in front.
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Stops growing past 1e9, so an exponent of any length cannot overflow, while its size still
      // tells a huge value from a tiny one.
      if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
      ++i;
    }
    if (negExp) exponent = -exponent;
  }
  if (i != s.size()) return false;
  allZero = !seenNonZero;
  // "123.4e2" has three integer digits, so 2 + 2 = 4, as in 1.234e4. "0.00125" has two zeros after
  // the point, so -2 - 1 = -3, as in 1.25e-3.
  decimalExponent = exponent + (intDigits > 0 ? intDigits - 1 : -leadingZerosAfterPoint - 1);
  return true;
}

// Checks the syntax first and converts after, so what counts as a number is settled by
// CheckRealSyntax and not by from_chars, which would also take "inf" and "nan".
template <class T>
bool ParseReal(std::string_view s, T& value) {
  value = 0;
  std::string_view body;
  int64_t decExp = 0;
  bool allZero = false;
  if (!CheckRealSyntax(s, body, decExp, allZero)) return false;
  // A zero needs no conversion, whatever its exponent, and "-0" comes out as plain 0.
  if (allZero) return true;
  T v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v,
                           std::chars_format::general);
  // from_chars gives the same error for too large and too small and leaves v alone; the sign of
  // the decimal exponent tells them apart. "1e-400" succeeds with 0, "1e400" fails with value
  // still 0.
  if (r.ec == std::errc::result_out_of_range) return decExp < 0;  // underflow reads as 0
  if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
  value = v;
  return true;
}

// ------------------------------------------------------------ UTF-8 and Windows-1252
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only bytes 0x80 to 0x9F go through the table; every other byte is its own code point.
inline char32_t Cp1252Char(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
}

// Byte of code point c in Windows-1252, or -1 when the code page lacks it.
int Cp1252Byte(char32_t c) {
  // The ranges where byte and code point are equal. The rest is looked for in the table, whose
  // index plus 0x80 is the byte.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int k = 0; k < 32; ++k)
    if (kCp1252High[k] == c) return 0x80 + k;
  return -1;
}

// Length of the well-formed UTF-8 sequence at p (n bytes available) and its code point;
// 0 when no well-formed sequence starts there.
inline int Utf8Sequence(const unsigned char* p, size_t n, char32_t& c) {
  // Reads the first byte unchecked: n must be at least 1.
  unsigned char b = p[0];
  if (b < 0x80) {
    c = b;
    return 1;
  }
  // Tests the bound before the byte, so a sequence cut off by the end of the text is refused
  // without reading past it.
  auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  // Starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms. The bytes C3 A9 give
  // (0x03 << 6) | 0x29 = 0xE9.
  if (b >= 0xC2 && b <= 0xDF) {
    if (!cont(1)) return 0;
    c = ((b & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    if (n < 3 || !cont(1) || !cont(2)) return 0;
    if (b == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (b == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    c = ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (n < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    if (b == 0xF0 && p[1] < 0x90) return 0;   // overlong
    if (b == 0xF4 && p[1] >= 0x90) return 0;  // above U+10FFFF
    c = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    return 4;
  }
  return 0;
}

void AppendDecimalReference(std::string& out, char32_t c) {
  out += "&#";
  out += std::to_string(static_cast<uint32_t>(c));
  out += ';';
}

// ------------------------------------------------------------ tokenizer tables
struct ByteSet {
  // One flag per byte value. Indexing goes through unsigned char, since a plain char may be
  // negative for bytes from 0x80 up.
  bool has[256] = {};
  constexpr ByteSet(std::string_view chars) {
    for (char ch : chars) has[static_cast<unsigned char>(ch)] = true;
  }
  bool operator()(char ch) const { return has[static_cast<unsigned char>(ch)]; }
};

constexpr ByteSet kBlankTab(" \t");
constexpr ByteSet kPunct(" \t(),-/[]|");
// As kPunct but without "-", so a negative number stays one token.
constexpr ByteSet kPunctKeepMinus(" \t(),/[]|");

// Skips delimiters, takes what follows up to the next one, and leaves pos on that delimiter,
// counted from 1, or one past the end. For "ab cd" with blanks as delimiters, pos 1 gives "ab" and
// pos 3, then "cd" and pos 6, then an empty token. A pos of 0 counts as 1, and one past the end
// gives an empty token.
template <class Out>
void TokenImpl(std::string_view line, size_t& pos, Out& token, const ByteSet& delim) {
  const size_t n = line.size();
  size_t i = pos < 1 ? 0 : std::min(pos - 1, n);
  while (i < n && delim(line[i])) ++i;
  size_t start = i;
  while (i < n && !delim(line[i])) ++i;
  token = line.substr(start, i - start);
  pos = i + 1;
}

// Which characters besides ASCII letters and digits may start an unquoted field: none, "-", or "-"
// and "?".
enum class FieldKind { Plain, Num, NumQ };

// A field that starts with a letter or digit, or a sign its kind allows, runs to the next blank or
// tab. Any other first character is a quote, and the field runs to its next occurrence, blanks
// included. Thus 'a b' c gives a b and leaves pos at 6, just past the closing quote. An empty
// field means either the end of the line or two quotes in a row.
template <class Out>
void FieldImpl(std::string_view line, size_t& pos, Out& field, FieldKind kind) {
  const size_t n = line.size();
  size_t i = pos < 1 ? 0 : std::min(pos - 1, n);
  while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i >= n) {
    field = std::string_view();
    pos = n + 1;
    return;
  }
  const char c = line[i];
  const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  // For the Plain kind "-" is a quote like any other: "-5 3" gives "5 3" there and "-5" with Num.
  if (alnum || (c == '-' && kind != FieldKind::Plain) || (c == '?' && kind == FieldKind::NumQ)) {
    size_t j = i;
    while (j < n && line[j] != ' ' && line[j] != '\t') ++j;
    field = line.substr(i, j - i);
    pos = j + 1;
    return;
  }
  // The quote is the whole character, so a non-ASCII letter quotes by its code point.
  char32_t cp;
  int qlen = Utf8Sequence(reinterpret_cast<const unsigned char*>(line.data() + i), n - i, cp);
  // A byte that starts no well-formed sequence quotes by itself.
  if (qlen == 0) qlen = 1;
  std::string_view quote = line.substr(i, qlen);
  size_t close = line.find(quote, i + qlen);
  if (close == std::string_view::npos) {
    // With no closing quote the field takes the rest of the line.
    field = line.substr(i + qlen);
    pos = n + 1;
  } else {
    field = line.substr(i + qlen, close - i - qlen);
    pos = close + qlen + 1;
  }
}

// ------------------------------------------------------------ regular expressions
// The last compiled pattern; the program runs its commands on one thread.
class RegexCache {
 public:
  ~RegexCache() { release(); }

  // Compiles pattern unless it is the cached one; true when it compiled.
  bool prepare(std::string_view pattern) {
    // A pattern that failed to compile is remembered too: filled_ is set and code_ is null, so
    // asking again answers false without compiling again.
    if (filled_ && pattern == pattern_) return code_ != nullptr;
    release();
    filled_ = true;
    pattern_.assign(pattern);
    int error = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_MATCH_INVALID_UTF lets texts with malformed UTF-8 be searched; with PCRE2_UTF alone
    // the match would end in an error on them.
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(),
                          PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    if (!code_) return false;
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);  // interpreted when JIT is unavailable
    match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    if (!match_) {
      // Undone as a whole, so that a non-null code_ always comes with match data, which matches()
      // depends on.
      pcre2_code_free(code_);
      code_ = nullptr;
    }
    return code_ != nullptr;
  }

  // Call only after prepare() returned true; code_ and match_ are used unchecked.
  bool matches(std::string_view text) {
    // PCRE2_NOTEMPTY makes an empty match count as none: "a*" does not match "bbb". Errors are
    // negative as well and read as no match.
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                         PCRE2_NOTEMPTY, match_, nullptr);
    return rc >= 0;
  }

 private:
  // The pointers are set to null so that a failed compile after this leaves nothing to free twice.
  // The old pattern text may stay, since filled_ guards the comparison with it.
  void release() {
    if (match_) pcre2_match_data_free(match_);
    if (code_) pcre2_code_free(code_);
    match_ = nullptr;
    code_ = nullptr;
    filled_ = false;
  }

  bool filled_ = false;
  std::string pattern_;
  pcre2_code* code_ = nullptr;
  pcre2_match_data* match_ = nullptr;
};

// Handed out by reference, because the object owns its two PCRE2 pointers. Each thread has its own
// cache, freed when the thread ends.
RegexCache& TheRegexCache() {
  thread_local RegexCache cache;
  return cache;
}

}  // namespace

// ---------------------------------------------------------------- integers to text
std::string IntStr(int32_t i) { return std::to_string(i); }
std::string IntStrW(int32_t i, int width) { return PadLeftAscii(std::to_string(i), width); }
std::string Int64Str(int64_t x) { return std::to_string(x); }
std::string Int64StrW(int64_t x, int width) { return PadLeftAscii(std::to_string(x), width); }

// ---------------------------------------------------------------- reals to text
std::string RealStr(double x, int width, int decimals) { return FixedText(x, width, decimals); }
std::string ExtStr(long double x, int width, int decimals) {
  return FixedText(x, width, decimals);
}

// Keeps the text with the given decimals when it reads back as exactly x; otherwise writes the
// shortest fixed text that does. With two decimals 0.5 stays "0.50", while 0.125 is written
// "0.125".
std::string LogReal(double x, int decimals) {
  std::string text = RealStr(x, 0, decimals);
  if (!std::isfinite(x) || std::strtod(text.c_str(), nullptr) == x) return text;
  // The longest fixed texts of a double, near its largest and its smallest values, take well under
  // 400 characters.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  if (r.ec == std::errc()) text.assign(buffer, r.ptr);
  return text;
}

std::string ExponentText(double x, int digits, int minExponentDigits) {
  return ExponentTextT(x, digits, minExponentDigits);
}
std::string ExponentTextExt(long double x, int digits, int minExponentDigits) {
  return ExponentTextT(x, digits, minExponentDigits);
}

// Fixed form is used when asked for, for zero and non-finite values, and from threshold up to
// 1e12; anything else gets precision digits and an exponent. A width of 1 or more puts a blank in
// front of the fixed form, so the column is width + 1 wide.
std::string FormatReal(RealForm form, int width, int decimals, int precision, double x,
                       double threshold) {
  const double a = std::fabs(x);
  if (form == RealForm::Fixed || !std::isfinite(x) || a == 0 ||
      (threshold <= a && a < 1e12)) {
    std::string s = RealStr(x, width, decimals);
    if (width >= 1) s.insert(0, 1, ' ');
    return s;
  }
  precision = std::clamp(precision, 1, 40);
  // In a column the exponent gets at least three digits, so that entries line up; outside one it
  // is as short as possible.
  std::string s = ExponentText(x, precision, width >= 1 ? 3 : 1);
  if (width >= 1) {
    if (x > 0) s.insert(0, 1, ' ');
    // Fills up to the same width + 1 as the fixed form. For 0.000015 with width 12 and precision
    // 3, " 1.50E-005" has 10 characters and 12 - 3 - 6 = 3 blanks make it 13.
    if (width >= precision + 7) s.insert(0, width - precision - 6, ' ');
  }
  return s;
}

std::string NumberText(double x) { return NumberTextT(x, false); }
std::string NumberTextExt(long double x) { return NumberTextT(x, false); }
std::string NumberTextSep(double x) { return NumberTextT(x, true); }

// ---------------------------------------------------------------- text to numbers
bool TryValInt(std::string_view s, int32_t& value) {
  int64_t v = 0;
  bool ok = ParseInteger(s, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max(), v);
  // The limits passed to ParseInteger make this narrowing exact; after a failure v is 0.
  value = static_cast<int32_t>(v);
  return ok;
}
bool TryValInt64(std::string_view s, int64_t& value) {
  return ParseInteger(s, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max(), value);
}
bool TryValExt(std::string_view s, long double& value) { return ParseReal(s, value); }
bool TryValDouble(std::string_view s, double& value) { return ParseReal(s, value); }

int32_t ValInt(std::string_view s) {
  // Needs no initial value: TryValInt sets it on every path, to 0 when the text is refused.
  int32_t v;
  TryValInt(s, v);
  return v;
}
int64_t ValInt64(std::string_view s) {
  int64_t v;
  TryValInt64(s, v);
  return v;
}
// Refused text and a true zero both give 0; a caller that must tell them apart needs TryValExt.
long double ValExt(std::string_view s) {
  long double v;
  TryValExt(s, v);
  return v;
}
double ValDouble(std::string_view s) {
  double v;
  TryValDouble(s, v);
  return v;
}

// ---------------------------------------------------------------- small arithmetic
int64_t Gcd(int64_t a, int64_t b) {
  // Works on unsigned magnitudes, since the lowest int64_t has no positive counterpart. Gcd(12,
  // -18) is 6, Gcd(a, 0) is the magnitude of a, and Gcd(0, 0) is 0.
  auto mag = [](int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); };
  uint64_t x = mag(a), y = mag(b);
  while (y != 0) {
    uint64_t t = x % y;
    x = y;
    y = t;
  }
  // Reached only when the result is 2^63, as for the lowest int64_t and 0, which does not fit the
  // return type.
  return x > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
             ? std::numeric_limits<int64_t>::max()
             : static_cast<int64_t>(x);
}

// ---------------------------------------------------------------- geometry
double PolarAngle(RealPoint p) {
  // Nearly vertical directions are settled before the division by p.x. The origin falls here too
  // and gives pi/2.
  if (std::fabs(p.x) < 1e-10) return p.y < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
  double angle = std::atan(p.y / p.x);
  // atan covers only the right half plane, so points on the left get half a turn more: (-1, -1)
  // gives pi/4 + pi. Results thus run from -pi/2 to 3pi/2, not from -pi to pi.
  return p.x < 0 ? angle + std::numbers::pi : angle;
}

// Sign of a cross product, telling on which side of the line p lies; 0 means on the line within
// the tolerance. For the line (0,0) to (1,0), the point (0,1) gives -1. The tolerance applies to
// the product, so its reach in distance shrinks as the segment grows.
int TurnSign(RealPoint p, Segment line) {
  const RealPoint& q = line.a;
  const RealPoint& r = line.b;
  double cross = (q.x - r.x) * (p.y - r.y) - (q.y - r.y) * (p.x - r.x);
  if (std::fabs(cross) < EpsilonE4) return 0;
  return cross < 0 ? -1 : 1;
}

// Expects p to be on the line through s, as a TurnSign of 0 says. True strictly between the ends,
// false at an end. One axis strictly inside is enough, because a horizontal or vertical segment
// has no extent in the other.
bool CollinearOverlap(RealPoint p, Segment s) {
  const double loX = std::min(s.a.x, s.b.x), hiX = std::max(s.a.x, s.b.x);
  const double loY = std::min(s.a.y, s.b.y), hiY = std::max(s.a.y, s.b.y);
  if (p.x < loX || p.x > hiX || p.y < loY || p.y > hiY) return false;
  return (loX < p.x && p.x < hiX) || (loY < p.y && p.y < hiY);
}

bool SegmentsIntersect(Segment s, Segment t) {
  // A segment without length has no line to take sides of; it counts as intersecting whatever the
  // other one is.
  if (s.a == s.b || t.a == t.b) return true;
  const int d1 = TurnSign(s.a, t), d2 = TurnSign(s.b, t);
  const int d3 = TurnSign(t.a, s), d4 = TurnSign(t.b, s);
  // Each segment has its ends on opposite sides of the other: a proper crossing. The return below
  // adds an end that lies inside the other segment, while segments that merely share an end do not
  // intersect.
  if (d1 * d2 == -1 && d3 * d4 == -1) return true;
  return (d1 == 0 && CollinearOverlap(s.a, t)) || (d2 == 0 && CollinearOverlap(s.b, t)) ||
         (d3 == 0 && CollinearOverlap(t.a, s)) || (d4 == 0 && CollinearOverlap(t.b, s));
}

// Distance to the foot of the perpendicular, and RealInfinity when that foot lies beyond the ends;
// the distance to the nearer end is not used instead.
double PointSegmentDistance(RealPoint p, Segment s) {
  const RealPoint& q1 = s.a;
  const RealPoint& q2 = s.b;
  // Also takes a segment whose two ends are equal, which keeps the division further down from
  // having a zero divisor.
  if (q1.x == q2.x) {
    if (std::min(q1.y, q2.y) <= p.y && p.y <= std::max(q1.y, q2.y)) return std::fabs(p.x - q1.x);
    return RealInfinity;
  }
  if (q1.y == q2.y) {
    if (std::min(q1.x, q2.x) <= p.x && p.x <= std::max(q1.x, q2.x)) return std::fabs(p.y - q1.y);
    return RealInfinity;
  }
  const double dx = q2.x - q1.x, dy = q2.y - q1.y;
  // Position of the foot along the segment, 0 at q1 and 1 at q2. For (0,2) and the segment (0,0)
  // to (2,2), t = 4 / 8 = 0.5 and the foot is (1,1).
  const double t = ((p.x - q1.x) * dx + (p.y - q1.y) * dy) / (dx * dx + dy * dy);
  const RealPoint foot{q1.x + t * dx, q1.y + t * dy};
  if (foot.x < std::min(q1.x, q2.x) || foot.x > std::max(q1.x, q2.x) ||
      foot.y < std::min(q1.y, q2.y) || foot.y > std::max(q1.y, q2.y))
    return RealInfinity;
  return std::hypot(p.x - foot.x, p.y - foot.y);
}

// One cosine wave over i = 1 to n, scaled into 0.1 to 0.9. With n = 4, i = 1 gives 0.1 and i = 3
// gives 0.9.
double RampCos(int i, int n) {
  if (n < 1) n = 1;
  double c = std::cos(2 * std::numbers::pi * (n - i + 1) / n);
  return 1 - ((c + 1) / 2 * 0.8 + 0.1);
}

// The same range on a sine wave: with n = 4, i = 1 gives 0.5, i = 2 gives 0.1 and i = 4 gives 0.9.
double RampSin(int i, int n) {
  if (n < 1) n = 1;
  double s = std::sin(2 * std::numbers::pi * (n - i + 1) / n);
  return (s + 1) / 2 * 0.8 + 0.1;
}

// ---------------------------------------------------------------- text building
std::string Spaces(int n) { return std::string(n > 0 ? n : 0, ' '); }
std::string Dashes(int n) { return std::string(n > 0 ? n : 0, '-'); }

// n counts characters, not bytes; ch is encoded once and may take up to four.
std::string RepeatChar(int n, char32_t ch) {
  std::string one;
  AppendUtf8(one, ch);
  std::string out;
  if (n <= 0) return out;
  out.reserve(one.size() * n);
  for (int k = 0; k < n; ++k) out += one;
  return out;
}

std::string IntervalText(int32_t a, int32_t b) {
  return "[" + IntStr(a) + "-" + IntStr(b) + "]";
}

// Searches for the encoded bytes of ch. In well-formed UTF-8 they cannot turn up inside another
// character, so no decoding is needed.
std::string RemoveChar(std::string_view s, char32_t ch) {
  std::string what;
  AppendUtf8(what, ch);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t k = s.find(what, i);
    if (k == std::string_view::npos) k = s.size();
    out.append(s.substr(i, k - i));
    i = k == s.size() ? k : k + what.size();
  }
  return out;
}

std::string ReplaceChar(std::string_view s, char32_t ch, char32_t by) {
  std::string what, with;
  AppendUtf8(what, ch);
  AppendUtf8(with, by);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t k = s.find(what, i);
    if (k == std::string_view::npos) {
      out.append(s.substr(i));
      break;
    }
    out.append(s.substr(i, k - i));
    out += with;
    i = k + what.size();
  }
  return out;
}

std::string ReplaceNonAscii(std::string_view s, char32_t by) {
  std::string with;
  AppendUtf8(with, by);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      out += s[i++];
    } else {
      // Called for its step: it moves i over the whole character, so a sequence of several bytes
      // gets one replacement, and so does a stray byte.
      DecodeUtf8At(s, i);
      out += with;
    }
  }
  return out;
}

// Drops the first word and a last part in parentheses: "12 Some title (5)" gives "Some title". The
// last "(" is the one that counts, so earlier parentheses stay in the title.
std::string ListEntryTitle(std::string_view label) {
  size_t blank = label.find(' ');
  if (blank == std::string_view::npos) return std::string(label);
  size_t paren = label.rfind('(');
  if (paren == std::string_view::npos || paren <= blank) return std::string(label.substr(blank + 1));
  size_t end = paren;
  // The bound keeps the blank after the first word from being taken off: for "12 (5)" end stays at
  // 3 and the title is empty, where a smaller end would make the length below wrap round.
  if (end > blank + 1 && label[end - 1] == ' ') --end;
  return std::string(label.substr(blank + 1, end - blank - 1));
}

// The result is pure ASCII. An "&" followed by "#" is taken as the start of a reference and kept,
// so text escaped before is not escaped twice: "a&b" gives "a&#38;b", "&#233;" stays.
std::string EntityEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // DecodeUtf8At has already moved i past the character, hence the continue that skips the ++i
      // below.
      AppendDecimalReference(out, DecodeUtf8At(s, i));
      continue;
    }
    if (c == '\'')
      out += "&#39;";
    else if (c == '&' && (i + 1 >= s.size() || s[i + 1] != '#'))
      out += "&#38;";
    else
      out += c;
    ++i;
  }
  return out;
}

std::string NulEscaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\0')
      out += "&#0;";
    else
      out += c;
  }
  return out;
}

std::string WithoutNul(std::string_view s) {
  std::string out(s);
  std::erase(out, '\0');
  return out;
}

// Backslashes become slashes, so the only ones in the result are those put before a double quote.
std::string RTitleText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\\')
      out += '/';
    else if (c == '"')
      out += "\\\"";
    else if (c == '\0')
      out += "&#0;";
    else
      out += c;
  }
  return out;
}

// As EntityEscape, except that non-ASCII characters pass through unchanged.
std::string EntityEscapeQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'')
      out += "&#39;";
    else if (c == '&' && (i + 1 >= s.size() || s[i + 1] != '#'))
      out += "&#38;";
    else
      out += c;
  }
  return out;
}

namespace {

// Reads "&#" + digits + ";" at s[i]; the code (capped above U+10FFFF) and the length.
bool ReadReference(std::string_view s, size_t i, uint32_t& code, size_t& length) {
  // The shortest reference, such as "&#9;", has four characters.
  if (i + 3 >= s.size() || s[i] != '&' || s[i + 1] != '#') return false;
  size_t j = i + 2;
  uint32_t v = 0;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
    // Stops growing once above U+10FFFF, so a long run of digits cannot overflow and wrap round to
    // a valid code.
    if (v <= 0x10FFFF) v = v * 10 + (s[j] - '0');
    ++j;
  }
  if (j == i + 2 || j >= s.size() || s[j] != ';') return false;
  code = v;
  length = j + 1 - i;
  return true;
}

}  // namespace

std::string EntityUnescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t amp = s.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(s.substr(i));
      break;
    }
    out.append(s.substr(i, amp - i));
    i = amp;
    uint32_t code = 0;
    size_t len = 0;
    // A line break would split the line the text is written on: its reference stays text.
    if (!ReadReference(s, i, code, len) || code == 0 || code == '\n' || code == '\r' ||
        code > 0x10FFFF || (code >= 0xDC00 && code <= 0xDFFF)) {
      // Only the "&" is copied; the search goes on right after it, so the rest of the refused
      // reference follows as ordinary text.
      out += '&';
      ++i;
      continue;
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      size_t len2 = 0;
      if (!ReadReference(s, i + len, low, len2) || low < 0xDC00 || low > 0xDFFF) {
        out += '&';  // a lone high surrogate stays as written
        ++i;
        continue;
      }
      // Two references that form a surrogate pair become one character: "&#55357;&#56832;" is
      // 0xD83D and 0xDE00, so 0x10000 + 0xF400 + 0x200 = U+1F600.
      AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
      i += len + len2;
      continue;
    }
    AppendUtf8(out, code);
    i += len;
  }
  return out;
}

// Ends at a line that is empty or just one or two blanks, or at "*" followed directly by one of
// the listed letters in either case. "*Vertices" ends a block, "* note" does not.
bool IsBlockEnd(std::string_view line) {
  if (line.empty() || line == " " || line == "  ") return true;
  if (line.size() >= 2 && line[0] == '*') {
    switch (line[1]) {
      case 'C': case 'c': case 'H': case 'h': case 'N': case 'n':
      case 'P': case 'p': case 'V': case 'v':
        return true;
      default:
        break;
    }
  }
  return false;
}

bool IsValidRegex(std::string_view pattern) { return TheRegexCache().prepare(pattern); }

bool RegExpMatches(std::string_view text, std::string_view pattern) {
  RegexCache& cache = TheRegexCache();
  // The order matters: matches() may run only on a compiled pattern. An invalid pattern gives
  // false, like a text without a match.
  return cache.prepare(pattern) && cache.matches(text);
}

// ---------------------------------------------------------------- tokenizers
void NextToken(std::string_view line, size_t& pos, std::string& token) {
  TokenImpl(line, pos, token, kBlankTab);
}
// The view points into line, so it holds only as long as line does; the std::string form makes a
// copy.
void NextToken(std::string_view line, size_t& pos, std::string_view& token) {
  TokenImpl(line, pos, token, kBlankTab);
}
void NextTokenPunct(std::string_view line, size_t& pos, std::string& token) {
  TokenImpl(line, pos, token, kPunct);
}
void NextTokenPunct(std::string_view line, size_t& pos, std::string_view& token) {
  TokenImpl(line, pos, token, kPunct);
}
void NextTokenPunctKeepMinus(std::string_view line, size_t& pos, std::string& token) {
  TokenImpl(line, pos, token, kPunctKeepMinus);
}
void NextTokenPunctKeepMinus(std::string_view line, size_t& pos, std::string_view& token) {
  TokenImpl(line, pos, token, kPunctKeepMinus);
}

void NextField(std::string_view line, size_t& pos, std::string& field) {
  FieldImpl(line, pos, field, FieldKind::Plain);
}
void NextField(std::string_view line, size_t& pos, std::string_view& field) {
  FieldImpl(line, pos, field, FieldKind::Plain);
}
void NextFieldNum(std::string_view line, size_t& pos, std::string& field) {
  FieldImpl(line, pos, field, FieldKind::Num);
}
void NextFieldNum(std::string_view line, size_t& pos, std::string_view& field) {
  FieldImpl(line, pos, field, FieldKind::Num);
}
void NextFieldNumQ(std::string_view line, size_t& pos, std::string& field) {
  FieldImpl(line, pos, field, FieldKind::NumQ);
}
void NextFieldNumQ(std::string_view line, size_t& pos, std::string_view& field) {
  FieldImpl(line, pos, field, FieldKind::NumQ);
}

std::vector<double> LeadingNumbers(std::string_view text) {
  std::string list(text);
  // The fields read below are views into this copy, so it must stay unchanged until the loop ends.
  std::replace(list.begin(), list.end(), ',', ' ');
  std::vector<double> numbers;
  size_t pos = 1;
  for (std::string_view field;;) {
    NextFieldNum(list, pos, field);
    double x = 0;
    // An empty field is the end of the list. "1 3 x 0" stops at "x" and gives 1 and 3.
    if (field.empty() || !TryValDouble(field, x) || !std::isfinite(x)) break;
    numbers.push_back(x);
  }
  return numbers;
}

// Starts at the head of the line whatever pos held, and leaves it after the second token; the
// first is overwritten.
void SecondToken(std::string_view line, size_t& pos, std::string& token) {
  pos = 1;
  NextToken(line, pos, token);
  NextToken(line, pos, token);
}

// pos is a copy, so the caller's position stays. The token at pos is skipped and the one after it
// returned.
void TokenAfter(std::string_view line, size_t pos, std::string& token) {
  NextToken(line, pos, token);
  NextToken(line, pos, token);
}

bool SecondTokenIsAt(std::string_view line, size_t& pos) {
  pos = 1;
  std::string_view token;
  NextToken(line, pos, token);
  // The second token is read with its own position: pos stays after the first, so the caller can
  // read the second token again.
  size_t after = pos;
  NextToken(line, after, token);
  return !token.empty() && token[0] == '@';
}

// ---------------------------------------------------------------- UTF-8 and Windows-1252
bool IsValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII are checked eight bytes at a time.
    while (i + 8 <= n) {
      // Copied with memcpy because p + i need not be aligned for a 64-bit read. The mask tests the
      // top bit of all eight bytes, whatever the byte order.
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    // The word that stopped the fast loop may still begin with ASCII; these bytes go one by one.
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    int len = Utf8Sequence(p + i, n - i, c);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values above U+10FFFF become U+FFFD, so what is appended is well-formed UTF-8.
  // U+20AC, for one, gives E2 82 AC.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Moves i by at least one byte unless it is at the end, so loops that call it finish. At the end
// it returns 0, as it does for a NUL byte, so test i and not the result.
char32_t DecodeUtf8At(std::string_view s, size_t& i) {
  if (i >= s.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
  char32_t c;
  int len = Utf8Sequence(p, s.size() - i, c);
  if (len == 0) {
    ++i;
    // p was taken before i moved and still points at the stray byte.
    return Cp1252Char(*p);
  }
  i += len;
  return c;
}

void AppendCp1252AsUtf8(std::string& out, std::string_view s) {
  for (char ch : s) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out += ch;
    else
      AppendUtf8(out, Cp1252Char(b));
  }
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  AppendCp1252AsUtf8(out, s);
  return out;
}

// Takes text that mixes UTF-8 and code-page bytes. A character the code page lacks becomes a
// decimal reference, so one character may grow to several bytes.
void AppendUtf8AsCp1252(std::string& out, std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      // A run of ASCII is copied as it is, at once.
      size_t end = i + 1;
      while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80) ++end;
      out.append(s, i, end - i);
      i = end;
      continue;
    }
    char32_t c;
    int len = Utf8Sequence(reinterpret_cast<const unsigned char*>(s.data()) + i, s.size() - i, c);
    if (len == 0) {  // not UTF-8: already a code-page byte
      out += s[i++];
      continue;
    }
    i += len;
    int byte = Cp1252Byte(c);
    if (byte >= 0)
      out += static_cast<char>(byte);
    else
      AppendDecimalReference(out, c);
  }
}

std::string InCodePageOrQuestionMark(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    const char32_t c = DecodeUtf8At(text, i);
    const std::string_view one = text.substr(start, i - start);
    // A character the code page has converts to a single byte, one it lacks to a longer reference.
    // The original bytes are copied, so the result keeps the encoding of the input.
    if (c < 0x80 || Utf8ToCp1252(one).size() == 1) out += one;
    else out += '?';
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendUtf8AsCp1252(out, s);
  return out;
}

// Counts the bytes that are not continuation bytes, which in well-formed UTF-8 is one per
// character.
size_t CodePointCount(std::string_view s) {
  size_t count = 0;
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  return count;
}

std::string CodePointPrefix(std::string_view s, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cuts just before the first byte of character n + 1, so no character is split: for "aéb"
      // and n = 2 the result is "aé", three bytes.
      if (count == n) return std::string(s.substr(0, i));
      ++count;
    }
  }
  return std::string(s);
}

std::string EchoedLine(std::string_view line) {
  std::string out = CodePointPrefix(line, EchoedLineLength);
  // The byte sizes differ only when something was cut, so a line of exactly the limit gets no
  // ellipsis.
  if (out.size() < line.size()) out += "\xE2\x80\xA6";  // U+2026
  return out;
}

// Pads by characters, not bytes, so non-ASCII text lines up too; longer text is not cut.
std::string PadRight(std::string_view s, size_t n) {
  std::string out(s);
  size_t count = CodePointCount(s);
  if (count < n) out.append(n - count, ' ');
  return out;
}

std::string PadLeft(std::string_view s, size_t n) {
  size_t count = CodePointCount(s);
  std::string out(count < n ? n - count : 0, ' ');
  out += s;
  return out;
}

std::string UpperAscii(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = UpperAscii(c);
  return u;
}

// Only s is folded to upper case: upperWord must already be in capitals. An empty upperWord fits
// every s.
bool StartsWithUpper(std::string_view s, std::string_view upperWord) {
  if (s.size() < upperWord.size()) return false;
  for (size_t k = 0; k < upperWord.size(); ++k)
    if (UpperAscii(s[k]) != upperWord[k]) return false;
  return true;
}

}  // namespace omrex
