// Export > 3D of the Draw window: the items, the exports of the current drawing through the
// writers, their log lines and the replay of the lines.
#include "export/export3d_commands.h"
#include "export/export_values.h"

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/stepping.h"
#include "export/draw_selection.h"
#include "export/export_commands.h"
#include "export/kinemage_writer.h"
#include "export/molfile_writer.h"
#include "export/vrml_writer.h"
#include "export/x3d_writer.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/export_defaults.h"
#include "model/session/frontend.h"
#include "model/session/shell.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Begins with a blank so that it can be joined straight to the network's part of a log line;
// Scene3dLog::Parse reads the three numbers in this same order.
std::string ObjectsText(int32_t p, int32_t v, int32_t v2) {
  return " " + IntStr(p) + " " + IntStr(v) + " " + IntStr(v2);
}

// The scene of the current drawing for an export that shows the current partition and the
// current vector as asked (each only when it has the network's dimension).
DrawScene Export3dScene(bool withPartition, bool withVector) {
  DrawScene s = CurrentScene();
  if (!s.network) return s;
  const int32_t n = s.network->dimen;
  // The sizes must match because partitions and vectors are indexed by vertex number. These lines
  // replace whatever CurrentScene put in the three fields; its other fields, such as the second
  // partition, are left as they are.
  s.partition = withPartition && CurrentPartition && CurrentPartition->dimen == n ? CurrentPartition : nullptr;
  s.vector = withVector && CurrentVector && CurrentVector->dimen == n ? CurrentVector : nullptr;
  // Hangs on s.vector, so a second vector is never shown without a first.
  s.secondVector = s.vector && CurrentSecondVector && CurrentSecondVector->dimen == n ? CurrentSecondVector : nullptr;
  return s;
}

}  // namespace

// Needs a current network. The steps are: open, write, close, then log; each failure returns
// before WriteSessionLog, so only an export whose file was completed leaves a line that can be
// replayed.
bool ExportVrml(const Export3dParams& given) {
  if (!CurrentNetwork) return false;
  // Declared before the file, so it lives through writing, closing and logging and is destroyed
  // last.
  const LimitedNumbersWarning numbers;
  ExportFile f(ExportFileName(given.fileName, ".wrl", ExportExtension::NoShortExtension),
               WriteEncoding::CodePage, true);
  if (const WriteResult opened = f.Open(); !opened) return FailNotWritten(f.Name(), opened);
  Export3dParams p = given;
  // The caller's parameters need not carry the defaults: the copy gets them here, and any pointer
  // already in given is replaced.
  p.defaults = &ExportDefaults();
  WriteVrml(f, Export3dScene(p.withPartition, p.withVector), p);
  if (const WriteResult closed = f.Close(); !closed) return FailNotWritten(f.Name(), closed);
  Scene3dLog log;
  log.shown = Shown3dObjects(p.withPartition, p.withVector);
  // The completed name, extension included, goes into the log line, so a replay names the same
  // file.
  log.fileName = f.Name();
  log.vertexFactor = p.vertexFactor;
  log.lineFactor = p.lineFactor;
  WriteSessionLog(log.Format());
  return true;
}

// Runs like ExportVrml but writes UTF-8 text, keeps the scene for the log afterwards and records
// more objects, since the options can bring a second and a third partition into the drawing.
bool ExportX3d(const Export3dParams& given) {
  if (!CurrentNetwork) return false;
  const LimitedNumbersWarning numbers;
  ExportFile f(ExportFileName(given.fileName, ".x3d", ExportExtension::NoShortExtension), WriteEncoding::Utf8,
               true);
  if (const WriteResult opened = f.Open(); !opened) return FailNotWritten(f.Name(), opened);
  Export3dParams p = given;
  p.defaults = &ExportDefaults();
  const DrawScene s = Export3dScene(p.withPartition, p.withVector);
  WriteX3d(f, s, p);
  if (const WriteResult closed = f.Close(); !closed) return FailNotWritten(f.Name(), closed);

  const DrawOptions& o = *s.options;
  Scene3dLog log;
  log.x3d = true;
  log.shown = Shown3dObjects(p.withPartition, p.withVector);
  // The second partition is logged only when an option makes use of it for class numbers, symbols
  // or fonts; being present in the scene is not enough. The third partition follows the same rule
  // with its own two options.
  if ((o.PartitionClasses1 || o.ShapesBelongingtoPartitionClusters1 || o.SecondPartitionforFont1) &&
      s.secondPartition)
    log.shown.secondPartition = s.secondPartition->oznaka_tabele;
  if ((o.UseThirdPartitionforFontSize1 || o.UseThirdPartitionforColorofSymbols1) && s.thirdPartition)
    log.shown.thirdPartition = s.thirdPartition->oznaka_tabele;
  log.fileName = f.Name();
  log.vertexFactor = p.vertexFactor;
  log.lineFactor = p.lineFactor;
  WriteSessionLog(log.Format());
  return true;
}

bool ExportMolfile(const MolfileParams& p) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  std::vector<std::pair<int32_t, int32_t>> bonds;
  // The bonds are collected before any file is opened, so a network that is too large ends with
  // the warning and leaves an existing file of that name as it was.
  if (!MolfileBonds(*N, p.drawArcs, p.drawEdges, bonds)) return FailWithWarning(kMolfileTooLarge);
  ExportFile f(ExportFileName(p.fileName, ".mol", ExportExtension::LastFourNoDot), WriteEncoding::CodePage,
               false);
  if (const WriteResult opened = f.Open(); !opened) return FailNotWritten(f.Name(), opened);
  // The writer gets a null partition when none was asked for, none is current, or its size differs
  // from the network's.
  const clu1* C = p.withPartition && CurrentPartition && CurrentPartition->dimen == N->dimen ? CurrentPartition : nullptr;
  WriteMolfile(f, *N, bonds, C, Options().PartitionColors, p.resizeFactor);
  if (const WriteResult closed = f.Close(); !closed) return FailNotWritten(f.Name(), closed);
  MolfileLog log;
  // The molfile itself takes no vector, and its parameters have no flag for one; the log line
  // still records the drawing's vectors, read from the drawing state.
  SetShown(log, Shown3dObjects(p.withPartition, Drawing().DrawWithVector));
  log.fileName = f.Name();
  log.factor = p.resizeFactor;
  WriteSessionLog(log.Format());
  return true;
}

// Writes one network (mode 0), the relations (mode 2) or, in any other mode, the current network
// and those that follow it. Taking the scene comes before opening the file, and each further step
// in the loop needs a new take before its Network call.
bool ExportKinemage(const KinemageParams& given) {
  if (!CurrentNetwork) return false;
  const LimitedNumbersWarning numbers;
  KinemageParams p = given;
  // Kept from before the loop, because stepping changes the current objects. The log line must
  // name the objects the export began with, so that a replay starts from the same place.
  const ShownObjects started = Shown3dObjects(p.withPartition, p.withVector);
  KinemageWriter w(p, ExportNumber(ValDouble(ExportDefaults().ars)));
  // The objects of the current step; false (with the warning) when its groups are too many.
  auto take = [&]() {
    const DrawScene s = Export3dScene(p.withPartition, p.withVector);
    const int32_t n = s.network->dimen;
    // Checked anew at each step, since the next network may have another number of vertices.
    // Without withPartition both pointers become null here, whatever the loop has put into them.
    if (!p.withPartition || !p.colorPartition || p.colorPartition->dimen != n) p.colorPartition = nullptr;
    if (!p.withPartition || !p.classPartition || p.classPartition->dimen != n) p.classPartition = nullptr;
    const KinemageGroups& groups = w.Take(s);
    // The limits on groups matter only when clusters are shown, so the relations mode and a
    // drawing without a class partition pass at once.
    if (p.kinemageMode == 2 || !p.classPartition) return true;
    if (groups.count <= kKinemageMaxGroups && groups.items <= kKinemageMaxItems) return true;
    return FailWithWarning("Too many groups of neighbour clusters: " + Int64Str(groups.count) +
                           " groups with " + Int64Str(groups.items) + " points and line ends.");
  };
  // A first step with too many groups ends the export before the file is touched.
  if (!take()) return false;
  ExportFile f(ExportFileName(p.fileName, ".kin", ExportExtension::LastFourNoDot), WriteEncoding::CodePage, true);
  if (const WriteResult opened = f.Open(); !opened) return FailNotWritten(f.Name(), opened);
  w.Begin(f, CurrentNetwork->vsebina);
  if (p.kinemageMode == 2) {
    w.Relations();
  } else if (p.kinemageMode == 0) {
    w.Network(1);
  } else {
    // With three networks the calls run Network(1), step, take, Network(2), step, take,
    // Network(3), and then the failed step ends the loop. Each break leaves a file with the
    // networks written so far, which is still closed and logged as a success.
    for (int32_t k = 1; k <= 998; ++k) {
      w.Network(k);
      // The limit is tested before stepping, so after the 998th network the current objects stay
      // on the last one written.
      if (k == 998 || !CheckDrawSelection(p.classPartition)) break;
      // Must be read before the step. When one partition serves both colours and classes, both
      // pointers move on to the new current partition; when they differ, both stay as they were.
      const bool same = p.classPartition == p.colorPartition;
      if (!StepDrawObjectsNext()) break;
      if (same) p.classPartition = p.colorPartition = CurrentPartition;
      if (!take()) break;
    }
  }
  if (const WriteResult closed = f.Close(); !closed) return FailNotWritten(f.Name(), closed);
  KinemageLog log;
  SetShown(log, started);
  // Here the name is logged as it was given, before an extension is added; a replay passes it
  // through ExportFileName again and reaches the same file.
  log.fileName = given.fileName;
  log.listType = p.listType;
  log.factor = p.resizeFactor;
  log.neighbourClusters = p.neighbourClusters;
  log.mode = p.kinemageMode;
  WriteSessionLog(log.Format());
  return true;
}

namespace {

// The parameters of a VRML or X3D export of the current drawing into fileName with the
// sizes a (vertices) and b (lines).
Export3dParams DrawingParams(const std::string& fileName, double a, double b) {
  const DrawState& s = Drawing();
  const DrawOptions& o = DrawWindowOptions();
  Export3dParams p;
  p.fileName = fileName;
  p.withPartition = s.DrawWithPartition;
  p.withVector = s.DrawWithVector;
  p.vertexFactor = a;
  p.lineFactor = b;
  p.backgroundColor = ExportDefaults().Edit6;
  p.markMode = s.MarkVerticesUsing;
  p.drawArcs = o.Arcs1;
  p.drawEdges = o.Edges2;
  return p;
}

// The save dialog of an export item; empty after Cancel. A confirmed dialog moves the
// export folder.
std::string ChooseExportFile(const std::string& filter, const std::string& extension) {
  const std::string chosen = UI().ChooseSaveFile("Save", filter, ExportDir, extension);
  if (!chosen.empty()) NoteExportDirectory(chosen);
  return chosen;
}

template <bool X3d>
bool SceneItem(CommandRun&) {
  // One body serves both menu items, with X3d picking the dialog and the writer. It returns false
  // without a network, after Cancel and when the export fails.
  if (!CurrentNetwork) return false;
  // The sizes are read before the dialog, as the window shows them.
  const double a = ExportNumber(ValDouble(ExportDefaults().Edit11)),
               b = ExportNumber(ValDouble(ExportDefaults().Edit12));
  const std::string file = X3d ? ChooseExportFile("X3D (*.x3d)|*.x3d", "x3d")
                               : ChooseExportFile("VRML 1.0 (*.wrl)|*.wrl", "wrl");
  if (file.empty()) return false;
  const Export3dParams p = DrawingParams(file, a, b);
  return X3d ? ExportX3d(p) : ExportVrml(p);
}

// The partition and vectors a 3D line shows, as the drawing's own (9.118's export steps);
// an object that maps to nothing is not shown.
void ReplayShown(int32_t partition, int32_t vector, int32_t secondVector, const MacroSlotOffsets& o) {
  // The flags are set in the drawing state itself, where DrawingParams, ReplayMolfile and
  // KinemageOfDrawing read them, so this has to run before any of those. A number of 0 means not
  // shown, and the test before && keeps it from being mapped.
  DrawState& s = Drawing();
  s.DrawWithPartition = partition > 0 && MapObject('C', partition, o.firstPartition);
  s.DrawWithVector = vector > 0 && MapObject('V', vector, o.firstVector);
  // The second vector is cleared in every case but a successful mapping; otherwise one left from
  // earlier work would be drawn when its size happens to fit, since Export3dScene takes any
  // current second vector of the right dimension.
  if (!(s.DrawWithVector && secondVector > 0 &&
        MapFurther(secondVector, FurtherObject::SecondVector, o.firstVector, true)))
    CurrentSecondVector = nullptr;
}

bool ReplayScene(MacroLine& line, const MacroSlotOffsets& o) {
  Scene3dLog a;
  Scene3dLog::Parse(line, a);
  // The network comes first, and a line whose network cannot be mapped is the one case that
  // returns false here.
  if (!MapObject('N', a.shown.network, o.firstNetwork)) return false;
  // An X3D line was logged with the full set of shown objects, while a VRML line holds only a
  // partition and two vectors, so each form has its own way of restoring them.
  if (a.x3d)
    ReplayDrawnObjects(a.shown, o);
  else
    ReplayShown(a.shown.partition, a.shown.vector, a.shown.secondVector, o);
  // Taken after the objects are restored, because it copies the flags just set. The sizes come
  // from the line, while arcs, edges, marking and background follow the settings in force at
  // replay time.
  const Export3dParams p = DrawingParams(a.fileName, a.vertexFactor, a.lineFactor);
  // A file that cannot be written is reported by the export; the replay goes on.
  if (a.x3d) ExportX3d(p);
  else ExportVrml(p);
  return true;
}

// Export > 3D > MDL MOLfile: the file, then the resize factor.
bool MolfileItem(CommandRun&) {
  if (!CurrentNetwork) return false;
  const std::string file = ChooseExportFile("MDL MOL file (*.mol)|*.mol", "mol");
  if (file.empty()) return false;
  float factor = 1.0f;
  // Cancelling the factor gives up the whole export and no file is written, though the export
  // folder has already moved to the chosen one.
  if (!InputSingle("Export MDL", "Resize factor", factor)) return false;
  MolfileParams p;
  p.fileName = file;
  p.withPartition = Drawing().DrawWithPartition;
  p.drawArcs = DrawWindowOptions().Arcs1;
  p.drawEdges = DrawWindowOptions().Edges2;
  p.resizeFactor = factor;
  return ExportMolfile(p);
}

bool ReplayMolfile(MacroLine& line, const MacroSlotOffsets& o) {
  MolfileLog a;
  MolfileLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  // Sets DrawWithPartition, which is read just below, so the two must stay in this order.
  ReplayShown(a.partition, a.vector, a.secondVector, o);
  MolfileParams p;
  p.fileName = a.fileName;
  p.withPartition = Drawing().DrawWithPartition;
  p.drawArcs = DrawWindowOptions().Arcs1;
  p.drawEdges = DrawWindowOptions().Edges2;
  p.resizeFactor = a.factor;
  ExportMolfile(p);  // a failed write is reported there; the replay goes on
  return true;
}

// The kinemage of the current drawing: the colour partition is the current partition, the
// class partition the second partition when it fits and no font option uses it (tell: the
// message saying so), else the current partition too.
KinemageParams KinemageOfDrawing(const std::string& fileName, int32_t mode, bool tell) {
  const DrawState& s = Drawing();
  const DrawOptions& o = DrawWindowOptions();
  KinemageParams p;
  p.fileName = fileName;
  p.withPartition = s.DrawWithPartition;
  p.withVector = s.DrawWithVector;
  p.kinemageMode = mode;
  p.drawArcs = o.Arcs1;
  p.drawEdges = o.Edges2;
  p.markMode = s.MarkVerticesUsing;
  // In mode 2 both partition pointers stay null, and ExportKinemage then skips the limits on
  // groups. The list type, the resize factor and the neighbour count are left for the caller to
  // set.
  if (mode != 2 && s.DrawWithPartition) {
    p.colorPartition = p.classPartition = CurrentPartition;
    if (CurrentSecondPartition && CurrentNetwork && CurrentSecondPartition->dimen == CurrentNetwork->dimen &&
        !o.SecondPartitionforFont1 && !o.UseThirdPartitionforFontSize1) {
      p.classPartition = CurrentSecondPartition;
      // Replay passes false for tell, so a replayed line does not stop at a message.
      if (tell)
        ShowMessage("Two partitions used:\n  The first will determine colors.\n  The second will determine clusters.");
    }
  }
  return p;
}

// The order of the entries matters: the number of the chosen filter, counted from 1, becomes the
// list type, so spheres are 1, labels 2 and balls 3.
constexpr const char* kKinemageFilter =
    "Kinemages with spheres (*.kin)|*.kin|Kinemages with labels (*.kin)|*.kin|Kinemages with balls (*.kin)|*.kin";

template <int32_t Mode>
bool KinemageItem(CommandRun&) {
  if (!CurrentNetwork) return false;
  // This mode steps through the following objects during the export, so the reminder about the
  // stepping options has to come before anything is chosen.
  if (Mode == 1) ShowWarning("Do not forget to set appropriate options in Options/PreviousNext/Apply to!");
  int listType = 1;
  const std::string file = ChooseExportFileAndFilter(kKinemageFilter, "kin", listType);
  if (file.empty()) return false;
  // Asked only when a partition provides clusters; in the other cases the value stays 1. A
  // negative answer is valid and asks for decreasing clusters, so it is not to be rejected here.
  int32_t neighbours = 1;
  if (Mode != 2 && Drawing().DrawWithPartition &&
      !InputIntegerAlt("How many neighbour clusters to show", "Positive = increasing, Negative = decreasing",
                       neighbours))
    return false;
  float factor = 1.0f;
  if (!InputSingle("Export Kinemages", "Resize factor", factor)) return false;
  KinemageParams p = KinemageOfDrawing(file, Mode, true);
  // A filter number outside 1 to 3, such as 0, falls back to the first list type.
  p.listType = listType >= 1 && listType <= 3 ? listType : 1;
  p.neighbourClusters = neighbours;
  p.resizeFactor = factor;
  return ExportKinemage(p);
}

bool ReplayKinemage(MacroLine& line, const MacroSlotOffsets& o) {
  KinemageLog a;
  KinemageLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  ReplayShown(a.partition, a.vector, a.secondVector, o);
  // Built after ReplayShown, since it reads the partition flag that call sets. The mode comes from
  // the line, which lets this one function replay all three kinemage items.
  KinemageParams p = KinemageOfDrawing(a.fileName, a.mode, false);
  p.listType = a.listType;
  p.resizeFactor = a.factor;
  p.neighbourClusters = a.neighbourClusters;
  ExportKinemage(p);  // a failed write is reported there; the replay goes on
  return true;
}

constexpr std::string_view kKinemageItems0[] = {"Form8.CurrentNetwork1"};
constexpr std::string_view kKinemageItems1[] = {"Form8.Currentandallfollowing1"};
constexpr std::string_view kKinemageItems2[] = {"Form8.Relations3"};
constexpr std::string_view kMolfileItems[] = {"Form8.MDL1"};
constexpr std::string_view kVrmlItems[] = {"Form8.VRML1"};
constexpr std::string_view kX3dItems[] = {"Form8.X3D1"};

// VRML and X3D lines share the type Scene3dLog but have separate keywords and records. Each check
// therefore takes only the samples of its own form: two of the three here and one in X3dLogCheck.
bool VrmlLogCheck(std::string& failure) {
  const std::vector<Scene3dLog> all = Scene3dLog::Samples();
  std::vector<Scene3dLog> some;
  for (const Scene3dLog& s : all)
    if (!s.x3d) some.push_back(s);
  return LogSamplesCheck<Scene3dLog>(some, failure);
}
bool X3dLogCheck(std::string& failure) {
  const std::vector<Scene3dLog> all = Scene3dLog::Samples();
  std::vector<Scene3dLog> some;
  for (const Scene3dLog& s : all)
    if (s.x3d) some.push_back(s);
  return LogSamplesCheck<Scene3dLog>(some, failure);
}

// The VRML and X3D records share ReplayScene, which tells them apart by the line's keyword. The
// last two records have no keyword or replay of their own: their exports write the KinemageLog
// line, whose mode leads ReplayKinemage back to the right kind.
const CommandRecord kRecords[] = {
    {.keyword = Scene3dLog::kVrmlKeyword,
     .letter = 'E',
     .items = kVrmlItems,
     .ask = SceneItem<false>,
     .replay = ReplayScene,
     .logCheck = VrmlLogCheck},
    {.keyword = Scene3dLog::kX3dKeyword,
     .letter = 'E',
     .items = kX3dItems,
     .ask = SceneItem<true>,
     .replay = ReplayScene,
     .logCheck = X3dLogCheck},
    {.keyword = MolfileLog::kKeyword,
     .letter = 'E',
     .items = kMolfileItems,
     .ask = MolfileItem,
     .replay = ReplayMolfile,
     .logCheck = LogArgsCheck<MolfileLog>},
    {.keyword = KinemageLog::kKeyword,
     .letter = 'E',
     .items = kKinemageItems0,
     .ask = KinemageItem<0>,
     .replay = ReplayKinemage,
     .logCheck = LogArgsCheck<KinemageLog>},
    {.items = kKinemageItems1, .ask = KinemageItem<1>},
    {.items = kKinemageItems2, .ask = KinemageItem<2>},
};

}  // namespace

// ---------------------------------------------------------------- the log lines

ShownObjects Shown3dObjects(bool withPartition, bool withVector) {
  // A partition or vector number of 0 stands for an object that is not shown, which is how
  // ReplayShown reads it. The second vector is recorded only along with a first, and the second
  // and third partitions are left to ExportX3d.
  ShownObjects out;
  out.network = CurrentNetwork ? CurrentNetwork->oznaka_tabele : 0;
  if (withPartition && CurrentPartition) out.partition = CurrentPartition->oznaka_tabele;
  if (withVector && CurrentVector) {
    out.vector = CurrentVector->oznaka_tabele;
    if (CurrentSecondVector) out.secondVector = CurrentSecondVector->oznaka_tabele;
  }
  return out;
}


std::string Scene3dLog::Format() const {
  // The two forms differ only in the head; Parse reads the parts back in this order, so a change
  // here needs the same change there. The quotes keep a name with blanks, such as "/tmp/a
  // b/net.wrl", in one piece.
  const std::string head = x3d ? shown.LogText('E', kX3dKeyword)
                               : LogLineStart('E', shown.network, kVrmlKeyword) +
                                     ObjectsText(shown.partition, shown.vector, shown.secondVector);
  return head + " \"" + fileName + "\" " + LogReal(vertexFactor, 3) + " " + LogReal(lineFactor, 3);
}

bool Scene3dLog::Parse(MacroLine& line, Scene3dLog& out) {
  // The keyword decides which form follows, so it is read before any of the numbers. The values
  // are then taken from left to right, and the order of these calls is the layout of the line.
  out.x3d = line.Keyword() == kX3dKeyword;
  if (out.x3d) {
    out.shown = ShownObjects::Read(line);
  } else {
    // Cleared first, so that fields a VRML line does not carry cannot keep values from an earlier
    // use of out.
    out.shown = {};
    out.shown.network = line.RecordedNumber();
    out.shown.partition = line.IntIn(0, INT32_MAX);
    out.shown.vector = line.IntIn(0, INT32_MAX);
    out.shown.secondVector = line.IntIn(0, INT32_MAX);
  }
  out.fileName = line.FileName();
  out.vertexFactor = line.RealKeepMinus();
  out.lineFactor = line.RealKeepMinus();
  return true;
}

std::vector<Scene3dLog> Scene3dLog::Samples() {
  // Between them the samples hold a network alone, a file name with blanks, a fraction with many
  // digits and a negative size. The X3D sample uses six different object numbers, so two swapped
  // fields would show.
  return {{false, {1, 0, 0, 0, 0, 0}, "scene.wrl", 1.0, 1.0},
          {false, {2, 3, 1, 2, 0, 0}, "/tmp/a b/net.wrl", 13.333333333333334, 0.1},
          {true, {1, 2, 3, 4, 5, 6}, "net.x3d", 1.5, -2.0}};
}

std::vector<MolfileLog> MolfileLog::Samples() {
  return {{1, 0, 0, 0, "m.mol", 1.0}, {2, 1, 2, 3, "/tmp/a b/m.mol", 0.123456}};
}

std::vector<KinemageLog> KinemageLog::Samples() {
  // The values go by position, so a field added in the middle of the struct shifts them. The three
  // samples cover modes 0, 1 and 2, list types 1 to 3 and a negative neighbour count, and one name
  // has no extension.
  return {{1, 0, 0, 0, "k.kin", 1, 1.0, 1, 0}, {3, 2, 1, 4, "/tmp/a b/k", 3, 2.5, -2, 1},
          {1, 1, 0, 0, "k.kin", 2, 0.001, 0, 2}};
}

// The span refers to the constant table above, which lasts as long as the program, so callers may
// keep it.
std::span<const CommandRecord> Export3dCommands() { return kRecords; }

}  // namespace omrex
