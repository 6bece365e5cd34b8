// The session log and the session report file of the working directory.
//
// The session log log<N>.log (the first N without a file) receives one line per command
// (WriteSessionLog, report.h). Its header records the object counters and the current
// objects at the moment the log starts, so that a replay can map the recorded object
// numbers onto its own objects. The session report file rep1.rep is emptied at each start.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <string>

namespace omrex {

// The log header: the six BEGIN lines (next object numbers), a PARAM line for each kind
// that has a current object, and an empty line.
std::string LogHeaderText();

// Creates the named file anew (an existing file is emptied) and writes the header.
// A failure shows "It is not possible to write to file " + name and gives false.
bool WriteLogHeader(const std::string& logFileName);

// Names the new session log: the first log<N>.log (N = 1, 2, ...) of the working
// directory that does not exist, created exclusively, so an earlier log is never touched;
// then writes the header. logFileName receives the full name; a header not written whole
// stops the log (it takes no line, SessionLogBegun).
bool StartNewSessionLog(std::string& logFileName);

// Creates the empty session report file rep1.rep in the working directory (an existing one
// is emptied) and sets ReportFileName to its full name.
bool CreateSessionReportFile();

}  // namespace omrex
