// The main window's Draw menu: the checks of the draw routines, the objects they draw with,
// the view they reset and the DRAW line they log.
#include <fstream>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "ui/handlers_draw.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_reset.h"
#include "ui/shell_fixture.h"

namespace omrex::test {
namespace {

// Runs items of the main Draw menu on small networks and checks the return value, the texts
// gathered in ui, the shared Drawing() state and the lines of the session log. The Partition and
// Vector helpers make the new object the current one, while the list heads still point to the
// oldest, and the tests use this to switch between objects. A network has to exist before an item
// is run, and options or selector texts have to be set before the draw that is to read them.
class DrawMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SessionLogFileName = TempPath("log1.log");
  }
  // Reads the file afresh on each call. A file that does not exist gives an empty list, which the
  // refused cases count on after the log is removed.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(SessionLogFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Element 0 of p is left alone: values are stored from index 1, so {4, 5, 6} fills p[1] to p[3].
  // The label carries oznaka_tabele so that a selector text can pick out one of several
  // partitions.
  static void Partition(std::vector<int32_t> values) {
    clu1* P = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    for (size_t k = 0; k < values.size(); ++k) P->p[k + 1] = values[k];
    P->vsebina = "Partition " + std::to_string(P->oznaka_tabele);
  }
  static void Vector(std::vector<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) V->p[k + 1] = values[k];
  }
};

TEST_F(DrawMenuTest, EachRoutineNeedsItsObjectsOfOneSize) {
  struct Case {
    const char* item;
    int partition;  // dimension of the current partition, 0 for none
    int vector;
    const char* warning;  // empty: it draws
  };
  // The network has 4 vertices in every case, so 3 is too short and 5 too long. A partition of the
  // right size does not make up for a missing vector, and one wrong size of two is enough to
  // refuse.
  const Case cases[] = {
      {"Draw1", 0, 0, ""},
      {"DrawPartition1", 0, 0, "Network and Partition of equal size needed."},
      {"DrawPartition1", 3, 0, "Network and Partition of equal size needed."},
      {"DrawPartition1", 4, 0, ""},
      {"DrawVector1", 4, 0, "Network and Vector of equal size needed."},
      {"DrawVector1", 0, 5, "Network and Vector of equal size needed."},
      {"DrawVector1", 0, 4, ""},
      {"DrawVectorPartition1", 4, 3, "Network, Partition, and Vector of equal size needed."},
      {"DrawPartitionVectors1", 4, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.partition) + " " +
                 std::to_string(c.vector));
    // Objects, warnings and log lines of the previous case must go first, or the exact counts
    // below would include them.
    ResetGlobals();
    ResetShellState();
    ui.Clear();
    std::remove(SessionLogFileName.c_str());
    CreateNetwork(CurrentNetwork, 4, 0);
    // Parentheses matter here: they give c.partition elements of value 1, where braces would make
    // a list of two numbers. A 0 skips the call and leaves no current partition.
    if (c.partition) Partition(std::vector<int32_t>(c.partition, 1));
    if (c.vector) Vector(std::vector<double>(c.vector, 2.0));
    const bool draws = *c.warning == '\0';
    EXPECT_EQ(RunMenuItem(c.item), draws);
    if (draws) {
      EXPECT_TRUE(ui.warnings.empty());
      ASSERT_EQ(Log().size(), 1u);
      // rfind from position 0 matches only at the start of the line; the numbers after DRAW differ
      // between cases.
      EXPECT_EQ(Log()[0].rfind("E 1 DRAW ", 0), 0u);
    } else {
      EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
      EXPECT_TRUE(Log().empty());
    }
  }
}

TEST_F(DrawMenuTest, TheDrawLimitIsTheLastSizeDrawn) {
  Options().MaxVerticesToDraw = 5;
  CreateNetwork(CurrentNetwork, 5, 0);
  EXPECT_TRUE(ShowNetworkDrawing());
  // One vertex over the limit of 5 is refused. The log checked below still holds just the line of
  // the first drawing, so a refusal logs nothing.
  CreateNetwork(CurrentNetwork, 6, 0);
  EXPECT_FALSE(ShowNetworkDrawing());
  EXPECT_EQ(ui.warnings, std::vector<std::string>{
                             "If you want to draw networks of such size\nenlarge max. number "
                             "of vertices to draw in Options/ReadWrite.\nCurrent max. number of "
                             "vertices is 5."});
  EXPECT_EQ(Log(), std::vector<std::string>{"E 1 DRAW 0 0 0 0 0"});
}

TEST_F(DrawMenuTest, VectorsSetTheDrawTagAndNegativeValuesAreNotedOnce) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Vector({1, -2, -3});
  Vector({1, 2, 3});
  EXPECT_TRUE(RunMenuItem("DrawVectors1"));
  EXPECT_EQ(Drawing().DrawTag, 1);
  EXPECT_TRUE(Drawing().DrawWithVector);
  EXPECT_FALSE(Drawing().DrawWithPartition);
  EXPECT_TRUE(ui.messages.empty());
  // Back to the first vector made, {1, -2, -3}. Its two negative values must give a single
  // message, and the drawing of {1, 2, 3} before it gave none.
  CurrentVector = VectorList;
  EXPECT_TRUE(RunMenuItem("DrawVector1"));
  EXPECT_EQ(Drawing().DrawTag, 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Negative values treated as positive."});
  // A later redraw with the Draw item's Tag keeps its second vector choice.
  EXPECT_TRUE(RunMenuItem("DrawVectors1"));
  EXPECT_EQ(Drawing().DrawTag, 1);
}

TEST_F(DrawMenuTest, AnyDrawCommandShowsTheWholeLayoutAgain) {
  CreateNetwork(CurrentNetwork, 3, 0);
  DrawState& st = Drawing();
  // These start away from the expected 0.0, 1.0 and empty history, so the checks below pass only
  // if the draw itself resets them.
  st.ViewMinX = 0.25;
  st.ViewMaxY = 0.5;
  st.ZoomHistory.push_back({});
  EXPECT_TRUE(RunMenuItem("Draw1"));
  EXPECT_EQ(st.ViewMinX, 0.0);
  EXPECT_EQ(st.ViewMaxY, 1.0);
  EXPECT_TRUE(st.ZoomHistory.empty());
  EXPECT_EQ(st.MarkVerticesUsing, MarkLabels);  // restored after the drawing
}

TEST_F(DrawMenuTest, NullPartitionIsMadeShownAndDrawn) {
  CreateNetwork(CurrentNetwork, 4, 0);
  // Set with no vector present, so the second number of the DRAW line, 0, shows that the draw does
  // not rely on the old flag.
  Drawing().DrawWithVector = true;
  ASSERT_TRUE(RunMenuItem("DrawSelectAll1"));
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(CurrentPartition->dimen, 4);
  EXPECT_EQ(MainSelectors().Clustering.text, CurrentPartition->vsebina);
  EXPECT_TRUE(Drawing().DrawWithPartition);
  const std::vector<std::string> log = Log();
  // The size is unsigned, so with fewer than two lines the index size() - 2 would wrap around.
  ASSERT_GE(log.size(), 2u);
  EXPECT_NE(log[log.size() - 2].find("CONSTANTC"), std::string::npos) << log[log.size() - 2];
  EXPECT_EQ(log.back(), "E 1 DRAW 1 0 0 0 0");  // no vector of the network's size
}

TEST_F(DrawMenuTest, SecondAndThirdPartitionsFollowTheirOptions) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Partition({1, 2, 3});
  Partition({4, 5, 6});
  MainSelectors().Drugipart.text = PartitionList->vsebina;
  MainSelectors().TretjiPart.text = PartitionList->nasl->vsebina;
  // Both pointers start out set, so finding them null after the first draw proves that it cleared
  // them, although the selector texts name valid partitions.
  CurrentSecondPartition = CurrentThirdPartition = PartitionList;
  EXPECT_TRUE(RunMenuItem("Draw1"));
  EXPECT_EQ(CurrentSecondPartition, nullptr);
  EXPECT_EQ(CurrentThirdPartition, nullptr);
  DrawWindowOptions().SecondPartitionforFont1 = true;
  DrawWindowOptions().UseThirdPartitionforFontSize1 = true;
  EXPECT_TRUE(RunMenuItem("Draw1"));
  EXPECT_EQ(CurrentSecondPartition, PartitionList);
  EXPECT_EQ(CurrentThirdPartition, PartitionList->nasl);
  // The last two numbers are the second and third partitions, 1 and 2 in order of creation; the
  // first stays 0 because Draw1 ignores the current partition.
  EXPECT_EQ(Log().back(), "E 1 DRAW 0 0 0 1 2");
}

}  // namespace
}  // namespace omrex::test
