// Network > Acyclic Network > Create (Sub)Network: Critical Path Method - CPM and Main Paths
// (Local Search > Forward, Backward, Key-Route, Through Vertices in Cluster; Global Search
// > Standard, Key-Route, Through Vertices in Cluster), with the option Mark Main Paths as
// Multirelational Network.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/main_paths.h"
#include "analysis/main_paths_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr const char* kNotAcyclic = "Network is not acyclic.";
constexpr const char* kMarkItem = "MarkMainMulti1";
// All the local searches, key-route included, read and store their tolerance under this one item,
// so a value accepted in one dialog is offered in the next. The ranks are shared in the same way
// by the two key-route dialogs.
constexpr const char* kToleranceItem = "LocalSearch1";  // Hint: the last tolerance
constexpr const char* kRanksItem = "Local1";            // Hint: the last key-route ranks
constexpr const char* kTolerancePrompt = "Tolerance [0.00..1.00]";

bool UsableNetwork(const net1* N) {
  // The tests run from left to right: the null test has to come first, and the sign test has to
  // precede the conversion of dimen to size_t.
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The members of the current cluster in list order.
std::vector<int32_t> ClusterMembers(const skupina* S) {
  std::vector<int32_t> members;
  // Without a cluster the list is empty. The numbers are passed on unchecked; the searches skip
  // those outside 1..n.
  if (S) ForEachMember(S->k, [&](int32_t v) { members.push_back(v); });
  return members;
}

// ---------------------------------------------------------------- log lines

// "N P CPM N u s (m)": u "L" (line values) or "1", s "S" (critical path only) or "D".
struct CpmLog {
  static constexpr std::string_view kKeyword = "CPM";
  int32_t result = 0;
  int32_t network = 0;
  bool useValues = true;
  bool criticalOnly = false;
  int32_t dimension = 0;

  // Written out: the size may stand where the second word is missing.
  OMREX_LOG_ARGS(CpmLog);
  static constexpr LogObject<CpmLog> kObjects[] = {{'N', &CpmLog::network}};
};

std::string CpmLog::Format() const {
  // For the first sample, {5, 2, true, false, 14}, the part after the keyword reads "2 L D (14)".
  return LogLineStart('N', result, kKeyword) + " " + IntStr(network) + " " +
         (useValues ? "L" : "1") + (criticalOnly ? " S " : " D ") + "(" + IntStr(dimension) + ")";
}

// The first word is "L" (line values) or "1" (every line 1); any other integer is read as
// "1" (the values are used only for "L"), and any other word refuses the line. The second
// word is optional: without it the next token is the dimension.
bool CpmLog::Parse(MacroLine& line, CpmLog& out) {
  out.result = line.RecordedNumber();
  out.network = line.Int();
  const std::string use = line.TokenKeepMinus();
  out.useValues = use == "L";
  // The number is thrown away; the call is made only so that a word that is no integer refuses the
  // line.
  if (!out.useValues) line.IntOf(use);
  const std::string word = line.TokenKeepMinus();
  out.criticalOnly = word == "S";
  // When the word is neither S nor D it has already been taken from the line, so it is read as the
  // dimension itself, and criticalOnly stays false.
  out.dimension = word == "S" || word == "D" ? line.Int() : line.IntOf(word);
  return true;
}

std::vector<CpmLog> CpmLog::Samples() {
  return {{5, 2, true, false, 14}, {5, 2, false, true, 14}, {9, 1, true, true, 3}};
}

// The lines of the main-path searches, by keyword:
//   N R LOCALMAINPATHF N x b (m)      N R LOCALMAINPATHB N x b (m)
//   N R LOCALPATHCLUSTER N S x b (m)  N R GLOBALPATHCLUSTER N S b (m)
//   N R LOCALKEYROUTE N [list] x b (m)  N R GLOBALKEYROUTE N [list] b (m)
//   N R GLOBALMAINPATH N b (m)
struct MainPathLog {
  static constexpr std::string_view kGlobalKeyword = "GLOBALMAINPATH";
  static constexpr std::string_view kLocalForwardKeyword = "LOCALMAINPATHF";
  static constexpr std::string_view kLocalBackwardKeyword = "LOCALMAINPATHB";
  static constexpr std::string_view kLocalClusterKeyword = "LOCALPATHCLUSTER";
  static constexpr std::string_view kGlobalClusterKeyword = "GLOBALPATHCLUSTER";
  static constexpr std::string_view kLocalKeyRouteKeyword = "LOCALKEYROUTE";
  static constexpr std::string_view kGlobalKeyRouteKeyword = "GLOBALKEYROUTE";
  // The keyword decides which of the fields below are written and read, so it has to be set before
  // Format is called. A field the keyword does not use keeps its default.
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t cluster = 0;
  std::string list;
  double tolerance = 0.0;
  bool mark = false;
  int32_t dimension = 0;

  static constexpr bool KeywordHasCluster(std::string_view k) {
    return k == kLocalClusterKeyword || k == kGlobalClusterKeyword;
  }
  bool HasCluster() const { return KeywordHasCluster(keyword); }
  bool HasList() const {
    return keyword == kLocalKeyRouteKeyword || keyword == kGlobalKeyRouteKeyword;
  }
  // The test goes by the prefix alone. A new keyword that begins with LOCAL would get a tolerance
  // in its log line without any other change.
  bool HasTolerance() const { return keyword.starts_with("LOCAL"); }
  static bool WithCluster(const MainPathLog& a) { return a.HasCluster(); }
  static bool WithList(const MainPathLog& a) { return a.HasList(); }
  static bool WithTolerance(const MainPathLog& a) { return a.HasTolerance(); }

  // The keyword is read first because the conditions of the When fields look at it. Cluster, list
  // and tolerance then appear only for the keywords that have them, always in this order.
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &MainPathLog::result, &MainPathLog::keyword),
      fields::Int(&MainPathLog::network),
      fields::When(&MainPathLog::WithCluster, fields::Int(&MainPathLog::cluster)),
      fields::When(&MainPathLog::WithList, fields::List(&MainPathLog::list)),
      fields::When(&MainPathLog::WithTolerance, fields::UnsignedReal(&MainPathLog::tolerance, 5)),
      fields::IsFlag(&MainPathLog::mark), fields::Dim(&MainPathLog::dimension));
  OMREX_LOG_FIELDS(MainPathLog);
  static std::vector<MainPathLog> Samples();
};

std::vector<MainPathLog> MainPathLog::Samples() {
  return {{"LOCALMAINPATHF", 7, 3, 0, "", 0.1, false, 12},
          {"LOCALMAINPATHB", 4, 1, 0, "", 0.123456789, true, 5},
          {"LOCALPATHCLUSTER", 5, 2, 3, "", 0.0, true, 9},
          {"GLOBALPATHCLUSTER", 9, 2, 1, "", 0.0, true, 17},
          {"LOCALKEYROUTE", 7, 3, 0, "[1-10]", 0.0, true, 25},
          {"GLOBALKEYROUTE", 7, 3, 0, "[1-3,6]", 0.0, false, 25},
          {"GLOBALMAINPATH", 5, 2, 0, "", 0.0, true, 14}};
}

// ---------------------------------------------------------------- the finish

// Relation 1 for every line of N, 2 for the lines taken.
void MarkRelations(kaz N, const std::vector<uint8_t>& taken) {
  // Every line gets a new relation number, so whatever relations N had before are lost. An id
  // beyond the end of taken counts as not taken.
  ForEachLine(N, [&](linesp l) {
    const uint32_t id = N->pool.idOf(l);
    l->nnum = id < taken.size() && taken[id] ? 2 : 1;
  });
  NetworkChanged(N);
}

// The subnetwork of the vertices on the path (vertex data shared, numbered in vertex
// order, the two-mode split kept) with the lines taken, in the ring order of N.
kaz ExtractPath(kaz N, const MainPathResult& r) {
  const int32_t n = N->dimen;
  std::vector<int32_t> newnum(static_cast<size_t>(n) + 1, 0);
  int32_t m = 0, first = 0;
  for (int32_t v = 1; v <= n; ++v) {
    if (r.onPath[v] != 1) continue;
    newnum[v] = ++m;
    // For example, with dimen2 = 4 and vertices 2, 3 and 7 on the path, the new numbers are 1, 2
    // and 3 and the first mode has 2 vertices. The numbering keeps the vertex order, so the first
    // mode still stands in front.
    if (N->dimen2 > 0 && v <= N->dimen2) ++first;
  }
  // If all the vertices on the path come from the first mode, no second mode is left, and the
  // result is made as a one-mode network.
  if (first == m) first = 0;
  kaz R = nullptr;
  NewNetwork(R, m, first);
  ClearNetworkArrays(R);
  R->mulnet = N->mulnet;
  ForEachLine(N, [&](linesp l) {
    const uint32_t id = N->pool.idOf(l);
    // A line enters only if it was taken and both its ends have a new number. A zero in newnum
    // means that the vertex is not on the path, and no line may be added with such an end.
    if (id >= r.taken.size() || !r.taken[id] || !newnum[l->i] || !newnum[l->j]) return;
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    // The relation is copied as it stands now, so the marking of N has to be done before this
    // function is called if the path is to carry relation 2.
    AddLine(R, LineSpec{.from = newnum[tail],
                        .to = newnum[head],
                        .mark = 1,
                        .relation = l->nnum,
                        .value = l->val,
                        .edge = l->edge,
                        .labelRecord = l->opis});
  });
  for (int32_t v = n; v >= 1; --v)
    if (newnum[v] > 0) SetVertexData(R, newnum[v], N->vd[v]);
  return R;
}

// The texts of one search's ending.
struct FinishTexts {
  // The initialisers in the callers are positional, so the order of these three members matters.
  std::string relation;         // the label of relation 2
  bool emptyLineFirst = false;  // an empty report line before the marking lines
  // The path in the labels: "<R>. " text N, and "<C>. Vertices on " text N.
  std::string text;
};

// The ending of every main-path search: the partition of the vertices on the path, the path
// network (made current), the marking of the source, the labels and the log line.
bool FinishMainPath(kaz N, const MainPathResult& r, const FinishTexts& t, MainPathLog log) {
  const int32_t n = N->dimen;
  // The marking comes before ExtractPath, which copies the relation numbers into the path network.
  if (log.mark) MarkRelations(N, r.taken);
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // onPath has entries 0..n with 1 for the vertices on the path, which is already the form of a
  // partition, so it is copied whole.
  C->p = r.onPath;
  kaz R = ExtractPath(N, r);
  if (log.mark) {
    if (t.emptyLineFirst) ReportLine("");
    ReportLine(" Original network changed to multirelational network:");
    ReportLine("   2: Arcs on " + t.relation + ", 1: Other arcs.");
    // The relation names are replaced, not added to, in keeping with MarkRelations, which leaves
    // only the numbers 1 and 2. R took the old names in ExtractPath and needs the new ones as
    // well.
    N->mulnet = {{1, "Others"}, {2, t.relation}};
    R->mulnet = N->mulnet;
  }
  // The caller fills in the keyword, the mark and the parameters of its search; the three numbers
  // can only be set here, once R exists. The dimension logged is that of the path network, not of
  // N.
  log.result = R->oznaka_tabele;
  log.network = N->oznaka_tabele;
  log.dimension = R->dimen;
  WriteSessionLog(log.Format());
  C->vsebina = ObjectLabel(C->oznaka_tabele, "Vertices on " + t.text + IntStr(N->oznaka_tabele), n);
  R->vsebina = NetworkLabel(R->oznaka_tabele, t.text, N->oznaka_tabele, "", R->dimen);
  CurrentNetwork = R;
  EndReport();
  return true;
}

// Puts the network's line ring into descending order of values (equal values as the heap
// sort leaves them), reporting it, unless it is in non-increasing order already.
void SortRingByValue(kaz N) {
  std::vector<linesp> all;
  all.reserve(static_cast<size_t>(CountLines(N)));
  ForEachLine(N, [&](linesp l) { all.push_back(l); });
  bool sorted = true;
  for (size_t k = 0; k + 1 < all.size() && sorted; ++k)
    if (all[k]->val < all[k + 1]->val) sorted = false;
  // Fewer than two lines also count as sorted, so the relinking below never meets an empty array.
  // Equal neighbours are in order: 5, 5, 2 stays as it is.
  if (sorted) return;
  ReportLine(" Sorting arcs of input network in descending order of arc values.");
  SortLineArrayByValue(std::span<linesp>(all));
  // Only the links change; the line records stay where they are. N->l has to point at the last
  // line, whose link leads back to the first: this is how the walk comes to start with the
  // heaviest line.
  for (size_t k = 0; k + 1 < all.size(); ++k) all[k]->nextl = all[k + 1];
  all.back()->nextl = all.front();
  N->l = all.back();
  NetworkChanged(N);
}

// The line ids of the ranks, counted along the ring.
std::vector<uint32_t> RouteLines(kaz N, const std::vector<int64_t>& ranks) {
  // The ids are listed in ring order, so this has to run after SortRingByValue if rank 1 is to
  // mean the heaviest line.
  std::vector<uint32_t> ids;
  ids.reserve(static_cast<size_t>(CountLines(N)));
  ForEachLine(N, [&](linesp l) { ids.push_back(N->pool.idOf(l)); });
  std::vector<uint32_t> routes;
  routes.reserve(ranks.size());
  // The ranks are not checked here. They must lie in 1..number of lines, as KeyRouteRanks gives
  // them, or the index would run outside ids.
  for (int64_t r : ranks) routes.push_back(ids[static_cast<size_t>(r - 1)]);
  return routes;
}

std::string Tolerance3(double x) { return RealStr(x, 0, 3); }

// The report's progress lines of the global searches, timed from start.
SearchProgress ProgressFrom(double start) {
  // The start time is copied into the function, so it can outlive the caller's variable. The
  // search calls it at each route or vertex, and ProgressDue decides whether a line is written.
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 10, "% finished. Time spent: ", start);
  };
}
void FinalProgress(double start) {
  // The closing line appears only for searches that took more than ten seconds; shorter ones end
  // without it.
  if (NowSeconds() - start > 10.0) ReportProgress(100.0, 10, "% finished. Time spent: ", start);
}

// ---------------------------------------------------------------- menu handlers

bool MarkOption() { return CommandMemory().Checked(kMarkItem); }

bool AskTolerance(const std::string& caption, double& x) {
  // The dialog starts from the stored tolerance, whatever x held on entry. The new value is stored
  // only when the dialog is accepted, so a cancelled one leaves the memory as it was.
  x = CommandMemory().HintReal(kToleranceItem);
  if (!InputRealInRange(caption, kTolerancePrompt, x, {0.0, 1.0})) return false;
  CommandMemory().SetHintReal(kToleranceItem, x, 5);
  return true;
}

bool FailNotAcyclic() { return WarnAndFail(kNotAcyclic); }

bool AskCpm(CommandRun&) {
  if (!CurrentNetwork) return false;
  CriticalPathParams p;
  p.useValues = !AskYesNo("Forget values on lines?");
  // The second question is asked only above the size limit. For smaller networks the test stops at
  // the size, criticalOnly is false, and the delay networks and times are made too.
  p.criticalOnly = CurrentNetwork->dimen > Options().LargeNetworkLimit &&
                   AskYesNo("Network is large: Compute Critical Path only?");
  return CriticalPathMethod(p) || FailNotAcyclic();
}

bool AskStandard(CommandRun&) {
  // The standard global main path is the critical path on the line values with its own title,
  // labels and log keyword, which cpmMode = false selects.
  return CriticalPathMethod({.useValues = true, .criticalOnly = true, .mark = MarkOption(),
                             .cpmMode = false}) ||
         FailNotAcyclic();
}

// The direction is a template parameter because a command record holds a plain function:
// AskLocal<true> and AskLocal<false> give the two menu items one each.
template <bool forward>
bool AskLocal(CommandRun&) {
  double x = 0.0;
  if (!AskTolerance(forward ? "Forward Local Main Path" : "Backward Local Main Path", x))
    return false;
  return LocalMainPath(forward, MarkOption(), x) || FailNotAcyclic();
}

bool AskLocalCluster(CommandRun&) {
  double x = 0.0;
  if (!AskTolerance("Local Main Path through Cluster", x)) return false;
  return LocalMainPathThroughCluster(MarkOption(), x) || FailNotAcyclic();
}

bool AskGlobalCluster(CommandRun&) {
  return GlobalMainPathThroughCluster(MarkOption()) || FailNotAcyclic();
}

// The warnings of the key-route result codes; false for every code but Ok. Ranks that do
// not fit, from a replayed line, name the line after the warning.
bool KeyRouteResult(KeyRouteCheck code, const std::string& typed,
                    const MacroLine* replayed = nullptr) {
  // From the menu there is no line, and the reason is shown as a warning; in a replay the line is
  // named too. Both rank errors go this way, while a cycle gives the same warning in either case.
  const auto refuse = [replayed](const std::string& why) {
    return replayed ? RefuseLineValue(*replayed, why) : WarnAndFail(why);
  };
  switch (code) {
    case KeyRouteCheck::Ok: return true;
    case KeyRouteCheck::NotAcyclic: ShowWarning(kNotAcyclic); break;
    case KeyRouteCheck::RankTooLarge:
      return refuse("Sequential number of route larger than number of arcs.");
    case KeyRouteCheck::RankZero:
      return refuse(typed + "\n is not a valid input.\n Routes or intervals of routes should be "
                            "delimited with one space or one comma.");
  }
  return false;
}

bool AskKeyRouteLocal(CommandRun&) {
  MenuItemMemory& ranksMemory = CommandMemory().Item(kRanksItem);
  std::vector<std::string> values{ranksMemory.Hint,
                                  RealStr(CommandMemory().HintReal(kToleranceItem), 0, 5)};
  double x = 0.0;
  if (!AskCheckedFields("Key-Route Local Main Path Search",
                        {"Select rank numbers of key-routes\nExample: 1-3,6,10-15",
                         kTolerancePrompt},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          // The check also sets x, so after an accepted dialog x holds the
                          // tolerance from the second field. The ranks are not tested here but by
                          // KeyRouteLocalMainPath, before it changes anything.
                          if (!TryValDouble(v[1], x) || x < 0 || x > 1)
                            return "Tolerance must be a real number between 0 and 1";
                          return {};
                        }))
    return false;
  const std::string typed = values[0];
  std::string ranks = typed;
  // Ranks may be typed with spaces: "1-3 6" becomes "1-3,6" and goes to the search as "[1-3,6]".
  // The typed text is kept for the warning.
  SpacesToCommas(ranks);
  if (!KeyRouteResult(KeyRouteLocalMainPath("[" + ranks + "]", MarkOption(), x), typed))
    return false;
  // Both hints are stored only after the search has succeeded, so refused ranks are not offered
  // again.
  ranksMemory.Hint = ranks;
  CommandMemory().SetHintReal(kToleranceItem, x, 5);
  return true;
}

bool AskKeyRouteGlobal(CommandRun&) {
  std::string ranks = CommandMemory().Hint(kRanksItem);
  if (!AskClusterList("Key-Route Global Main Path Search",
                      "Select rank numbers of key-routes \nExample: 1-3,6,10-15", ranks))
    return false;
  if (!KeyRouteResult(KeyRouteGlobalMainPath("[" + ranks + "]", MarkOption()), ranks))
    return false;
  CommandMemory().SetHint(kRanksItem, ranks);
  return true;
}

// ---------------------------------------------------------------- replay

bool RunCpm(const CpmLog& a) {
  if (CriticalPathMethod({.useValues = a.useValues, .criticalOnly = a.criticalOnly}))
    return true;
  ShowMessage("Cannot execute CPM!");
  return false;
}

// The searches through a cluster also map the recorded cluster.
constexpr LogObject<MainPathLog> kMainPathObjects[] = {{'N', &MainPathLog::network}};
// The cluster is listed only for the two keywords that write it. In the other lines the field
// stays 0 and names no object.
constexpr LogObject<MainPathLog> kMainPathClusterObjects[] = {{'N', &MainPathLog::network},
                                                              {'S', &MainPathLog::cluster}};

// The tolerance goes to the search as it stands: outside the dialogs' [0, 1] it only
// changes which arcs pass the test value >= (1 - x) * largest (none above 1 - x > 1, all of
// non-negative value from x = 1 on).
bool RunMainPath(const MainPathLog& a, MacroLine& line) {
  const std::string& k = a.keyword;
  if (k == MainPathLog::kGlobalKeyword) {
    // This case has its own message, and its failure ends the run, as its record states; the cases
    // below return through the same functions as the menu handlers.
    if (CriticalPathMethod({.useValues = true, .criticalOnly = true, .mark = a.mark,
                            .cpmMode = false}))
      return true;
    ShowMessage("Network is not acyclic!");
    return false;
  }
  // The local, cluster and key-route paths warn when they cannot be found, and the run
  // goes on.
  if (k == MainPathLog::kLocalForwardKeyword || k == MainPathLog::kLocalBackwardKeyword)
    return LocalMainPath(k == MainPathLog::kLocalForwardKeyword, a.mark, a.tolerance) ||
             FailNotAcyclic();
  if (k == MainPathLog::kLocalClusterKeyword)
    return LocalMainPathThroughCluster(a.mark, a.tolerance) || FailNotAcyclic();
  if (k == MainPathLog::kGlobalClusterKeyword)
    return GlobalMainPathThroughCluster(a.mark) || FailNotAcyclic();
  // The recorded list already has its brackets and is passed on as it is, while the menu handlers
  // add them. The line goes along so that ranks too large for the present network can name it.
  if (k == MainPathLog::kLocalKeyRouteKeyword)
    return KeyRouteResult(KeyRouteLocalMainPath(a.list, a.mark, a.tolerance), a.list, &line);
  if (k == MainPathLog::kGlobalKeyRouteKeyword)
    return KeyRouteResult(KeyRouteGlobalMainPath(a.list, a.mark), a.list, &line);
  return UnknownCommand(line);
}

constexpr std::string_view kCpmItems[] = {"CPM1"};
constexpr std::string_view kStandardItems[] = {"Global2"};
constexpr std::string_view kForwardItems[] = {"Forward1"};
constexpr std::string_view kBackwardItems[] = {"Backward1"};
constexpr std::string_view kKeyLocalItems[] = {"Local1"};
constexpr std::string_view kKeyGlobalItems[] = {"Global1"};
constexpr std::string_view kLocalClusterItems[] = {"hroughVerticesinCluster1"};
constexpr std::string_view kGlobalClusterItems[] = {"hroughVerticesinCluster2"};
// At a tolerance of 0 only the arcs equal to the largest value are followed, so the first search
// offered is the strictest one.
constexpr MenuItemStart kToleranceMemory[] = {{kToleranceItem, 0, "0.00000"}};
constexpr MenuItemStart kKeyRouteMemory[] = {{kToleranceItem, 0, "0.00000"},
                                             {kRanksItem, 0, "1-10"}};
constexpr std::string_view kCpmConstants[] = {"Length of Critical Path"};

// Built at compile time from the keyword, so the records differ only in what is passed in. The
// choice between the two replay functions follows the same test that puts the cluster into the log
// line, which keeps the two in step.
constexpr CommandRecord MainPathRecord(std::string_view keyword, std::span<const std::string_view> items,
                                       CommandAsk ask, std::span<const MenuItemStart> memory = {}) {
  return {.keyword = keyword,
          .letter = 'N',
          .items = items,
          .ask = ask,
          .replay = MainPathLog::KeywordHasCluster(keyword)
                        ? ReplayLog<MainPathLog, RunMainPath, kMainPathClusterObjects>
                        : ReplayLog<MainPathLog, RunMainPath, kMainPathObjects>,
          // The global main path ends a run on a cyclic network; the others go on.
          .onFailure = keyword == MainPathLog::kGlobalKeyword ? ReplayFailure::Ends
                                                              : ReplayFailure::GoesOn,
          .memory = memory,
          .logCheck = LogArgsCheck<MainPathLog>};
}

const CommandRecord kRecords[] = {
    {.keyword = CpmLog::kKeyword,
     .letter = 'N',
     .items = kCpmItems,
     .ask = AskCpm,
     .replay = ReplayLog<CpmLog, RunCpm>,
     .onFailure = ReplayFailure::Ends,
     .constants = kCpmConstants,
     .logCheck = LogArgsCheck<CpmLog>},
    MainPathRecord(MainPathLog::kGlobalKeyword, kStandardItems, AskStandard),
    MainPathRecord(MainPathLog::kLocalForwardKeyword, kForwardItems, AskLocal<true>, kToleranceMemory),
    MainPathRecord(MainPathLog::kLocalBackwardKeyword, kBackwardItems, AskLocal<false>, kToleranceMemory),
    MainPathRecord(MainPathLog::kLocalClusterKeyword, kLocalClusterItems, AskLocalCluster, kToleranceMemory),
    MainPathRecord(MainPathLog::kGlobalClusterKeyword, kGlobalClusterItems, AskGlobalCluster),
    MainPathRecord(MainPathLog::kLocalKeyRouteKeyword, kKeyLocalItems, AskKeyRouteLocal, kKeyRouteMemory),
    MainPathRecord(MainPathLog::kGlobalKeyRouteKeyword, kKeyGlobalItems, AskKeyRouteGlobal, kKeyRouteMemory),
};

}  // namespace

// ---------------------------------------------------------------- the commands

bool CriticalPathMethod(const CriticalPathParams& p) {
  // Works in three steps: the times and delays of N are computed first, then the delay networks
  // and the partition are filled line by line, and last the path network P is built and labelled.
  // N keeps its line values throughout; its relations change only when the source is to be marked.
  kaz N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  BeginReport(p.cpmMode ? "Critical Path Method" : "Standard Global Main Path");
  CriticalPathAnalysis a;
  // The analysis runs before anything is made or changed, so a network with a cycle leaves only
  // the report to close.
  if (!AnalyseCriticalPath(*N, p.useValues, a)) {
    EndReport();
    return false;
  }
  const bool markSource = p.mark && !p.cpmMode;
  if (markSource) {
    // All lines go back to relation 1 first, so that the 2 set on the critical arcs below is the
    // only mark left.
    ForEachLine(N, [](linesp l) { l->nnum = 1; });
    NetworkChanged(N);
  }
  const int32_t orig = N->oznaka_tabele;
  const int32_t n = N->dimen;
  kaz T = N, F = N;
  if (!p.criticalOnly) {
    // T is to hold the total delays and F the free ones. F starts from T before its own
    // ExtendNetwork call; with criticalOnly neither call is made, both names mean N itself, and
    // each change of a value below is therefore guarded.
    ExtendNetwork(CurrentNetwork, 0, true);
    T = F = CurrentNetwork;
    ExtendNetwork(F, 0, true);
  }
  kaz P = nullptr;
  NewNetwork(P, a.pathVertices, 0);
  ClearNetworkArrays(P);
  // These names stay only when just the critical path is wanted and the source is not marked: the
  // arcs then keep the relation numbers of N, so the names of N still fit.
  P->mulnet = F->mulnet;
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  C->vsebina = ObjectLabel(C->oznaka_tabele,
                           std::string(p.cpmMode ? "Vertices on Critical Path in N"
                                                 : "Vertices on Standard Global Main Path of N") +
                               IntStr(orig),
                           n);

  // Free delays into F and the relation of the critical arcs, T and F side by side.
  std::vector<linesp> tLines, fLines;
  // The lines are collected in walking order because the delays are stored by position: entry k of
  // a.critical, tLines and fLines must mean the same arc of N.
  tLines.reserve(a.critical.size());
  ForEachLine(T, [&](linesp l) { tLines.push_back(l); });
  if (F != T) {
    fLines.reserve(a.critical.size());
    ForEachLine(F, [&](linesp l) { fLines.push_back(l); });
  }
  // When only the critical path is wanted and no marking was asked for, T is N, and its relation
  // numbers must stay untouched.
  const bool relation2 = !p.criticalOnly || markSource;
  for (size_t k = 0; k < tLines.size(); ++k) {
    linesp f = F != T ? fLines[k] : tLines[k];
    if (!p.criticalOnly) f->val = a.freeDelay[k];
    if (!a.critical[k]) continue;
    int32_t u = 0, v = 0;
    ArcEnds(tLines[k], u, v);
    C->p[u] = C->p[v] = 1;
    if (relation2) tLines[k]->nnum = f->nnum = 2;
  }
  if (!p.criticalOnly) {
    T->mulnet[2] = "Critical Path";
    F->mulnet = T->mulnet;
    P->mulnet = T->mulnet;
  } else if (markSource) {
    N->mulnet = {{1, "Others"}, {2, "Standard Global Main Path"}};
    P->mulnet = N->mulnet;
  }
  // The path network from the critical arcs of T; total delays into T.
  for (size_t k = 0; k < tLines.size(); ++k) {
    // The loop before this one has to be complete, since P takes its relation from t->nnum. A
    // vertex on several critical arcs is given the same record again, which changes nothing; each
    // vertex of P lies on at least one such arc.
    linesp t = tLines[k];
    if (a.critical[k]) {
      int32_t u = 0, v = 0;
      ArcEnds(t, u, v);
      const int32_t pu = a.pathNumber[u], pv = a.pathNumber[v];
      SetVertexData(P, pu, T->vd[u]);
      SetVertexData(P, pv, T->vd[v]);
      // The value is the duration used in the analysis and not t->val: when the line values are
      // ignored, the path shows the weights that were actually counted.
      AddLine(P, LineSpec{.from = pu,
                          .to = pv,
                          .mark = t->k,
                          .relation = t->nnum,
                          .value = a.duration[k],
                          .edge = t->edge,
                          .labelRecord = t->opis});
    }
    if (!p.criticalOnly) t->val = a.totalDelay[k];
  }
  NetworkChanged(T);
  NetworkChanged(F);

  if (!p.criticalOnly) {
    F->vsebina =
        ObjectLabel(F->oznaka_tabele, "Free delay times of activities in N" + IntStr(orig), n);
    T->vsebina =
        ObjectLabel(T->oznaka_tabele, "Total delay times of activities in N" + IntStr(orig), n);
    // The largest latest time is sought and reported under the name in kCpmConstants. The search
    // starts from -MissingValue, and that value remains if the network has no vertices.
    ReportedConstants[1] = -MissingValue;
    const std::vector<double>& E = a.times.earliest;
    const std::vector<double>& L = a.times.latest;
    const std::string of = " of coming into states in N" + IntStr(orig) + " (" + IntStr(n) + ")";
    if (p.useValues) {
      vec* e = NewVector(VectorList, CurrentVector, n);
      // Entry 0 is unused on both sides, so the copy begins at 1 and the vertex numbers stay the
      // same.
      std::copy(E.begin() + 1, E.end(), e->p.begin() + 1);
      e->vsebina = ObjectLabel(e->oznaka_tabele, "The earliest possible times (lengths)" + of);
      vec* l = NewVector(VectorList, CurrentVector, n);
      std::copy(L.begin() + 1, L.end(), l->p.begin() + 1);
      l->vsebina = ObjectLabel(l->oznaka_tabele, "The latest feasible times (lengths)" + of);
    } else {
      clu1* e = NewPartition(PartitionList, CurrentPartition, n, true);
      // Without line values each line counts 1 and the times are whole numbers, so they can be
      // stored as partitions; rounding removes any trace of floating point arithmetic.
      for (int32_t v = 1; v <= n; ++v) e->p[v] = static_cast<int32_t>(std::llround(E[v]));
      e->vsebina = ObjectLabel(e->oznaka_tabele, "The earliest possible times (1)" + of);
      clu1* l = NewPartition(PartitionList, CurrentPartition, n, true);
      for (int32_t v = 1; v <= n; ++v) l->p[v] = static_cast<int32_t>(std::llround(L[v]));
      l->vsebina = ObjectLabel(l->oznaka_tabele, "The latest feasible times (1)" + of);
    }
    for (int32_t v = 1; v <= n; ++v)
      if (L[v] > ReportedConstants[1]) ReportedConstants[1] = L[v];
  }

  const int32_t m = P->dimen;
  std::string log;
  // The keyword of the log line follows cpmMode, so a replayed standard main path comes back
  // through RunMainPath, with its mark, and not through RunCpm.
  if (p.useValues && p.cpmMode) {
    P->vsebina = NetworkLabel(P->oznaka_tabele, "Critical Path (lengths) in N", orig, "", m);
    log = CpmLog{P->oznaka_tabele, orig, true, p.criticalOnly, m}.Format();
  } else if (p.useValues) {
    if (p.mark) {
      ReportLine(" Original network changed to multirelational network:");
      ReportLine("   2: Arcs on Standard Global Main Path, 1: Other arcs.");
    }
    P->vsebina = NetworkLabel(P->oznaka_tabele, "Standard Global Main Path of N", orig, "", m);
    MainPathLog g{.keyword = std::string(MainPathLog::kGlobalKeyword), .mark = p.mark};
    g.result = P->oznaka_tabele;
    g.network = orig;
    g.dimension = m;
    log = g.Format();
  } else {
    P->vsebina = NetworkLabel(P->oznaka_tabele, "Critical Path (1) in N", orig, "", m);
    log = CpmLog{P->oznaka_tabele, orig, false, p.criticalOnly, m}.Format();
  }
  WriteSessionLog(log);
  CurrentNetwork = P;
  EndReport();
  return true;
}

bool LocalMainPath(bool forward, bool mark, double tolerance) {
  kaz N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  MainPathResult r;
  // The search comes before BeginReport, so a failure returns without a report to close.
  // FinishMainPath closes the one opened below.
  if (!LocalMainPathSearch(*N, forward, tolerance, r)) return false;
  const std::string direction = forward ? "Forward" : "Backward";
  BeginReport(direction + " Local Main Path");
  return FinishMainPath(N, r,
                        {direction + " Local Main Path", false,
                         direction + " Local Main Path [" + Tolerance3(tolerance) + "] of N"},
                        {.keyword = std::string(forward ? MainPathLog::kLocalForwardKeyword
                                                          : MainPathLog::kLocalBackwardKeyword),
                         .tolerance = tolerance,
                         .mark = mark});
}

bool LocalMainPathThroughCluster(bool mark, double tolerance) {
  kaz N = CurrentNetwork;
  const skupina* S = CurrentCluster;
  // Without a current cluster nothing is searched, although an empty cluster is accepted and gives
  // an empty path.
  if (!UsableNetwork(N) || !S) return false;
  const std::vector<int32_t> members = ClusterMembers(S);
  MainPathResult r;
  if (!LocalMainPathThroughVertices(*N, members, tolerance, r)) return false;
  BeginReport("Local Main Path through Vertices in Cluster");
  const std::string text = "Local Main Path [" + Tolerance3(tolerance) + "] through Cluster" +
                           IntStr(S->oznaka_tabele) + " in N";
  return FinishMainPath(N, r, {"Local Main Path through Vertices in Cluster", false, text},
                        {.keyword = std::string(MainPathLog::kLocalClusterKeyword),
                         .cluster = S->oznaka_tabele,
                         .tolerance = tolerance,
                         .mark = mark});
}

KeyRouteCheck KeyRouteLocalMainPath(const std::string& ranks, bool mark, double tolerance) {
  kaz N = CurrentNetwork;
  if (!UsableNetwork(N)) return KeyRouteCheck::NotAcyclic;
  std::vector<int32_t> order;
  // KeyRouteLocalSearch does not look for cycles, so the test has to be made here; the order
  // itself is not used further.
  if (!TopologicalSortOk(*N, order)) return KeyRouteCheck::NotAcyclic;
  if (const KeyRouteCheck c = CheckKeyRouteRanks(ranks, CountLines(N)); c != KeyRouteCheck::Ok)
    return c;
  BeginReport("Key-Route Local Main Path");
  // Ranks count from the heaviest line, so the sort must come before RouteLines. It stands after
  // both checks, so a refused list leaves the ring as it was; after a successful run N keeps the
  // new order.
  SortRingByValue(N);
  MainPathResult r;
  KeyRouteLocalSearch(*N, RouteLines(N, KeyRouteRanks(ranks, CountLines(N))), tolerance, r);
  const std::string x3 = "[" + Tolerance3(tolerance) + "]";
  FinishMainPath(N, r,
                 {"Key-Route Local Main Path", false,
                  "Key-Route Local Main Path " + ranks + " " + x3 + " of N"},
                 {.keyword = std::string(MainPathLog::kLocalKeyRouteKeyword), .list = ranks, .tolerance = tolerance, .mark = mark});
  return KeyRouteCheck::Ok;
}

KeyRouteCheck KeyRouteGlobalMainPath(const std::string& ranks, bool mark) {
  kaz N = CurrentNetwork;
  if (!UsableNetwork(N)) return KeyRouteCheck::NotAcyclic;
  if (const KeyRouteCheck c = CheckKeyRouteRanks(ranks, CountLines(N)); c != KeyRouteCheck::Ok)
    return c;
  const std::vector<int64_t> rankList = KeyRouteRanks(ranks, CountLines(N));
  std::vector<int32_t> order;
  // The search meets a cycle at its first route.
  if (!rankList.empty() && !TopologicalSortOk(*N, order)) return KeyRouteCheck::NotAcyclic;
  // The sum of all the line values is what each route is raised to in turn, so that with positive
  // values no path that avoids the route can be as long.
  double total = 0.0;
  ForEachLine(N, [&](linesp l) { total += l->val; });
  BeginReport("Key-Route Global Main Path");
  const double start = NowSeconds();
  SortRingByValue(N);
  MainPathResult r;
  // The result needs no test: the network was found usable above, and acyclic whenever there is a
  // route to try. With no ranks the search takes nothing, and the path network is empty.
  KeyRouteGlobalSearch(*N, RouteLines(N, rankList), total, r, ProgressFrom(start));
  FinalProgress(start);
  const std::string text = "Key-Route Global Main Path " + ranks + " of N";
  FinishMainPath(N, r, {"Key-Route Global Main Path", false, text},
                 {.keyword = std::string(MainPathLog::kGlobalKeyRouteKeyword), .list = ranks, .mark = mark});
  return KeyRouteCheck::Ok;
}

bool GlobalMainPathThroughCluster(bool mark) {
  kaz N = CurrentNetwork;
  const skupina* S = CurrentCluster;
  if (!UsableNetwork(N) || !S) return false;
  // Here the report is opened before the search, because the notes on single vertices are written
  // while it runs. A failure therefore has to close it.
  BeginReport("Global Main Path through Vertices in Cluster");
  const double start = NowSeconds();
  const std::vector<int32_t> members = ClusterMembers(S);
  MainPathResult r;
  auto note = [N](const VertexNote& note) {
    // The vertex record may be missing; the note then shows the number with an empty name.
    const datav* d = N->vd[note.vertex];
    const std::string who = IntStr(note.vertex) + " / " + (d ? d->id : std::string());
    ReportLine("");
    if (note.isolated) {
      ReportLine(" Vertex: " + who + " is isolated.");
    } else {
      ReportLine(" Arcs to/from vertex: " + who + " not attached");
      ReportLine(" since their values are too large or too small.");
    }
  };
  const bool ok = GlobalMainPathThroughVertices(*N, members, r, note, ProgressFrom(start));
  FinalProgress(start);
  if (!ok) {
    EndReport();
    return false;
  }
  const std::string text = "Global Main Path through Cluster" + IntStr(S->oznaka_tabele) + " in N";
  // The empty line is asked for only here, to set the marking lines apart from any notes written
  // during the search.
  return FinishMainPath(N, r, {"Global Main Path through Vertices in Cluster", true, text},
                        {.keyword = std::string(MainPathLog::kGlobalClusterKeyword), .cluster = S->oznaka_tabele, .mark = mark});
}

// The span refers to the constant table above, which lives as long as the program, so callers may
// keep it.
std::span<const CommandRecord> MainPathCommands() { return kRecords; }

}  // namespace omrex
