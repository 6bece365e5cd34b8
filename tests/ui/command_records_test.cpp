// One walk over every command record: its menu items exist and are bound to it, replay
// dispatches its keyword to it, its log arguments survive Format and Parse, and the log
// line a menu run writes replays on fresh objects to the same objects, report and log.
#include <sstream>
#include <string>
#include <string_view>

#include "analysis/analysis_commands.h"
#include "macro/command_catalog.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/core/random.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "ui/shell_services.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"

namespace omrex::test {
namespace {

// Answers every input dialog with the values it shows and every yes/no question Yes, as
// a user pressing Enter would; file choosers are cancelled. Scripted answers come first.
class EnterFrontend : public HeadlessFrontend {
 public:
  bool AskYesNo(const std::string& text) override {
    if (!script.empty()) return HeadlessFrontend::AskYesNo(text);
    questions.push_back(text);
    return true;
  }
  bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                  std::vector<std::string>& values) override {
    if (!script.empty()) return HeadlessFrontend::InputQuery(caption, prompts, values);
    questions.push_back(caption);
    return true;
  }
};

// What a menu run of an item needs beyond the standard objects: other input files (all
// read in order; the last of a kind is current, the second and third of a kind fill the
// further selectors) and scripted answers ('|'-separated).
struct Scenario {
  std::string_view item;
  const char* inputs;
  const char* answers = "";
};

constexpr const char* kStandardInputs = "acyclic.net c1.clu c2.clu c3.clu p1.per p2.per v1.vec v2.vec";

const Scenario kScenarios[] = {
    {"Strong1", "cycles.net"},
    {"Weak1", "cycles.net"},
    {"StrongPeriodic1", "cycles.net"},
    {"Info4", "twomode.net"},
    {"LineRank1", "acyclic.net", "1\n2"},
};

const char* InputsOf(std::string_view item) {
  for (const Scenario& s : kScenarios)
    if (s.item == item) return s.inputs;
  return kStandardInputs;
}
const char* AnswersOf(std::string_view item) {
  for (const Scenario& s : kScenarios)
    if (s.item == item) return s.answers;
  return "";
}

class CommandRecordsTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    WriteTemp("twomode.net", "*Vertices 5 2\n*Edges\n1 3 1\n2 4 2\n1 5 1\n");
    InstallFrontend(&enter);
    ResetShellState();
    ShowFurtherSelectors();
  }
  void TearDown() override {
    InstallFrontend(&ui);
    ResetShellState();
    MacroTest::TearDown();
  }

  // Reads the inputs; the last object of a kind read is current, the first and second
  // name the further objects, as the menu's selectors would.
  void ReadInputs(const std::string& inputs) {
    std::istringstream in(inputs);
    for (std::string name; in >> name;) {
      const std::string ext = name.substr(name.size() - 3);
      bool ok = false;
      if (ext == "net") ok = ReadNet(name);
      if (ext == "clu") ok = ReadClu(name);
      if (ext == "per") ok = ReadPer(name);
      if (ext == "vec") ok = ReadVec(name);
      if (ext == "cls") ok = ReadCls(name);
      if (ext == "hie") ok = ReadHie(name);
      ASSERT_TRUE(ok) << name;
    }
    RefreshAllSelectors();
    MainSelectorSet& s = MainSelectors();
    if (ListLength(PartitionList) > 1) s.Drugipart.text = PartitionAt(1)->vsebina;
    if (ListLength(PartitionList) > 2) s.TretjiPart.text = PartitionAt(2)->vsebina;
    if (ListLength(VectorList) > 1) s.Drugivekt.text = VectorAt(1)->vsebina;
    if (ListLength(PermutationList) > 1) s.Drugiperm.text = PermutationAt(1)->vsebina;
    if (ListLength(NetworkList) > 1) s.Druginet.text = NetworkList->vsebina;
  }

  EnterFrontend enter;
};

TEST_F(CommandRecordsTest, CatalogIsSound) {
  const std::vector<std::string> problems = CommandCatalogProblems();
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  EXPECT_TRUE(MainMenu().Problems().empty()) << testing::PrintToString(MainMenu().Problems());
}

TEST_F(CommandRecordsTest, EveryRecordIsBoundDispatchedAndParsesWhatItFormats) {
  for (const CommandRecord* r : CommandRecords()) {
    SCOPED_TRACE(std::string(r->keyword));
    for (std::string_view name : r->items) {
      const MenuItem* item = MainMenu().Find(name);
      ASSERT_NE(item, nullptr) << name;
      EXPECT_TRUE(item->handler) << name;
      EXPECT_TRUE(item->Enabled()) << name;
    }
    if (r->keyword.empty()) continue;
    EXPECT_EQ(FindReplayRecord(r->letter, r->keyword), r);
    ASSERT_NE(r->logCheck, nullptr);
    std::string failure;
    EXPECT_TRUE(r->logCheck(failure)) << failure;
    for (const MenuItemStart& start : r->memory) EXPECT_TRUE(CommandMemory().HasRow(start.name));
  }
}

TEST_F(CommandRecordsTest, MenuRunReplaysToTheSameResult) {
  for (const CommandRecord* r : CommandRecords()) {
    if (r->keyword.empty()) continue;
    for (std::string_view name : r->items) {
      SCOPED_TRACE(std::string(name) + " / " + std::string(r->keyword));
      ResetGlobals();
      ResetShellState();
      ShowFurtherSelectors();
      enter.Clear();
      SetTestSeeds({11, 22, 33, 44});
      StartLog("recorded.log");
      ReadInputs(InputsOf(name));
      std::istringstream answers(AnswersOf(name));
      for (std::string a; std::getline(answers, a, '|');) enter.Answer(a);
      ASSERT_TRUE(RunMenuItem(name)) << testing::PrintToString(enter.warnings);
      const std::string recordedState = StateText();
      const std::vector<std::string> recordedReport = MaskedReport();
      const std::vector<std::string> recordedLog = LogBody("recorded.log");
      bool logged = false;
      for (const std::string& line : recordedLog)
        if (line.find(" " + std::string(r->keyword)) != std::string::npos) logged = true;
      ASSERT_TRUE(logged) << "the menu run did not log " << r->keyword;

      ResetGlobals();
      enter.Clear();
      SetTestSeeds({11, 22, 33, 44});
      StartLog("replayed.log");
      ASSERT_TRUE(PlayMacroFile(TempPath("recorded.log"), false))
          << testing::PrintToString(enter.warnings) << testing::PrintToString(enter.messages);
      EXPECT_EQ(StateText(), recordedState);
      std::vector<std::string> replayedReport = MaskedReport();
      ASSERT_GE(replayedReport.size(), 4u);
      replayedReport.erase(replayedReport.begin(), replayedReport.begin() + 4);
      EXPECT_EQ(replayedReport, recordedReport);
      EXPECT_EQ(LogBody("replayed.log"), recordedLog);
    }
  }
}

// A command that runs out of memory leaves nothing behind: no half-made object, its
// number given back, the report block closed.
TEST_F(CommandRecordsTest, FailedCommandLeavesNoObject) {
  ReadInputs("cycles.net c1.clu");
  const int32_t next = NextPartitionNumber;
  const clu1* current = CurrentPartition;
  EXPECT_FALSE(RunCommandFrame(
      [] {
        Components(ComponentKind::Strong, 1);
        throw std::bad_alloc();
        return true;
      },
      "Not enough memory!"));
  EXPECT_EQ(NextPartitionNumber, next);
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(CurrentPartition, current);
  EXPECT_FALSE(Report().commandRunning);
  ASSERT_FALSE(enter.warnings.empty());
  EXPECT_EQ(enter.warnings.back(), "Not enough memory!");
}

}  // namespace
}  // namespace omrex::test
