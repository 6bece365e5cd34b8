// The SVG export of the Draw window's picture with its HTML page: the document of every
// kind, its groups and legend, the escaping of every text it holds, its log line and
// replay, and the readings of xmllint and rsvg-convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string_view>

#include "draw/draw_commands.h"
#include "draw/draw_fixture.h"
#include "export/export_commands.h"
#include "export/export_values.h"
#include "export/shapes.h"
#include "export/svg_writer.h"
#include "macro/command_catalog.h"
#include "model/core/clock.h"
#include "model/replay/macro_objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/export_defaults.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "support/reads_turned_down.h"

namespace omrex::test {
namespace {

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

int RunTool(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

// The creation date masked.
std::string Masked(std::string text) {
  const size_t at = text.find("<!-- CreationDate: ");
  if (at != std::string::npos) text.replace(at, text.find('\n', at) - at, "<!-- CreationDate: (masked) -->");
  return text;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

class SvgExportTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ResetExportDefaults();
    ExportDefaults().Edit1 = TempPath("shapes.cfg");
    WorkDir = dir_.string();
  }
  void TearDown() override {
    ResetExportDefaults();
    DrawTest::TearDown();
  }

  // Four vertices in two classes, lines within and between them.
  void Square() {
    Network(4, {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}});
    Label(1, "one");
    Label(2, "two");
    Label(3, "three");
    Label(4, "four");
    Arc(1, 2);
    Edge(3, 4);
    Arc(2, 3);
  }

  // Exports kind into name (a ".svg" name), returning the SVG text.
  std::string Export(const std::string& name, uint8_t kind, uint8_t option = 0) {
    const ExportRequest r = DrawWindowSvgRequest(TempPath(name), kind, option);
    EXPECT_TRUE(ExportEpsSvg(r)) << (ui.warnings.empty() ? "" : ui.warnings.back());
    return ReadFile(TempPath(name));
  }
  std::string Page(const std::string& svgName) { return ReadFile(TempPath(SvgPageName(svgName))); }
};

// ---------------------------------------------------------------- texts and names

TEST(SvgTexts, EscapesForXmlAndHtml) {
  struct Case {
    std::string in, svg, html;
  };
  const Case cases[] = {
      {"a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;",
       "a&lt;b &amp; &quot;c&quot; &#39;d&#39;&gt;"},
      {"( ) \\ { }", "( ) \\ { }", "( ) \\ { }"},
      {"\xC3\xBC\xE2\x82\xAC", "\xC3\xBC\xE2\x82\xAC", "&#252;&#8364;"},  // u umlaut, euro
      {std::string("a\x01" "b", 3), "a\xEF\xBF\xBD" "b", "a&#65533;b"},  // no control characters in XML
      {"\xFC", "\xC3\xBC", "&#252;"},  // a byte that is no UTF-8: its Windows-1252 character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SvgText(c.in), c.svg) << c.in;
    EXPECT_EQ(HtmlText(c.in), c.html) << c.in;
  }
}

TEST(SvgTexts, PagesAndPicturesOfASeries) {
  EXPECT_EQ(SvgPageName("/pics/net.svg"), "/pics/net.htm");
  EXPECT_EQ(SvgPageName("/pics.d/net"), "/pics.d/net.htm");
  struct Case {
    const char* name;
    int32_t number;
  };
  for (const Case& c : {Case{"/p/net0012.svg", 12}, Case{"/p/map2024.svg", 2024}, Case{"/p/net.svg", 0},
                        Case{"/p/net0012.SVG", 0}, Case{"/p/ab1x.svg", 0}})
    EXPECT_EQ(SvgPictureNumber(c.name), c.number) << c.name;
  EXPECT_EQ(SeriesPageName("c:\\pics\\net0007.svg", 8), "net0008.htm");
  EXPECT_EQ(SeriesPageName("/pics/net0999.svg", 1000), "net1000.htm");
  EXPECT_EQ(SeriesPictureName("/pics/net.svg", 3), "/pics/net0003.svg");
  // A picture asked for under the name of a page gets a name of its own.
  for (const auto& [name, picture] : std::initializer_list<std::pair<const char*, const char*>>{
           {"/p/page.htm", "/p/page.svg"}, {"/p/PAGE.HTM", "/p/PAGE.svg"},
           {"/p/net.svg", "/p/net.svg"}, {"/p.htm/net", "/p.htm/net"}, {"/p/net.html", "/p/net.html"}})
    EXPECT_EQ(SvgPictureName(name), picture) << name;
}

// "Current and all Subsequent": one picture and page per network from the current one on,
// each page linking on to the next picture while there is one.
TEST_F(SvgExportTest, ASeriesWritesTheCurrentAndEveryFollowingNetwork) {
  for (int k = 0; k < 3; ++k) Square();
  CurrentNetwork = NetworkList->nasl;
  DrawWindowOptions().SVG1Tag = 2;
  ASSERT_TRUE(ExportSvgSeries(TempPath("ser.svg"), 1, 0));
  EXPECT_TRUE(std::filesystem::exists(TempPath("ser0001.svg")));
  EXPECT_TRUE(std::filesystem::exists(TempPath("ser0002.svg")));
  EXPECT_FALSE(std::filesystem::exists(TempPath("ser0003.svg")));
  EXPECT_NE(ReadFile(TempPath("ser0001.htm")).find("ser0002.htm"), std::string::npos);
  EXPECT_EQ(ReadFile(TempPath("ser0002.htm")).find("ser0003.htm"), std::string::npos);
  EXPECT_EQ(CurrentNetwork, NetworkList->nasl->nasl);
}

// A long series reports how many pictures it has written and the time left, and asks
// whether to go on once it has run a minute with more than a minute left: No (a batch run's
// answer) ends it with the pictures written, the drawing at the last of them; Yes goes on.
TEST_F(SvgExportTest, ALongSeriesReportsAndStopsWhenAsked) {
  constexpr int kNetworks = 40;
  for (int k = 0; k < kNetworks; ++k) Square();
  const std::regex asked(R"((\d+) pictures written\. Still want to continue\?)");
  const std::regex progress(R"( (\d+) of 40 pictures written, about \d+:\d\d:\d\d left\.)");
  for (const bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "Yes" : "No");
    ui.Clear();
    for (int k = 0; goOn && k < 10; ++k) ui.Answer("yes");
    CurrentNetwork = NetworkList;
    const std::string name = TempPath(goOn ? "on.svg" : "off.svg");
    UseSteppingClocks(std::chrono::seconds(5));  // every reading of the clock 5 s later
    ASSERT_TRUE(ExportSvgSeries(name, kSvgGeneral, 0));
    UseSteppingClocks(std::chrono::nanoseconds(0));
    ASSERT_FALSE(ui.questions.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(ui.questions[0], m, asked)) << ui.questions[0];
    const int written = goOn ? kNetworks : std::stoi(m[1]);
    EXPECT_LT(std::stoi(m[1]), kNetworks);
    EXPECT_TRUE(std::any_of(ui.reportLines.begin(), ui.reportLines.end(),
                            [&](const std::string& l) { return std::regex_match(l, progress); }))
        << ::testing::PrintToString(ui.reportLines);
    EXPECT_TRUE(std::filesystem::exists(SeriesPictureName(name, written)));
    EXPECT_FALSE(std::filesystem::exists(SeriesPictureName(name, written + 1)));
    const net1* last = NetworkList;
    for (int k = 1; k < written; ++k) last = last->nasl;
    EXPECT_EQ(CurrentNetwork, last);
  }
}

// A single picture whose name ends in a number is taken for a picture of a series: its page
// links back and, when the drawing can step on, forward, also when the line is replayed.
TEST_F(SvgExportTest, ANumberedPictureLinksItsNeighbours) {
  for (int k = 0; k < 2; ++k) Square();
  CurrentNetwork = NetworkList;
  const std::string name = TempPath("map2024.svg");
  ASSERT_TRUE(ExportEpsSvg(DrawWindowSvgRequest(name, kSvgGeneral, 0)));
  std::string page = Masked(ReadFile(SvgPageName(name)));
  EXPECT_NE(page.find("<a href=\"map2023.htm\">Previous</a>"), std::string::npos) << page;
  EXPECT_NE(page.find("<a href=\"map2025.htm\">Next</a>"), std::string::npos) << page;
  std::filesystem::remove(SvgPageName(name));
  MacroLine macro("E 1 SVG 0 0 0 0 0 \"" + name + "\" 1 0");
  ASSERT_TRUE(FindDrawWindowRecord("General1")->replay(macro, MacroSlotOffsets{}));
  EXPECT_EQ(Masked(ReadFile(SvgPageName(name))), page);
  // The last network: nothing to step to.
  CurrentNetwork = NetworkList->nasl;
  ASSERT_TRUE(ExportEpsSvg(DrawWindowSvgRequest(name, kSvgGeneral, 0)));
  page = ReadFile(SvgPageName(name));
  EXPECT_EQ(page.find("Next"), std::string::npos) << page;
}

// A series that moves network and partition stops where the next partition is missing,
// rather than drawing the next network without it.
TEST_F(SvgExportTest, ASeriesStopsWhereTheClassPartitionCannotStep) {
  for (int k = 0; k < 2; ++k) Square();
  CurrentNetwork = NetworkList;
  Partition({1, 1, 2, 2});
  Drawing().DrawWithPartition = true;
  DrawOptions& o = DrawWindowOptions();
  o.Network3 = false;
  o.NetworkPartition1 = true;
  ASSERT_TRUE(ExportSvgSeries(TempPath("pic.svg"), kSvgClasses, 0));
  EXPECT_TRUE(std::filesystem::exists(TempPath("pic0001.svg")));
  EXPECT_FALSE(std::filesystem::exists(TempPath("pic0002.svg")));
  EXPECT_EQ(ReadFile(TempPath("pic0001.htm")).find("pic0002.htm"), std::string::npos);
  EXPECT_EQ(CurrentNetwork, NetworkList);
}

// The nested kinds are written as "HTML with SVG" whatever the last save dialog chose, from
// the menu and from a replayed line alike, byte for byte.
TEST_F(SvgExportTest, NestedKindsReplayAsTheMenuWroteThem) {
  Square();
  Partition({1, 1, 2, 2});
  Drawing().DrawWithPartition = true;
  DrawWindowOptions().SVG1Tag = 2;
  ui.script.push_back(TempPath("nest.htm"));
  ASSERT_TRUE(RunDrawWindowCommand("NestedClasses1"));
  EXPECT_EQ(DrawWindowOptions().SVG1Tag, 2);
  const std::string name = TempPath("nest.svg");
  const std::string svg = Masked(ReadFile(name)), page = Masked(ReadFile(SvgPageName(name)));
  EXPECT_NE(page.find("hilite_elem(this,0)"), std::string::npos) << page;
  std::filesystem::remove(name);
  std::filesystem::remove(SvgPageName(name));
  MacroLine macro("E 1 SVG 1 0 0 0 0 \"" + name + "\" 4 0");
  ASSERT_TRUE(FindDrawWindowRecord("NestedClasses1")->replay(macro, MacroSlotOffsets{}));
  EXPECT_EQ(Masked(ReadFile(name)), svg);
  EXPECT_EQ(Masked(ReadFile(SvgPageName(name))), page);
}

// Each line-value item asks its dividing values: the answer given to one is not taken
// silently by the next, nor is a line a file reader left behind.
TEST_F(SvgExportTest, LineValueItemsAskTheirDividingValuesAgain) {
  Network(3, {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}});
  Edge(1, 2, 1.0);
  Edge(2, 3, 2.0);
  ui.script.push_back(TempPath("nested.htm"));
  ui.script.push_back("1.5");
  ASSERT_TRUE(RunDrawWindowCommand("NestedClasses2"));
  ui.script.push_back(TempPath("flat.htm"));
  ui.script.push_back("1.2");
  const auto asked = [&] {
    return std::count_if(ui.questions.begin(), ui.questions.end(),
                         [](const std::string& q) { return q.find("Dividing values") != std::string::npos; });
  };
  EXPECT_EQ(asked(), 1);
  ASSERT_TRUE(RunDrawWindowCommand("Classes2"));
  EXPECT_EQ(asked(), 2);
  EXPECT_TRUE(ui.script.empty());
  EXPECT_NE(ReadFile(TempPath("flat.svg")).find("1.2"), std::string::npos);
  // A replayed line asks as well.
  ui.script.push_back("1.7");
  MacroLine macro("E 1 SVG 0 0 0 0 0 \"" + TempPath("again.svg") + "\" 7 1");
  ASSERT_TRUE(FindDrawWindowRecord("Classes2")->replay(macro, MacroSlotOffsets{}));
  EXPECT_TRUE(ui.script.empty());
  EXPECT_EQ(asked(), 3);
}

// ---------------------------------------------------------------- the document

// A small picture with every shape, curves, dots, arrows at a position and labels, in the
// "SVG with Controls" form of the partition classes, against the files it must give.
TEST_F(SvgExportTest, GoldenPictureAndPage) {
  Network(7, {{0.2, 0.2}, {0.5, 0.2}, {0.8, 0.2}, {0.2, 0.6}, {0.5, 0.6}, {0.8, 0.6}, {0.5, 0.9}});
  CurrentNetwork->vsebina = "Small -- <golden>";
  const char* labels[] = {"one", "t(w)o", "three\\nlines", "four", "f&ve", "six", "seven"};
  for (int32_t v = 1; v <= 7; ++v) Label(v, labels[v - 1]);
  Describe(1, "box ic Red bc Black bw 0");
  Describe(2, "diamond q 0");
  Describe(3, "triangle lr 0");
  Describe(4, "house phi 30");
  Describe(5, "man");
  Describe(6, "woman la 20");
  Describe(7, "ellipse phi 45 URL \"https://example.org/?a=1&b=2\"");
  Arc(1, 2, 2.0, "A1 30 K1 1");
  Arc(2, 3, 1.0, "AP 0.5 P Dots");
  Edge(3, 6, -1.0, "L 'a (b)\\nc' LC Blue");
  Arc(4, 5, 1.0, "C Red");
  Arc(5, 5);
  Edge(6, 7);
  Arc(7, 4, 1.0, "AP 0.3");
  Partition({1, 1, 1, 2, 2, 2, 3});
  DrawWindowOptions().SVG1Tag = 2;
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  const std::string svg = Masked(Export("export_small.svg", 3));
  const std::string page = Masked(Page("export_small.svg"));
  if (std::getenv("OMREX_WRITE_GOLDEN")) {
    std::ofstream(DataPath("export_small.svg"), std::ios::binary) << svg;
    std::ofstream(DataPath("export_small.htm"), std::ios::binary) << page;
  }
  EXPECT_EQ(svg, ReadFile(DataPath("export_small.svg")));
  EXPECT_EQ(page, ReadFile(DataPath("export_small.htm")));
}

// Every kind in both legend forms, with tooltips and the 3D effect, and labels holding the
// characters that break XML, is a well-formed SVG, and its page well-formed HTML.
TEST_F(SvgExportTest, EveryKindIsWellFormed) {
  if (!Have("xmllint")) GTEST_SKIP() << "no xmllint";
  Square();
  CurrentNetwork->vsebina = "a -- <b> & 'c' \"d\"-";
  Label(1, "<&'\"--\xC3\xBC>");
  Label(2, "( ) \\ { } \\");
  Describe(1, "box URL x\"onmouseover=\"alert(1)");
  Describe(2, "ellipse ic RGB(10,20,30) FONT a\"b<c");
  Arc(1, 3, 2.0, "L '<&>\"' C }{)quit");
  Arc(4, 4, 3.0, "R 2");
  Partition({1, 1, 2, MissingValue - 1});
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  DrawWindowOptions().UseColors1 = true;
  std::string svgs, pages;
  for (int variant = 0; variant < 4; ++variant) {
    DrawWindowOptions().SVG1Tag = variant % 2 == 0 ? 1 : 2;
    ExportDefaults().SVGTitlesVertices = ExportDefaults().SVGTitlesLines =
        ExportDefaults().SVGTitlesClusters = variant >= 2;
    ExportDefaults().effect3dlin = variant == 3;
    ExportDefaults().bck_col1 = variant == 3 ? "Yellow" : "No";
    ExportDefaults().Gradients = variant == 3 ? 2 : 0;
    for (uint8_t kind = 1; kind <= 8; ++kind) {
      if (kind == kSvgLineValuesNested || kind == kSvgLineValues) ui.script.push_back("#3");
      const std::string name = "k" + std::to_string(kind) + "v" + std::to_string(variant) + ".svg";
      const std::string svg = Export(name, kind, kind >= 6 ? 6 : 0);
      EXPECT_EQ(svg.find("onmouseover=\"alert"), std::string::npos) << name;
      svgs += " '" + TempPath(name) + "'";
      pages += " '" + TempPath(SvgPageName(name)) + "'";
    }
  }
  // One run of xmllint for all files; its messages name the file that fails.
  const std::string out = TempPath("xmllint.txt");
  EXPECT_EQ(std::system(("xmllint --noout" + svgs + " > '" + out + "' 2>&1").c_str()), 0) << ReadFile(out);
  EXPECT_EQ(std::system(("xmllint --html --noout" + pages + " > '" + out + "' 2>&1").c_str()), 0)
      << ReadFile(out);
}

// Font sizes and label places from descriptions lie within what every reader renders: no
// negative font size, none so large that the font engines fail; the SVG picture passes
// xmllint and rsvg-convert, the EPS picture of the same drawing Ghostscript.
TEST_F(SvgExportTest, LabelFontSizesLieWithinWhatReadersRender) {
  const struct {
    const char* description;
    const char* svgSize;  // the label's font size as the SVG writes it
    const char* epsSize;  // the same in the EPS file
  } cases[] = {
      {"ellipse fos 1e308 lr 1e308 la 1e308", "font-size:1000px", "/fos   1000.00  def"},
      {"ellipse fos 5000 lr 40 la 725", "font-size:1000px", "/fos   1000.00  def"},
      {"ellipse fos -5", "font-size:0px", "/fos      0.01  def"},
      {"ellipse fos nan lr -1e308", "font-size:0px", "/fos      0.01  def"},
      {"ellipse fos 12", "font-size:12px", "/fos     12.00  def"},
  };
  const bool render = Have("rsvg-convert") && Have("xmllint");
  const bool ghostscript = Have("gs");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    ui.warnings.clear();
    Network(2, {{0.3, 0.3}, {0.7, 0.6}});
    Label(1, "big");
    Label(2, "small");
    Describe(1, c.description);
    DrawWindowOptions().withLabels1 = true;
    const std::string svg = Export("fonts.svg", kSvgGeneral);
    EXPECT_EQ(Count(svg, c.svgSize), 1u) << svg;
    EXPECT_EQ(Count(svg, "font-size:-"), 0u);
    ExportRequest eps = DrawWindowEpsRequest(TempPath("fonts.eps"), 1);
    ASSERT_TRUE(ExportEpsSvg(eps));
    const std::string epsText = ReadFile(TempPath("fonts.eps"));
    EXPECT_NE(epsText.find(c.epsSize), std::string::npos) << epsText;
    if (render) {
      EXPECT_EQ(RunTool("xmllint --noout '" + TempPath("fonts.svg") + "'"), 0);
      EXPECT_EQ(RunTool("rsvg-convert -o '" + TempPath("fonts.png") + "' '" + TempPath("fonts.svg") + "'"), 0);
    }
    if (ghostscript) {
      EXPECT_EQ(RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage -sOutputFile=/dev/null '" +
                        TempPath("fonts.eps") + "'"),
                0);
    }
  }
}

// rsvg-convert renders the picture with the vertices where the layout puts them, and the
// labels read back as they were written.
TEST_F(SvgExportTest, RendersWithTheVerticesInPlace) {
  if (!Have("rsvg-convert") || !Have("xmllint")) GTEST_SKIP() << "no rsvg-convert";
  Network(3, {{0.2, 0.3}, {0.7, 0.6}, {0.5, 0.9}});
  Drawing().ClientWidth = 400;
  Drawing().ClientHeight = 300;
  Label(1, "a<b & 'c' (d) \\ {e}");
  Label(2, "\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD");
  Describe(1, "box ic Red bw 0");
  Describe(2, "ellipse ic Blue bw 0");
  Describe(3, "ellipse ic Yellow bw 0");
  Edge(1, 2);
  const std::string name = TempPath("place.svg");
  ASSERT_TRUE(ExportEpsSvg(DrawWindowSvgRequest(name, kSvgGeneral, 0)));
  const std::string png = TempPath("place.png"), ppm = TempPath("place.ppm");
  ASSERT_EQ(RunTool("rsvg-convert -w 400 -h 300 -o '" + png + "' '" + name + "'"), 0);
  // The colour of each vertex centre in the picture (Python's imaging library reads it).
  struct Spot {
    double x, y;
    const char* rgb;
  };
  for (const Spot s : {Spot{0.2, 0.3, "(255, 0, 0)"}, Spot{0.7, 0.6, "(0, 0, 255)"}, Spot{0.5, 0.9, "(255, 255, 0)"}}) {
    const int px = static_cast<int>(s.x * 400), py = static_cast<int>(s.y * 300);
    const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                            "print(Image.open(sys.argv[1]).convert('RGB').getpixel((int(sys.argv[2]), "
                            "int(sys.argv[3]))))\" '" + png + "' " + std::to_string(px) + " " +
                            std::to_string(py) + " > '" + ppm + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string got = ReadFile(ppm);
    if (!got.empty() && got.back() == '\n') got.pop_back();
    EXPECT_EQ(got, s.rgb) << s.x << "," << s.y;
  }
  const std::string out = TempPath("texts.txt");
  std::system(("xmllint --xpath '//*[local-name()=\"text\"]/text()' '" + name + "' > '" + out + "'").c_str());
  const std::string texts = ReadFile(out);
  EXPECT_NE(texts.find("a&lt;b &amp; 'c' (d) \\ {e}"), std::string::npos) << texts;
  EXPECT_NE(texts.find("\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD"), std::string::npos) << texts;
}

// A real browser opens the page with its SVG: the screenshot has the vertices' colours
// where the layout puts them, and the page's check boxes hide a group.
TEST_F(SvgExportTest, ABrowserShowsThePage) {
  if (!Have("chromium") || !Have("/usr/bin/python3")) GTEST_SKIP() << "no chromium";
  Network(2, {{0.25, 0.5}, {0.75, 0.5}});
  Drawing().ClientWidth = 400;
  Drawing().ClientHeight = 400;
  Describe(1, "box ic Red bw 0 x_fact 2 y_fact 2");
  Describe(2, "box ic Blue bw 0 x_fact 2 y_fact 2");
  Partition({1, 2});
  DrawWindowOptions().SVG1Tag = 1;
  const std::string name = TempPath("page.svg");
  ASSERT_TRUE(ExportEpsSvg(DrawWindowSvgRequest(name, kSvgClasses, 0)));
  const std::string shot = TempPath("shot.png"), out = TempPath("pixels.txt");
  ASSERT_EQ(RunTool("chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --screenshot='" + shot +
                    "' --window-size=700,500 'file://" + SvgPageName(name) + "'"),
            0);
  // Wherever the page puts the picture: the red box, and the blue one 200 pixels right of it.
  std::system(("/usr/bin/python3 -c \"import sys; from PIL import Image\n"
               "im = Image.open(sys.argv[1]).convert('RGB'); w, h = im.size\n"
               "red = [(x, y) for y in range(h) for x in range(w) if im.getpixel((x, y)) == (255, 0, 0)]\n"
               "x, y = red[len(red) // 2] if red else (0, 0)\n"
               "print('red', len(red)); print('right', im.getpixel((x + 200, y)) if red else None)\" '" +
               shot + "' > '" + out + "'")
                  .c_str());
  const std::string pixels = ReadFile(out);
  // A red box of 40 x 40 pixels, the blue one beside it.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(pixels, m, std::regex("red (\\d+)"))) << pixels;
  EXPECT_GT(std::stoi(m.str(1)), 1000) << pixels;
  EXPECT_NE(pixels.find("right (0, 0, 255)"), std::string::npos) << pixels;
}

// The page's check boxes switch the picture's groups in a browser that opened the page
// from disk: a copy of the page clicks the first box once loaded and notes the group's
// display in its title.
TEST_F(SvgExportTest, ThePagesCheckBoxesWorkFromDisk) {
  if (!Have("chromium")) GTEST_SKIP() << "no chromium";
  Square();
  Partition({1, 1, 2, 2});
  DrawWindowOptions().SVG1Tag = 1;
  const std::string name = TempPath("disk.svg");
  ASSERT_TRUE(ExportEpsSvg(DrawWindowSvgRequest(name, kSvgClasses, 0)));
  EXPECT_TRUE(std::filesystem::exists(name));
  const std::string page = ReadFile(SvgPageName(name));
  EXPECT_EQ(page.find("<?xml"), std::string::npos);
  EXPECT_NE(page.find("<svg width=\"600.00\" height=\"600.00\" xml:space"), std::string::npos);
  const std::string probe = TempPath("probe.htm"), out = TempPath("dom.txt");
  std::ofstream(probe, std::ios::binary)
      << page
      << "<script>try { document.hilite_form.elements[0].click();"
         " document.title = 'group ' + document.getElementById('0').getAttribute('display'); }"
         " catch (e) { document.title = 'failed ' + e; }</script>\n";
  std::system(("chromium --headless --no-sandbox --disable-gpu --dump-dom 'file://" + probe + "' > '" + out +
               "' 2> /dev/null")
                  .c_str());
  const std::string dom = ReadFile(out);
  EXPECT_NE(dom.find("<title>group none</title>"), std::string::npos) << dom.substr(0, 400);
}

// A page with check boxes holds its picture, in either legend form, and reads the same in
// any code page: the picture's characters outside ASCII are character references there,
// while the SVG file beside it keeps them in UTF-8.
TEST_F(SvgExportTest, APageHoldsItsPictureInAnyCodePage) {
  Square();
  Label(4, "f\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD");
  Arc(1, 3, 4.0, "", 2);  // a second line value and a second relation
  Partition({1, 1, 2, 2});
  struct Case {
    uint8_t kind;
    int32_t tag;
  };
  for (const Case c : {Case{kSvgLabelsArcsEdges, 1}, Case{kSvgClasses, 1}, Case{kSvgNestedClasses, 1},
                       Case{kSvgSemiLines, 1}, Case{kSvgLineValuesNested, 1}, Case{kSvgLineValues, 1},
                       Case{kSvgRelations, 1}, Case{kSvgLabelsArcsEdges, 2}, Case{kSvgClasses, 2},
                       Case{kSvgSemiLines, 2}, Case{kSvgLineValues, 2}, Case{kSvgRelations, 2}}) {
    DrawWindowOptions().SVG1Tag = c.tag;
    if (c.kind == kSvgLineValuesNested || c.kind == kSvgLineValues) ui.Answer("#2");
    const std::string name = "k" + std::to_string(c.kind) + "t" + std::to_string(c.tag) + ".svg";
    const std::string svg = Export(name, c.kind, c.kind >= kSvgLineValuesNested ? 1 : 0);
    const std::string page = Page(name);
    const std::string where = name + "\n" + page.substr(0, 300);
    EXPECT_NE(svg.find(">f\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD<"), std::string::npos) << name;
    EXPECT_NE(page.find(">f&#252;&#8364;&#20013;<"), std::string::npos) << where;
    EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        << where;
    // The picture in the page, its script on the page's own document, no embedded file.
    EXPECT_NE(page.find("\n<svg width=\"600.00\" height=\"600.00\" xml:space"), std::string::npos) << where;
    EXPECT_NE(page.find("   var svgdoc = document;\n"), std::string::npos) << where;
    EXPECT_EQ(page.find("<EMBED"), std::string::npos) << where;
    EXPECT_EQ(page.find("<?xml"), std::string::npos) << where;
  }
  // Kind 1 has no check boxes and embeds its file.
  Export("g.svg", kSvgGeneral);
  EXPECT_NE(Page("g.svg").find("  <EMBED SRC=\"g.svg\" NAME=\"network\""), std::string::npos);
  EXPECT_EQ(Page("g.svg").find("<svg"), std::string::npos);
}

// ---------------------------------------------------------------- the kinds

TEST_F(SvgExportTest, PartitionClassesAndTheirLegend) {
  Square();
  Partition({1, 1, 2, 2});
  DrawWindowOptions().SVG1Tag = 2;
  std::string svg = Export("c.svg", kSvgClasses);
  // The line between the classes opens the first entry.
  EXPECT_NE(svg.find("<g id=\"c0on\" visibility=\"visible\">\n  <ellipse style=\"fill:rgb(102,0,0);"
                     "stroke:rgb(102,0,0);stroke-width:0.00\" rx=\"5\" ry=\"5\" cx=\"6\" cy=\"10\" /> \n"),
            std::string::npos);
  EXPECT_NE(svg.find("x=\"16\" y=\"14\"><tspan>Lines among clusters</tspan>"), std::string::npos);
  EXPECT_NE(svg.find("cy=\"23\""), std::string::npos);
  EXPECT_NE(svg.find("y=\"40\"><tspan>2</tspan>"), std::string::npos);
  EXPECT_EQ(Count(svg, "<tspan>"), 3u);
  EXPECT_NE(Page("c.svg").find("hilite_elem(this,'c2')\">2</TD></tr>"), std::string::npos);
  // HTML with SVG: numbered groups, the rows call them by number.
  DrawWindowOptions().SVG1Tag = 1;
  svg = Export("h.svg", kSvgClasses);
  for (const char* id : {"<g id=\"0\">", "<g id=\"1\">", "<g id=\"2\">"}) EXPECT_NE(svg.find(id), std::string::npos);
  const std::string page = Page("h.svg");
  for (const char* row : {"hilite_elem(this,0)\">Lines among clusters<", "hilite_elem(this,1)\">1<",
                          "hilite_elem(this,2)\">2<"})
    EXPECT_NE(page.find(row), std::string::npos) << row;
  EXPECT_EQ(page.find("For all other elements set"), std::string::npos);
  // Nested classes: no group of lines among classes, the nested script.
  svg = Export("n.svg", kSvgNestedClasses);
  EXPECT_EQ(svg.find("Lines among"), std::string::npos);
  EXPECT_NE(Page("n.svg").find("For all other elements set"), std::string::npos);
}

// Missing classes are drawn in a group after the greatest class; the partition, the line
// marks and the classes of far-apart values stay as they were, and nothing loops over the
// integers between them.
TEST_F(SvgExportTest, FarAndMissingClassesChangeNothing) {
  Square();
  clu1* P = Partition({-5, MissingValue - 1, 900000000, MissingValue});
  DrawWindowOptions().SVG1Tag = 1;
  ForEachLine(CurrentNetwork, [](linesp l) { l->k = 3; });
  const std::string svg = Export("m.svg", kSvgNestedClasses);
  const std::string page = Page("m.svg");
  const size_t a = page.find(">-5<"), b = page.find(">900000000<"), c = page.find(">900000001<");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos) << page;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // Vertices 2 and 4 in the last group.
  EXPECT_GT(svg.find("<!-- Vertex:     2 -->"), svg.find("<g id=\"2\">"));
  EXPECT_GT(svg.find("<!-- Vertex:     4 -->"), svg.find("<g id=\"2\">"));
  EXPECT_EQ(P->p[2], MissingValue - 1);
  EXPECT_EQ(P->p[4], MissingValue);
  ForEachLine(CurrentNetwork, [](linesp l) { EXPECT_EQ(l->k, 3); });
}

TEST_F(SvgExportTest, ClassKindsNeedAPartitionOfTheNetworksSize) {
  Square();
  const ExportRequest r = DrawWindowSvgRequest(TempPath("none.svg"), kSvgClasses, 0);
  EXPECT_FALSE(ExportEpsSvg(r));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "Network and Partition of equal size needed.");
  EXPECT_FALSE(std::filesystem::exists(TempPath("none.svg")));
}

// Kind 5 cuts a line between classes at its midpoint: the arrow at the cut in both halves.
TEST_F(SvgExportTest, SemiLinesMeetAtTheMidpoint) {
  Network(2, {{0.2, 0.5}, {0.6, 0.5}});
  Arc(1, 2);
  Partition({1, 2});
  DrawWindowOptions().SVG1Tag = 1;
  const std::string svg = Export("s.svg", kSvgSemiLines);
  // Page 600 x 600: the vertices at x 120 and 360, the midpoint at 240.
  const size_t g1 = svg.find("<g id=\"0\">"), g2 = svg.find("<g id=\"1\">");
  ASSERT_NE(g2, std::string::npos);
  const std::string first = svg.substr(g1, g2 - g1), second = svg.substr(g2);
  EXPECT_NE(first.find("<line x1=\"120.00\" y1=\"300.00\" x2=\"240.00\" y2=\"300.00\""), std::string::npos) << first;
  EXPECT_NE(first.find("<g transform=\"translate(240.00 300.00)\">"), std::string::npos);
  EXPECT_NE(second.find("<line x1=\"240.00\" y1=\"300.00\" x2=\"360.00\" y2=\"300.00\""), std::string::npos) << second;
  EXPECT_NE(second.find("<g transform=\"translate(240.00 300.00)\">"), std::string::npos);
}

// Line-value classes: the dividing values are asked first, and a cancel writes and logs
// nothing; the classes widen, colour and grey the lines; the marks stay.
TEST_F(SvgExportTest, LineValueClasses) {
  Network(4, {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}});
  Edge(1, 2, 1.0);
  Edge(2, 3, 2.0);
  Edge(3, 4, 3.0);
  DrawWindowOptions().SVG1Tag = 1;
  ui.script.push_back("<cancel>");
  EXPECT_FALSE(ExportEpsSvg(DrawWindowSvgRequest(TempPath("x.svg"), kSvgLineValues, 4)));
  EXPECT_FALSE(std::filesystem::exists(TempPath("x.svg")));
  EXPECT_EQ(ReadFile(SessionLogFileName).find("SVG"), std::string::npos);

  ui.script.push_back("1.5 2.5");
  const std::string wide = Export("w.svg", kSvgLineValues, 4);
  // Edge width 2 by default: classes 0, 1, 2 draw 2, 4 and 6 wide.
  for (const char* w : {"stroke-width:2.00;", "stroke-width:4.00;", "stroke-width:6.00;"})
    EXPECT_NE(wide.find(w), std::string::npos) << w;
  const std::string page = Page("w.svg");
  for (const char* name : {">(...1.50]<", ">(1.50...2.50]<", ">(2.50...)<"})
    EXPECT_NE(page.find(name), std::string::npos) << name;
  ui.script.push_back("1.5 2.5");
  ExportDefaults().linc = "Black";
  const std::string grey = Export("g.svg", kSvgLineValues, 3);
  // Lighter by class towards white: the greatest class 2 keeps black.
  for (const char* c : {"stroke:rgb(170,170,170)", "stroke:rgb(85,85,85)", "stroke:rgb(0,0,0)"})
    EXPECT_NE(grey.find(c), std::string::npos) << c;
  ForEachLine(CurrentNetwork, [](linesp l) { EXPECT_EQ(l->k, 1); });
}

TEST_F(SvgExportTest, RelationsFromTheHighestDown) {
  Square();
  Arc(1, 3, 1.0, "", 3);
  Arc(2, 4, 1.0, "", 1000000);
  CurrentNetwork->mulnet[3] = "three <&>";
  DrawWindowOptions().SVG1Tag = 1;
  const std::string svg = Export("r.svg", kSvgRelations, 1);
  const std::string page = Page("r.svg");
  const size_t a = page.find(">1000000 <"), b = page.find(">3 three &lt;&amp;&gt;<"), c = page.find(">1 <");
  ASSERT_NE(a, std::string::npos) << page;
  ASSERT_NE(b, std::string::npos) << page;
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_EQ(Count(svg, "<g id="), 3u);
}

TEST_F(SvgExportTest, LabelsArcsEdgesIgnoreTheLineOptions) {
  Square();
  DrawWindowOptions().Arcs1 = false;
  DrawWindowOptions().SVG1Tag = 1;
  const std::string svg = Export("l.svg", kSvgLabelsArcsEdges);
  EXPECT_EQ(Count(svg, "<!-- Arc: "), 2u);
  const std::string page = Page("l.svg");
  for (const char* row : {">Arcs<", ">Edges<", ">VerticesLabels<"}) EXPECT_NE(page.find(row), std::string::npos);
  EXPECT_EQ(page.find(">ArcsLabels<"), std::string::npos);
  // Kind 1 keeps them.
  EXPECT_EQ(Count(Export("g.svg", kSvgGeneral), "<!-- Arc: "), 0u);
}

// ---------------------------------------------------------------- vertices and lines

TEST_F(SvgExportTest, VertexShapesLabelsAndSymbols) {
  Network(3, {{0.5, 0.5}, {0.2, 0.2}, {0.8, 0.8}});
  Label(1, "two\\nwords");
  Label(2, "b");
  Label(3, "c");
  Describe(1, "box x_fact 2 lr 0 fos 15");
  Describe(2, "empty");
  Describe(3, "cross");
  ExportDefaults().Edit13 = "0.5";
  std::string svg = Export("v.svg", kSvgGeneral);
  // Box of half sizes 10 x 5 around (300, 300).
  EXPECT_NE(svg.find("<g transform=\"translate(300.00 300.00)\">\n<path d=\"M -20.00 -10.00 L 20.00 -10.00 "
                     "L 20.00 10.00 L -20.00 10.00 z\" style=\"fill:"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find(";opacity:0.50;stroke-opacity:0.50;stroke:"), std::string::npos);
  // Centred two lines: FOS / 3 down, the second FOS lower.
  EXPECT_NE(svg.find("<text x=\"300.00\" y=\"305.00\""), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"300.00\" y=\"320.00\""), std::string::npos);
  EXPECT_NE(svg.find("text-anchor:middle;\">words</text>"), std::string::npos);
  // The empty shape has no element, the cross is an ellipse.
  const size_t v2 = svg.find("<!-- Vertex:     2 -->"), v3 = svg.find("<!-- Vertex:     3 -->");
  EXPECT_EQ(svg.substr(v2, v3 - v2).find("<path"), std::string::npos);
  EXPECT_NE(svg.find("<ellipse cx=\"480.00\" cy=\"480.00\"", v3), std::string::npos);

  // Tooltips: the label in the title, no label text.
  ExportDefaults().SVGTitlesVertices = true;
  svg = Export("t.svg", kSvgGeneral);
  EXPECT_NE(svg.find("<title>two\nwords\n</title>"), std::string::npos);
  EXPECT_EQ(svg.find("words</text>"), std::string::npos);

  // Class symbols of the second partition: size from Symbol Size, white on a dark class.
  ExportDefaults().SVGTitlesVertices = false;
  clu1* second = Partition({4, 1, 2});
  Partition({4, 0, 0});
  CurrentSecondPartition = second;
  Drawing().DrawWithPartition = true;
  DrawWindowOptions().PartitionClasses1 = true;
  ExportDefaults().SymbolSize = "-12";
  svg = Export("s.svg", kSvgGeneral);
  EXPECT_NE(svg.find("font-size:12px;fill:rgb(255,255,255);text-anchor:middle;\">4</text>"), std::string::npos)
      << svg;
}

TEST_F(SvgExportTest, LinesArrowsAndLineLabels) {
  Network(3, {{0.2, 0.5}, {0.8, 0.5}, {0.5, 0.2}});
  Arc(1, 2, 1.0, "P Dots L 'up\\ndown' LA 0 LR 0");
  Arc(2, 3, 1.0, "AP 0.5");
  Arc(3, 3, 1.0, "AP 0");
  DrawWindowOptions().No3 = false;
  DrawWindowOptions().withLabels1 = true;
  const std::string svg = Export("a.svg", kSvgGeneral);
  // The pulled-back arc: the arrow first, then the shortened dotted line.
  const size_t arc = svg.find("<!-- Arc:     1    2 -->");
  ASSERT_NE(arc, std::string::npos) << svg;
  const size_t arrow = svg.find("<path d=\"M 0 0 L -1.00 2.50 L 5.00 0 L -1.00 -2.50 z\"", arc);
  const size_t line = svg.find("<line x1=\"120.00\" y1=\"300.00\"", arc);
  ASSERT_NE(arrow, std::string::npos);
  ASSERT_NE(line, std::string::npos);
  EXPECT_LT(arrow, line);
  EXPECT_NE(svg.find("style=\"stroke-dasharray:5;stroke-width:1.00;", line), std::string::npos);
  // Its label halfway between the first centre and the second border: two lines, the
  // second lfos lower on a horizontal line.
  EXPECT_NE(svg.find("<g transform=\"translate(295.00 300.00)\">\n<g transform=\"rotate(0.00)\">\n<text x=\"0\" "
                     "y=\"0\" style=\"font-family:"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g transform=\"translate(295.00 315.00)\">"), std::string::npos);
  // At position 0.5 the line comes first.
  const size_t mid = svg.find("<!-- Arc:     2    3 -->");
  EXPECT_LT(svg.find("<line", mid), svg.find("<g transform", mid));
  // A curved loop with its arrow at 0 has none.
  const size_t loop = svg.find("<!-- Arc:     3    3 -->");
  EXPECT_EQ(svg.find("<g transform", loop), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M ", loop), std::string::npos);
}

// A font is a family name and nothing else, links go to the web, mail or a relative path,
// and absurd numbers are limited with one warning: the file stays well formed and shows
// every label.
TEST_F(SvgExportTest, StylesLinksAndNumbersFromDescriptionsAreChecked) {
  Square();
  Describe(1, "box x_fact 1e308 phi 1e308 fos 1e308 FONT Helv;display:none URL \"javascript:alert(1)\"");
  Describe(2, "ellipse phi nan FONT url(x.svg) URL \"https://example.org/a\"");
  Describe(3, "ellipse FONT Times-Roman URL \"sub/page.htm\"");
  Arc(1, 3, 1.0, "W 1e308 S 1e308 A1 1e308 K1 1e308 AP 1e308 FONT a;b");
  Options().FontName = "Arial;fill:red";
  DrawWindowOptions().withLabels1 = true;
  const std::string svg = Export("checked.svg", kSvgLabelsArcsEdges);
  EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]{16}")));
  EXPECT_FALSE(std::regex_search(svg, std::regex("[Ii]nf\\b|[Nn]a[Nn]")));
  for (const char* gone : {"display:none", "url(x.svg)", "javascript", "fill:red", "a;b"})
    EXPECT_EQ(svg.find(gone), std::string::npos) << gone;
  EXPECT_NE(svg.find("font-family:Times-Roman"), std::string::npos);
  EXPECT_NE(svg.find("font-family:Helvetica"), std::string::npos);
  EXPECT_NE(svg.find("xlink:href=\"https://example.org/a\""), std::string::npos);
  EXPECT_NE(svg.find("xlink:href=\"sub/page.htm\""), std::string::npos);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{kLimitedNumbersWarning});
  if (Have("xmllint")) {
    EXPECT_EQ(RunTool("xmllint --noout '" + TempPath("checked.svg") + "'"), 0);
  }
}

// ---------------------------------------------------------------- driver

TEST_F(SvgExportTest, TheLogLineReplaysToTheSameFiles) {
  Square();
  Partition({1, 1, 2, 2});
  Drawing().DrawWithPartition = true;
  const std::string name = TempPath("logged.svg");
  ASSERT_TRUE(ExportEpsSvg(DrawWindowSvgRequest(name, kSvgClasses, 0)));
  const std::string svg = Masked(ReadFile(name)), page = Masked(ReadFile(SvgPageName(name)));
  const std::string line = "E 1 SVG 1 0 0 0 0 \"" + name + "\" 3 0";
  ASSERT_NE(ReadFile(SessionLogFileName).find(line + "\n"), std::string::npos) << ReadFile(SessionLogFileName);
  std::filesystem::remove(name);
  std::filesystem::remove(SvgPageName(name));
  MacroLine macro(line);
  const CommandRecord* record = FindDrawWindowRecord("Classes1");
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->replay(macro, MacroSlotOffsets{}));
  EXPECT_EQ(Masked(ReadFile(name)), svg);
  EXPECT_EQ(Masked(ReadFile(SvgPageName(name))), page);
}

// A replayed export whose file cannot be written names that file, and counts it, so that a
// batch run ends with 1: the SVG picture, its page (the picture beside it stays written),
// the shapes file, and the one file of every other export. A folder stands in the file's
// place, or the file's folder does not exist.
TEST_F(SvgExportTest, AFileNotWrittenIsTheOneNamed) {
  Square();
  const std::string x = TempPath("x");
  const struct {
    const char* item;
    std::string line, blocked;
  } cases[] = {
      {"General1", "E 1 SVG 0 0 0 0 0 \"" + x + ".svg\" 1 0", x + ".htm"},
      {"LabelsArcsEdges1", "E 1 SVG 0 0 0 0 0 \"" + x + ".svg\" 2 0", x + ".htm"},
      {"General1", "E 1 SVG 0 0 0 0 0 \"" + x + ".svg\" 1 0", x + ".svg"},
      {"General1", "E 1 SVG 0 0 0 0 0 \"" + x + ".svg\" 1 0", TempPath("none/shapes.cfg")},
      {"EPSPS1", "E 1 EPS 0 0 0 0 0 \"" + x + ".eps\"", x + ".eps"},
      {"EPSPS1", "E 1 EPS 0 0 0 0 0 \"" + x + ".eps\"", TempPath("none/shapes.cfg")},
      {"VRML1", "E 1 VRML 0 0 0 \"" + x + ".wrl\" 1 1", x + ".wrl"},
      {"X3D1", "E 1 X3D 0 0 0 0 0 \"" + x + ".x3d\" 1 1", x + ".x3d"},
      {"MDL1", "E 1 MDLMOL 0 0 0 \"" + x + ".mol\" 1", x + ".mol"},
      {"CurrentNetwork1", "E 1 MAGE 0 0 0 \"" + x + ".kin\" 1 1 1 0", x + ".kin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " with " + c.blocked);
    const bool shapes = c.blocked.ends_with("shapes.cfg");
    ExportDefaults().Edit1 = shapes ? c.blocked : TempPath("shapes.cfg");
    if (!shapes) std::filesystem::create_directory(c.blocked);
    ui.warnings.clear();
    const int64_t before = FilesNotWritten();
    const CommandRecord* record = FindDrawWindowRecord(c.item);
    ASSERT_NE(record, nullptr);
    MacroLine line(c.line);
    EXPECT_TRUE(ReplayLineOfRecord(*record, line, MacroSlotOffsets{}));  // the run goes on
    // A folder where the file should be, or no folder for the shapes file.
    EXPECT_EQ(ui.warnings,
              std::vector<std::string>{NotWrittenWarning(c.blocked, shapes ? ENOENT : EISDIR)});
    EXPECT_EQ(FilesNotWritten(), before + 1);
    if (c.blocked == x + ".htm") {
      EXPECT_TRUE(std::filesystem::is_regular_file(x + ".svg"));
    }
    std::filesystem::remove_all(x + ".svg");
    std::filesystem::remove_all(c.blocked);
  }
}

// A shapes file whose read fails midway, as the export checks it (its SHAPE lines after the
// first block) or as the shapes are read from it, fails the export: the warning names the
// shapes file and the reason, and the picture is a file not written, counted, so that a
// batch run ends with 1. Unhindered, the picture is written.
TEST_F(SvgExportTest, AShapesFileWhoseReadFailsMidwayWritesNoPicture) {
  Square();
  std::string shapes, padding;
  for (const std::string& line : DefaultShapesFileLines()) shapes += line + "\n";
  for (int k = 0; k < 15000; ++k) padding += "% " + std::string(98, '-') + "\n";
  const std::string x = TempPath("x");
  const std::string file = TempPath("shapes.cfg");
  for (const std::string& text : {padding + shapes, shapes + padding}) {
    SCOPED_TRACE(text.starts_with("%") ? "checked" : "read");
    WriteTemp("shapes.cfg", text);
    for (const char* kind : {"General1", "EPSPS1"}) {
      SCOPED_TRACE(kind);
      const bool svg = std::string_view(kind) == "General1";
      const std::string picture = x + (svg ? ".svg" : ".eps");
      MacroLine line(svg ? "E 1 SVG 0 0 0 0 0 \"" + picture + "\" 1 0"
                         : "E 1 EPS 0 0 0 0 0 \"" + picture + "\"");
      const CommandRecord* record = FindDrawWindowRecord(kind);
      ASSERT_NE(record, nullptr);
      ui.warnings.clear();
      const int64_t before = FilesNotWritten();
      {
        const ReadsTurnedDownAfter monitor(file, 1);
        if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
        ReplayLineOfRecord(*record, line, MacroSlotOffsets{});
      }
      EXPECT_EQ(ui.warnings, (std::vector<std::string>{
                                 TurnedDownWarning(file),
                                 "It is not possible to write to file " + picture}));
      EXPECT_EQ(FilesNotWritten(), before + 1);
      EXPECT_FALSE(std::filesystem::exists(picture));
      MacroLine again(line.Text());
      EXPECT_TRUE(ReplayLineOfRecord(*record, again, MacroSlotOffsets{}));
      EXPECT_TRUE(std::filesystem::is_regular_file(picture));
      std::filesystem::remove(picture);
    }
  }
}

// A replayed line that names the page: the picture goes beside it under ".svg", the page
// embeds that file, and the line is logged with the name written.
TEST_F(SvgExportTest, APictureNamedAsItsPageGetsANameOfItsOwn) {
  Square();
  const std::string line = "E 1 SVG 1 0 0 0 0 \"" + TempPath("page.htm") + "\" 1 0";
  MacroLine macro(line);
  ASSERT_TRUE(FindDrawWindowRecord("General1")->replay(macro, MacroSlotOffsets{}));
  const std::string svg = ReadFile(TempPath("page.svg")), page = ReadFile(TempPath("page.htm"));
  EXPECT_NE(svg.find("<svg "), std::string::npos) << svg;
  EXPECT_EQ(page.rfind("<HTML>", 0), 0u) << page;
  EXPECT_NE(page.find("<EMBED SRC=\"page.svg\""), std::string::npos) << page;
  const std::string logged = "E 1 SVG 0 0 0 0 0 \"" + TempPath("page.svg") + "\" 1 0\n";
  EXPECT_NE(ReadFile(SessionLogFileName).find(logged), std::string::npos) << ReadFile(SessionLogFileName);
}

// The menu item: the dialog's name gets ".svg" in place of ".htm", the second partition
// gives the classes (and is logged), a folder that cannot be written gets nothing.
TEST_F(SvgExportTest, TheMenuItemNamesAndPartitions) {
  Square();
  clu1* second = Partition({5, 5, 6, 6});
  Partition({1, 2, 3, 4});
  CurrentSecondPartition = second;
  ui.script.push_back(TempPath("page.htm"));
  ASSERT_TRUE(RunDrawWindowCommand("Classes1"));
  EXPECT_TRUE(std::filesystem::exists(TempPath("page.svg")));
  EXPECT_NE(ReadFile(TempPath("page.htm")).find(">5<"), std::string::npos);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back(),
            "Two partitions used:\n  The first will determine colors.\n  The second will determine clusters.");
  EXPECT_NE(ReadFile(SessionLogFileName).find("E 1 SVG 0 0 0 1 0 \"" + TempPath("page.svg") + "\" 3 0"),
            std::string::npos)
      << ReadFile(SessionLogFileName);

  const std::string bad = TempPath("no/such/folder/x.svg");
  EXPECT_FALSE(ExportEpsSvg(DrawWindowSvgRequest(bad, kSvgGeneral, 0)));
  EXPECT_EQ(ui.warnings.back(), NotWrittenWarning(bad, ENOENT));
  EXPECT_FALSE(std::filesystem::exists(TempPath("no")));
}

}  // namespace
}  // namespace omrex::test
