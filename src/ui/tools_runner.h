// Starting outside programs and opening documents: the one way the Tools reach the desktop.
// The windowed program installs a runner that starts programs with an argument list (never
// through a shell) and opens documents with the desktop's default handler; without one
// (the batch program) the built-in runner starts and opens nothing; tests install a
// RecordingProgramRunner.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omrex {

// One program to start: its file, its arguments as they reach it (one entry each, quotes
// and blanks kept), its working directory (empty: the program's own) and the variables
// added to the environment it inherits.
struct ProgramStart {
  std::string program;
  std::vector<std::string> arguments;
  std::string workingDirectory;
  std::vector<std::pair<std::string, std::string>> environment;

  bool operator==(const ProgramStart&) const = default;
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Starts the program and does not wait for it; true when it started.
  virtual bool Start(const ProgramStart& start) = 0;
  // Opens a file with the desktop's default handler for its kind; true when one took it.
  virtual bool OpenDocument(const std::string& path) = 0;
};

// Records the calls and answers them with fixed results.
class RecordingProgramRunner : public ProgramRunner {
 public:
  explicit RecordingProgramRunner(bool startResult = true, bool openResult = true)
      : startResult(startResult), openResult(openResult) {}
  bool Start(const ProgramStart& start) override {
    started.push_back(start);
    return startResult;
  }
  bool OpenDocument(const std::string& path) override {
    opened.push_back(path);
    return openResult;
  }

  bool startResult;
  bool openResult;
  std::vector<ProgramStart> started;
  std::vector<std::string> opened;
};

// Whether a program is a console program, to be started in a terminal window: the file
// name without folder, ".exe" and case is one of R, Rterm and pspp. Every other program
// (RStudio, RKWard, Rgui, psppire, a spreadsheet, a browser) opens its own windows and
// starts directly.
bool IsConsoleProgram(std::string_view path);

// The start of a console program inside a terminal: terminal -e program arguments..., the
// added variables set by "env NAME=value" in front of the program (a terminal that hands
// its window to a server does not pass its own environment on), in the same folder.
ProgramStart InTerminal(const ProgramStart& start, const std::string& terminal);

// The start of a located SPSS with a syntax file: the graphical psppire beside a located
// pspp when it is there; pspp itself (a console program, in a terminal) with "-" after the
// file, so that the session stays open with the data for the user once the syntax has run;
// any other program with the file as its one argument.
ProgramStart SpssStart(const std::string& path, const std::string& syntaxFile);

// The installed runner: the built-in one, whose every start and open fails, until another
// is installed.
ProgramRunner& Programs();
// nullptr puts the built-in runner back.
void InstallProgramRunner(ProgramRunner* runner);

}  // namespace omrex
