// The main window on the offscreen platform: the menu bar built from the menu table, real
// menu items clicked with their dialogs answered, selectors and Draw check boxes bound to
// their models, dropped files, recent files and the exit question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <set>

#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "program_fixture.h"
#include "qt/object_windows.h"
#include "qt/options_window.h"
#include "qt/partition_window.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "qt/wrapping_menu_bar.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

class MainWindowTest : public ProgramTest {
 protected:
  static std::string SessionLog() { return ReadFile(SessionLogFileName); }
};


TEST_F(MainWindowTest, MenuBarShowsEveryItemOfTheTable) {
  const MenuTable& table = MainMenu();
  size_t checked = 0, hidden = 0, disabled = 0;
  for (const MenuItem& item : table.Items()) {
    QAction* a = Action(item.name);
    ASSERT_NE(a, nullptr) << item.name;
    EXPECT_EQ(a->isVisible(), table.Visible(item)) << item.name;
    if (!table.Visible(item)) ++hidden;
    if (item.kind == MenuKind::Separator) {
      EXPECT_TRUE(a->isSeparator()) << item.name;
      continue;
    }
    if (item.kind == MenuKind::Command && table.Visible(item)) {
      EXPECT_EQ(a->isEnabled(), static_cast<bool>(item.handler)) << item.name;
      if (!item.handler) ++disabled;
    }
    if (item.kind == MenuKind::Check || item.kind == MenuKind::Radio) {
      EXPECT_TRUE(a->isCheckable()) << item.name;
      EXPECT_EQ(a->isChecked(), table.Checked(item)) << item.name;
      ++checked;
    }
    if (!item.shortcut.empty()) {
      EXPECT_EQ(a->shortcut(), QKeySequence(Qs(item.shortcut))) << item.name;
    }
  }
  EXPECT_GT(checked, 10u);
  EXPECT_GT(hidden, 2u);
  EXPECT_GT(disabled, 0u);
  // Captions as written, "&" shown as itself; the top menus in table order.
  EXPECT_EQ(UnmarkedText(Action("ReadOptions1")), "Read - Write");
  EXPECT_EQ(Action("Read7")->shortcut(), QKeySequence("F1"));
  const QList<QAction*> top = Main().MenuRows()->actions();
  ASSERT_EQ(static_cast<size_t>(top.size()), table.TopMenus().size());
  EXPECT_EQ(top.front()->objectName(), "File1");
  EXPECT_EQ(Action("NetworkShrink1")->isVisible(), false);
}

// Every visible top menu of the bar stands whole in a row of the bar, no row hides menus
// behind its overflow button, and the rows lie one below the other within the bar.
void ExpectEveryTopMenuInSight(const WrappingMenuBar& bar, const std::string& when) {
  QApplication::processEvents();
  size_t shown = 0;
  for (QAction* top : bar.actions()) {
    if (!top->isVisible()) continue;
    ++shown;
    const QMenuBar* row = bar.RowOf(top);
    ASSERT_NE(row, nullptr) << when << ": " << Ss(top->text());
    EXPECT_TRUE(row->isVisible()) << when << ": " << Ss(top->text());
    const QRect item = row->actionGeometry(top);
    EXPECT_TRUE(item.isValid() && row->rect().contains(item))
        << when << ": " << Ss(top->text()) << " lies outside its row";
    EXPECT_EQ(row->actionAt(item.center()), top) << when << ": " << Ss(top->text());
  }
  EXPECT_EQ(shown, MainMenu().TopMenus().size()) << when;
  int bottom = 0;
  for (const QMenuBar* row : bar.Rows()) {
    for (const QWidget* button : row->findChildren<QWidget*>("qt_menubar_ext_button"))
      EXPECT_FALSE(button->isVisible()) << when << ": a row hides menus behind its button";
    EXPECT_EQ(row->y(), bottom) << when;
    EXPECT_EQ(row->width(), bar.width()) << when;
    bottom = row->geometry().bottom() + 1;
  }
  EXPECT_EQ(bar.height(), bottom) << when;
}

TEST_F(MainWindowTest, TheMenuBarWrapsIntoRowsAndHidesNoMenu) {
  ASSERT_EQ(MainMenu().TopMenus().size(), 17u);
  WrappingMenuBar& bar = *Main().MenuRows();
  Main().show();
  const int defaultWidth = Main().width();
  ExpectEveryTopMenuInSight(bar, "default size");
  EXPECT_LE(bar.geometry().bottom(), Main().centralWidget()->y()) << "rows under the panels";
  const QPixmap atDefault = Main().grab();

  Main().resize(600, Main().height());
  ExpectEveryTopMenuInSight(bar, "600 pixels");
  const QPixmap at600 = Main().grab();
  Main().resize(2400, Main().height());
  ExpectEveryTopMenuInSight(bar, "2400 pixels");
  EXPECT_EQ(bar.Rows().size(), 1u);
  Main().resize(defaultWidth, Main().height());
  ExpectEveryTopMenuInSight(bar, "default width again");
  EXPECT_LE(bar.geometry().bottom(), Main().centralWidget()->y()) << "rows under the panels";

  // A caption that grows takes its place in the rows.
  QAction* file = bar.actions().front();
  file->setText(file->text() + " with a much longer caption than before");
  ExpectEveryTopMenuInSight(bar, "longer caption");
  Main().Menus()->Refresh();

  // Narrower than the panels let the window be: a bar of its own.
  QWidget window;
  auto* narrow = new WrappingMenuBar(&window);
  MenuBuilder menus(MainMenu(), narrow);
  size_t rows = 1;
  for (const int width : {1200, 600, 300, 120}) {
    narrow->setGeometry(0, 0, width, narrow->heightForWidth(width));
    window.resize(width, narrow->height());
    window.show();
    ExpectEveryTopMenuInSight(*narrow, std::to_string(width) + " pixels");
    EXPECT_GE(narrow->Rows().size(), rows) << width;
    rows = narrow->Rows().size();
  }
  EXPECT_GT(rows, 4u);

  for (const auto& [shot, name] : {std::pair{atDefault, "main_menu_default.png"},
                                   std::pair{at600, "main_menu_600.png"}}) {
    ASSERT_TRUE(shot.save(Qs(TempPath(name)), "PNG")) << name;
    if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS")) shot.save(QString(keep) + "/" + name);
  }
}

TEST_F(MainWindowTest, OptionItemsAreBoundBothWays) {
  // A plain option: the click flips the model, the model shows in the item and the panels.
  QAction* hide = Action("HideDrawingButtons1");
  ASSERT_NE(hide, nullptr);
  Main().show();
  EXPECT_TRUE(Main().Button("NetButton1")->isVisible());
  hide->trigger();
  EXPECT_TRUE(Options().HideDrawingButtons1);
  EXPECT_TRUE(hide->isChecked());
  EXPECT_FALSE(Main().Button("NetButton1")->isVisible());
  EXPECT_FALSE(Main().Button("ParButton1")->isVisible());
  Options().HideDrawingButtons1 = false;
  Main().ShowModels();
  EXPECT_FALSE(hide->isChecked());
  EXPECT_TRUE(Main().Button("ParButton1")->isVisible());

  // A radio group: the clicked item checks itself and unchecks its siblings.
  QAction* flow = Action("NormalizeFlow1");
  QAction* max = Action("NormalizeMax1");
  EXPECT_TRUE(flow->isChecked());
  max->trigger();
  EXPECT_TRUE(max->isChecked());
  EXPECT_FALSE(flow->isChecked());
  EXPECT_TRUE(CommandMemory().Checked("NormalizeMax1"));
  EXPECT_FALSE(CommandMemory().Checked("NormalizeFlow1"));
}

TEST_F(MainWindowTest, ClickedCommandsAnswerTheirDialogsAndShowTheirResults) {
  DialogDriver driver;
  driver.Fill({"5", "2"});
  Action("CreateNullPartition1")->trigger();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  for (auto& q : driver.warnings) std::cerr << "W " << q << "\n";
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(CurrentPartition->dimen, 5);
  QComboBox* clustering = Main().Selector("Clustering");
  EXPECT_EQ(clustering->count(), 1);
  EXPECT_EQ(Ss(clustering->currentText()), CurrentPartition->vsebina);
  EXPECT_NE(SessionLog().find("CONSTANTC"), std::string::npos);

  // File > Partition > Read with the file chosen in the open dialog.
  driver.Then(ChooseFile(DataPath("classes.clu")));
  Action("Read2")->trigger();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  for (auto& q : driver.warnings) std::cerr << "W " << q << "\n";
  ASSERT_EQ(clustering->count(), 2);
  EXPECT_EQ(Ss(clustering->currentText()), CurrentPartition->vsebina);
  EXPECT_EQ(CurrentPartition->dimen, 7);
  // The file heads the recent files, its full path in the item's data.
  QAction* prog1 = Action("Prog1");
  EXPECT_TRUE(prog1->isVisible());
  EXPECT_EQ(Ss(prog1->data().toString()), DataPath("classes.clu"));
}

TEST_F(MainWindowTest, SelectorsChooseByLabelAndFurtherSelectorsShowOnDemand) {
  DialogDriver driver;
  driver.Fill({"4", "1"});
  Action("CreateNullPartition1")->trigger();
  driver.Fill({"4", "2"});
  Action("CreateNullPartition1")->trigger();
  ASSERT_TRUE(driver.Done());
  kazclu first = PartitionList;
  kazclu second = PartitionList->nasl;
  ASSERT_EQ(CurrentPartition, second);

  QComboBox* clustering = Main().Selector("Clustering");
  emit clustering->activated(0);  // as the user picks the first row
  EXPECT_EQ(CurrentPartition, first);
  // A typed "*" selects the first object, an unknown text keeps the current one.
  clustering->lineEdit()->setText("nothing like it");
  emit clustering->lineEdit()->editingFinished();
  EXPECT_EQ(CurrentPartition, first);
  EXPECT_EQ(Ss(clustering->currentText()), first->vsebina);

  // The partition button cycles the second and third selectors; hidden ones are written to
  // the settings file.
  Main().show();
  QAbstractButton* partButton = Main().Button("PartButton");
  EXPECT_TRUE(Main().Selector("TretjiPart")->isVisible());
  partButton->click();
  EXPECT_TRUE(Main().Selector("Drugipart")->isVisible());
  EXPECT_FALSE(Main().Selector("TretjiPart")->isVisible());
  EXPECT_FALSE(Main().Button("ParButton3")->isVisible());
  partButton->click();
  EXPECT_FALSE(Main().Selector("Drugipart")->isVisible());
  EXPECT_FALSE(MainSelectors().Drugipart.visible);
  partButton->click();
  EXPECT_TRUE(Main().Selector("Drugipart")->isVisible());
  EXPECT_TRUE(Main().Selector("TretjiPart")->isVisible());

  // Opening a further selector's list refills it with an empty row at the end; choosing a
  // row makes that partition the second one.
  auto* drugipart = static_cast<SelectorCombo*>(Main().Selector("Drugipart"));
  emit drugipart->popupAboutToShow();
  ASSERT_EQ(drugipart->count(), 3);
  EXPECT_EQ(drugipart->itemText(2), "");
  emit drugipart->activated(1);
  EXPECT_EQ(CurrentSecondPartition, second);
  EXPECT_EQ(SecondPartitionObject(), second);
}

// A selector's list opens as wide as its longest label, so labels that differ only in the
// parameters at their end show whole; it stays within the screen.
TEST_F(MainWindowTest, SelectorListsGrowToTheirLongestLabel) {
  DialogDriver driver;
  for (const char* value : {"1", "2"}) {
    driver.Fill({"4", value});
    Action("CreateNullPartition1")->trigger();
  }
  ASSERT_TRUE(driver.Done());
  const std::string label = ". Strong Components of N1 [>=2] (4, comp.=3) with a long description ";
  PartitionList->vsebina = "1" + label + "[1]";
  PartitionList->nasl->vsebina = "2" + label + "[2]";
  RefreshAllSelectors();
  Main().show();
  auto* clustering = static_cast<SelectorCombo*>(Main().Selector("Clustering"));
  const QFontMetrics metrics(clustering->view()->font());
  ASSERT_GT(metrics.horizontalAdvance(Qs(PartitionList->vsebina)), clustering->width());
  clustering->showPopup();
  QApplication::processEvents();
  QAbstractItemView* list = clustering->view();
  EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
  EXPECT_GE(list->viewport()->width(), metrics.horizontalAdvance(Qs(PartitionList->vsebina)));
  const QRect popup = list->window()->geometry();
  const QRect screen = clustering->screen()->availableGeometry();
  EXPECT_GE(popup.left(), screen.left());
  EXPECT_LE(popup.right(), screen.right());
  list->window()->grab().save(Qs(TempPath("selector_list.png")), "PNG");
  if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS"))
    list->window()->grab().save(QString(keep) + "/selector_list.png");
  clustering->hidePopup();
}

TEST_F(MainWindowTest, DoubleClickShowsTheObjectInItsWindow) {
  DialogDriver driver;
  driver.Fill({"4", "3"});
  Action("CreateNullPartition1")->trigger();
  ASSERT_TRUE(driver.Done());
  Main().show();
  QWidget* partitionWindow = program->Objects()->Partition();
  EXPECT_FALSE(partitionWindow->isVisible());
  QTest::mouseDClick(Main().Selector("Clustering")->lineEdit(), Qt::LeftButton);
  EXPECT_TRUE(partitionWindow->isVisible());
  EXPECT_EQ(driver.unexpected, 0);
  for (auto& q : driver.warnings) std::cerr << "W " << q << "\n";
}

TEST_F(MainWindowTest, DrawCheckBoxesAreTheOptionsModel) {
  Main().show();
  auto* par = static_cast<QCheckBox*>(Main().Button("ParButton1"));
  QTest::mouseClick(par, Qt::LeftButton);
  EXPECT_TRUE(Options().ParButton1);
  Options().ParButton1 = false;
  Options().ClsButton = true;
  Main().ShowModels();
  EXPECT_FALSE(par->isChecked());
  EXPECT_TRUE(static_cast<QCheckBox*>(Main().Button("ClsButton"))->isChecked());
}

TEST_F(MainWindowTest, DroppedFilesOpenByExtensionInTheirOrder) {
  // A file whose name holds "&" keeps it in its recent entry: the caption shows "&&", the
  // action's data holds the path, and the entry opens that very file.
  const std::string amp = TempPath("R&D.clu");
  fs::copy_file(DataPath("classes.clu"), amp);
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);
  Drop(Main(), {amp, DataPath("order.per"), TempPath("notes.xyz")});
  // The unknown extension gave its warning; the other two were read in order.
  for (auto& m : driver.messages) ADD_FAILURE() << m;
  for (auto& m : driver.questions) ADD_FAILURE() << m;
  EXPECT_EQ(driver.unexpected, 0);
  for (auto& q : driver.warnings) std::cerr << "W " << q << "\n";
  EXPECT_EQ(driver.warnings.size(), 1u);
  ASSERT_FALSE(driver.warnings.empty());
  EXPECT_NE(driver.warnings[0].find("File extension not recognized by Omrex."), std::string::npos);
  EXPECT_EQ(Main().Selector("Clustering")->count(), 1);
  EXPECT_EQ(Main().Selector("Permutation")->count(), 1);
  QAction* prog1 = Action("Prog1");
  QAction* prog2 = Action("Prog2");
  EXPECT_EQ(Ss(prog2->data().toString()), amp);
  EXPECT_EQ(Ss(prog2->text()), "&2 " + TempPath("R&&D.clu"));
  EXPECT_EQ(Ss(prog1->data().toString()), DataPath("order.per"));

  prog2->trigger();
  EXPECT_EQ(driver.warnings.size(), 1u);
  EXPECT_EQ(Main().Selector("Clustering")->count(), 2);
  EXPECT_EQ(Ss(Action("Prog1")->data().toString()), amp);

  // The Report window hands its drops to the same road.
  Drop(*program->Frontend()->Report(), {DataPath("members.cls")});
  EXPECT_EQ(Main().Selector("Cluster")->count(), 1);
}

TEST_F(MainWindowTest, ClosingAsksWhileObjectsExistAndWritesTheSettings) {
  const std::string ini = TempPath("omrex.ini");
  DialogDriver driver;
  driver.Fill({"3", "0"});
  Action("CreateNullPartition1")->trigger();
  ASSERT_NE(CurrentPartition, nullptr);
  Main().show();

  // A confirmation: the question icon, OK and Cancel.
  driver.Then([](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Ok));
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
  });
  EXPECT_FALSE(Main().close());
  EXPECT_TRUE(Main().isVisible());
  EXPECT_FALSE(fs::exists(ini));
  ASSERT_FALSE(driver.questions.empty());
  EXPECT_EQ(driver.questions.back(), "Exit Omrex32 now?");

  // File > Exit closes through the same question.
  driver.Press(QMessageBox::Ok);
  Action("Exit1")->trigger();
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(Main().isVisible());
  EXPECT_TRUE(fs::exists(ini));
}

// The program learns what the closing came to (memory that runs out while the settings are
// written ends it with 1): a settings file that cannot be written is told apart from one
// written.
TEST_F(MainWindowTest, TheProgramLearnsWhatTheClosingCameTo) {
  const std::string ini = TempPath("omrex.ini");
  std::vector<CloseResult> results;
  fs::create_directory(ini);
  Main().onClosed = [&](CloseResult r) { results.push_back(r); };
  Main().show();
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);
  EXPECT_TRUE(Main().close());
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(results, std::vector<CloseResult>{CloseResult::NotWritten});
  EXPECT_TRUE(fs::is_directory(ini));

  fs::remove(ini);
  Stop();
  ASSERT_TRUE(Start());
  Main().onClosed = [&](CloseResult r) { results.push_back(r); };
  EXPECT_TRUE(Main().close());
  EXPECT_EQ(results.back(), CloseResult::Written);
  EXPECT_NE(ReadFile(ini).find("Form1.FontSize"), std::string::npos);
}

// In the bar and in every menu each shown item has an accelerator of its own, and shows
// its caption as the table keeps it; so too with the recent files and the user programs
// of Tools all shown.
TEST_F(MainWindowTest, EveryMenuHasAcceleratorsOfItsOwn) {
  const MenuTable& table = MainMenu();
  const auto caption = [&](const std::string& name) { return table.ShownCaption(*table.Find(name)); };
  for (const bool full : {false, true}) {
    if (full) {
      for (int n = 1; n <= RecentFileList::Size; ++n) RecentFiles().Update(TempPath("f" + IntStr(n) + ".net"));
      char letter = 'A';
      for (UserProgram& p : UserPrograms()) {
        p.visible = true;
        p.name = std::string("Program ") + letter++;
      }
      Main().ShowModels();
      ASSERT_TRUE(Action("Prog10")->isVisible());
      ASSERT_TRUE(Action("EP251")->isVisible());
    }
    const std::vector<std::string> unmarked = CheckAccelerators(Main().MenuRows()->actions(), caption);
    for (const std::string& item : unmarked) ADD_FAILURE() << item << " has no accelerator";
  }
  EXPECT_EQ(AcceleratorOf(Action("Prog1")), QKeySequence("Alt+1"));
  EXPECT_EQ(AcceleratorOf(Action("Prog10")), QKeySequence("Alt+0"));
}

// The window as the user's hands find it.
void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

QWidget* OpenMenu() { return QApplication::activePopupWidget(); }
std::string NameOf(const QWidget* w) { return w ? Ss(w->objectName()) : "none"; }

// Alt and a menu's key opens the menu whatever row of the bar it stands in; Right and Left
// walk the open menus over the rows and round; Escape leaves the caption highlighted, the
// arrows move the highlight over the rows, Down opens the menu; a key in an open menu
// runs its item.
TEST_F(MainWindowTest, MenusOpenAndWalkFromTheKeyboard) {
  WrappingMenuBar& bar = *Main().MenuRows();
  MenuBuilder& menus = *Main().Menus();
  Main().resize(420, Main().height());
  ShowActive(Main());
  ASSERT_GE(bar.Rows().size(), 2u);
  std::vector<QAction*> tops;
  for (QAction* a : bar.actions())
    if (a->isVisible()) tops.push_back(a);
  const size_t n = tops.size();

  PressKey(Qt::Key_F, Qt::AltModifier);
  ASSERT_EQ(OpenMenu(), menus.Menu("File1"));
  EXPECT_EQ(menus.Menu("File1")->activeAction(), menus.Action("Network3"));
  // Right on an item with a submenu opens the submenu; from an item without one it goes on
  // to the next menu of the bar.
  const auto isTop = [&](QWidget* w) {
    return std::any_of(tops.begin(), tops.end(), [w](QAction* a) { return a->menu() == w; });
  };
  for (size_t k = 1; k <= n; ++k) {
    QWidget* from = OpenMenu();
    for (int depth = 0; depth < 8 && (OpenMenu() == from || !isTop(OpenMenu())); ++depth)
      PressKey(Qt::Key_Right);
    EXPECT_EQ(NameOf(OpenMenu()), NameOf(tops[k % n]->menu())) << "Right " << k;
  }
  for (size_t k = 1; k <= n; ++k) {
    PressKey(Qt::Key_Left);
    EXPECT_EQ(NameOf(OpenMenu()), NameOf(tops[(n - k) % n]->menu())) << "Left " << k;
  }
  PressKey(Qt::Key_Escape);
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_EQ(bar.RowOf(tops[0])->activeAction(), tops[0]);
  // The caption stood on is painted as selected, the others are not.
  const auto painted = [&](QAction* top) {
    MenuBarRow* row = bar.RowOf(top);
    const QRect item = row->actionGeometry(top);
    return QColor(row->grab().toImage().pixel(item.left() + 3, item.top() + 3)) ==
           row->palette().color(QPalette::Highlight);
  };
  for (size_t k = 1; k <= n + 1; ++k) {
    PressKey(Qt::Key_Right);
    QAction* at = tops[k % n];
    EXPECT_EQ(OpenMenu(), nullptr) << "Right " << k;
    for (MenuBarRow* row : bar.Rows())
      EXPECT_EQ(row->activeAction(), row == bar.RowOf(at) ? at : nullptr) << "Right " << k;
    EXPECT_TRUE(painted(at)) << "Right " << k;
    EXPECT_FALSE(painted(tops[(k + 1) % n])) << "Right " << k;
  }
  PressKey(Qt::Key_Down);
  EXPECT_EQ(OpenMenu(), tops[(n + 1) % n]->menu());
  PressKey(Qt::Key_Escape);
  PressKey(Qt::Key_Escape);
  EXPECT_EQ(OpenMenu(), nullptr);
  for (MenuBarRow* row : bar.Rows()) EXPECT_EQ(row->activeAction(), nullptr);

  for (QAction* top : tops) {
    const QKeySequence key = AcceleratorOf(top);
    ASSERT_FALSE(key.isEmpty()) << Ss(top->text());
    PressKey(key[0].key(), Qt::AltModifier);
    EXPECT_EQ(OpenMenu(), top->menu()) << Ss(key.toString());
    PressKey(Qt::Key_Escape);
    PressKey(Qt::Key_Escape);
  }

  // Options, then the key of Use Old Style Dialogs: the option flips.
  const bool old = Options().UseOldStyleDialogs;
  PressKey(AcceleratorOf(menus.Action("Options1"))[0].key(), Qt::AltModifier);
  ASSERT_EQ(OpenMenu(), menus.Menu("Options1"));
  PressKey(AcceleratorOf(menus.Action("Windows71"))[0].key());
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_NE(Options().UseOldStyleDialogs, old);
  EXPECT_EQ(menus.Action("Windows71")->isChecked(), Options().UseOldStyleDialogs);
}

// Driven by the keyboard alone, the named shortcuts run their commands, a recent file opens
// by its ordinal, and nothing the program reads back or writes carries a mark: the
// command Repeat Last Command shows, the session log, the settings file written on exit
// (recent files, the TSP. captions, the Draw window's caption lines).
TEST_F(MainWindowTest, KeyboardShortcutsRunAndNoMarkIsReadBack) {
  const std::string net = WriteTemp("pairs.net", "*Vertices 4\n*Edges\n1 2\n3 4\n");
  DialogDriver driver;
  ASSERT_TRUE(Main().OpenFiles({net}));
  ShowActive(Main());
  MenuBuilder& menus = *Main().Menus();

  // The recent file by its ordinal in the File menu: a second network. (Each dialog or
  // window given back, the main window takes the keyboard again.)
  PressKey(Qt::Key_F, Qt::AltModifier);
  ASSERT_EQ(OpenMenu(), menus.Menu("File1"));
  EXPECT_EQ(UnmarkedText(menus.Action("Prog1")), "1 " + net);
  PressKey(Qt::Key_1);
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_EQ(Main().Selector("Relations")->count(), 2);

  // The first network, then Network > Create Partition > Components > Weak.
  ShowActive(Main());
  QTest::keyClick(Main().Selector("Relations"), Qt::Key_Up);
  ASSERT_EQ(CurrentNetwork, NetworkList);
  driver.Fill({"1"});
  PressKey(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Main().Selector("Clustering")->count(), 1);

  // Macro > Repeat Last Command: its panel of the Options window, whose Repeat runs the
  // weak components on the next network.
  ShowActive(Main());
  PressKey(Qt::Key_F10);
  OptionsWindow& options = *program->Options();
  EXPECT_TRUE(options.isVisible());
  EXPECT_EQ(Ss(options.windowTitle()), "Repeat Last Command");
  driver.Fill({"1"});
  driver.Press(QMessageBox::No);
  QTest::mouseClick(options.Button("Button4"), Qt::LeftButton);
  EXPECT_EQ(Main().Selector("Clustering")->count(), 2);

  driver.Fill({"10"});
  ShowActive(Main());
  PressKey(Qt::Key_F7);  // Network > Info > General
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  EXPECT_TRUE(driver.warnings.empty());
  ASSERT_EQ(driver.questions.size(), 4u);
  EXPECT_NE(driver.questions[0].find("Weak Components"), std::string::npos) << driver.questions[0];
  // The command to repeat, as the log has it.
  EXPECT_EQ(driver.questions[1], "C 1 COMP 1 [2] [1] (4) | Input number of repetitions");
  EXPECT_NE(driver.questions[3].find("Info Network"), std::string::npos) << driver.questions[3];

  // File > Exit, confirmed: the settings are written.
  ShowActive(Main());
  driver.Press(QMessageBox::Ok);
  PressKey(Qt::Key_F, Qt::AltModifier);
  PressKey(AcceleratorOf(menus.Action("Exit1"))[0].key());
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(Main().isVisible());
  const std::string ini = ReadFile(TempPath("omrex.ini"));
  for (const std::string& expected :
       std::vector<std::string>{"\nTSP.Diagonal Value: 10000\n", "\nEvery ", "\nMax. ", "\nSeconds", net + "\n"})
    EXPECT_NE(ini.find(expected), std::string::npos) << expected;
  EXPECT_EQ(ini.find('&'), std::string::npos);
  const std::string log = SessionLog();
  EXPECT_NE(log.find("pairs.net"), std::string::npos);
  EXPECT_EQ(log.find('&'), std::string::npos) << log;
}

TEST_F(MainWindowTest, ScreenshotOfTheMainWindow) {
  DialogDriver driver;
  driver.Fill({"5", "2"});
  Action("CreateNullPartition1")->trigger();
  Drop(Main(), {DataPath("order.per"), DataPath("members.cls")});
  Main().resize(520, 420);
  Main().show();
  QApplication::processEvents();
  const std::string file = TempPath("main_window.png");
  const QPixmap shot = Main().grab();
  ASSERT_TRUE(shot.save(Qs(file), "PNG"));
  const QImage img(Qs(file));
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
  EXPECT_GT(colours.size(), 10u);
  if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS")) shot.save(QString(keep) + "/main_window.png");
}

}  // namespace
}  // namespace omrex::test
