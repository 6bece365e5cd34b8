// Combo boxes bound to selector models: refills from the model routines reach the box,
// and a row the user picks reaches the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "model/commands/partition_ops.h"
#include "model/session/selectors.h"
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

}  // namespace
}  // namespace omrex::test
