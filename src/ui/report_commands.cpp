/*
 * Hands the lines of the report, or of any other text window, to one shared writer, together with
 * a ReportSource that names the window they came from. The two report saves write their session
 * log line only once that writer has succeeded, so a cancelled or failed save leaves no trace in
 * the log.
 */
#include "ui/report_commands.h"

#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/replay/report_log.h"

namespace omrex {

namespace {
ReportSource ReportWindowSource() { return {ReportWindowName, Report().caption}; }
}  // namespace

bool SaveReport() {
  if (!SaveStringsOrToReport(ReportWindowSource(), Report().Lines(), "")) return false;
  WriteSessionLog(SaveReportLog{ReportFileName}.Format());
  return true;
}

bool SaveReportAs() {
  const std::string file = UI().ChooseSaveFile("Save As", "Report (*.rep)|*.rep", WorkDir, "rep");
  if (file.empty()) return false;
  if (!SaveStringsOrToReport(ReportWindowSource(), Report().Lines(), file)) return false;
  WriteSessionLog(SaveReportLog{file}.Format());
  return true;
}

void EmptyReport() {
  Report().Clear();
  WriteSessionLog(EmptyReportLog{}.Format());
}

void ReportHashKey() { EndInfoReport(); }

bool ConfirmStopAndExit() { return AskYesNo("Stop execution and exit Omrex immediately?"); }

// Unlike SaveReportAs this adds no line to the session log, whichever window the lines belong to.
bool SaveLinesAs(const ReportSource& window, const std::vector<std::string>& lines) {
  const std::string file = UI().ChooseSaveFile(
      "Save As", "Text files (*.txt)|*.txt|All files (*.*)|*.*", WorkDir, "txt");
  if (file.empty()) return false;
  return SaveStringsOrToReport(window, lines, file);
}

}  // namespace omrex
