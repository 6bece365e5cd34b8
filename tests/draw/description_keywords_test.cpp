// The keyword lookups of vertex and line descriptions, and the window's reading of them.
#include "draw/description_keywords.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/network.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// Checks how keywords are found in the free text of vertex and line descriptions, first by single
// lookups, then by the readers that collect a whole description. Two styles of reader are covered:
// keyword searches that return a filled struct, and word-by-word readers that return fields in
// text order. Both must cope with tabs, missing values and unknown words. The colour constants
// serve as expected results, and kFallback shows that a lookup found no colour.
constexpr TColor kFallback = 0x123456;
constexpr TColor kRed = RgbToTColor(255, 0, 0);
constexpr TColor kBlue = RgbToTColor(0, 0, 255);

// Only the test that builds CurrentNetwork needs this fixture; the others pass plain text and use
// no network.
class KeywordTest : public OmrexTest {};

TEST_F(KeywordTest, WordsAfterKeywords) {
  struct Case {
    const char* keyword;
    const char* text;
    const char* word;
  } cases[] = {
      {" ic ", "box ic Blue bc Red", "Blue"},
      {" ic ", "box\tic\tBlue bc Red", "Blue"},
      {" bc ", "box ic Blue bc Red", "Red"},
      {" ic ", "box bc Red", "cyan"},
      {" c ", " p Dots c RGB(1,0,0) l x", "RGB(1,0,0)"},
      {" ic ", " ic ", ""},
  };
  // The default "cyan" is for a missing keyword only. In the last row the keyword is there with
  // nothing after it, so the result is an empty word. A tab matches a blank of the keyword.
  for (const Case& c : cases)
    EXPECT_EQ(ExtractOptionWord(c.keyword, c.text, "cyan"), c.word) << c.text;
  EXPECT_EQ(OptionColor(" ic ", "x ic Green", kFallback), RgbToTColor(0, 255, 0));
  EXPECT_EQ(OptionColor(" ic ", "x bc Green", kFallback), kFallback);

  CreateNetwork(CurrentNetwork, 2, 0);
  CurrentNetwork->vd[1]->opis = std::make_shared<std::string>(" 0.5 box URL http://x fos 3");
  // The result is the 1-based position just after the match: URL starts at 10 and has 3
  // characters, which gives 13. Likewise " box" starts at 5 and gives 9. Zero is therefore free to
  // mean not found.
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 1, "URL"), 13u);
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 1, " box"), 9u);
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 1, "diamond"), 0u);
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 2, "URL"), 0u);
  // The network has two vertices, so number 3 is out of range and must give 0 like a missing
  // description.
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 3, "URL"), 0u);
}

TEST(DescriptionKeywordsTest, VertexShapesFactorsAndColours) {
  struct Case {
    const char* text;
    VertexShape shape;
    double xFact, yFact;
    // Optional because Black is TColor 0: a plain 0 could not tell a black interior from one with
    // no colour given.
    std::optional<TColor> interior, border;
    // These follow the text, not the shape: " triangle diamond" draws a diamond yet sets triangle,
    // while " house" has the Triangle shape and leaves it false.
    bool triangle, empty;
  } cases[] = {
      {"", VertexShape::Ellipse, 1, 1, {}, {}, false, false},
      {" box ic Red bc Blue", VertexShape::Box, 1, 1, kRed, kBlue, false, false},
      {"\tman", VertexShape::Box, 1, 1, {}, {}, false, false},
      // A shape word needs a blank or a tab before it; the first one in this order wins.
      {"box", VertexShape::Ellipse, 1, 1, {}, {}, false, false},
      {" triangle diamond", VertexShape::Diamond, 1, 1, {}, {}, true, false},
      {" house", VertexShape::Triangle, 1, 1, {}, {}, false, false},
      {" empty", VertexShape::Empty, 1, 1, {}, {}, false, true},
      // "triangle" and "empty" anywhere say where lines end, even without the blank.
      {"xtriangle yempty", VertexShape::Ellipse, 1, 1, {}, {}, true, true},
      {" ellipse x_fact 2 y_fact 0.5", VertexShape::Ellipse, 2, 0.5, {}, {}, false, false},
      {" x_fact big", VertexShape::Ellipse, 0, 1, {}, {}, false, false},
      // A colour word that names no colour is no colour; tabs stand for the blanks.
      {" ic red\tbc\tRGB(0,0,1)", VertexShape::Ellipse, 1, 1, {}, kBlue, false, false},
      {"\tic\tBlack", VertexShape::Ellipse, 1, 1, 0, {}, false, false},
  };
  for (const Case& c : cases) {
    const VertexKeywords k = ReadVertexKeywords(c.text);
    EXPECT_EQ(k.shape, c.shape) << c.text;
    EXPECT_EQ(k.xFact, c.xFact) << c.text;
    EXPECT_EQ(k.yFact, c.yFact) << c.text;
    EXPECT_EQ(k.interior, c.interior) << c.text;
    EXPECT_EQ(k.border, c.border) << c.text;
    EXPECT_EQ(k.triangleText, c.triangle) << c.text;
    EXPECT_EQ(k.emptyText, c.empty) << c.text;
    EXPECT_EQ(VertexShapeKeyword(c.text), c.shape) << c.text;
    // This lookup must agree with the y factor, not the x factor: the row with 2 and 0.5 expects
    // 0.5, and a text without y_fact expects 1.
    EXPECT_EQ(SizeFactorKeyword(c.text, 1), c.yFact) << c.text;
  }
}

TEST(DescriptionKeywordsTest, LineColourPatternAndLabel) {
  struct Case {
    const char* text;
    std::optional<TColor> colour;
    // Three states: empty when no pattern is given, false for Solid, true for Dots.
    std::optional<bool> dotted;
    const char* label;
  } cases[] = {
      {"", {}, {}, ""},
      {" c Red p Dots l first", kRed, true, "first"},
      {"\tc\tBlue", kBlue, {}, ""},
      {" c Crimson", {}, {}, ""},
      // Solid wins over Dots, whatever their order.
      {" p Solid p Dots", {}, false, ""},
      {" p\tDots", {}, true, ""},
      {" l 'two words' c Red", kRed, {}, "two words"},
      {"\tl\ttabbed", {}, {}, "tabbed"},
  };
  for (const Case& c : cases) {
    // Quotes keep a label of several words together and are removed from it, and the colour after
    // the closing quote is still found.
    const LineKeywords k = ReadLineKeywords(c.text);
    EXPECT_EQ(k.colour, c.colour) << c.text;
    EXPECT_EQ(k.dotted, c.dotted) << c.text;
    EXPECT_EQ(k.label, c.label) << c.text;
  }
}

// Word by word, as the picture exports read: the shape word, then pairs.
TEST(DescriptionKeywordsTest, VertexDescriptionsWordByWord) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* text;
    const char* shape;
    // Keywords come back in capitals and in text order, while values keep their case. A keyword at
    // the end of the text is kept with an empty value, as RED shows.
    Pairs keywords;
  } cases[] = {
      {"", "", {}},
      {"ic Red", "", {{"IC", "Red"}}},
      // In capitals the first word is a shape name, and the next word a keyword.
      {"IC Red", "IC", {{"RED", ""}}},
      {"box x_fact 2 y_fact 1 ic Yellow bc Black bw 0.5", "box",
       {{"X_FACT", "2"}, {"Y_FACT", "1"}, {"IC", "Yellow"}, {"BC", "Black"}, {"BW", "0.5"}}},
      {"\tx_fact\t3 URL http://x Fos 9", "", {{"X_FACT", "3"}, {"URL", "http://x"}, {"FOS", "9"}}},
  };
  for (const Case& c : cases) {
    const VertexDescriptionTokens t = ReadVertexDescriptionTokens(c.text);
    EXPECT_EQ(t.shapeWord, c.shape) << c.text;
    EXPECT_EQ(t.keywords, c.keywords) << c.text;
  }
}

TEST(DescriptionKeywordsTest, LineDescriptionsPositionalAndByKeyword) {
  using K = LineKeyword;
  struct Field {
    K keyword;
    const char* value;
  };
  struct Case {
    const char* text;
    bool edge;
    std::vector<Field> fields;
  } cases[] = {
      {"0 -1 2 Red Dots", false, {{K::H1, "0"}, {K::H2, "-1"}, {K::W, "2"}, {K::C, "Red"}, {K::P, "Dots"}}},
      // The sixth value is the arrow type of an arc and the first angle of an edge.
      {"0 -1 2 Red Dots B", false, {{K::H1, "0"}, {K::H2, "-1"}, {K::W, "2"}, {K::C, "Red"}, {K::P, "Dots"}, {K::A, "B"}}},
      {"0 -1 2 Red Dots 30", true, {{K::H1, "0"}, {K::H2, "-1"}, {K::W, "2"}, {K::C, "Red"}, {K::P, "Dots"}, {K::A1, "30"}}},
      {"1 2 3 4 5 6 7 8 9 10 11 12", true,
       {{K::H1, "1"}, {K::H2, "2"}, {K::W, "3"}, {K::C, "4"}, {K::P, "5"}, {K::A1, "6"},
        {K::K1, "7"}, {K::A2, "8"}, {K::K2, "9"}, {K::L, "10"}, {K::LP, "11"}, {K::LR, "12"}}},
      {"W 3 L 'two words' C Blue", false, {{K::W, "3"}, {K::L, "two words"}, {K::C, "Blue"}}},
      {"w 3 XX 5 lphi -90", false, {{K::W, "3"}, {K::LPHI, "-90"}}},
      {"", false, {}},
  };
  // Rows that open with a number take each keyword from the value's place, so the seventh of
  // twelve becomes K1. Rows that open with a keyword are read in pairs, and an unknown one is
  // dropped together with its value: XX 5 leaves no field, and LPHI after it is still read.
  for (const Case& c : cases) {
    const std::vector<LineDescriptionField> got = ReadLineDescriptionFields(c.text, c.edge);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the length of
    // got.
    ASSERT_EQ(got.size(), c.fields.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].keyword, c.fields[i].keyword) << c.text << " #" << i;
      EXPECT_EQ(got[i].value, c.fields[i].value) << c.text << " #" << i;
    }
  }
  // Places beyond 20 are dropped.
  std::string many;
  for (int k = 1; k <= 25; ++k) many += std::to_string(k) + " ";
  EXPECT_EQ(ReadLineDescriptionFields(many, false).size(), 20u);
}

}  // namespace
}  // namespace omrex::test
