// Windows whose width follows their contents lie whole on the screen, whatever they hold: the
// Run Command panel with a command read from a folder with a long path (its list shows each
// command's start, in the edit line and in the drop-down list, which is as wide as the screen
// allows, and the whole command is read by moving through the edit line), every panel of the
// Options window, and the line editor with rows longer than the screen is wide.
//
// WindowWidthTest runs on Qt's offscreen platform, on its own screen and on the screens of
// tests/qt/screens (OMREX_TEST_SCREEN names the one the run must see). RunCommandOnXTest
// runs the program on an X server of its own (Xvfb) of 1024x768, with a window manager
// (openbox) and without, and gives the keys and clicks through it (xdotool), as the user
// does: a test is skipped when no X server can be started.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "draw_test_support.h"
#include "program_fixture.h"
#include "qt/line_editor_window.h"
#include "qt/options_window.h"
#include "qt/qt_text.h"
#include "ui/repeat_command.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

std::string Show(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The available area of the screen that holds the middle of frame.
QRect AvailableAt(const QRect& frame) {
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

// A folder below root as a user may keep networks, its path long (levels of long names), and
// in it a copy of the example karate.net under a long name. Returns the copy's path.
std::string KarateInLongFolder(const fs::path& root, int levels) {
  fs::path folder = root;
  for (int k = 0; k < levels; ++k)
    folder /= "networks_of_the_karate_club_kept_with_their_factions_and_components_level_" + std::to_string(k);
  fs::create_directories(folder);
  const fs::path copy = folder / "karate_club_network_with_a_long_name.net";
  fs::copy_file(fs::path(OMREX_TEST_DATA) / ".." / ".." / "examples" / "karate.net", copy,
                fs::copy_options::overwrite_existing);
  return copy.string();
}

// The drop-down list of box, open, lies whole on the screen and is as wide as its longest
// row where the screen has the room, else as wide as the screen.
void ExpectListWide(QComboBox& box, const std::string& step) {
  SCOPED_TRACE(step);
  QAbstractItemView* view = box.view();
  QWidget* list = view->window();
  ASSERT_TRUE(list->isVisible()) << "the list did not open";
  const QRect screen = AvailableAt(list->geometry());
  EXPECT_TRUE(screen.contains(list->geometry())) << Show(list->geometry()) << " on " << Show(screen);
  const int longest = view->sizeHintForColumn(0);
  EXPECT_TRUE(view->viewport()->width() >= longest || list->width() == screen.width())
      << "the list " << Show(list->geometry()) << " shows " << view->viewport()->width() << " px of rows "
      << longest << " px long on " << Show(screen);
}

// ---------------------------------------------------------------- offscreen

class WindowWidthTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (const char* want = std::getenv("OMREX_TEST_SCREEN")) {
      const QRect s = QGuiApplication::primaryScreen()->geometry();
      ASSERT_EQ(std::to_string(s.width()) + "x" + std::to_string(s.height()), want);
    }
    ASSERT_TRUE(program->Show({}, dir_.string()));
  }
  void TearDown() override {
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);  // the exit question: networks exist
    Main().close();
    ProgramTest::TearDown();
  }
  OptionsWindow& Panel() { return *program->Options(); }

  void ExpectWhole(const QWidget& window, const std::string& step) {
    ASSERT_TRUE(window.isVisible()) << step;
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(AvailableAt(frame).contains(frame))
        << step << ": " << Ss(window.objectName()) << " " << Show(frame) << " on " << Show(AvailableAt(frame));
  }
};

// Networks read from folders with long paths, one of them longer than any screen is wide:
// Macro > Run Command (F12) opens whole on the screen at every opening, its commands shown
// from their start in the edit line, also when the user steps to another with the arrow
// keys; End shows the end of the command; the drop-down list is as wide as its longest
// command as far as the screen allows. The other panels of the Options window open whole
// as well.
TEST_F(WindowWidthTest, RunCommandLiesWholeWithLongCommands) {
  const std::string longer = KarateInLongFolder(dir_ / "a", 2);
  const std::string longest = KarateInLongFolder(dir_ / "b", 12);
  ASSERT_TRUE(Main().OpenFiles({longer}));
  ASSERT_TRUE(Main().OpenFiles({longest}));
  QComboBox& box = *Panel().LastCommandsBox();
  QLineEdit& line = *box.lineEdit();
  for (int opening = 1; opening <= 3; ++opening) {
    const std::string step = "opening " + std::to_string(opening);
    Action("EditRepeatLastCommand1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Ss(Panel().windowTitle()), "Run Command");
    ExpectWhole(Panel(), step);
    ASSERT_GE(box.count(), 2);
    ASSERT_NE(box.currentText().indexOf(Qs(fs::path(longest).filename().string())), -1) << Ss(box.currentText());
    EXPECT_EQ(line.cursorPosition(), 0) << step << ": the edit line does not show the command's start";
    if (opening == 1) {
      EXPECT_FALSE(SaveShot(Panel(), ScreenshotPath(TempPath(""), "run_command_long.png")).isNull());
    }
    Panel().close();
  }
  Action("EditRepeatLastCommand1")->trigger();
  QApplication::processEvents();
  // Up to the command before, and down again to the last.
  box.setFocus();
  const QString last = box.currentText();
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
    const std::string step = key == Qt::Key_Up ? "Up" : "Down";
    QTest::keyClick(&box, key);
    EXPECT_EQ(box.currentText() == last, key == Qt::Key_Down) << step << ": " << Ss(box.currentText());
    EXPECT_EQ(line.cursorPosition(), 0) << step << ": the edit line does not show the command's start";
    EXPECT_EQ(LastCommands().text, Ss(box.currentText())) << step;
  }
  QTest::keyClick(&line, Qt::Key_End);
  EXPECT_EQ(line.cursorPosition(), line.text().size());
  EXPECT_TRUE(line.text().endsWith(")")) << Ss(line.text());
  box.showPopup();
  ExpectListWide(box, "the drop-down list");
  box.hidePopup();
  ExpectWhole(Panel(), "the drop-down list closed");
  Panel().close();

  // Every panel of the window, with those commands in its list.
  for (const char* panel : {"RadioGroup1", "GroupBox1", "GroupBox2", "GroupBox3", "Panel32a", "Panel40", "Panel41",
                            "relconst", "SignedOptions", "GroupBox4"}) {
    Panel().ShowPanel(panel, panel);
    QApplication::processEvents();
    ExpectWhole(Panel(), panel);
    Panel().close();
  }
}

// ---------------------------------------------------------------- on an X server

// Set in the process that runs a test on the X server: "openbox" or "none".
constexpr const char* kOnX = "OMREX_WIDTH_X";

struct Setting {
  const char* screen;  // WIDTHxHEIGHT
  bool manager;        // with openbox
};

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
  return std::string("screen") + info.param.screen + (info.param.manager ? "_openbox" : "_bare");
}

bool OnXServer() { return std::getenv(kOnX) != nullptr; }

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

std::vector<xcb_window_t> Children(xcb_window_t w) {
  std::vector<xcb_window_t> children;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), w), nullptr);
  if (tree == nullptr) return children;
  const xcb_window_t* c = xcb_query_tree_children(tree);
  children.assign(c, c + xcb_query_tree_children_length(tree));
  free(tree);
  return children;
}

bool Viewable(xcb_window_t w) {
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(Connection(), xcb_get_window_attributes(Connection(), w), nullptr);
  const bool viewable = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
  free(a);
  return viewable;
}

bool Holds(xcb_window_t w, xcb_window_t target, int depth) {
  if (w == target) return true;
  if (depth == 0) return false;
  for (xcb_window_t c : Children(w))
    if (Holds(c, target, depth - 1)) return true;
  return false;
}

// The window's frame as the X server has it: the window manager's frame that holds it, or
// the window itself.
QRect XFrame(const QWidget& window) {
  const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
  xcb_window_t frame = id;
  for (xcb_window_t top : Children(Root()))
    if (Holds(top, id, 3)) frame = top;
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), frame), nullptr);
  if (g == nullptr) return {};
  const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
  free(g);
  return r;
}

QRect XScreen() {
  const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
  return {0, 0, s->width_in_pixels, s->height_in_pixels};
}

// Where the X server has window's client area.
QPoint XPlace(const QWidget& window) {
  xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
      Connection(), xcb_translate_coordinates(Connection(), static_cast<xcb_window_t>(window.winId()), Root(), 0, 0),
      nullptr);
  if (t == nullptr) return QPoint(-100000, -100000);
  const QPoint at(t->dst_x, t->dst_y);
  free(t);
  return at;
}

xcb_atom_t Atom(const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(Connection(), 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Connection(), cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

bool ManagerRunning() {
  const xcb_atom_t atom = Atom("_NET_SUPPORTING_WM_CHECK");
  if (atom == XCB_ATOM_NONE) return false;
  xcb_get_property_reply_t* p = xcb_get_property_reply(
      Connection(), xcb_get_property(Connection(), 0, Root(), atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool set = p != nullptr && xcb_get_property_value_length(p) > 0;
  free(p);
  return set;
}

// The window manager's close (the × of a title bar): WM_DELETE_WINDOW through the X server.
void CloseByWindowManager(const QWidget& window) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = static_cast<xcb_window_t>(window.winId());
  e.type = Atom("WM_PROTOCOLS");
  e.data.data32[0] = Atom("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(Connection(), 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  xcb_flush(Connection());
}

// Lets the program and the X server work until ready holds, for at most ten seconds.
bool WaitFor(const std::function<bool()>& ready) {
  const QDeadlineTimer deadline(10000);
  while (!ready()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs xdotool on the X server: the user's keys, clicks and moves.
void Xdo(const QStringList& args) {
  QProcess xdo;
  xdo.start("xdotool", args);
  ASSERT_TRUE(xdo.waitForStarted(10000)) << "xdotool could not be started (scripts/setup installs it)";
  ASSERT_TRUE(WaitFor([&xdo] { return xdo.state() == QProcess::NotRunning || xdo.waitForFinished(0); }));
  ASSERT_EQ(xdo.exitCode(), 0) << Ss(QString::fromLocal8Bit(xdo.readAllStandardError()));
}

class RunCommandOnXTest : public ProgramTest, public ::testing::WithParamInterface<Setting> {
 protected:
  void SetUp() override {
    if (!OnXServer()) return;  // the test runs in a process of its own on an X server
    ProgramTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_NE(Connection(), nullptr);
    if (GetParam().manager) {
      ASSERT_TRUE(WaitFor(ManagerRunning)) << "openbox did not start";
    }
    // Started on a network kept in a folder with a long path: its read is a command of the
    // session with that path.
    file_ = KarateInLongFolder(dir_ / "home" / "Documents" / "projects", 2);
    ASSERT_TRUE(program->Show({file_}, dir_.string()));
    ASSERT_TRUE(WaitFor([this] { return XPlace(Main()) == Main().geometry().topLeft() && Viewable(Main().winId()); }));
  }
  void TearDown() override {
    if (!OnXServer()) return;
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);  // the exit question: a network exists
    Main().close();
    ProgramTest::TearDown();
  }

  // Starts an X server of the test's screen, and openbox on it when the test asks, and runs
  // this test there in a process of this program; the test's result is that process's.
  void RunOnXServer() {
    const Setting& s = GetParam();
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", QString(s.screen) + "x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(10000)) GTEST_SKIP() << "Xvfb could not be started: " << Ss(xvfb.errorString());
    QByteArray number;  // Xvfb writes its display's number once it takes connections
    const QDeadlineTimer deadline(20000);
    while (!number.contains('\n') && !deadline.hasExpired() && xvfb.state() == QProcess::Running) {
      xvfb.waitForReadyRead(100);
      number += xvfb.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
      xvfb.kill();
      xvfb.waitForFinished(10000);
      GTEST_SKIP() << "Xvfb could not be started: " << Ss(QString::fromLocal8Bit(xvfb.readAllStandardError()));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert(kOnX, s.manager ? "openbox" : "none");
    // Qt's X platform keeps a D-Bus connection of the system's library to the end.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString suppressions = scratch.filePath("lsan.supp");
    {
      QFile f(suppressions);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("leak:libdbus-1.so\n");
    }
    const QString lsan = env.value("LSAN_OPTIONS");
    env.insert("LSAN_OPTIONS", (lsan.isEmpty() ? "" : lsan + ":") + "suppressions=" + suppressions);
    QProcess manager;
    if (s.manager) {
      manager.setProcessEnvironment(env);
      manager.start("openbox", {"--sm-disable"});
      ASSERT_TRUE(manager.waitForStarted(10000)) << "openbox could not be started (scripts/setup installs it)";
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    const bool finished = run.waitForFinished(300000);
    if (!finished) run.kill();
    run.waitForFinished(10000);
    const std::string output = Ss(QString::fromLocal8Bit(run.readAll()));
    if (s.manager) {
      manager.terminate();
      if (!manager.waitForFinished(10000)) manager.kill();
      manager.waitForFinished(10000);
    }
    xvfb.terminate();
    if (!xvfb.waitForFinished(10000)) xvfb.kill();
    xvfb.waitForFinished(10000);
    ASSERT_TRUE(finished) << "the run on the X server did not end\n" << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }

  // The user brings window to the front: through the window manager, or straight by the X
  // server without one.
  void Activate(QWidget& window) {
    const QString id = QString::number(window.winId());
    if (GetParam().manager)
      Xdo({"windowactivate", "--sync", id});
    else
      Xdo({"windowraise", id, "windowfocus", "--sync", id});
    ASSERT_TRUE(WaitFor([&window] { return QApplication::activeWindow() == &window; }))
        << Ss(window.objectName()) << " did not become active";
  }

  OptionsWindow& Panel() { return *program->Options(); }
  std::string file_;
};

#define RUN_ON_X_SERVER() \
  if (!OnXServer()) {     \
    RunOnXServer();       \
    return;               \
  }

// Started on a network read from a folder with a long path, F12 opens Run Command whole on
// the 1024x768 screen (its close button in sight), each of three times, its edit line
// showing the command's start; the drop-down list, opened by a click on its arrow, lies
// whole on the screen and is as wide as the command as far as the screen allows.
TEST_P(RunCommandOnXTest, RunCommandLiesWholeOnTheScreenWithALongCommand) {
  RUN_ON_X_SERVER();
  QComboBox& box = *Panel().LastCommandsBox();
  for (int opening = 1; opening <= 3; ++opening) {
    const std::string step = "opening " + std::to_string(opening);
    SCOPED_TRACE(step);
    Activate(Main());
    ASSERT_FALSE(HasFatalFailure());
    Xdo({"key", "F12"});
    // Shown, framed and placed as the window manager and the program leave it.
    QRect frame;
    const bool whole = WaitFor([&] {
      if (!Panel().isVisible() || !Viewable(Panel().winId()) || XPlace(Panel()) != Panel().geometry().topLeft())
        return false;
      frame = XFrame(Panel());
      return XScreen().contains(frame);
    });
    EXPECT_TRUE(whole) << "Run Command stands at " << Show(frame) << " on a screen of " << Show(XScreen());
    ASSERT_NE(box.currentText().indexOf(Qs(fs::path(file_).filename().string())), -1) << Ss(box.currentText());
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 0) << "the edit line does not show the command's start";
    if (opening == 2) {
      // The drop-down list by a click on its arrow.
      const QPoint arrow = box.mapToGlobal(QPoint(box.width() - 6, box.height() / 2));
      Xdo({"mousemove", QString::number(arrow.x()), QString::number(arrow.y()), "click", "1"});
      QWidget* list = box.view()->window();
      ASSERT_TRUE(WaitFor([list] { return QApplication::activePopupWidget() == list && Viewable(list->winId()); }))
          << "the drop-down list did not open";
      ExpectListWide(box, "the drop-down list");
      const QRect listFrame = XFrame(*list);
      EXPECT_TRUE(XScreen().contains(listFrame)) << "the list stands at " << Show(listFrame);
      Xdo({"key", "Escape"});
      ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; })) << "the list is still open";
    }
    CloseByWindowManager(Panel());
    ASSERT_TRUE(WaitFor([this] { return !Panel().isVisible(); })) << "Run Command did not close";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RunCommandOnXTest,
                         ::testing::Values(Setting{"1024x768", true}, Setting{"1024x768", false}), SettingName);

}  // namespace
}  // namespace omrex::test
