// The EPS/PS export of the Draw window's picture: the document, the vertices and lines it
// writes from the scene, its log line, and Ghostscript's reading of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "draw/draw_fixture.h"
#include "export/eps_writer.h"
#include "export/export_values.h"
#include "export/svg_writer.h"
#include "export/export_commands.h"
#include "macro/command_catalog.h"
#include "model/session/export_defaults.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "draw/draw_commands.h"
#include "model/replay/macro_objects.h"
#include "model/replay/replay_frame.h"

namespace omrex::test {
namespace {

class EpsExportTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ResetExportDefaults();
    ExportDefaults().Edit1 = TempPath("shapes.cfg");
  }
  void TearDown() override {
    ResetExportDefaults();
    DrawTest::TearDown();
  }

  // Three vertices and an arc, an edge and a loop.
  void Triangle() {
    Network(3, {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}});
    Label(1, "a");
    Label(2, "b");
    Label(3, "c");
    Arc(1, 2);
    Edge(2, 3);
    Arc(3, 3);
  }

  std::string Export(const std::string& name, int mode) {
    ExportRequest r = DrawWindowEpsRequest(TempPath(name), mode);
    EXPECT_TRUE(ExportEpsSvg(r)) << (ui.warnings.empty() ? "" : ui.warnings.back());
    return ReadFile(r.fileName.find('.') == std::string::npos ? r.fileName : TempPath(name));
  }
};

bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// Ghostscript's exit code for the file, rendered to nothing.
int Render(const std::string& file, const std::string& device = "nullpage",
           const std::string& out = "/dev/null") {
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device +
                          " -sOutputFile=" + out + " '" + file + "' > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

TEST_F(EpsExportTest, WritesADocumentGhostscriptRenders) {
  Triangle();
  const std::string text = Export("tri.eps", 1);
  EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  EXPECT_NE(text.find("%%BoundingBox: 0 0 600 600\n"), std::string::npos);
  // The version as every other export names it.
  EXPECT_NE(text.find("%%Creator: Omrex " + VersionLabel + ": "), std::string::npos);
  EXPECT_NE(text.find("/ColorDict 150 dict def"), std::string::npos);
  EXPECT_NE(text.find("% Arc:     1     2"), std::string::npos);
  EXPECT_NE(text.find("% Edge:     2     3"), std::string::npos);
  EXPECT_NE(text.find("% Vertex:     3"), std::string::npos);
  EXPECT_NE(text.find("showpage end end"), std::string::npos);
  if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
  EXPECT_EQ(Render(TempPath("tri.eps")), 0) << text;
}

// A settings file may name any file as the shapes file: one that holds no shapes refuses
// the export and keeps its text; nothing is written or logged.
TEST_F(EpsExportTest, AShapesFileNamingAnotherFileRefusesTheExport) {
  Triangle();
  const std::string notes = WriteTemp("notes.txt", "my notes\n");
  ExportDefaults().Edit1 = notes;
  const std::string log = ReadFile(SessionLogFileName);
  for (uint8_t kind : {uint8_t{0}, uint8_t{kSvgGeneral}}) {
    const std::string name = TempPath(kind ? "n.svg" : "n.eps");
    ExportRequest r = kind ? DrawWindowSvgRequest(name, kind, 0) : DrawWindowEpsRequest(name, 1);
    EXPECT_FALSE(ExportEpsSvg(r));
    EXPECT_FALSE(std::filesystem::exists(name));
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), "Not a shapes file (no line begins with SHAPE), left as it is: " + notes);
  }
  EXPECT_EQ(ReadFile(notes), "my notes\n");
  EXPECT_EQ(ReadFile(SessionLogFileName), log);
}

// Absurd numbers in descriptions and export options are limited with one warning, and the
// file stays one Ghostscript reads: no infinities, no 300-digit literals, no font of size 0.
TEST_F(EpsExportTest, AbsurdNumbersAreLimitedWithOneWarning) {
  Triangle();
  Describe(1, "box x_fact 1e308 phi 1e308 fos 1e308 bw 1e308 r 1e308 la 1e308");
  Describe(2, "box x_fact nan y_fact -1e308 fos -inf lr 1e308 lphi nan");
  Describe(3, "box fos 0");
  linesp l = Arc(1, 3, 2.0, "W 1e308 S 1e308 A1 1e308 K1 1e308 AP 1e308");
  (void)l;
  ExportDefaults().fos = "nan";
  ExportDefaults().lfos = "inf";
  ExportDefaults().ars = "1e308";
  ExportDefaults().xy = "-inf";
  DrawWindowOptions().withLabels1 = true;
  const std::string text = Export("big.eps", 1);
  EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]{16}")));
  EXPECT_FALSE(std::regex_search(text, std::regex("[Ii]nf\\b|[Nn]a[Nn]")));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{kLimitedNumbersWarning});
  if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
  EXPECT_EQ(Render(TempPath("big.eps")), 0);
}

// A label of font size 0 alone: the file still renders.
TEST_F(EpsExportTest, AFontOfSizeZeroStillRenders) {
  Triangle();
  Describe(2, "box fos 0");
  const std::string text = Export("zero.eps", 1);
  EXPECT_EQ(text.find("/fos      0.00  def"), std::string::npos);
  EXPECT_TRUE(ui.warnings.empty());
  if (!HaveGhostscript()) GTEST_SKIP() << "no Ghostscript";
  EXPECT_EQ(Render(TempPath("zero.eps")), 0) << text;
}

// Labels with characters the code page lacks: "?" in their place, never a byte of their
// UTF-8 form, in vertex labels, line labels and class symbols.
TEST_F(EpsExportTest, CharactersBeyondTheCodePageBecomeQuestionMarks) {
  Triangle();
  const std::string emoji = "\xF0\x9F\x98\x80", rlo = "\xE2\x80\xAE";
  Label(1, "x" + emoji + "y");
  Label(2, rlo + "z");
  CurrentNetwork->vsebina = "net " + emoji;
  Arc(1, 3, 1.0, "L " + emoji + rlo);
  DrawWindowOptions().withLabels1 = true;
  Options().PartitionSymbols = emoji + rlo;
  Partition({1, 2, 1});
  Drawing().DrawWithPartition = true;
  DrawWindowOptions().ShapesBelongingtoPartitionClusters1 = true;
  const std::string text = Export("text.eps", 1);
  for (unsigned char lead : {0xF0, 0xE2})
    EXPECT_EQ(text.find(static_cast<char>(lead)), std::string::npos) << int(lead);
  EXPECT_NE(text.find("(x?y) "), std::string::npos);
  EXPECT_NE(text.find("(?z) "), std::string::npos);
}

// The creation date masked.
std::string Masked(std::string text) {
  const size_t at = text.find("%%CreationDate: ");
  if (at != std::string::npos) text.replace(at, text.find('\n', at) - at, "%%CreationDate: (masked)");
  return text;
}

// A small network with shapes, colours, curves and labels of every kind, on the NoClip page,
// against the file it must give, byte for byte.
TEST_F(EpsExportTest, GoldenPicture) {
  Network(4, {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}});
  CurrentNetwork->vsebina = "Small (golden)";
  Label(1, "one");
  Label(2, "t(w)o");
  Label(3, "three\\nlines");
  Label(4, "four");
  Describe(1, "box ic Red bc Black bw 0");
  Describe(2, "diamond q 0");
  Describe(3, "triangle lr 0");
  Describe(4, "ellipse phi 360 la 360");
  Arc(1, 2, 2.0, "A1 30 K1 1");
  Arc(2, 3, 1.0, "K1 -1 K2 20");
  Edge(3, 4, -1.0, "L 'a (b)' LC Blue");
  Arc(4, 1, 1.0, "AP 0.5");
  Arc(1, 3, 1.0, "K1 -2 K2 0");
  Edge(2, 4, 1.0, "K1 -4");
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  const std::string text = Masked(Export("small.eps", 3));
  const std::string golden = ReadFile(DataPath("export_small.eps"));
  if (std::getenv("OMREX_WRITE_GOLDEN")) std::ofstream(DataPath("export_small.eps"), std::ios::binary) << text;
  EXPECT_EQ(text, golden);
  if (HaveGhostscript()) {
    EXPECT_EQ(Render(TempPath("small.eps")), 0);
  }
}

// Clip cuts the box to the drawing plus the margins, never below 0; Ghostscript's own box
// of the ink lies inside it.
TEST_F(EpsExportTest, ClipBoxesAndBackgrounds) {
  Network(2, {{0.2, 0.24}, {0.8, 0.76}});
  Arc(1, 2);
  ExportDefaults().Edit6 = "Yellow";
  const std::string text = Export("clip.eps", 2);
  const std::regex box("%%BoundingBox: +(-?\\d+) +(-?\\d+) +(-?\\d+) +(-?\\d+)\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, box));
  // Vertices at (100, 380) and (400, 120) with half size 10 and border 0.25, margins 15;
  // the labels below and right of them.
  EXPECT_EQ(m.str(0), "%%BoundingBox:    74   81  440  406\n");
  EXPECT_TRUE(std::regex_search(text, std::regex("/ic \\{ Yellow \\} def \n/bc \\{ White \\} def \n"
                                                 "/bw \\{ 1 \\} def \n/r \\{ 0 \\} def \n"
                                                 "/box +\\d+ +\\d+ +0 +\\d+ +\\d+ fa\n")));
  Network(1, {{0.01, 0.99}});
  const std::string corner = Export("corner.eps", 2);
  ASSERT_TRUE(std::regex_search(corner, m, box));
  EXPECT_EQ(m.str(1), "0");
  EXPECT_EQ(m.str(2), "0");
  if (!HaveGhostscript()) return;
  const std::string out = TempPath("bbox.txt");
  std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + TempPath("clip.eps") + "' 2> '" +
               out + "'").c_str());
  const std::string found = ReadFile(out);
  std::smatch g;
  ASSERT_TRUE(std::regex_search(found, g, std::regex("%%BoundingBox: (\\d+) (\\d+) (\\d+) (\\d+)")))
      << found;
  EXPECT_GE(std::stoi(g.str(1)), 73);
  EXPECT_GE(std::stoi(g.str(2)), 80);
  EXPECT_LE(std::stoi(g.str(3)), 440);
  EXPECT_LE(std::stoi(g.str(4)), 406);
}

TEST_F(EpsExportTest, ModesColoursAndExtensions) {
  Triangle();
  const std::string cmyk = Export("modes.eps", 3);
  EXPECT_NE(cmyk.find(" /Maroon        {0    0.87 0.68 0.32}def\n"), std::string::npos);
  EXPECT_NE(cmyk.find("  /c {setcmykcolor} def\n"), std::string::npos);
  EXPECT_NE(cmyk.find("%%BoundingBox: 0 0 500 500\n"), std::string::npos);
  ExportDefaults().RGBColors = true;
  const std::string rgb = Export("modes.eps", 1);
  EXPECT_NE(rgb.find(" /Maroon        {0.68   0.0884 0.2176}def\n"), std::string::npos);
  EXPECT_NE(rgb.find("  /c {setrgbcolor} def\n"), std::string::npos);
  // The PS modes leave the prologue out; a name without an extension gets one.
  ExportEpsSvg(DrawWindowEpsRequest(TempPath("page"), 5));
  const std::string ps = ReadFile(TempPath("page.ps"));
  EXPECT_EQ(ps.find("/ColorDict"), std::string::npos);
  EXPECT_NE(ps.find("ColorDict begin GraphPic begin"), std::string::npos);
  ExportEpsSvg(DrawWindowEpsRequest(TempPath("page"), 2));
  EXPECT_TRUE(std::filesystem::exists(TempPath("page.eps")));
  ExportEpsSvg(DrawWindowEpsRequest(TempPath("kept.eps"), 6));
  EXPECT_TRUE(std::filesystem::exists(TempPath("kept.eps")));
  EXPECT_FALSE(std::filesystem::exists(TempPath("kept.eps.ps")));
  // A working directory that names the marker has no signature.
  WorkDir = TempPath("omrex.xe8");
  const std::string quiet = Export("quiet.eps", 1);
  EXPECT_EQ(quiet.find("signature"), std::string::npos);
}

// Labels and description values that would break a PostScript program: strings are
// escaped, colours and fonts the file cannot hold are not written.
TEST_F(EpsExportTest, DescriptionsNeverReachTheProgramUnchecked) {
  Network(4, {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}});
  Label(1, "a(b)c\\");
  Label(2, "\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD");  // u umlaut, euro, a CJK character
  Label(3, "}{<>%");
  Describe(1, "box ic red bc (x)show FONT Helvetica)show");
  Describe(2, "ellipse ic RGB(1,0,0)showpage bc CMYK(0,1,1,0) FONT Times-Roman");
  Describe(3, "ellipse ic RGB(1,x,0) LC quit");
  Arc(1, 2, 1.0, "C Red]quit LC Blue P )Dots A )B");
  Edge(2, 3, 1.0, "C RGB(0,0,1)");
  const std::string text = Export("safe.eps", 1);
  EXPECT_NE(text.find("(a{b}c\\\\) "), std::string::npos);
  EXPECT_NE(text.find("/ic { White } def \n/bc { Black } def "), std::string::npos);
  EXPECT_EQ(text.find("show FONT"), std::string::npos);
  EXPECT_EQ(text.find("/Helvetica)show"), std::string::npos);
  EXPECT_NE(text.find("/ic { 0.0000 1.0000 1.0000 0.0000 } def "), std::string::npos);
  EXPECT_NE(text.find("/bc { 0 1 1 0 } def "), std::string::npos);
  EXPECT_NE(text.find("/Times-Roman fos  selectfont"), std::string::npos);
  EXPECT_EQ(text.find("quit"), std::string::npos);
  EXPECT_EQ(text.find("showpage"), text.rfind("showpage end end"));
  // The edge's RGB colour as CMYK.
  EXPECT_NE(text.find("1.0000 1.0000 0.0000 0.0000 Solid"), std::string::npos);
  // The euro sign is in the code page, the CJK character is not.
  EXPECT_NE(text.find("(\xFC\x80?) "), std::string::npos);
  if (HaveGhostscript()) {
    EXPECT_EQ(Render(TempPath("safe.eps")), 0);
  }
}

TEST_F(EpsExportTest, TheLogLineReplaysToTheSameFile) {
  Triangle();
  Partition({1, 2, 3});
  Drawing().DrawWithPartition = true;
  const std::string name = TempPath("logged.eps");
  ASSERT_TRUE(ExportEpsSvg(DrawWindowEpsRequest(name, 1)));
  const std::string first = Masked(ReadFile(name));
  const std::string log = ReadFile(SessionLogFileName);
  const std::string line = "E 1 EPS 1 0 0 0 0 \"" + name + "\"";
  ASSERT_NE(log.find(line + "\n"), std::string::npos) << log;
  std::filesystem::remove(name);
  MacroLine macro(line);
  const CommandRecord* record = FindDrawWindowRecord("EPSPS1");
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->replay(macro, MacroSlotOffsets{}));
  EXPECT_EQ(Masked(ReadFile(name)), first);
}

// The EPS/PS item's save dialog shows the type chosen last and passes the type chosen in it
// on: the extension added to a bare name, the page box and the prologue follow it, and it
// is remembered for the next dialog.
TEST_F(EpsExportTest, TheTypeChosenInTheDialogIsWrittenAndRemembered) {
  Triangle();
  Drawing().ClientWidth = 300;
  Drawing().ClientHeight = 200;
  Options().EpsFilter = 3;
  struct Case {
    int type;
    std::string written;
    std::string box;  // the start of the bounding box line
    bool prologue;
  };
  const Case cases[] = {
      {1, "t1.eps", "%%BoundingBox: 0 0 300 200\n", true},
      {2, "t2.eps", "%%BoundingBox:   ", true},
      {3, "t3.eps", "%%BoundingBox: 0 0 500 500\n", true},
      {4, "t4.ps", "%%BoundingBox: 0 0 300 200\n", false},
      {5, "t5.ps", "%%BoundingBox:   ", false},
      {6, "t6.ps", "%%BoundingBox: 0 0 500 500\n", false},
  };
  int shown = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ui.AnswerFile(TempPath("t" + std::to_string(c.type)), c.type);
    ASSERT_TRUE(RunDrawWindowCommand("EPSPS1"));
    EXPECT_EQ(ui.fileDialogs.back().filterIndex, shown);
    EXPECT_EQ(Options().EpsFilter, c.type);
    shown = c.type;
    const std::string eps = ReadFile(TempPath(c.written));
    EXPECT_TRUE(eps.starts_with("%!PS-Adobe-3.0 EPSF-3.0\n")) << eps.substr(0, 40);
    EXPECT_NE(eps.find("\n" + c.box), std::string::npos) << eps.substr(0, 300);
    EXPECT_EQ(eps.find("/ColorDict 150 dict def") != std::string::npos, c.prologue);
    EXPECT_NE(ReadFile(SessionLogFileName).find(" \"" + TempPath(c.written) + "\"\n"),
              std::string::npos);
  }
  // Cancel keeps the type.
  ui.Answer("");
  ASSERT_TRUE(RunDrawWindowCommand("EPSPS1"));
  EXPECT_EQ(Options().EpsFilter, 6);
  EXPECT_EQ(ui.fileDialogs.back().filter,
            "EPS - WYSIWYG (*.eps)|*.eps|EPS - Clip (*.eps)|*.eps|EPS - NoClip (*.eps)|*.eps|"
            "PS - WYSIWYG (*.ps)|*.ps|PS - Clip (*.ps)|*.ps|PS - NoClip (*.ps)|*.ps");
}

TEST_F(EpsExportTest, AFolderThatCannotBeWrittenGetsNothing) {
  Triangle();
  const std::string name = TempPath("no/such/folder/x.eps");
  EXPECT_FALSE(ExportEpsSvg(DrawWindowEpsRequest(name, 1)));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], NotWrittenWarning(name, ENOENT));
  EXPECT_EQ(ReadFile(SessionLogFileName).find("EPS"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(TempPath("no")));
}

}  // namespace
}  // namespace omrex::test
