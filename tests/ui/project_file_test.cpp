/*
 * Writes a session of networks, partitions, vectors, permutations, clusters and hierarchies to one
 * project file and reads it back, checking the file's text, the object lists, the log and the
 * recent files. The fixture builds a session in the global lists, and its reset empties them
 * between writing and reading, so what is found afterwards must come from the file. Labels in
 * memory look like "1. Classes (4)"; the file keeps only the name, and the reader adds number and
 * size again. Other tests cover broken, missing and empty files, the dialogs and the parsing of
 * section headers.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/commands/hierarchy.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"
#include "shell_fixture.h"
#include "ui/project_file.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace omrex::test {
namespace {

// Supplies a session with known contents, a restart within the same process, and a look at the
// last log entry.
class ProjectFileTest : public ShellTest {
 protected:
  // One object of every kind, with a second network and a label holding letters outside
  // ASCII.
  void MakeSession() {
    // The new network becomes CurrentNetwork, which the next lines rely on. The second call moves
    // it on, so network 2 is the current one when the session is complete.
    CreateNetwork(CurrentNetwork, 4, 0);
    CurrentNetwork->vsebina = "1. Kanten Åsa (4)";
    CurrentNetwork->vd[1]->id = "Žiga";
    AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2, .value = 2.5});
    AddLine(CurrentNetwork, LineSpec{.from = 3, .to = 4, .edge = true});
    CreateNetwork(CurrentNetwork, 2, 0);
    CurrentNetwork->vsebina = "2. Pair (2)";
    AddLine(CurrentNetwork, LineSpec{.from = 2, .to = 1});

    kazclu C = NewPartition(PartitionList, CurrentPartition, 4, true);
    // Element 0 is a filler because vertices count from 1, so four vertices need five entries.
    // Vectors and permutations are laid out the same way.
    C->p = {0, 1, 2, 2, 1};
    C->vsebina = "1. Classes (4)";
    kazvec V = NewVector(VectorList, CurrentVector, 4);
    // The value 1e-7 would be lost if numbers were written with a few fixed decimals.
    V->p = {0, 0.5, -1, 3, 1e-7};
    V->vsebina = "1. Weights (4)";
    // A permutation has the same type as a partition; the list it is put in tells them apart.
    kazclu P = NewPartition(PermutationList, CurrentPermutation, 4, false);
    P->p = {0, 4, 3, 2, 1};
    P->vsebina = "1. Reverse (4)";
    kazsku S = NewCluster(ClusterList, CurrentCluster);
    AppendMember(S->k, 2);
    AppendMember(S->k, 4);
    S->dimen = 2;
    S->vsebina = "1. Some (2)";
    hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
    kaza a = AddHierNode(H->k, {"A", "", 2, 0, 0, 0});
    AppendMember(a->cluster, 1);
    AppendMember(a->cluster, 3);
    // The counts are derived from the clusters of the nodes, so the members have to be attached
    // first.
    AddSubtreeVertexCounts(H->k);
    H->dimen = 3;
    H->vsebina = "1. Tree (3)";
  }

  // Clears both the model's globals and the shell's state, so nothing from the earlier session can
  // satisfy a later check.
  void StartAgain() {
    ResetGlobals();
    ResetShellState();
  }

  // Returns the last line that is not empty, or an empty string if there is none, so trailing
  // empty lines do not matter.
  std::string LastLog() {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    return last;
  }
};

// Every kind comes back the same in each encoding: write, start again, read, write again.
TEST_F(ProjectFileTest, AllSixKindsRoundTripInEachEncoding) {
  for (const int encoding : {0, 1, 2}) {
    SCOPED_TRACE(encoding);
    StartAgain();
    // Set after the reset, so the encoding of this pass holds whatever the reset does to the
    // options. The same is done before the second write.
    Options().WriteEncoding = encoding;
    MakeSession();
    const std::string first = TempPath("first" + IntStr(encoding) + ".omx");
    ASSERT_TRUE(WriteProjectFile(first));
    EXPECT_EQ(LastLog(), "N 9999 WROMX \"" + first + "\"");
    const std::string bytes = ReadFile(first);
    // Searching backwards from position 0 can match only at the start, so this tests for the UTF-8
    // byte order mark. Encoding 0 has the mark; 1 and 2 do not.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, encoding == 0);
    // In the code page, letters outside ASCII are character references.
    EXPECT_EQ(bytes.find("&#") != std::string::npos, encoding == 2);

    StartAgain();
    Options().WriteEncoding = encoding;
    ASSERT_TRUE(ReadProjectFile(first));
    EXPECT_EQ(LastLog(), "N 9999 RDOMX \"" + first + "\"");
    EXPECT_EQ(RecentFiles().Entry(1), first);
    EXPECT_EQ(ListLength(NetworkList), 2);
    ASSERT_NE(NetworkList, nullptr);
    EXPECT_EQ(NetworkList->vsebina, "1. Kanten Åsa (4)");
    EXPECT_EQ(NetworkList->vd[1]->id, "Žiga");
    EXPECT_EQ(CountLines(NetworkList), 2);
    ASSERT_NE(CurrentVector, nullptr);
    // An exact comparison: the text in the file must carry enough digits to give back the same
    // double.
    EXPECT_EQ(CurrentVector->p[4], 1e-7);
    ASSERT_NE(CurrentPermutation, nullptr);
    EXPECT_EQ(CurrentPermutation->p, (std::vector<int32_t>{0, 4, 3, 2, 1}));
    // Two networks were read, so the next one gets number 3.
    EXPECT_EQ(NextNetworkNumber, 3);

    const std::string second = TempPath("second" + IntStr(encoding) + ".omx");
    ASSERT_TRUE(WriteProjectFile(second));
    // Equal bytes also cover what is not compared one by one above, such as the cluster and the
    // hierarchy.
    EXPECT_EQ(ReadFile(second), bytes);
  }
}

TEST_F(ProjectFileTest, SectionsFollowTheKindOrderWithAnEmptyLineAfterEach) {
  MakeSession();
  const std::string name = TempPath("order.omx");
  ASSERT_TRUE(WriteProjectFile(name));
  std::istringstream in(ReadFile(name));
  std::vector<std::string> headers;
  std::string line, previous = "";
  int emptyBeforeHeader = 0;
  while (std::getline(in, line)) {
    // Starred lines inside a body, such as "*Vertices", are not section headers and are left out.
    if (!line.empty() && line[0] == '*' && line.rfind("*Vertices", 0) != 0 &&
        line.rfind("*Arcs", 0) != 0 && line.rfind("*Edges", 0) != 0) {
      headers.push_back(line);
      // The variable previous starts empty, so the first header counts as well and seven headers
      // give seven.
      if (previous.empty()) ++emptyBeforeHeader;
    }
    previous = line;
  }
  // The letter Å has code point 197, hence the reference in the first title.
  EXPECT_EQ(headers, (std::vector<std::string>{"*Network Kanten &#197;sa", "*Network Pair",
                                               "*Partition Classes", "*Vector Weights",
                                               "*Permutation Reverse", "*Cluster Some",
                                               "*Hierarchy Tree"}));
  EXPECT_EQ(emptyBeforeHeader, 7);
  // The last line read is the empty one that closes the hierarchy.
  EXPECT_TRUE(previous.empty());
  // The current objects are those of before.
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Pair (2)");
}

// The framing in full for a small project written in the code page: sections in kind order
// (permutations after vectors), the titles escaped, an empty line after every body.
TEST_F(ProjectFileTest, SmallProjectHasTheExpectedFraming) {
  Options().WriteEncoding = 2;
  // The permutation is made before the partition, so the expected text shows that the order of
  // kinds decides and not the order of creation.
  kazclu P = NewPartition(PermutationList, CurrentPermutation, 2, false);
  P->p = {0, 2, 1};
  P->vsebina = "1. Swap (2)";
  kazclu C = NewPartition(PartitionList, CurrentPartition, 2, true);
  C->p = {0, 1, 1};
  C->vsebina = "1. Één (2)";
  kazsku S = NewCluster(ClusterList, CurrentCluster);
  AppendMember(S->k, 2);
  S->dimen = 1;
  S->vsebina = "1. One (1)";
  const std::string name = TempPath("small.omx");
  ASSERT_TRUE(WriteProjectFile(name));
  // The titles have lost "1. " and the size in brackets; É and é become 201 and 233. A cluster
  // member is right-aligned in ten columns.
  EXPECT_EQ(ReadFile(name),
            "*Partition &#201;&#233;n\n*Vertices 2\n1\n1\n\n"
            "*Permutation Swap\n*Vertices 2\n2\n1\n\n"
            "*Cluster One\n         2\n\n");
}

TEST_F(ProjectFileTest, ReaderSkipsCommentsEchoesTextAndTakesAnyLetterCase) {
  const std::string name = WriteTemp(
      "mixed.omx",
      "Project of Ann\n"
      "% a comment\n"
      "*partition Lower &#228;\n"
      "*Vertices 3\n1\n2\n1\n"
      "\n"
      "% between sections\n"
      "*CLUSTER Upper\n"
      "         2\n"
      "         3\n");
  ASSERT_TRUE(ReadProjectFile(name));
  ASSERT_NE(CurrentPartition, nullptr);
  // The label is built anew from the list number, the decoded title and the three vertices,
  // although the header has a small first letter.
  EXPECT_EQ(CurrentPartition->vsebina, "1. Lower ä (3)");
  ASSERT_NE(CurrentCluster, nullptr);
  // The file ends right after the second member, so a section need not be closed by an empty line.
  EXPECT_EQ(CurrentCluster->dimen, 2);
  std::vector<std::string> echoed;
  for (const std::string& l : ui.reportLines)
    if (l.rfind("  ", 0) == 0) echoed.push_back(l);
  // The placeholder, the free line without its first character, the empty line after the
  // partition; no comment line.
  EXPECT_EQ(echoed, (std::vector<std::string>{"  ", "  roject of Ann", "  "}));
}

TEST_F(ProjectFileTest, AFailingSectionKeepsTheObjectsBeforeIt) {
  // The second value of the partition is no number. The vector before it stays, the partition is
  // not kept, and the cluster after it is never reached.
  const std::string name = WriteTemp(
      "broken.omx",
      "*Vector First\n*Vertices 2\n1.5\n2\n\n"
      "*Partition Bad\n*Vertices 2\n1\nnot a number\n\n"
      "*Cluster Never\n         1\n");
  EXPECT_FALSE(ReadProjectFile(name));
  EXPECT_EQ(ListLength(VectorList), 1);
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_EQ(ClusterList, nullptr);
  // A read that fails inside the file is still logged and listed among the recent files, unlike a
  // file that cannot be opened.
  EXPECT_EQ(LastLog(), "N 9999 RDOMX \"" + name + "\"");
  EXPECT_EQ(RecentFiles().Entry(1), name);
}

TEST_F(ProjectFileTest, FilesThatCannotBeOpenedOrWrittenAreReportedAndNotLogged) {
  const std::string missing = TempPath("missing.omx");
  EXPECT_FALSE(ReadProjectFile(missing));
  ASSERT_FALSE(ui.warnings.empty());
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + missing);
  MakeSession();
  // The folder does not exist, so opening for writing fails with ENOENT, the reason the warning
  // must give.
  const std::string unwritable = TempPath("no/such/dir/p.omx");
  EXPECT_FALSE(WriteProjectFile(unwritable));
  EXPECT_EQ(ui.warnings.back(), NotWrittenWarning(unwritable, ENOENT));
  // Both log keywords, RDOMX and WROMX, contain "OMX", so one search rules out either of them in
  // the last line.
  EXPECT_EQ(LastLog().find("OMX"), std::string::npos);
}

TEST_F(ProjectFileTest, EmptyProjectIsAnEmptyFile) {
  const std::string name = TempPath("empty.omx");
  // Encoding 2 writes no byte order mark, so the file of an empty project can be compared with no
  // bytes at all.
  Options().WriteEncoding = 2;
  ASSERT_TRUE(WriteProjectFile(name));
  EXPECT_EQ(ReadFile(name), "");
  EXPECT_TRUE(ReadProjectFile(name));
  EXPECT_EQ(NetworkList, nullptr);
}

TEST_F(ProjectFileTest, DialogsAppendTheExtensionAndMoveNetDir) {
  MakeSession();
  // The answer has no extension; the file must appear as "chosen.omx".
  ui.Answer(TempPath("chosen"));
  ASSERT_TRUE(Save9Click());
  EXPECT_FALSE(ReadFile(TempPath("chosen.omx")).empty());
  EXPECT_EQ(NetDir, dir_.string());
  StartAgain();
  // Moved elsewhere first, so the check below can pass only if reading sets the folder itself.
  NetDir = "/";
  ui.Answer(TempPath("chosen"));
  ASSERT_TRUE(Read7Click());
  EXPECT_EQ(NetDir, dir_.string());
  EXPECT_EQ(ListLength(NetworkList), 2);
  ui.Answer("");
  EXPECT_FALSE(Read7Click());
}

// In "*Net ab c" the blank after "*Net" is the fifth character and is passed over; the next one is
// the eighth, which leaves "c". With no blank from there on the name is empty. The second argument
// decides whether character references stay as written (true) or are decoded (false).
TEST(ProjectSectionNameTest, TakesTheTextAfterTheFirstBlankFromTheEighthCharacter) {
  EXPECT_EQ(ProjectSectionName("*Network My net", true), "My net");
  EXPECT_EQ(ProjectSectionName("*Vector v &#228;", false), "v ä");
  EXPECT_EQ(ProjectSectionName("*Vector v &#228;", true), "v &#228;");
  EXPECT_EQ(ProjectSectionName("*Network", true), "");
  EXPECT_EQ(ProjectSectionName("*Net ab c", true), "c");
}

}  // namespace
}  // namespace omrex::test
