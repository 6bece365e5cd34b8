// Program entry: omrex [FILE...]. With a display the windows open and the files named on
// the command line are opened by their extension. Without one the program runs on Qt's
// offscreen platform as a batch program: no window, no question waits for an answer (an
// input dialog takes the values it shows, as Enter would, so a recorded macro replays with
// its recorded values; a yes/no question is answered No and a file chooser cancelled; a
// long run does all its work without asking whether to go on; warnings, messages and the
// progress of long runs go to standard error), and once the files are opened or replayed
// it ends by itself with exit code 0 when all of them succeeded and wrote every file they
// were asked to write, pictures included, and the settings file was written at the end
// (RunOutcome, run_outcome.h), and 1 otherwise; an EXIT line ends it with the same code. Qt's
// notices about the environment are kept off standard error (qt_messages.h).
#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/session/dialogs.h"
#include "model/session/run_outcome.h"
#include "model/session/frontend.h"
#include "model/core/constants.h"
#include "qt/canvas_bands.h"
#include "qt/main_window.h"
#include "qt/program.h"
#include "qt/program_runner.h"
#include "qt/qpainter_canvas.h"
#include "qt/qt_messages.h"
#include "ui/macro_wiring.h"
#include "ui/program_services.h"
#include "ui/program_exit.h"
#include "ui/startup.h"

namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// EXIT in a replayed file ends the program at once, without the exit question and without
// writing the settings file.
[[noreturn]] void ExitAtOnce() {
  std::fflush(nullptr);
  std::_Exit(0);
}

// The same in a batch run, with the run's outcome so far: 1 when a file it was asked to
// read or write was not.
[[noreturn]] void ExitBatchAtOnce() {
  std::fflush(nullptr);
  std::_Exit(omrex::TheRunOutcome().ExitCode());
}

int RunBatch(const std::vector<std::string>& files, const std::string& startDirectory) {
  omrex::HeadlessFrontend frontend;
  frontend.SetBatchMode(true);
  // Pictures of drawings are painted with Qt's fonts.
  omrex::QtCanvasFactory canvases;
  // However the run ends, nothing keeps pointing at the two once they are gone.
  struct Installed {
    Installed(omrex::Frontend* f, omrex::CanvasFactory* c) {
      omrex::InstallCanvasFactory(c);
      omrex::InstallFrontend(f);
    }
    ~Installed() {
      omrex::InstallCanvasFactory(nullptr);
      omrex::InstallFrontend(nullptr);
    }
  } const installed(&frontend, &canvases);
  omrex::InstallProgramServices();
  omrex::InstallMacroExit(ExitBatchAtOnce);
  // The VOS mapping program computes a layout that a replayed VOS2D or VOS3D line needs, so
  // it runs here as in the windows; programs that only show something (VOSviewer, the
  // Tools' programs and documents) start through the built-in runner, which starts none.
  omrex::InstallQtOutsidePrograms();
  if (omrex::InitializeProgram(startDirectory) != omrex::StartResult::Started) return 1;
  // Every file opened or replayed, every file they were asked to write written, and the
  // settings file written at the end: each that was not counts in the run's outcome.
  omrex::ShowProgram(files, startDirectory);
  omrex::CloseProgram();
  return omrex::TheRunOutcome().ExitCode();
}

// The program from the start of main to its end.
int RunProgram(int argc, char** argv) {
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--version") == 0) {
      std::printf("Omrex %s (%s)\n", OMREX_VERSION, omrex::VersionDate.c_str());
      return 0;
    }
  }
  if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  omrex::InstallQtMessageFilter();
  QApplication app(argc, argv);
  omrex::EndHelpersWithApplication();
  QApplication::setQuitOnLastWindowClosed(false);

  // The names as the system gave them, byte for byte (QApplication has taken its own
  // options out of argv): decoded to text and back, a name that is not UTF-8 would name
  // another file. Such a name is refused where it is opened (FileNameRefusal).
  std::vector<std::string> files(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::error_code ec;
  const std::string startDirectory = std::filesystem::current_path(ec).string();

  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return RunBatch(files, startDirectory);

  omrex::QtProgram program;
  switch (program.Start(startDirectory)) {
    case omrex::StartResult::Started: break;
    case omrex::StartResult::Cancelled: return 0;
    case omrex::StartResult::Failed: return 1;
  }
  omrex::InstallMacroExit(ExitAtOnce);
  // Memory that ran out while the settings were written ends the program with 1, as the
  // batch program ends.
  program.Main()->onClosed = [](omrex::CloseResult closed) {
    QCoreApplication::exit(closed == omrex::CloseResult::Failed ? 1 : 0);
  };
  program.Show(files, startDirectory);
  return app.exec();
}

}  // namespace

// Memory that runs out anywhere in the program, its services and menus installed, the
// windows made or the event loop running, ends it with "Not enough memory." and 1.
int main(int argc, char** argv) { return omrex::InProgramFrame(RunProgram, argc, argv); }
