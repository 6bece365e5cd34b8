/*
 * Tests interval lists such as "[1-3,6]" together with several helpers around them: the dialogs
 * that ask for lists and names, the shared output writer, byte order marks, relation labels and
 * shape symbols. The second half runs the report on multiple relations and reads its result back
 * from the report lines and the session log. Dialogs are driven through ui: a test queues the
 * answer before the call that asks, then looks at the recorded question. Report and log gather
 * output within a test, so the order of runs and clearings matters there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/commands/info_objects.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/files/object_output.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using Intervals = std::vector<std::pair<int32_t, int32_t>>;

// Copies the linked list into pairs before freeing it, so that cases compare by value.
// FreeIntervalList must also set the caller's pointer to null.
Intervals Parse(const std::string& text) {
  IntervalNode* list = nullptr;
  ParseClusterList(text, list);
  Intervals v;
  for (IntervalNode* p = list; p; p = p->next) v.emplace_back(p->lo, p->hi);
  FreeIntervalList(list);
  EXPECT_EQ(list, nullptr);
  return v;
}

using IntervalsTest = test::OmrexTest;

TEST_F(IntervalsTest, ParsesListTexts) {
  // An open end, written "*", is stored as MissingValue. A dash makes a range but a slash
  // separates items, so "[1/4]" is 1 and 4 without 2 and 3. A missing lower bound reads as 0, and
  // reversed bounds are kept as written.
  const std::vector<std::pair<std::string, Intervals>> cases = {
      {"[1-3,6, 10-*]", {{1, 3}, {6, 6}, {10, MissingValue}}},
      {"no brackets 1-3", {}},
      {"[]", {{0, 0}}},
      {"[1/4]", {{1, 1}, {4, 4}}},
      {"C 3 BIN 2 [ 2 - 4 ] (10)", {{2, 4}}},  // blanks ignored, text after "]" too
      {"[from-5]", {{5, MissingValue}}},
      {"[5-3,x,]", {{5, 3}, {0, 0}, {0, 0}}},  // unreadable and empty items give 0
      {"[1,2", {{1, 1}, {2, 2}}},              // no "]": read to the end
      {"[-3]", {{0, 3}}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Parse(text), expected) << text;

  const IntervalList list("[1-3,6, 10-*]");
  // 999999 belongs to the list because "10-*" has no upper bound.
  for (int32_t v : {1, 3, 6, 12, 999999}) EXPECT_TRUE(list.Contains(v)) << v;
  for (int32_t v : {0, 4, 7, 9}) EXPECT_FALSE(list.Contains(v)) << v;
  // Reversed bounds are not swapped: 4 would have to be at least 5 and at most 3, so the interval
  // holds nothing.
  EXPECT_FALSE(IntervalList("[5-3]").Contains(4));
  EXPECT_FALSE(IntervalList("[1/4]").Contains(2));

  // Parsing appends to a list that is not empty.
  IntervalNode* both = nullptr;
  ParseClusterList("[1]", both);
  // The 1 from the first call must still be found after this one, so a caller who wants a fresh
  // list has to free the old one first.
  ParseClusterList("[7-8]", both);
  EXPECT_TRUE(InIntervalList(1, both));
  EXPECT_TRUE(InIntervalList(8, both));
  FreeIntervalList(both);
}

TEST_F(IntervalsTest, AsksForListsAndNames) {
  std::string text = "1-*";
  ui.Answer("1 3  5-7");
  EXPECT_TRUE(AskClusterList("Select clusters", "Example: 1-3,6,10-15", text));
  // Each blank becomes a comma, so the two blanks before 5-7 leave an empty item between the
  // commas.
  EXPECT_EQ(text, "1,3,,5-7");
  // The recorded question is the caption and the prompt joined by " | ".
  EXPECT_EQ(ui.questions.back(), "Select clusters | Example: 1-3,6,10-15");
  ui.Answer("<cancel>");
  EXPECT_FALSE(AskClusterList("Select clusters", "Example", text));
  // Cancelling returns false and keeps the text of the last accepted answer.
  EXPECT_EQ(text, "1,3,,5-7");

  std::string title;
  ui.Answer("Renamed one");
  AskNewName("3. Strong Components of N1 (100)", title);
  EXPECT_EQ(title, "Renamed one");
  ui.Answer("<cancel>");
  AskNewName("3. Strong Components of N1 (100)", title);
  // On cancel the title is still written: it becomes the old name without its leading number and
  // the size in brackets, and replaces "Renamed one".
  EXPECT_EQ(title, "Strong Components of N1");
}

TEST_F(IntervalsTest, DirectoryWriteTestLeavesNothingBehind) {
  EXPECT_FALSE(IsDirectoryWriteProtected(dir_.string()));
  EXPECT_FALSE(IsDirectoryWriteProtected(dir_.string() + "/"));
  // Has to come before WriteTemp below, which puts a file into the same directory. It shows that
  // the two tests above removed whatever they wrote.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  // A directory that does not exist counts as protected, since nothing can be written there.
  EXPECT_TRUE(IsDirectoryWriteProtected(TempPath("missing")));
  const std::string file = WriteTemp("plain.txt", "x");
  EXPECT_TRUE(IsDirectoryWriteProtected(file));  // a file is no directory
}

TEST_F(IntervalsTest, SharedOutputFileWritesLinesAndText) {
  const std::string u = TempPath("u.net");
  ASSERT_TRUE(OutputWriter().open(u, WriteEncoding::Utf8WithBom));
  // WriteOutputText does not end the line; the empty WriteOutputLine after it supplies the line
  // break.
  WriteOutputText("*Vertices 1");
  WriteOutputLine("");
  WriteOutputLine("1 \"\xC3\xA4\"");
  ASSERT_TRUE(OutputWriter().close());
  EXPECT_EQ(ReadFile(u), "\xEF\xBB\xBF*Vertices 1\n1 \"\xC3\xA4\"\n");
  EXPECT_TRUE(FileHasUTF8BOM(u));

  const std::string cp = TempPath("cp.net");
  ASSERT_TRUE(OutputWriter().open(cp, WriteEncoding::CodePage));
  WriteOutputLine("\xC3\xA4\xE2\x98\xBA");
  ASSERT_TRUE(OutputWriter().close());
  // A character with a place in the code page becomes its single byte. One without is written as a
  // numeric character reference, here 9786, which is hexadecimal 263A.
  EXPECT_EQ(ReadFile(cp), "\xE4&#9786;\n");
  EXPECT_FALSE(FileHasUTF8BOM(cp));

  UnicodeFile = true;
  ASSERT_TRUE(OutputWriter().open(TempPath("open.net"), WriteEncoding::Utf8));
  // Called with the file still open: the reset has to close the writer as well as clear the flag.
  ResetObjectOutput();
  EXPECT_FALSE(OutputWriter().isOpen());
  EXPECT_FALSE(UnicodeFile);
}

TEST_F(IntervalsTest, ByteOrderMarkTest) {
  EXPECT_TRUE(FileHasUTF8BOM(WriteTemp("a", "\xEF\xBB\xBF")));
  // Two of the three bytes are not enough, and a file shorter than the mark gives false like an
  // empty or a missing one.
  EXPECT_FALSE(FileHasUTF8BOM(WriteTemp("b", "\xEF\xBB")));
  EXPECT_FALSE(FileHasUTF8BOM(WriteTemp("c", "*Vertices 3\n")));
  EXPECT_FALSE(FileHasUTF8BOM(WriteTemp("d", "")));
  EXPECT_FALSE(FileHasUTF8BOM(TempPath("missing")));
}

TEST_F(IntervalsTest, RelationLabels) {
  const RelationLabelMap mulnet = {{2, "friends *3* foes"}, {11, "far"}, {1, "kin"}, {4, ""}};
  // A label that is found comes back in quotes, so relation 4 with its empty label gives two
  // quotes while an unknown relation gives an empty string.
  EXPECT_EQ(RelationLabel(1, mulnet), "\"kin\"");
  EXPECT_EQ(RelationLabel(2, mulnet), "\"friends *3* foes\"");
  EXPECT_EQ(RelationLabel(11, mulnet), "\"far\"");
  EXPECT_EQ(RelationLabel(3, mulnet), "");  // not found inside the label of relation 2
  EXPECT_EQ(RelationLabel(4, mulnet), "\"\"");
  EXPECT_EQ(RelationLabel(1, {}), "");
}

TEST_F(IntervalsTest, ShapeSymbols) {
  // Any earlier setting is replaced as a whole, not added to.
  Options().PartitionSymbols = "x";
  InitShapeSymbols();
  EXPECT_EQ(Options().PartitionSymbols,
            "\xE2\x96\xA0\xE2\x97\x8F\xE2\x97\x86\xE2\x98\x85\xE2\x9C\xBE\xE2\x98\xBA"
            "\xE2\x9D\x89\xE2\x98\xBC\xE2\x99\x80\xE2\x99\x82");
}

// ---------------------------------------------------------------- multiple relations

class RelationsInfoTest : public test::OmrexTest {
 protected:
  // The network's name is set because the report heading repeats it.
  void SetUp() override {
    test::OmrexTest::SetUp();
    ResetReport();
    CreateNetwork(CurrentNetwork, 4, 0);
    CurrentNetwork->vsebina = "1. Relations (4)";
  }
  // Adds parallel lines between 1 and 2 that differ only in relation and kind, the two things the
  // report counts by.
  void Add(int32_t relation, bool edge, int copies = 1) {
    for (int k = 0; k < copies; ++k) {
      LineSpec s;
      s.from = 1;
      s.to = 2;
      s.relation = relation;
      s.edge = edge;
      AddLine(CurrentNetwork, s);
    }
  }
  // The report rows between the two rules of dashes.
  std::vector<std::string> Rows() const {
    // Only rows after the first rule and before the second are taken. The count of rules runs over
    // the whole report, so a test must clear the report before a second run, or the new rows are
    // passed over.
    const auto& lines = Report().Lines();
    std::vector<std::string> rows;
    int rules = 0;
    for (const auto& l : lines) {
      if (l == std::string(63, '-')) {
        ++rules;
        continue;
      }
      if (rules == 1) rows.push_back(l);
    }
    return rows;
  }
  // The log keeps the entries of earlier runs in the same test, so a search can also find one of
  // those.
  std::string Log() const { return ReadFile(SessionLogFileName); }
};

TEST_F(RelationsInfoTest, CountsPerRelationWithGaps) {
  Add(1, false, 2);
  Add(1, true);
  Add(3, false);
  Add(5, true, 2);
  CurrentNetwork->mulnet = {{5, "likes"}, {1, "knows"}};
  ASSERT_TRUE(MultipleRelationsInfo(0));
  // The columns are relation, arcs, edges, total and label. Relation 1 has 2 arcs and 1 edge, 3 in
  // all; relations 2 and 4 have no lines but are listed because the minimum is 0.
  const std::vector<std::string> expected = {
      "            1            2            1              3   knows",
      "            2            0            0              0   ",
      "            3            1            0              1   ",
      "            4            0            0              0   ",
      "            5            0            2              2   likes",
  };
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(ReportedConstants[1], 5.0);
  const auto& lines = Report().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " Relation No.         Arcs        Edges          Total   Label"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Info on Multiple Relations Network 1. Relations (4)"),
            lines.end());
  EXPECT_NE(Log().find("N 1 INFOMULNET 1 0 (4)\n"), std::string::npos);

  Report().Clear();
  ASSERT_TRUE(MultipleRelationsInfo(2));
  // The totals are 3, 0, 1, 0 and 2, so a minimum of 2 leaves relations 1 and 5.
  EXPECT_EQ(Rows(), (std::vector<std::string>{expected[0], expected[4]}));
}

TEST_F(RelationsInfoTest, HugeAndNegativeRelationNumbers) {
  Add(MaxRelationNumber, false);
  Add(-3, true);
  // A minimum of 1 keeps the listing to the two relations in use; with 0 the unused numbers would
  // be listed too, and the largest one here is over two billion.
  ASSERT_TRUE(MultipleRelationsInfo(1));
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "           -3            0            1              1   ",
                        "   2147483646            1            0              1   "}));
}

// A given minimum is taken as it stands, a negative one too (it lists every relation
// number, as 0 does): only the menu, which gives none, asks for it.
TEST_F(RelationsInfoTest, AGivenNegativeMinimumRunsAndIsLoggedWithoutAsking) {
  Add(1, false);
  Add(3, true);
  ASSERT_TRUE(MultipleRelationsInfo(-5));
  EXPECT_TRUE(ui.questions.empty());
  // Relations 1 and 3 have a line each, and the unused 2 makes the third row.
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_NE(Log().find("N 1 INFOMULNET 1 -5 (4)\n"), std::string::npos);
}

TEST_F(RelationsInfoTest, AsksForTheMinimumAndCanBeStopped) {
  Add(1, false);
  ui.Answer("<cancel>");
  // An absent minimum makes the command ask for it. Cancelling there ends it before anything is
  // reported.
  EXPECT_FALSE(MultipleRelationsInfo(std::nullopt));
  EXPECT_TRUE(Report().Lines().empty());
  EXPECT_EQ(ui.questions.back(),
            "Info Multiple Relations Network: Minimum number of lines | Select minimum total "
            "number of lines in Relation to display");

  ui.Answer("1");
  EXPECT_TRUE(MultipleRelationsInfo(std::nullopt));
  EXPECT_NE(Log().find("N 1 INFOMULNET 1 1 (4)"), std::string::npos);

  // 150 relation numbers: the question after the 100th row; No stops the listing.
  Add(150, false);
  Report().Clear();
  ui.Answer("no");
  // Stopping returns false but leaves the first 100 rows in the report.
  EXPECT_FALSE(MultipleRelationsInfo(0));
  EXPECT_EQ(Rows().size(), 100u);
  // The constant follows the listing as far as it got, not the 150 relation numbers.
  EXPECT_EQ(ReportedConstants[1], 100.0);
  EXPECT_EQ(ui.questions.back(), "Still want to continue?");
  // A stopped listing is not logged. The check can tell because the only run logged so far in this
  // test had a minimum of 1.
  EXPECT_EQ(Log().find("INFOMULNET 1 0"), std::string::npos);

  Report().Clear();
  ui.Answer("yes");
  EXPECT_TRUE(MultipleRelationsInfo(0));
  // One "yes" is enough, as the listing ends before another hundred rows are full.
  EXPECT_EQ(Rows().size(), 150u);

  // Without a current network the command returns false even when the minimum is given.
  CurrentNetwork = nullptr;
  EXPECT_FALSE(MultipleRelationsInfo(0));
}

}  // namespace
}  // namespace omrex
