// The checks of values on their way into picture files: numbers, font families and links.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "export/export_values.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// LimitedNumbers() hands out a count that outlives the test, so it is set to zero first and again
// at the end; otherwise the totals would depend on which tests ran before.
TEST(ExportValues, NumbersAreLimitedAndCounted) {
  const double inf = std::numeric_limits<double>::infinity();
  LimitedNumbers() = 0;
  EXPECT_EQ(ExportNumber(12.5), 12.5);
  EXPECT_EQ(ExportNumber(-1e5), -1e5);
  EXPECT_EQ(LimitedNumbers(), 0);
  EXPECT_EQ(ExportNumber(1e308), kExportNumberLimit);
  EXPECT_EQ(ExportNumber(-inf), -kExportNumberLimit);
  EXPECT_EQ(ExportNumber(std::nan("")), 0.0);
  // The three are 1e308, minus infinity and NaN; 12.5 and -1e5 passed unchanged and left the count
  // at 0.
  EXPECT_EQ(LimitedNumbers(), 3);
  EXPECT_EQ(WrittenNumber(inf), kWrittenNumberLimit);
  EXPECT_EQ(WrittenNumber(std::nan("")), 0.0);
  EXPECT_EQ(WrittenNumber(-3.25), -3.25);
  LimitedNumbers() = 0;
}

// One warning for an export, and one for a series of them.
class LimitedNumbersTest : public OmrexTest {};
TEST_F(LimitedNumbersTest, OneWarningForAnExportOrASeries) {
  {
    // Must outlive the loop: the warning is expected only once this outer object goes out of
    // scope, after every inner one has ended silently.
    const LimitedNumbersWarning series;
    for (int picture = 0; picture < 3; ++picture) {
      const LimitedNumbersWarning one;
      // Called only for its effect on the count, so the result is dropped.
      ExportNumber(1e308);
    }
    EXPECT_TRUE(ui.warnings.empty());
  }
  EXPECT_EQ(ui.warnings, std::vector<std::string>{kLimitedNumbersWarning});
  { const LimitedNumbersWarning clean; }
  // Still the one from the series: a scope in which no number was limited adds none, and the
  // earlier count does not carry over.
  EXPECT_EQ(ui.warnings.size(), 1u);
}

TEST(ExportValues, FontFamiliesAreNamesAndNothingElse) {
  struct Case {
    const char* family;
    bool taken;
  };
  // Quotes must pair and enclose the whole name: 'a'b' closes early, and in "a\" the backslash
  // would escape the closing quote in CSS.
  const Case cases[] = {
      {"Helvetica", true},          {"Times-Roman", true},         {" Times New Roman", true},
      {"Arial Unicode MS", true},   {"'Times New Roman'", true},   {"\"DejaVu Sans\"", true},
      {"\xE5\xAE\x8B\xE4\xBD\x93", true},  // a family named in another script
      {"Helv;display:none", false}, {"url(x.svg)", false},        {"a:b", false},
      {"x}text{fill:red", false},   {"'a'b'", false},              {"\"a\\\"", false},
      {"'unterminated", false},     {"", false},                   {"  ", false},
      {"-", false},                 {"''", false},                 {"Helvetica\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFontFamily(c.family), c.taken) << c.family;
}

TEST(ExportValues, LinksOfTheWebMailAndRelativePaths) {
  struct Case {
    const char* link;
    bool taken;
  };
  // Schemes are matched in any letter case. A path may start with one slash, but two would name a
  // host without a scheme.
  const Case cases[] = {
      {"http://example.org/a?b=c#d", true}, {"HTTPS://example.org", true}, {"mailto:a@b.org", true},
      {"page.htm", true},                   {"sub/page.htm#x", true},       {"../up.htm", true},
      {"/root/page.htm", true},             {"?q=1", true},                 {"", true},
      {"javascript:alert(1)", false},       {"JavaScript:x", false},        {" javascript:x", false},
      {"java\tscript:x", false},            {"data:text/html,x", false},    {"file:///etc/passwd", false},
      {"vbscript:x", false},                {"//evil.example/x", false},    {"c:\\x.htm", false},
      {"http://x\"}Shape{\"", false},       {"a b", false},                 {"x<y", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAllowedLink(c.link), c.taken) << c.link;
}

}  // namespace
}  // namespace omrex::test
