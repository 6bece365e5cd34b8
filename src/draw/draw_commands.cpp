// The Draw window's option commands, its DRAW / JPEG / BITMAP log lines and the append of
// the current network to a project file.
#include "draw/draw_commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "draw/draw_options.h"
#include "draw/draw_pass.h"
#include "draw/draw_state.h"
#include "draw/picture_output.h"
#include "model/core/intervals.h"
#include "model/core/objects.h"
#include "model/files/network_writer.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

DrawState& St() { return Drawing(); }
DrawOptions& Opt() { return DrawWindowOptions(); }

void R() { Redraw(true); }

void Notify() {
  if (DrawWindowHost* host = DrawHost()) host->MenusChanged();
}

// The partition named by the main window's second (third) partition selector.
kazclu SelectorPartition(const SelectorModel& box) {
  return box.visible ? FindByLabel(PartitionList, box.text) : nullptr;
}

void SetLabelMode(std::string_view item, uint8_t mode) {
  St().MarkVerticesUsing = mode;
  R();
  Opt().LabelModeItem = std::string(item);
  Notify();
}

// A size asked with 6 decimals; true when confirmed.
bool AskSize(const std::string& caption, const std::string& prompt, double& value) {
  return InputReal(caption, prompt, value, 6);
}

void SecondPartitionMarks() {
  DrawOptions& o = Opt();
  if (o.PartitionClasses1 || o.ShapesBelongingtoPartitionClusters1) {
    CurrentSecondPartition = SelectorPartition(MainSelectors().Drugipart);
    o.SecondPartitionforFont1 = true;
    o.SecondPartitionforFont1Visible = false;
    o.UseThirdPartitionforFontSize1Visible = false;
    o.UseThirdPartitionforColorofSymbols1Visible = true;
  } else {
    o.SecondPartitionforFont1Visible = true;
    o.UseThirdPartitionforFontSize1Visible = true;
    o.UseThirdPartitionforColorofSymbols1Visible = false;
  }
  Notify();
  R();
}

void ThirdPartitionToggle(bool& clicked, bool& other) {
  clicked = !clicked;
  CurrentThirdPartition = clicked ? SelectorPartition(MainSelectors().TretjiPart) : nullptr;
  other = clicked;
  Notify();
  R();
}

void EdgeColourMode(int32_t tag) {
  DrawOptions& o = Opt();
  o.Edges1Tag = tag;
  o.Select2 = tag == 1;
  o.DefinedonInputFile3 = tag == 2;
  o.RelationNumber1 = tag == 3;
  Notify();
  R();
}

void ArcColourMode(int32_t tag) {
  DrawOptions& o = Opt();
  o.Lines1Tag = tag;
  o.Select3 = tag == 1;
  o.DefinedonInputFile2 = tag == 2;
  o.RelationNumber2 = tag == 3;
  Notify();
  R();
}

struct ColourSet {
  TColor back, vertex, edge, arc, font, fontLines, border;
};
void ApplyColourSet(const ColourSet& c) {
  DrawState& s = St();
  s.DrawBackGroundColor = c.back;
  s.VertexColor = c.vertex;
  s.EdgeColor = c.edge;
  s.ArcColor = c.arc;
  s.DrawFontColor = c.font;
  s.DrawFontLinesColor = c.fontLines;
  s.VertexBorderColor = c.border;
  DrawOptions& o = Opt();
  o.Select1 = o.Select4 = o.Select2 = o.Select3 = true;
  o.DefinedonInputFile1 = o.AsDefinedonInputFile1 = o.DefinedonInputFile3 = false;
  o.DefinedonInputFile2 = o.RelationNumber1 = o.RelationNumber2 = false;
  o.Edges1Tag = o.Lines1Tag = 1;
  Notify();
  R();
}

int CodePointCount(const std::string& s) {
  int k = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t from = i;
    DecodeUtf8At(s, i);
    if (i == from) ++i;
    ++k;
  }
  return k;
}

// Symbol k (0-based) of the symbol string replaced by one character.
std::string ReplaceSymbol(const std::string& symbols, int k, const std::string& symbol) {
  std::string out;
  int at = 0;
  for (size_t i = 0; i < symbols.size();) {
    const size_t from = i;
    DecodeUtf8At(symbols, i);
    if (i == from) ++i;
    out += at++ == k ? symbol : symbols.substr(from, i - from);
  }
  return out;
}

void ChangeSymbols() {
  std::string answer = Options().PartitionSymbols;
  while (true) {
    if (!InputQuery1Single("Select Symbols", "Note: First Symbol is for Cluster 0", answer)) return;
    // An empty set of symbols would leave classes without one; it is refused.
    if (!answer.empty()) break;
    ShowWarning("Input at least one symbol.");
    answer = Options().PartitionSymbols;
  }
  if (answer == Options().PartitionSymbols) return;
  Options().PartitionSymbols = answer;
  ReportClusterSymbols("Symbols belonging to Partition Clusters modified");
  R();
}

void ChangeSingleSymbol() {
  const int L = CodePointCount(Options().PartitionSymbols);
  if (L == 0) return;
  int32_t k = 0;
  if (!InputIntegerInRange("Cluster", " Select Cluster [0.." + IntStr(L - 1) + "]", k, {0, L - 1}))
    return;
  while (true) {
    std::string answer;
    {
      // The current symbol of the class.
      int at = 0;
      const std::string& s = Options().PartitionSymbols;
      for (size_t i = 0; i < s.size();) {
        const size_t from = i;
        DecodeUtf8At(s, i);
        if (i == from) ++i;
        if (at++ == k) answer = s.substr(from, i - from);
      }
    }
    if (!InputQuery1Single("Symbol", "New Symbol for Cluster " + IntStr(k), answer)) return;
    if (CodePointCount(answer) != 1) {
      ShowMessage("Input single symbol.");
      continue;
    }
    Options().PartitionSymbols = ReplaceSymbol(Options().PartitionSymbols, k, answer);
    R();
    return;
  }
}

void InterruptPeriodItem() {
  DrawOptions& o = Opt();
  o.Stopevery30sek1 = true;
  o.Donotstop1 = false;
  int32_t period = St().InterruptPeriod;
  if (InputInteger("Interrupt period", "Interruput period in seconds", period))
    St().InterruptPeriod = period;
  o.Stopevery30sek1Caption = "Every " + IntStr(St().InterruptPeriod) + " seconds";
  Notify();
}

void FactorItem() {
  double factor = St().FruchtFaktor;
  const double previous = factor;
  bool ok = InputReal("Factor", "Optimal distance among vertices", factor, 2);
  while (ok && factor < 0) ok = InputReal("Factor", "Optimal distance among vertices", factor, 2);
  St().FruchtFaktor = factor > 0 ? factor : previous;
  Notify();
}

void RefreshPeriodItem() {
  DrawOptions& o = Opt();
  double period = o.RefreshPeriod();
  if (InputReal("Rendering Refresh Period", "Refresh Period in Seconds (0: without Refreshes)",
                period, 2))
    o.RenderingRefreshPeriodHint = RealStr(period, 0, 2);
  Notify();
}

void DecimalPlacesItem() {
  int32_t places = Options().DecimalPlaces;
  if (!InputInteger("Number of decimal places", "Decimal places in draw window", places))
    places = 0;
  Options().DecimalPlaces = static_cast<uint8_t>(std::clamp(places, 0, 255));
}

void SubLabelItem() {
  std::vector<std::string> values = {IntStr(St().LabelStart), IntStr(St().LabelStop)};
  int32_t from = 0, to = 0;
  const bool ok =
      AskCheckedFields("Show Sublabel", {"Select Interval: From", "Select Interval: To"}, values,
                       [&](const std::vector<std::string>& v) -> std::string {
                         if (!TryValInt(v[0], from) || from <= 0)
                           return "Input position where sublabel begins (>0).";
                         if (!TryValInt(v[1], to) || to < from)
                           return "Input position where sublabel ends (>=" + IntStr(from) + ").";
                         return {};
                       });
  if (!ok) return;
  St().LabelStart = from;
  St().LabelStop = to;
  R();
}

void RelationsItem() {
  DrawOptions& o = Opt();
  std::string answer = o.Relations2Hint;
  if (!AskClusterList("Select Relation Number(s)",
                      "Empty string or list of relations,\ne.g. 1-3,6,10-15", answer))
    return;
  o.Relations2Hint = answer;
  if (answer.empty())
    St().RelationsToDraw.reset();
  else
    St().RelationsToDraw = std::make_shared<const IntervalList>("[" + answer + "]");
  R();
}

void SizeItem(const std::string& prompt, double& value) {
  AskSize("Input", prompt, value);
  R();
}

// The name with ext appended when none of its fourth-, third- and second-last characters
// is a full stop.
std::string WithExtension(const std::string& name, const std::string& ext) {
  const size_t len = name.size();
  for (size_t back = 2; back <= 4; ++back)
    if (len >= back && name[len - back] == '.') return name;
  return name + ext;
}

void NoteExportDir(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (!folder.empty()) ExportDir = folder.string();
}

// True when the file can be made (tried up to 1000 times); a file made only for the test
// is removed again, so that a picture that is not written leaves nothing behind.
bool WriteTest(const std::string& file) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(file, ec);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (std::FILE* f = std::fopen(file.c_str(), "ab")) {
      std::fclose(f);
      if (!existed) std::filesystem::remove(file, ec);
      return true;
    }
  }
  return false;
}

// Export > JPEG > Run and Export > Bitmap: the picture of the drawing in a file.
void PictureItem(bool jpeg) {
  const std::string chosen = UI().ChooseSaveFile(
      "Save", jpeg ? "JPG/JPEG files (*.jpg)|*.jpg" : "Windows bitmap (*.bmp)|*.bmp", ExportDir,
      jpeg ? "jpg" : "bmp");
  if (chosen.empty()) return;
  NoteExportDir(chosen);
  DrawState& s = St();
  s.PictureFileName = WithExtension(chosen, jpeg ? ".jpg" : ".bmp");
  if (!WriteTest(s.PictureFileName)) {
    bool ok = true;
    FailWithWarning("It is not possible to write to file " + s.PictureFileName, ok);
    s.PictureFileName.clear();
  }
  DrawNetwork(s.MarkVerticesUsing, false);
  s.PictureFileName.clear();
}

using Action = std::function<void()>;

// A toggle of a bool option, with a redraw when redraw is set.
Action Toggle(bool DrawOptions::*field, bool redraw) {
  return [field, redraw] {
    Opt().*field = !(Opt().*field);
    Notify();
    if (redraw) R();
  };
}

const std::map<std::string_view, Action>& Actions() {
  static const std::map<std::string_view, Action> actions = [] {
    std::map<std::string_view, Action> a;
    // Label modes.
    a["Labels2"] = [] { SetLabelMode("Labels2", MarkLabels); };
    a["Number1"] = [] { SetLabelMode("Number1", MarkNumbers); };
    a["No1"] = [] { SetLabelMode("No1", MarkNoLabels); };
    a["NoLabelsnoArrows1"] = [] { SetLabelMode("NoLabelsnoArrows1", MarkNoLabelsNoArrows); };
    a["Edit1"] = [] {
      DrawState& s = St();
      DrawOptions& o = Opt();
      s.ViewMinX = s.ViewMinY = 0;
      s.ViewMaxX = s.ViewMaxY = 1;
      o.No3 = true;
      o.withLabels1 = o.withValues1 = false;
      o.LabelModeItem = "NoLabelsnoArrows1";
      s.MarkVerticesUsing = MarkNoLabelsNoArrows;
      int w = s.ClientWidth, h = s.ClientHeight;
      if (FitProportions(w, h)) {
        s.ClientWidth = w;
        s.ClientHeight = h;
        if (DrawWindowHost* host = DrawHost()) host->ApplyClientSize();
      }
      o.VectorValues1 = o.PartitionClasses1 = o.ShapesBelongingtoPartitionClusters1 = false;
      Notify();
      R();
    };
    auto markLines = [](int which) {
      return [which] {
        DrawOptions& o = Opt();
        o.No3 = which == 0;
        o.withLabels1 = which == 1;
        o.withValues1 = which == 2;
        Notify();
        R();
      };
    };
    a["No3"] = markLines(0);
    a["withLabels1"] = markLines(1);
    a["withValues1"] = markLines(2);
    a["Realsizes1"] = Toggle(&DrawOptions::Realsizes1, true);

    // Sizes.
    a["ofVertices1"] = [] {
      double size = St().DrawVertexSize;
      if (!AskSize("Input", "Size of Vertex (0=AutoSize)", size)) return;
      St().DrawVertexSize = size;
      Opt().ofVertices1 = size == 0.0;
      Notify();
      R();
    };
    a["ofVerticesBorder1"] = [] { SizeItem("Width of Vertex Border", St().DrawVertexBorderSize); };
    a["ofLines1"] = [] { SizeItem("Width of Line", St().DrawLineSize); };
    a["ofArrows2"] = [] { SizeItem("Size of Arrow", St().DrawArrowSize); };
    a["Select6"] = [] {
      if (!AskSize("Input", "Size of Font", St().DrawFontSize)) return;
      DrawOptions& o = Opt();
      // A size typed by hand ends the sizes taken from the third partition.
      if (o.UseThirdPartitionforFontSize1Visible) {
        o.UseThirdPartitionforFontSize1 = false;
        o.UseThirdPartitionforColorofSymbols1 = false;
      }
      Notify();
      R();
    };
    a["Select7"] = [] {
      if (AskSize("Size of Symbols",
                  "Input positive or negative value for Symbol Size:\n"
                  "positive value -> relative size of symbol according to vertex size (e.g. 0.75)\n"
                  "negative value -> absolute size of symbol (e.g. -10)",
                  St().DrawSymbolSize))
        R();
    };
    a["Default1"] = [] {
      DrawState& s = St();
      s.DrawVertexSize = DrawDefaults::VertexSize;
      s.DrawLineSize = DrawDefaults::LineSize;
      s.DrawArrowSize = DrawDefaults::ArrowSize;
      s.DrawFontSize = DrawDefaults::FontSize;
      s.DrawVertexBorderSize = DrawDefaults::VertexBorderSize;
      s.DrawSymbolSize = DrawDefaults::SymbolSize;
      Opt().BoldFace1 = true;
      Opt().BoldFace2 = false;
      Notify();
      R();
    };

    // Partitions for fonts and symbols.
    a["UseThirdPartitionforFontSize1"] = [] {
      ThirdPartitionToggle(Opt().UseThirdPartitionforFontSize1,
                           Opt().UseThirdPartitionforColorofSymbols1);
    };
    a["UseThirdPartitionforColorofSymbols1"] = [] {
      ThirdPartitionToggle(Opt().UseThirdPartitionforColorofSymbols1,
                           Opt().UseThirdPartitionforFontSize1);
    };
    a["SecondPartitionforFont1"] = [] {
      DrawOptions& o = Opt();
      o.SecondPartitionforFont1 = !o.SecondPartitionforFont1;
      if (o.SecondPartitionforFont1) {
        CurrentSecondPartition = SelectorPartition(MainSelectors().Drugipart);
      } else {
        o.PartitionClasses1 = o.ShapesBelongingtoPartitionClusters1 = false;
        CurrentSecondPartition = nullptr;
      }
      Notify();
      R();
    };

    // Colour modes without a dialog, and the colour sets.
    a["DefinedonInputFile1"] = [] {
      Opt().DefinedonInputFile1 = true;
      Opt().Select1 = false;
      Notify();
      R();
    };
    a["AsDefinedonInputFile1"] = [] {
      Opt().AsDefinedonInputFile1 = true;
      Opt().Select4 = false;
      Notify();
      R();
    };
    a["DefinedonInputFile3"] = [] { EdgeColourMode(2); };
    a["RelationNumber1"] = [] { EdgeColourMode(3); };
    a["DefinedonInputFile2"] = [] { ArcColourMode(2); };
    a["RelationNumber2"] = [] { ArcColourMode(3); };
    a["Default2"] = [] {
      ApplyColourSet({DrawDefaults::BackGround, DrawDefaults::Vertex, DrawDefaults::Edge,
                      DrawDefaults::Arc, DrawDefaults::Font, DrawDefaults::FontLines,
                      DrawDefaults::VertexBorder});
    };
    a["DefaultDarkBackground1"] = [] {
      ApplyColourSet({4194304, 9633939, 12303223, 16684912, 9568255, 4227327, 7303023});
    };

    // Cluster symbols.
    a["Change1"] = ChangeSymbols;
    a["ChangeSingleSymbol1"] = ChangeSingleSymbol;
    a["Degault1"] = [] {
      InitShapeSymbols();
      ReportClusterSymbols("Symbols belonging to Partition Clusters set to Default");
      R();
    };
    a["Display1"] = [] { ReportClusterSymbols("Symbols belonging to Partition Clusters"); };

    // Layout parameters.
    auto start = [](char mode) {
      return [mode] {
        DrawOptions& o = Opt();
        St().StartPositionMode = mode;
        o.Random1 = mode == 'r';
        o.Circular1 = mode == 'c';
        o.Given1 = mode == 'g';
        Notify();
      };
    };
    a["Random1"] = start('r');
    a["Circular1"] = start('c');
    a["Given1"] = start('g');
    auto values = [](char mode) {
      return [mode] {
        DrawOptions& o = Opt();
        St().LineValuesAs = mode;
        o.Forget2 = mode == 'n';
        o.Similarities2 = mode == 's';
        o.Dissimilarities1 = mode == 'd';
        Notify();
      };
    };
    a["Forget2"] = values('n');
    a["Similarities2"] = values('s');
    a["Dissimilarities1"] = values('d');
    a["Donotstop1"] = [] {
      Opt().Donotstop1 = true;
      Opt().Stopevery30sek1 = false;
      Notify();
    };
    a["Stopevery30sek1"] = InterruptPeriodItem;
    a["Stopafterfirstinterrupt1"] = Toggle(&DrawOptions::Stopafterfirstinterrupt1, false);
    a["Factor1"] = FactorItem;

    // Display toggles.
    for (auto [name, field] :
         std::initializer_list<std::pair<std::string_view, bool DrawOptions::*>>{
             {"Redrawduringmoving1", &DrawOptions::Redrawduringmoving1},
             {"aftermoving1", &DrawOptions::aftermoving1},
             {"onpaint1", &DrawOptions::onpaint1},
             {"onResized1", &DrawOptions::onResized1},
             {"RealProportions1", &DrawOptions::RealProportions1}})
      a[name] = Toggle(field, false);
    for (auto [name, field] :
         std::initializer_list<std::pair<std::string_view, bool DrawOptions::*>>{
             {"BoldFace1", &DrawOptions::BoldFace1},
             {"BoldFace2", &DrawOptions::BoldFace2},
             {"SelectedGroup1", &DrawOptions::SelectedGroup1},
             {"VectorValues1", &DrawOptions::VectorValues1},
             {"CenterLabels", &DrawOptions::CenterLabels},
             {"Edges2", &DrawOptions::Edges2},
             {"Arcs1", &DrawOptions::Arcs1},
             {"Greyscale1", &DrawOptions::Greyscale1},
             {"Arrowsinthemiddle1", &DrawOptions::Arrowsinthemiddle1},
             {"LabelswithTransparentBackGround1", &DrawOptions::LabelswithTransparentBackGround1},
             {"Drawvertex1", &DrawOptions::Drawvertex1},
             {"Dreaattachedlines1", &DrawOptions::Dreaattachedlines1}})
      a[name] = Toggle(field, true);
    a["LabelsasTooltips1"] = [] {
      Opt().LabelsasTooltips1 = !Opt().LabelsasTooltips1;
      if (DrawWindowHost* host = DrawHost()) host->LookChanged();
      Notify();
      R();
    };
    a["DifferentWidths2"] = [] {
      DrawOptions& o = Opt();
      o.DifferentWidths2 = !o.DifferentWidths2;
      if (!o.DifferentWidths2) {
        St().DrawLineSize = DrawDefaults::LineSize;
        St().DrawArrowSize = DrawDefaults::ArrowSize;
      }
      Notify();
      R();
    };
    a["PartitionClasses1"] = [] {
      Opt().PartitionClasses1 = !Opt().PartitionClasses1;
      SecondPartitionMarks();
    };
    a["ShapesBelongingtoPartitionClusters1"] = [] {
      Opt().ShapesBelongingtoPartitionClusters1 = !Opt().ShapesBelongingtoPartitionClusters1;
      SecondPartitionMarks();
    };

    // Dialogs.
    a["RenderingRefreshPeriod"] = RefreshPeriodItem;
    a["DecimalPlaces1"] = DecimalPlacesItem;
    a["ShowSubLabel1"] = SubLabelItem;
    a["Relations2"] = RelationsItem;

    // Pictures.
    a["CompressionQuality1"] = [] {
      int32_t q = Opt().CompressionQuality1Tag;
      if (InputIntegerInRange("Compression quality", " Input integer in range [0..100]", q,
                              {0, 100}))
        Opt().CompressionQuality1Tag = q;
    };
    a["GreyScale2"] = Toggle(&DrawOptions::GreyScale2, false);
    a["Run2"] = [] { PictureItem(true); };
    a["Bitmap1"] = [] { PictureItem(false); };

    // The project file of Append.
    a["Selectfile1"] = [] {
      const std::string chosen =
          UI().ChooseSaveFile("Select File", "Omrex Project Files (*.omx)|*.omx", ExportDir, "omx");
      if (chosen.empty()) return;
      Opt().AppendtoProjectFile1Hint = WithExtension(chosen, ".omx");
      NoteExportDir(chosen);
    };
    a["Append1"] = [] { AppendNetworkToProjectFile(Opt().AppendtoProjectFile1Hint, true); };
    return a;
  }();
  return actions;
}

// ---------------------------------------------------------------- replay

// The first five fields of the picture and DRAW lines: the partition, the vector, the
// second vector and the second and third partitions drawn.
void ReplayShownObjects(int32_t partition, int32_t vector, int32_t secondVector,
                        int32_t secondPartition, int32_t thirdPartition,
                        const MacroSlotOffsets& o) {
  DrawState& s = St();
  s.DrawWithPartition = partition > 0 && MapObject('C', partition, o.firstPartition);
  s.DrawWithVector = vector > 0 && MapObject('V', vector, o.firstVector);
  if (s.DrawWithVector && secondVector > 0) {
    if (MapFurther(secondVector, FurtherObject::SecondVector, o.firstVector, true))
      MainSelectors().Drugivekt.visible = true;
    else
      CurrentSecondVector = nullptr;
  } else {
    CurrentSecondVector = nullptr;
  }
  if (!MapFurther(secondPartition, FurtherObject::SecondPartition, o.firstPartition, true))
    CurrentSecondPartition = nullptr;
  if (!MapFurther(thirdPartition, FurtherObject::ThirdPartition, o.firstPartition, true))
    CurrentThirdPartition = nullptr;
}

bool ReplayDraw(MacroLine& line, const MacroSlotOffsets& o) {
  DrawLog a;
  DrawLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  ReplayShownObjects(a.partition, a.vector, a.secondVector, a.secondPartition, a.thirdPartition, o);
  St().DrawTag = 2;
  Redraw(true);
  LogDrawCommand();
  return true;
}

bool ReplayPicture(MacroLine& line, const MacroSlotOffsets& o) {
  PictureLog a;
  PictureLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  ReplayShownObjects(a.partition, a.vector, a.secondVector, a.secondPartition, a.thirdPartition, o);
  DrawState& s = St();
  s.PictureFileName = a.fileName;
  s.DrawTag = 2;
  if (a.jpeg) {
    if (a.quality > 0) Opt().CompressionQuality1Tag = std::min(a.quality, 100);
    if (a.grey > 0) Opt().GreyScale2 = true;
  }
  if (!a.fileName.empty()) Redraw(false);
  s.PictureFileName.clear();
  return true;
}

// "N n WNAPPEND "file" 0 (dimension)".
struct AppendLog {
  int32_t network = 0;
  std::string fileName;
  int32_t dimension = 0;

  std::string Format() const {
    return "N " + IntStr(network) + " WNAPPEND \"" + fileName + "\" 0 (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, AppendLog& out) {
    out.network = line.RecordedNumber();
    out.fileName = line.FileField();
    line.Int();  // the save format, always 0
    out.dimension = line.Int();
    return true;
  }
  static std::vector<AppendLog> Samples() {
    return {{1, "project.omx", 34}, {4, "/tmp/a b/two.omx", 7}};
  }
  bool operator==(const AppendLog&) const = default;
};

bool ReplayAppend(MacroLine& line, const MacroSlotOffsets& o) {
  AppendLog a;
  AppendLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  return AppendNetworkToProjectFile(a.fileName, false);
}

const CommandRecord kRecords[] = {
    {.keyword = "DRAW", .letter = 'E', .replay = ReplayDraw, .logCheck = LogArgsCheck<DrawLog>},
    {.keyword = "JPEG",
     .letter = 'E',
     .replay = ReplayPicture,
     .logCheck = LogArgsCheck<PictureLog>},
    {.keyword = "BITMAP",
     .letter = 'E',
     .replay = ReplayPicture,
     .logCheck = LogArgsCheck<PictureLog>},
    {.keyword = "WNAPPEND",
     .letter = 'N',
     .replay = ReplayAppend,
     .logCheck = LogArgsCheck<AppendLog>},
};

// The encoding to append in: that of the existing file (its mark, or valid UTF-8), the
// code page for a new or empty file.
WriteEncoding AppendEncoding(const std::string& fileName) {
  if (FileHasUTF8BOM(fileName)) return WriteEncoding::Utf8WithBom;
  TextFileReader in;
  std::string text;
  {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return WriteEncoding::CodePage;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
  }
  if (text.empty()) return WriteEncoding::CodePage;
  return IsValidUtf8(text) ? WriteEncoding::Utf8 : WriteEncoding::CodePage;
}

}  // namespace

// ---------------------------------------------------------------- option commands

bool DrawOptionClick(std::string_view item) {
  const auto& actions = Actions();
  const auto it = actions.find(item);
  if (it == actions.end()) return false;
  it->second();
  return true;
}

std::span<const std::string_view> DrawOptionItems() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const auto& [name, action] : Actions()) v.push_back(name);
    return v;
  }();
  return names;
}

std::optional<TColor> DrawColourOf(std::string_view item) {
  const DrawState& s = St();
  if (item == "BackGround1") return s.DrawBackGroundColor;
  if (item == "Select1") return s.VertexColor;
  if (item == "Select4") return s.VertexBorderColor;
  if (item == "Select2") return s.EdgeColor;
  if (item == "Select3") return s.ArcColor;
  if (item == "Select5") return s.DrawFontColor;
  if (item == "Lines2") return s.DrawFontLinesColor;
  return std::nullopt;
}

bool DrawColourChosen(std::string_view item, TColor colour) {
  if (!DrawColourOf(item) || !IsColourValue(colour)) return false;
  DrawState& s = St();
  DrawOptions& o = Opt();
  if (item == "BackGround1") {
    s.DrawBackGroundColor = colour;
    s.WindowColor = colour;
    if (DrawWindowHost* host = DrawHost()) host->LookChanged();
  } else if (item == "Select1") {
    s.VertexColor = colour;
    o.Select1 = true;
    o.DefinedonInputFile1 = false;
  } else if (item == "Select4") {
    s.VertexBorderColor = colour;
    o.Select4 = true;
    o.AsDefinedonInputFile1 = false;
  } else if (item == "Select2") {
    s.EdgeColor = colour;
    o.Select2 = true;
    o.DefinedonInputFile3 = o.RelationNumber1 = false;
    o.Edges1Tag = 1;
  } else if (item == "Select3") {
    s.ArcColor = colour;
    o.Select3 = true;
    o.DefinedonInputFile2 = o.RelationNumber2 = false;
    o.Lines1Tag = 1;
  } else if (item == "Select5") {
    s.DrawFontColor = colour;
    R();
    if (o.SecondPartitionforFont1Visible)
      o.SecondPartitionforFont1 = o.PartitionClasses1 = o.ShapesBelongingtoPartitionClusters1 =
          false;
  } else if (item == "Lines2") {
    s.DrawFontLinesColor = colour;
  }
  Notify();
  R();
  return true;
}

void ReportClusterSymbols(const std::string& title) {
  BeginInfoReport(title);
  const std::string& s = Options().PartitionSymbols;
  int k = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t from = i;
    DecodeUtf8At(s, i);
    if (i == from) ++i;
    ReportLine(IntStrW(k++, 5) + ". " + s.substr(from, i - from));
  }
  EndInfoReport();
}

// ---------------------------------------------------------------- log lines

std::string DrawLog::Format() const {
  return "E " + IntStr(network) + " DRAW " + IntStr(partition) + " " + IntStr(vector) + " " +
         IntStr(secondVector) + " " + IntStr(secondPartition) + " " + IntStr(thirdPartition);
}

bool DrawLog::Parse(MacroLine& line, DrawLog& out) {
  out.network = line.RecordedNumber();
  out.partition = line.Int();
  out.vector = line.Int();
  out.secondVector = line.Int();
  out.secondPartition = line.Int();
  out.thirdPartition = line.Int();
  return true;
}

std::vector<DrawLog> DrawLog::Samples() { return {{2, 1, 0, 0, 0, 0}, {1, 3, 2, 5, 4, 6}}; }

DrawLog CurrentDrawLog() {
  DrawLog log;
  const net1* N = CurrentNetwork;
  if (!N) return log;
  const int32_t n = N->dimen;
  const DrawState& s = St();
  const DrawOptions& o = Opt();
  log.network = N->oznaka_tabele;
  if (s.DrawWithPartition && CurrentPartition) log.partition = CurrentPartition->oznaka_tabele;
  if (s.DrawWithVector && CurrentVector) {
    log.vector = CurrentVector->oznaka_tabele;
    if (CurrentSecondVector) log.secondVector = CurrentSecondVector->oznaka_tabele;
  }
  if ((o.PartitionClasses1 || o.ShapesBelongingtoPartitionClusters1 || o.SecondPartitionforFont1) &&
      CurrentSecondPartition && CurrentSecondPartition->dimen == n)
    log.secondPartition = CurrentSecondPartition->oznaka_tabele;
  if ((o.UseThirdPartitionforFontSize1 || o.UseThirdPartitionforColorofSymbols1) &&
      CurrentThirdPartition && CurrentThirdPartition->dimen == n)
    log.thirdPartition = CurrentThirdPartition->oznaka_tabele;
  return log;
}

void LogDrawCommand() {
  if (!CurrentNetwork) return;
  WriteSessionLog(CurrentDrawLog().Format());
}

bool AppendNetworkToProjectFile(const std::string& fileName, bool tellUser) {
  if (fileName.empty()) {
    ShowWarning("Select Omrex project file first.");
    return false;
  }
  const net1* N = CurrentNetwork;
  if (!N) return false;
  bool existed = false;
  {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    existed = f != nullptr;
    if (f) std::fclose(f);
  }
  const WriteEncoding encoding = AppendEncoding(fileName);
  TextFileWriter out;
  bool ok = out.open(fileName, encoding, TextFileWriter::Mode::Append);
  if (ok) {
    UnicodeFile = encoding != WriteEncoding::CodePage;
    ok = SaveNetwork(N, fileName, NetworkSaveFormat::ArcsEdges, false, &out);
    out.writeLine("");
    if (ok)
      ok = out.close();
    else
      out.discard();
    UnicodeFile = false;
  }
  if (!ok) {
    ShowWarning("It is not possible to write to file " + fileName);
    return false;
  }
  if (tellUser)
    ShowMessage((existed ? std::string() : fileName + " generated.\n") + "Network appended to " +
                fileName + ".");
  WriteSessionLog(AppendLog{N->oznaka_tabele, fileName, N->dimen}.Format());
  return true;
}

std::span<const CommandRecord> DrawCommands() { return kRecords; }

}  // namespace omrex
