// Tools > Export to Delimited File and Tools > Excel: the tables we write, read back by
// Python's csv module, their log lines, the hand-over to the spreadsheet and the failures.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/stacks.h"
#include "model/session/command_memory.h"
#include "model/session/options.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"
#include "macro/macro_run.h"
#include "shell_fixture.h"
#include "tools_support.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/tools_common.h"
#include "ui/tools_runner.h"
#include "ui/tools_tables.h"

namespace omrex::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A JSON string (our texts hold no control characters but the tab).
std::string Json(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\t') {
      out += "\\t";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
std::string Json(const std::vector<std::vector<std::string>>& rows) {
  std::string out = "[";
  for (size_t r = 0; r < rows.size(); ++r) {
    out += r ? ",[" : "[";
    for (size_t c = 0; c < rows[r].size(); ++c) out += (c ? "," : "") + Json(rows[r][c]);
    out += "]";
  }
  return out + "]";
}

class ToolsTablesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallProgramRunner(&programs);
  }
  void TearDown() override {
    InstallProgramRunner(nullptr);
    ShellTest::TearDown();
  }

  static clu1* Partition(const std::vector<int32_t>& values, const std::string& title) {
    clu1* c = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    for (size_t i = 0; i < values.size(); ++i) c->p[i + 1] = values[i];
    c->vsebina = IntStr(c->oznaka_tabele) + ". " + title;
    return c;
  }
  static vec* Vector(const std::vector<double>& values, const std::string& title) {
    vec* v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v->p[i + 1] = values[i];
    v->vsebina = IntStr(v->oznaka_tabele) + ". " + title;
    return v;
  }
  static net1* Network(int32_t n, int32_t firstMode, const std::vector<std::string>& labels) {
    CreateNetwork(CurrentNetwork, n, firstMode);
    for (size_t v = 0; v < labels.size(); ++v) CurrentNetwork->vd[v + 1]->id = labels[v];
    CurrentNetwork->vsebina = IntStr(CurrentNetwork->oznaka_tabele) + ". Net";
    return CurrentNetwork;
  }
  static void Line(net1* N, int32_t from, int32_t to, double value, bool edge = false) {
    AddLine(N, LineSpec{.from = from, .to = to, .value = value, .edge = edge});
  }
  std::string In(const std::string& name) const { return JoinPath(dir_.string(), name); }
  std::vector<std::string> LogLines() const { return Lines(ReadFile(SessionLogFileName)); }
  std::vector<std::string> CommandLines() const {
    std::vector<std::string> out;
    for (const std::string& l : LogLines())
      if (!l.empty() && l[0] != '%') out.push_back(l);
    return out;
  }

  RecordingProgramRunner programs;
};

// Python's csv module reads every form of the table with the delimiter its code names, in
// its encoding, with or without the byte-order mark, and gets our rows, values and labels:
// labels holding blanks, the delimiter, quotes and characters outside the code page.
TEST_F(ToolsTablesTest, PythonCsvReadsTheTables) {
  const std::string python = FindProgram("/usr/bin/python3");
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  Network(3, 0, {"Ann Lee", "semi;colon,comma\ttab", "say \"hi\" \xc4\x8d"});
  Partition({1, 2, 3}, "Groups, \"A\"");
  Vector({0.5, -2, 1e-5, 7}, "Weights");
  struct Case {
    int32_t code;
    bool bom;
    const char* delimiter;
    const char* encoding;
  };
  const Case cases[] = {{11, true, "\t", "cp1252"},
                        {2, true, ";", "utf-8-sig"},
                        {3, false, ",", "utf-8"},
                        {14, false, " ", "cp1252"},
                        {1, true, "\t", "utf-8-sig"}};
  const std::string check = WriteTemp("check.py", R"(
import csv, json, sys
name, encoding, delimiter, expected = sys.argv[1:5]
with open(name, newline="", encoding=encoding) as f:
    rows = list(csv.reader(f, delimiter=delimiter))
expected = json.load(open(expected, encoding="utf-8"))
if rows != expected:
    print("read:", rows)
    print("expected:", expected)
    sys.exit(1)
)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string file = In("table" + IntStr(c.code) + ".txt");
    ASSERT_TRUE(ExportPartitionsVectorsTab({file, -1, 0, c.bom, c.code, 2}));
    const bool utf8 = c.code < 10;
    const std::string special = utf8 ? "say \"hi\" \xc4\x8d" : "say \"hi\" &#269;";
    const std::vector<std::vector<std::string>> expected = {
        {"Number", "Label", "Groups, \"A\"", "Weights"},
        {"1", "Ann Lee", "1", "0.500000000"},
        {"2", "semi;colon,comma\ttab", "2", "-2"},
        {"3", special, "3", "1.0000000E-5"},
        {"4", "", "", "7"}};
    WriteTemp("expected.json", Json(expected));
    std::string output;
    EXPECT_EQ(RunProgram({python, check, file, c.encoding, c.delimiter, In("expected.json")},
                         output),
              0)
        << output;
    EXPECT_EQ(ReadFile(file).rfind("\xef\xbb\xbf", 0) == 0, utf8 && c.bom);
  }
}

// The documented cases, byte by byte: ragged columns end in the delimiter, short headers, a label
// of two words in quotes and one of one word without, ".txt" added to a name without an
// extension; the current partition's export logs, a selection by cluster does not.
TEST_F(ToolsTablesTest, PartitionTablesAndTheirLogLines) {
  Partition({1, 2, 3}, "First");
  Partition({4, 5, 6, 7, 8}, "Second");
  EXPECT_TRUE(ExportPartitionsVectorsTab({In("both"), -1, 1, false, 11, 1}));
  EXPECT_EQ(ReadFile(In("both.txt")),
            "Number\tC1\tC2\n1\t1\t4\n2\t2\t5\n3\t3\t6\n4\t\t7\n5\t\t8\n");
  Network(2, 0, {"Ann Lee", "Bob"});
  EXPECT_TRUE(ExportPartitionsVectorsTab({In("current.txt"), 0, 1, true, 11, 2}));
  EXPECT_EQ(ReadFile(In("current.txt")),
            "Number\tLabel\t\"Second\"\n1\t\"Ann Lee\"\t4\n2\tBob\t5\n3\t\t6\n4\t\t7\n5\t\t8\n");
  NewCluster(ClusterList, CurrentCluster);
  IntRingAddUnique(CurrentCluster->k, 1);
  EXPECT_TRUE(ExportPartitionsVectorsTab({In("cluster.txt"), 1, 1, true, 11, 1}));
  EXPECT_EQ(Lines(ReadFile(In("cluster.txt")))[0], "Number\tLabel\tC1");
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"C 2 WTABCLUVEC \"" + In("both.txt") + "\" -1 1 1 11 0",
                                      "C 2 WTABCLUVEC \"" + In("current.txt") + "\" 0 1 2 11 1"}));
}

// The network's matrix: the header starts with the delimiter, parallel lines are summed and
// an edge counts both ways; a 2-mode network gives its first-mode rows and second-mode
// columns, whatever the direction of its arcs. The export logs WTABNET.
TEST_F(ToolsTablesTest, NetworkMatrices) {
  net1* N = Network(3, 0, {"a", "b c", "d"});
  Line(N, 1, 2, 1);
  Line(N, 1, 2, 2);
  Line(N, 3, 2, 0.25, true);
  EXPECT_TRUE(ExportNetworkTab(N, In("net.csv"), 3, false));
  EXPECT_EQ(ReadFile(In("net.csv")),
            ",a,\"b c\",d\na,0,3,0\n\"b c\",0,0,0.250000000\nd,0,0.250000000,0\n");
  net1* M = Network(3, 1, {"r", "x", "y"});
  Line(M, 3, 1, 4);
  Line(M, 1, 2, 1);
  EXPECT_TRUE(ExportNetworkTab(M, In("two"), 14, false));
  EXPECT_EQ(ReadFile(In("two.txt")), " x y\nr 1 4\n");
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{
                                "N 1 WTABNET \"" + In("net.csv") + "\" 3 0 (3)",
                                "N 2 WTABNET \"" + In("two.txt") + "\" 14 0 (3)"}));
}

// A folder we cannot write to: the warning names the file, nothing is written or logged;
// a large matrix asks first and a batch run answers No.
TEST_F(ToolsTablesTest, FailuresLeaveNoFile) {
  net1* N = Network(2, 0, {"a", "b"});
  Partition({1, 2}, "P");
  EXPECT_FALSE(ExportNetworkTab(N, In("missing/net.txt"), 11, false));
  EXPECT_FALSE(ExportPartitionsVectorsTab({In("missing/p.txt"), 0, 1, false, 11, 1}));
  EXPECT_EQ(ui.warnings,
            (std::vector<std::string>{NotWrittenWarning(In("missing/net.txt"), ENOENT),
                                      NotWrittenWarning(In("missing/p.txt"), ENOENT)}));
  EXPECT_FALSE(std::filesystem::exists(In("missing")));
  Network(6000, 0, {});
  EXPECT_FALSE(ExportNetworkTab(CurrentNetwork, In("large.txt"), 11, false));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(In("large.txt")));
  EXPECT_TRUE(CommandLines().empty());
}

// Send to Excel writes the first free excel<i>.txt with titles as headers in the delimiter
// of the settings and opens it with the located program, else the desktop's handler, else
// a message naming the file; each success logs EXCEL. Without a located program nothing
// is written.
TEST_F(ToolsTablesTest, SendToExcelAndOpenInExcel) {
  Partition({1, 2}, "Halves");
  std::string file;
  EXPECT_FALSE(SendToExcel("", file, ExcelObjects::CurrentPartition));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Cannot run program Excel. Locate the program first."});
  EXPECT_FALSE(std::filesystem::exists(In("excel1.txt")));

  std::filesystem::create_directory(In("excel1.txt"));  // a name that cannot be written
  ASSERT_TRUE(SendToExcel("/opt/calc", file, ExcelObjects::AllPartitions));
  EXPECT_EQ(file, In("excel2.txt"));
  EXPECT_EQ(ReadFile(file), "Number\t\"Halves\"\n1\t1\n2\t2\n");
  Options().SetSaveUnicode(true);
  ASSERT_TRUE(SendToExcel("/opt/calc", file, ExcelObjects::CurrentPartition));
  EXPECT_EQ(ReadFile(file), "\xef\xbb\xbfNumber;\"Halves\"\n1;1\n2;2\n");

  EXPECT_TRUE(OpenInExcel("/opt/calc", file));
  programs.startResult = false;
  EXPECT_TRUE(OpenInExcel("/opt/calc", file));
  programs.openResult = false;
  EXPECT_FALSE(OpenInExcel("/opt/calc", file));
  EXPECT_EQ(ui.messages.back(), "Problems calling Excel. Check \"Tools / Excel / Locate Excel\"");
  EXPECT_EQ(programs.started.size(), 3u);
  EXPECT_EQ(programs.started[0], (ProgramStart{"/opt/calc", {file}, "", {}}));
  EXPECT_EQ(programs.opened, (std::vector<std::string>{file, file}));
  std::vector<std::string> excel;
  for (const std::string& l : CommandLines())
    if (l.rfind("EXCEL ", 0) == 0) excel.push_back(l);
  EXPECT_EQ(excel, (std::vector<std::string>(2, "EXCEL \"/opt/calc\" \"" + file + "\"")));

  // No name can be made in the output folder: the message names the last one tried.
  NetDir = WorkDir = In("missing");
  EXPECT_FALSE(SendToExcel("/opt/calc", file, ExcelObjects::AllPartitions));
  EXPECT_EQ(ui.messages.back(),
            "Cannot create file " + In("missing/excel1000.txt") + "\n" + std::strerror(ENOENT));
  EXPECT_FALSE(std::filesystem::exists(In("missing")));
}

// The menu's selections by cluster: the partitions whose numbers the cluster holds, no
// WTABCLUVEC line; Send to Excel then logs only the EXCEL line of the file it opened.
TEST_F(ToolsTablesTest, SelectionsByClusterFromTheMenu) {
  Partition({1, 2}, "One");
  Partition({3, 4}, "Two");
  Partition({5, 6}, "Three");
  NewCluster(ClusterList, CurrentCluster);
  IntRingAddUnique(CurrentCluster->k, 3);
  IntRingAddUnique(CurrentCluster->k, 1);
  CurrentCluster->dimen = 2;
  ASSERT_TRUE(RunMenuItem("PartitionsselectedbyCluster3"));
  EXPECT_EQ(ReadFile(In("excel1.txt")), "Number\t\"One\"\t\"Three\"\n1\t1\t5\n2\t2\t6\n");
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"EXCEL \"Excel\" \"" + In("excel1.txt") + "\""});
  ui.Answer(In("cluster.txt"));
  ASSERT_TRUE(RunMenuItem("PartitionsselectedbyCluster2"));
  EXPECT_EQ(ReadFile(In("cluster.txt")), "Number\t\"One\"\t\"Three\"\n1\t1\t5\n2\t2\t6\n");
  EXPECT_EQ(CommandLines().size(), 1u);
}

// The numbers of a replayed table line: a selection 0, 1 or -1, a kind 0..2 and a header
// style 1 or 2, the choices the Tools offer; a delimiter code and a byte-order mark as the
// writers read them (any code: below 10 a UTF-8 file, its last digit the delimiter; the mark
// when the flag is 1). Anything else (no number, past 32 bits, a choice no item offers)
// refuses the line with its text and writes nothing; the others run and are logged as the
// file was written.
TEST_F(ToolsTablesTest, ReplayedTableLinesTakeTheOfferedChoicesAndAnyCode) {
  Network(2, 0, {"a", "b"});
  Partition({1, 2}, "One");
  const std::string t = "\"" + In("t.txt") + "\"";
  const std::string refused[] = {
      "N 1 WTABNET " + t + " 1 2147483648 (2)", "N 1 WTABNET " + t + " nan 0 (2)",
      "C 1 WTABCLUVEC " + t + " 2 1 1 11 0",    "C 1 WTABCLUVEC " + t + " 0 3 1 11 0",
      "C 1 WTABCLUVEC " + t + " 0 1 0 11 0",    "C 1 WTABCLUVEC " + t + " 0 1 1 11 1e400",
  };
  for (const std::string& line : refused) {
    SCOPED_TRACE(line);
    ui.Clear();
    std::filesystem::remove(In("t.txt"));
    const size_t logged = CommandLines().size();
    RunMacroCommand(line, {});
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], "Error in line: " + line);
    EXPECT_FALSE(std::filesystem::exists(In("t.txt")));
    EXPECT_EQ(CommandLines().size(), logged);
  }
  const struct {
    std::string line, logged;
    bool mark;  // the file starts with the byte-order mark
  } runs[] = {
      {"N 1 WTABNET " + t + " 14 1 (2)", "N 1 WTABNET " + t + " 14 1 (2)", false},
      {"N 1 WTABNET " + t + " 3 1 (2)", "N 1 WTABNET " + t + " 3 1 (2)", true},
      {"N 1 WTABNET " + t + " 1 257 (2)", "N 1 WTABNET " + t + " 1 0 (2)", false},
      {"N 1 WTABNET " + t + " 5 -1 (2)", "N 1 WTABNET " + t + " 5 0 (2)", false},
      {"C 1 WTABCLUVEC " + t + " -1 0 2 4 1", "C 1 WTABCLUVEC " + t + " -1 0 2 4 1", true},
      {"C 1 WTABCLUVEC " + t + " 0 1 1 10 0", "C 1 WTABCLUVEC " + t + " 0 1 1 10 0", false},
      {"C 1 WTABCLUVEC " + t + " 0 1 1 -11 7", "C 1 WTABCLUVEC " + t + " 0 1 1 -11 0", false},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.line);
    ui.Clear();
    std::filesystem::remove(In("t.txt"));
    EXPECT_TRUE(RunMacroCommand(r.line, {}));
    EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
    EXPECT_EQ(CommandLines().back(), r.logged);
    EXPECT_EQ(ReadFile(In("t.txt")).rfind("\xEF\xBB\xBF", 0) == 0, r.mark);
  }
}

// A replayed EXCEL line opens its file with the located program, never with the one the
// line names, and logs the line of what it did.
TEST_F(ToolsTablesTest, ReplayedExcelLineStartsOnlyTheLocatedProgram) {
  Shell().openInSpreadsheet = [](const std::string& f) { return OpenFileInSpreadsheet(f); };
  CommandMemory().SetHint("LocateExcel1", "/opt/located calc");
  WriteTemp("x.mcr", "EXCEL \"/bin/evil\" \"" + In("t.txt") + "\"\n");
  EXPECT_TRUE(PlayMacroFile(In("x.mcr"), false));
  ASSERT_EQ(programs.started.size(), 1u);
  EXPECT_EQ(programs.started[0].program, "/opt/located calc");
  EXPECT_EQ(CommandLines().back(), "EXCEL \"/opt/located calc\" \"" + In("t.txt") + "\"");
}

// The delimiter items keep their choice (1..4) in the Tag and show its name in the caption;
// the delimiter code follows the Options' UTF-8 choice.
TEST_F(ToolsTablesTest, DelimiterSettings) {
  ui.Answer("3");
  EXPECT_TRUE(RunMenuItem("Ascii1"));
  EXPECT_EQ(CommandMemory().Tag("Ascii1"), 3);
  EXPECT_EQ(CommandMemory().Caption("Ascii1"), "ASCII: Comma     ");
  ui.Answer("5");
  ui.Answer("4");
  EXPECT_TRUE(RunMenuItem("UTF81"));
  EXPECT_EQ(CommandMemory().Caption("UTF81"), "UTF8: Space");
  EXPECT_EQ(DelimiterCode(), 13);
  Options().SetSaveUnicode(true);
  EXPECT_EQ(DelimiterCode(), 4);
  EXPECT_EQ(DelimiterOf(0), '\t');
  EXPECT_EQ(DelimitedField("a\"b", ','), "\"a\"\"b\"");
}

}  // namespace
}  // namespace omrex::test
