// The commands Internal/External Cluster, E-I Index, Signed E-I Indices and Match Vertex
// Labels.
#include <algorithm>
#include <functional>

#include "analysis/cluster_indices.h"
#include "analysis/cluster_indices_commands.h"
#include "model/core/program_state.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/commands/vector_common.h"
#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// NetworkAndPartition gives this one warning for a missing network, an unusable partition and
// unequal dimensions alike.
const std::string kEqualSize = "Network and Partition of equal size needed.";

// "V r INTEXTMIN N C (k)" or INTEXTMAX.
struct InternalExternalLog {
  static constexpr std::string_view kKeywords[] = {"INTEXTMIN", "INTEXTMAX"};
  // True goes with kKeywords[0] and false with kKeywords[1]; kFields names the two keywords in
  // that order, so swapping one list without the other would exchange minimum and maximum on
  // replay.
  bool useMin = true;
  // The number of the internal vector. The external vector is made right after it and its number
  // is not logged.
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  // Holds k, the highest cluster number and so the length of both result vectors, not the number
  // of vertices.
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::StartEither('V', &InternalExternalLog::result, &InternalExternalLog::useMin,
                          kKeywords[0], kKeywords[1]),
      fields::Int(&InternalExternalLog::network), fields::Int(&InternalExternalLog::partition),
      fields::Dim(&InternalExternalLog::dimension));
  OMREX_LOG_FIELDS(InternalExternalLog);
  static std::vector<InternalExternalLog> Samples() {
    return {{true, 1, 1, 1, 3}, {false, 4, 2, 3, 12}};
  }
  // Only the numbers the command reads are listed as objects; result is left out because the
  // command itself creates that vector.
  static constexpr LogObject<InternalExternalLog> kObjects[] = {
      {'N', &InternalExternalLog::network}, {'C', &InternalExternalLog::partition}};
};

// "N k INFOEIINDEXU N C (n)" (U unweighted, W weighted); with SIGNED in front for the
// signed indices. A line without the letter replays as weighted.
struct EIIndexLog {
  // The words without their last letter, plain first and signed second. Parse relies on this
  // order, and the two prefix records in kRecords use them as keywords.
  static constexpr std::string_view kKeywords[] = {"INFOEIINDEX", "SIGNEDINFOEIINDEX"};
  // The lines as written: the prefix and U (unweighted) or W.
  static constexpr std::string_view kUnweightedKeyword = "INFOEIINDEXU";
  static constexpr std::string_view kWeightedKeyword = "INFOEIINDEXW";
  static constexpr std::string_view kSignedUnweightedKeyword = "SIGNEDINFOEIINDEXU";
  static constexpr std::string_view kSignedWeightedKeyword = "SIGNEDINFOEIINDEXW";
  bool isSigned = false;
  bool unweighted = false;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t dimension = 0;

  // Written out: the keyword is made of two words, and the line's number is the network's.
  std::string Format() const {
    const std::string_view keyword =
        isSigned ? (unweighted ? kSignedUnweightedKeyword : kSignedWeightedKeyword)
                 : (unweighted ? kUnweightedKeyword : kWeightedKeyword);
    // The network's number goes to LogLineStart and is then written again as the first argument,
    // because the command makes no object whose number could start the line. The first sample ends
    // in "INFOEIINDEXU 1 1 (6)".
    return LogLineStart('N', network, keyword) + " " + IntStr(network) + " " + IntStr(partition) +
           " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, EIIndexLog& out) {
    const std::string keyword = line.Keyword();
    out.isSigned = keyword.starts_with(kKeywords[1]);
    const size_t at = kKeywords[out.isSigned ? 1 : 0].size();
    // The letter stands right after the word, at position 11 for INFOEIINDEX and 17 for
    // SIGNEDINFOEIINDEX. The size is tested first, so a bare keyword is never read past its end
    // and counts as weighted.
    out.unweighted = keyword.size() > at && keyword[at] == 'U';
    // The three numbers are read in the order Format writes them, so both must change together.
    out.network = line.Int();
    out.partition = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<EIIndexLog> Samples() {
    return {{false, true, 1, 1, 6}, {false, false, 2, 3, 9}, {true, true, 1, 2, 4},
            {true, false, 3, 1, 7}};
  }
  bool operator==(const EIIndexLog&) const = default;
  static constexpr LogObject<EIIndexLog> kObjects[] = {{'N', &EIIndexLog::network},
                                                       {'C', &EIIndexLog::partition}};
};

// "C r MATCHVERTEXLABELS A B (nA)".
struct MatchLabelsLog {
  static constexpr std::string_view kKeyword = "MATCHVERTEXLABELS";
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &MatchLabelsLog::result), fields::Int(&MatchLabelsLog::first),
                fields::Int(&MatchLabelsLog::second), fields::Dim(&MatchLabelsLog::dimension));
  OMREX_LOG_FIELDS(MatchLabelsLog);
  static std::vector<MatchLabelsLog> Samples() { return {{1, 1, 2, 5}, {3, 2, 1, 700}}; }
};

// Vertices are numbered from 1, so p needs at least dimen + 1 elements. An empty partition is
// refused, which lets InternalExternalCluster dereference the smallest and largest element without
// a further test.
bool UsablePartition(const clu1* C) {
  return C && C->dimen >= 1 && static_cast<int64_t>(C->p.size()) > C->dimen;
}

// The current network and partition of one dimension, else the warning.
bool NetworkAndPartition() {
  // The order matters: UsablePartition refuses a null partition before its dimen is read in the
  // last comparison.
  if (CurrentNetwork && UsablePartition(CurrentPartition) &&
      CurrentNetwork->dimen == CurrentPartition->dimen)
    return true;
  return WarnAndFail(kEqualSize);
}

std::string ModeText(bool unweighted) { return unweighted ? "Unweighted " : "Weighted "; }

}  // namespace

// Makes two vectors from the current network and partition, one value per cluster in each. Every
// test that can refuse comes before the first new object and before BeginReport, so a refusal
// leaves no half-made result and no open report.
bool InternalExternalCluster(bool useMin) {
  if (!NetworkAndPartition()) return false;
  const net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  const int32_t n = C.dimen;
  // The range covers p[1..n] only: the unused element 0 would otherwise spoil the minimum, and
  // elements beyond the dimension are left out.
  const auto [lo, hi] = std::minmax_element(C.p.begin() + 1, C.p.begin() + n + 1);
  // The vectors are indexed by cluster number: 0, negative and missing numbers have no place.
  if (*lo < 1) {
    return WarnAndFail("In this operation: Value " + IntStr(*lo) + " in Partition not allowed.");
  }
  // With the test above this leaves every cluster number in 1..k, which InternalExternalExtremes
  // requires of its classes.
  if (*hi >= MissingValue - 1) {
    return WarnAndFail("In this operation: Value larger than " + IntStr(MissingValue - 2) +
                       " in Partition not allowed.");
  }
  // The highest number is taken, not the count of different clusters: numbers 1, 1, 4 give vectors
  // of length 4, with entries for 2 and 3 although no vertex is in them.
  const int32_t k = *hi;
  // Two vectors sized by the largest cluster number: check the size before allocating.
  const int64_t bytes = (static_cast<int64_t>(k) + 1) * 32;
  // A negative answer skips the test. Otherwise at most half of the available memory may be taken:
  // k = 999999 gives 32000000 bytes, which needs at least 64000000 available.
  const int64_t available = AvailableMemory();
  if (available >= 0 && bytes > available / 2) {
    return WarnAndFail("Not enough memory for " + IntStr(k) + " clusters.");
  }
  // Both conditions must hold before the user is asked. The division is in integers: k = 2000000
  // with n = 200000 passes silently, since 200000 is not above 200000, while n = 199999 brings up
  // the question.
  if (k > 1000000 && k / 10 > n &&
      !AskYesNo("Highest cluster number (" + IntStr(k) + ") is much larger than dimension (" +
                IntStr(n) + "). Continue?"))
    return false;
  const ClusterExtremes r = InternalExternalExtremes(N, C.p, k, useMin);
  // The internal vector is made before the external one; the log line carries the number of the
  // first only.
  vec& internal = vecops::NewResult(k);
  vec& external = vecops::NewResult(k);
  BeginReport("Internal/External Cluster");
  std::copy(r.internal.begin() + 1, r.internal.end(), internal.p.begin() + 1);
  std::copy(r.external.begin() + 1, r.external.end(), external.p.begin() + 1);
  const std::string word = useMin ? "Min" : "Max";
  const std::string tail = " in N" + IntStr(N.oznaka_tabele) + " according to C" +
                           IntStr(C.oznaka_tabele) + " (" + IntStr(k) + ")";
  internal.vsebina = ObjectLabel(internal.oznaka_tabele, "Internal Cluster " + word + tail);
  external.vsebina = ObjectLabel(external.oznaka_tabele, "External Cluster " + word + tail);
  WriteSessionLog(
      InternalExternalLog{useMin, internal.oznaka_tabele, N.oznaka_tabele, C.oznaka_tabele, k}
          .Format());
  EndReport();
  return true;
}

// The index lies between -1 (no external lines) and 1 (no internal lines) for values that are not
// negative: external 3 and internal 1 give (3 - 1) / (3 + 1) = 0.5. The test for negative lines is
// in AskEIIndex, so a replayed line comes here without it.
bool EIIndex(bool unweighted) {
  if (!NetworkAndPartition()) return false;
  const net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  BeginReport(ModeText(unweighted) + "E-I Index of Network N" + IntStr(N.oznaka_tabele) +
              " according to Partition C" + IntStr(C.oznaka_tabele));
  // Lines whose values sum to 0 leave the index undefined: the missing value.
  const double index = EIIndexValue(EITotalsOf(N, C.p, unweighted));
  // Slot 1 belongs to the single name in kUnweightedEI or kWeightedEI.
  ReportedConstants[1] = index;
  ReportLine(" " + ModeText(unweighted) + "E-I Index: " + RealStr(index, 0, 6));
  WriteSessionLog(EIIndexLog{false, unweighted, N.oznaka_tabele, C.oznaka_tabele, C.dimen}.Format());
  EndReport();
  return true;
}

bool SignedEIIndex(bool unweighted) {
  if (!NetworkAndPartition()) return false;
  const net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  BeginReport(ModeText(unweighted) + "Signed E-I Indices of Network N" + IntStr(N.oznaka_tabele) +
              " according to Partition C" + IntStr(C.oznaka_tabele));
  const SignedEITotals t = SignedEITotalsOf(N, C.p, unweighted);
  // The slots follow the order of names in kUnweightedSignedEI and kWeightedSignedEI, positive
  // first and negative second; the report lines below read the values back from them.
  ReportedConstants[1] = EIIndexValue(t.positive);
  ReportedConstants[2] = EIIndexValue(t.negative);
  ReportLine(" " + ModeText(unweighted) + "Signed E-I Index [positive]: " +
             RealStr(ReportedConstants[1], 0, 6));
  ReportLine(" " + ModeText(unweighted) + "Signed E-I Index [negative]: " +
             RealStr(ReportedConstants[2], 0, 6));
  WriteSessionLog(EIIndexLog{true, unweighted, N.oznaka_tabele, C.oznaka_tabele, C.dimen}.Format());
  EndReport();
  return true;
}

// Makes two partitions, the positions of A's labels in B and those of B's labels in A. With labels
// a, b, c in A and c, a in B the first holds 2, 0, 1 and the second 3, 1.
bool MatchVertexLabels(kaz A, kaz B) {
  if (!A || !B) return WarnAndFail("Select two Networks first.");
  const double start = NowSeconds();
  BeginReport("Matching Vertex Labels in two Networks");
  const LabelMatches m = MatchLabels(*A, *B);
  // MatchLabels has finished by the time these lines are written; they are chosen from its flags.
  // An unsorted network gets lines only when it has more than 1000000 vertices, and the time is
  // counted from before the matching.
  auto sortLines = [&](const net1& N, bool sorted, const std::string& which) {
    if (sorted) {
      ReportLine(" Labels of vertices in " + which + " network already sorted. ");
    } else if (N.dimen > 1000000) {
      ReportLine(" Sorting labels of vertices in " + which + " network... ");
      ReportLine(" Sorting labels of vertices in " + which + " network finished. Time spent: " +
                 ElapsedTimeText(NowSeconds() - start).substr(0, 50));
    }
  };
  sortLines(*A, m.sortedA, "first");
  // When the first network already has equal labels, nothing is reported about the second.
  if (m.duplicate != 1) sortLines(*B, m.sortedB, "second");
  // The position vectors are empty in this case, so the copies below, which start at element 1,
  // must not be reached. The report is already open and has to be closed before leaving.
  if (m.duplicate) {
    ShowWarning(std::string("Operation not possible:\n") + "Vertex labels in " +
                (m.duplicate == 1 ? "first" : "second") + " network are not unique.");
    EndReport();
    return false;
  }
  // Each result is sized by the network whose vertices it describes: inB has an entry for every
  // vertex of A, and inA for every vertex of B.
  clu1& inB = *NewPartition(PartitionList, CurrentPartition, A->dimen, true);
  clu1& inA = *NewPartition(PartitionList, CurrentPartition, B->dimen, true);
  std::copy(m.inB.begin() + 1, m.inB.end(), inB.p.begin() + 1);
  std::copy(m.inA.begin() + 1, m.inA.end(), inA.p.begin() + 1);
  ReportLine(" " + Int64Str(m.matches) + " matches found.");
  EndReport();
  const std::string a = IntStr(A->oznaka_tabele), b = IntStr(B->oznaka_tabele);
  inB.vsebina =
      ObjectLabel(inB.oznaka_tabele, "Positions of Vertex Labels of N" + a + " in N" + b, A->dimen);
  inA.vsebina =
      ObjectLabel(inA.oznaka_tabele, "Positions of Vertex Labels of N" + b + " in N" + a, B->dimen);
  // Only the number and dimension of the first partition are logged, though the command makes two.
  WriteSessionLog(
      MatchLabelsLog{inB.oznaka_tabele, A->oznaka_tabele, B->oznaka_tabele, A->dimen}.Format());
  return true;
}

namespace {

// ---------------------------------------------------------------- menu handlers

bool AskInternalExternal(CommandRun& run) {
  // Kept for comparison after the command, so the vector list is refreshed only when the current
  // vector has changed. Both menu items come here, and any item other than "Min10" means maximum.
  const kazvec before = CurrentVector;
  if (!InternalExternalCluster(run.item == "Min10")) return false;
  if (CurrentVector != before) RefreshVectorList(CurrentVector, MainSelectors().Vector);
  return true;
}

bool AskEIIndex(CommandRun&) {
  // EIIndex makes the same test, but here it must come first: the scan below dereferences the
  // current network, and the user should not be asked about lines when the command cannot run.
  if (!NetworkAndPartition()) return false;
  bool negative = false;
  const auto index = Adjacency(*CurrentNetwork);
  // The outer loop stops after the first vertex with a negative line. A value of exactly 0 does
  // not count as negative.
  for (int32_t v = 1; v <= index->vertices() && !negative; ++v)
    for (const AdjacencyEntry& e : index->at(v))
      if (index->line(e.id()).val < 0) negative = true;
  if (negative) {
    return WarnAndFail(
        "There are some negative lines in a network.\nUse Info available for Signed networks.");
  }
  // Yes means unweighted, every line counting 1; no means the line values are summed.
  return EIIndex(AskYesNo("Forget values on lines?"));
}

bool AskSignedEIIndex(CommandRun&) {
  if (!NetworkAndPartition()) return false;
  // Negative lines are expected here, so there is no scan as in AskEIIndex. Yes selects the
  // unweighted form.
  return SignedEIIndex(AskYesNo("Treat all positive lines as +1, negative as -1?"));
}

// The current network is the first one and the selected second network the other;
// MatchVertexLabels itself refuses when either is null.
bool AskMatch(CommandRun&) {
  if (!MatchVertexLabels(CurrentNetwork, SecondNetwork())) return false;
  RefreshPartitionList(CurrentPartition, MainSelectors().Clustering, true);
  return true;
}

// ---------------------------------------------------------------- replay

bool RunInternalExternal(const InternalExternalLog& a) { return InternalExternalCluster(a.useMin); }

// Parse has taken both choices from the keyword, so this one function serves all the records of
// the E-I commands. It works on the current objects and does not read the numbers in the line.
bool RunEIIndex(const EIIndexLog& a) {
  return a.isSigned ? SignedEIIndex(a.unweighted) : EIIndex(a.unweighted);
}

constexpr CommandReplay ReplayInternalExternal =
    ReplayLog<InternalExternalLog, RunInternalExternal>;
constexpr CommandReplay ReplayEIIndex = ReplayLog<EIIndexLog, RunEIIndex>;

// Written by hand because the line names two networks, each with its own slot offset, while the
// commands above need one.
bool ReplayMatch(MacroLine& line, const MacroSlotOffsets& o) {
  MatchLabelsLog a;
  MatchLabelsLog::Parse(line, a);
  if (!MapObject('N', a.first, o.firstNetwork)) return false;
  // MapObject delivers its network through CurrentNetwork, so the first must be saved before the
  // second is mapped over it.
  const kaz first = CurrentNetwork;
  if (!MapObject('N', a.second, o.secondNetwork)) return false;
  const kaz second = CurrentNetwork;
  // Puts the first network back as the current one, as it is when the command is run from the
  // menu.
  CurrentNetwork = first;
  return MatchVertexLabels(first, second);
}

template <class A>
constexpr CommandLogCheck kCheck = LogArgsCheck<A>;

// Item names are matched as text: AskInternalExternal compares with "Min10", so a name changed
// here must be changed there too.
constexpr std::string_view kInternalMinItems[] = {"Min10"};
constexpr std::string_view kInternalMaxItems[] = {"Max11"};
constexpr std::string_view kEIItems[] = {"EIIndex1"};
constexpr std::string_view kSignedEIItems[] = {"SeignedEIIndices1"};
constexpr std::string_view kMatchItems[] = {"MatchVertexLabels1"};
constexpr std::string_view kUnweightedEI[] = {"Unweighted E-I Index"};
constexpr std::string_view kWeightedEI[] = {"Weighted E-I Index"};
// The position in the list is the position in ReportedConstants: positive in slot 1, negative in
// slot 2.
constexpr std::string_view kUnweightedSignedEI[] = {"Unweighted Signed E-I Index [positive]",
                                                    "Unweighted Signed E-I Index [negative]"};
constexpr std::string_view kWeightedSignedEI[] = {"Weighted Signed E-I Index [positive]",
                                                  "Weighted Signed E-I Index [negative]"};

// The records with items and ask serve the menu as well as replay; the four full E-I keywords have
// neither, because their items belong to the prefix records. Those four carry the constant names
// instead, which depend on the letter. The commands that create objects set ReplayFailure::Ends,
// while the E-I records leave onFailure at its default.
const CommandRecord kRecords[] = {
    {.keyword = InternalExternalLog::kKeywords[0],
     .letter = 'V',
     .items = kInternalMinItems,
     .ask = AskInternalExternal,
     .replay = ReplayInternalExternal,
     .onFailure = ReplayFailure::Ends,
     .logCheck = kCheck<InternalExternalLog>},
    {.keyword = InternalExternalLog::kKeywords[1],
     .letter = 'V',
     .items = kInternalMaxItems,
     .ask = AskInternalExternal,
     .replay = ReplayInternalExternal,
     .onFailure = ReplayFailure::Ends,
     .logCheck = kCheck<InternalExternalLog>},
    {.keyword = EIIndexLog::kKeywords[0],
     .letter = 'N',
     .prefix = true,
     .items = kEIItems,
     .ask = AskEIIndex,
     .replay = ReplayEIIndex,
     .logCheck = kCheck<EIIndexLog>},
    {.keyword = EIIndexLog::kKeywords[1],
     .letter = 'N',
     .prefix = true,
     .items = kSignedEIItems,
     .ask = AskSignedEIIndex,
     .replay = ReplayEIIndex,
     .logCheck = kCheck<EIIndexLog>},
    // The lines as written, with the names of the constants they report (a line without
    // the letter replays through the prefix records above, weighted).
    {.keyword = EIIndexLog::kUnweightedKeyword,
     .letter = 'N',
     .replay = ReplayEIIndex,
     .constants = kUnweightedEI,
     .logCheck = kCheck<EIIndexLog>},
    {.keyword = EIIndexLog::kWeightedKeyword,
     .letter = 'N',
     .replay = ReplayEIIndex,
     .constants = kWeightedEI,
     .logCheck = kCheck<EIIndexLog>},
    {.keyword = EIIndexLog::kSignedUnweightedKeyword,
     .letter = 'N',
     .replay = ReplayEIIndex,
     .constants = kUnweightedSignedEI,
     .logCheck = kCheck<EIIndexLog>},
    {.keyword = EIIndexLog::kSignedWeightedKeyword,
     .letter = 'N',
     .replay = ReplayEIIndex,
     .constants = kWeightedSignedEI,
     .logCheck = kCheck<EIIndexLog>},
    {.keyword = MatchLabelsLog::kKeyword,
     .letter = 'C',
     .items = kMatchItems,
     .ask = AskMatch,
     .replay = ReplayMatch,
     .onFailure = ReplayFailure::Ends,
     .logCheck = kCheck<MatchLabelsLog>},
};

}  // namespace

// The span views a static array, so it stays valid while the program runs.
std::span<const CommandRecord> ClusterIndexCommands() { return kRecords; }

}  // namespace omrex
