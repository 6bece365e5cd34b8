// One scripted session answered once by the HeadlessFrontend and once through the real Qt
// dialogs must leave the same objects, report text and session log.
#include <gtest/gtest.h>

#include <QMessageBox>

#include <string>
#include <vector>

#include "model/session/dialogs.h"
#include "model/session/long_runs.h"
#include "model/core/network.h"
#include "model/commands/partition_ops.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "qt/qt_frontend.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

// The session: each dialog's answer drives a partition command.
void RunSession() {
  CreateNetwork(CurrentNetwork, 3, 0);
  CurrentNetwork->vd[1]->id = "Anna";
  CurrentNetwork->vd[2]->id = "Joanne";
  CurrentNetwork->vd[3]->id = "Bob";

  int32_t value = 1;
  if (InputInteger("Constant Partition", "Class number", value)) ConstantPartition({3, value});

  QueryValues[1] = "3";
  QueryValues[2] = "1";
  QueryValues[3] = "[1]";
  if (InputQuery1("Identity Permutation", {"Dimension", "First value", "Classes to binarize"})) {
    IdentityPermutation({ValInt(QueryValues[1]), ValInt(QueryValues[2])});
    BinarizePartition(CurrentPartition, QueryValues[3]);
  }

  if (AskYesNo("Make the partition canonical?")) CanonicalPartition(false);

  int32_t vertex = 1;
  if (InputVertexOfNetwork(vertex, "Vertex")) ConstantPartition({3, vertex});
}

// What a session leaves behind.
struct Outcome {
  std::vector<std::string> objects;  // label and values of every partition and permutation
  std::vector<std::string> report;
  std::string log;
  std::vector<std::string> questions, messages, warnings;
};

std::vector<std::string> ObjectLines() {
  std::vector<std::string> out;
  for (kazclu list : {PartitionList, PermutationList}) {
    for (const clu1* c = list; c != nullptr; c = c->nasl) {
      std::string s = c->vsebina + ":";
      for (int32_t v = 1; v <= c->dimen; ++v) s += " " + IntStr(c->p[static_cast<size_t>(v)]);
      out.push_back(s);
    }
  }
  out.push_back("current C" + IntStr(CurrentPartition ? CurrentPartition->oznaka_tabele : 0) +
                " P" + IntStr(CurrentPermutation ? CurrentPermutation->oznaka_tabele : 0));
  return out;
}

class FrontendEquivalenceTest : public OmrexTest {
 protected:
  // Fresh objects, report and log for a run.
  void StartRun(const std::string& logName) {
    ResetGlobals();
    SessionLogFileName = TempPath(logName);
  }
  Outcome Finish(const std::string& logName) {
    return {ObjectLines(), Report().Lines(), ReadFile(TempPath(logName)), {}, {}, {}};
  }
};

TEST_F(FrontendEquivalenceTest, QtDialogsGiveTheSameSessionAsTheScript) {
  // Headless: the answers as a script.
  StartRun("headless.log");
  for (const char* a : {"abc", "7", "4\n2\n[7]", "yes", "ann", "all", "retry", "ok"}) ui.Answer(a);
  RunSession();
  Outcome headless = Finish("headless.log");
  headless.questions = ui.questions;
  headless.messages = ui.messages;
  headless.warnings = ui.warnings;
  EXPECT_EQ(ui.unexpected, 0);
  EXPECT_TRUE(ui.script.empty());

  // Qt: the same answers typed into the dialogs and clicked.
  StartRun("qt.log");
  QtFrontend qt;
  InstallFrontend(&qt);
  DialogDriver driver;
  driver.Fill({"abc"});                 // not an integer: asked again
  driver.Fill({"7"});
  driver.Fill({"4", "2", "[7]"});
  driver.Press(QMessageBox::Yes);
  driver.Fill({"ann"});
  driver.Press(QMessageBox::YesToAll);  // "All" on the candidate Anna
  driver.Press(QMessageBox::Ok);        // "1 more hits to come!"
  driver.Press(QMessageBox::Retry);     // Anna again: go on
  driver.Press(QMessageBox::Ok);        // Joanne
  RunSession();
  const Outcome viaQt = Finish("qt.log");
  InstallFrontend(&ui);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);

  // The session did what the answers ask.
  ASSERT_GE(headless.objects.size(), 5u);
  EXPECT_NE(headless.log.find("CONSTANTC 7 (3)"), std::string::npos) << headless.log;
  EXPECT_NE(headless.log.find("IDPERM 2 (4)"), std::string::npos) << headless.log;
  EXPECT_NE(headless.log.find("BIN 1 [7]"), std::string::npos) << headless.log;
  EXPECT_NE(headless.log.find("CONSTANTC 2 (3)"), std::string::npos) << headless.log;
  EXPECT_EQ(headless.messages, std::vector<std::string>{"1 more hits to come!"});

  EXPECT_EQ(viaQt.objects, headless.objects);
  EXPECT_EQ(viaQt.report, headless.report);
  EXPECT_EQ(viaQt.log, headless.log);
  EXPECT_EQ(driver.questions, headless.questions);
  EXPECT_EQ(driver.messages, headless.messages);
  EXPECT_EQ(driver.warnings, headless.warnings);
}

TEST_F(FrontendEquivalenceTest, CancelInTheQtDialogLeavesTheValue) {
  QtFrontend qt;
  InstallFrontend(&qt);
  DialogDriver driver;
  driver.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  int32_t value = 5;
  EXPECT_FALSE(InputInteger("Caption", "Number", value));
  EXPECT_EQ(value, 5);
  driver.Press(QMessageBox::No);
  EXPECT_FALSE(AskYesNo("Really?"));
  InstallFrontend(&ui);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
}

// The windows keep the question of a long run that has gone on for a minute; its answer
// is the user's.
TEST_F(FrontendEquivalenceTest, TheWindowsAskALongRunWhetherToGoOn) {
  QtFrontend qt;
  InstallFrontend(&qt);
  EXPECT_TRUE(qt.AsksToGoOn());
  EXPECT_TRUE(GoOnSchedule(0.0).Due(60.0, 61.0));
  DialogDriver driver;
  driver.Press(QMessageBox::Yes);
  driver.Press(QMessageBox::No);
  EXPECT_TRUE(AskGoOnAfter(3, "pictures written"));
  EXPECT_FALSE(AskGoOnAfter(5, "pictures written"));
  InstallFrontend(&ui);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.questions, (std::vector<std::string>{"3 pictures written. Still want to continue?",
                                                        "5 pictures written. Still want to continue?"}));
}

}  // namespace
}  // namespace omrex::test
