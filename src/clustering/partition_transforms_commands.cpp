// Operations > Network + Partition > Identify, Transform > Remove Lines and Direction, and
// Partition > Make Network > 2-Mode Network: the commands around partition_transforms.h
// (IDENT, REMLINCLU, REMBETWCLU, REMBTW2CLUE / REMBTW2CLUA, ETOAINC / ETOADEC,
// PART2MODENET / PART2MODE).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "clustering/partition_transforms.h"
#include "clustering/partition_transforms_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/object_label.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

const char* Flag(bool b) { return b ? "1" : "0"; }

// "N k IDENT N C (k)".
struct IdentLog {
  // The keyword is shared by the line's format and the command record, so a rename here changes
  // both what is written and what is replayed.
  static constexpr std::string_view kKeyword = "IDENT";
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('N', &IdentLog::result), fields::Int(&IdentLog::network),
                fields::Int(&IdentLog::partition), fields::Dim(&IdentLog::dimension));
  OMREX_LOG_FIELDS(IdentLog);
  static std::vector<IdentLog> Samples() { return {{2, 1, 1, 3}, {7, 4, 2, 10}}; }
  static constexpr LogObject<IdentLog> kObjects[] = {{'N', &IdentLog::network},
                                                    {'C', &IdentLog::partition}};
};

// The lines of the removals and orientations: "N r KEY N C <args> (n)"; r differs from N
// when the result is a copy.
struct RemovalLog {
  // The keywords are matched whole or by prefix: REMBTW2CLU covers the edge and the arc form, ETOA
  // both directions. A new keyword that begins with either prefix would be parsed by that grammar.
  static constexpr std::string_view kInsideKeyword = "REMLINCLU";
  static constexpr std::string_view kBetweenKeyword = "REMBETWCLU";
  static constexpr std::string_view kBetweenTwoEdgesKeyword = "REMBTW2CLUE";
  static constexpr std::string_view kBetweenTwoArcsKeyword = "REMBTW2CLUA";
  static constexpr std::string_view kBetweenTwoKeyword = "REMBTW2CLU";
  static constexpr std::string_view kIncreasingKeyword = "ETOAINC";
  static constexpr std::string_view kDecreasingKeyword = "ETOADEC";
  static constexpr std::string_view kOrientKeyword = "ETOA";
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  std::string list;        // REMLINCLU
  int32_t a = 0, b = 0;    // REMBTW2CLU*
  bool deleteInside = false;  // ETOA*
  bool newNetwork = true;
  int32_t dimension = 0;

  bool TwoClusters() const { return keyword.starts_with(RemovalLog::kBetweenTwoKeyword); }
  // What follows the network's number. Written out: each keyword has its own grammar.
  std::string Params() const {
    // Three layouts leave here. Partition 1 with list [1-3,6] and a copy gives " 1 [1-3,6] 1";
    // clusters -2 and 5 in place give " 1  [-2,5,0]"; an orientation into a copy that deletes
    // inside lines gives " 1 1 DEL". Parse reads the parts back in the same order, so the two have
    // to change together.
    std::string p = " " + IntStr(partition);
    if (keyword == RemovalLog::kInsideKeyword) return p + " " + list + " " + Flag(newNetwork);
    if (TwoClusters())
      return p + "  [" + IntStr(a) + "," + IntStr(b) + "," + Flag(newNetwork) + "]";
    p += std::string(" ") + Flag(newNetwork);
    if (keyword.starts_with(RemovalLog::kOrientKeyword) && deleteInside) p += " DEL";
    return p;
  }
  std::string Format() const { return NetworkLogLine(result, keyword, network, Params(), dimension); }
  // The new-network flag is a Boolean: 0 in place, any other number a copy (logged 1).
  static bool Parse(MacroLine& line, RemovalLog& out) {
    // The keyword is stored first because it decides which of the following fields the line holds;
    // fields that its grammar lacks keep their defaults.
    out.keyword = line.Keyword();
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.partition = line.Int();
    if (out.keyword == RemovalLog::kInsideKeyword) {
      out.list = line.IntervalList();
    } else if (out.TwoClusters()) {
      out.a = line.Int();
      out.b = line.Int();
    }
    // The flag comes after the list or the two cluster numbers, so it can be read only once those
    // have been consumed.
    out.newNetwork = line.Int() != 0;
    if (out.keyword.starts_with(RemovalLog::kOrientKeyword)) {
      // The word DEL, in any case, may stand before the size.
      const std::string next = line.TokenKeepMinus();
      // One token is read ahead. If it is DEL, the size is the next number; otherwise the token is
      // itself the size and is converted by IntOf, since it has already been taken from the line.
      out.deleteInside = UpperAscii(next) == "DEL";
      out.dimension = out.deleteInside ? line.Int() : line.IntOf(next);
      return true;
    }
    out.dimension = line.Int();
    return true;
  }
  static std::vector<RemovalLog> Samples() {
    // These are positional initializers in the order of the fields above, so a field inserted or
    // moved there shifts the values here. They cover the list, a negative cluster number, both
    // orientations, and results in place as well as copies.
    return {{"REMLINCLU", 2, 1, 1, "[1-3,6]", 0, 0, false, true, 6},
            {"REMBETWCLU", 1, 1, 2, "", 0, 0, false, false, 9},
            {"REMBTW2CLUE", 3, 1, 1, "", 1, 2, false, true, 6},
            {"REMBTW2CLUA", 1, 1, 1, "", -2, 5, false, false, 6},
            {"ETOAINC", 2, 1, 1, "", 0, 0, true, true, 6},
            {"ETOADEC", 1, 1, 1, "", 0, 0, false, false, 6}};
  }
  bool operator==(const RemovalLog&) const = default;
  static constexpr LogObject<RemovalLog> kObjects[] = {{'N', &RemovalLog::network},
                                                      {'C', &RemovalLog::partition}};
};

// "N r PART2MODENET C N mode (n')" when the current network had the partition's size,
// "N r PART2MODE C mode (n')" otherwise.
struct TwoModeLog {
  static constexpr std::string_view kWithNetworkKeyword = "PART2MODENET";
  static constexpr std::string_view kKeyword = "PART2MODE";
  int32_t result = 0;
  int32_t partition = 0;
  int32_t previous = 0;  // 0: PART2MODE
  bool existingOnly = true;
  int32_t dimension = 0;
  // Written out: the keyword says whether there is a network, which its number decides.
  std::string Format() const {
    // A previous of 0 drops the network number and selects the shorter keyword. The first sample
    // gives "PART2MODENET 1 1 1 (8)" after the start of the line, the second "PART2MODE 3 0 (12)".
    return LogLineStart('N', result, previous ? kWithNetworkKeyword : kKeyword) + " " +
           IntStr(partition) + (previous ? " " + IntStr(previous) : "") + " " +
           Flag(existingOnly) + " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, TwoModeLog& out) {
    // The keyword has to be looked at before the numbers, because it tells whether the second one
    // is a network or already the mode. Without a network, previous is set to 0, which makes
    // Format choose the same keyword again.
    const bool withNetwork = line.Keyword() == kWithNetworkKeyword;
    out.result = line.RecordedNumber();
    out.partition = line.Int();
    out.previous = withNetwork ? line.Int() : 0;
    out.existingOnly = line.Int() != 0;  // a Boolean: 0 all cluster numbers, any other (1) existing
    out.dimension = line.Int();
    return true;
  }
  static std::vector<TwoModeLog> Samples() { return {{2, 1, 1, true, 8}, {1, 3, 0, false, 12}}; }
  bool operator==(const TwoModeLog&) const = default;
  static constexpr LogObject<TwoModeLog> kObjects[] = {{'C', &TwoModeLog::partition},
                                                      {'N', &TwoModeLog::previous, ObjectRole::CurrentIfAny}};
};

// The size test asks for dimen + 1 values because partitions are 1-based and slot 0 holds no
// vertex. Passing it lets the transforms index classes by any vertex number from 1 to dimen
// without further checks.
bool NetworkAndPartitionEqual() {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  return N && N->dimen >= 1 && C && C->dimen == N->dimen &&
         C->p.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The menu functions call this before their first question, so that nobody answers dialogs for a
// command that cannot run. The commands call it again because a replay reaches them without
// passing through the menu.
bool NetworkAndPartition(const char* message) {
  if (NetworkAndPartitionEqual()) return true;
  return WarnAndFail(message);
}

constexpr const char* kEqualSize = "Network and Partition of equal size needed.";

}  // namespace

// A mismatch in size is warned about here, but a refused class number only returns false: the menu
// and the replay word that message differently, so each caller shows its own.
bool IdentifyVertices() {
  if (!NetworkAndPartition("Dimensions of Network and Partition do not match.")) return false;
  const net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  BeginReport("Identifying");
  kaz R = IdentifyByPartition(N, C.p, ProgramNetworks());
  if (!R) {
    // The report was already begun, so this early return has to end it as well.
    EndReport();
    return false;
  }
  // The label and the log line both use the new network's number and its own dimension, which is
  // the largest class and not the size of N. Six vertices in classes 1 to 3 are reported as 3.
  R->vsebina = NetworkLabel(R->oznaka_tabele, "Identifying N", N.oznaka_tabele,
                            " according to C" + IntStr(C.oznaka_tabele), R->dimen);
  WriteSessionLog(IdentLog{R->oznaka_tabele, N.oznaka_tabele, C.oznaka_tabele, R->dimen}.Format());
  CurrentNetwork = R;
  EndReport();
  return true;
}

// The one switch keeps the title, the label and the log keyword in step with the kind. A new kind
// needs a case here, one in RemoveLinesByPartition and one in ReplayRemoval.
bool RemoveLinesByClasses(const PartitionLineRemovalParams& p, bool newNetwork) {
  if (!NetworkAndPartition(kEqualSize)) return false;
  const clu1& C = *CurrentPartition;
  const std::string part = IntStr(C.oznaka_tabele);
  // Result, network and dimension stay 0 in this record, because only its keyword and Params() are
  // used; the rest of the line is left to the NetworkCommand.
  RemovalLog log{.partition = C.oznaka_tabele, .list = p.list, .a = p.a, .b = p.b,
                 .newNetwork = newNetwork};
  std::string title, text, params = " according to C" + part;
  switch (p.kind) {
    case PartitionLineRemoval::InsideListed:
      title = "Removing Lines Inside Clusters";
      // Each text ends in N and params starts with a space, which leaves the place between them
      // for the network's number.
      text = "Removing lines inside clusters of N";
      params += " " + p.list;
      log.keyword = RemovalLog::kInsideKeyword;
      break;
    case PartitionLineRemoval::Between:
      title = "Removing Lines Between Clusters";
      text = "Removing lines between clusters of N";
      log.keyword = RemovalLog::kBetweenKeyword;
      break;
    case PartitionLineRemoval::ArcsAToB:
    case PartitionLineRemoval::EdgesAB: {
      // The two kinds share a title and parameters but not their meaning: for arcs the order of a
      // and b counts, while for edges either end may lie in either cluster. The label says "from
      // ... to" or "between" accordingly.
      const bool edges = p.kind == PartitionLineRemoval::EdgesAB;
      title = "Removing Lines Between Two Clusters";
      text = edges ? "Removing edges between clusters " + IntStr(p.a) + " and " + IntStr(p.b) + " of N"
                   : "Removing arcs from cluster " + IntStr(p.a) + " to cluster " + IntStr(p.b) + " of N";
      params += " [" + IntStr(p.a) + "," + IntStr(p.b) + "]";
      log.keyword = edges ? RemovalLog::kBetweenTwoEdgesKeyword : RemovalLog::kBetweenTwoArcsKeyword;
      break;
    }
  }
  NetworkCommand c(CurrentNetwork, title, newNetwork);
  // Works on the network held by the command, which is a copy or the current one depending on
  // newNetwork. The classes fit both, since the vertices keep their numbers.
  RemoveLinesByPartition(*c.Net(), C.p, p);
  c.Label(text, params);
  c.Log(log.keyword, log.Params());
  return c.End();
}

// lowerToHigher selects the keyword, the INC or DEC in the label and the direction kept, so all
// three follow from one flag. With deleteInside the label reads "Directed Network [INC DEL] of N".
bool OrientEdgesByPartition(bool lowerToHigher, bool deleteInside, bool newNetwork) {
  if (!NetworkAndPartition(kEqualSize)) return false;
  const clu1& C = *CurrentPartition;
  const RemovalLog log{.keyword = std::string(lowerToHigher ? RemovalLog::kIncreasingKeyword
                                                       : RemovalLog::kDecreasingKeyword),
                       .partition = C.oznaka_tabele,
                       .deleteInside = deleteInside,
                       .newNetwork = newNetwork};
  NetworkCommand c(CurrentNetwork, "Making Directed Network", newNetwork);
  OrientByPartition(*c.Net(), C.p, lowerToHigher, deleteInside);
  c.Label(std::string("Directed Network [") + (lowerToHigher ? "INC" : "DEC") +
              (deleteInside ? " DEL" : "") + "] of N",
          " according to C" + IntStr(C.oznaka_tabele));
  c.Log(log.keyword, log.Params());
  return c.End();
}

// Needs only a partition. A current network is optional and merely lends its vertex records when
// its dimension matches.
bool PartitionTo2ModeNetwork(bool existingOnly) {
  const clu1* C = CurrentPartition;
  if (!C || C->dimen < 1 || C->p.size() < static_cast<size_t>(C->dimen) + 1) {
    return WarnAndFail("Partition must be selected first.");
  }
  const int32_t m = C->dimen;
  // Computed before the command is started, so a refusal returns with no network made.
  const ClassVertices classes = PartitionClassVertices(C->p, m, existingOnly);
  if (classes.refused) {
    return WarnAndFail(
        "Partition cannot be represented as 2-Mode network: classes must be 0 or more and not too "
        "large.");
  }
  // Taken before the new network is made, because the vertex records and the number in the log
  // must come from the network that was current at the start.
  const net1* previous = CurrentNetwork;
  // Sharing needs the same dimension, a record array that reaches index m, and a record at vertex
  // 1. If one of these fails, new vertices named v1, v2 and so on are made instead.
  const bool share = previous && previous->dimen == m && previous->vd.size() > static_cast<size_t>(m) &&
                     previous->vd[1];
  const int32_t q = static_cast<int32_t>(classes.values.size());
  // With 6 vertices and the classes 1 and 3, q is 2 and total is 8. The sum has already passed
  // ValidDimension in 64 bits inside PartitionClassVertices.
  const int32_t total = m + q;
  NetworkCommand c(CurrentNetwork, "2-Mode Network: First set = Vertices, Second set = Clusters", false);
  c.New(total, m);
  net1& R = *c.Net();
  // Makes a fresh record for vertex i, with its own empty opis string, so nothing made here is
  // shared with another vertex. The coordinates depend on i and total, so both sets are laid out
  // in one sequence.
  auto place = [&](int32_t i, const std::string& label) {
    datav* d = NewVertexData();
    d->id = label;
    d->x = RampCos(i, total);
    d->y = RampSin(i, total);
    d->z = 0.5;
    d->opis = std::make_shared<std::string>();
    SetVertexData(&R, i, d);
  };
  for (int32_t i = 1; i <= m; ++i) {
    if (share)
      SetVertexData(&R, i, previous->vd[static_cast<size_t>(i)]);
    else
      place(i, "v" + IntStr(i));
  }
  // Class vertices follow the m ordinary ones and are named by class value, not by position: with
  // the values 1 and 3 they are c1 and c3, at m + 1 and m + 2.
  for (int32_t r = 1; r <= q; ++r) place(m + r, "c" + IntStr(classes.values[static_cast<size_t>(r) - 1]));
  for (int32_t j = 1; j <= m; ++j) {
    // The binary search relies on the values being ascending. It finds the exact entry, since both
    // modes include every value that occurs among the m vertices.
    const auto it = std::lower_bound(classes.values.begin(), classes.values.end(),
                                     C->p[static_cast<size_t>(j)]);
    // One line per vertex, to the place of its class. With m = 6 and the values 1 and 3, a vertex
    // of class 3 has index 1 and is joined to 6 + 1 + 1 = 8.
    AddLine(&R, {.from = j, .to = m + 1 + static_cast<int32_t>(it - classes.values.begin())});
  }
  R.vsebina = ObjectLabel(
      R.oznaka_tabele,
      std::string(existingOnly ? "2-Mode network [Existing Clusters only] obtained from C"
                               : "2-Mode network [All Clusters] obtained from C") +
          IntStr(C->oznaka_tabele),
      total);
  // The network number is logged only when its records were shared; 0 makes the line a PART2MODE
  // one.
  WriteSessionLog(TwoModeLog{R.oznaka_tabele, C->oznaka_tabele, share ? previous->oznaka_tabele : 0,
                             existingOnly, total}.Format());
  return c.End();
}

namespace {

// Serves both as the menu item and as the key of the remembered cluster list, so the two stay the
// same.
constexpr const char* kInsideItem = "RemoveLinesInsideClusters1";

bool AskIdentify(CommandRun&) {
  if (!NetworkAndPartition("Dimensions of Network and Partition do not match.")) return false;
  // The sizes were checked just above, so a failure at this point comes from the class numbers and
  // gets its own message.
  if (IdentifyVertices()) return true;
  return WarnAndFail("Error - Number 0 in Partition.");
}

bool AskInside(CommandRun& run) {
  if (!NetworkAndPartition(kEqualSize)) return false;
  // The list used last is offered as the starting text. It is remembered without brackets, as the
  // dialog takes it, and the brackets are added only for the command, which puts them into the
  // label and the log line.
  std::string list = CommandMemory().Hint(kInsideItem);
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", list)) return false;
  CommandMemory().SetHint(kInsideItem, list);
  return RemoveLinesByClasses({.kind = PartitionLineRemoval::InsideListed, .list = "[" + list + "]"},
                              run.AskNewNetwork());
}

bool AskBetween(CommandRun& run) {
  if (!NetworkAndPartition(kEqualSize)) return false;
  return RemoveLinesByClasses({.kind = PartitionLineRemoval::Between}, run.AskNewNetwork());
}

bool AskBetweenTwo(CommandRun& run) {
  if (!NetworkAndPartition(kEqualSize)) return false;
  int32_t a = 1;
  if (!InputInteger("First cluster", "Select first cluster", a)) return false;
  // The second question starts from the first answer. If either dialog returns false, the command
  // ends before a network is touched.
  int32_t b = a;
  if (!InputInteger("Second cluster", "Select second cluster", b)) return false;
  // Both items share this function, and anything other than "Edges2" removes arcs.
  const bool edges = run.item == "Edges2";
  return RemoveLinesByClasses(
      {.kind = edges ? PartitionLineRemoval::EdgesAB : PartitionLineRemoval::ArcsAToB, .a = a, .b = b},
      run.AskNewNetwork());
}

bool AskOrient(CommandRun& run) {
  if (!NetworkAndPartition(kEqualSize)) return false;
  // Asked in a statement of its own because C++ leaves the order of evaluating arguments open;
  // inside the call below, the two questions could appear in either order.
  const bool deleteInside = AskYesNo("Delete lines within clusters?");
  return OrientEdgesByPartition(run.item == "EarlierLater1", deleteInside, run.AskNewNetwork());
}

bool AskTwoMode(CommandRun& run) { return PartitionTo2ModeNetwork(run.item == "ExixtedClassesOnly1"); }

// The parsed record is not read: the work is done on CurrentNetwork and CurrentPartition. The
// warning is limited to equal sizes, since IdentifyVertices has already reported a mismatch.
bool ReplayIdent(const IdentLog&) {
  if (IdentifyVertices()) return true;
  if (NetworkAndPartitionEqual()) ShowWarning("Cannot identify - number 0 in partition!");
  return false;
}
// The line's flag says whether the result is a copy, as the menu's question did.
bool ReplayRemoval(const RemovalLog& a) {
  const bool copy = a.newNetwork;
  // The ETOA prefix separates orientations from removals, and then only the exact ETOAINC means
  // lower to higher; other keywords with that prefix run the opposite way.
  if (a.keyword.starts_with(RemovalLog::kOrientKeyword))
    return OrientEdgesByPartition(a.keyword == RemovalLog::kIncreasingKeyword, a.deleteInside, copy);
  PartitionLineRemovalParams p{.list = a.list, .a = a.a, .b = a.b};
  // The last branch takes whatever the three comparisons leave, which among the registered
  // keywords is REMBTW2CLUA. A further removal keyword needs its own comparison before it, or it
  // would delete arcs.
  p.kind = a.keyword == RemovalLog::kInsideKeyword    ? PartitionLineRemoval::InsideListed
           : a.keyword == RemovalLog::kBetweenKeyword ? PartitionLineRemoval::Between
           : a.keyword == RemovalLog::kBetweenTwoEdgesKeyword ? PartitionLineRemoval::EdgesAB
                                        : PartitionLineRemoval::ArcsAToB;
  return RemoveLinesByClasses(p, copy);
}
// Only the mode is passed on. Whether a network is used is decided again from the current one, so
// the replayed command may log the other keyword if the sizes now differ.
bool ReplayTwoMode(const TwoModeLog& a) {
  return PartitionTo2ModeNetwork(a.existingOnly);
}

constexpr std::string_view kIdentItems[] = {"Identify1"};
constexpr std::string_view kInsideItems[] = {kInsideItem};
constexpr std::string_view kBetweenItems[] = {"LinesBetweenClusters1"};
// The ask functions compare run.item with these strings literally, so a name changed here has to
// be changed there too.
constexpr std::string_view kBetweenTwoItems[] = {"Arcs2", "Edges2"};
constexpr std::string_view kIncreasingItems[] = {"EarlierLater1"};
constexpr std::string_view kDecreasingItems[] = {"HigherLower1"};
// AskTwoMode tests for the first string exactly; if the two spellings differed, both items would
// build the network of all cluster numbers.
constexpr std::string_view kTwoModeItems[] = {"ExixtedClassesOnly1", "All33"};
// The keywords that a record replays beside its own.
constexpr std::string_view kBetweenTwoArcsKeyword[] = {RemovalLog::kBetweenTwoArcsKeyword};
// Lets one record replay both line forms, since TwoModeLog::Parse tells them apart by keyword.
constexpr std::string_view kTwoModeWithNetworkKeyword[] = {TwoModeLog::kWithNetworkKeyword};

// The ask function is a template argument, while the parser, replay and log check are the same for
// all removals and orientations. ReplayRemoval then dispatches on the keyword, so an extra keyword
// in "also" needs no handler of its own.
template <CommandAsk Ask>
constexpr CommandRecord RemovalRecord(std::string_view keyword, std::span<const std::string_view> items,
                                      std::span<const std::string_view> also = {}) {
  return {.keyword = keyword, .letter = 'N', .also = also, .items = items, .ask = Ask,
          .replay = ReplayLog<RemovalLog, ReplayRemoval>, .logCheck = LogArgsCheck<RemovalLog>};
}

// The records hold views of the item and keyword arrays above, which therefore have to be static
// and not temporaries. IDENT alone sets onFailure, to ReplayFailure::Ends; the others keep the
// default.
const CommandRecord kRecords[] = {
    {.keyword = IdentLog::kKeyword, .letter = 'N', .items = kIdentItems, .ask = AskIdentify,
     .replay = ReplayLog<IdentLog, ReplayIdent>, .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<IdentLog>},
    RemovalRecord<AskInside>(RemovalLog::kInsideKeyword, kInsideItems),
    RemovalRecord<AskBetween>(RemovalLog::kBetweenKeyword, kBetweenItems),
    RemovalRecord<AskBetweenTwo>(RemovalLog::kBetweenTwoEdgesKeyword, kBetweenTwoItems,
                                 kBetweenTwoArcsKeyword),
    RemovalRecord<AskOrient>(RemovalLog::kIncreasingKeyword, kIncreasingItems),
    RemovalRecord<AskOrient>(RemovalLog::kDecreasingKeyword, kDecreasingItems),
    {.keyword = TwoModeLog::kKeyword, .letter = 'N', .also = kTwoModeWithNetworkKeyword, .items = kTwoModeItems, .ask = AskTwoMode,
     .replay = ReplayLog<TwoModeLog, ReplayTwoMode>, .logCheck = LogArgsCheck<TwoModeLog>},
};

}  // namespace

// The span refers to the static table, so callers may keep it while the program runs.
std::span<const CommandRecord> PartitionTransformCommands() { return kRecords; }

}  // namespace omrex
