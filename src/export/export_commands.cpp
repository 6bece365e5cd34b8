// Export > 2D > EPS/PS and Export > Options of the Draw window, the export of the picture
// and the replay of its log line.
#include "export/export_commands.h"

#include <cctype>
#include <memory>
#include <new>

#include "draw/draw_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "export/eps_writer.h"
#include "model/core/objects.h"
#include "model/core/reldecl.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

constexpr const char* kEpsFilter =
    "EPS - WYSIWYG (*.eps)|*.eps|EPS - Clip (*.eps)|*.eps|EPS - NoClip (*.eps)|*.eps|"
    "PS - WYSIWYG (*.ps)|*.ps|PS - Clip (*.ps)|*.ps|PS - NoClip (*.ps)|*.ps";

std::function<void()>& ShowDefaults() {
  static std::function<void()> show;
  return show;
}

const std::string kNotWritable = "It is not possible to write to file ";

bool Fail(const std::string& text) {
  bool ok = true;
  FailWithWarning(text, ok);
  return false;
}

// The EPS/PS item: the save dialog with the remembered filter index, then the export.
bool EpsItem(CommandRun&) {
  FileDialogRequest request;
  request.save = true;
  request.caption = "Save";
  request.filter = kEpsFilter;
  request.directory = ExportDir;
  request.filterIndex = Options().EpsFilter >= 1 && Options().EpsFilter <= 6 ? Options().EpsFilter : 1;
  const std::string chosen = Shell().chooseFileWithFilter
                                 ? Shell().chooseFileWithFilter(request)
                                 : UI().ChooseSaveFile(request.caption, request.filter,
                                                       request.directory, "");
  if (chosen.empty()) return true;
  Options().EpsFilter = static_cast<uint8_t>(request.filterIndex >= 1 && request.filterIndex <= 6
                                                 ? request.filterIndex
                                                 : 1);
  NoteExportDirectory(chosen);
  return ExportEpsSvg(DrawWindowEpsRequest(chosen, Options().EpsFilter));
}

bool OptionsItem(CommandRun&) {
  if (ShowDefaults()) ShowDefaults()();
  return true;
}

bool ReplayEps(MacroLine& line, const MacroSlotOffsets& o) {
  EpsSvgLog a;
  EpsSvgLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  DrawLog shown;
  shown.partition = a.partition;
  shown.vector = a.vector;
  shown.secondVector = a.secondVector;
  shown.secondPartition = a.secondPartition;
  shown.thirdPartition = a.thirdPartition;
  ReplayDrawnObjects(shown, o);
  if (a.svg) return true;  // the SVG pictures are not written by this program yet
  ExportEpsSvg(DrawWindowEpsRequest(a.fileName, ReplayEpsMode(a.fileName, Options().EpsFilter)));
  return true;
}

#define OMREX_EXPORT_ITEM(name) constexpr std::string_view k##name[] = {"Form8." #name}
OMREX_EXPORT_ITEM(EPSPS1);
OMREX_EXPORT_ITEM(Options3);
#undef OMREX_EXPORT_ITEM

const CommandRecord kRecords[] = {
    {.keyword = EpsSvgLog::kEpsKeyword,
     .letter = 'E',
     .items = kEPSPS1,
     .ask = EpsItem,
     .replay = ReplayEps,
     .logCheck = LogArgsCheck<EpsSvgLog>},
    {.items = kOptions3, .ask = OptionsItem},
};

bool EndsWithNoCase(const std::string& s, std::string_view end) {
  if (s.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i]) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the log line

std::string EpsSvgLog::Format() const {
  std::string line = LogLineStart('E', network, svg ? kSvgKeyword : kEpsKeyword) + " " +
                     IntStr(partition) + " " + IntStr(vector) + " " + IntStr(secondVector) +
                     " " + IntStr(secondPartition) + " " + IntStr(thirdPartition) + " \"" +
                     fileName + "\"";
  if (svg) line += " " + IntStr(kind) + " " + IntStr(option);
  return line;
}

bool EpsSvgLog::Parse(MacroLine& line, EpsSvgLog& out) {
  out.svg = line.Keyword() == kSvgKeyword;
  out.network = line.RecordedNumber();
  out.partition = line.Int();
  out.vector = line.Int();
  out.secondVector = line.Int();
  out.secondPartition = line.Int();
  out.thirdPartition = line.Int();
  out.fileName = line.FileField();
  out.kind = out.svg ? line.Int() : 0;
  out.option = out.svg ? line.Int() : 0;
  return true;
}

std::vector<EpsSvgLog> EpsSvgLog::Samples() {
  return {{false, 1, 0, 0, 0, 0, 0, "picture.eps", 0, 0},
          {false, 3, 2, 1, 4, 5, 6, "/tmp/a b/karate.ps", 0, 0}};
}

// ---------------------------------------------------------------- the export

ExportRequest DrawWindowEpsRequest(const std::string& fileName, int epsMode) {
  const DrawState& s = Drawing();
  const DrawOptions& o = DrawWindowOptions();
  ExportRequest r;
  r.exportType = 0;
  r.withPartition = s.DrawWithPartition;
  r.withVector = s.DrawWithVector;
  r.markClusterOnly = o.SelectedGroup1;
  r.markMode = s.MarkVerticesUsing;
  r.fileName = fileName;
  r.epsMode = epsMode;
  r.pageWidth = s.ClientWidth;
  r.pageHeight = s.ClientHeight;
  r.drawArcs = o.Arcs1;
  r.drawEdges = o.Edges2;
  r.lineMarks = o.No3 ? 0 : (o.withLabels1 ? 1 : 2);
  r.sizeFactor = s.DrawVertexSize / 8;
  r.classPartition = r.colorPartition = CurrentPartition;
  return r;
}

int ReplayEpsMode(const std::string& fileName, int lastFilterIndex) {
  const int kind = lastFilterIndex >= 1 && lastFilterIndex <= 6 ? (lastFilterIndex - 1) % 3 + 1 : 1;
  return EndsWithNoCase(fileName, ".ps") ? kind + 3 : kind;
}

bool ExportEpsSvg(const ExportRequest& request) {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1 || request.exportType != 0) return false;
  ExportJob job;
  job.req = request;
  job.req.fileName = WithDefaultExtension(request.fileName, request.epsMode >= 4 ? ".ps" : ".eps",
                                          ExtensionRule::NoShortExtension);
  const std::string& name = job.req.fileName;
  if (!ExportFileWriteTest(name)) return Fail(kNotWritable + name);

  EpsSvgLog log;
  const DrawLog shown = CurrentDrawLog();
  log.network = shown.network;
  log.partition = request.withPartition && CurrentPartition ? CurrentPartition->oznaka_tabele : 0;
  if (request.withVector && CurrentVector) {
    log.vector = CurrentVector->oznaka_tabele;
    if (CurrentSecondVector) log.secondVector = CurrentSecondVector->oznaka_tabele;
  }
  log.secondPartition = shown.secondPartition;
  log.thirdPartition = shown.thirdPartition;
  log.fileName = name;
  WriteSessionLog(log.Format());

  SetUpExportJob(job);
  if (!EnsureShapesFile(job.shapesFileName)) return Fail(kNotWritable + job.shapesFileName);
  BuildShapesAndVertices(job);
  if (!WriteEps(job)) return Fail(kNotWritable + name);
  return true;
}

void InstallExportDefaultsWindow(std::function<void()> show) { ShowDefaults() = std::move(show); }

std::span<const CommandRecord> ExportCommands() { return kRecords; }

}  // namespace omrex
