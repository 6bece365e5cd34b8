// The export defaults window and its colour picker without the toolkit: number texts,
// picker clicks and the colours the fields show.
#include "export/export_defaults_window.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace omrex::test {
namespace {

class ExportDefaultsWindowTest : public OmrexTest {
 protected:
  void TearDown() override {
    ResetExportDefaults();
    OmrexTest::TearDown();
  }
  FieldLook Look(const char* component) { return ColourFieldLook(*FindColourField(component)); }
};

TEST_F(ExportDefaultsWindowTest, NumberDialogsStoreTheirTexts) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{7.999996, "8"}, {7.99, "7.99"}, {1e-6, "0"}, {0.5, "0.50"}, {-20, "-20"}, {2.000003, "2"}};
  for (const Case& c : cases) EXPECT_EQ(NumberFieldText(c.value), c.text) << c.value;

  const NumberField* lr = FindNumberField("lr");
  ASSERT_NE(lr, nullptr);
  ui.Answer("x");  // not a number: asked again
  ui.Answer("2.5");
  ASSERT_TRUE(InputForm10Number(*lr));
  EXPECT_EQ(ExportDefaults().lr, "2.50");
  EXPECT_FALSE(InputForm10Number(*lr));  // Cancel keeps the text
  EXPECT_EQ(ExportDefaults().lr, "2.50");
  EXPECT_EQ(NumberFields().size(), 31u);
}

TEST_F(ExportDefaultsWindowTest, PickerClicksAndPreviews) {
  EXPECT_EQ(PickerName(0), "Yellow");
  EXPECT_EQ(PickerName(97), "No");
  EXPECT_EQ(SelectPickerItem("Maroon"), 35);
  EXPECT_EQ(SelectPickerItem("maroon"), 97);
  EXPECT_EQ(SelectPickerItem("RGB(1,0,0)"), 97);

  // "No" is white for a vertex colour and stays "No" for the background.
  ASSERT_TRUE(ApplyPickerName(1, 97));
  EXPECT_EQ(ExportDefaults().ic, "White");
  ASSERT_TRUE(ApplyPickerName(8, 97));
  EXPECT_EQ(ExportDefaults().Edit6, "No");
  EXPECT_EQ(Look("Edit6").background, ColourWhite);
  EXPECT_FALSE(ApplyPickerName(0, 3));
  EXPECT_FALSE(ApplyPickerName(7, 3));

  ASSERT_TRUE(ApplyPickerName(4, SelectPickerItem("Black")));
  EXPECT_EQ(Look("linc").background, 0);
  EXPECT_EQ(Look("linc").text, ColourWhite);
  ASSERT_TRUE(ApplyPickerName(2, SelectPickerItem("White")));
  EXPECT_EQ(Look("bc").text, 0);

  // The label colour shows on the background while the label stands off the vertex.
  ApplyPickerName(8, SelectPickerItem("Yellow"));
  ApplyPickerName(1, SelectPickerItem("Red"));
  EXPECT_EQ(Look("lc").background, RgbToTColor(255, 255, 0));
  ExportDefaults().lr = "2.50";
  EXPECT_EQ(Look("lc").background, RgbToTColor(255, 0, 0));
  EXPECT_EQ(Look("llc").background, RgbToTColor(255, 255, 0));

  // Words that name no colour show the key's default.
  ExportDefaults().ic = "Crimson";
  ExportDefaults().bc = "Crimson";
  EXPECT_EQ(Look("ic").background, ColourWhite);
  EXPECT_EQ(Look("bc").background, 0);
  EXPECT_EQ(Look("bc").text, ColourWhite);
}

TEST_F(ExportDefaultsWindowTest, EffectsExcludeEachOtherAndShapesFilesGetTheirExtension) {
  SetEffect3d(true, true);
  SetEffect3d(false, true);
  EXPECT_FALSE(ExportDefaults().effect3d);
  EXPECT_TRUE(ExportDefaults().effect3dlin);
  SetEffect3d(false, false);
  EXPECT_FALSE(ExportDefaults().effect3dlin);
  EXPECT_EQ(ShapesFileName("/data/my"), "/data/my.cfg");
  EXPECT_EQ(ShapesFileName("/data/my.txt"), "/data/my.txt");
  EXPECT_EQ(ShapesFileName("/data/my.x"), "/data/my.x");
}

}  // namespace
}  // namespace omrex::test
