// The Draw window's option commands, the replay of its DRAW line, its JPEG / BITMAP log
// lines and the append of the current network to a project file.
#include "draw/draw_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/draw_state.h"
#include "draw/picture_output.h"
#include "model/core/intervals.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/files/network_writer.h"
#include "model/files/object_output.h"
#include "model/replay/replay_record.h"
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

// The redraw that the option items end with. ToggleItem needs this name, since its template
// parameter Redraw hides the function there.
void R() { Redraw(true); }

// The partition named by the main window's second (third) partition selector.
kazclu SelectorPartition(const SelectorModel& box) {
  // A hidden selector counts as no partition, whatever text it still holds.
  return box.visible ? FindByLabel(PartitionList, box.text) : nullptr;
}

void SetLabelMode(std::string_view item, uint8_t mode) {
  // The mode is stored before the redraw, which is to show it. The item's name is copied into a
  // string of its own, so the option does not depend on the caller's text.
  St().MarkVerticesUsing = mode;
  R();
  Opt().LabelModeItem = std::string(item);
  NotifyMenusChanged();
}

// A size asked with 6 decimals; true when confirmed.
bool AskSize(const std::string& caption, const std::string& prompt, double& value) {
  return InputReal(caption, prompt, value, 6);
}

// Brings the second partition and three menu items in line with the two cluster marks, after one
// of them has been switched. With either mark on, the partition is taken from the selector, its
// font option is forced on and its item hidden, and the third partition's item for symbols takes
// the place of the one for font sizes. With both off only the visibility is turned back:
// CurrentSecondPartition and the font option stay as they were.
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
  NotifyMenusChanged();
  R();
}

// Both options end with the same value, whichever was clicked, because they share
// CurrentThirdPartition: with clicked false and other true, both become true. Switching off drops
// the partition. Switching on with a hidden selector leaves the options set and the partition
// null.
void ThirdPartitionToggle(bool& clicked, bool& other) {
  clicked = !clicked;
  CurrentThirdPartition = clicked ? SelectorPartition(MainSelectors().TretjiPart) : nullptr;
  other = clicked;
  NotifyMenusChanged();
  R();
}

// The tag is the mode in force and the three options are its check marks: 1 for the chosen colour,
// 2 for the input file, 3 for the relation number. Exactly one mark is set for these values;
// another tag would clear all three. DrawColourChosen and ApplyColourSet set mode 1 by hand and
// must keep the same pairing.
void EdgeColourMode(int32_t tag) {
  DrawOptions& o = Opt();
  o.Edges1Tag = tag;
  o.Select2 = tag == 1;
  o.DefinedonInputFile3 = tag == 2;
  o.RelationNumber1 = tag == 3;
  NotifyMenusChanged();
  R();
}

// The same for arcs. The item numbers do not run parallel to those of the edges:
// DefinedonInputFile2 belongs to arcs and DefinedonInputFile3 to edges, while RelationNumber1 is
// for edges and RelationNumber2 for arcs.
void ArcColourMode(int32_t tag) {
  DrawOptions& o = Opt();
  o.Lines1Tag = tag;
  o.Select3 = tag == 1;
  o.DefinedonInputFile2 = tag == 2;
  o.RelationNumber2 = tag == 3;
  NotifyMenusChanged();
  R();
}

struct ColourSet {
  // LightColoursItem and DarkColoursItem fill this by position. All members have one type, so a
  // changed order would still compile and swap colours silently.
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
  // A set also ends the modes that take colours from the input file or the relation number, since
  // those would go on hiding the colours just set. Select1 stands for vertices, Select4 for their
  // borders, Select2 for edges and Select3 for arcs; the tags of 1 belong to the last two.
  o.Select1 = o.Select4 = o.Select2 = o.Select3 = true;
  o.DefinedonInputFile1 = o.AsDefinedonInputFile1 = o.DefinedonInputFile3 = false;
  o.DefinedonInputFile2 = o.RelationNumber1 = o.RelationNumber2 = false;
  o.Edges1Tag = o.Lines1Tag = 1;
  NotifyMenusChanged();
  R();
}

// Counts characters, not bytes: "aé" is three bytes long and counts 2. The index steps one byte by
// hand when DecodeUtf8At does not move it, so the loop ends on any input.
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
    // at is compared before it is raised, so symbol k itself is replaced: "abc" with k 1 and "é"
    // gives "aéc". The other symbols are copied byte for byte, and a k beyond the last symbol
    // returns the string unchanged.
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
    // The next question starts from the symbols in use instead of the empty answer.
    answer = Options().PartitionSymbols;
  }
  // An unchanged answer causes neither a report nor a redraw.
  if (answer == Options().PartitionSymbols) return;
  Options().PartitionSymbols = answer;
  ReportClusterSymbols("Symbols belonging to Partition Clusters modified");
  R();
}

void ChangeSingleSymbol() {
  const int L = CodePointCount(Options().PartitionSymbols);
  if (L == 0) return;
  int32_t k = 0;
  // Symbols are numbered from 0, as cluster 0 has the first one: with three symbols the range is
  // 0..2. The check for L above keeps this range from being empty.
  if (!InputIntegerInRange("Cluster", " Select Cluster [0.." + IntStr(L - 1) + "]", k, {0, L - 1}))
    return;
  // Each round reads the symbol in use again, so a refused answer is replaced by it in the next
  // question. The loop is left by cancelling, which changes nothing, or by an answer of one
  // character.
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
    // One character for one keeps the number of symbols, and with it the cluster that each of the
    // other symbols belongs to. Characters are counted, not bytes, so a symbol of several bytes is
    // accepted.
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
  // Interrupts are switched on before the question, so cancelling it still leaves them on, with
  // the period that was set earlier. The caption is rebuilt in both cases.
  o.Stopevery30sek1 = true;
  o.Donotstop1 = false;
  int32_t period = St().InterruptPeriod;
  if (InputInteger("Interrupt period", "Interruput period in seconds", period))
    St().InterruptPeriod = period;
  o.Stopevery30sek1Caption = "Every " + IntStr(St().InterruptPeriod) + " seconds";
  NotifyMenusChanged();
}

void FactorItem() {
  double factor = St().FruchtFaktor;
  const double previous = factor;
  bool ok = InputReal("Factor", "Optimal distance among vertices", factor, 2);
  while (ok && factor < 0) ok = InputReal("Factor", "Optimal distance among vertices", factor, 2);
  // Only a positive factor is stored. A negative one has been asked again above, while 0 ends the
  // questions and keeps the old value: with 0.75 set, answering 0 leaves 0.75.
  St().FruchtFaktor = factor > 0 ? factor : previous;
  NotifyMenusChanged();
}

void RefreshPeriodItem() {
  DrawOptions& o = Opt();
  // The option keeps the period as text with two decimals, not as a number, so a finer value does
  // not survive the dialog.
  double period = o.RefreshPeriod();
  if (InputReal("Rendering Refresh Period", "Refresh Period in Seconds (0: without Refreshes)",
                period, 2))
    o.RenderingRefreshPeriodHint = RealStr(period, 0, 2);
  NotifyMenusChanged();
}

void DecimalPlacesItem() {
  int32_t places = Options().DecimalPlaces;
  if (!InputInteger("Number of decimal places", "Decimal places in draw window", places))
    places = 0;
  // The range is cut before the cast, because a uint8_t would wrap: 256 becomes 255 here instead
  // of 0, and -1 becomes 0 instead of 255.
  Options().DecimalPlaces = static_cast<uint8_t>(std::clamp(places, 0, 255));
}

void SubLabelItem() {
  // The check below does two jobs: it refuses bad fields and fills from and to, which are stored
  // once the dialog is confirmed. A field is parsed before its range is tested. Equal positions
  // are accepted, so 3 and 3 is a valid interval, while 3 and 2 is asked again.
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
  // The text is kept as typed, to be offered in the next dialog; the list made from it goes into
  // the drawing's state. IntervalList takes it in brackets: "1-3,6" becomes "[1-3,6]". An empty
  // answer leaves no list at all rather than an empty one.
  o.Relations2Hint = answer;
  if (answer.empty())
    St().RelationsToDraw.reset();
  else
    St().RelationsToDraw = std::make_shared<const IntervalList>("[" + answer + "]");
  R();
}

// value is a reference into the drawing's state, so the dialog works directly on the stored size.
// The redraw follows whether or not the question was confirmed; items that must act only on
// confirmation call AskSize themselves.
void SizeItem(const std::string& prompt, double& value) {
  AskSize("Input", prompt, value);
  R();
}

// The name with ext appended when none of its fourth-, third- and second-last characters
// is a full stop.
std::string WithExtension(const std::string& name, const std::string& ext) {
  // "net.bmp" has its full stop fourth from the end and is returned as it is; "net" has none and
  // becomes "net.bmp". The length is compared first because len - back would wrap around for a
  // shorter name.
  const size_t len = name.size();
  for (size_t back = 2; back <= 4; ++back)
    if (len >= back && name[len - back] == '.') return name;
  return name + ext;
}

// Export > JPEG > Run and Export > Bitmap: the picture of the drawing in a file.
void PictureItem(bool jpeg) {
  const std::string chosen = UI().ChooseSaveFile(
      "Save", jpeg ? "JPG/JPEG files (*.jpg)|*.jpg" : "Windows bitmap (*.bmp)|*.bmp", ExportDir,
      jpeg ? "jpg" : "bmp");
  if (chosen.empty()) return;
  NoteExportDirectory(chosen);
  DrawState& s = St();
  s.PictureFileName = WithExtension(chosen, jpeg ? ".jpg" : ".bmp");
  // The target is tested before anything is drawn. After a failure the name is empty again, so the
  // DrawNetwork below runs without a picture file.
  if (const WriteResult tried = FileWriteTest(s.PictureFileName); !tried) {
    FailNotWritten(s.PictureFileName, tried);
    s.PictureFileName.clear();
  }
  DrawNetwork(s.MarkVerticesUsing, false);
  // The name in the state is what directs a drawing to a file. It must be gone before the next
  // redraw, which would otherwise be directed there too.
  s.PictureFileName.clear();
}

// ---------------------------------------------------------------- the items' commands
// Each command of an item of the Draw window; an option item always counts as run.

template <uint8_t Mode>
bool LabelModeItem(CommandRun& run) {
  // The mode comes from the template argument and the item's name from the run, so one body serves
  // the four items of this menu.
  SetLabelMode(run.item, Mode);
  return true;
}

// GraphOnly: the whole square without labels, arrows, partitions or vectors.
bool GraphOnlyItem(CommandRun&) {
  DrawState& s = St();
  DrawOptions& o = Opt();
  s.ViewMinX = s.ViewMinY = 0;
  s.ViewMaxX = s.ViewMaxY = 1;
  o.No3 = true;
  o.withLabels1 = o.withValues1 = false;
  // Set by hand, not through SetLabelMode with the item that was run: the command here is Edit1,
  // but the check mark belongs to the item of the label mode it switches to.
  o.LabelModeItem = "NoLabelsnoArrows1";
  s.MarkVerticesUsing = MarkNoLabelsNoArrows;
  // FitProportions works on copies, and the state and the window take the new size only when it
  // returns true. Without a host the state is changed all the same.
  int w = s.ClientWidth, h = s.ClientHeight;
  if (FitProportions(w, h)) {
    s.ClientWidth = w;
    s.ClientHeight = h;
    if (DrawWindowHost* host = DrawHost()) host->ApplyClientSize();
  }
  o.VectorValues1 = o.PartitionClasses1 = o.ShapesBelongingtoPartitionClusters1 = false;
  NotifyMenusChanged();
  R();
  return true;
}

// Mark Lines: 0 no, 1 with labels, 2 with values.
template <int Which>
bool MarkLinesItem(CommandRun&) {
  DrawOptions& o = Opt();
  // Exactly one of the three is set, so the menu shows one choice.
  o.No3 = Which == 0;
  o.withLabels1 = Which == 1;
  o.withValues1 = Which == 2;
  NotifyMenusChanged();
  R();
  return true;
}

// A toggle of a bool option, with a redraw when Redraw is set.
template <bool DrawOptions::*Field, bool Redraw>
bool ToggleItem(CommandRun&) {
  // The option is named by a member pointer in the template argument, which gives each item a
  // function of its own for the record table without a body for each.
  Opt().*Field = !(Opt().*Field);
  NotifyMenusChanged();
  if (Redraw) R();
  return true;
}

bool VertexSizeItem(CommandRun&) {
  // A copy is asked for, so a cancelled dialog leaves the size and the AutoSize mark untouched.
  // The mark follows the value: exactly 0 sets it, any other size clears it.
  double size = St().DrawVertexSize;
  if (!AskSize("Input", "Size of Vertex (0=AutoSize)", size)) return true;
  St().DrawVertexSize = size;
  Opt().ofVertices1 = size == 0.0;
  NotifyMenusChanged();
  R();
  return true;
}

bool VertexBorderItem(CommandRun&) {
  SizeItem("Width of Vertex Border", St().DrawVertexBorderSize);
  return true;
}

bool LineWidthItem(CommandRun&) {
  SizeItem("Width of Line", St().DrawLineSize);
  return true;
}

bool ArrowSizeItem(CommandRun&) {
  SizeItem("Size of Arrow", St().DrawArrowSize);
  return true;
}

bool FontSizeItem(CommandRun&) {
  if (!AskSize("Input", "Size of Font", St().DrawFontSize)) return true;
  DrawOptions& o = Opt();
  // A size typed by hand ends the sizes taken from the third partition.
  if (o.UseThirdPartitionforFontSize1Visible) {
    // The two go off together, as ThirdPartitionToggle keeps them equal. While cluster marks are
    // shown, SecondPartitionMarks has hidden the font item, and then a new font size leaves both
    // options alone.
    o.UseThirdPartitionforFontSize1 = false;
    o.UseThirdPartitionforColorofSymbols1 = false;
  }
  NotifyMenusChanged();
  R();
  return true;
}

bool SymbolSizeItem(CommandRun&) {
  if (AskSize("Size of Symbols",
              "Input positive or negative value for Symbol Size:\n"
              "positive value -> relative size of symbol according to vertex size (e.g. 0.75)\n"
              "negative value -> absolute size of symbol (e.g. -10)",
              St().DrawSymbolSize))
    R();
  return true;
}

bool DefaultSizesItem(CommandRun&) {
  DrawState& s = St();
  s.DrawVertexSize = DrawDefaults::VertexSize;
  s.DrawLineSize = DrawDefaults::LineSize;
  s.DrawArrowSize = DrawDefaults::ArrowSize;
  s.DrawFontSize = DrawDefaults::FontSize;
  s.DrawVertexBorderSize = DrawDefaults::VertexBorderSize;
  s.DrawSymbolSize = DrawDefaults::SymbolSize;
  Opt().BoldFace1 = true;
  Opt().BoldFace2 = false;
  NotifyMenusChanged();
  R();
  return true;
}

bool ThirdPartitionForFontItem(CommandRun&) {
  ThirdPartitionToggle(Opt().UseThirdPartitionforFontSize1,
                       Opt().UseThirdPartitionforColorofSymbols1);
  return true;
}

bool ThirdPartitionForSymbolsItem(CommandRun&) {
  ThirdPartitionToggle(Opt().UseThirdPartitionforColorofSymbols1,
                       Opt().UseThirdPartitionforFontSize1);
  return true;
}

bool SecondPartitionForFontItem(CommandRun&) {
  DrawOptions& o = Opt();
  o.SecondPartitionforFont1 = !o.SecondPartitionforFont1;
  if (o.SecondPartitionforFont1) {
    CurrentSecondPartition = SelectorPartition(MainSelectors().Drugipart);
  } else {
    // The cluster marks use the same second partition, so they cannot stay on once it is dropped.
    // Switching the option on again does not bring them back.
    o.PartitionClasses1 = o.ShapesBelongingtoPartitionClusters1 = false;
    CurrentSecondPartition = nullptr;
  }
  NotifyMenusChanged();
  R();
  return true;
}

// Colour modes without a dialog, and the colour sets.
bool VertexColoursFromFileItem(CommandRun&) {
  // DefinedonInputFile1 and Select1 are the two sides of one choice; choosing a vertex colour in
  // DrawColourChosen turns them round again.
  Opt().DefinedonInputFile1 = true;
  Opt().Select1 = false;
  NotifyMenusChanged();
  R();
  return true;
}

bool BorderColoursFromFileItem(CommandRun&) {
  // The same pair for borders: AsDefinedonInputFile1 against Select4.
  Opt().AsDefinedonInputFile1 = true;
  Opt().Select4 = false;
  NotifyMenusChanged();
  R();
  return true;
}

template <int32_t Tag>
bool EdgeColourItem(CommandRun&) {
  // The records use the tags 2 and 3 only. Mode 1 needs a colour, so it is reached through
  // DrawColourChosen or a colour set.
  EdgeColourMode(Tag);
  return true;
}

template <int32_t Tag>
bool ArcColourItem(CommandRun&) {
  ArcColourMode(Tag);
  return true;
}

bool LightColoursItem(CommandRun&) {
  ApplyColourSet({DrawDefaults::BackGround, DrawDefaults::Vertex, DrawDefaults::Edge,
                  DrawDefaults::Arc, DrawDefaults::Font, DrawDefaults::FontLines,
                  DrawDefaults::VertexBorder});
  return true;
}

bool DarkColoursItem(CommandRun&) {
  ApplyColourSet({4194304, 9633939, 12303223, 16684912, 9568255, 4227327, 7303023});
  return true;
}

// Cluster symbols.
bool ChangeSymbolsItem(CommandRun&) {
  ChangeSymbols();
  return true;
}

bool ChangeSingleSymbolItem(CommandRun&) {
  ChangeSingleSymbol();
  return true;
}

bool DefaultSymbolsItem(CommandRun&) {
  // The reset comes before the report, which lists the symbols that Options() holds at that
  // moment.
  InitShapeSymbols();
  ReportClusterSymbols("Symbols belonging to Partition Clusters set to Default");
  R();
  return true;
}

bool DisplaySymbolsItem(CommandRun&) {
  ReportClusterSymbols("Symbols belonging to Partition Clusters");
  return true;
}

// Layout parameters: the starting positions ('r', 'c', 'g') and the line values ('n', 's',
// 'd').
template <char Mode>
bool StartPositionsItem(CommandRun&) {
  // The letter in the state and the three check marks must change together. This is a parameter of
  // a layout and not of the picture, so the menus are refreshed but nothing is redrawn;
  // LineValuesItem works the same way.
  DrawOptions& o = Opt();
  St().StartPositionMode = Mode;
  o.Random1 = Mode == 'r';
  o.Circular1 = Mode == 'c';
  o.Given1 = Mode == 'g';
  NotifyMenusChanged();
  return true;
}

template <char Mode>
bool LineValuesItem(CommandRun&) {
  DrawOptions& o = Opt();
  St().LineValuesAs = Mode;
  o.Forget2 = Mode == 'n';
  o.Similarities2 = Mode == 's';
  o.Dissimilarities1 = Mode == 'd';
  NotifyMenusChanged();
  return true;
}

bool NoInterruptsItem(CommandRun&) {
  // The two options are opposites, and InterruptPeriodItem sets them the other way round. The
  // period itself is kept for the next time interrupts are switched on.
  Opt().Donotstop1 = true;
  Opt().Stopevery30sek1 = false;
  NotifyMenusChanged();
  return true;
}

bool InterruptPeriodCommand(CommandRun&) {
  InterruptPeriodItem();
  return true;
}

bool FactorCommand(CommandRun&) {
  FactorItem();
  return true;
}

bool TooltipsItem(CommandRun&) {
  Opt().LabelsasTooltips1 = !Opt().LabelsasTooltips1;
  // DrawHost can be null; the option then still changes and only the window is not told.
  if (DrawWindowHost* host = DrawHost()) host->LookChanged();
  NotifyMenusChanged();
  R();
  return true;
}

bool DifferentWidthsItem(CommandRun&) {
  DrawOptions& o = Opt();
  o.DifferentWidths2 = !o.DifferentWidths2;
  if (!o.DifferentWidths2) {
    // Switching different widths off puts the line and arrow sizes back to their defaults, so
    // sizes entered by hand are lost as well. Switching on changes neither.
    St().DrawLineSize = DrawDefaults::LineSize;
    St().DrawArrowSize = DrawDefaults::ArrowSize;
  }
  NotifyMenusChanged();
  R();
  return true;
}

// Clusters and cluster symbols of the second partition.
template <bool DrawOptions::*Field>
bool SecondPartitionMarksItem(CommandRun&) {
  // The option is flipped first, because SecondPartitionMarks decides by the new values of both
  // marks.
  Opt().*Field = !(Opt().*Field);
  SecondPartitionMarks();
  return true;
}

// Dialogs.
bool RefreshPeriodCommand(CommandRun&) {
  RefreshPeriodItem();
  return true;
}

bool DecimalPlacesCommand(CommandRun&) {
  DecimalPlacesItem();
  return true;
}

bool SubLabelCommand(CommandRun&) {
  SubLabelItem();
  return true;
}

bool RelationsCommand(CommandRun&) {
  RelationsItem();
  return true;
}

// Pictures.
bool QualityItem(CommandRun&) {
  // The question works on a copy, so the stored quality changes only after a confirmed answer.
  int32_t q = Opt().CompressionQuality1Tag;
  if (InputIntegerInRange("Compression quality", " Input integer in range [0..100]", q, {0, 100}))
    Opt().CompressionQuality1Tag = q;
  return true;
}

template <bool Jpeg>
bool PictureCommand(CommandRun&) {
  PictureItem(Jpeg);
  return true;
}

// The project file of Append.
bool SelectProjectFileItem(CommandRun&) {
  const std::string chosen =
      UI().ChooseSaveFile("Select File", "Omrex Project Files (*.omx)|*.omx", ExportDir, "omx");
  if (chosen.empty()) return true;
  // Only the name is remembered here, and AppendItem uses it later. Cancelling keeps the file
  // chosen before.
  Opt().AppendtoProjectFile1Hint = WithExtension(chosen, ".omx");
  NoteExportDirectory(chosen);
  return true;
}

bool AppendItem(CommandRun&) {
  AppendNetworkToProjectFile(Opt().AppendtoProjectFile1Hint, true);
  return true;
}

// ---------------------------------------------------------------- replay

bool ReplayPicture(MacroLine& line, const MacroSlotOffsets& o) {
  PictureLog a;
  PictureLog::Parse(line, a);
  // The logged number is mapped to a network of this session first, so a line whose network cannot
  // be mapped fails before the drawing's state is touched.
  if (!MapObject('N', a.shown.network, o.firstNetwork)) return false;
  ReplayDrawnObjects(a.shown, o);
  DrawState& s = St();
  s.PictureFileName = a.fileName;
  s.DrawTag = 2;
  if (a.jpeg) {
    // Both values count only when positive: a logged 0 leaves the option as it stands, and a
    // replayed line can switch grey on but not off. A bitmap line changes neither.
    if (a.quality > 0) Opt().CompressionQuality1Tag = a.quality;
    if (a.grey > 0) Opt().GreyScale2 = true;
  }
  // The objects, the file name and the JPEG options must all be in place by now, since the redraw
  // takes no arguments for them. The name is cleared right after it, so that later redraws do not
  // go to the file.
  if (!a.fileName.empty()) Redraw(false);
  s.PictureFileName.clear();
  return true;
}

// "N n WNAPPEND "file" 0 (dimension)".
struct AppendLog {
  // The record in kRecords takes its keyword from here, so the line that is written and the record
  // that replays it cannot drift apart.
  static constexpr std::string_view kKeyword = "WNAPPEND";
  int32_t network = 0;
  std::string fileName;
  int32_t dimension = 0;

  // Between the file and the size: the save format, always written 0 and not read.
  static constexpr auto kFields =
      LogFields(fields::Start('N', &AppendLog::network), fields::File(&AppendLog::fileName),
                fields::Unread("0"), fields::Dim(&AppendLog::dimension));
  OMREX_LOG_FIELDS(AppendLog);
  static std::vector<AppendLog> Samples() {
    // The second sample has a blank in its path, a case that the quotes around the file name are
    // there for.
    return {{1, "project.omx", 34}, {4, "/tmp/a b/two.omx", 7}};
  }
  static constexpr LogObject<AppendLog> kObjects[] = {{'N', &AppendLog::network}};
};

bool RunAppend(const AppendLog& a) {
  // A replay passes false, so no message waits for the user after each appended network.
  return AppendNetworkToProjectFile(a.fileName, false);
}

// ---------------------------------------------------------------- the records

// The Draw window's items, one array each (the records name their items by span).
OMREX_DRAW_ITEM(Labels2);
OMREX_DRAW_ITEM(Number1);
OMREX_DRAW_ITEM(No1);
OMREX_DRAW_ITEM(NoLabelsnoArrows1);
OMREX_DRAW_ITEM(Edit1);
OMREX_DRAW_ITEM(No3);
OMREX_DRAW_ITEM(withLabels1);
OMREX_DRAW_ITEM(withValues1);
OMREX_DRAW_ITEM(Realsizes1);
OMREX_DRAW_ITEM(ofVertices1);
OMREX_DRAW_ITEM(ofVerticesBorder1);
OMREX_DRAW_ITEM(ofLines1);
OMREX_DRAW_ITEM(ofArrows2);
OMREX_DRAW_ITEM(Select6);
OMREX_DRAW_ITEM(Select7);
OMREX_DRAW_ITEM(Default1);
OMREX_DRAW_ITEM(UseThirdPartitionforFontSize1);
OMREX_DRAW_ITEM(UseThirdPartitionforColorofSymbols1);
OMREX_DRAW_ITEM(SecondPartitionforFont1);
OMREX_DRAW_ITEM(DefinedonInputFile1);
OMREX_DRAW_ITEM(AsDefinedonInputFile1);
OMREX_DRAW_ITEM(DefinedonInputFile3);
OMREX_DRAW_ITEM(RelationNumber1);
OMREX_DRAW_ITEM(DefinedonInputFile2);
OMREX_DRAW_ITEM(RelationNumber2);
OMREX_DRAW_ITEM(Default2);
OMREX_DRAW_ITEM(DefaultDarkBackground1);
OMREX_DRAW_ITEM(Change1);
OMREX_DRAW_ITEM(ChangeSingleSymbol1);
// The odd spelling is part of the string "Form8.Degault1" by which the item is found; correcting
// it here alone would cut the item off from its command.
OMREX_DRAW_ITEM(Degault1);
OMREX_DRAW_ITEM(Display1);
OMREX_DRAW_ITEM(Random1);
OMREX_DRAW_ITEM(Circular1);
OMREX_DRAW_ITEM(Given1);
OMREX_DRAW_ITEM(Forget2);
OMREX_DRAW_ITEM(Similarities2);
OMREX_DRAW_ITEM(Dissimilarities1);
OMREX_DRAW_ITEM(Donotstop1);
OMREX_DRAW_ITEM(Stopevery30sek1);
OMREX_DRAW_ITEM(Stopafterfirstinterrupt1);
OMREX_DRAW_ITEM(Factor1);
OMREX_DRAW_ITEM(Redrawduringmoving1);
OMREX_DRAW_ITEM(aftermoving1);
OMREX_DRAW_ITEM(onpaint1);
OMREX_DRAW_ITEM(onResized1);
OMREX_DRAW_ITEM(RealProportions1);
OMREX_DRAW_ITEM(BoldFace1);
OMREX_DRAW_ITEM(BoldFace2);
OMREX_DRAW_ITEM(SelectedGroup1);
OMREX_DRAW_ITEM(VectorValues1);
OMREX_DRAW_ITEM(CenterLabels);
OMREX_DRAW_ITEM(Edges2);
OMREX_DRAW_ITEM(Arcs1);
OMREX_DRAW_ITEM(Greyscale1);
OMREX_DRAW_ITEM(Arrowsinthemiddle1);
OMREX_DRAW_ITEM(LabelswithTransparentBackGround1);
OMREX_DRAW_ITEM(Drawvertex1);
OMREX_DRAW_ITEM(Dreaattachedlines1);
OMREX_DRAW_ITEM(LabelsasTooltips1);
OMREX_DRAW_ITEM(DifferentWidths2);
OMREX_DRAW_ITEM(PartitionClasses1);
OMREX_DRAW_ITEM(ShapesBelongingtoPartitionClusters1);
OMREX_DRAW_ITEM(RenderingRefreshPeriod);
OMREX_DRAW_ITEM(DecimalPlaces1);
OMREX_DRAW_ITEM(ShowSubLabel1);
OMREX_DRAW_ITEM(Relations2);
OMREX_DRAW_ITEM(CompressionQuality1);
OMREX_DRAW_ITEM(GreyScale2);
OMREX_DRAW_ITEM(Run2);
OMREX_DRAW_ITEM(Bitmap1);
OMREX_DRAW_ITEM(Selectfile1);
OMREX_DRAW_ITEM(Append1);

using O = DrawOptions;

// A command of one Draw window item that logs nothing.
constexpr CommandRecord Item(std::span<const std::string_view> item, CommandAsk ask) {
  // Without keyword, letter and replay the record serves the menu only, and no log line leads to
  // it.
  return {.items = item, .ask = ask};
}

// The order here is also the order of the names from DrawOptionItems. A new item needs its array
// above and an entry here; the entries refer to the arrays without copying them, so those must
// live as long as the table. JPEG and BITMAP share one replay, which tells them apart by the
// parsed line.
const CommandRecord kRecords[] = {
    // Options > Mark Vertices Using.
    Item(kLabels2, LabelModeItem<MarkLabels>),
    Item(kNumber1, LabelModeItem<MarkNumbers>),
    Item(kNo1, LabelModeItem<MarkNoLabels>),
    Item(kNoLabelsnoArrows1, LabelModeItem<MarkNoLabelsNoArrows>),
    Item(kEdit1, GraphOnlyItem),
    Item(kCenterLabels, ToggleItem<&O::CenterLabels, true>),
    Item(kLabelsasTooltips1, TooltipsItem),
    Item(kSelectedGroup1, ToggleItem<&O::SelectedGroup1, true>),
    Item(kVectorValues1, ToggleItem<&O::VectorValues1, true>),
    Item(kPartitionClasses1, SecondPartitionMarksItem<&O::PartitionClasses1>),
    Item(kShapesBelongingtoPartitionClusters1,
         SecondPartitionMarksItem<&O::ShapesBelongingtoPartitionClusters1>),
    Item(kDisplay1, DisplaySymbolsItem),
    Item(kChange1, ChangeSymbolsItem),
    Item(kChangeSingleSymbol1, ChangeSingleSymbolItem),
    Item(kDegault1, DefaultSymbolsItem),
    // Options > Size.
    Item(kofVertices1, VertexSizeItem),
    Item(kRealsizes1, ToggleItem<&O::Realsizes1, true>),
    Item(kofVerticesBorder1, VertexBorderItem),
    Item(kofLines1, LineWidthItem),
    Item(kofArrows2, ArrowSizeItem),
    Item(kSelect6, FontSizeItem),
    Item(kBoldFace1, ToggleItem<&O::BoldFace1, true>),
    Item(kUseThirdPartitionforFontSize1, ThirdPartitionForFontItem),
    Item(kSelect7, SymbolSizeItem),
    Item(kBoldFace2, ToggleItem<&O::BoldFace2, true>),
    Item(kDefault1, DefaultSizesItem),
    // Options > Colors (the colour dialogs are the window's).
    Item(kDefinedonInputFile1, VertexColoursFromFileItem),
    Item(kAsDefinedonInputFile1, BorderColoursFromFileItem),
    Item(kDefinedonInputFile3, EdgeColourItem<2>),
    Item(kRelationNumber1, EdgeColourItem<3>),
    Item(kDefinedonInputFile2, ArcColourItem<2>),
    Item(kRelationNumber2, ArcColourItem<3>),
    Item(kSecondPartitionforFont1, SecondPartitionForFontItem),
    Item(kUseThirdPartitionforColorofSymbols1, ThirdPartitionForSymbolsItem),
    Item(kDefault2, LightColoursItem),
    Item(kDefaultDarkBackground1, DarkColoursItem),
    // Options > Lines.
    Item(kEdges2, ToggleItem<&O::Edges2, true>),
    Item(kArcs1, ToggleItem<&O::Arcs1, true>),
    Item(kRelations2, RelationsCommand),
    Item(kNo3, MarkLinesItem<0>),
    Item(kwithLabels1, MarkLinesItem<1>),
    Item(kwithValues1, MarkLinesItem<2>),
    Item(kGreyscale1, ToggleItem<&O::Greyscale1, true>),
    Item(kDifferentWidths2, DifferentWidthsItem),
    // Options > Layout.
    Item(kRedrawduringmoving1, ToggleItem<&O::Redrawduringmoving1, false>),
    Item(kaftermoving1, ToggleItem<&O::aftermoving1, false>),
    Item(konpaint1, ToggleItem<&O::onpaint1, false>),
    Item(konResized1, ToggleItem<&O::onResized1, false>),
    Item(kRenderingRefreshPeriod, RefreshPeriodCommand),
    Item(kRealProportions1, ToggleItem<&O::RealProportions1, false>),
    Item(kArrowsinthemiddle1, ToggleItem<&O::Arrowsinthemiddle1, true>),
    Item(kLabelswithTransparentBackGround1, ToggleItem<&O::LabelswithTransparentBackGround1, true>),
    Item(kDrawvertex1, ToggleItem<&O::Drawvertex1, true>),
    Item(kDreaattachedlines1, ToggleItem<&O::Dreaattachedlines1, true>),
    Item(kDecimalPlaces1, DecimalPlacesCommand),
    Item(kShowSubLabel1, SubLabelCommand),
    // Options > Values of Lines, Layout > Energy's parameters.
    Item(kForget2, LineValuesItem<'n'>),
    Item(kSimilarities2, LineValuesItem<'s'>),
    Item(kDissimilarities1, LineValuesItem<'d'>),
    Item(kFactor1, FactorCommand),
    Item(kRandom1, StartPositionsItem<'r'>),
    Item(kCircular1, StartPositionsItem<'c'>),
    Item(kGiven1, StartPositionsItem<'g'>),
    Item(kDonotstop1, NoInterruptsItem),
    Item(kStopevery30sek1, InterruptPeriodCommand),
    Item(kStopafterfirstinterrupt1, ToggleItem<&O::Stopafterfirstinterrupt1, false>),
    // Export > 2D > JPEG, Export > 2D > Bitmap, Export > Append to Omrex Project File.
    {.keyword = PictureLog::kJpegKeyword,
     .letter = 'E',
     .items = kRun2,
     .ask = PictureCommand<true>,
     .replay = ReplayPicture,
     .logCheck = LogArgsCheck<PictureLog>},
    Item(kCompressionQuality1, QualityItem),
    Item(kGreyScale2, ToggleItem<&O::GreyScale2, false>),
    {.keyword = PictureLog::kBitmapKeyword,
     .letter = 'E',
     .items = kBitmap1,
     .ask = PictureCommand<false>,
     .replay = ReplayPicture,
     .logCheck = LogArgsCheck<PictureLog>},
    Item(kSelectfile1, SelectProjectFileItem),
    {.keyword = AppendLog::kKeyword,
     .letter = 'N',
     .items = kAppend1,
     .ask = AppendItem,
     .replay = ReplayLog<AppendLog, RunAppend>,
     .logCheck = LogArgsCheck<AppendLog>},
};

// Whether a regular file holds a byte above 127, read in blocks up to the first one; false
// for a file that cannot be read and for a device or a pipe, which is never read.
bool HoldsBytesBeyondAscii(const std::string& fileName) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The kind of file is then
  // asked of the open descriptor, so what is tested is the very file that gets read.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool found = false;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::vector<char> block(size_t(1) << 16);
    for (;;) {
      const ssize_t got = ::read(fd, block.data(), block.size());
      // A read interrupted by a signal is repeated. End of file and any other error both end the
      // loop, with the answer still false.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      const auto end = block.begin() + got;
      // char may be signed: the byte 0xC3 would then be -61 and never reach 0x80 without the cast.
      if (std::find_if(block.begin(), end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) != end) {
        found = true;
        break;
      }
    }
  }
  ::close(fd);
  return found;
}

// The encoding to append in: the code page, as for a new, empty or plain ASCII file and for
// a device or a pipe, unless the readers take the existing file for UTF-8 (its mark, or
// text beyond ASCII that is valid UTF-8); then UTF-8, so that one file keeps one encoding.
WriteEncoding AppendEncoding(const std::string& fileName) {
  // Plain ASCII has the same bytes in the code page and in UTF-8, so such a file gives no reason
  // to leave the code page. Returning here also keeps devices and pipes from being examined by
  // TextOfFileToAppend.
  if (!HoldsBytesBeyondAscii(fileName)) return WriteEncoding::CodePage;
  switch (TextOfFileToAppend(fileName)) {
    case ExistingText::Utf8WithBom: return WriteEncoding::Utf8WithBom;
    case ExistingText::Utf8: return WriteEncoding::Utf8;
    case ExistingText::Empty:
    case ExistingText::Other: break;
  }
  return WriteEncoding::CodePage;
}

}  // namespace

// ---------------------------------------------------------------- the main window's DRAW line

bool ReplayDraw(MacroLine& line, const MacroSlotOffsets& o) {
  DrawLog a;
  DrawLog::Parse(line, a);
  if (!MapObject('N', a.shown.network, o.firstNetwork)) return false;
  ReplayDrawnObjects(a.shown, o);
  St().DrawTag = 2;
  Redraw(true);
  // Logged after the redraw and built from the current drawing, so the new line names this
  // session's objects and is no copy of the replayed one.
  LogDrawCommand();
  return true;
}

// ---------------------------------------------------------------- option commands

std::span<const std::string_view> DrawOptionItems() {
  // Built on the first call and kept until the program ends, which keeps the returned span valid
  // for its callers.
  static const std::vector<std::string_view> names = DrawWindowItems(DrawCommands());
  return names;
}

// The items that own a colour, by their names without the window. DrawColourChosen uses this as
// its test of membership, so a new colour item has to be added in both functions.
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
  // An unknown item or an invalid colour is refused before anything changes, so the branches below
  // need no final else.
  if (!DrawColourOf(item) || !IsColourValue(colour)) return false;
  DrawState& s = St();
  DrawOptions& o = Opt();
  if (item == "BackGround1") {
    s.DrawBackGroundColor = colour;
    // The window has a colour of its own, which follows the background here, and the host is told
    // because it is the one that shows it.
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
    // The same state as EdgeColourMode(1) gives, reached together with the new colour.
    o.Edges1Tag = 1;
  } else if (item == "Select3") {
    s.ArcColor = colour;
    o.Select3 = true;
    o.DefinedonInputFile2 = o.RelationNumber2 = false;
    o.Lines1Tag = 1;
  } else if (item == "Select5") {
    s.DrawFontColor = colour;
    R();
    // A chosen font colour ends the colouring by the second partition, but only while that item is
    // visible. When the cluster marks have hidden it, all three options stay on.
    if (o.SecondPartitionforFont1Visible)
      o.SecondPartitionforFont1 = o.PartitionClasses1 = o.ShapesBelongingtoPartitionClusters1 =
          false;
  } else if (item == "Lines2") {
    s.DrawFontLinesColor = colour;
  }
  NotifyMenusChanged();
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
    // Each number is the cluster of its symbol, counted from 0: the symbols "ab" give the lines
    // "0. a" and "1. b", with the number in a field of 5.
    ReportLine(IntStrW(k++, 5) + ". " + s.substr(from, i - from));
  }
  EndInfoReport();
}

// ---------------------------------------------------------------- the project file

bool AppendNetworkToProjectFile(const std::string& fileName, bool tellUser) {
  if (fileName.empty()) return WarnAndFail("Select Omrex project file first.");
  const net1* N = CurrentNetwork;
  if (!N) return false;
  std::error_code ec;
  // Asked before the file is opened, since appending creates it, and used only for the wording of
  // the message. With the error code given, a failing lookup does not throw and counts as a new
  // file.
  const bool existed = std::filesystem::exists(fileName, ec);
  // This too must come before the open: the encoding depends on the text already in the file.
  const WriteEncoding encoding = AppendEncoding(fileName);
  TextFileWriter out;
  WriteResult written = out.open(fileName, encoding, TextFileWriter::Mode::Append);
  if (written) {
    // UnicodeFile is shared state that has to match the writer's encoding while SaveNetwork runs.
    // It is set back to false after both outcomes, not to the value it had before.
    UnicodeFile = encoding != WriteEncoding::CodePage;
    const bool saved = SaveNetwork(N, fileName, NetworkSaveFormat::ArcsEdges, false, &out);
    // An empty line ends the network, so the next one appended starts apart from it.
    out.writeLine("");
    if (saved) {
      // The result of closing replaces that of opening, so an error that shows only when the last
      // text is written out still reaches the check below.
      written = out.close();
    } else {
      written = out.giveUp();
    }
    UnicodeFile = false;
  }
  if (!written) return WarnNotWritten(fileName, written);
  if (tellUser)
    ShowMessage((existed ? std::string() : fileName + " generated.\n") + "Network appended to " +
                fileName + ".");
  // Reached only after a successful write, so a failed append leaves no line to replay. A replayed
  // append comes through here as well and is logged again with the current number of the network.
  WriteSessionLog(AppendLog{N->oznaka_tabele, fileName, N->dimen}.Format());
  return true;
}

std::span<const CommandRecord> DrawCommands() { return kRecords; }

}  // namespace omrex
