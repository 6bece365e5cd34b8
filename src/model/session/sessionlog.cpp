/*
 * Starts the files a session writes to: the log with its header of object numbers, and an empty
 * report file. Both log routines take their text from LogHeaderText, write and close the file,
 * then tell SessionLogBegun how the close went. The counters and current objects are read at that
 * point, so they must be in place before a log is started.
 */
#include "model/session/sessionlog.h"

#include <cerrno>
#include <filesystem>
#include <limits>

#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/core/program_state.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

std::filesystem::path WorkingDirectory() {
  if (!WorkDir.empty()) return std::filesystem::path(WorkDir);
  std::error_code ec;
  // On failure this gives an empty path, and the file names built on it become relative.
  return std::filesystem::current_path(ec);
}

}  // namespace

std::string LogHeaderText() {
  std::string s;
  auto line = [&s](const char* keyword, int32_t n) {
    s += keyword;
    s += ' ';
    s += IntStr(n);
    s += '\n';
  };
  line("NETBEGIN", NextNetworkNumber);
  line("CLUBEGIN", NextPartitionNumber);
  line("PERBEGIN", NextPermutationNumber);
  line("CLSBEGIN", NextClusterNumber);
  line("HIEBEGIN", NextHierarchyNumber);
  line("VECBEGIN", NextVectorNumber);
  // With 5 as the next network number and a current network numbered 4, the header holds NETBEGIN
  // 5 and NETPARAM 4.
  if (CurrentNetwork) line("NETPARAM", CurrentNetwork->oznaka_tabele);
  if (CurrentPartition) line("CLUPARAM", CurrentPartition->oznaka_tabele);
  if (CurrentPermutation) line("PERPARAM", CurrentPermutation->oznaka_tabele);
  if (CurrentCluster) line("CLSPARAM", CurrentCluster->oznaka_tabele);
  if (CurrentHierarchy) line("HIEPARAM", CurrentHierarchy->oznaka_tabele);
  if (CurrentVector) line("VECPARAM", CurrentVector->oznaka_tabele);
  s += '\n';
  return s;
}

bool WriteLogHeader(const std::string& logFileName) {
  TextFileWriter out;
  if (const WriteResult opened = out.open(logFileName, WriteEncoding::Utf8); !opened)
    return WarnNotWritten(logFileName, opened);
  out.write(LogHeaderText());
  const WriteResult closed = out.close();
  // SessionLogBegun has to hear of a failed close too, so it is called before the return below.
  SessionLogBegun(logFileName, static_cast<bool>(closed));
  if (!closed) return WarnNotWritten(logFileName, closed);
  return true;
}

bool StartNewSessionLog(std::string& logFileName) {
  const std::filesystem::path dir = WorkingDirectory();
  for (int32_t n = 1; n < std::numeric_limits<int32_t>::max(); ++n) {
    const std::string name = (dir / ("log" + IntStr(n) + ".log")).string();
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
    TextFileWriter out;
    if (const WriteResult opened = out.open(name, WriteEncoding::Utf8, TextFileWriter::Mode::New);
        !opened) {
      if (opened.error() == EEXIST) continue;  // created meanwhile by another program
      return WarnNotWritten(name, opened);
    }
    // Set only once the file is created, so a failed open leaves the caller's name as it was.
    logFileName = name;
    out.write(LogHeaderText());
    const WriteResult closed = out.close();
    SessionLogBegun(name, static_cast<bool>(closed));
    if (!closed) return WarnNotWritten(name, closed);
    return true;
  }
  // Reached when every number tried was taken; the warning then names log.log, which the loop
  // never tries.
  return WarnNotWritten((dir / "log.log").string(), WriteResult::Failed(EEXIST));
}

bool CreateSessionReportFile() {
  const std::string name = (WorkingDirectory() / "rep1.rep").string();
  TextFileWriter out;
  WriteResult written = out.open(name, WriteEncoding::Utf8);
  if (written) written = out.close();
  if (!written) return WarnNotWritten(name, written);
  // The earlier report name stays unless both the open and the close succeeded.
  ReportFileName = name;
  return true;
}

}  // namespace omrex
