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

namespace omrex {

class TextFileWriter;

// The settings file of the working directory.
inline constexpr const char* SettingsFileName = "omrex.ini";
// WorkDir + "/" + omrex.ini.
std::string SettingsFilePath();

// ---------------------------------------------------------------- reading and writing lines
// One line of a settings file being read: the key is its first token (ended by a blank,
// tab, "(", ")", ",", "-", "/", "[", "]" or "|").
class SettingsLine {
 public:
  explicit SettingsLine(std::string_view text);
  const std::string& Key() const { return key_; }
  std::string_view Text() const { return text_; }
  // The next field after the key (NextFieldNum: a word, or a text quoted by its first
  // character when that is not a letter, digit or "-").
  std::string Field() const;
  // The fields after the key, in order (colour tables).
  std::vector<std::string> Fields() const;
  // The rest of the line after the key and one separator character (directories, paths,
  // font names, recent files: values that may hold blanks).
  std::string Rest() const;
  // The field as an integer; false when it is not one.
  bool Int(int32_t& value) const;
  // The field as a real; false when it is not one.
  bool Real(double& value) const;

 private:
  std::string_view text_;
  std::string key_;
  size_t pos_ = 1;  // 1-based position of the delimiter that ended the key
};

// The lines of the file, for a reader that takes more than one line (Form1.EP records).
class SettingsInput {
 public:
  explicit SettingsInput(const std::vector<std::string>& lines) : lines_(lines) {}
  // The next line; false at the end of the file.
  bool Next(std::string& line);
  bool AtEnd() const { return next_ >= lines_.size(); }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

// Writes the lines of a settings file.
class SettingsOutput {
 public:
  explicit SettingsOutput(TextFileWriter& out) : out_(out) {}
  void Line(std::string_view text);
  // key, a blank and the value. A value holding a line break is not written (it could
  // not be read back as one line).
  void Value(std::string_view key, std::string_view value);
  void Int(std::string_view key, int64_t value);
  // The key alone (a flag in the state its marker names).
  void Flag(std::string_view key);

 private:
  TextFileWriter& out_;
};

// ---------------------------------------------------------------- the registry
// One key of a block: how it is written (any number of lines, or none), how a line with
// this key is applied, and what the window's reader resets before the lines (flags: the
// state other than the one the key names). The key may be empty for entries that are only
// written (their lines are read under other keys).
struct SettingsKey {
  std::string key;
  std::function<void(SettingsOutput&)> write;
  std::function<void(const SettingsLine&, SettingsInput&)> read;
  std::function<void()> reset;
};

// A run of keys written together, and the reader (window) that applies them.
struct SettingsBlock {
  int position = 0;     // place in the file (the list in this header's comment)
  std::string reader;   // the window whose reader applies the keys ("Form1", "Form9", ...)
  std::vector<SettingsKey> keys;
};

// A window's reader: its reset before the lines and its finishing step after them.
// Reading orders: 1 main window (Form1), 2 Options window (Form9), 3 Draw window (Form8),
// 4 export defaults (Form10), 5 Report window (Form4), 6 and 7 the blockmodeling windows.
struct SettingsReader {
  std::string window;
  int order = 0;                  // order of reading when a file is loaded on request
  std::function<void()> reset;
  std::function<void()> finish;
};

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
// step. False when the file cannot be opened (nothing is reset then).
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

// ---------------------------------------------------------------- pieces of the main window
// "ASCII: " or "UTF8: " and slot t (1..4) of the delimiter names in the Hint of
// Delimiter1, 10 characters with their trailing blanks.
std::string DelimiterCaption(std::string_view prefix, int32_t t);

}  // namespace omrex
