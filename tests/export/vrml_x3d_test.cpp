// The VRML and X3D exports: the scenes they write, what a VRML reader and xmllint make of
// them, the file names, the log lines and their replay, and what an unwritable folder gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>

#include <unistd.h>

#include "draw/draw_commands.h"
#include "draw/draw_window_controller.h"
#include "export/export3d.h"
#include "export/export3d_commands.h"
#include "export/export_values.h"
#include "export/vrml_writer.h"
#include "export/x3d_writer.h"
#include "export/export3d_fixture.h"
#include "macro/command_catalog.h"
#include "model/replay/macro_objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/export_defaults.h"
#include "model/session/options.h"

namespace omrex::test {
namespace {

class VrmlX3dTest : public Export3dTest {
 protected:
  Export3dParams Params(const std::string& name) {
    Export3dParams p;
    p.fileName = TempPath(name);
    p.withPartition = Drawing().DrawWithPartition;
    p.withVector = Drawing().DrawWithVector;
    return p;
  }
  // The scene as a VRML/X3D reader (view3dscene) reads it, written back in the classic
  // encoding: nothing after the header when it could not read the file. have: whether
  // the reader is installed.
  std::string ReadBack(const std::string& file, bool& have) {
    have = HaveProgram("view3dscene");
    if (!have) return {};
    const std::string out = file + ".back";
    std::system(("view3dscene --write '" + file + "' > '" + out + "' 2> /dev/null").c_str());
    return ReadFile(out);
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// The writers draw the scene they are given: written after another network has become the
// current one, the scene of the first is, byte for byte, what its command wrote.
TEST_F(VrmlX3dTest, WritersDrawTheSceneTheyAreGivenWhateverIsCurrent) {
  Square();
  Describe(2, "box x_fact 2 ic Red");
  const DrawScene scene = CurrentScene();
  for (const bool x3d : {false, true})
    ASSERT_TRUE(x3d ? ExportX3d(Params("command.x3d")) : ExportVrml(Params("command.wrl")));
  Network(2, {{0.5, 0.5}, {0.1, 0.1}});
  Edge(1, 2);
  for (const bool x3d : {false, true}) {
    Export3dParams p = Params(x3d ? "writer.x3d" : "writer.wrl");
    p.defaults = &ExportDefaults();
    ExportFile f(p.fileName, x3d ? WriteEncoding::Utf8 : WriteEncoding::CodePage, true);
    ASSERT_TRUE(f.Open());
    if (x3d)
      WriteX3d(f, scene, p);
    else
      WriteVrml(f, scene, p);
    ASSERT_TRUE(f.Close());
    const std::string command = ReadFile(TempPath(x3d ? "command.x3d" : "command.wrl"));
    EXPECT_EQ(Count(command, x3d ? "<!-- Vertex " : "# Vertex "), 4u);
    EXPECT_EQ(ReadFile(p.fileName), command) << (x3d ? "X3D" : "VRML");
  }
}

TEST_F(VrmlX3dTest, VrmlSceneOfLinesAndVertices) {
  Square();
  Describe(2, "box x_fact 2");
  ASSERT_TRUE(ExportVrml(Params("sq")));
  const std::string text = ReadFile(TempPath("sq.wrl"));
  // CR LF throughout, the header as the format's readers expect it.
  EXPECT_EQ(text.rfind("#VRML V1.0 ascii\r\nDEF BackgroundColor Info {string \"1.0000 1.0000 1.0000\"}\r\n", 0), 0u);
  EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n"));
  // Arcs 1 -> 2 and 3 -> 4 and the edge; the loop writes nothing.
  EXPECT_EQ(Count(text, "# Line "), 3u);
  EXPECT_EQ(Count(text, "# Arrow"), 2u);
  EXPECT_EQ(Count(text, "# Vertex "), 4u);
  EXPECT_EQ(text.find("# Line       4.4"), std::string::npos);
  // Arc 3 -> 4 points straight down: turned by minus pi about z.
  EXPECT_NE(text.find("# Line       3.4\r\n    Transform {\r\n       translation 1.80000 -0.45000 0.00000\r\n"
                      "       rotation 0.00000 0.00000 1.00000 -3.14159 }\r\n"),
            std::string::npos)
      << text;
  // The edge 2 - 3 points at 3 (its head end), straight up.
  EXPECT_NE(text.find("rotation 0.00000 0.00000 1.00000 0.00000 }"), std::string::npos);
  // Vertex 2 is a box twice as wide, and its factor stays for the later vertices.
  EXPECT_NE(text.find("    Cube { width  0.6000 depth  0.6000 height  0.3000}"), std::string::npos);
  EXPECT_EQ(Count(text, "    Sphere { radius  0.1500}"), 1u);
  EXPECT_EQ(Count(text, "    Sphere { radius  0.3000}"), 2u);
  EXPECT_EQ(Count(text, "rotation 0.00000 0.00000 1.00000 -3.14159 }"), 1u);
  EXPECT_NE(text.find("  WWWAnchor{name \"https://omrex.example.org/\" description \"one\""), std::string::npos);
  EXPECT_TRUE(Logged("E 1 VRML 0 0 0 \"" + TempPath("sq.wrl") + "\" 1.000 1.000"));
  bool have = false;
  const std::string back = ReadBack(TempPath("sq.wrl"), have);
  if (!have) GTEST_SKIP() << "no view3dscene";
  // 3 lines with 2 cones and 4 vertices, each in its separator, the vertices in anchors.
  EXPECT_EQ(Count(back, "Separator {"), 7u) << back;
  EXPECT_EQ(Count(back, "WWWAnchor {"), 4u);
  EXPECT_EQ(Count(back, "Cylinder {"), 3u);
  EXPECT_EQ(Count(back, "Cone {"), 2u);
  EXPECT_EQ(Count(back, "Sphere {"), 3u);
  EXPECT_EQ(Count(back, "Cube {"), 1u);
}

// Keywords of line labels carry over to later lines; colours come from labels, relation
// numbers or the grey scale; empty vertices are skipped but still compared with.
TEST_F(VrmlX3dTest, VrmlKeywordsAndColours) {
  Network(4, {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}});
  Edge(1, 2, 0.5, "x c Red w 3");
  Edge(2, 3);
  Edge(3, 4, 1.0, "cube size 0.5");
  Describe(1, "empty");
  Describe(3, "size 2 URL \"http://a.example/x\"");
  Export3dParams p = Params("kw.wrl");
  p.vertexFactor = 2;
  ASSERT_TRUE(ExportVrml(p));
  const std::string text = ReadFile(TempPath("kw.wrl"));
  // The red label colour, then the unlabelled edge takes it as it stands, the third edge's
  // label names no colour (the edge colour); the vertices' colour is compared with the
  // vertex before, also when that one is not written.
  const std::string red = "diffuseColor " + ColourText(ColorNameToTColor("Red", 0)) + "\r\n";
  EXPECT_EQ(Count(text, red), 1u);
  EXPECT_EQ(Count(text, "Material {"), 2u + 3u);
  EXPECT_EQ(Count(text, "    Cylinder {  radius  0.1200 height 4.80000 }"), 2u);
  EXPECT_NE(text.find("    Cube {  width  3.0000 depth  3.0000 height 4.80000 }"), std::string::npos);
  EXPECT_EQ(text.find("# Vertex       1"), std::string::npos);
  EXPECT_NE(text.find("WWWAnchor{name \"http://a.example/x\""), std::string::npos);
  // Vertex 2 at 0.15 x 2, vertex 3 and 4 at the size 2 the description set.
  EXPECT_NE(text.find("# Vertex       2\r\n    Translation { translation 2.40000 2.40000 0.00000 }\r\n"
                      "    Sphere { radius  0.3000}"),
            std::string::npos);
  EXPECT_EQ(Count(text, "    Sphere { radius  2.0000}"), 2u);
  // The log line keeps the sizes that were given, not what the descriptions made of them.
  EXPECT_TRUE(Logged("E 1 VRML 0 0 0 \"" + TempPath("kw.wrl") + "\" 2.000 1.000"));
  DrawWindowOptions().Greyscale1 = true;
  ASSERT_TRUE(ExportVrml(Params("grey.wrl")));
  // Values 0.5 and 1 against the largest 1: two grey levels, each written once.
  const std::string grey = ReadFile(TempPath("grey.wrl"));
  EXPECT_EQ(Count(grey, "diffuseColor " + ColourText(ColorNameToTColor(GrayLevelName(0.5, 1), 0)) + "\r"), 1u);
  EXPECT_EQ(Count(grey, "diffuseColor " + ColourText(ColorNameToTColor(GrayLevelName(1, 1), 0)) + "\r"), 1u);
}

// Vertices sized by two vectors: wide factors stay apart, so the file still reads.
TEST_F(VrmlX3dTest, VrmlSpheresScaledByTwoVectors) {
  Network(2, {{0.2, 0.2}, {0.8, 0.8}});
  Vector({100, 2});
  CurrentSecondVector = Vector({300, 4});
  Vector({100, 2});
  Drawing().DrawWithVector = true;
  ASSERT_TRUE(ExportVrml(Params("scaled.wrl")));
  const std::string text = ReadFile(TempPath("scaled.wrl"));
  EXPECT_NE(text.find("    Transform { scaleFactor       15.0000 45.0000 15.0000 }\r\n    Sphere { radius 1 }"),
            std::string::npos)
      << text;
  EXPECT_TRUE(Logged("E 1 VRML 0 3 2 \"" + TempPath("scaled.wrl") + "\" 1.000 1.000"));
  bool have = false;
  const std::string back = ReadBack(TempPath("scaled.wrl"), have);
  if (have) {
    EXPECT_EQ(Count(back, "Sphere {"), 2u) << back;
  }
}

TEST_F(VrmlX3dTest, FileNamesGetTheirExtension) {
  Network(1, {{0.5, 0.5}});
  std::filesystem::create_directories(TempPath("a.b"));
  const struct {
    std::string given, written;
  } cases[] = {{"net", "net.wrl"}, {"net.x", "net.x"}, {"net.wrl", "net.wrl"},
               {"net.", "net..wrl"}, {"a.b/net", "a.b/net.wrl"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ExportVrml(Params(c.given))) << c.given;
    EXPECT_TRUE(std::filesystem::exists(TempPath(c.written))) << c.given;
  }
  EXPECT_EQ(ExportFileName("m", ".mol", ExportExtension::LastFourNoDot), "m.mol");
  EXPECT_EQ(ExportFileName("m.", ".mol", ExportExtension::LastFourNoDot), "m.");
  EXPECT_EQ(ExportFileName("a.b/m", ".mol", ExportExtension::LastFourNoDot), "a.b/m.mol");
  EXPECT_EQ(ExportFileName("m.ab", ".eps", ExportExtension::FourthLastNotDot), "m.ab.eps");
}

TEST_F(VrmlX3dTest, AnUnwritableFolderGetsNothing) {
  Square();
  for (bool x3d : {false, true}) {
    ui.warnings.clear();
    const std::string name = TempPath("no/such/x");
    Export3dParams p = Params("no/such/x");
    EXPECT_FALSE(x3d ? ExportX3d(p) : ExportVrml(p));
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], NotWrittenWarning(name + (x3d ? ".x3d" : ".wrl"), ENOENT));
  }
  EXPECT_EQ(ReadFile(SessionLogFileName).find("E 1"), std::string::npos);
  // A folder that may not be written: no temporary is left either.
  const std::string ro = TempPath("ro");
  std::filesystem::create_directories(ro);
  std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_FALSE(ExportVrml(Params("ro/x")));
    EXPECT_EQ(FilesIn(ro), 0);
  }
  std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
}

// A replayed line whose file cannot be written warns and lets the replay go on, as an
// EPS or SVG line does.
TEST_F(VrmlX3dTest, AReplayedExportThatCannotWriteGoesOn) {
  Square();
  const std::string bad = TempPath("no/such/x");
  struct Case {
    const char* item;
    std::string line;
  };
  const Case cases[] = {{"VRML1", "E 1 VRML 0 0 0 \"" + bad + ".wrl\" 1 1"},
                        {"X3D1", "E 1 X3D 0 0 0 0 0 \"" + bad + ".x3d\" 1 1"},
                        {"MDL1", "E 1 MDLMOL 0 0 0 \"" + bad + ".mol\" 1"},
                        {"CurrentNetwork1", "E 1 MAGE 0 0 0 \"" + bad + ".kin\" 1 1 1 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ui.warnings.clear();
    const CommandRecord* record = FindDrawWindowRecord(c.item);
    ASSERT_NE(record, nullptr);
    MacroLine line(c.line);
    EXPECT_TRUE(record->replay(line, MacroSlotOffsets{}));
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_NE(ui.warnings[0].find("It is not possible to write to file "), std::string::npos) << ui.warnings[0];
  }
  EXPECT_FALSE(std::filesystem::exists(TempPath("no")));
}

// Absurd numbers in descriptions and export options are limited, with one warning; no
// file holds a number a reader cannot take. Links go only to the web, mail or a relative
// path.
TEST_F(VrmlX3dTest, AbsurdNumbersAndLinksNeverReachTheFile) {
  Square();
  Describe(1, "box x_fact 1e308 y_fact -1e308 phi 1e308 fos 1e308 URL \"javascript:alert(1)\"");
  Describe(2, "ellipse x_fact nan fos inf URL \"https://example.org/a\"");
  Describe(3, "URL \"sub/page.htm\"");
  Describe(4, "URL \"http://x\"}Shape{\"");
  CurrentNetwork->vd[1]->id = "one";
  ExportDefaults().Edit11 = "1e308";
  ExportDefaults().ars = "nan";
  for (bool x3d : {false, true}) {
    SCOPED_TRACE(x3d);
    ui.warnings.clear();
    Export3dParams p = Params(x3d ? "big.x3d" : "big.wrl");
    p.vertexFactor = 1e308;
    p.lineFactor = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(x3d ? ExportX3d(p) : ExportVrml(p));
    const std::string text = ReadFile(p.fileName);
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]{16}"))) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("\\b[Ii]nf\\b|\\b[Nn]a[Nn]\\b"))) << text;
    EXPECT_EQ(text.find("javascript"), std::string::npos);
    EXPECT_EQ(text.find("Shape{"), std::string::npos);
    EXPECT_NE(text.find("https://example.org/a"), std::string::npos);
    EXPECT_NE(text.find("sub/page.htm"), std::string::npos);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{kLimitedNumbersWarning});
  }
}

// Font sizes in X3D are above 0 and within what the font engines draw, whatever "fos" says.
TEST_F(VrmlX3dTest, X3dFontSizesAreAboveZeroAndBounded) {
  Square();
  Describe(1, "fos -5");
  Describe(2, "fos 1e308");
  Describe(3, "fos nan");
  Edge(1, 3, 2.5, "x l \"neg\" fos -7");
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  ASSERT_TRUE(ExportX3d(Params("fonts")));
  const std::string text = ReadFile(TempPath("fonts.x3d"));
  const std::regex size("<FontStyle [^>]*size='([^']*)'");
  size_t sizes = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), size); it != std::sregex_iterator(); ++it) {
    const double s = std::stod((*it)[1].str());
    EXPECT_GT(s, 0.0) << (*it)[0].str();
    EXPECT_LE(s, kLargestFontSize / 40) << (*it)[0].str();
    ++sizes;
  }
  EXPECT_EQ(sizes, 5u) << text;
}

// Labels with every character the formats give a meaning to.
const std::string kHardLabel = "a<b>&c\"d'e{f}g\\h \xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD";

TEST_F(VrmlX3dTest, X3dIsWellFormedWithAnyLabel) {
  Square();
  CurrentNetwork->vsebina = "Net <&'\">";
  Label(1, kHardLabel);
  Describe(1, "ic Red URL \"http://x.example/?a=1&b='2'\"");
  Edge(1, 3, 2.5, "x l \"a <&> b\" lc Blue fos 20");
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  ASSERT_TRUE(ExportX3d(Params("hard")));
  const std::string file = TempPath("hard.x3d");
  const std::string text = ReadFile(file);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<X3D version='3.0' profile='Immersive'>\r\n", 0), 0u);
  EXPECT_NE(text.find("<meta name='title' content='Net &lt;&amp;&apos;&quot;&gt;'/>"), std::string::npos);
  EXPECT_NE(text.find("  <Anchor url='http://x.example/?a=1&amp;b=&apos;2&apos;' description='1: "
                      "a&lt;b&gt;&amp;c&quot;d&apos;e{f}g\\h &#252;&#8364;&#20013;"),
            std::string::npos)
      << text;
  // One transform per vertex and line, one more per arc cone, one per label.
  const size_t labels = 4 + 1;  // every vertex label and the edge's label
  EXPECT_EQ(Count(text, "<Transform "), 4 + 4 + 2 + labels);
  EXPECT_EQ(Count(text, "</Transform>"), 4 + 4 + 2 + labels);
  EXPECT_EQ(Count(text, "<Cone "), 2u);
  EXPECT_NE(text.find("<Text string='a &lt;&amp;&gt; b'> <FontStyle family='Arial Unicode MS' size='0.5000'/> </Text>"),
            std::string::npos);
  EXPECT_TRUE(text.size() > 10 && text.substr(text.size() - 18) == "</Scene>\r\n</X3D>\r\n");
  bool have = false;
  const std::string back = ReadBack(file, have);
  if (have) {
    EXPECT_EQ(Count(back, "Transform {"), 15u) << back;
    EXPECT_EQ(Count(back, "Anchor {"), 5u);
    EXPECT_EQ(Count(back, "Text {"), 5u);
  }
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "no xmllint";
  EXPECT_EQ(std::system(("xmllint --noout --nonet '" + file + "' 2> /dev/null").c_str()), 0);
}

// A small scene with coloured arcs, arrows, a labelled edge of its own width, partition
// colours, shapes and a link, against the file it must give, byte for byte (the date masked).
TEST_F(VrmlX3dTest, X3dGoldenScene) {
  Square();
  CurrentNetwork->vsebina = "Golden";
  Describe(2, "box URL \"http://x.example/two\"");
  Describe(3, "diamond");
  Edge(1, 4, 1.5, "x l \"one-four\" c Red w 3 lc Blue fos 20");
  Arc(2, 4, 2.0, "y c Green");
  Partition({1, 2, 3, 1});
  Drawing().DrawWithPartition = true;
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  Export3dParams p = Params("golden");
  p.vertexFactor = 1.25;
  p.lineFactor = 0.75;
  ASSERT_TRUE(ExportX3d(p));
  std::string text = ReadFile(TempPath("golden.x3d"));
  text = std::regex_replace(text, std::regex("<meta name='created' content='[^']*'/>"),
                            "<meta name='created' content='(masked)'/>");
  const std::string golden = ReadFile(DataPath("export_small.x3d"));
  if (std::getenv("OMREX_WRITE_GOLDEN")) std::ofstream(DataPath("export_small.x3d"), std::ios::binary) << text;
  EXPECT_EQ(text, golden);
}

// A cluster symbol that XML must escape is written in its own text escaped whole, not cut
// out of the escaped label.
TEST_F(VrmlX3dTest, X3dClassSymbolsAreEscapedWhole) {
  const struct {
    std::string symbol, text;
  } cases[] = {{"&", "&amp;"}, {"<", "&lt;"}, {"'", "&apos;"}, {"\xC3\xBC", "&#252;"}};
  for (const auto& c : cases) {
    Network(1, {{0.5, 0.5}});
    CurrentSecondPartition = Partition({0});
    CurrentThirdPartition = Partition({1});
    Options().PartitionSymbols = c.symbol;
    DrawWindowOptions().ShapesBelongingtoPartitionClusters1 = true;
    DrawWindowOptions().UseThirdPartitionforColorofSymbols1 = true;
    ASSERT_TRUE(ExportX3d(Params("symbol")));
    const std::string file = TempPath("symbol.x3d");
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("    <Text string='" + c.text + "'>"), std::string::npos) << c.symbol << "\n" << text;
    if (HaveProgram("xmllint")) {
      EXPECT_EQ(std::system(("xmllint --noout --nonet '" + file + "' 2> /dev/null").c_str()), 0) << c.symbol;
    }
  }
}

TEST_F(VrmlX3dTest, X3dVertexShapes) {
  // The description's shape word, else the default shape of the export defaults.
  const struct {
    std::string description;
    int defaultShape;
    std::string geometry;
  } cases[] = {
      {"ic Red box ellipse", 0, "<Box "},   {"x diamond triangle", 0, "<Cylinder "},
      {"x house", 0, "<Box "},              {"x man", 1, "<Cone "},
      {"x woman", 1, "<Sphere "},           {"", 4, "<Cone "},
      {"", 5, "<Sphere "},                  {"", 6, "<Box "},
      {"", 2, "<Cylinder "},
  };
  for (const auto& c : cases) {
    Network(1, {{0.5, 0.5}});
    Describe(1, c.description);
    ExportDefaults().Shape = c.defaultShape;
    ASSERT_TRUE(ExportX3d(Params("shape")));
    const std::string text = ReadFile(TempPath("shape.x3d"));
    const size_t at = text.find("<!-- Vertex 1 -->");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(text.find("    " + c.geometry, at), std::string::npos) << c.description << " " << c.defaultShape;
  }
}

// An arc's cone sits just outside its head's shape; with Arrows in the Middle at the middle.
TEST_F(VrmlX3dTest, X3dArrowPlacement) {
  Network(2, {{0.5, 0.5}, {0.5, 0.0}});
  Arc(1, 2);
  ASSERT_TRUE(ExportX3d(Params("arrow")));
  std::string text = ReadFile(TempPath("arrow.x3d"));
  // Head at y = 3, tail at 0, L = 3; the head's size 0.15 and r = 0.02: 0.16 from the head.
  EXPECT_NE(text.find("  </Transform>\r\n  <Transform translation='0.00000 2.84000 0.00000' rotation="),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Cone bottomRadius='0.06000' height='0.10000'/>"), std::string::npos);
  DrawWindowOptions().Arrowsinthemiddle1 = true;
  ASSERT_TRUE(ExportX3d(Params("middle")));
  text = ReadFile(TempPath("middle.x3d"));
  // The two vertices and their labels, the arc with its cone in one transform.
  EXPECT_EQ(Count(text, "<Transform "), 5u);
}

// Each log line replays to the same file.
TEST_F(VrmlX3dTest, TheLogLinesReplayToTheSameFiles) {
  Square();
  Partition({1, 2, 2, -3});
  Vector({1, 4, 9, 16});
  Drawing().DrawWithPartition = true;
  Drawing().DrawWithVector = true;
  ExportDefaults().Edit11 = "1.3";
  ExportDefaults().Edit12 = "0.7";
  for (std::string item : {"VRML1", "X3D1"}) {
    const std::string name = TempPath(item == "X3D1" ? "r.x3d" : "r.wrl");
    ui.Answer(name);
    const CommandRecord* record = FindDrawWindowRecord(item);
    ASSERT_NE(record, nullptr);
    CommandRun run(item, NewNetworkMode::None);
    ASSERT_TRUE(record->ask(run));
    std::string first = ReadFile(name);
    const std::regex date("content='\\d\\d-\\d\\d-\\d\\d\\d\\d'");
    first = std::regex_replace(first, date, "");
    const std::vector<std::string> log = LogLines();
    ASSERT_FALSE(log.empty());
    const std::string line = log.back();
    EXPECT_EQ(line, item == "X3D1" ? "E 1 X3D 1 1 0 0 0 \"" + name + "\" 1.300 0.700"
                                   : "E 1 VRML 1 1 0 \"" + name + "\" 1.300 0.700");
    std::filesystem::remove(name);
    Drawing().DrawWithPartition = Drawing().DrawWithVector = false;
    ExportDefaults().Edit11 = "5";
    MacroLine macro(line);
    ASSERT_TRUE(record->replay(macro, MacroSlotOffsets{}));
    EXPECT_EQ(std::regex_replace(ReadFile(name), date, ""), first);
    ExportDefaults().Edit11 = "1.3";
  }
}

}  // namespace
}  // namespace omrex::test
