// Calls from macro replay up to the program shell, installed by the upper layer at
// start-up. A hook that is not installed makes its keyword do what its comment says.
#pragma once

#include <functional>
#include <string>

namespace omrex {

struct MacroHookSet {
  // The network open dialog of the menu (a network line whose file field is "?").
  // Not installed: the Frontend's open-file chooser in NetDir, and the file read.
  std::function<bool()> openNetworkDialog;
  // Reads a project file (RDOMX), which logs its own line. Not installed: the line fails.
  std::function<bool(const std::string& fileName)> readProjectFile;
  // The project open dialog and read (RDOMX "?"). Not installed: the line fails.
  std::function<bool()> chooseAndReadProjectFile;
  // Writes a project file (WROMX), which logs its own line. Not installed: the line fails.
  std::function<bool(const std::string& fileName)> writeProjectFile;
  // LOADINI: reads the settings file with every window's reader, without a report block
  // and without a log line (the replay logs the line). The paths of outside programs (R,
  // SPSS, the spreadsheet, user programs) keep what the user set. Not installed: nothing
  // is loaded; the line is still logged.
  std::function<bool(const std::string& fileName)> loadSettingsFile;
  // SAVEINI: writes every setting to the file as File > Ini File > Save does, without a log
  // line (the replay logs the line). Not installed: nothing is written.
  std::function<bool(const std::string& fileName)> saveSettingsFile;
  // SCALARS: Repeat Last Command in its storing mode (it logs "SCALARS" itself, or warns).
  std::function<void()> storeReportedScalars;
  // MEMORYSTATUS: the memory report (it logs "MEMORYSTATUS" itself).
  std::function<void()> reportMemoryStatus;
  // EXCEL: opens the file with the spreadsheet program located in the settings, or with
  // the desktop's default handler; the program named in the line is never started. Logs
  // the EXCEL line itself on success.
  std::function<bool(const std::string& fileName)> openInSpreadsheet;
  // GIVENZ: checks (true) or clears the Draw window's option Givenz1.
  std::function<void(bool on)> setGivenZ;
  // EXIT: ends the program at once with exit code 0, without the exit question and
  // without writing the settings file. Not installed: the run stops after the line and
  // MacroExitRequested() turns true, so a batch caller can end.
  std::function<void()> exitProgram;
  // Refills the main window's selectors keeping the current objects (after PlayMacroFile).
  std::function<void()> refreshObjectSelectors;
};

MacroHookSet& MacroHooks();

}  // namespace omrex
