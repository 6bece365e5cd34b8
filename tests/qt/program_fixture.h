// Fixture of the tests that run the windowed program in the test process: a QtProgram
// started in the test's scratch directory (no change of the process's directory), torn
// down with the services it installed.
#pragma once

#include <QAction>
#include <QFileDialog>

#include <memory>
#include <string>
#include <vector>

#include "model/session/shell.h"
#include "qt/main_window.h"
#include "qt/menu_builder.h"
#include "qt/program.h"
#include "qt_support.h"
#include "support/fixture.h"
#include "ui/options_window_handlers.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"
#include "ui/startup.h"

namespace omrex::test {

class ProgramTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ASSERT_TRUE(Start());
  }
  void TearDown() override {
    Stop();
    Shell() = ShellInterface{};
    Shell() = ShellInterface{};
    AppearanceDialogs() = AppearanceDialogSet{};
    ResetShellState();
    OmrexTest::TearDown();
  }

  static StartupOptions Quiet() {
    StartupOptions o;
    o.changeCurrentDirectory = false;
    o.seedRandom = false;
    return o;
  }
  // A new program in the scratch directory (as a new run of the program would be).
  bool Start() {
    program = std::make_unique<QtProgram>();
    return program->Start(dir_.string(), Quiet()) == StartResult::Started;
  }
  void Stop() { program.reset(); }

  MainWindow& Main() { return *program->Main(); }
  QAction* Action(const std::string& name) {
    return Main().findChild<QAction*>(QString::fromStdString(name));
  }

  // A dialog action choosing file in the file dialog.
  static DialogDriver::Action ChooseFile(const std::string& file) {
    return [file](QWidget* dialog) {
      auto* d = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(d, nullptr) << "expected a file dialog";
      d->selectFile(QString::fromStdString(file));
      QMetaObject::invokeMethod(d, "accept");
    };
  }

  std::unique_ptr<QtProgram> program;
};

}  // namespace omrex::test
