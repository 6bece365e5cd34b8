// The layout and transform commands of the Draw window: every E line they log replays to
// the same coordinates (random starts fixed by the test seeds), and the driver's
// conditions, kinds, interrupts and pictures.
#include "draw/layout_commands.h"
#include "draw/draw_commands.h"
#include "draw/mouse_handler.h"

#include <cmath>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "macro/command_catalog.h"
#include "model/core/random.h"
#include "model/replay/replay_frame.h"
#include "model/session/options.h"

namespace omrex::test {
namespace {

// Counts the drawings shown and shown with the window brought up.
class CountingHost : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string&) override { ++shown; }
  void Present(const RasterCanvas&) override { ++presents; }
  void MenusChanged() override { captions.push_back(LayoutGroupCaption()); }
  int presents = 0, shown = 0;
  std::vector<std::string> captions;
};

// A frontend whose event pump asks the running layout to stop.
class StoppingFrontend : public HeadlessFrontend {
 public:
  void ProcessEvents() override {
    ++pumps;
    RequestLayoutStop();
  }
  int pumps = 0;
};

const std::vector<std::pair<double, double>> kPlaces = {
    {0.1, 0.2}, {0.4, 0.15}, {0.6, 0.3}, {0.55, 0.6}, {0.2, 0.7}, {0.8, 0.8}, {0.9, 0.6}, {0.75, 0.9}};

class LayoutCommandsTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    Build();
  }
  void TearDown() override {
    ClearTestSeeds();
    DrawTest::TearDown();
  }
  // Eight vertices: a cycle of five with a chord, a triangle; a partition and a
  // permutation of them.
  void Build() {
    Network(8, kPlaces);
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {1, 3}, {6, 7}, {7, 8}, {8, 6}})
      Edge(a, b);
    Arc(4, 6, 2.5);
    partition = Partition({1, 1, 1, -2, 2, 0, 0, 3});
    perm = NewPartition(PermutationList, CurrentPermutation, 8, false);
    const int32_t order[] = {3, 1, 4, 8, 5, 2, 7, 6};
    for (int v = 1; v <= 8; ++v) perm->p[v] = order[v - 1];
  }
  // The network as two components: the arc 4-6 gone.
  void DeleteArc46() {
    Network(8, kPlaces);
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {1, 3}, {6, 7}, {7, 8}, {8, 6}})
      Edge(a, b);
  }
  static void PlaceAll() {
    for (int v = 1; v <= 8; ++v) Place(v, kPlaces[v - 1].first, kPlaces[v - 1].second, 0.5);
  }
  static LayoutCoords Coords() { return ReadLayout(*CurrentNetwork); }

  clu1* partition = nullptr;
  clu1* perm = nullptr;
};

// ---------------------------------------------------------------- round trips

TEST_F(LayoutCommandsTest, EveryLineReplaysToTheSameCoordinates) {
  struct Case {
    const char* item;
    const char* answers;  // '|' between the answers of the dialogs
    std::vector<std::string> lines;  // what the command logs
  };
  const Case cases[] = {
      {"Free1", "", {"E 1 KAMADA"}},
      {"N2D2", "", {"E 1 FRUCHT"}},
      {"N3D2", "", {"E 1 FRUCHT3D"}},
      {"FreeonComponents1", "", {"E 1 KAMADACOMP"}},
      {"OptimizeinsideClustersonly1", "", {"E 1 KAMADAINSIDE 1"}},
      {"Original1", "", {"E 1 CIRCULAR"}},
      {"Random3", "", {"E 1 RANDOMCIRCULAR"}},
      {"usingPermutation1", "", {"E 1 PERMUTCIRCULAR 1"}},
      {"usingPartition1", "", {"E 1 PARTCIRCULAR 1"}},
      {"TileComponents1", "", {"E 1 TILE"}},
      {"maxxyz1", "", {"E 1 NORMLAYOUT2"}},
      {"maxxmaxymaxz1", "", {"E 1 NORMLAYOUT1"}},
      {"Reflect1", "", {"E 1 REFLECTYAXIS"}},
      {"Setzcoordinateto051", "", {"E 1 SETZTO05"}},
      {"Resize1", "2\n-1.5\n0.25", {"E 1 RESIZELAYOUT 2.000 -1.500 0.250"}},
      {"Translate1", "0.125\n-0.3\n0.0001", {"E 1 TRANSLATELAYOUT 0.125 -0.300 0.0001"}},
      {"Rotate1", "33.33333", {"E 1 ROTATELAYOUT -33.33333"}},
      {"ResizeClusters1", "0.333333", {"E 1 RESIZECLUSTER 1 0.333333"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.item);
    PlaceAll();
    for (int v = 1; v <= 8; ++v) CurrentNetwork->vd[v]->z = 0.3 + 0.05 * v;
    const LayoutCoords start = Coords();
    const size_t logged = LogLines().size();
    std::string answers = k.answers;
    for (size_t at; !answers.empty(); answers = at == std::string::npos ? "" : answers.substr(at + 1)) {
      at = answers.find('|');
      ui.Answer(answers.substr(0, at));
    }
    SetTestSeeds({101, 202, 303});
    ASSERT_TRUE(RunDrawWindowCommand(k.item));
    const LayoutCoords done = Coords();
    ExpectFinite(done);
    const std::vector<std::string> lines = LogSince(logged);
    EXPECT_EQ(lines, k.lines);
    bool moved = false;
    for (int v = 1; v <= 8; ++v)
      moved |= done[v].x != start[v].x || done[v].y != start[v].y || done[v].z != start[v].z;
    EXPECT_TRUE(moved);

    // The same lines on the starting layout, with the same seeds.
    PlaceAll();
    for (int v = 1; v <= 8; ++v) CurrentNetwork->vd[v]->z = start[v].z;
    SetTestSeeds({101, 202, 303});
    for (const std::string& line : lines) ASSERT_TRUE(Replay(line)) << line;
    ExpectNear(Coords(), done);
    EXPECT_EQ(LogSince(logged + lines.size()), lines);
    EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  }
}

TEST_F(LayoutCommandsTest, LinesOfAnotherNetworkOrObjectFail) {
  EXPECT_FALSE(Replay("E 7 KAMADA"));
  EXPECT_FALSE(Replay("E 1 KAMADAINSIDE 9"));
  EXPECT_FALSE(Replay("E 1 PERMUTCIRCULAR 4"));
  EXPECT_FALSE(Replay("E 1 RESIZECLUSTER 5 0.5"));
  ui.warnings.clear();
  // A partition of another size: the worker's warning, the line goes on.
  Partition({1, 2, 3});
  EXPECT_TRUE(Replay("E 1 PARTCIRCULAR 2"));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "Network and Partition of equal size needed.");
  // No selector gives a negative partition: the line is refused, nothing moves, the run
  // goes on.
  PlaceAll();
  const LayoutCoords start = Coords();
  const size_t logged = LogLines().size();
  ui.warnings.clear();
  EXPECT_TRUE(Replay("E 1 LAYERSNY -1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: E 1 LAYERSNY -1"});
  EXPECT_EQ(LogLines().size(), logged);
  EXPECT_EQ(Coords()[4].y, start[4].y);
}

// Values of a transform that are no number are refused when the line is read, in the
// dialog's words and naming the line: nothing moves, nothing is logged and the run goes on.
// Every finite value moves the vertices, factors and shifts beyond the dialogs' limit too,
// and is logged as given.
TEST_F(LayoutCommandsTest, TransformLinesRefuseValuesThatAreNoNumber) {
  struct Case {
    const char* line;
    const char* refusal;  // the warning; nullptr: the line moves the vertices
  };
  const Case cases[] = {
      {"E 1 RESIZELAYOUT x 1 1", "Input factor x.\nError in line: E 1 RESIZELAYOUT x 1 1"},
      {"E 1 RESIZELAYOUT 1 1e400 1", "Input factor y.\nError in line: E 1 RESIZELAYOUT 1 1e400 1"},
      {"E 1 RESIZELAYOUT 1 nan 1", "Input factor y.\nError in line: E 1 RESIZELAYOUT 1 nan 1"},
      {"E 1 TRANSLATELAYOUT 0 0 inf", "Input z.\nError in line: E 1 TRANSLATELAYOUT 0 0 inf"},
      {"E 1 ROTATELAYOUT 1e999", "Error in line: E 1 ROTATELAYOUT 1e999"},
      {"E 1 ROTATELAYOUT ninety", "Error in line: E 1 ROTATELAYOUT ninety"},
      {"E 1 RESIZELAYOUT -1e6 1 1e-300", nullptr},
      {"E 1 TRANSLATELAYOUT -0.5 1e6 0", nullptr},
      {"E 1 ROTATELAYOUT 1e7", nullptr},
      {"E 1 RESIZELAYOUT 1 -2e6 1", nullptr},
      {"E 1 RESIZELAYOUT 2147483648 1 1", nullptr},
      {"E 1 TRANSLATELAYOUT 1e7 0 0", nullptr},
      {"E 1 RESIZECLUSTER 1 -1", nullptr},
      {"E 1 RESIZECLUSTER 1 2147483648", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlaceAll();
    const LayoutCoords start = Coords();
    const size_t logged = LogLines().size();
    ui.warnings.clear();
    EXPECT_TRUE(Replay(c.line));
    const LayoutCoords after = Coords();
    ExpectFinite(after);
    bool moved = false;
    for (int v = 1; v <= 8; ++v) moved |= after[v].x != start[v].x || after[v].y != start[v].y;
    EXPECT_EQ(moved, c.refusal == nullptr);
    if (c.refusal) {
      EXPECT_EQ(ui.warnings, std::vector<std::string>{c.refusal});
      EXPECT_EQ(LogLines().size(), logged);
    } else {
      EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
      ASSERT_EQ(LogLines().size(), logged + 1);
      const auto values = [](const std::string& text) {
        MacroLine l(text);
        std::vector<double> v;
        while (v.size() < 3) v.push_back(l.Real());
        return v;
      };
      EXPECT_EQ(values(LogLines().back()), values(c.line)) << LogLines().back();
    }
  }
  // The dialog refuses a factor beyond the limit as it refuses one that is no number.
  PlaceAll();
  for (const char* answer : {"2e6\n1\n1", "1\n1\n1"}) ui.Answer(answer);
  ui.warnings.clear();
  ASSERT_TRUE(RunDrawWindowCommand("Resize1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Input factor x."});
  EXPECT_EQ(LogLines().back(), "E 1 RESIZELAYOUT 1.000 1.000 1.000");
}

// ---------------------------------------------------------------- the driver

TEST_F(LayoutCommandsTest, EnergyLayoutsNeedANetworkWithLines) {
  const size_t logged = LogLines().size();
  CreateNetwork(CurrentNetwork, 3, 0);  // no lines
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::Free));
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::FruchtermanReingold2D));
  Options().MaxVerticesToDraw = 2;
  Edge(1, 2);
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::Free));
  Options().MaxVerticesToDraw = 100000;
  CurrentNetwork = nullptr;
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::Free));
  EXPECT_FALSE(RunDrawWindowCommand("Original1"));
  EXPECT_FALSE(RunDrawWindowCommand("Resize1"));
  EXPECT_FALSE(RunDrawWindowCommand("NoSuchItem"));
  EXPECT_EQ(LogLines().size(), logged);
  // Only loops: no distance to lay out by, nothing moves and nothing is logged.
  Network(2, {{0.3, 0.3}, {0.6, 0.6}});
  Arc(1, 1);
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::Free));
  EXPECT_EQ(CurrentNetwork->vd[2]->x, 0.6);
  EXPECT_EQ(LogLines().size(), logged);
}

// A batch run answers the vertex question with the empty text it shows: no vertex, so the
// question ends as Cancel and the layout with it; nothing moves and nothing is logged.
TEST_F(LayoutCommandsTest, BatchRunCancelsTheMiddleVertexItCannotTake) {
  ui.acceptShownValues = true;
  const size_t logged = LogLines().size();
  ASSERT_FALSE(RunEnergyLayout(EnergyLayout::FixOneInTheMiddle));
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.unexpected, 1);
  EXPECT_EQ(CurrentNetwork->vd[3]->x, kPlaces[2].first);
  EXPECT_EQ(LogLines().size(), logged);
}

TEST_F(LayoutCommandsTest, FixedKinds) {
  // Fix First and Last: vertex 1 and vertex n start at their corners and stay apart in that order.
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::FixFirstAndLast));
  LayoutCoords c = Coords();
  EXPECT_LT(c[1].x, c[8].x);
  EXPECT_GT(c[1].y, c[8].y);

  // Fix One in the Middle: the vertex asked (a label works too) is fixed in the middle before the
  // normalisation; a number out of range is asked again.
  CurrentNetwork->vd[4]->id = "four";
  ui.Answer("12");
  ui.Answer("four");
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::FixOneInTheMiddle));
  EXPECT_EQ(ui.questions.size(), 2u);
  ui.Answer("<cancel>");
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::FixOneInTheMiddle));

  // Fix Selected Vertices: every class positive fixes everything: the warning, nothing moves.
  const std::vector<int32_t> before(partition->p);
  for (int v = 1; v <= 8; ++v) partition->p[v] = v;
  PlaceAll();
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::FixSelectedVertices));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "No vertices in cluster 0 - positions of all vertices are fixed!");
  EXPECT_EQ(CurrentNetwork->vd[3]->x, kPlaces[2].first);
  // With free vertices: the positive classes stay where they are, the view box comes
  // back, negative classes become positive; no line is logged.
  partition->p = before;
  const size_t logged = LogLines().size();
  Drawing().ViewMaxX = 0.9;
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::FixSelectedVertices));
  EXPECT_EQ(Drawing().ViewMaxX, 0.9);
  EXPECT_EQ(CurrentNetwork->vd[1]->x, kPlaces[0].first);
  EXPECT_EQ(CurrentNetwork->vd[8]->y, kPlaces[7].second);
  EXPECT_EQ(partition->p[4], 2);
  EXPECT_EQ(LogLines().size(), logged);
  // Without a partition of the network's size: the warning.
  CurrentPartition = Partition({1, 0});
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::FixSelectedVertices));
  EXPECT_FALSE(RunEnergyLayout(EnergyLayout::InsideClusters));
  EXPECT_EQ(ui.warnings.back(), "Network and Partition of equal size needed.");
}

TEST_F(LayoutCommandsTest, SelectedGroupOnlyMovesTheVerticesInView) {
  // The view holds vertices 2, 3 and 4; 1 and 5 (their neighbours) and 6 (by the arc 4-6)
  // stay, 7 and 8 are not part of it.
  DrawState& s = Drawing();
  s.ViewMinX = 0.35;
  s.ViewMinY = 0.1;
  s.ViewMaxX = 0.7;
  s.ViewMaxY = 0.65;
  CurrentPartition = nullptr;
  SetTestSeeds({4});
  const LayoutCoords start = Coords();
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::SelectedGroupOnly));
  const LayoutCoords c = Coords();
  for (int v : {1, 5, 6, 7, 8}) {
    EXPECT_EQ(c[v].x, start[v].x) << v;
    EXPECT_EQ(c[v].y, start[v].y) << v;
  }
  bool moved = false;
  for (int v : {2, 3, 4}) {
    moved |= c[v].x != start[v].x;
    EXPECT_GE(c[v].x, 0.35);
    EXPECT_LE(c[v].x, 0.7);
    EXPECT_GE(c[v].y, 0.1);
    EXPECT_LE(c[v].y, 0.65);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(s.ViewMinX, 0.35);
  EXPECT_EQ(s.ViewMaxY, 0.65);
}

TEST_F(LayoutCommandsTest, InterruptsAsTheOptionsSay) {
  DrawOptions& o = DrawWindowOptions();
  o.Stopevery30sek1 = true;
  Drawing().InterruptPeriod = 0;  // due at the first chance
  // Stop after the first interrupt: no question.
  o.Stopafterfirstinterrupt1 = true;
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::Free));
  EXPECT_TRUE(ui.questions.empty());
  // Asked: No ends the run, which is still logged and normalised.
  o.Stopafterfirstinterrupt1 = false;
  ui.Answer("no");
  const size_t logged = LogLines().size();
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::FruchtermanReingold2D));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("Still want to continue?"), std::string::npos);
  EXPECT_EQ(LogSince(logged), std::vector<std::string>{"E 1 FRUCHT"});
  // By components (two of them without the arc): the cluster question, then whether to go
  // on with the next component.
  DeleteArc46();
  ui.questions.clear();
  ui.Answer("no");
  ui.Answer("no");
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::SeparateComponents));
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_NE(ui.questions[0].find("Continue optimizing this Cluster?"), std::string::npos);
  EXPECT_NE(ui.questions[1].find("Go on and optimize next Component?"), std::string::npos);
  ExpectFinite(Coords());
  // A macro run without the Draw window never asks.
  ui.questions.clear();
  DrawWindowOff = true;
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::Free));
  DrawWindowOff = false;
  EXPECT_TRUE(ui.questions.empty());
  o.Stopevery30sek1 = false;
}

TEST_F(LayoutCommandsTest, PicturesAndRefreshes) {
  CountingHost host;
  InstallDrawWindowHost(&host);
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::Free));
  EXPECT_GE(host.presents, 2);  // the start and the end
  EXPECT_FALSE(DrawWindowOptions().Redrawduringmoving1);
  // With the window off nothing is drawn.
  host.presents = 0;
  DrawWindowOff = true;
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::FruchtermanReingold2D));
  ASSERT_TRUE(RunDrawWindowCommand("Original1"));
  DrawWindowOff = false;
  EXPECT_EQ(host.presents, 0);
  // By components the caption names the component being laid out, then goes.
  DeleteArc46();
  host.captions.clear();
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::SeparateComponents));
  const auto has = [&](const char* caption) {
    return std::find(host.captions.begin(), host.captions.end(), caption) != host.captions.end();
  };
  EXPECT_TRUE(has("Cluster: 1/2"));
  EXPECT_TRUE(has("Cluster: 2/2"));
  ASSERT_FALSE(host.captions.empty());
  EXPECT_EQ(host.captions.back(), "");
  EXPECT_EQ(LayoutGroupCaption(), "");
  // The option "during Vertex Moving" comes back after the run.
  DrawWindowOptions().Redrawduringmoving1 = true;
  // A stop taken by the window's event pump ends the run at its first refresh (a ring of
  // 400 vertices takes longer than a refresh period).
  CreateNetwork(CurrentNetwork, 400, 0);
  for (int v = 1; v <= 400; ++v) Edge(v, v % 400 + 1);
  StoppingFrontend stopping;
  InstallFrontend(&stopping);
  ASSERT_TRUE(RunEnergyLayout(EnergyLayout::FruchtermanReingold2D));
  InstallFrontend(&ui);
  EXPECT_EQ(stopping.pumps, 1);
  EXPECT_TRUE(DrawWindowOptions().Redrawduringmoving1);
  ExpectFinite(Coords());
}

TEST_F(LayoutCommandsTest, EveryItemIsServed) {
  for (std::string_view item : DrawLayoutItems()) {
    SCOPED_TRACE(std::string(item));
    Build();
    ui.Answer("<cancel>");  // dialogs are cancelled; the rest runs
    RunDrawWindowCommand(item);
    ExpectFinite(Coords());
  }
  EXPECT_EQ(DrawLayoutItems().size(), 24u);
}

TEST_F(LayoutCommandsTest, TheFisheyeFollowingTheMouseMagnifiesAboutTheFocus) {
  PlaceAll();
  Place(1, 0.75, 0.5, 0.5);
  Place(2, 0.5, 0.5, 0.5);
  DrawWindowOptions().Fisheye2Hint = "2";
  MouseFisheyeFollow()(true, 0.5, 0.5);
  const LayoutCoords c = Coords();
  // t = 0.25 / 0.5 of the way to the border, g(t) = 3t / (2t + 1) = 0.75 of it after.
  EXPECT_DOUBLE_EQ(c[1].x, 0.875);
  EXPECT_DOUBLE_EQ(c[1].y, 0.5);
  EXPECT_DOUBLE_EQ(c[2].x, 0.5);  // the focus stays
}

}  // namespace
}  // namespace omrex::test
