// The export defaults window and its colour picker on the offscreen platform: fields show
// the model, clicks open the number dialog and the picker, and the picker's clicks reach
// the fields with their preview colours.
#include "qt/export_defaults_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "draw/draw_commands.h"
#include "export/export_commands.h"
#include "macro/command_catalog.h"
#include "model/session/export_defaults.h"
#include "qt/main_look.h"
#include "qt/qt_frontend.h"
#include "qt/window_place.h"
#include "qt_support.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

class ExportDefaultsQtTest : public OmrexTest {
 protected:
  void TearDown() override {
    ResetExportDefaults();
    OmrexTest::TearDown();
  }
};

TEST_F(ExportDefaultsQtTest, FieldsPickerAndOptionsItem) {
  ExportDefaultsWindow window;
  EXPECT_EQ(window.windowTitle().toStdString(), "EPS, SVG, X3D, and VRML Defaults");
  EXPECT_EQ(window.Field("ic")->text().toStdString(), "LightOrange");
  EXPECT_TRUE(window.CheckBox("OverwriteShapes")->isChecked());

  ui.Answer("7.999996");
  QTest::mouseClick(window.Field("lr"), Qt::LeftButton);
  EXPECT_EQ(ExportDefaults().lr, "8");
  EXPECT_EQ(window.Field("lr")->text().toStdString(), "8");

  QTest::mouseClick(window.Field("linc"), Qt::LeftButton);
  ColourPickerWindow* picker = window.Picker();
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->Tag(), 4);
  EXPECT_EQ(picker->List()->currentItem()->text().toStdString(), "MidnightBlue");
  QListWidgetItem* black = picker->List()->findItems("Black", Qt::MatchExactly).front();
  picker->List()->scrollToItem(black);
  QTest::mouseClick(picker->List()->viewport(), Qt::LeftButton, {},
                    picker->List()->visualItemRect(black).center());
  EXPECT_EQ(ExportDefaults().linc, "Black");
  EXPECT_EQ(window.Field("linc")->palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_EQ(window.Field("linc")->palette().color(QPalette::Text), QColor(255, 255, 255));

  // Straight lines hide the Bezier fields.
  window.show();
  window.CheckBox("StraightLinesOnly1")->click();
  EXPECT_TRUE(ExportDefaults().StraightLinesOnly1);
  EXPECT_FALSE(window.Field("a1")->isVisible());
  window.grab().save(QString::fromStdString(TempPath("export_defaults.png")), "PNG");
  if (const char* keep = std::getenv("OMREX_KEEP_PNG")) window.grab().save(QString(keep) + "/export_defaults.png", "PNG");
  window.hide();

  // Export > Options shows the window.
  EXPECT_FALSE(window.isVisible());
  ASSERT_TRUE(RunDrawWindowCommand("Options3"));
  EXPECT_TRUE(window.isVisible());
}

// The keys that press a button press a field: Enter or Return opens the number query,
// Space the colour picker, where Return takes the name the arrows reached; other keys
// change nothing.
TEST_F(ExportDefaultsQtTest, FieldsAndPickerWorkByKeys) {
  ExportDefaultsWindow window;
  QTest::keyClicks(window.Field("lr"), "5x");
  QTest::keyClick(window.Field("lr"), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_FALSE(window.Picker()->isVisible());
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    ui.Answer(key == Qt::Key_Return ? "6" : "7.5");
    QTest::keyClick(window.Field("lr"), key);
  }
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ExportDefaults().lr, "7.50");
  EXPECT_EQ(window.Field("lr")->text().toStdString(), "7.50");

  QTest::keyClick(window.Field("linc"), Qt::Key_Space);
  ColourPickerWindow* picker = window.Picker();
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->Tag(), 4);
  QListWidget* list = picker->List();
  const int from = list->currentRow();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(ExportDefaults().linc, "MidnightBlue");  // moving is no choice yet
  QTest::keyClick(list, Qt::Key_Return);
  const std::string chosen = list->item(from + 1)->text().toStdString();
  EXPECT_NE(chosen, "MidnightBlue");
  EXPECT_EQ(ExportDefaults().linc, chosen);
  EXPECT_EQ(window.Field("linc")->text().toStdString(), chosen);
  picker->hide();
}

// Export > Options gives the window its client size each time it opens: as wide as the sizes
// group reaches and as high as the line group reaches, 10 pixels beyond each (the rest
// scrolls), also where the screen has no room for that size beside the window it was opened
// from, and whatever size and place the user left it at; it opens whole on the screen.
TEST_F(ExportDefaultsQtTest, ExportOptionsGivesTheClientSizeOfTheFirstGroupsEachTime) {
  // The program's font small enough that the window fits on the test's screen at that size.
  struct SmallFont {
    QFont before = QApplication::font();
    SmallFont() {
      QFont small = before;
      small.setPixelSize(5);
      QApplication::setFont(small);
    }
    ~SmallFont() { QApplication::setFont(before); }
  } smallFont;
  ExportDefaultsWindow window;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Opened from a window in the middle of the screen, with no room for it on either side.
  QWidget from;
  from.setGeometry(screen.center().x() - 150, screen.top() + 100, 300, 300);
  from.show();
  window.owner = [&from] { return &from; };
  const QWidget* page = window.findChild<QWidget*>("Form10Page");
  const QScrollArea* scroll = window.findChild<QScrollArea*>("Form10Scroll");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(scroll, nullptr);
  const auto open = [&window](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(RunDrawWindowCommand("Options3"));
    QApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
  };
  const auto expectSize = [&](const char* when) {
    SCOPED_TRACE(when);
    const QRect sizes = page->findChild<QWidget*>("GroupBox2")->geometry();
    const QRect lines = page->findChild<QWidget*>("GroupBox3")->geometry();
    EXPECT_EQ(window.width(), sizes.right() + 1 + 10);
    // No higher than the page, which ends a little less than 10 pixels below its groups.
    EXPECT_EQ(scroll->viewport()->height(), std::min(lines.bottom() + 1 + 10, page->height()));
    // Every group whole in it, with no room to spare and no scroll bar.
    EXPECT_EQ(scroll->viewport()->size(), page->minimumSizeHint());
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " off the screen";
  };
  open("first opening");
  expectSize("first opening");
  const QSize first = window.size();
  ASSERT_LT(first.width(), screen.width());
  ASSERT_LT(first.height(), screen.height());

  struct Case {
    const char* what;
    std::function<void()> before;  // what the user did before closing it
    std::function<void()> closed;  // what changed while it was closed
  };
  const Case cases[] = {
      {"widened by the user", [&] { window.resize(screen.size() - QSize(20, 20)); }, {}},
      // Its groups spread wider and lower than the size Export > Options gives.
      {"made larger than its groups", [&] { window.resize(page->minimumSizeHint() + QSize(300, 200)); }, {}},
      {"moved to the bottom right corner", [&] { window.move(screen.right() - 40, screen.bottom() - 40); }, {}},
      {"moved above the screen's top left corner", [&] { window.move(screen.left() - 200, screen.top() - 100); },
       {}},
      // The line group without its Bezier fields (settings read while it was closed), and
      // with them again.
      {"straight lines chosen while closed", [] {}, [] { ExportDefaults().StraightLinesOnly1 = true; }},
      {"Bezier curves chosen again while closed", [] {}, [] { ExportDefaults().StraightLinesOnly1 = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    QApplication::processEvents();
    window.close();
    if (c.closed) c.closed();
    open(c.what);
    expectSize(c.what);
    if (!ExportDefaults().StraightLinesOnly1) {
      EXPECT_EQ(window.size(), first);
    }
  }

}

// The colour picker opens beside the window, narrowed to the room there where neither side
// has enough for it, and grows to its longest name once it shows: grown, it stays clear of
// the window's title bar.
TEST_F(ExportDefaultsQtTest, ThePickerGrownToItsNamesKeepsTheWindowsTitleBarClear) {
  ExportDefaultsWindow window;
  window.show();
  QApplication::processEvents();
  // Moved by the user: 88 pixels left of it, less than the picker needs and more than half
  // of that; none right of it.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  window.setGeometry(screen.left() + 100, screen.top() + 60, screen.width() - 104, 300);
  QApplication::processEvents();
  const ScreenRect titleBar = TopStrip(window);
  ASSERT_GT(titleBar.height, 0);
  QTest::mouseClick(window.Field("ic"), Qt::LeftButton);
  QApplication::processEvents();
  const ColourPickerWindow& picker = *window.Picker();
  ASSERT_TRUE(picker.isVisible());
  EXPECT_GE(picker.List()->viewport()->width(), picker.List()->sizeHintForColumn(0));
  const ScreenRect frame = FrameRect(picker);
  EXPECT_GT(frame.width, 88) << "the picker fitted the room left of the window";
  const bool meets = frame.left < titleBar.left + titleBar.width && titleBar.left < frame.left + frame.width &&
                     frame.top < titleBar.top + titleBar.height && titleBar.top < frame.top + frame.height;
  EXPECT_FALSE(meets) << "the picker at " << frame.left << "," << frame.top << " " << frame.width << "x"
                      << frame.height << " over the window's title bar";
}

class ExportDefaultsLookTest : public QtFrontendTest {
 protected:
  void TearDown() override {
    ResetExportDefaults();
    QtFrontendTest::TearDown();
  }
};

// The picker's list takes the main window's list colours and font style: the list box's
// background, the selectors' text colour, the list font's bold and italic.
TEST_F(ExportDefaultsLookTest, PickerTakesTheMainWindowsListColours) {
  MainWindowLook look;
  look.selectorText = QColor(128, 0, 0);
  look.listBackground = QColor(230, 240, 255);
  look.listBold = false;
  look.listItalic = true;
  qt->SetLook(look);
  ExportDefaultsWindow window;
  window.show();
  QTest::mouseClick(window.Field("bc"), Qt::LeftButton);
  QListWidget* list = window.Picker()->List();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->palette().color(QPalette::Base), look.listBackground);
  EXPECT_EQ(list->palette().color(QPalette::Text), look.selectorText);
  EXPECT_FALSE(list->font().bold());
  EXPECT_TRUE(list->font().italic());
  // Every name shows whole.
  EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
  window.Picker()->grab().save(QString::fromStdString(TempPath("colour_picker.png")), "PNG");
  if (const char* keep = std::getenv("OMREX_KEEP_PNG"))
    window.Picker()->grab().save(QString(keep) + "/colour_picker.png", "PNG");
}

}  // namespace
}  // namespace omrex::test
