// Operations > Network + Vector > Network * Vector and Network > Create Vector >
// Centrality > Centers.
#include <algorithm>
#include <climits>
#include <string>

#include "analysis/network_vectors.h"
#include "analysis/network_vectors_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"
#include "model/session/result_warnings.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Compatible as VectorFits defines it, which for a 2-mode network isn't the size of the whole
// network.
constexpr const char* kCompatible = "Network and compatible Vector needed.";

// "V R NETVEC N S [k] (m)".
struct NetVecLog {
  static constexpr std::string_view kKeyword = "NETVEC";
  int32_t result = 0;
  int32_t network = 0;
  int32_t vector = 0;
  // The repetitions actually done, which are fewer than asked for when the user stopped the run.
  int32_t repetitions = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('V', &NetVecLog::result), fields::Int(&NetVecLog::network),
      fields::Int(&NetVecLog::vector), fields::Open('['), fields::Int(&NetVecLog::repetitions),
      fields::Close(']'), fields::Dim(&NetVecLog::dimension));
  OMREX_LOG_FIELDS(NetVecLog);
  static std::vector<NetVecLog> Samples();
  static constexpr LogObject<NetVecLog> kObjects[] = {
      {'N', &NetVecLog::network}, {'V', &NetVecLog::vector}};
};

// The first sample reads as V5 = N1 times V2, repeated 3 times, 10 values.
std::vector<NetVecLog> NetVecLog::Samples() { return {{5, 1, 2, 3, 10}, {2, 3, 1, 0, 4}}; }

// "V R CENTERS N start pass", without a dimension.
struct CentersLog {
  static constexpr std::string_view kKeyword = "CENTERS";
  int32_t result = 0;
  int32_t network = 0;
  // start and pass are written as "w" for weighted or "u" for unweighted; on replay anything but
  // "w" counts as unweighted.
  std::string start;
  std::string pass;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &CentersLog::result), fields::Int(&CentersLog::network),
                fields::Word(&CentersLog::start), fields::Word(&CentersLog::pass));
  OMREX_LOG_FIELDS(CentersLog);
  static std::vector<CentersLog> Samples();
  static constexpr LogObject<CentersLog> kObjects[] = {{'N', &CentersLog::network}};
};

std::vector<CentersLog> CentersLog::Samples() { return {{3, 1, "w", "u"}, {4, 2, "u", "w"}}; }

// "C R DIFFUS N S cluster (n)".
struct DiffusionLog {
  // The result is a partition, hence the letter C at the start, while the cluster among the inputs
  // goes by S.
  static constexpr std::string_view kKeyword = "DIFFUS";
  int32_t result = 0;
  int32_t network = 0;
  int32_t vector = 0;
  int32_t cluster = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &DiffusionLog::result), fields::Int(&DiffusionLog::network),
                fields::Int(&DiffusionLog::vector), fields::Int(&DiffusionLog::cluster),
                fields::Dim(&DiffusionLog::dimension));
  OMREX_LOG_FIELDS(DiffusionLog);
  static std::vector<DiffusionLog> Samples();
  static constexpr LogObject<DiffusionLog> kObjects[] = {
      {'N', &DiffusionLog::network}, {'V', &DiffusionLog::vector}, {'S', &DiffusionLog::cluster}};
};

std::vector<DiffusionLog> DiffusionLog::Samples() { return {{4, 1, 2, 1, 10}, {1, 2, 1, 3, 6}}; }

constexpr const char* kDiffusionNeeded =
    "Network, Vector (of equal size) and nonempty Cluster needed.";

// The members of the current cluster, in list order.
std::vector<int32_t> ClusterMembers(const skupina* K) {
  std::vector<int32_t> out;
  // No cluster and an empty one both give an empty list.
  if (!K || !K->k) return out;
  const stacktype* p = K->k->nasl;
  while (true) {
    out.push_back(p->id);
    if (p == K->k) break;
    p = p->nasl;
  }
  return out;
}

// Why the diffusion cannot run, with whether to show it as a plain message, or nullptr.
std::string DiffusionRefusal(bool& plain) {
  // An empty string means the diffusion can run. plain is set on every path, so the caller needn't
  // initialise it.
  plain = false;
  const net1* N = CurrentNetwork;
  const vec* S = CurrentVector;
  // Values are numbered from 1, so a vector for n vertices needs n + 1 slots. The null tests must
  // stay in front of the size tests.
  if (!N || !S || S->dimen != N->dimen || S->p.size() < static_cast<size_t>(N->dimen) + 1 ||
      !CurrentCluster || !CurrentCluster->k)
    return kDiffusionNeeded;
  // DiffusionSteps uses the members as indexes without a test, so each has to lie in 1..dimen. The
  // first one that doesn't is reported.
  for (int32_t v : ClusterMembers(CurrentCluster))
    if (v > N->dimen || v < 1) {
      plain = true;
      return "Value in Cluster: " + IntStr(v) + " larger than dimension of Network.";
    }
  return {};
}

// Needs no check of its own: DiffusionPartition makes it and shows the reason.
bool AskDiffusion(CommandRun&) { return DiffusionPartition(); }

bool RunDiffusion() {
  bool plain = false;
  const std::string why = DiffusionRefusal(plain);
  // Replay tests first so that a refusal goes through WarnAndFail, whether or not the menu would
  // show it as a plain message.
  if (!why.empty()) return WarnAndFail(why);
  return DiffusionPartition();
}

// "V R HARMFUNC N S P C [direction] once atEnd (n)".
struct HarmonicLog {
  static constexpr std::string_view kKeyword = "HARMFUNC";
  int32_t result = 0;
  int32_t network = 0;
  int32_t vector = 0;
  // The permutation comes before the partition, in the line as in the struct. Both are plain
  // numbers, so exchanging them where the struct is filled by position would still compile.
  int32_t permutation = 0;
  int32_t partition = 0;
  int32_t direction = 0;
  bool once = false;
  bool atEnd = false;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('V', &HarmonicLog::result), fields::Int(&HarmonicLog::network),
      fields::Int(&HarmonicLog::vector), fields::Int(&HarmonicLog::permutation),
      fields::Int(&HarmonicLog::partition), fields::Open('['), fields::Direction(&HarmonicLog::direction),
      fields::Close(']'), fields::Bool(&HarmonicLog::once), fields::Bool(&HarmonicLog::atEnd),
      fields::Dim(&HarmonicLog::dimension));
  OMREX_LOG_FIELDS(HarmonicLog);
  static std::vector<HarmonicLog> Samples();
  static constexpr LogObject<HarmonicLog> kObjects[] = {{'N', &HarmonicLog::network},
                                                        {'V', &HarmonicLog::vector},
                                                        {'P', &HarmonicLog::permutation},
                                                        {'C', &HarmonicLog::partition}};
};

std::vector<HarmonicLog> HarmonicLog::Samples() {
  // The first sample reads as V6 from N1, V1, P1 and C1 over all neighbours, repeated until
  // stable, values changed at the end of each pass, 10 values.
  return {{6, 1, 1, 1, 1, 2, false, true, 10}, {2, 3, 2, 1, 4, 0, true, false, 5}};
}

constexpr const char* kHarmonicNeeded =
    "Network, Vector, Partition and Permutation of equal size needed.";
constexpr const char* kNoPermutation = "This is not a valid Permutation.";

// Null means the function can run. Permutations and partitions have the same type, so only the
// choice of the current object tells them apart.
const char* HarmonicRefusal() {
  const net1* N = CurrentNetwork;
  const vec* S = CurrentVector;
  const clu1* C = CurrentPartition;
  const clu1* P = CurrentPermutation;
  if (!N || !S || !C || !P || S->dimen != N->dimen || C->dimen != N->dimen ||
      P->dimen != N->dimen || S->p.size() < static_cast<size_t>(N->dimen) + 1 ||
      C->p.size() < static_cast<size_t>(N->dimen) + 1)
    return kHarmonicNeeded;
  // Tested after the sizes. HarmonicValues uses the entries of P as vertex numbers, so a wrong
  // entry would index outside its vectors, and a repeated one would leave another vertex
  // unvisited.
  if (!IsPermutation(P->p, P->dimen)) return kNoPermutation;
  return nullptr;
}

bool AskHarmonic(CommandRun& run) {
  // All11 is the remaining item and falls through to 2.
  const int32_t direction = run.item == "Input5" ? 0 : run.item == "Output6" ? 1 : 2;
  // Checked before the questions, so the user isn't asked about a run that can't start.
  // HarmonicFunction checks again for its other callers.
  if (const char* why = HarmonicRefusal()) return WarnAndFail(why);
  const bool once = AskYesNo("Execute iteration only once?");
  const bool atEnd = AskYesNo("Modify new vector completely at the end of each iteration?");
  return HarmonicFunction(direction, once, atEnd);
}

bool RunHarmonic(const HarmonicLog& a) {
  if (const char* why = HarmonicRefusal()) return WarnAndFail(why);
  return HarmonicFunction(a.direction, a.once, a.atEnd);
}

// The vector fits: n values for a 1-mode network, one per second-mode vertex for 2-mode.
bool VectorFits() {
  const net1* N = CurrentNetwork;
  const vec* S = CurrentVector;
  if (!N || !S) return false;
  // With 10 vertices of which 4 are rows, the vector needs 6 values; a 1-mode network of 10
  // vertices needs 10. One more slot is required because values start at index 1.
  const int32_t want = N->dimen2 > 0 ? N->dimen - N->dimen2 : N->dimen;
  return S->dimen == want && S->p.size() >= static_cast<size_t>(want) + 1;
}

bool AskNetVec(CommandRun&) {
  if (!VectorFits()) return WarnAndFail(kCompatible);
  // Stays 1 for a 2-mode network, which is not asked for a number. Giving up the input dialog ends
  // the command without a new vector.
  int32_t k = 1;
  if (CurrentNetwork->dimen2 <= 0 &&
      !InputInteger("Network * Vector", "Number of repetitions", k))
    return false;
  return NetworkTimesVector(k);
}

bool RunNetVec(const NetVecLog& a, MacroLine& line) {
  if (!VectorFits()) return WarnAndFail(kCompatible);
  // A 2-mode network is multiplied once: more repetitions would run as one.
  if (CurrentNetwork->dimen2 > 0 && a.repetitions > 1) return RefuseLineValue(line);
  return NetworkTimesVector(a.repetitions);
}

bool AskCenters(CommandRun&) {
  if (!CurrentNetwork) return WarnAndFail("Network needed.");
  // The two answers become the letters that also appear in the label and the log line.
  const char start = AskYesNo("Start with weighted values (degrees of vertices)?") ? 'w' : 'u';
  const char pass = AskYesNo("Use weighted algorithm?") ? 'w' : 'u';
  return FindCenters(start, pass);
}

bool RunCenters(const CentersLog& a) {
  // Turns the logged words back into the letters FindCenters compares.
  return FindCenters(a.start == "w" ? 'w' : 'u', a.pass == "w" ? 'w' : 'u');
}

constexpr std::string_view kNetVecItems[] = {"NetworkVector1"};
constexpr std::string_view kCentersItems[] = {"Centers1"};
constexpr std::string_view kDiffusionItems[] = {"DiffusionPartition1"};
// AskHarmonic compares the first two names literally, so renaming either one here alone would make
// it run as direction 2.
constexpr std::string_view kHarmonicItems[] = {"Input5", "Output6", "All11"};

// The keywords come from the log structs, so the text written and the text looked up can't drift
// apart. Each letter must match the one in the struct's Start field.
const CommandRecord kRecords[] = {
    {.keyword = NetVecLog::kKeyword,
     .letter = 'V',
     .items = kNetVecItems,
     .ask = AskNetVec,
     .replay = ReplayLog<NetVecLog, RunNetVec>,
     .logCheck = LogArgsCheck<NetVecLog>},
    {.keyword = CentersLog::kKeyword,
     .letter = 'V',
     .items = kCentersItems,
     .ask = AskCenters,
     .replay = ReplayLog<CentersLog, RunCenters>,
     .logCheck = LogArgsCheck<CentersLog>},
    {.keyword = DiffusionLog::kKeyword,
     .letter = 'C',
     .items = kDiffusionItems,
     .ask = AskDiffusion,
     .replay = ReplayLog<DiffusionLog, RunDiffusion>,
     .logCheck = LogArgsCheck<DiffusionLog>},
    {.keyword = HarmonicLog::kKeyword,
     .letter = 'V',
     .items = kHarmonicItems,
     .ask = AskHarmonic,
     .replay = ReplayLog<HarmonicLog, RunHarmonic>,
     .logCheck = LogArgsCheck<HarmonicLog>},
};

}  // namespace

bool NetworkTimesVector(int32_t k) {
  // Repeated here because this function can also be called directly, without the menu or replay
  // checks.
  if (!VectorFits()) return WarnAndFail(kCompatible);
  const net1* N = CurrentNetwork;
  const vec* S = CurrentVector;
  // Lowered before the report so that label and log show the single multiplication done. Zero and
  // negative values pass through and give a vector of zeros.
  if (N->dimen2 > 0) k = std::min(k, 1);
  BeginReport("Network * Vector");
  int64_t skipped = 0;
  // Progress and the question to stop between the repetitions; after a No the vector is the
  // product of the repetitions done, and its label and log line say how many.
  RepetitionWatch watch(std::max(k, 1));
  int32_t done = k;
  // A No before step 3 sets done to 2, and the returned vector is then the product after two
  // steps. NetworkTimes asks only for 1-mode networks, so otherwise done stays at k.
  std::vector<double> values = NetworkTimes(*N, S->p, k, skipped, [&](int32_t step) {
    if (watch.Before(step)) return true;
    done = step - 1;
    return false;
  });
  if (skipped > 0)
    ReportLine(" Lines inside one mode skipped: " +
               IntStr(static_cast<int32_t>(std::min<int64_t>(skipped, INT32_MAX))));
  if (watch.Stopped()) {
    ReportLine(watch.StoppedLine(done));
    // From here on k is what was done, which is what label and log need for a replay to give the
    // same vector.
    k = done;
  }
  // A 2-mode product has one value per row, not per vertex.
  const int32_t m = N->dimen2 > 0 ? N->dimen2 : N->dimen;
  // S was taken before the result becomes the current vector, so the label and log line below
  // still name the input.
  vec* R = NewVector(VectorList, CurrentVector, m);
  R->p = std::move(values);
  R->vsebina = ObjectLabel(R->oznaka_tabele,
                           "Multiplying N" + IntStr(N->oznaka_tabele) + " by V" +
                               IntStr(S->oznaka_tabele) + " [" + IntStr(k) + "*]",
                           m);
  ReportIfNotFinite({R->p});
  WriteSessionLog(NetVecLog{R->oznaka_tabele, N->oznaka_tabele, S->oznaka_tabele, k, m}.Format());
  EndReport();
  return true;
}

bool FindCenters(char start, char pass) {
  const net1* N = CurrentNetwork;
  if (!N) return WarnAndFail("Network needed.");
  BeginReport("Searching for Centers");
  // Any letter other than 'w' selects the unweighted form.
  std::vector<double> values = Centres(*N, start == 'w', pass == 'w');
  // Centres reports no progress of its own, so this single line follows when it is finished.
  ReportLine(RealStr(100, 7, 2) + "% finished.");
  vec* R = NewVector(VectorList, CurrentVector, N->dimen);
  R->p = std::move(values);
  // The letters show how the centres were found: "[w,u]" means degrees as start weights and equal
  // shares.
  R->vsebina = ObjectLabel(R->oznaka_tabele,
                           "Centers in N" + IntStr(N->oznaka_tabele) + " [" +
                               std::string(1, start) + "," + std::string(1, pass) + "]",
                           N->dimen);
  WriteSessionLog(CentersLog{R->oznaka_tabele, N->oznaka_tabele, std::string(1, start),
                             std::string(1, pass)}
                      .Format());
  EndReport();
  return true;
}

bool DiffusionPartition() {
  // Unlike the other commands it shows the refusal itself, because a member outside the network is
  // an ordinary message and the remaining cases are warnings.
  bool plain = false;
  const std::string why = DiffusionRefusal(plain);
  if (!why.empty()) {
    if (plain)
      ShowMessage(why);
    else
      ShowWarning(why);
    return false;
  }
  const net1* N = CurrentNetwork;
  const vec* S = CurrentVector;
  const skupina* K = CurrentCluster;
  BeginReport("Diffusion Partition");
  std::vector<int32_t> steps = DiffusionSteps(*N, S->p, ClusterMembers(K));
  clu1* D = NewPartition(PartitionList, CurrentPartition, N->dimen, true);
  // The steps serve directly as cluster numbers: 1 for the start vertices, 0 for those that never
  // adopt.
  D->p = std::move(steps);
  D->vsebina =
      ObjectLabel(D->oznaka_tabele,
                  "Diffusion partition of N" + IntStr(N->oznaka_tabele) + " according to V" +
                      IntStr(S->oznaka_tabele) + " and Cluster" + IntStr(K->oznaka_tabele),
                  N->dimen);
  WriteSessionLog(DiffusionLog{D->oznaka_tabele, N->oznaka_tabele, S->oznaka_tabele,
                               K->oznaka_tabele, N->dimen}
                      .Format());
  EndReport();
  return true;
}

bool HarmonicFunction(int32_t direction, bool once, bool atEnd) {
  if (const char* why = HarmonicRefusal()) return WarnAndFail(why);
  const net1* N = CurrentNetwork;
  const vec* S = CurrentVector;
  const clu1* C = CurrentPartition;
  const clu1* P = CurrentPermutation;
  // One reduced value serves the mode, the word in the label and the log, so the three agree and
  // the index stays within the three words.
  const int32_t dir = direction == 0 ? 0 : direction == 1 ? 1 : 2;
  // Created before the computation, but S still points at the input vector, because it was fetched
  // earlier.
  vec* R = NewVector(VectorList, CurrentVector, N->dimen);
  BeginReport("Computing Harmonic function");
  int64_t passes = 0;
  // Without once the iteration has no upper limit on passes, so the callbacks show progress and
  // let the user end it.
  HarmonicParams params{
      .mode = static_cast<uint8_t>(dir == 0 ? ModeIn : dir == 1 ? ModeOut : ModeAll),
      .once = once,
      .atEnd = atEnd,
      .report = [](int64_t it) { ReportLine(std::to_string(it) + " iterations done."); },
      .keepGoing = [](int64_t it) { return AskGoOnAfter(it, "iterations done"); }};
  R->p = HarmonicValues(*N, S->p, C->p, P->p, params, passes);
  ReportLine(std::to_string(passes) + " iterations done.");
  static constexpr const char* kWords[] = {" in", " out", " all"};
  // In the label "1" means a single pass and "it." repeated passes; "old" means that each pass
  // reads only the values of the previous one, "new" that changed values are used at once.
  R->vsebina =
      ObjectLabel(R->oznaka_tabele,
                  "Harmonic of V" + IntStr(S->oznaka_tabele) + " acc. to " +
                      (once ? " (1," : " (it.,") + (atEnd ? " old)" : " new)") + kWords[dir] +
                      " neighbours in N" + IntStr(N->oznaka_tabele) + ", using P" +
                      IntStr(P->oznaka_tabele) + " and C" + IntStr(C->oznaka_tabele),
                  N->dimen);
  // Filled by position: the permutation's number goes before the partition's, as HarmonicLog
  // declares them.
  WriteSessionLog(HarmonicLog{R->oznaka_tabele, N->oznaka_tabele, S->oznaka_tabele,
                              P->oznaka_tabele, C->oznaka_tabele, dir, once, atEnd, N->dimen}
                      .Format());
  EndReport();
  return true;
}

// The span refers to the static table above, so it stays valid after the call.
std::span<const CommandRecord> NetworkVectorCommands() { return kRecords; }

}  // namespace omrex
