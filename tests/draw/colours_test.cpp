// Colour names and colour codes, the class palette and its orders, and grey levels.
#include "draw/colours.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/network.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// Checks how colour text turns into a TColor, how it is rewritten for PostScript and SVG, and how
// grey levels and classes get their colours. Apart from the palette test, the checks are mainly
// tables run through one loop, with the input added to a failure message. Text that names no
// colour must give back kFallback, which equals no real colour in the table, so a fallback cannot
// pass for a parsed result.
constexpr TColor kFallback = 0x123456;

TEST(ColoursTest, NamesAndSpecifications) {
  struct Case {
    const char* text;
    TColor colour;
  } cases[] = {
      {"Red", RgbToTColor(255, 0, 0)},
      {"red", kFallback},                            // names are case-sensitive
      {"rgb(1,0,0)", RgbToTColor(255, 0, 0)},        // prefixes are not
      {"RGB(1,0.5,0)", RgbToTColor(255, 128, 0)},    // 127.5 to even
      {"RGB(1, 0.5, 0)", RgbToTColor(255, 0, 128)},  // the blank ends the second value at once
      {"RGBFF8000", RgbToTColor(255, 128, 0)},
      {"RGBff80", kFallback},                     // too short
      {"RGBGG8000", kFallback},                   // not hexadecimal
      {"RGB(1.5,0,-1)", RgbToTColor(255, 0, 0)},  // clamped, nothing carries over
      {"CMYK(0,0,0,1)", RgbToTColor(0, 0, 0)},
      {"CMYK00000000", RgbToTColor(255, 255, 255)},
      {"cmyk(1,0,0,0)", RgbToTColor(0, 255, 255)},
      {"CMYK(0,0,0,0.5)", RgbToTColor(128, 128, 128)},
      {"No", RgbToTColor(255, 255, 255)},
      {"Gray", RgbToTColor(127, 127, 127)},
      {"Maroon", RgbToTColor(173, 0, 0)},
      {"", kFallback},
      {"xx", kFallback},
  };
  // In the row with blanks the second value is empty and becomes 0, so 0.5 falls to blue as 128.
  for (const Case& c : cases) EXPECT_EQ(ColorNameToTColor(c.text, kFallback), c.colour) << c.text;
}

TEST(ColoursTest, PostScriptAndSvgColourStrings) {
  struct Case {
    const char* code;
    bool rgb;
    const char* out;
  } cases[] = {
      {"RGB(1,0.5,0)", true, "1 0.5 0"},
      {"RGB(0,0,0)", false, "0 0 0 1"},
      {"RGB(1,1,1)", false, "0.0000 0.0000 0.0000 0.0000"},
      {"RGB(1,0,0)", false, "0.0000 1.0000 1.0000 0.0000"},
      {"CMYK(0.1,0.2,0.3,0.4)", false, "0.1 0.2 0.3 0.4"},
      {"CMYKFF000000", false, "1.0000 0.0000 0.0000 0.0000"},
      {"CMYKFF000000", true, "0.0000 1.0000 1.0000"},
      {"RGBFF0000", true, "1.0000 0.0000 0.0000"},
      {"Orange", true, "Orange"},
      {"Orange", false, "Orange"},
  };
  // Text already in the wanted colour space keeps its digits and only swaps commas for blanks;
  // hexadecimal or converted values get four decimals. RGB(1,0,0) becomes 1-1, 1-0, 1-0 and no
  // black. RGB(0,0,0) is the exception, written as pure black ink, and names pass through
  // unchanged.
  for (const Case& c : cases) EXPECT_EQ(ColorSpecToRgbOrCmyk(c.code, c.rgb), c.out) << c.code;
  EXPECT_EQ(ColorToRgbFractions(RgbToTColor(255, 99, 33)), "1.0000 0.3882 0.1294");
  EXPECT_EQ(ColorToSvgRgb(RgbToTColor(255, 99, 33)), "rgb(255,99,33)");
}

TEST(ColoursTest, GreyLevels) {
  struct Case {
    double fraction;
    const char* name;
  } cases[] = {{1.0, "Black"},   {0.97, "Gray95"}, {0.07, "Gray05"}, {0.5, "Gray50"},
               {-0.5, "Gray50"}, {0.0, "Gray05"},  {0.96, "Gray95"}, {0.12, "Gray10"}};
  // The sign is dropped and the share is cut down to a step of 5 percent, so 0.97 gives 95 and
  // 0.12 gives 10. Anything under 5 percent, even 0, still gives Gray05.
  for (const Case& c : cases) EXPECT_EQ(GrayLevelName(c.fraction * 20, 20), c.name) << c.fraction;
  // The quotient is about 1e307, far beyond any integer type, and must still end as Black.
  EXPECT_EQ(GrayLevelName(1e300, 1e-7), "Black");
  EXPECT_EQ(GrayLevelName(1, 0), "Gray05");
}

TEST(ColoursTest, PaletteRowsByClass) {
  ColourOrder identity = IdentityColourOrder();
  // Class numbers wrap at 40, so 41 reads the row of class 1.
  const tipbarva row = ColorNameToMageElement(41, identity);
  EXPECT_EQ(row.s, "Yellow");
  EXPECT_EQ(row.m, "yellow");
  EXPECT_EQ(row.c, "S");
  EXPECT_EQ(ColorNameToMageElement(-1, identity).s, "Gray65");
  EXPECT_EQ(ColorNameToMageElement(MissingValue, identity).s, PaletteRow(MissingValue % 40).s);
  // The palette keeps its own values where the names differ.
  EXPECT_EQ(PaletteRow(12).i, RgbToTColor(128, 128, 128));
  EXPECT_EQ(PaletteRow(14).i, RgbToTColor(128, 0, 0));
  // A damaged order names no row.
  identity[3] = 77;
  // The order is changed in place, so checks that need it intact must stay above.
  EXPECT_EQ(ColorNameToMageElement(3, identity).s, "");
  EXPECT_EQ(ClassColour(3, identity), 0);
  // Every palette name is one of the named colours.
  for (int r = 0; r < PaletteRows; ++r) {
    TColor c = 0;
    EXPECT_TRUE(NamedColour(PaletteRow(r).s, c)) << r;
  }
}

}  // namespace
}  // namespace omrex::test
