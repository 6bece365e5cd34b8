// The line editor window: opened from File > Network > View/Edit, its rows clicked with the
// mouse, its picture, and its closing when the network is disposed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "draw/draw_state.h"
#include "draw/line_editor.h"
#include "draw_test_support.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/session/selectors.h"
#include "program_fixture.h"
#include "qt/draw_window.h"
#include "qt/line_editor_window.h"
#include "qt/qt_text.h"
#include "qt/window_place.h"

namespace omrex::test {
namespace {

class LineEditorWindowTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetLineEditor();
    const std::string net = WriteTemp("five.net",
                                      "*Vertices 5\n1 \"Ann\"\n2 \"Bob\"\n3 \"Cid\"\n4 \"Dan\"\n"
                                      "5 \"Eve\"\n*Arcs\n1 2 1\n3 2 2.5\n*Edges\n2 4 1\n");
    ASSERT_TRUE(Main().OpenFiles({net}));
  }
  void TearDown() override {
    ResetLineEditor();
    ProgramTest::TearDown();
  }
  static std::string SessionLog() { return ReadFile(SessionLogFileName); }
  LineEditorWindow& Editor() { return *program->LineEditorView(); }
  QRect RowRect(int row) {
    QListView* list = Editor().List();
    return list->visualRect(list->model()->index(row, 0));
  }
};

TEST_F(LineEditorWindowTest, ViewEditOpensTheListAndADoubleClickDeletesARow) {
  DialogDriver driver;
  driver.Fill({"Bob"});
  Action("Edit1")->trigger();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  ASSERT_TRUE(Editor().isVisible());
  QListView* list = Editor().List();
  ASSERT_EQ(list->model()->rowCount(), 4);  // two arcs in, one edge, Newline
  EXPECT_EQ(Ss(Editor().windowTitle()), "Editing Network: " + CurrentNetwork->vsebina + ". Vertex:2");
  EXPECT_EQ(Ss(list->model()->index(3, 0).data().toString()), "      Newline");
  const QImage shot = SaveShot(Editor(), ScreenshotPath(TempPath(""), "line_editor.png"));
  ASSERT_FALSE(shot.isNull());

  driver.Press(QMessageBox::Yes);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowRect(1).center());
  ASSERT_TRUE(driver.Done());
  ASSERT_EQ(driver.questions.size(), 2u);  // the vertex, the deletion
  EXPECT_EQ(driver.questions[1], "Delete line: rel=1, 3.2, val= 2.50000 ?");
  EXPECT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(CountLines(CurrentNetwork), 2);
  EXPECT_NE(SessionLog().find("E 1 DELA [3,2,1,2.50000] (5)"), std::string::npos);
}

TEST_F(LineEditorWindowTest, RightAndMiddleButtonsChangeAndSubdivide) {
  ShowVertexLines(2, 0);
  QListView* list = Editor().List();
  DialogDriver driver;
  driver.Fill({"4", "2"});
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, RowRect(0).center());
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0) << SessionLog();
  EXPECT_NE(SessionLog().find("E 1 CHVALA [1,2,1, 1.00000, 4.00000] (5)"), std::string::npos) << SessionLog();
  EXPECT_NE(SessionLog().find("E 1 CHRNUMA [1,2,1, 4.00000, 2] (5)"), std::string::npos);

  driver.Press(QMessageBox::Yes);
  QTest::mouseClick(list->viewport(), Qt::MiddleButton, {}, RowRect(2).center());
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(CurrentNetwork->dimen, 6);
  EXPECT_EQ(Ss(Main().Selector("Relations")->currentText()), CurrentNetwork->vsebina);
  EXPECT_TRUE(Editor().isVisible());
  EXPECT_EQ(LineEditor().network, CurrentNetwork);
}

// Rows are never cut: each is as wide as the editor's scroll range (and its own text), a
// longer row after a short first one included, and the horizontal scroll bar reaches the
// end of the longest row, where the labels of its end vertices stand.
TEST_F(LineEditorWindowTest, LongRowsScrollInsteadOfBeingCut) {
  const std::string label(70, 'L');
  const std::string net = WriteTemp(
      "long.net", "*Vertices 3\n1 \"a\"\n2 \"b\"\n3 \"" + label + "\"\n*Arcs\n3 2 1\n1 2 1\n");
  ASSERT_TRUE(Main().OpenFiles({net}));
  ShowVertexLines(2, 0);
  QListView* list = Editor().List();
  Editor().resize(320, 200);
  QApplication::processEvents();
  ASSERT_EQ(list->model()->rowCount(), 3);
  const QString longest = list->model()->index(1, 0).data().toString();
  ASSERT_TRUE(longest.endsWith(Qs(label) + ".b")) << Ss(longest);
  EXPECT_LT(list->model()->index(0, 0).data().toString().size(), longest.size());
  const int textWidth = list->fontMetrics().horizontalAdvance(longest);
  for (int row = 0; row < 3; ++row) {
    EXPECT_GE(RowRect(row).width(), textWidth) << row;
    EXPECT_GE(RowRect(row).width(), LineEditor().scrollRange) << row;
  }
  QScrollBar* bar = list->horizontalScrollBar();
  EXPECT_GE(bar->maximum() + list->viewport()->width(), LineEditor().scrollRange);
  // Scrolled until the end of the longest row stands at the right edge.
  bar->setValue(textWidth - list->viewport()->width() + 8);
  QApplication::processEvents();
  const QImage shot = SaveShot(Editor(), ScreenshotPath(TempPath(""), "line_editor_scrolled.png"));
  ASSERT_FALSE(shot.isNull());
}

// A line editor opened from the Draw window redraws the drawing as it subdivides a line and
// offers to mirror the new vertex, while the Draw window is open; a Draw window the user
// closed (or minimized) meanwhile stays so, unasked, and the editor keeps the user's work in
// front.
TEST_F(LineEditorWindowTest, ASubdivisionLeavesADrawWindowClosedMeanwhileClosed) {
  const std::string net = WriteTemp(
      "drawn.net", "*Vertices 3\n1 \"a\" 0.2 0.5 0.5\n2 \"b\" 0.5 0.5 0.5\n3 \"c\" 0.8 0.2 0.5\n*Edges\n2 3\n1 2\n");
  struct Case {
    const char* what;
    bool close;     // the Draw window closed after the editor opened
    bool minimize;  // or minimized
  };
  const Case cases[] = {{"the Draw window open", false, false},
                        {"the Draw window closed", true, false},
                        {"the Draw window minimized", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Main().OpenFiles({net}));
    ASSERT_TRUE(Main().RunItem("Draw1"));
    DrawWindow& draw = *program->Draw();
    ASSERT_TRUE(draw.isVisible());
    // The vertex b by the right button: its lines, the editor in front.
    QTest::mouseClick(draw.View(), Qt::RightButton, {}, QPoint(ScreenX(0.5), ScreenY(0.5)));
    ASSERT_TRUE(LineEditor().visible);
    ASSERT_EQ(LineEditor().vertex, 2);
    ASSERT_TRUE(Editor().isVisible());
    if (c.close) draw.close();
    if (c.minimize) draw.showMinimized();
    QApplication::processEvents();
    const int32_t before = CurrentNetwork->dimen;
    const bool open = !c.close && !c.minimize;
    bool drawShownAsked = false;
    DialogDriver driver;
    driver.Press(QMessageBox::Yes);  // "Subdivide line: ..."
    // "Mirror new line ?", asked only while the drawing stands open.
    if (open)
      driver.Then([&](QWidget* dialog) {
        drawShownAsked = draw.isVisible() && !draw.isMinimized();
        QMetaObject::invokeMethod(dialog, "reject");
      });
    QTest::mouseClick(Editor().List()->viewport(), Qt::MiddleButton, {}, RowRect(0).center());
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(driver.unexpected, 0);
    ASSERT_EQ(driver.questions.size(), open ? 2u : 1u);
    EXPECT_EQ(driver.questions.back(), open ? "Mirror new line ?" : "Subdivide line: 1-2 ?");
    EXPECT_EQ(CurrentNetwork->dimen, before + 1);
    const bool drawShown = draw.isVisible() && !draw.isMinimized();
    EXPECT_EQ(drawShownAsked, open);
    EXPECT_EQ(drawShown, open);
    EXPECT_EQ(draw.isMinimized(), c.minimize);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_EQ(WorkingWindow(), &Editor());
    draw.showNormal();
    draw.close();
    ResetLineEditor();
  }
}

TEST_F(LineEditorWindowTest, DisposingItsNetworkClosesTheList) {
  ShowVertexLines(2, 0);
  ASSERT_TRUE(Editor().isVisible());
  DisposeNetwork(CurrentNetwork, false, true);
  RefreshNetworkList(CurrentNetwork, MainSelectors().Relations);
  EXPECT_FALSE(Editor().isVisible());
  EXPECT_EQ(Editor().List()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace omrex::test
