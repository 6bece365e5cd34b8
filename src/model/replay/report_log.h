// The report and settings lines of the session log, written by the Report window's File
// menu, the File menu's settings items and a replayed macro alike: SAVEREPORT "file" (the
// report saved to a file), EMPTYREPORT (the report emptied), LOADINI "file" and SAVEINI
// "file" (a settings file loaded or saved). They begin with their keyword, not with an
// object letter, so the macro loop carries them out itself; their grammar is written once
// here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// The line from its n-th character on (1-based), as the macro loop reads the file name of
// SAVEREPORT, LOADINI and SAVEINI: a name holding a double quote anywhere loses its first
// and last characters.
std::string FixedPositionFileName(const std::string& line, size_t n);

// SAVEREPORT "file".
struct SaveReportLog {
  static constexpr std::string_view kKeyword = "SAVEREPORT";
  std::string file;

  // Written out: the line begins with its keyword, not an object's letter and number.
  std::string Format() const;
  // Reads the name at its fixed position (FixedPositionFileName), so that an unquoted name
  // is read as well.
  static bool Parse(const std::string& line, SaveReportLog& out);
  static std::vector<SaveReportLog> Samples();
  bool operator==(const SaveReportLog&) const = default;
};

// EMPTYREPORT.
struct EmptyReportLog {
  static constexpr std::string_view kKeyword = "EMPTYREPORT";

  // Written out: the line is its keyword alone.
  std::string Format() const { return std::string(kKeyword); }
  static bool Parse(const std::string&, EmptyReportLog&) { return true; }
  static std::vector<EmptyReportLog> Samples() { return {{}}; }
  bool operator==(const EmptyReportLog&) const = default;
};

// LOADINI "file" or SAVEINI "file".
struct SettingsFileLog {
  static constexpr std::string_view kLoadKeyword = "LOADINI";
  static constexpr std::string_view kSaveKeyword = "SAVEINI";
  bool save = false;
  std::string file;

  // Written out as SaveReportLog.
  std::string Format() const;
  // Reads the name at its fixed position, as SaveReportLog does.
  static bool Parse(const std::string& line, SettingsFileLog& out);
  static std::vector<SettingsFileLog> Samples();
  bool operator==(const SettingsFileLog&) const = default;
};

}  // namespace omrex
