// The Options window on the offscreen platform: its panels opened from the menus, its
// widgets bound to OptionsModel both ways, and the settings written at the program's end
// and read at its next start giving back every value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTest>

#include <filesystem>
#include <set>

#include "model/session/options.h"
#include "program_fixture.h"
#include "qt/options_window.h"
#include "qt/qt_text.h"
#include "model/session/selectors.h"
#include "model/session/command_memory.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/options_window_handlers.h"
#include "ui/settings.h"
#include "ui/colour_panels.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

class OptionsWindowTest : public ProgramTest {
 protected:
  OptionsWindow& Window() { return *program->Options(); }
  QCheckBox* Box(const char* name) { return Window().CheckBox(name); }
  // Clicks a value field and answers its dialog with text.
  void Enter(const char* field, const std::string& text) {
    DialogDriver driver;
    driver.Fill({text});
    QLineEdit* edit = Window().Field(field);
    ASSERT_NE(edit, nullptr) << field;
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(driver.Done()) << field;
    EXPECT_EQ(driver.unexpected, 0) << field;
  }
  void Click(const char* box) {
    QCheckBox* b = Box(box);
    ASSERT_NE(b, nullptr) << box;
    ASSERT_TRUE(b->isVisible()) << box;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
  }
  void Choose(const char* group, int row) {
    QButtonGroup* g = Window().RadioGroup(group);
    ASSERT_NE(g, nullptr) << group;
    QAbstractButton* b = g->button(row);
    ASSERT_NE(b, nullptr) << group;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
  }
};

TEST_F(OptionsWindowTest, MenuItemsShowOnePanelUnderItsCaption) {
  Action("ReadOptions1")->trigger();
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().windowTitle(), "Options");
  EXPECT_EQ(Window().ShownPanel(), "GroupBox1");
  for (const std::string& panel : OptionsPanelNames())
    EXPECT_EQ(Window().Panel(panel)->isVisible(), panel == "GroupBox1") << panel;

  Action("Blockmodel1")->trigger();
  EXPECT_EQ(Window().windowTitle(), "Blockmodel");
  EXPECT_TRUE(Window().Panel("RadioGroup1")->isVisible());
  EXPECT_FALSE(Window().Panel("GroupBox1")->isVisible());
  Choose("RadioGroup1", 3);
  EXPECT_EQ(Options().ShrinkConnectionType, 3);

  // File > Network > Export as Matrix to EPS > Options opens its own panel.
  Action("Options6")->trigger();
  EXPECT_EQ(Window().windowTitle(), "Export as Matrix to EPS");
  EXPECT_TRUE(Window().Panel("GroupBox4")->isVisible());
}

TEST_F(OptionsWindowTest, WidgetsAndModelFollowEachOther) {
  Action("ReadOptions1")->trigger();
  // "With BOM" is shown only while "Save Files as Unicode UTF8" is checked.
  EXPECT_FALSE(Box("withBom")->isVisible());
  Click("SaveUnicode");
  EXPECT_TRUE(Options().SaveUnicode());
  EXPECT_TRUE(Box("withBom")->isVisible());
  EXPECT_EQ(Options().WriteEncoding, 0);
  Click("withBom");
  EXPECT_EQ(Options().WriteEncoding, 1);

  // Unchecking the labels while the coordinates are saved warns and unchecks both.
  {
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);
    Click("CheckBox1");
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(driver.warnings.size(), 1u);
    EXPECT_EQ(driver.warnings[0], "Coordinates cannot be saved if vertices labels are not saved!");
  }
  EXPECT_FALSE(Options().SaveVertexLabels);
  EXPECT_FALSE(Options().CheckBox12);
  EXPECT_FALSE(Box("CheckBox12")->isChecked());

  // Value fields: a dialog pre-filled with the value; refused values change nothing.
  Enter("MaskEdit1", "5000");
  EXPECT_EQ(Options().MaxVerticesToDraw, 5000);
  EXPECT_EQ(Ss(Window().Field("MaskEdit1")->text()), "      5000");
  Enter("MaskEdit1", "0");
  EXPECT_EQ(Options().MaxVerticesToDraw, 5000);
  Enter("Edit1", "-1.5");
  EXPECT_EQ(Options().XDivZeroValue, -1.5);
  EXPECT_EQ(Ss(Window().Field("Edit1")->text()), "             -1.50");

  // The model changed elsewhere (a settings file, a macro) shows after Sync.
  Options().IgnoreMissing = true;
  Options().Edit3 = "7";
  Window().Sync();
  EXPECT_TRUE(Box("IgnoreMissing")->isChecked());
  EXPECT_EQ(Window().Field("Edit3")->text(), "7");
}

TEST_F(OptionsWindowTest, DendrogramFieldsKeepTheirDefaultText) {
  ASSERT_TRUE(RunMenuItem("ReadOptions1"));
  program->Options()->ShowPanel("Panel32a", "Hierarchical Clustering");
  Enter("Edit3", "0");
  EXPECT_EQ(Options().Edit3, "Default");
  Enter("Edit3", "12");
  EXPECT_EQ(Options().Edit3, "12");
  Enter("Edit3", "-5");
  EXPECT_EQ(Options().Edit3, "12");
  Enter("Edit15", "0");
  EXPECT_EQ(Options().Edit15, "10");
}

// Everything the user can change in the Options window survives the end of the program
// and its next start; the settings the second run writes equal those of the first.
TEST_F(OptionsWindowTest, SettingsWrittenAtExitAreReadAtTheNextStart) {
  Action("ReadOptions1")->trigger();
  Click("SaveUnicode");
  Click("withBom");
  Click("CheckBox17");
  Click("CheckBox2");
  Click("CheckBox3");
  Click("CheckBox9");
  Click("IgnoreMissing");
  Click("ScientificFormat");
  Click("EqualLineLabelsCheck");
  Enter("MaskEdit2", "0.25");
  Enter("MaskEdit3", "2000");
  Enter("Edit2", "7");
  Window().ShowPanel("GroupBox2", "Searching for Fragments");
  Click("CheckBox5");
  Click("CheckBox20");
  Click("CheckBox13");
  Click("ProdHier");
  Click("CheckBox11");
  Window().ShowPanel("Panel32a", "Hierarchical Clustering");
  Choose("RadioGroup3", 2);
  Enter("Edit4", "9");
  Enter("Edit5", "1.5");
  Window().ShowPanel("relconst", "Clustering with Constraint");
  Choose("method", 0);
  Choose("Strategy", 1);
  Window().ShowPanel("SignedOptions", "Balance Partitioning method*");
  Enter("alpha", "0.3");
  Enter("Edit10", "50");
  Click("RelaxedBalance");
  Enter("Edit14", "2");
  Window().ShowPanel("GroupBox4", "Export as Matrix to EPS");
  Click("OnlyBlackBorders1");
  Click("LargeSquaresDiamonds1");
  // Options of the main window's menu too.
  Action("HideDrawingButtons1")->trigger();
  Main().Button("VecButton")->click();
  Window().move(123, 77);

  const OptionsModel before = Options();
  Main().close();
  const std::string ini = TempPath("omrex.ini");
  ASSERT_TRUE(fs::exists(ini));
  const std::string first = ReadFile(ini);
  Stop();

  ASSERT_TRUE(Start());
  const OptionsModel& after = Options();
  EXPECT_EQ(after.WriteEncoding, 1);
  EXPECT_TRUE(after.CheckBox17);
  EXPECT_TRUE(after.AutoReport);
  EXPECT_FALSE(after.GedcomPgraph);
  EXPECT_TRUE(after.OreMaleFemaleRelations);
  EXPECT_TRUE(after.IgnoreMissing);
  EXPECT_TRUE(after.ScientificFormat);
  EXPECT_FALSE(after.EqualLineLabelsCheck);
  EXPECT_EQ(after.ReadLinesThreshold, before.ReadLinesThreshold);
  EXPECT_EQ(after.LargeNetworkLimit, 2000);
  EXPECT_EQ(after.ZeroDivZeroValue, 7.0);
  EXPECT_FALSE(after.CheckBox5);
  EXPECT_TRUE(after.CheckBox20);
  EXPECT_FALSE(after.CheckBox13);
  EXPECT_FALSE(after.ProdHier);
  EXPECT_FALSE(after.CheckBox11);
  EXPECT_EQ(after.RadioGroup3, 2);
  EXPECT_EQ(after.Edit4, "9");
  EXPECT_EQ(after.Edit5, "1.50");
  EXPECT_EQ(after.method, 0);
  EXPECT_EQ(after.Strategy, 1);
  EXPECT_EQ(after.alpha, "0.30");
  EXPECT_EQ(after.Edit10, "50");
  EXPECT_TRUE(after.RelaxedBalance);
  EXPECT_EQ(after.Edit14, "2.000000");
  EXPECT_TRUE(after.OnlyBlackBorders1);
  EXPECT_TRUE(after.LargeSquaresDiamonds1);
  EXPECT_TRUE(after.HideDrawingButtons1);
  EXPECT_FALSE(MainSelectors().Drugivekt.visible);
  // The widgets of the new windows show the values read.
  EXPECT_TRUE(Window().CheckBox("CheckBox17")->isChecked());
  EXPECT_FALSE(Window().CheckBox("CheckBox5")->isChecked());
  EXPECT_EQ(Window().Field("Edit4")->text(), "9");
  EXPECT_TRUE(Window().RadioGroup("RadioGroup3")->button(2)->isChecked());
  EXPECT_TRUE(Action("HideDrawingButtons1")->isChecked());
  EXPECT_EQ(Window().pos(), QPoint(123, 77));

  // What the second run writes is what the first one wrote.
  Main().close();
  EXPECT_EQ(ReadFile(ini), first);
}

// Each colour panel shows its colour flat, exactly as the table gives it: no gradient, no
// shade of the style's button over it (the panel of Red is 255,0,0 all over its face).
TEST_F(OptionsWindowTest, ColourPanelsShowTheirColourFlat) {
  ShowColourForm(1);
  QApplication::processEvents();
  ASSERT_TRUE(Window().Panel("GroupBox3")->isVisible());
  bool sawRed = false;
  for (int k = 0; k < 40; ++k) {
    QAbstractButton* panel = Window().Button("Panel" + std::to_string(k));
    ASSERT_NE(panel, nullptr);
    const ColourPanelLook look = ColourPanelAt(k);
    const RgbColour c = ColourFromValue(look.colour);
    const QImage face = panel->grab().toImage();
    int same = 0;
    for (int y = 1; y + 1 < face.height(); ++y)
      for (int x = 1; x + 1 < face.width(); ++x)
        same += face.pixelColor(x, y) == QColor(c.r, c.g, c.b);
    // The face inside the frame is the colour but for the digits of the number.
    EXPECT_GT(same, (face.width() - 2) * (face.height() - 2) * 3 / 4) << k << " " << look.hint;
    for (const QPoint corner : {QPoint(2, 2), QPoint(face.width() - 3, face.height() - 3)})
      EXPECT_EQ(face.pixelColor(corner), QColor(c.r, c.g, c.b)) << k << " " << look.hint;
    if (look.hint == "Red") {
      sawRed = true;
      EXPECT_EQ(face.pixelColor(2, 2), QColor(255, 0, 0));
    }
  }
  EXPECT_TRUE(sawRed);
  if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS"))
    Window().grab().save(QString(keep) + "/options_colours.png");
}

TEST_F(OptionsWindowTest, ClusteringPanelsHaveTheirRunButtons) {
  struct Case {
    const char* item;
    const char* caption;
    const char* panel;
    const char* button;
  };
  const Case cases[] = {{"Clustering1", "Hierarchical Clustering", "Panel32a", "Button8"},
                        {"Run4", "Clustering with Constraint", "relconst", "Button9"}};
  for (const Case& c : cases) {
    Action(c.item)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Window().windowTitle(), c.caption);
    EXPECT_TRUE(Window().Panel(c.panel)->isVisible()) << c.panel;
    auto* run = Window().findChild<QAbstractButton*>(c.button);
    ASSERT_NE(run, nullptr) << c.button;
    EXPECT_TRUE(run->isVisible() && run->isEnabled()) << c.button;
    if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS"))
      Window().grab().save(QString(keep) + "/options_" + c.panel + ".png");
  }
}

TEST_F(OptionsWindowTest, ScreenshotOfTheOptionsWindow) {
  Action("ReadOptions1")->trigger();
  QApplication::processEvents();
  const QPixmap shot = Window().grab();
  const std::string file = TempPath("options.png");
  ASSERT_TRUE(shot.save(Qs(file), "PNG"));
  const QImage img(Qs(file));
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
  EXPECT_GT(colours.size(), 10u);
  if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS")) {
    shot.save(QString(keep) + "/options_window.png");
    Window().ShowPanel("SignedOptions", "Balance Partitioning method*");
    Options().RelaxedBalance = Options().RelPrespec = true;
    Window().Sync();
    Window().adjustSize();
    QApplication::processEvents();
    Window().grab().save(QString(keep) + "/options_signed.png");
  }
}

}  // namespace
}  // namespace omrex::test
