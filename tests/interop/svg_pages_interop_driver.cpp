// Writes, for svg_pages_interop_check.py, the SVG pictures with their HTML pages of every
// SVG kind whose page holds check boxes, in both legend forms ("HTML with SVG" and "SVG
// with Controls", the latter for the kinds that offer it), as the Draw window's SVG export
// writes them: a small network of arcs and edges with labels (one of them outside ASCII),
// two relations, line values in three classes and a partition of two classes. One picture
// more is asked for under the name of its page ("asked.htm"): it goes to a name of its own.
//
// usage: svg_pages_interop_driver DIRECTORY   (writes DIRECTORY/pages.json, *.svg, *.htm)
#include <fstream>
#include <string>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "export/export_commands.h"
#include "export/svg_writer.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/export_defaults.h"
#include "model/session/frontend.h"
#include "model/session/session.h"

namespace {

using namespace omrex;

void Place(int32_t v, double x, double y) {
  datav* d = CurrentNetwork->vd[static_cast<size_t>(v)];
  d->x = x;
  d->y = y;
  d->z = 0.5;
}

// Four labelled vertices in two classes, the last label outside ASCII; labelled arcs and
// edges of two relations whose values differ.
void Network() {
  CreateNetwork(CurrentNetwork, 4, 0);
  const char* labels[] = {"one", "two", "three", "f\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD"};
  const double places[][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
  for (int32_t v = 1; v <= 4; ++v) {
    Place(v, places[v - 1][0], places[v - 1][1]);
    CurrentNetwork->vd[static_cast<size_t>(v)]->id = labels[v - 1];
  }
  AddLine(CurrentNetwork, {.from = 1, .to = 2, .relation = 1, .value = 1.0, .labelText = "a"});
  AddLine(CurrentNetwork, {.from = 2, .to = 3, .relation = 2, .value = 5.0, .labelText = "b"});
  AddLine(CurrentNetwork, {.from = 3, .to = 4, .relation = 1, .value = 9.0, .edge = true, .labelText = "c"});
  AddLine(CurrentNetwork, {.from = 4, .to = 1, .relation = 2, .value = 3.0, .edge = true, .labelText = "d"});
  clu1* c = NewPartition(PartitionList, CurrentPartition, 4, true);
  const int32_t classes[] = {1, 1, 2, 2};
  for (int32_t v = 1; v <= 4; ++v) c->p[static_cast<size_t>(v)] = classes[v - 1];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  ResetSession();
  WorkDir = NetDir = ExportDir = dir;
  SessionLogFileName = dir + "/log1.log";
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  ResetDrawState();
  ResetDrawOptions();
  ResetExportDefaults();
  ExportDefaults().Edit1 = dir + "/shapes.cfg";
  Network();
  // The kinds with check boxes; the nested ones exist only as "HTML with SVG".
  struct Page {
    uint8_t kind;
    int32_t tag;
    bool asPage = false;  // asked for under the name of its page
  };
  constexpr Page kPages[] = {
      {kSvgLabelsArcsEdges, 1}, {kSvgClasses, 1},          {kSvgNestedClasses, 1},
      {kSvgSemiLines, 1},       {kSvgLineValuesNested, 1}, {kSvgLineValues, 1},
      {kSvgRelations, 1},       {kSvgLabelsArcsEdges, 2},  {kSvgClasses, 2},
      {kSvgSemiLines, 2},       {kSvgLineValues, 2},       {kSvgRelations, 2},
      {kSvgLabelsArcsEdges, 1, true}};
  std::ofstream json(dir + "/pages.json");
  json << "[";
  bool ok = true, first = true;
  for (const Page p : kPages) {
    DrawWindowOptions().SVG1Tag = p.tag;
    const bool lineValues = p.kind == kSvgLineValuesNested || p.kind == kSvgLineValues;
    if (lineValues) ui.Answer("#3");  // three classes of line values
    const std::string asked =
        p.asPage ? dir + "/asked.htm"
                 : dir + "/kind" + std::to_string(p.kind) + "tag" + std::to_string(p.tag) + ".svg";
    const uint8_t option = lineValues ? 2 : p.kind == kSvgRelations ? 1 : 0;
    if (!ExportEpsSvg(DrawWindowSvgRequest(asked, p.kind, option))) ok = false;
    const std::string name = SvgPictureName(asked);
    const bool nested = p.kind == kSvgNestedClasses || p.kind == kSvgLineValuesNested;
    json << (first ? "\n" : ",\n") << "{\"kind\": " << int{p.kind}
         << ", \"controls\": " << (p.tag == 2 ? "true" : "false")
         << ", \"nested\": " << (nested ? "true" : "false") << ", \"asked\": \"" << asked
         << "\", \"page\": \"" << SvgPageName(name) << "\", \"svg\": \"" << name << "\"}";
    first = false;
  }
  json << "\n]\n";
  InstallFrontend(nullptr);
  return ok && json.good() ? 0 : 1;
}
