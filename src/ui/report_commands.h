// The commands of the Report window and of the text viewer, without any toolkit: the
// windows only forward their menu items and keys here.
#pragma once

#include <string>
#include <vector>

#include "model/session/report.h"

namespace omrex {

// File > Save: the report to the session report file ReportFileName, then the log line
// SAVEREPORT "file". A failed write shows the warning and logs nothing.
bool SaveReport();
// File > Save As: asks a file (extension "rep"); the report to it (UTF-8, with or without
// the byte-order mark as the Options say), then SAVEREPORT "file". Cancel does nothing.
bool SaveReportAs();
// File > Empty Report: empties the report and logs EMPTYREPORT.
void EmptyReport();
// The key "#" typed in the report: closes whatever block is open, which enables the
// windows again (the way out when a command left them disabled).
void ReportHashKey();
// "Stop and Exit Omrex": true when the user confirms stopping at once.
bool ConfirmStopAndExit();

// Save As of a text window: asks a file and writes the lines to it. False on Cancel or a
// failed write.
bool SaveLinesAs(const ReportSource& window, const std::vector<std::string>& lines);

}  // namespace omrex
