// The commands that read and write time-events files: the network read becomes the current
// one; reports, labels and log lines.
#include "netops/time_events_commands.h"

#include <algorithm>
#include <cstdio>

#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/core/objects.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/files/object_file_logs.h"
#include "netops/temporal_commands.h"
#include "netops/time_events.h"

namespace omrex {
namespace {

// Bytes a line read from a time-events file costs: the line record, and the label record
// of its own (every line read gets one) with its entry in the map of label texts.
constexpr int64_t kBytesPerTimeLine = kBytesPerLine + 128;

// Elapsed time as minutes:seconds.
std::string MinutesSeconds(double seconds) {
  // Negative times count as 0 and fractions are cut off. Minutes never roll over into hours: 125.9
  // gives 2:05 and 3725 gives 62:05.
  const auto s = static_cast<int64_t>(std::max(0.0, seconds));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(s / 60),
                static_cast<long long>(s % 60));
  return buffer;
}

}  // namespace

// Two passes over one reader: the scan gives the sizes, the network is made at full size, and the
// second pass fills it with the events. False also comes back for a missing vertex count, a
// network too large for the dimension limit or memory, and a failed read; in all these cases the
// previous current network stays current. Once BeginReport has run, every return must be preceded
// by EndReport.
bool ReadTimeEventsFile(const std::string& passed) {
  const std::string name = WithDefaultExtension(passed, ".tim", ExtensionRule::NoShortExtension);
  BeginReport("Reading time events network");
  const double start = NowSeconds();
  TextFileReader in;
  if (!in.open(name)) {
    ShowWarning("Cannot open file " + name);
    EndReport();
    return false;
  }
  const TimeEventsHeader header = ScanTimeEvents(in);
  const int32_t files = header.files;
  const int64_t versions = header.versions;
  auto fail = [&](const std::string& warning) {
    ShowWarning(warning);
    EndReport();
    return false;
  };
  // A file without "*Vertices" leaves files at -1, so this test catches both a missing count and a
  // count of 0.
  if (files < 1) return fail("Number of vertices missing in file " + name);
  // The sum is taken in 64 bits and checked here, before it is narrowed to int32_t for the
  // network. A file of 5 vertices whose CV lines make 3 versions needs 8 vertices.
  if (!ValidDimension(files + versions))
    return fail("Number of vertices in file " + name + " is larger than " + MaxDimensionText() +
                ".");
  if (!CheckVerticesFitInMemory(files + versions)) {
    EndReport();
    return false;
  }
  const auto total = static_cast<int32_t>(files + versions);
  // Kept so that a failed read can put it back.
  const kaz previous = CurrentNetwork;
  kaz N = nullptr;
  NewNetwork(N, total, 0);
  ClearNetworkArrays(N);
  InitVertexData(N, "");
  // Each vertex gets a string object of its own, so text added to one description cannot show up
  // in another. Vertices are numbered from 1.
  for (int32_t v = 1; v <= total; ++v) N->vd[v]->opis = std::make_shared<std::string>();
  CurrentNetwork = N;
  // Measured after the vertices and their descriptions are allocated, so the budget covers only
  // what is left for lines.
  const int64_t lineBudget = CountThatFits(AvailableMemory(), kBytesPerTimeLine);
  const TimeEventsRead read =
      ReadTimeEvents(in, N, files, Options().ReadLinesThreshold, [&](int64_t count) {
        ReportLine("    " + Int64StrW(count, 10) + " lines read ...  Time spent:  " +
                   MinutesSeconds(NowSeconds() - start));
      }, lineBudget);
  // Events that were merely skipped do not count as failure; they are reported further down.
  if (read.failed) {
    // Nothing of the file stays.
    DisposeNetwork(N, false, true);
    // N has just been disposed of, so the global must not go on pointing at it.
    CurrentNetwork = previous;
    // An empty badLine tells the two failures apart: the line budget ran out, rather than a time
    // point being out of range.
    if (read.badLine.empty())
      return fail("Not enough memory for " + Int64Str(read.linesAsked) + " lines!");
    ShowWarning("Time point out of range [-" + Int64Str(kLargestTimePoint) + ".." +
                Int64Str(kLargestTimePoint) + "].");
    ShowMessage("Error in line: " + EchoedLine(read.badLine));
    EndReport();
    return false;
  }
  // From here on N->dimen is used, not total: the read cuts the versions of skipped CV lines from
  // the end of N.
  N->vsebina = ObjectLabel(N->oznaka_tabele, passed, N->dimen);
  const std::string logged = LogFileName(passed);
  WriteSessionLog(TimeFileLog{std::string(TimeFileLog::kReadKeyword), N->oznaka_tabele, logged, N->dimen}.Format());
  UpdateRecentFiles(logged);
  if (read.skipped > 0)
    ReportLine(Int64Str(read.skipped) + " events naming vertices outside the network skipped.");
  if (read.notAdded > 0)
    ReportLine(Int64Str(read.notAdded) + " events on vertices not added (AV) yet skipped.");
  if (read.neverAdded > 0)
    ReportLine(Int64Str(read.neverAdded) + " vertices never added (AV) have no time points.");
  ReportLine("Finished reading input file.  Time spent:  " + MinutesSeconds(NowSeconds() - start));
  ReportLine(Int64Str(read.lines) + " lines read.");
  EndReport();
  return true;
}

bool OpenTimeEventsDialog() {
  const std::string name = UI().ChooseOpenFile("", "Omrex time events (*.tim)|*.tim", NetDir);
  if (name.empty()) return false;
  const bool ok = ReadTimeEventsFile(name);
  // Only a successful read adds an entry. The new one goes last and is selected: with 3 entries
  // before, itemIndex becomes 3.
  if (ok && CurrentNetwork) {
    SelectorModel& box = MainSelectors().Relations;
    box.items.push_back(CurrentNetwork->vsebina);
    box.itemIndex = static_cast<int>(box.items.size()) - 1;
    box.text = CurrentNetwork->vsebina;
    UI().RefreshSelector(box.kind);
  }
  // The folder is remembered even when the read failed; a name without a folder part leaves NetDir
  // as it was.
  const std::string dir = DirectoryOf(name);
  if (!dir.empty()) NetDir = dir;
  return ok;
}

// Without a current network this returns false before any report is opened.
bool WriteTimeEventsFile(const std::string& passed) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const std::string name = WithDefaultExtension(passed, ".tim", ExtensionRule::FourthLastNotDot);
  BeginReport("Saving time network ---    " + name);
  const WriteEncoding encoding = ChosenWriteEncoding();
  // Labels are escaped only for the code page encoding, so the same choice must drive both the
  // writer and WriteTimeEvents.
  const bool escape = encoding == WriteEncoding::CodePage;
  TextFileWriter out;
  if (const WriteResult opened = out.open(name, encoding); !opened) {
    WarnNotWritten(name, opened);
    EndReport();
    return false;
  }
  WriteTimeEvents(*N, escape, [&](const std::string& line) { out.writeLine(line); });
  // The line callback passes no result back, so success is judged here, and the session log gets
  // its entry only after the close succeeds.
  if (const WriteResult closed = out.close(); !closed) {
    WarnNotWritten(name, closed);
    EndReport();
    return false;
  }
  WriteSessionLog(TimeFileLog{std::string(TimeFileLog::kWriteKeyword), N->oznaka_tabele, name, N->dimen}.Format());
  EndReport();
  return true;
}

}  // namespace omrex
