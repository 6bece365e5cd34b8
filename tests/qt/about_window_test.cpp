// The About window: its title, memo and colours from the main window, shown modally by
// Info > About once installed.
#include "qt/about_window.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>

#include "model/core/constants.h"
#include "qt_support.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "model/session/shell.h"
#include "ui/shell_state.h"

namespace omrex::test {
namespace {

using QtAboutWindowTest = QtFrontendTest;

TEST_F(QtAboutWindowTest, ShowsTheCaptionAndTheRelease) {
  // Set before the window is built, as nothing refreshes the window afterwards: the title keeps
  // just "Omrex32", while the memo's first line holds the whole caption, star included.
  MainCaption() = "Omrex32 " + VersionLabel + "*";
  AboutWindow window;
  EXPECT_EQ(window.windowTitle(), "Omrex32");
  EXPECT_EQ(window.Memo()->toPlainText(),
            QString::fromStdString("Omrex32 " + VersionLabel + "*\nRelease " + VersionDate));
  EXPECT_TRUE(window.Memo()->isReadOnly());
  // The window is not shown here, so isVisible() would be false for every label; isHidden() tells
  // that this one was hidden explicitly.
  EXPECT_TRUE(window.Label2()->isHidden());
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(169, 199, 190));
  EXPECT_EQ(window.Memo()->palette().color(QPalette::Base), QColor(169, 199, 190));
  EXPECT_EQ(window.Label1()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
}

TEST_F(QtAboutWindowTest, InfoAboutShowsItModally) {
  QWidget main;
  InstallAboutWindow(&main);
  DialogDriver driver;
  bool wasModal = false;
  // Queued before the menu item runs, because a modal dialog keeps RunMenuItem from returning
  // until accept() closes it.
  driver.Then([&](QWidget* dialog) {
    wasModal = dialog->isModal() && dialog->objectName() == "Form11";
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_TRUE(RunMenuItem("About1"));
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(wasModal);
  // Shell() outlives this test but main does not, so the hook is cleared.
  Shell().showAboutWindow = nullptr;
}

}  // namespace
}  // namespace omrex::test
