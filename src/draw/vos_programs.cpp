// The VOS mapping program and the hand-over to VOSviewer.
#include "draw/vos_programs.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>

#include "analysis/components.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/command_support.h"
#include "draw/draw_window_controller.h"
#include "draw/layout_commands.h"
#include "draw/layout_transforms.h"
#include "model/core/intervals.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/files/network_writer.h"
#include "model/files/partition_files.h"
#include "model/files/vector_files.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace fs = std::filesystem;
namespace {

DrawOptions& Opt() { return DrawWindowOptions(); }

constexpr const char* kLibraries[] = {"MtxVec.Lapack5d.dll", "libiomp5md.dll", "msvcr120.dll"};
constexpr int32_t kMaxVosVertices = 15800;

std::string InFolder(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

// Whether the folder's test file can be made (it is left empty).
WriteResult WriteTestFile(const std::string& file) {
  TextFileWriter out;
  if (WriteResult opened = out.open(file, WriteEncoding::Utf8); !opened) return opened;
  return out.close();
}

// The words of a folder whose test or exchange file could not be written: the folder, and
// the system's reason on a line of its own where there is one.
std::string CannotWrite(const std::string& folder, const WriteResult& failed) {
  return WithReason("Cannot write to directory: " + InFolder(folder, ""), failed);
}

// The VOS mapping program's exchange file could not be written: counted, and said (with
// the file that keeps its new text where there is one); false.
bool ExchangeNotWritten(const VosPaths& p, const WriteResult& failed) {
  ShowMessage(CountNotWritten(CannotWrite(p.folder, failed), failed));
  return false;
}

// Steps 2-4 of the command: the folder can be written to, the program and its libraries
// are there.
bool CheckProgramFiles(const VosPaths& p) {
  if (const WriteResult tried = WriteTestFile(p.exchange); !tried)
    return ExchangeNotWritten(p, tried);
  std::error_code ec;
  if (!fs::is_regular_file(p.program, ec)) {
    return WarnAndFail(p.program + "\ndoes not exist. Locate it first.");
  }
  for (const char* library : kLibraries)
    if (!fs::exists(InFolder(p.folder, library), ec)) {
      return WarnAndFail("Omrex not correctly installed:\n" + InFolder(p.folder, library) +
                         "\ndoes not exist.");
    }
  return true;
}

std::string LineValue(double v) {
  return std::fabs(v - std::trunc(v)) < 1e-14 ? RealStr(v, 0, 0) : RealStr(v, 0, 5);
}

// What the program wrote back: the status and, when it is not 0, the coordinates of the
// n vertices and the messages after them. False when the file holds no such answer; a read
// that fails on the way throws TextFileReadError, so that no part of the file counts as
// the answer.
struct VosAnswer {
  int32_t status = 0;
  LayoutCoords coords;
  std::vector<std::string> messages;
};
bool ReadVosAnswer(const std::string& file, int32_t n, int dimension, VosAnswer& out) {
  TextFileReader in;
  if (!in.open(file)) return false;
  std::string line;
  if (!in.getLine(line)) return false;
  const size_t from = line.find_first_not_of(" \t"), to = line.find_last_not_of(" \t");
  if (from == std::string::npos || !TryValInt(line.substr(from, to - from + 1), out.status)) return false;
  if (out.status == 0) return true;
  out.coords.assign(static_cast<size_t>(n) + 1, LayoutPoint{});
  for (int32_t v = 1; v <= n; ++v) {
    if (!in.getLine(line)) return false;
    std::istringstream fields(line);
    std::string x, y, z;
    fields >> x >> y;
    if (dimension == 3) fields >> z;
    LayoutPoint& p = out.coords[static_cast<size_t>(v)];
    if (!TryValDouble(x, p.x) || !TryValDouble(y, p.y) || !std::isfinite(p.x) || !std::isfinite(p.y))
      return false;
    if (dimension == 3 && (!TryValDouble(z, p.z) || !std::isfinite(p.z))) return false;
    if (dimension == 2) p.z = 0.5;
  }
  while (in.getLine(line)) out.messages.push_back(line);
  return true;
}

// The size check of a run: the memory the program needs for n vertices, and its speed.
bool SizeAccepted(int32_t n) {
  const int64_t available = AvailableMemory();
  if (available >= 0) {
    const int64_t limit =
        static_cast<int64_t>(std::trunc(std::sqrt(static_cast<double>(available) / 3 / 8) / 1000)) * 1000 - 1000;
    if (n > limit &&
        !AskYesNo("Warning: Expected maximum number of vertices that fits into available memory is only " +
                  IntStr(static_cast<int32_t>(limit)) + ".\nContinue anyway?"))
      return false;
  }
  if (n > 12000 && !AskYesNo("VOS Mapping for larger networks can be slow.\nContinue anyway?")) return false;
  return true;
}

bool AskRestartsAndIterations(int dimension, int32_t& restarts, int32_t& iterations) {
  std::vector<std::string> values = {IntStr(Opt().N2D7Tag), IntStr(Opt().VOSMapping1Tag)};
  return AskCheckedFields(
      IntStr(dimension) + "D VOS Mapping",
      {"Number of Random Restarts [1..100]", "Maximum Number of Iterations in each Restart [1..10000]"},
      values, [&](const std::vector<std::string>& a) -> std::string {
        if (!IntegerBetween(a[0], 1, 100, restarts)) return "Input Number of Random Restarts [1..100]";
        if (!IntegerBetween(a[1], 1, 10000, iterations))
          return "Input Maximum Number of Iterations in each Restart [1..10000]";
        return {};
      });
}

}  // namespace

OutsidePrograms& DrawOutsidePrograms() {
  static OutsidePrograms programs;
  return programs;
}

VosPaths VosMappingPaths() {
  VosPaths p;
  p.program = Opt().LocateVOSMAPEXE1Hint.empty() ? InFolder(WorkDir, "vosmapexe.exe")
                                                  : Opt().LocateVOSMAPEXE1Hint;
  p.folder = fs::path(p.program).parent_path().string();
  p.exchange = InFolder(p.folder, "vosmap.vos");
  return p;
}

std::string VosExchangeText(const net1& N, int dimension, int32_t restarts, int32_t iterations) {
  const OptionsModel& o = Options();
  std::vector<int> place = {0, 0, 0, 0};
  if (DrawOutsidePrograms().reportPlace) place = DrawOutsidePrograms().reportPlace();
  place.resize(4, 0);
  std::string text = IntStr(N.dimen) + " " + IntStr(dimension) + " " + IntStr(restarts) + " " +
                     IntStr(iterations);
  for (int k : place) text += " " + IntStr(k);
  text += "\n" + IntStr(o.DropDownColors1) + "\n" + o.FontMonospacedName + "\n" +
          IntStr(o.FontSize) + "\n" + IntStr(o.FontColors) + "\n" +
          (o.ListBox1FontBold ? "B" : "N") + "\n" + (o.ListBox1FontItalic ? "I" : "N") + "\n";
  ForEachLine(&N, [&](const lines* l) {
    const int32_t from = l->smer ? l->i : l->j, to = l->smer ? l->j : l->i;
    text += IntStr(from) + " " + IntStr(to) + " " + LineValue(l->val) + "\n";
  });
  return text;
}

bool VosMappingCommand(int dimension) {
  const VosPaths p = VosMappingPaths();
  if (!CheckProgramFiles(p)) return false;
  // The network is checked before anything is computed on it.
  net1* N = LaidOutNetwork();
  if (!N || !N->l) return WarnAndFail("Non-empty Network needed.");
  const int32_t n = N->dimen;
  if (ComputeComponents(*N, ComponentParams{}).largest < n) {
    return WarnAndFail("VOS Mapping cannot be applied to disconnected networks.");
  }
  if (n >= kMaxVosVertices) {
    return WarnAndFail(
        "VOS Mapping in Omrex32 can be applied only to networks with less than 15800 vertices.");
  }
  if (!SizeAccepted(n)) return false;
  int32_t restarts = 1, iterations = 1000;
  if (!AskRestartsAndIterations(dimension, restarts, iterations)) return false;
  Opt().N2D7Tag = restarts;
  Opt().VOSMapping1Tag = iterations;
  return RunVosMapping(dimension, restarts, iterations, false);
}

bool RunVosMapping(int dimension, int32_t restarts, int32_t iterations, bool checkFirst) {
  const VosPaths p = VosMappingPaths();
  if (checkFirst && !CheckProgramFiles(p)) return false;
  net1* N = LaidOutNetwork();
  if (!N || (dimension != 2 && dimension != 3)) return false;
  const int32_t n = N->dimen;
  {
    TextFileWriter out;
    if (const WriteResult opened = out.open(p.exchange, WriteEncoding::Utf8); !opened)
      return ExchangeNotWritten(p, opened);
    out.write(VosExchangeText(*N, dimension, restarts, iterations));
    if (const WriteResult closed = out.close(); !closed) return ExchangeNotWritten(p, closed);
  }
  // The Report window stays hidden while the program shows its own.
  Report().windowTag = 1;
  BeginReport("VOS Mapping - Visualization of Similarities");
  const OutsidePrograms& programs = DrawOutsidePrograms();
  const int code = programs.runAndWait ? programs.runAndWait(p.program, {p.exchange}) : -1;
  Report().windowTag = 0;
  UI().ShowReportWindow();
  bool laidOut = false;
  VosAnswer answer;
  bool answered = false;
  // A file read in part is no answer: the layout stays, and once the report block is closed
  // the command fails through its frame with the reader's warning (the name and the
  // system's reason), which also ends a replayed run.
  std::exception_ptr readFailed;
  if (code == 0) {
    try {
      answered = ReadVosAnswer(p.exchange, n, dimension, answer);
    } catch (const TextFileReadError&) {
      readFailed = std::current_exception();
    }
  }
  if (readFailed) {
    // The frame gives the reader's warning, after the report block is closed below.
  } else if (code == -1) {
    ShowWarning("Cannot run program\n" + p.program);
  } else if (!answered) {
    // A program that failed or wrote nothing back must not pass its input off as a layout.
    ShowWarning("VOS Mapping did not write coordinates back to file:\n" + p.exchange);
  } else if (answer.status == 0) {
    ReportLine(" VOS Mapping canceled.");
  } else {
    NormalizeLayoutUniform(answer.coords, dimension == 3);
    for (size_t v = 1; v < answer.coords.size(); ++v) answer.coords[v].y = 1 - answer.coords[v].y;
    WriteLayout(*N, answer.coords);
    for (const std::string& m : answer.messages) ReportLine(m);
    WriteSessionLog(VosMappingLog{dimension, N->oznaka_tabele, restarts, iterations}.Format());
    laidOut = true;
  }
  EndReport();
  DrawLaidOut(true);
  if (readFailed) std::rethrow_exception(readFailed);
  return laidOut;
}

std::vector<std::string> VosviewerArguments(const std::string& folder, bool partition, bool vector) {
  std::vector<std::string> a = {"-omrex_network", InFolder(folder, "vos.net")};
  if (partition) {
    a.push_back("-omrex_partition");
    a.push_back(InFolder(folder, "vos.clu"));
  }
  if (vector) {
    a.push_back("-omrex_vector");
    a.push_back(InFolder(folder, "vos.vec"));
  }
  if (!partition) a.push_back("-no_clustering");
  a.push_back("-view");
  a.push_back(partition ? "3" : "2");
  return a;
}

bool ExportToVosviewer(const std::string& programPath) {
  const std::string folder = IsDirectoryWriteProtected(NetDir) ? WorkDir : NetDir;
  if (const WriteResult tried = WriteTestFile(InFolder(folder, "vos.net")); !tried)
    return FailWithWarning(CountNotWritten(CannotWrite(folder, tried), tried));
  if (programPath.empty()) {
    ShowMessage("Locate VOSviewer first.");
    return false;
  }
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const DrawState& s = Drawing();
  const bool partition = s.DrawWithPartition && CurrentPartition;
  const bool vector = s.DrawWithVector && CurrentVector;
  // VOSviewer's y axis points up: the files hold the layout upside down, the network keeps it.
  const LayoutCoords kept = ReadLayout(*N);
  LayoutCoords mirrored = kept;
  for (size_t v = 1; v < mirrored.size(); ++v) mirrored[v].y = 1 - mirrored[v].y;
  WriteLayout(*N, mirrored);
  BeginInfoReport(partition && vector ? "VOSviewer called with Network, Partition and Vector."
                  : partition         ? "VOSviewer called with Network and Partition."
                  : vector            ? "VOSviewer called with Network and Vector."
                                      : "VOSviewer called with Network.");
  bool written = SaveNetwork(N, InFolder(folder, "vos.net"), NetworkSaveFormat::ArcsEdges, true);
  if (written && partition) written = WritePartitionFile(CurrentPartition, InFolder(folder, "vos.clu"), true);
  if (written && vector) written = WriteVectorFile(CurrentVector, InFolder(folder, "vos.vec"), 0);
  const OutsidePrograms& programs = DrawOutsidePrograms();
  const bool started = written && programs.start &&
                       programs.start(programPath, VosviewerArguments(folder, partition, vector));
  WriteLayout(*N, kept);
  EndInfoReport();
  return started;
}

// ---------------------------------------------------------------- log line

std::string VosMappingLog::Format() const {
  return LogLineStart('E', network, dimension == 3 ? kKeyword3D : kKeyword2D) + " " + IntStr(restarts) +
         " " + IntStr(iterations);
}

bool VosMappingLog::Parse(MacroLine& line, VosMappingLog& out) {
  out.dimension = line.Keyword() == kKeyword3D ? 3 : 2;
  out.network = line.RecordedNumber();
  out.restarts = line.Int();
  out.iterations = line.Int();
  return true;
}

std::vector<VosMappingLog> VosMappingLog::Samples() { return {{2, 3, 1, 1000}, {3, 1, 100, 10000}}; }

}  // namespace omrex
