// Files dropped on the windows are read each in the command frame: one that runs the memory
// out gives its warning and leaves nothing, and the files dropped with it are read. A name
// that the session log could not hold is refused on every window that takes drops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/blockmodel_engine.h"
#include "blockmodel/blockmodel_file.h"
#include "model/commands/object_reads.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/files/network_reader.h"
#include "model/files/partition_files.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "program_fixture.h"
#include "qt/blockmodel_window.h"
#include "qt/draw_window.h"
#include "qt/options_window.h"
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

// A name whose bytes are not UTF-8 (a Latin-1 "é") dropped on any window that takes files
// is refused with its warning, its bytes shown as escapes, and nothing is read for it, not
// even the file whose name it reads as once decoded to text (U+FFFD in place of the byte);
// the same name in UTF-8 and an ordinary one are read. The main, Report and Draw windows
// open any kind of file, the Options window a signed model, a blockmodeling window a model.
TEST_F(DroppedFilesTest, ANameThatIsNotUtf8IsRefusedOnEveryWindow) {
  WriteTemp("signed.net", "*Vertices 4\n*Edges\n1 2 1\n3 4 1\n1 3 -1\n");
  WriteTemp("two.clu", "*Vertices 4\n1\n1\n2\n2\n");
  ASSERT_TRUE(ReadNetworkFile(TempPath("signed.net")).ok);
  ASSERT_TRUE(ReadPartitionFile(TempPath("two.clu"), true).ok);
  RefreshObjectSelectorsNow();
  // The signed panel with its grid, which takes a model dropped.
  Options().RelaxedBalance = Options().RelPrespec = true;
  Action("BalancePartitioningmethod1")->trigger();
  ASSERT_TRUE(program->Options()->Grid()->isVisible());
  BlockmodelModel model(false);
  model.FillImage(kStructuralSet, 1);
  ResetBlockmodelWindows();
  BlockmodelQtWindow blockmodel(false);

  const std::string partition = ReadFile(DataPath("classes.clu"));
  const struct {
    const char* window;
    QWidget* target;
    std::string extension;
    std::string text;
  } windows[] = {
      {"main", &Main(), ".clu", partition},
      {"Report", program->Frontend()->Report(), ".clu", partition},
      {"Draw", program->Draw(), ".clu", partition},
      {"Options", program->Options(), ".sml", "pN\n.P\n"},
      {"blockmodeling", &blockmodel, ".mdl", BlockmodelFileText(model, 2, 2)},
  };
  const struct {
    std::string stem;
    bool taken;
  } names[] = {{"caf\xe9", false}, {"café", true}, {"cafe", true}};
  for (const auto& w : windows) {
    // The name the Latin-1 one reads as, decoded to text: a file of its own.
    WriteTemp("caf\uFFFD" + w.extension, w.text);
    for (const auto& n : names) {
      const std::string file = WriteTemp(n.stem + w.extension, w.text);
      SCOPED_TRACE(std::string(w.window) + ": " + file);
      const int partitions = ListLength(PartitionList);
      DialogDriver boxes;  // records each box and closes it
      Drop(*w.target, {file});
      const std::vector<std::string> refusal = {TempPath("caf\\xE9" + w.extension) +
                                                " not accepted.\nA file name must be valid UTF-8."};
      EXPECT_EQ(boxes.warnings, n.taken ? std::vector<std::string>{} : refusal);
      if (w.extension == ".clu") {
        EXPECT_EQ(ListLength(PartitionList), partitions + (n.taken ? 1 : 0));
      }
      if (w.extension == ".mdl") {
        const std::string loaded = file + " successfully loaded.";
        EXPECT_EQ(std::count(boxes.messages.begin(), boxes.messages.end(), loaded), n.taken ? 1 : 0)
            << ::testing::PrintToString(boxes.messages);
      }
      if (w.extension == ".sml") {
        EXPECT_EQ(*std::as_const(Options().StringGrid1).Cell(1, 1), n.taken ? "p" : "");
        *Options().StringGrid1.Cell(1, 1) = "";
      }
    }
  }
  ResetBlockmodelWindows();
}

}  // namespace
}  // namespace omrex::test
