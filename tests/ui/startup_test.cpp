#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/session/selectors.h"
#include "shell_fixture.h"
#include "model/session/command_memory.h"
#include "ui/settings.h"
#include "model/session/shell.h"
#include "ui/shell_state.h"
#include "ui/program_exit.h"
#include "ui/startup.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ShellTest {
 protected:
  std::string Dir(const std::string& name) {
    const std::string d = TempPath(name);
    fs::create_directories(d);
    return d;
  }
  // A write test that refuses the directories given.
  WriteTest Refusing(std::set<std::string> dirs) {
    return [dirs](const std::string& d) { return dirs.count(d) > 0; };
  }
  StartupOptions Quiet() {
    StartupOptions o;
    o.changeCurrentDirectory = false;
    o.seedRandom = false;
    return o;
  }
};

TEST_F(StartupTest, RedirectionLosesTrailingBlanksAndOneSeparator) {
  const std::string a = Dir("a"), b = Dir("b");
  WriteTemp("a/omrex.dir", b + "/  \r\nsecond line\n");
  std::string target;
  ASSERT_TRUE(ReadRedirection(a, target));
  EXPECT_EQ(target, b);
  // A relative name is taken relative to the directory; a missing target is ignored.
  WriteTemp("a/omrex.dir", "../b\n");
  ASSERT_TRUE(ReadRedirection(a, target));
  EXPECT_TRUE(fs::equivalent(target, b));
  WriteTemp("a/omrex.dir", TempPath("nowhere") + "\n");
  EXPECT_FALSE(ReadRedirection(a, target));
  EXPECT_FALSE(ReadRedirection(b, target));
}

TEST_F(StartupTest, WritableStartOrItsRedirectionBecomesTheWorkingDirectory) {
  const std::string start = Dir("start"), other = Dir("other");
  ASSERT_TRUE(ChooseWorkingDirectory(start, Refusing({})));
  EXPECT_EQ(WorkDir, start);
  WriteTemp("start/omrex.dir", other + "\\\n");
  ASSERT_TRUE(ChooseWorkingDirectory(start, Refusing({})));
  EXPECT_EQ(WorkDir, other);
  EXPECT_TRUE(ui.messages.empty());
}

// Redirections are followed while the target is protected, each directory once; then the
// user is asked, the message only the first time.
TEST_F(StartupTest, ProtectedDirectoriesFollowRedirectionsThenAsk) {
  const std::string p1 = Dir("p1"), p2 = Dir("p2"), p3 = Dir("p3"), good = Dir("good");
  WriteTemp("p1/omrex.dir", p2 + "\n");
  WriteTemp("p2/omrex.dir", p1 + "\n");  // a ring
  std::vector<std::string> asked;
  std::vector<std::string> answers = {p3, good};
  Shell().chooseDirectory = [&](const std::string& start) {
    asked.push_back(start);
    const std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  ASSERT_TRUE(ChooseWorkingDirectory(p1, Refusing({p1, p2, p3})));
  EXPECT_EQ(WorkDir, good);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0],
            "Disk is write protected. Select another directory for writing logs, reports and ini "
            "file.");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], p3);  // the chooser opens at the last choice
}

TEST_F(StartupTest, CancellingTheChoiceEndsTheStart) {
  const std::string p = Dir("p");
  EXPECT_FALSE(ChooseWorkingDirectory(p, Refusing({p})));
  EXPECT_FALSE(InitializeProgram(p, [&] {
    StartupOptions o = Quiet();
    o.writeProtected = Refusing({p});
    return o;
  }()));
  EXPECT_FALSE(fs::exists(p + "/log1.log"));
}

TEST_F(StartupTest, InitializeMakesTheSessionFilesAndReadsTheSettings) {
  const std::string start = Dir("run");
  WriteTemp("run/omrex.ini", "Form1.FontSize 14\nForm9.SaveUnicode\nForm1.Secondnet\n");
  SessionLogFileName.clear();
  ASSERT_TRUE(InitializeProgram(start, Quiet()));
  EXPECT_EQ(WorkDir, start);
  EXPECT_EQ(NetDir, start);
  EXPECT_EQ(ModelDir, start);
  EXPECT_EQ(SessionLogFileName, (fs::path(start) / "log1.log").string());
  EXPECT_TRUE(fs::exists(start + "/rep1.rep"));
  EXPECT_EQ(NextNetworkNumber, 1);
  EXPECT_EQ(Options().FontSize, 14);
  EXPECT_TRUE(Options().SaveUnicode());
  EXPECT_FALSE(MainSelectors().Druginet.visible);
  EXPECT_TRUE(MainSelectors().Drugipart.visible);
  EXPECT_EQ(MainCaption(), "Omrex32 " + VersionLabel + "*");

  // The settings written at closing come from the state at closing.
  Options().FontSize = 9;
  ASSERT_TRUE(CloseProgram());
  EXPECT_NE(ReadFile(start + "/omrex.ini").find("\nForm1.FontSize 9\n"), std::string::npos);
}

TEST_F(StartupTest, ClosingAsksOnlyWhileAnObjectExists) {
  MainCaption() = "Omrex32 0.1*";
  EXPECT_TRUE(MayCloseProgram());
  EXPECT_TRUE(ui.questions.empty());
  NewPartition(PartitionList, CurrentPartition, 3, true);
  ui.Answer("no");
  EXPECT_FALSE(MayCloseProgram());
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("Exit Omrex32 now?"), std::string::npos);
  ui.Answer("yes");
  EXPECT_TRUE(MayCloseProgram());
}

TEST_F(StartupTest, ShowReplaysTheStartupLogBeforeTheCommandLineFiles) {
  const std::string start = Dir("show");
  WorkDir = start;
  const std::string first = WriteTemp("show/a.clu", "*Vertices 2\n7\n7\n");
  WriteTemp("show/omrex.log", "C 1 RDC \"" + first + "\" (2)\n");
  WriteTemp("show/c.clu", "*Vertices 2\n1\n2\n");
  DrawWindowOff = true;
  const bool ok = ShowProgram({"c.clu", "unknown.xyz"}, start);
  EXPECT_FALSE(ok);  // the unknown extension
  // The log's partition came first; the command line's is the second, and current.
  ASSERT_EQ(ListLength(PartitionList), 2);
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_NE(CurrentPartition->vsebina.find("c.clu"), std::string::npos) << CurrentPartition->vsebina;
  EXPECT_FALSE(PlayingMacro);
  EXPECT_FALSE(DrawWindowOff);
  EXPECT_EQ(ui.warnings.size(), 1u);
}

}  // namespace
}  // namespace omrex::test
