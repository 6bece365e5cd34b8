// Network > Create New Network > Transform > Reduction > Subdivisions (REDB), Design
// (McCabe) (MCCABE) and Degree (DEGRED, DEGREDCLS), and Network > Acyclic Network >
// Transform > Preprint Transformation (PREPRINT): the commands around reductions.h.
#include <memory>
#include <string>
#include <vector>

#include "analysis/subnetworks.h"
#include "clustering/reductions.h"
#include "clustering/reductions_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace omrex {
namespace {

// "N r REDB N  (n')", "N r MCCABE N C (n')" and "N r PREPRINT N (n')".
template <int kKind>
struct ReductionLog {
  // Any kind other than 0 and 1 counts as the preprint transformation, so a further kind would
  // need its own branch here and a look at the two tests below.
  static constexpr std::string_view kKeyword = kKind == 0 ? "REDB" : kKind == 1 ? "MCCABE" : "PREPRINT";
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;  // MCCABE
  int32_t dimension = 0;
  // These two tests shape the line by kind. REDB has a second blank before the dimension, which
  // ReduceSubdivisions produces with the trailing blank of its log text; MCCABE has a partition
  // number after the network.
  static bool TwoBlanks(const ReductionLog&) { return kKind == 0; }
  static bool WithPartition(const ReductionLog&) { return kKind == 1; }
  static constexpr auto kFields =
      LogFields(fields::Start('N', &ReductionLog::result), fields::Int(&ReductionLog::network),
                fields::When(&ReductionLog::TwoBlanks, fields::Blank()),
                fields::When(&ReductionLog::WithPartition, fields::Int(&ReductionLog::partition)),
                fields::Dim(&ReductionLog::dimension));
  OMREX_LOG_FIELDS(ReductionLog);
  // The partition is nonzero for MCCABE alone: the other kinds do not write it, so a nonzero value
  // there could not be read back from the line.
  static std::vector<ReductionLog> Samples() {
    return {{2, 1, kKind == 1 ? 1 : 0, 4}, {5, 3, kKind == 1 ? 2 : 0, 40}};
  }
  // REDB and PREPRINT replay with this list, MCCABE with the longer one below; kRecords names the
  // list for each kind.
  static constexpr LogObject<ReductionLog> kObjectsPlain[] = {{'N', &ReductionLog::network}};
  static constexpr LogObject<ReductionLog> kObjectsWithPartition[] = {
      {'N', &ReductionLog::network}, {'C', &ReductionLog::partition}};
};

// "N r DEGRED N [dir,k,notRecursive,newflag] (n')" and "N r DEGREDCLS N S [...] (n')".
struct DegreeLog {
  static constexpr std::string_view kKeyword = "DEGRED";
  static constexpr std::string_view kClusterKeyword = "DEGREDCLS";
  int32_t result = 0;
  int32_t network = 0;
  int32_t cluster = 0;  // DEGREDCLS
  DegreeReductionRun run;
  int32_t dimension = 0;
  // Written out: the keyword says whether there is a cluster, which its number decides.
  std::string Format() const {
    // The third value is the negation of recursive, while the fourth is newNetwork as it stands.
    // The first sample gives [2,2,0,1]; the second gives its cluster number 3 and then [0,-1,1,0].
    const std::string args = " [" + IntStr(run.mode) + "," + IntStr(run.k) + "," +
                             (run.recursive ? "0" : "1") + "," + (run.newNetwork ? "1" : "0") + "]";
    return cluster ? NetworkLogLine(result, kClusterKeyword, network, " " + IntStr(cluster) + args,
                                    dimension)
                   : NetworkLogLine(result, kKeyword, network, args, dimension);
  }
  // Takes the values in the order Format writes them. Whether a cluster number follows the network
  // is known from the keyword alone, and a wrong choice would shift every later value by one
  // place.
  static bool Parse(MacroLine& line, DegreeLog& out) {
    const bool withCluster = line.Keyword() == kClusterKeyword;
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.cluster = withCluster ? line.Int() : 0;
    // The direction is one the Input / Output / All items offer (any other refuses the
    // line); recursive when the third value is 0, and on a new network when the fourth is
    // not 0 (the command logs 1 and 0).
    out.run.mode = static_cast<uint8_t>(line.IntIn(ModeIn, ModeAll));
    out.run.k = line.Int();
    out.run.recursive = line.Int() == 0;
    out.run.newNetwork = line.Int() != 0;
    // DegreeReduction goes by this flag and not by the cluster number, so without it a replayed
    // DEGREDCLS line would reduce with no regard to the cluster.
    out.run.clusterOnly = withCluster;
    out.dimension = line.Int();
    return true;
  }
  static std::vector<DegreeLog> Samples() {
    return {{2, 1, 0, {.k = 2, .mode = 2, .recursive = true, .newNetwork = true}, 5},
            {1, 1, 3, {.k = -1, .mode = 0, .recursive = false, .newNetwork = false, .clusterOnly = true}, 9}};
  }
  // Compared as text: two records are equal when they write the same line, so clusterOnly counts
  // only through the cluster number.
  bool operator==(const DegreeLog& o) const { return Format() == o.Format(); }
  static constexpr LogObject<DegreeLog> kObjects[] = {{'N', &DegreeLog::network},
                                                     {'S', &DegreeLog::cluster, ObjectRole::CurrentIfAny}};
};

// The copy of the current network reduced by reduce, cut to the vertices left with lines,
// labelled and logged; it keeps the number the copy took.
template <class Reduce>
bool ReduceCopy(const std::string& title, Reduce&& reduce, const std::string& text,
                const std::string& labelParams, const std::string& log) {
  NetworkCommand c(CurrentNetwork, title, true);
  reduce(*c.Net());
  // Must follow the reduction, which is what leaves vertices without lines. The dimension logged
  // below is read after this cut, so it counts the vertices that remain.
  ExtractInPlaceByClusterList(c.Net(), VerticesWithLines(*c.Net()), "[1]");
  c.Label(text, labelParams);
  WriteSessionLog(log + " (" + IntStr(c.Net()->dimen) + ")");
  return c.End();
}

}  // namespace

bool ReduceSubdivisions() {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1) return false;
  // Read before the copy is made, because the label and the log need the number of the source and
  // not that of the result.
  const int32_t orig = N->oznaka_tabele;
  // The argument strings are built before ReduceCopy starts its command, so NextNetworkNumber is
  // still the number the copy will take. The log text ends in a blank and ReduceCopy adds one more
  // before the bracket: network 1 reduced to 4 vertices as network 2 gives "N 2 REDB 1  (4)".
  return ReduceCopy(
      "Reducing - betweenness", [](net1& M) { ReduceSubdivisionsInPlace(M); },
      "Reduction (betweenness) of N", "",
      LogLineStart('N', NextNetworkNumber, ReductionLog<0>::kKeyword) + " " + IntStr(orig) + " ");
}

bool ReduceMcCabe() {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  // Classes are indexed by vertex number from 1, so a network of 4 vertices needs a vector of at
  // least 5 entries.
  if (!N || N->dimen < 1 || !C || C->dimen != N->dimen ||
      C->p.size() < static_cast<size_t>(N->dimen) + 1) {
    return WarnAndFail("Natwork and Partition of equal size needed.");
  }
  // A copy of the classes, so that the reduction does not depend on the partition object while the
  // command runs.
  const std::vector<int32_t> classes = C->p;
  const int32_t orig = N->oznaka_tabele;
  return ReduceCopy(
      "Reducing - McCabe",
      [&](net1& M) {
        // The reduction gets its clean-up step as a callback: loops go, and parallel lines are
        // merged into one that carries the sum of their values.
        ReduceMcCabeInPlace(M, classes, [](net1& X) {
          kaz x = &X;
          return RemoveLoopsAndMultipleLines(x, false, MergeRule::Sum);
        });
      },
      "Reduction (McCabe) of N", " according to C" + IntStr(C->oznaka_tabele),
      LogLineStart('N', NextNetworkNumber, ReductionLog<1>::kKeyword) + " " + IntStr(orig) + " " +
          IntStr(C->oznaka_tabele));
}

bool DegreeReduction(const DegreeReductionRun& run) {
  kaz N = CurrentNetwork;
  if (!N || N->dimen < 1) return false;
  // S stays null unless the run is limited to the cluster, and from here on a null S selects the
  // unrestricted wording, members and log keyword. An empty cluster is refused like a missing one.
  const skupina* S = run.clusterOnly ? CurrentCluster : nullptr;
  if (run.clusterOnly && (!S || !S->k)) return WarnAndFail("Network and Cluster needed.");
  std::vector<int32_t> members;
  if (S) ForEachMember(S->k, [&](int32_t v) { members.push_back(v); });
  const int32_t n = N->dimen;
  const int32_t orig = N->oznaka_tabele;
  // kWords has three entries, so a larger mode is brought down to 2, the entry for all lines,
  // before it is used as an index.
  const uint8_t mode = run.mode > 2 ? 2 : run.mode;
  static constexpr const char* kWords[] = {"Input ", "Output ", "All "};
  // With mode 0 and recursion, and no cluster, the text becomes "Input (recursive) degree
  // reduction of N".
  const std::string D = std::string(kWords[mode]) + (run.recursive ? "(recursive) " : "");
  const std::string text = S ? D + " degree reduction of N" : D + "degree reduction of N";
  const std::string params = (S ? " according to S" + IntStr(S->oznaka_tabele) : "") + " [" + IntStr(run.k) + "]";

  BeginReport("Reducing - according to degree");
  // The partition has one entry for each vertex of the network before the cut, so it is made with
  // n and not with the dimension of the result.
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // Must be computed before the extraction, since the classes refer to the vertex numbers of the
  // uncut network. A null member list means that no cluster limits the reduction.
  C->p = DegreeReductionClasses(*N, run.k, mode, run.recursive, S ? &members : nullptr);
  C->vsebina = NetworkLabel(C->oznaka_tabele, text, orig, params, n);
  // R starts as N, so after a cut in place the lines below label and log that same network; the
  // other branch hands R over to receive the new one. Both branches keep class 1.
  kaz R = N;
  if (run.newNetwork)
    ExtractByClusterList(*N, ProgramNetworks(), R, C->p, true, "[1]");
  else
    ExtractInPlaceByClusterList(N, C->p, "[1]");
  CurrentNetwork = R;
  R->vsebina = NetworkLabel(R->oznaka_tabele, text, orig, params, R->dimen);
  // Cluster number 0 makes Format choose the DEGRED keyword, any other number DEGREDCLS.
  WriteSessionLog(DegreeLog{R->oznaka_tabele, orig, S ? S->oznaka_tabele : 0, run, R->dimen}.Format());
  EndReport();
  return true;
}

// The result tells three cases apart: 0 when there is nothing to transform, -1 when the size was
// refused with a warning already shown, and otherwise the number of components. Nothing is created
// in the first two cases.
int32_t PreprintTransformation() {
  kaz N = CurrentNetwork;
  if (!N || N->dimen < 1) return 0;
  const std::vector<std::vector<int32_t>> components = CyclicComponents(*N);
  if (components.empty()) return 0;
  const int32_t n = N->dimen;
  // Every component gets |C|^2 arcs: refused before anything is made when the memory or
  // the line numbers cannot hold them.
  int64_t count = 0, arcs = CountLines(N);
  for (const auto& c : components) {
    count += static_cast<int64_t>(c.size());
    arcs += static_cast<int64_t>(c.size()) * static_cast<int64_t>(c.size());
  }
  // Each arc is budgeted at twice the size of a line record. A negative answer sets no limit,
  // which is why the test below skips it.
  const int64_t fits = CountThatFits(AvailableMemory(), 2 * static_cast<int64_t>(sizeof(lines)));
  // The new dimension is checked as a 64-bit sum before anything narrows it to int32_t further
  // down.
  if (!ValidDimension(n + count) || arcs >= LinePool::kMaxSlots || (fits >= 0 && arcs > fits)) {
    ShowWarning("Preprint Transformation would need " + std::to_string(arcs) +
                " lines, more than the memory can hold.");
    return -1;
  }
  const int32_t orig = N->oznaka_tabele;
  BeginReport("Preprint Transformation of " + N->vsebina);
  // component holds the component number of a vertex from 1, with 0 for a vertex in none; copy
  // holds the number of its added vertex, again with 0 for none.
  std::vector<int32_t> component(static_cast<size_t>(n) + 1, 0), copy(static_cast<size_t>(n) + 1, 0);
  for (size_t k = 0; k < components.size(); ++k)
    for (int32_t v : components[k]) component[static_cast<size_t>(v)] = static_cast<int32_t>(k) + 1;
  int32_t next = 0;
  // Copies are numbered by ascending vertex and not component by component. With n = 6 and
  // components {2,3} and {5,6}, vertices 2, 3, 5 and 6 get copies 7, 8, 9 and 10.
  for (int32_t v = 1; v <= n; ++v)
    if (component[static_cast<size_t>(v)]) copy[static_cast<size_t>(v)] = n + ++next;

  kaz R = N;
  ExtendNetwork(R, static_cast<int32_t>(count), true);
  CurrentNetwork = R;
  // The lines are collected first because the loop below adds lines to the same network and must
  // not visit its own additions.
  std::vector<linesp> old;
  ForEachLine(R, [&](linesp l) { old.push_back(l); });
  for (linesp l : old) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    // A line that starts outside the components stays as it is, so lines entering a component
    // still end at the original vertex.
    const int32_t ct = component[static_cast<size_t>(t)];
    if (!ct) continue;
    l->k = 0;
    // A line leaving the component now starts at the copy of its tail, keeping its relation, value
    // and label; a line within the component gets no successor. With the numbers above, 3 -> 4
    // becomes 8 -> 4.
    if (component[static_cast<size_t>(h)] != ct)
      AddLine(R, {.from = copy[static_cast<size_t>(t)], .to = h, .mark = -1, .relation = l->nnum,
                  .value = l->val, .edge = l->edge, .labelRecord = l->opis});
  }
  PurgeMarkedLines(R, 1);
  // Every member points to the copies of all members, its own included: {2,3} gives 2 -> 7, 2 ->
  // 8, 3 -> 7 and 3 -> 8. Paths enter at originals and leave from copies, and no line leads back
  // within the component, which breaks its cycles.
  for (const auto& c : components)
    for (int32_t u : c)
      for (int32_t w : c) AddLine(R, {.from = u, .to = copy[static_cast<size_t>(w)]});

  clu1* C = NewPartition(PartitionList, CurrentPartition, n + static_cast<int32_t>(count), true);
  for (int32_t v = 1; v <= n; ++v)
    if (component[static_cast<size_t>(v)]) {
      // The rank of the vertex among all component members. With n = 6 and count = 4, vertex 5 has
      // copy 9 and rank 3, so vertex 5 gets class 3 and vertex 9 gets class 7.
      const int32_t pos = copy[static_cast<size_t>(v)] - n;
      C->p[static_cast<size_t>(v)] = pos;
      C->p[static_cast<size_t>(copy[static_cast<size_t>(v)])] = static_cast<int32_t>(count) + pos;
    }
  ReportLine(" Partition values:");
  ReportLine(" 0: Vertices belonging to acyclic subnetwork of the original network");
  ReportLine(" 1-" + std::to_string(count) + " : Vertices belonging to cyclic subnetworks of the original network");
  ReportLine(" " + std::to_string(count + 1) + "-" + std::to_string(2 * count) + " : Additional (preprint) vertices");
  // Each copy gets the label of its original with "=" in front and a slightly shifted position, so
  // that the two do not lie exactly on top of each other when drawn.
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = copy[static_cast<size_t>(v)];
    if (!c) continue;
    const datav* from = R->vd[static_cast<size_t>(v)];
    datav* d = NewVertexData();
    d->id = "=" + from->id;
    d->x = from->x + 0.01;
    d->y = from->y + 0.01;
    d->z = 0.5;
    d->opis = from->opis;
    SetVertexData(R, c, d);
  }
  const int32_t total = R->dimen;
  R->vsebina = NetworkLabel(R->oznaka_tabele, "Preprint Transformation of N", orig, "", total);
  C->vsebina = NetworkLabel(C->oznaka_tabele, "Preprint Transformation of N", orig, "", total);
  WriteSessionLog(ReductionLog<2>{R->oznaka_tabele, orig, 0, total}.Format());
  EndReport();
  return static_cast<int32_t>(components.size());
}

namespace {

// These names are keys into the command memory. The first must be the same in kDegreeMemory, which
// supplies its starting value.
constexpr const char* kMinimumDegreeItem = "Degree1";
constexpr const char* kClusterOnlyItem = "VerticesinClusteronly1";

bool AskSubdivisions(CommandRun&) { return ReduceSubdivisions(); }
bool AskMcCabe(CommandRun&) { return ReduceMcCabe(); }

bool AskDegree(CommandRun& run) {
  // The strings have to match kDegreeItems; any item other than the first two means all lines.
  const uint8_t mode = run.item == "Input3" ? ModeIn : run.item == "Output4" ? ModeOut : ModeAll;
  LineDirection = mode;
  CommandMemoryModel& memory = CommandMemory();
  // Checked before the questions, so that nobody answers them for a run that cannot start.
  // DegreeReduction repeats the test because replayed lines reach it without passing here.
  const bool clusterOnly = memory.Checked(kClusterOnlyItem);
  if (clusterOnly && (!CurrentCluster || !CurrentCluster->k)) {
    return WarnAndFail("Network and Cluster needed.");
  }
  // The dialog opens with the remembered degree, and a new one is stored only after it was
  // accepted.
  int32_t k = memory.Tag(kMinimumDegreeItem);
  if (!InputInteger("Minimum degree of vertices", "Input min. degree", k)) return false;
  memory.SetTag(kMinimumDegreeItem, k);
  const bool recursive = AskYesNo("Repeat recursively - as long as possible?");
  run.newNetwork = run.AskNewNetwork();
  return DegreeReduction({.k = k, .mode = mode, .recursive = recursive, .newNetwork = run.newNetwork,
                          .clusterOnly = clusterOnly});
}

bool AskPreprint(CommandRun&) {
  const int32_t k = PreprintTransformation();
  // Only 0 is explained here, since -1 has already shown its own warning.
  if (k == 0) ShowWarning("Network is already acyclic.");
  return k > 0;
}

// This replay and the next take no values from the line: the reductions read the current network,
// and for MCCABE the current partition.
bool ReplaySubdivisions() {
  return ReduceSubdivisions();
}
bool ReplayMcCabe() {
  return ReduceMcCabe();
}
// The line's direction stays the direction of later commands; a played macro asks the
// minimum degree again.
bool ReplayDegree(DegreeLog& a) {
  LineDirection = a.run.mode;
  if (!AskIntegerIfPlaying("Minimum degree of each vertex", "Input min. degree", a.run.k))
    return false;
  return DegreeReduction(a.run);
}
// An acyclic network has nothing to transform: the run ends, and says why.
bool ReplayPreprint() {
  const int32_t k = PreprintTransformation();
  // A missing network also yields 0, and it must not be reported as acyclic.
  if (k == 0 && CurrentNetwork) ShowWarning("Network is already acyclic.");
  return k > 0;
}

constexpr std::string_view kSubdivisionItems[] = {"Betweenness1"};
constexpr std::string_view kMcCabeItems[] = {"McCabe1"};
constexpr std::string_view kDegreeItems[] = {"Input3", "Output4", "All5"};
constexpr std::string_view kDegreeClusterKeyword[] = {DegreeLog::kClusterKeyword};
constexpr std::string_view kPreprintItems[] = {"PreprintTransformation1"};
// The first dialog of a session proposes 1, the same value as the default of DegreeReductionRun.
constexpr MenuItemStart kDegreeMemory[] = {{.name = kMinimumDegreeItem, .Tag = 1}};

// Each record ties a keyword to its menu items, its interactive entry and its replay. DEGRED and
// DEGREDCLS share one record, because DegreeLog reads both forms.
const CommandRecord kRecords[] = {
    {.keyword = ReductionLog<0>::kKeyword, .letter = 'N', .items = kSubdivisionItems,
     .ask = AskSubdivisions,
     .replay = ReplayLog<ReductionLog<0>, ReplaySubdivisions, ReductionLog<0>::kObjectsPlain>,
     .logCheck = LogArgsCheck<ReductionLog<0>>},
    {.keyword = ReductionLog<1>::kKeyword, .letter = 'N', .items = kMcCabeItems, .ask = AskMcCabe,
     .replay = ReplayLog<ReductionLog<1>, ReplayMcCabe, ReductionLog<1>::kObjectsWithPartition>,
     .logCheck = LogArgsCheck<ReductionLog<1>>},
    {.keyword = DegreeLog::kKeyword, .letter = 'N', .also = kDegreeClusterKeyword, .items = kDegreeItems, .ask = AskDegree,
     .replay = ReplayLog<DegreeLog, ReplayDegree>, .memory = kDegreeMemory,
     .logCheck = LogArgsCheck<DegreeLog>},
    {.keyword = ReductionLog<2>::kKeyword, .letter = 'N', .items = kPreprintItems, .ask = AskPreprint,
     .replay = ReplayLog<ReductionLog<2>, ReplayPreprint, ReductionLog<2>::kObjectsPlain>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<ReductionLog<2>>},
};

}  // namespace

// The span refers to a constant array of static storage, so callers may keep it.
std::span<const CommandRecord> ReductionCommands() { return kRecords; }

}  // namespace omrex
