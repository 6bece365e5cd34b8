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
#include "support/alloc_limit.h"
#include "model/session/command_memory.h"
#include "ui/settings.h"
#include "model/session/shell.h"
#include "ui/open_files.h"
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
  EXPECT_EQ(InitializeProgram(p, [&] {
    StartupOptions o = Quiet();
    o.writeProtected = Refusing({p});
    return o;
  }()), StartResult::Cancelled);
  EXPECT_FALSE(fs::exists(p + "/log1.log"));
}

TEST_F(StartupTest, InitializeMakesTheSessionFilesAndReadsTheSettings) {
  const std::string start = Dir("run");
  WriteTemp("run/omrex.ini", "Form1.FontSize 14\nForm9.SaveUnicode\nForm1.Secondnet\n");
  SessionLogFileName.clear();
  ASSERT_EQ(InitializeProgram(start, Quiet()), StartResult::Started);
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
  ASSERT_EQ(CloseProgram(), CloseResult::Written);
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

// Memory that runs out at each way into the program ends that way with its warning, never
// the program: a file of the command line or dropped on a window (a link to a device that
// never ends, of every kind read), the start-up (its redirection or settings file such a
// link) and the closing (the settings larger than memory allows). Nothing the failed way
// made is left, and what comes after it goes on. A writer without the memory for its whole
// buffer at once still writes (the session report at the start, the settings at the end).
TEST_F(StartupTest, MemoryRunningOutAtEveryWayInEndsThatWayWithItsWarning) {
  constexpr size_t kMemory = size_t{2} << 20;
  const auto endless = [&](const std::string& name) {
    fs::create_symlink("/dev/zero", TempPath(name));
    return TempPath(name);
  };
  const auto nothingLeftBut = [](const char* partition) {
    EXPECT_EQ(NetworkList, nullptr);
    EXPECT_EQ(NextNetworkNumber, 1);
    EXPECT_EQ(PermutationList, nullptr);
    EXPECT_EQ(VectorList, nullptr);
    EXPECT_EQ(ClusterList, nullptr);
    EXPECT_EQ(HierarchyList, nullptr);
    if (partition == nullptr) {
      EXPECT_EQ(PartitionList, nullptr);
    } else {
      ASSERT_EQ(ListLength(PartitionList), 1);
      EXPECT_NE(PartitionList->vsebina.find(partition), std::string::npos);
    }
  };
  const std::string good = DataPath("classes.clu");
  const std::string start = Dir("start");
  const auto started = [&] {
    ui.warnings.clear();
    return InitializeProgram(start, Quiet()) == StartResult::Started;
  };

  // The files of the command line, one of each kind before a good one, and of a drop.
  std::vector<std::pair<std::string, bool>> files;  // the extension, dropped
  for (const char* kind : {"net", "mat", "dat", "vgr", "ged", "mac", "mol", "bs", "clu", "per",
                           "vec", "cls", "hie", "omx", "tim", "ini", "mcr", "log"})
    files.emplace_back(kind, false);
  files.emplace_back("net", true);
  for (const auto& [kind, dropped] : files) {
    SCOPED_TRACE((dropped ? "dropped z." : "command line z.") + kind);
    ASSERT_TRUE(started());
    const std::string z = endless("z." + kind);
    bool ok = true;
    {
      const AllocationLimit limit(kMemory);
      ok = dropped ? HandleDroppedFiles({z, good}) : ShowProgram({z, good}, start);
    }
    EXPECT_FALSE(ok);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.front().rfind("Not enough memory", 0), 0u) << ui.warnings.front();
    nothingLeftBut("classes");
    fs::remove(z);
  }

  // The start-up, whose redirection or settings file never ends.
  for (const char* file : {"omrex.dir", "omrex.ini"}) {
    SCOPED_TRACE(file);
    const std::string z = endless("start/" + std::string(file));
    ui.warnings.clear();
    StartResult result = StartResult::Started;
    {
      const AllocationLimit limit(kMemory);
      result = InitializeProgram(start, Quiet());
    }
    EXPECT_EQ(result, StartResult::Failed);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory."});
    nothingLeftBut(nullptr);
    fs::remove(z);
  }

  // The closing, whose settings do not fit: the file keeps what it held, and no other is
  // left beside it.
  ASSERT_TRUE(started());
  WriteTemp("start/omrex.ini", "Form1.FontSize 14\n");
  const auto names = [&] {
    std::set<std::string> in;
    for (const auto& entry : fs::directory_iterator(start)) in.insert(entry.path().filename());
    return in;
  };
  const std::set<std::string> before = names();
  CloseResult closed = CloseResult::Written;
  {
    const AllocationLimit limit(1024);
    closed = CloseProgram();
  }
  EXPECT_EQ(closed, CloseResult::Failed);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory."});
  EXPECT_EQ(ReadFile(start + "/omrex.ini"), "Form1.FontSize 14\n");
  EXPECT_EQ(names(), before);

  // Without the memory for a whole buffer of a writer, the session files and the settings
  // are written all the same.
  fs::remove_all(start);
  Dir("start");
  {
    const AllocationLimit limit(size_t{1} << 20);
    ASSERT_TRUE(started());
    EXPECT_EQ(CloseProgram(), CloseResult::Written);
  }
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_TRUE(fs::exists(start + "/rep1.rep"));
  EXPECT_NE(ReadFile(start + "/omrex.ini").find("Form1.FontSize"), std::string::npos);
}

}  // namespace
}  // namespace omrex::test
