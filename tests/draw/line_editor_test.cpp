// The line editor of a vertex: its rows, the edits made by clicking them, the log lines the
// edits write, the subdivision, and an editor whose network is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "draw/line_editor.h"
#include "draw/line_editor_commands.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/replay/macro_objects.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

class LineEditorTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetLineEditor();
    SessionLogFileName = TempPath("log1.log");
    std::remove(SessionLogFileName.c_str());
  }
  void TearDown() override {
    ResetLineEditor();
    OmrexTest::TearDown();
  }

  // Network 1 with n vertices labelled v1..vn.
  static kaz Net(int32_t n) {
    CreateNetwork(CurrentNetwork, n, 0);
    return CurrentNetwork;
  }
  static linesp Arc(int32_t from, int32_t to, double value = 1, int32_t relation = 1,
                    const char* label = "") {
    return AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .relation = relation,
                                            .value = value, .labelText = label});
  }
  static linesp Edge(int32_t a, int32_t b, double value = 1, int32_t relation = 1) {
    return AddLine(CurrentNetwork,
                   LineSpec{.from = a, .to = b, .relation = relation, .value = value, .edge = true});
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(SessionLogFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::vector<std::string> Rows() { return LineEditorLines(); }
  // The lines of the current network as "tail>head value r" / "a-b value r", network order.
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    ForEachLine(CurrentNetwork, [&](const lines* l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      out.push_back(std::to_string(t) + (l->edge ? "-" : ">") + std::to_string(h) + " " +
                    std::to_string(l->val).substr(0, 4) + " r" + std::to_string(l->nnum));
    });
    return out;
  }
};

TEST_F(LineEditorTest, RowsListArcsInThenOutThenEdgesWithLoopsOnce) {
  Net(9);
  Arc(3, 5, 2.5);
  Arc(5, 7, 1, 2);
  Arc(5, 5, 4);
  Edge(8, 5, 0.000001, 3)->opis = InternLineLabel("x l \"part one\" y", false);
  Arc(4, 5, -1);
  ASSERT_TRUE(ShowVertexLines(5, 0));
  const LineEditorModel& m = LineEditor();
  EXPECT_TRUE(m.visible);
  EXPECT_EQ(m.caption, "Editing Network: " + CurrentNetwork->vsebina + ". Vertex:5");
  // In-arcs newest first, then the oldest onwards; the loop is listed once, with them.
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], "         1:           4.5           val=-1.00000             / v4.v5");
  EXPECT_EQ(rows[1], "         1:           3.5           val=2.50000              / v3.v5");
  EXPECT_EQ(rows[2], "         1:           5.5           val=4.00000              / v5.v5");
  EXPECT_EQ(rows[3], "         2:           5.7           val=1.00000              / v5.v7");
  EXPECT_EQ(rows[4], "         3:           5-8           val=0.00000              / v5-v8 [part one]");
  EXPECT_EQ(rows[5], "      Newline");
  EXPECT_EQ(m.selected, 0);
  EXPECT_EQ(m.rows[3].relation, 2);
  EXPECT_EQ(m.rows[3].tail, 5);
  EXPECT_EQ(m.rows[3].head, 7);

  // sel = -u selects the row whose other end is u.
  ShowVertexLines(5, -7);
  EXPECT_EQ(LineEditor().selected, 3);
  ShowVertexLines(5, -8);
  EXPECT_EQ(LineEditor().selected, 4);
  // No network, or a vertex outside it: nothing is shown.
  EXPECT_FALSE(ShowVertexLines(10, 0));
}

TEST_F(LineEditorTest, AddingFromTheNewlineRowAsksUntilAVertexOfTheNetwork) {
  struct Case {
    const char* answers;  // '|'-separated; the script ends with Cancel
    const char* added;    // the new line, empty: none
    const char* log;
  };
  const Case cases[] = {
      {"-3", "5>3 1.00 r1", "E 1 ADDA [5,3] (9)"},
      {"+3", "3>5 1.00 r1", "E 1 ADDA [3,5] (9)"},
      {"3", "3-5 1.00 r1", "E 1 ADDE [3,5] (9)"},
      {"0|10|-10|x|9", "5-9 1.00 r1", "E 1 ADDE [9,5] (9)"},
      {"0|12", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    ResetGlobals();
    ResetLineEditor();
    std::remove(SessionLogFileName.c_str());
    ui.Clear();
    Net(9);
    ASSERT_TRUE(ShowVertexLines(5, 0));
    std::string answers = c.answers;
    for (size_t at; (at = answers.find('|')) != std::string::npos; answers.erase(0, at + 1))
      ui.Answer(answers.substr(0, at));
    ui.Answer(answers);
    const bool added = *c.added != '\0';
    EXPECT_EQ(LineslistDblClick(0), added);
    if (added) {
      EXPECT_EQ(Lines(), std::vector<std::string>{c.added});
      EXPECT_EQ(Log(), std::vector<std::string>{c.log});
      EXPECT_EQ(LineEditor().rows.size(), 2u);  // listed again
      ASSERT_FALSE(ui.questions.empty());
      EXPECT_NE(ui.questions.back().find("Add line In/Out of vertex:5"), std::string::npos);
    } else {
      EXPECT_TRUE(Lines().empty());
      EXPECT_TRUE(Log().empty());
    }
  }
}

TEST_F(LineEditorTest, DeletingAskedLineAndLoggingItsValueAsShown) {
  Net(9);
  Arc(2, 7, -2.5, 4);
  Arc(2, 7, 3, 4);
  ShowVertexLines(2, 0);
  ui.Answer("no");
  EXPECT_FALSE(LineslistDblClick(0));
  EXPECT_EQ(Lines().size(), 2u);
  ui.Answer("yes");
  ASSERT_TRUE(LineslistDblClick(1));
  EXPECT_EQ(ui.questions.back(), "Delete line: rel=4, 2.7, val= -2.50000 ?");
  EXPECT_EQ(Lines(), std::vector<std::string>{"2>7 3.00 r4"});
  EXPECT_EQ(Log(), std::vector<std::string>{"E 1 DELA [2,7,4,-2.50000] (9)"});
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(LineEditor().selected, 1);  // the same row index: now the last row
}

TEST_F(LineEditorTest, ChangingValueAndRelationAsksAgainOnBadAnswers) {
  Net(5);
  Arc(1, 2, 0.5);
  Edge(1, 2, 0.5);
  ShowVertexLines(1, 0);
  ASSERT_EQ(Rows().size(), 3u);
  ui.Answer("abc\n1");
  ui.Answer("2\n0");
  ui.Answer("0.123456789\n3");
  ASSERT_TRUE(LineslistChangeLine(0));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{
                             "Input Line Value.", "Input Relation Number [1..2147483646]."}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1>2 0.12 r3", "1-2 0.50 r1"}));
  // The new value is logged so that it replays exactly.
  EXPECT_EQ(Log(), (std::vector<std::string>{"E 1 CHVALA [1,2,1, 0.50000, 0.123456789] (5)",
                                             "E 1 CHRNUMA [1,2,1, 0.12346, 3] (5)"}));
  // Cancel changes nothing; the last row is no line.
  EXPECT_FALSE(LineslistChangeLine(1));
  EXPECT_FALSE(LineslistChangeLine(2));
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(LineEditorTest, SubdividingAnArcMakesACopyWithTheNewVertexAtTheCorner) {
  Net(9);
  CurrentNetwork->vd[2]->x = 0.2;
  CurrentNetwork->vd[2]->y = 0.3;
  CurrentNetwork->vd[2]->z = 0.4;
  CurrentNetwork->vd[7]->x = 0.7;
  CurrentNetwork->vd[7]->y = 0.8;
  CurrentNetwork->vd[7]->z = 0.6;
  // Another line between the same ends, of another relation and label, comes first in the
  // ring: the new lines take the label of the line that goes.
  Arc(2, 7, 1, 1, "first");
  Arc(2, 7, 1, 2, "second");
  const net1* original = CurrentNetwork;
  ShowVertexLines(7, 0);
  ASSERT_EQ(LineEditor().rows[0].relation, 2);
  ui.Answer("yes");
  ASSERT_TRUE(LineslistSubdivide(0));
  kaz N = CurrentNetwork;
  ASSERT_NE(N, original);
  EXPECT_EQ(N->dimen, 10);
  EXPECT_EQ(N->vsebina, "2. Copy of N1 [1]  (10)");
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "% Copying Network", "N 2 NCOPY 1 [1]  (10)", "E 2 DELA [2,7,2,1.00000] (10)",
                       "E 2 ADDE [2,10] (10)", "E 2 CHRNUME [2,10,1, 1.00000, 2] (10)",
                       "E 2 ADDA [10,7] (10)", "E 2 CHRNUMA [10,7,1, 1.00000, 2] (10)"}));
  std::vector<std::string> kept;
  ForEachLine(N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    kept.push_back(std::to_string(t) + (l->edge ? "-" : ">") + std::to_string(h) + " r" +
                   std::to_string(l->nnum) + " " + (l->opis ? l->opis->op : ""));
  });
  EXPECT_EQ(kept, (std::vector<std::string>{"2>7 r1 first", "2-10 r2 second", "10>7 r2 second"}));
  const datav* w = N->vd[10];
  EXPECT_EQ(w->id, "");
  EXPECT_DOUBLE_EQ(w->x, 0.2);
  EXPECT_DOUBLE_EQ(w->y, 0.8);
  EXPECT_DOUBLE_EQ(w->z, 0.5);
  EXPECT_EQ(*w->opis, " empty ");
  // The original keeps its lines and its vertex records.
  EXPECT_EQ(CountLines(original), 2);
  EXPECT_EQ(original->vd[2]->x, 0.2);
  EXPECT_NE(original->vd[2], N->vd[2]);
  // The selector shows the copy; the list shows vertex 7 of the copy, the line to 10 chosen.
  EXPECT_EQ(MainSelectors().Relations.text, N->vsebina);
  EXPECT_EQ(LineEditor().network, N);
  EXPECT_EQ(LineEditor().rows[LineEditor().selected].tail, 10);
  // Not opened from the Draw window: no mirroring question.
  EXPECT_EQ(ui.questions.size(), 1u);
}

// From the Draw window: redrawn and mirrored while the Draw window stands open; a Draw
// window closed meanwhile is not drawn, and mirroring is not offered.
TEST_F(LineEditorTest, SubdividingFromTheDrawWindowRedrawsAndMirrorsWhileItIsOpen) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "the Draw window open" : "the Draw window closed");
    ResetGlobals();
    ResetLineEditor();
    ui.Clear();
    Net(3);
    CurrentNetwork->vd[1]->x = 0.1;
    CurrentNetwork->vd[1]->y = 0.2;
    CurrentNetwork->vd[3]->x = 0.9;
    CurrentNetwork->vd[3]->y = 0.8;
    Edge(1, 3);
    int redraws = 0;
    LineEditor().redrawDrawWindow = [&] {
      if (open) ++redraws;
      return open;
    };
    LineEditorFromDraw = true;
    ShowVertexLines(1, 0);
    ui.Answer("yes");
    if (open) ui.Answer("yes");
    ASSERT_TRUE(LineslistSubdivide(0));
    EXPECT_EQ(ui.questions.size(), open ? 2u : 1u);
    EXPECT_EQ(ui.questions.back(), open ? "Mirror new line ?" : "Subdivide line: 1-3 ?");
    EXPECT_EQ(redraws, open ? 2 : 0);
    EXPECT_DOUBLE_EQ(CurrentNetwork->vd[4]->x, open ? 0.9 : 0.1);
    EXPECT_DOUBLE_EQ(CurrentNetwork->vd[4]->y, open ? 0.2 : 0.8);
    LineEditor().redrawDrawWindow = nullptr;
  }
}

TEST_F(LineEditorTest, AnEditorWhoseNetworkIsGoneClosesAndChangesNothing) {
  Net(4);
  Arc(1, 2);
  ShowVertexLines(1, 0);
  kaz first = CurrentNetwork;
  Net(4);  // another network is current
  Arc(1, 2);
  ui.Answer("yes");
  EXPECT_FALSE(LineslistDblClick(0));
  EXPECT_FALSE(LineEditor().visible);
  EXPECT_EQ(CountLines(first), 1);
  EXPECT_EQ(CountLines(CurrentNetwork), 1);
  EXPECT_TRUE(Log().empty());

  ShowVertexLines(1, 0);
  EXPECT_TRUE(LineEditorActivate());
  DisposeNetwork(CurrentNetwork, false, true);
  EXPECT_FALSE(LineEditorActivate());
  EXPECT_FALSE(LineEditor().visible);
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(LineslistChangeLine(0));
  EXPECT_FALSE(LineslistSubdivide(0));
}

TEST_F(LineEditorTest, EditsRefuseVerticesOutsideTheNetwork) {
  Net(4);
  EXPECT_FALSE(AddLineLogged({3, 99}, true));
  EXPECT_FALSE(DeleteLineLogged({0, 2}, false, 1, "1.00000"));
  EXPECT_FALSE(ChangeLineValueLogged({-1, 2}, false, 1, "1.00000", 2));
  EXPECT_EQ(ui.warnings.size(), 3u);
  EXPECT_EQ(ui.warnings[0], "Vertex numbers of a line must lie between 1 and 4.");
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Log().empty());
  // A delete that matches nothing is logged all the same.
  EXPECT_TRUE(DeleteLineLogged({1, 2}, true, 1, "1.00000"));
  EXPECT_EQ(Log(), std::vector<std::string>{"E 1 DELE [1,2,1,1.00000] (4)"});
}

// A replayed change that matches no line changes nothing and is logged all the same, as a
// delete is.
TEST_F(LineEditorTest, AReplayedChangeThatMatchesNothingIsLoggedAllTheSame) {
  Net(4);
  Edge(1, 2, 0.5);
  for (const std::string text : {"E 1 CHVALE [1,2,1, 5.00000, 2] (4)", "E 1 CHRNUME [1,3,1, 0.50000, 3] (4)",
                                  "E 1 CHVALA [1,2,1, 0.50000, -1.5] (4)"}) {
    MacroLine probe(text);
    const CommandRecord* record = nullptr;
    for (const CommandRecord& r : LineEditorCommands())
      if (r.keyword == probe.Keyword()) record = &r;
    ASSERT_NE(record, nullptr) << text;
    MacroLine line(text);
    EXPECT_TRUE(record->replay(line, MacroSlotOffsets{})) << text;
  }
  EXPECT_EQ(Lines(), std::vector<std::string>{"1-2 0.50 r1"});
  // The new value as a change that matched logs it.
  EXPECT_EQ(Log(), (std::vector<std::string>{"E 1 CHVALE [1,2,1, 5.00000, 2.00000] (4)",
                                             "E 1 CHRNUME [1,3,1, 0.50000, 3] (4)",
                                             "E 1 CHVALA [1,2,1, 0.50000, -1.50000] (4)"}));
}

// A replayed change of relation takes any new relation number the line holds, 0 and negative
// ones too, as the relations of a network may be numbered; the dialog asks for 1 and more.
// A number past the largest relation number, or no integer, is refused.
TEST_F(LineEditorTest, AReplayedRelationChangeTakesAnyRelationNumber) {
  Net(4);
  Edge(1, 2, 0.5);
  const auto replay = [](const std::string& text) {
    MacroLine probe(text);
    for (const CommandRecord& r : LineEditorCommands())
      if (r.keyword == probe.Keyword()) {
        MacroLine line(text);
        return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
      }
    ADD_FAILURE() << text;
    return false;
  };
  EXPECT_TRUE(replay("E 1 CHRNUME [1,2,1, 0.50000, -2] (4)"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"1-2 0.50 r-2"});
  EXPECT_TRUE(replay("E 1 CHRNUME [1,2,-2, 0.50000, 0] (4)"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"1-2 0.50 r0"});
  EXPECT_EQ(Log(), (std::vector<std::string>{"E 1 CHRNUME [1,2,1, 0.50000, -2] (4)",
                                             "E 1 CHRNUME [1,2,-2, 0.50000, 0] (4)"}));
  EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  // A real is rounded to the relation number it names, halves to even, and the line logs
  // the relation it gave.
  EXPECT_TRUE(replay("E 1 CHRNUME [1,2,0, 0.50000, 2.5] (4)"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"1-2 0.50 r2"});
  EXPECT_TRUE(replay("E 1 CHRNUME [1,2,2, 0.50000, 3.5] (4)"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"1-2 0.50 r4"});
  EXPECT_EQ(Log().back(), "E 1 CHRNUME [1,2,2, 0.50000, 4] (4)");
  for (const char* refused : {"E 1 CHRNUME [1,2,4, 0.50000, 2147483647] (4)",
                              "E 1 CHRNUME [1,2,4, 0.50000, -3e9] (4)",
                              "E 1 CHRNUME [1,2,4, 0.50000, nan] (4)"}) {
    ui.warnings.clear();
    replay(refused);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{std::string("Error in line: ") + refused});
  }
  EXPECT_EQ(Lines(), std::vector<std::string>{"1-2 0.50 r4"});
}

TEST_F(LineEditorTest, ViewEditAsksTheVertexUntilItIsInTheNetwork) {
  Net(4);
  CurrentNetwork->vd[3]->id = "Carol";
  ui.Answer("7");
  ui.Answer("Carol");
  LineEditorFromDraw = true;
  ASSERT_TRUE(SelectVertexToEdit());
  EXPECT_EQ(LineEditor().vertex, 3);
  EXPECT_FALSE(LineEditorFromDraw);
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_NE(ui.questions[0].find("Edit lines incident to vertex"), std::string::npos);
  EXPECT_NE(ui.questions[0].find("Select vertex number or vertex label:"), std::string::npos);
  EXPECT_TRUE(Log().empty());
  ResetLineEditor();
  EXPECT_FALSE(SelectVertexToEdit());  // cancelled
  EXPECT_FALSE(LineEditor().visible);
}

}  // namespace
}  // namespace omrex::test
