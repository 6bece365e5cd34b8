// Vertex sizes, shapes, colours, cluster symbols and labels as the canvas receives them.
#include <cmath>

#include "draw/colours.h"
#include "draw_fixture.h"
#include "model/session/options.h"

namespace omrex::test {
namespace {

class VertexPaintingTest : public DrawTest {};

TEST_F(VertexPaintingTest, PerspectiveScalesBySizeOfDepth) {
  struct Case {
    double z;
    double size;
  } cases[] = {{0.5, 8.0}, {1.0, 8.0 * 4 / 3}, {0.0, 8.0 * 2 / 3}, {-3.0, 8.0 * 0.2}, {-1.0, 0.0}};
  Network(1, {{0.5, 0.5}});
  const DrawScene scene = CurrentScene(600, 600);
  for (const Case& c : cases) {
    Place(1, 0.5, 0.5, c.z);
    EXPECT_DOUBLE_EQ(VertexSize(scene, 1, 0), c.size) << c.z;
    EXPECT_DOUBLE_EQ(VertexSize(scene, 1, 1), c.size) << c.z;
  }
  DrawWindowOptions().Fixedsizes1 = false;
  Place(1, 0.5, 0.5, 1.0);
  EXPECT_DOUBLE_EQ(VertexSize(scene, 1, 0), 8.0);
}

TEST_F(VertexPaintingTest, VectorsSizeTheVertices) {
  Network(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Vector({1, 4, -4});
  Drawing().DrawWithVector = true;
  {
    const DrawScene s = CurrentScene(600, 600);
    // One vector: the area follows the value, so value 4 doubles the half-size.
    EXPECT_DOUBLE_EQ(VertexSize(s, 2, 0), 2 * VertexSize(s, 1, 0));
    EXPECT_DOUBLE_EQ(VertexSize(s, 3, 1), VertexSize(s, 2, 1));
  }
  vec* second = Vector({2, 3, 5});
  CurrentVector = VectorList;  // the first vector is current again
  CurrentSecondVector = second;
  const DrawScene s = CurrentScene(600, 600);
  EXPECT_DOUBLE_EQ(VertexSize(s, 2, 0), 4 * 8.0);
  EXPECT_DOUBLE_EQ(VertexSize(s, 2, 1), 3 * 8.0);
  // A vector of another dimension sizes nothing.
  Vector({1, 2});
  const DrawScene other = CurrentScene(600, 600);
  EXPECT_DOUBLE_EQ(VertexSize(other, 2, 0), 8.0);
}

TEST_F(VertexPaintingTest, InputFileFactorsOnlyWithRealSizes) {
  Network(1, {{0.5, 0.5}});
  Describe(1, " x_fact 2 y_fact word");
  EXPECT_DOUBLE_EQ(VertexSize(CurrentScene(600, 600), 1, 0), 8.0);
  DrawWindowOptions().Realsizes1 = true;
  const DrawScene s = CurrentScene(600, 600);
  EXPECT_DOUBLE_EQ(VertexSize(s, 1, 0), 16.0);
  EXPECT_DOUBLE_EQ(VertexSize(s, 1, 1), 0.0);  // a factor that is no number gives 0
  EXPECT_DOUBLE_EQ(VertexBaseSize(s, 1, 0), 8.0);
}

TEST_F(VertexPaintingTest, ShapesFollowTheFirstMatchingWordOfTheDescription) {
  struct Case {
    const char* description;
    VertexShape shape;
  } cases[] = {
      {" ellipse box", VertexShape::Box}, {" boxes", VertexShape::Box},
      {"\tman", VertexShape::Box},        {" diamond", VertexShape::Diamond},
      {" house", VertexShape::Triangle},  {" triangle ic Red", VertexShape::Triangle},
      {" empty", VertexShape::Empty},     {" ellipse", VertexShape::Ellipse},
      {"box", VertexShape::Ellipse},      {" Box", VertexShape::Ellipse},
  };
  Network(1, {{0.5, 0.5}});
  for (const Case& c : cases) {
    Describe(1, c.description);
    EXPECT_EQ(VertexShapeOf(*CurrentNetwork, 1), c.shape) << c.description;
  }
  Describe(1, " diamond");
  const RecordingCanvas diamond = PaintVertex(1, MarkNoLabels);
  ASSERT_EQ(diamond.Of(Kind::Polygon).size(), 1u);
  const std::vector<PixelPoint> expected = {{289, 300}, {300, 289}, {311, 300}, {300, 311}};
  EXPECT_EQ(diamond.Of(Kind::Polygon)[0].points, expected);  // 1.4 * 8 = 11.2
  Describe(1, " empty");
  EXPECT_TRUE(PaintVertex(1, MarkNoLabels).Calls().empty());
}

TEST_F(VertexPaintingTest, FillAndBorderColours) {
  Network(2, {{0.2, 0.2}, {0.8, 0.8}});
  Describe(1, " ic Red bc RGB(0,0,1)");
  RecordingCanvas c = PaintVertex(1, MarkNoLabels);
  EXPECT_EQ(c.Calls()[0].brush, DrawDefaults::Vertex);
  EXPECT_EQ(c.Calls()[0].pen.colour, DrawDefaults::VertexBorder);
  DrawWindowOptions().DefinedonInputFile1 = true;
  DrawWindowOptions().AsDefinedonInputFile1 = true;
  c = PaintVertex(1, MarkNoLabels);
  EXPECT_EQ(c.Calls()[0].brush, RgbToTColor(255, 0, 0));
  EXPECT_EQ(c.Calls()[0].pen.colour, RgbToTColor(0, 0, 255));
  // A partition overrides the description; class k takes row k mod 40, also below 0.
  Partition({41, -1});
  Drawing().DrawWithPartition = true;
  EXPECT_EQ(PaintVertex(1, MarkNoLabels).Calls()[0].brush, RgbToTColor(255, 255, 0));
  EXPECT_EQ(PaintVertex(2, MarkNoLabels).Calls()[0].brush, RgbToTColor(89, 89, 89));
  // A border of width 0 takes the fill colour; erasing paints in the background colour.
  Drawing().DrawVertexBorderSize = 0.4;
  c = PaintVertex(2, MarkNoLabels);
  EXPECT_EQ(c.Calls()[0].pen.colour, c.Calls()[0].brush);
  c = PaintVertex(2, MarkLabels, true);
  EXPECT_EQ(c.Calls()[0].brush, DrawDefaults::BackGround);
  EXPECT_EQ(c.Of(Kind::Text)[0].font.colour, DrawDefaults::BackGround);
}

TEST_F(VertexPaintingTest, HiddenVerticesOfSizeZero) {
  Network(1, {{0.5, 0.5}});
  Drawing().DrawVertexSize = 0;
  EXPECT_FALSE(PaintVertex(1).Calls().empty());
  DrawWindowOptions().Drawvertex1 = true;
  EXPECT_TRUE(PaintVertex(1).Calls().empty());
}

TEST_F(VertexPaintingTest, LabelsShowTheChosenCharactersOnSeveralLines) {
  Network(1, {{0.5, 0.5}});
  Label(1, "first\\nsecond");
  RecordingCanvas c = PaintVertex(1);
  ASSERT_EQ(c.Texts(), (std::vector<std::string>{"first", "second"}));
  const auto texts = c.Of(Kind::Text);
  // Beside the ellipse (sx = 8), the second line one line spacing lower:
  // (96 / 72 + 0.15) * 8 = 11.87.
  EXPECT_EQ(texts[0].points[0], (PixelPoint{308, 300}));
  EXPECT_EQ(texts[1].points[0], (PixelPoint{308, 312}));
  EXPECT_FALSE(texts[0].opaque);
  EXPECT_TRUE(texts[0].font.bold);

  Label(1, "\u010Cesky label");
  Drawing().LabelStart = 3;
  Drawing().LabelStop = 5;
  EXPECT_EQ(PaintVertex(1).Texts(), (std::vector<std::string>{"sky"}));
  Drawing().LabelStop = 2;
  EXPECT_TRUE(PaintVertex(1).Texts().empty());
  // Numbers, and no labels.
  EXPECT_EQ(PaintVertex(1, MarkNumbers).Texts(), (std::vector<std::string>{"1"}));
  EXPECT_TRUE(PaintVertex(1, MarkNoLabels).Texts().empty());
}

TEST_F(VertexPaintingTest, LabelPlacesByShapeAndBackground) {
  Network(1, {{0.5, 0.5}});
  Label(1, "ab");
  struct Case {
    const char* description;
    int x;
  } cases[] = {{" box", 309}, {" diamond", 311}, {" triangle", 309}, {" empty", 308}};
  for (const Case& c : cases) {
    Describe(1, c.description);
    EXPECT_EQ(PaintVertex(1).Of(Kind::Text)[0].points[0].x, c.x) << c.description;
  }
  Describe(1, " ellipse");
  DrawWindowOptions().LabelswithTransparentBackGround1 = false;
  RecordingCanvas c = PaintVertex(1);
  EXPECT_TRUE(c.Of(Kind::Text)[0].opaque);
  EXPECT_EQ(c.Of(Kind::Text)[0].points[0].x, 310);
  EXPECT_EQ(c.Of(Kind::Text)[0].brush, DrawDefaults::BackGround);
  // Centred: half the text width to the left and 13/24 of its height up.
  DrawWindowOptions().CenterLabels = true;
  c = PaintVertex(1);
  EXPECT_EQ(c.Of(Kind::Text)[0].points[0], (PixelPoint{294, 294}));  // 293.5 to even
  EXPECT_FALSE(c.Of(Kind::Text)[0].opaque);
}

TEST_F(VertexPaintingTest, LabelColoursAndSizes) {
  Network(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  Place(1, 0.2, 0.2, 0.49);
  EXPECT_EQ(PaintVertex(1).Of(Kind::Text)[0].font.colour, ColourGrey);
  EXPECT_EQ(PaintVertex(2).Of(Kind::Text)[0].font.colour, DrawDefaults::Font);
  // The second partition colours labels, also behind the middle depth.
  CurrentSecondPartition = Partition({1, 2, 3});
  DrawWindowOptions().SecondPartitionforFont1 = true;
  EXPECT_EQ(PaintVertex(1).Of(Kind::Text)[0].font.colour,
            ClassColour(1, Options().PartitionColors2));
  // The third partition adds its class to the font size; class 0 hides the label.
  CurrentThirdPartition = Partition({0, 4, -2});
  DrawWindowOptions().UseThirdPartitionforFontSize1 = true;
  EXPECT_TRUE(PaintVertex(1).Texts().empty());
  EXPECT_EQ(PaintVertex(2).Of(Kind::Text)[0].font.size, 12);
  EXPECT_EQ(PaintVertex(3).Of(Kind::Text)[0].font.size, 6);
  // A third partition of another dimension changes nothing.
  CurrentThirdPartition = Partition({0, 0});
  EXPECT_EQ(PaintVertex(1).Of(Kind::Text).size(), 1u);
}

TEST_F(VertexPaintingTest, VectorValuesInLabels) {
  Network(2, {{0.2, 0.2}, {0.8, 0.8}});
  Vector({1.5, 2});
  DrawWindowOptions().VectorValues1 = true;
  EXPECT_EQ(PaintVertex(1).Texts(), (std::vector<std::string>{"[1.50] v1"}));
  EXPECT_EQ(PaintVertex(2, MarkNoLabels).Texts(), (std::vector<std::string>{"[2.00]"}));
  CurrentSecondVector = Vector({3, 4});
  CurrentVector = VectorList;
  EXPECT_EQ(PaintVertex(1, MarkNumbers).Texts(), (std::vector<std::string>{"[1.50,3.00] 1"}));
}

TEST_F(VertexPaintingTest, MarkClusterOnlyLabelsTheMembers) {
  Network(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  DrawWindowOptions().SelectedGroup1 = true;
  // Without a current cluster every vertex is labelled.
  EXPECT_EQ(Paint().Texts().size(), 3u);
  NewCluster(ClusterList, CurrentCluster);
  AppendMember(CurrentCluster->k, 2);
  AppendMember(CurrentCluster->k, 99);  // not a vertex: ignored
  EXPECT_EQ(Paint().Texts(), (std::vector<std::string>{"v2"}));
  // As tooltips, only the marked members are still drawn.
  DrawWindowOptions().LabelsasTooltips1 = true;
  EXPECT_EQ(Paint().Texts(), (std::vector<std::string>{"v2"}));
  DrawWindowOptions().SelectedGroup1 = false;
  EXPECT_TRUE(Paint().Texts().empty());
}

TEST_F(VertexPaintingTest, ClusterSymbols) {
  Network(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  CurrentSecondPartition = Partition({0, 14, -1});
  Options().PartitionSymbols = "AB\u00E9";
  DrawWindowOptions().PartitionClasses1 = true;
  const auto symbols = [&](int32_t v) {
    RecordingCanvas c = PaintVertex(v, MarkNoLabels);
    return c.Texts();
  };
  EXPECT_EQ(symbols(2), (std::vector<std::string>{"14"}));
  DrawWindowOptions().ShapesBelongingtoPartitionClusters1 = true;  // both: the symbol
  EXPECT_EQ(symbols(1), (std::vector<std::string>{"A"}));
  EXPECT_EQ(symbols(2), (std::vector<std::string>{"\u00E9"}));  // 14 mod 3 = 2
  EXPECT_EQ(symbols(3), (std::vector<std::string>{"\u00E9"}));  // -1 mod 3 = 2
  // Relative size: min(sx, sy) * 1.2; absolute size for a negative value; 0.0001 nothing.
  EXPECT_EQ(PaintVertex(1, MarkNoLabels).Of(Kind::Text)[0].font.size, 10);
  Drawing().DrawSymbolSize = -10;
  Drawing().DrawVertexSize = 30;
  const auto text = PaintVertex(1, MarkNoLabels).Of(Kind::Text)[0];
  EXPECT_EQ(text.font.size, 10);
  // Centred on the vertex: the recording canvas measures 6 x (10 + 4).
  EXPECT_EQ(text.points[0], (PixelPoint{117, 112}));
  Drawing().DrawSymbolSize = 0.0001;
  EXPECT_TRUE(symbols(1).empty());
  // Without symbols nothing is drawn and nothing divides by zero.
  Drawing().DrawSymbolSize = 1;
  Options().PartitionSymbols.clear();
  DrawWindowOptions().PartitionClasses1 = false;
  EXPECT_TRUE(symbols(1).empty());
}

TEST_F(VertexPaintingTest, SnappingGridDots) {
  Network(1, {{0.5, 0.5}});
  Drawing().GridStepX = 0.25;
  Drawing().GridStepY = 0.5;
  RecordingCanvas c(600, 600);
  DrawMoveGrid(c, CurrentScene(600, 600));
  // Columns 1..3 by rows 1..1.
  ASSERT_EQ(c.Of(Kind::Ellipse).size(), 3u);
  EXPECT_EQ(c.Of(Kind::Ellipse)[0].points[0], (PixelPoint{149, 299}));
  EXPECT_EQ(c.Of(Kind::Ellipse)[0].brush, 0xFF0000);
  Drawing().GridStepX = -0.25;
  Drawing().GridStepY = -M_PI / 2;
  c.Clear();
  DrawMoveGrid(c, CurrentScene(600, 600));
  EXPECT_EQ(c.Of(Kind::Ellipse).size(), 12u);  // radii 0, 0.25, 0.5 at four angles
  // A grid finer than any picture is not painted dot by dot.
  Drawing().GridStepX = 1e-9;
  Drawing().GridStepY = 1e-9;
  c.Clear();
  DrawMoveGrid(c, CurrentScene(600, 600));
  EXPECT_TRUE(c.Calls().empty());
}

}  // namespace
}  // namespace omrex::test
