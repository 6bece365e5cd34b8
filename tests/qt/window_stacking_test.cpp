// The window the user works in is the top one. After every way into the Draw window (the
// Draw menu's keys and items, a replayed DRAW line, Repeat Last Command, RUN Command), after
// Info > Show Report Window and after RUN Command, the window shown in front is the active
// one and has the keyboard, as the X server has them; an option panel opens clear of the
// other windows' title and menu bars unless the user gave it a place of its own. Every
// window the program opens lies whole on the screen and opens in front with the keyboard,
// each time; a window or dialog that closes leaves the keyboard to the window under it or
// to the one that opened it; a command's report comes in front of every window but the
// one in use, which keeps the keyboard; at start-up the main window has it.
//
// Qt's offscreen platform keeps no stacking order, so each test starts an X server of its
// own (Xvfb), with a window manager (openbox) or without one, on a screen of 1024x768 or
// 1600x1000, and runs itself again in a process of this program on Qt's xcb platform,
// which reads the stacking order and the keyboard's window from the X server and gives the
// keys and clicks through it (xdotool). A test is skipped when no X server can be started.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "draw/draw_state.h"
#include "draw/line_editor.h"
#include "export/export_commands.h"
#include "long_commands.h"
#include "model/core/network.h"
#include "model/session/export_defaults.h"
#include "program_fixture.h"
#include "qt/draw_window.h"
#include "qt/line_editor_window.h"
#include "qt/options_window.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "qt/window_place.h"
#include "qt/wrapping_menu_bar.h"
#include "model/session/report.h"
#include "ui/repeat_command.h"
#include "ui/settings.h"

namespace omrex::test {
namespace {

// Set in the process that runs a test on the X server: "openbox" or "none", the window
// manager the test runs with.
constexpr const char* kOnX = "OMREX_STACKING_X";
// Set there too when the test runs with a window manager: its process's id.
constexpr const char* kManagerPid = "OMREX_STACKING_WM_PID";

struct Setting {
  const char* screen;  // the X server's screen, WIDTHxHEIGHT
  bool manager;        // with openbox
  bool files = true;   // started on karate.net and its factions, else on no file
  // The settings keep the main window's place in the screen's bottom right corner, and the
  // window manager frames the windows of the start-up only after the program has shown them.
  bool lateStart = false;
};

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
  return std::string("screen") + info.param.screen + (info.param.manager ? "_openbox" : "_bare") +
         (info.param.files ? "" : "_nofiles") + (info.param.lateStart ? "_latestart" : "");
}

bool OnXServer() { return std::getenv(kOnX) != nullptr; }

bool Intersect(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

std::string Show(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// ---------------------------------------------------------------- the X server's view

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

// The children of w, bottom to top.
std::vector<xcb_window_t> Children(xcb_window_t w) {
  std::vector<xcb_window_t> children;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), w), nullptr);
  if (tree == nullptr) return children;
  const xcb_window_t* c = xcb_query_tree_children(tree);
  children.assign(c, c + xcb_query_tree_children_length(tree));
  free(tree);
  return children;
}

xcb_window_t Parent(xcb_window_t w) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), w), nullptr);
  if (tree == nullptr) return XCB_NONE;
  const xcb_window_t parent = tree->parent;
  free(tree);
  return parent;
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

// A window's name: its object name, else its class's (a message box, a file dialog).
std::string NameOf(const QWidget& w) {
  return w.objectName().isEmpty() ? std::string(w.metaObject()->className()) : Ss(w.objectName());
}

// The program's windows on the screen by their X windows.
std::map<xcb_window_t, std::string> ProgramWindows() {
  std::map<xcb_window_t, std::string> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created) && w->windowType() != Qt::Popup &&
        w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop)
      windows[static_cast<xcb_window_t>(w->winId())] = NameOf(*w);
  return windows;
}

// The shown top-level window of the program named name; null when none is shown.
QWidget* Shown(const std::string& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip && NameOf(*w) == name)
      return w;
  return nullptr;
}

// The program's windows as the X server stacks them, bottom to top (by object name): a
// window manager's frame stands for the window it holds.
std::vector<std::string> Stack() {
  const std::map<xcb_window_t, std::string> ours = ProgramWindows();
  std::vector<std::string> stack;
  for (xcb_window_t top : Children(Root())) {
    if (!Viewable(top)) continue;
    for (const auto& [id, name] : ours)
      if (Holds(top, id, 3)) stack.push_back(name);
  }
  return stack;
}

// The program's window that has the keyboard, as the X server has it; empty for none.
std::string Keyboard() {
  xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr);
  if (f == nullptr) return "";
  xcb_window_t w = f->focus;
  free(f);
  const std::map<xcb_window_t, std::string> ours = ProgramWindows();
  for (int up = 0; up < 4 && w != XCB_NONE && w != Root(); ++up, w = Parent(w)) {
    const auto it = ours.find(w);
    if (it != ours.end()) return it->second;
  }
  return "";
}

std::string Active() {
  const QWidget* w = QApplication::activeWindow();
  return w != nullptr ? NameOf(*w) : "";
}

std::string Describe() {
  std::string s = "stack (bottom to top):";
  for (const std::string& name : Stack()) s += " " + name;
  return s + "; active: " + Active() + "; keyboard: " + Keyboard();
}

// The window's frame as the X server has it: the window manager's frame that holds it, or
// the window itself, with its border.
ScreenRect XFrame(const QWidget& window) {
  const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
  xcb_window_t frame = id;
  for (xcb_window_t top : Children(Root()))
    if (Holds(top, id, 3)) frame = top;
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), frame), nullptr);
  if (g == nullptr) return {};
  const ScreenRect r{g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
  free(g);
  return r;
}

ScreenRect XScreen() {
  const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
  return {0, 0, s->width_in_pixels, s->height_in_pixels};
}

bool Inside(const ScreenRect& a, const ScreenRect& screen) {
  return a.width > 0 && a.height > 0 && a.left >= screen.left && a.top >= screen.top &&
         a.left + a.width <= screen.left + screen.width && a.top + a.height <= screen.top + screen.height;
}

// The keys that reach item through the menus of its window's bar: Alt and the mark of its
// menu in the bar, then the marks of the submenus and of the item.
QStringList MenuKeys(const QAction* item) {
  QStringList keys;
  for (const QAction* a = item; a != nullptr;) {
    const QKeySequence mark = AcceleratorOf(a);
    if (mark.isEmpty()) return {};
    keys.prepend(QKeySequence(mark[0].key()).toString().toLower());
    const QMenu* in = nullptr;
    // The menu that holds it in the bar's tree (a menu may also show in one of its own).
    for (QObject* o : a->associatedObjects())
      if (auto* m = qobject_cast<QMenu*>(o); m != nullptr && !m->menuAction()->text().isEmpty()) in = m;
    a = in != nullptr ? in->menuAction() : nullptr;
  }
  if (!keys.isEmpty()) keys.front() = "alt+" + keys.front();
  return keys;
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

// Where the X server shows point (in widget's terms) on the screen: from the place its window
// stands at there, which the program hears of only later after it asked for a move.
QPoint OnScreen(const QWidget& widget, const QPoint& point) {
  return XPlace(*widget.window()) + widget.mapTo(widget.window(), point);
}

// The widget of window that the pointer meets at the screen's point at, as the X server
// stacks the windows and places them; none where another window covers the point.
QWidget* HitOnX(QWidget& window, const QPoint& at) {
  xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
      Connection(), xcb_translate_coordinates(Connection(), Root(), Root(), static_cast<int16_t>(at.x()),
                                              static_cast<int16_t>(at.y())),
      nullptr);
  if (t == nullptr) return nullptr;
  const xcb_window_t top = t->child;
  free(t);
  if (top == XCB_NONE || !Holds(top, static_cast<xcb_window_t>(window.winId()), 3)) return nullptr;
  const QPoint local = at - XPlace(window);
  if (!window.rect().contains(local)) return nullptr;
  QWidget* child = window.childAt(local);
  return child != nullptr ? child : &window;
}

// The X server's atom of name; none when it cannot tell.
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

// The window manager's close, as the × of a title bar gives it (and a task bar without a
// window manager): WM_DELETE_WINDOW sent to the window through the X server.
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

// Lets the program and the X server work until ready holds. The bound only ends a test whose
// event never comes: on a machine busy with other work, the event may take many seconds.
bool WaitFor(const std::function<bool()>& ready) {
  const QDeadlineTimer deadline(120000);
  while (!ready()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Then a pause, in which the X server, the window manager and the programs the test
    // started have the processor: a wait that never paused would take it from them.
    QThread::msleep(2);
  }
  return true;
}

// Runs xdotool on the X server with args: the user's keys, clicks and moves.
void Xdo(const QStringList& args) {
  QProcess xdo;
  xdo.start("xdotool", args);
  ASSERT_TRUE(xdo.waitForStarted(120000))
      << "xdotool could not be started (scripts/setup installs it)";
  // The program goes on while it works: it may ask a question that a click answers.
  ASSERT_TRUE(WaitFor([&xdo] { return xdo.state() == QProcess::NotRunning || xdo.waitForFinished(0); }));
  ASSERT_EQ(xdo.exitCode(), 0) << Ss(QString::fromLocal8Bit(xdo.readAllStandardError()));
}

// The window manager the test runs with; 0 without one.
pid_t ManagerPid() {
  const char* pid = std::getenv(kManagerPid);
  return pid != nullptr ? static_cast<pid_t>(std::atol(pid)) : 0;
}

// The state of process pid as the system has it ('T' stopped); '?' when it cannot tell.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t name = line.rfind(')');
  return name != std::string::npos && name + 2 < line.size() ? line[name + 2] : '?';
}

// The X server has taken every request the program made so far: it answers them in order.
void ServerCaughtUp() {
  free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

// Holds the window manager's answers back while it lives: its process stands stopped, so a
// window the program shows meanwhile is framed, placed and made active only once it lets go,
// after the program has done all it does at the showing, as a window manager slowed down by
// a busy machine frames it late. Without a window manager it holds nothing.
class ManagerHeld {
 public:
  ManagerHeld() : pid_(ManagerPid()) {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGSTOP);
    EXPECT_TRUE(WaitFor([this] { return ProcessState(pid_) == 'T'; })) << "the window manager did not stop";
  }
  ManagerHeld(const ManagerHeld&) = delete;
  ManagerHeld& operator=(const ManagerHeld&) = delete;
  ~ManagerHeld() { LetGo(); }
  // Once the X server has every request the program made, the window manager takes them.
  void LetGo() {
    if (pid_ <= 0) return;
    QCoreApplication::processEvents();
    ServerCaughtUp();
    ::kill(pid_, SIGCONT);
    pid_ = 0;
  }

 private:
  pid_t pid_;
};

// Asks the window manager for the frame of a window of the test's own and waits for its
// answer: it takes requests in the order they came, so by then it has taken every request
// the program made before. Without one, the X server's answer tells the same of it.
void ManagerCaughtUp() {
  xcb_connection_t* c = Connection();
  if (!ManagerRunning()) {
    ServerCaughtUp();
    return;
  }
  const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
  const xcb_window_t probe = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = probe;
  e.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c);
  const bool answered = WaitFor([&] {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    const bool told = p != nullptr && xcb_get_property_value_length(p) == 16;
    free(p);
    return told;
  });
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  EXPECT_TRUE(answered) << "the window manager did not answer";
}

// Lets the program and the window manager finish what they do with window: rounds of the
// program taking what the X server told it and the window manager taking the program's
// requests, until a round moves nothing. Then the X server shows window where it stays, and
// the program has it there too.
void Settle(const QWidget& window) {
  for (int round = 0; round < 20; ++round) {
    const ScreenRect before = XFrame(window);
    QCoreApplication::processEvents();
    ManagerCaughtUp();
    QCoreApplication::processEvents();
    if (XFrame(window) == before && XPlace(window) == window.geometry().topLeft()) return;
  }
  ADD_FAILURE() << NameOf(window) << " never stands still; " << Describe();
}

// The strip of window's frame from its top down to the bottom of its menu bar, or of its title
// bar when it has none (TopStrip), or of its first row of menu titles when firstRow says so,
// where the X server shows the frame.
ScreenRect XTopStrip(const QWidget& window, bool firstRow = false) {
  ScreenRect strip = XFrame(window);
  const auto* main = firstRow ? qobject_cast<const QMainWindow*>(&window) : nullptr;
  const auto* rows = main != nullptr ? qobject_cast<const WrappingMenuBar*>(main->menuWidget()) : nullptr;
  if (rows == nullptr) {
    strip.height = TopStrip(window).height;  // the same however far the program's place lags
    return strip;
  }
  const QWidget& row = *rows->Rows().front();
  strip.height = OnScreen(row, QPoint(0, row.height())).y() - strip.top;
  return strip;
}

// ---------------------------------------------------------------- the fixture

class WindowStackingTest : public ProgramTest, public ::testing::WithParamInterface<Setting> {
 protected:
  // The main window's client size the settings keep (Setting::lateStart).
  static constexpr int kStoredWidth = 520, kStoredHeight = 420;

  void SetUp() override {
    if (!OnXServer()) return;  // the test runs in a process of its own on an X server
    OmrexTest::SetUp();
    const Setting& s = GetParam();
    if (s.lateStart) {
      // The main window's client area, by which a window is placed before its frame is
      // known, fills the screen's bottom right corner.
      const int width = std::atoi(s.screen), height = std::atoi(std::strchr(s.screen, 'x') + 1);
      WriteTemp(SettingsFileName, "Form1.Left " + std::to_string(width - kStoredWidth) + "\nForm1.Top " +
                                      std::to_string(height - kStoredHeight) + "\nForm1.ClientWidth " +
                                      std::to_string(kStoredWidth) + "\nForm1.ClientHeight " +
                                      std::to_string(kStoredHeight) + "\n");
    }
    ASSERT_TRUE(Start());
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_NE(Connection(), nullptr);
    if (s.manager) {
      ASSERT_TRUE(WaitFor(ManagerRunning)) << "openbox did not start";
    }
    // As the program starts: the files named on its command line.
    std::vector<std::string> files;
    if (s.files) files = {Example("karate.net"), Example("karate_factions.clu")};
    {
      std::optional<ManagerHeld> held;
      if (s.lateStart) held.emplace();
      ASSERT_TRUE(program->Show(files, dir_.string()));
    }
    ASSERT_TRUE(WaitFor([this] { return XPlace(Main()) == Main().geometry().topLeft() && Viewable(Main().winId()); }))
        << Describe();
  }
  void TearDown() override {
    if (!OnXServer()) return;
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);  // the exit question: networks exist
    Main().close();
    ProgramTest::TearDown();
  }

  // Starts an X server of the test's screen, and openbox on it when the test asks, and runs
  // this test there in a process of this program; the test's result is that process's.
  void RunOnXServer() {
    const Setting& s = GetParam();
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", QString(s.screen) + "x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(120000))
      GTEST_SKIP() << "Xvfb could not be started: " << Ss(xvfb.errorString());
    // Xvfb writes its display's number once it takes connections.
    QByteArray number;
    const QDeadlineTimer deadline(120000);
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
    // The one test runs there whole, whatever part of its suite this process runs.
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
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
      ASSERT_TRUE(manager.waitForStarted(120000))
          << "openbox could not be started (scripts/setup installs it)";
      env.insert(kManagerPid, QString::number(manager.processId()));
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    // Bounded below ctest's own limit, so that the output tells where a run that hangs stood.
    const bool finished = run.waitForFinished(1200000);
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

  // The window named in front of the program's others, active and with the keyboard.
  void ExpectInFront(const std::string& step, const std::string& window) {
    const bool reached = WaitFor([&window] {
      const std::vector<std::string> stack = Stack();
      return !stack.empty() && stack.back() == window && Active() == window && Keyboard() == window;
    });
    EXPECT_TRUE(reached) << step << ": " << window << " is not in front with the keyboard; " << Describe();
  }
  // The same as the X server has them, whatever window Qt takes for the active one: the
  // keyboard that the X server gives while a menu or a list is open (the file dialog's list
  // of the names that complete the one typed, which closes after the dialog) Qt takes for
  // the active window's only once the user's next key or click has reached it.
  void ExpectInFrontOnX(const std::string& step, const std::string& window) {
    const bool reached = WaitFor([&window] {
      const std::vector<std::string> stack = Stack();
      return !stack.empty() && stack.back() == window && Keyboard() == window;
    });
    EXPECT_TRUE(reached) << step << ": " << window << " is not in front with the keyboard; " << Describe();
  }

  // The file of the examples named name.
  static std::string Example(const std::string& name) {
    return Ss(QFileInfo(OMREX_TEST_DATA "/../../examples/" + Qs(name)).canonicalFilePath());
  }

  // Moves the pointer, as the user's, over window in area, where no control is, to a point no
  // other window covers; then clicks there when click says so.
  void PointInto(QWidget& window, const QWidget& area, const std::string& what, bool click) {
    const QRect r(OnScreen(area, QPoint(0, 0)), area.size());
    for (int y = r.top() + 4; y < r.bottom(); y += 8)
      for (int x = r.left() + 4; x < r.right(); x += 8) {
        const QWidget* hit = HitOnX(window, QPoint(x, y));
        if (hit != nullptr && hit->window() == &window && !qobject_cast<const QAbstractButton*>(hit) &&
            !qobject_cast<const QComboBox*>(hit) && !qobject_cast<const QLineEdit*>(hit)) {
          QStringList move{"mousemove", QString::number(x), QString::number(y)};
          if (click) move << "click" << "1";
          Xdo(move);
          return;
        }
      }
    FAIL() << "every point of " << what << " is covered; " << Describe();
  }

  // A click as the user's on window in area, where no control is, at a point no other
  // window covers.
  void ClickIn(QWidget& window, const QWidget& area, const std::string& what) {
    PointInto(window, area, what, true);
    if (HasFatalFailure()) return;
    ExpectInFront("click on " + what, NameOf(window));
  }

  // The user brings window to the front with the keyboard, as a task bar does: through the
  // window manager, or straight by the X server without one.
  void Activate(QWidget& window) {
    const QString id = QString::number(window.winId());
    if (GetParam().manager)
      Xdo({"windowactivate", "--sync", id});
    else
      Xdo({"windowraise", id, "windowfocus", "--sync", id});
    ExpectInFront("brought to the front", NameOf(window));
  }

  // A click on the main window's list box.
  void ClickMain() {
    QListWidget* list = Main().ListBox();
    ASSERT_NE(list, nullptr);
    ClickIn(Main(), *list->viewport(), "the main window");
  }

  // Moves window's frame to (left, top), as the program places it.
  static void MoveFrame(QWidget& window, int left, int top) {
    const ScreenRect frame = FrameRect(window);
    PlaceFrame(window, {left, top, frame.width, frame.height});
    // There as the program and the X server (and the window manager, which moves it) have it.
    const bool moved = WaitFor([&window, left, top] {
      const ScreenRect f = FrameRect(window);
      return f.left == left && f.top == top && XPlace(window) == window.geometry().topLeft();
    });
    EXPECT_TRUE(moved) << Ss(window.objectName()) << " stands at " << Show(FrameRect(window));
  }

  DrawWindow& Draw() { return *program->Draw(); }
  ReportWindow& Report() { return *program->Frontend()->Report(); }
  OptionsWindow& Panel() { return *program->Options(); }

  // Draws the network with Ctrl+G: the Draw window shows, in front.
  void OpenDrawWindow() {
    ClickMain();
    Xdo({"key", "ctrl+g"});
    ExpectInFront("Ctrl+G", "Form8");
  }
};

#define RUN_ON_X_SERVER()    \
  if (!OnXServer()) {        \
    RunOnXServer();          \
    return;                  \
  }

// Every way into the Draw window, with the Draw window open and the main window (or the
// Options window's panel that runs commands) in front, brings the Draw window to the front
// and gives it the keyboard: the Draw menu's keys and items, a replayed DRAW line, Repeat
// Last Command and RUN Command.
TEST_P(WindowStackingTest, EveryWayIntoTheDrawWindowBringsItToTheFrontWithTheKeyboard) {
  RUN_ON_X_SERVER();
  OpenDrawWindow();
  // The DRAW line that Ctrl+G logged, replayed by RUN Command.
  const std::string log = ReadFile(SessionLogFileName);
  const size_t at = log.rfind("E 1 DRAW");
  ASSERT_NE(at, std::string::npos) << log;
  const std::string drawLine = log.substr(at, log.find('\n', at) - at);

  struct Way {
    const char* what;
    std::function<void()> from;  // brings the window the user starts from to the front
    std::function<void()> go;
  };
  const auto clickMain = [this] { ClickMain(); };
  const auto panel = [this](const char* key, const char* caption) {
    return [this, key, caption] {
      ClickMain();
      Xdo({"key", key});
      ExpectInFront(caption, "Form9");
    };
  };
  const Way ways[] = {
      {"Ctrl+G", clickMain, [] { Xdo({"key", "ctrl+g"}); }},
      {"Ctrl+P", clickMain, [] { Xdo({"key", "ctrl+p"}); }},
      {"Draw > Network + First Partition", clickMain, [this] { Action("DrawPartition1")->trigger(); }},
      {"Draw > Network", clickMain, [this] { Action("Draw1")->trigger(); }},
      {"RUN Command", panel("F12", "Run Command"),
       [this, drawLine] {
         Panel().LastCommandsBox()->setEditText(Qs(drawLine));
         Panel().Button("Button10")->click();
       }},
      // The DRAW line that RUN Command ran is the last command: once more, with every role
      // fixed, so that it draws the objects it names (else the next network, which is none).
      {"Repeat Last Command", panel("F10", "Repeat Last Command"),
       [this] {
         QListWidget* fixed = Panel().CheckListBox();
         for (int i = 0; i < fixed->count(); ++i) fixed->item(i)->setCheckState(Qt::Checked);
         DialogDriver driver;
         driver.Fill({"1"});
         driver.Press(QMessageBox::No);
         Panel().Button("Button4")->click();
         EXPECT_TRUE(driver.Done());
         EXPECT_EQ(driver.unexpected, 0);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    way.from();
    way.go();
    ExpectInFront(way.what, "Form8");
  }
}

// Info > Show Report Window brings the Report to the front and gives it the keyboard, and
// leaves the other windows in their order: with the Draw window moved over it, and after
// the Report was closed.
TEST_P(WindowStackingTest, ShowReportWindowBringsTheReportToTheFrontWithTheKeyboard) {
  RUN_ON_X_SERVER();
  OpenDrawWindow();
  const ScreenRect report = FrameRect(Report());
  MoveFrame(Draw(), report.left + 20, report.top + 30);
  ClickMain();
  // The other windows keep their order.
  const auto others = [] {
    std::vector<std::string> stack = Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), "Form4"), stack.end());
    return stack;
  };
  const std::vector<std::string> before = others();
  Xdo({"key", "alt+i", "s"});
  ExpectInFront("Alt+I, S under the Draw window", "Form4");
  EXPECT_EQ(others(), before) << "the windows other than the Report changed their order; " << Describe();

  // The Report over the Draw window's bars.
  const ScreenRect draw = FrameRect(Draw());
  MoveFrame(Report(), draw.left + 20, draw.top + 10);
  ClickMain();
  const std::vector<std::string> under = others();
  Xdo({"key", "alt+i", "s"});
  ExpectInFront("Alt+I, S over the Draw window's bars", "Form4");
  EXPECT_EQ(others(), under) << "the windows other than the Report changed their order; " << Describe();

  Report().close();
  ASSERT_TRUE(WaitFor([this] { return !Report().isVisible(); }));
  ClickMain();
  Xdo({"key", "alt+i", "s"});
  ExpectInFront("Alt+I, S after the Report was closed", "Form4");

  Report().close();
  ASSERT_TRUE(WaitFor([this] { return !Report().isVisible(); }));
  ClickMain();
  Action("ShowReportWindow1")->trigger();
  ExpectInFront("Info > Show Report Window after the Report was closed", "Form4");
}

// An option panel opens clear of the title and menu bars of the windows shown, each time it
// opens, wherever those windows stand then, also while it is open already; a place the user
// gave it by moving it is kept.
TEST_P(WindowStackingTest, AnOptionPanelOpensClearOfTheOtherWindowsBarsOrWhereTheUserMovedIt) {
  RUN_ON_X_SERVER();
  OpenDrawWindow();
  // As the X server shows them, once the program and the window manager are done with the panel.
  const auto expectClear = [this](const std::string& step) {
    Settle(Panel());
    const ScreenRect panel = XFrame(Panel());
    for (QWidget* w : {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(&Draw()),
                       static_cast<QWidget*>(&Report())})
      if (w->isVisible()) {
        EXPECT_FALSE(Intersect(panel, XTopStrip(*w)))
            << step << ": the panel at " << Show(panel) << " covers the bars of " << Ss(w->objectName()) << " at "
            << Show(XTopStrip(*w));
      }
  };
  // The Draw window where a panel stood or would stand, on either screen.
  struct Place {
    const char* what;
    int left, top;
  };
  const Place places[] = {{"Draw window at 349,120", 349, 120},
                          {"Draw window at 300,150", 300, 150},
                          {"Draw window where the panel stood", -1, -1}};
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    const ScreenRect panel = XFrame(Panel());
    MoveFrame(Draw(), p.left >= 0 ? p.left : panel.left, p.top >= 0 ? p.top : panel.top);
    ClickMain();
    Xdo({"key", "F12"});
    ExpectInFront("F12", "Form9");
    expectClear("F12");
    // Opened again while it is open, with the Draw window moved under its place.
    const ScreenRect open = XFrame(Panel());
    MoveFrame(Draw(), open.left, open.top);
    ClickMain();
    Xdo({"key", "F12"});
    ExpectInFront("F12 again", "Form9");
    expectClear("F12 again");
    Panel().close();
    ASSERT_TRUE(WaitFor([this] { return !Panel().isVisible(); }));
  }

  // Moved by the user, the panel opens there again, over whatever stands there.
  ClickMain();
  Xdo({"key", "F12"});
  ExpectInFront("F12", "Form9");
  Settle(Panel());
  const ScreenRect before = XFrame(Panel());
  const QPoint to(before.left + 37, before.top + 23);
  Xdo({"windowmove", QString::number(Panel().winId()), QString::number(to.x()), QString::number(to.y())});
  ASSERT_TRUE(WaitFor([this, before] { return XFrame(Panel()).left != before.left; }));
  Settle(Panel());
  const ScreenRect kept = XFrame(Panel());
  Panel().close();
  ASSERT_TRUE(WaitFor([this] { return !Panel().isVisible(); }));
  MoveFrame(Draw(), kept.left, kept.top);
  ClickMain();
  Xdo({"key", "F12"});
  ExpectInFront("F12 after the user moved the panel", "Form9");
  Settle(Panel());
  EXPECT_EQ(XFrame(Panel()).left, kept.left) << Describe();
  EXPECT_EQ(XFrame(Panel()).top, kept.top) << Describe();
}

// RUN Command leaves the Run Command panel in front with the keyboard; the Report that shows
// the command's report comes in front of every other window, the Draw window that stood
// over it too, and the other windows keep their order: the main window keeps its place
// before the Draw window.
TEST_P(WindowStackingTest, RunCommandLeavesThePanelInFrontAndTheReportJustUnderIt) {
  RUN_ON_X_SERVER();
  OpenDrawWindow();
  const ScreenRect report = FrameRect(Report());
  MoveFrame(Draw(), report.left + 20, report.top + 30);
  ClickMain();
  Xdo({"key", "F12"});
  ExpectInFront("F12", "Form9");
  Panel().LastCommandsBox()->setEditText("N 1 INFONET 1 1 1 (34)");
  QAbstractButton* run = Panel().Button("Button10");
  ASSERT_NE(run, nullptr);
  // The program's windows as they stand, but for the Report, which may come forward.
  const auto others = [] {
    std::vector<std::string> stack = Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), "Form4"), stack.end());
    return stack;
  };
  const std::vector<std::string> before = others();
  const QPoint at = OnScreen(*run, run->rect().center());
  Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  ASSERT_TRUE(WaitFor([] {
    const std::vector<std::string>& lines = ::omrex::Report().Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l.find("Running Command: N 1 INFONET") != std::string::npos; });
  }))
      << "the command did not run";
  ExpectInFront("RUN Command", "Form9");
  const std::vector<std::string> stack = Stack();
  ASSERT_GE(stack.size(), 2u);
  EXPECT_EQ(stack[stack.size() - 2], "Form4") << "the Report is not just under the panel; " << Describe();
  const auto place = [&stack](const std::string& name) {
    return std::find(stack.begin(), stack.end(), name) - stack.begin();
  };
  EXPECT_GT(place("Form1"), place("Form8")) << "the main window went under the Draw window; " << Describe();
  EXPECT_EQ(others(), before) << "the windows other than the Report changed their order; " << Describe();
}

// The Draw window opens at the drawing's size on every screen (no smaller on a larger one),
// whole on it, off the title and menu bars of the main window and the Report, and beside
// the main window where the screen has the room for it there; Export > Options, by its
// keys, opens the export defaults window whole on the screen with every group in sight and
// no scroll bar, clear of the Draw window's title and menu bars where the screen leaves the
// room below them, else clear of its title bar and its first row of menu titles. Closed by
// the window manager's close and opened again, each opens where it stood, at its size.
TEST_P(WindowStackingTest, TheDrawWindowOpensAtItsSizeAndItsExportOptionsLeaveItsMenusInSight) {
  RUN_ON_X_SERVER();
  const ScreenRect screen = XScreen();
  // Where the X server has window, once the program has placed it and the window system
  // (and the window manager) are done with it.
  const auto settled = [](QWidget& window) {
    Settle(window);
    return XFrame(window);
  };
  const QSize drawing = Draw().size();
  OpenDrawWindow();
  const ScreenRect draw = settled(Draw());
  EXPECT_TRUE(Inside(draw, screen)) << "the Draw window at " << Show(draw) << " on " << Show(screen);
  EXPECT_EQ(Draw().size(), drawing) << "the Draw window at " << Show(draw) << " on " << Show(screen);
  for (QWidget* w : {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(&Report())}) {
    const ScreenRect other = XTopStrip(*w);
    EXPECT_FALSE(Intersect(draw, other)) << "the Draw window at " << Show(draw) << " over the bars of "
                                         << Ss(w->objectName()) << " at " << Show(other);
  }
  if (RoomRightOf(XFrame(Main()), draw.width, {screen})) {
    EXPECT_FALSE(Intersect(draw, XFrame(Main())))
        << "the Draw window at " << Show(draw) << " over the main window at " << Show(XFrame(Main()));
  }

  const QAction* options = Draw().findChild<QAction*>("Options3");
  ASSERT_NE(options, nullptr);
  const QStringList keys = MenuKeys(options);
  ASSERT_FALSE(keys.isEmpty());
  ScreenRect defaults;
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    Activate(Draw());
    Xdo(QStringList{"key"} + keys);
    ExpectInFront("Export > Options", "Form10");
    QWidget& window = *Shown("Form10");
    const ScreenRect at = settled(window);
    EXPECT_TRUE(Inside(at, screen)) << "the export defaults window at " << Show(at) << " on " << Show(screen);
    const auto* scroll = window.findChild<const QScrollArea*>("Form10Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible())
        << "the export defaults window at " << Show(at) << " scrolls";
    EXPECT_EQ(scroll->viewport()->size(), scroll->widget()->minimumSizeHint());
    const ScreenRect menus = XTopStrip(Draw());
    const bool room = screen.top + screen.height - (menus.top + menus.height) >= at.height;
    const ScreenRect kept = room ? menus : XTopStrip(Draw(), true);
    EXPECT_FALSE(Intersect(at, kept)) << "the export defaults window at " << Show(at) << " over the Draw window's "
                                      << (room ? "menu bar " : "first menu row ") << Show(kept);
    if (opening == 2) {
      EXPECT_EQ(at, defaults) << "opened again elsewhere";
    }
    defaults = at;
    CloseByWindowManager(window);
    ASSERT_TRUE(WaitFor([] { return Shown("Form10") == nullptr; })) << "the export defaults window did not close";
  }

  // The Draw window closed by the window manager's close and drawn again.
  CloseByWindowManager(Draw());
  ASSERT_TRUE(WaitFor([this] { return !Draw().isVisible(); })) << "the Draw window did not close";
  OpenDrawWindow();
  EXPECT_EQ(settled(Draw()), draw) << "the Draw window opened again elsewhere";
  EXPECT_EQ(Draw().size(), drawing);
}

// Every window the program opens, each opened three times in turn by the user's way in (its
// menu item by the keyboard, a key, a click), lies whole on the screen, frame included, and
// stands in front with the keyboard; when it closes, the window that opened it (after a
// dialog) or the one under it gets the keyboard back. The user closes it with the window
// manager's close (the × of its title bar) and opens it again at once, and closes it by its
// own way (a key, a button); a window closed by the window manager's close opens whole again
// the next time too.
TEST_P(WindowStackingTest, EveryWindowOpensWholeOnTheScreenInFrontWithTheKeyboard) {
  // The small screen is the one where windows may not fit; the larger one adds little
  // beyond the time it takes.
  if (std::string(GetParam().screen) != "1024x768") GTEST_SKIP() << "run on the small screen only";
  RUN_ON_X_SERVER();
  // An object of every kind, and a two-mode network, the current one.
  const std::string data = OMREX_TEST_DATA "/";
  ASSERT_TRUE(Main().OpenFiles({data + "order.per", data + "vectors_cp1252_crlf.vec", data + "members.cls",
                                data + "example.hie", data + "reader_two_mode.mat"}));
  SelectorCombo* networks = Main().Selector("Relations");
  ASSERT_NE(networks, nullptr);
  ASSERT_EQ(networks->count(), 2);
  const auto network = [networks](int k) {
    return [networks, k] {
      networks->setCurrentIndex(k);
      emit networks->activated(k);
    };
  };
  const auto keys = [this](const char* item, bool draw = false) {
    return [this, item, draw] {
      const QAction* a = draw ? Draw().findChild<QAction*>(item) : Action(item);
      ASSERT_NE(a, nullptr) << item;
      const QStringList k = MenuKeys(a);
      ASSERT_FALSE(k.isEmpty()) << item << " (" << Ss(a->text()) << ") has no keys";
      Xdo(QStringList{"key"} + k);
    };
  };
  const auto key = [](const char* k) { return [k] { Xdo({"key", k}); }; };
  const auto closeIt = [](const std::string& name) {
    return [name] {
      if (QWidget* w = Shown(name)) w->close();
    };
  };
  const auto doubleClickNetwork = [networks] {
    const QWidget* field = networks->lineEdit();
    const QPoint at = OnScreen(*field, field->rect().center());
    Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2", "1"});
  };
  const auto clickField = [] {
    const QWidget* field = Shown("Form10")->findChild<QWidget*>("ic");
    ASSERT_NE(field, nullptr);
    const QPoint at = OnScreen(*field, field->rect().center());
    Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  };
  // Opens a dialog by open and answers it by the key answer once it has the keyboard.
  const auto answered = [](std::function<void()> open, std::string dialog, const char* answer) {
    return [open = std::move(open), dialog = std::move(dialog), answer] {
      // The dialog runs its own loop until it is answered: it is answered there.
      bool done = false;
      auto* poll = new QTimer(qApp);
      QObject::connect(poll, &QTimer::timeout, poll, [&done, poll, &dialog, answer] {
        if (done || Shown(dialog) == nullptr || Keyboard() != dialog) return;
        done = true;
        poll->stop();
        Xdo({"key", answer});
      });
      poll->start(20);
      open();
      const bool reached = WaitFor([&done] { return done; });
      poll->stop();
      poll->deleteLater();
      ASSERT_TRUE(reached) << dialog << " did not open with the keyboard; " << Describe();
    };
  };
  struct Window {
    std::string name;             // the window that opens
    std::function<void()> from;   // brings the window the user starts from to the front
    std::function<void()> open;   // the user's way in
    bool modal;                   // a dialog, which the user answers before the program goes on
    std::function<void()> close;  // the user closes it; none when it stays open
    std::string back;             // the window that then has the keyboard; empty for the one under it
    std::function<void()> again;  // opens it again once it closed; none: from, then open
  };
  const auto none = [] {};
  const auto main = [this] { ClickMain(); };
  const Window windows[] = {
      {"Form4", main, keys("ShowReportWindow1"), false, closeIt("Form4"), ""},
      {"Form9", main, key("F12"), false, closeIt("Form9"), ""},
      {"Form9", main, keys("ReadOptions1"), false, closeIt("Form9"), ""},
      {"QColorDialog", main, keys("DropDownMenus1"), true, key("Escape"), "Form1"},
      {"QFontDialog", main, keys("Selectfont1"), true, key("Escape"), "Form1"},
      {"Form3", main, keys("Edit2"), false, closeIt("Form3"), ""},
      {"Form5", main, keys("Edit5"), false, closeIt("Form5"), ""},
      {"Form12", main, keys("Edit3"), false, closeIt("Form12"), ""},
      {"Form6", main, keys("Edit6"), false, closeIt("Form6"), ""},
      {"Form7", main, keys("Edit4"), false, closeIt("Form7"), ""},
      {"Form11", main, keys("About1"), true, key("Escape"), "Form1"},
      {"QFileDialog", main, keys("Read1"), true, key("Escape"), "Form1"},
      // The Network's lines, of the vertex the dialog shows.
      {"InputQueryForm1", main, keys("Edit1"), true, key("Return"), "LineEditor"},
      {"LineEditor", none, none, false, closeIt("LineEditor"), "",
       [main, edit = answered(keys("Edit1"), "InputQueryForm1", "Return")] {
         main();
         edit();
       }},
      // The network as text, in the type of presentation the dialog shows.
      {"InputQueryForm1", main, doubleClickNetwork, true, key("Return"), "Form2"},
      {"Form2", none, none, false, closeIt("Form2"), "",
       [main, text = answered(doubleClickNetwork, "InputQueryForm1", "Return")] {
         main();
         text();
       }},
      // The two-mode network, with the partition of the other one.
      {"QMessageBox", [main, network] { network(1)(); main(); }, keys("Partition5"), true, key("Return"), "Form1"},
      {"form2m", main, keys("Random3"), false, closeIt("form2m"), ""},
      {"Form1m", [main, network] { network(0)(); main(); }, keys("Random3"), false, closeIt("Form1m"), ""},
      // The Draw window and the export defaults window stay open; the export defaults window
      // is opened again while it is open.
      {"Form8", main, key("ctrl+g"), false, nullptr, ""},
      {"Form10", none, keys("Options3", true), false, nullptr, ""},
      {"Form13", none, clickField, false, closeIt("Form13"), ""},
      {"Form10", [this] { Activate(Draw()); }, keys("Options3", true), false, closeIt("Form10"), ""},
      {"Form8", none, none, false, closeIt("Form8"), "", [main] {
         main();
         Xdo({"key", "ctrl+g"});
       }},
  };
  const ScreenRect screen = XScreen();
  const std::set<std::string> sizedEachTime = {"Form10"};  // the export defaults window
  std::map<const Window*, ScreenRect> sizes;                // their frames at their first opening
  // Opens w (from, then open) and checks it whole on the screen, in front, with the keyboard,
  // once the program and the window system are done with it; then the user closes it, with
  // the window manager's close when byManager says so, else by w's own way, and the window
  // under it, or the one that opened it, gets the keyboard back.
  const auto openAndClose = [&](const Window& w, const std::string& step, const std::function<void()>& from,
                                const std::function<void()>& open, bool byManager, const QString& shot) {
    SCOPED_TRACE(step);
    from();
    const std::string opener = Active();
    std::function<void()> close = w.close;
    if (close && byManager)
      close = [&w] {
        if (QWidget* shown = Shown(w.name)) CloseByWindowManager(*shown);
      };
    bool checked = false;
    std::vector<std::string> under;
    const auto check = [&] {
      checked = true;
      ExpectInFront(step, w.name);
      QWidget* shown = Shown(w.name);
      ASSERT_NE(shown, nullptr) << Describe();
      bool whole = WaitFor([&] { return Inside(XFrame(*shown), screen); });
      EXPECT_TRUE(whole) << step << ": " << w.name << " stands at " << Show(XFrame(*shown)) << " on a screen of "
                         << Show(screen);
      // A window whose size the program sets at each opening opens at the same size every
      // time (no one resizes it here).
      const bool isFirst = !sizes.contains(&w) || !sizedEachTime.contains(w.name);
      const ScreenRect first = isFirst ? sizes[&w] = XFrame(*shown) : sizes[&w];
      const auto sameSize = [&] {
        const ScreenRect now = XFrame(*shown);
        return now.width == first.width && now.height == first.height;
      };
      EXPECT_TRUE(isFirst || WaitFor(sameSize)) << step << ": " << w.name << " stands at " << Show(XFrame(*shown))
                                                << ", at its first opening at " << Show(first);
      // With OMREX_STACKING_SHOTS naming a folder, the screen as the user sees it, there.
      if (const char* shots = std::getenv("OMREX_STACKING_SHOTS")) {
        const QDeadlineTimer painted(300);
        while (!painted.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QProcess::execute("import", {"-window", "root",
                                     QString("%1/%2-%3-%4.png").arg(shots, Qs(GetParam().screen), Qs(w.name), shot)});
      }
      under = Stack();
      under.erase(std::remove(under.begin(), under.end(), w.name), under.end());
      if (!close) return;
      close();
      if (!WaitFor([&] { return Shown(w.name) == nullptr; })) {
        ADD_FAILURE() << step << ": it did not close; " << Describe();
        if (QWidget* still = Shown(w.name)) still->close();  // so that the program goes on
      }
    };
    if (w.modal) {
      // The dialog runs its own loop until it is answered: it is checked and answered there.
      auto* poll = new QTimer(qApp);
      QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        if (checked || Shown(w.name) == nullptr) return;
        poll->stop();
        check();
      });
      poll->start(20);
      open();
      const bool opened = WaitFor([&] { return checked; });
      poll->stop();
      poll->deleteLater();
      ASSERT_TRUE(opened) << step << ": it did not open; " << Describe();
    } else {
      open();
      check();
    }
    if (!close) return;
    // The window manager's close rejects a dialog: the keyboard goes back to the window that
    // opened it.
    const std::string back = byManager && w.modal ? opener
                             : !byManager && !w.back.empty() ? w.back
                             : under.empty() ? ""
                                             : under.back();
    ExpectInFront(step + " closed" + (byManager ? " by the window manager" : ""), back);
  };
  for (int round = 1; round <= 3; ++round)
    for (const Window& w : windows) {
      const std::string step = w.name + ", opening " + std::to_string(round);
      const QString shot = QString("%1-%2").arg(round).arg(static_cast<int>(&w - windows));
      if (round == 1 && w.close) {
        // Closed with the window manager's close and opened again at once, then closed by its
        // own way.
        openAndClose(w, step, w.from, w.open, true, shot);
        openAndClose(w, step + ", again after the window manager's close", w.again ? none : w.from,
                     w.again ? w.again : w.open, false, shot + "-again");
      } else {
        // In the second round the windows (not the dialogs, whose answer may open the next
        // window) close with the window manager's close, as users close them most often.
        openAndClose(w, step, w.from, w.open, round == 2 && !w.modal, shot);
      }
    }
}

// One instantiation a setting: each is a ctest test of its own, so that the settings, each
// on an X server of its own, run side by side.
#define OMREX_ON_X_SERVER(prefix, suite, ...) \
  INSTANTIATE_TEST_SUITE_P(prefix, suite, ::testing::Values(Setting{__VA_ARGS__}), SettingName)

OMREX_ON_X_SERVER(Screen1024x768Openbox, WindowStackingTest, "1024x768", true);
OMREX_ON_X_SERVER(Screen1024x768Bare, WindowStackingTest, "1024x768", false);
OMREX_ON_X_SERVER(Screen1600x1000Openbox, WindowStackingTest, "1600x1000", true);
OMREX_ON_X_SERVER(Screen1600x1000Bare, WindowStackingTest, "1600x1000", false);

// ---------------------------------------------------------------- long commands

class RunCommandOnXTest : public WindowStackingTest {};

// With a network read from a folder with a long path, F12 opens Run Command whole on the
// 1024x768 screen (its close button in sight), each of three times, its edit line showing
// the command's start; the drop-down list, opened by a click on its arrow, lies whole on the
// screen and is as wide as the command as far as the screen allows.
TEST_P(RunCommandOnXTest, RunCommandLiesWholeOnTheScreenWithALongCommand) {
  RUN_ON_X_SERVER();
  const std::string file = KarateInLongFolder(dir_ / "home" / "Documents" / "projects", 2);
  ASSERT_TRUE(Main().OpenFiles({file}));  // its read is a command of the session with that path
  QComboBox& box = *Panel().LastCommandsBox();
  for (int opening = 1; opening <= 3; ++opening) {
    const std::string step = "opening " + std::to_string(opening);
    SCOPED_TRACE(step);
    Activate(Main());
    ASSERT_FALSE(HasFatalFailure());
    Xdo({"key", "F12"});
    // Shown, framed and placed as the window manager and the program leave it.
    ScreenRect frame;
    const bool whole = WaitFor([&] {
      if (!Panel().isVisible() || !Viewable(Panel().winId()) || XPlace(Panel()) != Panel().geometry().topLeft())
        return false;
      frame = XFrame(Panel());
      return Inside(frame, XScreen());
    });
    EXPECT_TRUE(whole) << "Run Command stands at " << Show(frame) << " on a screen of " << Show(XScreen());
    ASSERT_NE(box.currentText().indexOf(Qs(std::filesystem::path(file).filename().string())), -1) << Ss(box.currentText());
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 0) << "the edit line does not show the command's start";
    if (opening == 2) {
      // The drop-down list by a click on its arrow.
      const QPoint arrow = OnScreen(box, QPoint(box.width() - 6, box.height() / 2));
      Xdo({"mousemove", QString::number(arrow.x()), QString::number(arrow.y()), "click", "1"});
      QWidget* list = box.view()->window();
      ASSERT_TRUE(WaitFor([list] { return QApplication::activePopupWidget() == list && Viewable(list->winId()); }))
          << "the drop-down list did not open";
      ExpectListWide(box, "the drop-down list");
      const ScreenRect listFrame = XFrame(*list);
      EXPECT_TRUE(Inside(listFrame, XScreen())) << "the list stands at " << Show(listFrame);
      Xdo({"key", "Escape"});
      ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; })) << "the list is still open";
    }
    CloseByWindowManager(Panel());
    ASSERT_TRUE(WaitFor([this] { return !Panel().isVisible(); })) << "Run Command did not close";
  }
}

OMREX_ON_X_SERVER(Screen1024x768Openbox, RunCommandOnXTest, "1024x768", true, false);
OMREX_ON_X_SERVER(Screen1024x768Bare, RunCommandOnXTest, "1024x768", false, false);

// ---------------------------------------------------------------- menus and dialogs

// Without a window manager nothing stacks a window but the program and the X server: a menu
// or a drop-down list is a window of its own, mapped above the program's windows, and stays
// seen only while the program raises none of its windows over it. With a window manager a
// dialog that asks the user opens centred over the window that opened it.
class WindowPopupsTest : public WindowStackingTest {
 protected:
  // Whether the X server shows popup mapped above every window of the program.
  static bool OnTop(const QWidget& popup) {
    const xcb_window_t id = static_cast<xcb_window_t>(popup.winId());
    if (!Viewable(id)) return false;
    const std::vector<xcb_window_t> tops = Children(Root());
    const auto place = [&tops](xcb_window_t w) {
      for (size_t i = tops.size(); i-- > 0;)
        if (Viewable(tops[i]) && Holds(tops[i], w, 3)) return static_cast<ptrdiff_t>(i);
      return ptrdiff_t{-1};
    };
    const ptrdiff_t at = place(id);
    for (const auto& [window, name] : ProgramWindows())
      if (place(window) > at) return false;
    return true;
  }

  // The user opens a menu or a drop-down list of window by open (from the window from, when
  // given, else from window itself), moves in it by a key, and sees it: on the X server it
  // stands above every window of the program. Then Escape closes it and window has the
  // keyboard.
  void ExpectPopupSeen(const std::string& step, QWidget& window, const std::function<void()>& open,
                       QWidget* from = nullptr) {
    {
      SCOPED_TRACE(step);
      Activate(from != nullptr ? *from : window);
    }
    ExpectPopupOpens(step, window, open);
  }

  // The same from wherever the program and the user left the keyboard: open opens a menu or
  // a drop-down list of window, not of another window.
  void ExpectPopupOpens(const std::string& step, QWidget& window, const std::function<void()>& open) {
    SCOPED_TRACE(step);
    open();
    QWidget* popup = nullptr;
    ASSERT_TRUE(WaitFor([&popup] {
      popup = QApplication::activePopupWidget();
      return popup != nullptr && Viewable(popup->winId());
    })) << step << ": no menu or list opened; " << Describe();
    const QWidget* opener = popup->parentWidget();
    EXPECT_TRUE(opener != nullptr && opener->window() == &window)
        << step << ": a menu or list of " << (opener != nullptr ? NameOf(*opener->window()) : "no window")
        << " opened, not one of " << NameOf(window) << "; " << Describe();
    // Kept while it is open: a menu or a list is hidden, not deleted, when it closes.
    const auto stillOpen = [&popup] { return QApplication::activePopupWidget() == popup; };
    // A key moves in it: by the time the program has taken that key it has taken whatever
    // the window system told it on the popup's opening, and done what it does then.
    auto* menu = qobject_cast<QMenu*>(popup);
    const auto* view = popup->findChild<QAbstractItemView*>();
    ASSERT_TRUE(menu != nullptr || view != nullptr) << popup->metaObject()->className();
    const auto row = [menu, view]() -> quintptr {
      return menu != nullptr ? reinterpret_cast<quintptr>(menu->activeAction())
                             : static_cast<quintptr>(view->currentIndex().row() + 1);
    };
    const quintptr was = row();
    // Up in a list that stands at its last row.
    const bool last = menu == nullptr && view->currentIndex().row() + 1 == view->model()->rowCount();
    Xdo({"key", last ? "Up" : "Down"});
    ASSERT_TRUE(WaitFor([&] { return !stillOpen() || row() != was; })) << step << ": the key did not move in it";
    ASSERT_TRUE(stillOpen()) << step << ": the key closed it";
    EXPECT_TRUE(OnTop(*popup)) << step << ": the X server shows a window of the program above the "
                               << popup->metaObject()->className() << "; " << Describe();
    Xdo({"key", "Escape"});
    // A menu of a menu bar leaves the bar highlighted; a second Escape leaves it.
    if (menu != nullptr) Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; })) << step << ": still open";
    ExpectInFront(step + ", closed", NameOf(window));
  }

  // With window in use, the user opens one of its menus by keys; while it is open, run runs
  // commands whose reports come (and which may bring a window to the front). The menu stays
  // open and above every window of the program all along; once the user closes it, the
  // window named front (window when empty) is in front with the keyboard.
  void ExpectMenuStaysOnTopWhileReportsCome(const std::string& step, QWidget& window,
                                            const char* keys, const std::function<void()>& run,
                                            const std::string& front = "") {
    const auto reports = [] {
      const std::vector<std::string>& all = ::omrex::Report().Lines();
      return std::count(all.begin(), all.end(), std::string(78, '='));
    };
    Activate(window);
    Xdo({"key", keys});
    QWidget* menu = nullptr;
    ASSERT_TRUE(WaitFor([&menu] {
      menu = QApplication::activePopupWidget();
      return menu != nullptr && Viewable(menu->winId());
    })) << step
        << ": no menu opened; " << Describe();
    const ptrdiff_t before = reports();
    run();
    ASSERT_EQ(QApplication::activePopupWidget(), menu)
        << step << ": the menu closed while the reports came";
    EXPECT_GT(reports(), before) << step << ": no report came";
    // The X server answers after it has done what the program asked of it before.
    EXPECT_TRUE(OnTop(*menu)) << step
                              << ": a report brought a window of the program above the menu; "
                              << Describe();
    Xdo({"key", "Escape"});
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
        << step << ": still open";
    ExpectInFront(step + ", closed", front.empty() ? NameOf(window) : front);
  }

  // A menu of window's menu bar, by Alt and its mark.
  void ExpectMenuSeen(const std::string& step, QWidget& window, const char* keys) {
    ExpectPopupSeen(step + " (" + keys + ")", window, [keys] { Xdo({"key", keys}); });
  }
  // The same, pressed wherever the keyboard is.
  void ExpectMenuOpens(const std::string& step, QWidget& window, const char* keys) {
    ExpectPopupOpens(step + " (" + keys + ")", window, [keys] { Xdo({"key", keys}); });
  }

  // Runs open, the user's way to a dialog that asks (it runs a loop of its own until it is
  // answered), and, there, once the dialog named name stands in front with the keyboard,
  // inside, which answers it.
  void WhileAsking(const std::string& step, const std::string& name, const std::function<void()>& open,
                   const std::function<void(QWidget&)>& inside) {
    WhileAsking(step, name, "", open, inside, nullptr);
  }
  // The same for the dialog named name with the title given (any title when empty); with the
  // window manager held, it lets it go once the program has shown the dialog.
  void WhileAsking(const std::string& step, const std::string& name, const std::string& title,
                   const std::function<void()>& open, const std::function<void(QWidget&)>& inside,
                   std::optional<ManagerHeld>* held) {
    bool asked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
      QWidget* dialog = Shown(name);
      if (asked || dialog == nullptr || (!title.empty() && Ss(dialog->windowTitle()) != title)) return;
      asked = true;
      poll.stop();
      if (held != nullptr && held->has_value()) (*held)->LetGo();
      ExpectInFront(step, name);
      inside(*dialog);
    });
    poll.start(20);
    open();
    ASSERT_TRUE(WaitFor([&asked] { return asked; })) << step << ": " << name << " did not open; " << Describe();
  }

  // The user clicks the file at path in the file dialog's list of files, once the dialog
  // shows it there, and presses Return: the dialog takes the file as if its name were typed.
  // (Typed, the name may open the list of the names that complete it, which takes a Return
  // for its own chosen row, leaving the dialog open for a second one.)
  void ChooseInList(QWidget& dialog, const std::string& path) {
    QAbstractItemView* view = nullptr;
    QModelIndex file;
    ASSERT_TRUE(WaitFor([&] {
      for (QAbstractItemView* v : dialog.findChildren<QAbstractItemView*>()) {
        const auto* model = qobject_cast<const QFileSystemModel*>(v->model());
        if (model == nullptr || !v->isVisible() || v->window() != &dialog) continue;
        const QModelIndex i = model->index(Qs(path));
        if (!i.isValid() || !v->viewport()->rect().contains(v->visualRect(i).center())) continue;
        view = v;
        file = i;
        return true;
      }
      return false;
    })) << path << " is not in the file dialog's list; " << Describe();
    const QPoint at = OnScreen(*view->viewport(), view->visualRect(file).center());
    Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(WaitFor([&] { return view->hasFocus() && view->currentIndex() == file; }))
        << "the click did not choose " << path << "; " << Describe();
    Xdo({"key", "Return"});
  }

  // The dialog centred over the frame of the window that opened it, as the X server has
  // them, moved only as far as it must to lie whole on the screen.
  void ExpectCentredOver(const std::string& step, const QWidget& dialog, const QWidget& owner) {
    const ScreenRect screen = XScreen();
    ScreenRect d;
    const ScreenRect o = XFrame(owner);
    // Where it stands once the window manager has framed it and the program placed it.
    const auto at = [&] {
      d = XFrame(dialog);
      const auto axis = [](int32_t oStart, int32_t oSize, int32_t size, int32_t sStart, int32_t sSize) {
        const int32_t centred = oStart + (oSize - size) / 2;
        return std::clamp(centred, sStart, std::max(sStart, sStart + sSize - size));
      };
      return std::abs(d.left - axis(o.left, o.width, d.width, screen.left, screen.width)) <= kSlack &&
             std::abs(d.top - axis(o.top, o.height, d.height, screen.top, screen.height)) <= kSlack &&
             Inside(d, screen);
    };
    EXPECT_TRUE(WaitFor(at)) << step << ": " << NameOf(dialog) << " stands at " << Show(d) << ", "
                             << NameOf(owner) << " at " << Show(o) << ", on a screen of " << Show(screen);
    // And stays there once the program and the window manager are done with it.
    Settle(dialog);
    EXPECT_TRUE(at()) << step << ": " << NameOf(dialog) << " moved to " << Show(d) << ", " << NameOf(owner)
                      << " at " << Show(o) << ", on a screen of " << Show(screen) << " (the program has them at "
                      << Show(FrameRect(dialog)) << " and " << Show(FrameRect(owner)) << ")";
  }

  // Pixels a frame foreseen before the window manager told it may be off by.
  static constexpr int32_t kSlack = 4;
};

// Without a window manager, the main window's File menu shows above every window of the
// program each time it opens: three times in a row, after a dialog was answered, after a
// window was closed; and so do the Draw window's and the Report's menus and the network
// selector's drop-down list; and a menu stays there while the reports of a macro bring the
// windows forward.
TEST_P(WindowPopupsTest, MenusAndDropDownListsShowAboveEveryWindowEachTime) {
  RUN_ON_X_SERVER();
  for (int n = 1; n <= 3; ++n) ExpectMenuSeen("File, try " + std::to_string(n), Main(), "alt+f");

  // After a file dialog, cancelled.
  const QStringList read = MenuKeys(Action("Read1"));
  ASSERT_FALSE(read.isEmpty());
  WhileAsking("File > Network > Read", "QFileDialog", [&read] { Xdo(QStringList{"key"} + read); },
              [](QWidget&) { Xdo({"key", "Escape"}); });
  ExpectInFront("the file dialog cancelled", "Form1");
  ExpectMenuSeen("File after the file dialog", Main(), "alt+f");

  // After a window closed by the window manager's close.
  ClickMain();
  Xdo({"key", "F12"});
  ExpectInFront("F12", "Form9");
  CloseByWindowManager(Panel());
  ASSERT_TRUE(WaitFor([this] { return !Panel().isVisible(); })) << "the panel did not close";
  ExpectInFront("the panel closed", "Form1");
  ExpectMenuSeen("File after the panel closed", Main(), "alt+f");

  // The network selector's drop-down list, with two networks to move in: opened in the main
  // window, and clicked from the Report, which the click makes the main window leave.
  ASSERT_TRUE(Main().OpenFiles({OMREX_TEST_DATA "/reader_two_mode.mat"}));
  SelectorCombo* networks = Main().Selector("Relations");
  ASSERT_NE(networks, nullptr);
  ASSERT_EQ(networks->count(), 2);
  const auto clickList = [this, networks] {
    const QPoint at = OnScreen(*networks, QPoint(networks->width() - 6, networks->height() / 2));
    const QWidget* hit = HitOnX(Main(), at);
    ASSERT_TRUE(hit == networks || networks->isAncestorOf(hit)) << "the selector's arrow is covered; " << Describe();
    Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  };
  ExpectPopupSeen("the network selector's list", Main(), clickList);
  ExpectPopupSeen("the network selector's list, clicked from the Report", Main(), clickList, &Report());

  // The Draw window's menus, also after the colour dialog of Options > Colors > BackGround.
  OpenDrawWindow();
  ExpectMenuSeen("Draw window's Layout", Draw(), "alt+l");
  ExpectMenuSeen("Draw window's Options", Draw(), "alt+o");
  const QStringList background = MenuKeys(Draw().findChild<QAction*>("BackGround1"));
  ASSERT_FALSE(background.isEmpty());
  WhileAsking("Options > Colors > BackGround", "QColorDialog",
              [&background] { Xdo(QStringList{"key"} + background); }, [](QWidget&) { Xdo({"key", "Escape"}); });
  ExpectInFront("the colour dialog cancelled", "Form8");
  ExpectMenuSeen("Draw window's Options after the colour dialog", Draw(), "alt+o");

  // The Report's.
  ClickMain();
  Xdo({"key", "alt+i", "s"});
  ExpectInFront("Alt+I, S", "Form4");
  ExpectMenuSeen("Report's File", Report(), "alt+f");

  // A macro dropped on a window: each of its commands shows its report, which brings the
  // Report forward, and the window the user works in before it. A menu the user opened
  // stays above them all along: the Report's Edit menu with the Report in use, the main
  // window's File menu with the main window in use; and so it does while the Draw window is
  // drawn and made the active one after the macro, which comes to the front once the menu
  // closes.
  {
    std::string lines = "N 1 RDN \"" + Example("karate.net") + "\" (34)\n";
    for (int k = 0; k < 4; ++k) lines += "N 1 INFONET 1 1 1 (34)\n";
    const std::string macro = WriteTemp("reports.mcr", lines);
    struct Case {
      const char* what;
      QWidget& window;   // the window the user works in
      const char* keys;  // opens one of its menus
    };
    const Case cases[] = {{"the Report's Edit menu", Report(), "alt+e"},
                          {"the main window's File menu", Main(), "alt+f"}};
    const auto drop = [this, &macro] {
      ASSERT_TRUE(Report().onFilesDropped);
      Report().onFilesDropped({macro});
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ExpectMenuStaysOnTopWhileReportsCome(c.what, c.window, c.keys, drop);
    }
    SCOPED_TRACE("the Draw window drawn");
    ExpectMenuStaysOnTopWhileReportsCome(
        "the main window's File menu, the Draw window drawn", Main(), "alt+f",
        [this, &drop] {
          drop();
          Action("Draw1")->trigger();
        },
        "Form8");
  }
}

// A dialog that asks opens centred over the window that opened it, wherever that window
// stands, moved only as far as it must to lie whole on the screen: the colour dialog and a
// file dialog from the Draw window, About and a warning from the main window.
TEST_P(WindowPopupsTest, DialogsOpenCentredOverTheWindowThatOpenedThem) {
  RUN_ON_X_SERVER();
  ASSERT_TRUE(Main().OpenFiles({OMREX_TEST_DATA "/reader_two_mode.mat"}));
  OpenDrawWindow();
  const ScreenRect screen = XScreen();
  const auto keysOf = [](QAction* item) {
    const QStringList keys = MenuKeys(item);
    EXPECT_FALSE(keys.isEmpty()) << (item != nullptr ? Ss(item->objectName()) : "no item");
    return QStringList{"key"} + keys;
  };
  const QStringList background = keysOf(Draw().findChild<QAction*>("BackGround1"));
  const QStringList bitmap = keysOf(Draw().findChild<QAction*>("Bitmap1"));
  const QStringList about = keysOf(Action("About1"));
  const QStringList partition = keysOf(Action("Partition5"));
  SelectorCombo* networks = Main().Selector("Relations");
  ASSERT_NE(networks, nullptr);

  struct Dialog {
    const char* what;
    std::string name;  // the dialog
    bool fromDraw;     // opened in the Draw window, else in the main window
    QStringList keys;
    const char* answer;
  };
  const Dialog dialogs[] = {
      {"Options > Colors > BackGround", "QColorDialog", true, background, "Escape"},
      {"Export > 2D > Bitmap", "QFileDialog", true, bitmap, "Escape"},
      {"Help > About", "Form11", false, about, "Escape"},
      // The second network is two-mode, the partition the first's.
      {"a warning", "QMessageBox", false, partition, "Return"},
  };
  // The windows away from the top left corner: over the middle, at the right and low, and at
  // the left and so low that the dialog cannot stand centred over them.
  struct Place {
    const char* what;
    double x, y;  // the middle of the window, in parts of the screen
  };
  const Place places[] = {{"right and low", 0.65, 0.6}, {"at the left, half off the bottom", 0.0, 1.0}};
  for (const Place& p : places)
    for (const Dialog& d : dialogs) {
      const std::string step = std::string(d.what) + ", window " + p.what;
      SCOPED_TRACE(step);
      QWidget& owner = d.fromDraw ? static_cast<QWidget&>(Draw()) : static_cast<QWidget&>(Main());
      const ScreenRect frame = XFrame(owner);
      const int left = std::clamp(static_cast<int>(screen.width * p.x) - frame.width / 2, 0,
                                  std::max(0, screen.width - frame.width));
      const int top = std::clamp(static_cast<int>(screen.height * p.y) - frame.height / 2, 0,
                                 std::max(0, screen.height - frame.height / 2));
      MoveFrame(owner, left, top);
      if (!d.fromDraw) {
        networks->setCurrentIndex(d.name == "QMessageBox" ? 1 : 0);
        emit networks->activated(networks->currentIndex());
      }
      Activate(owner);
      WhileAsking(step, d.name, [&d] { Xdo(d.keys); }, [&](QWidget& dialog) {
        ExpectCentredOver(step, dialog, owner);
        Xdo({"key", d.answer});
      });
      ASSERT_TRUE(WaitFor([&d] { return Shown(d.name) == nullptr; })) << step << ": it did not close";
      ExpectInFront(step + ", answered", NameOf(owner));
    }
}

OMREX_ON_X_SERVER(Screen1024x768Bare, WindowPopupsTest, "1024x768", false);
OMREX_ON_X_SERVER(Screen1600x1000Bare, WindowPopupsTest, "1600x1000", false);
OMREX_ON_X_SERVER(Screen1600x1000Openbox, WindowPopupsTest, "1600x1000", true);

// ---------------------------------------------------------------- dialogs at every opening

class DialogPlacesOnXTest : public WindowPopupsTest {
 protected:
  // The user's keys through the menus to item.
  QStringList KeysTo(const char* item) {
    const QStringList keys = MenuKeys(Action(item));
    EXPECT_FALSE(keys.isEmpty()) << item;
    return QStringList{"key"} + keys;
  }
  // The user closes dialog: by the window manager's close, or by key.
  static void Close(QWidget& dialog, bool byManager, const char* key) {
    if (byManager)
      CloseByWindowManager(dialog);
    else
      Xdo({"key", key});
  }
};

// Each kind of dialog that asks, opened ten times by the user's keys, opens centred over the
// window that opened it, whole on the screen, and stays there: the Weak Components query and
// a warning over the main window; the file dialog's own boxes over the file dialog (its "File
// not found" box when the name typed to read names no file, its question before a save over
// a file), and the warning that a read-only file was not written over the main window. Every
// second opening the window manager frames the dialog late: its answers are held from before
// the user's last key until the program has shown the dialog. The user closes the dialogs by
// the window manager's close or by a key, in turn.
TEST_P(DialogPlacesOnXTest, EveryDialogOpensCentredOverItsWindowHoweverLateItsFrame) {
  RUN_ON_X_SERVER();
  // Read from the test's folder, where the save dialog then opens, beside the read-only file.
  const std::string twoMode = TempPath("reader_two_mode.mat");
  std::filesystem::copy_file(OMREX_TEST_DATA "/reader_two_mode.mat", twoMode);
  ASSERT_TRUE(Main().OpenFiles({twoMode}));
  SelectorCombo* networks = Main().Selector("Relations");
  ASSERT_NE(networks, nullptr);
  const QStringList weak = KeysTo("Weak1"), partition = KeysTo("Partition5"), read = KeysTo("Read1"),
                    save = KeysTo("Save2");
  const std::string readOnly = WriteTemp("read_only.net", "kept\n");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  const auto choose = [networks](int network) {
    networks->setCurrentIndex(network);
    emit networks->activated(network);
  };
  QWidget* fileDialog = nullptr;
  constexpr int kOpenings = 10;
  for (int n = 1; n <= kOpenings; ++n) {
    const bool late = n % 2 == 0, byManager = n % 4 < 2;
    const std::string at = "opening " + std::to_string(n) + (late ? ", framed late" : "");
    std::optional<ManagerHeld> held;
    const auto hold = [&held, late] {
      if (late) held.emplace();
    };

    // The query, over the main window.
    {
      const std::string step = "Network > Create Partition > Components > Weak, " + at;
      SCOPED_TRACE(step);
      Activate(Main());
      hold();
      WhileAsking(step, "InputQueryForm1", "Weak Components", [&] { Xdo(weak); }, [&](QWidget& query) {
        ExpectCentredOver(step, query, Main());
        Close(query, byManager, "Escape");
      }, &held);
      held.reset();
      ASSERT_TRUE(WaitFor([] { return Shown("InputQueryForm1") == nullptr; })) << step << ": it did not close";
      ExpectInFront(step + ", closed", "Form1");
    }

    // A warning, over the main window: the partition is the first network's, the network
    // the second, two-mode one.
    {
      const std::string step = "a warning, " + at;
      SCOPED_TRACE(step);
      choose(1);
      Activate(Main());
      hold();
      WhileAsking(step, "QMessageBox", "Warning", [&] { Xdo(partition); }, [&](QWidget& box) {
        ExpectCentredOver(step, box, Main());
        Close(box, byManager, "Return");
      }, &held);
      held.reset();
      ASSERT_TRUE(WaitFor([] { return Shown("QMessageBox") == nullptr; })) << step << ": it did not close";
      ExpectInFront(step + ", closed", "Form1");
      choose(0);
    }

    // The file dialog's "File not found" box, over the file dialog.
    {
      const std::string step = "File > Network > Read of a name of no file, " + at;
      SCOPED_TRACE(step);
      Activate(Main());
      WhileAsking(step, "QFileDialog", [&] { Xdo(read); }, [&](QWidget& dialog) {
        fileDialog = &dialog;
        Xdo({"type", "zq-no-such-file.net"});
        hold();
        WhileAsking(step, "QMessageBox", "", [] { Xdo({"key", "Return"}); }, [&](QWidget& box) {
          EXPECT_NE(Ss(qobject_cast<QMessageBox*>(&box)->text()).find("not found"), std::string::npos)
              << Ss(qobject_cast<QMessageBox*>(&box)->text());
          ExpectCentredOver(step, box, dialog);
          Close(box, byManager, "Return");
        }, &held);
        held.reset();
        ASSERT_TRUE(WaitFor([] { return Shown("QMessageBox") == nullptr; })) << step << ": the box did not close";
        ExpectInFront(step + ", the box closed", "QFileDialog");
        Xdo({"key", "Escape"});
      });
      ASSERT_TRUE(WaitFor([] { return Shown("QFileDialog") == nullptr; })) << step << ": the file dialog did not close";
      ExpectInFront(step + ", cancelled", "Form1");
    }

    // A save over a read-only file: the file dialog's question over the file dialog, then
    // the warning that the file was not written over the main window.
    {
      const std::string step = "File > Network > Save over a read-only file, " + at;
      SCOPED_TRACE(step);
      Activate(Main());
      const auto overwrite = [&] {
        WhileAsking(step, "QFileDialog", [&] { Xdo(save); }, [&](QWidget& dialog) {
          WhileAsking(step, "QMessageBox", [&] { ChooseInList(dialog, readOnly); }, [&](QWidget& box) {
            ExpectCentredOver(step + ", the question", box, dialog);
            hold();
            Xdo({"key", "alt+y"});
          });
        });
      };
      WhileAsking(step, "QMessageBox", "Warning", overwrite, [&](QWidget& box) {
        ExpectCentredOver(step + ", the warning", box, Main());
        Close(box, byManager, "Return");
      }, &held);
      held.reset();
      ASSERT_TRUE(WaitFor([] { return Shown("QMessageBox") == nullptr; })) << step << ": it did not close";
      ExpectInFront(step + ", closed", "Form1");
    }
  }
  EXPECT_NE(fileDialog, nullptr);
  EXPECT_EQ(ReadFile(readOnly), "kept\n") << "the read-only file was written";
}

OMREX_ON_X_SERVER(Screen1024x768Openbox, DialogPlacesOnXTest, "1024x768", true);
OMREX_ON_X_SERVER(Screen1600x1000Openbox, DialogPlacesOnXTest, "1600x1000", true);
OMREX_ON_X_SERVER(Screen1920x1200Openbox, DialogPlacesOnXTest, "1920x1200", true);
OMREX_ON_X_SERVER(Screen1024x768Bare, DialogPlacesOnXTest, "1024x768", false);

// ---------------------------------------------------------------- frames that come late

class LateFramesOnXTest : public WindowPopupsTest {};

// The program starts with the main window's place kept in the settings in the screen's
// bottom right corner, and the window manager frames its windows only after the program has
// shown them (placed by their client areas, their frames not known). Once framed, every
// window stands whole on the screen: the main window in the corner, moved only as far as its
// frame needs; a dialog opened then over it as well.
TEST_P(LateFramesOnXTest, WindowsShownBeforeTheirFramesAreKnownStandWholeOnTheScreen) {
  RUN_ON_X_SERVER();
  const ScreenRect screen = XScreen();
  Settle(Main());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
    Settle(*w);
    EXPECT_TRUE(Inside(XFrame(*w), screen)) << NameOf(*w) << " stands at " << Show(XFrame(*w)) << " on a screen of "
                                            << Show(screen);
  }
  const ScreenRect main = XFrame(Main());
  EXPECT_EQ(main.left + main.width, screen.width) << Show(main);
  EXPECT_EQ(main.top + main.height, screen.height) << Show(main);

  const QStringList weak = QStringList{"key"} + MenuKeys(Action("Weak1"));
  Activate(Main());
  std::optional<ManagerHeld> held(std::in_place);
  WhileAsking("Weak Components", "InputQueryForm1", "", [&] { Xdo(weak); }, [&](QWidget& query) {
    ExpectCentredOver("Weak Components", query, Main());
    Xdo({"key", "Escape"});
  }, &held);
}

OMREX_ON_X_SERVER(Screen1024x768OpenboxLateStart, LateFramesOnXTest, "1024x768", true, true, true);

// ---------------------------------------------------------------- a refused activation

// A window manager that makes no window active: while it lives the root window tells the
// program, as a window manager's does, that it takes the requests to make a window active,
// and no one does anything with them, as a window manager does that refuses one or never
// answers. It counts the requests it got for each window.
class ActivationRefused {
 public:
  ActivationRefused() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_) != 0) {
      ADD_FAILURE() << "no connection to the X server";
      return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    active_ = Intern("_NET_ACTIVE_WINDOW");
    supported_ = Intern("_NET_SUPPORTED");
    // The program sends a request to the root window, for the clients that watch its
    // children or the root window itself.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, supported_, XCB_ATOM_ATOM, 32, 1, &active_);
    CaughtUp();
  }
  ActivationRefused(const ActivationRefused&) = delete;
  ActivationRefused& operator=(const ActivationRefused&) = delete;
  ~ActivationRefused() {
    if (xcb_connection_has_error(c_) == 0) {
      xcb_delete_property(c_, root_, supported_);
      CaughtUp();
    }
    xcb_disconnect(c_);
  }

  // The requests to make window active that came so far, once the program has done what it
  // had to do and the X server has taken every request it made.
  int Requests(const QWidget& window) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ServerCaughtUp();
    CaughtUp();  // the requests the program sent before are here now
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->type == active_) ++requests_[m->window];
      }
      free(e);
    }
    return requests_[static_cast<xcb_window_t>(window.winId())];
  }

 private:
  xcb_atom_t Intern(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r != nullptr ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(r);
    return atom;
  }
  // The X server has taken every request of this connection.
  void CaughtUp() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_NONE;
  xcb_atom_t active_ = XCB_ATOM_NONE, supported_ = XCB_ATOM_NONE;
  std::map<xcb_window_t, int> requests_;
};

class RefusedActivationOnXTest : public WindowPopupsTest {
 protected:
  // The user opens a File menu by its keys, wherever the keyboard is, then closes it by Escape;
  // while it is open, during runs.
  static void FileMenu(const std::string& step, const std::function<void()>& during) {
    SCOPED_TRACE(step);
    Xdo({"key", "alt+f"});
    ASSERT_TRUE(WaitFor([] {
      const QWidget* menu = QApplication::activePopupWidget();
      return menu != nullptr && Viewable(menu->winId());
    })) << "no menu opened; " << Describe();
    during();
    Xdo({"key", "Escape"});
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; })) << "still open";
  }
};

// A command the user started draws in the Draw window while the main window's File menu is
// open: once the menu closes, the program asks the window manager once to make the Draw
// window active, and the window manager never does. The menus the user opens and closes later
// ask nothing more for it.
TEST_P(RefusedActivationOnXTest, AHandoverRefusedIsAskedForOnce) {
  RUN_ON_X_SERVER();
  OpenDrawWindow();
  Activate(Main());
  ActivationRefused manager;
  int asked = 0;
  FileMenu("the Draw window drawn", [&] {
    Action("Draw1")->trigger();
    asked = manager.Requests(Draw());
  });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(manager.Requests(Draw()), asked + 1) << "the keyboard was not handed over once as the menu closed";
  asked = manager.Requests(Draw());
  for (int again = 1; again <= 3; ++again) {
    const std::string step = "a File menu opened again, " + std::to_string(again);
    FileMenu(step, [] {});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(manager.Requests(Draw()), asked) << step << ": the program asked again for the Draw window; " << Describe();
  }
}

OMREX_ON_X_SERVER(Screen1024x768Bare, RefusedActivationOnXTest, "1024x768", false);

// ---------------------------------------------------------------- the keyboard

// The keyboard as the program starts and as its reports come, started on files and on none.
class WindowKeyboardTest : public WindowPopupsTest {};

// At start-up the main window is the active one with the keyboard, under a window manager and
// on a bare X server, with files named on the command line and without: Alt+F, pressed with
// the pointer over it and no click, opens its File menu, not the Report's. A read shows its
// report in the Report, at the Report's first showing too and after the window manager's
// close hid it, whole on the screen, and the keyboard stays with the main window; Info > Show
// Report Window, which the user asks for, gives the Report the keyboard.
TEST_P(WindowKeyboardTest, TheMainWindowHasTheKeyboardFromTheStartAndKeepsItWhenAReportShows) {
  RUN_ON_X_SERVER();
  QListWidget* list = Main().ListBox();
  ASSERT_NE(list, nullptr);
  PointInto(Main(), *list->viewport(), "the main window", false);
  ASSERT_FALSE(HasFatalFailure());
  ExpectMenuOpens("at start-up", Main(), "alt+f");

  SelectorCombo* networks = Main().Selector("Relations");
  ASSERT_NE(networks, nullptr);
  const QStringList read = MenuKeys(Action("Read1"));
  ASSERT_FALSE(read.isEmpty());
  // File > Network > Read by its keys, the network's file name typed in the file dialog.
  const auto readByKeys = [&](const std::string& step) {
    const int before = networks->count();
    WhileAsking(step, "QFileDialog", [&read] { Xdo(QStringList{"key"} + read); }, [](QWidget&) {
      Xdo({"type", Qs(Example("karate.net"))});
      Xdo({"key", "Return"});
    });
    ASSERT_TRUE(WaitFor([&] { return networks->count() == before + 1 && Report().isVisible(); }))
        << step << ": the network was not read; " << Describe();
    ExpectInFrontOnX(step, "Form1");
    // Framed where the program placed it, though never made active.
    const bool whole = WaitFor([this] { return Inside(XFrame(Report()), XScreen()); });
    EXPECT_TRUE(whole) << step << ": the Report stands at " << Show(XFrame(Report())) << " on a screen of "
                       << Show(XScreen());
    ExpectMenuOpens(step, Main(), "alt+f");
  };
  readByKeys("a read");
  CloseByWindowManager(Report());
  ASSERT_TRUE(WaitFor([this] { return !Report().isVisible(); })) << "the Report did not close";
  ExpectInFront("the Report closed", "Form1");
  readByKeys("a read after the Report was closed");

  Xdo({"key", "alt+i", "s"});
  ExpectInFront("Alt+I, S", "Form4");
  ExpectMenuOpens("Alt+I, S", Report(), "alt+f");
}

OMREX_ON_X_SERVER(Screen1024x768Openbox, WindowKeyboardTest, "1024x768", true, true);
OMREX_ON_X_SERVER(Screen1024x768OpenboxNoFiles, WindowKeyboardTest, "1024x768", true, false);
OMREX_ON_X_SERVER(Screen1024x768Bare, WindowKeyboardTest, "1024x768", false, true);
OMREX_ON_X_SERVER(Screen1024x768BareNoFiles, WindowKeyboardTest, "1024x768", false, false);

// ---------------------------------------------------------------- edits by the user's gestures

class UserEditsOnXTest : public WindowPopupsTest {
 protected:
  // The user presses Tab until the control named name of window has the keyboard.
  static void TabTo(QWidget& window, const char* name) {
    const QWidget* control = window.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    for (int k = 0; k < 100 && QApplication::focusWidget() != control; ++k) {
      const QWidget* before = QApplication::focusWidget();
      Xdo({"key", "Tab"});
      ASSERT_TRUE(WaitFor([before] { return QApplication::focusWidget() != before; })) << "Tab moved nothing";
    }
    ASSERT_EQ(QApplication::focusWidget(), control) << "Tab never reached " << name;
  }
};

// In Draw window > Export > Options the user changes a number and a colour by the keyboard
// alone: Tab reaches a field, Return opens its number query, answered by typing; Space on a
// colour field opens the picker, where Down and Return choose the next colour. The next EPS
// has both.
TEST_P(UserEditsOnXTest, AnExportDefaultChangesByKeysAlone) {
  RUN_ON_X_SERVER();
  OpenDrawWindow();
  const QAction* options = Draw().findChild<QAction*>("Options3");
  ASSERT_NE(options, nullptr);
  Xdo(QStringList{"key"} + MenuKeys(options));
  ExpectInFront("Export > Options", "Form10");
  QWidget& window = *Shown("Form10");

  TabTo(window, "fos");
  ASSERT_FALSE(HasFatalFailure());
  WhileAsking("Return on FontSize", "InputQueryForm1", [] { Xdo({"key", "Return"}); }, [](QWidget&) {
    Xdo({"key", "ctrl+a", "1", "3", "Return"});
  });
  ASSERT_TRUE(WaitFor([] { return ExportDefaults().fos == "13"; })) << ExportDefaults().fos;
  ExpectInFront("the number answered", "Form10");

  TabTo(window, "ic");
  ASSERT_FALSE(HasFatalFailure());
  const std::string was = ExportDefaults().ic;
  Xdo({"key", "space"});
  ExpectInFront("Space on Interior Color", "Form13");
  const auto* list = Shown("Form13")->findChild<QListWidget*>("ListaBarv");
  ASSERT_NE(list, nullptr);
  const int at = list->currentRow();
  ASSERT_GE(at, 0);
  ASSERT_EQ(Ss(list->item(at)->text()), was);
  const std::string next = Ss(list->item(at + 1)->text());
  Xdo({"key", "Down", "Return"});
  ASSERT_TRUE(WaitFor([&next] { return ExportDefaults().ic == next; })) << ExportDefaults().ic;
  EXPECT_EQ(Ss(static_cast<QLineEdit*>(window.findChild<QWidget*>("ic"))->text()), next);

  const std::string eps = (dir_ / "keys.eps").string();
  ASSERT_TRUE(ExportEpsSvg(DrawWindowEpsRequest(eps, 1)));
  const std::string text = ReadFile(eps);
  EXPECT_NE(text.find("/ic { " + next + " } def"), std::string::npos) << text.substr(0, 3000);
  // The font sizes the picture sets: the lines' labels', then the vertices'.
  std::vector<double> sizes;
  for (size_t at = text.find("\n/fos  "); at != std::string::npos; at = text.find("\n/fos  ", at + 1))
    sizes.push_back(std::strtod(text.c_str() + at + 7, nullptr));
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 13.0), sizes.end()) << testing::PrintToString(sizes);
}

// The user opens the line editor of a vertex by a right click in the Draw window, closes the
// Draw window by the window manager's close, and subdivides a line of the vertex by the
// middle button, answering by the keyboard. The Draw window stays closed and nothing asks to
// mirror the new line; the editor keeps the keyboard, and when the window manager closes it
// the keyboard goes back to the main window, whose File menu Alt+F opens.
TEST_P(UserEditsOnXTest, ASubdivisionLeavesTheDrawWindowTheUserClosedClosed) {
  RUN_ON_X_SERVER();
  OpenDrawWindow();
  const datav* first = CurrentNetwork->vd[1];
  const QPoint vertex = OnScreen(*Draw().View(), QPoint(ScreenX(first->x), ScreenY(first->y)));
  Xdo({"mousemove", QString::number(vertex.x()), QString::number(vertex.y()), "click", "3"});
  ExpectInFront("a right click on vertex 1", "LineEditor");
  LineEditorWindow& editor = *program->LineEditorView();
  ASSERT_EQ(LineEditor().vertex, 1);

  CloseByWindowManager(Draw());
  ASSERT_TRUE(WaitFor([this] { return !Draw().isVisible(); })) << "the Draw window did not close";
  const int32_t before = CurrentNetwork->dimen;
  // Any question to mirror the line is answered No and remembered.
  bool mirrorAsked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &watch, [&mirrorAsked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box->text() != "Mirror new line ?") return;
    mirrorAsked = true;
    box->reject();
  });
  watch.start(20);
  QListView* list = editor.List();
  const QPoint row = OnScreen(*list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
  WhileAsking(
      "a middle click on a line", "QMessageBox",
      [&row] { Xdo({"mousemove", QString::number(row.x()), QString::number(row.y()), "click", "2"}); },
      [](QWidget&) { Xdo({"key", "Return"}); });
  ASSERT_TRUE(WaitFor([&] { return CurrentNetwork->dimen == before + 1 && Shown("QMessageBox") == nullptr; }))
      << "the line was not subdivided; " << Describe();
  watch.stop();
  EXPECT_FALSE(mirrorAsked) << "mirroring was offered on a closed Draw window";
  EXPECT_FALSE(Draw().isVisible()) << "the Draw window came back; " << Describe();
  ExpectInFront("the line subdivided", "LineEditor");

  CloseByWindowManager(editor);
  ASSERT_TRUE(WaitFor([&editor] { return !editor.isVisible(); })) << "the line editor did not close";
  ExpectInFront("the line editor closed", "Form1");
  ExpectMenuOpens("the line editor closed", Main(), "alt+f");
  EXPECT_FALSE(Draw().isVisible()) << Describe();
}

OMREX_ON_X_SERVER(Screen1024x768Openbox, UserEditsOnXTest, "1024x768", true);
OMREX_ON_X_SERVER(Screen1024x768Bare, UserEditsOnXTest, "1024x768", false);

}  // namespace
}  // namespace omrex::test
