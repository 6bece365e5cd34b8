// Networks > Shrink Cooordinates (First to Second) > Partition and Hierarchy.
#include <algorithm>
#include <string>

#include "analysis/shrink_coordinates.h"
#include "analysis/shrink_coordinates_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/commands/partition_command.h"
#include "model/core/network.h"
#include "model/core/random.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"

namespace omrex {
namespace {

constexpr std::string_view kByPartitionKeyword = "SHRCOORC";
constexpr std::string_view kByHierarchyKeyword = "SHRCOORH";

constexpr const char* kPartitionNeeded =
    "Select shrunken Network, original Network and corresponding Partition first.\n"
    "Dimension of Partition must match dimension of second Network.";
constexpr const char* kHierarchyNeeded =
    "Select shrunken Network, original Network and corresponding Hierarchy first.";
constexpr const char* kLowerDimension = "First network must be of lower dimension!";
constexpr const char* kHierarchyError = "Error in hierarchy";
constexpr const char* kNoMatch = "Partition/Hierarchy does not match!";

// "N r SHRCOORC S O C c (m)" and "N r SHRCOORH S O H (m)": the copy, the shrunk network, the
// original, the partition and the cluster not shrunk (or the hierarchy), the original's
// dimension.
struct ShrinkCoordinatesLog {
  bool byHierarchy = false;
  int32_t result = 0;
  int32_t shrunk = 0;
  int32_t original = 0;
  int32_t object = 0;  // the partition or the hierarchy
  // Has a meaning by partition only; the hierarchy's line leaves it out.
  int32_t unshrunk = 0;
  // Written from the original's vertex count; ReplayShrinkCoordinates takes the count from the
  // network itself.
  int32_t dimension = 0;

  static bool WithUnshrunk(const ShrinkCoordinatesLog& a) { return !a.byHierarchy; }
  // The keyword sets byHierarchy, and that in turn decides whether a cluster field follows, so
  // StartEither has to come before When. The cluster is a SignedInt because cluster numbers can be
  // negative, as in the third sample with -3.
  static constexpr auto kFields = LogFields(
      fields::StartEither('N', &ShrinkCoordinatesLog::result, &ShrinkCoordinatesLog::byHierarchy,
                          kByHierarchyKeyword, kByPartitionKeyword),
      fields::Int(&ShrinkCoordinatesLog::shrunk), fields::Int(&ShrinkCoordinatesLog::original),
      fields::Int(&ShrinkCoordinatesLog::object),
      fields::When(&ShrinkCoordinatesLog::WithUnshrunk,
                   fields::SignedInt(&ShrinkCoordinatesLog::unshrunk)),
      fields::Dim(&ShrinkCoordinatesLog::dimension));
  OMREX_LOG_FIELDS(ShrinkCoordinatesLog);
  static std::vector<ShrinkCoordinatesLog> Samples();
};

std::vector<ShrinkCoordinatesLog> ShrinkCoordinatesLog::Samples() {
  return {{false, 3, 2, 1, 1, 0, 5},
          {false, 9, 4, 2, 3, 2, 120},
          {false, 4, 2, 1, 1, -3, 6},
          {true, 5, 3, 1, 2, 0, 6}};
}

// An offset of a coordinate: [-0.01, 0.01).
double Offset() { return RandomReal() * 0.02 - 0.01; }

}  // namespace

// Everything that can refuse runs before the copy is made: the objects, the two dimensions, then
// the numbering checked against the shrunk network. Only after that come the copy, the
// coordinates, the log line and the label.
bool ShrinkCoordinates(const ShrinkCoordinatesArgs& a) {
  net1* S = a.shrunk;
  const net1* O = a.original;
  const clu1* C = a.partition;
  // The partition must have as many entries as the original has vertices, since its values are
  // read by vertex number. A hierarchy has no dimension to compare here; its vertices are checked
  // while they are numbered.
  if (a.byHierarchy ? (!S || !O || !a.hierarchy)
                    : (!S || !O || !C || C->dimen != O->dimen || Entries(*C) != O->dimen)) {
    return WarnAndFail(a.byHierarchy ? kHierarchyNeeded : kPartitionNeeded);
  }
  // net names the original until cmd.Deep and the copy afterwards; O goes on naming the original,
  // which the log line needs.
  kaz net = a.original;
  NetworkCommand cmd(net, "Shrinking Coordinates", false);
  const int32_t m = O->dimen, n = S->dimen;
  // Equal dimensions pass: shrinking may leave every vertex on its own.
  if (m < n) return WarnAndFail(kLowerDimension);
  ShrinkRepresentatives r;
  if (a.byHierarchy) {
    if (!RepresentativesByHierarchy(*a.hierarchy, m, r)) return WarnAndFail(kHierarchyError);
  } else {
    r = RepresentativesByPartition(C->p, m, a.unshrunkCluster);
  }
  // A missing code keeps its value through the numbering and stands for no vertex.
  const bool fits = std::all_of(r.rep.begin() + 1, r.rep.end(),
                                [n](int32_t w) { return w >= 1 && w <= n; });
  // The total alone is not enough: a vertex with a missing code is not counted, so the total can
  // equal n although that vertex has no counterpart. In replay the refusal is given the line.
  if (r.total != n || !fits)
    return a.replayed ? RefuseLineValue(*a.replayed, kNoMatch) : WarnAndFail(kNoMatch);
  cmd.Deep(0);
  CurrentNetwork = net;
  static const datav kDefault;
  for (int32_t j = 1; j <= m; ++j) {
    const auto w = static_cast<size_t>(r.rep[static_cast<size_t>(j)]);
    // A vertex without a record in the shrunk network lends the coordinates of a default record.
    const datav* from = w < S->vd.size() && S->vd[w] ? S->vd[w] : &kDefault;
    datav* d = net->vd[static_cast<size_t>(j)];
    if (!d) {
      d = NewVertexData();
      SetVertexData(net, j, d);
    }
    // x and y draw from the generator in separate statements, so the order of the draws is fixed;
    // reordering them or the loop would change the result for the same random sequence. A draw of
    // 0.75 gives 0.75 * 0.02 - 0.01 = 0.005, so an x of 0.5 becomes 0.505.
    d->x = from->x + Offset();
    d->y = from->y + Offset();
    d->z = from->z;
  }
  const int32_t copy = net->oznaka_tabele, object = a.byHierarchy
                                                        ? a.hierarchy->oznaka_tabele
                                                        : C->oznaka_tabele;
  WriteSessionLog(ShrinkCoordinatesLog{a.byHierarchy, copy, S->oznaka_tabele, O->oznaka_tabele,
                                       object, a.unshrunkCluster, m}
                      .Format());
  // For shrunk network 2, partition 1 and cluster 0 this ends up as " using shrinking N2 according
  // to C1 [0]".
  std::string params = " using shrinking N" + IntStr(S->oznaka_tabele);
  params += a.byHierarchy ? " according to H" + IntStr(object)
                          : " according to C" + IntStr(object) + " [" +
                                IntStr(a.unshrunkCluster) + "]";
  cmd.Label("Replace coordinates in N", params);
  return cmd.End();
}

namespace {

// The checks and the question in front of ShrinkCoordinates: the current network is the
// shrunk one, the second network the original.
bool AskShrinkCoordinates(bool byHierarchy) {
  ShrinkCoordinatesArgs a{.shrunk = CurrentNetwork,
                          .original = SecondNetwork(),
                          .byHierarchy = byHierarchy,
                          .partition = CurrentPartition,
                          .hierarchy = CurrentHierarchy};
  if (!byHierarchy) {
    // Checked here too, so that nobody is asked for a cluster when the objects cannot be used.
    // replayed stays null on this path, so a mismatch ends in a warning.
    if (!a.shrunk || !a.original || !a.partition || a.partition->dimen != a.original->dimen) {
      return WarnAndFail(kPartitionNeeded);
    }
    // Cancel keeps cluster 0 and goes on.
    InputInteger("Do no shrink selected cluster", "Select cluster which was not shrunk",
                 a.unshrunkCluster);
  }
  return ShrinkCoordinates(a);
}

bool AskByPartition(CommandRun&) { return AskShrinkCoordinates(false); }
bool AskByHierarchy(CommandRun&) { return AskShrinkCoordinates(true); }

bool ReplayShrinkCoordinates(MacroLine& line, const MacroSlotOffsets& o) {
  ShrinkCoordinatesLog l;
  ShrinkCoordinatesLog::Parse(line, l);
  ShrinkCoordinatesArgs a{
      .byHierarchy = l.byHierarchy, .unshrunkCluster = l.unshrunk, .replayed = &line};
  // MapObject hands its result over through the current object, and both networks arrive in
  // CurrentNetwork, so the shrunk one has to be saved before the original is mapped.
  if (!MapObject('N', l.shrunk, o.firstNetwork)) return false;
  a.shrunk = CurrentNetwork;
  if (!MapObject('N', l.original, o.secondNetwork)) return false;
  a.original = CurrentNetwork;
  if (l.byHierarchy) {
    if (!MapObject('H', l.object, o.hierarchy)) return false;
    a.hierarchy = CurrentHierarchy;
  } else {
    if (!MapObject('C', l.object, o.firstPartition)) return false;
    a.partition = CurrentPartition;
  }
  return ShrinkCoordinates(a);
}

constexpr std::string_view kPartitionItems[] = {"Partition4"};
constexpr std::string_view kHierarchyItems[] = {"Hierarchy5"};

// Both keywords share one replay function, because the parsed line itself tells partition from
// hierarchy.
const CommandRecord kRecords[] = {
    {.keyword = kByPartitionKeyword,
     .letter = 'N',
     .items = kPartitionItems,
     .ask = AskByPartition,
     .replay = ReplayShrinkCoordinates,
     .logCheck = LogArgsCheck<ShrinkCoordinatesLog>},
    {.keyword = kByHierarchyKeyword,
     .letter = 'N',
     .items = kHierarchyItems,
     .ask = AskByHierarchy,
     .replay = ReplayShrinkCoordinates,
     .logCheck = LogArgsCheck<ShrinkCoordinatesLog>},
};

}  // namespace

std::span<const CommandRecord> ShrinkCoordinatesCommands() { return kRecords; }

}  // namespace omrex
