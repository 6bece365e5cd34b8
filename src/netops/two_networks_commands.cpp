// The commands of the Networks menu that combine the first and the second network: Union of
// Lines, Union of Vertices, the intersections and differences, and the expansion of a
// shrunk network (replay only: its menu item is never shown).
#include <string>
#include <unordered_map>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "netops/line_order.h"
#include "netops/line_order_commands.h"
#include "netops/two_networks.h"
#include "netops/two_networks_commands.h"

namespace omrex {
namespace {

// Runs the operations on two networks for two callers: a menu item takes the selected pair, a
// replayed log line maps its numbers to objects, and both end in the same command functions. Each
// command makes its checks first, then makes the first network current and opens the command frame
// on it, and only then builds the result, which replaces CurrentNetwork while the pair still
// points to the inputs. Label and log line come last, because they hold the numbers and the size
// of the finished result. The expansion also takes CurrentPartition as an input and leaves a new
// partition behind.
constexpr const char* kSelectTwo = "Select two networks first!";
constexpr const char* kMatchPartition = "First network must match in size with selected partition";
constexpr const char* kOriginalShrunk = "First network must be original, second shrunk!";
constexpr const char* kBadOperation = "Operation on line values must be between 1 and 8!";

constexpr std::string_view kAddNet = "ADDNET";
constexpr std::string_view kFuse = "FUSE";
constexpr std::string_view kIntersect = "INTERSECT";
constexpr std::string_view kDifference = "DIFFERENCE";
constexpr std::string_view kCrossIntersect = "CROSSINTERSECT";
constexpr std::string_view kCrossDifference = "CROSSDIFFERENCE";
constexpr std::string_view kAddExp = "ADDEXP";

// "N r KEY first second[ arg] (n)": arg is the operation of the intersections and the
// partition of ADDEXP.
struct TwoNetworkLog {
  std::string keyword;
  int32_t result = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t arg = 0;
  int32_t dimension = 0;

  // Decides whether a log line has the extra number, both when it is written and when it is
  // parsed. A keyword missing here would lose its argument in the log.
  static bool HasArg(std::string_view keyword) {
    return keyword == kIntersect || keyword == kCrossIntersect || keyword == kAddExp;
  }
  static bool WithArg(const TwoNetworkLog& a) { return HasArg(a.keyword); }
  // The fields stand in the order of the text. The keyword has to come before the optional number,
  // because WithArg looks at it to tell whether that number is there: "N 5 INTERSECT 2 3 8 (120)"
  // has one, "N 6 DIFFERENCE 1 2 (6)" has none.
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &TwoNetworkLog::result, &TwoNetworkLog::keyword),
                fields::Int(&TwoNetworkLog::first), fields::Int(&TwoNetworkLog::second),
                fields::When(&TwoNetworkLog::WithArg, fields::Int(&TwoNetworkLog::arg)),
                fields::Dim(&TwoNetworkLog::dimension));
  OMREX_LOG_FIELDS(TwoNetworkLog);
  static std::vector<TwoNetworkLog> Samples() {
    return {{std::string(kFuse), 3, 1, 2, 0, 10},
            {std::string(kAddNet), 9, 4, 4, 0, 14},
            {std::string(kIntersect), 5, 2, 3, 8, 120},
            {std::string(kCrossIntersect), 5, 2, 3, 1, 7},
            {std::string(kDifference), 6, 1, 2, 0, 6},
            {std::string(kCrossDifference), 6, 1, 2, 0, 6},
            {std::string(kAddExp), 4, 1, 2, 3, 9}};
  }
};

// The label and log line of a result: "<num>. <text><first><label params> (<n>)" and
// "N <num> <KEY> <first> <second>[ arg] (<n>)".
bool FinishTwo(NetworkCommand& c, std::string_view text, const std::string& labelParams,
               std::string_view keyword, int32_t second, int32_t arg = 0) {
  c.Label(text, labelParams);
  // The dimension is read from the result here, so a command may call this only when its vertices
  // are complete.
  WriteSessionLog(
      TwoNetworkLog{std::string(keyword), c.Result(), c.Source(), second, arg, c.Net()->dimen}
          .Format());
  return c.End();
}

std::string AndN(const net1* second) { return " and N" + IntStr(second->oznaka_tabele); }

// ADDNET and ADDEXP: N (the first network) becomes a copy of it with t more vertices, then
// the second's lines with both ends shifted by s; vertices s+1..s+t share the second's
// vertex data.
void JoinNetworksDisjoint(kaz& N, kaz second) {
  // Taken before N is replaced and put back after the lines are copied, so that the first
  // network's labels stand ahead of the second's when a relation number is labelled in both.
  const RelationLabelMap labels = N->mulnet;
  const int32_t s = N->dimen;
  ExtendNetwork(N, second->dimen, true);
  CopyLinesShifted(second, N, s, true);
  N->mulnet = labels;
  AppendRelationLabels(N->mulnet, second->mulnet);
}

// The intersections and differences: both inputs get their vertex rings sorted (silently,
// with progress lines), then the result, with the first's vertices and no lines, gets the
// merged lines.
bool MergeNetworks(NetworkPair nets, bool byRelation, bool intersect, int32_t op) {
  if (!nets.first || !nets.second) return WarnAndFail(kSelectTwo);
  // Only an intersection has an operation; the differences pass 0. The test must come before the
  // number is narrowed to 8 bits below, where 257 would turn into 1.
  if (intersect && LineValueOpName(op).empty()) return WarnAndFail(kBadOperation);
  const char* title = byRelation ? (intersect ? "Intersection of Networks" : "Difference of Networks")
                                 : (intersect ? "Cross-Intersection of Networks"
                                              : "Cross-Difference of Networks");
  CurrentNetwork = nets.first;
  NetworkCommand c(CurrentNetwork, title, false);
  LeavingLineLists leavingFirst, leavingSecond;
  // Both sorts are needed before the merge, which relies on the two lists having one order. The
  // lists point to the inputs' own line records, so the inputs must stay as they are until the
  // merge is done.
  SortRingsSilently(*nets.first, &leavingFirst);
  SortRingsSilently(*nets.second, &leavingSecond);
  ExtendNetwork(CurrentNetwork, 0, false);
  // Bound only after ExtendNetwork, which makes CurrentNetwork the new network; a reference taken
  // earlier would name the first input.
  net1& result = *CurrentNetwork;
  if (intersect)
    IntersectLineLists(leavingFirst, leavingSecond, {.byRelation = byRelation, .op = static_cast<uint8_t>(op)},
                       result);
  else
    SubtractLineLists(leavingFirst, leavingSecond, byRelation, result);
  const int32_t second = nets.second->oznaka_tabele;
  if (intersect) {
    // For operation 3 and second network 2 this gives " and N2 [Mul]".
    const std::string params = AndN(nets.second) + " [" + std::string(LineValueOpName(op)) + "]";
    return FinishTwo(c, byRelation ? "Intersection of Relations of N" : "Cross-Intersection of N",
                     params, byRelation ? kIntersect : kCrossIntersect, second, op);
  }
  return FinishTwo(c, byRelation ? "Difference of Relations of N" : "Cross-Difference of N",
                   AndN(nets.second), byRelation ? kDifference : kCrossDifference, second);
}

// ---------------------------------------------------------------- menu and replay

NetworkPair MenuPair() { return {CurrentNetwork, SecondNetwork()}; }

// Maps the first network in its slot and the second in the second network slot (which
// leaves it current).
bool MapPair(const TwoNetworkLog& a, const MacroSlotOffsets& o, NetworkPair& nets) {
  if (!MapObject('N', a.first, o.firstNetwork)) return false;
  // Kept at once, because mapping the second network moves CurrentNetwork away from the first.
  nets.first = CurrentNetwork;
  if (!MapObject('N', a.second, o.secondNetwork)) return false;
  nets.second = CurrentNetwork;
  return true;
}

// The operation of an intersection item: its place in the record's items (1..8).
int32_t OperationOf(std::span<const std::string_view> items, std::string_view item) {
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k] == item) return static_cast<int32_t>(k) + 1;
  // An item outside the list gives 0, which has no operation name and is therefore refused by
  // MergeNetworks.
  return 0;
}

constexpr std::string_view kFuseItems[] = {"Fuse1"};
constexpr std::string_view kAddNetItems[] = {"Add1"};
// The order carries the meaning: the place of an item is its operation number, so "Divide2" in
// fourth place is operation 4, p / q. Moving an entry changes what its menu item computes.
constexpr std::string_view kCrossIntersectItems[] = {"Add5",  "Subtract3", "Multiply2", "Divide2",
                                                     "Min7",  "MAx8",      "First1",    "Second1"};
// The same order of operations as above. The length of this list is also the upper limit for the
// operation of a replayed line of either intersection.
constexpr std::string_view kIntersectItems[] = {"Add6", "Subtract4", "Multiply3", "Divide3",
                                                "Min8", "Max9",      "First2",    "Second2"};
constexpr std::string_view kCrossDifferenceItems[] = {"CrossDifference1"};
constexpr std::string_view kDifferenceItems[] = {"Difference1"};

bool AskFuse(CommandRun&) { return UnionOfLines(MenuPair()); }
bool AskAddNet(CommandRun&) { return UnionOfVertices(MenuPair()); }
bool AskIntersect(CommandRun& run) {
  return IntersectNetworks(MenuPair(), true, OperationOf(kIntersectItems, run.item));
}
bool AskCrossIntersect(CommandRun& run) {
  return CrossIntersectNetworks(MenuPair(), true, OperationOf(kCrossIntersectItems, run.item));
}
bool AskDifference(CommandRun&) { return IntersectNetworks(MenuPair(), false, 0); }
bool AskCrossDifference(CommandRun&) { return CrossIntersectNetworks(MenuPair(), false, 0); }

bool ReplayTwo(MacroLine& line, const MacroSlotOffsets& o) {
  TwoNetworkLog a;
  TwoNetworkLog::Parse(line, a);
  NetworkPair nets;
  if (!MapPair(a, o, nets)) return false;
  const std::string_view key = a.keyword;
  // The operation of an intersection is one its items offer.
  if ((key == kIntersect || key == kCrossIntersect) &&
      !LineValuesWithin(line, {a.arg}, IntRange{1, static_cast<int32_t>(std::size(kIntersectItems))},
                        kBadOperation))
    return false;
  // The partition is not handed on as an argument: mapping it makes it current, and
  // ExpandShrunkNetwork reads CurrentPartition.
  if (key == kAddExp && !MapObject('C', a.arg, o.firstPartition)) return false;
  if (key == kFuse) return UnionOfLines(nets);
  if (key == kAddNet) return UnionOfVertices(nets);
  if (key == kIntersect) return IntersectNetworks(nets, true, a.arg);
  if (key == kDifference) return IntersectNetworks(nets, false, 0);
  if (key == kCrossIntersect) return CrossIntersectNetworks(nets, true, a.arg);
  if (key == kCrossDifference) return CrossIntersectNetworks(nets, false, 0);
  return key == kAddExp && ExpandShrunkNetwork(nets);
}

// All records share ReplayTwo, which tells the commands apart by keyword. A new command therefore
// needs a record here, a branch there and, if it logs an extra number, a place in HasArg.
const CommandRecord kRecords[] = {
    {.keyword = kFuse,
     .letter = 'N',
     .items = kFuseItems,
     .ask = AskFuse,
     .replay = ReplayTwo,
     .logCheck = LogArgsCheck<TwoNetworkLog>},
    {.keyword = kAddNet,
     .letter = 'N',
     .items = kAddNetItems,
     .ask = AskAddNet,
     .replay = ReplayTwo,
     .logCheck = LogArgsCheck<TwoNetworkLog>},
    {.keyword = kCrossIntersect,
     .letter = 'N',
     .items = kCrossIntersectItems,
     .ask = AskCrossIntersect,
     .replay = ReplayTwo,
     .logCheck = LogArgsCheck<TwoNetworkLog>},
    {.keyword = kIntersect,
     .letter = 'N',
     .items = kIntersectItems,
     .ask = AskIntersect,
     .replay = ReplayTwo,
     .logCheck = LogArgsCheck<TwoNetworkLog>},
    {.keyword = kCrossDifference,
     .letter = 'N',
     .items = kCrossDifferenceItems,
     .ask = AskCrossDifference,
     .replay = ReplayTwo,
     .logCheck = LogArgsCheck<TwoNetworkLog>},
    {.keyword = kDifference,
     .letter = 'N',
     .items = kDifferenceItems,
     .ask = AskDifference,
     .replay = ReplayTwo,
     .logCheck = LogArgsCheck<TwoNetworkLog>},
    // Extended Network is never shown; only a replayed line reaches the command.
    {.keyword = kAddExp,
     .letter = 'N',
     .replay = ReplayTwo,
     .logCheck = LogArgsCheck<TwoNetworkLog>},
};

}  // namespace

bool UnionOfVertices(NetworkPair nets) {
  if (!nets.first || !nets.second) return WarnAndFail(kSelectTwo);
  CurrentNetwork = nets.first;
  NetworkCommand c(CurrentNetwork, "Networks - Union of Vertices", false);
  JoinNetworksDisjoint(CurrentNetwork, nets.second);
  // Rows and columns of a 2-mode network are two consecutive ranges of numbers. After the join the
  // second network's vertices follow the first's columns, so no single split would describe the
  // result.
  CurrentNetwork->dimen2 = 0;
  return FinishTwo(c, "Adding N", AndN(nets.second), kAddNet, nets.second->oznaka_tabele);
}

bool UnionOfLines(NetworkPair nets) {
  if (!nets.first || !nets.second) return WarnAndFail(kSelectTwo);
  // Equal sizes count as the first being larger, so the result is then a copy of the first
  // network.
  const bool firstLarger = nets.first->dimen >= nets.second->dimen;
  const net1* other = firstLarger ? nets.second : nets.first;
  CurrentNetwork = nets.first;
  NetworkCommand c(CurrentNetwork, "Networks - Union on Lines", false);
  // Switched only after the frame was opened on the first network, which keeps the first as the
  // source named in label and log even when the second is the one copied.
  CurrentNetwork = firstLarger ? nets.first : nets.second;
  ExtendNetwork(CurrentNetwork, 0, true);
  net1& result = *CurrentNetwork;
  if (other->l) {
    AppendRelationLabels(result.mulnet, other->mulnet);
    // The ends keep their numbers, and they fit because the result is a copy of the network with
    // at least as many vertices. A network united with itself gets each of its lines twice, read
    // from the input and added to the copy.
    ForEachLine(other, [&](linesp p) {
      int32_t tail = 0, head = 0;
      ArcEnds(p, tail, head);
      AddLine(&result, LineLike(p, tail, head));
    });
  }
  return FinishTwo(c, "Fusion of N", AndN(nets.second), kFuse, nets.second->oznaka_tabele);
}

bool IntersectNetworks(NetworkPair nets, bool intersect, int32_t op) {
  // The relation number is part of the key: lines with the same ends in relations 1 and 2 do not
  // correspond.
  return MergeNetworks(nets, true, intersect, op);
}

bool CrossIntersectNetworks(NetworkPair nets, bool intersect, int32_t op) {
  // Relation numbers are ignored in the comparison, so a line of relation 1 can meet one of
  // relation 2. The resulting line keeps the relation number of the first network.
  return MergeNetworks(nets, false, intersect, op);
}

bool ExpandShrunkNetwork(NetworkPair nets) {
  if (!nets.first || !nets.second) return WarnAndFail(kSelectTwo);
  // Held here because NewPartition below is given CurrentPartition, while the old partition is
  // still needed to fill the new one.
  const kazclu C = CurrentPartition;
  const int32_t s = nets.first->dimen, t = nets.second->dimen;
  if (t >= s) return WarnAndFail(kOriginalShrunk);
  // The arrays below are indexed by the vertices 1..s in step with the partition, so its size has
  // to be exactly s.
  if (!C || C->dimen != s) return WarnAndFail(kMatchPartition);
  // The clusters in the order of their first vertex: the k-th stands for vertex s + k.
  std::unordered_map<int32_t, int32_t> clusterOf;
  std::vector<int32_t> firstVertex;
  std::vector<int32_t> cluster(static_cast<size_t>(s) + 1, 0);
  for (int32_t v = 1; v <= s; ++v) {
    // A value seen before keeps its number, a new one gets the next: the values 7, 4, 7, 9 give
    // the clusters 1, 2, 1, 3.
    auto [it, added] = clusterOf.emplace(C->p[static_cast<size_t>(v)],
                                         static_cast<int32_t>(firstVertex.size()) + 1);
    if (added) firstVertex.push_back(v);
    cluster[static_cast<size_t>(v)] = it->second;
  }
  // Each shrunk vertex needs a cluster to stand for. More clusters than t are accepted; those
  // numbered above t get no vertex of their own.
  if (static_cast<int32_t>(firstVertex.size()) < t) return WarnAndFail(kOriginalShrunk);
  clusterOf.clear();
  const int32_t partition = C->oznaka_tabele;
  const int32_t secondNumber = nets.second->oznaka_tabele;

  CurrentNetwork = nets.first;
  NetworkCommand c(CurrentNetwork, "Adding / Expanding Network", false);
  // The shrunk network's own lines are marked: value 3 and one new label shared by all.
  if (nets.second->l) {
    NetworkChanged(nets.second);
    linelab* magenta = InternLineLabel(" c Magenta ", false);
    ForEachLine(nets.second, [&](linesp p) {
      p->val = 3;
      p->opis = magenta;
    });
  }
  // Comes after the marking, so that the lines copied from the shrunk network already have the new
  // value and label.
  JoinNetworksDisjoint(CurrentNetwork, nets.second);
  net1& result = *CurrentNetwork;

  // The members of the first t clusters, each in vertex order.
  std::vector<int32_t> start(static_cast<size_t>(t) + 2, 0);
  for (int32_t v = 1; v <= s; ++v)
    if (cluster[static_cast<size_t>(v)] <= t) ++start[static_cast<size_t>(cluster[static_cast<size_t>(v)]) + 1];
  // Turns the counts into places. For clusters 1, 2, 1, 3 and t = 2 the counts 0, 0, 2, 1 become
  // 0, 0, 2, 3: cluster 1 has the places 0 and 1, cluster 2 the place 2, and cluster 3 is left
  // out.
  for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<int32_t> members(static_cast<size_t>(start.back()));
  {
    // A separate copy moves forward as members are placed, because start is still needed as the
    // limits of each cluster.
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (int32_t v = 1; v <= s; ++v)
      if (cluster[static_cast<size_t>(v)] <= t)
        members[static_cast<size_t>(fill[static_cast<size_t>(cluster[static_cast<size_t>(v)])]++)] = v;
  }
  // Every line that leaves cluster k gets a red copy at vertex s + k.
  for (int32_t k = 1; k <= t; ++k) {
    for (int64_t m = start[static_cast<size_t>(k)]; m < start[static_cast<size_t>(k) + 1]; ++m) {
      const int32_t v = members[static_cast<size_t>(m)];
      // Reads the lines of the input network while the copies go into the result, so a new line is
      // never visited again.
      ForEachLineAt(nets.first, v, ModeAll, [&](linesp r) {
        const int32_t u = OtherEnd(r, v);
        // Lines inside the cluster are passed over, and with them loops, whose other end is v
        // itself.
        if (cluster[static_cast<size_t>(u)] == k) return;
        int32_t tail = 0, head = 0;
        ArcEnds(r, tail, head);
        // Only the end at v moves to the cluster's vertex, so an arc keeps its direction: with s =
        // 10 and k = 2, the arc 7->4 at v = 4 becomes 7->12. A line between two of the first t
        // clusters is met from both sides and gives two copies.
        if (tail == v) tail = s + k;
        else head = s + k;
        AddLine(&result, LineSpec{.from = tail,
                                  .to = head,
                                  .mark = r->k,
                                  .relation = r->nnum,
                                  .value = 2,
                                  .edge = r->edge,
                                  .labelText = " c Red "});
      });
    }
  }
  const std::string params = AndN(nets.second) + " according to C" + IntStr(partition);
  c.Label("Adding/expanding N", params);

  kazclu expanded = NewPartition(PartitionList, CurrentPartition, s + t, true);
  for (int32_t v = 1; v <= s; ++v) expanded->p[static_cast<size_t>(v)] = C->p[static_cast<size_t>(v)];
  // The shrunk vertices get the values t + 1 to 2t, so for t = 3 they are 4, 5 and 6.
  for (int32_t k = 1; k <= t; ++k) expanded->p[static_cast<size_t>(s + k)] = t + k;
  expanded->vsebina = NetworkLabel(expanded->oznaka_tabele, "Adding/expanding N", c.Source(), params,
                                   s + t);
  // Written here and not through FinishTwo, since the new partition is made between the label and
  // the log line. The log holds the number of the partition that was read, not of the new one.
  WriteSessionLog(TwoNetworkLog{std::string(kAddExp), c.Result(), c.Source(), secondNumber,
                                partition, c.Net()->dimen}
                      .Format());
  return c.End();
}

std::span<const CommandRecord> TwoNetworkCommands() { return kRecords; }

}  // namespace omrex
