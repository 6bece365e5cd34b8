/*
 * Builds small networks in the global CurrentNetwork and compares the text views made from them,
 * line by line, with the expected strings. Some tests call the list and matrix routines directly
 * with a chosen range, width and number of decimals; others go through ViewNetwork, which puts its
 * questions to the scripted ui and fills the same NetworkViewText. Answers must be queued before
 * the call, in the order of the questions. A test that needs a second network calls ResetGlobals
 * first.
 */
#include "model/windows/network_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class NetworkViewTest : public test::OmrexTest {
 protected:
  // With dimen2 above 0 the network has two modes: Make(7, 3) gives rows 1..3 and columns 4..7.
  // The label is set by hand because the captions quote it.
  kaz Make(int32_t n, int32_t dimen2 = 0) {
    CreateNetwork(CurrentNetwork, n, dimen2);
    CurrentNetwork->vsebina = "1. Test (" + IntStr(n) + ")";
    return CurrentNetwork;
  }
  void Arc(int32_t from, int32_t to, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value});
  }
  void Edge(int32_t from, int32_t to, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value, .edge = true});
  }
  // A vertex number in a list line takes ten characters, which the line length worked out in
  // LongListsContinueAfterADot relies on.
  static std::string Num(int32_t v) { return IntStrW(v, 10); }
};

TEST_F(NetworkViewTest, DefaultPresentationFromTheValues) {
  struct Case {
    std::vector<double> values;
    NetworkViewType type;
    int decimals;
    int width;
  };
  // The width is one separating space, the digits of the largest rounded value, a sign column if
  // needed, and the point with its decimals: 2.5 gives 1 + 1 + 1 + 2 = 5, and 12345 gives 1 + 5 =
  // 6.
  const Case cases[] = {
      {{0, 1, 1}, NetworkViewType::BinaryMatrix, 0, 2},
      {{1, 2.5}, NetworkViewType::ValuedMatrix, 2, 5},   // 2.5 rounds to 2: one digit
      {{1, -3}, NetworkViewType::ValuedMatrix, 0, 3},    // the sign takes a column
      {{-0.4}, NetworkViewType::ValuedMatrix, 2, 5},     // rounds to 0: no sign column
      {{12345, 7}, NetworkViewType::ValuedMatrix, 0, 6},
      {{1.00001}, NetworkViewType::ValuedMatrix, 0, 2},  // within 1e-4 of an integer
      {{}, NetworkViewType::BinaryMatrix, 0, 2},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    Make(5);
    // All values lie on parallel arcs from 1 to 2 and are judged singly: {0, 1, 1} stays binary
    // although its sum is 2.
    for (double v : c.values) Arc(1, 2, v);
    const NetworkViewFormat f = NetworkViewDefaults(CurrentNetwork);
    EXPECT_EQ(f.type, c.type) << c.values.size();
    EXPECT_EQ(f.decimals, c.decimals);
    EXPECT_EQ(f.width, c.width);
  }
  ResetGlobals();
  Make(100);
  // Size decides here: the empty case with 5 vertices above is a binary matrix, while 100 vertices
  // without lines give lists.
  EXPECT_EQ(NetworkViewDefaults(CurrentNetwork).type, NetworkViewType::Lists);
}

TEST_F(NetworkViewTest, ListsOfArcsAndEdges) {
  Make(9);
  Arc(7, 3);
  Arc(7, 9);
  Arc(2, 7);  // enters 7: listed at 2 only
  Edge(4, 7);
  // An edge is listed once, at the first vertex it was given, and a loop also appears once.
  Edge(5, 5);
  NetworkViewText view;
  NetworkListLines(CurrentNetwork, 1, 9, view);
  EXPECT_TRUE(view.complete);
  EXPECT_EQ(view.caption, "Viewing Network  ---    1. Test (9)");
  // Vertices without a line of the kind get no row.
  const std::vector<std::string> expected = {
      "Arcslist",
      "",
      " " + Num(2) + "  --" + Num(7),
      " " + Num(7) + "  --" + Num(3) + Num(9),
      "",
      "Edgeslist",
      "",
      " " + Num(4) + "  --" + Num(7),
      " " + Num(5) + "  --" + Num(5),
  };
  EXPECT_EQ(view.lines, expected);
}

TEST_F(NetworkViewTest, LongListsContinueAfterADot) {
  Make(30);
  for (int32_t j = 1; j <= 20; ++j) Arc(1, j + 10);
  NetworkViewText view;
  NetworkListLines(CurrentNetwork, 1, 30, view);
  ASSERT_GE(view.lines.size(), 4u);
  std::string first = " " + Num(1) + "  --";
  // The line is broken once it passes 193 characters: 17 neighbours make 185 and one more still
  // fits, the 18th makes 195, so 29 starts the next line.
  for (int32_t j = 11; j <= 28; ++j) first += Num(j);  // 15 + 18 * 10 = 195 > 193
  EXPECT_EQ(view.lines[2], first);
  EXPECT_EQ(view.lines[3], "." + std::string(33, ' ') + Num(29) + Num(30));
  // The blank line that closes the arcs follows at once, so the 20 arcs took just two lines.
  EXPECT_EQ(view.lines[4], "");
}

TEST_F(NetworkViewTest, BinaryMatrix) {
  Make(3);
  CurrentNetwork->vd[3]->id = "third";
  Arc(1, 2);
  // The edge marks both (2, 3) and (3, 2), while the arc before it marks (1, 2) only.
  Edge(2, 3);
  NetworkViewText view;
  NetworkMatrixLines(CurrentNetwork, false, 2, 0, view);
  EXPECT_EQ(view.caption, "Viewing Network as a Matrix  ---    1. Test (3)");
  const std::vector<std::string> expected = {
      "",
      std::string(12, ' '),
      "       1 2 3   Label",
      std::string(22, '-'),
      "   1.  . # .   v1",
      "   2.  . . #   v2",
      "   3.  . # .   third",
  };
  EXPECT_EQ(view.lines, expected);
}

TEST_F(NetworkViewTest, ValuedMatrixAddsParallelLines) {
  Make(2);
  Arc(1, 2, 1);
  Arc(1, 2, 2);
  NetworkViewText view;
  NetworkMatrixLines(CurrentNetwork, true, 2, 0, view);
  // The cell (1, 2) holds 1 + 2 = 3, and (2, 1) stays 0 because arcs count in one direction.
  EXPECT_EQ(view.lines, (std::vector<std::string>{"", "        1 2  Label",
                                                  std::string(21, '-'), "   1.   0 3  v1",
                                                  "   2.   0 0  v2"}));
  ResetGlobals();
  Make(2);
  Edge(1, 2, 2);
  // The same view is passed again and must be refilled, not appended to: index 3 is again the
  // first row.
  NetworkMatrixLines(CurrentNetwork, true, 5, 2, view);
  EXPECT_EQ(view.lines[3], "   1.   0.00 2.00  v1");
  EXPECT_EQ(view.lines[4], "   2.   2.00 0.00  v2");
}

TEST_F(NetworkViewTest, TwoModeMatrixNumbersTheColumnsOfTheSecondMode) {
  Make(7, 3);
  Edge(1, 5);
  Edge(1, 2);  // inside the first mode: no column
  NetworkViewText view;
  NetworkMatrixLines(CurrentNetwork, false, 2, 0, view);
  // Four heading lines come before the rows, one row for each of the three vertices of the first
  // mode.
  ASSERT_EQ(view.lines.size(), 1u + 3u + 3u);
  EXPECT_EQ(view.lines[2], "       4 5 6 7   Label");
  // The rule takes 16 characters plus two for each column, here four columns.
  EXPECT_EQ(view.lines[3], std::string(16 + 8, '-'));
  EXPECT_EQ(view.lines[4], "   1.  . # . .   v1");
  EXPECT_EQ(view.lines[6], "   3.  . . . .   v3");
}

TEST_F(NetworkViewTest, ViewAsksThePresentationOfSmallNetworks) {
  Make(5);
  Arc(1, 2, 2.5);
  // Only one answer is queued. It chooses the valued matrix for the first call; the second call
  // gets none, which counts as Cancel.
  ui.Answer("2");
  NetworkViewText view;
  ASSERT_TRUE(ViewNetwork(CurrentNetwork, view));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("Type of presentation"), std::string::npos);
  // Width 5 and two decimals are the defaults worked out from the value 2.5.
  EXPECT_EQ(view.lines[3], "   1.   0.00 2.50 0.00 0.00 0.00  v1");
  // Cancel shows nothing.
  EXPECT_FALSE(ViewNetwork(CurrentNetwork, view));
}

TEST_F(NetworkViewTest, RangeIsAskedAbove100VerticesOnly) {
  Make(100);
  Arc(100, 1);
  NetworkViewText view;
  ASSERT_TRUE(ViewNetwork(CurrentNetwork, view));
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(view.lines[2], " " + Num(100) + "  --" + Num(1));

  ResetGlobals();
  Make(150);
  for (int32_t v = 1; v <= 150; ++v) Arc(v, v == 150 ? 1 : v + 1);
  ui.failOnUnexpected = true;
  // The first question refuses 0 and 151 and takes 5. The second refuses 3, which lies before the
  // start, and 151, and takes 10. That makes six questions.
  for (const char* a : {"0", "151", "5", "3", "151", "10"}) ui.Answer(a);
  ASSERT_TRUE(ViewNetwork(CurrentNetwork, view));
  ASSERT_EQ(ui.questions.size(), 6u);
  EXPECT_NE(ui.questions[0].find(" Network has 150 vertices. "), std::string::npos);
  EXPECT_NE(ui.questions[2].find("Show vertices from"), std::string::npos);
  EXPECT_NE(ui.questions[3].find("Show vertices from 5 to"), std::string::npos);
  EXPECT_EQ(ui.unexpected, 0);
  // Arcslist, empty, vertices 5..10, empty, Edgeslist, empty.
  ASSERT_EQ(view.lines.size(), 2u + 6u + 3u);
  // Two heading lines come first, so vertex 5 is at index 2 and vertex 10 at index 2 + 5 = 7.
  EXPECT_EQ(view.lines[2], " " + Num(5) + "  --" + Num(6));
  EXPECT_EQ(view.lines[7], " " + Num(10) + "  --" + Num(11));
}

TEST_F(NetworkViewTest, LongListsAskToContinue) {
  Make(1200);
  for (int32_t v = 1; v <= 1200; ++v) Arc(v, v == 1200 ? 1 : v + 1);
  Options().AutoReport = true;
  const size_t reportBefore = Report().Lines().size();
  ui.Answer("1");
  ui.Answer("1200");
  ui.Answer("no");
  NetworkViewText view;
  // Stopping early is not a cancel: the call still returns true, and only view.complete tells that
  // lines are lacking.
  ASSERT_TRUE(ViewNetwork(CurrentNetwork, view));
  EXPECT_FALSE(view.complete);
  EXPECT_EQ(ui.questions.back(), "Still want to continue?");
  // The stop also leaves out the blank line and the edges heading that end a full list.
  ASSERT_EQ(view.lines.size(), 2u + 1000u);  // vertices 1..1000
  EXPECT_EQ(Report().Lines().size(), reportBefore);  // nothing saved

  ui.Answer("1");
  ui.Answer("1200");
  ui.Answer("yes");
  ASSERT_TRUE(ViewNetwork(CurrentNetwork, view));
  EXPECT_TRUE(view.complete);
  EXPECT_EQ(view.lines.size(), 2u + 1200u + 3u);
  const auto& report = Report().Lines();
  // The last vertex is looked for, since it proves that the report got the list to its end.
  EXPECT_NE(std::find(report.begin(), report.end(), " " + Num(1200) + "  --" + Num(1)),
            report.end());
}

}  // namespace
}  // namespace omrex
