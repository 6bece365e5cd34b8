#include "qt/program_runner.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <functional>

#include "qt/qt_text.h"
#include "ui/tools_programs.h"

namespace omrex {
namespace {

// Escape in the list box hides the list.
class EscapeFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        ProgramList().visible) {
      HideProgramList();
      return true;
    }
    return QObject::eventFilter(watched, e);
  }
};

void ShowModel(QListWidget* list) {
  const ProgramListModel& model = ProgramList();
  list->clear();
  if (!model.visible) {
    list->setToolTip(QString());
    return;
  }
  for (const std::string& line : model.lines) list->addItem(Qs(line));
  list->setToolTip(Qs(model.hint));
  list->setCurrentRow(0);
  list->setFocus();
}

}  // namespace

bool QtProgramRunner::Start(const ProgramStart& start) {
  QProcess process;
  process.setProgram(Qs(start.program));
  process.setArguments(QsList(start.arguments));
  if (!start.workingDirectory.empty()) process.setWorkingDirectory(Qs(start.workingDirectory));
  if (!start.environment.empty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : start.environment) environment.insert(Qs(name), Qs(value));
    process.setProcessEnvironment(environment);
  }
  return process.startDetached();
}

bool QtProgramRunner::OpenDocument(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Qs(path)).absoluteFilePath()));
}

void InstallQtProgramRunner() {
  static QtProgramRunner runner;
  InstallProgramRunner(&runner);
}

void BindProgramList(QListWidget* list, std::function<void()> afterChange) {
  static QListWidget* bound = nullptr;
  bound = list;
  list->installEventFilter(new EscapeFilter(list));
  ProgramList().changed = [list] { ShowModel(list); };
  QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                   [list, after = std::move(afterChange)](QListWidgetItem* item) {
                     if (!ProgramList().visible) return;
                     ProgramListDoubleClick(list->row(item));
                     if (after) after();
                   });
  QObject::connect(list, &QObject::destroyed, [list] {
    if (bound != list) return;
    bound = nullptr;
    ProgramList().changed = nullptr;
  });
}

}  // namespace omrex
