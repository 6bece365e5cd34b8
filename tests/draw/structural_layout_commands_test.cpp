// The Layers and Info commands of the Draw window as the user meets them: the dialogs of
// the layer optimisation asked until valid, its interrupt keeping the order reached, and
// Layout Info's report lines agreeing with the colours the drawing gives its vertices.
#include "draw/structural_layout_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw/colours.h"
#include "draw/draw_commands.h"
#include "draw/draw_fixture.h"
#include "draw/layout_transforms.h"
#include "macro/command_catalog.h"
#include "model/core/random.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"

namespace omrex::test {
namespace {

class StructuralLayoutCommandsTest : public DrawTest {
 protected:
  void TearDown() override {
    ClearTestSeeds();
    DrawTest::TearDown();
  }
  // Three layers of three vertices, each layer in vertex order on the slots of the tiles
  // (x = 0.275, 0.5, 0.725), the lines between neighbouring layers reversing the order, so
  // that every pair of them crosses.
  void CrossedLayers() {
    Network(9);
    for (int32_t v = 1; v <= 9; ++v) Place(v, 0.275 + 0.225 * ((v - 1) % 3), 0.05 + 0.45 * ((v - 1) / 3));
    for (auto [a, b] : {std::pair{1, 6}, {2, 5}, {3, 4}, {4, 9}, {5, 8}, {6, 7}}) Edge(a, b);
    Partition({1, 1, 1, 2, 2, 2, 3, 3, 3});
  }
  static double Length() {
    double s = 0;
    ForEachLine(CurrentNetwork, [&](const lines* l) {
      const datav *a = CurrentNetwork->vd[l->i], *b = CurrentNetwork->vd[l->j];
      s += std::hypot(a->x - b->x, a->y - b->y);
    });
    return s;
  }
  // The x of the vertices of a layer (v .. v + 2), sorted.
  static std::vector<double> LayerX(int32_t first) {
    std::vector<double> xs;
    for (int32_t v = first; v < first + 3; ++v) xs.push_back(CurrentNetwork->vd[v]->x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  int Asked(const std::string& text) const {
    return static_cast<int>(std::count_if(ui.questions.begin(), ui.questions.end(), [&](const std::string& q) {
      return q.find(text) != std::string::npos;
    }));
  }
  // The report line that begins with head; empty when none.
  std::string ReportStarting(const std::string& head) const {
    for (const std::string& line : ui.reportLines)
      if (line.rfind(head, 0) == 0) return line;
    return {};
  }
};

// Out-of-range clusters and distances are asked again with their warnings; Cancel changes
// nothing and says so; valid answers run the layers asked and report their progress.
TEST_F(StructuralLayoutCommandsTest, OptimisationDialogsAskUntilValid) {
  struct Case {
    const char* item;
    std::vector<std::string> answers;
    std::vector<std::string> warnings;
    std::vector<std::string> progress;  // the "% finished" lines; none when cancelled
  };
  const Case cases[] = {
      {"Forward1",
       {"0\n3", "2\n1", "x\n3", "<cancel>"},
       {"Input First Cluster [1..3].", "Input Last Cluster [2..3].", "Input First Cluster [1..3]."},
       {}},
      {"Complete2",
       {"1\n3\n0", "1\n4\n2", "<cancel>"},
       {"Input distance from given position to check\n(number larger than 0).", "Input Last Cluster [1..3]."},
       {}},
      {"Complete1", {"2\n2"}, {}, {"   100% finished (1 layers)."}},
      {"Backward1",
       {"1\n3"},
       {},
       {"   33% finished (1 layers).", "   67% finished (2 layers).", "   100% finished (3 layers)."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.item);
    CrossedLayers();
    ui.Clear();
    const double before = Length();
    for (const std::string& a : k.answers) ui.Answer(a);
    SetTestSeeds({11});
    const bool ran = RunDrawWindowCommand(k.item);
    EXPECT_EQ(ui.warnings, k.warnings);
    std::vector<std::string> progress;
    for (const std::string& line : ui.reportLines)
      if (line.find("% finished") != std::string::npos) progress.push_back(line);
    EXPECT_EQ(progress, k.progress);
    if (k.progress.empty()) {
      EXPECT_FALSE(ran);
      EXPECT_EQ(ui.messages, std::vector<std::string>{"Not changed!"});
      EXPECT_TRUE(ui.reportLines.empty());
      EXPECT_DOUBLE_EQ(Length(), before);
      continue;
    }
    // The lengths reported are those of the lines inside the layers asked: over all of
    // them, the picture's before and after; none lies inside one layer.
    const bool all = k.progress.size() == 3;
    EXPECT_EQ(ReportStarting(" Initial total length: "),
              " Initial total length: " + RealStr(all ? before : 0, 0, 6));
    EXPECT_EQ(ReportStarting(" Final total length: "),
              " Final total length: " + RealStr(all ? Length() : 0, 0, 6));
    EXPECT_LT(Length(), before - 0.1);
    EXPECT_TRUE(ran);
    // Done again, the order is the best one: nothing changes.
    ui.Clear();
    ui.Answer(k.answers.back());
    EXPECT_FALSE(RunDrawWindowCommand(k.item));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Not changed!"});
  }
}

// An interrupt answered Yes goes on to the order of an uninterrupted run; answered No, the
// run ends at once with the order it reached: the first layer's round done, the later
// layers as the tiles left them, no vertex lost and the lines shorter than before.
TEST_F(StructuralLayoutCommandsTest, InterruptKeepsTheOrderReached) {
  const auto run = [&](int32_t period, const std::vector<std::string>& answers) {
    CrossedLayers();
    ui.Clear();
    Drawing().InterruptPeriod = period;
    ui.Answer("1\n3");
    for (const std::string& a : answers) ui.Answer(a);
    SetTestSeeds({7});
    const bool ran = RunDrawWindowCommand("Complete1");
    LayoutCoords c = ReadLayout(*CurrentNetwork);
    return std::make_pair(ran, c);
  };
  const auto [plainRan, plain] = run(1000000, {});
  ASSERT_TRUE(plainRan);
  EXPECT_EQ(Asked("Still want to continue?"), 0);

  // Every round asks (the period is past at once); Yes each time.
  const auto [yesRan, yes] = run(-1, std::vector<std::string>(100, "yes"));
  EXPECT_TRUE(yesRan);
  EXPECT_GE(Asked("Still want to continue?"), 3);  // at least a round per layer
  for (size_t v = 1; v < plain.size(); ++v) {
    EXPECT_EQ(yes[v].x, plain[v].x) << v;
    EXPECT_EQ(yes[v].y, plain[v].y) << v;
  }
  EXPECT_FALSE(ReportStarting(" Final total length: ").empty());

  // No at the first question.
  const double before = [&] {
    CrossedLayers();
    return Length();
  }();
  const auto [noRan, stopped] = run(-1, {"no"});
  EXPECT_EQ(Asked("Still want to continue?"), 1);
  EXPECT_TRUE(noRan);  // the first layer's round changed the order
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReportStarting(" Final total length: "), "");
  EXPECT_EQ(ReportStarting("   "), "");  // no layer finished
  EXPECT_EQ(ReportStarting(" Initial total length: "), " Initial total length: " + RealStr(before, 0, 6));
  const std::vector<double> slots = {0.275, 0.5, 0.725};
  for (int32_t first : {1, 4, 7}) {
    const std::vector<double> xs = LayerX(first);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(xs[k], slots[k], 1e-12) << first;
  }
  for (int32_t v = 4; v <= 9; ++v) EXPECT_NEAR(stopped[v].x, slots[(v - 1) % 3], 1e-12) << v;
  for (int32_t v = 1; v <= 9; ++v) EXPECT_DOUBLE_EQ(stopped[v].y, 0.05 + 0.45 * ((v - 1) / 3)) << v;
  EXPECT_LT(Length(), before);
}

// Info > All Properties on two triangles' worth of lines: each measure's line names the
// colour its vertices get, the partition made of them is labelled and drawn, and every
// vertex is painted in the colour of the last measure that marked it.
TEST_F(StructuralLayoutCommandsTest, LayoutInfoReportsInTheColoursItDraws) {
  Network(8, {{0.1, 0.1}, {0.5, 0.1}, {0.1, 0.3}, {0.6, 0.6}, {0.9, 0.9}, {0.6, 0.9}, {0.9, 0.6}, {0.3, 0.15}});
  Edge(1, 2);
  Edge(1, 3);
  Edge(4, 5);
  Edge(6, 7);
  Drawing().DrawWithPartition = false;
  ASSERT_TRUE(RunDrawWindowCommand("AllProperties1"));
  const std::vector<std::string> expected = {
      "-------------",
      " Layout Info",
      "-------------",
      "Yellow: The closest vertices: 1 and 3. Distance: 0.20000",
      "LimeGreen: The smallest angle: 3.1.2. Angle: 90.00000",
      "Red: The shortest line: 1.3. Length: 0.20000",
      "Blue: The longest line: 4.5. Length: 0.42426",
      "Pink: Number of crossings: 1",
      "White: Closest vertex to line: 8 to 1.2. Distance: 0.05000",
  };
  EXPECT_EQ(ui.reportLines, expected);
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(CurrentPartition->vsebina, "1. Layout info of N1 (8)");
  // A later measure overwrites the class of an earlier one.
  const std::vector<int32_t> classes = {0, 6, 6, 3, 5, 5, 5, 5, 6};
  EXPECT_EQ(CurrentPartition->p, classes);
  EXPECT_TRUE(Drawing().DrawWithPartition);

  // The picture: each vertex's disc in its class's colour, the colour its line names.
  const RecordingCanvas canvas = Paint();
  const auto discs = canvas.Of(Kind::Ellipse);
  for (int32_t v = 1; v <= 8; ++v) {
    const datav* d = CurrentNetwork->vd[v];
    const int px = static_cast<int>(std::lround(600 * d->x)), py = static_cast<int>(std::lround(600 * d->y));
    const auto disc = std::find_if(discs.begin(), discs.end(), [&](const RecordingCanvas::Call& c) {
      return std::abs((c.points[0].x + c.points[1].x) / 2 - px) <= 1 &&
             std::abs((c.points[0].y + c.points[1].y) / 2 - py) <= 1;
    });
    ASSERT_NE(disc, discs.end()) << v;
    EXPECT_EQ(disc->brush, ClassColour(classes[v], Options().PartitionColors)) << v;
    TColor named = 0;
    const std::string name(ColorNameToMageElement(classes[v], Options().PartitionColors).s);
    ASSERT_TRUE(NamedColour(name, named)) << name;
    EXPECT_EQ(disc->brush, named) << v << " " << name;
  }
}

}  // namespace
}  // namespace omrex::test
