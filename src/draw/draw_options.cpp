/*
 * Keeps the Draw window's one set of options and derives the texts and values that depend on them.
 * DrawWindowOptions hands out a single static object that the rest of the program reads and
 * changes in place. Two resets exist: one puts back the whole object, the other sets a listed
 * group of items and also writes drawing modes held by Drawing(). The last two functions translate
 * between a label item's name and its mode number, so that the checked item and the mode can be
 * kept in step.
 */
#include "draw/draw_options.h"

#include "draw/draw_state.h"
#include "model/text/text_routines.h"

namespace omrex {

std::string DrawOptions::ofVertices1Caption() const {
  return ofVertices1 ? "of Vertices (AutoSize)" : "of Vertices";
}

// Blanks and tabs are trimmed on a view, so the Hint stays as typed for the caption. A negative
// number is returned as it is; users of the period test for a value above 0.
double DrawOptions::RefreshPeriod() const {
  double v = 0.0;
  std::string_view hint = RenderingRefreshPeriodHint;
  while (!hint.empty() && (hint.front() == ' ' || hint.front() == '\t')) hint.remove_prefix(1);
  while (!hint.empty() && (hint.back() == ' ' || hint.back() == '\t')) hint.remove_suffix(1);
  if (!TryValDouble(hint, v)) return 0.0;
  return v;
}

std::string DrawOptions::RenderingRefreshPeriodCaption() const {
  if (RefreshPeriod() <= 0.0) return "Rendering Refresh Period: without Refreshes";
  return "Rendering Refresh Period: " + RenderingRefreshPeriodHint + " seconds";
}

std::string DrawOptions::Factor1Caption(double fruchtFaktor) const {
  return "Factor: " + RealStr(fruchtFaktor, 0, 2);
}

// The caption the window starts with until a step is chosen.
std::string DrawOptions::Stepindegrees21Caption() const {
  if (!SpinStepChosen && SpinStep == 2.0) return "Step in degrees: 2";
  return "Step in Degrees: " + RealStr(SpinStep, 0, 3);
}

std::string DrawOptions::Maxnumber1Caption() const { return "Max. number: " + IntStr(MaxNumber); }

DrawOptions& DrawWindowOptions() {
  Drawing();  // registers the session reset of the drawing
  static DrawOptions options;
  return options;
}

// Assigns into the existing object, so references obtained earlier from DrawWindowOptions stay
// valid and see the start values.
void ResetDrawOptions() { DrawWindowOptions() = DrawOptions{}; }

// Fields not named here, such as Fixedsizes1, Edges2, Arcs1 and SpinStep, keep their values. The
// drawing modes go to Drawing() whichever options object is passed in.
void ResetDrawOptionsForSettings(DrawOptions& o) {
  o.Redrawduringmoving1 = o.RealProportions1 = o.Arrowsinthemiddle1 = o.CenterLabels = false;
  o.ofVertices1 = o.Drawvertex1 = o.Dreaattachedlines1 = o.Stopafterfirstinterrupt1 = false;
  o.Realsizes1 = o.UseColors1 = o.UseGrayScale1 = o.Greyscale1 = false;
  o.DifferentWidths1 = o.DifferentWidths2 = o.withLabels1 = o.withValues1 = o.BoldFace2 = false;
  o.DefinedonInputFile1 = o.AsDefinedonInputFile1 = o.DefinedonInputFile3 = false;
  o.RelationNumber1 = o.DefinedonInputFile2 = o.RelationNumber2 = false;
  o.Circular1 = o.Given1 = o.Givenz1 = o.Similarities2 = o.Dissimilarities1 = false;
  o.KamadaKawai1 = o.FruchtRein2D1 = o.FruchtRein3D1 = false;
  o.VectorValues1 = o.PartitionClasses1 = o.ShapesBelongingtoPartitionClusters1 = false;
  o.SecondPartitionforFont1 = o.UseThirdPartitionforFontSize1 = false;
  o.UseThirdPartitionforColorofSymbols1 = o.LabelsasTooltips1 = o.SelectedGroup1 = false;
  o.GreyScale2 = false;

  o.aftermoving1 = o.LabelswithTransparentBackGround1 = o.onpaint1 = o.onResized1 = true;
  o.BoldFace1 = o.Select1 = o.Select4 = o.Select2 = o.Select3 = true;
  o.Random1 = o.Forget2 = o.No2 = o.Network3 = o.AlsoMovings1 = true;
  o.No3 = true;  // the Mark Lines group falls back to "No" with its two siblings unchecked
  o.Partition3 = o.Vector3 = o.NetworkPartition1 = o.NetworkVector1 = false;
  o.PartitionVector1 = o.NetworkPartitionVector1 = false;
  Drawing().StartPositionMode = 'r';
  Drawing().LineValuesAs = 'n';
  // Colour mode 1 matches the checked Select2 and Select3 above; tags and checks must change
  // together, because the line painting reads the tags.
  o.Edges1Tag = 1;
  o.Lines1Tag = 1;
  o.SVG1Tag = 2;
  o.SecondPartitionforFont1Visible = true;
  o.UseThirdPartitionforFontSize1Visible = true;
  o.UseThirdPartitionforColorofSymbols1Visible = false;
  Drawing().MarkVerticesUsing = 1;
  // Labels2 is the name of mode 1, the value just given to MarkVerticesUsing.
  o.LabelModeItem = "Labels2";
}

// An unknown name gives -1 because 0 is a real mode (No1). Mode 3 has no item in either direction.
int LabelModeOfItem(std::string_view item) {
  if (item == "Labels2") return 1;
  if (item == "Number1") return 2;
  if (item == "No1") return 0;
  if (item == "NoLabelsnoArrows1") return 4;
  return -1;
}

std::string_view LabelModeItemOf(int mode) {
  switch (mode) {
    case 0:
      return "No1";
    case 1:
      return "Labels2";
    case 2:
      return "Number1";
    case 4:
      return "NoLabelsnoArrows1";
    default:
      return {};
  }
}

}  // namespace omrex
