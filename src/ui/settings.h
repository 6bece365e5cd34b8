// The settings file omrex.ini (and any *.ini of File > Ini File): the only state the
// program keeps between runs.
//
// A line is a key, one blank and a value, or a flag: a key alone whose presence names the
// state that differs from the start. The file is written in one fixed order of blocks;
// each window reads the keys it owns with its own reader, which first puts its state back
// to the start values, then applies every line whose key it knows (a key met twice takes
// its last value; unknown keys are ignored) and ends with a finishing step.
//
// Blocks and readers live in a registry. This file registers the main window's blocks
// (directories, geometry, delimited files, options and remembered values, colour tables,
// recent files), the Options window's and the Report window's; the windows of other
// subsystems (Draw window, export defaults, blockmodeling) add theirs with
// RegisterSettingsBlock and RegisterSettingsReader at their position numbers, so that the
// written order stays the one of the key list below.
//
// Positions of the blocks (the written order):
//   1 directories and filters (Form1)       9 Draw window, second block
//   2 main window geometry (Form1)         10 export defaults window
//   3 delimited files (Form1)              11 Report window geometry (Form4)
//   4 blockmodeling windows                12 Draw window, third block
//   5 main window options (Form1)          13 Options window geometry (Form9)
//   6 Options window (Form9)               14 colour tables and symbols (Form1)
//   7 Draw window, first block             15 blockmodeling values
//   8 export defaults window, Form10.Left  16 recent files (Form1)
//
// Values read are checked: a number that does not read, or lies outside what its control
// can hold, leaves the start value (or is raised to the least value the key allows), so a
// damaged file never leaves the program in a state it cannot have.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings_lines.h"

namespace omrex {

// The settings file of the working directory.
inline constexpr const char* SettingsFileName = "omrex.ini";
// WorkDir + "/" + omrex.ini.
std::string SettingsFilePath();

// ---------------------------------------------------------------- the registry
// Adds a block; blocks of one position are written in the order they were added.
void RegisterSettingsBlock(SettingsBlock block);
// Adds (or replaces) the reader of a window.
void RegisterSettingsReader(SettingsReader reader);
// The window names of the registered readers in reading order.
std::vector<std::string> SettingsReaders();

// ---------------------------------------------------------------- the file
// Writes every registered block in order into fileName (UTF-8 without byte-order mark,
// through a temporary file renamed at the end, so a failure keeps the old file). With
// report, framed as the report block "Saving INI File". A failure shows "It is not
// possible to write to file " + name and gives false.
bool WriteSettingsFile(const std::string& fileName, bool withReport);

// Reads the file with the reader of one window: its reset, every line, its finishing
// step. False when the file cannot be opened (nothing is reset then). The readers below
// read the whole file before a line is applied: a read that fails throws
// TextFileReadError with nothing changed.
bool ReadWindowSettings(const std::string& window, const std::string& fileName);
// The main window's reader (ReadMainSettings) and the Options window's (LoadOptionsFromIni).
bool ReadMainSettings(const std::string& fileName);
bool LoadOptionsFromIni(const std::string& fileName);
// Reads the file with every registered reader in reading order (main window, Options
// window, Draw window, export defaults, Report window, ...). False when it cannot be opened.
bool ReadAllSettings(const std::string& fileName);

// File > Ini File > Load, the recent-files list and the macro keyword LOADINI: the report
// block "Loading INI File" (with report), the Options window closed, every reader, the
// line LOADINI "file" in the session log (with report) and the file on the recent-files
// list (with report). Without report, as LOADINI does, no report block and no recent
// entry. A file that cannot be opened shows "Cannot open file " + name and gives false.
bool LoadIniFile(const std::string& fileName, bool withReport = true);

// File > Ini File > Save and the macro keyword SAVEINI: writes with report and appends
// SAVEINI "file" to the session log.
bool SaveIniFile(const std::string& fileName);

// Puts the state of every registered reader back to its start values (their resets).
void ResetAllSettings();

}  // namespace omrex
