/*
 * Saves small networks through SaveNetwork and compares the resulting files with expected text,
 * mostly byte for byte. A test builds CurrentNetwork with the fixture's helpers, sets the options
 * it needs, saves, and checks the text, the session log, the report or the recorded warnings and
 * questions. Some tests feed the saved file to the network reader and compare relation labels, so
 * the two sides are checked against each other. Options, the current network and the table of
 * registered writers are global state: options must be set before the save they affect, and the
 * test that swaps writers restores the built-in ones at its end.
 */
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/files/network_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/commands/network_reports.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/files/object_output.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

// Fills the label field, which is 37 characters wide with its quotes: "v1" takes 4 and needs
// Pad(33), "b" takes 3 and needs Pad(34).
std::string Pad(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The coordinates of a default vertex as written: x = y = 0, z = 0.5.
const std::string kDefaultXyz = "    0.0000    0.0000    0.5000";

class NetworkWriterTest : public OmrexTest {
 protected:
  // The base set-up runs first, then the encoding is fixed to UTF-8 without a byte order mark, so
  // that saved text can be compared with plain literals. A test of another encoding sets it again
  // itself.
  void SetUp() override {
    OmrexTest::SetUp();
    Options().WriteEncoding = static_cast<int>(WriteEncoding::Utf8);
  }
  // The title gets the form "1. Test (3)": table number, name, size. The new network becomes
  // CurrentNetwork, which the other helpers work on.
  kaz Make(int32_t n, int32_t dimen2 = 0) {
    CreateNetwork(CurrentNetwork, n, dimen2);
    CurrentNetwork->vsebina = IntStr(CurrentNetwork->oznaka_tabele) + ". Test (" + IntStr(n) + ")";
    return CurrentNetwork;
  }
  // Adds to whatever CurrentNetwork is at the time of the call, so a Make or a successful read in
  // between redirects later lines to the new network.
  void Arc(int32_t from, int32_t to, double value, int32_t relation = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .relation = relation, .value = value});
  }
  void Edge(int32_t from, int32_t to, double value, int32_t relation = 1) {
    AddLine(CurrentNetwork,
            LineSpec{.from = from, .to = to, .relation = relation, .value = value, .edge = true});
  }
  // Saves the current network standalone and returns the file's text.
  std::string Save(NetworkSaveFormat code, const std::string& name = "out") {
    // The path is computed with the format's extension and kept, so a test can read the file back
    // or compare its name. The next Save overwrites it.
    saved = NetworkSaveFileName(TempPath(name), code);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(SaveNetwork(CurrentNetwork, TempPath(name), code, true));
    return ReadFile(saved);
  }
  std::string LogText() { return ReadFile(SessionLogFileName); }

  std::string saved;
};

// A final newline yields no empty last entry: "a\nb\n" gives two lines. Empty lines in the middle
// are kept, and the line counts in the tests rely on both.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Pins the full default layout. With 5 vertices a number field is 2 wide, one digit and one blank,
// so the arc reads " 2  1 1". Whole values are written without decimals, 0.5 with nine, and the
// arcs come before the edges.
TEST_F(NetworkWriterTest, ArcsAndEdgesFileOfFiveVertices) {
  Make(5);
  Arc(2, 1, 1);
  Edge(3, 4, 0.5);
  const std::string text = Save(NetworkSaveFormat::ArcsEdges);
  std::string expected = "*Vertices 5\n";
  for (int v = 1; v <= 5; ++v)
    expected += " " + IntStr(v) + " \"v" + IntStr(v) + "\"" + Pad(33) + kDefaultXyz + "\n";
  expected += "*Arcs\n 2  1 1\n*Edges\n 3  4 0.500000000\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(saved, TempPath("out.net"));
}

// The number after the file name in the log is the format's code, 4 for the valued matrix and 0
// for arcs and edges; the 3 in parentheses agrees with the three vertices.
TEST_F(NetworkWriterTest, ReportAndLogOfAStandaloneSave) {
  Make(3);
  Arc(1, 2, 1);
  Save(NetworkSaveFormat::ValuedMatrix, "m");
  const std::string name = TempPath("m.mat");
  EXPECT_NE(LogText().find("N 1 WN \"" + name + "\" 4 (3)\n"), std::string::npos);
  const auto& lines = Report().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Saving network to file   ---    " + name),
            lines.end());
  // The file name is logged also while a macro is recorded.
  MacroRecording = true;
  Save(NetworkSaveFormat::ArcsEdges, "r");
  EXPECT_NE(LogText().find("N 1 WN \"" + TempPath("r.net") + "\" 0 (3)\n"), std::string::npos);
}

// An extension may be kept even when it belongs to another format: data.net stays as it is for a
// matrix, and a.b stays too. data.json does not count as complete and gets .net appended.
TEST_F(NetworkWriterTest, SaveFileNamesGetTheExtensionOfTheirFormat) {
  struct Case {
    std::string name;
    NetworkSaveFormat code;
    std::string expected;
  };
  const Case cases[] = {
      {"data", NetworkSaveFormat::ArcsEdges, "data.net"},
      {"data", NetworkSaveFormat::ValuedMatrix, "data.mat"},
      {"data", NetworkSaveFormat::BinaryMatrix, "data.mat"},
      {"data", NetworkSaveFormat::Vega, "data.vgr"},
      {"data", NetworkSaveFormat::BallAndStick, "data.bs"},
      {"data", NetworkSaveFormat::UcinetDl, "data.dat"},
      {"data", NetworkSaveFormat::GraphmlComplete, "data.xml"},
      {"data", NetworkSaveFormat::OreGedcom, "data.ged"},
      {"data.net", NetworkSaveFormat::ValuedMatrix, "data.net"},
      {"data.json", NetworkSaveFormat::Lists, "data.json.net"},
      {"a.b", NetworkSaveFormat::ArcsEdges, "a.b"},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkSaveFileName(c.name, c.code), c.expected) << c.name;
}

// Whole numbers keep plain digits at 1e15 but switch to an exponent by 2e16. Fractions get nine
// decimals down to 0.001, while 1.234e-4 is written with an exponent so that small values keep
// their digits.
TEST_F(NetworkWriterTest, ValueTexts) {
  const std::pair<double, std::string> cases[] = {
      {1, "1"},
      {-3, "-3"},
      {0, "0"},
      {0.5, "0.500000000"},
      {-2.25, "-2.250000000"},
      {0.001, "0.001000000"},
      {1.234e-4, "1.2340000000000E-4"},
      {-5e-7, "-5.0000000000000E-7"},
      {2e16, "2.0000000000000E+16"},
      {1e15, "1000000000000000"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(LineValueText(v), text) << v;
}

// The quote is the first candidate that the label does not contain: double, then single, then bar.
// When the label holds all of the candidates, double quotes are used and the inner double quote
// becomes a single one, so the field still ends where it should.
TEST_F(NetworkWriterTest, LabelsHoldingDoubleQuotesGetAnotherQuote) {
  EXPECT_EQ(QuotedField("plain"), "\"plain\"");
  EXPECT_EQ(QuotedField(""), "\"\"");
  EXPECT_EQ(QuotedField("say \"hi\""), "'say \"hi\"'");
  EXPECT_EQ(QuotedField("it's \"x\""), "|it's \"x\"|");
  const std::string all = "\"'|~^!$%*+:;=?@`_#&<>{}";
  EXPECT_EQ(QuotedField(all), "\"''|~^!$%*+:;=?@`_#&<>{}\"");
}

// A coordinate field is 10 wide with 4 decimals. -1234.5678 fills all 10 characters and
// 123456.5000 needs 11, so a blank must be put in front or neighbouring numbers would run
// together. The entries of koord follow z in the same form.
TEST_F(NetworkWriterTest, NumericFieldsNeverFuse) {
  kaz N = Make(2);
  N->vd[1]->id = std::string(40, 'a');  // no padding after a long label
  N->vd[1]->x = -1234.5678;
  N->vd[1]->y = 123456.5;
  N->vd[1]->z = -99999.25;
  N->vd[1]->koord = {10000.0, 0.25};
  N->vd[2]->id = "b";
  N->vd[2]->x = 0.125;
  const auto lines = SplitLines(Save(NetworkSaveFormat::ArcsEdges));
  // The header and two vertex lines: a network without lines gets no *Arcs or *Edges section.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], " 1 \"" + std::string(40, 'a') + "\"" +
                          " -1234.5678 123456.5000 -99999.2500 10000.0000    0.2500");
  EXPECT_EQ(lines[2], " 2 \"b\"" + Pad(34) + "    0.1250    0.0000    0.5000");
}

// A cell is 15 wide with 3 decimals, but -123456789012.500 takes 17 characters and still needs a
// blank before it. The tail of an arc selects the row, so the large value stands in row 1, column
// 2.
TEST_F(NetworkWriterTest, ValuedMatrixCellsNeverFuse) {
  Make(2);
  Arc(1, 2, -123456789012.5);
  Arc(2, 1, 7);
  const auto lines = SplitLines(Save(NetworkSaveFormat::ValuedMatrix));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "*Matrix");
  EXPECT_EQ(lines[4], "          0.000 -123456789012.500");
  EXPECT_EQ(lines[5], "          7.000          0.000");
}

// A description is left out when its text equals that of the vertex before. The text is compared,
// not the record, so vertex 3 stays bare although its string is a separate object. A missing
// leading blank is added, as for vertex 4.
TEST_F(NetworkWriterTest, DescriptionsAreWrittenWhenTheyChange) {
  kaz N = Make(4);
  auto box = std::make_shared<std::string>(" box");
  N->vd[1]->opis = std::make_shared<std::string>(" ellipse");
  N->vd[2]->opis = box;
  N->vd[3]->opis = std::make_shared<std::string>(" box");  // equal text, other record
  N->vd[4]->opis = std::make_shared<std::string>("triangle");  // without its blank
  auto lines = SplitLines(Save(NetworkSaveFormat::ArcsEdges));
  ASSERT_EQ(lines.size(), 5u);
  const std::string xyz = kDefaultXyz;
  EXPECT_EQ(lines[1], " 1 \"v1\"" + Pad(33) + xyz + " ellipse");
  EXPECT_EQ(lines[2], " 2 \"v2\"" + Pad(33) + xyz + " box");
  EXPECT_EQ(lines[3], " 3 \"v3\"" + Pad(33) + xyz);
  EXPECT_EQ(lines[4], " 4 \"v4\"" + Pad(33) + xyz + " triangle");

  // With this option on, the repeated description of vertex 3 is written out too.
  Options().CheckBox17 = true;
  lines = SplitLines(Save(NetworkSaveFormat::ArcsEdges));
  EXPECT_EQ(lines[3], " 3 \"v3\"" + Pad(33) + xyz + " box");
}

TEST_F(NetworkWriterTest, VertexLineOptions) {
  Make(3);
  Arc(1, 2, 2);
  // Switching this off drops the coordinates and also the padding of vertex numbers and line ends.
  Options().CheckBox12 = false;
  EXPECT_EQ(Save(NetworkSaveFormat::ArcsEdges),
            "*Vertices 3\n1 \"v1\"\n2 \"v2\"\n3 \"v3\"\n*Arcs\n1 2 2\n");
  Options().CheckBox12 = true;
  // Without vertex labels the vertex lines disappear entirely and just the count in the header is
  // left. The line ends are padded again because CheckBox12 is back on.
  Options().SaveVertexLabels = false;
  EXPECT_EQ(Save(NetworkSaveFormat::ArcsEdges), "*Vertices 3\n*Arcs\n 1  2 2\n");
}

// Both sizes have five digits, so vertex numbers are padded to 6 in either case. The line ends
// differ: " 10000      2 1" at 10000 vertices, "10001 2 1" one vertex later.
TEST_F(NetworkWriterTest, NumberWidthsFollowTheDimension) {
  // Line ends are padded up to 10000 vertices, not above.
  for (const int32_t n : {10000, 10001}) {
    ResetGlobals();
    Make(n);
    Arc(n, 2, 1);
    const auto lines = SplitLines(Save(NetworkSaveFormat::ArcsEdges));
    // One header, n vertex lines, *Arcs and a single arc make n + 3.
    ASSERT_EQ(lines.size(), static_cast<size_t>(n) + 3);
    EXPECT_EQ(lines[0], "*Vertices " + IntStr(n));
    EXPECT_EQ(lines[1].substr(0, 11), "     1 \"v1\"");  // five digits and one
    EXPECT_EQ(lines.back(), n == 10000 ? " 10000      2 1" : "10001 2 1");
  }
}

TEST_F(NetworkWriterTest, VertexWithoutRecord) {
  kaz N = Make(2);
  // The vertex is left with a null record, which the writer must not follow. The vertex number
  // then stands in for the label, without quotes.
  SetVertexData(N, 2, nullptr);
  auto lines = SplitLines(Save(NetworkSaveFormat::ArcsEdges));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "      2      2 0.0 0.0 ");
  lines = SplitLines(Save(NetworkSaveFormat::ListsMinimal));
  EXPECT_EQ(lines[2], "2 2");
}

// The description follows the value with one blank between: " red dashed" brings its own, "[1-4]"
// gets one added. The arcs keep the order in which they were added, not that of their vertex
// numbers.
TEST_F(NetworkWriterTest, LineDescriptionsFollowTheValue) {
  Make(2);
  AddLine(CurrentNetwork, LineSpec{.from = 2, .to = 1, .value = 3, .labelText = " red dashed"});
  AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2, .value = 1, .labelText = "[1-4]"});
  const auto lines = SplitLines(Save(NetworkSaveFormat::ArcsEdges));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], " 2  1 3 red dashed");
  EXPECT_EQ(lines[5], " 1  2 1 [1-4]");
}

// Arcs of all relations come first, then the edges, and each group is sorted by relation number
// whatever the order of adding. Inside a section the lines keep the order of adding, so 1 2
// precedes 3 1. Relation 1 shows its number here because it has a label.
TEST_F(NetworkWriterTest, RelationSectionsInIncreasingOrder) {
  kaz N = Make(3);
  N->mulnet = {{3, "Hates"}, {1, "Likes"}};
  Arc(1, 2, 1, 3);
  Edge(2, 3, 1, 1);
  Arc(2, 1, 1, 1);
  Arc(3, 1, 1, 3);
  Edge(1, 3, 1, 3);
  Options().CheckBox12 = false;
  const std::string text = Save(NetworkSaveFormat::ArcsEdges);
  EXPECT_EQ(text.substr(text.find("*Arcs")),
            "*Arcs :1 \"Likes\"\n2 1 1\n*Arcs :3 \"Hates\"\n1 2 1\n3 1 1\n"
            "*Edges :1 \"Likes\"\n2 3 1\n*Edges :3 \"Hates\"\n1 3 1\n");
}

TEST_F(NetworkWriterTest, ManyRelationLabelsReadAndWrittenInRelationOrder) {
  // Headers of R relations in a scrambled order. Labels name other relations between
  // asterisks; every fifth relation has no label; every seventh gets a second header with
  // a new label, which wins.
  const int32_t R = 3000;
  // label(2) is "rel 2 *3*": a search for the text between asterisks instead of the relation
  // number would hit the wrong header.
  auto label = [](int32_t k) { return "rel " + IntStr(k) + " *" + IntStr(k + 1) + "*"; };
  std::string file = "*Vertices 4\n";
  RelationLabelMap expected;
  for (int32_t i = 0; i < R; ++i) {
    // 7919 and 3000 share no factor, so k takes each value from 1 to 3000 exactly once in a
    // scrambled order: i = 0 gives 1, i = 1 gives 1920.
    const int32_t k = static_cast<int32_t>(int64_t(i) * 7919 % R) + 1;
    if (k % 5 == 0) {
      file += "*Arcs :" + IntStr(k) + "\n";
      // A header without a label still leaves an entry in the map, with an empty text.
      expected[k] = "";
    } else {
      file += "*Arcs :" + IntStr(k) + " \"" + label(k) + "\"\n";
      expected[k] = label(k);
    }
    // Both ends stay within 1 to 4, the vertices the header declares.
    file += IntStr(1 + k % 4) + " " + IntStr(1 + k / 4 % 4) + " 1\n";
  }
  for (int32_t k = 7; k <= R; k += 7) {
    file += "*Edges :" + IntStr(k) + " \"again " + IntStr(k) + "\"\n1 2 1\n";
    // The later header wins over an empty label too: relation 35 is first read without one and
    // ends as "again 35".
    expected[k] = "again " + IntStr(k);
  }
  const std::string path = TempPath("many.net");
  {
    TextFileWriter out;
    ASSERT_TRUE(out.open(path, WriteEncoding::Utf8WithBom));
    out.write(file);
    ASSERT_TRUE(out.close());
  }
  ASSERT_TRUE(ReadNetworkFile(path).ok);
  kaz N = CurrentNetwork;
  EXPECT_EQ(N->mulnet, expected);

  // Written: the sections of each kind in increasing relation order, each header with its
  // relation's own label.
  Options().CheckBox12 = false;
  const std::string text = Save(NetworkSaveFormat::ArcsEdges, "back");
  std::vector<std::string> headers, wanted;
  for (const std::string& line : SplitLines(text))
    if (line.rfind("*Arcs", 0) == 0 || line.rfind("*Edges", 0) == 0) headers.push_back(line);
  // All relations have an arc, but just the multiples of 7 have edges. Both kinds of header must
  // show the winning label, so the arcs of relation 7 are headed "again 7" as well.
  for (const char* keyword : {"*Arcs", "*Edges"})
    for (const auto& [k, l] : expected)
      if (keyword[1] == 'A' || k % 7 == 0)
        wanted.push_back(std::string(keyword) + " :" + IntStr(k) + " \"" + l + "\"");
  EXPECT_EQ(headers, wanted);

  ASSERT_TRUE(ReadNetworkFile(saved).ok);
  // Makes sure that the second read really produced a new network, since otherwise the label
  // comparison would check the old one against itself.
  EXPECT_NE(CurrentNetwork, N);
  EXPECT_EQ(CurrentNetwork->mulnet, expected);
}

// Relations 1 and 3 are used, yet relation 2 gets a matrix of zeros with an empty label, because
// matrices run from the lowest to the highest relation. Each row ends with a blank. Relation 1 has
// no label and gets the bare header.
TEST_F(NetworkWriterTest, MatricesCoverTheWholeRelationRange) {
  kaz N = Make(2);
  N->mulnet = {{3, "Three"}};
  Arc(1, 2, 2, 1);
  Arc(2, 1, 1, 3);
  Options().CheckBox12 = false;
  const std::string text = Save(NetworkSaveFormat::BinaryMatrix);
  EXPECT_EQ(text.substr(text.find("*Matrix")),
            "*Matrix\n0 1 \n0 0 \n*Matrix :2 \"\"\n0 0 \n0 0 \n*Matrix :3 \"Three\"\n0 0 \n1 0 \n");
  // Lists and arcs write used relations only.
  const std::string lists = Save(NetworkSaveFormat::ListsMinimal);
  EXPECT_EQ(lists.substr(lists.find("*Arcslist")),
            "*Arcslist\n1 2\n*Arcslist :3 \"Three\"\n2 1\n");
}

// Every relation header after the first relation's carries its label between quotes, the
// empty one too, and a negative relation number and its label come back as written.
TEST_F(NetworkWriterTest, RelationHeadersReadBackAsWritten) {
  kaz N = Make(2);
  N->mulnet = {{-5, "neg"}};
  Arc(1, 2, 1, -5);
  Arc(2, 1, 1, 3);
  const std::string text = Save(NetworkSaveFormat::ArcsEdges);
  // The negative relation sorts first and keeps its sign after the colon.
  EXPECT_EQ(text.substr(text.find("*Arcs")), "*Arcs :-5 \"neg\"\n 1  2 1\n*Arcs :3 \"\"\n 2  1 1\n");
  ASSERT_TRUE(ReadNetworkFile(saved).ok);
  // Relation 3 had no entry before the save; reading its empty label creates one. Saving this
  // network must still give the same text.
  EXPECT_EQ(CurrentNetwork->mulnet, (RelationLabelMap{{-5, "neg"}, {3, ""}}));
  EXPECT_EQ(Save(NetworkSaveFormat::ArcsEdges, "again"), text);
}

// Two arcs are enough to span 20 million relations, and thus 180 million cells, since the size
// follows from the relation range and not from the number of lines. The unconfirmed save must
// return false and leave neither a file nor a log entry.
TEST_F(NetworkWriterTest, LargeMatricesAreConfirmedFirst) {
  Make(3);
  Arc(1, 2, 1, 1);
  Arc(1, 2, 1, 20000000);  // 2e7 relations of 3 x 3 cells
  EXPECT_FALSE(SaveNetwork(CurrentNetwork, TempPath("big"), NetworkSaveFormat::ValuedMatrix, true));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("20000000 matrices of 3 x 3 cells"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(TempPath("big.mat")));
  EXPECT_EQ(LogText().find("WN"), std::string::npos);
  // Arcs are written per used relation and need no question.
  EXPECT_TRUE(SaveNetwork(CurrentNetwork, TempPath("big"), NetworkSaveFormat::ArcsEdges, true));
  EXPECT_EQ(ui.questions.size(), 1u);
}

// The listing vertex takes 3 characters and each neighbour 4. After 59 neighbours a line has 239
// characters and goes on; the 60th brings it to 243 and ends it. So 200 neighbours need three full
// lines and one of 20, each starting again with vertex 7.
TEST_F(NetworkWriterTest, ListsAreCutAfter240Characters) {
  Make(200);
  for (int32_t j = 1; j <= 200; ++j) Arc(7, j, 1);
  Edge(9, 5, 1);  // listed at 5, its smaller end
  Edge(4, 4, 1);  // a loop, listed once
  const auto lines = SplitLines(Save(NetworkSaveFormat::Lists));
  // 1 header + 200 vertices, then the lists.
  ASSERT_GT(lines.size(), 202u);
  EXPECT_EQ(lines[201], "*Arcslist");
  std::vector<int32_t> heads;
  size_t k = 202;
  for (; k < lines.size() && lines[k][0] != '*'; ++k) {
    EXPECT_LE(lines[k].size(), 243u);
    EXPECT_EQ(lines[k].substr(0, 4), "  7 ");
    // Starts behind the listing vertex, so that it is not collected as a neighbour.
    size_t pos = 4;
    std::string token;
    for (NextToken(lines[k], pos, token); !token.empty(); NextToken(lines[k], pos, token))
      heads.push_back(ValInt(token));
  }
  EXPECT_EQ(k, 202u + 4u);  // 60 neighbours of 4 characters on a line
  ASSERT_EQ(heads.size(), 200u);
  for (int32_t j = 1; j <= 200; ++j) EXPECT_EQ(heads[static_cast<size_t>(j - 1)], j);
  // The *Edgeslist header and two lists remain: vertices without edges get no list of their own,
  // and the edge between 9 and 5 does not appear a second time at 9.
  ASSERT_EQ(lines.size(), k + 3);
  EXPECT_EQ(lines[k], "*Edgeslist");
  EXPECT_EQ(lines[k + 1], "  4   4");
  EXPECT_EQ(lines[k + 2], "  5   9");
}

TEST_F(NetworkWriterTest, ListsFollowTheVertexRingsAndArcsTheNetworkRing) {
  Make(40);
  // The values run from 1 to 6 and are not in order of adding: vertex 5 gets 6, 5, 4, 3, 2.
  // Sorting therefore changes its ring, and the two orders can be told apart.
  for (int32_t v = 1; v <= 40; ++v)
    for (int32_t k = 1; k <= 5; ++k) Arc(v, (v * 7 + k * 13) % 40 + 1, (v * k) % 6 + 1);
  Edge(3, 4, 1);
  SortVertexRingsByValue(0, 2);  // vertex rings by value, the network ring unchanged
  Options().CheckBox12 = false;
  std::string expected = "*Arcslist\n";
  for (int32_t v = 1; v <= 40; ++v) {
    std::string line = IntStr(v);
    const linesp start = CurrentNetwork->vl[v];
    for (linesp p = FirstLineAtInOrder(start, v, ModeOut); p;
         p = NextLineAtInOrder(start, p, v, ModeOut))
      if (!p->edge) line += " " + IntStr(OtherEnd(p, v));
    expected += line + "\n";
  }
  expected += "*Edgeslist\n3 4\n";
  const std::string lists = Save(NetworkSaveFormat::ListsMinimal);
  EXPECT_EQ(lists.substr(lists.find("*Arcslist")), expected);

  std::string arcs = "*Arcs\n";
  // The arcs are expected in the order of the network's own ring, which the sort above left alone.
  ForEachLine(CurrentNetwork, [&](linesp p) {
    int32_t from = 0, to = 0;
    ArcEnds(p, from, to);
    if (!p->edge) arcs += IntStr(from) + " " + IntStr(to) + " " + LineValueText(p->val) + "\n";
  });
  const std::string text = Save(NetworkSaveFormat::ArcsEdges);
  EXPECT_EQ(text.substr(text.find("*Arcs")), arcs + "*Edges\n3 4 1\n");
}

// The second number of the header is dropped as soon as one line stays inside a mode, but saving
// does not change the network: dimen2 is still 3.
TEST_F(NetworkWriterTest, TwoModeHeaderOnlyWhenEveryLineJoinsTheModes) {
  kaz N = Make(5, 3);
  Edge(1, 4, 1);
  Options().CheckBox12 = false;
  EXPECT_EQ(SplitLines(Save(NetworkSaveFormat::ArcsEdges))[0], "*Vertices 5 3");
  const auto matrix = SplitLines(Save(NetworkSaveFormat::BinaryMatrix));
  // Header, five vertices, *Matrix and three rows. The columns are vertices 4 and 5, so the edge
  // from 1 to 4 gives the row "1 0 ".
  ASSERT_EQ(matrix.size(), 1u + 5u + 1u + 3u);
  EXPECT_EQ(matrix[7], "1 0 ");  // rows are the first mode, columns the second
  Edge(1, 2, 1);                  // a line inside the first mode
  EXPECT_EQ(SplitLines(Save(NetworkSaveFormat::ArcsEdges))[0], "*Vertices 5");
  EXPECT_EQ(N->dimen2, 3);
}

// Characters beyond ASCII become decimal character references of their code points: the bytes C5
// BD are U+017D, written as 381. The apostrophe in a vertex label is escaped as well.
TEST_F(NetworkWriterTest, CodePageFilesEscapeLabelsDescriptionsAndRelations) {
  Options().WriteEncoding = static_cast<int>(WriteEncoding::CodePage);
  kaz N = Make(1);
  N->vd[1]->id = "\xC5\xBDiga's";  // Žiga's
  N->vd[1]->opis = std::make_shared<std::string>(" \xE2\x82\xAC");  // euro sign
  N->mulnet = {{2, "\xC3\xA9t\xC3\xA9"}};  // été
  AddLine(N, LineSpec{.from = 1, .to = 1, .relation = 2, .value = 1, .labelText = " \xC3\xBC"});
  Options().CheckBox12 = false;
  EXPECT_EQ(Save(NetworkSaveFormat::ArcsEdges),
            "*Vertices 1\n1 \"&#381;iga&#39;s\"\n*Arcs :2 \"&#233;t&#233;\"\n1 1 1 &#252;\n");
  EXPECT_FALSE(UnicodeFile);
  // Vertex descriptions are written together with the coordinates, so the euro sign was absent
  // from the first file and needs this second save.
  Options().CheckBox12 = true;
  const std::string withCoordinates = Save(NetworkSaveFormat::ArcsEdges);
  EXPECT_NE(withCoordinates.find("0.5000 &#8364;\n"), std::string::npos);
}

// The label bytes are the same in both files; the difference is the three-byte mark in front.
// UnicodeFile is set by the save with the mark.
TEST_F(NetworkWriterTest, EncodingsOfTheOptions) {
  Make(1);
  CurrentNetwork->vd[1]->id = "\xC3\xA9";
  Options().WriteEncoding = static_cast<int>(WriteEncoding::Utf8WithBom);
  EXPECT_EQ(Save(NetworkSaveFormat::ListsMinimal), "\xEF\xBB\xBF*Vertices 1\n1 \"\xC3\xA9\"\n");
  EXPECT_TRUE(UnicodeFile);
  Options().WriteEncoding = static_cast<int>(WriteEncoding::Utf8);
  EXPECT_EQ(Save(NetworkSaveFormat::ListsMinimal), "*Vertices 1\n1 \"\xC3\xA9\"\n");
}

// The missing directory is not created. The save returns false with one warning that carries the
// system's error code, and nothing is logged.
TEST_F(NetworkWriterTest, AFileThatCannotBeCreatedIsReported) {
  Make(2);
  const std::string name = TempPath("no/such/dir/x");
  EXPECT_FALSE(SaveNetwork(CurrentNetwork, name, NetworkSaveFormat::ArcsEdges, true));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], test::NotWrittenWarning(name + ".net", ENOENT));
  EXPECT_EQ(LogText().find("WN"), std::string::npos);
}

TEST_F(NetworkWriterTest, ForeignFormatsGoToTheirWriters) {
  Make(2);
  Arc(1, 2, 1.5);
  // A code without a writer is refused; the built-in writers are put back at the end.
  UnregisterNetworkSaveFormat(NetworkSaveFormat::Vega);
  EXPECT_FALSE(SaveNetwork(CurrentNetwork, TempPath("v"), NetworkSaveFormat::Vega, true));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"I do not understand that format!"});
  EXPECT_FALSE(std::filesystem::exists(TempPath("v.vgr")));

  // The writers registered below hold a reference to this local variable, so each of them must be
  // unregistered before the test ends.
  NetworkWriteContext seen;
  RegisterNetworkSaveFormat(NetworkSaveFormat::Vega, [&](const NetworkWriteContext& c) {
    seen = c;
    c.Out->writeLine("vega \xC3\xA9");
    return true;
  });
  Options().WriteEncoding = static_cast<int>(WriteEncoding::Utf8WithBom);
  // The accented letter arrives as UTF-8 and is written as the single byte E9, although the
  // options ask for UTF-8 with a mark.
  EXPECT_EQ(Save(NetworkSaveFormat::Vega, "v"), "vega \xE9\n");  // always the code page
  EXPECT_EQ(seen.FileName, TempPath("v.vgr"));
  EXPECT_EQ(seen.Network, CurrentNetwork);
  UnregisterNetworkSaveFormat(NetworkSaveFormat::Vega);

  // The DL header comes from its writer, the matrices from here.
  RegisterNetworkSaveFormat(NetworkSaveFormat::UcinetDl, [&](const NetworkWriteContext& c) {
    seen = c;
    c.Out->writeLine("DATA:");
    return true;
  });
  // Unlike the Vega file, this one follows the encoding of the options and starts with the mark.
  // The registered writer supplies just the first line, and the matrix rows follow it.
  EXPECT_EQ(Save(NetworkSaveFormat::UcinetDl, "d"),
            "\xEF\xBB\xBF" "DATA:\n          0.000          1.500\n          0.000          0.000\n");
  // A network without lines gets one matrix of zeros.
  Make(1);
  EXPECT_EQ(Save(NetworkSaveFormat::UcinetDl, "e"), "\xEF\xBB\xBF" "DATA:\n          0.000\n");
  // The relation range must count one even without lines, or no matrix would be written.
  EXPECT_EQ(seen.Relations.count(), 1);
  UnregisterNetworkSaveFormat(NetworkSaveFormat::UcinetDl);

  // The own formats cannot be replaced.
  RegisterNetworkSaveFormat(NetworkSaveFormat::ArcsEdges,
                            [](const NetworkWriteContext&) { return false; });
  // The replacement returns false, so a successful save proves that its registration was ignored.
  EXPECT_TRUE(SaveNetwork(CurrentNetwork, TempPath("own"), NetworkSaveFormat::ArcsEdges, true));
  InstallForeignNetworkWriters();
}

// Given an open writer and standalone set to false, the save appends a section and ignores the
// file name. The title loses its leading number and trailing size, so "1. My é net (2)" becomes
// "My é net".
TEST_F(NetworkWriterTest, ProjectSectionIsTitledAndNotLogged) {
  kaz N = Make(2);
  N->vsebina = "1. My \xC3\xA9 net (2)";
  Arc(1, 2, 1);
  Options().CheckBox12 = false;
  TextFileWriter out;
  ASSERT_TRUE(out.open(TempPath("p.omx"), WriteEncoding::CodePage));
  out.writeLine("before");
  EXPECT_TRUE(SaveNetwork(N, "ignored", NetworkSaveFormat::ArcsEdges, false, &out));
  // The caller keeps ownership: the save must leave the writer open so that further sections can
  // follow.
  EXPECT_TRUE(out.isOpen());
  ASSERT_TRUE(out.close());
  // The escaped title shows that the encoding of the open writer counts, as the options still say
  // UTF-8.
  EXPECT_EQ(ReadFile(TempPath("p.omx")),
            "before\n*Network My &#233; net\n*Vertices 2\n1 \"v1\"\n2 \"v2\"\n*Arcs\n1 2 1\n");
  EXPECT_EQ(LogText().find("WN"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(TempPath("ignored.net")));
}

}  // namespace
}  // namespace omrex
