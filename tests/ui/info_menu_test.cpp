// The Info menu (Report window, memory report, About window) and the Draw menu's binding
// (its routines are tested in draw_menu_test.cpp).
#include <algorithm>
#include <string>
#include <vector>

#include "model/commands/info_objects.h"
#include "model/commands/partition_ops.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "ui/about_content.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_fixture.h"

namespace omrex::test {
namespace {

using InfoMenuTest = ShellTest;

// Answers every input dialog with OK and the texts it shows, as a user pressing Enter; a
// dialog that refuses its own texts is shown again, at most a few times.
class EnterFrontend : public HeadlessFrontend {
 public:
  bool InputQuery(const std::string& caption, const std::vector<std::string>&,
                  std::vector<std::string>& values) override {
    questions.push_back(caption);
    shown.push_back(values);
    return questions.size() < 4;
  }
  std::vector<std::vector<std::string>> shown;
};

TEST_F(InfoMenuTest, InfoPartitionAcceptsTheValuesItFirstShows) {
  InfoPartitionAnswers() = InfoPartitionMemory{};
  ASSERT_TRUE(ConstantPartition({.dimension = 4, .value = 2}));
  EnterFrontend enter;
  InstallFrontend(&enter);
  const bool ok = RunMenuItem("Clustering3");
  InstallFrontend(&ui);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(enter.warnings.empty()) << enter.warnings.front();
  ASSERT_EQ(enter.questions, std::vector<std::string>{"Info Partition"});
  EXPECT_EQ(enter.shown.front(), (std::vector<std::string>{"1", ""}));
  // The table shows every present class, as the minimum 1 asks.
  EXPECT_NE(std::find(enter.reportLines.begin(), enter.reportLines.end(),
                      "Frequency distribution of cluster values:"),
            enter.reportLines.end());
  EXPECT_NE(ReadFile(SessionLogFileName).find(" INFOCLU2 1 0 1 1 (4)"), std::string::npos);
}

TEST_F(InfoMenuTest, ShowReportWindowShowsIt) {
  ASSERT_TRUE(RunMenuItem("ShowReportWindow1"));
  EXPECT_EQ(ui.reportShown, 1);
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(InfoMenuTest, AboutOpensTheWindowThroughItsHook) {
  EXPECT_TRUE(MainMenu().Find("About1")->Enabled());
  EXPECT_FALSE(RunMenuItem("About1"));  // no window installed: nothing happens
  int shown = 0;
  Shell().showAboutWindow = [&] { ++shown; };
  EXPECT_TRUE(RunMenuItem("About1"));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(InfoMenuTest, AboutContentFollowsTheMainWindow) {
  MainCaption() = "Omrex32 " + VersionLabel + "*";
  Options().FontColors = 0x123456;
  const AboutContent c = MakeAboutContent();
  EXPECT_EQ(c.title, "Omrex32");
  EXPECT_EQ(c.memo, (std::vector<std::string>{"Omrex32 " + VersionLabel + "*",
                                               "Release December 2026"}));
  const RgbColour window = ColourFromValue(c.colour);
  EXPECT_EQ(window.r, 169);
  EXPECT_EQ(window.g, 199);
  EXPECT_EQ(window.b, 190);
  EXPECT_EQ(c.labelFontColour, 32768);
  EXPECT_EQ(c.memoFontColour, 0x123456);

  // Memo height / 8 less 2 * (pixels per inch / 96), truncated, never below 1.
  EXPECT_EQ(AboutMemoFontHeight(184, 96), 21);
  EXPECT_EQ(AboutMemoFontHeight(184, 144), 20);
  EXPECT_EQ(AboutMemoFontHeight(8, 192), 1);
}

TEST_F(InfoMenuTest, DrawItemsAreBoundAndCheckTheirObjects) {
  for (const char* name : {"Draw1", "DrawPartition1", "DrawVector1", "DrawVectors1",
                           "DrawVectorPartition1", "DrawPartitionVectors1", "DrawSelectAll1"}) {
    const MenuItem* item = MainMenu().Find(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->Enabled()) << name;
  }
  // Without a network nothing is drawn and no partition is made.
  EXPECT_FALSE(RunMenuItem("Draw1"));
  EXPECT_FALSE(RunMenuItem("DrawSelectAll1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network needed."});
  EXPECT_EQ(ListLength(PartitionList), 0);
}

}  // namespace
}  // namespace omrex::test
