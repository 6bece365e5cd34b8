// Where the windows of the program stand: on a first run (no settings file) the Report
// window and the object windows open beside the main window instead of over it; the
// places of the main and Report windows are kept in the settings file and come back at
// the next start; the blockmodeling windows, the export defaults window and its colour
// picker open beside the window they belong to; input dialogs stand centred on the window
// that asked.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "program_fixture.h"
#include "model/core/network.h"
#include "model/session/selectors.h"
#include "qt/export_defaults_window.h"
#include "qt/object_windows.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "qt/window_place.h"
#include "qt/wrapping_menu_bar.h"
#include "ui/draw_window_menu.h"
#include "ui/main_menus.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

bool Intersect(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The pixels of r that one or more of rects cover.
int64_t Covered(const ScreenRect& r, const std::vector<ScreenRect>& rects) {
  std::vector<int32_t> xs{r.left, r.left + r.width}, ys{r.top, r.top + r.height};
  for (const ScreenRect& k : rects) {
    xs.insert(xs.end(), {std::clamp(k.left, r.left, r.left + r.width), std::clamp(k.left + k.width, r.left, r.left + r.width)});
    ys.insert(ys.end(), {std::clamp(k.top, r.top, r.top + r.height), std::clamp(k.top + k.height, r.top, r.top + r.height)});
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  int64_t covered = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j)
      if (xs[i] < xs[i + 1] && ys[j] < ys[j + 1] &&
          std::any_of(rects.begin(), rects.end(), [&](const ScreenRect& k) { return Intersect({xs[i], ys[j], 1, 1}, k); }))
        covered += int64_t{xs[i + 1] - xs[i]} * (ys[j + 1] - ys[j]);
  return covered;
}

// The fewest pixels of rects that a window of width by height covers wholly on screen, at
// any place there.
int64_t LeastCovered(int32_t width, int32_t height, const ScreenRect& screen, const std::vector<ScreenRect>& rects) {
  int64_t least = -1;
  for (int32_t top = screen.top; top + height <= screen.top + screen.height && least != 0; ++top)
    for (int32_t left = screen.left; left + width <= screen.left + screen.width && least != 0; ++left) {
      const int64_t c = Covered({left, top, width, height}, rects);
      if (least < 0 || c < least) least = c;
    }
  return least;
}

class WindowPlacesTest : public ProgramTest {
 protected:
  ReportWindow& Report() { return *program->Frontend()->Report(); }
  bool ShowProgramWindows() { return program->Show({}, dir_.string()); }
};

TEST_F(WindowPlacesTest, AFirstRunPutsTheWindowsBesideTheMainWindow) {
  ASSERT_FALSE(fs::exists(TempPath("omrex.ini")));
  const ScreenRect reportBefore = FrameRect(Report());
  EXPECT_TRUE(ShowProgramWindows());
  QApplication::processEvents();
  const ScreenRect main = FrameRect(Main());
  const std::vector<ScreenRect> screens = AvailableScreens();

  // The Report window beside the main window as the screen allows (this screen may be too
  // small to leave the main window free), at the program's default size as far as it fits;
  // where it must overlap the main window, below its title and menu bars.
  const ScreenRect want = PlaceBeside(main, reportBefore.width, reportBefore.height, 0, screens);
  const ScreenRect report = FrameRect(Report());
  EXPECT_GT(report.left, main.left + main.width / 2) << "the Report window covers the main window";
  if (RoomRightOf(main, reportBefore.width, screens)) {
    EXPECT_EQ(report.left, want.left);
    EXPECT_EQ(report.top, want.top);
    EXPECT_EQ(report.width, want.width);
    EXPECT_FALSE(Intersect(report, main));
  } else {
    EXPECT_FALSE(Intersect(report, TopStrip(Main())));
  }

  // Shown, it stays there.
  UI().ShowReportWindow();
  QApplication::processEvents();
  EXPECT_EQ(FrameRect(Report()).left, report.left);

  // The object windows each in a place of its own, none at the screen's corner.
  std::vector<QWidget*> windows = program->Objects()->Windows();
  ASSERT_EQ(windows.size(), 6u);
  for (size_t a = 0; a < windows.size(); ++a) {
    EXPECT_NE(windows[a]->pos(), QPoint(0, 0)) << Ss(windows[a]->objectName());
    EXPECT_GT(windows[a]->x(), main.left) << Ss(windows[a]->objectName());
    for (size_t b = a + 1; b < windows.size(); ++b)
      EXPECT_NE(windows[a]->pos(), windows[b]->pos())
          << Ss(windows[a]->objectName()) << " " << Ss(windows[b]->objectName());
  }

  // On a screen with room, nothing covers the main window: the Report window right of it,
  // the object windows right of the Report window, one below the other.
  const std::vector<ScreenRect> wide{{0, 0, 2560, 1440}};
  PlaceWindowsBeside(main, &Report(), true, program->Objects(), wide);
  const ScreenRect r = FrameRect(Report());
  EXPECT_FALSE(Intersect(r, main));
  int previousTop = -1;
  for (QWidget* w : windows) {
    const ScreenRect f = FrameRect(*w);
    EXPECT_FALSE(Intersect(f, main)) << Ss(w->objectName());
    EXPECT_GE(f.left, r.left + r.width) << Ss(w->objectName());
    EXPECT_GT(f.top, previousTop) << Ss(w->objectName());
    previousTop = f.top;
  }
  // A screen with room right of the Report window for the partition window but not for the
  // wider network viewer: that one goes beside the main window, still clear of it.
  const ScreenRect reportFrame = FrameRect(Report());
  const int32_t partitionWidth = FrameRect(*windows.front()).width;
  const int32_t screenWidth = reportFrame.left + reportFrame.width + PlacementGap + partitionWidth + 10;
  ASSERT_GT(FrameRect(*windows.back()).width, partitionWidth + 10);
  PlaceWindowsBeside(main, &Report(), false, program->Objects(), {{0, 0, screenWidth, 1440}});
  EXPECT_GE(FrameRect(*windows.front()).left, reportFrame.left + reportFrame.width);
  EXPECT_EQ(FrameRect(*windows.back()).left, main.left + main.width + PlacementGap);
  for (QWidget* w : windows) EXPECT_FALSE(Intersect(FrameRect(*w), main)) << Ss(w->objectName());
}

TEST_F(WindowPlacesTest, MainAndReportWindowPlacesAreKeptInTheSettingsFile) {
  ASSERT_TRUE(ShowProgramWindows());
  Report().move(Report().x() - 5, Report().y() + 7);
  Report().resize(Report().width() - 20, Report().height() - 30);
  const QRect placed = Report().geometry();
  const QRect placedFrame = Report().frameGeometry();
  Main().move(Main().x() + 11, Main().y() + 13);
  Main().resize(Main().width() + 40, Main().height() + 20);
  const QRect mainPlaced = Main().geometry();
  ASSERT_TRUE(Main().close());  // no object: no question
  const std::string ini = ReadFile(TempPath("omrex.ini"));
  EXPECT_NE(ini.find("\nForm4.Left " + std::to_string(placedFrame.x()) + "\n"), std::string::npos) << ini;

  // The next start puts it back where it was, at the same size, not beside the main window.
  Stop();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ShowProgramWindows());
  EXPECT_EQ(Report().geometry(), placed);
  EXPECT_EQ(Main().geometry(), mainPlaced);

  // Once more: no growth from start to start.
  ASSERT_TRUE(Main().close());
  Stop();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ShowProgramWindows());
  EXPECT_EQ(Report().geometry(), placed);
  EXPECT_EQ(Main().geometry(), mainPlaced);
}

TEST_F(WindowPlacesTest, InputDialogsStandCentredOnTheWindowThatAsked) {
  ASSERT_TRUE(ShowProgramWindows());
  Main().move(40, 30);
  Main().activateWindow();
  QApplication::processEvents();
  QRect dialogFrame;
  DialogDriver driver;
  driver.Then([&dialogFrame](QWidget* dialog) { dialogFrame = dialog->frameGeometry(); });
  Action("CreateNullPartition1")->trigger();
  EXPECT_EQ(driver.unexpected, 1);  // the dialog was left open, then cancelled
  ASSERT_TRUE(dialogFrame.isValid());
  const QPoint centre = Main().frameGeometry().center();
  EXPECT_LE(std::abs(dialogFrame.center().x() - centre.x()), 4) << dialogFrame.x();
  EXPECT_LE(std::abs(dialogFrame.center().y() - centre.y()), 4) << dialogFrame.y();
}

// A dialog closed with the keyboard gives it back to the window the user worked in, also
// where Qt took the list of a file name's completions for the active window: the word that
// the list was made active came after it had closed, and the list opened again (as it does
// while the user types a name on a busy machine).
TEST_F(WindowPlacesTest, AFileDialogClosedGivesTheKeyboardBackThoughQtTookItsListForTheActiveWindow) {
  ASSERT_TRUE(ShowProgramWindows());
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &Main(); }));
  QWidget* list = nullptr;
  DialogDriver driver;
  driver.Then([&list](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([files] { return QApplication::activeWindow() == files; }));
    const auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name != nullptr && name->completer() != nullptr);
    list = name->completer()->popup();
    list->show();
    list->hide();
    QApplication::processEvents();
    list->show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), list) << "Qt kept the dialog the active window";
    files->reject();
  });
  Action("Read1")->trigger();
  EXPECT_TRUE(driver.Done());
  ASSERT_NE(list, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(QGuiApplication::focusWindow(), Main().windowHandle());
}

// The blockmodeling windows, the export defaults window and its colour picker open beside
// the window they belong to, on that window's screen, never at the screen's corner over the
// main window's menu bar. The export defaults window's place is kept in the settings file
// and it opens there at the next start; the blockmodeling windows and the picker keep none.
TEST_F(WindowPlacesTest, SideWindowsOpenBesideTheirWindowOrWhereTheyWereKept) {
  ASSERT_TRUE(ShowProgramWindows());
  Main().move(10, 30);
  QApplication::processEvents();
  const std::vector<ScreenRect> screens = AvailableScreens();
  // The title of the Network menu on the screen.
  QAction* networkMenu = Action("Network1");
  MenuBarRow* row = Main().MenuRows()->RowOf(networkMenu);
  ASSERT_NE(row, nullptr);
  const QRect title = row->actionGeometry(networkMenu);
  const QPoint titleAt = row->mapToGlobal(title.topLeft());
  const ScreenRect networkTitle{titleAt.x(), titleAt.y(), title.width(), title.height()};
  // Beside owner as the screen allows; clear of it when the screen has the room; as high
  // beside it as the bars of the other windows leave it (the Report window's among them: it
  // shows at its place with the first report). Whole on the screen, clear of the title and
  // menu bars of the other windows (owner's among them) wherever a window of its size can
  // be, else over as little of them as it must.
  const auto expectBeside = [&screens](const QWidget& window, const QWidget& ownerWindow) {
    SCOPED_TRACE(Ss(window.objectName()));
    ASSERT_TRUE(window.isVisible());
    const ScreenRect owner = FrameRect(ownerWindow);
    const ScreenRect frame = FrameRect(window);
    const ScreenRect want = PlaceBeside(owner, frame.width, frame.height, 0, screens);
    if (RoomRightOf(owner, frame.width, screens)) {
      EXPECT_EQ(frame.left, want.left);
      EXPECT_GE(frame.top, want.top);
      EXPECT_FALSE(Intersect(frame, owner));
    }
    const ScreenRect screen = AvailableScreenOf(frame);
    EXPECT_EQ(FitInside(frame, screen), frame) << "off the screen";
    const std::vector<ScreenRect> bars = MenuStrips(&window);
    const int64_t covered = Covered(frame, bars);
    if (covered > 0) {
      EXPECT_LE(covered, LeastCovered(frame.width, frame.height, screen, bars))
          << "at " << frame.left << "," << frame.top << " " << frame.width << "x" << frame.height;
    }
  };

  CreateNetwork(CurrentNetwork, 6, 0);
  RefreshAllSelectors();
  Action("Random3")->trigger();
  QApplication::processEvents();
  QWidget* blockmodel = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Form1m") blockmodel = w;
  ASSERT_NE(blockmodel, nullptr);
  expectBeside(*blockmodel, Main());
  // A click on the Network menu reaches the menu, not the blockmodeling window.
  EXPECT_FALSE(Intersect(FrameRect(*blockmodel), networkTitle));
  blockmodel->grab().save(Qs(TempPath("blockmodel_placed.png")), "PNG");
  blockmodel->hide();

  ExportDefaultsWindow& defaults = *program->ExportDefaults();
  ASSERT_FALSE(defaults.isVisible());
  ASSERT_TRUE(RunDrawMenuItem("Options3"));
  QApplication::processEvents();
  expectBeside(defaults, Main());
  EXPECT_FALSE(Intersect(FrameRect(defaults), networkTitle));
  QTest::mouseClick(defaults.Field("ic"), Qt::LeftButton);
  QApplication::processEvents();
  expectBeside(*defaults.Picker(), defaults);

  // Moved by the user, the window is found there at the next start.
  defaults.move(defaults.x() + 17, defaults.y() + 9);
  QApplication::processEvents();
  const QPoint kept = defaults.pos();
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);  // the exit question: a network exists
  ASSERT_TRUE(Main().close());
  EXPECT_NE(ReadFile(TempPath("omrex.ini")).find("\nForm10.Left " + std::to_string(kept.x()) + "\n"),
            std::string::npos);
  Stop();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ShowProgramWindows());
  ASSERT_TRUE(RunDrawMenuItem("Options3"));
  QApplication::processEvents();
  // There as far as the window, at the size Export > Options gives it, fits on the screen.
  const ScreenRect back = FrameRect(*program->ExportDefaults());
  const ScreenRect fitted = FitInside({kept.x(), kept.y(), back.width, back.height}, screens.front());
  EXPECT_EQ(program->ExportDefaults()->pos(), QPoint(fitted.left, fitted.top));
}

}  // namespace
}  // namespace omrex::test
