// The keyword lookups of vertex and line descriptions, and the window's reading of them.
#include "draw/description_keywords.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/network.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

constexpr TColor kFallback = 0x123456;
constexpr TColor kRed = RgbToTColor(255, 0, 0);
constexpr TColor kBlue = RgbToTColor(0, 0, 255);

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
  for (const Case& c : cases)
    EXPECT_EQ(ExtractOptionWord(c.keyword, c.text, "cyan"), c.word) << c.text;
  EXPECT_EQ(OptionColor(" ic ", "x ic Green", kFallback), RgbToTColor(0, 255, 0));
  EXPECT_EQ(OptionColor(" ic ", "x bc Green", kFallback), kFallback);

  CreateNetwork(2, 0);
  CurrentNetwork->vd[1]->opis = std::make_shared<std::string>(" 0.5 box URL http://x fos 3");
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 1, "URL"), 13u);
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 1, " box"), 9u);
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 1, "diamond"), 0u);
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 2, "URL"), 0u);
  EXPECT_EQ(FindVertexOption(*CurrentNetwork, 3, "URL"), 0u);
}

TEST(DescriptionKeywordsTest, VertexShapesFactorsAndColours) {
  struct Case {
    const char* text;
    VertexShape shape;
    double xFact, yFact;
    std::optional<TColor> interior, border;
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
    EXPECT_EQ(SizeFactorKeyword(c.text, 1), c.yFact) << c.text;
  }
}

TEST(DescriptionKeywordsTest, LineColourPatternAndLabel) {
  struct Case {
    const char* text;
    std::optional<TColor> colour;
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
    const LineKeywords k = ReadLineKeywords(c.text);
    EXPECT_EQ(k.colour, c.colour) << c.text;
    EXPECT_EQ(k.dotted, c.dotted) << c.text;
    EXPECT_EQ(k.label, c.label) << c.text;
  }
}

}  // namespace
}  // namespace omrex::test
