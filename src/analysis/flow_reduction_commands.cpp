// Network > Create New Network > Transform > Reduction > Structural (Flow Graph).
#include <memory>
#include <string>

#include "analysis/flow_reduction.h"
#include "analysis/flow_reduction_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/object_label.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "N r FLOWRED N  (n)".
struct FlowReductionLog {
  static constexpr std::string_view kKeyword = "FLOWRED";
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  // The fields stand in the order of the line's text: the sample {2, 1, 2} is result 2, network 1
  // and dimension 2.
  static constexpr auto kFields = LogFields(
      fields::Start('N', &FlowReductionLog::result), fields::Int(&FlowReductionLog::network),
      fields::Blank(), fields::Dim(&FlowReductionLog::dimension));
  OMREX_LOG_FIELDS(FlowReductionLog);
  static std::vector<FlowReductionLog> Samples() { return {{2, 1, 2}, {7, 3, 15}}; }
  static constexpr LogObject<FlowReductionLog> kObjects[] = {{'N', &FlowReductionLog::network}};
};

bool AskFlowReduction(CommandRun&) {
  if (ReduceFlowGraph()) return true;
  return WarnAndFail("Network does not represent data flow.");
}

// The recorded numbers do not reach this step: the reduction runs on the current network, and the
// result's number and dimension come out anew.
bool RunFlowReduction() {
  if (ReduceFlowGraph()) return true;
  return WarnAndFail("Network does not represent data flow!");
}

constexpr std::string_view kItems[] = {"Structuralflowgraph1"};

const CommandRecord kRecords[] = {
    {.keyword = FlowReductionLog::kKeyword,
     .letter = 'N',
     .items = kItems,
     .ask = AskFlowReduction,
     .replay = ReplayLog<FlowReductionLog, RunFlowReduction>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<FlowReductionLog>},
};

}  // namespace

bool ReduceFlowGraph() {
  const net1* N = CurrentNetwork;
  if (!N || !IsFlowGraph(*N)) return false;
  BeginReport("Reducing - Structural (program flow graph)");
  const int32_t n = N->dimen;
  // Vertex numbers in r up to n are the network's own; those from n + 1 on are joins, which have
  // coordinates in r but no record in N->vd.
  const FlowReduction r = ReduceFlowGraphLines(*N);
  // The kept vertices renumbered in order; the first mode keeps its kept vertices.
  std::vector<int32_t> number(static_cast<size_t>(r.vertices) + 1, 0);
  int32_t m = 0, first = 0;
  // With kept = {1, 4, 7}, number[1], number[4] and number[7] become 1, 2 and 3, and m ends at 3.
  // Because r.kept is increasing, kept vertices of the first mode get the lowest numbers in R.
  for (int32_t v : r.kept) {
    number[v] = ++m;
    if (N->dimen2 > 0 && v <= N->dimen2) ++first;
  }
  kaz R = nullptr;
  // When the kept vertices all lie in the first mode, no second mode is left, so 0 is passed
  // instead of m.
  NewNetwork(R, m, first == m ? 0 : first);
  const size_t coordinates = n >= 1 && N->vd[1] ? N->vd[1]->koord.size() : 0;
  auto description = std::make_shared<std::string>(" ");
  for (int32_t v : r.kept) {
    if (v <= n) {
      SetVertexData(R, number[v], N->vd[v]);
      continue;
    }
    datav* d = NewVertexData();
    // The label carries the working copy's number, not the one in R: with n = 6 the first join is
    // v7 and reads joinX[0].
    d->id = "v" + IntStr(v);
    d->x = r.joinX[static_cast<size_t>(v - n - 1)];
    d->y = r.joinY[static_cast<size_t>(v - n - 1)];
    d->opis = description;
    d->koord.assign(coordinates, 0.0);
    SetVertexData(R, number[v], d);
  }
  for (const FlowReduction::Line& l : r.lines) {
    if (l.line < 0) {
      AddLine(R, LineSpec{.from = number[l.tail], .to = number[l.head]});
      continue;
    }
    const lines* s = N->pool.at(static_cast<uint32_t>(l.line));
    // Both ends are kept vertices, so their entries in number are not 0.
    AddLine(R, LineSpec{.from = number[l.tail],
                        .to = number[l.head],
                        .relation = s->nnum,
                        .value = s->val,
                        .edge = s->edge,
                        .labelRecord = s->opis});
  }
  R->mulnet = N->mulnet;
  R->vsebina = ObjectLabel(R->oznaka_tabele, "Reduction (flow) of N" + IntStr(N->oznaka_tabele), m);
  WriteSessionLog(FlowReductionLog{R->oznaka_tabele, N->oznaka_tabele, m}.Format());
  CurrentNetwork = R;
  EndReport();
  return true;
}

std::span<const CommandRecord> FlowReductionCommands() { return kRecords; }

}  // namespace omrex
