// Every window of the program opens wholly inside the available area of the screen that
// holds the window it belongs to, never over the title and menu bars of the program's other
// windows, and a place kept in the settings file is taken as it is when it lies on the
// screen and moved onto it when it does not. The test program runs these tests on the
// offscreen platform's own screen and again on screens of other sizes (tests/qt/screens);
// OMREX_TEST_SCREEN then names the size the run must see, so a configuration that was not
// taken cannot pass unnoticed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/session/selectors.h"
#include "blockmodel/blockmodel_commands.h"
#include "draw/draw_state.h"
#include "program_fixture.h"
#include "qt/draw_window.h"
#include "qt/export_defaults_window.h"
#include "qt/line_editor_window.h"
#include "qt/options_window.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "qt/window_place.h"
#include "qt/wrapping_menu_bar.h"
#include "ui/draw_window_menu.h"
#include "ui/main_menus.h"
#include "ui/shell_reset.h"

namespace omrex::test {
namespace {

std::string Show(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

QWidget* TopLevel(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name) return w;
  return nullptr;
}

// The available area of the screen that holds the middle of frame.
QRect AvailableAt(const QRect& frame) {
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

// The title and menu bars of the shown windows other than except that have a menu bar.
std::vector<std::pair<std::string, QRect>> MenuBars(const QWidget* except) {
  std::vector<std::pair<std::string, QRect>> bars;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == except || !w->isVisible()) continue;
    QWidget* menu = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(w)) menu = main->menuWidget();
    if (menu == nullptr) menu = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (menu == nullptr || !menu->isVisible()) continue;
    const QRect frame = w->frameGeometry();
    const int bottom = menu->mapToGlobal(QPoint(0, menu->height())).y();
    bars.emplace_back(Ss(w->objectName()), QRect(frame.left(), frame.top(), frame.width(), bottom - frame.top()));
  }
  return bars;
}

void ExpectPlaced(const QWidget& window, bool offBars = true) {
  SCOPED_TRACE(Ss(window.objectName()));
  ASSERT_TRUE(window.isVisible());
  const QRect frame = window.frameGeometry();
  ASSERT_NE(frame, window.geometry()) << "the window has no frame yet";
  EXPECT_TRUE(AvailableAt(frame).contains(frame)) << Show(frame) << " on " << Show(AvailableAt(frame));
  if (offBars) {
    for (const auto& [name, bar] : MenuBars(&window)) {
      EXPECT_FALSE(frame.intersects(bar)) << Show(frame) << " over the bars of " << name << " " << Show(bar);
    }
  }
}

// The title and menu bars of window: its frame from the top down to its menu bar's bottom.
QRect BarsOf(const QWidget& window) {
  for (const auto& [name, bar] : MenuBars(nullptr))
    if (name == Ss(window.objectName())) return bar;
  return {};
}

// A window whose controls stand in a scroll area reaches all of them by scrolling.
void ExpectScrollsToAll(const QWidget& window) {
  SCOPED_TRACE(Ss(window.objectName()));
  const auto* area = window.findChild<const QScrollArea*>();
  ASSERT_NE(area, nullptr);
  const QWidget* page = area->widget();
  const QSize need = page->minimumSizeHint();
  EXPECT_GE(page->width(), need.width());
  EXPECT_GE(page->height(), need.height());
  EXPECT_GE(area->horizontalScrollBar()->maximum(), page->width() - area->viewport()->width());
  EXPECT_GE(area->verticalScrollBar()->maximum(), page->height() - area->viewport()->height());
}

// The order in which the program's windows were brought before the others, the last in
// front.
class Stacking : public QObject {
 public:
  Stacking() { qApp->installEventFilter(this); }
  ~Stacking() override { qApp->removeEventFilter(this); }
  // True when w was raised.
  bool Raised(const QWidget& w) const { return std::find(raised_.begin(), raised_.end(), &w) != raised_.end(); }
  // True when a was last raised after b.
  bool InFront(const QWidget& a, const QWidget& b) const {
    const auto last = [this](const QWidget& w) {
      const auto it = std::find(raised_.rbegin(), raised_.rend(), &w);
      return it == raised_.rend() ? -1 : static_cast<int>(raised_.rend() - it);
    };
    return last(a) > last(b);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ZOrderChange && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      raised_.push_back(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  std::vector<const QWidget*> raised_;
};

// The client width Export > Options gives the export defaults window: to the sizes
// group's right edge and 10 pixels beyond.
int PartWidth(const QWidget& defaults) {
  const QWidget* sizes = defaults.findChild<QWidget*>("GroupBox2");
  return sizes == nullptr ? 0 : sizes->mapTo(&defaults, QPoint(sizes->width(), 0)).x() + 10;
}

// Its client height: to the line group's bottom and 10 pixels beyond.
int PartHeight(const QWidget& defaults) {
  const QWidget* lines = defaults.findChild<QWidget*>("GroupBox3");
  return lines == nullptr ? 0 : lines->mapTo(&defaults, QPoint(0, lines->height())).y() + 10;
}

class WindowScreensTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The screen this run was given.
    if (const char* want = std::getenv("OMREX_TEST_SCREEN")) {
      const QRect s = QGuiApplication::primaryScreen()->geometry();
      ASSERT_EQ(std::to_string(s.width()) + "x" + std::to_string(s.height()), want);
    }
  }
  bool ShowProgramWindows() { return program->Show({}, dir_.string()); }
  ReportWindow& Report() { return *program->Frontend()->Report(); }
};

// The windows in the order a user may open them, each checked as it opens against the
// menus of those open then.
TEST_F(WindowScreensTest, EveryWindowOpensOnTheScreenOffTheOtherWindowsMenus) {
  ASSERT_TRUE(ShowProgramWindows());
  CreateNetwork(CurrentNetwork, 6, 0);
  RefreshAllSelectors();
  QApplication::processEvents();
  struct Step {
    const char* window;
    std::function<void()> open;
  };
  const auto trigger = [this](const char* item) { return [this, item] { Action(item)->trigger(); }; };
  const Step steps[] = {
      {"Form1", [] {}},
      {"Form4", [] { UI().ShowReportWindow(); }},
      {"Form1m", trigger("Random3")},
      // "User Defined" shows the image grid: the window grows, and stays on the screen.
      {"Form1m",
       [] {
         auto* box = TopLevel("Form1m")->findChild<QComboBox*>("ComboBox1");
         box->setCurrentIndex(kUserDefined);
         emit box->activated(kUserDefined);
       }},
      {"form2m",
       [trigger] {
         CurrentNetwork->dimen2 = 3;  // the same six vertices as two modes of three
         trigger("Random3")();
       }},
      {"LineEditor",
       [trigger] {
         DialogDriver driver;
         driver.Fill({"1"});  // the vertex whose lines it lists
         trigger("Edit1")();
       }},
      {"Form9", trigger("ReadOptions1")},
      {"Form3",
       [trigger] {
         DialogDriver driver;
         driver.Fill({"6", "0"});  // a partition of six vertices, all in class 0
         trigger("CreateNullPartition1")();
         trigger("Edit2")();
       }},
      {"Form8", trigger("Draw1")},
      {"Form10", [] { RunDrawMenuItem("Options3"); }},
      {"Form13",
       [this] { QTest::mouseClick(program->ExportDefaults()->Field("ic"), Qt::LeftButton); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.window);
    step.open();
    QApplication::processEvents();
    QWidget* window = TopLevel(step.window);
    ASSERT_NE(window, nullptr);
    // The export defaults window opens at the size Export > Options gives it, cut to the
    // screen: on a screen too narrow for it no place of that size keeps the other windows'
    // bars clear, nor one beside it for its picker.
    const QWidget& defaults = *program->ExportDefaults();
    const QRect at = defaults.frameGeometry();
    const bool cut = defaults.isVisible() && at.width() >= AvailableAt(at).width();
    const std::string name = step.window;
    ExpectPlaced(*window, !(cut && (name == "Form10" || name == "Form13")));
    if (name == "Form1m") ExpectScrollsToAll(*window);
  }
  // The export defaults window at the size Export > Options gives it shows every group whole,
  // with no scroll bar, on a screen of 1024 by 768 pixels and larger; cut to a smaller
  // screen, it reaches them by scrolling.
  ExportDefaultsWindow& defaults = *program->ExportDefaults();
  EXPECT_LE(defaults.width(), PartWidth(defaults));
  const QRect screen = AvailableAt(defaults.frameGeometry());
  if (screen.width() >= 1024 && screen.height() >= 768) {
    EXPECT_EQ(defaults.size(), QSize(PartWidth(defaults), PartHeight(defaults)));
  }
  if (defaults.size() == QSize(PartWidth(defaults), PartHeight(defaults))) {
    for (const char* group : {"EPS_Default", "GroupBox3", "GroupBox2", "GroupBox4", "GroupBox1"}) {
      const QWidget* g = defaults.findChild<QWidget*>(group);
      ASSERT_NE(g, nullptr) << group;
      const QRect at(g->mapTo(&defaults, QPoint(0, 0)), g->size());
      EXPECT_TRUE(defaults.rect().contains(at)) << group << " at " << Show(at) << " is cut off";
    }
    const auto* scroll = defaults.findChild<const QScrollArea*>("Form10Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  } else {
    ExpectScrollsToAll(defaults);
  }
}

// The windows the program places first (main, Report, Draw): the Draw window opens at the
// drawing's size on every screen, off the others' title and menu bars, and leaves the main
// window free where the screen has the room for it beside that one; on a screen with the
// room for all three apart, none stands over another's title and menu bars, so that
// whichever comes to the front, the others' menus stay in sight. On any screen, the Report
// that a command brings to the front comes in front of every window but the one the user
// works in.
TEST_F(WindowScreensTest, WindowsKeepOneAnothersMenusInSight) {
  ASSERT_TRUE(ShowProgramWindows());
  const std::string net = WriteTemp("six.net", "*Vertices 6\n*Edges\n1 2\n2 3\n3 4\n4 5\n5 6\n6 1\n");
  ASSERT_TRUE(Main().OpenFiles({net}));  // reading reports: the Report shows
  ASSERT_TRUE(Report().isVisible());
  DrawWindow& draw = *program->Draw();
  const QSize drawing = draw.size();
  Action("Draw1")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(draw.isVisible());
  const QWidget* windows[] = {&Main(), &Report(), &draw};
  ExpectPlaced(draw);
  EXPECT_EQ(draw.size(), drawing) << "the Draw window at " << Show(draw.frameGeometry());
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const std::vector<ScreenRect> screen{{available.x(), available.y(), available.width(), available.height()}};
  const int32_t drawWidth = FrameRect(draw).width;
  if (RoomRightOf(FrameRect(Main()), drawWidth, screen)) {
    EXPECT_FALSE(draw.frameGeometry().intersects(Main().frameGeometry()))
        << "the Draw window at " << Show(draw.frameGeometry()) << " over the main window";
  }
  if (RoomRightOf(FrameRect(Report()), drawWidth, screen)) {
    for (const QWidget* a : windows)
      for (const QWidget* b : windows) {
        if (a != b) {
          EXPECT_FALSE(a->frameGeometry().intersects(BarsOf(*b)))
              << Ss(a->objectName()) << " " << Show(a->frameGeometry()) << " over the bars of "
              << Ss(b->objectName()) << " " << Show(BarsOf(*b));
        }
      }
  }
  // A command writes to the report, which comes in front of every window but the one the
  // user works in, which stays in front of it.
  const QWidget* working = WorkingWindow();
  Stacking stacking;
  Action("Indices1")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(stacking.Raised(Report())) << "the Report did not come to the front";
  for (const QWidget* w : windows) {
    if (w == &Report()) continue;
    if (w == working)
      EXPECT_TRUE(stacking.InFront(*w, Report())) << Ss(w->objectName()) << ", in use, went behind the Report";
    else
      EXPECT_TRUE(stacking.InFront(Report(), *w)) << Ss(w->objectName()) << " stays in front of the Report";
  }
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);  // the exit question: a network exists
  Main().close();
}

// The Draw window opens at the drawing's size also where the screen has no place apart from
// the other windows at that size, only at a smaller one: the main window and the Report
// shown, and the smallest drawing (by twentieths of the screen) that has no place apart from
// them. It is never shrunk to find such a place; it lies whole on the screen, off the other
// windows' title and menu bars.
TEST_F(WindowScreensTest, TheDrawWindowKeepsTheDrawingsSizeWhereNoPlaceApartHasTheRoom) {
  ASSERT_TRUE(ShowProgramWindows());
  const std::string net =
      WriteTemp("six.net", "*Vertices 6\n*Edges\n1 2\n2 3\n3 4\n4 5\n5 6\n6 1\n");
  ASSERT_TRUE(Main().OpenFiles({net}));  // reading reports: the Report shows
  ASSERT_TRUE(Report().isVisible());
  DrawWindow& draw = *program->Draw();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const ScreenRect screen{available.x(), available.y(), available.width(), available.height()};
  // Whether the screen has a place apart from the other windows for a window at rect's size.
  const auto placeApart = [&draw, &screen](const ScreenRect& rect) {
    ApartFrom others = ApartFromOthers(draw, true);
    others.minWidth = rect.width;
    others.minHeight = rect.height;
    return Apart(PlaceApart(rect, screen, others), others);
  };
  const WrappingMenuBar* menus = draw.findChild<WrappingMenuBar*>();
  ASSERT_NE(menus, nullptr);
  // The smallest drawing with no place apart at its size but one at two thirds of it, of
  // those the window takes with its menus in one row (narrower, they take more rows once the
  // window shows, as wide as the fonts make them). Not every screen has such a layout.
  ScreenRect frame;
  bool found = false;
  for (int twentieths = 4; twentieths <= 20 && !found; ++twentieths) {
    Drawing().ClientWidth = available.width() * twentieths / 20;
    Drawing().ClientHeight = available.height() * twentieths / 20;
    draw.ApplyClientSize();
    if (Drawing().ClientWidth < menus->sizeHint().width() ||
        draw.View()->size() != QSize(Drawing().ClientWidth, Drawing().ClientHeight))
      continue;
    frame = FrameRect(draw);
    found = !placeApart(frame) &&
            placeApart({frame.left, frame.top, frame.width * 2 / 3, frame.height * 2 / 3});
  }
  if (!found) {
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);  // the exit question: a network exists
    Main().close();
    GTEST_SKIP() << "no drawing on this screen lacks a place apart only at its full size";
  }
  const QSize drawing(Drawing().ClientWidth, Drawing().ClientHeight);

  Action("Draw1")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(draw.isVisible());
  // The drawing shown whole at its size.
  EXPECT_TRUE(draw.View()->size() == drawing)
      << "the Draw window at " << Show(draw.frameGeometry()) << ", its drawing shown at "
      << draw.View()->width() << "x" << draw.View()->height() << ", not " << drawing.width() << "x"
      << drawing.height();
  ExpectPlaced(draw);
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);  // the exit question: a network exists
  Main().close();
}

// The window as the user's hands find it.
void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

// With the Draw window open, a command run by the main window's keys (F7, its question
// answered by Enter) shows its report, which comes to the front: of the windows brought
// before it with it, none ends up in front of the main window, where the user works,
// though the dialog just closed has left no window active.
TEST_F(WindowScreensTest, TheWindowTheUserWorksInStaysInFront) {
  ASSERT_TRUE(ShowProgramWindows());
  const std::string net = WriteTemp("six.net", "*Vertices 6\n*Edges\n1 2\n2 3\n3 4\n4 5\n5 6\n6 1\n");
  ASSERT_TRUE(Main().OpenFiles({net}));
  Action("Draw1")->trigger();
  QApplication::processEvents();
  DrawWindow& draw = *program->Draw();
  ASSERT_TRUE(draw.isVisible());
  ShowActive(Main());
  Stacking stacking;
  DialogDriver driver;
  driver.Then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
  PressKey(Qt::Key_F7);  // Network > Info > General
  QApplication::processEvents();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  ASSERT_TRUE(Report().isVisible());
  ASSERT_TRUE(stacking.Raised(Report())) << "the Report did not come to the front";
  for (const QWidget* w : {static_cast<const QWidget*>(&Report()), static_cast<const QWidget*>(&draw)})
    if (stacking.InFront(*w, Main()) && w->frameGeometry().intersects(Main().frameGeometry()))
      ADD_FAILURE() << Ss(w->objectName()) << " " << Show(w->frameGeometry()) << " in front of the main window "
                    << Show(Main().frameGeometry());
  driver.Press(QMessageBox::Ok);  // the exit question: a network exists
  Main().close();
}

// The panels of the Options window that commands open show clear of the title and menu
// bars of the windows shown, the Draw window's too when it opened after the panel was
// last shown.
TEST_F(WindowScreensTest, OptionPanelsOpenOffTheOtherWindowsMenus) {
  ASSERT_TRUE(ShowProgramWindows());
  const std::string net = WriteTemp("six.net", "*Vertices 6\n*Edges\n1 -2\n2 3\n3 -4\n4 5\n5 6\n6 1\n");
  ASSERT_TRUE(Main().OpenFiles({net}));  // reading reports: the Report shows
  ASSERT_TRUE(Report().isVisible());
  OptionsWindow& options = *program->Options();
  const auto open = [&](const char* item, const char* caption) {
    SCOPED_TRACE(item);
    Action(item)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Ss(options.windowTitle()), caption);
    ExpectPlaced(options);
    options.close();
  };
  open("EditRepeatLastCommand1", "Run Command");
  Action("Draw1")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(program->Draw()->isVisible());
  open("BalancePartitioningmethod1", "Balance Partitioning method*");
  open("EditRepeatLastCommand1", "Run Command");
  open("RepeatLastCommandComplete1", "Repeat Last Command");
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);  // the exit question: a network exists
  Main().close();
}

// The line editor opens as wide as its rows where the screen has the room, so that the
// labels at the end of each row are not cut off.
TEST_F(WindowScreensTest, TheLineEditorShowsItsRowsWhole) {
  ASSERT_TRUE(ShowProgramWindows());
  std::string net = "*Vertices 10\n";
  for (int v = 1; v <= 10; ++v) net += std::to_string(v) + " \"v" + std::to_string(v) + "\"\n";
  net += "*Arcs\n10 1 1\n1 2 1\n*Edges\n1 3 2.5\n";
  ASSERT_TRUE(Main().OpenFiles({WriteTemp("ten.net", net)}));
  DialogDriver driver;
  driver.Fill({"1"});  // the vertex whose lines it lists
  Action("Edit1")->trigger();
  QApplication::processEvents();
  LineEditorWindow& editor = *program->LineEditorView();
  ASSERT_TRUE(editor.isVisible());
  ExpectPlaced(editor);
  const QListView* list = editor.List();
  const QString first = list->model()->index(0, 0).data().toString();
  ASSERT_TRUE(first.endsWith("/ v10.v1")) << Ss(first);
  int longest = 0;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->model()->index(row, 0).data().toString()));
  const QRect screen = AvailableAt(editor.frameGeometry());
  if (longest + 100 < screen.width()) {
    EXPECT_GE(list->viewport()->width(), longest) << Show(editor.frameGeometry()) << " on " << Show(screen);
  }
  driver.Press(QMessageBox::Ok);  // the exit question: a network exists
  Main().close();
}

// Places read from the settings file: on the screen they are taken as they are; partly or
// wholly off it, the window is moved (and, larger than the screen, shrunk) onto it.
TEST_F(WindowScreensTest, KeptPlacesAreTakenOnTheScreenAndMovedOntoItOtherwise) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    const char* form;
    int left, top;
  };
  const Case cases[] = {
      {"main window on the screen", "Form1", 40, 30},
      {"main window above the screen", "Form1", 8, -30},
      {"Report window right of the screen", "Form4", screen.right() - 100, 20},
      {"Report window at the top left", "Form4", 0, 0},
      {"Draw window below the screen", "Form8", 20, screen.bottom() - 50},
      {"Draw window on the screen", "Form8", 30, 40},
      {"export defaults low on the screen", "Form10", 300, screen.bottom() - 300},
      {"export defaults at the top left", "Form10", 0, 0},
      {"Options window on the screen", "Form9", 60, 50},
      {"Options window below the screen", "Form9", 40, screen.bottom() - 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stop();
    WriteTemp("omrex.ini", std::string(c.form) + ".Left " + std::to_string(c.left) + "\n" + c.form + ".Top " +
                               std::to_string(c.top) + "\n");
    ResetShellState();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ShowProgramWindows());
    CreateNetwork(CurrentNetwork, 6, 0);
    RefreshAllSelectors();
    const std::string form = c.form;
    if (form == "Form4") UI().ShowReportWindow();
    if (form == "Form8") Action("Draw1")->trigger();
    if (form == "Form10") RunDrawMenuItem("Options3");
    if (form == "Form9") Action("EditRepeatLastCommand1")->trigger();
    QApplication::processEvents();
    QWidget* window = TopLevel(c.form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(AvailableAt(frame).contains(frame)) << Show(frame);
    // The export defaults window at its place kept is as wide as Export > Options makes
    // it, as far as the screen has room.
    if (form == "Form10") {
      EXPECT_EQ(frame.width(), std::min(PartWidth(*window) + frame.width() - window->width(), screen.width()));
    }
    // Taken as it is when the window fits there, else moved or shrunk.
    const QRect kept(QPoint(c.left, c.top), frame.size());
    if (AvailableAt(kept).contains(kept)) {
      EXPECT_EQ(frame.topLeft(), kept.topLeft()) << Show(frame);
    } else {
      EXPECT_NE(frame, kept) << Show(frame);
    }
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);  // the exit question: a network exists
    Main().close();
  }
}

}  // namespace
}  // namespace omrex::test
