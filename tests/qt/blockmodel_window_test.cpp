// The blockmodeling windows on the offscreen platform: the model box shows the image grid,
// a click on a cell selects its types, a run from the window reports; the stored size, the
// constraints that widen with the window, the main window's colours and the compact window
// of the restricted options; both windows are rendered to PNG.
#include "qt/blockmodel_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "blockmodel/blockmodel_commands.h"
#include "model/core/network.h"
#include "model/session/command_memory.h"
#include "qt/qt_frontend.h"
#include "qt_support.h"
#include "support/fixture.h"
#include "ui/settings.h"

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
  CreateNetwork(CurrentNetwork, 6, 0);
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

class BlockmodelQtLookTest : public QtFrontendTest {
 protected:
  void SetUp() override {
    QtFrontendTest::SetUp();
    ResetBlockmodelWindows();
  }
  void TearDown() override {
    ResetBlockmodelWindows();
    QtFrontendTest::TearDown();
  }
  void Keep(QWidget& window, const std::string& name) {
    window.grab().save(QString::fromStdString(TempPath(name)), "PNG");
    if (const char* keep = std::getenv("OMREX_KEEP_PNG")) window.grab().save(QString(keep) + "/" + name.c_str(), "PNG");
  }
};

// The size read from the settings file is the window's size when it is made; sizing the
// window widens the constraints group and both its boxes by as much, and the settings file
// keeps the new size. Activation gives the window and its lists the main window's colours.
TEST_F(BlockmodelQtLookTest, StoredSizeWideningConstraintsAndColours) {
  WriteTemp("size.ini", "Form1m.Width 980\nForm1m.Height 820\n");
  ASSERT_TRUE(ReadAllSettings(TempPath("size.ini")));
  CreateNetwork(CurrentNetwork, 6, 0);
  CommandMemory().SetChecked("Simple1", false);
  OpenBlockmodelWindow(false, true, 0);
  BlockmodelChoiceChange(false, kUserDefined);
  BlockmodelQtWindow window(false);
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.width(), 980);
  EXPECT_EQ(window.height(), 820);
  QGroupBox* group = window.ConstraintsGroup();
  ASSERT_TRUE(group->isVisible());
  const int groupWidth = group->width(), listWidth = window.InModel()->width();
  const int margin = window.width() - group->geometry().right();
  EXPECT_EQ(window.Available()->width(), listWidth);
  EXPECT_GT(groupWidth, 300);
  window.resize(1180, 820);
  QCoreApplication::processEvents();
  EXPECT_EQ(group->width(), groupWidth + 200);
  EXPECT_EQ(window.InModel()->width(), listWidth + 200);
  EXPECT_EQ(window.Available()->width(), listWidth + 200);
  EXPECT_EQ(window.width() - group->geometry().right(), margin);
  ASSERT_TRUE(WriteSettingsFile(TempPath("after.ini"), false));
  EXPECT_NE(ReadFile(TempPath("after.ini")).find("Form1m.Width 1180\n"), std::string::npos);
  // A size the user gives, smaller than the controls would like, stays while the same
  // controls are shown.
  const QSize user(1180, window.minimumSizeHint().height());
  ASSERT_LT(user.height(), window.sizeHint().height());
  window.resize(user);
  BlockmodelErrorTypeClick(false, 1);
  window.Sync();
  EXPECT_EQ(window.size(), user);
  // The image grid: two columns of 100 and rows of 22 between lines of 2.
  EXPECT_EQ(window.Grid()->width(), 3 * 2 + 2 * 100);
  EXPECT_EQ(window.Grid()->height(), 3 * 2 + 2 * 22);

  MainWindowLook look;
  look.selectorBackground = QColor(255, 255, 204);
  look.selectorText = QColor(128, 0, 0);
  look.listBackground = QColor(230, 240, 255);
  qt->SetLook(look);
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&window, &activate);
  EXPECT_EQ(window.palette().color(QPalette::Window), look.selectorBackground);
  for (QWidget* view : std::initializer_list<QWidget*>{window.ModelBox(), window.Grid(), window.Types(),
                                                        window.Weights(), window.Priorities(), window.InModel(),
                                                        window.Available()}) {
    EXPECT_EQ(view->palette().color(QPalette::Base), look.listBackground) << view->objectName().toStdString();
    EXPECT_EQ(view->palette().color(QPalette::Text), look.selectorText) << view->objectName().toStdString();
  }
  Keep(window, "blockmodel1m_user.png");
}

// Under "Restricted Options" the window is as small as its buttons need; showing the
// options grows it to hold them, and restricting them again does not shrink it.
TEST_F(BlockmodelQtLookTest, RestrictedOptionsWindowGrowsAndNeverShrinks) {
  for (bool two : {false, true}) {
    ResetBlockmodelWindows();
    CreateNetwork(CurrentNetwork, 8, two ? 4 : 0);
    CommandMemory().SetChecked("Simple1", true);
    OpenBlockmodelWindow(two, true, 0);
    BlockmodelQtWindow window(two);
    ASSERT_TRUE(window.isVisible());
    const QSize restricted = window.size();
    EXPECT_LT(restricted.height(), 400) << two;
    EXPECT_LT(restricted.width(), 500) << two;
    EXPECT_GE(restricted.height(), window.RunFast()->geometry().bottom()) << two;
    Keep(window, two ? "blockmodel2m_restricted.png" : "blockmodel1m_restricted.png");
    CommandMemory().SetChecked("Simple1", false);
    OpenBlockmodelWindow(two, true, 0);
    window.Sync();
    QCoreApplication::processEvents();
    EXPECT_GT(window.height(), restricted.height()) << two;
    EXPECT_GE(window.height(), window.sizeHint().height()) << two;
    EXPECT_TRUE(window.rect().contains(window.Weights()->geometry())) << two;
    const QSize full = window.size();
    Keep(window, two ? "blockmodel2m_options.png" : "blockmodel1m_options.png");
    CommandMemory().SetChecked("Simple1", true);
    OpenBlockmodelWindow(two, true, 0);
    window.Sync();
    EXPECT_EQ(window.size(), full) << two;
  }
}

}  // namespace
}  // namespace omrex::test
