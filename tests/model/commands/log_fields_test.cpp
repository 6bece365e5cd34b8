// The generic Format and Parse of a log line declared as a field list: the blanks and
// separators of groups, the readers of signed and unsigned values, and lines that lack
// fields or hold more.
#include "model/replay/log_fields.h"

#include <gtest/gtest.h>

#include <charconv>

#include "model/replay/command_record.h"
#include "model/replay/replay_frame.h"
#include "model/text/text_routines.h"

namespace omrex::test {
namespace {

struct GroupsLog {
  static constexpr std::string_view kKeyword = "GROUPS";
  int32_t result = 0, network = 0, a = 0, b = 0, c = 0;
  double x = 0.0;
  int32_t dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::Start('C', &GroupsLog::result), fields::Int(&GroupsLog::network), fields::Open('['),
      fields::Int(&GroupsLog::a), fields::Int(&GroupsLog::b), fields::Close(']'),
      fields::Open('[', ","), fields::Int(&GroupsLog::c), fields::Real(&GroupsLog::x, 3),
      fields::Close(']'), fields::Dim(&GroupsLog::dimension));
  OMREX_LOG_FIELDS(GroupsLog);
};

struct WordsLog {
  int32_t result = 0;
  std::string keyword;
  bool truth = false, flag = false;
  std::string list;
  int32_t k = 0;
  double p = 0.0, q = 0.0;
  int32_t dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &WordsLog::result, &WordsLog::keyword),
      fields::Bool(&WordsLog::truth), fields::Flag(&WordsLog::flag), fields::List(&WordsLog::list),
      fields::Skip("0"), fields::SignedInt(&WordsLog::k), fields::Open('[', ", "),
      fields::Real(&WordsLog::p, 2), fields::UnsignedReal(&WordsLog::q, 2), fields::Close(']'),
      fields::Dim(&WordsLog::dimension));
  OMREX_LOG_FIELDS(WordsLog);
};

struct VaryingLog {
  char letter = 'V';
  std::string keyword;
  int32_t result = 0, network = 0;
  std::vector<int32_t> args;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Head(&VaryingLog::letter, &VaryingLog::result, &VaryingLog::keyword),
                fields::Int(&VaryingLog::network),
                fields::IntsAndDim(&VaryingLog::args, &VaryingLog::dimension, true));
  OMREX_LOG_FIELDS(VaryingLog);
};

struct TextsLog {
  static constexpr std::string_view kKeyword = "TEXTS";
  int32_t result = 0;
  std::string size, shown;
  bool single = false;
  int32_t k = 0;
  double x = 0.0;
  std::string rest;
  static constexpr auto kFields = LogFields(
      fields::Start('S', &TextsLog::result), fields::Blank(), fields::Open('('),
      fields::Word(&TextsLog::size), fields::Close(')'), fields::SignedWord(&TextsLog::shown),
      fields::Bool(&TextsLog::single, "1", "2"), fields::FieldInt(&TextsLog::k),
      fields::FieldReal(&TextsLog::x, 1), fields::Rest(&TextsLog::rest));
  OMREX_LOG_FIELDS(TextsLog);
};

// A run's parameters held in a struct of their own, one of them in a byte.
struct RunParams {
  int32_t n = 0;
  uint8_t mode = 0;
  double p = 0.0;
  bool operator==(const RunParams&) const = default;
};

struct NestedLog {
  std::string keyword;
  int32_t result = 0, network = 0, extra = -1;
  RunParams run;
  static bool HasExtra(const NestedLog& a) { return a.keyword == "NESTEDX"; }
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &NestedLog::result, &NestedLog::keyword),
      fields::Int(&NestedLog::network),
      fields::When(&NestedLog::HasExtra, fields::Int(&NestedLog::extra)), fields::Blank(),
      fields::Open('[', ","),
      fields::Nested(&NestedLog::run, fields::Int(&RunParams::n), fields::Int(&RunParams::mode),
                     fields::Real(&RunParams::p, 2)),
      fields::Close(']'), fields::Nested(&NestedLog::run, fields::DimAgain(&RunParams::n)));
  OMREX_LOG_FIELDS(NestedLog);
};

// Reals read to the next blank, one written with its decimals and one by a function of its
// own, and a flag in a group.
std::string Scientific(double x) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
  return std::string(text, r.ptr);
}

struct PlainLog {
  static constexpr std::string_view kKeyword = "PLAIN";
  int32_t result = 0;
  double r = 0.0, s = 0.0;
  bool copy = false;
  int32_t dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::Start('N', &PlainLog::result), fields::PlainReal(&PlainLog::r, 2),
      fields::PlainReal(&PlainLog::s, &Scientific), fields::Open('['),
      fields::Flag(&PlainLog::copy), fields::Close(']'), fields::Dim(&PlainLog::dimension));
  OMREX_LOG_FIELDS(PlainLog);
};

template <class L>
L Parsed(std::string_view text) {
  MacroLine line(text);
  L out{};
  EXPECT_TRUE(L::Parse(line, out));
  return out;
}

// A number past the type its field reads refuses the line, however it is spelled: an integer
// beyond 32 bits or beyond the byte that holds it, a real beyond a double or written as
// infinite or as not a number. The ends of the types, a real below the smallest and a word
// still read.
TEST(LogFieldsTest, ANumberPastTheTypeOfItsFieldRefusesTheLine) {
  using Parse = bool (*)(MacroLine&);
  const Parse groups = [](MacroLine& l) { GroupsLog a; return GroupsLog::Parse(l, a); };
  const Parse plain = [](MacroLine& l) { PlainLog a; return PlainLog::Parse(l, a); };
  const Parse nested = [](MacroLine& l) { NestedLog a; return NestedLog::Parse(l, a); };
  const Parse varying = [](MacroLine& l) { VaryingLog a; return VaryingLog::Parse(l, a); };
  const Parse texts = [](MacroLine& l) { TextsLog a; return TextsLog::Parse(l, a); };
  const Parse words = [](MacroLine& l) { WordsLog a; return WordsLog::Parse(l, a); };
  const struct {
    const char* line;
    Parse parse;
  } refused[] = {
      {"C 3 GROUPS 2147483648 [2 4] [7,0.25] (12)", groups},
      {"C 3 GROUPS 1 [2 99999999999999999999999] [7,0.25] (12)", groups},
      {"C 3 GROUPS 1 [2 4] [7,0.25] (4294967296)", groups},
      {"C 3 GROUPS 1 [2 4] [7,1e400] (12)", groups},
      {"C 3 GROUPS 1 [2 4] [7,-1e9999] (12)", groups},
      {"C 3 GROUPS 1 [2 4] [7,+Inf] (12)", groups},
      {"C 3 GROUPS 1 [2 4] [7,Nan] (12)", groups},
      {"N 1 PLAIN 1e400 0 [1] (2)", plain},
      {"N 1 PLAIN 0 -inf [1] (2)", plain},
      {"N 1 NESTED 1 [3,256,0.5]", nested},
      {"V 1 VARYING 1 [5,-2147483649] (3)", varying},
      {"S 1 TEXTS (N) 3 1 2147483648 0.5 rest", texts},
      {"S 1 TEXTS (N) 3 1 2 1e309 rest", texts},
      // A word, a real where an integer stands, a number glued to punctuation, a flag that
      // is neither on nor off, a constant replaced, a list item that is no number.
      {"C 3 GROUPS 1 [2 x] [7,0.25] (12)", groups},
      {"C 3 GROUPS 1 [2 4.5] [7,0.25] (12)", groups},
      {"C 3 GROUPS 1 [2 4] [7,0.25] (nan)", groups},
      {"C 3 GROUPS 1 [2 4] [7,-nan] (12)", groups},
      {"N 1 PLAIN 1e308 Infinite [1] (2)", plain},
      {"N 1 PLAIN 1.5, (4) [1] (6)", plain},
      {"N 1 PLAIN 2 3 [2] (6)", plain},
      {"N 1 PLAIN 2 3 [-1] (6)", plain},
      {"S 1 TEXTS (N) 3 1 3, 0.5 rest", texts},
      {"N 5 WORDS TRUE 1 [1-3,6] 7 -4 [-0.50, 1.50] (9)", words},
      {"N 5 WORDS TRUE 2 [1-3,6] 0 -4 [-0.50, 1.50] (9)", words},
      {"N 5 WORDS TRUE 1 [1-nan] 0 -4 [-0.50, 1.50] (9)", words},
      {"N 5 WORDS TRUE 1 [1,1e400] 0 -4 [-0.50, 1.50] (9)", words},
      {"N 5 WORDS TRUE 1 [2.5-*] 0 -4 [-0.50, 1.50] (9)", words},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    MacroLine line(c.line);
    try {
      c.parse(line);
      ADD_FAILURE() << "read";
    } catch (const UnfitLineValue& e) {
      EXPECT_EQ(std::string(e.what()), "Error in line: " + std::string(c.line));
    }
  }
  EXPECT_EQ(Parsed<GroupsLog>("C 3 GROUPS 2147483647 [2 4] [7,-1.7976931348623157e308] (12)"),
            (GroupsLog{3, 2147483647, 2, 4, 7, -1.7976931348623157e308, 12}));
  EXPECT_EQ(Parsed<GroupsLog>("C 3 GROUPS 1 [2 4] [7,1e-400] (12)"), (GroupsLog{3, 1, 2, 4, 7, 0, 12}));
  EXPECT_EQ(Parsed<NestedLog>("N 1 NESTED 1 [3,255,0.5]").run.mode, 255);
}

TEST(LogFieldsTest, GroupsHoldTheirValuesWithoutBlanksInsideAndTheirOwnSeparator) {
  const GroupsLog a{3, 1, 2, 4, 7, 0.25, 12};
  EXPECT_EQ(a.Format(), "C 3 GROUPS 1 [2 4] [7,0.250] (12)");
  EXPECT_EQ(Parsed<GroupsLog>(a.Format()), a);
}

TEST(LogFieldsTest, RealsKeepTheDigitsTheirValueNeeds) {
  const GroupsLog a{1, 1, 0, 0, 0, 0.123456789, 2};
  EXPECT_EQ(a.Format(), "C 1 GROUPS 1 [0 0] [0,0.123456789] (2)");
  EXPECT_EQ(Parsed<GroupsLog>(a.Format()).x, 0.123456789);
}

TEST(LogFieldsTest, WordsFlagsListsAndSkippedConstants) {
  const WordsLog a{5, "WORDSX", true, true, "[1-3,6]", -4, -0.5, 1.5, 9};
  EXPECT_EQ(a.Format(), "N 5 WORDSX TRUE 1 [1-3,6] 0 -4 [-0.50, 1.50] (9)");
  EXPECT_EQ(Parsed<WordsLog>(a.Format()), a);
  const WordsLog b{2, "WORDS", false, false, "[2]", 0, 0.0, 0.0, 1};
  EXPECT_EQ(b.Format(), "N 2 WORDS FALSE 0 [2] 0 0 [0.00, 0.00] (1)");
  EXPECT_EQ(Parsed<WordsLog>(b.Format()), b);
}

TEST(LogFieldsTest, EveryNumberKeepsItsSign) {
  const GroupsLog g = Parsed<GroupsLog>("C 3 GROUPS 1 [-2 4] [7,-0.5] (12)");
  EXPECT_EQ(g.a, -2);
  EXPECT_EQ(g.x, -0.5);
  const WordsLog w = Parsed<WordsLog>("N 5 WORDS yes 0 [1,from-3,4-*,?] 0 -4 [-1, -2] (9)");
  EXPECT_FALSE(w.truth);  // only TRUE is true
  EXPECT_FALSE(w.flag);
  EXPECT_EQ(w.list, "[1,from-3,4-*,?]");
  EXPECT_EQ(w.k, -4);
  EXPECT_EQ(w.p, -1.0);
  EXPECT_EQ(w.q, -2.0);
}

TEST(LogFieldsTest, AShortLineReadsItsMissingFieldsAsZeroAndMoreIsIgnored) {
  const GroupsLog s = Parsed<GroupsLog>("C 3 GROUPS 1 [2");
  EXPECT_EQ(s, (GroupsLog{3, 1, 2, 0, 0, 0.0, 0}));
  const GroupsLog l = Parsed<GroupsLog>("C 3 GROUPS 1 [2 4] [7,0.25] (12) [more 5]");
  EXPECT_EQ(l, (GroupsLog{3, 1, 2, 4, 7, 0.25, 12}));
}

TEST(LogFieldsTest, WordsKeepTheirTextAndTheRestOfTheLineIsOneText) {
  const TextsLog a{4, "N", "-0.50", true, -3, -0.25, "two words, [x] (2)"};
  EXPECT_EQ(a.Format(), "S 4 TEXTS  (N) -0.50 1 -3 -0.25 two words, [x] (2)");
  EXPECT_EQ(Parsed<TextsLog>(a.Format()), a);
  const TextsLog b{1, "?", "0.2", false, 0, 2.0, ""};
  EXPECT_EQ(b.Format(), "S 1 TEXTS  (?) 0.2 2 0 2.0 ");
  EXPECT_EQ(Parsed<TextsLog>(b.Format()), b);
}

TEST(LogFieldsTest, WordsAndFieldIntegersReadWhatTheirTokensHold) {
  struct Case {
    std::string_view line;
    TextsLog read;
  };
  const Case cases[] = {
      // A plain word loses its sign, a signed one keeps it.
      {"S 2 TEXTS (-5) -1.5 1 7 -2 x", {2, "5", "-1.5", true, 7, -2.0, "x"}},
      // Only the first word is true; field numbers run to the next blank.
      {"S 2 TEXTS (5) 1.5 01 3 0.5 x", {2, "5", "1.5", false, 3, 0.5, "x"}},
      {"S 2 TEXTS (5) 1.5 1 -3 1e-3   x  y ", {2, "5", "1.5", true, -3, 0.001, "x  y "}},
      {"S 2 TEXTS (5)", {2, "5", "", false, 0, 0.0, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed<TextsLog>(c.line), c.read) << c.line;
}

TEST(LogFieldsTest, PlainRealsRunToTheNextBlankAndAFlagIsOnOrOff) {
  const PlainLog a{3, -1.5, 0.25, true, 6};
  EXPECT_EQ(a.Format(), "N 3 PLAIN -1.50 2.5e-01 [1] (6)");
  EXPECT_EQ(Parsed<PlainLog>(a.Format()), a);
  const PlainLog b{1, 1.0 / 3, -1e-300, false, 2};
  EXPECT_EQ(b.Format(), "N 1 PLAIN " + LogReal(1.0 / 3, 2) + " -1e-300 [0] (2)");
  EXPECT_EQ(Parsed<PlainLog>(b.Format()), b);
  struct Case {
    std::string_view line;
    PlainLog read;
  };
  const Case cases[] = {
      // Signs and exponents stay whole.
      {"N 3 PLAIN -2 1E-3 [1] (6)", {3, -2.0, 0.001, true, 6}},
      {"N 3 PLAIN +.5 -0 [1] (6)", {3, 0.5, 0.0, true, 6}},
      {"N 3 PLAIN 2 3 [0] (6)", {3, 2.0, 3.0, false, 6}},
      {"N 3 PLAIN 2", {3, 2.0, 0.0, false, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed<PlainLog>(c.line), c.read) << c.line;
}

TEST(LogFieldsTest, AVaryingNumberOfIntegersIsGroupedOnlyWhenThereAreAny) {
  const VaryingLog none{'C', "HUBS", 2, 5, {}, 9};
  EXPECT_EQ(none.Format(), "C 2 HUBS 5 (9)");
  EXPECT_EQ(Parsed<VaryingLog>(none.Format()), none);
  const VaryingLog some{'V', "INFLDOM", 7, 1, {-1, 2}, 40};
  EXPECT_EQ(some.Format(), "V 7 INFLDOM 1 [-1,2] (40)");
  EXPECT_EQ(Parsed<VaryingLog>(some.Format()), some);
  // Without the size the last number read is taken for it.
  EXPECT_EQ(Parsed<VaryingLog>("V 7 INFLDOM 1 [3,4]"), (VaryingLog{'V', "INFLDOM", 7, 1, {3}, 4}));
  EXPECT_EQ(Parsed<VaryingLog>("V 7 INFLDOM 1"), (VaryingLog{'V', "INFLDOM", 7, 1, {}, 0}));
}

TEST(LogFieldsTest, OptionalFieldsNestedValuesAndTheRepeatedSize) {
  const NestedLog with{"NESTEDX", 3, 1, 7, {5, 2, 0.5}};
  EXPECT_EQ(with.Format(), "N 3 NESTEDX 1 7  [5,2,0.50] (5)");
  EXPECT_EQ(Parsed<NestedLog>(with.Format()), with);
  // Without its keyword the optional field is neither written nor read: it keeps its default.
  const NestedLog without{"NESTED", 3, 1, -1, {40, 0, 1.25}};
  EXPECT_EQ(without.Format(), "N 3 NESTED 1  [40,0,1.25] (40)");
  EXPECT_EQ(Parsed<NestedLog>(without.Format()), without);
  EXPECT_EQ(Parsed<NestedLog>("N 3 NESTED 1 9 [2,0.5]"),
            (NestedLog{"NESTED", 3, 1, -1, {9, 2, 0.5}}));
  // The repeated size is not read again: the value before it stands, on a short line too.
  EXPECT_EQ(Parsed<NestedLog>("N 3 NESTEDX 1 7  [5,2,0.5] (8)").run.n, 5);
  EXPECT_EQ(Parsed<NestedLog>("N 3 NESTEDX 1 7  [5"), (NestedLog{"NESTEDX", 3, 1, 7, {5, 0, 0.0}}));
}

}  // namespace
}  // namespace omrex::test
