#include <string>
#include <vector>

#include "model/session/options.h"
#include "netops/labels_from_files.h"
#include "netops/labels_from_files_commands.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class LabelsFromFilesTest : public test::NetworkCommandTest {
 protected:
  // A network of n vertices labelled "v" + the numbers given (default v1..vn).
  static kaz Labelled(std::vector<int> numbers) {
    kaz N = Build(static_cast<int32_t>(numbers.size()));
    for (size_t v = 1; v <= numbers.size(); ++v) N->vd[v]->id = "v" + std::to_string(numbers[v - 1]);
    return N;
  }
  static std::vector<std::string> LabelsOf(const net1* N) {
    std::vector<std::string> out;
    for (int32_t v = 1; v <= N->dimen; ++v) out.push_back(N->vd[static_cast<size_t>(v)]->id);
    return out;
  }
  static std::string Description(const net1* N, int32_t v) {
    const auto& d = N->vd[static_cast<size_t>(v)]->opis;
    return d ? *d : "<none>";
  }
  bool ReportHas(const std::string& line) const {
    for (const std::string& l : ui.reportLines)
      if (l == line) return true;
    return false;
  }
};

TEST_F(LabelsFromFilesTest, LabelsInFileOrderAreReadInOnePass) {
  const std::string file = WriteTemp("names.net", "*Vertices 3\n1 \"Ann\"\n2 Bob\n3 \"C d\"\n*Arcs\n1 2\n");
  kaz N = Labelled({1, 2, 3});
  ASSERT_TRUE(AddVertexLabelsFromFile(CurrentNetwork, TempPath("names"), "", true));
  EXPECT_NE(CurrentNetwork, N);
  EXPECT_EQ(LabelsOf(CurrentNetwork), (std::vector<std::string>{"Ann", "Bob", "C d"}));
  EXPECT_EQ(LabelsOf(N), (std::vector<std::string>{"v1", "v2", "v3"}));  // a deep copy
  EXPECT_TRUE(ReportHas("         4 lines read."));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Labels of N1 read from " + file + "  (3)");
  EXPECT_EQ(LastLogLine(), "N 2 ADDLABNET 1 \"" + file + "\" 1 (3)");
}

// Descending numbers rewind the file for every vertex after the first; a vertex the vertex
// section lacks keeps its label, and the arcs after the section are never read as vertices.
TEST_F(LabelsFromFilesTest, DescendingAndMissingNumbers) {
  const std::string file = WriteTemp("names.net", "*Vertices 5\n1 a\n3 c\n5 e\n*Arcs\n2 5\n4 1\n");
  Labelled({5, 4, 3, 2, 1});
  ASSERT_TRUE(AddVertexLabelsFromFile(CurrentNetwork, file, "", false));
  EXPECT_EQ(LabelsOf(CurrentNetwork), (std::vector<std::string>{"e", "v4", "c", "v2", "a"}));
  EXPECT_EQ(LastLogLine(), "N 1 ADDLABNET 1 \"" + file + "\" 0 (5)");
  // A section without a head after it: a missing number ends the reading at the file's end.
  const std::string bare = WriteTemp("bare.net", "1 a\n3 c\n");
  Labelled({1, 2, 3});
  ASSERT_TRUE(AddVertexLabelsFromFile(CurrentNetwork, bare, "", false));
  EXPECT_EQ(LabelsOf(CurrentNetwork), (std::vector<std::string>{"a", "v2", "v3"}));
}

TEST_F(LabelsFromFilesTest, LabelsNotOfFormVNumberStopTheCommand) {
  const std::string file = WriteTemp("names.net", "*Vertices 2\n1 a\n2 b\n");
  for (const char* bad : {"V2", "v0", "vx", "", "w1"}) {
    SCOPED_TRACE(bad);
    Fresh();
    kaz N = Labelled({1, 2});
    N->vd[2]->id = bad;
    EXPECT_FALSE(AddVertexLabelsFromFile(CurrentNetwork, file, "", true));
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), "Label of vertex 2 is not of form v?");
    EXPECT_EQ(CurrentNetwork, N);
    EXPECT_EQ(N->vd[1]->id, "v1");
    EXPECT_TRUE(ui.reportLines.empty());
    EXPECT_TRUE(LogLines().empty());
  }
  Fresh();
  kaz N = Labelled({1});
  EXPECT_FALSE(AddVertexLabelsFromFile(CurrentNetwork, TempPath("ab"), "", true));
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("ab") + ".net");
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CurrentNetwork, N);
}

TEST_F(LabelsFromFilesTest, NamesWithoutAShortExtensionGetNet) {
  EXPECT_EQ(CompleteNetFileName("ab"), "ab.net");
  EXPECT_EQ(CompleteNetFileName("a"), "a.net");
  EXPECT_EQ(CompleteNetFileName(""), ".net");
  EXPECT_EQ(CompleteNetFileName("x.graph"), "x.graph.net");
  EXPECT_EQ(CompleteNetFileName("x.n"), "x.n");
  EXPECT_EQ(CompleteNetFileName("dir.d/x.dat"), "dir.d/x.dat");
}

// A file with the byte-order mark keeps its labels as they are; without it the labels are
// decoded from character references, and bytes that are not UTF-8 are Windows-1252.
TEST_F(LabelsFromFilesTest, LabelsFollowTheFilesEncoding) {
  const std::string bom = WriteTemp("bom.net", "\xEF\xBB\xBF*Vertices 2\n1 \"&#269;a\"\n2 \"\xC5\xBE\"\n");
  Labelled({1, 2});
  ASSERT_TRUE(AddVertexLabelsFromFile(CurrentNetwork, bom, "", false));
  EXPECT_EQ(LabelsOf(CurrentNetwork), (std::vector<std::string>{"&#269;a", "\xC5\xBE"}));
  const std::string plain = WriteTemp("plain.net", "*Vertices 2\n1 \"&#269;a\"\n2 \"caf\xE9\"\n");
  Labelled({1, 2});
  ASSERT_TRUE(AddVertexLabelsFromFile(CurrentNetwork, plain, "", false));
  EXPECT_EQ(LabelsOf(CurrentNetwork), (std::vector<std::string>{"\xC4\x8D" "a", "caf\xC3\xA9"}));
}

TEST_F(LabelsFromFilesTest, DescriptionsCoordinatesAndInheritedDescriptions) {
  const std::string file = WriteTemp(
      "desc.net",
      "% made by hand\n*Vertices 6\n1 \"a\" 0.1 0.2 0.3 0.7 0.8 box ic Red\n"
      "2 \"b\" 0.4 0.5 ellipse\n3 \"c\"\n4 \"d\" 0.1 0.1 0.5 \n5\n6 \"\" 0.2 0.3 0.4 diamond\n*Edges\n1 2\n");
  kaz N = Labelled({1, 2, 3, 4, 6, 5});
  ASSERT_TRUE(AddVertexDescriptionsFromFile(CurrentNetwork, file, "", false));
  const datav* a = N->vd[1];
  EXPECT_EQ(a->id, "a");
  EXPECT_EQ(a->x, 0.1);
  EXPECT_EQ(a->z, 0.3);
  EXPECT_EQ(a->koord, (std::vector<double>{0.7, 0.8}));
  EXPECT_EQ(Description(N, 1), " box ic Red");
  // x and y, then a word: z = 0.5 and the word begins the description.
  EXPECT_EQ(N->vd[2]->z, 0.5);
  EXPECT_EQ(N->vd[2]->y, 0.5);
  EXPECT_EQ(Description(N, 2), " ellipse");
  // No coordinates and no description: x = y = 0, z = 0.5, the last description read.
  EXPECT_EQ(N->vd[3]->x, 0);
  EXPECT_EQ(N->vd[3]->z, 0.5);
  EXPECT_EQ(Description(N, 3), " ellipse");
  EXPECT_EQ(Description(N, 4), " ellipse");  // a blank only
  // Vertex 5 is labelled v6: an explicit empty label. Vertex 6 (v5) comes after a rewind;
  // its line has no label field, and the last description read on the way to it is b's.
  EXPECT_EQ(N->vd[5]->id, "");
  EXPECT_EQ(Description(N, 5), " diamond");
  EXPECT_EQ(N->vd[6]->id, "v5");
  EXPECT_EQ(Description(N, 6), " ellipse");
  // Equal descriptions share one text.
  EXPECT_EQ(N->vd[2]->opis, N->vd[3]->opis);
  EXPECT_EQ(N->vsebina, "1. Labels and Descriptions of N1 read from " + file + "  (6)");
  EXPECT_EQ(LastLogLine(), "N 1 ADDLABDESCNET 1 \"" + file + "\" 0 (6)");
}

TEST_F(LabelsFromFilesTest, TwoModeNetworksTakeTheSecondModeFromTheSecondFile) {
  const std::string rows = WriteTemp("rows.net", "*Vertices 2\n1 r1\n2 r2\n");
  const std::string columns = WriteTemp("cols.net", "*Vertices 3\n1 c1\n2 c2\n3 c3\n");
  kaz N = Labelled({2, 1, 3, 1});
  N->dimen2 = 2;
  ASSERT_TRUE(AddVertexLabelsFromFile(CurrentNetwork, rows, columns, false));
  EXPECT_EQ(LabelsOf(N), (std::vector<std::string>{"r2", "r1", "c3", "c1"}));
  EXPECT_EQ(LastLogLine(), "N 1 ADDLABNET2 1 \"" + rows + "\" \"" + columns + "\" 0 (4)");
  EXPECT_EQ(N->vsebina, "1. Labels of N1 read from " + rows + " " + columns + " (4)");
  // The second file missing: the first mode keeps what it read; no label and no log line.
  Fresh();
  N = Labelled({1, 2, 1});
  N->dimen2 = 2;
  EXPECT_FALSE(AddVertexLabelsFromFile(CurrentNetwork, rows, TempPath("none.net"), false));
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("none.net"));
  EXPECT_EQ(LabelsOf(N), (std::vector<std::string>{"r1", "r2", "v1"}));
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FALSE(Report().commandRunning);
}

TEST_F(LabelsFromFilesTest, LoggedLinesReplayToTheSameLabels) {
  const std::string rows = WriteTemp("rows.net", "*Vertices 2\n1 r1 0.5 0.5 0.5 box\n2 r2\n");
  const std::string columns = WriteTemp("cols.net", "*Vertices 1\n1 c1\n");
  const std::string lines[] = {
      "N 2 ADDLABNET 1 \"" + rows + "\" 1 (3)",
      "N 1 ADDLABDESCNET 1 \"" + rows + "\" 0 (3)",
      "N 2 ADDLABNET2 1 \"" + rows + "\" \"" + columns + "\" 1 (3)",
      "N 1 ADDLABDESCNET2 1 \"" + rows + "\" \"" + columns + "\" 0 (3)",
      // A copy flag other than 1 changes the network in place and is logged as given.
      "N 1 ADDLABNET 1 \"" + rows + "\" 3 (3)",
      "N 1 ADDLABDESCNET 1 \"" + rows + "\" -1 (3)",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    Fresh();
    kaz N = Labelled({1, 2, 1});
    N->dimen2 = 2;
    ASSERT_TRUE(Replay(LabelsFromFileCommands(), line));
    EXPECT_EQ(LastLogLine(), line);
    EXPECT_EQ(CurrentNetwork->vd[1]->id, "r1");
    EXPECT_EQ(ListLength(NetworkList), CurrentNetwork->oznaka_tabele);
  }
  // "?" asks with the dialog; Cancel fails the line.
  Fresh();
  Labelled({1});
  ui.Answer(rows);
  ASSERT_TRUE(Replay(LabelsFromFileCommands(), "N 1 ADDLABNET 1 \"?\" 0 (1)"));
  EXPECT_EQ(LastLogLine(), "N 1 ADDLABNET 1 \"" + rows + "\" 0 (1)");
  EXPECT_FALSE(Replay(LabelsFromFileCommands(), "N 1 ADDLABNET 1 \"?\" 0 (1)"));
}

}  // namespace
}  // namespace omrex
