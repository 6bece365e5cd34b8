// The Info commands on the current network: General, Line Rank, Indices, the Info of an
// acyclic network, the vertex number of a label, and the replay of the Info on multiple
// relations.
#include "analysis/info_network_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "analysis/components_commands.h"
#include "analysis/info_network.h"
#include "model/commands/info_objects.h"
#include "model/commands/command_asks.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// The reports write these keywords into the session log and kRecords registers the same constants,
// so a change here alters both what is logged and what is matched on replay. NETINDICES is the
// beginning of NETINDICES1; the two belong to different reports.
constexpr std::string_view kGeneralKeyword = "INFONET";
constexpr std::string_view kLineRankKeyword = "INFOLINERANK";
constexpr std::string_view kIndicesKeyword = "NETINDICES1";
constexpr std::string_view kAcyclicKeyword = "NETINDICES";

// Vertices are numbered from 1, so both vectors need dimen + 1 entries, slot 0 being spare. The
// sign of dimen is tested before the cast, which would turn a negative number into a huge one. A
// network with dimen 0 passes, so the reports guard their own divisions by n.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1 &&
         N->vd.size() >= static_cast<size_t>(N->dimen) + 1;
}

// Slots count from 1. A figure that the coming report leaves out, such as a density with a zero
// denominator, then reads as missing and not as the result of an earlier command.
void ClearConstants(int count) {
  for (int i = 1; i <= count; ++i) ReportedConstants[i] = -MissingValue;
}

void ListingHeader() {
  ReportLine(Spaces(NumberWidth - 4) + "Rank" + Spaces(NumberWidth + 1) + "Line" + Spaces(26) +
             Spaces(NumberWidth - 10) + "Value    Line-Id");
  // The rule is as long as the title line above: the title's pieces add up to 3 * NumberWidth + 37
  // characters when NumberWidth is at least 10.
  ReportLine(Dashes(3 * NumberWidth + 37));
}

// One row of a line listing: rank, the ends a and b, the value, and the ends' labels when
// both vertices have data.
void LineRow(const net1* N, int32_t rank, int32_t a, int32_t b, const lines* l) {
  // The mark tells the kind of line: an edge between 3 and 7 shows as 3-7, an arc from 3 to 7 as
  // 3.7. The labels are joined by the same mark.
  const std::string separator = l->edge ? "-" : ".";
  std::string row = IntStrW(rank, NumberWidth) + "   " + IntStrW(a, NumberWidth) + separator +
                    PadRight(IntStr(b), NumberWidth) + FormatReal(21, 5, 14, l->val, 0.00001);
  if (N->vd[a] && N->vd[b]) row += "    " + N->vd[a]->id + separator + N->vd[b]->id;
  ReportLine(row);
}

}  // namespace

// The sign of k chooses the end of the order (above 0 the highest values, below 0 the lowest), its
// size is the last rank listed, and 0 gives the counts without a listing. An unusable network or a
// cancelled dialog returns false before the constants are cleared or a report is begun.
bool InfoNetwork(int32_t k, int32_t start) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  if (start == AskHighLow) {
    HighLowInterval answer{k, 1};
    if (!InputHighLowInterval("Info Network: Highest/lowest or interval of line values",
                              "Input 1 or 2 numbers:\n  + for the highest, - for the lowest values",
                              answer))
      return false;
    // The answers replace the asking mark, so the log line written at the end holds the numbers
    // chosen and not the request to ask for them.
    k = answer.a;
    start = answer.b;
  }
  const int32_t n = N->dimen;
  ClearConstants(6);
  BeginInfoReport(N->dimen2 != 0 ? "Info on 2-Mode Network " + N->vsebina : N->vsebina);

  // The ring is filled only when k is not 0 and the network has lines. The listing below tests the
  // same two conditions before it reads the ring.
  std::optional<RingValues> ring;
  const NetworkLineCounts counts = CountNetworkLines(*N, k != 0 ? &ring : nullptr);
  const int64_t arcs = counts.arcs, arcs1 = counts.arcs1, arcLoops = counts.arcLoops,
                multipleArcs = counts.multipleArcs;
  const double edges = counts.edges, edges1 = counts.edges1, edgeLoops = counts.edgeLoops,
               multipleEdges = counts.multipleEdges;
  ReportedConstants[1] = n;
  ReportedConstants[2] = static_cast<double>(arcs);
  ReportedConstants[3] = edges;

  // The edge counts are doubles but grow by 1 per edge, so rounding only changes their type for
  // the integer columns.
  const auto E = static_cast<int64_t>(std::nearbyint(edges));
  const auto E1 = static_cast<int64_t>(std::nearbyint(edges1));
  const std::string rule = Dashes(58);
  ReportLine("Number of vertices (n): " + IntStr(n));
  ReportLine(rule);
  ReportLine("                                       Arcs          Edges");
  ReportLine(rule);
  // The split by value is printed only when some line has a value other than 1. With 10 arcs, 8 of
  // them of value 1, the arcs column shows 8 and then 2.
  if (arcs1 != arcs || edges1 != edges) {
    ReportLine("Number of lines with value=1" + Int64StrW(arcs1, 15) + Int64StrW(E1, 15));
    ReportLine("Number of lines with value#1" + Int64StrW(arcs - arcs1, 15) +
               Int64StrW(E - E1, 15));
    ReportLine(rule);
  }
  ReportLine("Total number of lines       " + Int64StrW(arcs, 15) + Int64StrW(E, 15));
  ReportLine(rule);
  ReportLine("Number of loops             " + Int64StrW(arcLoops, 15) +
             Int64StrW(static_cast<int64_t>(edgeLoops), 15));
  // Repeats beyond the first line are counted. Three parallel edges between 2 and 5 give two
  // repeats at each end, each worth 0.5, so the total is 2.
  ReportLine("Number of multiple lines    " + RealStr(static_cast<double>(multipleArcs), 15, 0) +
             RealStr(multipleEdges, 15, 0));
  ReportLine(rule);
  ReportLine("");

  // Densities are left out where their denominator is 0.
  const double ends = static_cast<double>(arcs) + 2 * edges;
  if (N->dimen2 == 0) {
    if (arcLoops + edgeLoops > 0) {
      if (n > 0) {
        // A loop edge fills one cell of the n by n matrix but is counted twice in ends, so it is
        // taken off once. With n = 2, one ordinary edge and one loop edge, ends is 4 and the
        // density (4 - 1) / 2 / 2 = 0.75. ReportedConstants[5] stays missing in this case.
        const double density = (ends - edgeLoops) / n / n;
        ReportedConstants[4] = density;
        ReportLine("Density [loops allowed] = " + RealStr(density, 0, 8));
      }
    } else {
      if (n > 0) {
        // Dividing by n twice keeps the arithmetic in doubles; the product n * n would overflow an
        // int32_t from n = 46341 on.
        const double density1 = ends / n / n;
        ReportedConstants[4] = density1;
        ReportLine("Density1 [loops allowed]    = " + RealStr(density1, 0, 8));
      }
      // A single vertex has no pair of different ends, and n - 1 would be 0. For 3 arcs on 3
      // vertices the first density is 3/9 and this one 3/6.
      if (n > 1) {
        const double density2 = ends / n / (n - 1);
        ReportedConstants[5] = density2;
        ReportLine("Density2 [no loops allowed] = " + RealStr(density2, 0, 8));
      }
    }
  } else {
    ReportLine("2-Mode Network: Rows=" + IntStr(N->dimen2) + ", Cols=" + IntStr(n - N->dimen2));
    if (N->dimen2 > 0 && n - N->dimen2 > 0) {
      // Only row-column pairs count as possible lines, and an edge counts once here: 6 lines with
      // 3 rows and 4 columns give 0.5. The result goes to slot 5, while slot 4 stays missing.
      const double density = (static_cast<double>(arcs) + edges) / N->dimen2 / (n - N->dimen2);
      ReportedConstants[5] = density;
      ReportLine("Density [2-Mode] = " + RealStr(density, 0, 8));
    }
  }
  if (n > 0) {
    // Every line, a loop too, adds 2 to the sum of degrees: 5 lines on 4 vertices give 2.5.
    const double average = (static_cast<double>(arcs) + edges) * 2 / n;
    ReportedConstants[6] = average;
    ReportLine("Average Degree = " + RealStr(average, 0, 8));
  }
  ReportLine("");

  if (k != 0 && N->l) {
    ReportLine(k > 0 ? "The highest values of lines: " : "The lowest values of lines: ");
    ReportLine("");
    ListingHeader();
    // k is widened before its absolute value is taken, since the smallest int32_t has no positive
    // counterpart in 32 bits. Asking for more lines than exist stops at the last one.
    const int64_t last = std::min<int64_t>(std::llabs(static_cast<int64_t>(k)),
                                           static_cast<int64_t>(ring->values.size()));
    const int64_t first = std::max<int64_t>(start, 1);
    // A first rank beyond the last one leaves the header without rows.
    if (first <= last) {
      // The places are counted from rank 1, so all up to last are fetched and the first ones
      // dropped afterwards. With k = 10 and start = 4 on a network of at least 10 lines, 10 places
      // are found, 3 are skipped, and listed[0] is the line of rank 4.
      const std::vector<uint32_t> places = ring->places(last, k < 0);
      const std::vector<const lines*> listed =
          ring->linesAt(std::span(places).subspan(static_cast<size_t>(first - 1)));
      for (int64_t r = first; r <= last; ++r) {
        const lines* l = listed[static_cast<size_t>(r - first)];
        int32_t tail, head;
        ArcEnds(l, tail, head);
        LineRow(N, static_cast<int32_t>(r), tail, head, l);
      }
    }
  }
  LogPermutationSelect();
  // The arguments are logged as k, start, the order in which RunGeneral reads them back.
  WriteSessionLog(
      NetworkInfoLog{std::string(kGeneralKeyword), N->oznaka_tabele, N->oznaka_tabele, {k, start}, N->dimen}.Format());
  EndInfoReport();
  return true;
}

// Multiple lines between the two vertices give one row each. When there is none, the report still
// shows the total, a warning follows, no log line is written and the result is false.
bool InfoLineRank(const LineRankQuery& line) {
  const int32_t from = line.from, to = line.to;
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  BeginInfoReport(N->vsebina);
  const LineRanks ranks = RanksOfLine(*N, from, to);
  ReportLine("Total number of lines: " + Int64Str(ranks.total));
  const auto& ranked = ranks.ranked;
  int64_t listed = 0;
  for (const auto& [rank, l] : ranked) {
    if (listed++ == 0) {
      ReportLine("");
      ListingHeader();
    }
    // The ends are printed as asked for, not as stored, so an edge held as 7-3 appears as 3-7 in
    // answer to a query from 3 to 7.
    LineRow(N, static_cast<int32_t>(rank), from, to, l);
  }
  if (listed > 0) {
    LogPermutationSelect();
    WriteSessionLog(NetworkInfoLog{std::string(kLineRankKeyword), N->oznaka_tabele, N->oznaka_tabele,
                                   {from, to}, N->dimen}
                        .Format());
  } else {
    ShowWarning("Line from " + IntStr(from) + " to " + IntStr(to) + " does not exist.");
  }
  EndInfoReport();
  return listed > 0;
}

bool InfoNetworkIndices() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  BeginInfoReport(N->vsebina);
  const NetworkIndices x = ComputeNetworkIndices(*N);
  const int64_t m = x.m, M1 = x.M1, M2 = x.M2;
  const double Xr = x.Xr, nlnn = x.nlnn;
  ReportLine("The number of vertices: n=" + IntStr(n));
  ReportLine("n ln n =" + RealStr(nlnn, 0, 5));
  ReportLine("Total adjacency index: m=" + Int64Str(m));
  ReportLine("The Zagreb group index 1: M1=" + Int64Str(M1));
  ReportLine("The Zagreb group index 2: M2=" + Int64Str(M2));
  ReportLine("The Randic connectivity index: Xr=" + RealStr(Xr, 0, 5));
  // The sum over the lines of (degree of one end + degree of the other - 2) equals M1 - 2m. A path
  // of three vertices has degrees 1, 2, 1 and two lines: M1 = 6 and F = 6 - 4 = 2.
  ReportLine("The Platt index: F=" + Int64Str(M1 - 2 * m));
  ReportLine("");
  WriteSessionLog(
      NetworkInfoLog{std::string(kIndicesKeyword), N->oznaka_tabele, N->oznaka_tabele, {}, N->dimen}.Format());
  EndInfoReport();
  return true;
}

bool InfoAcyclicNetwork() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  // Cleared before the test for cycles, so a refused network leaves the constant missing, as does
  // an acyclic one without a relinking index.
  ReportedConstants[1] = -MissingValue;
  const AcyclicInfo a = ComputeAcyclicInfo(*N);
  // In a network with a cycle the other fields of a hold only their defaults, so the command ends
  // here, before a report is begun.
  if (!a.acyclic) return WarnAndFail("Network is not acyclic.");
  BeginInfoReport("Info of Acyclic Network " + N->vsebina);
  const int32_t sources = a.sources, sinks = a.sinks, maxIn = a.maxIn, maxOut = a.maxOut,
                c = a.components, largest = a.largest;
  const double share = n > 0 ? static_cast<double>(largest) / n * 100 : 0.0;
  ReportLine(" Number of First Vertices (Sources): " + IntStrW(sources, 10));
  ReportLine(" Number of Last Vertices (Sinks):    " + IntStrW(sinks, 10));
  ReportLine(" Maximum Input Degree:               " + IntStrW(maxIn, 10));
  ReportLine(" Maximum Output Degree:              " + IntStrW(maxOut, 10));
  ReportLine(" Number of Components:               " + IntStrW(c, 10));
  ReportLine(" Size of the Largest Component:      " + IntStrW(largest, 10) + " vertices (" +
             RealStr(share, 0, 3) + "%).");
  if (a.hasRelinking) {
    // The index is (components + m - n) / (components + n - 2 * sinks). Two vertices that each
    // have an arc to the same two others give (1 + 4 - 4) / (1 + 4 - 4) = 1.
    ReportedConstants[1] = a.relinking;
    ReportLine(" Acyclic Network might represent pgraph. Relinking Index: " +
               RealStr(a.relinking, 0, 4));
  }
  ReportLine("");
  WriteSessionLog(
      NetworkInfoLog{std::string(kAcyclicKeyword), N->oznaka_tabele, N->oznaka_tabele, {}, N->dimen}.Format());
  EndInfoReport();
  return true;
}

namespace {

// An argument absent from a logged line reads as 0: General then lists no lines for the count, and
// Line Rank refuses the vertex number.
int32_t Arg(const NetworkInfoLog& a, size_t i) { return i < a.args.size() ? a.args[i] : 0; }

// ---------------------------------------------------------------- General

constexpr std::string_view kGeneralItems[] = {"General1", "Info4"};
// The names follow the order in which InfoNetwork fills ReportedConstants[1] to [6]; moving a slot
// there means moving its name here.
constexpr std::string_view kGeneralConstants[] = {
    "Number of Vertices",       "Number of Arcs",           "Number of Edges",
    "Density1 [loops allowed]", "Density2 [no loops allowed]", "Average Degree"};

bool AskGeneral(CommandRun&) { return InfoNetwork(0, AskHighLow); }

// The count and the first rank go to the routine as they stand: it lists the ranks from
// start (at least 1) to |k| that exist, none when there are none, and asks them at the
// asking mark, as the menu's call does.
bool RunGeneral(const NetworkInfoLog& a) { return InfoNetwork(Arg(a, 0), Arg(a, 1)); }

// ---------------------------------------------------------------- Line Rank

constexpr std::string_view kLineRankItems[] = {"LineRank1"};

bool AskLineRank(CommandRun& run) {
  // The last answers are offered again. The remembered terminal vertex is capped at the present
  // number of vertices, since the current network may be smaller than the one it was chosen in.
  PathEndpoints ends{CommandMemory().Tag(run.item),
                     std::min(HintInteger(run.item, 0), CurrentNetwork->dimen)};
  if (!InputPathEndpoints(4, ends)) return false;
  // Both ends are remembered before the search, so they are offered again even if no such line
  // exists. A cancelled dialog leaves the memory as it was.
  CommandMemory().SetTag(run.item, ends.from);
  CommandMemory().SetHint(run.item, IntStr(ends.to));
  return InfoLineRank({.from = ends.from, .to = ends.to});
}

// A vertex number that names no vertex of the network refuses the line, in the dialog's
// words; the two may be the same vertex (its loops are listed), which the dialog does not
// offer.
bool RunLineRank(const NetworkInfoLog& a, MacroLine& line) {
  const int32_t n = CurrentNetwork->dimen, from = Arg(a, 0), to = Arg(a, 1);
  if (from < 1 || from > n)
    return RefuseLineValue(line, "Initial Vertex:\nInput Vertex Number or (part of) Vertex Label.");
  if (to < 1 || to > n)
    return RefuseLineValue(line, "Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.");
  return InfoLineRank({.from = from, .to = to});
}

// ---------------------------------------------------------------- indices

constexpr std::string_view kIndicesItems[] = {"Indices1"};
constexpr std::string_view kRelinkingItems[] = {"RelinkingIndex1"};
constexpr std::string_view kRelinkingConstants[] = {"Relinking Index"};

// Gives a report without parameters the signature that .ask needs; each report named as template
// argument yields a function of its own.
template <bool (*Report)()>
bool AskReport(CommandRun&) {
  return Report();
}

// ---------------------------------------------------------------- multiple relations

constexpr std::string_view kRelationsItems[] = {"MultipleRelations1"};
constexpr std::string_view kRelationsConstants[] = {"Number of Relations"};

// Multiple Relations Network > Info: all relations, the minimum total asked first.
bool AskRelations(CommandRun&) { return MultipleRelationsInfo(std::nullopt); }

// A minimum below 0 would ask for one: a replayed line that holds one is refused.
bool RunRelations(const NetworkInfoLog& a, MacroLine& line) {
  if (Arg(a, 0) < 0) return RefuseLineValue(line);
  return MultipleRelationsInfo(Arg(a, 0));
}

// ---------------------------------------------------------------- vertex label

constexpr std::string_view kVertexLabelItems[] = {"VertexLabelVertexNumber1"};

// The number and label of a vertex chosen by number or by (part of) its label.
bool AskVertexLabel(CommandRun& run) {
  int32_t v = CommandMemory().Tag(run.item);
  if (!InputVertexOfNetwork(v, "Select Vertex Number or Vertex Label")) return false;
  CommandMemory().SetTag(run.item, v);
  const kaz N = CurrentNetwork;
  // The index is checked against the size of vd before the entry is read. A vertex without data is
  // reported by its number with an empty label.
  const std::string label =
      static_cast<size_t>(v) < N->vd.size() && N->vd[v] ? N->vd[v]->id : std::string();
  BeginInfoReport("Vertex Number and its Label");
  ReportLine(IntStr(v) + ". " + label);
  EndInfoReport();
  return true;
}

// Each record ties menu items to the function that asks and, where the command is logged, a
// keyword to the function that replays the line. The vertex label entry has neither keyword nor
// replay, as AskVertexLabel writes no log line.
const CommandRecord kRecords[] = {
    {.keyword = kGeneralKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kGeneralItems,
     .ask = AskGeneral,
     .replay = ReplayLog<NetworkInfoLog, RunGeneral, kNetworkInfoObjects>,
     .constants = kGeneralConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = kLineRankKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kLineRankItems,
     .ask = AskLineRank,
     .replay = ReplayLog<NetworkInfoLog, RunLineRank, kNetworkInfoObjects>,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = kMultipleRelationsInfoKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kRelationsItems,
     .ask = AskRelations,
     .replay = ReplayLog<NetworkInfoLog, RunRelations, kNetworkInfoObjects>,
     .constants = kRelationsConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = kAcyclicKeyword,
     .letter = 'N',
     .items = kRelinkingItems,
     .ask = AskReport<InfoAcyclicNetwork>,
     .replay = ReplayLog<NetworkInfoLog, RunWorker<InfoAcyclicNetwork>, kNetworkInfoObjects>,
     .constants = kRelinkingConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = kIndicesKeyword,
     .letter = 'N',
     .items = kIndicesItems,
     .ask = AskReport<InfoNetworkIndices>,
     .replay = ReplayLog<NetworkInfoLog, RunWorker<InfoNetworkIndices>, kNetworkInfoObjects>,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.items = kVertexLabelItems, .ask = AskVertexLabel},
};

}  // namespace

// The span refers to an array of static storage duration, so callers may keep it once that array
// is initialized.
std::span<const CommandRecord> NetworkInfoCommands() { return kRecords; }

}  // namespace omrex
