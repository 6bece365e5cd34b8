/*
 * Writes and reads the log lines that carry a file name, taking the name from a fixed column and
 * not from a token, so that names with spaces survive.
 */
#include "model/replay/report_log.h"

namespace omrex {

std::string FixedPositionFileName(const std::string& line, size_t n) {
  std::string name = line.size() >= n ? line.substr(n - 1) : std::string();
  if (name.find('"') != std::string::npos)
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
  return name;
}

std::string SaveReportLog::Format() const {
  return std::string(kKeyword) + " \"" + file + "\"";
}

bool SaveReportLog::Parse(const std::string& line, SaveReportLog& out) {
  // The keyword has 10 characters and a space follows, so the name starts at character 12, its
  // opening quote.
  out.file = FixedPositionFileName(line, kKeyword.size() + 2);
  return true;
}

std::vector<SaveReportLog> SaveReportLog::Samples() {
  return {{"report.rep"}, {"/home/user/two words/Report 1.rep"}, {""}};
}

std::string SettingsFileLog::Format() const {
  return std::string(save ? kSaveKeyword : kLoadKeyword) + " \"" + file + "\"";
}

bool SettingsFileLog::Parse(const std::string& line, SettingsFileLog& out) {
  // Any line that does not begin with SAVEINI is read as LOADINI; Parse itself refuses nothing.
  out.save = line.starts_with(kSaveKeyword);
  out.file = FixedPositionFileName(line, (out.save ? kSaveKeyword : kLoadKeyword).size() + 2);
  return true;
}

std::vector<SettingsFileLog> SettingsFileLog::Samples() {
  return {{false, "omrex.ini"}, {true, "/home/user/two words/my settings.ini"}};
}

}  // namespace omrex
