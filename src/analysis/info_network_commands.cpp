// The Info commands on the current network: General, Line Rank, Indices, the Info of an
// acyclic network, the vertex number of a label, and the replay of the Info on multiple
// relations.
#include <algorithm>

#include "analysis/analysis_commands.h"
#include "analysis/info_network.h"
#include "model/commands/command_asks.h"
#include "model/core/intervals.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// The Info lines name the network twice: as the line's object and as its first argument.
bool MapInfoNetwork(const NetworkInfoLog& a, const MacroSlotOffsets& o) {
  return MapObject('N', a.network, o.firstNetwork);
}

int32_t Arg(const NetworkInfoLog& a, size_t i) { return i < a.args.size() ? a.args[i] : 0; }

// ---------------------------------------------------------------- General

constexpr std::string_view kGeneralItems[] = {"General1", "Info4"};
constexpr std::string_view kGeneralConstants[] = {
    "Number of Vertices",       "Number of Arcs",           "Number of Edges",
    "Density1 [loops allowed]", "Density2 [no loops allowed]", "Average Degree"};

bool AskGeneral(CommandRun&) { return InfoNetwork(0, AskHighLow); }

bool ReplayGeneral(MacroLine& line, const MacroSlotOffsets& o) {
  NetworkInfoLog a;
  NetworkInfoLog::Parse(line, a);
  if (!MapInfoNetwork(a, o)) return false;
  InfoNetwork(Arg(a, 0), Arg(a, 1));
  return true;
}

// ---------------------------------------------------------------- Line Rank

constexpr std::string_view kLineRankItems[] = {"LineRank1"};

bool AskLineRank(CommandRun& run) {
  PathEndpoints ends{CommandMemory().Tag(run.item),
                     std::min(HintInteger(run.item, 0), CurrentNetwork->dimen)};
  if (!InputPathEndpoints(4, ends)) return false;
  CommandMemory().SetTag(run.item, ends.from);
  CommandMemory().SetHint(run.item, IntStr(ends.to));
  return InfoLineRank({.from = ends.from, .to = ends.to});
}

bool ReplayLineRank(MacroLine& line, const MacroSlotOffsets& o) {
  NetworkInfoLog a;
  NetworkInfoLog::Parse(line, a);
  if (!MapInfoNetwork(a, o)) return false;
  InfoLineRank({.from = Arg(a, 0), .to = Arg(a, 1)});
  return true;
}

// ---------------------------------------------------------------- indices

constexpr std::string_view kIndicesItems[] = {"Indices1"};
constexpr std::string_view kRelinkingItems[] = {"RelinkingIndex1"};
constexpr std::string_view kRelinkingConstants[] = {"Relinking Index"};

template <bool (*Report)()>
bool AskReport(CommandRun&) {
  return Report();
}

template <bool (*Report)()>
bool ReplayReport(MacroLine& line, const MacroSlotOffsets& o) {
  NetworkInfoLog a;
  NetworkInfoLog::Parse(line, a);
  if (!MapInfoNetwork(a, o)) return false;
  Report();
  return true;
}

// ---------------------------------------------------------------- multiple relations

constexpr std::string_view kRelationsItems[] = {"MultipleRelations1"};
constexpr std::string_view kRelationsConstants[] = {"Number of Relations"};

// Multiple Relations Network > Info: all relations, the minimum total asked first.
bool AskRelations(CommandRun&) { return MultipleRelationsInfo(-1); }

bool ReplayRelations(MacroLine& line, const MacroSlotOffsets& o) {
  NetworkInfoLog a;
  NetworkInfoLog::Parse(line, a);
  if (!MapInfoNetwork(a, o)) return false;
  MultipleRelationsInfo(Arg(a, 0));
  return true;
}

// ---------------------------------------------------------------- vertex label

constexpr std::string_view kVertexLabelItems[] = {"VertexLabelVertexNumber1"};

// The number and label of a vertex chosen by number or by (part of) its label.
bool AskVertexLabel(CommandRun& run) {
  int32_t v = CommandMemory().Tag(run.item);
  if (!InputVertexOfNetwork(v, "Select Vertex Number or Vertex Label")) return false;
  CommandMemory().SetTag(run.item, v);
  const kaz N = CurrentNetwork;
  const std::string label =
      static_cast<size_t>(v) < N->vd.size() && N->vd[v] ? N->vd[v]->id : std::string();
  BeginInfoReport("Vertex Number and its Label");
  ReportLine(IntStr(v) + ". " + label);
  EndInfoReport();
  return true;
}

const CommandRecord kRecords[] = {
    {.keyword = "INFONET",
     .letter = 'N',
     .prefix = true,
     .items = kGeneralItems,
     .ask = AskGeneral,
     .replay = ReplayGeneral,
     .constants = kGeneralConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = "INFOLINERANK",
     .letter = 'N',
     .prefix = true,
     .items = kLineRankItems,
     .ask = AskLineRank,
     .replay = ReplayLineRank,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = "INFOMULNET",
     .letter = 'N',
     .prefix = true,
     .items = kRelationsItems,
     .ask = AskRelations,
     .replay = ReplayRelations,
     .constants = kRelationsConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = "NETINDICES",
     .letter = 'N',
     .items = kRelinkingItems,
     .ask = AskReport<InfoAcyclicNetwork>,
     .replay = ReplayReport<InfoAcyclicNetwork>,
     .constants = kRelinkingConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = "NETINDICES1",
     .letter = 'N',
     .items = kIndicesItems,
     .ask = AskReport<InfoNetworkIndices>,
     .replay = ReplayReport<InfoNetworkIndices>,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.items = kVertexLabelItems, .ask = AskVertexLabel},
};

}  // namespace

std::span<const CommandRecord> NetworkInfoCommands() { return kRecords; }

}  // namespace omrex
