#include "model/formats/format_ucinet.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/formats/format_test_support.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

using test::ArcView;
using test::EdgeView;
using test::FormatTest;
using test::LineView;

using UcinetTest = FormatTest;

TEST_F(UcinetTest, HeaderLineGivesSizesAndRelations) {
  struct Case {
    std::string line;
    int32_t dimension, firstMode, relations;
  };
  const std::vector<Case> cases = {
      {"N=4", 4, 0, 1},
      {"n=4 nm=2", 4, 0, 2},
      {"N=5, NM=3", 5, 0, 3},
      {"NR=2 NC=3", 5, 2, 1},
      {"NR=2 NC=3 NM=2", 5, 2, 2},
      {"NR=2", 0, 0, 1},  // no column count: not understood
      {"NR=2 NC=x", 0, 0, 1},
      {"N=x", 0, 0, 1},
      {"DIM 3 3 2", 3, 0, 2},
      {"DIM 3 4", 0, 0, 1},
      {"FORMAT=EDGELIST", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const DlHeader h = ParseDlHeader(c.line);
    EXPECT_EQ(h.dimension, c.dimension);
    EXPECT_EQ(h.firstModeSize, c.firstMode);
    EXPECT_EQ(h.relations, c.relations);
  }
}

TEST_F(UcinetTest, OneModeNetworkWithRelationsRoundTrips) {
  kaz N = Make(2);
  N->vd[1]->id = "a&b";
  N->vd[2]->id = "\xC3\xA9";
  N->mulnet = {{1, "Friends"}};
  AddArc(N, 1, 2, 2.5, 1);
  AddArc(N, 2, 1, 1.0, 2);
  EXPECT_EQ(Save(N, NetworkSaveFormat::UcinetDl, "f"),
            "DL\nN=2 NM=2\nFORMAT = FULLMATRIX DIAGONAL PRESENT\n"
            "ROW LABELS:\n\"a&#38;b\"\n\"&#233;\"\n"
            "COLUMN LABELS:\n\"a&#38;b\"\n\"&#233;\"\n"
            "LEVEL LABELS:\n\"Friends\"\n\"Network\"\n"
            "DATA:\n"
            "          0.000          2.500\n          0.000          0.000\n"
            "          0.000          0.000\n          1.000          0.000\n");
  ASSERT_TRUE(ReadPath(savedPath));
  EXPECT_EQ(kind, NetworkInputKind::UcinetDl);
  const kaz R = CurrentNetwork;
  EXPECT_EQ(R->vsebina, "2. " + savedPath + " (2)");
  EXPECT_EQ(R->vd[1]->id, "a&b");
  EXPECT_EQ(R->vd[2]->id, "\xC3\xA9");
  EXPECT_EQ(test::Lines(R), (std::vector<LineView>{ArcView(1, 2, 2.5, 1), ArcView(2, 1, 1, 2)}));
  EXPECT_EQ(RelationLabel(1, R->mulnet), "\"Friends\"");
  EXPECT_EQ(RelationLabel(2, R->mulnet), "\"Network\"");
}

TEST_F(UcinetTest, ManyLevelLabelsKeepTheirRelations) {
  // R relations of two vertices, each with one arc; each level label names the previous
  // relation between asterisks.
  const int32_t R = 2000;
  auto label = [](int32_t k) { return "level " + IntStr(k) + " *" + IntStr(k - 1) + "*"; };
  std::string file = "DL\nN=2 NM=" + IntStr(R) + "\nLEVEL LABELS:\n";
  for (int32_t k = 1; k <= R; ++k) file += "\"" + label(k) + "\"\n";
  file += "DATA:\n";
  for (int32_t k = 1; k <= R; ++k) file += k % 2 ? "0 1\n0 0\n" : "0 0\n1 0\n";
  ASSERT_TRUE(Read(file, "levels.dat"));
  kaz N = CurrentNetwork;
  RelationLabelMap expected;
  for (int32_t k = 1; k <= R; ++k) expected[k] = label(k);
  EXPECT_EQ(N->mulnet, expected);

  // Written back: one level label per relation, in relation order.
  const std::string text = Save(N, NetworkSaveFormat::UcinetDl, "back");
  std::string levels;
  for (int32_t k = 1; k <= R; ++k) levels += "\"" + label(k) + "\"\n";
  EXPECT_NE(text.find("LEVEL LABELS:\n" + levels + "DATA:\n"), std::string::npos);
  ASSERT_TRUE(ReadPath(savedPath));
  EXPECT_EQ(CurrentNetwork->mulnet, expected);
}

TEST_F(UcinetTest, RelationRangeEdgesAndEmptyNetworks) {
  // Relations 3 to 5 are written as NM=3 and read back as 1 to 3; an edge fills both cells
  // and reads back as two arcs.
  kaz N = Make(2);
  AddEdge(N, 1, 2, 4.0, 3);
  AddArc(N, 2, 2, 7.0, 5);
  const std::string text = Save(N, NetworkSaveFormat::UcinetDl, "r");
  EXPECT_NE(text.find("\nN=2 NM=3\n"), std::string::npos);
  ASSERT_TRUE(ReadPath(savedPath));
  EXPECT_EQ(test::Lines(CurrentNetwork),
            (std::vector<LineView>{ArcView(1, 2, 4, 1), ArcView(2, 1, 4, 1), ArcView(2, 2, 7, 3)}));

  // A network without lines: one relation named Network and a matrix of zeros.
  kaz E = Make(2);
  EXPECT_EQ(Save(E, NetworkSaveFormat::UcinetDl, "e"),
            "DL\nN=2 NM=1\nFORMAT = FULLMATRIX DIAGONAL PRESENT\n"
            "ROW LABELS:\n\"v1\"\n\"v2\"\nCOLUMN LABELS:\n\"v1\"\n\"v2\"\n"
            "LEVEL LABELS:\n\"Network\"\nDATA:\n"
            "          0.000          0.000\n          0.000          0.000\n");
  ASSERT_TRUE(ReadPath(savedPath));
  EXPECT_EQ(CurrentNetwork->dimen, 2);
  EXPECT_EQ(CurrentNetwork->l, nullptr);
}

TEST_F(UcinetTest, TwoModeNetworkKeepsItsFirstMatrix) {
  CreateNetwork(CurrentNetwork, 3, 1);
  kaz N = CurrentNetwork;
  N->vd[1]->id = "row";
  AddEdge(N, 1, 2, 2.0, 1);
  AddEdge(N, 1, 3, 3.0, 2);
  const std::string text = Save(N, NetworkSaveFormat::UcinetDl, "t");
  EXPECT_NE(text.find("\nNR=1 NC=2\n"), std::string::npos);
  EXPECT_NE(text.find("ROW LABELS:\n\"row\"\nCOLUMN LABELS:\n\"v2\"\n\"v3\"\n"), std::string::npos);
  ASSERT_TRUE(ReadPath(savedPath));
  const kaz R = CurrentNetwork;
  EXPECT_EQ(R->dimen2, 1);
  EXPECT_EQ(R->vsebina, "2. " + savedPath + " [2-Mode] (3)");
  EXPECT_EQ(R->vd[1]->id, "row");
  // Without "NM=" only relation 1 is read; the second matrix is passed over.
  EXPECT_EQ(test::Lines(R), (std::vector<LineView>{EdgeView(1, 2, 2, 1)}));
}

TEST_F(UcinetTest, FilesOfOtherProgramsAndMalformedData) {
  // Row labels of a 1-mode network are passed over; the column labels name the vertices.
  ASSERT_TRUE(
      Read("dl\nN=4\nformat = fullmatrix\nrow labels:\nr1\nr2\nr3\nr4\n"
           "column labels:\n\"c1\"\nc2\nc3\nc4\ndata:\n0 1 0 0\n0 0 0 0\n0 0 0 0\n1 0 0 0\n",
           "o.dat"));
  const kaz R = CurrentNetwork;
  EXPECT_EQ(R->vd[1]->id, "c1");
  EXPECT_EQ(R->vd[4]->id, "c4");
  EXPECT_EQ(test::Lines(R), (std::vector<LineView>{ArcView(1, 2), ArcView(4, 1)}));

  const std::vector<std::tuple<std::string, std::vector<std::string>>> bad = {
      {"DL\nN=2\nDATA:\n0 x\n1 0\n", {"Error in matrix definition!"}},
      {"DL\nN=2 NM=2\nDATA:\n0 1\n1 0\n", {"Error in matrix definition!"}},  // a matrix missing
      {"DL\nNR=2 NC=0\n", {"Error: Dimension does not match!"}},
  };
  for (const auto& [text, warnings] : bad) {
    SCOPED_TRACE(text);
    ui.warnings.clear();
    EXPECT_FALSE(Read(text, "bad.dat"));
    EXPECT_EQ(ui.warnings, warnings);
    EXPECT_EQ(CurrentNetwork, R);
    EXPECT_EQ(ListLength(NetworkList), 1);
  }
}

TEST_F(UcinetTest, AHeaderWithoutReadableDimensionIsNotUnderstood) {
  // Line 2 missing, of no known form, without a number of vertices, or giving none: the
  // read fails with the message (from the menu a user would otherwise see nothing happen)
  // and leaves no network behind.
  Make(2);
  const kaz before = CurrentNetwork;
  for (const std::string text :
       {"DL\n", "DL", "DL\nsomething\n", "DL\nN=x\n", "DL\nN=\n", "DL\nNR=3\n",
        "DL\nNR=3 NC=x\n", "DL\nDIM 3 4\n", "DL\nN=0\n", "DL\nN=0 NM=2\nDATA:\n",
        "dl\r\n\r\nN=2\r\n"}) {
    SCOPED_TRACE(text);
    ui.Clear();
    EXPECT_FALSE(Read(text, "bad.dat"));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"I do not understand that format!"});
    EXPECT_EQ(CurrentNetwork, before);
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(NextNetworkNumber, 2);
    // The report block of the read is closed.
    EXPECT_FALSE(Report().commandRunning);
  }
}

}  // namespace
}  // namespace omrex
