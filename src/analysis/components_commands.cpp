// The commands Strong Components, Weak Components and Strong-Periodic Components.
#include <algorithm>

#include "analysis/components_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "C r COMP N [kind] [minimum] (n)"; kind 1 strong, 2 weak. Replay reads the kind as a
// byte: 1 (or 257) strong, any other weak (logged 2).
struct ComponentsLog {
  static constexpr std::string_view kKeyword = "COMP";
  int32_t result = 0;
  int32_t network = 0;
  int32_t kind = 0;
  int32_t minSize = 0;
  int32_t dimension = 0;

  // The order here is the order of the fields in the line: sample {7, 2, 2, 250, 9} stands for "C
  // 7 COMP 2 [2] [250] (9)". A field added to the struct needs its place here too.
  static constexpr auto kFields =
      LogFields(fields::Start('C', &ComponentsLog::result), fields::Int(&ComponentsLog::network),
                fields::Open('['), fields::ByteIn(&ComponentsLog::kind, 0, 255), fields::Close(']'),
                fields::Open('['), fields::Int(&ComponentsLog::minSize), fields::Close(']'),
                fields::Dim(&ComponentsLog::dimension));
  OMREX_LOG_FIELDS(ComponentsLog);
  static std::vector<ComponentsLog> Samples() { return {{1, 1, 1, 1, 34}, {7, 2, 2, 250, 9}}; }
  // Pairs the member that holds an object number with the letter of that object's type, here
  // network N.
  static constexpr LogObject<ComponentsLog> kObjects[] = {{'N', &ComponentsLog::network}};
};

// "C r COMPPER N [minimum] (n)".
struct PeriodicLog {
  static constexpr std::string_view kKeyword = "COMPPER";
  int32_t result = 0;
  int32_t network = 0;
  int32_t minSize = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &PeriodicLog::result), fields::Int(&PeriodicLog::network),
                fields::Open('['), fields::Int(&PeriodicLog::minSize), fields::Close(']'),
                fields::Dim(&PeriodicLog::dimension));
  OMREX_LOG_FIELDS(PeriodicLog);
  static std::vector<PeriodicLog> Samples() { return {{1, 1, 1, 12}, {3, 4, 20, 700}}; }
  static constexpr LogObject<PeriodicLog> kObjects[] = {{'N', &PeriodicLog::network}};
};

// Lines of a vertex are reached through vl, indexed from 1, so vl needs dimen + 1 slots: 34
// vertices need 35. An empty network passes with one slot. The null test must stay first, as the
// others dereference N.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// Progress lines of a long search at most every 10 seconds, timed from now.
ProgressCallback ProgressLines() {
  const double start = NowSeconds();
  // start is captured by value because the callback is called after this function has returned.
  // The lambda runs inside the search, so it stays cheap: most of its calls may end at
  // ProgressDue.
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", start);
  };
}

// The closing progress line of a search over more than a million vertices.
void FinalProgressLine(int32_t n) {
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
}

// ---------------------------------------------------------------- menu and replay

constexpr std::string_view kComponentItems[] = {"Strong1", "Weak1"};
constexpr MenuItemStart kComponentMemory[] = {{"Strong1", 1}, {"Weak1", 1}};
// These names follow the order of ReportedConstants[1], [2] and [3] as ComponentsPartition fills
// them; change both together.
constexpr std::string_view kComponentConstants[] = {
    "Number of components", "Size of the largest component (absolute)",
    "Size of the largest component (proportion)"};

// Both menu items share this handler, so a name other than "Strong1" means weak components. When
// AskTagInteger returns false the command ends before a report block or partition is made.
bool AskComponents(CommandRun& run) {
  const bool strong = run.item == "Strong1";
  int32_t minimum = 0;
  if (!AskTagInteger(run.item, strong ? "Strong Components" : "Weak Components", "Minimum Size",
                     minimum))
    return false;
  return Components(strong ? ComponentKind::Strong : ComponentKind::Weak, minimum);
}

// Takes just the kind and the minimum from the line. The network is whatever CurrentNetwork points
// to, and the new log line gets the number of the new partition, not a.result.
bool RunComponents(const ComponentsLog& a) {
  return Components(a.kind == 1 ? ComponentKind::Strong : ComponentKind::Weak, a.minSize);
}

constexpr std::string_view kPeriodicItems[] = {"StrongPeriodic1"};
constexpr MenuItemStart kPeriodicMemory[] = {{"StrongPeriodic1", 1}};
constexpr std::string_view kPeriodicConstants[] = {"Number of Periodic Components"};

bool AskPeriodic(CommandRun& run) {
  int32_t minimum = 0;
  if (!AskTagInteger(run.item, "Strong-Periodic Components", "Minimum Size", minimum))
    return false;
  return PeriodicStrongComponents(minimum);
}

bool RunPeriodic(const PeriodicLog& a) {
  return PeriodicStrongComponents(a.minSize);
}

const CommandRecord kRecords[] = {
    {.keyword = ComponentsLog::kKeyword,
     .letter = 'C',
     .items = kComponentItems,
     .ask = AskComponents,
     .replay = ReplayLog<ComponentsLog, RunComponents>,
     .memory = kComponentMemory,
     .constants = kComponentConstants,
     .logCheck = LogArgsCheck<ComponentsLog>},
    {.keyword = PeriodicLog::kKeyword,
     .letter = 'C',
     .items = kPeriodicItems,
     .ask = AskPeriodic,
     .replay = ReplayLog<PeriodicLog, RunPeriodic>,
     .memory = kPeriodicMemory,
     .constants = kPeriodicConstants,
     .logCheck = LogArgsCheck<PeriodicLog>},
};

}  // namespace

// Expects a network that UsableNetwork has accepted, since N is not tested here. The search runs
// before NewPartition, so the new partition becomes current only when its classes are ready.
clu1* ComponentsPartition(const net1& N, ComponentKind kind, int32_t minSize) {
  const int32_t n = N.dimen;
  const bool strong = kind == ComponentKind::Strong;
  BeginReport(strong ? "Strong Components" : "Weak Components");
  ComponentResult r = ComputeComponents(N, {.kind = kind, .minSize = minSize,
                                            .progress = ProgressLines()});
  FinalProgressLine(n);
  clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
  // Numbers in order of the first vertex; weak components complete at their smallest vertex
  // and are in that order already.
  if (strong) CanonicalRenumber(r.classes, r.classes, n, false);
  // Moves the class vector instead of copying it, so r.classes must not be read below. r.count and
  // r.largest are plain integers and keep their values; the renumbering above changes labels, not
  // sizes.
  P->p = std::move(r.classes);
  ReportedConstants[1] = r.count;
  ReportedConstants[2] = r.largest;
  // A network without vertices is accepted, hence the guard against dividing by 0. With n = 34 and
  // r.largest = 17 the constant is 0.5, and the report line below shows it as 50 percent.
  ReportedConstants[3] = n > 0 ? static_cast<double>(r.largest) / n : 0.0;
  ReportLine(" Number of components: " + IntStr(r.count));
  ReportLine(" Size of the largest component: " + IntStr(r.largest) + " vertices (" +
             RealStr(ReportedConstants[3] * 100, 0, 3) + "%).");
  P->vsebina = ObjectLabel(P->oznaka_tabele,
                           std::string(strong ? "Strong Components of N" : "Weak Components of N") +
                               IntStr(N.oznaka_tabele) + " [>=" + IntStr(minSize) + "] (" +
                               IntStr(n) + ", comp.=" + IntStr(r.count) + ")");
  return P;
}

// Tests the network, lets ComponentsPartition open the report block and fill the partition, then
// logs and closes the block. The log line comes after the partition because it carries the
// partition's number.
bool Components(ComponentKind kind, int32_t minSize) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const clu1* P = ComponentsPartition(*N, kind, minSize);
  WriteSessionLog(ComponentsLog{P->oznaka_tabele, N->oznaka_tabele, static_cast<int32_t>(kind),
                                minSize, N->dimen}
                      .Format());
  EndReport();
  return true;
}

// Follows the same course as Components, but does not renumber the classes. Renumbering by first
// vertex could break up the consecutive numbers of a component: with period 2 for both {1, 4} and
// {2, 3}, vertices 1 and 4 would get classes 1 and 4 instead of 1 and 2.
bool PeriodicStrongComponents(int32_t minSize) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  BeginReport("Periodic Strong Components");
  PeriodicResult r = ComputePeriodicComponents(*N, minSize, ProgressLines());
  FinalProgressLine(n);
  clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
  P->p = std::move(r.classes);
  // Sets one constant, matching the single name in kPeriodicConstants. It counts classes, so one
  // component of period 3 adds 3.
  ReportedConstants[1] = r.count;
  P->vsebina =
      ObjectLabel(P->oznaka_tabele, "Periodic Strong Components of N" + IntStr(N->oznaka_tabele) +
                                        " [>=" + IntStr(minSize) + "] (" + IntStr(n) +
                                        ", comp.=" + IntStr(r.count) + ")");
  WriteSessionLog(PeriodicLog{P->oznaka_tabele, N->oznaka_tabele, minSize, n}.Format());
  EndReport();
  return true;
}

std::span<const CommandRecord> ComponentCommands() { return kRecords; }

}  // namespace omrex
