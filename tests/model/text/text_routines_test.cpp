/*
 * Pins down the text layer: numbers to text and back, tokenizers, character references, labels,
 * regular expressions, small geometry and encoding conversions. Nearly every test is a table of
 * inputs and exact results that one loop runs through, so a new case is one more row. Positions in
 * lines count from 1, and character counts are code points, not bytes. The only state the tests
 * set is the scientific-format option, which is assigned before the calls that depend on it.
 */
#include "model/text/text_routines.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "model/session/options.h"
#include "model/core/constants.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

class TextRoutines : public OmrexTest {};

// ---------------------------------------------------------------- numbers to text
TEST_F(TextRoutines, IntegerTexts) {
  EXPECT_EQ(IntStr(-42), "-42");
  EXPECT_EQ(IntStrB(7), "7");
  EXPECT_EQ(IntStrW(42, 5), "   42");
  EXPECT_EQ(IntStrW(-123456, 3), "-123456");  // never cut
  EXPECT_EQ(IntStrW(5, 0), "5");
  // The smallest value is written as a subtraction because its positive counterpart doesn't fit
  // the type as a literal.
  EXPECT_EQ(Int64Str(-9223372036854775807LL - 1), "-9223372036854775808");
  EXPECT_EQ(Int64StrW(10000000000LL, 12), " 10000000000");
  EXPECT_EQ(IntervalText(0, 8), "[0-8]");
}

// The given number of decimals is used only if the text reads back as the same value. One third at
// 2 decimals would give 0.33, a different number, so sixteen digits are written instead.
TEST_F(TextRoutines, LogRealKeepsTheValue) {
  struct Case {
    double x;
    int decimals;
    const char* text;
  } cases[] = {
      {0.25, 3, "0.250"},          // exact at the given decimals: the usual form
      {2.0, 3, "2.000"},
      {0.00001, 3, "0.00001"},     // would read back as 0
      {0.9996, 3, "0.9996"},       // would read back as 1
      {1.0 / 3, 2, "0.3333333333333333"},
      {-0.0004, 3, "-0.0004"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogReal(c.x, c.decimals), c.text) << c.x;
    // Compared for equality and not for nearness, since a logged number must restore the identical
    // double on replay.
    EXPECT_EQ(std::strtod(LogReal(c.x, c.decimals).c_str(), nullptr), c.x);
  }
}

// Infinities and NaN are padded like numbers, so +Inf in 6 columns gets two blanks. Negative zero
// loses its sign. A half with no decimals becomes 0, because an exact tie goes to the even digit.
TEST_F(TextRoutines, RealStrFixedFields) {
  struct Case {
    double x;
    int width, decimals;
    const char* text;
  } cases[] = {
      {1.5, 0, 2, "1.50"},
      {3.14159, 8, 3, "   3.142"},
      {-2.5, 6, 1, "  -2.5"},
      {123456.0, 3, 0, "123456"},  // longer than the field: not cut
      {2.675, 0, 2, "2.67"},       // the binary value lies below 2.675
      {1e20, 0, 0, "100000000000000000000"},
      {-0.0, 0, 1, "0.0"},
      {kInf, 6, 2, "  +Inf"},
      {-kInf, 0, 0, "-Inf"},
      {kNan, 0, 3, "Nan"},
      {0.5, -3, -1, "0"},  // negative width and decimals count as 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(RealStr(c.x, c.width, c.decimals), c.text) << c.x << " " << c.width << ":" << c.decimals;
  // The last digits show that the value didn't pass through a double, whose digits would already
  // differ in the seventeenth decimal.
  EXPECT_EQ(ExtStr(1.0L / 3, 0, 20), "0.33333333333333333334");  // extended precision kept
  // Only the length and the absence of other characters are checked, because the digits after the
  // leading ones depend on the binary value.
  const std::string huge = ExtStr(1e4000L, 0, 0);  // beyond a double, no exponent
  EXPECT_GE(huge.size(), 4000u);
  EXPECT_EQ(huge.find_first_not_of("0123456789"), std::string::npos);
}

// The second argument counts significant digits, the third is the least number of exponent digits.
// Fourteen digits give one before the point and thirteen after it.
TEST_F(TextRoutines, ExponentShapesAreBuiltByHand) {
  EXPECT_EQ(ExponentText(1e-5, 14, 1), "1.0000000000000E-5");
  EXPECT_EQ(ExponentText(1.234e-4, 14, 1), "1.2340000000000E-4");
  EXPECT_EQ(ExponentText(-123456789.0, 3, 3), "-1.23E+008");
  // Rounding 9.999999 to three digits gives 10.0, so the mantissa returns to 1.00 and the exponent
  // goes from 5 to 6.
  EXPECT_EQ(ExponentText(999999.9, 3, 1), "1.00E+6");  // the carry moves the exponent
  EXPECT_EQ(ExponentText(2.5e-300, 2, 3), "2.5E-300");
  EXPECT_EQ(ExponentText(kNan, 8, 1), "Nan");
  EXPECT_EQ(ExponentTextExt(1.5e-3000L, 4, 1), "1.500E-3000");
}

// The arguments are width, decimals, precision, value and threshold. With the option on, a nonzero
// value smaller in size than the threshold, or one above 1e12, is written with an exponent; zero
// stays in fixed form. A width of 0 means no padding and a short exponent, while a positive width
// brings a three-digit exponent and one leading column.
TEST_F(TextRoutines, FormatRealFollowsTheScientificOption) {
  Options().ScientificFormat = false;
  // With the option off the threshold has no effect, so a value too small for five decimals shows
  // as zero.
  EXPECT_EQ(FormatReal(0, 5, 8, 1e-6, 0.00001), "0.00000");
  EXPECT_EQ(FormatReal(10, 2, 8, 3.14159, 0.00001), "       3.14");  // one blank + 10 wide
  EXPECT_EQ(FormatReal(0, 4, 14, 1e20, 0.0001), "100000000000000000000.0000");

  Options().ScientificFormat = true;
  struct Case {
    int width, decimals, precision;
    double x, threshold;
    const char* text;
  } cases[] = {
      {0, 5, 8, 1e-6, 0.00001, "1.0000000E-6"},
      {0, 5, 8, 0.5, 0.00001, "0.50000"},
      {0, 5, 8, -1e-6, 0.00001, "-1.0000000E-6"},
      {0, 5, 8, 0.0, 0.00001, "0.00000"},
      {0, 2, 4, 5e13, 0.01, "5.000E+13"},       // above 1e12
      {0, 2, 4, 999999999999.0, 0.01, "999999999999.00"},
      {10, 4, 8, 1e-6, 0.00001, " 1.0000000E-006"},
      {10, 4, 8, -1e-6, 0.00001, "-1.0000000E-006"},
      {20, 4, 8, 2.5e-7, 0.0001, "       2.5000000E-007"},  // 6 more blanks: 21 wide
      {20, 4, 8, -2.5e-7, 0.0001, "      -2.5000000E-007"},
      {10, 4, 8, 0.25, 0.0001, "     0.2500"},
      {6, 2, 8, kNan, 0.0001, "    Nan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatReal(c.width, c.decimals, c.precision, c.x, c.threshold), c.text)
        << c.x << " width " << c.width;
}

// The value goes fourth; a call that puts it first must not compile.
template <class T>
concept ValueFirstFormatCompiles = requires(T x) { FormatReal(x, 10, 4, 8, 0.001); };
// Without this guard a double in first place could be converted to an integer width silently.
// Putting the call in a concept turns a rejected call into false instead of a build error.
static_assert(!ValueFirstFormatCompiles<double>);

// The text layer's formatter writes in the form it is given whatever the option says; the
// session's FormatReal passes the form the option chooses.
TEST_F(TextRoutines, FormatRealInAGivenFormLeavesTheOptionAlone) {
  // Both option values are tried with the same two calls, so any dependence on the option would
  // change one of the texts.
  for (const bool scientific : {false, true}) {
    Options().ScientificFormat = scientific;
    EXPECT_EQ(FormatReal(RealForm::Scientific, 0, 5, 8, 1e-6, 0.00001), "1.0000000E-6");
    EXPECT_EQ(FormatReal(RealForm::Fixed, 0, 5, 8, 1e-6, 0.00001), "0.00000");
    EXPECT_EQ(ChosenRealForm(), scientific ? RealForm::Scientific : RealForm::Fixed);
  }
}

template <class T>
concept ValueFirstFormedCompiles = requires(T x) { FormatReal(RealForm::Fixed, x, 10, 4, 8, 0.001); };
// The overload taking a form needs its own check, because its arguments are shifted by one.
static_assert(!ValueFirstFormedCompiles<double>);

// Whole numbers are written without decimals, other values with nine. Small fractions such as
// 0.0005 and large values such as 2e16 get an exponent. The Sep variant differs only for plain
// whole numbers, where it adds a point so that the text reads as a real number.
TEST_F(TextRoutines, NumberTextsForExports) {
  struct Case {
    double x;
    const char* text;
    const char* sep;
  } cases[] = {
      {5.0, "5", "5."},
      {-3.0, "-3", "-3."},
      {0.0, "0", "0."},
      {3.25, "3.250000000", "3.250000000"},
      {-1.0 / 3, "-0.333333333", "-0.333333333"},
      {0.0005, "5.0000000E-4", "5.0000000E-4"},
      {2e16, "2.0000000E+16", "2.0000000E+16"},
      {1e15, "1000000000000000", "1000000000000000."},
      {kInf, "+Inf", "+Inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.x), c.text) << c.x;
    EXPECT_EQ(NumberTextSep(c.x), c.sep) << c.x;
  }
  EXPECT_EQ(NumberTextExt(2.5L), "2.500000000");
  EXPECT_EQ(NumberTextExt(1e-5L), "1.0000000E-5");
}

// ---------------------------------------------------------------- text to numbers
TEST_F(TextRoutines, ValIntTakesOnlyWholeIntegers) {
  struct Case {
    const char* text;
    bool valid;
    int32_t value;
  } cases[] = {
      {"42", true, 42},        {"  42", true, 42},     {"\t3", true, 3},
      {"+7", true, 7},         {"-7", true, -7},       {"-0", true, 0},
      {"12a", false, 0},       {"", false, 0},         {"42 ", false, 0},
      {"1.0", false, 0},       {"-", false, 0},        {"+-5", false, 0},
      {"2147483647", true, 2147483647},                {"2147483648", false, 0},
      {"-2147483648", true, -2147483647 - 1},          {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 proves that a failed conversion also writes its result, which is 0.
    int32_t v = -1;
    EXPECT_EQ(TryValInt(c.text, v), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    EXPECT_EQ(ValInt(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(ValIntB("15"), 15);
  EXPECT_EQ(ValInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ValInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  // One above the largest 64-bit value gives 0, not the limit.
  EXPECT_EQ(ValInt64("9223372036854775808"), 0);
  EXPECT_EQ(ValInt64("3000000000"), 3000000000LL);
}

// The whole text must be a decimal number, so a comma, a hexadecimal form or the words inf and nan
// are refused. Too small and too large are treated differently: 1e-400 is valid and gives 0, while
// 1e400 is invalid.
TEST_F(TextRoutines, ValDoubleReadsPointAndExponent) {
  struct Case {
    const char* text;
    bool valid;
    double value;
  } cases[] = {
      {"1e3", true, 1000},       {"-2.5", true, -2.5},     {" +3.0E-2", true, 0.03},
      {".5", true, 0.5},         {"5.", true, 5},          {"0", true, 0},
      {"1e-400", true, 0},       // below the smallest positive double
      {"1,5", false, 0},         {"e5", false, 0},         {"1e", false, 0},
      {"1e+", false, 0},         {".", false, 0},          {"", false, 0},
      {"inf", false, 0},         {"nan", false, 0},        {"0x10", false, 0},
      {"1e400", false, 0},       {"3 ", false, 0},         {"--1", false, 0},
  };
  for (const Case& c : cases) {
    // The value -1 can't be mistaken for a result, so the 0 expected after a failure must have
    // been written.
    double v = -1;
    EXPECT_EQ(TryValDouble(c.text, v), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    EXPECT_EQ(ValDouble(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(ValExt("1e3"), 1000.0L);
  EXPECT_EQ(ValExt("1e400"), 1e400L);  // in range for the extended type
  EXPECT_EQ(ValExt("0.1"), 0.1L);
  // Every RealStr text reads back.
  for (double x : {0.1, -123.456789, 1e-9, 98765.4321}) {
    // Twelve decimals may drop part of the value, so only nearness holds here.
    EXPECT_NEAR(ValDouble(RealStr(x, 0, 12)), x, 1e-12);
    // Seventeen significant digits are enough to identify any double, so this comparison can be
    // exact.
    EXPECT_EQ(ValDouble(ExponentText(x, 17, 1)), x);
  }
}

// ---------------------------------------------------------------- tokenizers
using TokenFn = void (*)(std::string_view, size_t&, std::string&);

// Every token of the line, calling f until the position passes the end.
std::vector<std::string> AllTokens(TokenFn f, std::string_view line) {
  std::vector<std::string> out;
  // Positions count from 1, so the loop ends once the position exceeds the length. In "a " the
  // first call stops on the blank at 2, which is still inside the line, and a second call yields
  // the empty token.
  size_t pos = 1;
  std::string token;
  // The guard ends the loop after 100 calls if a tokenizer fails to advance, so the test fails
  // instead of hanging.
  for (int guard = 0; pos <= line.size() && guard < 100; ++guard) {
    f(line, pos, token);
    out.push_back(token);
  }
  return out;
}

using Tokens = std::vector<std::string>;

// The plain tokenizer splits at blanks and tabs, and the punct one also at brackets, commas, bars,
// slashes and minus signs. In the field readers a leading character that is neither letter nor
// digit acts as a quote closed by its own repetition. So "-3 ?" read by NextField opens with the
// minus, never closes and gives "3 ?", whereas the num variants keep the minus as part of the
// number.
TEST_F(TextRoutines, TokenizersSplitOnTheirDelimiters) {
  // Assigning to the function-pointer type selects the overload that writes a std::string, as some
  // of these routines also have one for string_view.
  const TokenFn token = NextToken, punct = NextTokenPunct, keepMinus = NextTokenPunctKeepMinus;
  const TokenFn field = NextField, num = NextFieldNum, numQ = NextFieldNumQ;
  struct Case {
    const char* name;
    TokenFn f;
    std::string line;
    Tokens tokens;
  } cases[] = {
      {"token", token, "  a  b", {"a", "b"}},
      {"token tab", token, "a\tb c", {"a", "b", "c"}},
      {"token trailing", token, "a ", {"a", ""}},
      {"punct range", punct, "3-5", {"3", "5"}},
      {"punct list", punct, "[1,2]", {"1", "2", ""}},
      {"punct all", punct, "-3 (x|y)/z", {"3", "x", "y", "z"}},
      {"keep minus", keepMinus, "-3 -5,2", {"-3", "-5", "2"}},
      {"fieldnum", num, "1 \"a b\" -3 ?", {"1", "a b", "-3", ""}},
      {"fieldnumq", numQ, "1 \"a b\" -3 ?", {"1", "a b", "-3", "?"}},
      {"field minus quotes", field, "1 -3 ?", {"1", "3 ?"}},
      {"apostrophes", field, "'x y' z", {"x y", "z"}},
      {"asterisks", num, "*12* b", {"12", "b"}},
      {"empty quotes", field, "\"\" x", {"", "x"}},
      {"unclosed", field, "v \"a b", {"v", "a b"}},
      {"leading point", num, ".5 1", {"5 1"}},
      {"plus quotes", num, "+2+ 1", {"2", "1"}},
      {"tab ends", field, "abc\tdef", {"abc", "def"}},
      // A non-ASCII first character quotes by its whole code point: "è" shares its lead
      // byte with "é" but does not close the field.
      {"utf8 quote", field, "\xC3\xA9" "a\xC3\xA8" "b\xC3\xA9 c", {"a\xC3\xA8" "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllTokens(c.f, c.line), c.tokens) << c.name;
}

// Follows the position across calls, since callers read a line by passing the same variable again.
TEST_F(TextRoutines, TokenizerPositions) {
  std::string tok;
  size_t pos = 1;
  NextToken("ab cd", pos, tok);
  EXPECT_EQ(tok, "ab");
  EXPECT_EQ(pos, 3u);  // on the blank that ended it
  // The assignment in the argument yields the variable itself, so the call starts at 1 and still
  // updates pos.
  NextToken("  a  b", pos = 1, tok);
  NextToken("  a  b", pos, tok);
  EXPECT_EQ(tok, "b");
  NextToken("  a  b", pos, tok);
  EXPECT_EQ(tok, "");  // then the empty token
  // The line has 6 characters, so 7 is the first position past its end.
  EXPECT_EQ(pos, 7u);
  NextToken("  a  b", pos, tok);  // past the end stays past the end
  EXPECT_EQ(pos, 7u);

  // "*Vertices" at the start: the count is read from position 10.
  pos = 10;
  // The keyword fills positions 1 to 9, so reading begins on the blank after it.
  NextTokenPunct("*Vertices 5 3", pos, tok);
  EXPECT_EQ(tok, "5");

  NextField("\"a b\" x", pos = 1, tok);
  EXPECT_EQ(pos, 6u);  // just after the closing quote
  std::string_view view;
  NextFieldNum("  12 x", pos = 1, view);
  EXPECT_EQ(view, "12");
  // The two digits stand at positions 3 and 4, and the reader stops on the blank at 5.
  EXPECT_EQ(pos, 5u);
  NextField("abc", pos = 0, tok);  // position 0 counts as 1
  EXPECT_EQ(tok, "abc");
}

// SecondToken reports the position after the second token, SecondTokenIsAt the one after the
// first.
TEST_F(TextRoutines, SecondTokenRoutines) {
  std::string tok;
  // Starts at a meaningless value, because the position is purely a result here.
  size_t pos = 99;
  SecondToken("0 @I1@ INDI", pos, tok);
  EXPECT_EQ(tok, "@I1@");
  EXPECT_EQ(pos, 7u);
  EXPECT_TRUE(SecondTokenIsAt("0 @I1@ INDI", pos));
  EXPECT_EQ(pos, 2u);  // after the first token
  // An at sign in the third token doesn't count, and neither does a line with a single token.
  EXPECT_FALSE(SecondTokenIsAt("1 NAME @x", pos));
  EXPECT_FALSE(SecondTokenIsAt("0", pos));
  // Position 3 holds the b itself, which is passed over, so the search begins behind it.
  TokenAfter("a b c", 3, tok);
  EXPECT_EQ(tok, "c");
}

// ---------------------------------------------------------------- references
TEST_F(TextRoutines, EntityEscapeAndUnescape) {
  struct Case {
    const char* plain;
    const char* escaped;
  } cases[] = {
      {"it's", "it&#39;s"},
      {"a & b", "a &#38; b"},
      {"a&", "a&#38;"},
      {"\xC3\xA1", "&#225;"},
      {"\xF0\x9F\x98\x80", "&#128512;"},  // one reference per code point
      {"Z\xC3\xBCrich \xE2\x80\x93 x", "Z&#252;rich &#8211; x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntityEscape(c.plain), c.escaped);
    EXPECT_EQ(EntityUnescape(c.escaped), c.plain);
  }
  // An ampersand that already begins a reference is left alone, otherwise escaping twice would
  // damage the text.
  EXPECT_EQ(EntityEscape("&#225;"), "&#225;");  // existing references survive
  EXPECT_EQ(EntityEscape("\xE9"), "&#233;");    // a stray byte as Windows-1252
  // The quotes variant escapes the apostrophe and the ampersand but keeps the accented letter as
  // UTF-8.
  EXPECT_EQ(EntityEscapeQuotes("\xC3\xA1'&"), "\xC3\xA1&#39;&#38;");
}

// The pair 55357 and 56832 is D83D and DE00 in hexadecimal, which together make U+1F600. Anything
// that isn't a valid character stays as written: a lone surrogate, zero, a number above 1114111,
// or a reference without digits or semicolon. An invalid reference doesn't stop the next one from
// being decoded.
TEST_F(TextRoutines, EntityUnescapeJoinsSurrogatesAndKeepsInvalidReferences) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"&#55357;&#56832;", "\xF0\x9F\x98\x80"},  // a surrogate pair
      {"x&#55357;&#56832;y&#39;", "x\xF0\x9F\x98\x80y'"},
      {"&#55357;x", "&#55357;x"},                 // lone high surrogate
      {"&#55357;&#65;", "&#55357;A"},             // high surrogate without a low one
      {"&#56832;", "&#56832;"},                   // lone low surrogate
      {"&#0;", "&#0;"},
      {"a&#10;b&#13;c&#9;", "a&#10;b&#13;c\t"},  // line breaks stay references
      {"&#;", "&#;"},
      {"&#12a;", "&#12a;"},
      {"&#65", "&#65"},
      {"&#1114111;", "\xF4\x8F\xBF\xBF"},
      {"&#1114112;", "&#1114112;"},
      {"&#99999999999999999999;", "&#99999999999999999999;"},
      {"a&b", "a&b"},
      {"&", "&"},
      {"&&#39;", "&'"},
      {"&#38;&#39;", "&'"},
  };
  for (const Case& c : cases) EXPECT_EQ(EntityUnescape(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------- labels and lines
TEST_F(TextRoutines, ListEntryTitle) {
  EXPECT_EQ(ListEntryTitle("3. Strong Components of N1 (100)"), "Strong Components of N1");
  EXPECT_EQ(ListEntryTitle("5. Max of V1 (Scalar, 2.50)"), "Max of V1");
  EXPECT_EQ(ListEntryTitle("2. f(x) (10)"), "f(x)");
  EXPECT_EQ(ListEntryTitle("1. Title"), "Title");
  EXPECT_EQ(ListEntryTitle("(x) 1. a"), "1. a");
  EXPECT_EQ(ListEntryTitle("abc"), "abc");
  EXPECT_EQ(ListEntryTitle(""), "");
}

// A line of at most two blanks ends a block, while three blanks or a tab don't. Section keywords
// are matched regardless of case and may be shortened, but "*Arcs" belongs to the current block
// and doesn't end it.
TEST_F(TextRoutines, IsBlockEnd) {
  for (const char* end : {"", " ", "  ", "*Vertices 5", "*vertices", "*Partition x", "*Network",
                          "*hierarchy", "*Cluster", "*C"})
    EXPECT_TRUE(IsBlockEnd(end)) << '"' << end << '"';
  for (const char* not_end : {"   ", "*Arcs", "*", "1", " 1", "**V", "\t"})
    EXPECT_FALSE(IsBlockEnd(not_end)) << '"' << not_end << '"';
}

TEST_F(TextRoutines, RegularExpressions) {
  EXPECT_TRUE(IsValidRegex("a+b"));
  EXPECT_TRUE(IsValidRegex(""));
  EXPECT_FALSE(IsValidRegex("("));
  EXPECT_FALSE(IsValidRegex("[z-a]"));
  EXPECT_FALSE(IsValidRegex("\xFF"));  // not UTF-8

  EXPECT_TRUE(RegExpMatches("abc", "b"));
  EXPECT_FALSE(RegExpMatches("abc", "B"));      // case-sensitive
  // The pattern matches the empty text at the start of "abc", and an empty match counts as none.
  // In "xxabc" it covers two characters and succeeds.
  EXPECT_FALSE(RegExpMatches("abc", "x*"));     // only an empty match
  EXPECT_TRUE(RegExpMatches("xxabc", "x*"));
  EXPECT_TRUE(RegExpMatches("b", "b"));         // the cached pattern is replaced
  // An invalid pattern gives no match and doesn't raise an error.
  EXPECT_FALSE(RegExpMatches("abc", "("));
  EXPECT_TRUE(RegExpMatches("Z\xC3\xBCrich", "^Z.r"));  // "." is one character
  EXPECT_FALSE(RegExpMatches("\xFF", "."));     // invalid text is no match, no failure
  // The valid part of a damaged text is still searched. The literal is split because the
  // hexadecimal escape would otherwise take the following "a" as another digit.
  EXPECT_TRUE(RegExpMatches("\xFF" "a", "a"));
}

// ---------------------------------------------------------------- arithmetic and geometry
TEST_F(TextRoutines, SmallArithmetic) {
  EXPECT_EQ(Gcd(12, 18), 6);
  EXPECT_EQ(Gcd(-12, 18), 6);
  EXPECT_EQ(Gcd(0, -5), 5);
  EXPECT_EQ(Gcd(7, 0), 7);
  // The smallest 64-bit integer has no positive counterpart in its type, so simply negating it
  // would overflow.
  EXPECT_EQ(Gcd(std::numeric_limits<int64_t>::min(), 6), 2);
  // There is no zero result: zero counts as negative.
  EXPECT_EQ(SignOf(0), -1);
  EXPECT_EQ(SignOf(-2), -1);
  EXPECT_EQ(SignOf(0.1), 1);
  // Row 2, column 3 of a table ten wide is (2 - 1) * 10 + 3 = 13, counted from 1. The next case
  // needs 64-bit arithmetic, since ten thousand million exceeds 32 bits.
  EXPECT_EQ(CellIndex(2, 3, 10), 13);
  EXPECT_EQ(CellIndex(100000, 100000, 100000), 10000000000LL);
  EXPECT_EQ(PairCountA(2, 3), 16);
  EXPECT_EQ(PairCountB(2, 3), 8);
  EXPECT_EQ(PairCountC(2, 3), 14);
  EXPECT_EQ(PairCountD(2, 3), 6);
  int32_t a = 5, b = 2;
  SortPairInt(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5);
  // A length of 1 is the smallest cycle and 7 doesn't divide evenly. Every step must stay between
  // 0.1 and 0.9, apart from rounding.
  for (int n : {1, 7}) {
    for (int i = 1; i <= n; ++i) {
      EXPECT_GE(RampCos(i, n), 0.1 - 1e-12);
      EXPECT_LE(RampCos(i, n), 0.9 + 1e-12);
      EXPECT_GE(RampSin(i, n), 0.1 - 1e-12);
      EXPECT_LE(RampSin(i, n), 0.9 + 1e-12);
    }
  }
  EXPECT_NEAR(RampCos(1, 4), 0.1, 1e-12);  // cos(2 pi) = 1
  EXPECT_NEAR(RampSin(4, 4), 0.9, 1e-12);  // sin(pi / 2) = 1
  // A length of 0 must not lead to a division that gives infinity or NaN.
  EXPECT_TRUE(std::isfinite(RampCos(1, 0)));
}

// Angles run from -pi/2 up to 3 pi/2, so (-1, -1) gives 1.25 pi and not -0.75 pi. The origin gets
// pi/2. In the last case the true angle differs from -pi/2 by about 3.3e-12, more than the
// tolerance, so passing requires that tiny x to count as zero.
TEST_F(TextRoutines, PolarAngle) {
  const double pi = std::numbers::pi;
  struct Case {
    RealPoint p;
    double angle;
  } cases[] = {
      {{1, 0}, 0},           {{0, 1}, pi / 2},     {{0, -1}, -pi / 2},
      {{0, 0}, pi / 2},      {{-1, 0}, pi},        {{-1, -1}, 1.25 * pi},
      {{1, -1}, -pi / 4},    {{1e-11, -3}, -pi / 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(PolarAngle(c.p), c.angle, 1e-12) << c.p.x << "," << c.p.y;
}

// Sharing nothing but an end point is no intersection, yet an end lying inside the other segment
// is one. Collinear segments meet only if they overlap over some length. A segment of length 0 is
// reported as meeting even a distant one, so callers can't take true as proof of contact in that
// case.
TEST_F(TextRoutines, SegmentsIntersect) {
  struct Case {
    const char* name;
    Segment s, t;
    bool meet;
  } cases[] = {
      {"diagonals of a square", {{0, 0}, {1, 1}}, {{0, 1}, {1, 0}}, true},
      {"shared end only", {{0, 0}, {1, 0}}, {{1, 0}, {2, 1}}, false},
      {"point-like segment", {{5, 5}, {5, 5}}, {{0, 0}, {1, 0}}, true},
      {"end inside the other", {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, true},
      {"collinear overlap", {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, true},
      {"collinear touching", {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, false},
      {"parallel apart", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false},
      {"apart", {{0, 0}, {1, 1}}, {{3, 0}, {2, 1}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsIntersect(c.s, c.t), c.meet) << c.name;
    // The answer must not depend on the order of the two segments.
    EXPECT_EQ(SegmentsIntersect(c.t, c.s), c.meet) << c.name << " (swapped)";
  }
  EXPECT_EQ(TurnSign({1, 0.00001}, {{0, 0}, {2, 0}}), 0);  // below EpsilonE4
  // Fixes only that opposite sides give opposite signs, not which side is positive.
  EXPECT_EQ(TurnSign({1, 1}, {{0, 0}, {2, 0}}), -TurnSign({1, -1}, {{0, 0}, {2, 0}}));
  // The end of the segment doesn't count as overlap, while a point in its interior does.
  EXPECT_FALSE(CollinearOverlap({0, 0}, {{0, 0}, {2, 0}}));
  EXPECT_TRUE(CollinearOverlap({1, 0}, {{0, 0}, {2, 0}}));
}

// The distance is measured to the foot of the perpendicular, and a foot outside the segment gives
// RealInfinity instead of the distance to the nearer end. A segment of length 0 behaves like a
// vertical one: (4, 1) lies level with (1, 1) and gives 3, while (4, 2) lies beyond it.
TEST_F(TextRoutines, PointSegmentDistance) {
  struct Case {
    RealPoint p;
    Segment s;
    double distance;
  } cases[] = {
      {{3, 1}, {{0, 0}, {0, 2}}, 3},               // vertical, beside it
      {{3, 2}, {{0, 0}, {0, 2}}, 3},               // ends included
      {{3, 5}, {{0, 0}, {0, 2}}, RealInfinity},    // beyond the end
      {{1, -4}, {{2, 0}, {0, 0}}, 4},              // horizontal
      {{2, 0}, {{0, 0}, {2, 2}}, std::sqrt(2.0)},  // foot (1, 1)
      {{4, 5}, {{0, 0}, {2, 2}}, RealInfinity},    // foot beyond the segment
      {{4, 1}, {{1, 1}, {1, 1}}, 3},               // length 0
      {{4, 2}, {{1, 1}, {1, 1}}, RealInfinity},
  };
  for (const Case& c : cases) EXPECT_NEAR(PointSegmentDistance(c.p, c.s), c.distance, 1e-12);
}

// ---------------------------------------------------------------- text building, UTF-8
TEST_F(TextRoutines, TextBuilding) {
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(-1), "");
  EXPECT_EQ(Dashes(2), "--");
  EXPECT_EQ(RepeatChar(3, U'\u2500'), "\u2500\u2500\u2500");
  EXPECT_EQ(RepeatChar(2, '*'), "**");
  EXPECT_EQ(RemoveChar("a-b-c-", '-'), "abc");
  EXPECT_EQ(RemoveChar("s\xC3\xBC\xC3\x9F", U'\u00DF'), "s\xC3\xBC");
  EXPECT_EQ(ReplaceChar("a\"b\"", '"', '-'), "a-b-");
  EXPECT_EQ(ReplaceChar("\xC3\xA4 b", U'\u00E4', 'a'), "a b");
  EXPECT_EQ(ReplaceNonAscii("Z\xC3\xBCrich \xF0\x9F\x98\x80!", '?'), "Z?rich ?!");
}

// The last two cases put the deciding bytes behind a long run of ASCII, so a check that skips
// quickly over plain text must still examine what follows. The length of 1001 also keeps the
// two-byte character off an even offset.
TEST_F(TextRoutines, Utf8Validation) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii text", true},
      {"\xC3\xA9", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xEF\xBB\xBF", true},
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xFF", false},
      {"\xE9t\xE9", false},         // Windows-1252
      {std::string(1000, 'a') + "\x80", false},
      {std::string(1001, 'a') + "\xC3\xA9" + std::string(20, 'b'), true},
  };
  // Prints the length instead of the text, because the bytes may not be printable.
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes.size();
}

// Bytes without a character in the code page, such as 0x81, map to the code point of the same
// number. That makes the conversion reversible for all 256 bytes. Characters the page lacks become
// numeric references.
TEST_F(TextRoutines, Cp1252Conversions) {
  EXPECT_EQ(Cp1252ToUtf8("\x80\xE9\x9F\x81"), "\u20AC\u00E9\u0178\u0081");
  EXPECT_EQ(Utf8ToCp1252("\u20AC\u00E9\u65E5x"), "\x80\xE9&#26085;x");
  EXPECT_EQ(Utf8ToCp1252("\u0080"), "&#128;");  // a C1 control the code page lacks
  EXPECT_EQ(Utf8ToCp1252("\xE9"), "\xE9");       // already a code-page byte
  std::string all;
  // The counter is an int because a byte-sized one would never reach 256.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

// Files whose readers know neither UTF-8 nor character references get "?" for every
// character the code page lacks, one per character, never a part of its bytes.
TEST_F(TextRoutines, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {"plain (a)\\", "plain (a)\\"},
      {"Z\xC3\xBCrich \xE2\x82\xAC", "Z\xC3\xBCrich \xE2\x82\xAC"},  // in the code page: kept
      {"a\xF0\x9F\x98\x80" "b", "a?b"},                                  // emoji (4 bytes)
      {"\xE2\x80\xAEx\xE2\x80\xAE", "?x?"},                           // U+202E (3 bytes)
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80\xE2\x80\xAE", "???"},
      {"\xC2\x80", "?"},  // a C1 control the code page lacks (0x80 is the euro)
  };
  // The result is still UTF-8. Only the choice of characters is limited to the code page, so the
  // umlaut and the euro sign keep their bytes.
  for (const Case& c : cases) EXPECT_EQ(InCodePageOrQuestionMark(c.text), c.expected) << c.text;
}

// Padding counts characters, so a two-byte letter in a field of 3 gets two blanks. Text longer
// than the field isn't cut, and a prefix longer than the text returns all of it.
TEST_F(TextRoutines, CodePointCounting) {
  EXPECT_EQ(CodePointCount("Z\xC3\xBCrich"), 6u);
  EXPECT_EQ(CodePointCount("\xF0\x9F\x98\x80"), 1u);
  EXPECT_EQ(CodePointPrefix("Z\xC3\xBCrich", 2), "Z\xC3\xBC");
  EXPECT_EQ(CodePointPrefix("ab", 5), "ab");
  EXPECT_EQ(CodePointPrefix("ab", 0), "");
  EXPECT_EQ(PadRight("\xC3\xBC", 3), "\xC3\xBC  ");
  EXPECT_EQ(PadLeft("\xC3\xBC", 3), "  \xC3\xBC");
  EXPECT_EQ(PadRight("abcd", 2), "abcd");
  // Echoed lines are cut at 300 characters (not bytes), with "…" after a cut.
  std::string u300;
  // The text has 300 characters in 600 bytes, so a limit counted in bytes would cut it in the
  // middle.
  for (int i = 0; i < 300; ++i) u300 += "\xC3\xBC";
  EXPECT_EQ(EchoedLine(u300), u300);
  EXPECT_EQ(EchoedLine(u300 + "x"), u300 + "\xE2\x80\xA6");
  EXPECT_EQ(EchoedLine("short"), "short");
  std::string s;
  // A surrogate can't be encoded in UTF-8, so the replacement character U+FFFD is appended and the
  // string stays valid.
  AppendUtf8(s, 0xD800);  // not a scalar value
  EXPECT_EQ(s, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace omrex
