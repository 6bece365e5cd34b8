// Files dropped on the windows are read each in the command frame: one that runs the memory
// out gives its warning and leaves nothing, and the files dropped with it are read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include "model/core/program_state.h"
#include "program_fixture.h"
#include "qt/draw_window.h"
#include "qt/qt_frontend.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "support/alloc_limit.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

using DroppedFilesTest = ProgramTest;

TEST_F(DroppedFilesTest, AFileThatRunsTheMemoryOutWarnsAndTheOthersAreRead) {
  // A network that never ends.
  const std::string endless = TempPath("z.net");
  fs::create_symlink("/dev/zero", endless);
  const struct {
    const char* window;
    QWidget* target;
    const char* file;
    const char* selector;
  } drops[] = {
      {"main", &Main(), "classes.clu", "Clustering"},
      {"Report", program->Frontend()->Report(), "order.per", "Permutation"},
      {"Draw", program->Draw(), "members.cls", "Cluster"},
  };
  for (const auto& d : drops) {
    SCOPED_TRACE(d.window);
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);
    {
      const AllocationLimit limit(size_t{2} << 20);
      Drop(*d.target, {endless, DataPath(d.file)});
    }
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.warnings, std::vector<std::string>{"Not enough memory."});
    EXPECT_EQ(NetworkList, nullptr);
    EXPECT_EQ(NextNetworkNumber, 1);
    EXPECT_EQ(Main().Selector(d.selector)->count(), 1);
  }
}

}  // namespace
}  // namespace omrex::test
