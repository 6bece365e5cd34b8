// The commands SubNetwork with Paths > One Shortest Path, All Shortest Paths and Walks with
// Limited Length between Two Vertices.
#include <algorithm>

#include "analysis/paths.h"
#include "analysis/paths_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The refusal of values mode on a line of negative value (the text the program shows for
// negative lines elsewhere).
constexpr const char* kNegativeLines = "There are some negative lines in a network.";
constexpr const char* kInitialVertex = "Initial Vertex:\nInput Vertex Number or (part of) Vertex Label.";
// This prompt and the two beside it double as the texts RefuseLineValue gets in ReplayPaths, so
// the complaint about a recorded line uses the same wording as the dialogs.
constexpr const char* kTerminalVertex =
    "Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.\nInitial and Terminal "
    "Vertices must be different.";
constexpr const char* kMaxLengthPrompt = "Input maximum length of walk allowed (>0)";

// "N r SHP<u><t> N [from,to] (k)" and "N r SHPA<u><t> N [from,to,x] (k)": u is 1 (lines)
// or L (values), t is C (with a partition) or N.
struct PathLog {
  // "SHP" is also the start of "SHPA", so Parse has to test for the longer keyword first.
  static constexpr std::string_view kKeyword = "SHP";
  static constexpr std::string_view kAllKeyword = "SHPA";
  bool all = false;
  bool values = false;
  bool identify = false;
  int32_t result = 0;
  int32_t network = 0;
  int32_t from = 0;
  int32_t to = 0;
  double maxLength = 0.0;
  int32_t dimension = 0;

  // The inverse of the letter tests in Parse: all paths by values with a partition gives "SHPALC",
  // one path by lines without a partition "SHP1N".
  std::string Keyword() const {
    return std::string(all ? kAllKeyword : kKeyword) + (values ? "L" : "1") +
           (identify ? "C" : "N");
  }
  // Written out: two letters of the keyword are values, and other letters are refused.
  std::string Format() const {
    // The first of the Samples ends in "1 [1,6] (4)": network 1, from 1 to 6, 4 vertices in the
    // result. The length limit is written for SHPA only, so Parse reads it under the same
    // condition.
    std::string s = LogLineStart('N', result, Keyword()) + " " + IntStr(network) + " [" +
                    IntStr(from) + "," + IntStr(to);
    if (all) s += "," + LogReal(maxLength, 4);
    return s + "] (" + IntStr(dimension) + ")";
  }
  // False for a keyword of the family whose letters mean nothing.
  static bool Parse(MacroLine& line, PathLog& out) {
    const std::string& key = line.Keyword();
    out.all = key.starts_with(kAllKeyword);
    // Where the letter u stands. The size test wants exactly two letters from there on, so "SHPA1"
    // (4 + 1 characters) is refused, and it comes before key is indexed at these places.
    const size_t at = out.all ? 4 : 3;
    if (!key.starts_with(kKeyword) || key.size() != at + 2) return false;
    const char u = key[at], t = key[at + 1];
    if ((u != '1' && u != 'L') || (t != 'C' && t != 'N')) return false;
    out.values = u == 'L';
    out.identify = t == 'C';
    // The numbers are taken from the line one after the other, so these reads must stay in the
    // order in which Format writes them.
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.from = line.Int();
    out.to = line.Int();
    out.maxLength = out.all ? line.Real() : 0.0;
    out.dimension = line.Int();
    return true;
  }
  // The four samples cover both keywords, both measures and both partition letters: SHP1N, SHPLC,
  // SHPA1C and SHPALN. A new field or letter needs a sample here to be covered as well.
  static std::vector<PathLog> Samples() {
    return {{false, false, false, 2, 1, 1, 6, 0, 4},
            {false, true, true, 5, 2, 3, 9, 0, 2},
            {true, false, true, 3, 1, 1, 5, 3, 5},
            {true, true, false, 4, 1, 2, 7, 0.123456789, 3}};
  }
  bool operator==(const PathLog&) const = default;
};

bool UsableNetwork(const net1* N) {
  // Vertices are numbered from 1, so vl needs dimen + 1 entries. The sign is tested before the
  // cast: a dimen of -1 would wrap round to 0 required entries and pass.
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// A new network of the given source vertices (in new-number order, [0] unused), sharing
// their vertex data and the source's relation labels.
kaz NetworkOfVertices(const net1& source, const std::vector<int32_t>& vertices) {
  // The list must hold at least its unused entry [0], since k is its size less one. A vertex whose
  // number lies beyond the source's vd is left without vertex data from the source.
  kaz R = nullptr;
  const auto k = static_cast<int32_t>(vertices.size()) - 1;
  NewNetwork(R, k, 0);
  ClearNetworkArrays(R);
  R->mulnet = source.mulnet;
  for (int32_t i = 1; i <= k; ++i) {
    const auto v = static_cast<size_t>(vertices[static_cast<size_t>(i)]);
    if (v < source.vd.size()) SetVertexData(R, i, source.vd[v]);
  }
  return R;
}

// Searches first and creates objects only once a path is found, so on any other outcome N still
// points at the source network. After BeginReport each way out goes through EndReport.
PathOutcome RunShortestPath(kaz& N, const PathQuery& q) {
  if (!UsableNetwork(N)) return PathOutcome::Unreached;
  const net1& source = *N;
  BeginReport("Searching paths");
  // Set before the search, so that a failed one does not leave the distance of an earlier command
  // behind.
  ReportedConstants[1] = -MissingValue;
  ShortestPathResult r = FindShortestPath(source, {q.from, q.to, q.useValues});
  if (r.outcome == PathOutcome::NegativeValue) ShowWarning(kNegativeLines);
  if (r.outcome == PathOutcome::Unreached)
    ReportLine("Cannot reach " + IntStr(q.to) + " from " + IntStr(q.from));
  if (r.outcome != PathOutcome::Reached) {
    EndReport();
    return r.outcome;
  }
  ReportedConstants[1] = r.distance;
  ReportLine("  Distance is: " + RealStr(r.distance, 0, 4));
  const std::string text = std::string(q.useValues ? "Shortest Path (lengths) in N"
                                                   : "Shortest Path (lines) in N") +
                           IntStr(source.oznaka_tabele) + " from " + IntStr(q.from) + " to " +
                           IntStr(q.to);
  // The partition belongs to the source network, so it has the source's dimension and is indexed
  // by the old vertex numbers, not by those of the extracted network.
  if (q.identify) {
    clu1* P = NewPartition(PartitionList, CurrentPartition, source.dimen, true);
    for (int32_t v : r.vertices) P->p[static_cast<size_t>(v)] = 1;
    P->vsebina = ObjectLabel(P->oznaka_tabele, text, source.dimen);
  }
  // r.vertices starts at index 0 while NetworkOfVertices leaves [0] unused, hence the leading 0:
  // the path 4, 7, 2 becomes {0, 4, 7, 2}, and its vertices get the new numbers 1, 2, 3.
  std::vector<int32_t> numbered{0};
  numbered.insert(numbered.end(), r.vertices.begin(), r.vertices.end());
  kaz R = NetworkOfVertices(source, numbered);
  // r.path[i - 2] joins new vertices i - 1 and i. With k = 3, path[1] is added first as 2-3, then
  // path[0] as 1-2.
  const auto k = static_cast<int32_t>(r.vertices.size());
  // The path from its end back: line i - 1 joins new vertices i - 1 and i.
  for (int32_t i = k; i >= 2; --i)
    AddLine(R, LineLike(r.path[static_cast<size_t>(i - 2)], i - 1, i));
  R->vsebina = ObjectLabel(R->oznaka_tabele, text, k);
  WriteSessionLog(PathLog{false, q.useValues, q.identify, R->oznaka_tabele, source.oznaka_tabele,
                          q.from, q.to, 0.0, k}
                      .Format());
  // N may be CurrentNetwork itself, so it is redirected last; source stays bound to the old
  // network for the label and the log line above.
  N = R;
  EndReport();
  return PathOutcome::Reached;
}

// Goes through the same stages as RunShortestPath, but takes the new numbers from the search
// result and can have a length limit.
PathOutcome RunAllShortestPaths(kaz& N, const PathQuery& q) {
  if (!UsableNetwork(N)) return PathOutcome::Unreached;
  const net1& source = *N;
  BeginReport("Searching paths");
  ReportedConstants[1] = -MissingValue;
  // 0 stands for no limit. It is kept apart from r.maxLength, which the search fills with the
  // distance in that case, so the message below can tell whether a limit was given.
  const double asked = std::max(q.maxLength, 0.0);
  AllPathsResult r = FindAllShortestPaths(source, {q.from, q.to, q.useValues}, asked);
  if (r.outcome == PathOutcome::NegativeValue) ShowWarning(kNegativeLines);
  if (r.outcome == PathOutcome::Unreached)
    ReportLine("Cannot reach " + IntStr(q.to) + " from " + IntStr(q.from) +
               (asked > 0 ? " in " + RealStr(asked, 0, 4) + " steps" : std::string()) + ".");
  if (r.outcome != PathOutcome::Reached) {
    EndReport();
    return r.outcome;
  }
  ReportedConstants[1] = r.distance;
  ReportLine("  Distance is: " + RealStr(r.distance, 0, 4) + ".");
  const int decimals = q.useValues ? 2 : 0;
  const std::string unit = q.useValues ? " (length" : " (lines";
  // Without a limit r.maxLength equals the distance and the label says Paths. A given limit says
  // Walks only when it differs: at distance 5, a limit of 5 still gives Paths, a limit of 6 gives
  // Walks.
  const std::string description =
      std::abs(r.maxLength - r.distance) > EpsilonE4
          ? "Walks" + unit + " <=" + RealStr(r.maxLength, 0, decimals) + ")"
          : "Paths" + unit + ")";
  const auto m = static_cast<int32_t>(r.vertices.size()) - 1;
  const std::string text = "All shortest " + description + " in N" + IntStr(source.oznaka_tabele) +
                           " from " + IntStr(q.from) + " to " + IntStr(q.to);
  if (q.identify) {
    clu1* P = NewPartition(PartitionList, CurrentPartition, source.dimen, true);
    for (int32_t i = 1; i <= m; ++i) P->p[static_cast<size_t>(r.vertices[static_cast<size_t>(i)])] = 1;
    P->vsebina = ObjectLabel(P->oznaka_tabele, text, source.dimen);
  }
  // Unlike the list of a single path, r.vertices already has its unused entry [0] and is passed as
  // it is.
  kaz R = NetworkOfVertices(source, r.vertices);
  // The search keeps only lines with both ends kept, so neither new number is 0 here. ArcEnds
  // gives tail before head, which carries the direction of an arc over.
  for (const lines* l : r.kept) {
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    AddLine(R, LineLike(l, r.newNumber[static_cast<size_t>(tail)],
                        r.newNumber[static_cast<size_t>(head)]));
  }
  R->vsebina = ObjectLabel(R->oznaka_tabele, text, m);
  // The limit logged is the one used, not the one asked for: a run without a limit at distance 5
  // records 5.
  WriteSessionLog(PathLog{true, q.useValues, q.identify, R->oznaka_tabele, source.oznaka_tabele,
                          q.from, q.to, r.maxLength, m}
                      .Format());
  N = R;
  EndReport();
  return PathOutcome::Reached;
}

// ---------------------------------------------------------------- menu and replay

constexpr std::string_view kInitialItem = "Oneshortest1";
constexpr std::string_view kTerminalItem = "AllShortest1";

// The dialogs in front of the three commands: the end vertices (remembered in the Tags of
// the first two items), lines or values, the partition, and the walks' length.
bool AskShortestPaths(CommandRun& run) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const bool one = run.item == kInitialItem;
  const bool askLength = run.item == "Porecje1";
  // The remembered terminal vertex may come from a larger network: 50 remembered with 20 vertices
  // now is proposed as 20.
  PathEndpoints ends{CommandMemory().Tag(kInitialItem),
                     std::min(CommandMemory().Tag(kTerminalItem), N->dimen)};
  if (!InputPathEndpoints(one ? 1 : 2, ends)) return false;
  // Stored before the remaining questions, so the ends are remembered even when the length dialog
  // is then abandoned.
  CommandMemory().SetTag(kInitialItem, ends.from);
  CommandMemory().SetTag(kTerminalItem, ends.to);
  PathQuery q{.from = ends.from, .to = ends.to};
  // The question is put the other way round: yes means counting lines, no means summing their
  // values.
  q.useValues = !AskYesNo("Forget values on lines?");
  q.identify = AskYesNo("Identify vertices in source network?");
  if (askLength) {
    q.maxLength = 1.0;
    do {
      if (!InputReal("Maximum length", kMaxLengthPrompt, q.maxLength, 6))
        return false;
    } while (q.maxLength <= 0);
  }
  return one ? ShortestPath(CurrentNetwork, q) : AllShortestPaths(CurrentNetwork, q);
}

// Serves both records; the keyword read by Parse decides which search runs.
bool ReplayPaths(MacroLine& line, const MacroSlotOffsets& o) {
  PathLog a;
  if (!PathLog::Parse(line, a)) return UnknownCommand(line);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  // While a macro plays, the recorded ends are only proposals that the dialog may change, so the
  // range tests below come after it and check the final values.
  if (PlayingMacro) {
    PathEndpoints ends{a.from, a.to};
    if (!InputPathEndpoints(a.all ? 2 : 1, ends)) return EndLine();
    a.from = ends.from;
    a.to = ends.to;
  }
  // Vertices that name no vertex of the network, or the same one twice, refuse the line, as
  // does a length below 0, to which the search gives no meaning (0 asks for the shortest
  // paths only, a length above 0 for the walks up to it).
  const int32_t n = CurrentNetwork->dimen;
  if (a.from < 1 || a.from > n) return RefuseLineValue(line, kInitialVertex);
  if (a.to < 1 || a.to > n || a.to == a.from) return RefuseLineValue(line, kTerminalVertex);
  if (a.maxLength < 0) return RefuseLineValue(line, kMaxLengthPrompt);
  const PathQuery q{.from = a.from, .to = a.to, .maxLength = a.maxLength, .identify = a.identify,
                    .useValues = a.values};
  const PathOutcome outcome =
      a.all ? RunAllShortestPaths(CurrentNetwork, q) : RunShortestPath(CurrentNetwork, q);
  // A negative value has already been reported by the run itself, so only Unreached gets a message
  // here.
  if (outcome == PathOutcome::Reached) return true;
  if (outcome == PathOutcome::Unreached)
    ShowMessage("Cannot reach " + IntStr(a.to) + " from " + IntStr(a.from));
  return false;
}

bool CheckPathLog(std::string& failure) { return LogArgsCheck<PathLog>(failure); }

constexpr std::string_view kOneItems[] = {"Oneshortest1"};
constexpr std::string_view kAllItems[] = {"AllShortest1", "Porecje1"};
// Starting values 1 and 2 make the first proposal two different vertices. The first record carries
// the memory of both items.
constexpr MenuItemStart kPathMemory[] = {{"Oneshortest1", 1}, {"AllShortest1", 2}};
constexpr std::string_view kPathConstants[] = {"Distance"};

// The keywords are prefixes because the letters u and t follow them. A line "SHPA1N" begins with
// both, which does no harm, as both records replay through ReplayPaths.
const CommandRecord kRecords[] = {
    {.keyword = PathLog::kKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kOneItems,
     .ask = AskShortestPaths,
     .replay = ReplayPaths,
     .onFailure = ReplayFailure::Ends,
     .memory = kPathMemory,
     .constants = kPathConstants,
     .logCheck = CheckPathLog},
    {.keyword = PathLog::kAllKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kAllItems,
     .ask = AskShortestPaths,
     .replay = ReplayPaths,
     .onFailure = ReplayFailure::Ends,
     .constants = kPathConstants,
     .logCheck = CheckPathLog},
};

}  // namespace

// False covers both an unreachable vertex and a negative line; the run has then reported which,
// and N is unchanged.
bool ShortestPath(kaz& N, const PathQuery& q) {
  return RunShortestPath(N, q) == PathOutcome::Reached;
}

bool AllShortestPaths(kaz& N, const PathQuery& q) {
  return RunAllShortestPaths(N, q) == PathOutcome::Reached;
}

std::span<const CommandRecord> PathCommands() { return kRecords; }

}  // namespace omrex
