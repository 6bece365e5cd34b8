// Network > Create Partition > Islands > Line Weights (and [Simple], with Generate Network
// with Islands) and Operations > Network + Vector > Islands > Vertex Weights (and [Simple]).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/islands.h"
#include "analysis/islands_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr const char* kVectorSize = "Network and Vector of equal size needed.";

// The list of vertices is used from 1 to dimen, so it needs dimen + 1 places.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The start time is captured by value, so the callback stays valid after this function returns.
// ProgressDue decides whether a call writes a line.
ProgressCallback ProgressLines(double start) {
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", start);
  };
}

std::string Simple(bool simple) { return simple ? " /Simple" : ""; }
std::string Range(int32_t minSize, int32_t maxSize) {
  return " [" + IntStr(minSize) + "," + IntStr(maxSize) + "]";
}
std::string Counted(int32_t n, int32_t islands) {
  return " (" + IntStr(n) + ", Islands=" + IntStr(islands) + ")";
}

// Both log lines, "C r <keyword>s <objects> [<bounds>] (n)": the keyword ends in the digit s,
// 1 for simple islands and 2 otherwise, and is read whatever follows the digit.
std::string IslandsLine(std::string_view keyword, bool simple, int32_t result,
                        std::initializer_list<int32_t> objects,
                        std::initializer_list<int32_t> bounds, int32_t dimension) {
  // The digit must follow the keyword directly, since ReadIslandsLine looks for it at a fixed
  // place. Objects 1, bounds 2, 20, 2 and dimension 250 give "2 1 [2,20,2] (250)" after the
  // keyword of a search that is not simple.
  std::string text = LogLineStart('C', result, keyword) + (simple ? "1" : "2");
  for (int32_t object : objects) text += " " + IntStr(object);
  // The first bound opens the bracket and the later ones follow a comma. The closing bracket is
  // written regardless, so bounds must not be empty.
  const char* separator = " [";
  for (int32_t bound : bounds) {
    text += separator + IntStr(bound);
    separator = ",";
  }
  return text + "] (" + IntStr(dimension) + ")";
}
// Reads such a line: the digit of its keyword, its number, then its integers as they stand.
void ReadIslandsLine(MacroLine& line, bool& simple, int32_t& result,
                     std::initializer_list<int32_t*> values) {
  const std::string& keyword = line.Keyword();
  // Both keywords have nine characters, which puts the digit at index 9. A missing digit, or one
  // other than 1, reads as not simple.
  simple = keyword.size() > 9 && keyword[9] == '1';
  result = line.RecordedNumber();
  // Integers are taken strictly in sequence, so the pointers must be passed in the order in which
  // Format writes the values.
  for (int32_t* value : values) *value = line.Int();
}

// "C r ISLANDSLWs N [min,max,mode] (n)".
struct LineIslandsLog {
  static constexpr std::string_view kKeyword = "ISLANDSLW";
  bool simple = false;
  int32_t result = 0;
  int32_t network = 0;
  int32_t minSize = 0;
  int32_t maxSize = 0;
  // Parse keeps only the low byte: 257 becomes 1, while -1 becomes 255, which IslandsLineWeights
  // treats as 2.
  int32_t mode = 2;
  int32_t dimension = 0;

  std::string Format() const {
    return IslandsLine(kKeyword, simple, result, {network}, {minSize, maxSize, mode}, dimension);
  }
  static bool Parse(MacroLine& line, LineIslandsLog& out) {
    ReadIslandsLine(line, out.simple, out.result,
                    {&out.network, &out.minSize, &out.maxSize, &out.mode, &out.dimension});
    // The network option is handed on as a byte: 0 cuts the network in place, 1 a copy,
    // any other makes no network (logged 2).
    out.mode = static_cast<uint8_t>(out.mode);
    return true;
  }
  static std::vector<LineIslandsLog> Samples() {
    return {{false, 4, 1, 2, 20, 2, 250}, {true, 1, 3, 1, 1, 0, 6}, {false, 2, 1, 5, 9, 1, 30}};
  }
  // Compares all fields, so a new field joins the comparison by itself but has to be added to
  // Format and Parse by hand.
  bool operator==(const LineIslandsLog&) const = default;
  static constexpr LogObject<LineIslandsLog> kObjects[] = {{'N', &LineIslandsLog::network}};
};

// "C r ISLANDSVWs N V [min,max] (n)".
struct VertexIslandsLog {
  static constexpr std::string_view kKeyword = "ISLANDSVW";
  bool simple = false;
  int32_t result = 0;
  int32_t network = 0;
  int32_t vector = 0;
  int32_t minSize = 0;
  int32_t maxSize = 0;
  int32_t dimension = 0;

  std::string Format() const {
    return IslandsLine(kKeyword, simple, result, {network, vector}, {minSize, maxSize}, dimension);
  }
  // The order differs from the line islands: the vector comes between the network and the bounds,
  // and there is no mode.
  static bool Parse(MacroLine& line, VertexIslandsLog& out) {
    ReadIslandsLine(line, out.simple, out.result,
                    {&out.network, &out.vector, &out.minSize, &out.maxSize, &out.dimension});
    return true;
  }
  static std::vector<VertexIslandsLog> Samples() {
    return {{false, 2, 1, 1, 1, 1, 6}, {true, 7, 2, 3, 2, 50, 1000}};
  }
  bool operator==(const VertexIslandsLog&) const = default;
  static constexpr LogObject<VertexIslandsLog> kObjects[] = {
      {'N', &VertexIslandsLog::network}, {'V', &VertexIslandsLog::vector}};
};

// ---------------------------------------------------------------- menu and replay

// The island-size dialog: minimum and maximum, pre-filled with the Tags of Islands1 and
// LineWeights1 (remembered there), asked again until 1 <= min <= max <= n.
// The bounds of the island-size dialog: why it refuses the sizes, in its words; empty when
// it takes them. A replayed line is not held to them: the routines only compare the sizes
// of the islands with its two, so any sizes run (a minimum past n or above the maximum
// finds no island).
std::string IslandSizesRefusal(int32_t minSize, int32_t maxSize, int32_t n) {
  // The minimum is settled first, so the second message can quote it as the lower limit: sizes 3
  // and 2 with n = 10 give "[3..10]". With n = 0 every minimum is refused.
  if (minSize < 1 || minSize > n) return "Input Minimum Size of Island [1.." + IntStr(n) + "].";
  if (maxSize < minSize || maxSize > n)
    return "Input Maximum Size of Island [" + IntStr(minSize) + ".." + IntStr(n) + "].";
  return "";
}

// The check writes the parsed numbers straight into minSize and maxSize, so after acceptance they
// hold the accepted sizes. Without a network n is 0 and no sizes can be accepted, which lets
// callers use CurrentNetwork after a true result.
bool AskIslandSizes(const std::string& caption, int32_t& minSize, int32_t& maxSize) {
  const int32_t n = CurrentNetwork ? CurrentNetwork->dimen : 0;
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> values{IntStr(memory.Tag("Islands1")), IntStr(memory.Tag("LineWeights1"))};
  const bool ok = AskCheckedFields(
      caption, {"Minimum Size of Island", "Maximum Size of Island"}, values,
      [&](const std::vector<std::string>& v) -> std::string {
        // Text that is not a number becomes 0, which the bounds refuse for either field.
        if (!TryValInt(v[0], minSize)) minSize = 0;
        if (!TryValInt(v[1], maxSize)) maxSize = 0;
        return IslandSizesRefusal(minSize, maxSize, n);
      });
  if (!ok) return false;
  // Reached only after acceptance, so a cancelled dialog leaves the remembered sizes as they were.
  memory.SetTag("Islands1", minSize);
  memory.SetTag("LineWeights1", maxSize);
  return true;
}

// Without the check box the mode stays 2 and no network is made. With it the mode is 1, a copy,
// except that above LargeNetworkLimit the user chooses: No gives 0, which cuts the current network
// itself. The question and its answer are also noted in run.
bool AskLineIslands(CommandRun& run) {
  int32_t minSize = 0, maxSize = 0;
  if (!AskIslandSizes("Islands - Line Weights", minSize, maxSize)) return false;
  int32_t mode = 2;
  if (CommandMemory().Checked("RemoveCorrespondingLinesfromNetwork1")) {
    mode = 1;
    if (CurrentNetwork->dimen > Options().LargeNetworkLimit) {
      run.newNetworkAsked = true;
      mode = AskYesNo("Create a new Network as a result?") ? 1 : 0;
    }
    run.newNetwork = mode == 1;
  }
  return IslandsLineWeights(minSize, maxSize, run.item == "LineWeightsSimple1", mode);
}

// Passes the logged values on without a dialog, so neither the size bounds nor the question about
// a new network applies.
bool RunLineIslands(const LineIslandsLog& a) {
  return IslandsLineWeights(a.minSize, a.maxSize, a.simple, a.mode);
}

// Shares the size dialog, and with it the remembered sizes, with the line islands; the menu item
// alone decides whether the search is simple.
bool AskVertexIslands(CommandRun& run) {
  int32_t minSize = 0, maxSize = 0;
  if (!AskIslandSizes("Islands - Vertex Weights", minSize, maxSize)) return false;
  return IslandsVertexWeights(minSize, maxSize, run.item == "VertexWeights21");
}

bool RunVertexIslands(const VertexIslandsLog& a) {
  return IslandsVertexWeights(a.minSize, a.maxSize, a.simple);
}

// AskLineIslands and AskVertexIslands compare run.item with the second name of these lists, so a
// renamed item has to change there too.
constexpr std::string_view kLineItems[] = {"LineWeights1", "LineWeightsSimple1"};
constexpr std::string_view kVertexItems[] = {"VertexWeights1", "VertexWeights21"};
// The sizes start at 1 and 2. The vertex dialog reads the same two Tags, though only the record
// for line islands lists them.
constexpr MenuItemStart kMemory[] = {
    {"Islands1", 1}, {"LineWeights1", 2}, {"RemoveCorrespondingLinesfromNetwork1"}};
constexpr std::string_view kLineConstants[] = {"Number of Islands [Line Weights]"};
constexpr std::string_view kVertexConstants[] = {"Number of Islands [Vertex Weights]"};

// The keywords here lack the final digit that the log lines carry, hence prefix: one record serves
// both the simple and the other form.
const CommandRecord kRecords[] = {
    {.keyword = LineIslandsLog::kKeyword,
     .letter = 'C',
     .prefix = true,
     .items = kLineItems,
     .ask = AskLineIslands,
     .replay = ReplayLog<LineIslandsLog, RunLineIslands>,
     .memory = kMemory,
     .constants = kLineConstants,
     .logCheck = LogArgsCheck<LineIslandsLog>},
    {.keyword = VertexIslandsLog::kKeyword,
     .letter = 'C',
     .prefix = true,
     .items = kVertexItems,
     .ask = AskVertexIslands,
     .replay = ReplayLog<VertexIslandsLog, RunVertexIslands>,
     .constants = kVertexConstants,
     .logCheck = LogArgsCheck<VertexIslandsLog>},
};

}  // namespace

// Takes the islands first, then stores partition and vector, and only then cuts the network,
// because the cut needs both the numbers and the heights.
bool IslandsLineWeights(int32_t minSize, int32_t maxSize, bool simple, int32_t networkMode) {
  if (!UsableNetwork(CurrentNetwork)) return false;
  if (networkMode != 0 && networkMode != 1) networkMode = 2;
  // Kept now because mode 1 makes a copy the current network, while the labels and the log line
  // must name the network the islands were computed from.
  const int32_t source = CurrentNetwork->oznaka_tabele;
  const int32_t n = CurrentNetwork->dimen;
  BeginReport("Computing islands [Line Weights]");
  const double start = NowSeconds();
  LineIslandResult r = ComputeLineIslands(
      *CurrentNetwork, {.minSize = minSize, .maxSize = maxSize, .simple = simple,
                        .progress = ProgressLines(start)});
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // Copied rather than moved, since the selection of lines below still reads r.island and
  // r.height.
  C->p = r.island;
  vec* H = NewVector(VectorList, CurrentVector, n);
  H->p = r.height;
  ReportedConstants[1] = r.count;

  // Begins inside a bracket that each label opens. A simple search for sizes 2 to 20 in network 1
  // with 250 vertices and 3 islands ends as "[Line Weights /Simple] in N1 [2,20] (250,
  // Islands=3)".
  const std::string tail = Simple(simple) + "] in N" + IntStr(source) + Range(minSize, maxSize) +
                           Counted(n, r.count);
  if (networkMode != 2) {
    if (networkMode == 1) ExtendNetwork(CurrentNetwork, 0, true);
    kaz N = CurrentNetwork;
    ForEachLine(N, [&](linesp l) {
      // Number 0 is excluded explicitly, or two vertices outside all islands would count as
      // sharing one. In an island of height 4 a line of value 4 stays and one of value 3 goes,
      // even though both ends belong to the island.
      const bool inside = r.island[l->i] != 0 && r.island[l->i] == r.island[l->j] &&
                          l->val >= r.height[l->i];
      if (!inside) l->k = 0;
    });
    // Removal waits until the walk over the lines has ended; the walk itself only marks them.
    PurgeMarkedLines(N, 1);
    N->vsebina = ObjectLabel(N->oznaka_tabele, "Islands [Line Weights" + tail);
  }
  C->vsebina = ObjectLabel(C->oznaka_tabele, "Islands [Line Weights" + tail);
  H->vsebina = ObjectLabel(H->oznaka_tabele, "Height of Islands [Line Weights" + tail);
  // The result number is that of the partition; the numbers of the vector and of a copied network
  // are not logged.
  WriteSessionLog(
      LineIslandsLog{simple, C->oznaka_tabele, source, minSize, maxSize, networkMode, n}.Format());
  EndReport();
  return true;
}

// A missing network fails silently, an unfitting vector with a warning. Both checks come before
// BeginReport, so a report once opened reaches EndReport.
bool IslandsVertexWeights(int32_t minSize, int32_t maxSize, bool simple) {
  const net1* N = CurrentNetwork;
  const vec* V = CurrentVector;
  if (!UsableNetwork(N)) return false;
  // Equal dimensions are not enough: the values are read from place 1 to n, so the storage must
  // hold n + 1.
  if (!V || V->dimen != N->dimen || V->p.size() < static_cast<size_t>(N->dimen) + 1) {
    return WarnAndFail(kVectorSize);
  }
  const int32_t n = N->dimen;
  BeginReport("Computing islands [Vertex Weights]");
  const double start = NowSeconds();
  VertexIslandResult r = ComputeVertexIslands(
      *N, V->p, {.minSize = minSize, .maxSize = maxSize, .simple = simple,
                 .progress = ProgressLines(start)});
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // Can be moved, as only r.count is read from here on.
  C->p = std::move(r.island);
  ReportedConstants[1] = r.count;
  C->vsebina = ObjectLabel(C->oznaka_tabele, "Islands [Vertex Weights" + Simple(simple) + "] in N" +
                                                 IntStr(N->oznaka_tabele) + " according to V" +
                                                 IntStr(V->oznaka_tabele) +
                                                 Range(minSize, maxSize) + Counted(n, r.count));
  // The fields are filled by position, so the order must match the declaration of
  // VertexIslandsLog.
  WriteSessionLog(VertexIslandsLog{simple, C->oznaka_tabele, N->oznaka_tabele, V->oznaka_tabele,
                                   minSize, maxSize, n}
                      .Format());
  EndReport();
  return true;
}

// The span refers to a table of static lifetime, so callers may keep it.
std::span<const CommandRecord> IslandCommands() { return kRecords; }

}  // namespace omrex
