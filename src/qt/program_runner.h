// The desktop's side of the Tools: programs started with QProcess (an argument list, never
// a shell) and documents opened with the desktop's default handler (QDesktopServices); and
// the main window's list box bound to the list of user programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/tools_runner.h"

class QListWidget;

namespace omrex {

// The desktop's terminal: $TERMINAL when set, else x-terminal-emulator on the PATH; empty
// when there is none.
std::string TerminalProgram();

class QtProgramRunner : public ProgramRunner {
 public:
  // How long a start waits for a program that fails at once.
  static constexpr int kEarlyExitMs = 400;
  // Starts the program in its working directory, with the variables added to the
  // environment of this process; a console program (IsConsoleProgram) starts in the
  // desktop's terminal. False when it could not be started, when it ended at once with an
  // error, or when a console program finds no terminal. A program still running is left
  // to run on, also after this program ends.
  bool Start(const ProgramStart& start) override;
  // QDesktopServices::openUrl of the file; false when no handler took it.
  bool OpenDocument(const std::string& path) override;
};

// Installs one QtProgramRunner as the program's runner (for the rest of the run).
void InstallQtProgramRunner();

// The way the Draw window's outside programs start: a program run and waited for (its
// windows and ours repaint meanwhile, no input reaches ours) gives its exit code, -1 when
// it could not start and 1 when it crashed; VOSviewer starts as the Tools' programs do; the
// Report window's place comes from its geometry.
int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments);
void InstallQtOutsidePrograms();

// Shows ProgramList() in list (its lines, its hint as the tool tip) whenever the model
// changes, the list then filling its window's client area with the parameters in sight; a double click on a line and the Escape key go to the model. afterChange runs
// after a double click (the menu shows the slots again).
void BindProgramList(QListWidget* list, std::function<void()> afterChange);

}  // namespace omrex
