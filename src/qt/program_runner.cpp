/*
 * Starts outside programs through QProcess and shows the list of user programs in a list box.
 * Start waits briefly for an early failure and then leaves the program running, while
 * RunProgramAndWait holds its caller until the exit code is known. The list side is driven by the
 * model: BindProgramList hangs ShowModel on ProgramList().changed, and ShowModel fills the box and
 * covers or uncovers the widgets around it. What was covered is kept in one shared ListCover, so a
 * cover has to be undone before another can be recorded.
 */
#include "qt/program_runner.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QProcess>
#include <QPointer>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <vector>

#include "draw/vos_programs.h"
#include "qt/qt_text.h"
#include "ui/shell_state.h"
#include "ui/tools_programs.h"

namespace omrex {
namespace {

// Escape in the list box hides the list.
class EscapeFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Escape is swallowed while the list is visible, so the box does not act on it as well;
  // otherwise the key goes on to the box as usual.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        ProgramList().visible) {
      HideProgramList();
      return true;
    }
    return QObject::eventFilter(watched, e);
  }
};

// While the list of user programs is shown it fills the main window's client area: the
// widgets beside it are hidden (and shown again after), and the window widens, within the
// screen, until the longest line fits, parameters included (they start at column 91); it
// takes its former size back afterwards.
struct ListCover {
  // QPointer, because a widget may be destroyed while the list covers it; the pointer then turns
  // null and Uncover skips it.
  std::vector<QPointer<QWidget>> hidden;
  QPointer<QWidget> window;
  QSize formerSize;
};

ListCover& Cover() {
  static ListCover cover;
  return cover;
}

void FillClientArea(QListWidget* list) {
  ListCover& cover = Cover();
  QWidget* parent = list->parentWidget();
  // A cover already in place is kept as it is: taking it again after a further change of the model
  // would record the widened size as the former one.
  if (parent == nullptr || !cover.hidden.empty() || cover.window) return;
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Widgets hidden beforehand are left out, or Uncover would show them.
    if (w == nullptr || w == list || w->isWindow() || w->isHidden()) continue;
    cover.hidden.emplace_back(w);
    w->hide();
  }
  int widest = 0;
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
  // With a longest line of 700 pixels, a frame of 1, a scroll bar of 16, a character of 8 and a
  // viewport of 400, 328 are missing: a window of 600 grows to 928, or to 800 on a screen that
  // wide.
  const int missing = widest + 4 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() +
                      list->fontMetrics().averageCharWidth() - list->viewport()->width();
  QWidget* window = list->window();
  if (missing > 0 && window != list) {
    int width = window->width() + missing;
    if (const QScreen* screen = window->screen())
      width = std::min(width, screen->availableGeometry().width());
    if (width > window->width()) {
      cover.window = window;
      cover.formerSize = window->size();
      window->resize(width, window->height());
    }
  }
}

void Uncover() {
  ListCover& cover = Cover();
  for (const QPointer<QWidget>& w : cover.hidden)
    if (w) w->show();
  cover.hidden.clear();
  if (cover.window) cover.window->resize(cover.formerSize);
  cover.window = nullptr;
}

void ShowModel(QListWidget* list) {
  const ProgramListModel& model = ProgramList();
  list->clear();
  if (!model.visible) {
    list->setToolTip(QString());
    Uncover();
    return;
  }
  for (const std::string& line : model.lines) list->addItem(Qs(line));
  list->setToolTip(Qs(model.hint));
  FillClientArea(list);
  list->setCurrentRow(0);
  list->setFocus();
}

}  // namespace

std::string TerminalProgram() {
  const QString chosen = qEnvironmentVariable("TERMINAL");
  if (!chosen.isEmpty()) return Ss(chosen);
  return Ss(QStandardPaths::findExecutable("x-terminal-emulator"));
}

bool QtProgramRunner::Start(const ProgramStart& request) {
  ProgramStart start = request;
  if (IsConsoleProgram(start.program)) {
    const std::string terminal = TerminalProgram();
    if (terminal.empty()) return false;
    start = InTerminal(start, terminal);
  }
  auto* process = new QProcess();
  process->setProgram(Qs(start.program));
  process->setArguments(QsList(start.arguments));
  if (!start.workingDirectory.empty()) process->setWorkingDirectory(Qs(start.workingDirectory));
  if (!start.environment.empty()) {
    // Begins with this process's variables, because a QProcess given an environment of its own
    // passes on nothing else; a name already there gets the new value.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : start.environment) environment.insert(Qs(name), Qs(value));
    process->setProcessEnvironment(environment);
  }
  // The program owns no channel of ours: it writes on after this program has ended.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  // A program that fails at once (a missing library, arguments it refuses) has not started.
  if (process->waitForFinished(kEarlyExitMs)) {
    // Ended within the wait: exit code 0 is a quick success, a crash or another code a failed
    // start.
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return ok;
  }
  // Still running: the process object goes when the program ends, and is never destroyed
  // before (that would end the program, which outlives this one); until then it is kept.
  static auto* running = new std::vector<QProcess*>();
  running->push_back(process);
  QObject::connect(process, &QProcess::finished, process, [process] {
    running->erase(std::remove(running->begin(), running->end(), process), running->end());
    // Deleted later, not here: this runs inside a signal of the same object.
    process->deleteLater();
  });
  return true;
}

bool QtProgramRunner::OpenDocument(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Qs(path)).absoluteFilePath()));
}

void InstallQtProgramRunner() {
  static QtProgramRunner runner;
  InstallProgramRunner(&runner);
}

int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  QProcess process;
  process.setProgram(Qs(program));
  process.setArguments(QsList(arguments));
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted()) return -1;
  // Waits in slices of 50 ms so that windows repaint in between. waitForFinished also returns
  // false for a process whose end processEvents has already handled; the check of the state is
  // what ends the loop then.
  while (!process.waitForFinished(50))
    if (process.state() == QProcess::NotRunning) break;
    else QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

void InstallQtOutsidePrograms() {
  OutsidePrograms& p = DrawOutsidePrograms();
  p.runAndWait = RunProgramAndWait;
  p.start = [](const std::string& program, const std::vector<std::string>& arguments) {
    return Programs().Start(ProgramStart{.program = program, .arguments = arguments});
  };
  p.reportPlace = [] {
    const WindowGeometry& g = Geometry("Form4");
    return std::vector<int>{g.Top, g.Left, g.Width, g.Height};
  };
}

void BindProgramList(QListWidget* list, std::function<void()> afterChange) {
  // The list bound last; a list destroyed after another took its place must not cut the new one
  // off from the model.
  static QListWidget* bound = nullptr;
  bound = list;
  list->installEventFilter(new EscapeFilter(list));
  ProgramList().changed = [list] { ShowModel(list); };
  QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                   [list, after = std::move(afterChange)](QListWidgetItem* item) {
                     if (!ProgramList().visible) return;
                     // The row is taken first: a change of the model clears the list, which
                     // deletes item.
                     ProgramListDoubleClick(list->row(item));
                     if (after) after();
                   });
  QObject::connect(list, &QObject::destroyed, [list] {
    if (bound != list) return;
    // Forgets the cover without showing or resizing anything, as the window may be going down with
    // the list.
    Cover() = ListCover{};
    bound = nullptr;
    ProgramList().changed = nullptr;
  });
}

}  // namespace omrex
