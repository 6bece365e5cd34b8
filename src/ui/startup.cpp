/*
 * Takes the program from an empty state to one ready for work, then replays the start-up log and
 * opens the files of the command line. InitializeProgram comes first: it resets the globals,
 * settles WorkDir, and only then creates the session files and reads the settings, which belong to
 * that directory. ShowProgram relies on the same WorkDir to find the log. Both run their work
 * inside InEntryFrame and report failure through their results.
 */
#include "ui/startup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <set>
#include <stdexcept>

#include "macro/macro_run.h"
#include "model/session/selectors.h"
#include "model/session/dialogs.h"
#include "model/session/run_outcome.h"
#include "model/session/frontend.h"
#include "model/core/intervals.h"
#include "model/session/options.h"
#include "model/core/random.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/session/sessionlog.h"
#include "model/text/textfile.h"
#include "ui/macro_wiring.h"
#include "ui/open_files.h"
#include "ui/settings.h"
#include "model/session/shell.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace omrex {
namespace fs = std::filesystem;
namespace {

// A key for the set of directories already followed.
std::string DirectoryKey(const std::string& dir) {
  // Resolves links and dots, so that two spellings of one directory give one key; a path whose
  // last parts do not exist is accepted too. On an error the path is tidied as text only, so
  // /a/../b becomes /b.
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(fs::path(dir), ec);
  return ec ? fs::path(dir).lexically_normal().string() : canonical.string();
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  return fs::path("/").string();
}

void SetCurrentDirectory(const std::string& dir, bool enabled) {
  if (!enabled) return;
  std::error_code ec;
  // With ec a failed change does not throw; it is ignored and WorkDir keeps its value.
  fs::current_path(dir, ec);
}

}  // namespace

bool ReadRedirection(const std::string& directory, std::string& target) {
  TextFileReader in;
  std::string line;
  try {
    if (!in.open((fs::path(directory) / RedirectionFileName).string()) || !in.getLine(line))
      return false;
  } catch (const TextFileReadError& e) {
    return WarnAndFail(e.what());
  }
  in.close();
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  // The blanks went first, so "/data/ " ends as "/data". The size test keeps "/" itself, which
  // would otherwise become empty and be refused below.
  if (!line.empty() && (line.back() == '/' || line.back() == '\\') && line.size() > 1)
    line.pop_back();
  // An empty name joined to directory would give directory itself, which exists, and the
  // redirection would seem to succeed.
  if (line.empty()) return false;
  fs::path named(line);
  if (named.is_relative()) named = fs::path(directory) / named;
  std::error_code ec;
  if (!fs::is_directory(named, ec)) return false;
  // Set only here, so on every false return the caller's target is unchanged.
  target = named.string();
  return true;
}

bool ChooseWorkingDirectory(const std::string& startDirectory, const WriteTest& writeProtected) {
  const WriteTest isProtected =
      writeProtected ? writeProtected : WriteTest(IsDirectoryWriteProtected);
  WorkDir = startDirectory;
  // The start directory counts as followed. If protected A names B and protected B names A, the
  // loop reads A from B, finds it in the set and asks the user instead of circling.
  std::set<std::string> followed{DirectoryKey(WorkDir)};
  std::string target;
  // This first redirection is taken even when startDirectory is writable; those in the loop are
  // read only while WorkDir is protected.
  if (ReadRedirection(WorkDir, target)) {
    WorkDir = target;
    followed.insert(DirectoryKey(WorkDir));
  }
  bool asked = false;
  while (isProtected(WorkDir)) {
    if (ReadRedirection(WorkDir, target) && followed.insert(DirectoryKey(target)).second) {
      WorkDir = target;
      continue;
    }
    if (!asked) {
      ShowMessage(
          "Disk is write protected. Select another directory for writing logs, reports and ini "
          "file.");
      // Home only gives the dialog its starting point; it is not tested for writing unless the
      // user chooses it.
      WorkDir = HomeDirectory();
      asked = true;
    }
    const std::string chosen =
        Shell().chooseDirectory ? Shell().chooseDirectory(WorkDir) : std::string();
    // An absent chooser counts as Cancel, so a run without one ends here instead of looping.
    if (chosen.empty()) return false;
    WorkDir = chosen;
    followed.insert(DirectoryKey(WorkDir));
  }
  return true;
}

namespace {

bool Initialize(const std::string& startDirectory, const StartupOptions& options) {
  ResetGlobals();
  ResetShellState();
  InstallShellHooks();
  InstallMacroWiring();
  if (options.seedRandom) Randomize();

  if (!ChooseWorkingDirectory(startDirectory, options.writeProtected)) return false;
  SetCurrentDirectory(WorkDir, options.changeCurrentDirectory);

  InitShapeSymbols();
  StartNewSessionLog(SessionLogFileName);
  CreateSessionReportFile();
  NetDir = ExportDir = MacroDir = ModelDir = WorkDir;
  Options().InitColours();
  Options().SetDefaultColours();
  ShowFurtherSelectors();

  MainCaption() = "Omrex32";
  const std::string ini = SettingsFilePath();
  // The main window reads its keys now, the other windows theirs as they are created;
  // here they all exist already. A file whose read fails is shown, and the program starts
  // with the start values: none of its lines is applied, and the closing leaves it as it is.
  try {
    // Read after the default colours and directories are set, so that these do not overwrite what
    // the file supplies.
    ReadAllSettings(ini);
  } catch (const TextFileReadError& e) {
    ShowWarning(e.what());
    SettingsFileUnread() = true;
  }
  MainCaption() += " " + VersionLabel + "*";
  if (Shell().reportMemoryStatus) Shell().reportMemoryStatus();
  return true;
}

}  // namespace

StartResult InitializeProgram(const std::string& startDirectory, const StartupOptions& options) {
  bool chosen = false;
  // The two false results differ: the frame's own means that Initialize was cut short, while
  // chosen is false after a normal return only when no working directory was settled.
  if (!InEntryFrame([&] { chosen = Initialize(startDirectory, options); })) return StartResult::Failed;
  return chosen ? StartResult::Started : StartResult::Cancelled;
}

bool ShowProgram(const std::vector<std::string>& arguments, const std::string& startDirectory) {
  bool ok = true;
  const std::string log = (fs::path(WorkDir) / StartupLogFileName).string();
  std::error_code ec;
  if (fs::is_regular_file(log, ec)) {
    bool replayed = false;
    // replayed stays false when the frame cuts the replay short, and a log that is absent leaves
    // ok true.
    ok = InEntryFrame([&] { replayed = PlayMacroFile(log, false); }) && replayed;
    // Cleared after a failed replay as well, so that the files below are not opened with the flags
    // still set.
    PlayingMacro = false;
    DrawWindowOff = false;
    if (!ok) CountFileNotRead();
  }
  for (const std::string& argument : arguments) {
    fs::path name(argument);
    // Initialize may have changed the current directory to WorkDir, so a relative name is joined
    // to startDirectory explicitly.
    if (name.is_relative()) name = fs::path(startDirectory) / name;
    if (OpenFileAtEntry(name.lexically_normal().string())) continue;
    ok = false;
    CountFileNotRead();
  }
  return ok;
}

int InProgramFrame(int (*body)(int argc, char** argv), int argc, char** argv) noexcept {
  // Set before the try, so the two memory handlers can stay empty. They must precede the one for
  // std::exception, their base class, which would otherwise catch both.
  const char* text = "Not enough memory.";
  try {
    return body(argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a size beyond what a container can hold
  } catch (const std::exception& e) {
    text = e.what();
  }
  // Standard error is unbuffered: the line is written as it stands.
  std::fputs(text, stderr);
  std::fputs("\n", stderr);
  return 1;
}

}  // namespace omrex
