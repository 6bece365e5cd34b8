/*
 * These tests drive the settings code through real files in a temporary directory: they set
 * program state, write it, optionally reset it, read it back, and compare file text or memory. The
 * state is global (directories, options, menu memory, selectors, draw, export and blockmodel
 * values), so a reset has to stand between writing and reading wherever a test must prove that a
 * value came from the file. Hand-written files cover what the writer would not produce, such as
 * bad numbers, repeated keys and quoted texts. The last tests turn to failing writes, the load and
 * save commands with their log, and the byte order of colour values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blockmodel/blockmodel_commands.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/selectors.h"
#include "model/text/textfile.h"
#include "shell_fixture.h"
#include "model/session/command_memory.h"
#include "model/session/export_defaults.h"
#include "ui/settings.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"

namespace omrex::test {
namespace {

// The newline ending the text adds no empty last element, but an empty line inside it is kept as
// an empty string. Empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A flag line has no blank, so find gives npos and the whole line is the key. Keys that themselves
// contain blanks are cut at the first one: "TSP.Diagonal Value: 500" gives "TSP.Diagonal", which
// is how the order test below names it.
std::string KeyOf(const std::string& line) { return line.substr(0, line.find(' ')); }

// Adds to the shell fixture a restart in the middle of a test and setters that move the saved
// state away from its start values. A new setting belongs in these setters, or the round trip no
// longer exercises it.
class SettingsTest : public ShellTest {
 protected:
  // Puts the program back to its start state, as a new run before the file is read.
  void StartAgain() {
    // The directories are assigned after both resets because they take what WorkDir holds then,
    // and a later reset could undo them.
    ResetGlobals();
    ResetShellState();
    NetDir = ExportDir = MacroDir = ModelDir = WorkDir;
    ShowFurtherSelectors();
  }

  // The file stays in the temporary directory under the given name, so a test can read it again
  // through TempPath(name). The check is an EXPECT because an ASSERT cannot be used in a function
  // that returns a value.
  std::string WriteAndRead(const std::string& name) {
    const std::string path = TempPath(name);
    EXPECT_TRUE(WriteSettingsFile(path, false));
    return ReadFile(path);
  }

  // Every value the file keeps, away from its start value.
  void SetEveryValue() {
    // The blank in the name checks that a directory is read to the end of its line and not just to
    // the first blank.
    NetDir = "/data/net work";
    ExportDir = "/data/pictures";
    MacroDir = "/data/macros";
    ModelDir = "/data/models";
    OptionsModel& o = Options();
    // Values chosen here must also be ones the reader accepts. A filter of 40, for instance, is
    // read back as 1, and the round trip would then fail for the wrong reason.
    o.NetReadFilter = 3;
    o.NetWriteFilter = 5;
    o.EpsFilter = 2;
    // The negative first field checks that a position left of or above the screen's origin keeps
    // its sign.
    Geometry("Form1") = WindowGeometry{-20, 30, 500, 410, 460, 400};
    Geometry("Form4") = WindowGeometry{50, 60, 700, 800, 660, 790};
    Geometry("Form9") = WindowGeometry{70, 80, 300, 350, 260, 340};
    CommandMemoryModel& m = CommandMemory();
    // Tag 3 selects the comma; the round-trip test later expects the caption "ASCII: Comma" from
    // it, so the tag and the caption must both be restored.
    m.SetTag("Ascii1", 3);
    m.SetTag("UTF81", 4);
    m.SetChecked("BOM1", false);
    m.SetTag("RepeatLastCommandComplete1", 7);
    o.FontSize = 15;
    MainSelectors().Drugipart.visible = false;
    MainSelectors().Drugivekt.visible = false;
    // Toggling needs no knowledge of each item's start state, but an item named twice would end
    // where it began.
    for (const char* item :
         {"amongconn1", "IncludeLoops1", "MultipleLines2", "UseMaxinsteadofSum1",
          "UpperTriangleonly1", "Includevertexinitsneighourhood1", "ReportMatrix1",
          "Normalized4d51", "Free1", "WithoutNormalization1", "NormalizeFlow1", "NormalizeMax1",
          "LogarithmicWeights1", "Simple1", "ShortReport1", "MarkMainMulti1"})
      m.Toggle(item);
    m.SetVisible("UpperTriangleonly1", false);
    m.SetVisible("ReportMatrix1", false);
    o.UseOldStyleDialogs = true;
    m.SetTag("MultiLevelCoarseningSingleRefinement1", 30);
    m.SetTag("MultiLevelCoarseningMultiLevelRefinement1", 60);
    m.SetHint("LouvainCommunityDetectionAllPasses1", "0.5");
    m.SetTag("LouvainCommunityDetectionAllPasses1", 4);
    m.SetTag("RunMultiLevelLocalSearch1", 25);
    m.SetHint("Pathfinder1", "0.25000");
    o.HideDrawingButtons1 = true;
    o.FontName = "DejaVu Sans";
    o.FontMonospacedName = "DejaVu Sans Mono";
    o.PanelColors1 = 1;
    o.PanelColorsQVL1 = 2;
    o.PanelColorsKZR1 = 3;
    o.DropDownColors1 = 4;
    o.ListBox1Color = 6;
    o.ListBox1FontBold = false;
    o.ListBox1FontItalic = true;
    // Red is the lowest byte of a colour value, so 0x0000FF is pure red.
    o.ListBox1FontColor = o.FontColors = 0x0000FF;
    m.SetHint("WebBrowser1", "/usr/bin/web browser");
    m.SetHint("LocateExcel1", "/opt/calc/calc");
    m.SetHint("LocateOmrex1", "/opt/omrex");
    m.SetHint("LocateRGui1", "/usr/bin/R");
    m.SetHint("LocateSPSS1", "/usr/bin/pspp");
    UserPrograms()[0] = UserProgram{true, "Notepad", "/usr/bin/editor", ""};
    // 150 characters stay under the 200 that the user-program test finds kept, so this text must
    // come back whole.
    UserPrograms()[1] = UserProgram{true, "Long", "/usr/bin/tool", std::string(150, 'p')};
    // Just the value is replaced: the caption becomes "Diagonal Value: 500".
    m.SetCaptionValue("Diagonal1", "500");
    m.SetCaptionValue("AdditionalVertices01", "3");
    m.SetCaptionValue("ValueofAdditionalvertice1", "77");
    m.SetCaptionValue("ChangeLinrValue0to01", "-2");

    o.ReadLinesThreshold = 0.5;
    o.MaxVerticesToDraw = 5000;
    o.LargeNetworkLimit = 7000;
    o.XDivZeroValue = -1.25;
    o.ZeroDivZeroValue = 42;
    // Pointers to members let one loop invert flags whatever their start value is. A flag missing
    // here goes unnoticed by the check of the start lines, since flags at their start value write
    // no line; a new one has to be added by hand.
    for (bool OptionsModel::*f :
         {&OptionsModel::PgraphLabels, &OptionsModel::OreMaleFemaleRelations,
          &OptionsModel::OreGodparentRelation, &OptionsModel::GedcomPgraph,
          &OptionsModel::BipartitePgraph, &OptionsModel::CheckBox12, &OptionsModel::AutoReport,
          &OptionsModel::CheckBox17, &OptionsModel::CheckBox5, &OptionsModel::CheckBox4,
          &OptionsModel::CheckBox6, &OptionsModel::CheckBox16, &OptionsModel::CheckBox7,
          &OptionsModel::CheckBox11, &OptionsModel::CheckBox13, &OptionsModel::ProdHier,
          &OptionsModel::CheckBox14, &OptionsModel::CheckBox15, &OptionsModel::CheckBox20,
          &OptionsModel::ScientificFormat, &OptionsModel::EqualVertexLabelsCheck,
          &OptionsModel::EqualLineLabelsCheck, &OptionsModel::RelaxedBalance,
          &OptionsModel::RelPrespec, &OptionsModel::CheckBox18, &OptionsModel::IgnoreMissing,
          &OptionsModel::OnlyBlackBorders1, &OptionsModel::DifferentShapeforNegativeValues1,
          &OptionsModel::WidthofBoundaryLine1, &OptionsModel::LargeSquaresDiamonds1,
          &OptionsModel::UsePartitionColorsforVertexLabels1, &OptionsModel::DiamondsinGrayScale1,
          &OptionsModel::LongLabelsonTopRight1, &OptionsModel::SaveVertexLabels})
      o.*f = !(o.*f);
    o.RadioGroup3 = 1;
    o.method = 2;
    o.Strategy = 0;
    o.alpha = "0.75";
    o.Edit10 = "200";
    o.Edit13 = "2";
    o.Edit11 = "3";
    o.Edit12 = "4";
    o.Edit14 = "0.5";
    o.Edit3 = "11";
    o.Edit4 = "12";
    o.Edit5 = "0.25";
    o.Edit6 = "13";
    o.Edit7 = "14";
    o.Edit8 = "15";
    o.Edit9 = "2.50";
    o.Edit15 = "20";
    // Unicode on and the byte order mark off together must come back as WriteEncoding 1.
    o.SetSaveUnicode(true);
    o.SetWithBom(false);
    o.RadioGroup2 = 2;
    // Each table is a permutation of 0 to 39, the range the reader accepts: the first is reversed
    // (0 becomes 39), the others are rotated by 1 and by 7 (39 becomes 0, and 33 becomes 0). No
    // entry keeps its own index, and the three differ, so tables exchanged on the way would show.
    for (int k = 0; k < 40; ++k) {
      o.PartitionColors[k] = static_cast<uint8_t>(39 - k);
      o.PartitionColors2[k] = static_cast<uint8_t>((k + 1) % 40);
      o.RelationColors[k] = static_cast<uint8_t>((k + 7) % 40);
    }
    // The last symbol lies outside ASCII, so a writer or reader limited to one-byte characters
    // would lose it.
    o.PartitionSymbols = "AB\u00E9";
    // The newest entry goes first: after both calls "/data/R&D b.clu" is entry 1 and "/data/a.net"
    // entry 2. The second name also carries a blank and an ampersand through the file.
    RecentFiles().Update("/data/a.net");
    RecentFiles().Update("/data/R&D b.clu");
    SetEveryDrawValue();
    SetEveryExportValue();
  }

  // The export defaults' values, each away from its start.
  void SetEveryExportValue() {
    ExportDefaultsModel& e = ExportDefaults();
    Geometry("Form10") = WindowGeometry{15, 25, 610, 720, 570, 700};
    // Numbers are held as text here, so their spelling counts: "0.50" has to come back with its
    // last zero.
    e.Edit11 = "2";
    e.Edit10 = "0.50";
    e.Edit13 = "0.75";
    e.Edit12 = "3";
    e.Edit6 = "Yellow";
    e.ic = "RGB(1,0,0)";
    e.bc = "Black";
    e.la = "45";
    e.ShapeAngle = "10";
    e.lr = " 5";
    e.lphi = "90";
    e.lc = "Blue";
    e.fos = "12";
    e.bw = "2";
    e.SymbolSize = "-20";
    e.linc = "Red";
    e.arcc = "Green";
    e.linw = "3";
    e.arcw = "4";
    e.ars = "2";
    e.ap = "0.50";
    e.a1 = "30";
    e.k1 = "2";
    e.a2 = "-30";
    e.k2 = "3";
    e.lp = "0.25";
    e.xy = "1.50";
    e.Pattern = 1;
    e.Shape = 6;
    e.llc = "Gray50";
    e.llr = "12";
    e.llphi = "270";
    e.lla = "360";
    e.lfos = "9";
    e.Gradients = 2;
    e.Edit7 = "Maroon";
    e.bck_col1 = "White";
    e.effect3d = true;
    e.effect3dlin = true;
    e.SVGTitlesVertices = e.SVGTitlesLines = e.SVGTitlesClusters = true;
    e.OverwriteShapes = false;
    e.LinesFinishedatBorder = e.RGBColors = e.StraightLinesOnly1 = true;
    e.bck_col2 = "Black";
    e.Edit1 = "/data/my shapes.cfg";
  }

  // The Draw window's values, each away from its start.
  void SetEveryDrawValue() {
    DrawOptions& d = DrawWindowOptions();
    DrawState& s = Drawing();
    d.LocateVOSMAPEXE1Hint = "/opt/vos/vosmap";
    d.LocateVosviewer1Hint = "/opt/vos viewer/run";
    d.CompressionQuality1Tag = 75;
    d.RandomPivots1Tag = 50;
    d.VOSMapping1Tag = 3;
    d.N2D7Tag = 2;
    d.Fisheye2Hint = "2.50";
    d.ResizeClusters1Tag = 4;
    d.Edges1Tag = 2;
    d.Lines1Tag = 3;
    Geometry("Form8") = WindowGeometry{-20, 30, 700, 800, 661, 784};
    // These repeat the last two fields of the Form8 geometry, 784 and 661, so the same size is
    // written whichever of the two places it is taken from.
    s.ClientWidth = 784;
    s.ClientHeight = 661;
    s.DrawVertexSize = 5.5;
    s.DrawVertexBorderSize = 2;
    s.LabelStart = 3;
    s.LabelStop = 12;
    s.DrawLineSize = 1.5;
    s.DrawArrowSize = 9;
    s.DrawFontSize = 11;
    s.DrawSymbolSize = -12;
    s.MarkVerticesUsing = 3;
    s.DrawBackGroundColor = 4194304;
    s.VertexColor = 9633939;
    s.VertexBorderColor = 7303023;
    s.ArcColor = 16684912;
    s.EdgeColor = 12303223;
    s.DrawFontColor = 9568255;
    s.DrawFontLinesColor = 4227327;
    d.RenderingRefreshPeriodHint = "0.50";
    // The two menu flags and the mode letter describe one choice and are set together; setting one
    // alone would make a state that contradicts itself.
    d.Given1 = true;
    d.Random1 = false;
    s.StartPositionMode = 'g';
    d.Similarities2 = true;
    d.Forget2 = false;
    s.LineValuesAs = 's';
    d.MaxNumber = 12;
    d.Wait1Caption = "Seconds to wait: 3";
    s.FruchtFaktor = 2.5;
    d.No2 = false;
    d.FruchtRein3D1 = true;
    // The caption and the period hold the same number, 45, and have to be changed together.
    d.Stopevery30sek1Caption = "Every 45 seconds";
    s.InterruptPeriod = 45;
    d.Network3 = false;
    d.NetworkPartitionVector1 = true;
    Options().DecimalPlaces = 4;
    // In the keys, false is the window whose names end in 1M and true the one ending in 2M. The
    // two get different values so that a mix-up between them shows, and the values stay in the
    // accepted ranges: densities up to 1, repetitions from 100.
    BlockmodelWindowState& one = BlockmodelWindow(false);
    BlockmodelWindowState& two = BlockmodelWindow(true);
    one.width = 640;
    one.height = 480;
    two.width = 700;
    two.height = 500;
    two.model.IgnoreDiagonal = true;
    one.model.OutDensity = 0.6;
    one.model.DiaDensity = 0.7;
    two.model.OutDensity = 0.8;
    one.model.MinSize = 2;
    two.model.MinSize = 3;
    one.repetitions = 250;
    two.repetitions = 300;
  }
};

// Every key comes back from the file: write, start again, read, write again.
TEST_F(SettingsTest, EveryValueSurvivesARestart) {
  // The start file must be written before anything is set, because it is the yardstick for what
  // counts as changed.
  const std::vector<std::string> startLines = Lines(WriteAndRead("start.ini"));
  SetEveryValue();
  const std::string first = WriteAndRead("first.ini");

  // Each value line of the start state changed, so the round trip below checks it.
  const std::vector<std::string> firstList = Lines(first);
  // Whole lines are compared, key and value together. A start line found again in the new file
  // means that its value was left alone, and a reader that ignored this key would pass the round
  // trip.
  const std::set<std::string> firstLines(firstList.begin(), firstList.end());
  for (const std::string& line : startLines)
    EXPECT_EQ(firstLines.count(line), 0u) << "not set away from its start value: " << line;

  // Without this reset the values would still be in memory, and the second file would match even
  // if nothing had been read.
  StartAgain();
  ASSERT_TRUE(ReadAllSettings(TempPath("first.ini")));
  EXPECT_EQ(WriteAndRead("second.ini"), first);

  // Equal files cannot reveal a value that the writer leaves out both times, so some values are
  // also checked in memory.
  EXPECT_EQ(NetDir, "/data/net work");
  EXPECT_FALSE(MainSelectors().Drugipart.visible);
  EXPECT_TRUE(MainSelectors().TretjiPart.visible);
  EXPECT_FALSE(CommandMemory().Visible("ReportMatrix1"));
  // The delimiter name is padded with blanks to ten characters: "Comma" gets five, and "Tab" in
  // the bad-values test gets seven.
  EXPECT_EQ(CommandMemory().Caption("Ascii1"), "ASCII: Comma     ");
  EXPECT_EQ(CommandMemory().Caption("Diagonal1"), "Diagonal Value: 500");
  EXPECT_EQ(Options().WriteEncoding, 1);
  EXPECT_EQ(Options().PartitionSymbols, "AB\u00E9");
  EXPECT_EQ(RecentFiles().Entry(1), "/data/R&D b.clu");
  EXPECT_EQ(UserPrograms()[1].parameters, std::string(150, 'p'));
  EXPECT_TRUE(UserPrograms()[0].visible);
  // Empty parameters are written as a single blank line, which must be read back as empty and not
  // as a blank.
  EXPECT_TRUE(UserPrograms()[0].parameters.empty());
}

// The blockmodeling values: densities outside 0.00001..1 and repetitions below 100 read as
// their start values, so a damaged file cannot make a density of 0.
TEST_F(SettingsTest, BlockmodelingValuesAreCheckedWhenRead) {
  WriteTemp("block.ini", "BlockOutDensity1M 0\nBlockDiaDensity1M 0.25\nBlockRepetitions1M 7\n"
                         "BlockRepetitions2M 400\nBlockMinDomFunReg2M -3\nForm2m.IgnoreDiagonal\n");
  ASSERT_TRUE(ReadAllSettings(TempPath("block.ini")));
  // The 0 in the file lies below the least density and gives the start value 0.5, while 0.25 is in
  // range and stays. Likewise 7 repetitions become 100 but 400 stay, and a least size of -3
  // becomes 1.
  EXPECT_EQ(BlockmodelWindow(false).model.OutDensity, 0.5);
  EXPECT_EQ(BlockmodelWindow(false).model.DiaDensity, 0.25);
  EXPECT_EQ(BlockmodelWindow(false).repetitions, 100);
  EXPECT_EQ(BlockmodelWindow(true).repetitions, 400);
  EXPECT_EQ(BlockmodelWindow(true).model.MinSize, 1);
  EXPECT_TRUE(BlockmodelWindow(true).model.IgnoreDiagonal);
  const std::string text = WriteAndRead("block2.ini");
  // Sizes that were never set are written as 0. The first window has no IgnoreDiagonal line
  // because its flag is off, so the second window's flag follows the heights directly.
  EXPECT_NE(text.find("Form1m.Width 0\nForm2m.Width 0\nForm1m.Height 0\nForm2m.Height 0\nForm2m.IgnoreDiagonal\n"),
            std::string::npos);
  EXPECT_NE(text.find("BlockDiaDensity1M 0.2500000000\n"), std::string::npos);
}

TEST_F(SettingsTest, KeysAreWrittenInTheOrderOfTheKeyList) {
  SetEveryValue();
  const std::vector<std::string> lines = Lines(WriteAndRead("order.ini"));
  // These are landmarks and not the full key list: other lines may stand between them, but their
  // relative order is fixed.
  const std::vector<std::string> landmarks = {
      "Net_Dir", "EpsFilter", "Form1.Left", "Form1.ClientWidth", "Form1.AsciiDelimiter",
      "Form1.BOM", "Form1.RepeatLastCommand", "Form1.FontSize", "Form1.Secondpart",
      "Form1.amongconn1.checked", "Form1.MarkMainMulti1", "Form1.Windows7",
      "Form1.LouvainCommunityDetectionAllPasses1", "Form1.LouvainCommunityDetectionAllPasses11",
      "Form1.Pathfinder1", "Form1.FontName", "Form1.ListBox1.Font.Color1",
      "Form1.LocateSPSS1.Hint", "Form1.EP", "TSP.Diagonal", "TSP.Change",
      "Form9.Maskedit2.Text", "Form9.CheckBox13", "Form9.ProdHier", "Form9.CheckBox14",
      "Form9.strategy.ItemIndex", "Form9.Edit15.Text", "Form9.SaveUnicode", "Form9.withoutBom",
      "Form9.LongLabelsonTopRight1", "Form4.Left", "Form4.ClientWidth", "Form9.Left",
      "Form9.CheckBox1.Checked", "PartitionColors", "PartitionSymbols", "Recent1", "Recent2"};
  // The position is never set back, so each key is sought from the previous match onwards. A key
  // that stands too early has been passed, and the search runs to the end and fails. Keys are
  // compared whole, which keeps "AllPasses1" apart from "AllPasses11".
  size_t at = 0;
  for (const std::string& key : landmarks) {
    while (at < lines.size() && KeyOf(lines[at]) != key) ++at;
    ASSERT_LT(at, lines.size()) << key << " missing or out of order";
  }
  // Three lines per user program: name, path, parameters (a blank when there are none).
  const std::string text = WriteAndRead("order2.ini");
  EXPECT_NE(text.find("Form1.EP Notepad\n/usr/bin/editor\n \n"), std::string::npos);
  // The caption text is part of the line, blanks included, so KeyOf would give just "TSP.Number"
  // here; the whole line is searched for instead.
  EXPECT_NE(text.find("TSP.Number of Additional Vertices: 3\n"), std::string::npos);
  // The number is right-aligned in a field of 18: 13 blanks and the five characters of "-1.25".
  EXPECT_NE(text.find("\nForm9.Edit1.Text " + std::string(13, ' ') + "-1.25\n"), std::string::npos);
}

// A file written at start holds the values and no flag: the flags name the states other
// than the start, and the recent-files entries and user programs do not exist yet.
TEST_F(SettingsTest, StartStateWritesNoFlags) {
  // A value line has a blank between key and value and a flag is a bare key, so a line without a
  // blank is a flag.
  const std::vector<std::string> lines = Lines(WriteAndRead("start.ini"));
  for (const std::string& line : lines) {
    EXPECT_NE(line.find(' '), std::string::npos) << "flag written at start: " << line;
    EXPECT_NE(KeyOf(line), "Recent1");
    EXPECT_NE(KeyOf(line), "Form1.EP");
  }
  EXPECT_EQ(lines.front(), "Net_Dir " + WorkDir);
}

// Reading names only the states that differ from the start: a flag of the file sets its
// state, a file without it leaves the start state, also where the flag was set before.
TEST_F(SettingsTest, ReadingPutsFlagsBackBeforeApplyingTheFile) {
  // All of this is moved away from the start first; otherwise the checks could not tell a state
  // put back by the reading from one that was never touched.
  Options().ScientificFormat = true;
  Options().CheckBox18 = true;
  Options().SetSaveUnicode(true);
  Options().Edit10 = "55";
  Options().MaxVerticesToDraw = 1234;
  CommandMemory().SetChecked("NormalizeFlow1", false);
  MainSelectors().Druginet.visible = false;
  const std::string path = WriteTemp("few.ini", "Form9.CheckBox5\nForm1.Secondpart\nForm9.CheckBox13\n");
  ASSERT_TRUE(ReadAllSettings(path));
  EXPECT_FALSE(Options().ScientificFormat);
  EXPECT_FALSE(Options().CheckBox18);
  EXPECT_FALSE(Options().SaveUnicode());
  EXPECT_TRUE(Options().withBom());
  // The flag names the state other than the start, so "Form9.CheckBox5" turns the box off.
  // ProdHier, which the file does not name, stays on.
  EXPECT_FALSE(Options().CheckBox5);
  EXPECT_FALSE(Options().CheckBox13);
  EXPECT_TRUE(Options().ProdHier);
  // Values, texts and radio groups keep what they hold.
  EXPECT_EQ(Options().Edit10, "55");
  EXPECT_EQ(Options().MaxVerticesToDraw, 1234);
  EXPECT_TRUE(CommandMemory().Checked("NormalizeFlow1"));
  EXPECT_TRUE(MainSelectors().Druginet.visible);
  // "Form1.Secondpart" hides this selector, while Druginet, hidden before, is shown again because
  // the file has no flag for it.
  EXPECT_FALSE(MainSelectors().Drugipart.visible);
}

TEST_F(SettingsTest, LastOccurrenceWinsAndUnknownKeysAreIgnored) {
  const std::string path = WriteTemp(
      "twice.ini",
      "Form1.FontSize 14\nSomething.Else 3\nForm1.FontSize 16\nNet_Dir /a b/c d\n"
      "Form1.LouvainCommunityDetectionAllPasses1 .5\nForm1.BOM 0\n");
  ASSERT_TRUE(ReadMainSettings(path));
  EXPECT_EQ(Options().FontSize, 16);
  // The rest of the line is the value, with both of its blanks.
  EXPECT_EQ(NetDir, "/a b/c d");
  EXPECT_FALSE(CommandMemory().Checked("BOM1"));
  // A Hint beginning with "." would read as a quoted field: it is written with a "0".
  CommandMemory().SetHint("LouvainCommunityDetectionAllPasses1", ".5");
  EXPECT_NE(WriteAndRead("w.ini").find("\nForm1.LouvainCommunityDetectionAllPasses1 0.5\n"),
            std::string::npos);
}

// A number with a separator before it ("key, 0") is kept without the blank, so that the
// file written from it reads back to the same file.
TEST_F(SettingsTest, RealHintIsKeptWithoutSurroundingBlanks) {
  // The comma ends the key just as a blank would, which leaves " 0" as the value to be trimmed.
  ASSERT_TRUE(ReadMainSettings(WriteTemp("comma.ini", "Form1.Pathfinder1, 0\n")));
  EXPECT_EQ(CommandMemory().Hint("Pathfinder1"), "0");
  const std::string once = WriteAndRead("once.ini");
  EXPECT_NE(once.find("\nForm1.Pathfinder1 0\n"), std::string::npos);
  EXPECT_EQ(WriteAndRead("twice.ini"), once);
}

// Bad values never leave a state the controls cannot have: each falls back to its start
// value (or to the least value the key allows).
TEST_F(SettingsTest, BadValuesFallBackWithoutACrash) {
  // The values fail in different ways: not a number, out of range, missing, or too large for a
  // double (1e999). The three colour lists have too few entries, blanks in place of entries, and a
  // last entry of 40 where 39 is the greatest. The final record has two of its three lines.
  const std::string bad =
      "Form1.FontSize abc\n"
      "Form1.AsciiDelimiter 9\n"
      "Form1.UTF8Delimiter -1\n"
      "NetWriteFilter 40\n"
      "Form1.MultiLevelCoarseningSingleRefinement1 -3\n"
      "Form1.DropDownColors1 -5\n"
      "Form1.PanelColors1 99999999\n"
      "Form1.Left 999999999\n"
      "Form1.Width -10\n"
      "Form1.FontName\n"
      "Form1.LouvainCommunityDetectionAllPasses1 x\n"
      "TSP.Diagonal Value: abc\n"
      "PartitionColors 1 2 3\n"
      "PartitionColors2 " + std::string(39 * 2, ' ') + "77 " + "\n"
      "RelationColors 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 40\n"
      "PartitionSymbols 65 55296 66\n"
      "Form9.Maskedit1.Text 0\n"
      "Form9.Maskedit3.Text many\n"
      "Form9.Edit1.Text 1e999\n"
      "Form9.RadioGroup3.ItemIndex 17\n"
      "Form9.method.ItemIndex -1\n"
      "Form9.Edit15.Text Default\n"
      "Form9.Edit3.Text -5\n"
      "Form9.alpha.Text \"\n" +
      std::string(5000, '\x01') + "\n\xff\xfe junk\n"
      "Form1.EP cut off\n"
      "/usr/bin/x\n";
  const std::string path = WriteTemp("bad.ini", bad);
  // A fresh model supplies the start values, so these checks stay right when a default changes.
  // Expectations written as plain numbers below have to be updated by hand.
  const OptionsModel start;
  // Bad values do not make the reading fail; false is what a file that does not exist gives.
  ASSERT_TRUE(ReadAllSettings(path));
  const OptionsModel& o = Options();
  EXPECT_EQ(o.FontSize, 12);
  EXPECT_EQ(CommandMemory().Tag("Ascii1"), 1);
  EXPECT_EQ(CommandMemory().Caption("Ascii1"), "ASCII: Tab       ");
  EXPECT_EQ(CommandMemory().Tag("UTF81"), 2);
  EXPECT_EQ(o.NetWriteFilter, 1);
  // This key falls to its least value: -3 is raised to 1.
  EXPECT_EQ(CommandMemory().Tag("MultiLevelCoarseningSingleRefinement1"), 1);
  EXPECT_EQ(o.DropDownColors1, start.DropDownColors1);
  EXPECT_EQ(o.PanelColors1, start.PanelColors1);
  EXPECT_EQ(Geometry("Form1").Left, DefaultGeometry("Form1").Left);
  EXPECT_EQ(Geometry("Form1").Width, DefaultGeometry("Form1").Width);
  EXPECT_EQ(o.FontName, start.FontName);
  EXPECT_EQ(CommandMemory().Hint("LouvainCommunityDetectionAllPasses1"), "1");
  EXPECT_EQ(CommandMemory().Caption("Diagonal1"), "Diagonal Value: 10000");
  // One bad entry discards the whole list. RelationColors has 39 usable entries before its 40 and
  // still goes back to the order 0 to 39, so no half-read table remains.
  EXPECT_EQ(o.PartitionColors, IdentityColourOrder());
  EXPECT_EQ(o.PartitionColors2, IdentityColourOrder());
  EXPECT_EQ(o.RelationColors, IdentityColourOrder());
  // 55296 is 0xD800, a surrogate and no character by itself, and the valid 65 and 66 around it are
  // dropped with it.
  EXPECT_EQ(o.PartitionSymbols, start.PartitionSymbols);
  EXPECT_EQ(o.MaxVerticesToDraw, 100000);
  EXPECT_EQ(o.LargeNetworkLimit, 100000);
  EXPECT_EQ(o.XDivZeroValue, start.XDivZeroValue);
  EXPECT_EQ(o.RadioGroup3, 4);
  EXPECT_EQ(o.method, 1);
  // The word "Default" is refused for this field and gives "10", whereas for Edit3 the same word
  // is the fallback for -5.
  EXPECT_EQ(o.Edit15, "10");
  EXPECT_EQ(o.Edit3, "Default");
  EXPECT_EQ(o.alpha, "0.5");
  // The user-program record cut off by the end of the file is left out.
  for (const UserProgram& p : UserPrograms()) EXPECT_FALSE(p.visible);
}

// A field quoted by its first character in the file may hold a text that begins with
// another character than a letter, digit or "-"; written back it would read as a
// different text (".01" as "01"), so it falls back too.
TEST_F(SettingsTest, TextsTheFileCannotKeepFallBack) {
  const std::string path = WriteTemp("quoted.ini",
                                     "Form9.Edit14.Text \".01\"\n"
                                     "Form9.Edit9.Text '.5'\n"
                                     "Form9.Edit11.Text \"3\"\n");
  const OptionsModel start;
  ASSERT_TRUE(ReadAllSettings(path));
  EXPECT_EQ(Options().Edit14, start.Edit14);
  EXPECT_EQ(Options().Edit9, start.Edit9);
  // The quotes are removed and the text begins with a digit, so it can be written back unquoted
  // and is accepted.
  EXPECT_EQ(Options().Edit11, "3");
  // What was read survives a restart.
  const std::string written = WriteAndRead("written.ini");
  StartAgain();
  ASSERT_TRUE(ReadAllSettings(TempPath("written.ini")));
  EXPECT_EQ(WriteAndRead("again.ini"), written);
}

TEST_F(SettingsTest, UserProgramsKeepThreeHundredCharactersOfTheirHint) {
  // A visible, a hidden and a visible slot: the writer has to skip the middle one without stopping
  // at it.
  UserPrograms()[0] = UserProgram{true, "Short", "/bin/a b", "x y"};
  UserPrograms()[1] = UserProgram{false, "Removed", "/bin/gone", ""};
  UserPrograms()[2] = UserProgram{true, "Long", "/bin/c", std::string(220, 'q')};
  const std::string text = WriteAndRead("ep.ini");
  StartAgain();
  ASSERT_TRUE(ReadMainSettings(TempPath("ep.ini")));
  // Hidden slots are skipped; the slots are filled again from the first.
  EXPECT_EQ(UserPrograms()[0].path, "/bin/a b");
  EXPECT_EQ(UserPrograms()[0].parameters, "x y");
  EXPECT_EQ(UserPrograms()[1].name, "Long");
  EXPECT_EQ(UserPrograms()[1].parameters, std::string(200, 'q'));
  EXPECT_FALSE(UserPrograms()[2].visible);
}

TEST_F(SettingsTest, AllBlackColoursGiveTheDefaultColoursBack) {
  // Both keys hold 0, which is black because all three colour bytes are 0.
  const std::string path = WriteTemp("black.ini", "Form1.PanelColors1 0\nForm1.DropDownColors1 0\n");
  ASSERT_TRUE(ReadMainSettings(path));
  EXPECT_EQ(Options().PanelColors1, OptionsModel::DefaultPanelColour);
  EXPECT_EQ(Options().DropDownColors1, OptionsModel::DefaultSelectorColour);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFileAndWarns) {
  // The directory does not exist, so the write fails with ENOENT, and the one warning must carry
  // both the path and that reason.
  EXPECT_FALSE(WriteSettingsFile(TempPath("missing/dir/omrex.ini"), false));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], NotWrittenWarning(TempPath("missing/dir/omrex.ini"), ENOENT));
  EXPECT_FALSE(ReadAllSettings(TempPath("nothing.ini")));
}

TEST_F(SettingsTest, FullDiskKeepsTheOldFile) {
  const std::string path = TempPath("omrex.ini");
  const std::string old = WriteAndRead("omrex.ini");
  // Lists the names in the test's directory, so that a temporary file left behind by the failed
  // write would show up as an extra name.
  auto files = [&] {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.insert(e.path().filename().string());
    return names;
  };
  const std::set<std::string> before = files();
  // Changed so that the new text differs from the old one; with equal texts the comparison below
  // could not show that the file had been overwritten.
  Options().FontSize = 20;
  // Half the old size lets the write begin and then fail partway with ENOSPC, rather than fail at
  // once. The -1 afterwards lifts the limit before the results are checked.
  SimulateFullDiskAfter(static_cast<int64_t>(old.size() / 2));
  const bool written = WriteSettingsFile(path, false);
  SimulateFullDiskAfter(-1);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(files(), before);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{NotWrittenWarning(path, ENOSPC)});
}

TEST_F(SettingsTest, LoadIniFileReportsLogsAndRemembersTheFile) {
  Options().FontSize = 20;
  ASSERT_TRUE(SaveIniFile(TempPath("saved.ini")));
  // Moved away from the saved 20, so that the 20 checked after loading can have come from the file
  // alone.
  Options().FontSize = 12;
  ASSERT_TRUE(LoadIniFile(TempPath("saved.ini")));
  EXPECT_EQ(Options().FontSize, 20);
  EXPECT_EQ(RecentFiles().Entry(1), TempPath("saved.ini"));
  // Both commands are logged with the file name in quotes.
  const std::string log = ReadFile(SessionLogFileName);
  EXPECT_NE(log.find("SAVEINI \"" + TempPath("saved.ini") + "\"\n"), std::string::npos);
  EXPECT_NE(log.find("LOADINI \"" + TempPath("saved.ini") + "\"\n"), std::string::npos);
  EXPECT_FALSE(LoadIniFile(TempPath("none.ini")));
  // The newest warning is compared, so earlier ones would not disturb the check.
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("none.ini"));
}

TEST(ColourValueTest, RedIsTheLowestByte) {
  // Taken from the low end, 0x00336699 gives 0x99 for red, 0x66 for green and 0x33 for blue, the
  // reverse of the order in which the digits are read.
  const RgbColour c = ColourFromValue(0x00336699);
  EXPECT_EQ(c.r, 0x99);
  EXPECT_EQ(c.g, 0x66);
  EXPECT_EQ(c.b, 0x33);
  EXPECT_EQ(ColourValue(c), 0x00336699);
  // A value that fits in the lowest byte is red alone, and it must survive the way there and back.
  EXPECT_EQ(ColourValue(ColourFromValue(128)), 128);
}

}  // namespace
}  // namespace omrex::test
