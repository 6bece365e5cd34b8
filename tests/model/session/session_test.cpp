#include "model/session/session.h"

#include "model/core/intervals.h"
#include "model/core/objects.h"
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
  EXPECT_EQ(upperResets, 1);
}

}  // namespace
}  // namespace omrex::test
