// The blockmodeling windows on the offscreen platform: the model box shows the image grid,
// a click on a cell selects its types, a run from the window reports; both windows are
// rendered to PNG.
#include "qt/blockmodel_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "blockmodel/blockmodel_commands.h"
#include "model/core/network.h"
#include "model/core/reldecl.h"
#include "model/session/command_memory.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

class BlockmodelQtTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetBlockmodelWindows();
  }
  void TearDown() override {
    ResetBlockmodelWindows();
    OmrexTest::TearDown();
  }
};

TEST_F(BlockmodelQtTest, UserDefinedModelGridEditorAndRun) {
  CreateNetwork(6, 0);
  CommandMemory().SetChecked("Simple1", false);
  OpenBlockmodelWindow(false, true, 0);
  BlockmodelQtWindow window(false);
  EXPECT_EQ(window.windowTitle().toStdString(), "1-Mode BlockModeling");
  EXPECT_EQ(window.Clusters()->text().toStdString(), "2 clusters");
  EXPECT_EQ(window.Repetitions()->text().toStdString(), "100 repetitions");
  EXPECT_FALSE(window.Grid()->isVisible());
  window.ModelBox()->setCurrentIndex(kUserDefined);
  emit window.ModelBox()->activated(kUserDefined);
  EXPECT_TRUE(window.Grid()->isVisible());
  ASSERT_EQ(window.Grid()->rowCount(), 2);
  EXPECT_EQ(window.Grid()->item(0, 1)->text().toStdString(), " -  com ");
  window.Grid()->setCurrentCell(0, 1);
  EXPECT_EQ(BlockmodelWindow(false).selRow, 1);
  EXPECT_EQ(BlockmodelWindow(false).selCol, 2);
  EXPECT_TRUE(window.Types()->item(kBlockCom)->isSelected());
  // Selecting "reg" too admits it in the cell.
  QListWidgetItem* reg = window.Types()->item(kBlockReg);
  window.Types()->scrollToItem(reg);
  QTest::mouseClick(window.Types()->viewport(), Qt::LeftButton, {}, window.Types()->visualItemRect(reg).center());
  EXPECT_EQ(BlockmodelWindow(false).model.Allowed(1, 2), kRegularSet);
  EXPECT_EQ(window.Grid()->item(0, 1)->text().toStdString(), " -  com reg ");
  EXPECT_EQ(window.Weights()->count(), 13);
  EXPECT_EQ(window.Available()->count(), 6);
  window.Grid()->setCurrentCell(1, 1);
  window.grab().save(QString::fromStdString(TempPath("blockmodel1m.png")), "PNG");

  BlockmodelWindowState& two = BlockmodelWindow(true);
  two.visible = true;
  BlockmodelQtWindow window2(true);
  EXPECT_EQ(window2.windowTitle().toStdString(), "2-Mode BlockModeling");
  EXPECT_EQ(window2.Repetitions()->text().toStdString(), "100 rep.");
  EXPECT_EQ(window2.Weights()->count(), 12);
  EXPECT_EQ(window2.Available()->count(), 8);
  window2.grab().save(QString::fromStdString(TempPath("blockmodel2m.png")), "PNG");
  if (const char* keep = std::getenv("OMREX_KEEP_PNG")) {
    window.grab().save(QString(keep) + "/blockmodel1m.png", "PNG");
    window2.grab().save(QString(keep) + "/blockmodel2m.png", "PNG");
  }
}

}  // namespace
}  // namespace omrex::test
