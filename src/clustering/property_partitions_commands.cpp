// Partitions from vertex properties (NAMEC, SHAPEC, TWOMODEC, REGEXPC), the expansions of
// a partition (GREEDY, INFLUENCE) and R-Enumeration (RENUM, RENUMW): the commands around
// property_partitions.h.
#include <string>
#include <vector>

#include "clustering/network_partition_log.h"
#include "clustering/property_partitions.h"
#include "clustering/property_partitions_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr std::string_view kNameKeyword = "NAMEC";
constexpr std::string_view kShapeKeyword = "SHAPEC";
constexpr std::string_view kTwoModeKeyword = "TWOMODEC";
using NameLog = NetworkPartitionLog<kNameKeyword>;
using ShapeLog = NetworkPartitionLog<kShapeKeyword>;
using TwoModeLog = NetworkPartitionLog<kTwoModeKeyword>;

// "C c REGEXPC N pattern (n)": the pattern as typed, blanks and all; replay reads the text
// between the network number and the last " (".
struct RegExpLog {
  static constexpr std::string_view kKeyword = "REGEXPC";
  // Samples and PartitionOfRegExp fill these members by position, so result, network, pattern and
  // dimension must stay in this order.
  int32_t result = 0;
  int32_t network = 0;
  std::string pattern;
  int32_t dimension = 0;
  // Written out: the pattern runs to the last " (", blanks and all.
  std::string Format() const {
    // For network 1, the pattern ^ftp and 6 vertices the line ends in " 1 ^ftp (6)". The pattern
    // goes in without escaping, so Parse has to find its end from the right.
    return LogLineStart('C', result, kKeyword) + " " + IntStr(network) + " " + pattern + " (" +
           IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, RegExpLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    std::string rest = line.RawRest(std::string::npos);
    // One blank separates the network number from the pattern, so just one is dropped; a second
    // belongs to the pattern. "  two  blanks (x) (3)" becomes " two  blanks (x) (3)".
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    // The search runs from the end because a pattern may hold " (" itself: in "a (b|c) [0-9]+ $
    // (12)" the last hit is the one before 12, and all text ahead of it is the pattern.
    const size_t open = rest.rfind(" (");
    // Without a count the whole rest is the pattern and the dimension is 0; the line still parses.
    if (open == std::string::npos) {
      out.pattern = rest;
      out.dimension = 0;
      return true;
    }
    out.pattern = rest.substr(0, open);
    // Skips the two characters of " (" and cuts at the first closing bracket, so "12)" is read as
    // "12".
    std::string count = rest.substr(open + 2);
    if (const size_t close = count.find(')'); close != std::string::npos) count.resize(close);
    out.dimension = line.IntOf(count);
    return true;
  }
  // The second and third patterns hold " (" themselves, and the third also starts with a blank and
  // has a double one: splitting at the first " (" or at blanks would lose text in them.
  static std::vector<RegExpLog> Samples() {
    return {{2, 1, "^ftp", 6}, {3, 1, "a (b|c) [0-9]+ $", 12}, {4, 2, " two  blanks (x)", 3}};
  }
  bool operator==(const RegExpLog&) const = default;
  static constexpr LogObject<RegExpLog> kObjects[] = {{'N', &RegExpLog::network}};
};

// "C c GREEDY N C [dir,depth] (n)" and "C c INFLUENCE N C [dir] (n)".
template <bool kGreedy>
struct ExpandLog {
  static constexpr std::string_view kKeyword = kGreedy ? "GREEDY" : "INFLUENCE";
  // ExpandGreedy, ExpandInfluence and Samples initialise by position. The members share one type,
  // so swapping two of them would still compile but put the numbers in the wrong places of the log
  // line.
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t direction = 2;
  int32_t depth = 1;
  int32_t dimension = 0;
  // Decides whether the depth follows the direction inside the brackets: "[2,7]" for GREEDY, "[2]"
  // for INFLUENCE. An INFLUENCE line leaves the depth at its default of 1.
  static bool WithDepth(const ExpandLog&) { return kGreedy; }
  static constexpr auto kFields =
      LogFields(fields::Start('C', &ExpandLog::result), fields::Int(&ExpandLog::network),
                fields::Int(&ExpandLog::partition), fields::Open('[', ","),
                fields::Direction(&ExpandLog::direction),
                fields::When(&ExpandLog::WithDepth, fields::Int(&ExpandLog::depth)),
                fields::Close(']'), fields::Dim(&ExpandLog::dimension));
  OMREX_LOG_FIELDS(ExpandLog);
  static std::vector<ExpandLog> Samples() {
    // The second sample keeps depth 1 for INFLUENCE, since another value could not be recovered
    // from a line that does not hold it.
    return {{2, 1, 1, 0, 1, 6}, {5, 2, 3, 2, kGreedy ? 7 : 1, 9}};
  }
  static constexpr LogObject<ExpandLog> kObjects[] = {{'N', &ExpandLog::network},
                                                     {'C', &ExpandLog::partition}};
};

// "P p RENUM N P [steps] (n)", RENUMW when weighted.
struct REnumLog {
  static constexpr std::string_view kKeyword = "RENUM";
  static constexpr std::string_view kWeightedKeyword = "RENUMW";
  // Filled by position in REnumeration and Samples. The flag weighted is not a field of its own in
  // the line: it selects the keyword, and reading the keyword sets it again.
  int32_t result = 0;
  int32_t network = 0;
  int32_t permutation = 0;
  int32_t steps = 50;
  bool weighted = false;
  int32_t dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::StartEither('P', &REnumLog::result, &REnumLog::weighted, kWeightedKeyword, kKeyword),
      fields::Int(&REnumLog::network), fields::Int(&REnumLog::permutation), fields::Open('['),
      fields::Int(&REnumLog::steps), fields::Close(']'), fields::Dim(&REnumLog::dimension));
  OMREX_LOG_FIELDS(REnumLog);
  static std::vector<REnumLog> Samples() { return {{2, 1, 1, 50, false, 6}, {3, 2, 1, 7, true, 9}}; }
  static constexpr LogObject<REnumLog> kObjects[] = {{'N', &REnumLog::network},
                                                    {'P', &REnumLog::permutation}};
};

constexpr const char* kDirectionWords[] = {"Input ", "Output ", "All "};
// Modes 0, 1 and 2 index the table; a larger one is read as 2, which keeps the index inside it.
const char* DirectionWord(uint8_t mode) { return kDirectionWords[mode > 2 ? 2 : mode]; }

// Vertices are numbered from 1 and entry 0 is unused, so a network of 6 vertices needs at least 7
// entries in vd. A null or empty network is refused here, before a command dereferences it.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 1 && N->vd.size() >= static_cast<size_t>(N->dimen) + 1;
}
// Serves partitions and permutations alike, as both are clu1. The tests run from left to right, so
// neither pointer is followed before it is known to be set. The length of p is tested besides
// dimen because the algorithms index p up to n.
bool SameSize(const net1* N, const clu1* C) {
  return UsableNetwork(N) && C && C->dimen == N->dimen && C->p.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The new current partition of the values, labelled c + ". " + text + " (" + n + ")".
clu1* NewLabelledPartition(std::vector<int32_t> values, const std::string& text) {
  // Entry 0 is unused: 7 values make a partition of 6 vertices.
  const int32_t n = static_cast<int32_t>(values.size()) - 1;
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  C->p = std::move(values);
  C->vsebina = ObjectLabel(C->oznaka_tabele, text, n);
  return C;
}

// Common path of the three commands that need just a network: make computes the classes, Log names
// the type of the log line. An unusable network returns false without a warning and before a
// report is opened.
template <class Log>
bool FromVertices(const std::string& title, std::vector<int32_t> (*make)(const net1&),
                  const std::string& text) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  BeginReport(title);
  clu1* C = NewLabelledPartition(make(*N), text + IntStr(N->oznaka_tabele));
  // Log takes result, network and dimension by position. The line can be written only now, since
  // the result's number comes from the partition just made.
  WriteSessionLog(Log{C->oznaka_tabele, N->oznaka_tabele, N->dimen}.Format());
  EndReport();
  return true;
}

constexpr const char* kNotTwoMode = "Selected network is not a 2-Mode network.";
constexpr const char* kEqualSize = "Network and Partition of equal size needed.";
constexpr const char* kPermutationSize = "Network and Permutation of equal size needed.";
constexpr const char* kNotPermutation = "This is not a valid Permutation.";

}  // namespace

bool PartitionOfLabels() {
  return FromVertices<NameLog>("Partition according to Vertex Labels", PartitionByLabels,
                               "Name partition of N");
}
bool PartitionOfShapes() {
  return FromVertices<ShapeLog>("Partition according to Vertex Shapes", PartitionByDescriptions,
                                "Shapes partition of N");
}
bool PartitionOfTwoModes() {
  const net1* N = CurrentNetwork;
  // A missing network is let through here, so it gets no misleading message; FromVertices then
  // returns false for it.
  if (N && N->dimen2 <= 0) return WarnAndFail(kNotTwoMode);
  return FromVertices<TwoModeLog>("Partition into Two Modes", PartitionTwoModes,
                                  "2-Mode partition of N");
}

bool PartitionOfRegExp(const std::string& pattern) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  // PartitionByRegExp requires a pattern that compiles. The test stands here, not just in the
  // dialog, because replay calls this function directly, and it comes before BeginReport so that a
  // refused pattern opens no report.
  if (const std::string error = RegexCompileError(pattern); !error.empty()) {
    return WarnAndFail("Enter a valid regular expression.\n" + error);
  }
  BeginReport("Partition according to Regular Expression " + pattern);
  clu1* C = NewLabelledPartition(PartitionByRegExp(*N, pattern),
                                 "Vertex Labels Matching Regular Expression \"" + pattern +
                                     "\" in N" + IntStr(N->oznaka_tabele));
  WriteSessionLog(RegExpLog{C->oznaka_tabele, N->oznaka_tabele, pattern, N->dimen}.Format());
  EndReport();
  return true;
}

// A depth below 1 takes no step: the copy of the partition, labelled and logged with it.
bool ExpandGreedy(int32_t depth, uint8_t mode) {
  const net1* N = CurrentNetwork;
  const clu1* old = CurrentPartition;
  if (!SameSize(N, old)) return WarnAndFail(kEqualSize);
  BeginReport("Greedy");
  // Kept from before the new partition becomes current, so that label and log line name the
  // source: C3 grown from C2 on N1 is logged with 3 as result and 2 as partition.
  const int32_t oldNumber = old->oznaka_tabele;
  clu1* C = NewLabelledPartition(GreedyPartition(*N, old->p, depth, mode),
                                 std::string(DirectionWord(mode)) + "Greedy partition of N" +
                                     IntStr(N->oznaka_tabele) + " according to C" +
                                     IntStr(oldNumber) + " [" + IntStr(depth) + "]");
  WriteSessionLog(ExpandLog<true>{C->oznaka_tabele, N->oznaka_tabele, oldNumber, mode, depth,
                                  N->dimen}.Format());
  EndReport();
  return true;
}

// Works like ExpandGreedy without a depth: the 1 handed to the log record merely fills its depth
// member, which INFLUENCE lines do not show.
bool ExpandInfluence(uint8_t mode) {
  const net1* N = CurrentNetwork;
  const clu1* old = CurrentPartition;
  if (!SameSize(N, old)) return WarnAndFail(kEqualSize);
  BeginReport("Influence");
  const int32_t oldNumber = old->oznaka_tabele;
  clu1* C = NewLabelledPartition(InfluencePartition(*N, old->p, mode),
                                 std::string(DirectionWord(mode)) + " Influence partition of N" +
                                     IntStr(N->oznaka_tabele) + " according to C" + IntStr(oldNumber));
  WriteSessionLog(ExpandLog<false>{C->oznaka_tabele, N->oznaka_tabele, oldNumber, mode, 1,
                                   N->dimen}.Format());
  EndReport();
  return true;
}

bool REnumeration(int32_t steps, bool weighted) {
  const net1* N = CurrentNetwork;
  const clu1* old = CurrentPermutation;
  if (!SameSize(N, old)) return WarnAndFail(kPermutationSize);
  // Has to follow the size test, which establishes that the network and the permutation exist and
  // that p reaches index n.
  if (!IsPermutation(old->p, N->dimen)) return WarnAndFail(kNotPermutation);
  BeginReport("R-Enumeration");
  // Shared by the progress lines and the closing line, so that both have the same columns.
  auto stepLine = [](const REnumerationStep& s) {
    return "Step: " + IntStrW(s.step, 7) + "  " + RealStr(s.value, 20, 0);
  };
  ReportLine("Start value    " + RealStr(REnumerationValue(*N, old->p), 20, 0));
  // Lines of both directions count whatever LineDirection holds, which is why the log line records
  // no direction. Only steps divisible by 10 are reported on the way: a run ending at step 37
  // shows 10, 20 and 30 here, and 37 comes from r.last below.
  const REnumerationResult r = REnumerate(*N, old->p, steps, weighted, ModeAll, [&](const REnumerationStep& s) {
    if (s.step % 10 == 0) ReportLine(stepLine(s));
  });
  ReportLine(stepLine(r.last));
  const int32_t oldNumber = old->oznaka_tabele;
  // Made only after REnumerate has finished reading old->p, because this call replaces the current
  // permutation. The start permutation itself is not altered.
  clu1* P = NewPartition(PermutationList, CurrentPermutation, N->dimen, false);
  P->p = r.permutation;
  P->vsebina =
      ObjectLabel(P->oznaka_tabele,
                  std::string(weighted ? "R-Enum (weighted) of N" : "R-Enum (unweighted) of N") +
                      IntStr(N->oznaka_tabele) + " according to P" + IntStr(oldNumber) + " [" +
                      IntStr(steps) + "]",
                  N->dimen);
  WriteSessionLog(REnumLog{P->oznaka_tabele, N->oznaka_tabele, oldNumber, steps, weighted, N->dimen}.Format());
  EndReport();
  return true;
}

namespace {

constexpr const char* kRegExpItem = "RegularExpressiononVertexLabels1";
// Not a menu item but the key under which the depth is remembered; In1, Out1 and All4 therefore
// share one depth. The keys for the pattern and the steps are menu items as well.
constexpr const char* kGreedyItem = "GreedyPartition1";
constexpr const char* kREnumItem = "Negopy1";

bool AskLabels(CommandRun&) { return PartitionOfLabels(); }
bool AskShapes(CommandRun&) { return PartitionOfShapes(); }
bool AskTwoModes(CommandRun&) { return PartitionOfTwoModes(); }

bool AskRegExp(CommandRun&) {
  // Tested before the dialog, so that nobody types a pattern that could not be applied.
  if (!UsableNetwork(CurrentNetwork)) return false;
  CommandMemoryModel& memory = CommandMemory();
  std::string pattern = memory.Hint(kRegExpItem);
  const std::string prompt =
      "Input Regular Expression, e.g.:\n\n  ^ftp - for labels starting with \"ftp\"\n"
      "  a$ - for labels ending with \"a\"\n  ed - for labels containing \"ed\"";
  // Asks until the pattern compiles or the dialog returns false. The variable lives outside the
  // loop, so a rejected pattern is offered again for correction. Only an accepted one is
  // remembered, after the loop.
  while (true) {
    if (!InputQuery1Single("Vertex Labels matching Regular Expression", prompt, pattern)) return false;
    if (IsValidRegex(pattern)) break;
    ShowWarning("Enter a valid regular expression.\n" + RegexCompileError(pattern));
  }
  memory.SetHint(kRegExpItem, pattern);
  return PartitionOfRegExp(pattern);
}

// An item that matches neither name counts as ModeAll; All4 and All20 rely on that. Renaming an In
// or Out item in the tables below without changing the caller would silently turn it into All.
uint8_t ModeOfItem(std::string_view item, std::string_view in, std::string_view out) {
  return item == in ? ModeIn : item == out ? ModeOut : ModeAll;
}

bool AskGreedy(CommandRun& run) {
  const uint8_t mode = ModeOfItem(run.item, "In1", "Out1");
  // Set before the checks, so the chosen direction stays in force for later commands even when
  // this one is refused or cancelled.
  LineDirection = mode;
  if (!SameSize(CurrentNetwork, CurrentPartition)) return WarnAndFail(kEqualSize);
  int32_t depth = CommandMemory().Tag(kGreedyItem);
  // Applies to the suggested value only; the depth typed is passed on as it is.
  if (depth < 1) depth = 1;
  if (!InputInteger("Greedy", "Depth to go", depth)) return false;
  CommandMemory().SetTag(kGreedyItem, depth);
  return ExpandGreedy(depth, mode);
}

// Needs no size test of its own: there is no dialog to spare the user, and ExpandInfluence refuses
// unfit objects itself.
bool AskInfluence(CommandRun& run) {
  const uint8_t mode = ModeOfItem(run.item, "Input16", "Output17");
  LineDirection = mode;
  return ExpandInfluence(mode);
}

bool AskREnumeration(CommandRun&) {
  // The same tests as in REnumeration, made early so that unfit objects are refused before two
  // questions are asked. REnumeration repeats them for replay, which does not come through here.
  if (!SameSize(CurrentNetwork, CurrentPermutation)) return WarnAndFail(kPermutationSize);
  if (!IsPermutation(CurrentPermutation->p, CurrentNetwork->dimen)) {
    return WarnAndFail(kNotPermutation);
  }
  int32_t steps = CommandMemory().Tag(kREnumItem);
  if (!InputInteger("R-Enumeration", "Maximum number of steps", steps)) return false;
  // Stored before the second question, so the number is remembered whatever the answer there. That
  // answer only chooses between the weighted and the unweighted run; it does not cancel.
  CommandMemory().SetTag(kREnumItem, steps);
  LineDirection = 2;
  return REnumeration(steps, AskYesNo("Use weighted average?"));
}

bool ReplayLabels() { return PartitionOfLabels(); }
bool ReplayShapes() { return PartitionOfShapes(); }
bool ReplayTwoModes() { return PartitionOfTwoModes(); }
// Only the pattern is taken from the line. The work is done on CurrentNetwork, so the network
// named in the line has to be current by now; the same holds for the objects of the other replay
// functions.
bool ReplayRegExp(const RegExpLog& a) {
  return PartitionOfRegExp(a.pattern);
}
// The line's direction (In, Out or All, as the items offer) stays set for later commands;
// a played macro asks the depth of GREEDY again.
bool ReplayGreedy(ExpandLog<true>& a) {
  LineDirection = static_cast<uint8_t>(a.direction);
  if (!AskIntegerIfPlaying("Greedy", "Depth to go", a.depth)) return false;
  return ExpandGreedy(a.depth, LineDirection);
}
bool ReplayInfluence(const ExpandLog<false>& a) {
  LineDirection = static_cast<uint8_t>(a.direction);
  return ExpandInfluence(LineDirection);
}
bool ReplayREnum(const REnumLog& a) {
  // Same direction as AskREnumeration sets, so that replay leaves the same state behind as the
  // menu.
  LineDirection = 2;
  return REnumeration(a.steps, a.weighted);
}

constexpr std::string_view kLabelItems[] = {"VertexLabels1"};
constexpr std::string_view kShapeItems[] = {"VertexShapes1"};
constexpr std::string_view kTwoModeItems[] = {"N2Mode5"};
constexpr std::string_view kRegExpItems[] = {kRegExpItem};
// The In and Out names must equal those AskGreedy compares with; likewise for the influence items
// and AskInfluence.
constexpr std::string_view kGreedyItems[] = {"In1", "Out1", "All4"};
constexpr std::string_view kInfluenceItems[] = {"Input16", "Output17", "All20"};
constexpr std::string_view kREnumItems[] = {kREnumItem};
constexpr std::string_view kREnumWeightedKeyword[] = {REnumLog::kWeightedKeyword};
// Start values of the remembered numbers, read back through Tag: the first dialogs suggest depth 1
// and 50 steps.
constexpr MenuItemStart kGreedyMemory[] = {{.name = kGreedyItem, .Tag = 1}};
constexpr MenuItemStart kREnumMemory[] = {{.name = kREnumItem, .Tag = 50}};

// Each record ties a keyword and its menu items to two entries, ask for the menu and replay for a
// log line. Both end in the same public function, so a command behaves alike either way. RENUMW is
// listed under also because one log type and one replay function serve both keywords.
const CommandRecord kRecords[] = {
    {.keyword = NameLog::kKeyword, .letter = 'C', .items = kLabelItems, .ask = AskLabels,
     .replay = ReplayLog<NameLog, ReplayLabels>, .logCheck = LogArgsCheck<NameLog>},
    {.keyword = ShapeLog::kKeyword, .letter = 'C', .items = kShapeItems, .ask = AskShapes,
     .replay = ReplayLog<ShapeLog, ReplayShapes>, .logCheck = LogArgsCheck<ShapeLog>},
    {.keyword = TwoModeLog::kKeyword, .letter = 'C', .items = kTwoModeItems, .ask = AskTwoModes,
     .replay = ReplayLog<TwoModeLog, ReplayTwoModes>, .logCheck = LogArgsCheck<TwoModeLog>},
    {.keyword = RegExpLog::kKeyword, .letter = 'C', .items = kRegExpItems, .ask = AskRegExp,
     .replay = ReplayLog<RegExpLog, ReplayRegExp>, .logCheck = LogArgsCheck<RegExpLog>},
    {.keyword = ExpandLog<true>::kKeyword, .letter = 'C', .items = kGreedyItems, .ask = AskGreedy,
     .replay = ReplayLog<ExpandLog<true>, ReplayGreedy>, .memory = kGreedyMemory,
     .logCheck = LogArgsCheck<ExpandLog<true>>},
    {.keyword = ExpandLog<false>::kKeyword, .letter = 'C', .items = kInfluenceItems,
     .ask = AskInfluence, .replay = ReplayLog<ExpandLog<false>, ReplayInfluence>,
     .logCheck = LogArgsCheck<ExpandLog<false>>},
    {.keyword = REnumLog::kKeyword, .letter = 'P', .also = kREnumWeightedKeyword, .items = kREnumItems, .ask = AskREnumeration,
     .replay = ReplayLog<REnumLog, ReplayREnum>, .memory = kREnumMemory,
     .logCheck = LogArgsCheck<REnumLog>},
};

}  // namespace

// The span refers to a static table, so it stays valid while the program runs and the caller owns
// nothing.
std::span<const CommandRecord> PropertyPartitionCommands() { return kRecords; }

}  // namespace omrex
