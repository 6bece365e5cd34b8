// The export defaults window's keys of the settings file: how its reader takes them.
#include <gtest/gtest.h>

#include "model/session/export_defaults.h"
#include "support/fixture.h"
#include "ui/settings.h"

namespace omrex::test {
namespace {

// Each test feeds settings text to the reader under the form name Form10 and compares the shared
// export defaults with it.
class ExportSettingsTest : public OmrexTest {
 protected:
  // The defaults are one object that outlives a test, so they go back to their start values before
  // the base fixture is torn down.
  void TearDown() override {
    ResetExportDefaults();
    OmrexTest::TearDown();
  }
  bool Load(const std::string& text) {
    return ReadWindowSettings("Form10", WriteTemp("export.ini", text));
  }
};

TEST_F(ExportSettingsTest, FlagsNotInTheFileGoBackAndValuesAreTakenAsWritten) {
  ExportDefaultsModel& e = ExportDefaults();
  // All four flags start on, so finding them off after a load that names none of them shows that
  // the reader cleared them.
  e.RGBColors = e.effect3d = e.SVGTitlesLines = e.StraightLinesOnly1 = true;
  ASSERT_TRUE(Load("Form10.OverwriteShapes\n"));
  // This flag works the other way round: naming its key turns it off, and the next load, which
  // lacks the key, turns it on again.
  EXPECT_FALSE(e.OverwriteShapes);
  EXPECT_FALSE(e.RGBColors);
  EXPECT_FALSE(e.effect3d);
  EXPECT_FALSE(e.SVGTitlesLines);
  EXPECT_FALSE(e.StraightLinesOnly1);

  ASSERT_TRUE(Load("Form10.lr  5\n"
                   "Form10.ic Crimson\n"
                   "Form10.shape.ItemIndex 9\n"
                   "Form10.Pattern.ItemIndex 1\n"
                   "VRMLBackGroundColor White\n"
                   "Form10.fos\n"
                   "Form10.Unknown 3\n"
                   "Form10.lfos 8\n"
                   "Form10.lfos 9\n"));
  EXPECT_TRUE(e.OverwriteShapes);
  // One space ends the key and the rest of the line is the value, so two spaces before 5 leave "
  // 5".
  EXPECT_EQ(e.lr, " 5");
  EXPECT_EQ(e.ic, "Crimson");
  // An index of 9 is not taken and Shape is 0, while Pattern accepts its 1.
  EXPECT_EQ(e.Shape, 0);
  EXPECT_EQ(e.Pattern, 1);
  EXPECT_EQ(e.Edit6, "White");
  EXPECT_EQ(e.fos, "");
  EXPECT_EQ(e.lfos, "9");
}

TEST_F(ExportSettingsTest, TheOlderBackgroundKeyIsWrittenUnderItsNewName) {
  ASSERT_TRUE(Load("VRMLBackGroundColor Yellow\n"));
  const std::string file = TempPath("out.ini");
  ASSERT_TRUE(WriteSettingsFile(file, false));
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("\nForm10.Edit6 Yellow\n"), std::string::npos);
  EXPECT_EQ(text.find("VRMLBackGroundColor"), std::string::npos);
  // Form10.Left comes before the Draw window's second block, the rest after it.
  const size_t left = text.find("\nForm10.Left ");
  const size_t top = text.find("\nForm10.Top ");
  const size_t edit1 = text.find("\nForm10.Edit1 shapes.cfg\n");
  ASSERT_NE(left, std::string::npos);
  ASSERT_NE(edit1, std::string::npos);
  EXPECT_LT(left, top);
  EXPECT_LT(top, edit1);
}

}  // namespace
}  // namespace omrex::test
