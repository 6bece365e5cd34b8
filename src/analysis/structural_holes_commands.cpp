// The command Structural Holes: the networks and vector of the constraint measures of
// structural_holes.h for the current network, reported, labelled and logged.
#include "analysis/structural_holes_commands.h"

#include <algorithm>

#include "analysis/centralities_commands.h"
#include "analysis/structural_holes.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/report.h"
#include "model/session/result_warnings.h"
#include "model/text/text_routines.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace omrex {

namespace {
constexpr std::string_view kKeyword = "STRHOLES";
}  // namespace

void PrepareTieStrengths(kaz& W) {
  // Edges give half their value to each direction; every line is one relation, so that
  // lines of different relations between the same vertices are merged too.
  ForEachLine(W, [](lines* l) {
    if (l->edge) l->val /= 2;
    l->nnum = 1;
  });
  NetworkChanged(W);
  SplitEdgesIntoArcs(W, false);
  // Every arc i -> j without an arc j -> i gets one of value 0, in the order of the arcs.
  {
    const auto index = Adjacency(*W);
    const int32_t n = W->dimen;
    std::vector<int32_t> stamp(static_cast<size_t>(n) + 1, 0);
    std::vector<char> alone(W->pool.slotLimit(), 0);
    for (int32_t j = 1; j <= n; ++j) {
      for (const AdjacencyEntry& e : index->at(j))
        if (e.out()) stamp[static_cast<size_t>(e.other())] = j;
      for (const AdjacencyEntry& e : index->at(j))
        if (e.in() && stamp[static_cast<size_t>(e.other())] != j) alone[e.id()] = 1;
    }
    std::vector<std::pair<int32_t, int32_t>> added;
    ForEachLine(W, [&](lines* l) {
      if (alone[W->pool.idOf(l)]) {
        int32_t tail = 0, head = 0;
        ArcEnds(l, tail, head);
        added.emplace_back(head, tail);
      }
    });
    // Two parallel arcs without an opposite add two arcs of value 0, which the merge below
    // makes one, as it would have been.
    for (const auto& [from, to] : added)
      AddLine(W, LineSpec{.from = from, .to = to, .mark = 1, .relation = 1, .value = 0});
  }
  RemoveLoopsAndMultipleLines(W, false, MergeRule::Sum);
  RemoveLoopsAndMultipleLines(W, true, MergeRule::Sum);
}

bool StructuralHoles() {
  const kaz source = CurrentNetwork;
  if (!source) return false;
  const int32_t n = source->dimen;
  ExtendNetwork(CurrentNetwork, 0, true);
  const kaz W = CurrentNetwork;
  PrepareTieStrengths(CurrentNetwork);
  BeginReport("Structural Holes");
  const double start = NowSeconds();
  ExtendNetwork(CurrentNetwork, 0, true);
  const kaz C = CurrentNetwork;
  vec* V = NewVector(VectorList, CurrentVector, n);
  ConstraintResult r = ComputeConstraint(*W, [&](double percent) {
    ReportProgress(percent, 7, "% finished. Time spent: ", start);
  });
  // The copy has the lines of the working network in the same order.
  std::vector<lines*> copied;
  copied.reserve(static_cast<size_t>(CountLines(C)));
  ForEachLine(C, [&](lines* l) { copied.push_back(l); });
  size_t k = 0;
  ForEachLine(W, [&](lines* l) {
    const uint32_t id = W->pool.idOf(l);
    l->val = r.proportional[id];
    copied[k++]->val = r.dyadic[id];
  });
  NetworkChanged(W);
  NetworkChanged(C);
  ReportLine(RealStr(100, 7, 2) + "% finished.");
  for (int32_t v = 1; v <= n; ++v)
    if (!source->vl[static_cast<size_t>(v)]) r.aggregate[static_cast<size_t>(v)] = 1;
  V->p = std::move(r.aggregate);
  const std::string tail = IntStr(source->oznaka_tabele) + " (" + IntStr(n) + ")";
  W->vsebina = ObjectLabel(W->oznaka_tabele, "Proportional strength network of N" + tail);
  C->vsebina = ObjectLabel(C->oznaka_tabele, "Dyadic constraint in N" + tail);
  V->vsebina = ObjectLabel(V->oznaka_tabele, "Aggregate constraint in N" + tail);
  ReportIfNotFinite({V->p}, {W, C});
  WriteSessionLog(MeasureLog{'V', std::string(kKeyword), V->oznaka_tabele, source->oznaka_tabele, {}, n}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

bool AskStructuralHoles(CommandRun&) { return StructuralHoles(); }

constexpr std::string_view kItems[] = {"StructuralHoles1"};

const CommandRecord kRecords[] = {
    {.keyword = kKeyword,
     .letter = 'V',
     .items = kItems,
     .ask = AskStructuralHoles,
     .replay = ReplayLog<MeasureLog, RunWorker<StructuralHoles>>,
     .logCheck = LogArgsCheck<MeasureLog>},
};

}  // namespace

std::span<const CommandRecord> StructuralHolesCommands() { return kRecords; }

}  // namespace omrex
