// Operations > Network + Partition > Petri > Random (PETRI): the command around
// petri_random.h.
#include <string>
#include <vector>

#include "clustering/petri_random.h"
#include "clustering/petri_random_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/commands/hierarchy.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "C c PETRI N C (m)".
struct PetriLog {
  static constexpr std::string_view kKeyword = "PETRI";
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t dimension = 0;
  // The order here is the order on the log line: the second sample is partition 5, made from
  // network 3 and partition 4 with 10 places.
  static constexpr auto kFields =
      LogFields(fields::Start('C', &PetriLog::result), fields::Int(&PetriLog::network),
                fields::Int(&PetriLog::partition), fields::Dim(&PetriLog::dimension));
  OMREX_LOG_FIELDS(PetriLog);
  static std::vector<PetriLog> Samples() { return {{2, 1, 1, 2}, {5, 3, 4, 10}}; }
  static constexpr LogObject<PetriLog> kObjects[] = {{'N', &PetriLog::network}, {'C', &PetriLog::partition}};
};

std::string MarkingText(std::span<const int32_t> marking) {
  std::string text;
  // Slot 0 is unused, so {0, 2, 0, 1} gives the counts 2 0 1, with a blank after the last one too.
  for (size_t p = 1; p < marking.size(); ++p) text += IntStr(marking[p]) + " ";
  return text;
}

constexpr const char* kNeeded = "Network and appropriate partition (marking of places) needed.";

// "H h PETRIH N C [depth] (leaves)".
struct PetriTreeLog {
  static constexpr std::string_view kKeyword = "PETRIH";
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t maxDepth = 0;
  int32_t leaves = 0;
  // The depth in brackets is the limit asked for, 0 included, while the leaves are a result: the
  // second sample is hierarchy 2 from network 3 and partition 2, limit 5, with 17 leaves.
  static constexpr auto kFields = LogFields(
      fields::Start('H', &PetriTreeLog::result), fields::Int(&PetriTreeLog::network),
      fields::Int(&PetriTreeLog::partition), fields::Open('['),
      fields::Int(&PetriTreeLog::maxDepth), fields::Close(']'), fields::Dim(&PetriTreeLog::leaves));
  OMREX_LOG_FIELDS(PetriTreeLog);
  static std::vector<PetriTreeLog> Samples() { return {{1, 1, 1, 0, 4}, {2, 3, 2, 5, 17}}; }
  static constexpr LogObject<PetriTreeLog> kObjects[] = {{'N', &PetriTreeLog::network},
                                                         {'C', &PetriTreeLog::partition}};
};

// A marking as a node name: the token counts joined by single blanks.
std::string MarkingName(std::span<const int32_t> marking) {
  std::string text;
  // The blank goes before each count from the second on, so unlike MarkingText the name has none
  // at its end.
  for (size_t p = 1; p < marking.size(); ++p) text += (p > 1 ? " " : "") + IntStr(marking[p]);
  return text;
}

// The net's places (the partition's size) and the marking; false after the warning, or
// after a message box (plainMismatch) when a line joins two places or two transitions.
bool PetriInputs(const net1*& N, const clu1*& C, bool plainMismatch) {
  N = CurrentNetwork;
  C = CurrentPartition;
  // The partition may be shorter than the network: its size is the number of places, and the
  // vertices above it are transitions. The last test makes sure that entries 1..dimen can be read,
  // slot 0 taking one more element.
  if (!N || !C || C->dimen < 1 || C->dimen > N->dimen ||
      C->p.size() < static_cast<size_t>(C->dimen) + 1) {
    return WarnAndFail(kNeeded);
  }
  // Runs after the size tests because it needs a valid number of places. With 3 places an arc 2.5
  // passes and an arc 2.3 is reported.
  if (const PetriMismatch bad = FindPetriMismatch(*N, C->dimen); bad.i) {
    const std::string text =
        "Network and partition do not match! Error at arc " + IntStr(bad.i) + "." + IntStr(bad.j);
    if (!plainMismatch) return WarnAndFail(text);
    ShowMessage(text);
    return false;
  }
  return true;
}

}  // namespace

bool PetriExecutionHierarchy(int32_t maxDepth) {
  const net1* N = nullptr;
  const clu1* C = nullptr;
  if (!PetriInputs(N, C, true)) return false;
  BeginReport("Executing Petri Net");
  const bool unattended = PlayingMacro || DrawWindowOff;
  // The tree is finished before a hierarchy is made for it. The callback says whether to stop
  // while the question is about going on, hence the negation; an unattended run stops at 100000
  // nodes without asking.
  const std::vector<PetriTreeNode> tree = PetriExecutionTree(
      *N, C->p, C->dimen, maxDepth,
      [&](int64_t) { return unattended || !AskYesNo("Still want to continue?"); });
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->k->imepov = "Start";
  H->k->ime = MarkingName(tree[0].marking);
  // node[x] is the hierarchy node of tree[x]. A parent has a lower index than its children, so its
  // pointer is already set when a child looks it up.
  std::vector<kaza> node(tree.size(), nullptr);
  node[0] = H->k;
  for (size_t x = 1; x < tree.size(); ++x) {
    const PetriTreeNode& t = tree[x];
    // The tree stores the transition as a vertex number, so it indexes the network directly; a
    // vertex without a record gives an empty description.
    const datav* d = N->vd[static_cast<size_t>(t.transition)];
    node[x] = AddHierNode(node[static_cast<size_t>(t.parent)],
                          HierNodeSpec{.name = MarkingName(t.marking), .description = d ? d->id : "",
                                       .id = static_cast<int32_t>(x), .level = static_cast<double>(t.depth),
                                       .nodeType = 0, .row = 1});
  }
  // A node counts the leaves below it; a leaf itself counts 0.
  int32_t leaves = 0;
  // Going backwards, children come before their parent, so a count is final when it is passed up.
  // If node 0 has children 1 and 4, and node 1 has 2 and 3, then 4 adds 1 to node 0, 3 and 2 bring
  // node 1 to 2, and node 1 adds that 2, so the start ends at 3. With the start alone the loop
  // does not run and leaves stays 0.
  for (size_t x = tree.size() - 1; x >= 1; --x) {
    const int32_t add = tree[x].hasChildren ? node[x]->num : 1;
    if (!tree[x].hasChildren) ++leaves;
    node[static_cast<size_t>(tree[x].parent)]->num += add;
  }
  // The size is the number of leaves, not of markings; nodes cut off by the depth limit or by a
  // stop count as leaves too.
  H->dimen = leaves;
  H->vsebina = ObjectLabel(H->oznaka_tabele,
                           "Petri Execution of N" + IntStr(N->oznaka_tabele) + " according to C" +
                               IntStr(C->oznaka_tabele) + " [" + IntStr(maxDepth) + "]",
                           leaves);
  WriteSessionLog(PetriTreeLog{H->oznaka_tabele, N->oznaka_tabele, C->oznaka_tabele, maxDepth, leaves}.Format());
  EndReport();
  return true;
}

bool PetriExecution() {
  const net1* N = nullptr;
  const clu1* C = nullptr;
  if (!PetriInputs(N, C, false)) return false;
  const int32_t m = C->dimen;
  BeginReport("Execution of Petri net!");
  Randomize();
  // The run changes this copy, so the input partition keeps its starting marking.
  std::vector<int32_t> marking = C->p;
  ReportLine(" Start with          -> " + MarkingText(marking));
  ReportLine("");
  const int32_t part = C->oznaka_tabele;
  clu1* R = NewPartition(PartitionList, CurrentPartition, m, true);
  // A played macro ends the execution at the first question; a batch run takes the answer
  // the box offers, Yes, so that a net that never stops ends after 200 firings too.
  const bool unattended = PlayingMacro || DrawWindowOff;
  // The callbacks hold references to locals of this function, which is enough because they are
  // used only during the call below. On a 200th firing the line is reported first and the question
  // comes after it.
  PetriObserver observer{
      .fired = [&](int32_t t, int64_t firings, std::span<const int32_t> now) {
        const datav* d = N->vd[static_cast<size_t>(t)];
        ReportLine(IntStrW(static_cast<int32_t>(firings), 7) + " Firing of " + (d ? d->id : "") +
                   " -> " + MarkingText(now));
      },
      .stop = [&](int64_t) { return unattended || AskYesNo("Exit execution?", true); }};
  const PetriEnd end = ExecutePetriNet(*N, marking, m, ProgramRandom(), observer);
  // This is done after an interruption too; the new partition then holds the marking reached by
  // the last firing.
  R->p = marking;
  ReportLine(end == PetriEnd::Interrupted ? " Interrupted!!!" : " No more firings possible!");
  R->vsebina = ObjectLabel(
      R->oznaka_tabele,
      "Petri Execution of N" + IntStr(N->oznaka_tabele) + " according to C" + IntStr(part), m);
  WriteSessionLog(PetriLog{R->oznaka_tabele, N->oznaka_tabele, part, m}.Format());
  EndReport();
  return true;
}

namespace {

bool AskPetri(CommandRun&) { return PetriExecution(); }

// A replayed line warns in its own words after the worker's refusal, and the run ends.
bool ReplayPetri() {
  if (PetriExecution()) return true;
  return WarnAndFail("Network and compatible partition (marking of places) needed.");
}

bool AskPetriTree(CommandRun&) {
  // Tested before the question so that a depth is not asked for in vain; whether the two objects
  // fit is left to PetriInputs.
  if (!CurrentNetwork || !CurrentPartition) return WarnAndFail(kNeeded);
  int32_t depth = 0;
  if (!InputInteger("Maximum depth", "Input maximum depth (0-no limit)", depth)) return false;
  return PetriExecutionHierarchy(depth);
}

bool ReplayPetriTree(PetriTreeLog& a) {
  // Only a played macro asks for the depth again, and the answer replaces the logged one; any
  // other replay keeps the logged depth. If the question is cancelled, nothing is executed and the
  // same warning follows as after a failed run.
  if ((PlayingMacro && !InputInteger("Maximum depth", "Input maximum depth (0-no limit)", a.maxDepth)) ||
      !PetriExecutionHierarchy(a.maxDepth))
    return WarnAndFail("Network and appropriate partition (marking of places) needed!");
  return true;
}

constexpr std::string_view kPetriItems[] = {"RandomExecution1"};
constexpr std::string_view kPetriTreeItems[] = {"Complete1"};

// The keywords come from the log structs, so the line written and the record that replays it share
// one spelling. The letters repeat those given to fields::Start above.
const CommandRecord kRecords[] = {
    {.keyword = PetriLog::kKeyword, .letter = 'C', .items = kPetriItems, .ask = AskPetri,
     .replay = ReplayLog<PetriLog, ReplayPetri>, .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<PetriLog>},
    {.keyword = PetriTreeLog::kKeyword, .letter = 'H', .items = kPetriTreeItems, .ask = AskPetriTree,
     .replay = ReplayLog<PetriTreeLog, ReplayPetriTree>, .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<PetriTreeLog>},
};

}  // namespace

// The array has static storage, so the span stays valid after the return.
std::span<const CommandRecord> PetriRandomCommands() { return kRecords; }

}  // namespace omrex
