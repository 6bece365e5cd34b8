/*
 * Checks the network reader from bytes on disk to the finished network. A typical test sets
 * options or limits, writes a small file to the scratch directory through the fixture, reads it,
 * and then compares CurrentNetwork, the warnings and messages caught in ui, the report lines and
 * the session log with literal expectations. The network list, the next network number, the
 * options and the read limits are global, so tests that make several reads clear or restore what
 * would leak from one read into the next. Formats other than the own one are covered by small
 * readers registered for the length of a test, which exposes the order detection, scan, line or
 * body reading, and disposal on failure. The large generated files compare lines added in bulk or
 * on threads with lines added one at a time.
 */
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/session/shell.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/files/network_writer.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/formats/format_test_support.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::LineView;
using test::Lines;
using test::OmrexTest;

// Edges keep their ends in the order given: the reader's order is what is compared.
LineView Arc(int32_t from, int32_t to, double value, int32_t relation = 1, std::string label = "") {
  // The third member is what separates an arc (false) from an edge (true). The label is compared
  // with the blank that precedes it in the file, so callers write " first" and not "first".
  return {from, to, false, value, relation, std::move(label)};
}
LineView Edge(int32_t from, int32_t to, double value, int32_t relation = 1,
              std::string label = "") {
  return {from, to, true, value, relation, std::move(label)};
}

// The UTF-8 byte order mark. Putting it before a file's text changes how character references are
// treated, see EncodingsAndEntities.
const std::string kBom = "\xEF\xBB\xBF";

// Keeps the outcome of the last read in fields, so a test can assert on the plain bool and look at
// the details afterwards. A later read overwrites all of them; pointers to networks that must
// survive a second read have to be copied out of CurrentNetwork first.
class NetworkReaderTest : public OmrexTest {
 protected:
  // Writes bytes to name in the scratch directory and reads it standalone.
  bool Read(const std::string& bytes, const std::string& name = "t.net") {
    // The full scratch path is stored because the expected labels and log lines contain it. Tests
    // that call ReadPath directly leave this field as it was.
    path = WriteTemp(name, bytes);
    return ReadPath(path);
  }
  bool ReadPath(const std::string& p) {
    // The fields are filled whether or not the read succeeded; KindsWithoutReaderFailWithAMessage
    // relies on that when it checks the detected kind of a file that could not be read.
    const NetworkRead read = ReadNetworkFile(p);
    kind = read.kind;
    firstModeSize = read.firstModeSize;
    endLine = read.endLine;
    return read.ok;
  }
  // The last line of the session log.
  std::string LastLogLine() {
    // Closing line breaks are stripped first, since otherwise rfind would stop at the break after
    // the last entry and return an empty string. With no break left the whole text is the last
    // line, and an empty log gives "".
    std::string text = ReadFile(SessionLogFileName);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
  }
  // Whole lines are compared, so padding matters: the line counts are right-aligned in 15 columns,
  // which is 14 blanks before "3" and 13 before "20".
  bool ReportHas(const std::string& line) const {
    for (const std::string& l : ui.reportLines)
      if (l == line) return true;
    return false;
  }
  // A network read first, so that failing reads can be checked to leave it current.
  void ReadFirstNetwork() {
    // A failing ASSERT leaves only this helper, not the test that called it; first would then
    // still be null.
    ASSERT_TRUE(Read("*Vertices 2\n*Edges\n1 2\n", "first.net"));
    first = CurrentNetwork;
    // The callers compare the complete lists of warnings and messages, so anything left from this
    // read would show up in their expectations.
    ui.warnings.clear();
    ui.messages.clear();
  }

  std::string path;
  NetworkInputKind kind = NetworkInputKind::None;
  int32_t firstModeSize = -1;
  std::string endLine;  // the line that ended the network read last
  kaz first = nullptr;
};

// Keeps a kind's registered reader aside during a test and puts it back afterwards.
class FormatSlot {
 public:
  // The registered reader is copied by value before the slot is emptied, so putting it back does
  // not depend on the registry entry the pointer came from.
  explicit FormatSlot(NetworkInputKind k) : kind_(k) {
    if (const NetworkFormatReader* f = FindNetworkFormat(k)) saved_ = *f;
    UnregisterNetworkFormat(k);
  }
  // Runs as well when an ASSERT returns early from the test. That matters because the readers
  // registered by tests may capture locals by reference and must not be called once the test
  // function has ended.
  ~FormatSlot() {
    if (saved_)
      RegisterNetworkFormat(kind_, *saved_);
    else
      UnregisterNetworkFormat(kind_);
  }

 private:
  NetworkInputKind kind_;
  // Empty when the kind had no reader to begin with; the destructor then leaves the slot empty
  // instead of registering a blank reader.
  std::optional<NetworkFormatReader> saved_;
};

// ---------------------------------------------------------------- the procedure

TEST_F(NetworkReaderTest, ThreeLineFileGivesDefaultVerticesLabelLogAndLineCount) {
  ASSERT_TRUE(Read("*Vertices 5\n*Arcs\n1 2\n"));
  kaz N = CurrentNetwork;
  ASSERT_NE(N, nullptr);
  EXPECT_EQ(kind, NetworkInputKind::Own);
  // The field starts at -1, so 0 shows that the reader itself reported a 1-mode network.
  EXPECT_EQ(firstModeSize, 0);
  EXPECT_EQ(N->dimen, 5);
  EXPECT_EQ(N->dimen2, 0);
  for (int32_t v = 1; v <= 5; ++v) {
    // No vertex line is present, so all five vertices get the default label "v" plus number and
    // the default z of 0.5, while x and y have no such default.
    EXPECT_EQ(N->vd[v]->id, "v" + std::to_string(v));
    EXPECT_EQ(N->vd[v]->z, 0.5);
  }
  EXPECT_EQ(Lines(N), std::vector<LineView>{Arc(1, 2, 1)});
  // The label is made of the network's number, the name as passed and the number of vertices in
  // parentheses. The log line further down carries the same number and count.
  EXPECT_EQ(N->vsebina, "1. " + path + " (5)");
  EXPECT_TRUE(ReportHas("              3 lines read.")) << ::testing::PrintToString(ui.reportLines);
  EXPECT_TRUE(ReportHas("Reading Network   ---    " + path));
  EXPECT_EQ(LastLogLine(), "N 1 RDN \"" + path + "\" (5)");
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(NetworkReaderTest, RecordingMacroLogsQuestionMarkAndRecentFilesGetTheOpenedName) {
  std::vector<std::string> recent;
  Shell().updateRecentFiles = [&](const std::string& p) { recent.push_back(p); };
  MacroRecording = true;
  WriteTemp("net1.net", "*Vertices 1\n");
  const std::string base = TempPath("net1");
  const bool ok = ReadPath(base);
  // The hook holds a reference to the local vector, so it is removed before the first ASSERT that
  // could leave the test. The result of the read is kept in ok for that reason.
  Shell().updateRecentFiles = nullptr;
  ASSERT_TRUE(ok);
  EXPECT_EQ(LastLogLine(), "N 1 RDN \"?\" (1)");
  // The file was asked for as "net1" and opened as "net1.net": the extension is added when the
  // name has none, and the recent files list gets the name that was really opened.
  EXPECT_EQ(recent, std::vector<std::string>{base + ".net"});
  // The label keeps the name as passed.
  EXPECT_EQ(CurrentNetwork->vsebina, "1. " + base + " (1)");
}

TEST_F(NetworkReaderTest, NameWithShortExtensionIsOpenedUnchanged) {
  WriteTemp("a.b", "*Vertices 2\n");
  // "a.b" already has an extension, so nothing is appended. "missing" has none, which is why the
  // warning below names the file with ".net" added.
  EXPECT_TRUE(ReadPath(TempPath("a.b")));
  EXPECT_FALSE(ReadPath(TempPath("missing")));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot open file " + TempPath("missing") + ".net"});
}

TEST_F(NetworkReaderTest, SampleFileWithRelationsListsAndCoordinates) {
  ASSERT_TRUE(ReadPath(DataPath("reader_sample.net")));
  kaz N = CurrentNetwork;
  ASSERT_EQ(N->dimen, 6);
  EXPECT_EQ(N->mulnet, (RelationLabelMap{{1, "Likes"}, {2, "Helps"}, {3, "Knows"}}));
  EXPECT_EQ(Lines(N), (std::vector<LineView>{
                          Arc(1, 2, 1), Arc(2, 3, 2.5, 1, " first"), Arc(1, 3, 4, 3),
                          Arc(4, 5, -1, 2), Edge(5, 6, 7, 3), Edge(1, 6, 1, 3), Arc(1, 4, 1, 2),
                          Arc(1, 5, 1, 2), Edge(2, 3, 1), Edge(2, 4, 1)}));
  EXPECT_EQ(N->vd[3]->id, "Cid & Co");
  // Numbers after x, y and z go into koord in file order, so this vertex line carried five
  // numbers.
  EXPECT_EQ(N->vd[3]->koord, (std::vector<double>{0.1, 0.2}));
  EXPECT_EQ(*N->vd[2]->opis, " ic Red");
  EXPECT_EQ(*N->vd[5]->opis, " box");
  EXPECT_EQ(*N->vd[6]->opis, " ellipse");
  // The comment before the header is echoed; the header counts as line 1.
  EXPECT_TRUE(ReportHas("   A small network of the own format: relations, labels, coordinates, lists."));
  EXPECT_TRUE(ReportHas("             20 lines read."));
}

TEST_F(NetworkReaderTest, TwoModeMatrixGivesEdgesWithTheTagAsDescription) {
  ASSERT_TRUE(ReadPath(DataPath("reader_two_mode.mat")));
  kaz N = CurrentNetwork;
  // Two of the five vertices form the first mode, so matrix column c stands for vertex 2 + c.
  // Edge(1, 5, 2) is therefore row 1, column 3 with value 2.
  EXPECT_EQ(firstModeSize, 2);
  EXPECT_EQ(N->dimen2, 2);
  EXPECT_EQ(N->mulnet, (RelationLabelMap{{1, "Member"}}));
  EXPECT_NE(N->vsebina.find(" [2-Mode] (5)"), std::string::npos);
  // A row may go on in the next line; a later header without a tag keeps it.
  EXPECT_EQ(Lines(N), (std::vector<LineView>{Edge(1, 3, 1, 1, " [2001]"), Edge(1, 5, 2, 1, " [2001]"),
                                             Edge(2, 4, 3, 1, " [2001]"), Edge(2, 3, 1, 1, " [2001]"),
                                             Edge(2, 5, 1, 1, " [2001]")}));
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(NetworkReaderTest, OneModeMatrixGivesArcsAndNoDescriptionWithoutTag) {
  // Row 2 is spread over two text lines: "0 0" and then " 2.5" complete its three cells and give
  // Arc(2, 3, 2.5). Cells holding 0 make no line, and -1 makes one, because only the absolute
  // value is compared with the threshold.
  ASSERT_TRUE(Read("*Vertices 3\n*Matrix :2\n0 1 0\n0 0\n 2.5\n-1 0 0\n", "m.mat"));
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<LineView>{Arc(1, 2, 1, 2), Arc(2, 3, 2.5, 2), Arc(3, 1, -1, 2)}));
  // A relation number in a header enters the map even without a label, with an empty text.
  EXPECT_EQ(CurrentNetwork->mulnet, (RelationLabelMap{{2, ""}}));
}

// ---------------------------------------------------------------- vertex lines

struct VertexCase {
  // One vertex line with the record expected from it. The description includes the white space
  // character just before its text.
  std::string line;
  std::string id;
  double x, y, z;
  std::vector<double> koord;
  std::string description;
};

TEST_F(NetworkReaderTest, VertexLinesTable) {
  // The cases depend on their order: a line without a description takes over that of the line
  // before it, so "2 \"b\"" gets " box" and the line for 11, which ends in blanks only, gets " ic
  // Red". Up to three numbers fill x, y and z, and further ones go to koord: 0.1 0.2 0.3 0.7 0.9
  // leaves {0.7, 0.9}. Of several blanks before a description one is kept, and a tab stays a tab.
  // A missing z is 0.5, while missing x and y are 0.
  const std::vector<VertexCase> cases = {
      {"1 \"a\" 0.1 0.2 0.5 box", "a", 0.1, 0.2, 0.5, {}, " box"},
      {"2 \"b\"", "b", 0, 0, 0.5, {}, " box"},  // no description: the previous one
      {"3 \"c\" 0.1 0.2 0.3 0.7 0.9 box", "c", 0.1, 0.2, 0.3, {0.7, 0.9}, " box"},
      {"4 \"d\" 0.1 0.2", "d", 0.1, 0.2, 0.5, {}, " box"},
      {"5", "5", 0, 0, 0.5, {}, " box"},
      {"6 \"\" 1 2 3", "", 1, 2, 3, {}, " box"},
      {"7 \"a b\" -1.5e3 -2 -0.25 ellipse s_size 2", "a b", -1500, -2, -0.25, {}, " ellipse s_size 2"},
      {"8 x 12345678.5 -9876543.25 0 1e-3 -7", "x", 12345678.5, -9876543.25, 0, {0.001, -7}, " ellipse s_size 2"},
      {"9\t'q q'\t0.5\t0.25\tic Blue", "q q", 0.5, 0.25, 0.5, {}, "\tic Blue"},
      {"10 \"r\"   ic Red", "r", 0, 0, 0.5, {}, " ic Red"},
      {"11 \"s\" 0.1 0.2 0.3   ", "s", 0.1, 0.2, 0.3, {}, " ic Red"},
      {"012 \"t\" 1", "t", 1, 0, 0.5, {}, " ic Red"},
  };
  std::string file = "*Vertices 12\n";
  for (const auto& c : cases) file += c.line + "\n";
  ASSERT_TRUE(Read(file));
  kaz N = CurrentNetwork;
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].line);
    // Vertices are numbered from 1, so case k belongs to vertex k + 1. New rows must carry the
    // number that matches their place, and the count in the header has to grow with them.
    const datav* d = N->vd[static_cast<int32_t>(k) + 1];
    EXPECT_EQ(d->id, cases[k].id);
    EXPECT_DOUBLE_EQ(d->x, cases[k].x);
    EXPECT_DOUBLE_EQ(d->y, cases[k].y);
    EXPECT_DOUBLE_EQ(d->z, cases[k].z);
    EXPECT_EQ(d->koord, cases[k].koord);
    ASSERT_TRUE(d->opis);
    EXPECT_EQ(*d->opis, cases[k].description);
  }
  // Equal descriptions made in one read share one record.
  EXPECT_EQ(N->vd[1]->opis.get(), N->vd[2]->opis.get());
  // Vertex 2 inherited its description, whereas vertex 3 spelled out the same text again; both end
  // up on the same record. Code that changes one vertex's description in place would thus change
  // it for the others too.
  EXPECT_EQ(N->vd[1]->opis.get(), N->vd[3]->opis.get());
  EXPECT_NE(N->vd[1]->opis.get(), N->vd[7]->opis.get());
}

TEST_F(NetworkReaderTest, DescriptionsAreSeparateRecordsWithTheCheckOff) {
  Options().EqualVertexLabelsCheck = false;
  ASSERT_TRUE(Read("*Vertices 2\n1 \"a\" 0 0 0 box\n2 \"b\" 0 0 0 box\n"));
  // The texts are equal but the records are distinct, so the option governs sharing only and not
  // what is read.
  EXPECT_EQ(*CurrentNetwork->vd[1]->opis, *CurrentNetwork->vd[2]->opis);
  EXPECT_NE(CurrentNetwork->vd[1]->opis.get(), CurrentNetwork->vd[2]->opis.get());
}

TEST_F(NetworkReaderTest, VertexLinesArePassedOverWithoutSaveVertexLabels) {
  Options().SaveVertexLabels = false;
  // "bad line" would fail the read if vertex lines were parsed; here the whole vertex section is
  // skipped up to the next header, and the lines after it are still added.
  ASSERT_TRUE(Read("*Vertices 2\n1 \"a\" 0.1 0.2 0.3\nbad line\n*Edges\n1 2\n"));
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "v1");
  EXPECT_EQ(CurrentNetwork->vd[1]->x, 0.0);
  EXPECT_EQ(Lines(CurrentNetwork), std::vector<LineView>{Edge(1, 2, 1)});
}

TEST_F(NetworkReaderTest, VerticesWithoutLinesGetDefaultLabels) {
  // Vertex lines for some vertices only, in any order, one of them with an empty label.
  ASSERT_TRUE(Read("*Vertices 5\n4 \"\"\n2 \"b\"\n*Arcs\n1 5\n"));
  std::vector<std::string> labels;
  for (int32_t v = 1; v <= 5; ++v) labels.push_back(CurrentNetwork->vd[v]->id);
  EXPECT_EQ(labels, (std::vector<std::string>{"v1", "b", "v3", "", "v5"}));
}

// ---------------------------------------------------------------- line sections

struct LinesCase {
  // One line section read into a network of four vertices, with the lines and the relation labels
  // it should leave.
  std::string body;  // after "*Vertices 4\n"
  std::vector<LineView> lines;
  RelationLabelMap mulnet;
};

TEST_F(NetworkReaderTest, LineSectionsTable) {
  // A number with a colon before the ends sets the relation of that line: "3: 1 2 5" is relation
  // 3, value 5. A header such as ":x" names no relation, so 1 is used and the map stays empty. A
  // line without a value counts as 1, while a written 0 drops the line. In lists the first number
  // is the start for all that follow; brackets, bars, commas, slashes and dashes merely separate,
  // so "1 2,3-4" gives three edges. An edge written "2 1" is expected as 1, 2, whereas an arc
  // keeps its direction.
  const std::vector<LinesCase> cases = {
      {"*Arcs :2 \"Likes\"\n1 2\n", {Arc(1, 2, 1, 2)}, {{2, "Likes"}}},
      {"*Arcs :x\n1 2\n", {Arc(1, 2, 1)}, {}},
      // A negative relation number is a number, and its label is kept.
      {"*Arcs :-5 \"neg\"\n1 2\n", {Arc(1, 2, 1, -5)}, {{-5, "neg"}}},
      {"*Arcs\n3: 1 2 5\n", {Arc(1, 2, 5, 3)}, {}},
      {"*Arcs\n1 2 0\n1 2\n", {Arc(1, 2, 1)}, {}},
      {"*arcs\n 4\t3  -2.5   \n", {Arc(4, 3, -2.5)}, {}},
      {"*Arcs\n1 2 1.5 a &#233; label \n", {Arc(1, 2, 1.5, 1, " a \xC3\xA9 label ")}, {}},
      {"*Arcs\n1 1 2\n", {Arc(1, 1, 2)}, {}},
      {"*Arcs\n1 2 1e2\n2 3 +7\n3 4 .5\n", {Arc(1, 2, 100), Arc(2, 3, 7), Arc(3, 4, 0.5)}, {}},
      {"*Arcs\n1 2 abc\n", {}, {}},  // a value that is no number reads as 0
      {"*Edges :7 \"E\"\n2 1 -3\n", {Edge(1, 2, -3, 7)}, {{7, "E"}}},
      {"*Edgeslist\n1 2,3-4\n", {Edge(1, 2, 1), Edge(1, 3, 1), Edge(1, 4, 1)}, {}},
      {"*Arcslist :4\n2 1 3\n3\n", {Arc(2, 1, 1, 4), Arc(2, 3, 1, 4)}, {{4, ""}}},
      {"*ArcsList\n5: 1 (2) [3] |4| /1\n",
       {Arc(1, 2, 1, 5), Arc(1, 3, 1, 5), Arc(1, 4, 1, 5), Arc(1, 1, 1, 5)}, {}},
      // A later header of a relation gives it its label.
      {"*Arcs :1 \"A\"\n1 2\n*Edges :2 \"B\"\n3 4\n*Arcs :1 \"C\"\n",
       {Arc(1, 2, 1), Edge(3, 4, 1, 2)}, {{1, "C"}, {2, "B"}}},
      {"*Description of something\n*Arcs\n1 2\n% comment\n2 3\n", {Arc(1, 2, 1), Arc(2, 3, 1)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    ASSERT_TRUE(Read("*Vertices 4\n" + c.body));
    EXPECT_EQ(Lines(CurrentNetwork), c.lines);
    EXPECT_EQ(CurrentNetwork->mulnet, c.mulnet);
  }
}

// Large files have their lines added on threads of their own while the rest is read; the
// network, the rings of its vertices, the warnings and the messages are those of a read
// that adds every line itself, whatever the number of threads linking the rings: with
// labelled lines, relations and list lines between the plain ones, lines within a mode of
// a 2-mode network, loops, vertices far apart, and a line that fails the read.
TEST_F(NetworkReaderTest, LinesAddedOnAThreadGiveTheSameRead) {
  // The fixed seed makes a failure repeatable: the same build generates the same text on each run.
  std::mt19937 rng(5);
  auto vertex = [&](int32_t n) { return std::to_string(1 + rng() % static_cast<uint32_t>(n)); };
  std::string file = "*Vertices 300 120\n";
  for (int v = 1; v <= 300; v += 7) file += std::to_string(v) + " \"v" + std::to_string(v) + "\"\n";
  file += "*Edges\n";
  for (int k = 0; k < 40000; ++k) {
    // About one edge in 5000 gets its second end from the first mode (1 to 120) and so some eight
    // lines should trigger the 2-mode warning; the other edges run from 1..120 to 121..300.
    const bool within = rng() % 5000 == 0;
    file += std::to_string(1 + rng() % 120) + " " + (within ? vertex(120) : std::to_string(121 + rng() % 180));
    // A third of the lines has no value. Written values run from 0 to 8, and those of 0 are
    // dropped by the threshold, so the threads also meet lines that must not be added.
    file += rng() % 3 ? " " + std::to_string(rng() % 9) : "";
    file += rng() % 2000 == 0 ? " label\n" : "\n";
  }
  file += "*Arcs :2 \"R\"\n";
  // One line in four carries its own relation 3, which overrides the 2 of the header for that line
  // only.
  for (int k = 0; k < 30000; ++k) file += (rng() % 4 ? "" : "3: ") + vertex(300) + " " + vertex(300) + "\n";
  file += "*Arcslist\n1 2 3 4\n5 6\n*Arcs\n";
  for (int k = 0; k < 20000; ++k) file += vertex(300) + " " + vertex(300) + " 1." + std::to_string(k) + "\n";
  std::string spread = "*Vertices 9000\n*Arcs\n";
  for (int k = 0; k < 30000; ++k) {
    // Every 50th line starts at vertex 1, which gives it a ring of at least 600 lines among 9000
    // otherwise thinly linked vertices. Every 97th line is a loop, and at k = 0 both conditions
    // meet in "1 1".
    const std::string from = k % 50 == 0 ? "1" : vertex(9000);
    spread += from + " " + (k % 97 == 0 ? from : vertex(9000)) + "\n";
  }
  spread += "*Edges\n";
  for (int k = 0; k < 10000; ++k) spread += vertex(9000) + " " + vertex(3000) + " " + std::to_string(k) + "\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mixed sections", file},
      {"vertices far apart", spread},
      {"failing near the end", file + "1 2\n1 x\n2 3\n"},
      {"small", "*Vertices 4\n*Arcs\n1 2\n2 3 2 a\n3 4\n*Edges\n4 1\n"},
  };
  // This local type hides the fixture's method of the same name, so the lambda below has to call
  // it as this->Read.
  struct Read {
    bool ok;
    std::vector<LineView> lines;
    // One entry for each vertex with the other ends and values in ring order. Comparing these
    // catches lines that are all present but linked in a different order, which Lines alone could
    // miss.
    std::vector<std::vector<std::pair<int32_t, double>>> rings;
    std::vector<std::string> warnings, messages;
  };
  auto read = [&](const std::string& bytes, int64_t onThreadFrom, int linkers = 1) {
    // Networks from the previous read are cleared away first, so that the reads being compared
    // start from the same state.
    ResetGlobals();
    ReadLimits().linesOnThreadFrom = onThreadFrom;
    ReadLimits().linkingThreads = linkers;
    Read r;
    r.ok = this->Read(bytes);
    // The defaults return straight after the read, whether it succeeded or not, so the limits
    // chosen here cannot reach a later read.
    ReadLimits() = NetworkReadLimits{};
    if (r.ok) {
      r.lines = Lines(CurrentNetwork);
      for (int32_t v = 1; v <= CurrentNetwork->dimen; ++v) {
        r.rings.emplace_back();
        ForEachLineAt(CurrentNetwork, v, ModeAll,
                      [&](linesp l) { r.rings.back().emplace_back(OtherEnd(l, v), l->val); });
      }
    }
    r.warnings = ui.warnings;
    r.messages = ui.messages;
    ui.warnings.clear();
    ui.messages.clear();
    return r;
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // A threshold of 2^62 is never reached by these files, so this read adds its lines itself and
    // serves as the reference. With 0 below, even the four-vertex file takes the threaded path.
    const Read alone = read(bytes, int64_t{1} << 62);
    for (int linkers : {-1, 1, 3}) {
      SCOPED_TRACE(linkers);
      const Read shared = read(bytes, 0, linkers);
      EXPECT_EQ(shared.ok, alone.ok);
      EXPECT_EQ(shared.lines, alone.lines);
      EXPECT_EQ(shared.rings, alone.rings);
      EXPECT_EQ(shared.warnings, alone.warnings);
      EXPECT_EQ(shared.messages, alone.messages);
    }
  }
  // Guards against comparing two reads that are both nearly empty. Roughly 37,000 of the 40,000
  // edges survive the threshold, and 30,000 arcs, 4 list lines and 20,000 arcs with values from 1
  // up join them, about 87,000 in all.
  EXPECT_GT(read(file, 0).lines.size(), 80000u);
  // Several lines lie within a mode, yet the warning is given once for the network.
  EXPECT_EQ(read(file, 0).warnings,
            std::vector<std::string>{"There are lines within a mode of 2-mode network."});
  EXPECT_FALSE(read(file + "1 x\n", 0).ok);
}

TEST_F(NetworkReaderTest, EqualLineDescriptionsShareOneLabel) {
  ASSERT_TRUE(Read("*Vertices 3\n*Arcs\n1 2 1 same\n2 3 1 same\n"));
  auto first = CurrentNetwork->l->nextl;
  // The label records themselves are compared here, not their text. The local first hides the
  // fixture's field of that name.
  EXPECT_EQ(first->opis, CurrentNetwork->l->opis);
  Options().EqualLineLabelsCheck = false;
  ASSERT_TRUE(Read("*Vertices 3\n*Arcs\n1 2 1 other\n2 3 1 other\n"));
  EXPECT_NE(CurrentNetwork->l->nextl->opis, CurrentNetwork->l->opis);
  EXPECT_EQ(CurrentNetwork->l->opis->op, " other");
}

TEST_F(NetworkReaderTest, ThresholdDropsSmallValuesOfLinesAndMatrices) {
  Options().ReadLinesThreshold = 2;
  // A line stays when its absolute value is greater than 2, so 2 and -2 go while 2.5, -3 and -2.01
  // stay. "2 3" and the list line "3 1" have no written value and are kept with 1, although 1 is
  // below the threshold. Matrix cells are tested like written values: of "0 2 3" only the 3 is
  // left.
  ASSERT_TRUE(Read("*Vertices 3\n*Arcs\n1 2 2\n1 2 2.5\n1 3 -3\n2 3\n2 1 -2\n*Arcslist\n3 1\n"
                   "*Matrix\n0 2 3\n0 0 -2.01\n2 0 0\n"));
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<LineView>{Arc(1, 2, 2.5), Arc(1, 3, -3), Arc(2, 3, 1), Arc(3, 1, 1),
                                   Arc(1, 3, 3), Arc(2, 3, -2.01)}));
  // With a negative threshold even 0 passes, since 0 > -1; this is how lines of value 0 can be
  // read at all.
  Options().ReadLinesThreshold = -1;
  ASSERT_TRUE(Read("*Vertices 2\n*Edges\n1 2 0\n"));
  EXPECT_EQ(Lines(CurrentNetwork), std::vector<LineView>{Edge(1, 2, 0)});
}

// What the threshold left out is counted in the report; a file of which it left out every
// line (a threshold above every value, as a settings file may set it) warns too.
TEST_F(NetworkReaderTest, ThresholdSaysWhatItLeftOut) {
  auto reported = [&](const std::string& start) {
    // Counts the report lines that contain the text at any position. The report keeps growing over
    // the reads of a test, so the searched text has to tell the reads apart.
    return std::count_if(ui.reportLines.begin(), ui.reportLines.end(),
                         [&](const std::string& l) { return l.find(start) != std::string::npos; });
  };
  Options().ReadLinesThreshold = 2;
  // The four left out are the arcs with 2 and -2 and the two matrix cells holding 2. Cells of 0
  // mean that there is no line and are not counted.
  ASSERT_TRUE(Read("*Vertices 3\n*Arcs\n1 2 2\n1 2 2.5\n2 1 -2\n*Matrix\n0 2 3\n0 0 0\n2 0 0\n"));
  EXPECT_EQ(reported("              4 lines left out: absolute value not above the threshold "
                     "2.0000."),
            1);
  EXPECT_TRUE(ui.warnings.empty());
  Options().ReadLinesThreshold = 2147483648.0;
  // Both values lie below 2^31, so the read succeeds with three vertices and no line at all, and
  // the warning tells the user why.
  ASSERT_TRUE(Read("*Vertices 3\n*Edges\n1 2 5\n2 3 1e9\n"));
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
  EXPECT_EQ(reported("              2 lines left out"), 1);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"All lines left out: absolute value not above "
                                                  "the threshold 2147483648.0000 (Options)."});
  ui.warnings.clear();
  // Earlier entries about lines left out would otherwise be found by the search below, which
  // expects none.
  ui.reportLines.clear();
  Options().ReadLinesThreshold = 0;
  ASSERT_TRUE(Read("*Vertices 3\n*Edges\n1 2 5\n"));
  EXPECT_EQ(reported("lines left out"), 0);
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(NetworkReaderTest, TwoModeHeaderAndLinesWithinAMode) {
  ASSERT_TRUE(Read("*Vertices 4 2\n*Edges\n1 3\n2 4\n"));
  EXPECT_EQ(CurrentNetwork->dimen2, 2);
  EXPECT_EQ(firstModeSize, 2);
  EXPECT_TRUE(ui.warnings.empty());
  ASSERT_TRUE(Read("*Vertices 4 2\n*Edges\n1 2\n"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"There are lines within a mode of 2-mode network."});
  ui.warnings.clear();
  ASSERT_TRUE(Read("*Vertices 4 2\n*Edgeslist\n3 4\n"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"There are lines within a mode of 2-mode network."});
  // A file name that says [2-Mode] already is not labelled twice.
  ASSERT_TRUE(Read("*Vertices 4 2\n", "x [2-Mode].net"));
  EXPECT_EQ(CurrentNetwork->vsebina, std::to_string(CurrentNetwork->oznaka_tabele) + ". " + path + " (4)");
}

TEST_F(NetworkReaderTest, BlockEndLinesEndTheNetwork) {
  ASSERT_TRUE(Read("*Vertices 3\n*Arcs\n1 2\n\n2 3\n"));
  EXPECT_EQ(Lines(CurrentNetwork), std::vector<LineView>{Arc(1, 2, 1)});
  // The header, "*Arcs", "1 2" and the empty line make four. The ending line is counted, and "2 3"
  // after it is not read.
  EXPECT_TRUE(ReportHas("              4 lines read."));
  ASSERT_TRUE(Read("*Vertices 3\n*Arcs\n1 2\n*Partition p\n2 3\n"));
  EXPECT_EQ(Lines(CurrentNetwork), std::vector<LineView>{Arc(1, 2, 1)});
  // The header that ended the network has already been taken from the file, so it is handed back
  // in endLine for a caller that has to go on with it.
  EXPECT_EQ(endLine, "*Partition p");
  ASSERT_TRUE(Read("*Vertices 3\n*Arcs\n1 2\n  \n2 3\n"));
  EXPECT_EQ(Lines(CurrentNetwork), std::vector<LineView>{Arc(1, 2, 1)});
}

TEST_F(NetworkReaderTest, CommentsWithoutHeaderFailSilently) {
  // The percent sign is replaced by two blanks in the report, which is why "% hello" comes out
  // with three blanks and "%world" with two.
  EXPECT_FALSE(Read("% hello\n%world\n"));
  EXPECT_TRUE(ReportHas("   hello"));
  EXPECT_TRUE(ReportHas("  world"));
  EXPECT_EQ(NetworkList, nullptr);
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(Read(""));
  // Lines before any "*Vertices" header have no network to go into; the file counts as holding
  // none, and that is no error worth a warning.
  EXPECT_FALSE(Read("*Arcs\n1 2\n"));
  EXPECT_EQ(NetworkList, nullptr);
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(NetworkReaderTest, CommentNamingAFileDoesNotHideTheHeader) {
  ASSERT_TRUE(Read("% converted from other.net\n*Network other.net\n*Vertices 2\n*Edges\n1 2\n"));
  EXPECT_EQ(CurrentNetwork->dimen, 2);
}

// ---------------------------------------------------------------- encodings and line ends

TEST_F(NetworkReaderTest, EncodingsAndEntities) {
  // UTF-8 with the mark: text as it is, references stay.
  ASSERT_TRUE(Read(kBom + "*Vertices 2\n1 \"Caf\xC3\xA9\"\n2 \"&#233;\"\n"));
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "Caf\xC3\xA9");
  EXPECT_EQ(CurrentNetwork->vd[2]->id, "&#233;");
  // UTF-8 without the mark: text as it is, references decoded.
  ASSERT_TRUE(Read("*Vertices 2\n1 \"Caf\xC3\xA9\"\n2 \"&#233;&#128512;\"\n"));
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "Caf\xC3\xA9");
  // Reference 128512 is code point U+1F600, which lies beyond 16 bits and takes four bytes in
  // UTF-8.
  EXPECT_EQ(CurrentNetwork->vd[2]->id, "\xC3\xA9\xF0\x9F\x98\x80");
  // Windows-1252: bytes converted, references decoded, also in relation labels.
  ASSERT_TRUE(Read("*Vertices 2\n1 \"Caf\xE9\" 0 0 0 \x80 box\n*Arcs :1 \"\xE9&#38;\"\n1 2\n"));
  // A single byte E9 before a quote is not valid UTF-8, and the text is converted: E9 becomes C3
  // A9 and 80, the euro sign, becomes E2 82 AC. In the relation label the byte is converted and
  // "&#38;" becomes "&".
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "Caf\xC3\xA9");
  EXPECT_EQ(*CurrentNetwork->vd[1]->opis, " \xE2\x82\xAC box");
  EXPECT_EQ(CurrentNetwork->mulnet, (RelationLabelMap{{1, "\xC3\xA9&"}}));
}

// A reference to a line break stays text in labels and descriptions, so that the network
// written again (the code page keeps "&#" as it stands) reads back whole.
TEST_F(NetworkReaderTest, LineBreakReferencesStayTextAndTheNetworkReadsBack) {
  ASSERT_TRUE(Read("*Vertices 2\n1 \"Cid &#13; Co\" 0.1 0.2 0.5 box\n2 \"a&#10;b\"\n"
                   "*Arcs :1 \"x&#13;&#10;y\"\n1 2 1 d&#10;e\n"));
  // Held apart because the second read makes its own network the current one, and the two are
  // compared at the end.
  const kaz N = CurrentNetwork;
  EXPECT_EQ(N->vd[1]->id, "Cid &#13; Co");
  EXPECT_EQ(N->vd[2]->id, "a&#10;b");
  Options().WriteEncoding = 2;
  const std::string copy = TempPath("copy.net");
  ASSERT_TRUE(SaveNetwork(N, copy, NetworkSaveFormat::ArcsEdges, true));
  ASSERT_TRUE(ReadPath(copy));
  const kaz R = CurrentNetwork;
  // Makes sure that the checks below compare two networks and not one with itself.
  ASSERT_NE(R, N);
  EXPECT_EQ(R->dimen, 2);
  EXPECT_EQ(R->vd[1]->id, "Cid &#13; Co");
  EXPECT_DOUBLE_EQ(R->vd[1]->y, 0.2);
  EXPECT_EQ(R->vd[2]->id, "a&#10;b");
  EXPECT_EQ(R->mulnet, N->mulnet);
  EXPECT_EQ(Lines(R), Lines(N));
}

TEST_F(NetworkReaderTest, LineEndsGiveTheSameNetwork) {
  const std::string lf = "*Vertices 3\n1 \"a\" 0.1 0.2 0.3 box\n*Arcs\n1 2 1.5 x\n*Edges\n2 3\n";
  std::vector<std::string> variants;
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    std::string s;
    // Each "\n" is replaced by the variant's line end. The same six lines must be counted for all
    // three, so "\r\n" is one line end and not two.
    for (char c : lf) s += c == '\n' ? end : std::string(1, c);
    variants.push_back(s);
  }
  for (const auto& text : variants) {
    SCOPED_TRACE(::testing::PrintToString(text));
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<LineView>{Arc(1, 2, 1.5, 1, " x"), Edge(2, 3, 1)}));
    EXPECT_EQ(*CurrentNetwork->vd[1]->opis, " box");
    EXPECT_TRUE(ReportHas("              6 lines read."));
  }
}

// ---------------------------------------------------------------- bad input

struct BadCase {
  // A complete file and the full lists expected from it: a single surplus warning or message fails
  // the case.
  std::string file;
  std::vector<std::string> warnings;
  std::string message;  // empty: no message
};

TEST_F(NetworkReaderTest, BadInputFailsAndLeavesNoNetwork) {
  ReadFirstNetwork();
  // A vertex number that does not start with digits reads as 0, so "x" gives both the definition
  // and the range warning, while "3x" still yields the valid number 3 and gives only the first. A
  // matrix cut short by the end of the file has no offending line, hence the empty text after
  // "Error in line: ". In a 2-mode header the first mode must be smaller than the whole, so "2 2"
  // is refused as well as "2 5".
  const std::vector<BadCase> cases = {
      {"*Vertices 3\n1 \"a\"\nx \"b\"\n",
       {"Error in vertices definition!", "Vertex number too large or too small (0)!"},
       "Error in line: x \"b\""},
      {"*Vertices 3\n3x \"b\"\n", {"Error in vertices definition!"}, "Error in line: 3x \"b\""},
      {"*Vertices 3\n4 \"d\"\n",
       {"Vertex number too large or too small (4)!"},
       "Error in line: 4 \"d\""},
      {"*Vertices 3\n0\n", {"Vertex number too large or too small (0)!"}, "Error in line: 0"},
      {"*Vertices 3\n   \n",
       {"Error in vertices definition!", "Vertex number too large or too small (0)!"},
       "Error in line: " + std::string(3, ' ')},
      {"*Vertices 3\n99999999999 \"z\"\n",
       {"Error in vertices definition!", "Vertex number too large or too small (99999999999)!"},
       "Error in line: 99999999999 \"z\""},
      {"*Vertices 3\n*Arcs\n1 2\na 2\n", {"Error in arcs/edges definition!"}, "Error in line: a 2"},
      {"*Vertices 3\n*Arcs\n1 b\n", {"Error in arcs/edges definition!"}, "Error in line: 1 b"},
      {"*Vertices 3\n*Edges\n1 4\n", {"Error: Dimension does not match!"}, "Error in line: 1 4"},
      {"*Vertices 3\n*Edges\n0 1 5\n",
       {"Error: Dimension does not match!"},
       "Error in line: 0 1 5"},
      {"*Vertices 3\n*Arcs\n1\n", {"Error in arcs/edges definition!"}, "Error in line: 1"},
      {"*Vertices 3\n*Arcs\n2: 1 2.5 3\n",
       {"Error in arcs/edges definition!"},
       "Error in line: 2: 1 2.5 3"},
      {"*Vertices 3\n*Arcslist\n1 2 9\n",
       {"Error: Dimension does not match!"},
       "Error in line: 1 2 9"},
      {"*Vertices 3\n*Edgeslist\n1 2 x\n",
       {"Error in arcs/edges definition!"},
       "Error in line: 1 2 x"},
      {"*Vertices 3\n*Edgeslist\nx 1\n", {"Error in arcs/edges definition!"}, "Error in line: x 1"},
      {"*Vertices 2\n*Matrix\n0 1\n1 x\n", {"Error in matrix definition!"}, "Error in line: 1 x"},
      {"*Vertices 2\n*Matrix\n0 1\n", {"Error in matrix definition!"}, "Error in line: "},
      {"*Vertices 2 2\n", {"Error: Dimension does not match!"}, "Error in line: *Vertices 2 2"},
      {"*Vertices 2 5\n", {"Error: Dimension does not match!"}, "Error in line: *Vertices 2 5"},
      // A count that is no whole number of vertices says what is wrong with the header.
      {"*Vertices 1e12\n*Arcs\n1 2\n",
       {"Error: Number of vertices must be between 1 and 999999997!"},
       "Error in line: *Vertices 1e12"},
      {"*Vertices abc\n",
       {"Error: Number of vertices must be between 1 and 999999997!"},
       "Error in line: *Vertices abc"},
      {"*Vertices 3.7\n",
       {"Error: Number of vertices must be between 1 and 999999997!"},
       "Error in line: *Vertices 3.7"},
      {"*Vertices\n1 \"a\"\n",
       {"Error: Number of vertices must be between 1 and 999999997!"},
       "Error in line: *Vertices"},
      {"*vertices 0\n",
       {"Error: Number of vertices must be between 1 and 999999997!"},
       "Error in line: *vertices 0"},
      {"*Vertices 99999999999\n",
       {"Error: Number of vertices must be between 1 and 999999997!"},
       "Error in line: *Vertices 99999999999"},
      // Headers beyond the largest dimension or the memory are refused before anything is
      // allocated, each saying why (the memory is fixed below to 1 GB).
      {"*Vertices 2000000000\n",
       {"Error: Number of vertices must be between 1 and 999999997!"},
       "Error in line: *Vertices 2000000000"},
      {"*Vertices 900000000\n",
       {"Warning: Expected maximum number of vertices that fits into available memory is only "
        "7456540 (asked for 900000000, available memory 1.0 GB)."},
       "Error in line: *Vertices 900000000"},
  };
  // Fixes the memory so that the refusal of 900000000 vertices is the same on any machine:
  // 1073741824 bytes at 144 bytes a vertex hold 7456540. The checks in the loop are EXPECTs, so
  // the reset after it is reached even when a case fails.
  SetAvailableMemoryForTests(int64_t{1} << 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ui.warnings.clear();
    ui.messages.clear();
    EXPECT_FALSE(Read(c.file));
    EXPECT_EQ(ui.warnings, c.warnings);
    EXPECT_EQ(ui.messages, (c.message.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.message}));
    // The network begun for the failing file is gone from the list, the earlier one is current
    // again, and the number 2 that was taken for it is free.
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(CurrentNetwork, first);
    EXPECT_EQ(NextNetworkNumber, 2);
  }
  SetAvailableMemoryForTests(std::nullopt);
  // The number given back is taken by the next network read.
  ASSERT_TRUE(Read("*Vertices 1\n"));
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 2);
}

TEST_F(NetworkReaderTest, FailedReadWritesNoLogLineAndNoLinesReadLine) {
  EXPECT_FALSE(Read("*Vertices 3\n*Arcs\n1 7\n"));
  // The log entry and the count of lines are written only once a read has succeeded, so a failed
  // one leaves neither behind.
  EXPECT_EQ(ReadFile(SessionLogFileName).find("RDN"), std::string::npos);
  for (const std::string& l : ui.reportLines) EXPECT_EQ(l.find("lines read."), std::string::npos);
  EXPECT_EQ(NetworkList, nullptr);
  EXPECT_EQ(CurrentNetwork, nullptr);
  EXPECT_EQ(NextNetworkNumber, 1);
}

// A sparse network lists few of its vertices: its header is accepted however small the
// file, as long as the vertices fit into the memory available; beyond that the refusal
// says what was asked and what the memory holds.
TEST_F(NetworkReaderTest, SparseHeaderIsBoundByMemoryNotByTheFileSize) {
  const NetworkReadLimits saved = ReadLimits();
  ReadLimits().freeDimension = 100;
  // 144000 bytes divided by 144 is exactly 1000, so 1000 vertices just fit and 1001 do not. In the
  // message 144000 / 1024 = 140.625 shows as 140.6 KB.
  SetAvailableMemoryForTests(144 * 1000);  // a thousand vertices of 144 bytes
  const struct {
    std::string file;
    int32_t dimension;     // 0: refused
    std::string warning;   // when refused
  } cases[] = {
      {"*Vertices 1000\n*Edges\n1 1000\n", 1000, ""},
      {"*Vertices 1000 400\n*Edges\n1 999\n", 1000, ""},
      {"*Vertices 1001\n*Edges\n1 2\n", 0,
       "Warning: Expected maximum number of vertices that fits into available memory is only "
       "1000 (asked for 1001, available memory 140.6 KB)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Without this the networks accepted in earlier cases would still be listed, and the check
    // that a refusal leaves no network could not hold.
    ResetGlobals();
    ui.warnings.clear();
    ui.messages.clear();
    const bool ok = Read(c.file);
    EXPECT_EQ(ok, c.dimension > 0);
    if (ok) {
      ASSERT_NE(CurrentNetwork, nullptr);
      EXPECT_EQ(CurrentNetwork->dimen, c.dimension);
      EXPECT_TRUE(ui.warnings.empty());
      continue;
    }
    EXPECT_EQ(NetworkList, nullptr);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    // The message quotes the header line only, which is the file's text up to its first line
    // break.
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Error in line: " + c.file.substr(0, c.file.find('\n'))});
  }
  SetAvailableMemoryForTests(std::nullopt);
  ReadLimits() = saved;
}

TEST_F(NetworkReaderTest, DimensionThatMemoryCannotHoldIsRefused) {
  const NetworkReadLimits saved = ReadLimits();
  // At 2^60 bytes a vertex not even one fits, so the message says 0. Five of them come to 5 *
  // 2^60, still below 2^63, so the product stays within 64 bits.
  ReadLimits().bytesPerVertex = int64_t(1) << 60;
  const bool ok = Read("*Vertices 5\n");
  // Restored before the checks, because the ASSERT below may leave the test.
  ReadLimits() = saved;
  EXPECT_FALSE(ok);
  ASSERT_EQ(ui.warnings.size(), 1u);
  // Only the start of the text is compared: rfind from position 0 finds it there or not at all.
  // The rest names the memory available on the machine that runs the test.
  EXPECT_EQ(ui.warnings[0].rfind("Warning: Expected maximum number of vertices that fits into "
                                 "available memory is only 0 (asked for 5",
                                 0),
            0u);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: *Vertices 5"});
  EXPECT_EQ(NetworkList, nullptr);
}

// ---------------------------------------------------------------- foreign formats

TEST_F(NetworkReaderTest, KindsWithoutReaderFailWithAMessage) {
  // Empties the slots of six kinds, so that detection recognises a format for which nobody can
  // read the body. The readers return when the slots go out of scope.
  FormatSlot vega(NetworkInputKind::Vega), dl(NetworkInputKind::UcinetDl),
      gedcom(NetworkInputKind::Gedcom), mol(NetworkInputKind::MdlMolfile),
      list(NetworkInputKind::MoleculeList), bs(NetworkInputKind::BallAndStick);
  const std::vector<std::tuple<std::string, std::string, NetworkInputKind>> cases = {
      {"1 0.1 0.2 0.3 2\n2 0.3 0.2 0.1 1\n", "x.vgr", NetworkInputKind::Vega},
      {"DL\nN=3\n", "x.dat", NetworkInputKind::UcinetDl},
      {"0 HEAD\n1 CHAR ASCII\n", "x.ged", NetworkInputKind::Gedcom},
      {"benzene.mol\n\n\n  3  2\n", "x.txt", NetworkInputKind::MdlMolfile},
      {"first.mac\n3\n", "x.mac", NetworkInputKind::MoleculeList},
      {";picture.bs\n", "picture.bs", NetworkInputKind::BallAndStick},
  };
  for (const auto& [text, name, expected] : cases) {
    SCOPED_TRACE(name);
    ui.warnings.clear();
    EXPECT_FALSE(Read(text, name));
    // The kind is reported although the read failed, which lets a caller tell a recognised format
    // from text that is nothing known.
    EXPECT_EQ(kind, expected);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"I do not understand that format!"});
    EXPECT_EQ(NetworkList, nullptr);
  }
  // Text in which nothing is recognised fails silently.
  ui.warnings.clear();
  EXPECT_FALSE(Read("hello world\n", "x.txt"));
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(NetworkReaderTest, LineReaderOfAKindReadsAfterDetectionAndRewind) {
  FormatSlot slot(NetworkInputKind::Vega);
  std::vector<std::string> seen;
  NetworkFormatReader vega;
  // Detection has read through the file to find the dimension, so the lines have to be offered
  // again from the start. The check on seen shows that the first line arrives too.
  vega.reopenAfterScan = true;
  vega.readLine = [&](NetworkReadState& st, std::string_view line) {
    // The line is a view, so its text is copied into a string of its own before the reader moves
    // on.
    seen.emplace_back(line);
    // Positions in a line count from 1 here; starting at 1 yields the first token.
    size_t pos = 1;
    std::string_view token;
    NextTokenPunct(line, pos, token);
    const int32_t v = ValInt(token);
    if (v < 1 || v > st.Dimension) {
      // Records the failure in the state and does not leave the function, so the return is needed
      // to keep a bad number from indexing the vertices below.
      FailNetworkLine(st, {"Error: Dimension does not match!"}, line);
      return;
    }
    st.Network->vd[v]->id = std::string(token);
  };
  RegisterNetworkFormat(NetworkInputKind::Vega, vega);
  ASSERT_TRUE(Read("1 0 0 0 2\n3 0 0 0 1\n", "a.vgr"));
  EXPECT_EQ(kind, NetworkInputKind::Vega);
  // The dimension is the largest vertex number at the start of a line, 3, although there are only
  // two lines.
  EXPECT_EQ(CurrentNetwork->dimen, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 0 0 0 2", "3 0 0 0 1"}));
  EXPECT_EQ(CurrentNetwork->vd[3]->id, "3");
  EXPECT_EQ(CurrentNetwork->vsebina, "1. " + path + " (3)");
  // A failing line disposes the network and gives its number back.
  EXPECT_FALSE(Read("2 0 0 0\n0 1 1 1\n", "b.vgr"));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(NextNetworkNumber, 2);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: 0 1 1 1"});
}

TEST_F(NetworkReaderTest, HeaderAndBodyReadersSetTheirOwnLabel) {
  FormatSlot slot(NetworkInputKind::UcinetDl);
  NetworkFormatReader dl;
  dl.scan = [](NetworkReadState& st) {
    if (!ReadNetworkLine(st)) return;
    // Kept as a copy because the error message for a refused header quotes it after st.Line may
    // have moved on. With "N=2" the part after two characters is the dimension.
    st.HeaderLine = std::string(st.Line);
    st.Dimension = ValInt(st.Line.substr(2));
  };
  dl.readBody = [](NetworkReadState& st) {
    st.Network->vsebina = "own label";
    while (st.Ok && ReadNetworkLine(st)) {
      // ReadMatrixRows starts with the line already held in st.Line, so the first row is fetched
      // before the call. Without that it would take "DATA:" for a row.
      if (st.Line == "DATA:" && ReadNetworkLine(st)) ReadMatrixRows(st, 1, "");
    }
  };
  RegisterNetworkFormat(NetworkInputKind::UcinetDl, dl);
  ASSERT_TRUE(Read("DL\nN=2\nDATA:\n0 1\n1 0\n", "x.dat"));
  EXPECT_EQ(CurrentNetwork->vsebina, "own label");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<LineView>{Arc(1, 2, 1), Arc(2, 1, 1)}));
  // An unsound header from a scan is refused like the own one.
  EXPECT_FALSE(Read("DL\nN=-4\n", "y.dat"));
  EXPECT_FALSE(Read("DL\nN=2000000000\n", "y.dat"));
  // Only the second refusal leaves a message: the dimension of -4 fails silently, while 2000000000
  // is reported with the header line that the scan stored.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: N=2000000000"});
  EXPECT_EQ(ListLength(NetworkList), 1);
}

TEST_F(NetworkReaderTest, ExhaustedMemoryFailsTheReadAndDisposesTheNetwork) {
  FormatSlot slot(NetworkInputKind::UcinetDl);
  NetworkFormatReader dl;
  dl.scan = [](NetworkReadState& st) { st.Dimension = 3; };
  // Thrown after the network has been created, which is the case where something has to be cleaned
  // up. The exception must not leave the reader: it becomes a warning, and the network and its
  // number are given back.
  dl.readBody = [](NetworkReadState&) { throw std::bad_alloc(); };
  RegisterNetworkFormat(NetworkInputKind::UcinetDl, dl);
  ReadFirstNetwork();
  EXPECT_FALSE(Read("DL\nN=3\n", "x.dat"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory."});
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CurrentNetwork, first);
  EXPECT_EQ(NextNetworkNumber, 2);
}

TEST_F(NetworkReaderTest, MoleculeListGivesOneNetworkPerMolecule) {
  FormatSlot slot(NetworkInputKind::MoleculeList);
  NetworkFormatReader mac;
  int32_t atom = 0;
  mac.scan = [&](NetworkReadState& st) {
    // The scan runs once for each molecule, so the counter shared with readLine starts anew here.
    // The name line, such as "salt.mac", has been consumed before the scan, which therefore finds
    // the number of atoms.
    atom = 0;
    if (ReadNetworkLine(st)) st.Dimension = ValInt(st.Line);
  };
  mac.readLine = [&](NetworkReadState& st, std::string_view line) {
    ++atom;
    size_t pos = 1;
    std::string_view token;
    NextTokenPunct(line, pos, token);
    st.Network->vd[atom]->id = std::string(token);
    // Ends this network after its last atom and sends the reader on to the next molecule. It also
    // keeps atom from running past the last vertex.
    if (atom == st.Dimension) st.EndOfNetwork = true;
  };
  RegisterNetworkFormat(NetworkInputKind::MoleculeList, mac);
  ASSERT_TRUE(Read("water.mac\n3\nH\nO\nH\nsalt.mac\n2\nNa\nCl\n", "m.mac"));
  ASSERT_EQ(ListLength(NetworkList), 2);
  // The number in brackets is the molecule's place in its file and starts again at 1 with the next
  // file, while the number in front goes on over all networks.
  EXPECT_EQ(NetworkList->vsebina, "1. " + path + " (3) [1]");
  EXPECT_EQ(CurrentNetwork->vsebina, "2. " + path + " (2) [2]");
  EXPECT_EQ(CurrentNetwork->vd[2]->id, "Cl");
  // Lines after the last molecule that make no molecule: the earlier ones stay.
  ASSERT_FALSE(Read("a.mac\n1\nC\nrest\n", "n.mac"));
  EXPECT_EQ(ListLength(NetworkList), 3);
  EXPECT_EQ(CurrentNetwork->vsebina, "3. " + path + " (1) [1]");
}

// ---------------------------------------------------------------- project sections

TEST_F(NetworkReaderTest, ProjectSectionReadsFromTheOpenFileAndLeavesTheEndingLine) {
  const std::string p = WriteTemp("p.omx",
                                  "*Network first one\n*Vertices 2\n1 \"a\"\n*Arcs\n1 2 3\n"
                                  "*Partition part\n*Vertices 2\n1\n2\n");
  TextFileReader file;
  ASSERT_TRUE(file.open(p));
  std::string_view header;
  // The caller takes the "*Network" line itself and passes the name on; the reader begins at the
  // line after it.
  ASSERT_TRUE(file.getLine(header));
  const NetworkRead read = ReadNetwork("first one", false, &file);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(CurrentNetwork->vsebina, "1. first one (2)");
  EXPECT_EQ(Lines(CurrentNetwork), std::vector<LineView>{Arc(1, 2, 3)});
  EXPECT_EQ(read.endLine, "*Partition part");
  // The reader closes no file it was handed. It stays placed after the ending line, so the next
  // section can be read from the same object once endLine has been looked at.
  EXPECT_TRUE(file.isOpen());
  std::string next;
  ASSERT_TRUE(file.getLine(next));
  EXPECT_EQ(next, "*Vertices 2");
  // Not standalone: no log line.
  EXPECT_EQ(ReadFile(SessionLogFileName).find("RDN"), std::string::npos);
}

TEST_F(NetworkReaderTest, LargeFileGivesTheRingsOfAddingItsLinesInOrder) {
  // Large enough for the lines to go into one reserved pool segment; a labelled line, a
  // list line and a second section in between are added one by one.
  constexpr int32_t n = 5000;
  std::vector<std::tuple<int32_t, int32_t, double, bool>> lines;
  std::string text = "*Vertices 5000\n*Arcs\n";
  uint32_t state = 7;
  auto next = [&] {
    // Unsigned arithmetic wraps around by definition, so the sequence is the same everywhere. The
    // lowest eight bits are dropped before the remainder maps the rest to 1..5000.
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 8) % n) + 1;
  };
  bool edges = false;
  for (int k = 0; k < 400000; ++k) {
    const int32_t a = next(), b = next();
    // Values run from 0.5 to 6.5 in steps of one. They are exact in binary and in one decimal, so
    // the text reads back to the same double and plain equality can be used.
    const double value = (k % 7) + 0.5;
    lines.emplace_back(a, b, value, edges);
    text += std::to_string(a) + " " + std::to_string(b) + " " + RealStr(value, 0, 1) + "\n";
    // Comes after the line for k = 1000, so 1001 lines precede it and its index is 1001, as the
    // last check of the test expects.
    if (k == 1000) {
      lines.emplace_back(3, 4, 2, false);
      text += "3 4 2 labelled\n";
    }
    if (k == 200000) {
      text += "*Edges\n";
      // From here on the generated lines are edges, and the list used for comparison has to follow
      // the section the text is in. The loop "5 5" has no value and so gets 1.
      edges = true;
      lines.emplace_back(5, 5, 1, true);
      text += "5 5\n";
    }
  }
  ASSERT_TRUE(Read(text));
  kaz read = CurrentNetwork;
  // Builds the reference with AddLine in file order. Creating it replaces CurrentNetwork, which is
  // why the network just read was stored first.
  CreateNetwork(CurrentNetwork, n, 0);
  kaz made = CurrentNetwork;
  for (const auto& [a, b, value, edge] : lines)
    AddLine(made, LineSpec{.from = a, .to = b, .value = value, .edge = edge});
  auto ring = [](kaz N, int32_t v) {
    std::vector<std::tuple<int32_t, double, bool>> out;
    ForEachLineAt(N, v, ModeAll, [&](linesp p) { out.emplace_back(OtherEnd(p, v), p->val, p->edge); });
    return out;
  };
  // An ASSERT, so the comparison stops at the first vertex that differs and names it.
  for (int32_t v = 1; v <= n; ++v) ASSERT_EQ(ring(read, v), ring(made, v)) << "vertex " << v;
  const std::vector<LineView> all = Lines(read);
  ASSERT_EQ(all.size(), lines.size());
  EXPECT_EQ(all[1001], Arc(3, 4, 2, 1, " labelled"));
}

TEST_F(NetworkReaderTest, ProgressLineEveryMillionLines) {
  std::string text = "*Vertices 1\n";
  text.reserve(3000000);
  // Comment lines count as lines read but add nothing to the network, which keeps a million of
  // them cheap. With the header the total is 1000001.
  for (int k = 0; k < 1000000; ++k) text += "%\n";
  ASSERT_TRUE(Read(text));
  bool found = false;
  for (const std::string& l : ui.reportLines)
    if (l.rfind("        1000000 lines read ...  Time spent: ", 0) == 0) found = true;
  EXPECT_TRUE(found);
  EXPECT_TRUE(ReportHas("        1000001 lines read."));
}

}  // namespace
}  // namespace omrex
