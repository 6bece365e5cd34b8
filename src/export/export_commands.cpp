// Export > 2D > EPS/PS and Export > Options of the Draw window, the export of the picture
// and the replay of its log line.
#include "export/export_commands.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/stepping.h"
#include "export/draw_selection.h"
#include "export/eps_writer.h"
#include "export/export_values.h"
#include "export/svg_writer.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/export_defaults.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/core/network.h"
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

// The EPS/PS item: the save dialog with the remembered filter index, then the export.
bool EpsItem(CommandRun&) {
  FileDialogRequest request;
  request.save = true;
  request.caption = "Save";
  request.filter = kEpsFilter;
  request.directory = ExportDir;
  request.filterIndex = Options().EpsFilter >= 1 && Options().EpsFilter <= 6 ? Options().EpsFilter : 1;
  const std::string chosen = UI().ChooseFile(request);
  if (chosen.empty()) return true;
  Options().EpsFilter = static_cast<uint8_t>(request.filterIndex >= 1 && request.filterIndex <= 6
                                                 ? request.filterIndex
                                                 : 1);
  NoteExportDirectory(chosen);
  return ExportEpsSvg(DrawWindowEpsRequest(chosen, Options().EpsFilter));
}

// The check items of the SVG menu. Different Colors and GreyScale exclude each other.
bool UseColorsItem(CommandRun&) {
  DrawOptions& o = DrawWindowOptions();
  o.UseColors1 = !o.UseColors1;
  if (o.UseColors1) o.UseGrayScale1 = false;
  return true;
}
bool UseGrayScaleItem(CommandRun&) {
  DrawOptions& o = DrawWindowOptions();
  o.UseGrayScale1 = !o.UseGrayScale1;
  if (o.UseGrayScale1) o.UseColors1 = false;
  return true;
}
bool DifferentWidthsItem(CommandRun&) {
  DrawWindowOptions().DifferentWidths1 = !DrawWindowOptions().DifferentWidths1;
  return true;
}
bool SeriesItem(CommandRun&) {
  DrawOptions& o = DrawWindowOptions();
  o.All1 = !o.All1;
  if (o.All1) ShowMessage("Do not forget to set appropriate options in Options/PreviousNext/Apply to!");
  return true;
}

bool OptionsItem(CommandRun&) {
  if (ShowDefaults()) ShowDefaults()();
  return true;
}

bool ReplayEps(MacroLine& line, const MacroSlotOffsets& o) {
  EpsSvgLog a;
  EpsSvgLog::Parse(line, a);
  if (!MapObject('N', a.shown.network, o.firstNetwork)) return false;
  // An SVG kind the menu has, with a line option that Line Values > Options gives.
  if (a.svg && !(LineValuesWithin(line, {a.kind}, IntRange{kSvgGeneral, kSvgRelations}) &&
                 LineValuesWithin(line, {a.option}, IntRange{0, kSvgLineOptions})))
    return false;
  ReplayDrawnObjects(a.shown, o);
  // The dividing values of the line-value kinds are asked for this line, as the menu asks them.
  if (a.svg)
    return ExportEpsSvg(DrawWindowSvgRequest(a.fileName, static_cast<uint8_t>(a.kind),
                                             static_cast<uint8_t>(a.option)));
  return ExportEpsSvg(DrawWindowEpsRequest(a.fileName, ReplayEpsMode(a.fileName, Options().EpsFilter)));
}

// The SVG kinds of the Export > 2D > SVG items, in kind order.
constexpr std::string_view kSvgComponents[] = {"General1",      "LabelsArcsEdges1", "Classes1",
                                               "NestedClasses1", "Classes11",        "NestedClasses2",
                                               "Classes2",      "MultipleNetworks1"};

uint8_t SvgKindOfItem(std::string_view item) {
  for (size_t k = 0; k < std::size(kSvgComponents); ++k)
    if (item == kSvgComponents[k] || ItemComponent(item) == kSvgComponents[k]) return static_cast<uint8_t>(k + 1);
  return 0;
}

// The line option of the line-value kinds from Line Values > Options.
uint8_t SvgLineValueOption() {
  const DrawOptions& o = DrawWindowOptions();
  if (o.DifferentWidths1) return o.UseColors1 ? 6 : o.UseGrayScale1 ? 5 : 4;
  if (o.UseGrayScale1) return 3;
  return o.UseColors1 ? 2 : 1;
}

// The Export > 2D > SVG items: the checks of the kind, the save dialog (the HTML page or
// the SVG with its own controls), the file name with ".svg", then one picture or the series.
bool SvgItem(CommandRun& run) {
  const uint8_t kind = SvgKindOfItem(run.item);
  const net1* N = CurrentNetwork;
  if (kind == 0 || !N) return false;
  uint8_t option = 0;
  if (kind >= kSvgLineValuesNested) {
    if (!N->l) {
      ShowMessage("There are no lines in network.");
      return false;
    }
    if (kind <= kSvgLineValues) {
      const lines* last = nullptr;
      ForEachLine(N, [&](const lines* l) { last = l; });
      bool equal = true;
      ForEachLine(N, [&](const lines* l) { equal = equal && l->val == last->val; });
      if (equal) {
        ShowMessage("All values of lines are equal to " + FormatReal(0, 4, 4, last->val, 0.0001) + ".");
        return false;
      }
      option = SvgLineValueOption();
    } else {
      option = 1;
    }
  }
  DrawOptions& o = DrawWindowOptions();
  const bool htmlOnly = kind == kSvgNestedClasses || kind == kSvgLineValuesNested;
  FileDialogRequest request;
  request.save = true;
  request.caption = "Save";
  request.filter = htmlOnly ? "HTML with SVG (*.htm)|*.htm"
                            : "HTML with SVG (*.htm)|*.htm|SVG with Controls (*.svg)|*.svg";
  request.directory = ExportDir;
  request.filterIndex = htmlOnly ? 1 : (o.SVG1Tag == 2 ? 2 : 1);
  const std::string chosen = UI().ChooseFile(request);
  if (chosen.empty()) return true;
  const int32_t oldTag = o.SVG1Tag;
  o.SVG1Tag = htmlOnly ? 1 : (request.filterIndex == 2 ? 2 : 1);
  const std::string name =
      SvgPictureName(WithDefaultExtension(chosen, ".svg", ExtensionRule::NoShortExtension));
  ExportRequest first = DrawWindowSvgRequest(name, kind, option);
  if (first.classPartition && first.classPartition != CurrentPartition)
    ShowMessage("Two partitions used:\n  The first will determine colors.\n  The second will determine clusters.");
  bool ok = true;
  if (!o.All1) {
    ok = ExportEpsSvg(first);
  } else {
    ok = ExportSvgSeries(name, kind, option);
  }
  NoteExportDirectory(chosen);
  if (htmlOnly) o.SVG1Tag = oldTag;
  return ok;
}

#define OMREX_EXPORT_ITEM(name) constexpr std::string_view k##name[] = {"Form8." #name}
OMREX_EXPORT_ITEM(EPSPS1);
constexpr std::string_view kSvgItems[] = {"Form8.General1",       "Form8.LabelsArcsEdges1",
                                          "Form8.Classes1",       "Form8.NestedClasses1",
                                          "Form8.Classes11",      "Form8.NestedClasses2",
                                          "Form8.Classes2",       "Form8.MultipleNetworks1"};
OMREX_EXPORT_ITEM(Options3);
OMREX_EXPORT_ITEM(UseColors1);
OMREX_EXPORT_ITEM(UseGrayScale1);
OMREX_EXPORT_ITEM(DifferentWidths1);
OMREX_EXPORT_ITEM(All1);
#undef OMREX_EXPORT_ITEM

const CommandRecord kRecords[] = {
    {.keyword = EpsSvgLog::kEpsKeyword,
     .letter = 'E',
     .items = kEPSPS1,
     .ask = EpsItem,
     .replay = ReplayEps,
     .logCheck = LogArgsCheck<EpsSvgLog>},
    {.keyword = EpsSvgLog::kSvgKeyword,
     .letter = 'E',
     .items = kSvgItems,
     .ask = SvgItem,
     .replay = ReplayEps,
     .logCheck = LogArgsCheck<EpsSvgLog>},
    {.items = kOptions3, .ask = OptionsItem},
    {.items = kUseColors1, .ask = UseColorsItem},
    {.items = kUseGrayScale1, .ask = UseGrayScaleItem},
    {.items = kDifferentWidths1, .ask = DifferentWidthsItem},
    {.items = kAll1, .ask = SeriesItem},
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
  std::string line = shown.LogText('E', svg ? kSvgKeyword : kEpsKeyword) + " \"" + fileName + "\"";
  if (svg) line += " " + IntStr(kind) + " " + IntStr(option);
  return line;
}

bool EpsSvgLog::Parse(MacroLine& line, EpsSvgLog& out) {
  out.svg = line.Keyword() == kSvgKeyword;
  out.shown = ShownObjects::Read(line);
  out.fileName = line.FileName();
  out.kind = out.svg ? line.Int() : 0;
  out.option = out.svg ? line.Int() : 0;
  return true;
}

std::vector<EpsSvgLog> EpsSvgLog::Samples() {
  return {{false, {1, 0, 0, 0, 0, 0}, "picture.eps", 0, 0},
          {false, {3, 2, 1, 4, 5, 6}, "/tmp/a b/karate.ps", 0, 0},
          {true, {1, 2, 0, 0, 0, 0}, "/tmp/net.svg", 3, 0},
          {true, {2, 1, 3, 0, 4, 5}, "c:/pictures/net0007.svg", 7, 6}};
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

const clu1* SvgClassPartition(uint8_t kind) {
  const net1* N = CurrentNetwork;
  const DrawOptions& o = DrawWindowOptions();
  const clu1* second = CurrentSecondPartition;
  if (kind >= kSvgClasses && kind <= kSvgSemiLines && N && second && second->dimen == N->dimen &&
      !o.SecondPartitionforFont1 && !o.UseThirdPartitionforFontSize1)
    return second;
  return CurrentPartition;
}

ExportRequest DrawWindowSvgRequest(const std::string& fileName, uint8_t kind, uint8_t option) {
  // The nested kinds exist only as "HTML with SVG": their switches step through the numeric
  // group ids that only that form writes. A replayed line writes what the menu wrote.
  const bool htmlOnly = kind == kSvgNestedClasses || kind == kSvgLineValuesNested;
  const int32_t tag = htmlOnly ? 1 : DrawWindowOptions().SVG1Tag;
  ExportRequest r = DrawWindowEpsRequest(fileName, tag);
  r.exportType = kind;
  r.svgLineOption = option;
  r.svgWithControls = tag == 2;
  r.classPartition = SvgClassPartition(kind);
  r.colorPartition = CurrentPartition;
  return r;
}

bool ExportSvgSeries(const std::string& fileName, uint8_t kind, uint8_t option) {
  const LimitedNumbersWarning numbers;  // one warning for the whole series
  constexpr int32_t kMostPictures = 9998;
  // The pictures to come: this one and one for each step the objects can take.
  const int64_t total = std::min<int64_t>(kMostPictures, int64_t{1} + AvailableDrawSteps(true));
  // A long series reports every few seconds in a block of its own, opened with the first
  // line, and asks whether to go on once it has run a minute (then two, four, ... since the
  // last answer) with more than that left; No ends it with the pictures written. A batch
  // run writes the whole series.
  const double start = NowSeconds();
  GoOnSchedule question(start);
  bool reporting = false;
  bool ok = true;
  for (int32_t i = 1; i <= kMostPictures; ++i) {
    const ExportRequest r = DrawWindowSvgRequest(SeriesPictureName(fileName, i), kind, option);
    ok = ExportEpsSvg(r) && ok;
    // The series goes on while the objects of the next step exist and fit the class partition.
    if (i == kMostPictures || !CheckDrawSelection(r.classPartition)) break;
    const double now = NowSeconds();
    const int64_t pictures = std::max<int64_t>(total, i + 1);
    const double left = (now - start) * static_cast<double>(pictures - i) / i;
    if (ProgressDue()) {
      if (!reporting) BeginReport("Exporting SVG pictures");
      reporting = true;
      LongRunProgressLine(StepsDoneLine(i, pictures, "pictures written", now - start));
    }
    if (question.Due(now, left)) {
      if (!AskGoOnAfter(i, "pictures written")) break;
      question.Answered(NowSeconds());
    }
    if (!StepDrawObjectsNext()) break;
  }
  if (reporting) EndReport();
  return ok;
}

void SetUpExportJob(ExportJob& job) {
  SetExportPage(job);
  ExportJobSources sources;
  sources.defaults = &ExportDefaults();
  sources.scene = CurrentScene(job.req.pageWidth, job.req.pageHeight);
  sources.currentPartition = CurrentPartition;
  sources.workDir = WorkDir;
  SetUpExportJob(job, std::move(sources));
}

void BuildShapesAndVertices(ExportJob& job) {
  ResolveShapesAndVertices(job);
  if (job.manWomanAveraged)
    ShowWarning(
        "Cannot resize 'man' and 'woman' shapes for different amounts in x and y directions "
        "when exporting to EPS.\n"
        "Instead an average magnification in x and y direction was taken for both "
        "directions.\n"
        "Use export to SVG if you need different magnifications in x and y directions for "
        "'man' and 'woman' shapes.");
}

bool ExportEpsSvg(const ExportRequest& request) {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1 || request.exportType > kSvgRelations) return false;
  const bool svg = request.exportType != 0;
  const LimitedNumbersWarning numbers;
  ExportJob job;
  job.req = request;
  LineValueClasses classes;
  if (svg) {
    job.req.fileName = SvgPictureName(request.fileName);
    const uint8_t kind = request.exportType;
    if (kind >= kSvgClasses && kind <= kSvgSemiLines &&
        !(request.classPartition && request.classPartition->dimen == N->dimen)) {
      return WarnAndFail("Network and Partition of equal size needed.");
    }
    // The line classes are asked before anything is written: a cancel leaves no file.
    if (kind == kSvgLineValuesNested || kind == kSvgLineValues) {
      ClassBoundaries cb;
      if (!MakeClassBoundaries(cb, false)) return false;
      classes.m = cb.m;
      classes.b = cb.b;
    }
  } else {
    job.req.fileName = WithDefaultExtension(request.fileName, request.epsMode >= 4 ? ".ps" : ".eps",
                                            ExtensionRule::NoShortExtension);
  }
  const std::string& name = job.req.fileName;
  // The file named is the one not written: the picture, or the SVG picture's page.
  std::string notWritten = name;
  // A file the export reads that cannot be read to its end (the shapes file, the SVG
  // picture that its page takes in) fails it: the file is not written.
  try {
    // The shapes file first: a file of someone else's that it names refuses the export.
    const std::string shapesFile = ShapesFilePath(ExportDefaults(), WorkDir);
    WriteResult shapesWritten = WriteResult::Written();
    switch (EnsureShapesFile(shapesFile, shapesWritten)) {
      case ShapesFileState::Ready: break;
      case ShapesFileState::NotShapes: return FailWithWarning(NotShapesFileWarning(shapesFile));
      case ShapesFileState::NotWritten: return FailNotWritten(shapesFile, shapesWritten);
    }
    if (const WriteResult tried = FileWriteTest(name); !tried) return FailNotWritten(name, tried);

    EpsSvgLog log;
    log.svg = svg;
    // The drawing's objects, with the partition and vectors of the request.
    ShownObjects& shown = log.shown;
    shown = CurrentDrawLog().shown;
    shown.partition = request.withPartition && CurrentPartition ? CurrentPartition->oznaka_tabele : 0;
    shown.vector = shown.secondVector = 0;
    if (request.withVector && CurrentVector) {
      shown.vector = CurrentVector->oznaka_tabele;
      if (CurrentSecondVector) shown.secondVector = CurrentSecondVector->oznaka_tabele;
    }
    // Classes of the second partition: its number replays them.
    if (svg && request.classPartition && request.classPartition == CurrentSecondPartition)
      shown.secondPartition = CurrentSecondPartition->oznaka_tabele;
    log.fileName = name;
    log.kind = svg ? request.exportType : 0;
    log.option = svg ? request.svgLineOption : 0;
    WriteSessionLog(log.Format());

    // A page whose picture carries a number is one of a series: it links on to the next
    // picture when the drawing can step to it.
    job.req.seriesGoesOn = svg && SvgPictureNumber(name) > 0 && CheckDrawSelection(job.req.classPartition);
    SetUpExportJob(job);
    BuildShapesAndVertices(job);
    const WriteResult written =
        svg ? WriteSvg(job, classes.m > 0 ? &classes : nullptr, notWritten) : WriteEps(job);
    if (!written) return FailNotWritten(notWritten, written);
    return true;
  } catch (const TextFileReadError& e) {
    // The read's own warning gives the reason; the picture's says only that it is not written.
    ShowWarning(e.what());
    return FailNotWritten(notWritten, WriteResult::Failed(0));
  }
}

std::string ChooseExportFileAndFilter(const std::string& filter, const std::string& extension, int& filterIndex) {
  FileDialogRequest request;
  request.save = true;
  request.caption = "Save";
  request.filter = filter;
  request.directory = ExportDir;
  request.filterIndex = filterIndex;
  request.defaultExt = extension;
  const std::string file = UI().ChooseFile(request);
  filterIndex = request.filterIndex;
  if (!file.empty()) NoteExportDirectory(file);
  return file;
}

void InstallExportDefaultsWindow(std::function<void()> show) { ShowDefaults() = std::move(show); }

std::span<const CommandRecord> ExportCommands() { return kRecords; }

}  // namespace omrex
