// Network > Create New Network > with Ring Counts stored as Line Values.
#include <string>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/line_order_commands.h"
#include "netops/rings.h"
#include "netops/rings_commands.h"

namespace omrex {
namespace {

constexpr std::string_view kTrianglesKeyword = "RINGS3";
constexpr std::string_view kSquaresKeyword = "RINGS4";

// Every line is an edge (undirected) or every line an arc; otherwise the message.
bool LineKindsFit(const net1& N, bool undirected) {
  bool fit = true;
  ForEachLine(&N, [&](const lines* l) { fit = fit && l->edge == undirected; });
  if (!fit)
    ShowMessage(undirected ? "There are (some) arcs in the network. Transform them to edges first!"
                           : "There are (some) edges in the network. Transform them to arcs first!");
  return fit;
}

// The frame of both counts: the checks, the copy, the sort, the counting, the values, the
// label and the log line.
template <class Count>
bool CountRings(kaz& N, const RingCountParams& p, bool four, Count count) {
  if (!N || !N->l) return false;
  const std::string_view text = four ? Ring4Text(p.kind) : Ring3Text(p.kind);
  if (text.empty()) return false;
  const bool undirected = four ? p.kind == 7 : p.kind == 5;
  if (!LineKindsFit(*N, undirected)) return false;
  const std::string rings = four ? " 4-rings count" : " 3-rings count";
  NetworkCommand c(N, std::string(text) + rings, p.copy != 0);
  SortRingsSilently(*N);
  ReportLine(" Now counting....");
  const double start = NowSeconds();
  const RingCounts counts = count(*N, [&](int64_t done, int64_t total) {
    ReportProgress(100.0 * static_cast<double>(done) / static_cast<double>(total), 6,
                   four ? "% finished. Time spent: " : "% lines finished. Time spent: ", start);
  });
  size_t k = 0;
  ForEachLine(N, [&](linesp l) { l->val = counts.values[k++]; });
  NetworkChanged(N);
  if (four) ReportLine(" " + Int64Str(static_cast<int64_t>(counts.rings)) + " " + std::string(text) + " 4-rings found.");
  c.Label(std::string(text) + rings + " of N");
  c.Log(four ? kSquaresKeyword : kTrianglesKeyword,
        " [" + IntStr(p.kind) + "," + IntStr(p.copy) + "]");
  return c.End();
}

}  // namespace

bool Count3Rings(kaz& N, const RingCountParams& p) {
  return CountRings(N, p, false, [&](const net1& M, const RingProgress& progress) {
    return Count3RingValues(M, static_cast<Ring3Kind>(p.kind), progress);
  });
}

bool Count4Rings(kaz& N, const RingCountParams& p) {
  return CountRings(N, p, true, [&](const net1& M, const RingProgress& progress) {
    return Count4RingValues(M, static_cast<Ring4Kind>(p.kind), progress);
  });
}

// ---------------------------------------------------------------- records
namespace {

// "N r RINGS3 s [kind,new] (n)" and RINGS4.
struct RingsLog {
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t kind = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &RingsLog::result, &RingsLog::keyword),
      fields::Int(&RingsLog::source), fields::Open('[', ","), fields::Int(&RingsLog::kind),
      fields::Int(&RingsLog::copy), fields::Close(']'), fields::Dim(&RingsLog::dimension));
  OMREX_LOG_FIELDS(RingsLog);
  static std::vector<RingsLog> Samples() {
    return {{"RINGS3", 2, 1, 5, 1, 30}, {"RINGS4", 1, 1, 7, 0, 200000}, {"RINGS3", 4, 2, 1, 1, 6}};
  }
};

struct ItemKind {
  std::string_view item;
  int kind;
};
constexpr ItemKind k3Kinds[] = {
    {"Undirected2", 5}, {"Cyclic1", 3}, {"Transitive1", 2}, {"All23", 4}, {"Out2", 1}};
constexpr ItemKind k4Kinds[] = {{"Undirected5", 7}, {"Cyclic2", 1},     {"Diamond1", 2},
                                {"Genealogical1", 3}, {"Transitive2", 4}, {"All32", 5},
                                {"Shortcuts1", 6}};
constexpr std::string_view k3Items[] = {"Undirected2", "Cyclic1", "Transitive1", "All23", "Out2"};
constexpr std::string_view k4Items[] = {"Undirected5", "Cyclic2",     "Diamond1", "Genealogical1",
                                        "Transitive2", "All32", "Shortcuts1"};

template <bool four>
bool AskRings(CommandRun& run) {
  int kind = 0;
  for (const ItemKind& k : four ? std::span<const ItemKind>(k4Kinds) : std::span<const ItemKind>(k3Kinds))
    if (k.item == run.item) kind = k.kind;
  const RingCountParams p{.kind = kind, .copy = run.AskNewNetwork() ? 1 : 0};
  return four ? Count4Rings(CurrentNetwork, p) : Count3Rings(CurrentNetwork, p);
}

// The kind and the new-network flag from the line, the flag a Boolean (0 false, any other
// number true); a kind outside the table refuses the line. The replay goes on after a refusal, and when the network has no lines or lines of
// the other kind.
template <bool four>
bool ReplayRings(MacroLine& line, const MacroSlotOffsets& o) {
  RingsLog a;
  RingsLog::Parse(line, a);
  if ((four ? Ring4Text(a.kind) : Ring3Text(a.kind)).empty())
    return WarnAndFail("Error in line: " + EchoedLine(line.Text()));
  if (!MapObject('N', a.source, o.firstNetwork)) return false;
  const RingCountParams p{.kind = a.kind, .copy = a.copy};
  return four ? Count4Rings(CurrentNetwork, p) : Count3Rings(CurrentNetwork, p);
}

const CommandRecord kRecords[] = {
    {.keyword = kTrianglesKeyword,
     .letter = 'N',
     .items = k3Items,
     .ask = AskRings<false>,
     .replay = ReplayRings<false>,
     .logCheck = LogArgsCheck<RingsLog>},
    {.keyword = kSquaresKeyword,
     .letter = 'N',
     .items = k4Items,
     .ask = AskRings<true>,
     .replay = ReplayRings<true>,
     .logCheck = LogArgsCheck<RingsLog>},
};

}  // namespace

std::span<const CommandRecord> RingCommands() { return kRecords; }

}  // namespace omrex
