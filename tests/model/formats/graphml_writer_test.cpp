/*
 * Checks the GraphML text that Save returns for small networks, in a minimal and a complete form.
 * A test builds a network with Make, AddArc and AddEdge, changes some of its fields, saves it, and
 * compares the text whole, by line or by fragment. Body cuts off the head of the file, which holds
 * a creation time and so differs from run to run. The string constants hold the XML shared by the
 * whole-body expectations. XmlEscape and XmlCommentText, which decide how labels and titles may
 * appear, are also called directly.
 */
#include "model/formats/graphml_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "model/session/export_defaults.h"
#include "model/formats/format_test_support.h"
#include "model/core/network.h"

namespace omrex {
namespace {

using test::FormatTest;

const std::string kHeaderEnd =
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
    "      xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "      xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
    "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n";
// NoLabel is what a reader of the file gets for a node without an a1 entry. Nodes whose label is
// just v and their number are written that way.
const std::string kA1 =
    "  <key id=\"a1\" for=\"node\" attr.name=\"Label\" attr.type=\"string\"> <desc>Label of the "
    "node</desc> <default>NoLabel</default></key>\n";
// The default of 1 lets an edge element leave out its b1 entry when the line has value 1.
const std::string kB1 =
    "  <key id=\"b1\" for=\"edge\" attr.name=\"Weight\" attr.type=\"double\"> <desc>Weight (value) "
    "of the edge</desc> <default>1</default> </key>\n";

// Adds helpers that work on the returned text alone, so they can be used after any Save.
class GraphmlTest : public FormatTest {
 protected:
  // The file without its first four lines (declaration and comments).
  static std::string Body(const std::string& text) {
    size_t at = 0;
    // A pass moves to just behind the next line end, so after four passes at is the start of line
    // five. The text needs at least four line ends: a failed find gives npos, and npos + 1 wraps
    // to 0.
    for (int k = 0; k < 4; ++k) at = text.find('\n', at) + 1;
    return text.substr(at);
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    // Relies on the text ending in a newline: the last find then succeeds and at becomes
    // text.size(), which ends the loop without adding an empty last line.
    while (at < text.size()) {
      const size_t nl = text.find('\n', at);
      out.push_back(text.substr(at, nl - at));
      at = nl + 1;
    }
    return out;
  }
  // Compares whole lines, indentation included, so a match inside a longer line does not count.
  // Fragments that span several lines are looked up with find instead.
  static bool Has(const std::string& text, const std::string& line) {
    for (const std::string& l : Lines(text))
      if (l == line) return true;
    return false;
  }
};

TEST_F(GraphmlTest, MinimalFormOfASmallNetwork) {
  kaz N = Make(3);
  // XML forbids a double hyphen inside a comment, so the title must come out with a blank between
  // the two.
  N->vsebina = "1. Test -- net (3)";
  // This label differs from v3, so node 3 gets an a1 entry while nodes 1 and 2 stay bare.
  N->vd[3]->id = "a";
  AddArc(N, 1, 2);
  const std::string text = Save(N, NetworkSaveFormat::GraphmlMinimal, "m");
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(lines[1], "<!-- Title: 1. Test - - net (3) -->");
  EXPECT_EQ(lines[2], std::string("<!-- Creator: Omrex: ") + ProductWebAddress + " -->");
  // "<!-- CreationDate: mm-dd-yyyy, HH:MM:SS -->", digits where the pattern has 9.
  const std::string pattern = "<!-- CreationDate: 99-99-9999, 99:99:99 -->";
  // Must be an ASSERT: the loop below indexes lines[3] with positions taken from pattern.
  ASSERT_EQ(lines[3].size(), pattern.size());
  for (size_t k = 0; k < pattern.size(); ++k)
    EXPECT_TRUE(pattern[k] == '9' ? std::isdigit(static_cast<unsigned char>(lines[3][k])) != 0
                                  : lines[3][k] == pattern[k])
        << lines[3];
  // One arc against no edges makes the graph directed by default, so the edge element states no
  // direction. Its value 1 and relation 1 equal the defaults and are left out too, as is the b2
  // key.
  EXPECT_EQ(Body(text), kHeaderEnd + kA1 + kB1 +
                            "  <graph id=\"G\" edgedefault=\"directed\" parse.nodes=\"3\" "
                            "parse.edges=\"1\">\n"
                            "    <node id=\"v1\"/>\n"
                            "    <node id=\"v2\"/>\n"
                            "    <node id=\"v3\"> <data key=\"a1\">a</data> </node>\n"
                            "    <edge source=\"v1\" target=\"v2\"/>\n"
                            "  </graph>\n"
                            "</graphml>\n");
}

TEST_F(GraphmlTest, DirectionsValuesAndRelations) {
  kaz N = Make(3);
  // Given as 3 then 1, but the key description lists relation 1 first, with the angle brackets
  // escaped.
  N->mulnet = {{3, "Likes <much>"}, {1, "Base"}};
  AddArc(N, 2, 1, -3.0);
  // Whole values are written without decimals, as -3 above, others with seven. This one is not
  // whole, so it becomes 3.0000000 and not 3.
  AddArc(N, 1, 3, 2.99999999);
  // Two arcs outnumber this edge, so directed is the default and the edge alone says
  // directed="false". Being in relation 3, it also gets a b2 entry, which the arcs in relation 1
  // do without.
  AddEdge(N, 2, 3, 2.5, 3);
  const std::string text = Save(N, NetworkSaveFormat::GraphmlMinimal, "d");
  EXPECT_NE(text.find("  <key id=\"b2\" for=\"edge\" attr.name=\"Relation number\" "
                      "attr.type=\"int\">\n    <desc>Relation number in multirelational network:\n"
                      "       1 - Base\n       3 - Likes &lt;much&gt;\n    </desc>\n"
                      "    <default>1</default>\n  </key>\n"),
            std::string::npos);
  EXPECT_TRUE(
      Has(text, "    <edge source=\"v2\" target=\"v1\"> <data key=\"b1\">-3</data> </edge>"));
  EXPECT_TRUE(Has(text,
                  "    <edge source=\"v1\" target=\"v3\"> <data key=\"b1\">3.0000000</data> "
                  "</edge>"));
  EXPECT_TRUE(Has(text,
                  "    <edge directed=\"false\" source=\"v2\" target=\"v3\"> <data "
                  "key=\"b1\">2.5000000</data> <data key=\"b2\">3</data> </edge>"));

  // As many arcs as edges: the default stays directed, every line says its direction.
  kaz B = Make(2);
  AddArc(B, 2, 1);
  AddEdge(B, 1, 2);
  const std::string both = Save(B, NetworkSaveFormat::GraphmlMinimal, "b");
  EXPECT_NE(both.find("edgedefault=\"directed\""), std::string::npos);
  EXPECT_TRUE(Has(both, "    <edge directed=\"true\" source=\"v2\" target=\"v1\"/>"));
  EXPECT_TRUE(Has(both, "    <edge directed=\"false\" source=\"v1\" target=\"v2\"/>"));
  EXPECT_EQ(both.find("key id=\"b2\""), std::string::npos);  // all lines in relation 1

  // More edges than arcs: undirected by default.
  kaz U = Make(2);
  AddEdge(U, 1, 2);
  EXPECT_NE(Save(U, NetworkSaveFormat::GraphmlMinimal, "u").find("edgedefault=\"undirected\""),
            std::string::npos);
}

// Without lines the graph element is missing altogether, nodes included. The b2 key is still
// declared, with an empty list of relations, unlike in a network whose lines all lie in relation
// 1.
TEST_F(GraphmlTest, NetworkWithoutLinesHasNoGraph) {
  kaz N = Make(2);
  EXPECT_EQ(Body(Save(N, NetworkSaveFormat::GraphmlMinimal, "e")),
            kHeaderEnd + kA1 + kB1 +
                "  <key id=\"b2\" for=\"edge\" attr.name=\"Relation number\" attr.type=\"int\">\n"
                "    <desc>Relation number in multirelational network:\n    </desc>\n"
                "    <default>1</default>\n  </key>\n</graphml>\n");
}

TEST_F(GraphmlTest, CompleteFormWritesCoordinatesDescriptionsAndDefaults) {
  // These settings become the defaults in the key declarations: Shape 2 gives diamond and Pattern
  // 1 gives Dots. The x factor 3.00 agrees with 1.5 from xy times 2 from Edit11.
  ExportDefaults().Shape = 2;
  ExportDefaults().xy = "1.5";
  ExportDefaults().Edit11 = "2";
  ExportDefaults().ic = "Red&Blue";
  ExportDefaults().Pattern = 1;
  kaz N = Make(3);
  N->vd[1]->x = 0.25;
  // Mixes a shape word, known keywords, an unknown one and a time interval. The unknown pair
  // "bogus 7" must vanish without disturbing the url after it, whose quotes are dropped.
  N->vd[1]->opis = std::make_shared<std::string>(" box x_fact 2 ic Red bogus 7 url \"a b\" [1-5]");
  N->vd[2]->opis = std::make_shared<std::string>(" Box ic Green");
  AddArc(N, 1, 2, 1, 1, " w 3 c Blue l \"A<B\" [2-4]");
  AddArc(N, 2, 3);
  const std::string text = Save(N, NetworkSaveFormat::GraphmlComplete, "c");
  EXPECT_TRUE(Has(text,
                  "  <key id=\"a5\" for=\"node\" attr.name=\"shape\" attr.type=\"string\"> "
                  "<desc>Shape of the node: ellipse, box, triangle, diamond</desc> "
                  "<default>diamond</default> </key>"));
  EXPECT_TRUE(Has(text,
                  "  <key id=\"a6\" for=\"node\" attr.name=\"x factor\" "
                  "attr.type=\"double\"> <desc>Size of the node in horizontal "
                  "direction</desc> <default>3.00</default> </key>"));
  EXPECT_NE(text.find("<desc>Agle of label of the node (in degrees)</desc>"), std::string::npos);
  EXPECT_NE(text.find("<default>Red&amp;Blue</default>"), std::string::npos);
  EXPECT_NE(text.find("<desc>Different boxes: rectangle (0), roundangle (&gt;0)</desc>"),
            std::string::npos);
  EXPECT_TRUE(Has(text,
                  "  <key id=\"b9\" for=\"edge\" attr.name=\"Velocity initial\" "
                  "attr.type=\"double\"> <desc>Velocity at initial node (Bezier "
                  "parameter)</desc><default>1</default> </key>"));
  EXPECT_NE(text.find("attr.name=\"Arrow syze\""), std::string::npos);
  EXPECT_NE(text.find("<key id=\"b21\" for=\"node\""), std::string::npos);
  EXPECT_NE(text.find("<default>Dots</default>"), std::string::npos);

  // Coordinates are written for each node here, but a description keyword appears just when it was
  // given: with no y_fact there is no a7.
  EXPECT_NE(text.find("    <node id=\"v1\">\n"
                      "      <data key=\"a2\">0.2500000</data>\n"
                      "      <data key=\"a3\">0.0000000</data>\n"
                      "      <data key=\"a4\">0.5000000</data>\n"
                      "      <data key=\"a5\">box</data>\n"
                      "      <data key=\"a6\">2</data>\n"
                      "      <data key=\"a8\">Red</data>\n"
                      "      <data key=\"a20\">a b</data>\n"
                      "      <data key=\"a21\">[1-5]</data>\n"
                      "    </node>\n"),
            std::string::npos);
  // "Box" is no shape word: it is read as a keyword (with "ic" as its value).
  EXPECT_NE(text.find("      <data key=\"a4\">0.5000000</data>\n    </node>\n    <node id=\"v3\">"),
            std::string::npos);
  // The first arc has value 1 and so no b1 entry. The second has no description either and shrinks
  // to a single closed element.
  EXPECT_NE(text.find("    <edge source=\"v1\" target=\"v2\">\n"
                      "      <data key=\"b3\">3</data>\n"
                      "      <data key=\"b4\">Blue</data>\n"
                      "      <data key=\"b13\">A&lt;B</data>\n"
                      "      <data key=\"b21\">[2-4]</data>\n"
                      "    </edge>\n"
                      "    <edge source=\"v2\" target=\"v3\"/>\n"),
            std::string::npos);
}

TEST_F(GraphmlTest, EscapingKeepsTheFileAsciiAndWellFormed) {
  EXPECT_EQ(XmlEscape("A<B & \"C\" 'D' > E"), "A&lt;B &amp; &quot;C&quot; &apos;D&apos; &gt; E");
  // UTF-8 sequences turn into decimal character references of the whole code point: C3 A9 is
  // U+00E9, or 233, and the four bytes after it are U+1F600, or 128512.
  EXPECT_EQ(XmlEscape("\xC3\xA9\xF0\x9F\x98\x80"), "&#233;&#128512;");
  // The literal is split because b is a hex digit and would otherwise join the \x01 escape. XML
  // 1.0 does not allow character 1, so U+FFFD (65533) takes its place.
  EXPECT_EQ(XmlEscape(std::string("a\x01"
                                  "b",
                                  3)),
            "a&#65533;b");
  // A hyphen at the end may stay, since the writer puts a blank before the closing mark of the
  // comment.
  EXPECT_EQ(XmlCommentText("a--b---c-"), "a- -b- - -c-");
  EXPECT_EQ(XmlCommentText("\xC3\xBC"), "&#252;");

  kaz N = Make(1);
  N->vsebina = "1. <\xC3\xBC> --> (1)";
  // The label holds a character reference as plain text. Its ampersand is escaped, so a reader
  // gets the six characters back and not the letter they would stand for.
  N->vd[1]->id = "&#233; \xF0\x9F\x98\x80";
  AddArc(N, 1, 1);
  const std::string text = Save(N, NetworkSaveFormat::GraphmlMinimal, "x");
  // Without the cast, bytes from 128 up would be negative where char is signed and would pass the
  // comparison.
  for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 128u);
  EXPECT_TRUE(Has(text, "<!-- Title: 1. <&#252;> - -> (1) -->"));
  EXPECT_TRUE(
      Has(text, "    <node id=\"v1\"> <data key=\"a1\">&amp;#233; &#128512;</data> </node>"));
}

}  // namespace
}  // namespace omrex
