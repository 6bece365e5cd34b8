// Draws refused by their checks, from the main window's Draw menu and from the Draw window's
// own menu: the drawing state, the layout, the session log, the Draw window, its caption
// and its picture stay as they were, and the window is not brought up. With the objects
// each item needs, the same item draws.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/raster_canvas.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "ui/handlers_draw.h"
#include "ui/main_menus.h"
#include "ui/shell_fixture.h"

namespace omrex::test {
namespace {

// The Draw window as the drawing sees it: how often it was brought up, its caption and the
// last picture shown in it.
class WatchedWindow : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string& caption) override {
    ++shown;
    this->caption = caption;
  }
  void Present(const RasterCanvas& canvas) override {
    ++presented;
    canvas.ReadRgb(picture);
  }
  int shown = 0;
  int presented = 0;
  std::string caption;
  std::vector<uint8_t> picture;
};

// What a drawing leaves behind, outside the window.
struct Drawn {
  bool withPartition = false;
  bool withVector = false;
  int32_t tag = 0;
  std::array<double, 4> view{};
  uint8_t mark = 0;
  size_t zooms = 0;
  const vec* secondVector = nullptr;
  const clu1* secondPartition = nullptr;
  const clu1* thirdPartition = nullptr;
  bool menusWithPartition = false;
  std::vector<double> layout;
  int partitions = 0;
  std::string log;
  bool operator==(const Drawn&) const = default;
};

class DrawMenuRefusalsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SessionLogFileName = TempPath("log1.log");
    InstallDrawWindowHost(&window);
    // Six vertices on a ring with a chord; their places come from the first drawing.
    CreateNetwork(CurrentNetwork, 6, 0);
    CurrentNetwork->vsebina = "net";
    for (int32_t v = 1; v <= 6; ++v)
      AddLine(CurrentNetwork, LineSpec{.from = v, .to = v % 6 + 1, .edge = true});
    AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 4, .edge = true});
    classes = Partition("classes", {0, 1, 1, 2, 2, 0});
    shortPartition = Partition("short", {1, 2, 3});
    sizes = Vector("sizes", {1, 2, 3, 4, 5, 6});
    second = Vector("second", {2, 2, 2, 2, 2, 2});
    shortVector = Vector("shortv", {1, 2, 3});
    MainSelectors().Drugivekt.text = "second";
  }
  void TearDown() override {
    InstallDrawWindowHost(nullptr);
    ShellTest::TearDown();
  }

  static clu1* Partition(const std::string& label, std::vector<int32_t> values) {
    clu1* P = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    for (size_t k = 0; k < values.size(); ++k) P->p[k + 1] = values[k];
    P->vsebina = label;
    return P;
  }
  static vec* Vector(const std::string& label, std::vector<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) V->p[k + 1] = values[k];
    V->vsebina = label;
    return V;
  }

  // The network drawn with the partition and both vectors (the Draw item's Tag 1), then
  // zoomed in; the window noted afresh.
  void DrawEverything() {
    CurrentPartition = classes;
    CurrentVector = sizes;
    ASSERT_TRUE(RunMenuItem("DrawPartitionVectors1"));
    ASSERT_EQ(window.caption, "net / Cclasses / Vsizes / Vsecond");
    DrawState& st = Drawing();
    st.ViewMinX = st.ViewMinY = 0.25;
    st.ViewMaxX = st.ViewMaxY = 0.75;
    window.shown = window.presented = 0;
    ui.Clear();
  }

  static Drawn Now() {
    const DrawState& st = Drawing();
    Drawn d{.withPartition = st.DrawWithPartition,
            .withVector = st.DrawWithVector,
            .tag = st.DrawTag,
            .view = {st.ViewMinX, st.ViewMinY, st.ViewMaxX, st.ViewMaxY},
            .mark = st.MarkVerticesUsing,
            .zooms = st.ZoomHistory.size(),
            .secondVector = CurrentSecondVector,
            .secondPartition = CurrentSecondPartition,
            .thirdPartition = CurrentThirdPartition,
            .menusWithPartition = DrawMenus().withPartition,
            .log = ReadFile(SessionLogFileName)};
    for (int32_t v = 1; v <= CurrentNetwork->dimen; ++v) {
      const datav* p = CurrentNetwork->vd[static_cast<size_t>(v)];
      d.layout.insert(d.layout.end(), {p->x, p->y, p->z});
    }
    for (const clu1* P = PartitionList; P; P = P->nasl) ++d.partitions;
    return d;
  }

  // Runs item refused: false with the warning (none for a silent refusal), and nothing
  // changed.
  void ExpectRefused(const std::function<bool()>& run, const std::string& warning) {
    const Drawn before = Now();
    const std::string caption = window.caption;
    const std::vector<uint8_t> picture = window.picture;
    EXPECT_FALSE(run());
    EXPECT_EQ(ui.warnings, warning.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{warning});
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(window.shown, 0);
    EXPECT_EQ(window.presented, 0);
    EXPECT_EQ(window.caption, caption);
    EXPECT_TRUE(window.picture == picture);
  }

  WatchedWindow window;
  clu1* classes = nullptr;
  clu1* shortPartition = nullptr;
  vec* sizes = nullptr;
  vec* second = nullptr;
  vec* shortVector = nullptr;
};

TEST_F(DrawMenuRefusalsTest, TheDrawMenuChecksBeforeItChangesAnything) {
  // What the case takes away, and what gives it back.
  enum class Lack { Vector, ShortVector, ShortPartition, DrawLimit };
  struct Case {
    const char* item;
    Lack lack;
    const char* warning;  // empty: the size message
    // Of the drawing with the right objects; empty: with a new partition (and the vector
    // drawn before).
    const char* caption;
    int32_t tag;
  };
  const Case cases[] = {
      {"DrawVector1", Lack::Vector, "Network and Vector of equal size needed.", "net / Vsizes", 0},
      {"DrawVectors1", Lack::ShortVector, "Network and Vector of equal size needed.",
       "net / Vsizes / Vsecond", 1},
      {"DrawPartition1", Lack::ShortPartition, "Network and Partition of equal size needed.",
       "net / Cclasses", 0},
      {"DrawVectorPartition1", Lack::ShortPartition,
       "Network, Partition, and Vector of equal size needed.", "net / Cclasses / Vsizes", 0},
      {"DrawPartitionVectors1", Lack::Vector, "Network, Partition, and Vector of equal size needed.",
       "net / Cclasses / Vsizes / Vsecond", 1},
      {"Draw1", Lack::DrawLimit, "", "net", 0},
      {"DrawSelectAll1", Lack::DrawLimit, "", "", 0},
  };
  const int32_t limit = Options().MaxVerticesToDraw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DrawEverything();
    switch (c.lack) {
      case Lack::Vector: CurrentVector = nullptr; break;
      case Lack::ShortVector: CurrentVector = shortVector; break;
      case Lack::ShortPartition: CurrentPartition = shortPartition; break;
      case Lack::DrawLimit: Options().MaxVerticesToDraw = 5; break;
    }
    const std::string warning = *c.warning ? std::string(c.warning) : DrawSizeMessage();
    ExpectRefused([&] { return RunMenuItem(c.item); }, warning);

    // With the right objects the same item draws, and brings the window up.
    CurrentPartition = classes;
    CurrentVector = sizes;
    Options().MaxVerticesToDraw = limit;
    ui.Clear();
    ASSERT_TRUE(RunMenuItem(c.item));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_GT(window.shown, 0);
    EXPECT_GT(window.presented, 0);
    const std::string caption =
        *c.caption ? std::string(c.caption) : "net / C" + CurrentPartition->vsebina + " / Vsizes";
    EXPECT_EQ(window.caption, caption);
    EXPECT_EQ(Drawing().DrawTag, c.tag);
    EXPECT_EQ(Drawing().ViewMinX, 0.0);
  }
}

// The Draw window's own items that need a partition, permutation or cluster of the
// network: refused, they leave the layout and the picture; given it, they lay out and draw.
TEST_F(DrawMenuRefusalsTest, TheDrawWindowsItemsCheckBeforeTheyChangeAnything) {
  clu1* permutation = NewPartition(PermutationList, CurrentPermutation, 6, false);
  for (int32_t v = 1; v <= 6; ++v) permutation->p[static_cast<size_t>(v)] = 7 - v;
  clu1* shortPermutation = NewPartition(PermutationList, CurrentPermutation, 3, false);
  for (int32_t v = 1; v <= 3; ++v) shortPermutation->p[static_cast<size_t>(v)] = v;
  NewCluster(ClusterList, CurrentCluster);
  skupina* pair = CurrentCluster;
  for (int32_t v : {1, 2}) AppendMember(pair->k, v);
  pair->dimen = 2;
  NewCluster(ClusterList, CurrentCluster);
  skupina* pivots = CurrentCluster;
  for (int32_t v : {1, 3, 5, 6}) AppendMember(pivots->k, v);
  pivots->dimen = 4;

  enum class Lack { Partition, Permutation, Cluster };
  constexpr const char* kPartition = "Network and Partition of equal size needed.";
  struct Case {
    const char* item;
    Lack lack;
    const char* warning;  // empty: refused without a word
    std::vector<std::string> answers;  // the dialogs of the run with the right objects
    bool drawsAgain = true;  // false: its run with the right objects is not tried here
  };
  const Case cases[] = {
      {"usingPartition1", Lack::Partition, kPartition, {}},
      {"Fixselectedvertices1", Lack::Partition, kPartition, {}},
      {"OptimizeinsideClustersonly1", Lack::Partition, kPartition, {}},
      {"ResizeClusters1", Lack::Partition, kPartition, {"0.5"}},
      {"Fixed1", Lack::Partition, kPartition, {}},
      {"Fixedinz1", Lack::Partition, kPartition, {}},
      {"Random2", Lack::Partition, kPartition, {}},
      {"Inzdirectionrandom1", Lack::Partition, kPartition, {}},
      {"Forward2", Lack::Partition, kPartition, {"0\n2\n2"}},
      {"Backward3", Lack::Partition, kPartition, {"0\n2\n2"}},
      {"Tile1", Lack::Partition, kPartition, {}},
      {"Tile2", Lack::Partition, kPartition, {}},
      // Whether the optimisation finds a better order is its own matter.
      {"Forward1", Lack::Partition, "", {}, false},
      {"usingPermutation1", Lack::Permutation, "", {}},
      {"N2D5", Lack::Cluster, "Network and Cluster with at least 3 pivots needed!", {}},
      {"N3D4", Lack::Cluster, "Network and Cluster with at least 4 pivots needed!", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DrawEverything();
    // The whole layout in view: the layouts of a zoomed view take only the vertices in it.
    DrawState& st = Drawing();
    st.ViewMinX = st.ViewMinY = 0.0;
    st.ViewMaxX = st.ViewMaxY = 1.0;
    switch (c.lack) {
      case Lack::Partition: CurrentPartition = shortPartition; break;
      case Lack::Permutation: CurrentPermutation = shortPermutation; break;
      case Lack::Cluster: CurrentCluster = pair; break;
    }
    ExpectRefused([&] { return RunDrawMenuItem(c.item); }, c.warning);
    if (!c.drawsAgain) continue;

    CurrentPartition = classes;
    CurrentPermutation = permutation;
    CurrentCluster = pivots;
    ui.Clear();
    for (const std::string& a : c.answers) ui.Answer(a);
    const std::vector<double> layout = Now().layout;
    ASSERT_TRUE(RunDrawMenuItem(c.item));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_NE(Now().layout, layout);
    EXPECT_GT(window.presented, 0);
  }
}

}  // namespace
}  // namespace omrex::test
