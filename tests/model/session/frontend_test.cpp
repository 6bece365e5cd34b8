// The headless frontend of a batch run: no one is there to answer, so an input dialog is
// answered with what it shows (Enter), a yes/no question No and a file chooser Cancel; a
// dialog that refuses its own values is cancelled rather than asked forever.
#include "model/session/frontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/session/dialogs.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class BatchFrontendTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    InstallFrontend(&batch);
  }
  HeadlessFrontend batch;
};

TEST_F(BatchFrontendTest, InputDialogsTakeTheValuesTheyShowOtherQuestionsAreRefused) {
  batch.acceptShownValues = true;  // as SetBatchMode, without the output on standard error
  int32_t n = 34;
  EXPECT_TRUE(InputInteger("Create Identity Partition", "Dimension of Partition", n));
  EXPECT_EQ(n, 34);
  double x = -2.5;
  EXPECT_TRUE(InputReal("Multiply by", "Multiply vector by", x, 6));
  EXPECT_EQ(x, -2.5);
  std::vector<std::string> values{"5", "1 2"};
  EXPECT_TRUE(InputQuery1("Two fields", {"First", "Second"}, values));
  EXPECT_EQ(values, (std::vector<std::string>{"5", "1 2"}));

  EXPECT_FALSE(AskYesNo("Are you sure?"));
  EXPECT_EQ(UI().ChooseOpenFile("Open", "*.net", ""), "");
  EXPECT_EQ(UI().ChooseSaveFile("Save", "*.net", "", ""), "");
  EXPECT_EQ(UI().AskCandidate("A\nab (1)"), CandidateAnswer::Cancel);
  EXPECT_EQ(UI().ChooseItem("Choose", {"a", "b"}, 1), -1);

  // A scripted answer still comes first.
  batch.Answer("12");
  EXPECT_TRUE(InputInteger("Create Identity Partition", "Dimension of Partition", n));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(batch.questions.size(), 9u);

  // A test frontend (the default) cancels a question it has no answer for.
  HeadlessFrontend scripted;
  InstallFrontend(&scripted);
  n = 3;
  EXPECT_FALSE(InputInteger("Create Identity Partition", "Dimension of Partition", n));
  EXPECT_EQ(scripted.unexpected, 1);
  InstallFrontend(&batch);

  batch.SetBatchMode(true);
  EXPECT_TRUE(batch.acceptShownValues);
}

TEST_F(BatchFrontendTest, ADialogThatRefusesItsOwnValuesIsCancelledNotAskedForever) {
  batch.acceptShownValues = true;
  // Each dialog asks again with the text it was given; the second time it is cancelled.
  int32_t k = 0;
  EXPECT_FALSE(InputIntegerInRange("Number of clusters", "between 1 and 5", k, {1, 5}));
  EXPECT_EQ(batch.questions.size(), 2u);
  double beta = 2.0;
  EXPECT_FALSE(InputRealBetween("Coefficient beta", beta, {0.0, 1.0}));
  EXPECT_EQ(batch.questions.size(), 4u);
  CreateNetwork(CurrentNetwork, 3, 0);
  int32_t v = 9;
  EXPECT_FALSE(InputVertexOfNetwork(v, "Select vertex"));
  EXPECT_EQ(batch.questions.size(), 6u);
  EXPECT_EQ(batch.unexpected, 3);  // the three cancels

  // The same dialog with the same values in the next command (after a logged line) is a
  // new question and is answered again.
  int32_t n = 7;
  EXPECT_TRUE(InputInteger("Add Vertices", "Number of additional vertices", n));
  WriteSessionLog("N 2 NCOPY 1 7 (3)");
  EXPECT_TRUE(InputInteger("Add Vertices", "Number of additional vertices", n));
  WriteSessionLog("N 3 NCOPY 2 7 (3)");
  EXPECT_TRUE(InputInteger("Add Vertices", "Number of additional vertices", n));
  EXPECT_EQ(n, 7);
}

// Every ask-again loop of the dialogs ends in a batch run: the values shown are refused,
// the dialog's warning is shown once, and the question ends as Cancel. Vertex questions
// with an empty default (nothing resolves) or a number outside the network among them.
TEST_F(BatchFrontendTest, EveryAskAgainLoopEndsAsCancelWithItsWarningOnce) {
  batch.acceptShownValues = true;
  CreateNetwork(CurrentNetwork, 3, 0);
  struct Case {
    const char* what;
    std::function<bool()> ask;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"vertex with an empty default",
       [] {
         std::string prompt = "Number between 1 and 3 or vertex label:";
         int32_t v = MissingValue;
         return InputVertex("Select vertex", prompt, v);
       },
       {}},
      {"vertex outside the network", [] {
         int32_t v = 0;
         return InputVertexOfNetwork(v, "Select vertex");
       },
       {}},
      {"equal path ends",
       [] {
         PathEndpoints ends{2, 2};
         return InputPathEndpoints(1, ends);
       },
       {"Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.\nInitial and Terminal "
        "Vertices must be different."}},
      {"checked fields",
       [] {
         std::vector<std::string> values{"x"};
         return AskCheckedFields("Fields", {"Field"}, values,
                                 [](const std::vector<std::string>&) { return std::string("Bad."); });
       },
       {"Bad."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    batch.Clear();
    batch.acceptShownValues = true;
    EXPECT_FALSE(c.ask());
    EXPECT_EQ(batch.warnings, c.warnings);
    EXPECT_EQ(batch.questions.size(), 2u);  // shown, then cancelled
    EXPECT_EQ(batch.unexpected, 1);
  }
}

// Standard error names the button that answered a question no one was there for: No for a
// yes/no question, Cancel for every other dialog.
TEST_F(BatchFrontendTest, StandardErrorNamesTheButtonThatAnsweredAQuestion) {
  batch.SetBatchMode(true);
  const struct {
    const char* what;
    std::function<void()> ask;
    const char* line;
  } cases[] = {
      {"yes/no", [] { EXPECT_FALSE(AskYesNo("Are you sure?")); },
       "Question (answered No): Are you sure?\n"},
      {"yes/no with the warning icon",
       [] { EXPECT_FALSE(UI().AskYesNoWarning("Dispose all networks?")); },
       "Question (answered No): Dispose all networks?\n"},
      {"OK/Cancel", [] { EXPECT_FALSE(UI().AskOkCancel("Overwrite the file?")); },
       "Question (answered Cancel): Overwrite the file?\n"},
      {"candidate box", [] { EXPECT_EQ(UI().AskCandidate("ab (1)"), CandidateAnswer::Cancel); },
       "Question (answered Cancel): ab (1)\n"},
      {"list",
       [] {
         EXPECT_EQ(UI().ChooseItem("Choose", {"a", "b"}, 1), -1);
       },
       "Question (answered Cancel): Choose\n"},
      {"file chooser", [] { EXPECT_EQ(UI().ChooseOpenFile("Open", "*.net", ""), ""); },
       "Question (answered Cancel): Open\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    c.ask();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

// A long run asks whether to go on once it has run a minute (then two, four, ... minutes
// after each Yes) with more than that left, where someone can answer: the windows, and a
// test's scripted frontend. A batch run never asks, so it does all the work it was asked
// for whatever the machine's speed, and its progress lines go to standard error as well as
// to the report.
TEST_F(BatchFrontendTest, ABatchRunNeverAsksToGoOnAndShowsItsProgress) {
  const struct {
    double now, left;
    bool dueAfterStart;   // asked when the run began at 0
    bool dueAfterAnswer;  // asked after a Yes at 100
  } times[] = {{59.0, 1000.0, false, false}, {60.0, 1000.0, true, false},
               {60.0, 59.0, false, false},   {219.0, 1000.0, true, false},
               {220.0, 1000.0, true, true},  {220.0, 119.0, true, false}};
  for (const bool unattended : {false, true}) {
    SCOPED_TRACE(unattended ? "batch" : "answered");
    batch.Clear();
    batch.SetBatchMode(unattended);
    EXPECT_EQ(UI().AsksToGoOn(), !unattended);
    GoOnSchedule fresh(0.0), answered(0.0);
    answered.Answered(100.0);
    for (const auto& t : times) {
      SCOPED_TRACE(t.now);
      EXPECT_EQ(fresh.Due(t.now, t.left), t.dueAfterStart && !unattended);
      EXPECT_EQ(answered.Due(t.now, t.left), t.dueAfterAnswer && !unattended);
    }
    BeginReport("Long run");
    testing::internal::CaptureStderr();
    LongRunProgressLine(" 3 of 40 pictures written, about 0:00:37 left.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              unattended ? " 3 of 40 pictures written, about 0:00:37 left.\n" : "");
    EndReport();
    EXPECT_EQ(std::count(batch.reportLines.begin(), batch.reportLines.end(),
                         " 3 of 40 pictures written, about 0:00:37 left."),
              1);
  }
}

}  // namespace
}  // namespace omrex

namespace omrex {
namespace {

// A scripted file dialog answers as the Qt dialog does: the type chosen (or the one shown)
// comes back in the request, and with a default extension a name typed without one gets
// the chosen type's extension, or the default one when the type names none.
TEST(ScriptedFileDialogTest, TheTypeChosenAndTheExtensionItAdds) {
  const std::string kinds =
      "Kinemages with spheres (*.kin)|*.kin|Kinemages with labels (*.kin)|*.kin";
  const std::string reports = "Text files (*.txt)|*.txt|All files (*.*)|*.*|Logs|*.log;*.mcr";
  struct Case {
    std::string filter;
    int shown;
    std::string defaultExt;
    int pick;  // 0: OK on the type shown
    std::string typed;
    std::string name;  // "" for Cancel
    int type;          // the type in the request afterwards
  };
  const Case cases[] = {
      {kinds, 1, "kin", 2, "/d/mage", "/d/mage.kin", 2},
      {kinds, 2, "kin", 0, "/d/mage", "/d/mage.kin", 2},
      {kinds, 1, "", 2, "/d/mage", "/d/mage", 2},  // no default: nothing added
      {reports, 1, "txt", 1, "/d/out", "/d/out.txt", 1},
      {reports, 1, "txt", 2, "/d/out", "/d/out.txt", 2},  // "*.*" names no extension
      {reports, 1, "txt", 3, "/d/out", "/d/out.txt", 3},  // nor do two patterns
      {reports, 1, "rep", 1, "/d.x/out.rep", "/d.x/out.rep", 1},
      {reports, 1, "txt", 1, "/d.x/out", "/d.x/out.txt", 1},  // a "." of a folder is none
      {reports, 1, "txt", 1, "/d/out.", "/d/out.", 1},
      {reports, 2, "txt", 4, "/d/out.x", "/d/out.x", 2},  // a type not listed: the shown
      {reports, 2, "txt", 3, "", "", 2},                  // Cancel keeps the type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter + " " + std::to_string(c.pick) + " " + c.typed);
    HeadlessFrontend ui;
    if (c.pick == 0) {
      ui.Answer(c.typed);
    } else {
      ui.AnswerFile(c.typed, c.pick);
    }
    FileDialogRequest request{.save = true,
                              .caption = "Save",
                              .filter = c.filter,
                              .filterIndex = c.shown,
                              .defaultExt = c.defaultExt};
    EXPECT_EQ(ui.ChooseFile(request), c.name);
    EXPECT_EQ(request.filterIndex, c.type);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].filterIndex, c.shown);
    EXPECT_EQ(ui.unexpected, 0);
  }
  EXPECT_EQ(FileFilterEntries(reports).size(), 3u);
  EXPECT_EQ(FileFilterEntries(reports)[2].patterns, "*.log;*.mcr");
}

}  // namespace
}  // namespace omrex
