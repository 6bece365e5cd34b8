// Combo boxes bound to selector models: refills from the model routines reach the box,
// and a row the user picks reaches the model.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QWidget>

#include "draw/line_editor.h"
#include "model/commands/partition_ops.h"
#include "model/core/object_lists.h"
#include "model/session/selectors.h"
#include "program_fixture.h"
#include "qt/line_editor_window.h"
#include "qt/qt_text.h"
#include "qt/selector_binding.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

std::vector<std::string> Items(const QComboBox& box) {
  std::vector<std::string> out;
  for (int k = 0; k < box.count(); ++k) out.push_back(Ss(box.itemText(k)));
  return out;
}

class SelectorBindingTest : public QtFrontendTest {
 protected:
  QWidget window;
};

TEST_F(SelectorBindingTest, RefillOfTheModelReachesTheBox) {
  auto* box = new QComboBox(&window);
  SelectorModel& model = MainSelectors().Clustering;
  auto* binding = new SelectorBinding(box, &model);
  qt->AddSelectorBinding(binding);
  EXPECT_EQ(box->count(), 0);

  for (int32_t value : {4, 5, 6}) ConstantPartition({3, value});
  RefreshPartitionList(CurrentPartition, model, true);  // tells the frontend
  EXPECT_EQ(Items(*box), model.items);
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->currentIndex(), 2);
  EXPECT_EQ(Ss(box->currentText()), model.text);

  // Another kind's refresh leaves the box alone.
  model.items.push_back("not yet shown");
  qt->RefreshSelector(ObjectKind::Vector);
  EXPECT_EQ(box->count(), 3);
}

TEST_F(SelectorBindingTest, UserChoiceReachesTheModelAndTheHandler) {
  auto* box = new QComboBox(&window);
  SelectorModel model(ObjectKind::Network, "Relations", true);
  model.items = {"1. a (3)", "2. b (4)", "3. c (5)"};
  model.itemIndex = 2;
  model.text = model.items[2];
  SelectorBinding binding(box, &model);
  std::vector<int> chosen;
  binding.onUserChoice = [&](int row) { chosen.push_back(row); };
  window.show();

  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(model.itemIndex, 1);
  EXPECT_EQ(model.text, "2. b (4)");
  EXPECT_EQ(chosen, std::vector<int>{1});

  // Programmatic refreshes do not count as choices.
  model.itemIndex = 0;
  model.text = model.items[0];
  binding.Refresh();
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(chosen.size(), 1u);

  model.visible = false;
  binding.Refresh();
  EXPECT_TRUE(box->isHidden());
}

TEST_F(SelectorBindingTest, TextThatIsNotTheSelectedRow) {
  // After a network was added the text names it while the row stays where it was.
  SelectorModel model(ObjectKind::Network, "Relations", true);
  model.items = {"1. a (3)", "2. b (4)"};
  model.itemIndex = 0;
  model.text = "2. b (4)";

  auto* list = new QComboBox(&window);
  SelectorBinding listBinding(list, &model);
  EXPECT_EQ(list->currentIndex(), 1);  // a list-only box selects the row with the text

  auto* editable = new QComboBox(&window);
  editable->setEditable(true);
  model.text = "3. relabelled (4)";
  SelectorBinding editBinding(editable, &model);
  EXPECT_EQ(Ss(editable->currentText()), "3. relabelled (4)");
  EXPECT_EQ(editable->count(), 2);
}

// A label longer than the field shows from its start, where the object's number stands,
// whether the user picked it (the box has the focus) or the model changed.
TEST_F(SelectorBindingTest, ALongLabelShowsItsStart) {
  auto* box = new QComboBox(&window);
  box->setEditable(true);
  box->setFixedWidth(120);
  SelectorModel model(ObjectKind::Network, "Relations", true);
  const std::string tail(200, 'x');
  model.items = {"1. first " + tail, "2. second " + tail, "3. third " + tail};
  model.itemIndex = 2;
  model.text = model.items[2];
  SelectorBinding binding(box, &model);
  window.show();
  box->setFocus();
  QApplication::processEvents();
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"picked by the user", [box] { QTest::keyClick(box, Qt::Key_Up); }},
      {"refreshed from the model",
       [&] {
         model.itemIndex = 0;
         model.text = model.items[0];
         binding.Refresh();
       }},
  };
  for (const Step& step : steps) {
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 0) << step.what;
    EXPECT_EQ(Ss(box->currentText()), model.text) << step.what;
  }
}

// The main window's network selector after the line editor made new networks: its open list
// marks the network the box shows, and Enter there keeps that network current.
class SelectorListTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetLineEditor();
  }
  void TearDown() override {
    ResetLineEditor();
    ProgramTest::TearDown();
  }
};

TEST_F(SelectorListTest, EnterInTheOpenListAfterSubdivisionsKeepsTheShownNetwork) {
  const std::string net = WriteTemp("pairs.net", "*Vertices 4\n*Edges\n1 2\n3 4\n");
  ASSERT_TRUE(Main().OpenFiles({net}));
  ASSERT_TRUE(Main().OpenFiles({net}));
  QComboBox* relations = Main().Selector("Relations");
  ASSERT_EQ(relations->count(), 2);
  Main().show();
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Main(); }));

  // The user picks the first network, then subdivides a line of it twice in the line
  // editor: each subdivision makes a new network.
  relations->setFocus();
  QTest::keyClick(relations, Qt::Key_Up);
  ASSERT_EQ(CurrentNetwork, NetworkList);
  LineEditorWindow& editor = *program->LineEditorView();
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(ShowVertexLines(1, 0));
    QListView* list = editor.List();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    DialogDriver driver;
    driver.Press(QMessageBox::Yes);  // "Subdivide line: ..."
    QTest::mouseClick(list->viewport(), Qt::MiddleButton, {}, row.center());
    ASSERT_TRUE(driver.Done());
    ASSERT_EQ(driver.unexpected, 0);
  }
  ASSERT_EQ(ListLength(NetworkList), 4);
  const kaz shown = CurrentNetwork;
  ASSERT_EQ(RowInList(NetworkList, shown), 3);
  EXPECT_EQ(Ss(relations->currentText()), shown->vsebina);

  // Back in the main window, Alt+Down opens the selector's list, Enter takes the row it marks.
  editor.close();
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Main(); }));
  relations->setFocus();
  QTest::keyClick(relations, Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView* view = relations->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
  EXPECT_EQ(view->currentIndex().row(), 3);
  EXPECT_EQ(Ss(view->currentIndex().data().toString()), shown->vsebina);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
  EXPECT_EQ(CurrentNetwork, shown);
  EXPECT_EQ(Ss(relations->currentText()), shown->vsebina);
  EXPECT_EQ(MainSelectors().Relations.itemIndex, 3);
}

}  // namespace
}  // namespace omrex::test
