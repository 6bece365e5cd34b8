// The one way up: calls from the object model, the workers and macro replay to the program
// shell and its windows. The shell installs its entries at start-up (InstallProgramServices,
// InstallShellHooks, the Qt windows); until then each entry is empty and its caller does
// what the entry's comment says. Tests set entries directly; ResetShell empties them all.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <functional>
#include <string>

namespace omrex {

struct ShellInterface {
  // ---------------------------------------------------------------- files and windows
  // A file was read or written successfully: put it on the recent-files list. Empty:
  // nothing is remembered.
  std::function<void(const std::string& path)> updateRecentFiles;
  // The current vector's label after an edit of a scalar in the vector window. Empty:
  // the label stays.
  std::function<void(const std::string& text)> setVectorLabel;
  // Refills every selector and keeps the current objects. Empty: RefreshAllSelectors.
  std::function<void()> refreshObjectSelectors;
  // The memory report (ReportMemoryStatus, which logs "MEMORYSTATUS"); the first call
  // takes the baseline. Empty: no report.
  std::function<void()> reportMemoryStatus;
  // Asks for a directory, starting in the given one, creation of a new directory allowed;
  // an empty result means Cancel. Empty: Cancel.
  std::function<std::string(const std::string& startDirectory)> chooseDirectory;
  // Shows one panel of the Options window (by its component name) with the window caption.
  std::function<void(const std::string& panel, const std::string& caption)> showOptionsPanel;
  // Shows the 1-mode or 2-mode blockmodeling window (after its set-up) and hides the other.
  std::function<void(bool twoMode)> showBlockmodelWindow;
  // Sets the Options window's caption ("Repetition: 7", "Options"). Empty: nothing shown.
  std::function<void(const std::string& caption)> setOptionsCaption;
  // Closes the Options window (before a settings file is loaded).
  std::function<void()> closeOptionsWindow;
  // Asks the main window to close (File > Exit); its closing handlers then ask and write
  // the settings (MayCloseProgram, CloseProgram). Empty: Exit1Click runs both.
  std::function<void()> closeMainWindow;
  // Shows the About window modally (Info > About). Empty: nothing is shown.
  std::function<void()> showAboutWindow;
  // Loads a signed block model file (LoadSignedModel). Empty: the file is refused.
  std::function<bool(const std::string& fileName)> loadSignedModel;

  // ---------------------------------------------------------------- macro replay
  // The network open dialog of the menu (a network line whose file field is "?").
  // Empty: the Frontend's open-file chooser in NetDir, and the file read.
  std::function<bool()> openNetworkDialog;
  // Reads a project file (RDOMX), which logs its own line. Empty: the line fails.
  std::function<bool(const std::string& fileName)> readProjectFile;
  // The project open dialog and read (RDOMX "?"). Empty: the line fails.
  std::function<bool()> chooseAndReadProjectFile;
  // Writes a project file (WROMX), which logs its own line. Empty: the line fails.
  std::function<bool(const std::string& fileName)> writeProjectFile;
  // LOADINI: reads the settings file with every window's reader, without a report block
  // and without a log line (the replay logs the line). The paths of outside programs (R,
  // SPSS, the spreadsheet, user programs) keep what the user set. Empty: nothing is
  // loaded; the line is still logged.
  std::function<bool(const std::string& fileName)> loadSettingsFile;
  // SAVEINI: writes every setting to the file as File > Ini File > Save does, without a log
  // line (the replay logs the line). Empty: nothing is written.
  std::function<bool(const std::string& fileName)> saveSettingsFile;
  // SCALARS: Repeat Last Command in its storing mode (it logs "SCALARS" itself, or warns).
  std::function<void()> storeReportedScalars;
  // EXCEL: opens the file with the spreadsheet program located in the settings, or with
  // the desktop's default handler; the program named in the line is never started. Logs
  // the EXCEL line itself on success.
  std::function<bool(const std::string& fileName)> openInSpreadsheet;
  // GIVENZ: checks (true) or clears the Draw window's option Givenz1.
  std::function<void(bool on)> setGivenZ;
  // EXIT: ends the program at once with exit code 0, without the exit question and
  // without writing the settings file. Empty: the run stops after the line and
  // MacroExitRequested() turns true, so a batch caller can end.
  std::function<void()> exitProgram;
};

// The installed entries.
ShellInterface& Shell();
// Empties every entry.
void ResetShell();

// Puts a file on the recent-files list (through the installed entry).
void UpdateRecentFiles(const std::string& path);

}  // namespace omrex
