// The outside VOS programs: the exchange file written, the coordinates read back from a
// stand-in program, what a missing, failing or silent program leaves, the checks of the
// command, and the files and options handed to VOSviewer.
#include "draw/vos_programs.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "draw/draw_commands.h"
#include "draw/layout_transforms.h"
#include "draw_fixture.h"
#include "macro/command_catalog.h"
#include "model/core/memory_status.h"
#include "model/replay/replay_frame.h"
#include "model/session/report.h"
#include "support/file_calls_answered.h"
#include "support/reads_turned_down.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

// What the stand-in program does with the exchange file it is given.
// LongAnswer writes coordinate lines padded with blanks and many message lines, an answer
// far longer than one read of a stream brings in.
enum class Program { Writes, Cancels, Silent, Fails, Missing, ShortAnswer, LongAnswer };

class VosProgramsTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    Network(4, {{0.1, 0.1}, {0.2, 0.3}, {0.3, 0.2}, {0.4, 0.4}});
    Arc(1, 2, 2);
    Edge(2, 3, 2.5);
    Arc(4, 3, -1);
    folder = TempPath("vos");
    fs::create_directories(folder);
    program = (fs::path(folder) / "vosmapexe.exe").string();
    Install(Program::Writes);
    DrawWindowOptions().LocateVOSMAPEXE1Hint = program;
    SetAvailableMemoryForTests(int64_t{1} << 40);
  }
  void TearDown() override {
    DrawOutsidePrograms() = {};
    SetAvailableMemoryForTests(std::nullopt);
    DrawTest::TearDown();
  }
  // The program file, its libraries, and what running it does: a stand-in that reads the
  // size and dimension from the exchange file and writes vertex v at (v, v * v[, -v]).
  void Install(Program kind, bool libraries = true) {
    std::ofstream(program) << "stand-in";
    if (libraries)
      for (const char* lib : {"MtxVec.Lapack5d.dll", "libiomp5md.dll", "msvcr120.dll"})
        std::ofstream((fs::path(folder) / lib).string()) << "";
    DrawOutsidePrograms().runAndWait = [this, kind](const std::string& prog,
                                                    const std::vector<std::string>& args) {
      started.push_back(prog);
      arguments = args;
      if (kind == Program::Missing) return -1;
      if (kind == Program::Fails) return 3;
      exchanged = ReadFile(args.at(0));
      if (kind == Program::Silent) return 0;
      std::istringstream in(exchanged);
      int n = 0, dim = 0;
      in >> n >> dim;
      std::ofstream out(args.at(0), std::ios::trunc);
      if (kind == Program::Cancels) {
        out << "0\n";
        return 0;
      }
      out << "1\n";
      const int written = kind == Program::ShortAnswer ? n - 1 : n;
      for (int v = 1; v <= written; ++v) {
        out << v << " " << v * v;
        if (dim == 3) out << " " << -v;
        if (kind == Program::LongAnswer) out << std::string(coordinatePadding, ' ');
        out << "\n";
      }
      out << "Quality: 0.5\nDone.\n";
      if (kind == Program::LongAnswer)
        for (int k = 1; k <= messageLines; ++k) out << "Message line " << k << " of the program\n";
      out.close();
      answerWritten = true;
      // The file as the program left it; reads of it from now on may be turned down.
      if (readsAllowed >= 0) turnDown.emplace(args.at(0), readsAllowed);
      return 0;
    };
  }
  static LayoutCoords Coords() { return ReadLayout(*CurrentNetwork); }
  // The command lines of the session log (without the report's comment lines).
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const std::string& line : LogLines())
      if (!line.starts_with("%")) out.push_back(line);
    return out;
  }
  static bool Reported(const std::string& text) {
    const std::vector<std::string>& r = Report().Lines();
    return std::find(r.begin(), r.end(), text) != r.end();
  }

  std::string folder, program, exchanged;
  std::vector<std::string> started, arguments;
  int coordinatePadding = 0;  // blanks after each coordinate line of a LongAnswer
  int messageLines = 2000;     // message lines of a LongAnswer
  std::atomic<bool> answerWritten = false;  // the program has written its answer
  int readsAllowed = -1;      // reads of the answer that go through; -1: all
  std::optional<ReadsTurnedDownAfter> turnDown;
};

TEST_F(VosProgramsTest, TheExchangeFileHoldsTheNetworkAndTheAnswerBecomesTheLayout) {
  ui.Answer("3\n250");
  const size_t logged = Commands().size();
  ASSERT_TRUE(RunDrawWindowCommand("N2D7"));
  EXPECT_EQ(started, std::vector<std::string>{program});
  EXPECT_EQ(arguments, std::vector<std::string>{(fs::path(folder) / "vosmap.vos").string()});
  EXPECT_EQ(exchanged,
            "4 2 3 250 0 0 0 0\n11788021\nCourier New\n12\n128\nB\nN\n"
            "1 2 2\n2 3 2.50000\n4 3 -1\n");
  EXPECT_EQ(DrawWindowOptions().N2D7Tag, 3);
  EXPECT_EQ(DrawWindowOptions().VOSMapping1Tag, 250);
  // The answer fitted uniformly, then y upside down; z 0.5 in 2D.
  LayoutCoords want(5);
  for (int v = 1; v <= 4; ++v) want[v] = {static_cast<double>(v), static_cast<double>(v * v), 0.5};
  NormalizeLayoutUniform(want, false);
  const LayoutCoords got = Coords();
  for (int v = 1; v <= 4; ++v) {
    EXPECT_DOUBLE_EQ(got[v].x, want[v].x);
    EXPECT_DOUBLE_EQ(got[v].y, 1 - want[v].y);
    EXPECT_EQ(got[v].z, 0.5);
  }
  const std::vector<std::string> all = Commands();
  const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end());
  EXPECT_EQ(lines, std::vector<std::string>{"E 1 VOS2D 3 250"});
  EXPECT_TRUE(Reported("Quality: 0.5"));
  EXPECT_TRUE(Reported("Done."));

  // The line replays to the same layout, the program checked again.
  for (int v = 1; v <= 4; ++v) Place(v, 0.5, 0.5);
  MacroLine line(lines[0]);
  ASSERT_TRUE(FindDrawWindowRecord("N2D7")->replay(line, MacroSlotOffsets{}));
  const LayoutCoords again = Coords();
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(again[v].y, got[v].y);
  EXPECT_EQ(Commands().back(), "E 1 VOS2D 3 250");
}

TEST_F(VosProgramsTest, ThreeDimensionsKeepTheirDepth) {
  ASSERT_TRUE(RunVosMapping(3, 1, 1000, true));
  LayoutCoords want(5);
  for (int v = 1; v <= 4; ++v) want[v] = {1.0 * v, 1.0 * v * v, -1.0 * v};
  NormalizeLayoutUniform(want, true);
  for (int v = 1; v <= 4; ++v) EXPECT_DOUBLE_EQ(Coords()[v].z, want[v].z);
  EXPECT_EQ(Commands().back(), "E 1 VOS3D 1 1000");
}

// A program that is not there, fails, writes nothing back or too little: the layout as it
// was, a warning and no line; one the user cancelled says so in the report.
TEST_F(VosProgramsTest, AProgramWithoutAnAnswerLeavesTheLayout) {
  struct Case {
    Program kind;
    const char* warning;  // the first line of it
    const char* report;   // a line of the report
  };
  const Case cases[] = {
      {Program::Missing, "Cannot run program", nullptr},
      {Program::Fails, "VOS Mapping did not write coordinates back to file:", nullptr},
      {Program::Silent, "VOS Mapping did not write coordinates back to file:", nullptr},
      {Program::ShortAnswer, "VOS Mapping did not write coordinates back to file:", nullptr},
      {Program::Cancels, nullptr, " VOS Mapping canceled."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    Install(k.kind);
    ui.warnings.clear();
    const LayoutCoords before = Coords();
    const size_t logged = Commands().size();
    EXPECT_FALSE(RunVosMapping(2, 1, 1000, true));
    const LayoutCoords after = Coords();
    for (int v = 1; v <= 4; ++v) EXPECT_TRUE(after[v].x == before[v].x && after[v].y == before[v].y);
    EXPECT_EQ(Commands().size(), logged);
    if (k.warning) {
      ASSERT_EQ(ui.warnings.size(), 1u);
      EXPECT_EQ(ui.warnings[0].substr(0, ui.warnings[0].find('\n')), k.warning);
    } else {
      EXPECT_TRUE(ui.warnings.empty());
    }
    if (k.report) {
      EXPECT_TRUE(Reported(k.report));
    }
  }
  // Without any way to start programs (a batch run) the program cannot run either.
  DrawOutsidePrograms() = {};
  ui.warnings.clear();
  EXPECT_FALSE(RunVosMapping(2, 1, 1000, true));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "Cannot run program\n" + program);
}

// An answer whose read fails on the way, among the messages or among the coordinates, is
// no answer: the layout stays, no line is logged, no message is reported, the report block
// is closed, the warning gives the exchange file and the system's reason, and the replayed
// line ends the run. Read whole, the same answer lays the network out.
TEST_F(VosProgramsTest, AnAnswerWhoseReadFailsIsNoAnswer) {
  const std::string exchange = (fs::path(folder) / "vosmap.vos").string();
  const struct {
    const char* what;
    int padding;
  } cases[] = {{"among the messages", 0}, {"among the coordinates", 8000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(Program::LongAnswer);
    coordinatePadding = c.padding;
    readsAllowed = 1;
    for (int v = 1; v <= 4; ++v) Place(v, 0.5, 0.5);
    ui.warnings.clear();
    Report().Clear();
    const size_t logged = Commands().size();
    const bool goesOn = ReplayWithRecord(*FindDrawWindowRecord("N2D7"), "E 1 VOS2D 1 1000", MacroSlotOffsets{});
    const bool watched = turnDown && turnDown->Watching();
    turnDown.reset();
    if (!watched) GTEST_SKIP() << "no monitor of file access can be set up here";
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{TurnedDownWarning(exchange)});
    for (int v = 1; v <= 4; ++v) EXPECT_TRUE(Coords()[v].x == 0.5 && Coords()[v].y == 0.5) << v;
    EXPECT_EQ(Commands().size(), logged);
    EXPECT_FALSE(Reported("Quality: 0.5"));
    EXPECT_FALSE(Reported("Message line 1 of the program"));
    EXPECT_FALSE(Report().commandRunning);

    readsAllowed = -1;
    ui.warnings.clear();
    EXPECT_TRUE(ReplayWithRecord(*FindDrawWindowRecord("N2D7"), "E 1 VOS2D 1 1000", MacroSlotOffsets{}));
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    EXPECT_NE(Coords()[4].y, 0.5);
    EXPECT_TRUE(Reported("Message line 2000 of the program"));
    EXPECT_EQ(Commands().back(), "E 1 VOS2D 1 1000");
  }
}

// An answer larger than one read brings in, whose second read fails: the lines of the first
// read came back, up to the third vertex's coordinates or up to a message, yet they are not
// the answer: the run fails whole as when the first read fails (the layout stays, nothing is
// logged or reported, the report block is closed, the warning gives the exchange file and the
// system's reason, and the replayed line ends the run). Read whole, the same answer lays the
// network out.
TEST_F(VosProgramsTest, AnAnswerWhoseReadFailsAfterSomeLinesIsNoAnswer) {
  const std::string exchange = (fs::path(folder) / "vosmap.vos").string();
  const struct {
    const char* what;
    int padding;
    int messages;
  } cases[] = {{"among the coordinates", 400000, 10}, {"among the messages", 0, 40000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(Program::LongAnswer);
    coordinatePadding = c.padding;
    messageLines = c.messages;
    answerWritten = false;
    for (int v = 1; v <= 4; ++v) Place(v, 0.5, 0.5);
    Report().Clear();
    const size_t logged = Commands().size();
    std::atomic<int> answerReads = 0;
    const FileCallAnswer secondReadFails = [&](const AnsweredCall& call) {
      if (call.call != FileCall::Read || call.file != exchange || !answerWritten) return 0;
      return ++answerReads == 2 ? EIO : 0;
    };
    const ChildRun run = WithFileCallsAnswered(ui, secondReadFails, [&] {
      int wrong = 0;
      if (ReplayWithRecord(*FindDrawWindowRecord("N2D7"), "E 1 VOS2D 1 1000", MacroSlotOffsets{}))
        wrong |= 1;
      for (int v = 1; v <= 4; ++v)
        if (Coords()[v].x != 0.5 || Coords()[v].y != 0.5) wrong |= 2;
      if (Commands().size() != logged) wrong |= 4;
      if (Reported("Quality: 0.5") || Reported("Message line 1 of the program")) wrong |= 8;
      if (Report().commandRunning) wrong |= 16;
      if (answerReads < 2) wrong |= 32;  // the answer came in one read
      return wrong;
    });
    if (run.exitCode == 77) GTEST_SKIP() << "calls on files cannot be filtered here";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.warnings,
              std::vector<std::string>{"Cannot open file " + exchange + "\n" + std::strerror(EIO)});

    ui.warnings.clear();
    EXPECT_TRUE(ReplayWithRecord(*FindDrawWindowRecord("N2D7"), "E 1 VOS2D 1 1000", MacroSlotOffsets{}));
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    EXPECT_GE(fs::file_size(exchange), uintmax_t{1} << 20);
    EXPECT_NE(Coords()[4].y, 0.5);
    EXPECT_TRUE(Reported("Message line " + std::to_string(c.messages) + " of the program"));
    EXPECT_EQ(Commands().back(), "E 1 VOS2D 1 1000");
  }
}

TEST_F(VosProgramsTest, TheCommandChecksBeforeItRuns) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::string warning;
  };
  const std::string lib = (fs::path(folder) / "libiomp5md.dll").string();
  const Case cases[] = {
      {"no program", [&] { fs::remove(program); },
       program + "\ndoes not exist. Locate it first."},
      {"no library", [&] { fs::remove(lib); },
       "Omrex not correctly installed:\n" + lib + "\ndoes not exist."},
      {"no lines", [] { Network(3); }, "Non-empty Network needed."},
      {"no network", [] { CurrentNetwork = nullptr; }, "Non-empty Network needed."},
      {"two components", [] {
         Network(4);
         Edge(1, 2);
         Edge(3, 4);
       }, "VOS Mapping cannot be applied to disconnected networks."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ResetGlobals();
    Network(4);
    Edge(1, 2);
    Edge(2, 3);
    Edge(3, 4);
    Install(Program::Writes);
    DrawWindowOptions().LocateVOSMAPEXE1Hint = program;
    k.set();
    ui.warnings.clear();
    started.clear();
    EXPECT_FALSE(VosMappingCommand(2));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{k.warning});
    EXPECT_TRUE(started.empty());
  }
  // Too little memory for the network: asked, and No stops.
  Install(Program::Writes);
  Network(4);
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 4);
  SetAvailableMemoryForTests(1000);
  ui.warnings.clear();
  ui.Answer("no");
  EXPECT_FALSE(VosMappingCommand(2));
  ASSERT_FALSE(ui.questions.empty());
  EXPECT_EQ(ui.questions.back(),
            "Warning: Expected maximum number of vertices that fits into available memory is only "
            "-1000.\nContinue anyway?");
  EXPECT_TRUE(started.empty());
  // Restarts and iterations out of range are asked again.
  SetAvailableMemoryForTests(int64_t{1} << 40);
  ui.Answer("0\n1000");
  ui.Answer("5\n10001");
  ui.Answer("<cancel>");
  EXPECT_FALSE(VosMappingCommand(3));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Input Number of Random Restarts [1..100]",
                                                   "Input Maximum Number of Iterations in each Restart [1..10000]"}));
  EXPECT_TRUE(started.empty());
}

TEST_F(VosProgramsTest, VosviewerGetsTheFilesTheDrawingShows) {
  struct Case {
    bool partition, vector;
    std::vector<std::string> tail;  // after -omrex_network and vos.net
    const char* title;
  };
  const std::string net = (fs::path(NetDir) / "vos.net").string();
  const std::string clu = (fs::path(NetDir) / "vos.clu").string();
  const std::string vec = (fs::path(NetDir) / "vos.vec").string();
  const Case cases[] = {
      {false, false, {"-no_clustering", "-view", "2"}, "VOSviewer called with Network."},
      {false, true, {"-omrex_vector", vec, "-no_clustering", "-view", "2"},
       "VOSviewer called with Network and Vector."},
      {true, false, {"-omrex_partition", clu, "-view", "3"}, "VOSviewer called with Network and Partition."},
      {true, true, {"-omrex_partition", clu, "-omrex_vector", vec, "-view", "3"},
       "VOSviewer called with Network, Partition and Vector."},
  };
  Partition({1, 2, 1, 2});
  Vector({1, 2, 3, 4});
  std::vector<std::string> got;
  DrawOutsidePrograms().start = [&](const std::string& prog, const std::vector<std::string>& args) {
    got = args;
    return prog == "/opt/vosviewer";
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    fs::remove(clu);
    fs::remove(vec);
    Drawing().DrawWithPartition = k.partition;
    Drawing().DrawWithVector = k.vector;
    const LayoutCoords before = Coords();
    ASSERT_TRUE(ExportToVosviewer("/opt/vosviewer"));
    std::vector<std::string> want = {"-omrex_network", net};
    want.insert(want.end(), k.tail.begin(), k.tail.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(fs::exists(clu), k.partition);
    EXPECT_EQ(fs::exists(vec), k.vector);
    EXPECT_TRUE(Reported(k.title));
    // The file has y upside down; the network keeps its layout.
    EXPECT_NE(ReadFile(net).find("0.9000"), std::string::npos) << ReadFile(net);
    const LayoutCoords after = Coords();
    for (int v = 1; v <= 4; ++v) EXPECT_EQ(after[v].y, before[v].y);
  }
  ui.messages.clear();
  EXPECT_FALSE(ExportToVosviewer(""));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Locate VOSviewer first."});
}

}  // namespace
}  // namespace omrex::test
