// The scene builder: the resolved drawing of every vertex and line from the description
// keywords, the partitions and vectors shown and the options.
#include <memory>

#include "draw/colours.h"
#include "draw_fixture.h"
#include "model/core/intervals.h"
#include "model/session/options.h"

namespace omrex::test {
namespace {

// The expected results for the description keywords Red, Blue and Green used below; green also
// serves as a vertex colour that belongs to a private state only.
constexpr TColor kRed = RgbToTColor(255, 0, 0);
constexpr TColor kBlue = RgbToTColor(0, 0, 255);
constexpr TColor kGreen = RgbToTColor(0, 255, 0);

// Each test changes the options or state, builds a scene and compares the resolved drawing with
// values worked out by hand. References taken from DrawWindowOptions() and Drawing() are live, so
// a later CurrentScene call sees changes made through them.
class SceneTest : public DrawTest {
 protected:
  // v1 a described box, v2 without description, v3 a described triangle behind the middle
  // depth, v4 beyond the right edge.
  void Described() {
    Network(4, {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}, {1.2, 0.5}});
    Describe(1, " box ic Red bc Blue x_fact 2 y_fact 0.5");
    Describe(3, " triangle ic Green");
    Place(3, 0.5, 0.8, 0.2);
    Label(1, "one");
  }
};

TEST_F(SceneTest, VertexColoursShapesAndSizesFromDescriptionsAndPartition) {
  Described();
  DrawOptions& o = DrawWindowOptions();
  const DrawState& st = Drawing();
  // Without the options the descriptions colour and size nothing.
  VertexDrawing d = ResolveVertex(CurrentScene(600, 600), 1);
  EXPECT_EQ(d.shape, VertexShape::Box);
  EXPECT_EQ(d.fill, st.VertexColor);
  EXPECT_EQ(d.border, st.VertexBorderColor);
  EXPECT_EQ(d.sx, d.sy);

  // Together these switch on the fill, border and size keywords, which the checks above found to
  // have no effect. The shape needs no switch: vertex 1 was already a box.
  o.DefinedonInputFile1 = o.AsDefinedonInputFile1 = o.Realsizes1 = true;
  const DrawScene s = CurrentScene(600, 600);
  d = ResolveVertex(s, 1);
  EXPECT_EQ(d.fill, kRed);
  EXPECT_EQ(d.border, kBlue);
  // x_fact 2 and y_fact 0.5 multiply the base size separately, so the box is four times as wide as
  // it is high.
  EXPECT_DOUBLE_EQ(d.sx, 2 * d.baseSize);
  EXPECT_DOUBLE_EQ(d.sy, 0.5 * d.baseSize);
  // Vertex 2 has no keywords, so it falls back to the colour of the state even with the options
  // on.
  EXPECT_EQ(ResolveVertex(s, 2).fill, st.VertexColor);
  const VertexDrawing t = ResolveVertex(s, 3);
  EXPECT_EQ(t.shape, VertexShape::Triangle);
  EXPECT_EQ(t.fill, kGreen);
  EXPECT_EQ(t.border, st.VertexBorderColor);  // described, without " bc "
  EXPECT_TRUE(t.Has(VertexDrawing::TriangleText));
  EXPECT_EQ(t.labelColour, ColourGrey);  // behind the middle depth
  EXPECT_EQ(ResolveVertex(s, 2).labelColour, st.DrawFontColor);
  EXPECT_TRUE(ResolveVertex(s, 2).Has(VertexDrawing::Shown));
  EXPECT_FALSE(ResolveVertex(s, 4).Has(VertexDrawing::Shown));

  // A partition shown colours every vertex by its class, over the descriptions.
  Partition({1, 2, 3, 0});
  Drawing().DrawWithPartition = true;
  const DrawScene p = CurrentScene(600, 600);
  for (int32_t v = 1; v <= 4; ++v)
    EXPECT_EQ(ResolveVertex(p, v).fill,
              ClassColour(CurrentPartition->p[v], Options().PartitionColors))
        << v;
  // The partition takes over the fill only; the border still comes from "bc Blue".
  EXPECT_EQ(ResolveVertex(p, 1).border, kBlue);
}

TEST_F(SceneTest, SymbolsAndLabelsFromTheSecondAndThirdPartitions) {
  Described();
  DrawOptions& o = DrawWindowOptions();
  // The two partitions give vertex 2 different classes, 2 and 5, so each check below shows which
  // partition was read.
  clu1* second = Partition({1, 2, 3, 4});
  clu1* third = Partition({0, 5, 1, 1});
  CurrentSecondPartition = second;
  CurrentThirdPartition = third;
  o.PartitionClasses1 = true;
  o.UseThirdPartitionforColorofSymbols1 = true;
  o.SecondPartitionforFont1 = true;
  o.UseThirdPartitionforFontSize1 = true;
  const DrawScene s = CurrentScene(600, 600);
  const VertexDrawing d = ResolveVertex(s, 2);
  EXPECT_TRUE(d.Has(VertexDrawing::Symbol));
  EXPECT_EQ(d.symbolColour, ClassColour(5, Options().PartitionColors2));
  EXPECT_EQ(d.labelColour, ClassColour(2, Options().PartitionColors2));
  // The class is added to the font size rather than replacing it: vertex 2 has class 5 in the
  // third partition.
  EXPECT_DOUBLE_EQ(d.labelSize, 5 + Drawing().DrawFontSize);
  EXPECT_EQ(VertexSymbolText(s, 2), "2");
  // Class 0 of the third partition hides the label when it sizes the labels.
  EXPECT_FALSE(ResolveVertex(s, 1).Has(VertexDrawing::Label));
  o.ShapesBelongingtoPartitionClusters1 = true;
  // Class 3 lies past the end of "ab". Wrapping round with class 1 as "a" would give "a" again, so
  // the "b" expected below rules that out.
  Options().PartitionSymbols = "ab";
  EXPECT_EQ(VertexSymbolText(CurrentScene(600, 600), 3), "b");  // class 3 of two symbols
}

TEST_F(SceneTest, LabelTexts) {
  Described();
  Label(2, "abcdef");
  // Both positions count from 1 and are included: 2 to 4 of "abcdef" is "bcd".
  Drawing().LabelStart = 2;
  Drawing().LabelStop = 4;
  const DrawScene s = CurrentScene(600, 600);
  EXPECT_EQ(VertexLabelText(s, 2, MarkLabels), "bcd");
  EXPECT_EQ(VertexLabelText(s, 2, MarkNumbers), "2");
  EXPECT_EQ(VertexLabelText(s, 2, MarkNoLabels), "");
  Vector({1.5, 2, 3, 4});
  // The vector value goes in front of the number, in brackets and with two decimals.
  DrawWindowOptions().VectorValues1 = true;
  EXPECT_EQ(VertexLabelText(CurrentScene(600, 600), 2, MarkNumbers), "[2.00] 2");
}

TEST_F(SceneTest, LineColoursPatternsWidthsAndArrows) {
  Network(3, {{0.2, 0.2}, {0.8, 0.2}, {1.5, 0.5}});
  const lines* plain = Arc(1, 2, 2);
  // A negative value combined with "p Solid", so that the sign and the keyword ask for different
  // patterns; 4 is the relation number.
  const lines* described = Arc(2, 1, -3, " c Red p Solid l x", 4);
  const lines* dotted = Edge(1, 2, -1);
  const lines* loop = Arc(1, 1);
  const lines* beyond = Edge(3, 3);
  DrawOptions& o = DrawWindowOptions();
  DrawState& st = Drawing();

  DrawScene s = CurrentScene(600, 600);
  LineDrawing a = ResolveLine(s, *plain, MarkLabels);
  EXPECT_EQ(a.colour, st.ArcColor);
  EXPECT_FALSE(a.dotted);
  EXPECT_EQ(a.arrowTail, 1);
  EXPECT_EQ(a.arrowHead, 2);
  // The arc stays straight although another arc runs back from 2 to 1.
  EXPECT_TRUE(a.curve.Straight());
  EXPECT_TRUE(a.Drawn());
  const LineDrawing e = ResolveLine(s, *dotted, MarkLabels);
  EXPECT_EQ(e.colour, st.EdgeColor);
  EXPECT_TRUE(e.dotted);  // a negative value
  // An arrowhead is given as the vertex it points to, so 0 means none; edges and loops have none.
  EXPECT_EQ(e.arrowHead, 0);
  EXPECT_FALSE(ResolveLine(s, *described, MarkLabels).dotted);           // "p Solid"
  EXPECT_TRUE(ResolveLine(s, *described, MarkNoLabelsNoArrows).dotted);  // keywords ignored
  EXPECT_EQ(ResolveLine(s, *plain, MarkNoLabelsNoArrows).arrowHead, 0);
  EXPECT_TRUE(ResolveLine(s, *loop, MarkLabels).Has(LineDrawing::Loop));
  EXPECT_EQ(ResolveLine(s, *loop, MarkLabels).arrowHead, 0);
  EXPECT_FALSE(ResolveLine(s, *beyond, MarkLabels).Has(LineDrawing::EndShown));

  // Tag 2 colours lines by their "c" keyword, and a line without one keeps the arc colour. Tag 3
  // below colours by relation number instead.
  o.Lines1Tag = 2;
  EXPECT_EQ(ResolveLine(CurrentScene(600, 600), *described, MarkLabels).colour, kRed);
  EXPECT_EQ(ResolveLine(CurrentScene(600, 600), *plain, MarkLabels).colour, st.ArcColor);
  o.Lines1Tag = 3;
  EXPECT_EQ(ResolveLine(CurrentScene(600, 600), *described, MarkLabels).colour,
            ClassColour(4, Options().RelationColors));
  o.Greyscale1 = true;
  s = CurrentScene(600, 600);
  // The grey depends on the value relative to this maximum. With 3, the described line of value -3
  // has the full share and comes out black, so the sign does not count.
  s.lineValueMax = 3;
  EXPECT_EQ(ResolveLine(s, *described, MarkLabels).colour, 0);  // "Black"
  // Widths and arrows now scale with the absolute value: 3 * 2 = 6 for the line and 3 * 5 = 15 for
  // the arrow.
  o.DifferentWidths2 = true;
  st.DrawLineSize = 2;
  st.DrawArrowSize = 5;
  a = ResolveLine(CurrentScene(600, 600), *described, MarkLabels);
  EXPECT_DOUBLE_EQ(a.width, 6);
  EXPECT_DOUBLE_EQ(a.arrowSize, 15);

  // The filters of the pass: relations and kinds.
  st.RelationsToDraw = std::make_shared<const IntervalList>("[4]");
  // Each filter has its own flag: the plain arc fails on its relation, the dotted edge on its
  // kind, and the described arc of relation 4 passes both.
  o.Edges2 = false;
  s = CurrentScene(600, 600);
  EXPECT_FALSE(ResolveLine(s, *plain, MarkLabels).Has(LineDrawing::RelationShown));
  EXPECT_TRUE(ResolveLine(s, *described, MarkLabels).Drawn());
  EXPECT_FALSE(ResolveLine(s, *dotted, MarkLabels).Has(LineDrawing::KindShown));
}

TEST_F(SceneTest, LineMarks) {
  Network(2, {{0.2, 0.2}, {0.8, 0.2}});
  const lines* l = Arc(1, 2, 2.5, " c Red l 'a label'");
  const lines* whole = Arc(2, 1, 3);
  EXPECT_FALSE(LinesMarked(CurrentScene(600, 600)));
  DrawWindowOptions().withValues1 = true;
  // A fractional value is written with two decimals, a whole one with none.
  EXPECT_EQ(LineMarkText(CurrentScene(600, 600), *l), "2.50");
  EXPECT_EQ(LineMarkText(CurrentScene(600, 600), *whole), "3");
  // Values are still switched on, but labels take precedence. An arc without an "l" keyword then
  // gets an empty mark and does not fall back to its value.
  DrawWindowOptions().withLabels1 = true;
  EXPECT_EQ(LineMarkText(CurrentScene(600, 600), *l), "a label");
  EXPECT_EQ(LineMarkText(CurrentScene(600, 600), *whole), "");
  EXPECT_DOUBLE_EQ(LineValueMaxOf(CurrentScene(600, 600)), 3);
}

// An export builds the scene of the network it writes from its own inputs, without the
// window's objects or state.
TEST_F(SceneTest, BuiltFromItsOwnInputs) {
  Described();
  // Keep the pointer, because the next call makes CurrentNetwork point to another network.
  net1* N = CurrentNetwork;
  CreateNetwork(CurrentNetwork, 1, 0);  // another current network
  DrawState state;
  state.VertexColor = kGreen;
  state.DrawVertexSize = 3;
  DrawOptions options;
  options.Fixedsizes1 = false;
  OptionsModel settings;
  DrawScene s;
  // The scene refers to these local objects by pointer, so they must outlive it.
  s.network = N;
  s.state = &state;
  s.options = &options;
  s.settings = &settings;
  const VertexDrawing d = ResolveVertex(s, 2);
  EXPECT_EQ(d.fill, kGreen);
  // With fixed sizes off, the state's vertex size of 3 is the resolved size.
  EXPECT_DOUBLE_EQ(d.sx, 3);
  EXPECT_NE(Drawing().VertexColor, kGreen);

  // Resolved at once or one by one, the vertices are the same.
  s.vertices = ResolveVertices(s);
  // Four vertices need five entries, because vertices are indexed from 1 and entry 0 is only a
  // placeholder.
  ASSERT_EQ(s.vertices->size(), 5u);
  ASSERT_EQ(s.vertices->sx.size(), 5u);
  // The copy differs only in having no resolved vertices, so ResolveVertex must work each one out
  // itself.
  DrawScene lazy = s;
  lazy.vertices = nullptr;
  for (int32_t v = 1; v <= 4; ++v) {
    const VertexDrawing a = ResolveVertex(s, v), b = ResolveVertex(lazy, v);
    EXPECT_EQ(a.fill, b.fill) << v;
    EXPECT_EQ(a.sx, b.sx) << v;
    EXPECT_EQ(a.flags, b.flags) << v;
    EXPECT_EQ(VertexSize(s, v, 1), VertexSize(lazy, v, 1)) << v;
  }
}

}  // namespace
}  // namespace omrex::test
