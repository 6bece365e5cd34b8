/*
 * Checks hierarchies of vertex clusters in files, in the window and in conversions, up to very
 * wide and very deep trees. A tree is built with AddHierNode, read from a file or derived from a
 * partition; naprej leads to the first child, desno and levo to the next and previous sibling,
 * nazaj to the parent. Commands act on CurrentHierarchy and add their results to global lists, so
 * the numbers in labels and log lines depend on the call order. The window functions take row
 * numbers, which exist only once FillHierarchyTree has built the rows.
 */
#include <pthread.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/commands/cluster_ops.h"
#include "model/commands/hierarchy.h"
#include "model/commands/object_reads.h"
#include "model/files/object_disposal.h"
#include "model/files/hierarchy_files.h"
#include "model/session/shell.h"
#include "model/core/executor.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/core/stacks.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class HierarchyTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    // Both windows are reset, because a double click in the tree shows its listing in the cluster
    // window.
    ResetHierarchyWindow();
    ResetClusterWindow();
    Options().WriteEncoding = 1;  // UTF-8 without mark: files compare as plain text
    Shell().updateRecentFiles = [this](const std::string& p) { recent.push_back(p); };
  }
  void TearDown() override {
    Shell().updateRecentFiles = nullptr;
    ResetHierarchyWindow();
    ResetClusterWindow();
    OmrexTest::TearDown();
  }

  // Lines that begin with % are report titles and are left out. An empty result therefore means
  // that no command was logged, which some tests use to show that an operation is silent.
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

  static std::vector<int32_t> Members(const stacktype* last) {
    std::vector<int32_t> out;
    ForEachMember(last, [&](int32_t v) { out.push_back(v); });
    return out;
  }
  static std::vector<kaza> Children(const vozel* x) {
    std::vector<kaza> out;
    for (kaza c = x->naprej; c; c = c->desno) out.push_back(c);
    return out;
  }
  // Looks the name up in CurrentHierarchy at the moment of the call, so after a read it searches
  // the new tree; x stays null when no node has the name.
  static kaza Node(const std::string& name) {
    kaza x = nullptr;
    FindHierNodeByName(CurrentHierarchy->k, x, name);
    return x;
  }

  // Root with children A (vertices 1 and 2) and B (vertex 3).
  static hier* Example() {
    hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
    kaza a = AddHierNode(H->k, {"A", "", 2, 0, 0, 0});
    kaza b = AddHierNode(H->k, {"B", "", 3, 0, 0, 0});
    AppendMember(a->cluster, 1);
    AppendMember(a->cluster, 2);
    AppendMember(b->cluster, 3);
    // AppendMember gets only the cluster and cannot touch num, so the counts are filled in
    // afterwards: A gets 2, B 1 and the root 3.
    AddSubtreeVertexCounts(H->k);
    H->dimen = 3;
    H->vsebina = IntStr(H->oznaka_tabele) + ". Example (3)";
    return H;
  }

  static kazclu MakePartition(const std::vector<int32_t>& values) {
    kazclu C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }

  std::vector<std::string> recent;
};

// A node at depth d starts after 2d + 1 blanks and the vertices of that node after 2d + 3: A has
// depth 1, so its line has 3 blanks and its vertices have 5. After the name come type, level,
// number of vertices in the subtree and description.
const std::string kExampleFile =
    " +\"Root\" 0 0.000 3 \"\"\n"
    "   +\"A\" 0 0.000 2 \"\"\n"
    "     *         1\n"
    "     *         2\n"
    "   +\"B\" 0 0.000 1 \"\"\n"
    "     *         3\n";

// ---------------------------------------------------------------- files

TEST_F(HierarchyTest, WritesTheDocumentedLayout) {
  hier* H = Example();
  const std::string name = TempPath("ex");
  ASSERT_TRUE(WriteHierarchyFile(H, name));
  EXPECT_EQ(ReadFile(name + ".hie"), ReadFile(DataPath("example.hie")));
  EXPECT_EQ(ReadFile(name + ".hie"), kExampleFile);
  EXPECT_EQ(LastLog(), "H 1 WH \"" + name + ".hie\" (3)");
}

TEST_F(HierarchyTest, OpenDialogAddsTheLabelToTheSelector) {
  ui.Answer(DataPath("example"));
  SelectorModel& box = MainSelectors().Hierarchy;
  ASSERT_TRUE(OpenHierarchyDialog(box));
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. " + DataPath("example") + " (3)");
  EXPECT_EQ(box.items, std::vector<std::string>{CurrentHierarchy->vsebina});
  EXPECT_EQ(box.text, CurrentHierarchy->vsebina);
  EXPECT_EQ(LastLog(), "H 1 RDH \"" + DataPath("example.hie") + "\" (3)");
  EXPECT_EQ(NetDir, std::string(OMREX_TEST_DATA));
  EXPECT_FALSE(OpenHierarchyDialog(box));  // cancelled
}

TEST_F(HierarchyTest, RoundTripKeepsEveryField) {
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->k->imepov = "top";
  H->k->nivo = 4.5;
  // The first five fields are name, description, id, level and type, as the checks on "A b" below
  // show.
  kaza a = AddHierNode(H->k, {"A b", "first class", 2, 1.23456, 1, 0});
  kaza c = AddHierNode(a, {"C", "", 3, 0.5, 3, 0});
  kaza b = AddHierNode(H->k, {"B", "", 4, 2, 2, 0});
  AppendMember(c->cluster, 7);
  AppendMember(a->cluster, 2);
  AppendMember(a->cluster, 2);
  AppendMember(b->cluster, 5);
  AppendMember(H->k->cluster, 1);
  AddSubtreeVertexCounts(H->k);
  // dimen is the largest vertex number, 7, and not the number of members, which is 5; the reader
  // derives it again from the vertex lines.
  H->dimen = 7;
  const std::string name = TempPath("rt.hie");
  ASSERT_TRUE(WriteHierarchyFile(H, name));
  ASSERT_TRUE(ReadHierarchyFile(name).ok);
  hier* R = CurrentHierarchy;
  ASSERT_NE(R, H);
  EXPECT_EQ(R->vsebina, "2. " + name + " (7)");
  EXPECT_EQ(R->dimen, 7);
  EXPECT_TRUE(R->fromFile);
  EXPECT_EQ(LastLog(), "H 2 RDH \"" + name + "\" (7)");
  EXPECT_EQ(recent, std::vector<std::string>{name});

  kaza ra = Node("A b");
  ASSERT_NE(ra, nullptr);
  EXPECT_EQ(ra->imepov, "first class");
  EXPECT_EQ(ra->tip, 1);
  EXPECT_DOUBLE_EQ(ra->nivo, 1.235);
  EXPECT_EQ(ra->num, 3);
  EXPECT_EQ(ra->id, 2);
  EXPECT_EQ(ra->vrstica, 2);
  EXPECT_EQ(Members(ra->cluster), (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(Members(Node("C")->cluster), std::vector<int32_t>{7});
  EXPECT_EQ(Node("C")->nazaj, ra);
  EXPECT_EQ(Node("B")->tip, 2);
  EXPECT_EQ(R->k->imepov, "top");
  EXPECT_DOUBLE_EQ(R->k->nivo, 4.5);
  EXPECT_EQ(R->k->num, 5);
  EXPECT_EQ(Members(R->k->cluster), std::vector<int32_t>{1});
  // Writing what was read gives the same file.
  const std::string again = TempPath("again.hie");
  ASSERT_TRUE(WriteHierarchyFile(R, again));
  EXPECT_EQ(ReadFile(again), ReadFile(name));
}

TEST_F(HierarchyTest, RootCountZeroRebuildsTheCounts) {
  // The own vertex 1 of A follows the subtree of C, so the reader has to return from C to A by the
  // indentation alone. Vertex 2 at the end goes back to the root in the same way.
  WriteTemp("z.hie",
            " +\"Root\" 0 0.000 0 \"\"\n"
            "   +\"A\" 0 0.000 0 \"\"\n"
            "     +\"C\" 0 0.000 0 \"\"\n"
            "       *         4\n"
            "     *         1\n"
            "   +\"B\" 0 0.000 0 \"\"\n"
            "     *         3\n"
            "   *         2\n");
  ASSERT_TRUE(ReadHierarchyFile(TempPath("z.hie")).ok);
  // Counted from below: C has 1, A's own vertex plus C makes 2, B has 1, and the root adds its own
  // to give 2 + 1 + 1 = 4.
  EXPECT_EQ(CurrentHierarchy->k->num, 4);
  EXPECT_EQ(Node("A")->num, 2);
  EXPECT_EQ(Node("C")->num, 1);
  EXPECT_EQ(Node("B")->num, 1);
  EXPECT_EQ(Members(CurrentHierarchy->k->cluster), std::vector<int32_t>{2});
  EXPECT_EQ(CurrentHierarchy->dimen, 4);
}

TEST_F(HierarchyTest, NamesSurviveTheCodePageAndQuotes) {
  Options().WriteEncoding = 2;
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  AddHierNode(H->k, {"Z\xC3\xBCrich", "say \"hi\"", 2, 0, 0, 0});
  AddHierNode(H->k, {"a \"b\" c", "", 3, 0, 0, 0});
  const std::string name = TempPath("cp.hie");
  ASSERT_TRUE(WriteHierarchyFile(H, name));
  const std::string text = ReadFile(name);
  EXPECT_NE(text.find("+\"Z&#252;rich\" 0 0.000 0 'say \"hi\"'"), std::string::npos) << text;
  ASSERT_TRUE(ReadHierarchyFile(name).ok);
  ASSERT_NE(Node("Z\xC3\xBCrich"), nullptr);
  EXPECT_EQ(Node("Z\xC3\xBCrich")->imepov, "say \"hi\"");
  EXPECT_NE(Node("a \"b\" c"), nullptr);
}

// The code page writer turns what falls outside it into character references; the reader
// gives the descriptions back as they were (a file with the mark keeps references as text).
TEST_F(HierarchyTest, DescriptionsOutsideTheCodePageSurviveIt) {
  Options().WriteEncoding = 2;
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->k->imepov = "\xC4\x8Dlan";
  // The description ends in the three bytes that would be a mark at the start of a file; here they
  // are text and have to come back.
  AddHierNode(H->k, {"A", "\xE2\x82\xAC 5 \xEF\xBB\xBF", 2, 0, 0, 0});
  const std::string name = TempPath("desc.hie");
  ASSERT_TRUE(WriteHierarchyFile(H, name));
  EXPECT_NE(ReadFile(name).find("&#269;lan"), std::string::npos);
  ASSERT_TRUE(ReadHierarchyFile(name).ok);
  EXPECT_EQ(CurrentHierarchy->k->imepov, "\xC4\x8Dlan");
  ASSERT_NE(Node("A"), nullptr);
  EXPECT_EQ(Node("A")->imepov, "\xE2\x82\xAC 5 \xEF\xBB\xBF");

  WriteTemp("bom.hie", "\xEF\xBB\xBF +\"R\" 0 0.000 0 \"&#269;\"\n");
  ASSERT_TRUE(ReadHierarchyFile(TempPath("bom.hie")).ok);
  EXPECT_EQ(CurrentHierarchy->k->imepov, "&#269;");
}

TEST_F(HierarchyTest, MalformedFilesFailAndLeaveNoHierarchy) {
  // A line is bad when its depth does not follow from the open nodes: under a root with 1 blank, a
  // child node or a vertex may have 3 blanks, not 5 or 7, and a second node with 1 blank has no
  // parent.
  const struct {
    const char* what;
    const char* text;
    const char* badLine;
  } cases[] = {
      {"vertex before the root", "     *         1\n +\"Root\" 0 0 0 \"\"\n", "     *         1"},
      {"second root-level node", " +\"Root\" 0 0 0 \"\"\n +\"Other\" 0 0 0 \"\"\n",
       " +\"Other\" 0 0 0 \"\""},
      {"node two levels down", " +\"Root\" 0 0 0 \"\"\n     +\"X\" 0 0 0 \"\"\n",
       "     +\"X\" 0 0 0 \"\""},
      {"vertex two levels down", " +\"Root\" 0 0 0 \"\"\n       *         1\n",
       "       *         1"},
      {"node at depth 0", " +\"Root\" 0 0 0 \"\"\n+\"X\" 0 0 0 \"\"\n", "+\"X\" 0 0 0 \"\""},
  };
  // A hierarchy made beforehand lets the loop check that each failure leaves the list, the current
  // hierarchy and the next number as they were; it holds number 1.
  hier* before = Example();
  for (const auto& c : cases) {
    ui.Clear();
    const std::string name = WriteTemp("bad.hie", c.text);
    EXPECT_FALSE(ReadHierarchyFile(name).ok) << c.what;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error reading file!"}) << c.what;
    EXPECT_EQ(ui.messages, std::vector<std::string>{std::string("Error in line: ") + c.badLine})
        << c.what;
    EXPECT_EQ(ListLength(HierarchyList), 1) << c.what;
    EXPECT_EQ(CurrentHierarchy, before) << c.what;
    EXPECT_EQ(NextHierarchyNumber, 2) << c.what;
  }
  EXPECT_TRUE(recent.empty());
  EXPECT_FALSE(ReadHierarchyFile(TempPath("missing")).ok);
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("missing.hie"));
}

TEST_F(HierarchyTest, UnconvertibleNumbersReadAsZero) {
  // A word in place of the root's type or of a vertex does not fail the read, unlike a word in a
  // cluster file. The vertex becomes 0, and the largest vertex number, dimen, is then 0 as well.
  WriteTemp("u.hie", " +\"Root\" x 0 3 \"\"\n   +\"A\" 0 0 1 \"\"\n     *  abc\n");
  ASSERT_TRUE(ReadHierarchyFile(TempPath("u.hie")).ok);
  EXPECT_EQ(Members(Node("A")->cluster), std::vector<int32_t>{0});
  EXPECT_EQ(CurrentHierarchy->dimen, 0);
}

TEST_F(HierarchyTest, ProjectSectionsRoundTrip) {
  hier* H = Example();
  const std::string project = TempPath("p.omx");
  {
    TextFileWriter out;
    ASSERT_TRUE(out.open(project, WriteEncoding::Utf8));
    ASSERT_TRUE(WriteHierarchyFile(H, out));
    out.writeLine("");
    ASSERT_TRUE(out.close());
  }
  EXPECT_EQ(ReadFile(project), "*Hierarchy Example\n" + kExampleFile + "\n");
  TextFileReader in;
  ASSERT_TRUE(in.open(project));
  std::string header;
  ASSERT_TRUE(in.getLine(header));
  ASSERT_TRUE(ReadHierarchySection(in, "Example").ok);
  EXPECT_EQ(CurrentHierarchy->vsebina, "2. Example (3)");
  EXPECT_EQ(Members(Node("A")->cluster), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(in.eof());
}

// ---------------------------------------------------------------- node operations

TEST_F(HierarchyTest, ChangeTypeAndNameAreLoggedWithSafeNames) {
  hier* H = Example();
  kaza a = Node("A");
  a->tip = 3;
  // The commands take a row, not a node: after filling, row 0 is the root and row 1 is A.
  FillHierarchyTree();
  // The type moves on past 3 back to 0, and the log line carries the name and the new type.
  HierarchyChangeType(1);
  EXPECT_EQ(a->tip, 0);
  EXPECT_EQ(LastLog(), "H 1 CHTYPE [A,0] (3)");
  EXPECT_EQ(HierNodeText(a), " A (2)");
  ui.Answer("x, [0.5]");
  HierarchyChangeName(1);
  EXPECT_EQ(a->ime, "x, [0.5]");
  // Comma and closing bracket delimit the parts of the logged list, so inside a name they are
  // written as references 44 and 93. The opening bracket can stay as it is.
  EXPECT_EQ(LastLog(), "H 1 CHNAME [A,x&#44; [0.5&#93;] (3)");
  EXPECT_EQ(ui.questions.back(), "Editing Hierarchy 1. Example (3) | Enter new label");
  // The root is not renamed or retyped.
  HierarchyChangeType(0);
  EXPECT_EQ(H->k->tip, 0);

  // The replay reads the names back through EntityUnescape.
  EXPECT_TRUE(ReplayChangeName(H, "x&#44; [0.5&#93;", "A&#252;"));
  EXPECT_EQ(a->ime, "A\xC3\xBC");
  EXPECT_EQ(LastLog(), "H 1 CHNAME [x&#44; [0.5&#93;,A&#252;] (3)");
  EXPECT_TRUE(ReplayChangeType(H, "A&#252;", 2));
  EXPECT_EQ(a->tip, 2);
  EXPECT_EQ(HierNodeText(a), " A\xC3\xBC (2) (Cut)");
  const size_t logged = LogCommands().size();
  EXPECT_FALSE(ReplayChangeType(H, "nobody", 1));
  EXPECT_FALSE(ReplayChangeName(H, "nobody", "B"));
  EXPECT_EQ(Node("B")->ime, "B");
  EXPECT_EQ(LogCommands().size(), logged);
}

TEST_F(HierarchyTest, PushUpAndDownExchangeSiblingsAndKeepTheLinks) {
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza a = AddHierNode(H->k, {"A", "", 2, 0, 0, 0});
  kaza b = AddHierNode(H->k, {"B", "", 3, 0, 0, 0});
  kaza c = AddHierNode(H->k, {"C", "", 4, 0, 0, 0});
  EXPECT_FALSE(PushHierNodeUp(a));
  EXPECT_FALSE(PushHierNodeDown(c));
  EXPECT_TRUE(PushHierNodeDown(a));  // B A C
  EXPECT_TRUE(PushHierNodeUp(c));    // B C A
  EXPECT_EQ(Children(H->k), (std::vector<kaza>{b, c, a}));
  // Appending relies on the parent's record of its last child, which the exchange of C and A has
  // changed; a stale record would put D behind C instead of A.
  kaza d = AddHierNode(H->k, {"D", "", 5, 0, 0, 0});  // appended after the new last child
  EXPECT_EQ(Children(H->k), (std::vector<kaza>{b, c, a, d}));
  EXPECT_EQ(b->levo, nullptr);
  EXPECT_EQ(c->levo, b);
  EXPECT_EQ(a->levo, c);
  EXPECT_EQ(d->levo, a);

  FillHierarchyTree();
  HierarchyPushUp(1);  // the first child: nothing
  EXPECT_EQ(Children(H->k).front(), b);
  HierarchyPushDown(1);
  EXPECT_EQ(Children(H->k), (std::vector<kaza>{c, b, a, d}));
  EXPECT_EQ(HierarchyWindow().selected, 2);
  EXPECT_EQ(HierarchyWindow().rows[2].node, b);
  EXPECT_TRUE(LogCommands().empty());
}

// ---------------------------------------------------------------- window

TEST_F(HierarchyTest, TreeRowsFollowTheDisplayOrder) {
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->vsebina = "1. T (0)";
  kaza a = AddHierNode(H->k, {"A", "", 2, 0, 1, 0});
  kaza a1 = AddHierNode(a, {"A1", "", 3, 0, 0, 0});
  kaza b = AddHierNode(H->k, {"B", "d", 4, 0, 9, 0});
  // A2 is added after B but belongs in front of it: the rows list a node's whole subtree before
  // its next sibling, giving Root, A, A1, A2, B.
  kaza a2 = AddHierNode(a, {"A2", "", 5, 0, 0, 0});
  FillHierarchyTree();
  const HierarchyWindowModel& w = HierarchyWindow();
  EXPECT_EQ(w.caption, "Viewing Hierarchy: 1. T (0)");
  ASSERT_EQ(w.rows.size(), 5u);
  const std::vector<kaza> order{H->k, a, a1, a2, b};
  for (size_t r = 0; r < order.size(); ++r) {
    EXPECT_EQ(w.rows[r].node, order[r]);
    EXPECT_EQ(order[r]->vrstica, static_cast<int32_t>(r));
  }
  EXPECT_EQ(w.rows[3].depth, 2);
  // parent is the row of the parent node and index the position among its siblings, counted from
  // 0: A2 is the second child of row 1.
  EXPECT_EQ(w.rows[3].parent, 1);
  EXPECT_EQ(w.rows[3].index, 1);
  EXPECT_EQ(w.rows[4].parent, 0);
  // Children of the root: rows 1 and 4; of A: rows 2 and 3.
  EXPECT_EQ(std::vector<int32_t>(w.childRows.begin() + w.childStart[0],
                                 w.childRows.begin() + w.childStart[1]),
            (std::vector<int32_t>{1, 4}));
  // childRows holds the child rows of all nodes in one array; those of row r run from
  // childStart[r] up to, but not including, childStart[r + 1].
  EXPECT_EQ(std::vector<int32_t>(w.childRows.begin() + w.childStart[1],
                                 w.childRows.begin() + w.childStart[2]),
            (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(HierNodeText(a), " A (0) (Close)");
  EXPECT_EQ(HierNodeText(b), "0");  // a type outside 0..3 shows the count alone

  ASSERT_TRUE(HierarchyWindowSaveAs(TempPath("tree.rep")));
  EXPECT_EQ(ReadFile(TempPath("tree.rep")),
            " Root (0)\n\t A (0) (Close)\n\t\t A1 (0)\n\t\t A2 (0)\n\t0\n");
}

TEST_F(HierarchyTest, LargeTreesAskBeforeBuildingTheView) {
  Example();
  FillHierarchyTree();
  const std::vector<HierTreeRow> shown = HierarchyWindow().rows;
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  for (int i = 0; i < 1000; ++i) AddHierNode(H->k, {"n", "", i + 2, 0, 0, 0});
  // 1000 children and the root make 1001 nodes, and No leaves the rows of the earlier tree in the
  // window.
  ui.Answer("no");
  FillHierarchyTree();
  EXPECT_EQ(ui.questions,
            std::vector<std::string>{"Hierarchy has 1001 nodes. It will take some time to build "
                                     "the tree. Do you still want to see it?"});
  EXPECT_EQ(HierarchyWindow().rows.size(), shown.size());
  EXPECT_EQ(HierarchyWindow().rows[0].node, shown[0].node);
}

TEST_F(HierarchyTest, DoubleClickListsTheSubtreeOnceEachOrTheNodeItself) {
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza a = AddHierNode(H->k, {"A", "", 2, 0, 0, 0});
  kaza a1 = AddHierNode(a, {"A1", "", 3, 0, 0, 0});
  kaza a2 = AddHierNode(a, {"A2", "", 4, 0, 0, 0});
  // Vertices 1 and 3 occur twice in the subtree. The listing shows each once, children first: 3
  // and 1 from A1, 5 from A2, then 9 from A's own; the 6 in the caption counts all occurrences.
  for (int v : {9, 1}) AppendMember(a->cluster, v);
  for (int v : {3, 1}) AppendMember(a1->cluster, v);
  for (int v : {5, 3}) AppendMember(a2->cluster, v);
  AddSubtreeVertexCounts(H->k);
  FillHierarchyTree();
  HierarchyTreeDoubleClick(1);
  const ClusterWindowModel& w = ClusterWindow();
  EXPECT_EQ(w.caption, "Viewing Cluster   ---    Subtree of  A (6)");
  std::vector<std::string> expected;
  int i = 0;
  for (int v : {3, 1, 5, 9}) expected.push_back(IntStrW(++i, 10) + ". " + IntStrW(v, 10));
  EXPECT_EQ(w.memo, expected);
  // Switches from the whole subtree to the node alone: only A's own 9 and 1 are listed, while the
  // caption keeps the subtree count 6.
  HierarchyShowSubtreeClick();
  HierarchyTreeDoubleClick(1);
  EXPECT_EQ(w.caption, "Viewing Cluster   ---     A (6)");
  EXPECT_EQ(w.memo.size(), 2u);
  // Rows of a disposed hierarchy are never used.
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::No, GiveBack::No);
  // Row 1 pointed to a node that is now freed, so each of these calls must notice that the tree is
  // gone before it touches a node.
  HierarchyTreeDoubleClick(1);
  HierarchyChangeType(1);
  HierarchyWindowActivate();
  EXPECT_TRUE(HierarchyWindow().rows.empty());
}

// ---------------------------------------------------------------- conversions

TEST_F(HierarchyTest, FlatHierarchyFromPartition) {
  // Vertex 2 is in class 1, vertices 1 and 3 are in class 2. The classes become children in
  // ascending order, with ids that go on from the root's: 2 and 3.
  MakePartition({2, 1, 2});
  ASSERT_TRUE(HierarchyFromPartition(CurrentHierarchy, {}));
  hier* H = CurrentHierarchy;
  auto kids = Children(H->k);
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0]->ime, "1");
  EXPECT_EQ(Members(kids[0]->cluster), std::vector<int32_t>{2});
  EXPECT_EQ(kids[1]->ime, "2");
  EXPECT_EQ(Members(kids[1]->cluster), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(kids[0]->nivo, 1.0);
  EXPECT_EQ(kids[1]->nivo, 1.0);
  EXPECT_EQ(kids[0]->num, 1);
  EXPECT_EQ(kids[1]->num, 2);
  EXPECT_EQ(kids[0]->id, 2);
  EXPECT_EQ(kids[1]->id, 3);
  EXPECT_EQ(H->k->num, 3);
  EXPECT_EQ(H->dimen, 3);
  EXPECT_EQ(H->vsebina, "1. From partition C1 (3)");
  // The log gives the partition number and then 2 for classes that hold their vertices directly;
  // the run with a node for each vertex further down logs 1.
  EXPECT_EQ(LastLog(), "H 1 MHIE 1 2 (3)");
}

TEST_F(HierarchyTest, NestedHierarchiesFromPartition) {
  MakePartition({2, 1, 2});
  // The three flags mean nested, smallest class outermost, and a node for each vertex. Here class
  // 1 encloses class 2, so the outer count is 1 + 2 = 3.
  ASSERT_TRUE(HierarchyFromPartition(CurrentHierarchy, {true, true, false}));
  kaza first = CurrentHierarchy->k->naprej;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ime, "1");
  EXPECT_EQ(first->nivo, 1.0);
  EXPECT_EQ(first->num, 3);
  ASSERT_NE(first->naprej, nullptr);
  EXPECT_EQ(first->naprej->ime, "2");
  EXPECT_EQ(first->naprej->nivo, 2.0);
  EXPECT_EQ(first->desno, nullptr);
  EXPECT_EQ(Members(first->naprej->cluster), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. From partition C1 (UP) (3)");
  EXPECT_EQ(LastLog(), "H 1 MHIEUP 1 2 (3)");

  // Nested the other way: class 2 is outermost and contains v1, v3 and class 1, whose child v2
  // sits at level 3.
  ASSERT_TRUE(HierarchyFromPartition(CurrentHierarchy, {true, false, true}));
  first = CurrentHierarchy->k->naprej;
  EXPECT_EQ(first->ime, "2");
  auto kids = Children(first);
  ASSERT_EQ(kids.size(), 3u);  // v1, v3, then the nested class 1
  EXPECT_EQ(kids[0]->ime, "v1");
  EXPECT_EQ(kids[0]->nivo, 2.0);
  EXPECT_EQ(kids[0]->id, 3);
  EXPECT_EQ(Members(kids[0]->cluster), std::vector<int32_t>{1});
  EXPECT_EQ(kids[1]->ime, "v3");
  EXPECT_EQ(kids[2]->ime, "1");
  EXPECT_EQ(kids[2]->nivo, 2.0);
  EXPECT_EQ(Children(kids[2])[0]->ime, "v2");
  EXPECT_EQ(Children(kids[2])[0]->nivo, 3.0);
  EXPECT_EQ(first->num, 3);
  EXPECT_EQ(CurrentHierarchy->vsebina, "2. From partition C1 (DN) (3)");
  EXPECT_EQ(LastLog(), "H 2 MHIEDN 1 1 (3)");
}

TEST_F(HierarchyTest, OnlyClassesZeroToMissingMinusOneTakePart) {
  // Only vertices 3 and 4 remain: -1 is below the range and MissingValue itself is above it. Class
  // 0 comes first, so v4 precedes v3.
  MakePartition({-1, MissingValue, MissingValue - 1, 0});
  ASSERT_TRUE(HierarchyFromPartition(CurrentHierarchy, {false, false, true}));
  auto kids = Children(CurrentHierarchy->k);
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0]->ime, "0");
  EXPECT_EQ(Children(kids[0])[0]->ime, "v4");
  EXPECT_EQ(kids[1]->ime, IntStr(MissingValue - 1));
  EXPECT_EQ(Children(kids[1])[0]->ime, "v3");
  EXPECT_EQ(CurrentHierarchy->k->num, 2);
}

TEST_F(HierarchyTest, PartitionFromHierarchyNumbersCloseAndCutNodes) {
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza a = AddHierNode(H->k, {"A", "", 7, 0, 2, 0});   // Cut
  kaza a1 = AddHierNode(a, {"A1", "", 8, 0, 1, 0});    // inside a Cut: not its own class
  kaza b = AddHierNode(H->k, {"B", "", 5, 0, 1, 0});   // Close
  kaza c = AddHierNode(H->k, {"C", "", 6, 0, 3, 0});   // Border
  kaza d = AddHierNode(H->k, {"D", "", 9, 0, 0, 0});
  AppendMember(a1->cluster, 4);
  AppendMember(a->cluster, 2);
  AppendMember(b->cluster, 1);
  AppendMember(c->cluster, 3);
  AppendMember(d->cluster, 5);
  H->dimen = 6;

  // Filled with -7 so that untouched entries show: index 0 is not a vertex and keeps it, while
  // vertex 6, in no node, is set to 0. marks is sized by the call.
  std::vector<int32_t> numbers(7, -7), marks;
  EXPECT_TRUE(NumberVerticesByHierarchy(H, numbers, marks, 6));
  // A vertex takes the id of its Close node, 5 for vertex 1, and under a Cut node 99999999 minus
  // that node's id 7. Vertex 4 gets the number of A although its own node A1 is Close, because the
  // outer Cut decides.
  EXPECT_EQ(numbers, (std::vector<int32_t>{-7, 5, 99999999 - 7, 0, 99999999 - 7, 0, -7}));
  EXPECT_EQ(marks, (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 0}));

  ASSERT_TRUE(PartitionFromHierarchy());
  // The large numbers are replaced by consecutive classes: 5 becomes 1, 99999992 becomes 2, and 0
  // stays 0.
  EXPECT_EQ(std::vector<int32_t>(CurrentPartition->p.begin() + 1, CurrentPartition->p.end()),
            (std::vector<int32_t>{1, 2, 0, 2, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. From Hierarchy 1 (6)");
  EXPECT_EQ(LastLog(), "C 1 HIEPAR 1 (6)");

  // A vertex outside 1..n is skipped and fails the conversion.
  for (int32_t bad : {0, 7}) {
    // 0 and 7 are the nearest values outside 1 to 6. Each is deleted again at the end of the pass,
    // so the second one is tested alone.
    AppendMember(d->cluster, bad);
    EXPECT_FALSE(NumberVerticesByHierarchy(H, numbers, marks, 6));
    EXPECT_FALSE(PartitionFromHierarchy());
    EXPECT_EQ(ui.messages.back(), "Error in hierarchy!");
    IntRingDelete(d->cluster, bad);
  }
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(NextPartitionNumber, 2);
}

TEST_F(HierarchyTest, PartitionFromAReadHierarchyWithoutCloseOrCutIsZero) {
  ASSERT_TRUE(ReadHierarchyFile(DataPath("example.hie")).ok);
  ASSERT_TRUE(PartitionFromHierarchy());
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(HierarchyTest, PermutationFromHierarchyNeedsEveryVertexOnce) {
  ASSERT_TRUE(ReadHierarchyFile(DataPath("example.hie")).ok);
  ASSERT_TRUE(PermutationFromHierarchy());
  EXPECT_EQ(CurrentPermutation->p, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. From Hierarchy 1 (3)");
  EXPECT_EQ(LastLog(), "P 1 HIEPERM 1 (3)");

  // The order is the file's: children's subtrees first, then the node's own vertices.
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza a = AddHierNode(H->k, {"A", "", 2, 0, 0, 0});
  kaza a1 = AddHierNode(a, {"A1", "", 3, 0, 0, 0});
  AppendMember(H->k->cluster, 1);
  AppendMember(a->cluster, 3);
  AppendMember(a1->cluster, 2);
  H->dimen = 3;
  ASSERT_TRUE(PermutationFromHierarchy());
  // p[k] is the k-th vertex met on the walk: A1 gives 2, A gives 3 and the root 1.
  EXPECT_EQ(CurrentPermutation->p, (std::vector<int32_t>{0, 2, 3, 1}));

  // With dimen 3 these lack vertex 3, repeat 1 in its place, have one vertex too many, and use 4
  // outside the range. In the second and fourth the number of vertices is right, so counting them
  // is not enough.
  const std::vector<std::vector<int32_t>> bad = {{1, 2}, {1, 1, 2}, {1, 2, 3, 3}, {1, 2, 4}};
  for (const auto& own : bad) {
    ui.Clear();
    hier* B = NewHierarchy(HierarchyList, CurrentHierarchy);
    for (int32_t v : own) AppendMember(B->k->cluster, v);
    B->dimen = 3;
    EXPECT_FALSE(PermutationFromHierarchy());
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Hierarchy does not define permutation!"});
  }
  EXPECT_EQ(ListLength(PermutationList), 2);
}

// ---------------------------------------------------------------- size

TEST_F(HierarchyTest, AMillionSiblingsAreBuiltWrittenReadAndWalked) {
  constexpr int32_t n = 1000000;
  std::vector<int32_t> values(n, 1);
  MakePartition(values);
  // All vertices are in class 1, so the tree has the root, one class node and a million vertex
  // nodes, n + 2 in all.
  ASSERT_TRUE(HierarchyFromPartition(CurrentHierarchy, {false, false, true}));
  hier* H = CurrentHierarchy;
  kaza cls = H->k->naprej;
  EXPECT_EQ(cls->num, n);
  EXPECT_EQ(cls->lastChild->ime, "v1000000");
  const std::string name = TempPath("big.hie");
  ASSERT_TRUE(WriteHierarchyFile(H, name));
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::No, GiveBack::No);
  ASSERT_TRUE(ReadHierarchyFile(name).ok);
  hier* R = CurrentHierarchy;
  EXPECT_EQ(R->dimen, n);
  EXPECT_EQ(R->k->num, n);
  EXPECT_EQ(CountHierNodes(R->k), n + 2);
  kaza last = nullptr;
  FindHierNodeByName(R->k, last, "v1000000");
  ASSERT_NE(last, nullptr);
  // The root and the class take ids 1 and 2, so vertex node k has id k + 2.
  EXPECT_EQ(last->id, n + 2);
  ASSERT_TRUE(PermutationFromHierarchy());
  EXPECT_EQ(CurrentPermutation->p[n], n);
  ASSERT_TRUE(ClusterFromHierarchy("1"));
  EXPECT_EQ(CurrentCluster->dimen, n);
  FillHierarchyTree();  // the question is answered No: nothing is built
  ui.Answer("yes");
  FillHierarchyTree();
  EXPECT_EQ(HierarchyWindow().rows.size(), static_cast<size_t>(n) + 2);
}

// Children that wait packed under the root, read by several threads at once (as passes
// shared among threads may read a hierarchy): they become nodes once, and every thread
// walks all of them, in order, each with its vertices.
TEST_F(HierarchyTest, PendingChildrenReadOnSeveralThreadsAreMadeOnce) {
  constexpr int32_t children = 2000;
  constexpr int threads = 6;
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  PendingChildren pending{.sets = VertexSetList(2), .level = 1, .count = 2};
  for (int32_t k = 1; k <= children; ++k) pending.sets.push_back(std::vector<int32_t>{k, k + 1});
  H->k.Defer(std::move(pending));
  const hier& shared = *H;
  // Each share writes only its own element, so the vectors need no lock; they are checked after
  // RunShares has returned.
  std::vector<int64_t> walked(threads, 0), wrong(threads, 0);
  RunShares(threads, [&](int t) {
    int32_t k = 0;
    for (kaza x = shared.k->naprej; x; x = x->desno) {
      ++k;
      wrong[static_cast<size_t>(t)] += x->ime != std::to_string(k) || Members(x->cluster) != std::vector<int32_t>{k, k + 1};
    }
    walked[static_cast<size_t>(t)] = k;
  });
  EXPECT_EQ(walked, std::vector<int64_t>(threads, children));
  EXPECT_EQ(wrong, std::vector<int64_t>(threads, 0));
  EXPECT_EQ(CountHierNodes(H->k), children + 1);
}

TEST_F(HierarchyTest, ADeepChainIsBuiltAndWalkedWithoutRecursion) {
  constexpr int32_t n = 100000;
  std::vector<int32_t> values(n);
  // Each vertex is a class of its own, and nesting puts the largest outermost: class 100000 is the
  // top, class 1 the bottom at level 100000.
  for (int32_t i = 0; i < n; ++i) values[i] = i + 1;
  MakePartition(values);
  ASSERT_TRUE(HierarchyFromPartition(CurrentHierarchy, {true, false, false}));
  hier* H = CurrentHierarchy;
  EXPECT_EQ(H->k->num, n);
  kaza deepest = nullptr;
  FindHierNodeByName(H->k, deepest, "1");
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(deepest->nivo, n);
  ASSERT_TRUE(PermutationFromHierarchy());  // the deepest node's vertices come first
  EXPECT_EQ(CurrentPermutation->p[1], 1);
  EXPECT_EQ(CurrentPermutation->p[n], n);
  // With only the bottom node set to Close, vertex 1 gets class 1 and the others 0, and the
  // cluster taken from the top leaves out just that vertex: n - 1 members.
  deepest->tip = 1;
  ASSERT_TRUE(PartitionFromHierarchy());
  EXPECT_EQ(CurrentPartition->p[1], 1);
  EXPECT_EQ(CurrentPartition->p[2], 0);
  ASSERT_TRUE(ClusterFromHierarchy(IntStr(n)));
  EXPECT_EQ(CurrentCluster->dimen, n - 1);
  ui.Answer("yes");
  FillHierarchyTree();
  EXPECT_EQ(HierarchyWindow().rows.back().depth, n);
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::No, GiveBack::No);
}

TEST_F(HierarchyTest, AFileThatWouldBeHugeIsWrittenOnlyAfterAYes) {
  // Each node is indented by its depth: a chain of 2000 takes about 8 MB, here above the
  // limit of 1 MB. A batch run (no answer) says No.
  constexpr int32_t depth = 2000;
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->vsebina = "1. Chain (2000)";
  kaza x = H->k;
  for (int32_t d = 1; d <= depth; ++d) {
    x = AddHierNode(x, {IntStr(d), "", d + 1, 0, 0, 0});
    AppendMember(x->cluster, d);
  }
  const int64_t saved = HierarchyFileAskBytes();
  // HierarchyFileAskBytes returns a reference to the limit, so this assignment changes it for
  // later calls as well until the saved value is put back.
  HierarchyFileAskBytes() = 1000000;
  const int64_t bytes = HierarchyFileBytes(H->k, false);
  // A node at depth d and its vertex line have 2d + 1 and 2d + 3 blanks, 4d + 4 together; summed
  // over d = 1 to 2000 that is more than 8 million bytes from blanks alone.
  EXPECT_GT(bytes, 2 * int64_t{depth} * depth);

  const std::string name = TempPath("chain.hie");
  EXPECT_FALSE(WriteHierarchyFile(H, name));
  EXPECT_FALSE(std::filesystem::exists(name));
  ASSERT_EQ(ui.questions.size(), 1u);
  const std::string size = RealStr(static_cast<double>(bytes) / 1e6, 0, 1) + " MB";
  EXPECT_EQ(ui.questions[0], "The hierarchy file will take about " + size +
                                 ", since every node is indented by its depth. Write it?");
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Hierarchy 1. Chain (2000) was not written (about " +
                                                  size + ")."});
  EXPECT_TRUE(LogCommands().empty());
  TextFileWriter project;
  ASSERT_TRUE(project.open(TempPath("p.omx"), WriteEncoding::Utf8));
  EXPECT_FALSE(WriteHierarchyFile(H, project));
  EXPECT_TRUE(project.close());

  // Yes writes it, and the size computed beforehand is the size written.
  ui.Answer("yes");
  ASSERT_TRUE(WriteHierarchyFile(H, name));
  EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(name)), bytes);
  // Below the limit nothing is asked.
  HierarchyFileAskBytes() = saved;
  ui.questions.clear();
  ASSERT_TRUE(WriteHierarchyFile(H, name));
  EXPECT_TRUE(ui.questions.empty());
}

// Writes a hierarchy and reads it back, on a thread with a small stack: the file's
// indentation grows with depth, so the chain is only as deep as a small stack could not
// recurse through.
struct DeepChainJob {
  // name goes in and ok comes out. The job lives on the test's stack, so it may be read only after
  // the thread has been joined.
  std::string name;
  bool ok = false;
};
void* WriteAndReadDeepChain(void* arg) {
  auto* job = static_cast<DeepChainJob*>(arg);
  job->ok = WriteHierarchyFile(CurrentHierarchy, job->name) &&
            ReadHierarchyFile(job->name).ok;
  return nullptr;
}

TEST_F(HierarchyTest, ADeepChainIsWrittenAndReadOnASmallStack) {
  constexpr int32_t depth = 3000;
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza x = H->k;
  for (int32_t d = 1; d <= depth; ++d) {
    x = AddHierNode(x, {IntStr(d), "", d + 1, 0, 0, 0});
    AppendMember(x->cluster, d);
  }
  AddSubtreeVertexCounts(H->k);
  H->dimen = depth;
  DeepChainJob job{TempPath("deep.hie")};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 128 KB for 3000 levels leaves about 43 bytes a level, less than a function call that carries
  // its state would need, so a walk that recursed per node would overflow.
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, WriteAndReadDeepChain, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  ASSERT_TRUE(job.ok);
  EXPECT_EQ(CurrentHierarchy->k->num, depth);
  kaza bottom = nullptr;
  FindHierNodeByName(CurrentHierarchy->k, bottom, IntStr(depth));
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->vrstica, depth + 1);
  EXPECT_EQ(Members(bottom->cluster), std::vector<int32_t>{depth});
}

}  // namespace
}  // namespace omrex
