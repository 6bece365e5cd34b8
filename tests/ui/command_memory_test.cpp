/*
 * Checks the remembered state of menu items (tag, hint, check mark, caption value): tests change
 * it through the setters of the shared model, then read it back directly or after Reset.
 */
#include <gtest/gtest.h>

#include <array>

#include "shell_fixture.h"
#include "model/session/command_memory.h"

namespace omrex::test {
namespace {

using CommandMemoryTest = ShellTest;

TEST_F(CommandMemoryTest, ItemsStartFromTheirRowsAndResetToThem) {
  CommandMemoryModel& m = CommandMemory();
  EXPECT_EQ(m.Tag("MultiLevelCoarseningMultiLevelRefinement1"), 50);
  EXPECT_EQ(m.Hint("LocateExcel1"), "Excel");
  EXPECT_TRUE(m.Checked("Free1"));
  EXPECT_EQ(m.CaptionValue("Diagonal1"), "10000");
  // An item without a row starts neutral and is not created by reading it.
  EXPECT_EQ(m.Tag("NoSuchItem1"), 0);
  EXPECT_TRUE(m.Visible("NoSuchItem1"));
  EXPECT_EQ(m.Find("NoSuchItem1"), nullptr);

  m.SetTag("MultiLevelCoarseningMultiLevelRefinement1", 3);
  m.Toggle("Free1");
  m.SetCaptionValue("Diagonal1", "7");
  // This item has no start row, so Reset must drop it altogether: Find gives null again below.
  m.SetTag("NoSuchItem1", 9);
  // Setting the value replaces the part after the colon and keeps the label, so 10000 becomes 7.
  EXPECT_EQ(m.Caption("Diagonal1"), "Diagonal Value: 7");
  m.Reset();
  EXPECT_EQ(m.Tag("MultiLevelCoarseningMultiLevelRefinement1"), 50);
  EXPECT_TRUE(m.Checked("Free1"));
  EXPECT_EQ(m.Caption("Diagonal1"), "Diagonal Value: 10000");
  EXPECT_EQ(m.Find("NoSuchItem1"), nullptr);
}

TEST_F(CommandMemoryTest, HintsHoldRealsAsTextWithTheRowsDecimals) {
  CommandMemoryModel& m = CommandMemory();
  // The last argument is the number of decimals: 0.125 with 5 is held as 0.12500.
  m.SetHintReal("Pathfinder1", 0.125, 5);
  EXPECT_EQ(m.Hint("Pathfinder1"), "0.12500");
  EXPECT_DOUBLE_EQ(m.HintReal("Pathfinder1"), 0.125);
  // Text that is no number reads as 0, so HintReal alone cannot tell it from a stored zero.
  m.SetHint("Pathfinder1", "abc");
  EXPECT_EQ(m.HintReal("Pathfinder1"), 0.0);
  EXPECT_EQ(m.HintReal("WebBrowser1"), 0.0);  // empty
}

TEST_F(CommandMemoryTest, RadioGroupsAndRowsAddedByAWindow) {
  CommandMemoryModel& m = CommandMemory();
  static constexpr std::array<const char*, 3> group = {"RadioA1", "RadioB1", "RadioC1"};
  m.CheckRadio("RadioA1", group);
  // Both names are in the group passed, so checking the second clears the first.
  m.CheckRadio("RadioC1", group);
  EXPECT_FALSE(m.Checked("RadioA1"));
  EXPECT_TRUE(m.Checked("RadioC1"));

  static constexpr std::array rows = {MenuItemStart{"Window1", 12, "0.5", "Size: 3", true}};
  m.AddStartRows(rows);
  EXPECT_EQ(m.Tag("Window1"), 12);
  m.SetTag("Window1", 1);
  // Reset returns to the added row's 12, not to a neutral 0: rows added later count as start rows
  // and outlive it.
  m.Reset();
  EXPECT_EQ(m.Tag("Window1"), 12);
  EXPECT_EQ(m.CaptionValue("Window1"), "3");
  EXPECT_TRUE(m.HasRow("Window1"));
}

}  // namespace
}  // namespace omrex::test
