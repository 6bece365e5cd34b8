// The Options window's handlers and the Options menu without the toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/session/options.h"
#include "shell_fixture.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/options_window_handlers.h"

namespace omrex::test {
namespace {

// Records each panel request as "panel|caption" in shown, so a test can compare the requests and
// their order without a window. TearDown puts an empty dialog set back before the base class
// cleans up, because the choosers installed by a test may refer to its local variables.
class OptionsHandlersTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Shell().showOptionsPanel = [this](const std::string& panel, const std::string& caption) {
      shown.push_back(panel + "|" + caption);
    };
  }
  void TearDown() override {
    AppearanceDialogs() = AppearanceDialogSet{};
    ShellTest::TearDown();
  }
  std::vector<std::string> shown;
};

TEST_F(OptionsHandlersTest, LabelsAndCoordinatesDependOnEachOther) {
  const std::string warning = "Coordinates cannot be saved if vertices labels are not saved!";
  // Turning vertex labels off is carried out, but it leaves CheckBox12 off as well and gives one
  // warning.
  OptionsCheckBoxClick("CheckBox1", false);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{warning});
  EXPECT_FALSE(OptionsCheckBoxState("CheckBox1"));
  EXPECT_FALSE(OptionsCheckBoxState("CheckBox12"));
  // With labels off this click is refused: a second warning comes and the option stays false. The
  // same click succeeds once CheckBox1 is on, and the warning count stays at 2.
  OptionsCheckBoxClick("CheckBox12", true);
  EXPECT_EQ(ui.warnings.size(), 2u);
  EXPECT_FALSE(Options().CheckBox12);
  OptionsCheckBoxClick("CheckBox1", true);
  OptionsCheckBoxClick("CheckBox12", true);
  EXPECT_TRUE(Options().CheckBox12);
  EXPECT_EQ(ui.warnings.size(), 2u);

  // Checking "Same vertices determine one fragment at most" checks the hierarchy box too;
  // which boxes show follows the values.
  Options().ProdHier = false;
  // Compared with the option itself, so the check holds whichever value CheckBox5 starts with.
  EXPECT_TRUE(OptionsControlShown("CheckBox20") == !Options().CheckBox5);
  OptionsCheckBoxClick("CheckBox13", false);
  EXPECT_TRUE(OptionsControlShown("ProdHier"));
  OptionsCheckBoxClick("CheckBox13", true);
  EXPECT_TRUE(Options().ProdHier);
  EXPECT_FALSE(OptionsControlShown("ProdHier"));
  EXPECT_FALSE(OptionsControlShown("withBom"));
  OptionsCheckBoxClick("SaveUnicode", true);
  EXPECT_TRUE(OptionsControlShown("withBom"));
  // An unknown control name is answered with false.
  EXPECT_FALSE(OptionsCheckBoxClick("NoSuchBox", true));
}

TEST_F(OptionsHandlersTest, ValueFieldsTakeOnlyAcceptedValues) {
  struct Case {
    const char* field;
    std::vector<std::string> answers;  // the dialog's answers in turn
    std::string shown;                 // the field's text afterwards
  };
  // The rows share one set of options and run in order, so a row may depend on the one before.
  // Edit3 goes from "Default" to "8", and the refused -5 must then still show "8".
  const Case cases[] = {
      {"MaskEdit1", {"0"}, "    100000"},          // not above 0: unchanged
      {"MaskEdit1", {"250"}, "       250"},
      {"MaskEdit3", {"<cancel>"}, "    100000"},
      {"MaskEdit2", {"1.5"}, "    1.5000"},
      {"Edit2", {"-3"}, "             -3.00"},
      {"Edit3", {"0"}, "Default"},
      {"Edit3", {"8"}, "8"},
      {"Edit3", {"-5"}, "8"},                      // negative: unchanged
      {"Edit15", {"0"}, "10"},
      {"Edit9", {"2.5"}, "2.50"},
      {"alpha", {"2", "0.25"}, "0.25"},            // asked again until within 0..1
      {"Edit10", {"0", "<cancel>"}, "1000"},
      {"Edit13", {"4"}, "4"},
      {"Edit14", {"1.5"}, "1.500000"},
  };
  for (const Case& k : cases) {
    // Answers are queued before the click because the handler asks for them while it runs. For
    // alpha, 2 is refused and 0.25 is taken by the second question.
    for (const std::string& a : k.answers) ui.Answer(a);
    OptionsFieldClick(k.field);
    // An empty script proves that the handler asked as often as the row expects. An answer left
    // over is dropped below so that it cannot reach the next row.
    EXPECT_TRUE(ui.script.empty()) << k.field;
    ui.script.clear();
    EXPECT_EQ(OptionsFieldText(k.field), k.shown) << k.field;
  }
  // The stored numbers are checked too, since the texts above show only their padded or rounded
  // form.
  EXPECT_EQ(Options().MaxVerticesToDraw, 250);
  EXPECT_EQ(Options().ZeroDivZeroValue, -3.0);
}

TEST_F(OptionsHandlersTest, TheOptionsMenuOpensPanelsAndSetsTheLook) {
  EXPECT_TRUE(RunMenuItem("ReadOptions1"));
  EXPECT_TRUE(RunMenuItem("Blockmodel1"));
  EXPECT_TRUE(RunMenuItem("MissingValues2"));
  EXPECT_EQ(shown, (std::vector<std::string>{"GroupBox1|Options", "RadioGroup1|Blockmodel",
                                             "GroupBox1|Options"}));

  // Colours through the colour dialog; Cancel changes nothing; the defaults come back.
  int32_t offered = -1;
  // The colour goes both ways through the reference: it arrives as the current colour and leaves
  // as the choice. The result tells whether the choice was accepted.
  AppearanceDialogs().chooseColour = [&](int32_t& c) {
    offered = c;
    c = 255;
    return true;
  };
  EXPECT_TRUE(RunMenuItem("DropDownMenus1"));
  EXPECT_EQ(offered, OptionsModel::DefaultSelectorColour);
  EXPECT_EQ(Options().DropDownColors1, 255);
  // This chooser stands for Cancel: the menu item returns false and the panel colour keeps its
  // default.
  AppearanceDialogs().chooseColour = [](int32_t&) { return false; };
  EXPECT_FALSE(RunMenuItem("Panels1"));
  EXPECT_EQ(Options().PanelColors1, OptionsModel::DefaultPanelColour);
  EXPECT_TRUE(RunMenuItem("DefaultColors1"));
  EXPECT_EQ(Options().DropDownColors1, OptionsModel::DefaultSelectorColour);

  // Fonts: the dialog's choice, and the defaults with their message (also when nothing
  // changes).
  AppearanceDialogs().chooseFont = [](FontChoice& f) {
    f.name = "Serif";
    f.size = 9;
    f.bold = false;
    f.italic = true;
    return true;
  };
  EXPECT_TRUE(RunMenuItem("SelectMonospacedFont1"));
  EXPECT_EQ(Options().FontMonospacedName, "Serif");
  EXPECT_EQ(Options().FontSize, 9);
  EXPECT_TRUE(Options().ListBox1FontItalic);
  EXPECT_TRUE(RunMenuItem("UseDefaultFonts1"));
  // The second run finds the defaults already in place and must still give its message, which
  // makes two in all.
  EXPECT_TRUE(RunMenuItem("UseDefaultFonts1"));
  EXPECT_EQ(Options().FontMonospacedName, "Courier New");
  EXPECT_EQ(Options().FontSize, 12);
  EXPECT_TRUE(Options().ListBox1FontBold);
  EXPECT_FALSE(Options().ListBox1FontItalic);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0],
            "Proportional font set to Arial Unicode MS (Bold, Maroon).\nMonospaced font set to "
            "Courier New (Bold, Maroon).");
}

TEST_F(OptionsHandlersTest, OnlySmlFilesAreTakenAndOnlyWithTheGrid) {
  std::vector<std::string> loaded;
  Shell().loadSignedModel = [&](const std::string& f) {
    loaded.push_back(f);
    return true;
  };
  // Both names have the right extension, so the refusal can come only from the false second
  // argument.
  EXPECT_FALSE(OptionsFilesDropped({"a.sml", "b.sml"}, false));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{
                             "Files can be dropped to this window only when partitioning signed "
                             "networks using prespecifications is active."});
  EXPECT_TRUE(loaded.empty());
  // The extension is taken from the end of the name in any letter case, so "m.sml.txt" is refused.
  // One refused file makes the result false, yet the files before and after it are still loaded.
  EXPECT_FALSE(OptionsFilesDropped({"m.SML", "m.sml.txt", "n.Sml"}, true));
  EXPECT_EQ(loaded, (std::vector<std::string>{"m.SML", "n.Sml"}));
  EXPECT_EQ(ui.warnings.back(), "Only SML files can be dropped to this window.");
  // The handler refers to the local vector loaded and must be removed before that vector goes
  // away.
  Shell().loadSignedModel = nullptr;
}

}  // namespace
}  // namespace omrex::test
