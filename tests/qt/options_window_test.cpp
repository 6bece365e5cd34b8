// The Options window on the offscreen platform: its panels opened from the menus, its
// widgets bound to OptionsModel both ways, and the settings written at the program's end
// and read at its next start giving back every value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWindow>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTest>

#include <filesystem>
#include <set>
#include <sstream>

#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "program_fixture.h"
#include "qt/options_window.h"
#include "qt/qt_text.h"
#include "model/session/selectors.h"
#include "model/session/command_memory.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/options_window_handlers.h"
#include "ui/repeat_command.h"
#include "ui/settings.h"
#include "ui/colour_panels.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

class OptionsWindowTest : public ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    LastCommands() = LastCommandsModel{};
  }
  OptionsWindow& Window() { return *program->Options(); }
  QCheckBox* Box(const char* name) { return Window().CheckBox(name); }
  // Clicks a value field and answers its dialog with text.
  // Answers the field's dialog with text; the field pressed by a click, or by key.
  void Enter(const char* field, const std::string& text, Qt::Key key = Qt::Key_unknown) {
    DialogDriver driver;
    driver.Fill({text});
    QLineEdit* edit = Window().Field(field);
    ASSERT_NE(edit, nullptr) << field;
    if (key == Qt::Key_unknown)
      QTest::mouseClick(edit, Qt::LeftButton);
    else
      QTest::keyClick(edit, key);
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
  // By the keyboard as by a click: Return, Enter or Space.
  Enter("MaskEdit1", "6000", Qt::Key_Space);
  EXPECT_EQ(Options().MaxVerticesToDraw, 6000);
  Enter("Edit1", "2.5", Qt::Key_Return);
  EXPECT_EQ(Options().XDivZeroValue, 2.5);
  Enter("Edit1", "3", Qt::Key_Enter);
  EXPECT_EQ(Options().XDivZeroValue, 3);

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
  // The user drags the window: the window system moves it.
  Window().windowHandle()->setFramePosition(QPoint(123, 77));
  QApplication::processEvents();
  ASSERT_EQ(Window().pos(), QPoint(123, 77));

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

// Presses Enter in a dialog: the values it shows are taken.
DialogDriver::Action PressEnter() {
  return [](QWidget* dialog) {
    QWidget* focus = dialog->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Return);
  };
}

// The karate club (network 1) and a network of three vertices and one edge (network 2)
// opened as a user opens them; network 2 is the current one.
class RunCommandTest : public OptionsWindowTest {
 protected:
  void OpenNetworks() {
    const fs::path examples =
        (fs::path(OMREX_TEST_DATA) / ".." / ".." / "examples").lexically_normal();
    const std::string path = WriteTemp("three.net", "*Vertices 3\n*Edges\n1 2\n");
    ASSERT_TRUE(Main().OpenFiles({(examples / "karate.net").string(), path}));
    ASSERT_EQ(ListLength(NetworkList), 2);
    ASSERT_EQ(CurrentNetwork, NetworkList->nasl);
  }
  // Runs a menu item whose one dialog is answered with Enter.
  void RunWithEnter(const char* item) {
    DialogDriver driver;
    driver.Then(PressEnter());
    Action(item)->trigger();
    EXPECT_TRUE(driver.Done()) << item;
    EXPECT_EQ(driver.unexpected, 0) << item;
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> LoggedCommands() const {
    std::vector<std::string> commands;
    for (const std::string& line : LogLines())
      if (IsCommandLine(line)) commands.push_back(line);
    return commands;
  }
  QComboBox& Combo() { return *Window().LastCommandsBox(); }
  std::vector<std::string> ComboItems() {
    std::vector<std::string> items;
    for (int k = 0; k < Combo().count(); ++k) items.push_back(Ss(Combo().itemText(k)));
    return items;
  }
};

// Run Command through its panel: the list offers every command line of the log, Refresh
// reads the log again, and the line picked and edited in the combo box is the one that
// runs, once, on the network it names, and nothing else runs.
TEST_F(RunCommandTest, TheLinePickedAndEditedInTheComboBoxRunsOnceOnTheObjectsItNames) {
  OpenNetworks();
  RunWithEnter("General1");  // Info > General on network 2
  Action("EditRepeatLastCommand1")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(Window().ShownPanel(), "Panel41");
  EXPECT_EQ(Window().windowTitle(), "Run Command");
  std::vector<std::string> commands = LoggedCommands();
  ASSERT_EQ(commands.size(), 3u);  // two reads and the info
  EXPECT_EQ(ComboItems(), commands);
  EXPECT_EQ(Ss(Combo().currentText()), commands.back());

  // A command run after the list was filled shows after Refresh, as the last line.
  RunWithEnter("Weak1");
  EXPECT_EQ(ComboItems().size(), 3u);
  QTest::mouseClick(Window().Button("Button11"), Qt::LeftButton);
  commands = LoggedCommands();
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(ComboItems(), commands);
  EXPECT_EQ(Ss(Combo().currentText()), commands.back());

  // Pick the info line by keyboard and edit it to name the karate club.
  QTest::keyClick(Combo().lineEdit(), Qt::Key_Up);
  EXPECT_EQ(Ss(Combo().currentText()), commands[2]);
  EXPECT_NE(commands[2].find(" INFONET 2 "), std::string::npos) << commands[2];
  const std::string typed = "N 1 INFONET 1 0 1 (34)";
  Combo().lineEdit()->selectAll();
  QTest::keyClick(Combo().lineEdit(), Qt::Key_Delete);
  QTest::keyClicks(Combo().lineEdit(), Qs(typed));

  const std::vector<std::string> logBefore = LoggedCommands();
  const int networks = ListLength(NetworkList), partitions = ListLength(PartitionList),
            vectors = ListLength(VectorList);
  ReportedConstants[1] = -1;
  {
    DialogDriver driver;  // no dialog is expected
    QTest::mouseClick(Window().Button("Button10"), Qt::LeftButton);
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_TRUE(driver.warnings.empty());
  }
  // The typed line ran on network 1 (34 vertices), once, and it alone.
  EXPECT_EQ(ReportedConstants[1], 34);
  std::vector<std::string> expected = logBefore;
  expected.push_back(typed);
  EXPECT_EQ(LoggedCommands(), expected);
  EXPECT_EQ(ListLength(NetworkList), networks);
  EXPECT_EQ(ListLength(PartitionList), partitions);
  EXPECT_EQ(ListLength(VectorList), vectors);
  const std::string report = Report().Text();
  EXPECT_NE(report.find(" Running Command: " + typed), std::string::npos);
  EXPECT_EQ(report.find(" Running Command: " + commands.back()), std::string::npos);
  // The line run joins the list and stays in the box; the fixed roles are as they were.
  commands.push_back(typed);
  EXPECT_EQ(ComboItems(), commands);
  EXPECT_EQ(Ss(Combo().currentText()), typed);
  EXPECT_EQ(Options().CheckListBox1, (std::array<bool, 10>{}));
}

// Repeat Last Command through its panel: the item " Fix (First) Network" checked in the list
// keeps the repetition on the network the line names, and the window's caption is
// "Options" after the repetitions.
TEST_F(RunCommandTest, RepeatPanelKeepsTheCheckedRolesFixedAndEndsUnderTheCaptionOptions) {
  OpenNetworks();
  Action("RepeatLastCommandComplete1")->trigger();
  ASSERT_EQ(Window().ShownPanel(), "Panel40");
  EXPECT_EQ(Window().windowTitle(), "Repeat Last Command");

  for (bool fixed : {false, true}) {
    QTest::keyClick(Main().Selector("Relations"), Qt::Key_Up);  // the karate club
    ASSERT_EQ(CurrentNetwork, NetworkList);
    RunWithEnter("Weak1");
    if (fixed) Window().CheckListBox()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(Options().CheckListBox1[0], fixed);
    const int vectors = ListLength(VectorList);
    DialogDriver driver;
    driver.Fill({"1"});
    driver.Press(QMessageBox::No);
    QTest::mouseClick(Window().Button("Button4"), Qt::LeftButton);
    EXPECT_TRUE(driver.Done()) << fixed;
    EXPECT_EQ(Window().windowTitle(), "Options") << fixed;
    // The first of the three vectors counts the components: the club's before, and then
    // the club's again (fixed) or the two of network 2.
    ASSERT_EQ(ListLength(VectorList), vectors + 3) << fixed;
    kazvec count = VectorList;
    for (int k = 0; k < vectors; ++k) count = count->nasl;
    ASSERT_EQ(count->dimen, 2);
    EXPECT_EQ(count->p[1], 1);
    EXPECT_EQ(count->p[2], fixed ? 1 : 2);
  }
}

}  // namespace
}  // namespace omrex::test
