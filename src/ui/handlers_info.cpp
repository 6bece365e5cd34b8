// Handlers of the Info items of the Network menu (Network > Info, 2-Mode Network > Info,
// Acyclic Network > Info) and of the Info menu (Report window, memory report, About).
#include <algorithm>

#include "analysis/info_network.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "ui/handlers_common.h"
#include "ui/memory_report.h"
#include "ui/menu_table.h"
#include "ui/shell_services.h"

namespace omrex {
namespace {

bool LineRank(MenuRun&) {
  const char* item = "LineRank1";
  PathEndpoints ends{CommandMemory().Tag(item),
                     std::min(HintInteger(item, 0), CurrentNetwork->dimen)};
  if (!InputPathEndpoints(4, ends)) return false;
  CommandMemory().SetTag(item, ends.from);
  CommandMemory().SetHint(item, IntStr(ends.to));
  return InfoLineRank(ends.from, ends.to);
}

// The number and label of a vertex chosen by number or by (part of) its label.
bool VertexNumberOfLabel(MenuRun&) {
  const char* item = "VertexLabelVertexNumber1";
  int32_t v = CommandMemory().Tag(item);
  if (!InputVertexOfNetwork(v, "Select Vertex Number or Vertex Label")) return false;
  CommandMemory().SetTag(item, v);
  const kaz N = CurrentNetwork;
  const std::string label =
      static_cast<size_t>(v) < N->vd.size() && N->vd[v] ? N->vd[v]->id : std::string();
  BeginInfoReport("Vertex Number and its Label");
  ReportLine(IntStr(v) + ". " + label);
  EndInfoReport();
  return true;
}

}  // namespace

void BindInfoHandlers(MenuTable& menu) {
  menu.Bind("General1", [](MenuRun&) { return InfoNetwork(0, AskHighLow); });
  menu.Bind("Info4", [](MenuRun&) { return InfoNetwork(0, AskHighLow); });
  menu.Bind("LineRank1", LineRank);
  menu.Bind("Indices1", [](MenuRun&) { return InfoNetworkIndices(); });
  menu.Bind("VertexLabelVertexNumber1", VertexNumberOfLabel);
  menu.Bind("RelinkingIndex1", [](MenuRun&) { return InfoAcyclicNetwork(); });
  menu.Bind("ShowReportWindow1", [](MenuRun&) {
    UI().ShowReportWindow();
    return true;
  });
  menu.Bind("Memory1", [](MenuRun&) {
    MemoryMenuReport();
    return true;
  });
  menu.Bind("About1", [](MenuRun&) {
    if (!ShellServices().showAboutWindow) return false;
    ShellServices().showAboutWindow();
    return true;
  });
}

}  // namespace omrex
