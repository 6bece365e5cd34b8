// Network > Create New Network > SubNetwork with Flows: Maximum Flow between Two Vertices
// (MAXF with the mode and target letters) and Maximum Flow between Pairs in Cluster (MAFL).
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/flows.h"
#include "analysis/flows_commands.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Runs the maximum flow commands, for two chosen vertices or for the pairs in a cluster, from the
// menu or from a replayed log line. Both routes meet in MaximumFlowBetween and
// MaximumFlowInCluster, which work on the current network. These check their input before the
// report opens, let flows.h compute the flow, and copy the vertices concerned under new numbers
// into a new network. They then label it, write the log line that replay can read back, and make
// it current. The records near the end tie keywords and menu items to these steps.
constexpr const char* kInitialVertex = "Initial Vertex:\nInput Vertex Number or (part of) Vertex Label.";
constexpr const char* kTerminalVertex =
    "Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.\nInitial and Terminal "
    "Vertices must be different.";

// The vertex lists are indexed from 1, so vl needs one slot more than there are vertices: a
// network of 5 vertices needs 6. A null network is not usable.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The letters after MAXF and MAFL: "L" forgets the values on lines ("1" uses them), "C"
// also makes a partition ("N" does not).
std::string Letters(bool linesMode, bool identify) {
  // The order is fixed: Parse reads the mode at position 4 of the keyword and the target at
  // position 5. Letters(true, false) gives "LN", so the keyword becomes MAXFLN.
  return std::string(linesMode ? "L" : "1") + (identify ? "C" : "N");
}
const char* ModeText(bool linesMode) { return linesMode ? "lines" : "values"; }

// "N r MAXFut N [from,to] (n)".
struct PairFlowLog {
  static constexpr std::string_view kKeyword = "MAXF";
  bool linesMode = false;
  bool identify = false;
  int32_t result = 0;
  int32_t network = 0;
  int32_t from = 0;
  int32_t to = 0;
  int32_t dimension = 0;

  // Written out: two letters of the keyword are values, and other letters are refused.
  std::string Format() const {
    // The sample {true, true, 5, 2, 1, 7, 20} ends in "LC 2 [1,7] (20)" after the start of the
    // line. Parse takes the numbers in this same order, so a change here needs one there.
    return LogLineStart('N', result, kKeyword) + Letters(linesMode, identify) + " " +
           IntStr(network) + " [" + IntStr(from) + "," + IntStr(to) + "] (" + IntStr(dimension) +
           ")";
  }
  static bool Parse(MacroLine& line, PairFlowLog& out) {
    const std::string& k = line.Keyword();
    // Only these four whole keywords pass, so k[4] and k[5] exist below and out stays untouched
    // when the line is refused.
    if (k != "MAXFLC" && k != "MAXFLN" && k != "MAXF1C" && k != "MAXF1N") return false;
    out.linesMode = k[4] == 'L';
    out.identify = k[5] == 'C';
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.from = line.Int();
    out.to = line.Int();
    out.dimension = line.Int();
    return true;
  }
  // The samples cover the four combinations of the two letters.
  static std::vector<PairFlowLog> Samples() {
    return {{true, true, 5, 2, 1, 7, 20}, {false, false, 3, 1, 4, 2, 2}, {true, false, 2, 1, 1, 3, 3},
            {false, true, 9, 8, 10, 1, 4}};
  }
  bool operator==(const PairFlowLog&) const = default;
};

// "N r MAFLut N S  (n)".
struct ClusterFlowLog {
  static constexpr std::string_view kKeyword = "MAFL";
  bool linesMode = false;
  bool identify = false;
  int32_t result = 0;
  int32_t network = 0;
  int32_t cluster = 0;
  int32_t dimension = 0;

  // Written out: two letters of the keyword are values.
  std::string Format() const {
    return LogLineStart('N', result, kKeyword) + Letters(linesMode, identify) + " " +
           IntStr(network) + " " + IntStr(cluster) + "  (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, ClusterFlowLog& out) {
    const std::string& k = line.Keyword();
    // The sizes are tested before the letters are read. A letter that is absent or different reads
    // as false, so plain MAFL means values used and no partition.
    out.linesMode = k.size() > 4 && k[4] == 'L';
    out.identify = k.size() > 5 && k[5] == 'C';
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.cluster = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<ClusterFlowLog> Samples() {
    return {{true, true, 6, 2, 3, 20}, {false, false, 2, 1, 1, 4}};
  }
  bool operator==(const ClusterFlowLog&) const = default;
  static constexpr LogObject<ClusterFlowLog> kObjects[] = {
      {'N', &ClusterFlowLog::network}, {'S', &ClusterFlowLog::cluster}};
};

// The distinct members of a cluster that are vertices of a network of n vertices, in the
// cluster's order.
std::vector<int32_t> ValidMembers(const skupina* S, int32_t n) {
  std::vector<int32_t> members;
  std::vector<uint8_t> seen(static_cast<size_t>(n) + 1, 0);
  if (S)
    ForEachMember(S->k, [&](int32_t v) {
      // The range test must come first, since v indexes seen. With n = 5 a cluster 3, 9, 3, 1
      // gives {3, 1}. A null cluster gives an empty list.
      if (v < 1 || v > n || seen[v]) return;
      seen[v] = 1;
      members.push_back(v);
    });
  return members;
}

// ---------------------------------------------------------------- menu and replay

bool AskPairFlow(CommandRun&) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  CommandMemoryModel& memory = CommandMemory();
  // The tag of the cluster item holds the terminal vertex here. It is cut to the size of the
  // network, as it may have been stored with a larger one: 40 becomes 12 in a network of 12
  // vertices.
  PathEndpoints ends{memory.Tag("SelectedPair1"),
                     std::min(memory.Tag("PairsinCluster1"), N->dimen)};
  if (!InputPathEndpoints(3, ends)) return false;
  // The ends are remembered once the dialog accepts them, even if the flow is then refused because
  // of the capacities.
  memory.SetTag("SelectedPair1", ends.from);
  memory.SetTag("PairsinCluster1", ends.to);
  const bool linesMode = AskYesNo("Forget values on lines?");
  const bool identify = AskYesNo("Identify vertices in source network?");
  // The two flags are passed in the opposite order to the questions. Both are bool, so the
  // compiler would not notice a swap.
  return MaximumFlowBetween(ends.from, ends.to, identify, linesMode);
}

bool ReplayPairFlow(MacroLine& line, const MacroSlotOffsets& o) {
  PairFlowLog a;
  if (!PairFlowLog::Parse(line, a)) return UnknownCommand(line);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (PlayingMacro) {
    // While a macro plays, the recorded ends only start the dialog, and what it returns replaces
    // them.
    PathEndpoints ends{a.from, a.to};
    if (!InputPathEndpoints(3, ends)) return EndLine();
    a.from = ends.from;
    a.to = ends.to;
  }
  // Vertices that the dialog would not take refuse the line.
  const int32_t n = CurrentNetwork->dimen;
  // MaximumFlowBetween makes the same tests, but here the refusal can still be tied to the line
  // being replayed.
  if (a.from < 1 || a.from > n) return RefuseLineValue(line, kInitialVertex);
  if (a.to < 1 || a.to > n || a.to == a.from) return RefuseLineValue(line, kTerminalVertex);
  return MaximumFlowBetween(a.from, a.to, a.identify, a.linesMode);
}

// False, with the menu's plain message, when a member of S lies beyond n vertices.
bool MembersInNetwork(const skupina* S, int32_t n) {
  // Keeps the first member that is too large; 0 can mean none because n is not negative. With n =
  // 10 and members 4, 12, 15 the message names 12. Members below 1 are not reported here, and
  // ValidMembers leaves them out. S must not be null.
  int32_t tooLarge = 0;
  ForEachMember(S->k, [&](int32_t v) {
    if (tooLarge == 0 && v > n) tooLarge = v;
  });
  if (tooLarge == 0) return true;
  ShowMessage("Value in Cluster: " + IntStr(tooLarge) + " larger than dimension of Network.");
  return false;
}

bool AskClusterFlow(CommandRun&) {
  const net1* N = CurrentNetwork;
  const skupina* S = CurrentCluster;
  // dimen counts the cluster's entries, repeated ones too, so MaximumFlowInCluster counts the
  // distinct members again.
  if (!UsableNetwork(N) || !S || S->dimen < 2) return false;
  if (!MembersInNetwork(S, N->dimen)) return false;
  const bool linesMode = AskYesNo("Forget values on lines?");
  return MaximumFlowInCluster(S, false, linesMode);
}

bool RunClusterFlow(const ClusterFlowLog& a) {
  // Tested here because a replayed line does not pass through AskClusterFlow.
  if (!UsableNetwork(CurrentNetwork) || !CurrentCluster)
    return WarnAndFail("Network and Cluster needed.");
  return MaximumFlowInCluster(CurrentCluster, a.identify, a.linesMode);
}

constexpr std::string_view kPairItems[] = {"SelectedPair1"};
constexpr std::string_view kClusterItems[] = {"PairsinCluster1"};
// Start values for the two tags that AskPairFlow reads: 1 and 2 are different vertices, as the
// ends must be.
constexpr MenuItemStart kMemory[] = {{"SelectedPair1", 1}, {"PairsinCluster1", 2}};
// Names the value that MaximumFlowBetween stores in ReportedConstants[1].
constexpr std::string_view kConstants[] = {"Maximum Flow"};

// Both records set prefix because mode and target letters follow the four-letter keyword. MAXF has
// its own replay function, which can refuse letters and ask for the ends again.
const CommandRecord kRecords[] = {
    {.keyword = PairFlowLog::kKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kPairItems,
     .ask = AskPairFlow,
     .replay = ReplayPairFlow,
     .memory = kMemory,
     .constants = kConstants,
     .logCheck = LogArgsCheck<PairFlowLog>},
    {.keyword = ClusterFlowLog::kKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kClusterItems,
     .ask = AskClusterFlow,
     .replay = ReplayLog<ClusterFlowLog, RunClusterFlow>,
     .logCheck = LogArgsCheck<ClusterFlowLog>},
};

}  // namespace

bool MaximumFlowBetween(int32_t source, int32_t sink, bool identify, bool linesMode) {
  if (!UsableNetwork(CurrentNetwork)) return false;
  const net1* N = CurrentNetwork;
  const int32_t n = N->dimen;
  if (source < 1 || source > n) return WarnAndFail(kInitialVertex);
  if (sink < 1 || sink > n || sink == source) return WarnAndFail(kTerminalVertex);
  // Tested before anything is made, so a refusal leaves no report, network or partition behind.
  if (const std::string warning = CapacityWarning(*N, linesMode); !warning.empty()) {
    return WarnAndFail(warning);
  }
  BeginReport("Searching maximum flow");
  PairFlowResult r = ComputeMaximumFlow(*N, source, sink, linesMode);
  ReportedConstants[1] = r.flow;
  ReportLine("  Maximum flow is: " + RealStr(r.flow, 0, 4));

  // Source 1, the other vertices met in increasing number, the sink last.
  std::vector<int32_t> number(static_cast<size_t>(n) + 1, 0);
  // With source 5, sink 2 and vertex 3 also met, number[5] = 1, number[3] = 2, number[2] = 3 and m
  // = 3. The sink is numbered even when no path reaches it, so a flow of 0 gives a network of the
  // two ends without lines.
  int32_t m = 1;
  number[source] = 1;
  for (int32_t v = 1; v <= n; ++v)
    if (r.onPath[v] && v != source && v != sink) number[v] = ++m;
  number[sink] = ++m;

  clu1* C = nullptr;
  if (identify) {
    // The partition belongs to the source network, so it has n entries: 1 for vertices taken into
    // the result, 0 for the others.
    C = NewPartition(PartitionList, CurrentPartition, n, true);
    for (int32_t v = 1; v <= n; ++v) C->p[v] = number[v] > 0 ? 1 : 0;
  }
  kaz R = nullptr;
  // The new numbers follow the path ends, not the modes, so no first mode is passed on.
  NewNetwork(R, m, 0);
  for (int32_t v = 1; v <= n; ++v)
    if (number[v] > 0) SetVertexData(R, number[v], N->vd[v]);
  for (const CarriedFlow& c : r.carried) {
    const lines* l = N->pool.at(c.line);
    // A line that carries flow was used by a path, so both its ends have numbers. In lines mode
    // each such line gets the value 1, and the total flow stands in the label.
    AddLine(R, LineSpec{.from = number[c.tail],
                        .to = number[c.head],
                        .mark = l->k,
                        .relation = l->nnum,
                        .value = linesMode ? 1.0 : c.flow,
                        .labelRecord = l->opis});
  }
  R->mulnet = N->mulnet;
  const std::string text = std::string("Maximum flow (") + ModeText(linesMode) + ") in N" +
                           IntStr(N->oznaka_tabele) + " from " + IntStr(source) + " to " +
                           IntStr(sink);
  // Closes the bracket that the two labels below open, each with its own size before it: m for the
  // network, n for the partition.
  const std::string flow = ", Flow=" + RealStr(r.flow, 0, 4) + ")";
  R->vsebina = ObjectLabel(R->oznaka_tabele, text + " (" + IntStr(m) + flow);
  if (C) C->vsebina = ObjectLabel(C->oznaka_tabele, text + " (" + IntStr(n) + flow);
  WriteSessionLog(
      PairFlowLog{linesMode, identify, R->oznaka_tabele, N->oznaka_tabele, source, sink, m}.Format());
  CurrentNetwork = R;
  EndReport();
  return true;
}

bool MaximumFlowInCluster(const skupina* cluster, bool identify, bool linesMode) {
  if (!UsableNetwork(CurrentNetwork) || !cluster) return false;
  const net1* N = CurrentNetwork;
  const int32_t n = N->dimen;
  const std::vector<int32_t> members = ValidMembers(cluster, n);
  // A cluster 3, 3 passes the menu's test on dimen but has one distinct member, and is refused
  // here. On replay, a cluster 2, 5, 14 in a network of 10 vertices goes on with 2 and 5.
  if (members.size() < 2) {
    // Said as the menu says it (a replayed line reaches here without the menu's checks).
    if (!MembersInNetwork(cluster, n)) return false;
    return WarnAndFail("Cluster with at least two vertices needed.");
  }
  if (const std::string warning = CapacityWarning(*N, linesMode); !warning.empty()) {
    return WarnAndFail(warning);
  }
  BeginReport("Searching maximum flow");
  const double start = NowSeconds();
  LastProgressTime = start;
  // The result's vertices: the members in increasing vertex number.
  std::vector<int32_t> number(static_cast<size_t>(n) + 1, 0);
  // The 1 is only a mark, which the loop below replaces by the new number. Members 7, 2, 9 get 2,
  // 1 and 3.
  for (int32_t v : members) number[v] = 1;
  int32_t m = 0, first = 0;
  for (int32_t v = 1; v <= n; ++v)
    if (number[v]) {
      number[v] = ++m;
      if (N->dimen2 > 0 && v <= N->dimen2) ++first;
    }
  kaz R = nullptr;
  NewNetwork(R, m, first == m ? 0 : first);
  for (int32_t v = 1; v <= n; ++v)
    if (number[v] > 0) SetVertexData(R, number[v], N->vd[v]);
  R->mulnet = N->mulnet;

  // This is the same test that ComputeClusterFlows makes. With edges only, each pair is computed
  // once and must become an edge; otherwise both directions are computed and each becomes an arc.
  const bool onlyEdges = OnlyEdges(*N);
  const std::vector<ClusterFlow> flows =
      ComputeClusterFlows(*N, members, linesMode, [&](int32_t done) {
        if (!ProgressDue()) return;
        // done counts finished sources out of m members: 2 of 8 gives 25%. At least two members
        // are left here, so m is not 0.
        ReportLine(IntStr(static_cast<int32_t>(std::lround(100.0 * done / m))) +
                   "% finished. Time spent: " + ElapsedTimeText(NowSeconds() - start).substr(0, 50));
      });
  // The ends are places in members, hence the two lookups: with members 7, 2, 9, place 0 is vertex
  // 7, which is vertex 2 of R. Pairs without flow get no line, but their vertices stay. The value
  // is the flow in both modes.
  for (const ClusterFlow& f : flows)
    AddLine(R, LineSpec{.from = number[members[f.from]],
                        .to = number[members[f.to]],
                        .value = f.flow,
                        .edge = onlyEdges});
  R->vsebina = ObjectLabel(R->oznaka_tabele,
                           "Maximum flow (" + std::string(ModeText(linesMode)) + ") in N" +
                               IntStr(N->oznaka_tabele) + " among vertices in Cluster" +
                               IntStr(cluster->oznaka_tabele),
                           m);
  WriteSessionLog(ClusterFlowLog{linesMode, identify, R->oznaka_tabele, N->oznaka_tabele,
                                 cluster->oznaka_tabele, m}
                      .Format());
  CurrentNetwork = R;
  EndReport();
  return true;
}

std::span<const CommandRecord> FlowCommands() { return kRecords; }

}  // namespace omrex
