// The commands Network > Create Partition > Communities (Louvain Method and VOS Clustering,
// single or multi-level refinement), the Louvain items of Network > Signed Network, and
// the Info commands Modularity, Signed Modularity and VOS Quality.
#include <algorithm>
#include <string>

#include "clustering/communities.h"
#include "clustering/communities_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Runs community detection on the current network and reports the quality of a given partition,
// from the menu or from a recorded log line. A menu handler asks for the parameters and checks
// them, a replay handler takes them from the parsed line, and both end in the same routine, which
// validates the current objects, writes the report, stores the quality in ReportedConstants[1] and
// logs a line that can be replayed. The kind of search is a template argument, so each kind has
// its own keyword, log fields, dialog and record. Report blocks must be opened and closed in
// pairs, and for several restarts that pair spans two functions.
enum class CommunityKind : uint8_t { Louvain, LouvainML, VOS, VOSML };

constexpr std::string_view KeywordOf(CommunityKind kind) {
  switch (kind) {
    case CommunityKind::Louvain: return "MODULARITY";
    case CommunityKind::LouvainML: return "MODULARITYML";
    case CommunityKind::VOS: return "VOSSINGLE";
    case CommunityKind::VOSML: return "VOSML";
  }
  // Reached only by a value outside the enumerators, since each enumerator returns inside the
  // switch.
  return "";
}
// Decides in step whether the log line has an iterations field, whether the dialog asks for it and
// whether the search refines on every level.
constexpr bool MultiLevel(CommunityKind kind) {
  return kind == CommunityKind::LouvainML || kind == CommunityKind::VOSML;
}
// Louvain kinds carry alpha in their log line and choose between plain and signed modularity by
// the network; the others always use the VOS method.
constexpr bool IsLouvain(CommunityKind kind) {
  return kind == CommunityKind::Louvain || kind == CommunityKind::LouvainML;
}

// "C r KEY N levels repetitions restarts [iterations] resolution [alpha] (n)": iterations
// for the multi-level methods, alpha for Louvain (also on plain networks).
template <CommunityKind kKind>
struct CommunityLog {
  static constexpr std::string_view kKeyword = KeywordOf(kKind);
  int32_t result = 0;
  int32_t network = 0;
  // Fields that the kind does not log keep the defaults of CommunityRun after parsing.
  CommunityRun run;
  int32_t dimension = 0;

  // Written out: a real that is not a number reads as NaN, not 0.
  std::string Format() const {
    std::string line = LogLineStart('C', result, kKeyword) + " " + IntStr(network) + " " +
                       IntStr(run.maxLevels) + " " + IntStr(run.maxRepetitions) + " " +
                       IntStr(run.restarts);
    // Optional fields stand in the middle of the line and have no label, so Parse must test the
    // same conditions at the same places, or every later value shifts by one.
    if (MultiLevel(kKind)) line += " " + IntStr(run.maxIterations);
    line += " " + LogReal(run.resolution, 10);
    if (IsLouvain(kKind)) line += " " + LogReal(run.alpha, 6);
    return line + " (" + IntStr(dimension) + ")";
  }
  // Reads the fields in exactly the order Format writes them. For LouvainML the values after the
  // network, 1 10000 7 3 0.5 0.25 (1000), become 1 level, 10000 repetitions, 7 restarts, 3
  // iterations, resolution 0.5, alpha 0.25 and dimension 1000; for VOS the 3 and the 0.25 are
  // absent.
  static bool Parse(MacroLine& line, CommunityLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.run.maxLevels = line.Int();
    out.run.maxRepetitions = line.Int();
    out.run.restarts = line.Int();
    if (MultiLevel(kKind)) out.run.maxIterations = line.Int();
    out.run.resolution = line.Real();
    if (IsLouvain(kKind)) out.run.alpha = line.Real();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<CommunityLog> Samples() {
    CommunityLog a{.result = 2, .network = 1, .dimension = 34};
    CommunityLog b{.result = 9, .network = 4, .dimension = 1000};
    b.run = {.maxLevels = 1, .maxRepetitions = 10000, .restarts = 7, .maxIterations = 3,
             .resolution = 0.123456789012345, .alpha = 0.25};
    // A field that this kind does not write comes back from Parse as its default. Without the
    // reset the VOS sample would hold 3 iterations, the record read back would hold the default,
    // and the two would differ.
    if (!MultiLevel(kKind)) b.run.maxIterations = CommunityRun{}.maxIterations;
    if (!IsLouvain(kKind)) b.run.alpha = CommunityRun{}.alpha;
    return {a, b};
  }
  // Reals are compared exactly, so a record whose resolution or alpha is NaN is not even equal to
  // itself. A field added to the record has to be added here too, or a difference in it goes
  // unnoticed.
  bool operator==(const CommunityLog& o) const {
    return result == o.result && network == o.network && dimension == o.dimension &&
           run.maxLevels == o.run.maxLevels && run.maxRepetitions == o.run.maxRepetitions &&
           run.restarts == o.run.restarts && run.maxIterations == o.run.maxIterations &&
           run.resolution == o.run.resolution && run.alpha == o.run.alpha;
  }
  // Only the network is listed, because it is the object the command reads; the partition number
  // in result belongs to the object it creates.
  static constexpr LogObject<CommunityLog> kObjects[] = {{'N', &CommunityLog::network}};
};

// "N N INFOMODULARITY N C resolution alpha (n)" and "N N INFOVOSQUALITY N C resolution (n)".
template <bool kVOS>
struct InfoQualityLog {
  static constexpr std::string_view kKeyword = kVOS ? "INFOVOSQUALITY" : "INFOMODULARITY";
  int32_t network = 0;
  int32_t partition = 0;
  double resolution = 1.0;
  // For the VOS form this stays at 0.5: Format does not write it and Parse does not set it, so
  // samples and callers must also use 0.5 for records to compare equal after a round trip.
  double alpha = 0.5;
  int32_t dimension = 0;

  // Written out: a real that is not a number reads as NaN, not 0.
  std::string Format() const {
    // The command creates no object, so the number ahead of the keyword is the network's own, and
    // the same number follows again as the first argument.
    return LogLineStart('N', network, kKeyword) + " " + IntStr(network) + " " + IntStr(partition) +
           " " + LogReal(resolution, 10) + (kVOS ? "" : " " + LogReal(alpha, 6)) + " (" +
           IntStr(dimension) + ")";
  }
  // Starts at the first argument. The number ahead of the keyword is not taken, unlike in
  // CommunityLog, because it only repeats the network.
  static bool Parse(MacroLine& line, InfoQualityLog& out) {
    out.network = line.Int();
    out.partition = line.Int();
    out.resolution = line.Real();
    if (!kVOS) out.alpha = line.Real();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<InfoQualityLog> Samples() {
    return {{1, 2, 1.0, 0.5, 34}, {3, 1, 2.0000000001, kVOS ? 0.5 : 0.75, 6}};
  }
  bool operator==(const InfoQualityLog&) const = default;
  static constexpr LogObject<InfoQualityLog> kObjects[] = {{'N', &InfoQualityLog::network},
                                                           {'C', &InfoQualityLog::partition}};
};

constexpr const char* kNonEmpty = "Non-empty Network needed.";
constexpr const char* kEqualSize = "Network and Partition of equal size needed.";
constexpr const char* kResolutionRange = "Input Resolution Parameter [0.00..1000000000.00]";
constexpr const char* kAlphaRange = "Input Importance of Neg/Pos Modularity (Alpha) [0.00..1.00]";
// The same limit is spelled out in kResolutionRange and in the dialog prompts, so a change here
// must be made in those texts as well.
constexpr double kMaxResolution = 1000000000.0;

// Vertices are numbered from 1, so vl needs one entry more than there are vertices: 35 for a
// network of 34. The null test comes first, and dimen >= 1 is tested before the cast, which would
// turn a negative size into a huge one.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 1 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// What a run of the community search cannot take: more restarts than the dialog offers, each
// restart being a whole search of its own (a count without bound would not end). Levels,
// repetitions and iterations only bound loops that stop by themselves (a count below 1 runs
// them once), and the resolution and alpha are factors of the quality: any number runs.
constexpr int32_t kMostRestarts = 10000;
// Only the upper end is tested. A count of 0 or below passes, and since the report asks for
// restarts > 1, it is reported in the form of a single run.
bool RestartsBounded(const CommunityRun& run) { return run.restarts <= kMostRestarts; }

std::string Elapsed(double start) { return ElapsedTimeText(NowSeconds() - start).substr(0, 50); }

// The report of a run: the blocks of its local-moving phases when it runs once, its
// restart lines otherwise.
struct RunReport {
  CommunityKind kind;
  bool isSigned;
  int32_t restarts;
  // Set when the object is built, which RunCommunities does after the header and just before the
  // search, so the times shown cover the search and not the dialog.
  double start = NowSeconds();
  // Set by levelBegin and read by progress and repetition, so levelBegin has to be called before
  // either of them for the elapsed time to mean anything.
  double levelStart = 0;

  // VOS quality is shown with 10 decimals and modularity with 6. The signed modularity is narrowed
  // to double before it is formatted, the others are formatted as long double.
  std::string QualityText(long double q) const {
    if (kind == CommunityKind::VOS || kind == CommunityKind::VOSML) return ExtStr(q, 0, 10);
    return isSigned ? RealStr(static_cast<double>(q), 0, 6) : ExtStr(q, 0, 6);
  }
  bool vos() const { return kind == CommunityKind::VOS || kind == CommunityKind::VOSML; }

  // Several of the callbacks capture this, so the RunReport must outlive the observer and must not
  // be moved or copied in its place. With more than one restart only restartDone is set and the
  // callbacks for levels and phases stay empty; with one restart it is the other way round.
  CommunityObserver Observer() {
    CommunityObserver o;
    if (restarts > 1) {
      o.restartDone = [this](int32_t t, long double q, int32_t clusters, bool improved) {
        const std::string done = IntStrW(t, 4) + "/" + IntStr(restarts) +
                                 " restarts finished. Time spent: " + Elapsed(start);
        // A restart that improves the best quality is always reported, with quality and clusters;
        // the others give a bare time line, and only when progress is due.
        if (improved) {
          ReportLine(done + (vos() ? ". VOSQ=" + ExtStr(q, 0, 10) : ". Q=" + ExtStr(q, 0, 6)) +
                     ", NC=" + IntStr(clusters));
          // The line just written counts as progress too, so its time is recorded; otherwise a
          // bare line could follow at once.
          LastProgressTime = NowSeconds();
        } else if (ProgressDue()) {
          ReportLine(done);
        }
      };
      return o;
    }
    o.levelBegin = [this](int32_t level) {
      BeginReport("Level=" + IntStr(level));
      levelStart = NowSeconds();
    };
    o.progress = [this](double percent, int32_t r) {
      if (ProgressDue())
        ReportLine(RealStr(percent, 7, 2) + "% of repetition " + IntStr(r) +
                   " finished. Time spent: " + Elapsed(levelStart));
    };
    o.repetition = [this](int32_t r, long double q) {
      // The time is measured from the start of the level, not of the repetition. If the first
      // repetition ends after 4 seconds, no 100% line appears; if the second ends after 12, it
      // does, even though it took only 8 itself.
      if (NowSeconds() - levelStart > 10)
        ReportLine(RealStr(100, 7, 2) + "% of repetition " + IntStr(r) +
                   " finished. Time spent: " + Elapsed(levelStart));
      ReportLine(" Repetition " + IntStr(r) + (vos() ? " finished, VOS Quality=" : " finished, Q=") +
                 QualityText(q));
    };
    // Closes the block that levelBegin opened, so the two must be called in pairs.
    o.levelEnd = [](int32_t clusters) {
      ReportLine("");
      ReportLine(" Number of Clusters: " + IntStr(clusters));
      ReportLine("");
      EndReport();
    };
    o.refinementBegin = [] { BeginInfoReport(" Single Refinement on the Original Network."); };
    o.refinementEnd = [] { EndInfoReport(); };
    // Opens and closes its block at once: it is only a heading, and the levels of the phase follow
    // in blocks of their own.
    o.phase = [](int32_t iteration, bool refinement) {
      BeginInfoReport(" * Iteration: " + IntStr(iteration) +
                      (refinement ? ". Refinement Phase." : ". Coarsening Phase."));
      EndInfoReport();
    };
    return o;
  }
};

// The trailing blanks belong to the text, because WriteHeader puts a # on both sides of it for a
// single run. For the VOS kinds isSigned has no effect.
std::string Title(CommunityKind kind, bool isSigned) {
  switch (kind) {
    case CommunityKind::Louvain:
      return isSigned ? " Louvain Community Detection for Signed Network. Coarsening only.           "
                      : " Louvain Community Detection. Coarsening only.                              ";
    case CommunityKind::LouvainML:
      return isSigned ? " Louvain Community Detection for Signed Network. Coarsening and Refinement. "
                      : " Louvain Community Detection. Coarsening and Refinement.                    ";
    case CommunityKind::VOS:
      return " VOS Clustering. Coarsening only.                                           ";
    case CommunityKind::VOSML:
      return " VOS Clustering. Coarsening and Refinement.                                 ";
  }
  return "";
}

void WriteHeader(CommunityKind kind, bool isSigned, const net1& N, const CommunityRun& run) {
  const std::string title = Title(kind, isSigned);
  // With several restarts this block stays open, so that the restart lines fall inside it, and
  // RunCommunities closes it after the totals. With a single run the info block is closed at the
  // end of this function, because the levels open their own.
  if (run.restarts > 1)
    BeginReport(title);
  else
    BeginInfoReport("#" + title + "#");
  ReportLine(" Network: " + N.vsebina);
  // Single-level VOS has labels one character narrower than the other kinds, hence a branch of its
  // own. It has no iterations line, and neither has single-level Louvain, which takes the other
  // branch.
  if (kind == CommunityKind::VOS) {
    ReportLine(" Number of Restarts:                          " + IntStrW(run.restarts, 4));
    ReportLine(" Maximum Number of Levels in each Iteration:  " + IntStrW(run.maxLevels, 4));
    ReportLine(" Maximum Number of Repetitions in each Level: " + IntStrW(run.maxRepetitions, 4));
  } else {
    ReportLine(" Number of Restarts:                           " + IntStrW(run.restarts, 4));
    if (MultiLevel(kind))
      ReportLine(" Maximum Number of Iterations in each Restart: " + IntStrW(run.maxIterations, 4));
    ReportLine(" Maximum Number of Levels in each Iteration:   " + IntStrW(run.maxLevels, 4));
    ReportLine(" Maximum Number of Repetitions in each Level:  " + IntStrW(run.maxRepetitions, 4));
  }
  if (isSigned) ReportLine(" Importance of Neg/Pos Modularity (Alpha): " + RealStr(run.alpha, 0, 6));
  ReportLine(" Resolution: " + RealStr(run.resolution, 0, 6));
  if (run.restarts > 1)
    ReportLine(" ");
  else
    EndInfoReport();
}

std::string LabelText(CommunityKind kind) {
  switch (kind) {
    case CommunityKind::Louvain: return ". Louvain Communities in N";
    case CommunityKind::LouvainML: return ". Multi-Level Louvain Communities in N";
    case CommunityKind::VOS: return ". VOS Clustering in N";
    case CommunityKind::VOSML: return ". Multi-Level VOS Clustering in N";
  }
  return "";
}

template <CommunityKind kKind>
bool RunCommunities(const CommunityRun& run) {
  const net1* N = CurrentNetwork;
  // The order matters: CountLines is reached only when the network is known to be there and to
  // have its vertex table.
  if (!UsableNetwork(N) || CountLines(N) == 0) return WarnAndFail(kNonEmpty);
  const bool louvain = IsLouvain(kKind);
  if (!RestartsBounded(run)) return WarnAndFail("Input Number of Random Restarts [1..10000]");
  // The sign is decided by the lines of the network and not by the menu item, so a replayed line
  // needs no mark for it. A network without negative lines runs as plain modularity, and alpha
  // then has no effect on the result.
  const bool isSigned = louvain && HasNegativeLine(*N);
  const CommunityMethod method = !louvain  ? CommunityMethod::VOS
                                 : isSigned ? CommunityMethod::SignedModularity
                                            : CommunityMethod::Modularity;
  // The last check before any output. Every refusal returns ahead of WriteHeader, so a failed run
  // leaves no open report block, no partition and no log line.
  if (const std::string refusal = CommunityRunRefusal(*N, method); !refusal.empty()) {
    return WarnAndFail(refusal);
  }
  const int32_t n = N->dimen;
  WriteHeader(kKind, isSigned, *N, run);
  RunReport report{.kind = kKind, .isSigned = isSigned, .restarts = run.restarts};
  const CommunityObserver observer = report.Observer();
  Randomize();
  // The thread count is left at its default of 0, which means every core. The search gets only a
  // pointer to the observer, so observer and report have to live until it returns.
  const CommunityResult r = DetectCommunities(
      *N, {.method = method, .multiLevel = MultiLevel(kKind), .maxLevels = run.maxLevels,
           .maxRepetitions = run.maxRepetitions, .restarts = run.restarts,
           .maxIterations = run.maxIterations, .resolution = run.resolution, .alpha = run.alpha,
           .random = &ProgramRandom(), .observer = &observer});

  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // The result is indexed from 1 like the vertices and replaces the whole vector, entry 0
  // included.
  C->p = r.partition;
  const bool vos = !louvain;
  const std::string quality = vos ? ExtStr(r.quality, 0, 10) : ExtStr(r.quality, 0, 6);
  // Builds a label such as "5. Louvain Communities in N1 (34, Res=1.000000, Q=0.400000, NC=4)".
  // Alpha appears only for signed networks, with 2 decimals here against 6 in the header.
  C->vsebina = IntStr(C->oznaka_tabele) + LabelText(kKind) + IntStr(N->oznaka_tabele) + " (" +
               IntStr(n) + ", Res=" + RealStr(run.resolution, 0, 6) +
               (isSigned ? ", alpha=" + RealStr(run.alpha, 0, 2) : "") +
               (vos ? ", VOS=" : ", Q=") + quality + ", NC=" + IntStr(r.clusters) + ")";

  if (run.restarts > 1) {
    // With 7 restarts single-level VOS ends with "7/7 restarts finished" and the other kinds with
    // "All/7 restarts finished".
    const std::string all = kKind == CommunityKind::VOS ? IntStrW(run.restarts, 4) + "/" : " All/";
    ReportLine(all + IntStr(run.restarts) + " restarts finished. Time spent: " +
               Elapsed(report.start) + ".");
    ReportLine(" ");
  } else {
    BeginInfoReport(" Final partition");
  }
  ReportLine(" Number of Clusters: " + IntStr(r.clusters));
  ReportLine((vos ? " VOS Quality: " : " Modularity: ") + quality);
  ReportLine("");
  if (MultiLevel(kKind))
    ReportLine(" Maximum Number of Iterations in each Restart reached:" + IntStrW(r.iterationsReached, 4));
  ReportLine(" Maximum Number of Levels in each Iteration reached:  " + IntStrW(r.levelsReached, 4));
  ReportLine(" Maximum Number of Repetitions in each Level reached: " + IntStrW(r.repetitionsReached, 4));
  // Mirrors the choice made when the block was opened: EndReport for the block left open by
  // WriteHeader, EndInfoReport for the final partition block opened above.
  if (run.restarts > 1)
    EndReport();
  else
    EndInfoReport();
  // Logs the parameters as they were used, together with the number of the new partition, so this
  // must come after the partition exists.
  WriteSessionLog(CommunityLog<kKind>{C->oznaka_tabele, N->oznaka_tabele, run, n}.Format());
  ReportedConstants[1] = static_cast<double>(r.quality);
  return true;
}

// The current network and partition of one size, for the Info commands.
bool NetworkAndPartition() {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  // Callers dereference both objects and index p from 1 to n without further tests, so all of it
  // is checked here: both present, equal sizes, and p with one entry more than there are vertices.
  if (!UsableNetwork(N) || !C || C->dimen != N->dimen ||
      C->p.size() < static_cast<size_t>(N->dimen) + 1) {
    return WarnAndFail(kEqualSize);
  }
  return true;
}

std::string InfoTitle(const std::string& what, const net1& N, const clu1& C) {
  return what + IntStr(N.oznaka_tabele) + " according to Partition C" + IntStr(C.oznaka_tabele);
}

// ---------------------------------------------------------------- menu and replay

constexpr const char* kResolutionItem = "LouvainCommunityDetectionAllPasses1";
// These names also occur as menu items, but here they are keys of the command memory. The
// resolution key holds the resolution as its hint and the number of restarts as its tag; the other
// three hold one count each. All kinds share them, so a value entered for Louvain is offered again
// for VOS.
constexpr const char* kIterationsItem = "MultiLevelCoarseningSingleRefinement1";
constexpr const char* kLevelsItem = "RunMultiLevelLocalSearch1";
constexpr const char* kRepetitionsItem = "MultiLevelCoarseningMultiLevelRefinement1";
constexpr const char* kNegativeLouvain =
    "There are some negative lines in a network.\nUse special Louvain method available for Signed networks.";
constexpr const char* kNegativeInfo =
    "There are some negative lines in a network.\nUse Info available for Signed networks.";

// The option is kept as text; text that is not a number gives 0.5. The range is not tested here.
double OptionsAlpha() {
  double alpha = 0;
  return TryValDouble(Options().alpha, alpha) ? alpha : 0.5;
}
// A hint that is not a number gives 0, the lower end of the allowed range, and not the usual 1.
double RememberedResolution() {
  double resolution = 0;
  return TryValDouble(CommandMemory().Hint(kResolutionItem), resolution) ? resolution : 0.0;
}

// A negative line found walking the network's ring from its last line.
bool NegativeLineWarned(const char* message) {
  // Dereferences the current network, so callers must have checked it first. A return of true
  // means that the warning was shown and the command should stop.
  if (!HasNegativeLine(*CurrentNetwork)) return false;
  ShowWarning(message);
  return true;
}

// The community dialog: the remembered parameters, asked again until every one fits,
// written back on OK.
template <CommunityKind kKind>
bool AskCommunityDetection(bool isSigned, CommunityRun& run) {
  constexpr bool multiLevel = MultiLevel(kKind);
  if (!UsableNetwork(CurrentNetwork) || CountLines(CurrentNetwork) == 0) {
    return WarnAndFail(kNonEmpty);
  }
  // Only the plain Louvain items turn negative lines away. The signed items accept a network
  // without any, and VOS works on magnitudes.
  if (IsLouvain(kKind) && !isSigned && NegativeLineWarned(kNegativeLouvain)) return false;
  // Indexed by the numeric value of the kind, so the order must follow the enumerators.
  static constexpr const char* kTitles[] = {"Louvain method: Coarsening + Single Refinement",
                                            "Multi-Level Louvain method",
                                            "VOS Clustering: Coarsening + Single Refinement",
                                            "Multi-Level VOS Clustering"};
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> prompts{"Resolution Parameter [0.00..1000000000.00]",
                                   "Number of Random Restarts [1..10000]"};
  // Prompts and values grow in pairs, and the check below reads the answers by position. A new
  // field has to be added at the same place in all three.
  std::vector<std::string> values{memory.Hint(kResolutionItem), IntStr(memory.Tag(kResolutionItem))};
  if (multiLevel) {
    prompts.push_back("Maximum Number of Iterations in each Restart [1..10000]");
    values.push_back(IntStr(memory.Tag(kIterationsItem)));
  }
  prompts.push_back("Maximum Number of Levels in each Iteration [1..10000]");
  values.push_back(IntStr(memory.Tag(kLevelsItem)));
  prompts.push_back("Maximum Number of Repetitions in each Level [1..10000]");
  values.push_back(IntStr(memory.Tag(kRepetitionsItem)));
  if (isSigned) {
    prompts.push_back("Importance of Neg/Pos Modularity (Alpha): [0.00..1.00]");
    values.push_back(Options().alpha);
  }
  // The check writes the accepted numbers straight into run. A signed multi-level Louvain dialog
  // has six answers, resolution, restarts, iterations, levels, repetitions, alpha, at positions 0
  // to 5; single-level VOS has four, with levels at 2 and repetitions at 3.
  const bool ok = AskCheckedFields(
      kTitles[static_cast<int>(kKind)], prompts, values,
      [&](const std::vector<std::string>& v) -> std::string {
        // Each field is read and checked in turn; the first that does not fit is named.
        size_t f = 0;
        // Each call takes one answer and moves on to the next, so it must be called only for
        // fields that the dialog really shows.
        auto integer = [&](int32_t& x, const char* warning) {
          return TryValInt(v[f++], x) && x >= 1 && x <= 10000 ? "" : warning;
        };
        // Written as the negation of "in range" so that NaN, for which every comparison is false,
        // is turned away as well.
        if (!TryValDouble(v[f++], run.resolution) || !(run.resolution >= 0 && run.resolution <= kMaxResolution))
          return kResolutionRange;
        std::string warning = integer(run.restarts, "Input Number of Random Restarts [1..10000]");
        if (warning.empty() && multiLevel)
          warning = integer(run.maxIterations, "Input Maximum Number of Iterations in each Restart [1..10000]");
        if (warning.empty())
          warning = integer(run.maxLevels, "Input Maximum Number of Levels in each Iteration [1..10000]");
        if (warning.empty())
          warning = integer(run.maxRepetitions, "Input Number of Repetitions in each Level [1..10000]");
        if (warning.empty() && isSigned && (!TryValDouble(v[f++], run.alpha) || !(run.alpha >= 0 && run.alpha <= 1)))
          warning = kAlphaRange;
        return warning;
      });
  if (!ok) return false;
  // Reached only after OK, so a cancelled dialog leaves the remembered values as they were.
  memory.SetHint(kResolutionItem, values[0]);
  memory.SetTag(kResolutionItem, run.restarts);
  if (multiLevel) memory.SetTag(kIterationsItem, run.maxIterations);
  memory.SetTag(kLevelsItem, run.maxLevels);
  memory.SetTag(kRepetitionsItem, run.maxRepetitions);
  if (isSigned) Options().alpha = RealStr(run.alpha, 0, 2);
  // Reads alpha back from the option, so the run uses the two decimals that were stored: 0.256
  // becomes 0.26. Plain networks take the option's value here too, because the Louvain log line
  // has an alpha field in any case.
  run.alpha = OptionsAlpha();
  return true;
}

template <CommunityKind kKind>
bool AskCommunities(CommandRun& menu) {
  // The item decides only which dialog appears and whether negative lines are turned away;
  // RunCommunities looks at the network again to choose the method.
  const bool isSigned = menu.item == "MultiLevelCoarseningSingleRefinement2" ||
                        menu.item == "MultiLevelCoarseningMultiLevelRefinement2";
  CommunityRun run;
  if (!AskCommunityDetection<kKind>(isSigned, run)) return false;
  return RunCommunities<kKind>(run);
}

// The parameters run as given, also outside the dialog's ranges; only restarts without
// bound are refused with the line. An empty network warns as the menu does; the run goes on.
template <CommunityKind kKind>
bool ReplayCommunities(const CommunityLog<kKind>& a, MacroLine& line) {
  // Tested here ahead of the same test in RunCommunities, so that the refusal is tied to the
  // replayed line instead of being a plain warning.
  if (!RestartsBounded(a.run)) return RefuseLineValue(line);
  return RunCommunities<kKind>(a.run);
}

// Info > Modularity and Info > VOS Quality: the resolution, remembered with 10 decimals.
bool AskResolution(double& resolution) {
  resolution = RememberedResolution();
  if (!InputRealBetween("Input Resolution Parameter", resolution, {0.0, kMaxResolution})) return false;
  CommandMemory().SetHint(kResolutionItem, RealStr(resolution, 0, 10));
  return true;
}

bool AskInfoModularity(CommandRun& menu) {
  // Comes first because the test for negative lines below dereferences the current network, and so
  // that nothing is asked in vain.
  if (!NetworkAndPartition()) return false;
  double resolution = 1, alpha = OptionsAlpha();
  if (menu.item == "SignedModularity1") {
    std::vector<std::string> values{RealStr(RememberedResolution(), 0, 6), RealStr(alpha, 0, 6)};
    const bool ok = AskCheckedFields(
        "Info on Signed Modularity",
        {"Resolution Parameter [0.00..1000000000.00]",
         "Importance of Neg/Pos Modularity (Alpha): [0.00..1.00]"},
        values, [&](const std::vector<std::string>& v) -> std::string {
          if (!TryValDouble(v[0], resolution) || !(resolution >= 0 && resolution <= kMaxResolution))
            return kResolutionRange;
          if (!TryValDouble(v[1], alpha) || !(alpha >= 0 && alpha <= 1)) return kAlphaRange;
          return "";
        });
    if (!ok) return false;
    CommandMemory().SetHint(kResolutionItem, RealStr(resolution, 0, 10));
    Options().alpha = RealStr(alpha, 0, 2);
    // Takes the value as stored with two decimals, so the reported quality agrees with the alpha
    // offered next time.
    alpha = OptionsAlpha();
  } else {
    if (NegativeLineWarned(kNegativeInfo)) return false;
    if (!AskResolution(resolution)) return false;
  }
  // InfoModularity returns the number of clusters, or -1 when it could not run, so any value from
  // 0 up is success.
  return InfoModularity(resolution, alpha) >= 0;
}

constexpr const char* kVOSUndefined = "VOS Quality is not defined: line values sum to 0.";

bool AskInfoVOSQuality(CommandRun&) {
  if (!NetworkAndPartition()) return false;
  PartitionQuality q;
  // A trial with resolution 1, whose quality is dropped: whether the quality is defined depends on
  // the line values and not on the resolution, so the user is warned before being asked for one.
  if (!ComputeVOSQuality(*CurrentNetwork, CurrentPartition->p, 1, q)) {
    return WarnAndFail(kVOSUndefined);
  }
  double resolution = 1;
  if (!AskResolution(resolution)) return false;
  return InfoVOSQuality(resolution) >= 0;
}

// The resolution and alpha are factors of the quality: they run as given, also outside the
// dialog's ranges.
bool ReplayInfoModularity(const InfoQualityLog<false>& a) {
  return InfoModularity(a.resolution, a.alpha) >= 0;
}
bool ReplayInfoVOSQuality(const InfoQualityLog<true>& a) {
  return InfoVOSQuality(a.resolution) >= 0;
}

// The plain and the signed item share one record and one keyword. The signed names must match the
// literals in AskCommunities, which tells the two apart by them.
constexpr std::string_view kLouvainItems[] = {"LouvainCommunityDetectionAllPasses1",
                                              "MultiLevelCoarseningSingleRefinement2"};
constexpr std::string_view kLouvainMLItems[] = {"RunMultiLevelLocalSearch1",
                                                "MultiLevelCoarseningMultiLevelRefinement2"};
constexpr std::string_view kVOSItems[] = {"MultiLevelCoarseningSingleRefinement1"};
constexpr std::string_view kVOSMLItems[] = {"MultiLevelCoarseningMultiLevelRefinement1"};
constexpr std::string_view kInfoModularityItems[] = {"Modularity1", "SignedModularity1"};
constexpr std::string_view kInfoVOSItems[] = {"VOSQuality1"};
constexpr std::string_view kModularityConstants[] = {"Modularity"};
constexpr std::string_view kVOSConstants[] = {"VOS Quality"};

template <CommunityKind kKind>
constexpr CommandRecord CommunityRecord(std::span<const std::string_view> items,
                                        std::span<const std::string_view> constants) {
  return {.keyword = CommunityLog<kKind>::kKeyword,
          .letter = 'C',
          .items = items,
          .ask = AskCommunities<kKind>,
          .replay = ReplayLog<CommunityLog<kKind>, ReplayCommunities<kKind>>,
          .constants = constants,
          .logCheck = LogArgsCheck<CommunityLog<kKind>>};
}

// Menu items and log keywords are tied to their handlers here. The letter agrees with the one each
// Format puts at the start of its line: C for commands that create a partition, N for those that
// only report on a network.
const CommandRecord kRecords[] = {
    CommunityRecord<CommunityKind::Louvain>(kLouvainItems, kModularityConstants),
    CommunityRecord<CommunityKind::LouvainML>(kLouvainMLItems, kModularityConstants),
    CommunityRecord<CommunityKind::VOS>(kVOSItems, kVOSConstants),
    CommunityRecord<CommunityKind::VOSML>(kVOSMLItems, kVOSConstants),
    {.keyword = InfoQualityLog<false>::kKeyword,
     .letter = 'N',
     .items = kInfoModularityItems,
     .ask = AskInfoModularity,
     .replay = ReplayLog<InfoQualityLog<false>, ReplayInfoModularity>,
     .constants = kModularityConstants,
     .logCheck = LogArgsCheck<InfoQualityLog<false>>},
    {.keyword = InfoQualityLog<true>::kKeyword,
     .letter = 'N',
     .items = kInfoVOSItems,
     .ask = AskInfoVOSQuality,
     .replay = ReplayLog<InfoQualityLog<true>, ReplayInfoVOSQuality>,
     .constants = kVOSConstants,
     .logCheck = LogArgsCheck<InfoQualityLog<true>>},
};

}  // namespace

bool LouvainCommunities(const CommunityRun& run) { return RunCommunities<CommunityKind::Louvain>(run); }
bool LouvainMultiLevelCommunities(const CommunityRun& run) {
  return RunCommunities<CommunityKind::LouvainML>(run);
}
bool VOSClustering(const CommunityRun& run) { return RunCommunities<CommunityKind::VOS>(run); }
bool VOSClusteringMultiLevel(const CommunityRun& run) {
  return RunCommunities<CommunityKind::VOSML>(run);
}

// Chooses the signed or the plain formula by the network alone; alpha is ignored for a network
// without negative lines but is still logged. Returns the number of clusters, or -1 without any
// report when the network and partition do not fit.
int32_t InfoModularity(double resolution, double alpha) {
  if (!NetworkAndPartition()) return -1;
  const net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  const bool isSigned = HasNegativeLine(N);
  BeginReport(InfoTitle(isSigned ? "Modularity of Signed Network N" : "Modularity of Network N", N, C));
  const PartitionQuality q = isSigned ? ComputeSignedModularity(N, C.p, alpha, resolution)
                                      : ComputeModularity(N, C.p, resolution);
  if (isSigned) ReportLine(" Importance of Neg/Pos Modularity (Alpha): " + RealStr(alpha, 0, 6));
  ReportLine(" Resolution: " + RealStr(resolution, 0, 6));
  ReportLine(" Modularity: " + ExtStr(q.quality, 0, 6));
  ReportLine(" Number of Clusters: " + IntStr(q.clusters));
  ReportedConstants[1] = static_cast<double>(q.quality);
  WriteSessionLog(InfoQualityLog<false>{N.oznaka_tabele, C.oznaka_tabele, resolution, alpha, N.dimen}.Format());
  EndReport();
  return q.clusters;
}

int32_t InfoVOSQuality(double resolution) {
  if (!NetworkAndPartition()) return -1;
  const net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  PartitionQuality q;
  // Computed before the report is opened, so that an undefined quality gives a warning and -1
  // without leaving a block open.
  if (!ComputeVOSQuality(N, C.p, resolution, q)) {
    ShowWarning(kVOSUndefined);
    return -1;
  }
  BeginReport(InfoTitle("VOS Quality of Network N", N, C));
  ReportLine(" Resolution: " + RealStr(resolution, 0, 6));
  ReportLine(" VOS Quality: " + ExtStr(q.quality, 0, 10));
  ReportLine(" Number of Clusters: " + IntStr(q.clusters));
  ReportedConstants[1] = static_cast<double>(q.quality);
  // The 0.5 only fills the alpha field, which the VOS form does not write.
  WriteSessionLog(InfoQualityLog<true>{N.oznaka_tabele, C.oznaka_tabele, resolution, 0.5, N.dimen}.Format());
  EndReport();
  return q.clusters;
}

// The span refers to a table with static storage, so it stays valid for the whole run of the
// program.
std::span<const CommandRecord> CommunityCommands() { return kRecords; }

}  // namespace omrex
