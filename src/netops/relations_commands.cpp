// Network > Multiple Relations Network and Operations > Network + Partition > Expand
// Partition > Make Multiple Relations Network.
#include <cmath>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/files/network_reader.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"
#include "netops/relations.h"
#include "netops/relations_commands.h"

namespace omrex {
namespace {

// Runs the relation commands from two entry points that meet in one worker. An Ask function
// gathers the answers in dialogs, a Run function takes them from a parsed log line, and both call
// the public function that changes CurrentNetwork and writes the log line. The log structs
// describe such a line once, so that writing and replaying share one field order. kRecords ties
// keyword, menu item, Ask and Run together, so a new command needs an entry there as well as its
// worker. The workers check their input before they open a NetworkCommand, which leaves a refused
// network as it was.
constexpr std::string_view kExtractKeyword = "MULTEXTR";
constexpr std::string_view kSelectKeyword = "MULTSELR";
constexpr std::string_view kCanonicalKeyword = "CANONREL";
constexpr std::string_view kToRelationKeyword = "LINVALTORELNUM";
constexpr std::string_view kToValueKeyword = "RELNUMTOLINVAL";
constexpr std::string_view kThreeModeKeyword = "MRNTO3MODE";

constexpr const char* kListExample = "Example: 1-3,6,10-15";
constexpr const char* kExtractCaption = "Select Relation Number(s) to extract";
constexpr const char* kKeepCaption = "Select Relation Number(s) to keep";

// Lists travel in two forms: dialogs and CommandMemory hold "1-3,6", while log lines, labels and
// the workers take "[1-3,6]". This is the step from the first form to the second.
std::string Bracketed(const std::string& list) { return "[" + list + "]"; }

// In interactive replay a list holding "?" is asked again (without its brackets).
bool AskRelationListIfPlaying(const char* caption, std::string& list) {
  // Outside interactive replay the list goes on unchanged, even when it holds "?".
  if (!PlayingMacro || list.find('?') == std::string::npos) return true;
  // Takes off the first and last character, so "[?]" offers "?" in the dialog and the answer 1-3
  // is stored as "[1-3]". A string shorter than two characters cannot hold both brackets and
  // starts the dialog empty; without the test the length size() - 2 would wrap around.
  std::string inner = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
  if (!AskClusterList(caption, kListExample, inner)) return EndLine();
  list = Bracketed(inner);
  return true;
}

// ---------------------------------------------------------------- extract and select

// "N r KEY s [list] (n)".
struct RelationListLog {
  // Extract and select share this struct, so the keyword is a field read from the line rather than
  // a constant.
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  std::string list;
  int32_t dimension = 0;

  // The order here is the order on the line. The first sample stands for result 4, source 1, the
  // list [1-3,6,10-*] and dimension 9.
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &RelationListLog::result, &RelationListLog::keyword),
                fields::Int(&RelationListLog::source), fields::List(&RelationListLog::list),
                fields::Dim(&RelationListLog::dimension));
  OMREX_LOG_FIELDS(RelationListLog);
  static std::vector<RelationListLog> Samples();
  // Pairs the object letter with the field that holds that object's number on the line.
  static constexpr LogObject<RelationListLog> kObjects[] = {{'N', &RelationListLog::source}};
};

// Samples are aggregates filled in member order: keyword, result, source, list, dimension.
// Reordering the members would silently swap the three integers here and in the workers that build
// a RelationListLog.
std::vector<RelationListLog> RelationListLog::Samples() {
  return {{"MULTEXTR", 4, 1, "[1-3,6,10-*]", 9},
          {"MULTSELR", 4, 4, "[?]", 9},
          {"MULTSELR", 2, 1, "[1,2000000000]", 12},
          {"MULTEXTR", 1, 1, "[]", 3}};
}

constexpr const char* kExtractItem = "SelectNetwork1";
constexpr const char* kSelectItem = "RemoveallRelationsexcept1";

// Offers the list last used for this menu item and remembers the new one once the dialog is
// confirmed; a cancelled dialog leaves the old hint in place. The list stays without brackets
// here, and the caller adds them.
bool AskRelationList(std::string_view item, const char* caption, std::string& list) {
  list = CommandMemory().Hint(item);
  if (!AskClusterList(caption, kListExample, list)) return false;
  CommandMemory().SetHint(item, list);
  return true;
}

// There is no question about a new network, because extraction makes a new network for each
// relation it finds.
bool AskExtract(CommandRun&) {
  std::string list;
  if (!AskRelationList(kExtractItem, kExtractCaption, list)) return false;
  return ExtractRelations(CurrentNetwork, Bracketed(list));
}

// Takes the log struct by non-const reference, since an answer given for "?" is written back into
// a.list before the worker sees it.
bool RunExtract(RelationListLog& a) {
  if (!AskRelationListIfPlaying(kExtractCaption, a.list)) return false;
  return ExtractRelations(CurrentNetwork, a.list);
}

// The list is asked first, so cancelling it ends the command before the question about a new
// network appears.
bool AskSelect(CommandRun& run) {
  std::string list;
  if (!AskRelationList(kSelectItem, kKeepCaption, list)) return false;
  return SelectRelations(CurrentNetwork, Bracketed(list), run.AskNewNetwork());
}

bool RunSelect(RelationListLog& a) {
  // The line does not store the copy choice; it follows from the numbers. Result 2 from source 1
  // means a copy was made, result 4 from source 4 means the network was changed in place.
  const bool copy = a.result != a.source;
  if (!AskRelationListIfPlaying(kKeepCaption, a.list)) return false;
  return SelectRelations(CurrentNetwork, a.list, copy);
}

// ---------------------------------------------------------------- canonical numbering

// "N r CANONREL s i (n)": i is 0 when relation 0 counts as a relation; the command logs 1
// when not, and replay reads any other number as not.
struct CanonicalLog {
  int32_t result = 0;
  int32_t source = 0;
  // Inverted against includeZero: 0 on the line means that relation 0 is numbered like the others,
  // 1 that it keeps its number.
  int32_t zero = 1;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &CanonicalLog::result, kCanonicalKeyword),
                fields::Int(&CanonicalLog::source), fields::Int(&CanonicalLog::zero),
                fields::Dim(&CanonicalLog::dimension));
  OMREX_LOG_FIELDS(CanonicalLog);
  static std::vector<CanonicalLog> Samples();
  static constexpr LogObject<CanonicalLog> kObjects[] = {{'N', &CanonicalLog::source}};
};

std::vector<CanonicalLog> CanonicalLog::Samples() { return {{2, 1, 0, 6}, {3, 3, 1, 7}}; }

// The two questions are put in separate statements because both open dialogs; as arguments of one
// call their order would be left to the compiler.
bool AskCanonical(CommandRun& run) {
  const bool copy = run.AskNewNetwork();
  const bool includeZero = AskYesNo("0 legal relation number?");
  return CanonicalRelationNumbering(CurrentNetwork, copy, includeZero);
}

bool RunCanonical(const CanonicalLog& a) {
  const bool copy = a.result != a.source;
  // Comparing with 0 undoes the inversion of the log field and makes 1, 2 or -1 all mean that
  // relation 0 stays apart.
  return CanonicalRelationNumbering(CurrentNetwork, copy, a.zero == 0);
}

// ---------------------------------------------------------------- values and relations

using CopyWorker = bool (*)(kaz&, bool);

// The worker is a template argument, so each instance is a plain function that a record can point
// to without carrying any state. It fits workers whose one question is whether to make a new
// network.
template <CopyWorker worker>
bool AskCopyWorker(CommandRun& run) {
  return worker(CurrentNetwork, run.AskNewNetwork());
}

// Replay counterpart of AskCopyWorker; copy is again read from whether the result number differs
// from the source number.
template <CopyWorker worker>
bool RunCopyWorker(const FromNetworkLog& a) {
  const bool copy = a.result != a.network;
  return worker(CurrentNetwork, copy);
}

// ---------------------------------------------------------------- change number and label

constexpr const char* kChangeItem = "ChangeRelationNumberLabel1";

// "N r CHRELNUMLAB s [list] a "label"" with the label's character references; no
// dimension.
struct ChangeRelationLog {
  // The keyword is a member of the struct here, and the record in kRecords uses the same constant,
  // so both change together.
  static constexpr std::string_view kKeyword = "CHRELNUMLAB";
  int32_t result = 0;
  int32_t source = 0;
  std::string list;
  int32_t number = 0;
  // Kept in its written form while in the struct; ChangeRelationNumberLabel decodes it, so
  // RunChange passes it on untouched.
  std::string label;  // as written: character references, no double quote

  static constexpr auto kFields =
      LogFields(fields::Start('N', &ChangeRelationLog::result),
                fields::Int(&ChangeRelationLog::source), fields::List(&ChangeRelationLog::list),
                fields::Int(&ChangeRelationLog::number), fields::Quoted(&ChangeRelationLog::label));
  OMREX_LOG_FIELDS(ChangeRelationLog);
  static std::vector<ChangeRelationLog> Samples();
  static constexpr LogObject<ChangeRelationLog> kObjects[] = {{'N', &ChangeRelationLog::source}};
};

std::vector<ChangeRelationLog> ChangeRelationLog::Samples() {
  return {{2, 1, "[1,2]", 5, "x"},
          {3, 3, "[1-3,6]", 2147483646, "two words &#38; more &#34;q&#34; &#269;"},
          {4, 1, "[7]", 1, ""}};
}

// The label as the log line writes it: character references, and a double quote as one.
std::string LoggedRelationLabel(const std::string& label) {
  std::string out;
  // Quotes are replaced after EntityEscape has run, so that its pass cannot touch the & of the
  // inserted reference. A raw quote would end the quoted field early: the label a"b is written as
  // a&#34;b.
  for (char ch : EntityEscape(label)) {
    if (ch == '"')
      out += "&#34;";
    else
      out += ch;
  }
  return out;
}

std::string NewNumberWarning() {
  return "Input New Relation Number [1.." + IntStr(MaxRelationNumber) + "].";
}

bool AskChange(CommandRun& run) {
  // The order must match the field names given to AskCheckedFields and the indexes used in the
  // check: old numbers, new number, new label. The list and the number come from the last use,
  // while the label starts empty.
  std::vector<std::string> values = {CommandMemory().Hint(kChangeItem),
                                     IntStr(CommandMemory().Tag(kChangeItem)), ""};
  int32_t number = 0;
  // The check returns the warning to show, or an empty string to accept the fields. It works on
  // the fields themselves, so the list with its spaces turned into commas is what gets remembered
  // and used, and it leaves the parsed new number in number.
  const bool ok = AskCheckedFields(
      "Edit Relations", {"Old Relation Number(s)", "New Relation Number", "New Relation Label"},
      values, [&](std::vector<std::string>& v) -> std::string {
        SpacesToCommas(v[0]);
        if (v[0].empty()) return std::string("Input Old Relation Number(s).\n") + kListExample;
        if (!IntegerBetween(v[1], 1, MaxRelationNumber, number)) return NewNumberWarning();
        if (v[2].empty()) return "Input New Relation Label.";
        return {};
      });
  if (!ok) return false;
  // Stored after the dialog has succeeded, so a cancelled dialog does not disturb the remembered
  // values. The list is kept without brackets, as the dialog shows it.
  CommandMemory().SetHint(kChangeItem, values[0]);
  CommandMemory().SetTag(kChangeItem, number);
  return ChangeRelationNumberLabel(CurrentNetwork, number, Bracketed(values[0]), values[2],
                                   run.AskNewNetwork());
}

bool RunChange(const ChangeRelationLog& a, MacroLine& line) {
  // The range is tested here as well as in the worker, because here the refusal can be tied to the
  // macro line that holds the number.
  if (a.number < 1 || a.number > MaxRelationNumber) return RefuseLineValue(line, NewNumberWarning());
  const bool copy = a.result != a.source;
  return ChangeRelationNumberLabel(CurrentNetwork, a.number, a.list, a.label, copy);
}

// ---------------------------------------------------------------- relations from a partition

struct PartitionRelation {
  BetweenClusters between;
  std::string_view keyword;
  const char* ending;  // of the label, before " (n)"
};

// Rows stand in the order of the BetweenClusters values, because PartitionRelationOf uses the
// value as an index. A new value needs its row at the same place, or a command would log another
// one's keyword.
constexpr PartitionRelation kPartitionRelations[] = {
    {BetweenClusters::Zero, "PARTTOMRN", ""},
    {BetweenClusters::Initial, "PARTTOMRNIN", " [Initial]"},
    {BetweenClusters::Terminal, "PARTTOMRNTE", " [Terminal]"},
};

constexpr const PartitionRelation& PartitionRelationOf(BetweenClusters b) {
  return kPartitionRelations[static_cast<size_t>(b)];
}

// "N r KEY s C (n)".
struct PartitionRelationLog {
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t partition = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &PartitionRelationLog::result, &PartitionRelationLog::keyword),
      fields::Int(&PartitionRelationLog::source), fields::Int(&PartitionRelationLog::partition),
      fields::Dim(&PartitionRelationLog::dimension));
  OMREX_LOG_FIELDS(PartitionRelationLog);
  static std::vector<PartitionRelationLog> Samples();
  // Two objects take part: the network and the partition, each with its own letter and number
  // field.
  static constexpr LogObject<PartitionRelationLog> kObjects[] = {
      {'N', &PartitionRelationLog::source}, {'C', &PartitionRelationLog::partition}};
};

std::vector<PartitionRelationLog> PartitionRelationLog::Samples() {
  return {{"PARTTOMRN", 5, 3, 1, 12}, {"PARTTOMRNIN", 3, 3, 2, 12}, {"PARTTOMRNTE", 9, 1, 4, 6}};
}

// The choice for lines between clusters is fixed by the menu item, so it is a template argument
// and the user is asked about the copy alone.
template <BetweenClusters between>
bool AskPartitionRelation(CommandRun& run) {
  return PartitionToMultiRelationNetwork(CurrentNetwork, CurrentPartition, between,
                                         run.AskNewNetwork());
}

template <BetweenClusters between>
bool RunPartitionRelation(const PartitionRelationLog& a) {
  const bool copy = a.result != a.source;
  return PartitionToMultiRelationNetwork(CurrentNetwork, CurrentPartition, between, copy);
}

// ---------------------------------------------------------------- 3-mode network

bool AskThreeMode(CommandRun&) { return MultiRelationTo3ModeNetwork(CurrentNetwork); }

bool RunThreeMode() {
  return MultiRelationTo3ModeNetwork(CurrentNetwork);
}

// ---------------------------------------------------------------- records

constexpr std::string_view kExtractItems[] = {kExtractItem};
constexpr std::string_view kSelectItems[] = {kSelectItem};
constexpr std::string_view kCanonicalItems[] = {"CanonicalNumbering1"};
constexpr std::string_view kToRelationItems[] = {"LineValuesRelationNumber1"};
constexpr std::string_view kToValueItems[] = {"RelationNumbersLineValues1"};
constexpr std::string_view kChangeItems[] = {kChangeItem};
constexpr std::string_view kZeroItems[] = {"DifferentClustersRelation01"};
constexpr std::string_view kInitialItems[] = {"DifferentClustersRelationInitial1"};
constexpr std::string_view kTerminalItems[] = {"DifferentClustersRelationTerminal1"};
constexpr std::string_view kThreeModeItems[] = {"Generate3ModeNetwork1"};

// These name the same items as the Hint, SetHint and Tag calls above. Using the shared constants
// keeps the remembered entry and the menu item from drifting apart.
constexpr MenuItemStart kExtractMemory[] = {{kExtractItem}};
constexpr MenuItemStart kSelectMemory[] = {{kSelectItem}};
constexpr MenuItemStart kChangeMemory[] = {{kChangeItem}};

// Builds the records that differ in nothing but the between-clusters choice; the keyword comes
// from the table, so the record and the log line written by the worker agree. The items array must
// outlive the record, since the span does not own it.
template <BetweenClusters between>
constexpr CommandRecord PartitionRelationRecord(std::span<const std::string_view> items) {
  return {.keyword = PartitionRelationOf(between).keyword,
          .letter = 'N',
          .items = items,
          .ask = AskPartitionRelation<between>,
          .replay = ReplayLog<PartitionRelationLog, RunPartitionRelation<between>>,
          .logCheck = LogArgsCheck<PartitionRelationLog>};
}

// One entry per keyword. Ask and replay of an entry must lead to the same worker, and the struct
// given to ReplayLog and LogArgsCheck must describe the line that worker writes.
const CommandRecord kRecords[] = {
    {.keyword = kExtractKeyword,
     .letter = 'N',
     .items = kExtractItems,
     .ask = AskExtract,
     .replay = ReplayLog<RelationListLog, RunExtract>,
     .memory = kExtractMemory,
     .logCheck = LogArgsCheck<RelationListLog>},
    {.keyword = kSelectKeyword,
     .letter = 'N',
     .items = kSelectItems,
     .ask = AskSelect,
     .replay = ReplayLog<RelationListLog, RunSelect>,
     .memory = kSelectMemory,
     .logCheck = LogArgsCheck<RelationListLog>},
    {.keyword = kCanonicalKeyword,
     .letter = 'N',
     .items = kCanonicalItems,
     .ask = AskCanonical,
     .replay = ReplayLog<CanonicalLog, RunCanonical>,
     .logCheck = LogArgsCheck<CanonicalLog>},
    {.keyword = kToRelationKeyword,
     .letter = 'N',
     .items = kToRelationItems,
     .ask = AskCopyWorker<LineValuesToRelationNumbers>,
     .replay =
         ReplayLog<FromNetworkLog, RunCopyWorker<LineValuesToRelationNumbers>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kToValueKeyword,
     .letter = 'N',
     .items = kToValueItems,
     .ask = AskCopyWorker<RelationNumbersToLineValues>,
     .replay =
         ReplayLog<FromNetworkLog, RunCopyWorker<RelationNumbersToLineValues>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = ChangeRelationLog::kKeyword,
     .letter = 'N',
     .items = kChangeItems,
     .ask = AskChange,
     .replay = ReplayLog<ChangeRelationLog, RunChange>,
     .memory = kChangeMemory,
     .logCheck = LogArgsCheck<ChangeRelationLog>},
    PartitionRelationRecord<BetweenClusters::Zero>(kZeroItems),
    PartitionRelationRecord<BetweenClusters::Initial>(kInitialItems),
    PartitionRelationRecord<BetweenClusters::Terminal>(kTerminalItems),
    {.keyword = kThreeModeKeyword,
     .letter = 'N',
     .items = kThreeModeItems,
     .ask = AskThreeMode,
     .replay = ReplayLog<FromNetworkLog, RunThreeMode, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
};

// Marks the lines in place: relation := f(line).
template <class F>
void SetRelations(kaz N, F&& f) {
  // f sees the line with its old relation number, and the result replaces it at once. The callers
  // may therefore base the new number on the old one, and each line is converted just once.
  ForEachLine(N, [&](linesp p) { p->nnum = f(p); });
  NetworkChanged(N);
}

// A relation label without its double quotes.
std::string Unquoted(const std::string& quoted) {
  // Both ends must be quotes. The size test comes first because a single quote character is its
  // own front and back, and would give a negative length.
  if (quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"')
    return quoted.substr(1, quoted.size() - 2);
  return quoted;
}

}  // namespace

bool ExtractRelations(kaz& N, const std::string& list) {
  if (!N) return false;
  // Success without any effect: no network is made and no log line is written.
  if (!N->l) return true;
  NetworkCommand c(N, "Extracting relation(s) " + list, false);
  // N moves on to each network as it is made, so the original has to be held separately for its
  // labels and its number.
  const kaz source = N;
  const IntervalList relations(list);
  // The groups point at lines of the source, which stays unchanged while the loop fills the new
  // networks. Listed relations that no line uses have no group and so produce no network.
  const RelationGroups groups = GroupLinesByRelation(*source, relations);
  for (size_t k = 0; k < groups.relations.size(); ++k) {
    const int32_t r = groups.relations[k];
    // Each network is made from the one made before it, whose relation labels it copies.
    ExtendNetwork(N, 0, false);
    for (int64_t i = groups.start[k]; i < groups.start[k + 1]; ++i) {
      const lines* l = groups.members[static_cast<size_t>(i)];
      int32_t tail = 0, head = 0;
      ArcEnds(l, tail, head);
      // The line is rebuilt from its ends with its mark, value, edge flag and label record, so it
      // differs from the original in nothing set here.
      AddLine(N, LineSpec{.from = tail,
                          .to = head,
                          .mark = l->k,
                          .relation = r,
                          .value = l->val,
                          .edge = l->edge,
                          .labelRecord = l->opis});
    }
    const std::string quoted = RelationLabel(r, source->mulnet);
    std::string part;
    if (!quoted.empty()) {
      const std::string label = Unquoted(quoted);
      N->mulnet = {{r, label}};
      // The network label shows at most 15 code points, while the full text is kept in mulnet.
      // Cutting by code points rather than bytes keeps a multi-byte character whole.
      if (!label.empty()) part = " [" + CodePointPrefix(label, 15) + "]";
    }
    N->vsebina = NetworkLabel(N->oznaka_tabele, "Relation :" + IntStr(r) + part + " from N",
                              source->oznaka_tabele, "", N->dimen);
  }
  // One line covers the whole extraction and names the last network made. If no listed relation is
  // used, N is still the source and both numbers are equal.
  WriteSessionLog(RelationListLog{std::string(kExtractKeyword), N->oznaka_tabele,
                                  source->oznaka_tabele, list, source->dimen}
                      .Format());
  return c.End();
}

bool SelectRelations(kaz& N, const std::string& list, bool copy) {
  if (!N) return false;
  NetworkCommand c(N, "Selecting relation(s) " + list, copy);
  const IntervalList relations(list);
  // The list is searched again just when the relation number changes from one line to the next.
  // known marks that last holds a real number; without it a first line of relation 0 would match
  // the initial 0 and take inList as false without a search.
  bool known = false, inList = false;
  int32_t last = 0;
  ForEachLine(N, [&](linesp p) {
    if (!known || p->nnum != last) {
      known = true;
      last = p->nnum;
      inList = RelationListed(relations, last);
    }
    // The previous marks of the lines are overwritten: 1 for a listed relation, 0 for the others.
    // PurgeMarkedLines works from these marks.
    p->k = inList ? 1 : 0;
  });
  PurgeMarkedLines(N, 1);
  N->vsebina = NetworkLabel(N->oznaka_tabele, "Relation(s) " + list + " from N", c.Source(), "",
                            N->dimen);
  WriteSessionLog(
      RelationListLog{std::string(kSelectKeyword), N->oznaka_tabele, c.Source(), list, N->dimen}
          .Format());
  return c.End();
}

bool CanonicalRelationNumbering(kaz& N, bool copy, bool includeZero) {
  if (!N) return false;
  // Collected before any line is renumbered. The lambda below looks old numbers up in this list,
  // so it has to stay the list of old numbers throughout.
  const std::vector<int32_t> used = UsedRelations(*N);
  if (!used.empty() && used.front() < 0) {
    return WarnAndFail("Relation numbers of lines must not be negative!");
  }
  NetworkCommand c(N, "Canonical numbering of relations", copy);
  if (N->l) {
    // With relations 0, 3 and 7 in use, includeZero gives 1, 2 and 3; without it 0 stays 0, 3
    // becomes 1 and 7 becomes 2.
    SetRelations(N, [&](const lines* l) { return CanonicalRelation(used, l->nnum, includeZero); });
    const int32_t largest = used.back();
    // Labels go into a new map because old and new numbers overlap: with 1, 2 and 5 in use, 5
    // becomes 3, which may itself be an old key.
    RelationLabelMap labels;
    for (const auto& [k, label] : N->mulnet) {
      // Relation 0 keeps its label here without a look at whether a line uses it.
      if (k == 0 && !includeZero) {
        labels.emplace(0, label);
        continue;
      }
      // CanonicalRelation requires a number that is in use, so labels of other relations are left
      // out before it is called.
      if (k < 0 || k > largest || !std::binary_search(used.begin(), used.end(), k)) continue;
      labels.emplace(CanonicalRelation(used, k, includeZero), label);
    }
    N->mulnet = std::move(labels);
  }
  c.Label("Canonical Relations Numbering of N");
  WriteSessionLog(CanonicalLog{c.Result(), c.Source(), includeZero ? 0 : 1, N->dimen}.Format());
  return c.End();
}

bool LineValuesToRelationNumbers(kaz& N, bool copy) {
  if (!N) return false;
  bool fits = true;
  ForEachLine(N, [&](const lines* l) {
    // Written as a negated <= so that NaN, which fails every comparison, is refused along with
    // values that are too large. The cast to int32_t below relies on this test.
    if (!(std::fabs(std::trunc(l->val)) <= MaxRelationNumber)) fits = false;
  });
  if (!fits) {
    return WarnAndFail("Line values must be smaller than " + IntStr(MaxRelationNumber + 1) +
                       " in absolute value!");
  }
  NetworkCommand c(N, "Storing line values as relation numbers", copy);
  // The old labels belong to the old relation numbers and would name unrelated lines afterwards.
  N->mulnet.clear();
  // The fraction is cut, not rounded, and the sign dropped: -3.7 becomes relation 3, 0.9 becomes
  // relation 0, and -3 and 3 share one relation.
  SetRelations(N, [](const lines* l) { return static_cast<int32_t>(std::fabs(std::trunc(l->val))); });
  return c.Finish("Relation Numbers obtained from Line Values of N", kToRelationKeyword);
}

bool RelationNumbersToLineValues(kaz& N, bool copy) {
  if (!N) return false;
  NetworkCommand c(N, "Storing relation numbers as line values", copy);
  // The relation numbers and their labels stay as they are; the old line values are overwritten.
  ForEachLine(N, [](linesp p) { p->val = p->nnum; });
  NetworkChanged(N);
  return c.Finish("Line Values obtained from Relation Numbers of N", kToValueKeyword);
}

bool ChangeRelationNumberLabel(kaz& N, int32_t a, const std::string& list,
                               const std::string& label, bool copy) {
  if (!N) return false;
  if (a < 1 || a > MaxRelationNumber) return WarnAndFail(NewNumberWarning());
  NetworkCommand c(N, "Changing relation numbers and labels", copy);
  const IntervalList relations(list);
  int64_t changed = 0;
  // A listed line counts as changed even if it already has number a, so listing a itself is enough
  // to give that relation a new label.
  SetRelations(N, [&](const lines* l) {
    if (!RelationListed(relations, l->nnum)) return l->nnum;
    ++changed;
    return a;
  });
  // Decoded once and used for the map and the network label; LoggedRelationLabel encodes it again
  // for the log line, so a replay arrives at the same text.
  const std::string decoded = EntityUnescape(label);
  // Without a changed line no label is stored, which avoids naming a relation that got no lines.
  // An existing label of a is replaced.
  if (changed > 0) N->mulnet.insert_or_assign(a, decoded);
  N->vsebina = NetworkLabel(N->oznaka_tabele,
                            "Relation numbers " + list + " changed to " + IntStr(a) + " [" +
                                decoded + "] in N",
                            c.Source(), "", N->dimen);
  WriteSessionLog(ChangeRelationLog{N->oznaka_tabele, c.Source(), list, a,
                                    LoggedRelationLabel(decoded)}
                      .Format());
  return c.End();
}

bool PartitionToMultiRelationNetwork(kaz& N, const clu1* C, BetweenClusters between, bool copy) {
  // Vertices are numbered from 1, so p needs dimen + 1 entries; a size equal to dimen would make
  // the last vertex read past the end.
  if (!N || !C || C->dimen != N->dimen || static_cast<int64_t>(C->p.size()) <= N->dimen) {
    return WarnAndFail("Network and Partition of equal size needed.");
  }
  const PartitionRelation& kind = PartitionRelationOf(between);
  NetworkCommand c(N, "Transforming network to a multiple relation network according to partition",
                   copy);
  N->mulnet.clear();
  SetRelations(N, [&](const lines* l) {
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    const int32_t ct = C->p[static_cast<size_t>(tail)], ch = C->p[static_cast<size_t>(head)];
    // This comes before the choice between clusters and holds for all three kinds. Under Zero, a
    // line inside cluster 0 and a line between clusters both get relation 0.
    if (ct == ch) return ct;
    switch (between) {
      case BetweenClusters::Initial: return ct;
      case BetweenClusters::Terminal: return ch;
      default: return 0;
    }
  });
  c.Label("Multiple relations network obtained from N",
          " using C" + IntStr(C->oznaka_tabele) + kind.ending);
  c.Log(kind.keyword, " " + IntStr(C->oznaka_tabele));
  return c.End();
}

bool MultiRelationTo3ModeNetwork(kaz& N) {
  if (!N || !N->l) return false;
  const std::vector<int32_t> used = UsedRelations(*N);
  // UsedRelations is ascending and not empty here, as N has lines, so the first entry is the
  // smallest. Numbers below 1 would give base + r a vertex of the second mode.
  if (used.front() < 1) return WarnAndFail("Relation numbers of lines must be positive!");
  const kaz source = N;
  const int32_t n = source->dimen;
  const bool twoMode = source->dimen2 > 0;
  // The largest number, not the count of relations: with relations 2 and 5 in use there are five
  // relation vertices, three of them without lines.
  const int64_t R = used.back();
  // Computed in 64 bits, as 2n + R can exceed int32_t. A one-mode network with n = 10 and R = 3
  // needs 23 vertices, a two-mode one 13. The limit tested next makes the later casts and 2 * n
  // fit.
  const int64_t size = (twoMode ? n : 2 * static_cast<int64_t>(n)) + R;
  if (size > MissingValue - 2) {
    return WarnAndFail("Largest relation number " + IntStr(static_cast<int32_t>(R)) +
                       " too large for a 3-Mode Network! Use Canonical Numbering first.");
  }
  // Each source line becomes three, so the room for them is checked before anything is created.
  const int64_t lineCount = 3 * CountLines(source);
  if (lineCount > LinePool::kMaxSlots || !LinesFitInMemory(static_cast<long double>(lineCount))) {
    return WarnAndFail("Not enough memory for " + Int64Str(lineCount) + " lines!");
  }
  NetworkCommand c(N, "Transforming multirelational network to 3-Mode network", false);
  const int32_t base = twoMode ? n : 2 * n;  // relation r is vertex base + r
  ExtendNetwork(N, static_cast<int32_t>(size) - n, false);
  if (!twoMode) {
    // A one-mode network serves as both first and second mode, so vertex v is repeated as n + v
    // with its own copy of the vertex data.
    for (int32_t v = 1; v <= n; ++v) {
      const datav* old = source->vd[static_cast<size_t>(v)];
      if (!old) continue;
      datav* d = NewVertexData();
      *d = *old;
      // The assignment also copied the reference count of the old record, which does not apply to
      // the new one.
      d->refs = 0;
      SetVertexData(N, n + v, d);
    }
  }
  for (int64_t r = 1; r <= R; ++r)
    N->vd[static_cast<size_t>(base + r)]->id =
        Unquoted(RelationLabel(static_cast<int32_t>(r), source->mulnet));
  // The result has three modes, which the partition records, so the two-mode split is taken off N;
  // the code below reads it from source.
  N->dimen2 = 0;
  N->mulnet.clear();

  kazclu C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(size), true);
  for (int64_t v = 1; v <= size; ++v) {
    int32_t mode = 3;
    // For a two-mode source with n = 10 and dimen2 = 4, vertices 1..4 get mode 1, 5..10 mode 2 and
    // the rest mode 3. For a one-mode source of 10 the limits are 10 and 20.
    if (v <= (twoMode ? source->dimen2 : n)) mode = 1;
    else if (v <= (twoMode ? n : 2 * n)) mode = 2;
    C->p[static_cast<size_t>(v)] = mode;
  }

  ForEachLine(source, [&](const lines* l) {
    int32_t u = 0, w = 0;
    ArcEnds(l, u, w);
    const int32_t rv = base + l->nnum;
    const int32_t second = twoMode ? w : n + w;
    // The three lines share the mark, value, edge flag and label record of the source line. They
    // all get relation 1, as the old relation is now expressed by the vertex rv.
    auto add = [&](int32_t from, int32_t to) {
      AddLine(N, LineSpec{.from = from,
                          .to = to,
                          .mark = l->k,
                          .relation = 1,
                          .value = l->val,
                          .edge = l->edge,
                          .labelRecord = l->opis});
    };
    add(u, second);
    add(u, rv);
    add(second, rv);
  });

  c.Label("3-Mode Network obtained from Multiple relations network N");
  C->vsebina = ObjectLabel(C->oznaka_tabele, "3-Mode Partition of N" + IntStr(N->oznaka_tabele),
                           static_cast<int32_t>(size));
  c.Log(kThreeModeKeyword);
  return c.End();
}

// The span refers to a static array and stays valid for the whole run of the program.
std::span<const CommandRecord> RelationCommands() { return kRecords; }

}  // namespace omrex
