// Lines, arrow heads and line labels as the canvas receives them.
#include "draw/colours.h"
#include "draw_fixture.h"
#include "model/core/intervals.h"
#include "model/session/options.h"

namespace omrex::test {
namespace {

class LinePaintingTest : public DrawTest {
 protected:
  // Two vertices on a horizontal line, 480 pixels apart.
  void TwoVertices() { Network(2, {{0.1, 0.5}, {0.9, 0.5}}); }
};

TEST_F(LinePaintingTest, ClippedSegmentRunsFromOutlineToOutline) {
  struct Case {
    double xt, yt, rt, xh, yh, rh;
    std::vector<PixelPoint> line;  // empty: nothing drawn
  } cases[] = {
      {0, 0, 5, 30, 40, 5, {{3, 4}, {27, 36}}},
      {30, 40, 5, 0, 0, 10, {{27, 36}, {6, 8}}},
      {60, 300, 8, 540, 300, 8, {{68, 300}, {532, 300}}},
      {540, 300, 8, 60, 300, 8, {{532, 300}, {68, 300}}},
      {100, 10, 4, 100, 90, 6, {{100, 14}, {100, 84}}},
      {300, 300, 8, 306, 300, 8, {}},  // the outlines overlap
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    DrawClippedSegment(canvas, c.xt, c.yt, c.rt, c.xh, c.yh, c.rh);
    const auto lines = canvas.Of(Kind::Line);
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].points, c.line);
    }
  }
}

TEST_F(LinePaintingTest, LoopsAreNeverPainted) {
  Network(1, {{0.5, 0.5}});
  const linesp loop = Arc(1, 1, 5, " l loop");
  DrawWindowOptions().withLabels1 = true;
  EXPECT_TRUE(PaintLine(loop).Calls().empty());
  const RecordingCanvas c = Paint();
  EXPECT_TRUE(c.Of(Kind::Line).empty());
  EXPECT_TRUE(c.Of(Kind::Polygon).empty());
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{"v1"}));
}

TEST_F(LinePaintingTest, PenStyleFromValueAndDescription) {
  TwoVertices();
  struct Case {
    double value;
    const char* description;
    uint8_t labelMode;
    PenStyle style;
  } cases[] = {
      {1, "", MarkLabels, PenStyle::Solid},
      {-1, "", MarkLabels, PenStyle::Dotted},
      {-1, " p Solid", MarkLabels, PenStyle::Solid},
      {-1, " p\tSolid", MarkNoLabels, PenStyle::Solid},
      {-1, " p Solid", MarkNoLabelsNoArrows, PenStyle::Dotted},
      {1, " p Dots", MarkLabels, PenStyle::Dotted},
      {1, " p Dots p Solid", MarkLabels, PenStyle::Solid},
      {1, " p Dots", MarkNoLabelsNoArrows, PenStyle::Solid},
  };
  for (const Case& c : cases) {
    const linesp l = Arc(1, 2, c.value, c.description);
    const auto drawn = PaintLine(l, c.labelMode).Of(Kind::Line);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].pen.style, c.style) << c.value << " '" << c.description << "'";
  }
}

TEST_F(LinePaintingTest, ColourModes) {
  TwoVertices();
  const linesp edge = Edge(1, 2, 1, " c Red");
  const linesp arc = Arc(1, 2, 1, " c Blue", 14);
  EXPECT_EQ(PaintLine(edge).Of(Kind::Line)[0].pen.colour, DrawDefaults::Edge);
  EXPECT_EQ(PaintLine(arc).Of(Kind::Line)[0].pen.colour, DrawDefaults::Arc);
  DrawWindowOptions().Edges1Tag = 2;
  DrawWindowOptions().Lines1Tag = 3;
  EXPECT_EQ(PaintLine(edge).Of(Kind::Line)[0].pen.colour, RgbToTColor(255, 0, 0));
  // Relation 14 takes row 2 of the palette (the relation order exchanges 2 and 14); the
  // arrow head takes the same colour.
  const RecordingCanvas c = PaintLine(arc);
  EXPECT_EQ(c.Of(Kind::Line)[0].pen.colour, RgbToTColor(127, 255, 0));
  EXPECT_EQ(c.Of(Kind::Polygon)[0].brush, RgbToTColor(127, 255, 0));
  // A negative relation number takes a row too.
  const linesp negative = Arc(1, 2, 1, "", -3);
  EXPECT_EQ(PaintLine(negative).Of(Kind::Line)[0].pen.colour,
            ClassColour(-3, Options().RelationColors));
}

TEST_F(LinePaintingTest, GreyScaleRelativeToTheLargestValue) {
  TwoVertices();
  DrawWindowOptions().Greyscale1 = true;
  Arc(1, 2, 10);
  Arc(2, 1, 1);
  Arc(1, 2, -5);
  const RecordingCanvas c = Paint();
  const auto lines = c.Of(Kind::Line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].pen.colour, 0);                           // "Black"
  EXPECT_EQ(lines[1].pen.colour, RgbToTColor(229, 229, 229));  // "Gray10"
  EXPECT_EQ(lines[2].pen.colour, RgbToTColor(127, 127, 127));  // "Gray50"
  EXPECT_EQ(Drawing().LineValueMax, 10);
}

TEST_F(LinePaintingTest, DifferentWidthsScaleWidthAndArrow) {
  TwoVertices();
  DrawWindowOptions().DifferentWidths2 = true;
  Drawing().DrawLineSize = 2;
  const RecordingCanvas three = PaintLine(Arc(1, 2, -3));
  EXPECT_EQ(three.Of(Kind::Line)[0].pen.width, 6);
  const RecordingCanvas zero = PaintLine(Arc(1, 2, 0));
  EXPECT_EQ(zero.Of(Kind::Line)[0].pen.width, 0);
  // An arrow of length 0: tip and base meet.
  const auto tri = zero.Of(Kind::Polygon)[0].points;
  EXPECT_EQ(tri[0], tri[2]);
  EXPECT_EQ(tri[1], tri[2]);
}

TEST_F(LinePaintingTest, ArrowHeadGeometry) {
  TwoVertices();
  // Head at (540, 300): tip 9 pixels before the centre (max(sx, sy) + 1), base 7 further,
  // 2q/3 wide.
  RecordingCanvas c = PaintLine(Arc(1, 2));
  std::vector<PixelPoint> expected = {{524, 298}, {524, 302}, {531, 300}};
  EXPECT_EQ(c.Of(Kind::Polygon)[0].points, expected);
  EXPECT_EQ(c.Of(Kind::Polygon)[0].pen.width, 1);
  // An arc stored from 2 to 1 (smer false) points at 1.
  const linesp back = Arc(1, 2);
  back->smer = false;
  c = PaintLine(back);
  expected = {{76, 298}, {76, 302}, {69, 300}};
  EXPECT_EQ(c.Of(Kind::Polygon)[0].points, expected);
  // Edges and label mode 4 get none.
  EXPECT_TRUE(PaintLine(Edge(1, 2)).Of(Kind::Polygon).empty());
  EXPECT_TRUE(PaintLine(Arc(1, 2), MarkNoLabelsNoArrows).Of(Kind::Polygon).empty());
  // A diagonal arc: the tip lies on the line between the centres.
  Place(2, 0.5, 0.9);
  Place(1, 0.1, 0.5);
  const auto tip = PaintLine(Arc(1, 2)).Of(Kind::Polygon)[0].points[2];
  EXPECT_EQ(tip, (PixelPoint{294, 534}));  // 9 / sqrt 2 = 6.36 back along both axes
}

TEST_F(LinePaintingTest, OverlappingVerticesKeepTheArrowHead) {
  Network(2, {{0.5, 0.5}, {0.51, 0.5}});
  const RecordingCanvas c = PaintLine(Arc(1, 2));
  EXPECT_TRUE(c.Of(Kind::Line).empty());
  EXPECT_EQ(c.Of(Kind::Polygon).size(), 1u);
}

TEST_F(LinePaintingTest, ArrowsInTheMiddle) {
  TwoVertices();
  DrawWindowOptions().Arrowsinthemiddle1 = true;
  const auto tri = PaintLine(Arc(1, 2)).Of(Kind::Polygon)[0].points;
  // The visible segment runs 68..532 (midpoint 300); the tip lies about half an arrow
  // length (3.5) beyond it, towards the head.
  EXPECT_EQ(tri[2], (PixelPoint{304, 300}));
  EXPECT_EQ(tri[0].x, 297);
}

TEST_F(LinePaintingTest, ShapesShortenTheSegment) {
  TwoVertices();
  Describe(2, " triangle");
  EXPECT_EQ(PaintLine(Arc(1, 2)).Of(Kind::Line)[0].points[1], (PixelPoint{537, 300}));  // 8 / 2.5
  Describe(2, " empty");
  EXPECT_EQ(PaintLine(Arc(1, 2)).Of(Kind::Line)[0].points[1], (PixelPoint{540, 300}));
  // Hide Attached Lines: a vertex of size 0 has no lines and no arrows.
  Describe(2, "");
  DrawWindowOptions().Dreaattachedlines1 = true;
  Place(2, 0.9, 0.5, -1);
  EXPECT_TRUE(PaintLine(Arc(1, 2)).Calls().empty());
}

TEST_F(LinePaintingTest, LineLabelsAndValues) {
  TwoVertices();
  Edge(1, 2, 2.5, " l \"two words\"");
  Arc(1, 2, 3, "\tl\tonly");
  const linesp back = Arc(1, 2, 4, " l back\\nline");
  back->smer = false;
  DrawWindowOptions().withLabels1 = true;
  RecordingCanvas c = Paint(MarkNoLabels);
  const auto texts = c.Of(Kind::Text);
  ASSERT_EQ(c.Texts(), (std::vector<std::string>{"two words", "only", "back", "line"}));
  EXPECT_EQ(texts[0].points[0], (PixelPoint{273, 300}));  // midpoint, 54 wide
  EXPECT_EQ(texts[1].points[0], (PixelPoint{368, 300}));  // 2/3 towards the head
  EXPECT_EQ(texts[2].points[0], (PixelPoint{208, 300}));  // smer false: 2/3 towards 1
  EXPECT_EQ(texts[3].points[0], (PixelPoint{208, 312}));
  EXPECT_EQ(texts[0].font.colour, DrawDefaults::FontLines);
  EXPECT_FALSE(texts[0].opaque);
  // Labels are painted before any vertex or line.
  EXPECT_EQ(c.Calls()[1].kind, Kind::Text);
  DrawWindowOptions().withLabels1 = false;
  DrawWindowOptions().withValues1 = true;
  EXPECT_EQ(Paint(MarkNoLabels).Texts(), (std::vector<std::string>{"2.50", "3", "4"}));
}

TEST_F(LinePaintingTest, PassDrawsLinesBetweenBackAndFrontVertices) {
  Network(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Place(1, 0.1, 0.1, 0.49);
  Place(3, 0.9, 0.9, 0.2);
  Edge(1, 2);
  const RecordingCanvas c = Paint(MarkNoLabels);
  std::vector<Kind> order;
  for (const auto& call : c.Calls()) order.push_back(call.kind);
  // Background, back vertices in ascending depth (3 then 1), the line, the front vertex.
  const std::vector<Kind> expected = {Kind::FillRect, Kind::Ellipse, Kind::Ellipse, Kind::Line,
                                      Kind::Ellipse};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(c.Calls()[1].points[0].x, 534);  // vertex 3, half-size 8 * 1.2 / 1.5 = 6.4
}

TEST_F(LinePaintingTest, VerticesBeyondTheRightEdgeAreNotDrawn) {
  Network(4, {{0.1, 0.1}, {1.2, 0.5}, {1.3, 0.9}, {0.9, 0.9}});
  Edge(2, 3);  // between two hidden vertices: not drawn
  Edge(1, 2);  // to a visible vertex: drawn
  const RecordingCanvas c = Paint();
  EXPECT_EQ(c.Of(Kind::Ellipse).size(), 2u);
  EXPECT_EQ(c.Of(Kind::Line).size(), 1u);
  std::vector<std::string> texts = c.Texts();
  std::sort(texts.begin(), texts.end());  // equal depths: the order of the depth sort
  EXPECT_EQ(texts, (std::vector<std::string>{"v1", "v4"}));
}

TEST_F(LinePaintingTest, RelationAndKindFilters) {
  TwoVertices();
  Arc(1, 2, 1, "", 1);
  Arc(1, 2, 1, "", 2);
  Arc(1, 2, 1, "", 3);
  Edge(1, 2);
  EXPECT_EQ(Paint().Of(Kind::Line).size(), 4u);
  Drawing().RelationsToDraw = std::make_shared<const IntervalList>("[2-3]");
  EXPECT_EQ(Paint().Of(Kind::Line).size(), 2u);
  Drawing().RelationsToDraw.reset();
  DrawWindowOptions().Arcs1 = false;
  EXPECT_EQ(Paint().Of(Kind::Line).size(), 1u);
  DrawWindowOptions().Edges2 = false;
  EXPECT_TRUE(Paint().Of(Kind::Line).empty());
}

}  // namespace
}  // namespace omrex::test
