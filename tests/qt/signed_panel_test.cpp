// The signed panel of the Options window on the offscreen platform: its grid shaped by the
// current network and partition (1-mode and 2-mode), typed cells, the RUN button, and
// pictures of both layouts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QTableView>
#include <QUrl>

#include <set>

#include "model/core/objects.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/files/partition_files.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "program_fixture.h"
#include "qt/options_window.h"
#include "qt/qt_text.h"

namespace omrex::test {
namespace {

class SignedPanelTest : public ProgramTest {
 protected:
  OptionsWindow& Window() { return *program->Options(); }
  void Read(const std::string& net, const std::string& clu) {
    ASSERT_TRUE(ReadNetworkFile(TempPath(net)).ok);
    ASSERT_TRUE(ReadPartitionFile(TempPath(clu), true).ok);
    RefreshObjectSelectorsNow();
  }
  std::string Header(Qt::Orientation o, int section) {
    return Ss(Window().Grid()->model()->headerData(section, o, Qt::DisplayRole).toString());
  }
  // The window's picture: saved as a PNG and read back, with more than a few colours.
  void Picture(const std::string& name) {
    QApplication::processEvents();
    const QPixmap shot = Window().grab();
    const std::string file = TempPath(name);
    ASSERT_TRUE(shot.save(Qs(file), "PNG"));
    const QImage img(Qs(file));
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 10u);
    if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS")) shot.save(QString(keep) + "/" + Qs(name));
  }
};

TEST_F(SignedPanelTest, GridFollowsTheModesAndTheRunMakesPartitions) {
  WriteTemp("signed.net",
            "*Vertices 6\n*Edges\n1 2 1\n2 3 2\n1 3 1\n4 5 1\n5 6 1\n1 4 -2\n3 6 -1\n3 4 0.5\n");
  WriteTemp("three.clu", "*Vertices 6\n1\n2\n3\n1\n2\n3\n");
  WriteTemp("two.net", "*Vertices 6 2\n*Edges\n1 3 1\n1 4 -1\n2 5 1\n2 6 2\n");
  WriteTemp("two.clu", "*Vertices 6\n1\n2\n3\n4\n5\n5\n");
  Read("signed.net", "three.clu");
  Options().RelaxedBalance = Options().RelPrespec = true;
  Action("BalancePartitioningmethod1")->trigger();
  // The window takes the menu item's caption; the group keeps its own title.
  EXPECT_EQ(Ss(Window().windowTitle()), "Balance Partitioning method*");
  const auto* group = qobject_cast<const QGroupBox*>(Window().Panel("SignedOptions"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Ss(group->title()), "Partitioning Signed Networks");
  QTableView* grid = Window().Grid();
  ASSERT_TRUE(grid->isVisible());
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->columnCount(), 3);
  EXPECT_EQ(Header(Qt::Horizontal, 2), "3");
  EXPECT_EQ(Header(Qt::Vertical, 0), "1");
  // Typed cells keep their first character upper-cased, or nothing.
  for (auto [row, text] : {std::pair{0, "p"}, std::pair{1, "np"}, std::pair{2, "x"}})
    grid->model()->setData(grid->model()->index(row, row), Qs(text), Qt::EditRole);
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 1), "P");
  EXPECT_EQ(*Options().StringGrid1.Cell(2, 2), "N");
  EXPECT_EQ(*Options().StringGrid1.Cell(3, 3), "");
  grid->model()->setData(grid->model()->index(2, 2), "0", Qt::EditRole);
  Picture("signed_1mode.png");

  // RUN: a prespecified search whose partitions join the list.
  Options().Edit10 = "5";
  const int32_t before = CurrentPartition->oznaka_tabele;
  QAbstractButton* run = Window().Button("Button6");
  ASSERT_TRUE(run->isEnabled());
  run->click();
  EXPECT_GT(CurrentPartition->oznaka_tabele, before);
  EXPECT_NE(CurrentPartition->vsebina.find("Balancing (prespecified) N1"), std::string::npos);

  // A 2-mode network: two row clusters and the column clusters numbered after them.
  Read("two.net", "two.clu");
  Window().ShowPanel("SignedOptions", "Partitioning Signed Networks");
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->model()->columnCount(), 3);
  EXPECT_EQ(Header(Qt::Horizontal, 0), "3");
  EXPECT_EQ(Header(Qt::Horizontal, 2), "5");
  EXPECT_TRUE(Window().Field("Edit12")->isVisible());
  Picture("signed_2mode.png");
}

// A model dropped on the panel fills the grid with its characters as they stand: a
// lower-case "p" shows as "p" (a free block), "." leaves the cell empty.
TEST_F(SignedPanelTest, ADroppedModelShowsItsCharactersAsTheyStand) {
  WriteTemp("signed.net", "*Vertices 4\n*Edges\n1 2 1\n3 4 1\n1 3 -1\n");
  WriteTemp("two.clu", "*Vertices 4\n1\n1\n2\n2\n");
  WriteTemp("lower.sml", "pN\n.P\n");
  Read("signed.net", "two.clu");
  Options().RelaxedBalance = Options().RelPrespec = true;
  Action("BalancePartitioningmethod1")->trigger();
  QTableView* grid = Window().Grid();
  ASSERT_TRUE(grid->isVisible());
  DialogDriver boxes;  // closes a box that no one should see
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Qs(TempPath("lower.sml")))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &drop);
  EXPECT_EQ(boxes.unexpected, 0);
  EXPECT_TRUE(boxes.warnings.empty()) << ::testing::PrintToString(boxes.warnings);
  const auto shown = [&](int row, int col) {
    return Ss(grid->model()->data(grid->model()->index(row, col), Qt::DisplayRole).toString());
  };
  EXPECT_EQ(shown(0, 0), "p");
  EXPECT_EQ(shown(0, 1), "N");
  EXPECT_EQ(shown(1, 0), "");
  EXPECT_EQ(shown(1, 1), "P");
}

}  // namespace
}  // namespace omrex::test
