// ReadNetwork: opening, format detection, the main loop over the lines of a network, the
// end of a network and of the read, and the read helpers shared with the foreign readers.
#include "model/files/network_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>

#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/files/object_output.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/shell.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/object_label.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/files/object_file_logs.h"

namespace omrex {

namespace {

const char* const kCannotUnderstand = "I do not understand that format!";
const char* const kDimensionMismatch = "Error: Dimension does not match!";

// True when the upper-cased end of s equals the upper-cased end (four bytes) given.
bool EndsUpper(std::string_view s, std::string_view end) {
  if (end.empty() || s.size() < end.size()) return false;
  const size_t off = s.size() - end.size();
  for (size_t k = 0; k < end.size(); ++k)
    if (UpperAscii(s[off + k]) != UpperAscii(end[k])) return false;
  return true;
}

// The last four bytes of the file name, which name lines of molecule lists end with.
std::string NameEnding(const std::string& name) {
  return name.size() >= 4 ? name.substr(name.size() - 4) : name;
}

bool IsVerticesHeader(std::string_view line, size_t& from) {
  if (StartsWithUpper(line, "*VERTICES")) {
    from = 10;
    return true;
  }
  if (line.size() > 3 && StartsWithUpper(line.substr(3), "*VERTICES")) {
    from = 13;
    return true;
  }
  return false;
}

// The stop test of detection for a line that no rule consumed.
bool DetectionStops(std::string_view line, const std::string& ending) {
  size_t from = 0;
  return IsVerticesHeader(line, from) || line.substr(0, 6) == "0 HEAD" || EndsUpper(line, ending);
}

// Detection: examines lines until one names the kind; sets Kind,
// Dimension, FirstModeSize and Section, and leaves the file on the line after the one
// that ended detection.
void ScanNetworkFile(NetworkReadState& st) {
  st.Kind = NetworkInputKind::Vega;
  st.Dimension = 0;
  st.FirstModeSize = 0;
  const std::string ending = NameEnding(st.OpenName);
  while (st.Ok && st.File->getLine(st.Line)) {
    const std::string_view line = st.Line;
    bool stop = false;
    size_t from = 0;
    if (line.empty() || line[0] == '*' || line[0] == '%' || (line.size() >= 4 && line[3] == '*')) {
      st.Kind = NetworkInputKind::Own;
      st.Section = SectionVertices;
      if (line.size() >= 1 && line[0] == '%') ReportLine("  " + std::string(line.substr(1)));
      if (IsVerticesHeader(line, from)) {
        std::string_view token;
        NextTokenPunct(line, from, token);
        st.Dimension = ValInt(token);
        NextTokenPunct(line, from, token);
        st.FirstModeSize = ValInt(token);
        st.HeaderLine = std::string(line);
        stop = true;
        // A count that is no whole number of vertices ("abc", "3.7", "1e12", none) reads
        // as 0: the header is refused, saying so, as the bounds below refuse theirs.
        if (st.Dimension < 1) FailNetworkLine(st, {TooManyVerticesWarning()}, line);
      }
      // Comment and star lines never end detection by their last four characters, so a
      // comment that names a file does not hide the header after it.
    } else if (StartsWithUpper(line, "DL")) {
      st.Kind = NetworkInputKind::UcinetDl;
      st.HeaderLine = std::string(line);
      if (const NetworkFormatReader* f = FindNetworkFormat(st.Kind); f && f->scan) f->scan(st);
      return;
    } else if (line[0] == ';') {
      st.Kind = NetworkInputKind::BallAndStick;
      st.HeaderLine = std::string(line);
      stop = DetectionStops(line.substr(1), ending);
    } else if (EndsUpper(line, ending)) {
      st.Kind = NetworkInputKind::MoleculeList;
      st.HeaderLine = std::string(line);
      stop = true;
    } else if (EndsUpper(line, ".MOL") || EndsUpper(line, ".MDL")) {
      st.Kind = NetworkInputKind::MdlMolfile;
      st.HeaderLine = std::string(line);
      stop = true;
    } else if (line.substr(0, 6) == "0 HEAD") {
      st.Kind = NetworkInputKind::Gedcom;
      st.HeaderLine = std::string(line);
      stop = true;
    } else if (st.Kind == NetworkInputKind::Vega) {
      size_t pos = 1;
      std::string_view token;
      NextTokenPunct(line, pos, token);
      st.Dimension = std::max(st.Dimension, ValInt(token));
    }
    if (stop) break;
  }
  switch (st.Kind) {
    case NetworkInputKind::MoleculeList:
    case NetworkInputKind::BallAndStick:
    case NetworkInputKind::Gedcom:
    case NetworkInputKind::MdlMolfile:
      if (const NetworkFormatReader* f = FindNetworkFormat(st.Kind); f && f->scan) f->scan(st);
      break;
    default:
      break;
  }
}

// Fails a read whose detection found no network. That is silent for a file in which
// nothing was recognised; after the molecules of a molecule list, which stay, the lines
// that follow them are reported.
void FailUnrecognised(NetworkReadState& st) {
  if (st.MoleculeIndex > 1)
    FailNetworkRead(st, kCannotUnderstand);
  else
    st.Ok = false;
}

// True when a reader exists for the detected kind; otherwise the read fails.
bool KindIsReadable(NetworkReadState& st) {
  if (st.Kind == NetworkInputKind::Own || FindNetworkFormat(st.Kind)) return true;
  if (st.Kind == NetworkInputKind::Vega && st.Dimension <= 0) {
    FailUnrecognised(st);
    return false;
  }
  FailNetworkRead(st, kCannotUnderstand);
  return false;
}

// Refuses a header whose sizes the network cannot have or the memory cannot hold, before
// anything of that size is allocated, saying which.
bool HeaderIsSound(NetworkReadState& st) {
  const int64_t n = st.Dimension, m = st.FirstModeSize;
  const auto refuse = [&](const std::string& warning) {
    if (st.HeaderLine.empty())
      FailNetworkRead(st, warning);
    else
      FailNetworkLine(st, {warning}, st.HeaderLine);
    return false;
  };
  if (n < 1 || m < 0 || m >= n) return refuse(kDimensionMismatch);
  if (!ValidDimension(n)) return refuse(TooManyVerticesWarning());
  if (int64_t limit = 0; !VerticesFitInMemory(n, limit))
    return refuse(VerticesBeyondMemoryWarning(n, limit));
  return true;
}

// The label of a network read from FileName: number ". " name, " [2-Mode]" for a 2-mode
// network (unless the name says so already), and the dimension in parentheses.
void SetStandardLabel(NetworkReadState& st) {
  kaz N = st.Network;
  std::string label = ObjectLabel(N->oznaka_tabele, st.FileName);
  label += (st.FirstModeSize == 0 || st.FileName.find("[2-Mode]") != std::string::npos)
               ? " ("
               : " [2-Mode] (";
  label += IntStr(N->dimen) + ")";
  if (st.Kind == NetworkInputKind::MoleculeList) label += " [" + IntStr(st.MoleculeIndex) + "]";
  N->vsebina = std::move(label);
}

// A network of the own format is made without the default labels v1 .. vn: most files
// label every vertex. The vertices left without a label get theirs when the read ends.
// No line of a file holds a line end, so no label read can be this mark.
const char* const kNoLabelYet = "\n";

void CreateUnlabelledNetwork(int32_t n, int32_t firstModeSize) {
  NewNetwork(CurrentNetwork, n, firstModeSize);
  kaz N = CurrentNetwork;
  ClearNetworkArrays(N);
  InitVertexData(N, "", kNoLabelYet);
}

void GiveDefaultLabels(kaz N) {
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (N->vd[v]->id == kNoLabelYet) N->vd[v]->id.assign("v").append(std::to_string(v));
}

// Reads one network from detection on (st.Ok false on failure; st.Network is the network
// made). endLine receives the line that ended the network (empty at the end of the file).
void ReadOneNetwork(NetworkReadState& st, std::string& endLine) {
  // Description records are shared within one network only.
  st.SharedDescriptions.clear();
  ScanNetworkFile(st);
  if (!st.Ok || !KindIsReadable(st)) return;
  if (st.Dimension <= 0) {
    FailUnrecognised(st);
    return;
  }
  if (!HeaderIsSound(st)) return;
  const NetworkFormatReader* format =
      st.Kind == NetworkInputKind::Own ? nullptr : FindNetworkFormat(st.Kind);
  if (format && format->reopenAfterScan && st.Standalone) st.File->rewind();

  bool labelsLater = false;
  if (format && format->makesOwnNetwork && format->makesOwnNetwork(st)) {
    st.Network = nullptr;
  } else if (st.Kind == NetworkInputKind::Own) {
    CreateUnlabelledNetwork(st.Dimension, st.FirstModeSize);
    st.Network = CurrentNetwork;
    labelsLater = true;
  } else {
    CreateNetwork(CurrentNetwork, st.Dimension, st.FirstModeSize);
    st.Network = CurrentNetwork;
  }
  st.EndOfNetwork = false;
  if (format && format->readBody) format->readBody(st);
  st.PreviousDescription.clear();

  endLine.clear();
  while (st.Ok && !st.EndOfNetwork && ReadNetworkLine(st)) {
    const std::string_view line = st.Line;
    if (IsBlockEnd(line)) {
      endLine = std::string(line);
      break;
    }
    if (st.LineCount % 1000000 == 0) {
      // The report may let the window repaint: the adder's thread stops changing lines.
      if (st.Adder) FlushPendingLines(st);
      ReportReadProgress(st);
    }
    if (line[0] == '*' || line[0] == '%') {
      st.Kind = NetworkInputKind::Own;
      if (line[0] == '*') ReadSectionHeader(st, line);
      continue;
    }
    if (st.Kind == NetworkInputKind::Own) {
      if (!st.Network) continue;
      switch (st.Section) {
        case SectionVertices:
          if (Options().SaveVertexLabels) ReadVertexLine(st, line);
          break;
        case SectionArcs:
        case SectionEdges:
          ReadArcOrEdgeLine(st, line);
          break;
        case SectionArcsList:
        case SectionEdgesList:
          ReadListLine(st, line);
          break;
        case SectionMatrix:
          ReadMatrixRows(st, st.SectionRelation,
                         st.MatrixTag.empty() ? std::string() : " " + st.MatrixTag);
          break;
        default:
          break;
      }
    } else if (format && format->readLine) {
      format->readLine(st, line);
    }
  }
  FlushPendingLines(st);
  st.Adder.reset();
  if (st.Network) st.Network->pool.trim();
  if (!st.Ok || !st.Network) return;
  if (labelsLater) GiveDefaultLabels(st.Network);
  if (st.Kind != NetworkInputKind::UcinetDl) SetStandardLabel(st);
  // Extract > to GEDCOM copies from the file a genealogy was read from.
  if (st.Kind == NetworkInputKind::Gedcom && st.Standalone) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(st.OpenName, error);
    st.Network->sourceFile = error ? st.OpenName : path.string();
  }
  if (format && format->finish) format->finish(st);
}

// Disposes the network a failed read was building, gives its number back and makes the
// previous network current again.
void DiscardNetwork(NetworkReadState& st, kaz previous) {
  if (st.Network && ListContains(NetworkList, st.Network)) {
    kaz N = st.Network;
    DisposeNetwork(N, false, true);
  }
  st.Network = nullptr;
  CurrentNetwork = ListContains(NetworkList, previous) ? previous : nullptr;
  if (!CurrentNetwork) {
    for (kaz t = NetworkList; t; t = t->nasl) CurrentNetwork = t;
  }
}

}  // namespace

// ---------------------------------------------------------------- shared read helpers

NetworkReadLimits& ReadLimits() {
  static NetworkReadLimits limits;
  return limits;
}

bool VerticesFitInMemory(int64_t n, int64_t& limit, int64_t bytesEach) {
  limit = CountThatFits(AvailableMemory(), bytesEach);
  return limit < 0 || n <= limit;
}

bool VerticesFitInMemory(int64_t n, int64_t& limit) {
  return VerticesFitInMemory(n, limit, ReadLimits().bytesPerVertex);
}

namespace {

// A number of bytes in the unit that reads best: bytes below a kilobyte, then KB, MB, GB.
std::string MemoryText(int64_t bytes) {
  static const char* const units[] = {" bytes", " KB", " MB", " GB"};
  int unit = 0;
  double value = static_cast<double>(bytes);
  while (unit < 3 && value >= 1024) {
    value /= 1024;
    ++unit;
  }
  return unit == 0 ? Int64Str(bytes) + units[0] : RealStr(value, 0, 1) + units[unit];
}

}  // namespace

std::string VerticesBeyondMemoryWarning(int64_t n, int64_t limit) {
  std::string text =
      "Warning: Expected maximum number of vertices that fits into available memory is only " +
      Int64Str(limit) + " (asked for " + Int64Str(n);
  if (const int64_t available = AvailableMemory(); available >= 0)
    text += ", available memory " + MemoryText(available);
  return text + ").";
}

bool CheckVerticesFitInMemory(int64_t n, int64_t bytesEach) {
  int64_t limit = 0;
  if (VerticesFitInMemory(n, limit, bytesEach)) return true;
  return WarnAndFail(VerticesBeyondMemoryWarning(n, limit));
}

bool CheckVerticesFitInMemory(int64_t n) {
  return CheckVerticesFitInMemory(n, ReadLimits().bytesPerVertex);
}

bool LinesFitInMemory(long double lines) { return LinesFitInMemory(lines, AvailableMemory()); }

bool LinesFitInMemory(long double lines, int64_t available) {
  if (available < 0) return true;
  return lines * kBytesPerLine <= static_cast<long double>(available);
}

bool NetworkFitsInMemory(int64_t vertices, long double lines) {
  if (!CheckVerticesFitInMemory(vertices)) return false;
  if (LinesFitInMemory(lines)) return true;
  return WarnAndFail("Not enough memory for " + RealStr(static_cast<double>(lines), 0, 0) +
                     " lines!");
}

std::string TooManyVerticesWarning() {
  return "Error: Number of vertices must be between 1 and " + IntStr(MissingValue - 2) + "!";
}

bool ReadNetworkLine(NetworkReadState& st) {
  if (!st.File->getLine(st.Line)) {
    st.Line = std::string_view();
    return false;
  }
  ++st.LineCount;
  return true;
}

void ReportReadProgress(const NetworkReadState& st) {
  std::string elapsed = ElapsedTimeText(NowSeconds() - st.StartTime);
  if (elapsed.size() > 50) elapsed.resize(50);
  ReportLine(Int64StrW(st.LineCount, 15) + " lines read ...  Time spent: " + elapsed);
}

void FailNetworkLine(NetworkReadState& st, std::initializer_list<std::string> warnings,
                     std::string_view line) {
  WaitForAddedLines(st);
  for (const std::string& w : warnings) ShowWarning(w);
  ShowMessage("Error in line: " + EchoedLine(line));
  st.Ok = false;
}

void FailNetworkRead(NetworkReadState& st, const std::string& warning) {
  WaitForAddedLines(st);
  ShowWarning(warning);
  st.Ok = false;
}

std::string FileText(const NetworkReadState& st, std::string_view text) {
  if (st.UnicodeFile || text.find('&') == std::string_view::npos) return std::string(text);
  return EntityUnescape(text);
}

ostalop VertexDescriptionRecord(NetworkReadState& st, std::string_view text) {
  if (!Options().EqualVertexLabelsCheck) return std::make_shared<std::string>(text);
  auto it = st.SharedDescriptions.find(text);
  if (it != st.SharedDescriptions.end()) return it->second;
  auto record = std::make_shared<std::string>(text);
  st.SharedDescriptions.emplace(std::string(text), record);
  return record;
}

void AddRelationLabelEntry(kaz N, int32_t k, std::string_view label) {
  N->mulnet.insert_or_assign(k, std::string(label));
}

// ---------------------------------------------------------------- ReadNetwork

NetworkRead ReadNetwork(const std::string& FileName, bool Standalone,
                        TextFileReader* sectionFile) {
  NetworkReadState st;
  st.Standalone = Standalone;
  st.FileName = FileName;
  st.StartTime = NowSeconds();
  NetworkRead read;

  UI().ShowReportWindow();
  const std::string title = "Reading Network   ---    " + FileName;
  if (PlayingMacro)
    ReportLine(title);
  else
    BeginReport(title);
  auto endBlock = [] {
    if (!PlayingMacro) EndInfoReport();
  };

  TextFileReader ownFile;
  if (Standalone) {
    st.OpenName = WithDefaultExtension(FileName, ".net", ExtensionRule::NoShortExtension);
    if (!ownFile.open(st.OpenName)) {
      FailWithWarning("Cannot open file " + st.OpenName, st.Ok);
      return read;
    }
    st.File = &ownFile;
  } else {
    if (!sectionFile || !sectionFile->isOpen()) {
      FailWithWarning("Cannot open file " + FileName, st.Ok);
      return read;
    }
    st.File = sectionFile;
    st.OpenName = sectionFile->fileName();
  }
  st.UnicodeFile = st.File->hasBom();

  kaz previous = CurrentNetwork;
  // Memory that runs out, or a read of the file that fails, fails the read: the network
  // being read is disposed.
  auto failRead = [&](const std::string& warning) {
    st.Adder.reset();
    // Also a network whose creation ran out of memory half-way is disposed.
    if (!st.Network && CurrentNetwork != previous) st.Network = CurrentNetwork;
    FailNetworkRead(st, warning);
  };
  try {
    while (true) {
      ReadOneNetwork(st, read.endLine);
      if (!st.Ok) break;
      if (st.Kind != NetworkInputKind::MoleculeList || st.File->eof()) break;
      // The next molecule of a molecule list becomes a network of its own; a failure
      // later on keeps the molecules read before it.
      previous = st.Network;
      st.Network = nullptr;
      st.LineCount += 2;
      ++st.MoleculeIndex;
    }
  } catch (const std::bad_alloc&) {
    failRead("Not enough memory.");
  } catch (const TextFileReadError& e) {
    failRead(e.what());
  }
  read.kind = st.Kind;
  read.firstModeSize = st.FirstModeSize;
  if (Standalone) read.openName = st.OpenName;

  if (!st.Ok) {
    DiscardNetwork(st, previous);
    if (Standalone) ownFile.close();
    read.keptMolecules = st.MoleculeIndex > 1 && CurrentNetwork;
    endBlock();
    return read;
  }
  if (Standalone) ownFile.close();
  read.ok = true;
  ReportLine(Int64StrW(st.LineCount, 15) + " lines read.");
  // Lines the Options' threshold left out are counted; when it left out every line, a
  // warning says so too.
  const std::string threshold = RealStr(Options().ReadLinesThreshold, 0, 4);
  if (st.BelowThreshold > 0)
    ReportLine(Int64StrW(st.BelowThreshold, 15) +
               " lines left out: absolute value not above the threshold " + threshold + ".");
  if (st.BelowThreshold > 0 && st.Network && CountLines(st.Network) == 0)
    ShowWarning("All lines left out: absolute value not above the threshold " + threshold +
                " (Options).");
  if (!PlayingMacro) EndReport();
  if (st.WithinModeLines) ShowWarning("There are lines within a mode of 2-mode network.");
  return read;
}

}  // namespace omrex
