#include "model/session/session.h"

#include <utility>

#include "model/core/objects.h"
#include "model/files/object_output.h"
#include "model/replay/macro_objects.h"
#include "model/session/command_memory.h"
#include "model/session/options.h"
#include "model/session/shell.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

int upperResets = 0;
void CountUpperReset() { ++upperResets; }

using SessionTest = OmrexTest;

// Every part of the session that a command, a replay or a window can change comes back to
// its start, and an upper layer's reset runs once however often it was added.
TEST_F(SessionTest, ResetSessionPutsEveryPartBack) {
  NewPartition(PartitionList, CurrentPartition, 3, true);
  CommandMemory().SetTag("Strong1", 42);
  MacroRun().params.push_back({'N', 1, 1});
  MacroRun().base[0] = 5;
  NetDir = "/somewhere";
  SessionLogFileName = "/somewhere/log9.log";
  UnicodeFile = true;
  Shell().updateRecentFiles = [](const std::string&) {};
  Options().LargeNetworkLimit = 7;
  *Options().StringGrid1.Cell(3, 4) = "P";
  AddSessionReset(CountUpperReset);
  AddSessionReset(CountUpperReset);
  upperResets = 0;

  ResetSession();
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_EQ(NextPartitionNumber, 1);
  EXPECT_EQ(CommandMemory().Tag("Strong1"), CommandMemory().Start("Strong1").Tag);
  EXPECT_TRUE(MacroRun().params.empty());
  EXPECT_EQ(MacroRun().base[0], 0);
  EXPECT_TRUE(NetDir.empty());
  EXPECT_TRUE(SessionLogFileName.empty());
  EXPECT_FALSE(UnicodeFile);
  EXPECT_FALSE(Shell().updateRecentFiles);
  EXPECT_NE(Options().LargeNetworkLimit, 7);
  EXPECT_EQ(*std::as_const(Options()).StringGrid1.Cell(3, 4), "");
  EXPECT_EQ(upperResets, 1);
}

// The prespecification grid reads empty cells before any is written, keeps what is
// written, and has no cell outside its 100 columns and rows, read or written.
TEST_F(SessionTest, PrespecificationGridCells) {
  PrespecificationGrid grid;
  const PrespecificationGrid& reading = grid;
  const struct {
    int col, row;
    bool inside;
  } cells[] = {{0, 0, true}, {99, 99, true}, {1, 98, true}, {-1, 0, false}, {0, -1, false},
               {100, 0, false}, {0, 100, false}};
  for (const auto& c : cells) {
    EXPECT_EQ(reading.Cell(c.col, c.row) != nullptr, c.inside) << c.col << "," << c.row;
    if (c.inside) {
      EXPECT_EQ(*reading.Cell(c.col, c.row), "") << c.col << "," << c.row;
    }
  }
  *grid.Cell(99, 99) = "N";
  *grid.Cell(1, 98) = "P";
  for (const auto& c : cells) {
    EXPECT_EQ(grid.Cell(c.col, c.row) != nullptr, c.inside) << c.col << "," << c.row;
    if (c.inside) {
      EXPECT_EQ(reading.Cell(c.col, c.row), grid.Cell(c.col, c.row));
    }
  }
  EXPECT_EQ(*reading.Cell(99, 99), "N");
  EXPECT_EQ(*reading.Cell(1, 98), "P");
  EXPECT_EQ(*reading.Cell(98, 1), "");
  const PrespecificationGrid copy = grid;
  EXPECT_EQ(*copy.Cell(1, 98), "P");
}

}  // namespace
}  // namespace omrex::test
