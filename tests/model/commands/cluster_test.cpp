/*
 * Checks how clusters are read, written, built by commands, listed and edited, by comparing
 * members, labels, log lines and dialog traffic. The commands work on global state: a new cluster
 * joins ClusterList, becomes CurrentCluster and takes the next number, so the numbers in expected
 * labels and log lines follow from the order of calls in a test. The member list, dimen and the
 * label vsebina are separate fields and are therefore checked separately. An answer must be queued
 * with ui.Answer before the call that asks; a dialog without one counts as cancelled.
 */
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/commands/object_reads.h"
#include "model/files/cluster_files.h"
#include "model/commands/cluster_ops.h"
#include "model/commands/hierarchy.h"
#include "model/session/shell.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/random.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class ClusterTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetClusterWindow();
    Options().WriteEncoding = 1;  // UTF-8 without mark: files compare as plain text
    // The hook captures this, so it may stay installed only while the fixture object lives;
    // TearDown removes it.
    Shell().updateRecentFiles = [this](const std::string& p) { recent.push_back(p); };
  }
  void TearDown() override {
    Shell().updateRecentFiles = nullptr;
    ResetClusterWindow();
    OmrexTest::TearDown();
  }

  // The session log without the "% title" lines of the report blocks.
  std::vector<std::string> LogCommands() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("%", 0) != 0) out.push_back(line);
    return out;
  }
  std::string LastLog() const {
    auto lines = LogCommands();
    return lines.empty() ? std::string() : lines.back();
  }

  // A null cluster gives the same empty vector as a cluster without members, so a comparison with
  // {} alone does not tell the two apart.
  static std::vector<int32_t> Members(const skupina* s) {
    std::vector<int32_t> out;
    if (s) ForEachMember(s->k, [&](int32_t v) { out.push_back(v); });
    return out;
  }

  // Builds a cluster directly, without a command. AppendMember only gets the member list, so dimen
  // and the label are set here by hand; with members {4, 9, 6} as the first cluster the label
  // becomes "1. S (3)".
  static kazsku MakeCluster(const std::vector<int32_t>& members, const std::string& title = "S") {
    kazsku s = NewCluster(ClusterList, CurrentCluster);
    for (int32_t v : members) AppendMember(s->k, v);
    s->dimen = static_cast<int32_t>(members.size());
    s->vsebina = IntStr(s->oznaka_tabele) + ". " + title + " (" + IntStr(s->dimen) + ")";
    return s;
  }

  std::vector<std::string> recent;
};

// ---------------------------------------------------------------- files

TEST_F(ClusterTest, ReadsEveryTokenOfALineAsAMemberUntilTheBlockEnds) {
  const struct {
    const char* text;
    std::vector<int32_t> members;
  } cases[] = {
      {"3\n1\n3\n", {3, 1, 3}},                 // repeated members are kept
      {"2,5 7\r\n4-6\r\n", {2, 5, 7, 4, 6}},     // "," blank and "-" separate
      {"", {}},                                  // empty file: empty cluster
      {"1\n\n2\n", {1}},                         // an empty line ends the cluster
      {"%note\n8\n*Vertices 3\n9\n", {8}},       // comment skipped, section line ends it
      {"   0\n", {0}},                           // any integer is kept as it stands
  };
  int k = 0;
  for (const auto& c : cases) {
    // k++ runs before the label check, so k there is already the number of the cluster just read:
    // c0.cls gives cluster 1, c5.cls cluster 6.
    const std::string name = TempPath("c" + std::to_string(k++) + ".cls");
    // WriteTemp takes the bare file name while the reader and the label use the full path, so the
    // part after the last slash is cut out.
    WriteTemp(name.substr(name.rfind('/') + 1), c.text);
    ASSERT_TRUE(ReadClusterFile(name).ok) << c.text;
    EXPECT_EQ(Members(CurrentCluster), c.members) << c.text;
    EXPECT_EQ(CurrentCluster->dimen, static_cast<int32_t>(c.members.size()));
    EXPECT_EQ(CurrentCluster->vsebina, IntStr(k) + ". " + name + " (" +
                                           IntStr(static_cast<int32_t>(c.members.size())) + ")");
  }
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "  note"), ui.reportLines.end());
  EXPECT_EQ(recent.size(), 6u);
}

TEST_F(ClusterTest, ReadAppendsTheExtensionAndLogs) {
  const std::string given = DataPath("members");
  ASSERT_TRUE(ReadClusterFile(given).ok);
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{3, 1, 3}));
  // The label keeps the name as it was given, while the log and the recent files carry the
  // completed name, here with .cls.
  EXPECT_EQ(CurrentCluster->vsebina, "1. " + given + " (3)");
  EXPECT_EQ(LastLog(), "S 1 RDS \"" + given + ".cls\" (3)");
  EXPECT_EQ(recent, std::vector<std::string>{given + ".cls"});
  MacroRecording = true;
  ASSERT_TRUE(ReadClusterFile(given).ok);
  EXPECT_EQ(LastLog(), "S 2 RDS \"?\" (3)");
}

TEST_F(ClusterTest, FailedReadLeavesNoClusterAndRestoresCurrent) {
  kazsku before = MakeCluster({1});
  // The first line and the 2 are valid, so the read fails in the middle and not at the start;
  // nothing of it may remain.
  WriteTemp("bad.cls", "1\n2 x\n");
  EXPECT_FALSE(ReadClusterFile(TempPath("bad.cls")).ok);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error reading file!"});
  EXPECT_FALSE(ReadClusterFile(TempPath("none.cls")).ok);
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("none.cls"));
  EXPECT_EQ(ListLength(ClusterList), 1);
  EXPECT_EQ(CurrentCluster, before);
  // The cluster made above took number 1, and neither failed read used up number 2.
  EXPECT_EQ(NextClusterNumber, 2);
  EXPECT_TRUE(recent.empty());
}

TEST_F(ClusterTest, WritesRightAlignedMembersAndReadsThemBack) {
  kazsku s = MakeCluster({12, 3, 12, 1000000});
  const std::string name = TempPath("out");
  ASSERT_TRUE(WriteClusterFile(s, name));
  // Each member is right-aligned in ten columns: 12 gets eight blanks in front, 1000000 gets
  // three. The repeated 12 is written twice.
  EXPECT_EQ(ReadFile(name + ".cls"), "        12\n         3\n        12\n   1000000\n");
  EXPECT_EQ(LastLog(), "S 1 WS \"" + name + ".cls\" (4)");
  ASSERT_TRUE(ReadClusterFile(name + ".cls").ok);
  EXPECT_EQ(Members(CurrentCluster), Members(s));

  ui.Clear();
  EXPECT_FALSE(WriteClusterFile(s, TempPath("no/such/dir/x.cls")));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{
                             test::NotWrittenWarning(TempPath("no/such/dir/x.cls"), ENOENT)});
}

TEST_F(ClusterTest, ProjectSectionsRoundTripAndLeaveTheNextHeader) {
  Options().WriteEncoding = 2;  // code page: the title is escaped
  kazsku s = MakeCluster({5, 6}, "Gr\xC3\xBCn's");
  const std::string project = TempPath("p.omx");
  {
    TextFileWriter out;
    ASSERT_TRUE(out.open(project, WriteEncoding::CodePage));
    ASSERT_TRUE(WriteClusterFile(s, out));
    // The empty line ends the section's body and is consumed by the reader, which is why the
    // getLine at the end of the test already returns the following header.
    out.writeLine("");
    out.writeLine("*Hierarchy next");
    ASSERT_TRUE(out.close());
  }
  EXPECT_EQ(ReadFile(project),
            "*Cluster Gr&#252;n&#39;s\n         5\n         6\n\n*Hierarchy next\n");
  TextFileReader in;
  ASSERT_TRUE(in.open(project));
  std::string header;
  // ReadClusterSection starts at the body, so the caller takes the header line first and passes
  // the title itself, already unescaped.
  ASSERT_TRUE(in.getLine(header));
  const size_t logSize = LogCommands().size();
  const SectionRead read = ReadClusterSection(in, "Gr\xC3\xBCn's");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(CurrentCluster->vsebina, "2. Gr\xC3\xBCn's (2)");
  EXPECT_EQ(read.endLine, "");  // the empty line after the body ended it
  EXPECT_EQ(LogCommands().size(), logSize);  // sections log nothing
  ASSERT_TRUE(in.getLine(header));
  EXPECT_EQ(header, "*Hierarchy next");
}

TEST_F(ClusterTest, OpenDialogAddsTheLabelToTheSelector) {
  WriteTemp("d.cls", "1\n2\n");
  ui.Answer(TempPath("d.cls"));
  SelectorModel& box = MainSelectors().Cluster;
  ASSERT_TRUE(OpenClusterDialog(box));
  EXPECT_EQ(box.items, std::vector<std::string>{CurrentCluster->vsebina});
  EXPECT_EQ(box.text, CurrentCluster->vsebina);
  EXPECT_EQ(NetDir, dir_.string());
  EXPECT_FALSE(OpenClusterDialog(box));  // cancelled
}

// ---------------------------------------------------------------- commands

TEST_F(ClusterTest, CommandsLabelAndLogTheirClusters) {
  EmptyCluster();
  EXPECT_EQ(CurrentCluster->vsebina, "1. Empty Cluster (0)");
  EXPECT_EQ(LastLog(), "S 1 EMPTYCLS (0)");

  ASSERT_TRUE(CompleteCluster(3));
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(CurrentCluster->vsebina, "2. Complete Cluster (3)");
  EXPECT_EQ(LastLog(), "S 2 COMCLS (3)");

  kazclu C = NewPartition(PartitionList, CurrentPartition, 4, true);
  // Entry 0 of p is unused: vertices 1 to 4 are in classes 1, 2, 2 and 0, so [2] selects vertices
  // 2 and 3.
  C->p = {0, 1, 2, 2, 0};
  ASSERT_TRUE(ClusterFromPartition(CurrentCluster, C, "[2]"));
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(CurrentCluster->vsebina, "3. From Partition C1 [2] (2)");
  EXPECT_EQ(LastLog(), "S 3 MCLS 1 [2] (2)");

  ui.Answer("0 2");  // blanks become commas
  ASSERT_TRUE(AskClusterFromPartition(CurrentCluster, "1-*"));
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(LastLog(), "S 4 MCLS 1 [0,2] (3)");
  EXPECT_FALSE(AskClusterFromPartition(CurrentCluster, "1-*"));  // cancelled
  EXPECT_EQ(ListLength(ClusterList), 4);
}

TEST_F(ClusterTest, ClusterFromVectorComparesStrictlyAndLogsAReadableThreshold) {
  kazvec V = NewVector(VectorList, CurrentVector, 3);
  // Vertex 2 has exactly 0.5, so it is in neither the lower nor the higher cluster: the lower one
  // holds vertex 1 (0.2), the higher one vertex 3 (0.9).
  V->p = {0, 0.2, 0.5, 0.9};
  ASSERT_TRUE(ClusterFromVector(VectorSide::Lower, 0.5));
  EXPECT_EQ(Members(CurrentCluster), std::vector<int32_t>{1});
  EXPECT_EQ(CurrentCluster->vsebina, "1. From Vector V1 [<0.5000] (1)");
  EXPECT_EQ(LastLog(), "S 1 VECCLSLOWER 1 0.5000 (1)");
  ASSERT_TRUE(ClusterFromVector(VectorSide::Higher, 0.5));
  EXPECT_EQ(Members(CurrentCluster), std::vector<int32_t>{3});
  EXPECT_EQ(LastLog(), "S 2 VECCLSHIGHER 1 0.5000 (1)");
  // A threshold that four decimals would change is logged so that it reads back exactly.
  ASSERT_TRUE(ClusterFromVector(VectorSide::Higher, 0.20000001));
  // The label still rounds to four decimals; only the log line keeps the digits. Vertices 2 and 3
  // lie above the threshold, while the 0.2 of vertex 1 lies just below.
  EXPECT_EQ(CurrentCluster->vsebina, "3. From Vector V1 [>0.2000] (2)");
  EXPECT_EQ(LastLog(), "S 3 VECCLSHIGHER 1 0.20000001 (2)");
}

TEST_F(ClusterTest, RandomClusterDrawsDistinctAscendingVerticesAndChecksItsArguments) {
  SetTestSeeds({12345});
  ASSERT_TRUE(RandomCluster({50, 10}));
  ClearTestSeeds();
  const auto m = Members(CurrentCluster);
  ASSERT_EQ(m.size(), 10u);
  EXPECT_TRUE(std::is_sorted(m.begin(), m.end()));
  // In a sorted list equal values stand side by side, so finding no adjacent pair proves that all
  // ten vertices differ. For the same reason the first and last elements are enough for the range
  // check.
  EXPECT_EQ(std::adjacent_find(m.begin(), m.end()), m.end());
  EXPECT_GE(m.front(), 1);
  EXPECT_LE(m.back(), 50);
  EXPECT_EQ(CurrentCluster->vsebina, "1. Random Cluster [50] (10)");
  EXPECT_EQ(LastLog(), "S 1 RANDOMCLS 50 (10)");
  // Refused are a draw of none, a draw of 6 out of 5 vertices, and a draw from no vertices at all.
  for (auto [n, k] : {std::pair{5, 0}, {5, 6}, {0, 1}}) EXPECT_FALSE(RandomCluster({n, k}));
  EXPECT_EQ(ListLength(ClusterList), 1);
  EXPECT_FALSE(CompleteCluster(-1));
}

// The hierarchy Root { A(type t, own 1) { B(own 2), C(Close, own 3) { D(own 4) }, E(Cut, own 5),
// F(own 6) } }.
struct SmallTree {
  kaza a, b, c, d, e, f;
};
// Only the type of A varies: 0 makes it a plain start node, 2 a Cut one. The returned struct holds
// plain pointers into the hierarchy's nodes.
SmallTree BuildSmallTree(uint8_t typeOfA) {
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  SmallTree t{};
  t.a = AddHierNode(H->k, {"A", "", 2, 1, typeOfA, 0});
  t.b = AddHierNode(t.a, {"B", "", 3, 2, 0, 0});
  t.c = AddHierNode(t.a, {"C", "", 4, 2, 1, 0});
  t.d = AddHierNode(t.c, {"D", "", 5, 3, 0, 0});
  t.e = AddHierNode(t.a, {"E", "", 6, 2, 2, 0});
  t.f = AddHierNode(t.a, {"F", "", 7, 2, 0, 0});
  int32_t v = 1;
  // Vertices 1 to 6 go to A to F in turn, so an expected list reads as letters: {1, 2, 6} is A, B
  // and F.
  for (kaza x : {t.a, t.b, t.c, t.d, t.e, t.f}) AppendMember(x->cluster, v++);
  H->dimen = 6;
  H->vsebina = "1. Tree (6)";
  return t;
}

TEST_F(ClusterTest, ClusterFromHierarchyLeavesOutCloseAndCutSubtrees) {
  BuildSmallTree(0);
  ASSERT_TRUE(ClusterFromHierarchy("A"));
  // C and E follow each other and are both left out, with C's child D.
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{1, 2, 6}));
  EXPECT_EQ(CurrentCluster->vsebina, "1. From hierarchy 1 [A] (3)");
  EXPECT_EQ(LastLog(), "S 1 HIECLS 1 [A] (3)");
  // A start node of type Close or Cut gives its descendants but not its own vertices.
  ASSERT_TRUE(ClusterFromHierarchy("C"));
  EXPECT_EQ(Members(CurrentCluster), std::vector<int32_t>{4});
  EXPECT_FALSE(ClusterFromHierarchy("Z"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cluster Z not found!"});
  EXPECT_EQ(ListLength(ClusterList), 2);
}

TEST_F(ClusterTest, ClusterFromHierarchyOfACutStartNode) {
  BuildSmallTree(2);
  ASSERT_TRUE(ClusterFromHierarchy("A"));
  // A is Cut, so its own vertex 1 is missing, and C and E drop out as before; B and F remain.
  EXPECT_EQ(Members(CurrentCluster), (std::vector<int32_t>{2, 6}));
}

// ---------------------------------------------------------------- window

TEST_F(ClusterTest, ListingShowsLabelsOnlyForVerticesOfTheNetwork) {
  // Vertices 1 to 3 exist, so 2 is shown with its label v2, while 0 and 7 lie outside and appear
  // as bare numbers.
  CreateNetwork(CurrentNetwork, 3, 0);
  kazsku s = MakeCluster({2, 0, 7});
  ViewCluster(s);
  const ClusterWindowModel& w = ClusterWindow();
  EXPECT_EQ(w.caption, "Viewing Cluster   ---    1. S (3)");
  EXPECT_EQ(w.memo, (std::vector<std::string>{"         1.          2 - v2",
                                              "         2.          0",
                                              "         3.          7"}));
  EXPECT_TRUE(w.visible);
  EXPECT_FALSE(w.listBoxVisible);
}

TEST_F(ClusterTest, LongListingsAskBeforeGoingOn) {
  std::vector<int32_t> many(1500);
  for (int i = 0; i < 1500; ++i) many[i] = i + 1;
  kazsku s = MakeCluster(many);
  ui.Answer("no");
  ViewCluster(s);
  EXPECT_EQ(ClusterWindow().memo.size(), 1000u);
  EXPECT_EQ(ui.questions, std::vector<std::string>{"Still want to continue?"});
  // With AutoReport on, the listing also goes to the report, where its last line is checked; a
  // single yes is enough for 1500 lines.
  Options().AutoReport = true;
  ReportFileName = TempPath("rep1.rep");
  ui.Answer("yes");
  ViewCluster(s);
  EXPECT_EQ(ClusterWindow().memo.size(), 1500u);
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                      "      1500.       1500"),
            ui.reportLines.end());
}

TEST_F(ClusterTest, EditorDeletesAndAddsMembersAndKeepsTheLabel) {
  kazsku s = MakeCluster({4, 9, 6});
  // The other cluster's entry comes first, so the update must find its own label in the selector
  // instead of taking the first entry.
  MainSelectors().Cluster.items = {"0. Other (1)", s->vsebina};
  FillClusterEditor();
  ClusterWindowModel& w = ClusterWindow();
  EXPECT_EQ(w.caption, "Editing Cluster: 1. S (3)");
  ASSERT_EQ(w.items.size(), 4u);
  EXPECT_EQ(w.items[3], "  Add new vertex");

  ui.Answer("yes");
  // The argument is a row counted from 0: row 1 holds the second member, 9.
  ClusterEditorDoubleClick(1);
  EXPECT_EQ(ui.questions.back(), "Delete vertex 9?");
  EXPECT_EQ(Members(s), (std::vector<int32_t>{4, 6}));
  EXPECT_EQ(w.items, (std::vector<std::string>{"         1.         4",
                                               "         2.         6", "  Add new vertex"}));
  EXPECT_EQ(s->vsebina, "1. S (2)");
  EXPECT_EQ(LastLog(), "S 1 DELCLS 9");
  EXPECT_EQ(MainSelectors().Cluster.items[1], "1. S (2)");
  EXPECT_EQ(w.caption, "Editing Cluster: 1. S (2)");

  ui.Answer("11");
  ClusterEditorDoubleClick(2);
  EXPECT_EQ(Members(s), (std::vector<int32_t>{4, 6, 11}));
  EXPECT_EQ(w.items[2], "         3.        11");
  EXPECT_EQ(w.items[3], "  Add new vertex");
  EXPECT_EQ(w.itemIndex, 2);
  EXPECT_EQ(LastLog(), "S 1 ADDCLS 11");
  EXPECT_EQ(s->vsebina, "1. S (3)");

  // A vertex already present, zero or a negative number changes nothing.
  for (const char* answer : {"4", "0", "-3"}) {
    ui.Answer(answer);
    // Three members put the add row at 3; the last log line stays that of vertex 11.
    ClusterEditorDoubleClick(3);
  }
  EXPECT_EQ(Members(s), (std::vector<int32_t>{4, 6, 11}));
  EXPECT_EQ(LastLog(), "S 1 ADDCLS 11");
  // No on the question keeps the member.
  ui.Answer("no");
  ClusterEditorDoubleClick(0);
  EXPECT_EQ(s->dimen, 3);
}

TEST_F(ClusterTest, EditorRefusesLargeClusters) {
  // One above the limit. All members are the same vertex, so it is the number of members that
  // counts, not the distinct vertices.
  std::vector<int32_t> many(10001, 1);
  MakeCluster(many);
  FillClusterEditor();
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"Does not work (too slow) for dimensions larger than 10000."});
  EXPECT_FALSE(ClusterWindow().visible);
}

}  // namespace
}  // namespace omrex
