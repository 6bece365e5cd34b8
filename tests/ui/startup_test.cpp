#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/session/selectors.h"
#include "shell_fixture.h"
#include "support/alloc_limit.h"
#include "support/reads_turned_down.h"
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
  // No object is left but the partition named partition (none when null), and the numbers
  // of the networks were given back.
  static void NothingLeftBut(const char* partition) {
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
    NothingLeftBut("classes");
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
    NothingLeftBut(nullptr);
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

// A read that fails midway, after the first block of a file, at each way into the program
// fails that way with the file's name and the system's reason, never the program: a file
// of the command line of every kind (a network in the program's format and in foreign
// ones, time events, a partition, a vector, a cluster, a hierarchy, a project, a settings
// file, a macro whose own read fails and one whose line reads such a network), and the
// start-up's redirection and settings files (the start goes on without them; a settings
// file read in part applies nothing, and the closing leaves it as it was). Nothing the
// failed way made is left, and the file after it is read. Unhindered, each reads whole.
TEST_F(StartupTest, AReadThatFailsMidwayFailsItsWayWithTheReason) {
  const std::string start = Dir("start");
  const std::string good = DataPath("classes.clu");
  const auto started = [&] {
    ui.warnings.clear();
    return InitializeProgram(start, Quiet()) == StartResult::Started;
  };
  const auto warned = [&](const std::string& file) {
    return std::find(ui.warnings.begin(), ui.warnings.end(), TurnedDownWarning(file)) !=
           ui.warnings.end();
  };
  // count lines made by line(k), k = 1 .. count: each file is far longer than a block.
  const auto lines = [](int count, const std::function<std::string(int)>& line) {
    std::string text;
    for (int k = 1; k <= count; ++k) text += line(k) + "\n";
    return text;
  };
  const auto str = [](int k) { return std::to_string(k); };
  const std::string network =
      "*Vertices 60000\n" + lines(60000, [&](int k) { return str(k) + " \"v" + str(k) + "\""; }) +
      "*Edges\n" + lines(59999, [&](int k) { return str(k) + " " + str(k + 1); });
  const std::string bigNet = WriteTemp("start/big.net", network);
  const int32_t fontSize = Options().FontSize;
  const struct {
    const char* name;     // the file of the command line, in the start directory
    std::string text;
    std::string failing;  // the file whose reads fail: the file itself when empty
    std::function<void()> readWhole;
  } cases[] = {
      {"z.net", network, "",
       [] {
         ASSERT_NE(CurrentNetwork, nullptr);
         EXPECT_EQ(CurrentNetwork->dimen, 60000);
         EXPECT_EQ(CountLines(CurrentNetwork), 59999);
       }},
      {"z.ged",
       "0 HEAD\n1 CHAR UTF-8\n" +
           lines(30000, [&](int k) { return "0 @I" + str(k) + "@ INDI\n1 NAME P" + str(k) + " /Q/"; }) +
           "0 TRLR\n",
       "", [] { EXPECT_NE(CurrentNetwork, nullptr); }},
      {"z.dat",
       "DL\nN=800\nDATA:\n" + lines(800, [](int k) {
         std::string row;
         for (int j = 1; j <= 800; ++j) row += j == k + 1 ? "1 " : "0 ";
         return row;
       }),
       "",
       [] {
         ASSERT_NE(CurrentNetwork, nullptr);
         EXPECT_EQ(CurrentNetwork->dimen, 800);
         EXPECT_EQ(CountLines(CurrentNetwork), 799);
       }},
      {"z.tim",
       "*Vertices 60000\n*Events\nTI 1\n" +
           lines(60000, [&](int k) { return "AV " + str(k) + " \"v" + str(k) + "\""; }) +
           lines(59999, [&](int k) { return "AE " + str(k) + " " + str(k + 1) + " 1"; }),
       "", [] { EXPECT_NE(CurrentNetwork, nullptr); }},
      {"z.clu", "*Vertices 400000\n" + lines(400000, [](int) { return "12"; }), "",
       [] {
         ASSERT_NE(CurrentPartition, nullptr);
         EXPECT_EQ(CurrentPartition->dimen, 400000);
       }},
      {"z.vec", "*Vertices 300000\n" + lines(300000, [](int) { return "0.25"; }), "",
       [] {
         ASSERT_NE(CurrentVector, nullptr);
         EXPECT_EQ(CurrentVector->dimen, 300000);
       }},
      {"z.cls", lines(200000, str), "",
       [] {
         ASSERT_NE(CurrentCluster, nullptr);
         EXPECT_EQ(CurrentCluster->dimen, 200000);
       }},
      {"z.hie",
       " +\"Root\" 0 0.000 100000 \"\"\n" + lines(100000, [&](int k) { return "   *  " + str(k); }),
       "", [] { EXPECT_NE(CurrentHierarchy, nullptr); }},
      {"z.omx", "*Network big\n" + network + "*Partition small\n*Vertices 3\n1\n2\n3\n", "",
       [] {
         EXPECT_NE(CurrentNetwork, nullptr);
         EXPECT_NE(CurrentPartition, nullptr);
       }},
      {"z.ini",
       "Form1.FontSize 14\n" + lines(80000, [](int) { return "Something.Else 3"; }) +
           "Form1.FontSize 16\n",
       "", [] { EXPECT_EQ(Options().FontSize, 16); }},
      {"z.mcr", "N 1 RDN \"" + bigNet + "\" (60000)\n", bigNet,
       [] {
         ASSERT_NE(CurrentNetwork, nullptr);
         EXPECT_EQ(CountLines(CurrentNetwork), 59999);
       }},
      {"y.mcr", "C 1 RDC \"" + good + "\" (7)\n", "", [] { EXPECT_NE(CurrentPartition, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string z = WriteTemp("start/" + std::string(c.name), c.text);
    const std::string failing = c.failing.empty() ? z : c.failing;
    ASSERT_TRUE(started());
    bool ok = true;
    {
      const ReadsTurnedDownAfter monitor(failing, 1);
      if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
      ok = ShowProgram({z, good}, start);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(warned(failing)) << testing::PrintToString(ui.warnings);
    EXPECT_EQ(Options().FontSize, fontSize);
    NothingLeftBut("classes");
    // Read whole, the same file makes what it holds.
    ASSERT_TRUE(started());
    EXPECT_TRUE(ShowProgram({z}, start)) << testing::PrintToString(ui.warnings);
    c.readWhole();
    fs::remove(z);
  }

  // The start-up: a redirection file whose read fails redirects nothing, and the settings
  // keep their start values; both warn, and the program starts.
  const std::string other = Dir("other");
  const std::string redirection = WriteTemp("start/omrex.dir", other + "\n");
  const std::string settings = WriteTemp(
      "start/omrex.ini", "Form1.FontSize 14\n" + lines(80000, [](int) { return "Something.Else 3"; }));
  {
    const ReadsTurnedDownAfter redirectionMonitor(redirection, 1), settingsMonitor(settings, 1);
    ASSERT_TRUE(started());
  }
  EXPECT_EQ(WorkDir, start);
  EXPECT_TRUE(warned(redirection)) << testing::PrintToString(ui.warnings);
  fs::remove(redirection);
  {
    const ReadsTurnedDownAfter monitor(settings, 1);
    ASSERT_TRUE(started());
  }
  EXPECT_TRUE(warned(settings)) << testing::PrintToString(ui.warnings);
  EXPECT_EQ(Options().FontSize, fontSize);
  const std::string kept = ReadFile(settings);
  EXPECT_EQ(CloseProgram(), CloseResult::NotWritten);
  EXPECT_EQ(ReadFile(settings), kept);
  // Unhindered, the settings are read, and written at the closing.
  ASSERT_TRUE(started());
  EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  EXPECT_EQ(Options().FontSize, 14);
  EXPECT_EQ(CloseProgram(), CloseResult::Written);
  EXPECT_NE(ReadFile(settings), kept);
}

}  // namespace
}  // namespace omrex::test
