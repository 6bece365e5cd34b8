// How an export resolves each vertex and line: the description keywords over the shape's
// and the export defaults' values, the Draw window's options over the keywords, the
// curvature of loops and parallel lines, and the hooks where lines end.
#include "export/export_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draw/draw_fixture.h"
#include "export/export_commands.h"
#include "model/session/export_defaults.h"
#include "model/session/options.h"

namespace omrex::test {
namespace {

constexpr double kPi = std::numbers::pi;

class ExportJobTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ResetExportDefaults();
    ExportDefaults().Edit1 = TempPath("shapes.cfg");
  }
  void TearDown() override {
    ResetExportDefaults();
    DrawTest::TearDown();
  }

  // The job of an EPS export of the current network on a 500 x 500 page.
  ExportJob& Job(bool eps = true) {
    job = std::make_unique<ExportJob>();
    job->req = DrawWindowEpsRequest(TempPath("x.eps"), 1);
    job->req.exportType = eps ? 0 : 1;
    job->req.pageWidth = job->req.pageHeight = 500;
    SetUpExportJob(*job);
    WriteResult written = WriteResult::Written();
    EXPECT_EQ(EnsureShapesFile(job->shapesFileName, written), ShapesFileState::Ready);
    BuildShapesAndVertices(*job);
    return *job;
  }
  const VertexDrawParams& V(int32_t v) const { return job->vertexParams[static_cast<size_t>(v)]; }

  // The resolved lines in ring order.
  std::vector<LineDrawParams> Lines() {
    std::vector<LineDrawParams> out;
    LineDrawParams p;
    SetLineDefaults(*job, p);
    ParallelLines parallel(*job->scene.network);
    ForEachLine(job->scene.network, [&](linesp l) {
      ResolveLineDrawParams(*job, *l, parallel, p);
      out.push_back(p);
    });
    return out;
  }

  std::unique_ptr<ExportJob> job;
};

TEST_F(ExportJobTest, VertexKeywordsOverTheShapesDefaults) {
  Network(6, {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.8, 0.5}, {0.5, 0.2}, {0.5, 0.5}});
  Describe(2, "ic Red");
  Describe(3, "IC Red");
  Describe(4, "ellipse phi 365");
  Describe(5, "box x_fact 2 y_fact 1 ic Yellow bc Black bw 0.5 IC 7");
  Describe(6, "man x_fact 2");
  ExportJob& j = Job();
  EXPECT_EQ(V(1).shape->name, "ellipse");
  EXPECT_EQ(V(1).ic, "LightOrange");
  EXPECT_EQ(V(1).xsize, 10);
  EXPECT_NEAR(V(1).x, 250, 1e-12);
  EXPECT_EQ(V(2).shape->name, "ellipse");
  EXPECT_EQ(V(2).ic, "Red");
  // "IC" is an unknown shape name: the shape read last from the shapes file, RED a keyword
  // without a value.
  EXPECT_EQ(V(3).shape->name, "ellipse");
  EXPECT_EQ(V(3).ic, "LightOrange");
  // Radial rotation: 5 degrees to the right of the centre, 95 above it.
  EXPECT_NEAR(V(4).phi, 5 * kPi / 180, 1e-9);
  EXPECT_EQ(V(5).shape->proc, "box");
  EXPECT_EQ(V(5).xsize, 20);
  EXPECT_EQ(V(5).ysize, 10);
  EXPECT_EQ(V(5).ic, "White");  // a number as the interior colour
  EXPECT_EQ(V(5).bc, "Black");
  EXPECT_EQ(V(5).bw, 0.5);
  // EPS draws man and woman with the average size and warns once.
  EXPECT_NEAR(V(6).xsize, V(6).ysize, 1e-12);
  EXPECT_TRUE(j.manWomanAveraged);
  EXPECT_EQ(ui.warnings.size(), 1u);
  Job(false);
  EXPECT_NE(V(6).xsize, V(6).ysize);
}

TEST_F(ExportJobTest, PartitionColoursAndVectorSizes) {
  Network(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  Partition({1, 2, -1});
  Vector({4, 9, 0.25});
  Drawing().DrawWithPartition = true;
  Drawing().DrawWithVector = true;
  Job();
  EXPECT_EQ(V(1).ic, std::string(ColorNameToMageElement(1, Options().PartitionColors).s));
  EXPECT_EQ(V(3).ic, std::string(ColorNameToMageElement(39, Options().PartitionColors).s));
  EXPECT_EQ(V(1).xsize, 20);
  EXPECT_EQ(V(2).ysize, 30);
}

TEST_F(ExportJobTest, LinesTheirDescriptionsAndWhatCarriesOver) {
  Network(3, {{0.2, 0.5}, {0.8, 0.5}, {0.5, 0.1}});
  Arc(1, 2, 1.0, "0 -1 2 Red Dots");
  Arc(1, 2, -1.0);
  Edge(2, 3, 1.0, "W 3 L 'two words' C Blue");
  Arc(3, 3);
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  Job();
  const std::vector<LineDrawParams> l = Lines();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].arcWidth, 2);
  EXPECT_EQ(l[0].edgeWidth, 4);
  EXPECT_EQ(l[0].arcColor, "Red");
  EXPECT_EQ(l[0].pattern, "Dots");
  EXPECT_EQ(l[0].h2, "-1");
  // Two arcs one way bend to opposite sides (the newer one is met first at their vertex).
  EXPECT_EQ(l[0].g.a1, -15);
  EXPECT_EQ(l[1].g.a1, 15);
  EXPECT_EQ(l[1].g.k1, 0.25);
  // The colour carries over, the pattern does not (a negative value is dotted).
  EXPECT_EQ(l[1].arcColor, "Red");
  EXPECT_EQ(l[1].pattern, "Dots");
  EXPECT_EQ(l[2].edgeColor, "Blue");
  EXPECT_EQ(l[2].edgeWidth, 6);
  EXPECT_EQ(l[2].label, "two words");
  EXPECT_EQ(l[2].pattern, "Solid");
  EXPECT_EQ(l[2].h2, "0");
  EXPECT_EQ(l[3].g.a1, -70);
  EXPECT_EQ(l[3].g.k2, 0.3);
}

TEST_F(ExportJobTest, WindowOptionsOverTheDescription) {
  Network(2, {{0.2, 0.5}, {0.8, 0.5}});
  Arc(1, 2, 3.0, "W 5 C Blue");
  Arc(2, 1, -6.0);
  DrawWindowOptions().DifferentWidths2 = true;
  DrawWindowOptions().Greyscale1 = true;
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withValues1 = true;
  Options().DecimalPlaces = 3;
  Job();
  const std::vector<LineDrawParams> l = Lines();
  EXPECT_EQ(l[0].arcWidth, 3);
  EXPECT_EQ(l[0].g.arrowSize, 3);
  EXPECT_EQ(l[0].arcColor, "Gray50");
  EXPECT_EQ(l[1].arcColor, "Black");
  EXPECT_EQ(l[0].label, "3");
  EXPECT_EQ(l[1].label, "-6");
}

// The nearest hook is the one of the least angle around the circle: with four hooks at 0,
// 90, 180 and 270 degrees a line leaving at 260 degrees ends at the 270 hook, although
// its stored angle is -90.
TEST_F(ExportJobTest, NearestHooksAroundTheCircle) {
  ExportDefaults().OverwriteShapes = false;
  Network(2, {{0.5, 0.5}, {0.4, 0.9}});
  Describe(1, "cross");
  ExportJob& j = Job();
  const double direction = 260 * kPi / 180;
  const RealPoint p = ResolveHook(j, "-1", 1, direction);
  EXPECT_NEAR(p.x, 250, 1e-9);
  EXPECT_NEAR(p.y, 250 - 10, 1e-9);
  // Hook numbers: 0 and numbers past the list stay at the centre.
  EXPECT_NEAR(ResolveHook(j, "0", 1, 0).y, 250, 1e-12);
  EXPECT_NEAR(ResolveHook(j, "7", 1, 0).y, 250, 1e-12);
  EXPECT_NEAR(ResolveHook(j, "2", 1, 0).x, 240, 1e-9);

  // A vertex size of 0 leaves every end at the centre.
  ExportDefaults().Edit11 = "0";
  ExportJob& k = Job();
  const RealPoint c = ResolveHook(k, "-1", 1, direction);
  EXPECT_EQ(c.x, 250);
  EXPECT_EQ(c.y, 250);
  EXPECT_TRUE(std::isfinite(ResolveHook(k, "3", 2, 0).x));
}

// The hook a line ends at is the one nearest to its direction around the circle, for every
// direction: against a scan of all hooks of a stretched, turned ellipse of 360 hooks and of
// a house, in EPS and in SVG coordinates.
TEST_F(ExportJobTest, NearestHookOfEveryDirection) {
  Network(2, {{0.5, 0.5}, {0.3, 0.3}});
  Describe(1, "ellipse x_fact 3 phi 20");
  Describe(2, "house");
  auto distance = [](double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::min(d, 2 * kPi - d);
  };
  for (const bool eps : {true, false}) {
    ExportJob& j = Job(eps);
    for (int32_t v = 1; v <= 2; ++v) {
      const RealPoint c = ResolveHook(j, "0", v, 0);
      auto angleOf = [&](RealPoint p) { return PolarAngle({p.x - c.x, eps ? p.y - c.y : c.y - p.y}); };
      std::vector<double> angles;
      for (size_t k = 1; k < V(v).shape->hooks.size(); ++k) {
        const RealPoint p = ResolveHook(j, std::to_string(k), v, 0);
        if (p.x != c.x || p.y != c.y) angles.push_back(angleOf(p));
      }
      ASSERT_GT(angles.size(), 8u);
      for (int step = 0; step < 180; ++step) {
        const double direction = (2 * step + 0.37) * kPi / 180 - kPi;
        double best = 10;
        for (double a : angles) best = std::min(best, distance(a, direction));
        const double got = distance(angleOf(ResolveHook(j, "-1", v, direction)), direction);
        EXPECT_NEAR(got, best, 1e-9) << "vertex " << v << ", direction " << direction;
      }
    }
  }
}

}  // namespace
}  // namespace omrex::test
