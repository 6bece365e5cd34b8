/*
 * Checks the reduction of flow graphs, where structured control flow such as sequences, branches
 * and loops collapses and the rest stays. The tests build a network from a table of lines, run
 * ReduceFlowGraph on the current network and compare the labels, lines, name and log entry of the
 * result, which becomes the new current network. They also pin down which inputs count as flow
 * graphs and that a refused input leaves no second network.
 */
#include "analysis/flow_reduction.h"

#include <string>
#include <vector>

#include "analysis/flow_reduction_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class FlowReductionTest : public test::NetworkCommandTest {
 protected:
  // The labels of the result's vertices.
  static std::vector<std::string> Labels(const net1* N) {
    std::vector<std::string> out;
    // Vertices are numbered from 1, so out[0] is the label of vertex 1.
    for (int32_t v = 1; v <= N->dimen; ++v) out.push_back(N->vd[v]->id);
    return out;
  }
};

TEST_F(FlowReductionTest, StructuredProgramsReduceToEntryAndExit) {
  struct Case {
    const char* name;
    int32_t n;
    std::vector<L> lines;
  };
  const Case cases[] = {
      {"chain", 4, {{1, 2}, {2, 3}, {3, 4}}},
      {"if-then-else", 6, {{1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 6}}},
      {"if-then", 5, {{1, 2}, {2, 3}, {2, 4}, {3, 4}, {4, 5}}},
      {"while", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 3}, {3, 5}}},
      {"repeat", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 2}, {4, 5}}},
      {"nested", 9, {{1, 2}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {5, 6}, {6, 2}, {2, 7}, {7, 8}, {8, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = Build(c.n);
    for (const L& l : c.lines) Add(N, l);
    // Labelling both ends shows that the two survivors are the first and last vertex, not just two
    // vertices of some kind.
    N->vd[1]->id = "entry";
    N->vd[c.n]->id = "exit";
    ASSERT_TRUE(ReduceFlowGraph());
    EXPECT_EQ(Labels(CurrentNetwork), (std::vector<std::string>{"entry", "exit"}));
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1, 1, ""}}));
    EXPECT_EQ(CurrentNetwork->vsebina, "2. Reduction (flow) of N1 (2)");
    EXPECT_EQ(LastLogLine(), "N 2 FLOWRED 1  (2)");
    EXPECT_EQ(Lines(N).size(), c.lines.size());  // the source is never changed
  }
}

TEST_F(FlowReductionTest, AnUnstructuredPartStaysAndTheLoopAfterItGoes) {
  // 1 -> 5 -> {2, 3} with 2 and 3 reaching each other (no rule reduces that), then both to 6,
  // and 6 -> while loop 7 <-> 8 -> exit 4. Every vertex of two predecessors gets a join
  // vertex (9 for 2, 10 for 3, 11 for 6, 12 for 7) labelled by its number.
  kaz N = BuildWith(8, {{1, 5, 9, false, 4, "c"}, {5, 2}, {5, 3}, {2, 3}, {3, 2}, {2, 6}, {3, 6},
                        {6, 7}, {7, 8}, {8, 7}, {7, 4}});
  ASSERT_TRUE(ReduceFlowGraph());
  EXPECT_EQ(Labels(CurrentNetwork),
            (std::vector<std::string>{"v1", "v2", "v3", "v4", "v5", "v6", "v9", "v10", "v11"}));
  // The result is renumbered without gaps: v1 to v6 keep their numbers and the joins v9, v10 and
  // v11 become 7, 8 and 9. So 5->2 and 3->2 appear as 5->7 and 3->7, followed by 7->2. Only 1->5
  // shows value 9, mark 4 and a label, because it was given them.
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 5, false, 9, 4, "c"}, {5, 7, false, 1, 1, ""},
                               {3, 7, false, 1, 1, ""}, {7, 2, false, 1, 1, ""},
                               {5, 8, false, 1, 1, ""}, {2, 8, false, 1, 1, ""},
                               {8, 3, false, 1, 1, ""}, {2, 9, false, 1, 1, ""},
                               {3, 9, false, 1, 1, ""}, {9, 6, false, 1, 1, ""},
                               {6, 4, false, 1, 1, ""}}));
  // The join vertex of 2 stands halfway between 2 and its last predecessor 3.
  N->vd[2]->x = 0.2;
  N->vd[3]->x = 0.6;
  // The first call left its result current, so the source has to be made current again before a
  // second run.
  CurrentNetwork = N;
  ASSERT_TRUE(ReduceFlowGraph());
  EXPECT_DOUBLE_EQ(CurrentNetwork->vd[7]->x, 0.4);
  EXPECT_EQ(CurrentNetwork->vd[2], N->vd[2]);
}

TEST_F(FlowReductionTest, OnlyFlowGraphsAreReduced) {
  struct Case {
    const char* name;
    int32_t n;
    std::vector<L> lines;
    bool flowGraph;
  };
  // Each refused case breaks one condition. In the fourth vertex case 3 and 4 form a separate
  // cycle, although 1 is still the only entry and 5 the only exit; in the next one no vertex lacks
  // an outgoing line. A single vertex is entry and exit at once.
  const Case cases[] = {
      {"two entries", 4, {{1, 3}, {2, 3}, {3, 4}}, false},
      {"two exits", 4, {{1, 2}, {2, 3}, {2, 4}}, false},
      {"a vertex off every walk", 5, {{1, 2}, {2, 5}, {3, 4}, {4, 3}}, false},
      {"a cycle without exit", 3, {{1, 2}, {2, 3}, {3, 2}}, false},
      {"an edge", 3, {{1, 2}, {2, 3, 1, true}}, false},
      {"one vertex", 1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = Build(c.n);
    for (const L& l : c.lines) Add(N, l);
    EXPECT_EQ(IsFlowGraph(*N), c.flowGraph);
    EXPECT_EQ(ReduceFlowGraph(), c.flowGraph);
    EXPECT_EQ(ListLength(NetworkList), c.flowGraph ? 2 : 1);
    if (!c.flowGraph) {
      EXPECT_TRUE(LogLines().empty());
      EXPECT_TRUE(ui.reportLines.empty());
      EXPECT_FALSE(Replay(FlowReductionCommands(), "N 2 FLOWRED 1  (2)"));
      EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network does not represent data flow!"});
    } else {
      EXPECT_EQ(CurrentNetwork->dimen, 1);
      // The result is a network of its own but points to the same vertex record as the source.
      EXPECT_EQ(CurrentNetwork->vd[1], N->vd[1]);
    }
  }
}

}  // namespace
}  // namespace omrex
