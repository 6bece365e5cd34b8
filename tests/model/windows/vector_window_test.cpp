// The vector window without a toolkit: the value width, the listing and its questions, the
// grid's edits with their PUT lines, and the replay of those lines.
#include "model/session/shell.h"
#include "model/windows/vector_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "model/commands/vector_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// The vector counterpart of PartitionWindowTest, with the same need to reset a global window model
// around each test.
class VectorWindowTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetVectorWindow();
  }
  void TearDown() override {
    // The relabelling test installs a callback that captures one of its local variables by
    // reference. It must be gone before any later code could call it.
    Shell().setVectorLabel = nullptr;
    ResetVectorWindow();
    OmrexTest::TearDown();
  }

  // As with partitions, p counts from 1, the new vector becomes current, and the label begins with
  // its number in the list.
  static kazvec MakeVector(const std::vector<double>& values) {
    kazvec V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) V->p[i + 1] = values[i];
    V->vsebina = IntStr(V->oznaka_tabele) + ". Test (" + IntStr(V->dimen) + ")";
    return V;
  }

  // Lines come in the order of the edits, which the replay has to follow because one component may
  // be set several times.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream f(SessionLogFileName);
    for (std::string s; std::getline(f, s);) lines.push_back(s);
    return lines;
  }
};

TEST_F(VectorWindowTest, ValueWidthFollowsTheLargestAbsoluteValue) {
  // The width is 10 plus the digits before the point, without regard to sign: 9.99 gives 11, -10
  // gives 12, 9.5e17 with 18 digits gives 28. From 1e18 on it stays at 29, which is also the width
  // of the scientific format.
  const struct {
    std::vector<double> values;
    bool scientific;
    int width;
  } cases[] = {{{1, 9.99}, false, 11},     {{0}, false, 11},
               {{-10, 3}, false, 12},      {{999999999}, false, 19},
               {{-1e17 * 9.5}, false, 28}, {{1e18}, false, 29},
               {{1e300, NAN}, false, 29},  {{2}, true, 29}};
  for (const auto& c : cases) {
    Options().ScientificFormat = c.scientific;
    EXPECT_EQ(VectorValueWidth(*MakeVector(c.values)), c.width) << c.values[0];
  }
}

TEST_F(VectorWindowTest, GridRefusesMoreThanAMillionComponents) {
  MakeVector(std::vector<double>(1000001, 1.0));
  FillVectorEditor(true);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Does not work (too slow) for dimensions larger than 1000000.");
  EXPECT_FALSE(VectorWindow().visible);

  MakeVector(std::vector<double>(1000000, 2.5));
  FillVectorEditor(true);
  const VectorWindowModel& w = VectorWindow();
  EXPECT_TRUE(w.visible && w.gridVisible && w.redisplayVisible && !w.fileMenuVisible);
  // The heading row is counted as well, so the last component is in row 1000000.
  EXPECT_EQ(w.rows, 1000001);
  EXPECT_EQ(w.caption, "Editing Vector: 2. Test (1000000)");
  EXPECT_EQ(VectorGridCell(1, 1000000), "    2.500000");
  EXPECT_EQ(VectorGridCell(0, 1000000), "   1000000 ");
}

TEST_F(VectorWindowTest, GridEditsAreLoggedExactlyAndReplayToTheEditedVector) {
  kazvec V = MakeVector({0.5, 2, -3});
  const std::vector<double> original(V->p.begin() + 1, V->p.end());
  FillVectorEditor(true);
  EXPECT_EQ(VectorGridGetEditText(1, 1), "    0.500000");
  // Typing passes through texts that are not yet numbers. From 0.5, "" gives 0 and is logged; "-",
  // "-0" and "-0." are still 0; "-0.25" is logged; "-0.25e" does not read as a number and gives 0
  // again; "1e-9" is the fourth line.
  for (const char* text : {"", "-", "-0", "-0.", "-0.25", "-0.25e", "1e-9"})
    VectorGridSetEditText(1, 1, text);
  VectorGridSetEditText(1, 2, "2.000");            // unchanged
  VectorGridSetEditText(1, 3, "0.1234567890123");  // beyond the six decimals shown
  EXPECT_EQ(V->p[1], 1e-9);
  EXPECT_EQ(V->p[3], 0.1234567890123);
  EXPECT_EQ(VectorGridCell(1, 3), "    0.123457");
  const std::vector<std::string> log = LogLines();
  // Four lines come from the first component and one from the third; "2.000" equals the old value
  // and adds none.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], "V 1 PUT 1     0.000000");
  EXPECT_EQ(log[1], "V 1 PUT 1    -0.250000");
  EXPECT_EQ(log[2], "V 1 PUT 1     0.000000");
  EXPECT_EQ(log[3].substr(0, 10), "V 1 PUT 1 ");
  // Six decimals would turn 1e-9 into 0.000000, so such a value must be logged with enough digits
  // to read back exactly. The text after the first ten characters is the value.
  EXPECT_EQ(ValDouble(log[3].substr(10)), 1e-9);

  kazvec copy = MakeVector(original);
  for (const std::string& line : log) EXPECT_TRUE(ApplyVectorPutLine(copy, line)) << line;
  // Compared without tolerance: the replay has to restore the same doubles.
  EXPECT_EQ(copy->p, V->p);
}

TEST_F(VectorWindowTest, EditingAScalarRelabelsItThroughTheMainWindow) {
  std::vector<std::string> relabelled;
  // Stands in for the main window and builds the label from p[1], so the edit must store the new
  // value before it calls this; otherwise the label would show the old 2.
  Shell().setVectorLabel = [&](const std::string& text) {
    relabelled.push_back(text);
    CurrentVector->vsebina =
        "1. " + text + " (Scalar, " + FormatReal(0, 6, 8, CurrentVector->p[1], 1e-6) + ")";
 };
  kazvec V = MakeVector({2});
  V->vsebina = "1. Mean of V3 (Scalar, 2)";
  FillVectorEditor(true);
  VectorGridSetEditText(1, 1, "2");  // the same value: no new label
  EXPECT_TRUE(relabelled.empty());
  VectorGridSetEditText(1, 1, "5");
  // The callback gets the bare text: the number in front and the bracket with the old value are
  // taken off first.
  EXPECT_EQ(relabelled, (std::vector<std::string>{"Mean of V3"}));
  EXPECT_EQ(V->vsebina, "1. Mean of V3 (Scalar, 5.000000)");

  // A vector of several components keeps its label.
  kazvec W = MakeVector({1, 2});
  // W has to be shown before it can be edited, since the grid was still filled from V.
  FillVectorEditor(true);
  VectorGridSetEditText(1, 2, "4");
  EXPECT_EQ(relabelled.size(), 1u);
  EXPECT_EQ(W->vsebina, "2. Test (2)");
}

TEST_F(VectorWindowTest, LabelColumnOnlyForANetworkOfTheVectorsDimension) {
  CreateNetwork(CurrentNetwork, 2, 0);
  MakeVector({1, 2, 3});
  FillVectorEditor(true);
  EXPECT_EQ(VectorWindow().columns, 2);
  MakeVector({1, 2});
  FillVectorEditor(true);
  ASSERT_EQ(VectorWindow().columns, 3);
  EXPECT_EQ(VectorGridCell(2, 0), "Label");
  VectorGridSetEditText(2, 1, "first");
  EXPECT_EQ(VectorGridCell(2, 1), "first");
  // The label goes into the network's vertex and, as it is no change of the vector, not into the
  // log.
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "first");
  EXPECT_TRUE(LogLines().empty());
  // Passing false leaves out the label column even though the dimensions agree.
  FillVectorEditor(false);
  EXPECT_EQ(VectorWindow().columns, 2);
}

TEST_F(VectorWindowTest, ListingStopsAtTheFirstQuestion) {
  Options().AutoReport = true;
  CreateNetwork(CurrentNetwork, 1200, 0);
  kazvec V = MakeVector(std::vector<double>(1200, -1.5));
  const size_t reportLines = Report().Lines().size();
  // One question comes after 1000 lines; refusing it also keeps the report unchanged although
  // AutoReport is on.
  ui.Answer("no");
  ViewVector(V);
  const VectorWindowModel& w = VectorWindow();
  EXPECT_EQ(w.memo.size(), 1000u);
  EXPECT_EQ(w.caption, "Viewing Vector   ---    1. Test (1200)");
  EXPECT_EQ(w.memo[0], "         1. " + std::string(21, ' ') + "-1.500000 - v1");
  EXPECT_EQ(Report().Lines().size(), reportLines);
  ui.Answer("yes");
  ViewVector(V);
  EXPECT_EQ(w.memo.size(), 1200u);
  // More than 1200 new lines, because the report gets other text besides the components.
  EXPECT_GT(Report().Lines().size(), reportLines + 1200);
}

TEST_F(VectorWindowTest, PutReplayRefusesBadLines) {
  kazvec V = MakeVector({1, 2});
  // Both forms of value must be accepted, the padded one with its extra spaces and the one with an
  // exponent. Indexes outside 1..2, a value that is no number and the letter C are refused.
  const struct {
    const char* line;
    bool ok;
  } cases[] = {{"V 1 PUT 2 -1.5e-300", true}, {"V 1 PUT 1    -0.250000", true},
               {"V 1 PUT 3 1", false},        {"V 1 PUT 0 1", false},
               {"V 1 PUT 1 x", false},        {"C 1 PUT 1 1", false},
               {"V 1 PUT -1 1", false}};
  for (const auto& c : cases) EXPECT_EQ(ApplyVectorPutLine(V, c.line), c.ok) << c.line;
  // The refused lines for component 1 came after the accepted one and have not overwritten it.
  EXPECT_EQ(V->p[1], -0.25);
  EXPECT_EQ(V->p[2], -1.5e-300);
}

}  // namespace
}  // namespace omrex::test
