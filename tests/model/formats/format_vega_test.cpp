#include "model/formats/format_vega.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/formats/format_test_support.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/session/report.h"

namespace omrex {
namespace {

using test::EdgeView;
using test::FormatTest;
using test::LineView;

using VegaTest = FormatTest;

TEST_F(VegaTest, LinesGiveLabelsCoordinatesAndEdgesAtTheSmallerEnd) {
  ASSERT_TRUE(Read("1 0.1 0.2 0.3 2 3\n2 0.4 0.5 0.6 1\n3 0 0 0 -1\n", "a.vgr"));
  EXPECT_EQ(kind, NetworkInputKind::Vega);
  const kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 3);
  EXPECT_EQ(N->vd[1]->id, "1");
  EXPECT_EQ(N->vd[3]->id, "3");
  EXPECT_DOUBLE_EQ(N->vd[1]->x, 0.1);
  EXPECT_DOUBLE_EQ(N->vd[2]->z, 0.6);
  EXPECT_TRUE(N->vd[1]->koord.empty());
  // Every vertex shares one empty description.
  EXPECT_EQ(N->vd[1]->opis, N->vd[3]->opis);
  EXPECT_EQ(*N->vd[1]->opis, "");
  // Neighbours with a smaller number (2's 1, 3's -1) are skipped.
  EXPECT_EQ(test::Lines(N), (std::vector<LineView>{EdgeView(1, 2), EdgeView(1, 3)}));
  EXPECT_EQ(N->vsebina, "1. " + path + " (3)");

  // A negative neighbour at the smaller end gives value -1.
  ASSERT_TRUE(Read("1 0 0 0 2 -3\n2 0 0 0\n3 0 0 0\n", "b.vgr"));
  EXPECT_EQ(test::Lines(CurrentNetwork),
            (std::vector<LineView>{EdgeView(1, 2), EdgeView(1, 3, -1)}));
}

TEST_F(VegaTest, MalformedLinesFailWithTheirMessageAndLeaveNoNetwork) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"2 0 0 0\nx 0 0 0\n", "Error in vertex label!", "x 0 0 0"},
      {"2 0 0 0\n0 1 1 1\n", "Error: Dimension does not match!", "0 1 1 1"},
      {"2 0 0 0 1.5\n", "Error in arcs/edges definition!", "2 0 0 0 1.5"},
      {"2 0 0 0 9\n", "Error: Dimension does not match!", "2 0 0 0 9"},
      {"2 0 0 0 -9\n", "Error: Dimension does not match!", "2 0 0 0 -9"},
  };
  for (const auto& [text, warning, line] : cases) {
    SCOPED_TRACE(text);
    ui.warnings.clear();
    ui.messages.clear();
    EXPECT_FALSE(Read(text, "bad.vgr"));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{warning});
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: " + line});
    EXPECT_EQ(NetworkList, nullptr);
    EXPECT_EQ(NextNetworkNumber, 1);
  }
}

TEST_F(VegaTest, WriterKeepsCoordinatesAndNeighboursOnly) {
  kaz N = Make(3);
  N->vd[1]->id = "first";
  N->vd[1]->x = 0.1;
  N->vd[1]->y = -12345.5;  // fills its field: a blank still separates it
  N->vd[1]->z = 0.3;
  AddArc(N, 2, 1, 5.0);
  AddEdge(N, 1, 3, 1.0, 2);
  EXPECT_EQ(Save(N, NetworkSaveFormat::Vega, "w"),
            "         1    0.1000 -12345.5000    0.3000         2         3\n"
            "         2    0.0000    0.0000    0.5000         1\n"
            "         3    0.0000    0.0000    0.5000         1\n");
  // The arc 2 -> 1 is listed at both its ends, so that it reads back (from its smaller end)
  // as an edge; numbers become the labels, every line an edge of value 1.
  ASSERT_TRUE(ReadPath(savedPath));
  const kaz R = CurrentNetwork;
  EXPECT_EQ(R->vd[1]->id, "1");
  EXPECT_DOUBLE_EQ(R->vd[1]->y, -12345.5);
  EXPECT_EQ(test::SortedLines(R), (std::vector<LineView>{EdgeView(1, 2), EdgeView(1, 3)}));
}

TEST_F(VegaTest, FurtherCoordinatesReadBackAsNeighbours) {
  kaz N = Make(2);
  N->vd[1]->koord = {7.25};
  Save(N, NetworkSaveFormat::Vega, "k");
  EXPECT_FALSE(ReadPath(savedPath));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in arcs/edges definition!"});
}

}  // namespace
}  // namespace omrex
