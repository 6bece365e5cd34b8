// The desktop's side of the Tools: programs started with QProcess (an argument list, never
// a shell) and documents opened with the desktop's default handler (QDesktopServices); and
// the main window's list box bound to the list of user programs.
#pragma once

#include <functional>

#include "ui/tools_runner.h"

class QListWidget;

namespace omrex {

class QtProgramRunner : public ProgramRunner {
 public:
  // Starts the program detached, in its working directory, with the variables added to
  // the environment of this process; false when it could not be started.
  bool Start(const ProgramStart& start) override;
  // QDesktopServices::openUrl of the file; false when no handler took it.
  bool OpenDocument(const std::string& path) override;
};

// Installs one QtProgramRunner as the program's runner (for the rest of the run).
void InstallQtProgramRunner();

// Shows ProgramList() in list (its lines, its hint as the tool tip) whenever the model
// changes; a double click on a line and the Escape key go to the model. afterChange runs
// after a double click (the menu shows the slots again).
void BindProgramList(QListWidget* list, std::function<void()> afterChange);

}  // namespace omrex
