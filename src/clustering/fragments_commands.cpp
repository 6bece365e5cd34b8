// Networks > Fragment (First in Second) and the Find button of the Options window's
// "Type of Fragment" group: the fragment search (FRAGSL, FRAGSNL, FRAGNSL, FRAGNSNL)
// around fragments.h.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "analysis/subnetworks.h"
#include "clustering/fragments.h"
#include "clustering/fragments_commands.h"
#include "model/commands/command_asks.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/replay/macro_objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Checks a fragment search, runs it and turns its result into session objects and one log line.
// The Find button (SearchFragments) and a replayed line (ReplayFragments) both end in
// FindFragments, which takes the fragment from CurrentNetwork and, when starts are limited, the
// start vertices from CurrentCluster; a caller must make these current first. FragmentLog carries
// the line both ways: FindFragments formats it after a search, and the replay parses it back into
// a FragmentRun. An extracted subnetwork replaces the fragment as CurrentNetwork.
std::string Bool(bool b) { return b ? "TRUE" : "FALSE"; }

// "C c KW F S [C1 C2] values cluster extract same retain repeating mode relations
// hierarchy negative (N)".
struct FragmentLog {
  // Number of the partition the search made.
  int32_t result = 0;
  int32_t fragment = 0;
  int32_t searched = 0;
  int32_t first = 0, second = 0;  // labeled
  FragmentRun run;
  int32_t mode = 1;
  // Vertices of the searched network, not of the fragment.
  int32_t dimension = 0;

  static constexpr std::string_view kKeyword = "FRAG";  // and NS or S, and L or NL
  // The four that the search logs, named in full.
  static constexpr std::string_view kKeywords[] = {"FRAGSL", "FRAGNSL", "FRAGSNL", "FRAGNSNL"};
  // Induced and unlabelled gives FRAGNSNL, not induced and labelled FRAGSL. Whatever this can
  // return must also stand in kKeywords, from which the command record takes its keywords.
  std::string Keyword() const {
    return std::string(kKeyword) + (run.options.induced ? "NS" : "S") +
           (run.options.labeled ? "L" : "NL");
  }
  // Written out: the keyword ends in two values, one saying whether the labels are there.
  std::string Format() const {
    const FragmentOptions& o = run.options;
    std::string line = LogLineStart('C', result, Keyword()) + " " + IntStr(fragment) + " " + IntStr(searched);
    if (o.labeled) line += " " + IntStr(first) + " " + IntStr(second);
    // For the first sample the line goes on after its start with "1 2 FALSE FALSE TRUE TRUE FALSE
    // FALSE 1 FALSE TRUE FALSE (20)".
    return line + " " + Bool(o.checkValues) + " " + Bool(run.clusterOnly) + " " + Bool(run.extract) + " " +
           Bool(o.sameVerticesOnce) + " " + Bool(run.retainAll) + " " + Bool(o.repeatingAllowed) + " " +
           IntStr(mode) + " " + Bool(o.checkRelations) + " " + Bool(run.hierarchy) + " " +
           Bool(o.negativeNotAllowed) + " (" + IntStr(dimension) + ")";
  }
  // Takes the values in the order Format writes them, so a change to one needs the same change in
  // the other. The keyword comes first because it decides whether two partition numbers follow the
  // networks.
  static bool Parse(MacroLine& line, FragmentLog& out) {
    const std::string& k = line.Keyword();
    FragmentOptions& o = out.run.options;
    o.induced = k.starts_with("FRAGNS");
    // The S before the L tells the labelled forms apart: FRAGSL and FRAGNSL end in SL, while
    // FRAGSNL and FRAGNSNL end in NL.
    o.labeled = k.ends_with("SL");
    out.result = line.RecordedNumber();
    out.fragment = line.Int();
    out.searched = line.Int();
    if (o.labeled) {
      out.first = line.Int();
      out.second = line.Int();
    }
    // Each call uses up one token, so the order of the statements below is the order in the line;
    // a token other than TRUE counts as false.
    auto flag = [&] { return line.Token() == "TRUE"; };
    o.checkValues = flag();
    out.run.clusterOnly = flag();
    out.run.extract = flag();
    o.sameVerticesOnce = flag();
    out.run.retainAll = flag();
    o.repeatingAllowed = flag();
    out.mode = line.Choice({1});  // the only mode the search runs in: a new partition
    o.checkRelations = flag();
    out.run.hierarchy = flag();
    o.negativeNotAllowed = flag();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<FragmentLog> Samples() {
    FragmentLog a{.result = 1, .fragment = 1, .searched = 2, .dimension = 20};
    FragmentLog b{.result = 3, .fragment = 2, .searched = 1, .first = 1, .second = 2, .dimension = 9};
    // Each option here is the opposite of its default, so one that Parse left unread would show up
    // as a difference.
    b.run = {.options = {.labeled = true, .induced = false, .checkValues = true, .checkRelations = true,
                         .sameVerticesOnce = false, .repeatingAllowed = true, .negativeNotAllowed = true},
             .clusterOnly = true, .extract = false, .retainAll = true, .hierarchy = false};
    return {a, b};
  }
  // Equal when they write the same line: partition numbers of an unlabelled search are not written
  // and so do not count.
  bool operator==(const FragmentLog& o) const { return Format() == o.Format(); }
};

// A search that runs long shows every few seconds how far it is, and asks every
// FragmentAskEvery candidate lines whether to go on (a batch run answers No and ends it).
int64_t FragmentAskEvery = 10'000'000'000;

// The returned check carries its own clock and next question point, so it serves one search; make
// a new one for each.
FragmentSearchCheck FragmentProgress() {
  const double start = NowSeconds();
  return [start, ask = FragmentAskEvery](const FragmentSearchProgress& p) mutable {
    const double elapsed = NowSeconds() - start;
    if (elapsed > 5.0 && ProgressDue(5.0)) {
      std::string line = " " + Int64Str(p.startsDone) + " of " + Int64Str(p.starts) + " starts done";
      // The rest is estimated from the pace so far: after 30 seconds with 2 of 10 starts done and
      // half of the next, part is 2.5 and 30 * 7.5 / 2.5 gives 90 seconds. With part at 0 there is
      // no pace to divide by, and no estimate is shown.
      const double part = static_cast<double>(p.startsDone) + p.within;
      if (part > 0 && p.startsDone < p.starts)
        line += ", about " +
                ElapsedTimeText(elapsed * (static_cast<double>(p.starts) - part) / part).substr(0, 50) +
                " left";
      ReportLine(line + ".");
    }
    if (p.candidates < ask) return true;
    // Counted from the candidates now examined, not from the old mark: checks come at intervals,
    // so the mark may be well passed, and the next question is still a full interval away.
    ask = p.candidates + FragmentAskEvery;
    return AskYesNo(Int64Str(p.startsDone) + " of " + Int64Str(p.starts) +
                    " starts done. Still want to continue?");
  };
}

// Partition values are 1-based, so a network of 5 vertices needs 6 entries in p. A null partition
// or network does not fit.
bool FitsNetwork(const clu1* C, const net1* N) {
  return C && N && C->dimen == N->dimen && C->p.size() >= static_cast<size_t>(N->dimen) + 1;
}

}  // namespace

bool FindFragments(const FragmentRun& run, const net1* searched, const clu1* first, const clu1* second) {
  const net1* F = CurrentNetwork;
  if (!F) return false;
  const FragmentOptions& o = run.options;
  // This and the refusals up to BeginReport leave no report open and can simply return; those
  // after it must call EndReport first.
  if (o.sameVerticesOnce && !run.hierarchy) {
    return WarnAndFail(
        "Checking that \"Same vertices determine one fragment at most\"\n"
        "cannot be performed without creating Hieararchy as a result.");
  }
  if (!searched) return WarnAndFail("Select first and second network!");
  if (F->dimen < 2) return WarnAndFail("Fragment must contain at least 2 vertices!");
  if (CountLines(F) == 0) return WarnAndFail("Fragment must contain at least 1 line!");
  if (o.labeled) {
    if (!first || !second) {
      return WarnAndFail(
          "Select first and second partition in partitions menu to determine labels (colors)!");
    }
    if (!FitsNetwork(first, F)) {
      return WarnAndFail("First network and first partition must be of the same dimension!");
    }
    if (!FitsNetwork(second, searched)) {
      return WarnAndFail("Second network and second partition must be of the same dimension!");
    }
  }
  if (run.clusterOnly && (!CurrentCluster || !CurrentCluster->k)) {
    return WarnAndFail("Select Cluster first.");
  }
  bool loop = false;
  ForEachLine(searched, [&](linesp l) { loop = loop || l->i == l->j; });
  BeginReport("Searching for fragments");
  // Set before the loop and connectivity refusals, so that they do not leave the count of an
  // earlier search standing.
  ReportedConstants[1] = -MissingValue;
  if (loop) {
    ShowWarning("In fragment searching loops are not allowed. Remove them first.");
    EndReport();
    return false;
  }
  const FragmentNumbering numbering = NumberFragmentLines(*F);
  if (!numbering.connected) {
    ShowWarning("Fragment must be a connected graph!");
    EndReport();
    return false;
  }
  // The first fragment vertex, in the order of the numbered lines (anchor, then far end),
  // whose label is a positive integer marks where it lands.
  int32_t markVertex = 0;
  for (const FragmentLine& l : numbering.lines) {
    for (int32_t v : {l.anchor, l.far}) {
      int32_t x = 0;
      const datav* d = F->vd[static_cast<size_t>(v)];
      if (!markVertex && d && TryValInt(d->id, x) && x > 0) markVertex = v;
    }
  }
  std::vector<int32_t> starts;
  if (run.clusterOnly) ForEachMember(CurrentCluster->k, [&](int32_t v) { starts.push_back(v); });
  const int32_t N = searched->dimen;
  // The starts pointer depends on clusterOnly, not on whether the list has entries: an empty
  // cluster must mean no starts, while null means every vertex.
  FragmentSearchResult r = SearchFragmentOccurrences(
      {.fragment = F, .searched = searched,
       .fragmentClasses = o.labeled ? std::span<const int32_t>(first->p) : std::span<const int32_t>(),
       .searchedClasses = o.labeled ? std::span<const int32_t>(second->p) : std::span<const int32_t>(),
       .starts = run.clusterOnly ? &starts : nullptr, .options = o, .markVertex = markVertex},
      [](int64_t count) { ReportLine(" " + std::to_string(count) + " fragments found."); },
      FragmentProgress());
  // A stopped search goes on below like a finished one, making the same objects and log line from
  // what was found.
  if (r.stopped) {
    const std::string stopped = "Fragment search stopped after " + Int64Str(r.startsDone) + " of " +
                                Int64Str(r.starts) + " starts: the results hold the fragments found so far.";
    ReportLine(stopped);
    ShowMessage(stopped);
  }

  std::string T = o.induced ? "Ind" : "Sub";
  if (o.labeled) T += "/Lab";
  if (o.checkValues) T += "/Val";
  if (o.checkRelations) T += "/Rel";
  if (run.clusterOnly) T += "/Clu";
  T += " ";
  // An induced, labelled search with equal values reads "Ind/Lab/Val fragments like N1 in N2".
  const std::string like = T + "fragments like N" + IntStr(F->oznaka_tabele) + " in N" +
                           IntStr(searched->oznaka_tabele);
  const int32_t fragmentNumber = F->oznaka_tabele;
  const int32_t firstNumber = first ? first->oznaka_tabele : 0, secondNumber = second ? second->oznaka_tabele : 0;
  if (run.hierarchy) {
    // One child of the root per occurrence; the children become nodes only when the tree
    // is read (a million occurrences would take hundreds of megabytes as nodes), and are
    // written to files as they are.
    hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
    H->dimen = N;
    H->vsebina = ObjectLabel(H->oznaka_tabele, like, N);
    // Multiplied in 64 bits and then capped: 10^9 occurrences of 3 vertices would be 3 * 10^9,
    // above the 32-bit limit of 2147483647. The size has to be read before the sets are moved away
    // below.
    H->k->num = static_cast<int32_t>(
        std::min<int64_t>(r.vertexSets.size() * F->dimen, std::numeric_limits<int32_t>::max()));
    H->k.Defer({.sets = std::move(r.vertexSets), .level = 1, .count = F->dimen});
  }
  if (markVertex) {
    vec* V = NewVector(VectorList, CurrentVector, N);
    for (int32_t v = 1; v <= N; ++v) V->p[static_cast<size_t>(v)] = r.marking[static_cast<size_t>(v)];
    V->vsebina = ObjectLabel(V->oznaka_tabele, like + " [Marking]", N);
  }
  clu1* C = NewPartition(PartitionList, CurrentPartition, N, true);
  // Copied, not moved: the extraction below still selects vertices by r.occurrences.
  C->p = r.occurrences;
  C->vsebina = ObjectLabel(C->oznaka_tabele, like, N);
  ReportLine(std::to_string(r.count) + " fragments found.");
  ReportedConstants[1] = static_cast<double>(r.count);
  if (run.extract) {
    // Only the matched lines stay in the subnetwork: they carry the largest mark.
    net1* S = const_cast<net1*>(searched);
    ForEachLine(S, [&](linesp l) {
      if (r.matchedLines[S->pool.idOf(l)]) l->k = MaxLineCount;
    });
    kaz R = nullptr;
    // With occurrences 2, 0, 1 the range from 1 keeps vertices 1 and 3, the range from 0 all
    // three. The marks must still be in S here, since the purge of R goes by them.
    ExtractByClusterList(*S, ProgramNetworks(), R, r.occurrences, true, run.retainAll ? "[0-*]" : "[1-*]");
    ResetLineMarks(S);
    // Needed even though the vertices are already chosen: two kept vertices may be joined by a
    // line that belongs to no occurrence.
    PurgeMarkedLines(R, MaxLineCount);
    R->vsebina = ObjectLabel(R->oznaka_tabele, "Subnetwork induced by " + like, R->dimen);
    CurrentNetwork = R;
  }
  // Reached only when a search has run, so refusals write no log line. The numbers come from
  // variables set earlier, as CurrentNetwork may now be the subnetwork.
  FragmentLog log{.result = C->oznaka_tabele, .fragment = fragmentNumber,
                  .searched = searched->oznaka_tabele, .first = firstNumber,
                  .second = secondNumber, .run = run, .dimension = N};
  WriteSessionLog(log.Format());
  EndReport();
  return true;
}

void SetFragmentQuestionIntervalForTests(int64_t candidates) {
  // Zero or a negative number brings back the usual interval. A running check keeps its next
  // question point and uses the new interval after that.
  FragmentAskEvery = candidates > 0 ? candidates : 10'000'000'000;
}

// Fills every field of the run, so the defaults in FragmentRun do not apply to the Find button.
FragmentRun FragmentRunFromOptions() {
  const OptionsModel& m = Options();
  return {.options = {.labeled = m.CheckBox4, .induced = m.CheckBox5, .checkValues = m.CheckBox6,
                      .checkRelations = m.CheckBox16, .sameVerticesOnce = m.CheckBox13,
                      .repeatingAllowed = m.CheckBox15, .negativeNotAllowed = m.CheckBox20},
          .clusterOnly = m.CheckBox7, .extract = m.CheckBox11, .retainAll = m.CheckBox14,
          .hierarchy = m.ProdHier};
}

bool SearchFragments() {
  const FragmentRun run = FragmentRunFromOptions();
  // Also tested in FindFragments, but here a missing cluster is reported before its other refusals
  // and before the second network is asked for.
  if (run.clusterOnly && (!CurrentCluster || !CurrentCluster->k)) {
    return WarnAndFail("Select Cluster first.");
  }
  if (!CurrentNetwork) return false;
  return FindFragments(run, SecondNetwork(), CurrentPartition, SelectedSecondPartition());
}

namespace {

bool ReplayFragments(MacroLine& line, const MacroSlotOffsets& offsets) {
  FragmentLog a;
  FragmentLog::Parse(line, a);
  // MapObject leaves the object it finds current. The searched network is mapped first and kept in
  // a pointer, and the fragment last, because FindFragments reads the fragment from
  // CurrentNetwork; the other order would swap their roles.
  if (!MapObject('N', a.searched, offsets.secondNetwork)) return false;
  const net1* searched = CurrentNetwork;
  if (!MapObject('N', a.fragment, offsets.firstNetwork)) return false;
  const clu1* first = nullptr;
  const clu1* second = nullptr;
  if (a.run.options.labeled) {
    // Same order as for the networks: second, then first, which leaves the fragment's partition
    // current.
    if (!MapObject('C', a.second, offsets.secondPartition)) return false;
    second = CurrentPartition;
    if (!MapObject('C', a.first, offsets.firstPartition)) return false;
    first = CurrentPartition;
  }
  return FindFragments(a.run, searched, first, second);
}

constexpr std::string_view kFragmentConstants[] = {"Number of Fragments"};
bool CheckFragmentLog(std::string& failure) { return LogArgsCheck<FragmentLog>(failure); }

// The first keyword is the record's own and the other three its alternatives, so all four forms of
// the line lead to ReplayFragments.
const CommandRecord kRecords[] = {
    // Run by the Find button of the Options window's fragment group (its menu item shows
    // the group).
    {.keyword = FragmentLog::kKeywords[0], .letter = 'C',
     .also = std::span(FragmentLog::kKeywords).subspan(1), .replay = ReplayFragments,
     .onFailure = ReplayFailure::Ends,
     .constants = kFragmentConstants, .logCheck = CheckFragmentLog},
};

}  // namespace

// The span refers to a static array, so it stays valid after the call.
std::span<const CommandRecord> FragmentCommands() { return kRecords; }

}  // namespace omrex
