// The partition and permutation windows without a toolkit: listings and their questions,
// the grid's texts and edits, the exchange in the permutation list, and the replay of the
// PUT lines the editors log.
#include "model/windows/partition_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/files/object_disposal.h"
#include "model/commands/partition_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// Both windows keep their model in global state, so it is reset before and after each test;
// otherwise a window could go on pointing at a partition of an earlier test.
class PartitionWindowTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetPartitionWindow();
    ResetPermutationWindow();
  }
  void TearDown() override {
    ResetPartitionWindow();
    ResetPermutationWindow();
    OmrexTest::TearDown();
  }

  // Appends to the partition or the permutation list and makes the new object current. Values
  // count from 0 but p counts from 1, so p[0] stays unused and shows up as the leading 0 in the
  // expected vectors. The label starts with the object's number in its list, which is why a second
  // object is captioned "2. Test".
  static kazclu MakePartition(const std::vector<int32_t>& values, bool partition = true) {
    kazclu& head = partition ? PartitionList : PermutationList;
    kazclu& current = partition ? CurrentPartition : CurrentPermutation;
    kazclu C = NewPartition(head, current, static_cast<int32_t>(values.size()), partition);
    for (size_t i = 0; i < values.size(); ++i) C->p[i + 1] = values[i];
    C->vsebina = IntStr(C->oznaka_tabele) + ". Test (" + IntStr(C->dimen) + ")";
    return C;
  }

  // Reads the whole log file again at each call, so a vector taken earlier does not grow with
  // later edits. A log that cannot be opened gives an empty vector.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream f(SessionLogFileName);
    for (std::string s; std::getline(f, s);) lines.push_back(s);
    return lines;
  }
};

TEST_F(PartitionWindowTest, LeadingIntegerReadsWhatTheTextBeginsWith) {
  // Digits are taken only while the number still fits 32 bits: 2147483648 would overflow, so
  // reading stops at 214748364, whereas -2147483648 just fits. A space between sign and digits
  // ends the number, hence 0 for "- 3".
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"12x", 12},
               {"", 0},
               {"abc", 0},
               {"  -7", -7},
               {"+5", 5},
               {"-", 0},
               {"\t3 4", 3},
               {"- 3", 0},
               {"99999999999", 999999999},
               {"-2147483648", -2147483647 - 1},
               {"2147483648", 214748364}};
  for (const auto& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

TEST_F(PartitionWindowTest, ValueWidthFollowsTheLargestClass) {
  // The width is the digits of the largest value plus one. Negative values do not widen it: {-5,
  // -100} gives 2, as for a largest class of 0.
  const struct {
    std::vector<int32_t> values;
    int width;
  } cases[] = {{{1, 9, 3}, 2}, {{0, 0}, 2},       {{-5, -100}, 2},
               {{10, -3}, 3},  {{999999999}, 10}, {{1000000000, 1}, 11}};
  for (const auto& c : cases) {
    MakePartition(c.values);
    FillPartitionEditor(true);
    EXPECT_EQ(PartitionWindow().valueWidth, c.width);
    EXPECT_EQ(PartitionGridCell(1, 1), IntStrW(c.values[0], c.width));
  }
}

TEST_F(PartitionWindowTest, GridRefusesMoreThanAMillionVertices) {
  // One above the limit: the window must stay hidden and its cells empty. The accepted case below
  // has exactly 1000000 vertices.
  MakePartition(std::vector<int32_t>(1000001, 1));
  FillPartitionEditor(true);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Does not work (too slow) for dimensions larger than 1000000.");
  EXPECT_FALSE(PartitionWindow().visible);
  EXPECT_EQ(PartitionGridCell(1, 1), "");

  std::vector<int32_t> values(1000000, 4);
  // The largest class stands in the last row, so the width 3 seen in " 77" shows that the whole
  // partition is searched for it.
  values.back() = 77;
  MakePartition(values);
  FillPartitionEditor(true);
  EXPECT_EQ(ui.messages.size(), 1u);
  const PartitionWindowModel& w = PartitionWindow();
  EXPECT_TRUE(w.visible && w.gridVisible && !w.fileMenuVisible && w.redisplayVisible);
  // One row more than the vertices, because row 0 holds the headings. Cells are addressed as
  // (column, row).
  EXPECT_EQ(w.rows, 1000001);
  EXPECT_EQ(w.caption, "Editing Partition: 2. Test (1000000)");
  EXPECT_EQ(PartitionGridCell(0, 1000000), "   1000000 ");
  EXPECT_EQ(PartitionGridCell(1, 1000000), " 77");
  EXPECT_EQ(PartitionGridCell(1, 1000001), "");
  EXPECT_EQ(PartitionGridCell(0, 0), "Vertex");
  EXPECT_EQ(PartitionGridCell(1, 0), "Val");
}

TEST_F(PartitionWindowTest, GridEditsAreLoggedAndReplayToTheEditedPartition) {
  kazclu C = MakePartition({1, 2, 3, 4});
  // A copy, not a reference: the edits below change C->p, and the replay must start from the old
  // values.
  const std::vector<int32_t> original = C->p;
  FillPartitionEditor(true);
  EXPECT_EQ(PartitionGridGetEditText(1, 2), " 2");
  // The texts an editor reports while the user types: every new value is one PUT line.
  PartitionGridSetEditText(1, 2, "");
  PartitionGridSetEditText(1, 2, "-");  // still 0: nothing
  PartitionGridSetEditText(1, 2, "-1");
  PartitionGridSetEditText(1, 2, "-12");
  PartitionGridSetEditText(1, 2, "-12x");  // the same value again: nothing
  PartitionGridSetEditText(1, 4, "4");     // unchanged: nothing
  PartitionGridSetEditText(1, 1, "7");
  PartitionGridSetEditText(1, 9, "5");  // outside the grid: nothing
  PartitionGridSetEditText(0, 3, "5");  // the fixed column: nothing
  EXPECT_EQ(C->p, (std::vector<int32_t>{0, 7, -12, 3, 4}));
  // The width is still 2, from the largest class 4 at filling; the longer text is shown in full,
  // not cut.
  EXPECT_EQ(PartitionGridCell(1, 2), "-12");
  const std::vector<std::string> log = LogLines();
  EXPECT_EQ(log, (std::vector<std::string>{"C 1 PUT 2 0", "C 1 PUT 2 -1", "C 1 PUT 2 -12",
                                           "C 1 PUT 1 7"}));

  // The copy is number 2 while the log lines say 1. The replay works on the partition it is handed
  // and does not look at that number. Adding 1 to begin() skips the unused p[0].
  kazclu copy = MakePartition(std::vector<int32_t>(original.begin() + 1, original.end()));
  for (const std::string& line : log) EXPECT_TRUE(ApplyPartitionPutLine(copy, line)) << line;
  EXPECT_EQ(copy->p, C->p);
}

TEST_F(PartitionWindowTest, GridEditsOnlyThePartitionItShowsWhileItIsCurrent) {
  kazclu C = MakePartition({1, 2});
  FillPartitionEditor(true);
  // D becomes current but the grid still shows C. An edit now must reach neither of them, as it
  // would be meant for one and land in the other.
  kazclu D = MakePartition({5, 5});
  PartitionGridSetEditText(1, 1, "9");
  EXPECT_EQ(C->p[1], 1);
  EXPECT_EQ(D->p[1], 5);
  EXPECT_TRUE(LogLines().empty());

  // Activation shows the current partition; a disposed one is never read again.
  PartitionWindowActivate();
  EXPECT_EQ(PartitionWindow().caption, "Editing Partition: 2. Test (2)");
  EXPECT_EQ(PartitionWindow().shown, D);
  DisposePartition(PartitionList, D, "partition ", DisposeReport::No, GiveBack::No);
  // Disposal is called directly here, so the test moves the current pointer itself, to the head of
  // the list, which is C.
  CurrentPartition = PartitionList;
  // The model still names D at this point, so validity has to be found out without reading through
  // that pointer. Cells are empty and edits ignored until the next activation.
  EXPECT_FALSE(PartitionGridValid());
  EXPECT_EQ(PartitionGridCell(1, 1), "");
  PartitionGridSetEditText(1, 1, "3");
  PartitionWindowActivate();
  EXPECT_EQ(PartitionWindow().shown, C);
  EXPECT_EQ(PartitionGridCell(1, 2), " 2");
}

TEST_F(PartitionWindowTest, LabelColumnBelongsToTheNetworkOfThePartitionsDimension) {
  CreateNetwork(CurrentNetwork, 3, 0);
  MakePartition({1, 2, 3, 4});
  FillPartitionEditor(true);
  EXPECT_EQ(PartitionWindow().columns, 2);

  MakePartition({1, 2, 3});
  FillPartitionEditor(true);
  ASSERT_EQ(PartitionWindow().columns, 3);
  EXPECT_EQ(PartitionGridCell(2, 0), "Label");
  EXPECT_EQ(PartitionGridCell(2, 2), "v2");
  // A label edit writes into the network, not the partition, and so leaves no PUT line.
  PartitionGridSetEditText(2, 2, "Ana");
  EXPECT_EQ(CurrentNetwork->vd[2]->id, "Ana");
  EXPECT_EQ(PartitionGridCell(2, 2), "Ana");
  EXPECT_TRUE(LogLines().empty());

  const std::string caption = PartitionWindow().caption;
  // The new network also has 3 vertices, yet the column goes: it belongs to the very network it
  // was filled from, not to any network of that size.
  CreateNetwork(CurrentNetwork, 3, 0);  // another current network: activation drops the column
  PartitionWindowActivate();
  EXPECT_EQ(PartitionWindow().columns, 2);
  EXPECT_EQ(PartitionWindow().caption, caption);
  PartitionGridSetEditText(2, 2, "Bo");
  // NetworkList is still the first network; the refused edit has not reached it.
  EXPECT_EQ(NetworkList->vd[2]->id, "Ana");
}

TEST_F(PartitionWindowTest, ListingStopsAtTheQuestionsAndGoesToTheReport) {
  Options().AutoReport = true;
  CreateNetwork(CurrentNetwork, 1500, 0);
  kazclu C = MakePartition(std::vector<int32_t>(1500, 3));
  const size_t reportLines = Report().Lines().size();
  // The question comes after 1000 lines. Answering no keeps those lines in the window but sends
  // nothing to the report.
  ui.Answer("no");
  ViewPartition(C);
  // A reference to the one window model, so w shows the result of each later listing too.
  const PartitionWindowModel& w = PartitionWindow();
  EXPECT_EQ(w.memo.size(), 1000u);
  EXPECT_EQ(w.caption, "Viewing Partition   ---    1. Test (1500)");
  EXPECT_TRUE(w.visible && !w.gridVisible && w.fileMenuVisible && !w.redisplayVisible);
  EXPECT_EQ(w.memo[0], "         1.          3 - v1");
  EXPECT_EQ(Report().Lines().size(), reportLines);

  ui.Answer("yes");
  ViewPartition(C);
  EXPECT_EQ(w.memo.size(), 1500u);
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_GT(Report().Lines().size(), reportLines + 1500);

  kazclu big = MakePartition(std::vector<int32_t>(10002, -1));
  // The first answer passes the stop at 1000 lines, the second ends the listing at 10000, two
  // short of the end.
  ui.Answer("yes");
  ui.Answer("no");
  ViewPartition(big);
  EXPECT_EQ(w.memo.size(), 10000u);
  EXPECT_EQ(w.memo[0], "         1.         -1");  // the network has another dimension
}

TEST_F(PartitionWindowTest, PermutationExchangeSwapsTwoValuesAndLogsBoth) {
  kazclu P = MakePartition({3, 1, 2}, false);
  FillPermutationEditor();
  const PermutationWindowModel& w = PermutationWindow();
  ASSERT_EQ(w.items.size(), 3u);
  EXPECT_EQ(w.items[1], "         2.         1");
  // List rows count from 0, so row 1 is vertex 2, with value 1. The answer 2 is the value to
  // exchange with; vertex 3 holds it, so p[2] and p[3] swap.
  ui.Answer("2");
  PermutationEditorDoubleClick(1);
  EXPECT_EQ(P->p, (std::vector<int32_t>{0, 3, 2, 1}));
  EXPECT_EQ(w.items[1], "         2.         2");
  EXPECT_EQ(w.items[2], "         3.         1");
  EXPECT_EQ(w.itemIndex, 1);
  const std::vector<std::string> log = LogLines();
  // The partner's line is logged first, then the clicked row's. A replay needs both: after the
  // first alone the value 1 stands twice and 2 is lost.
  EXPECT_EQ(log, (std::vector<std::string>{"P 1 PUT 3 1", "P 1 PUT 2 2"}));
  // The number in the question is the value of the clicked row, not its position.
  EXPECT_NE(ui.questions.at(0).find("Interchange vertices 1 and "), std::string::npos);

  // The row's own value, a number outside 1..n, and Cancel change nothing.
  for (const char* answer : {"2", "4", "0", "<cancel>"}) {
    ui.Answer(answer);
    PermutationEditorDoubleClick(1);
  }
  EXPECT_EQ(P->p, (std::vector<int32_t>{0, 3, 2, 1}));
  EXPECT_EQ(LogLines().size(), 2u);

  kazclu replayed = MakePartition({3, 1, 2}, false);
  for (const std::string& line : log) EXPECT_TRUE(ApplyPartitionPutLine(replayed, line));
  EXPECT_EQ(replayed->p, P->p);
}

TEST_F(PartitionWindowTest, PermutationExchangeAsksAVertexOfTheNetworkAndShowsLabels) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kazclu P = MakePartition({2, 3, 1}, false);
  FillPermutationEditor();
  // The label is that of the value, vertex 2, not of the row number 1.
  EXPECT_EQ(PermutationWindow().items[0], "         1.         2 - v2");
  // Value 1 is held by vertex 3, so rows 1 and 3 trade the values 2 and 1.
  ui.Answer("v1");  // a label resolves to its vertex
  PermutationEditorDoubleClick(0);
  EXPECT_EQ(P->p, (std::vector<int32_t>{0, 1, 3, 2}));
  EXPECT_EQ(PermutationWindow().items[0], "         1.         1 - v1");
  EXPECT_EQ(PermutationWindow().items[2], "         3.         2 - v2");
}

TEST_F(PartitionWindowTest, PermutationExchangeWithAValueNobodyHoldsChangesNothing) {
  // The value 2 is within 1..3 but occurs nowhere, so there is no partner. Writing only the
  // clicked row would lose a value, hence neither side is touched.
  kazclu P = MakePartition({1, 1, 3}, false);
  FillPermutationEditor();
  ui.Answer("2");
  PermutationEditorDoubleClick(0);
  EXPECT_EQ(P->p, (std::vector<int32_t>{0, 1, 1, 3}));
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(PartitionWindowTest, PermutationListRefusesMoreThan25000Entries) {
  MakePartition(std::vector<int32_t>(25001, 1), false);
  FillPermutationEditor();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Does not work (too slow) for dimensions larger than 25000.");
  EXPECT_FALSE(PermutationWindow().visible);
  // The limit itself is accepted. The entries are all 1, so filling the list does not demand a
  // true permutation.
  MakePartition(std::vector<int32_t>(25000, 1), false);
  FillPermutationEditor();
  EXPECT_TRUE(PermutationWindow().visible && PermutationWindow().listBoxVisible);
  EXPECT_EQ(PermutationWindow().items.size(), 25000u);
  EXPECT_EQ(PermutationWindow().caption, "Editing Permutation: 2. Test (25000)");
}

TEST_F(PartitionWindowTest, PermutationListingHasItsOwnCaptionAndLabels) {
  CreateNetwork(CurrentNetwork, 3, 0);
  // The value 7 lies beyond the three vertices of the network, so its line must end without a
  // label.
  kazclu P = MakePartition({3, 1, 7}, false);
  ViewPermutation(P);
  const PermutationWindowModel& w = PermutationWindow();
  EXPECT_EQ(w.caption, "Viewing Permutation ---    1. Test (3)");
  EXPECT_EQ(w.memo,
            (std::vector<std::string>{"         1.          3 - v3", "         2.          1 - v1",
                                      "         3.          7"}));
  EXPECT_TRUE(PermutationWindowSaveAs(TempPath("perm.rep")));
  EXPECT_NE(ReadFile(TempPath("perm.rep")).find("         2.          1 - v1"), std::string::npos);
}

TEST_F(PartitionWindowTest, PutReplayRefusesBadLines) {
  kazclu C = MakePartition({1, 2, 3});
  const struct {
    // The object number is not compared, so "C 7" is applied; the letter, the word PUT and the
    // range 1..3 are. Unlike typed text, a value that is no number is refused and not read as 0.
    const char* line;
    bool ok;
  } cases[] = {{"C 1 PUT 2 -5", true},  {"C 7 PUT 3 9", true},  {"C 1 PUT 0 4", false},
               {"C 1 PUT 4 4", false},  {"C 1 PUT 2 x", false}, {"C 1 PUT 2", false},
               {"C 1 PUTX 2 4", false}, {"V 1 PUT 2 4", false}, {"C 1 PUT -1 4", false}};
  for (const auto& c : cases) EXPECT_EQ(ApplyPartitionPutLine(C, c.line), c.ok) << c.line;
  // Only the two accepted lines have left a mark.
  EXPECT_EQ(C->p, (std::vector<int32_t>{0, 1, -5, 9}));
  EXPECT_FALSE(ApplyPartitionPutLine(nullptr, "C 1 PUT 1 1"));
}

TEST_F(PartitionWindowTest, GridGeometryScalesWithThePixelsPerInch) {
  MakePartition({1, 200});
  FillPartitionEditor(true);
  // The pixel numbers hold for 96 pixels per inch. No network exists, so there is no label column
  // and its width is 0.
  const GridGeometry g = PartitionGridGeometry(96);
  EXPECT_EQ(g.rowHeight, 19);
  EXPECT_EQ(g.fontHeight, 16);
  EXPECT_EQ(g.columnWidth[0], 107 + 10);
  EXPECT_EQ(g.columnWidth[1], 43 + 15);
  EXPECT_EQ(g.columnWidth[2], 0);
}

}  // namespace
}  // namespace omrex::test
