// The Draw window's keys of the settings file, and the replay of its DRAW and picture lines.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "shell_fixture.h"
#include "ui/settings.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace omrex::test {
namespace {

class DrawSettingsTest : public ShellTest {
 protected:
  void Read(const std::string& text) {
    ASSERT_TRUE(ReadWindowSettings("Form8", WriteTemp("draw.ini", text)));
  }
};

TEST_F(DrawSettingsTest, ValuesOfTheKeyList) {
  Read(
      "Form8.SizeofSymbol -12\n"
      "Form8.SizeofLines 2\nForm8.SizeofLines 3\n"
      "Form8.SizeofVertices -5.5\n"
      "Form8.MarkVerticesUsing 3\n"
      "Every 45 seconds\n"
      "&Max. number: 12\n"
      "Form8.Edges1.Tag 3\n"
      "Form8.BackGroundColor 255\n"
      "Form8.VertexColor 99999999\n"
      "FruchtFaktor 0\n"
      "Form8.VOSMapping1 x\n"
      "Form8.CompressionQuality1 60\n"
      "Form8.LocateVosviewer1.Hint /opt/vos viewer/run\n"
      "Unknown.Key 5\n");
  const DrawState& s = Drawing();
  const DrawOptions& o = DrawWindowOptions();
  EXPECT_DOUBLE_EQ(s.DrawSymbolSize, -12.0);  // the sign survives
  EXPECT_DOUBLE_EQ(s.DrawLineSize, 3.0);      // the last line wins
  EXPECT_DOUBLE_EQ(s.DrawVertexSize, 5.5);    // other values lose the sign
  EXPECT_EQ(s.MarkVerticesUsing, 3);
  EXPECT_EQ(o.LabelModeItem, "Labels2");
  EXPECT_EQ(s.InterruptPeriod, 45);
  EXPECT_EQ(o.Stopevery30sek1Caption, "Every 45 seconds");
  EXPECT_EQ(o.MaxNumber, 12);
  EXPECT_EQ(o.Maxnumber1Caption(), "Max. number: 12");
  EXPECT_EQ(o.Edges1Tag, 3);
  EXPECT_TRUE(o.RelationNumber1);
  EXPECT_FALSE(o.Select2);
  EXPECT_EQ(s.DrawBackGroundColor, 255);
  EXPECT_EQ(s.WindowColor, 255);
  EXPECT_EQ(s.VertexColor, DrawDefaults::Vertex);  // not a colour
  EXPECT_DOUBLE_EQ(s.FruchtFaktor, 1.0);           // 0 would divide by zero
  EXPECT_EQ(o.VOSMapping1Tag, 1);
  EXPECT_EQ(o.CompressionQuality1Tag, 60);
  EXPECT_EQ(o.LocateVosviewer1Hint, "/opt/vos viewer/run");
  // A mode that would hold every redraw off is not taken: the reader's start value stays.
  Read("Form8.MarkVerticesUsing 10\n");
  EXPECT_EQ(Drawing().MarkVerticesUsing, 1);
}

TEST_F(DrawSettingsTest, FlagsAreResetBeforeEachRead) {
  const std::string text =
      "Form8.DefinedonInputFile1\nRedrawaftermoving1\nLabelswithTransparentBackGround1\n"
      "Form8.Circular1\nForm8.Dissimilarities1\nMarkUsingSymbols\nForm8.BoldFace1\n"
      "Form8.UseThirdPartitionforFontSize1\nForm8.withLabels1\nForm8.FruchtRein2D1\n";
  Read(text);
  const DrawOptions first = DrawWindowOptions();
  EXPECT_TRUE(first.DefinedonInputFile1);
  EXPECT_FALSE(first.Select1);
  EXPECT_FALSE(first.aftermoving1);
  EXPECT_FALSE(first.LabelswithTransparentBackGround1);
  EXPECT_TRUE(first.Circular1);
  EXPECT_FALSE(first.Random1);
  EXPECT_EQ(Drawing().StartPositionMode, 'c');
  EXPECT_EQ(Drawing().LineValuesAs, 'd');
  EXPECT_TRUE(first.ShapesBelongingtoPartitionClusters1);
  EXPECT_FALSE(first.SecondPartitionforFont1Visible);
  EXPECT_TRUE(first.UseThirdPartitionforColorofSymbols1Visible);
  EXPECT_FALSE(first.BoldFace1);
  EXPECT_TRUE(first.UseThirdPartitionforColorofSymbols1);
  EXPECT_TRUE(first.withLabels1);
  EXPECT_FALSE(first.No3);
  EXPECT_TRUE(first.FruchtRein2D1);
  EXPECT_FALSE(first.No2);
  // Reading again gives the same state; a file without the flags gives the start states.
  Read(text);
  EXPECT_TRUE(DrawWindowOptions().Circular1);
  EXPECT_FALSE(DrawWindowOptions().Random1);
  Read("Form8.SizeofLines 2\n");
  EXPECT_TRUE(DrawWindowOptions().Random1);
  EXPECT_TRUE(DrawWindowOptions().Select1);
  EXPECT_TRUE(DrawWindowOptions().aftermoving1);
  EXPECT_TRUE(DrawWindowOptions().BoldFace1);
  EXPECT_TRUE(DrawWindowOptions().No3);
  EXPECT_TRUE(DrawWindowOptions().SecondPartitionforFont1Visible);
  EXPECT_EQ(Drawing().StartPositionMode, 'r');
}

TEST_F(DrawSettingsTest, OptionsSurviveTheFile) {
  DrawOptions& o = DrawWindowOptions();
  o.withValues1 = true;
  o.No3 = false;
  o.Greyscale1 = true;
  o.DifferentWidths2 = true;
  o.Arrowsinthemiddle1 = true;
  o.LabelsasTooltips1 = true;
  o.PartitionClasses1 = true;
  o.SVG1Tag = 1;
  o.Dreaattachedlines1 = true;
  o.onpaint1 = false;
  o.Fisheye2Hint = "2.5";
  Drawing().LabelStop = 20;
  const std::string file = TempPath("all.ini");
  ASSERT_TRUE(WriteSettingsFile(file, false));
  ResetShellState();
  ASSERT_TRUE(ReadAllSettings(file));
  const DrawOptions& r = DrawWindowOptions();
  EXPECT_TRUE(r.withValues1);
  EXPECT_FALSE(r.No3);
  EXPECT_TRUE(r.Greyscale1);
  EXPECT_TRUE(r.DifferentWidths2);
  EXPECT_TRUE(r.Arrowsinthemiddle1);
  EXPECT_TRUE(r.LabelsasTooltips1);
  EXPECT_TRUE(r.PartitionClasses1);
  EXPECT_EQ(r.SVG1Tag, 1);
  EXPECT_TRUE(r.Dreaattachedlines1);
  EXPECT_FALSE(r.onpaint1);
  EXPECT_EQ(r.Fisheye2Hint, "2.5");
  EXPECT_EQ(Drawing().LabelStop, 20);
}

// The Draw window reads a value as the token after its key, and "-" separates tokens: a
// value written with a minus sign reads as the number without it, for every numeric key
// but Form8.SizeofSymbol, whose value is the rest of its line, and the window's place.
TEST_F(DrawSettingsTest, AMinusSignSeparatesTheValueFromItsKey) {
  const DrawState& s = Drawing();
  const DrawOptions& o = DrawWindowOptions();
  struct Row {
    std::string key;
    std::string value;  // written with and without a minus sign
    double read;        // what either reads as (SizeofSymbol: the value with its sign)
    std::function<double()> get;
  };
  const std::vector<Row> rows = {
      {"Form8.CompressionQuality1", "60", 60, [&] { return o.CompressionQuality1Tag; }},
      {"Form8.RandomPivots1", "7", 7, [&] { return o.RandomPivots1Tag; }},
      {"Form8.VOSMapping1", "3", 3, [&] { return o.VOSMapping1Tag; }},
      {"Form8.N2D7", "5", 5, [&] { return o.N2D7Tag; }},
      {"Form8.ResizeClusters1", "4", 4, [&] { return o.ResizeClusters1Tag; }},
      {"Form8.Edges1.Tag", "2", 2, [&] { return o.Edges1Tag; }},
      {"Form8.Lines1.Tag", "3", 3, [&] { return o.Lines1Tag; }},
      {"Form8.ClientHeight", "300", 300, [&] { return s.ClientHeight; }},
      {"Form8.ClientWidth", "400", 400, [&] { return s.ClientWidth; }},
      {"Form8.SizeofVertices", "5.5", 5.5, [&] { return s.DrawVertexSize; }},
      {"Form8.SizeofVertexBorder", "1.5", 1.5, [&] { return s.DrawVertexBorderSize; }},
      {"Form8.LabelStart", "2", 2, [&] { return s.LabelStart; }},
      {"Form8.LabelStop", "9", 9, [&] { return s.LabelStop; }},
      {"Form8.SizeofLines", "2.5", 2.5, [&] { return s.DrawLineSize; }},
      {"Form8.SizeofArrows", "3.5", 3.5, [&] { return s.DrawArrowSize; }},
      {"Form8.SizeofFont", "11", 11, [&] { return s.DrawFontSize; }},
      {"Form8.MarkVerticesUsing", "2", 2, [&] { return s.MarkVerticesUsing; }},
      {"Form8.BackGroundColor", "255", 255, [&] { return s.DrawBackGroundColor; }},
      {"Form8.VertexColor", "65280", 65280, [&] { return s.VertexColor; }},
      {"Form8.VertexBorder", "12", 12, [&] { return s.VertexBorderColor; }},
      {"Form8.ArcColor", "13", 13, [&] { return s.ArcColor; }},
      {"Form8.EdgeColor", "14", 14, [&] { return s.EdgeColor; }},
      {"Form8.FontColor", "15", 15, [&] { return s.DrawFontColor; }},
      {"Form8.FontLinesColor", "16", 16, [&] { return s.DrawFontLinesColor; }},
      {"Form8.Fisheye", "2.5", 2.5, [&] { return std::stod(o.Fisheye2Hint); }},
      {"Form8.RenderingRefreshPeriod", "1.5", 1.5,
       [&] { return std::stod(o.RenderingRefreshPeriodHint); }},
      {"FruchtFaktor", "2.25", 2.25, [&] { return s.FruchtFaktor; }},
      {"DecimalPlaces", "3", 3, [] { return Options().DecimalPlaces; }},
      {"Every", "45", 45, [&] { return s.InterruptPeriod; }},
  };
  for (const Row& r : rows) {
    for (const char* sign : {"", "-"}) {
      SCOPED_TRACE(r.key + " " + sign + r.value);
      Read(r.key + " " + sign + r.value + (r.key == "Every" ? " seconds" : "") + "\n");
      EXPECT_DOUBLE_EQ(r.get(), r.read);
    }
  }
  // The symbol size keeps its sign, and so does the window's place (it may lie left of or
  // above the screen's origin).
  for (const char* value : {"12", "-12"}) {
    Read(std::string("Form8.SizeofSymbol ") + value + "\n");
    EXPECT_DOUBLE_EQ(s.DrawSymbolSize, std::stod(value)) << value;
  }
  Read("Form8.Left -25\nForm8.Top -35\n");
  EXPECT_EQ(Geometry("Form8").Left, -25);
  EXPECT_EQ(Geometry("Form8").Top, -35);
}

// Every item of every radio group of the Draw window's keys stays checked through a save
// and a load of the settings file, the item a start checks by itself as well as the others
// (Mark Lines > with Labels is the first of its group, but the start checks No).
TEST_F(DrawSettingsTest, EveryItemOfEveryGroupSurvivesTheFile) {
  using Field = bool DrawOptions::*;
  const std::vector<std::vector<Field>> groups = {
      {&DrawOptions::No3, &DrawOptions::withLabels1, &DrawOptions::withValues1},
      {&DrawOptions::KamadaKawai1, &DrawOptions::FruchtRein2D1, &DrawOptions::FruchtRein3D1,
       &DrawOptions::No2},
      {&DrawOptions::Network3, &DrawOptions::Partition3, &DrawOptions::Vector3,
       &DrawOptions::NetworkPartition1, &DrawOptions::NetworkVector1,
       &DrawOptions::PartitionVector1, &DrawOptions::NetworkPartitionVector1},
      {&DrawOptions::Random1, &DrawOptions::Circular1, &DrawOptions::Given1},
      {&DrawOptions::Forget2, &DrawOptions::Similarities2, &DrawOptions::Dissimilarities1},
  };
  const std::string file = TempPath("groups.ini");
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t i = 0; i < groups[g].size(); ++i) {
      SCOPED_TRACE("group " + std::to_string(g) + ", item " + std::to_string(i));
      ResetShellState();
      DrawOptions& o = DrawWindowOptions();
      for (Field f : groups[g]) o.*f = false;
      o.*groups[g][i] = true;
      ASSERT_TRUE(WriteSettingsFile(file, false));
      ResetShellState();
      // Another item checked before the load: the file, not the state it finds, decides.
      for (Field f : groups[g]) DrawWindowOptions().*f = false;
      DrawWindowOptions().*groups[g][(i + 1) % groups[g].size()] = true;
      ASSERT_TRUE(ReadAllSettings(file));
      for (size_t j = 0; j < groups[g].size(); ++j)
        EXPECT_EQ(DrawWindowOptions().*groups[g][j], j == i) << "item " << j;
    }
  }
}

// ---------------------------------------------------------------- replay

class DrawReplayTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    ResetDrawState();
    ResetDrawOptions();
    Drawing().ClientWidth = 120;
    Drawing().ClientHeight = 90;
  }
  void TearDown() override {
    DrawWindowOff = false;
    ResetDrawState();
    ResetDrawOptions();
    MacroTest::TearDown();
  }
  // Reads the inputs and writes the lines into a log, then replays that log on a fresh
  // session, as a recorded session is replayed.
  bool Replay(const std::string& inputs, const std::vector<std::string>& lines) {
    ResetGlobals();
    StartLog("recorded.log");
    ReadInputs(inputs);
    for (const std::string& l : lines) WriteSessionLog(l);
    ResetGlobals();
    StartLog("replayed.log");
    return PlayMacroFile(TempPath("recorded.log"), false);
  }
};

TEST_F(DrawReplayTest, PictureLinesWriteTheirFileAndLogAgain) {
  const std::string jpg = TempPath("net.jpg");
  ASSERT_TRUE(Replay("acyclic.net c1.clu v1.vec", {"E 1 JPEG 1 1 0 0 0 \"" + jpg + "\" 55 1"}));
  EXPECT_TRUE(std::filesystem::exists(jpg));
  EXPECT_EQ(DrawWindowOptions().CompressionQuality1Tag, 55);
  EXPECT_TRUE(DrawWindowOptions().GreyScale2);
  EXPECT_TRUE(Drawing().PictureFileName.empty());
  EXPECT_EQ(Drawing().DrawTag, 2);
  const std::vector<std::string> log = LogBody("replayed.log");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "E 1 JPEG 1 1 0 0 0 \"" + jpg + "\" 55 1");
}

TEST_F(DrawReplayTest, NoPictureWhileTheDrawWindowIsOff) {
  DrawWindowOff = true;
  const std::string bmp = TempPath("net.bmp");
  ASSERT_TRUE(Replay("acyclic.net", {"DRAWWINDOW OFF", "E 1 BITMAP 0 0 0 0 0 \"" + bmp + "\""}));
  EXPECT_FALSE(std::filesystem::exists(bmp));
}

TEST_F(DrawReplayTest, DrawLineSetsWhatIsShown) {
  ASSERT_TRUE(Replay("acyclic.net c1.clu v1.vec v2.vec", {"E 1 DRAW 1 1 2 0 0"}));
  EXPECT_TRUE(Drawing().DrawWithPartition);
  EXPECT_TRUE(Drawing().DrawWithVector);
  ASSERT_NE(CurrentSecondVector, nullptr);
  EXPECT_EQ(CurrentSecondVector->oznaka_tabele, 2);
  EXPECT_EQ(CurrentVector->oznaka_tabele, 1);
  EXPECT_TRUE(MainSelectors().Drugivekt.visible);
  EXPECT_EQ(LogBody("replayed.log").back(), "E 1 DRAW 1 1 2 0 0");
  // Nothing shown: the flags go off and the line still logs.
  ASSERT_TRUE(Replay("acyclic.net c1.clu", {"E 1 DRAW 0 0 0 0 0"}));
  EXPECT_FALSE(Drawing().DrawWithPartition);
  EXPECT_EQ(LogBody("replayed.log").back(), "E 1 DRAW 0 0 0 0 0");
  // A partition and a vector that the session does not hold: drawn without them, the run
  // goes on, and the log says what the drawing shows, so that its replay draws the same.
  ASSERT_TRUE(Replay("acyclic.net", {"E 1 DRAW 1 1 0 0 0"}));
  EXPECT_FALSE(Drawing().DrawWithPartition);
  EXPECT_FALSE(Drawing().DrawWithVector);
  EXPECT_EQ(LogBody("replayed.log").back(), "E 1 DRAW 0 0 0 0 0");
}

}  // namespace
}  // namespace omrex::test
