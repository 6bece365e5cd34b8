// The Draw window's option commands, the DRAW line and the append to a project file.
#include "draw/draw_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "draw/colours.h"
#include "draw/command_support.h"
#include "draw_fixture.h"
#include "macro/command_catalog.h"
#include "model/commands/network_file_commands.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex::test {
namespace {

// Counts the drawings the window is shown.
class CountingHost : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string&) override {}
  void Present(const RasterCanvas&) override { ++presents; }
  void LookChanged() override { ++looks; }
  int presents = 0, looks = 0;
};

class DrawCommandsTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    InstallDrawWindowHost(&host);
    Network(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  }
  CountingHost host;
};

TEST_F(DrawCommandsTest, EveryItemIsServedAndUnknownNamesAreNot) {
  const std::vector<std::string_view> served(DrawOptionItems().begin(), DrawOptionItems().end());
  for (std::string_view item : {"Labels2",
                                "Edit1",
                                "withValues1",
                                "Realsizes1",
                                "ofVertices1",
                                "Select7",
                                "Default1",
                                "SecondPartitionforFont1",
                                "RelationNumber2",
                                "Default2",
                                "ChangeSingleSymbol1",
                                "Degault1",
                                "Given1",
                                "Stopafterfirstinterrupt1",
                                "Factor1",
                                "onResized1",
                                "LabelsasTooltips1",
                                "Dreaattachedlines1",
                                "PartitionClasses1",
                                "RenderingRefreshPeriod",
                                "DecimalPlaces1",
                                "ShowSubLabel1",
                                "Relations2",
                                "CompressionQuality1",
                                "GreyScale2"})
    EXPECT_NE(std::find(served.begin(), served.end(), item), served.end()) << item;
  EXPECT_FALSE(RunDrawWindowCommand("NoSuchItem1"));
}

TEST_F(DrawCommandsTest, LabelModesAndGraphOnly) {
  struct Case {
    const char* item;
    uint8_t mode;
  } cases[] = {{"Number1", 2}, {"No1", 0}, {"NoLabelsnoArrows1", 4}, {"Labels2", 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(RunDrawWindowCommand(c.item));
    EXPECT_EQ(Drawing().MarkVerticesUsing, c.mode);
    EXPECT_EQ(DrawWindowOptions().LabelModeItem, c.item);
  }
  EXPECT_EQ(host.presents, 4);
  Drawing().ViewMinX = 0.3;
  DrawWindowOptions().withLabels1 = true;
  DrawWindowOptions().VectorValues1 = true;
  ASSERT_TRUE(RunDrawWindowCommand("Edit1"));
  EXPECT_EQ(Drawing().ViewMinX, 0.0);
  EXPECT_EQ(Drawing().MarkVerticesUsing, 4);
  EXPECT_TRUE(DrawWindowOptions().No3);
  EXPECT_FALSE(DrawWindowOptions().withLabels1);
  EXPECT_FALSE(DrawWindowOptions().VectorValues1);
  EXPECT_EQ(DrawWindowOptions().LabelModeItem, "NoLabelsnoArrows1");
}

TEST_F(DrawCommandsTest, VertexSizeZeroMeansAutoSize) {
  ui.Answer("0");
  ASSERT_TRUE(RunDrawWindowCommand("ofVertices1"));
  EXPECT_TRUE(DrawWindowOptions().ofVertices1);
  EXPECT_EQ(DrawWindowOptions().ofVertices1Caption(), "of Vertices (AutoSize)");
  // The drawing that followed turned the 0 into the automatic size.
  EXPECT_DOUBLE_EQ(Drawing().DrawVertexSize, 8.0);
  EXPECT_EQ(host.presents, 1);
  // Cancel changes nothing and draws nothing.
  ASSERT_TRUE(RunDrawWindowCommand("ofVertices1"));
  EXPECT_EQ(host.presents, 1);
  ui.Answer("5");
  ASSERT_TRUE(RunDrawWindowCommand("ofVertices1"));
  EXPECT_FALSE(DrawWindowOptions().ofVertices1);
  EXPECT_DOUBLE_EQ(Drawing().DrawVertexSize, 5.0);
}

TEST_F(DrawCommandsTest, SizeInputsRedrawAlsoAfterCancel) {
  ASSERT_TRUE(RunDrawWindowCommand("ofLines1"));  // cancelled
  EXPECT_DOUBLE_EQ(Drawing().DrawLineSize, 1.0);
  EXPECT_EQ(host.presents, 1);
  ui.Answer("2.5");
  ASSERT_TRUE(RunDrawWindowCommand("ofArrows2"));
  EXPECT_DOUBLE_EQ(Drawing().DrawArrowSize, 2.5);
  // The symbol size redraws only when confirmed; a negative size is an absolute size.
  ASSERT_TRUE(RunDrawWindowCommand("Select7"));
  EXPECT_EQ(host.presents, 2);
  ui.Answer("-10");
  ASSERT_TRUE(RunDrawWindowCommand("Select7"));
  EXPECT_DOUBLE_EQ(Drawing().DrawSymbolSize, -10.0);
  EXPECT_EQ(host.presents, 3);
  Drawing().DrawFontSize = 20;
  DrawWindowOptions().BoldFace2 = true;
  ASSERT_TRUE(RunDrawWindowCommand("Default1"));
  EXPECT_DOUBLE_EQ(Drawing().DrawFontSize, 8.0);
  EXPECT_DOUBLE_EQ(Drawing().DrawSymbolSize, 1.0);
  EXPECT_FALSE(DrawWindowOptions().BoldFace2);
}

TEST_F(DrawCommandsTest, DifferentWidthsOffRestoresTheSizes) {
  ASSERT_TRUE(RunDrawWindowCommand("DifferentWidths2"));
  EXPECT_TRUE(DrawWindowOptions().DifferentWidths2);
  Drawing().DrawLineSize = 4;
  Drawing().DrawArrowSize = 12;
  ASSERT_TRUE(RunDrawWindowCommand("DifferentWidths2"));
  EXPECT_DOUBLE_EQ(Drawing().DrawLineSize, 1.0);
  EXPECT_DOUBLE_EQ(Drawing().DrawArrowSize, 7.0);
}

TEST_F(DrawCommandsTest, ClusterSymbols) {
  // Two characters are refused and asked again; one character replaces the symbol.
  ui.Answer("2");
  ui.Answer("ab");
  ui.Answer("\u00E9");
  ASSERT_TRUE(RunDrawWindowCommand("ChangeSingleSymbol1"));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Input single symbol."}));
  InitShapeSymbols();
  const std::string start = Options().PartitionSymbols;
  // The third symbol (class 2) was replaced before the reset: check on a fresh change.
  ui.Answer("1");
  ui.Answer("Z");
  ASSERT_TRUE(RunDrawWindowCommand("ChangeSingleSymbol1"));
  EXPECT_NE(Options().PartitionSymbols, start);
  EXPECT_EQ(Options().PartitionSymbols.find("Z"), start.find("\u25CF"));
  // An empty set of symbols is refused and the old one kept.
  ui.Answer("");
  ASSERT_TRUE(RunDrawWindowCommand("Change1"));
  EXPECT_EQ(ui.warnings.size(), 1u);
  EXPECT_FALSE(Options().PartitionSymbols.empty());
  ui.Answer("XYZ");
  ASSERT_TRUE(RunDrawWindowCommand("Change1"));
  EXPECT_EQ(Options().PartitionSymbols, "XYZ");
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "    2. Z"),
            ui.reportLines.end());
  ASSERT_TRUE(RunDrawWindowCommand("Degault1"));
  EXPECT_EQ(Options().PartitionSymbols, start);
}

TEST_F(DrawCommandsTest, LayoutParameters) {
  ui.Answer("0");
  ASSERT_TRUE(RunDrawWindowCommand("Factor1"));
  EXPECT_DOUBLE_EQ(Drawing().FruchtFaktor, 1.0);
  EXPECT_EQ(DrawWindowOptions().Factor1Caption(Drawing().FruchtFaktor), "Factor: 1.00");
  EXPECT_TRUE(ui.warnings.empty());
  ui.Answer("-2");
  ui.Answer("2.5");
  ASSERT_TRUE(RunDrawWindowCommand("Factor1"));
  EXPECT_DOUBLE_EQ(Drawing().FruchtFaktor, 2.5);

  ui.Answer("45");
  ASSERT_TRUE(RunDrawWindowCommand("Stopevery30sek1"));
  EXPECT_EQ(Drawing().InterruptPeriod, 45);
  EXPECT_EQ(DrawWindowOptions().Stopevery30sek1Caption, "Every 45 seconds");
  ASSERT_TRUE(RunDrawWindowCommand("Donotstop1"));
  EXPECT_FALSE(DrawWindowOptions().Stopevery30sek1);
  ASSERT_TRUE(RunDrawWindowCommand("Circular1"));
  EXPECT_EQ(Drawing().StartPositionMode, 'c');
  EXPECT_FALSE(DrawWindowOptions().Random1);
  ASSERT_TRUE(RunDrawWindowCommand("Dissimilarities1"));
  EXPECT_EQ(Drawing().LineValuesAs, 'd');
  EXPECT_EQ(host.presents, 0);
}

TEST_F(DrawCommandsTest, ColourSetsLeaveTheWindowColour) {
  ASSERT_TRUE(RunDrawWindowCommand("DefinedonInputFile3"));
  EXPECT_EQ(DrawWindowOptions().Edges1Tag, 2);
  EXPECT_FALSE(DrawWindowOptions().Select2);
  ASSERT_TRUE(RunDrawWindowCommand("DefaultDarkBackground1"));
  EXPECT_EQ(Drawing().DrawBackGroundColor, 4194304);
  EXPECT_EQ(Drawing().VertexColor, 9633939);
  EXPECT_EQ(Drawing().WindowColor, DrawDefaults::BackGround);
  EXPECT_EQ(DrawWindowOptions().Edges1Tag, 1);
  EXPECT_TRUE(DrawWindowOptions().Select2);
  // A colour chosen in the dialog for the background is the window's colour too.
  EXPECT_EQ(DrawColourOf("BackGround1"), 4194304);
  ASSERT_TRUE(DrawColourChosen("BackGround1", 255));
  EXPECT_EQ(Drawing().WindowColor, 255);
  EXPECT_EQ(host.looks, 1);
  ASSERT_TRUE(DrawColourChosen("Select3", 7));
  EXPECT_EQ(Drawing().ArcColor, 7);
  EXPECT_EQ(DrawWindowOptions().Lines1Tag, 1);
  EXPECT_FALSE(DrawColourChosen("Select3", -1));
  EXPECT_FALSE(DrawColourChosen("Edges2", 7));
}

TEST_F(DrawCommandsTest, DisplayDialogs) {
  // Relations: "2-3" draws relations 2 and 3; an empty answer all again.
  ui.Answer("2-3");
  ASSERT_TRUE(RunDrawWindowCommand("Relations2"));
  ASSERT_TRUE(Drawing().RelationsToDraw);
  EXPECT_TRUE(Drawing().RelationsToDraw->Contains(3));
  EXPECT_FALSE(Drawing().RelationsToDraw->Contains(1));
  EXPECT_EQ(DrawWindowOptions().Relations2Hint, "2-3");
  ui.Answer("");
  ASSERT_TRUE(RunDrawWindowCommand("Relations2"));
  EXPECT_FALSE(Drawing().RelationsToDraw);

  // Decimal places: Cancel leaves 0.
  ASSERT_TRUE(RunDrawWindowCommand("DecimalPlaces1"));
  EXPECT_EQ(Options().DecimalPlaces, 0);

  // Sublabel: 3 to 2 is refused with its warning and asked again.
  ui.Answer("3\n2");
  ui.Answer("3\n5");
  ASSERT_TRUE(RunDrawWindowCommand("ShowSubLabel1"));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Input position where sublabel ends (>=3)."}));
  EXPECT_EQ(Drawing().LabelStart, 3);
  EXPECT_EQ(Drawing().LabelStop, 5);
  ui.Answer("0\n5");
  ASSERT_TRUE(RunDrawWindowCommand("ShowSubLabel1"));
  EXPECT_EQ(ui.warnings.back(), "Input position where sublabel begins (>0).");

  ui.Answer("0.5");
  ASSERT_TRUE(RunDrawWindowCommand("RenderingRefreshPeriod"));
  EXPECT_EQ(DrawWindowOptions().RenderingRefreshPeriodCaption(),
            "Rendering Refresh Period: 0.50 seconds");
  ui.Answer("0");
  ASSERT_TRUE(RunDrawWindowCommand("RenderingRefreshPeriod"));
  EXPECT_EQ(DrawWindowOptions().RenderingRefreshPeriodCaption(),
            "Rendering Refresh Period: without Refreshes");
}

TEST_F(DrawCommandsTest, SecondAndThirdPartitionMarks) {
  MainSelectors().Drugipart.visible = true;
  Partition({1, 2, 3})->vsebina = "1. Marks";
  Partition({0, 1, 2})->vsebina = "2. Sizes";
  MainSelectors().Drugipart.text = "1. Marks";
  MainSelectors().TretjiPart.visible = true;
  MainSelectors().TretjiPart.text = "2. Sizes";
  ASSERT_TRUE(RunDrawWindowCommand("ShapesBelongingtoPartitionClusters1"));
  EXPECT_EQ(CurrentSecondPartition, PartitionList);
  EXPECT_TRUE(DrawWindowOptions().SecondPartitionforFont1);
  EXPECT_FALSE(DrawWindowOptions().SecondPartitionforFont1Visible);
  EXPECT_TRUE(DrawWindowOptions().UseThirdPartitionforColorofSymbols1Visible);
  ASSERT_TRUE(RunDrawWindowCommand("ShapesBelongingtoPartitionClusters1"));
  EXPECT_TRUE(DrawWindowOptions().SecondPartitionforFont1Visible);
  EXPECT_FALSE(DrawWindowOptions().UseThirdPartitionforColorofSymbols1Visible);

  ASSERT_TRUE(RunDrawWindowCommand("UseThirdPartitionforFontSize1"));
  EXPECT_EQ(CurrentThirdPartition, PartitionList->nasl);
  EXPECT_TRUE(DrawWindowOptions().UseThirdPartitionforColorofSymbols1);
  ASSERT_TRUE(RunDrawWindowCommand("UseThirdPartitionforColorofSymbols1"));
  EXPECT_EQ(CurrentThirdPartition, nullptr);
  EXPECT_FALSE(DrawWindowOptions().UseThirdPartitionforFontSize1);
}

TEST_F(DrawCommandsTest, DrawLineNamesWhatIsShown) {
  EXPECT_EQ(CurrentDrawLog().Format(), "E 1 DRAW 0 0 0 0 0");
  LogDrawCommand();
  EXPECT_TRUE(Logged("E 1 DRAW 0 0 0 0 0"));
  Partition({1, 1, 2});
  Drawing().DrawWithPartition = true;
  // A second partition of another size is not named.
  CurrentSecondPartition = Partition({1, 2});
  CurrentPartition = PartitionList;
  DrawWindowOptions().SecondPartitionforFont1 = true;
  EXPECT_EQ(CurrentDrawLog().Format(), "E 1 DRAW 1 0 0 0 0");
}

// The objects of a drawing's line are 0 (none) or numbers; no selector gives a negative one,
// so the line is refused as it is read, whichever of the five it is.
TEST_F(DrawCommandsTest, DrawLineRefusesANegativeObject) {
  for (const char* text : {"E 1 DRAW -1 0 0 0 0", "E 1 DRAW 0 -2 0 0 0", "E 1 DRAW 0 0 -1 0 0",
                           "E 1 DRAW 0 0 0 -1 0", "E 1 DRAW 0 0 0 0 -7"}) {
    SCOPED_TRACE(text);
    MacroLine line(text);
    DrawLog read;
    EXPECT_THROW(DrawLog::Parse(line, read), UnfitLineValue);
  }
  MacroLine line("E 1 DRAW 2 0 257 3 0");
  DrawLog read;
  ASSERT_TRUE(DrawLog::Parse(line, read));
  EXPECT_EQ(read.shown, (ShownObjects{1, 2, 0, 257, 3, 0}));
}

TEST_F(DrawCommandsTest, AppendToProjectFile) {
  EXPECT_FALSE(AppendNetworkToProjectFile("", true));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Select Omrex project file first."}));
  CurrentNetwork->vsebina = "1. Trade";
  const std::string file = TempPath("project.omx");
  ASSERT_TRUE(AppendNetworkToProjectFile(file, true));
  EXPECT_EQ(ui.messages.back(), file + " generated.\nNetwork appended to " + file + ".");
  ASSERT_TRUE(AppendNetworkToProjectFile(file, true));
  EXPECT_EQ(ui.messages.back(), "Network appended to " + file + ".");
  const std::string text = ReadFile(file);
  size_t blocks = 0;
  for (size_t at = text.find("*Network"); at != std::string::npos;
       at = text.find("*Network", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
  EXPECT_NE(text.find("\n\n*Network"), std::string::npos);
  EXPECT_TRUE(Logged("N 1 WNAPPEND \"" + file + "\" 0 (3)"));
  // A folder that does not exist: the writer's message, no log line.
  const std::string bad = TempPath("missing/project.omx");
  EXPECT_FALSE(AppendNetworkToProjectFile(bad, false));
  EXPECT_EQ(ui.warnings.back(), NotWrittenWarning(bad, ENOENT));
  EXPECT_FALSE(Logged("N 1 WNAPPEND \"" + bad + "\" 0 (3)"));
}

// Replays one line through the record of its keyword among the network file lines and the
// Draw window's, objects numbered as they are; true when the run goes on.
bool ReplayLine(const std::string& text) {
  MacroLine probe(text);
  for (auto table : {NetworkFileCommands, DrawCommands})
    for (const CommandRecord& r : table())
      if (r.keyword == probe.Keyword()) {
        MacroLine line(text);
        return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
      }
  ADD_FAILURE() << "no record for " << text;
  return false;
}

// A network read from a file and appended by replayed lines: the appends go in the code
// page, with character references, into a new file and into one of plain ASCII alike, so
// the second append writes what the first did. A file the readers take for UTF-8 (its
// mark, or valid UTF-8 beyond ASCII) gets UTF-8; any other file the code page.
class ProjectAppendTest : public DrawTest {};

TEST_F(ProjectAppendTest, AppendKeepsOneEncodingInOneFile) {
  const std::string net = WriteTemp("u.net", "*Vertices 2\n1 \"\u010Capek\"\n2 \"b\"\n*Arcs\n1 2 1 l \"lab&el\"\n");
  ASSERT_TRUE(ReplayLine("N 1 RDN \"" + net + "\" (2)"));
  const std::string append = "N 1 WNAPPEND \"" + TempPath("app.omx") + "\" 0 (2)";
  const std::string codePage = "&#268;apek", utf8 = "\u010Capek";
  ASSERT_TRUE(ReplayLine(append));
  const std::string once = ReadFile(TempPath("app.omx"));
  EXPECT_NE(once.find(codePage), std::string::npos) << once;
  EXPECT_NE(once.find("lab&#38;el"), std::string::npos) << once;
  ASSERT_TRUE(ReplayLine(append));
  EXPECT_EQ(ReadFile(TempPath("app.omx")), once + once);

  const struct {
    const char* name;
    std::string before;
    std::string label;  // the vertex label as appended
  } cases[] = {
      {"ascii.omx", "*Network A\n*Vertices 1\n1 \"a\"\n\n", codePage},
      {"bom.omx", "\xEF\xBB\xBF*Network A\n*Vertices 1\n1 \"a\"\n\n", utf8},
      {"utf8.omx", "*Network A\n*Vertices 1\n1 \"\u017Dena\"\n\n", utf8},
      {"cp.omx", "*Network A\n*Vertices 1\n1 \"\xE9t\xE9\"\n\n", codePage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = WriteTemp(c.name, c.before);
    ASSERT_TRUE(ReplayLine("N 1 WNAPPEND \"" + file + "\" 0 (2)"));
    const std::string text = ReadFile(file);
    ASSERT_EQ(text.rfind(c.before, 0), 0u);
    const std::string added = text.substr(c.before.size());
    EXPECT_NE(added.find("\"" + c.label + "\""), std::string::npos) << added;
    EXPECT_EQ(added.find("\xEF\xBB\xBF"), std::string::npos) << added;
  }
}

TEST_F(DrawCommandsTest, AppendToAPipeOrADeviceNeverReadsIt) {
  CurrentNetwork->vd[1]->id = "\u010Clan";
  // A pipe that someone reads: the network goes into it in the code page, as into a new file.
  const std::string pipe = TempPath("pipe.omx");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(AppendNetworkToProjectFile(pipe, false));
  std::string got(4096, '\0');
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  ASSERT_GT(n, 0);
  got.resize(static_cast<size_t>(n));
  EXPECT_EQ(got.rfind("*Network", 0), 0u) << got;
  EXPECT_NE(got.find("&#268;lan"), std::string::npos) << got;
  EXPECT_TRUE(Logged("N 1 WNAPPEND \"" + pipe + "\" 0 (3)"));
  // No one reads it now: not written, at once, as by every other writer.
  EXPECT_FALSE(AppendNetworkToProjectFile(pipe, false));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{NotWrittenWarning(pipe, ENXIO)}));
  // A device that never ends when read: one of the test's own, with the zero device's numbers.
  const std::string zero = TempPath("zero.omx");
  if (::mknod(zero.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) != 0)
    GTEST_SKIP() << "no device node can be made here";
  EXPECT_TRUE(AppendNetworkToProjectFile(zero, false));
  EXPECT_TRUE(std::filesystem::is_character_file(zero));
}

// The names in the scratch folder.
std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// An append to a project file changes it whole or not at all. Killed at any of its writes
// (the copy of the old project, the network's lines), the process leaves the old project or
// the old project with the whole network; a write that fails (EIO, ENOSPC) leaves the old
// project with no temporary beside it, warns, and counts the file as not written. Project
// and network are large enough for each to take more than one write.
TEST_F(DrawCommandsTest, AnAppendToAProjectFileIsWholeOrNothing) {
  SessionLogFileName.clear();  // the log's lines are not under test here
  Network(60000);
  std::string old = "*Network old\n*Vertices 1\n1 \"a\"\n\n";
  for (int k = 0; old.size() < (size_t(3) << 19); ++k) old += "% old project line " + IntStr(k) + "\n";
  const std::string path = WriteTemp("project.omx", old);
  ASSERT_TRUE(AppendNetworkToProjectFile(path, false));
  const std::string whole = ReadFile(path);
  ASSERT_EQ(whole.rfind(old, 0), 0u);
  ASSERT_GT(whole.size(), old.size() + (size_t(3) << 19));

  for (const WriteFault fault : {WriteFault::Killed, WriteFault::Io, WriteFault::NoSpace}) {
    const bool killed = fault == WriteFault::Killed;
    // From the first write on, until an append has fewer writes than nth and is done.
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(killed ? "killed" : fault == WriteFault::Io ? "EIO" : "ENOSPC") +
                   " at write " + std::to_string(nth));
      ASSERT_LT(nth, 40);
      WriteTemp("project.omx", old);
      const std::set<std::string> before = NamesIn(dir_);
      bool met = false;  // the fault came before the append was done
      if (killed) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          SimulateWriteFault(nth, fault);
          AppendNetworkToProjectFile(path, false);
          ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        met = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!met) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
      } else {
        ui.Clear();
        const int64_t notWritten = FilesNotWritten();
        SimulateWriteFault(nth, fault);
        met = !AppendNetworkToProjectFile(path, false);
        SimulateWriteFault(0, fault);
        EXPECT_EQ(FilesNotWritten(), notWritten + (met ? 1 : 0));
        const int error = fault == WriteFault::Io ? EIO : ENOSPC;
        EXPECT_EQ(ui.warnings, met ? std::vector<std::string>{NotWrittenWarning(path, error)}
                                   : std::vector<std::string>{});
        EXPECT_EQ(NamesIn(dir_), before);
      }
      const std::string now = ReadFile(path);
      if (met) {
        EXPECT_TRUE(now == old || (killed && now == whole)) << now.size() << " bytes";
      } else {
        EXPECT_TRUE(now == whole) << now.size() << " bytes";
      }
      // What a killed process leaves beside: its temporary.
      for (const std::string& name : NamesIn(dir_))
        if (!before.count(name)) std::filesystem::remove(dir_ / name);
      if (!met) {
        EXPECT_GT(nth, 3);  // the copy and the network took their writes
        break;
      }
    }
  }
}

}  // namespace
}  // namespace omrex::test

namespace omrex::test {
namespace {

// The save dialog answers with a name of the scratch folder.
class ChoosingFrontend : public HeadlessFrontend {
 public:
  std::string ShowFileDialog(FileDialogRequest& request) override {
    filters.push_back(request.filter);
    return chosen;
  }
  std::string chosen;
  std::vector<std::string> filters;
};

class ExportItemsTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    InstallFrontend(&chooser);
    Network(2, {{0.2, 0.2}, {0.8, 0.8}});
    Drawing().ClientWidth = 50;
    Drawing().ClientHeight = 40;
  }
  ChoosingFrontend chooser;
};

TEST_F(ExportItemsTest, PictureItemsAddTheExtensionAndSave) {
  chooser.chosen = TempPath("sub.dir/picture");
  std::filesystem::create_directory(TempPath("sub.dir"));
  ASSERT_TRUE(RunDrawWindowCommand("Run2"));
  EXPECT_TRUE(std::filesystem::exists(TempPath("sub.dir/picture.jpg")));
  EXPECT_EQ(ExportDir, TempPath("sub.dir"));
  EXPECT_EQ(chooser.filters.back(), "JPG/JPEG files (*.jpg)|*.jpg");
  EXPECT_TRUE(Drawing().PictureFileName.empty());
  chooser.chosen = TempPath("picture.bmp");
  ASSERT_TRUE(RunDrawWindowCommand("Bitmap1"));
  EXPECT_EQ(ReadFile(TempPath("picture.bmp")).substr(0, 2), "BM");
  // A folder that does not exist: the warning, nothing saved, nothing left behind.
  chooser.chosen = TempPath("missing/picture.bmp");
  ASSERT_TRUE(RunDrawWindowCommand("Bitmap1"));
  EXPECT_EQ(chooser.warnings.back(), NotWrittenWarning(chooser.chosen, ENOENT));
  EXPECT_FALSE(std::filesystem::exists(TempPath("missing")));
  // Cancel does nothing.
  chooser.chosen.clear();
  ASSERT_TRUE(RunDrawWindowCommand("Run2"));
  EXPECT_EQ(chooser.warnings.size(), 1u);
}

TEST_F(ExportItemsTest, ProjectFileIsChosenOnceAndAppendedTo) {
  ASSERT_TRUE(RunDrawWindowCommand("Append1"));
  EXPECT_EQ(chooser.warnings.back(), "Select Omrex project file first.");
  chooser.chosen = TempPath("session");
  ASSERT_TRUE(RunDrawWindowCommand("Selectfile1"));
  EXPECT_EQ(DrawWindowOptions().AppendtoProjectFile1Hint, TempPath("session.omx"));
  ASSERT_TRUE(RunDrawWindowCommand("Append1"));
  EXPECT_NE(ReadFile(TempPath("session.omx")).find("*Network"), std::string::npos);
}

}  // namespace
}  // namespace omrex::test
