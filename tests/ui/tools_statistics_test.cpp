// Tools > R and Tools > SPSS: the files we write, run by R (Rscript) and PSPP where they are
// installed, the start of the located program, and the failures.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/stacks.h"
#include "model/session/command_memory.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "shell_fixture.h"
#include "tools_support.h"
#include "ui/menu_table.h"
#include "ui/tools_runner.h"
#include "ui/tools_statistics.h"
#include "netops/network_matrices.h"
#include "model/session/report.h"

namespace omrex::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

class ToolsStatisticsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallProgramRunner(&programs);
  }
  void TearDown() override {
    InstallProgramRunner(nullptr);
    ShellTest::TearDown();
  }

  static net1* Network(int32_t n, int32_t firstMode, const std::vector<std::string>& labels,
                       const std::string& title) {
    CreateNetwork(CurrentNetwork, n, firstMode);
    for (size_t v = 0; v < labels.size(); ++v) CurrentNetwork->vd[v + 1]->id = labels[v];
    CurrentNetwork->vsebina = IntStr(CurrentNetwork->oznaka_tabele) + ". " + title;
    return CurrentNetwork;
  }
  static void Line(net1* N, int32_t from, int32_t to, double value, bool edge = false) {
    AddLine(N, LineSpec{.from = from, .to = to, .value = value, .edge = edge});
  }
  static vec* Vector(const std::vector<double>& values, const std::string& title) {
    vec* v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v->p[i + 1] = values[i];
    v->vsebina = IntStr(v->oznaka_tabele) + ". " + title;
    return v;
  }
  static clu1* Partition(const std::vector<int32_t>& values, const std::string& title) {
    clu1* c = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    for (size_t i = 0; i < values.size(); ++i) c->p[i + 1] = values[i];
    c->vsebina = IntStr(c->oznaka_tabele) + ". " + title;
    return c;
  }
  static void Cluster(const std::vector<int32_t>& members) {
    NewCluster(ClusterList, CurrentCluster);
    for (int32_t m : members) IntRingAddUnique(CurrentCluster->k, m);
    CurrentCluster->dimen = static_cast<int32_t>(members.size());
  }

  std::string Dir() const { return dir_.string(); }
  std::string In(const std::string& name) const { return JoinPath(Dir(), name); }

  // The objects of the R check: a 1-mode network with labels holding '"' and '\', a 2-mode
  // network with an arc from the second mode to the first, and two vectors (one with a
  // missing value and a title holding '"').
  void RObjects() {
    net1* N = Network(3, 0, {"a", "b\"q", "c\\d"}, "Trade \"77\" C:\\data");
    Line(N, 1, 2, 2, true);
    Line(N, 2, 3, 0.5);
    net1* M = Network(4, 2, {"r1", "r 2", "c1", "c2"}, "Members");
    Line(M, 1, 3, 1);
    Line(M, 4, 2, 4);
    Line(M, 1, 4, 2.5, true);
    Vector({0.0005, 2.5, MissingValue, 3}, "Degrees \"in\"");
    Vector({1e-20, -2}, "Tiny");
  }

  RecordingProgramRunner programs;
};

// R sources the script (through OmrexSource.r, as the started R would) and finds each
// network as a matrix with its dimensions, entries, names and comment, and each vector with
// its values, missing value and comment; the utility functions write our files.
TEST_F(ToolsStatisticsTest, RBuildsTheMatricesAndVectorsOfTheScript) {
  const std::string rscript = FindProgram("Rscript");
  if (rscript.empty()) GTEST_SKIP() << "Rscript is not installed";
  RObjects();
  EXPECT_FALSE(SendToR(NetworkList, VectorList, ToolsSelection::All, ""));
  const std::string check = WriteTemp("check.r", R"(
source(")" + RStringText(In("OmrexSource.r")) + R"(")
stopifnot(identical(dim(n1), c(3L, 3L)))
stopifnot(n1[1,2] == 2, n1[2,1] == 2, n1[2,3] == 0.5, n1[3,2] == 0, sum(n1) == 4.5)
stopifnot(identical(colnames(n1), c("a", "b\"q", "c\\d")))
stopifnot(identical(rownames(n1), colnames(n1)))
stopifnot(identical(comment(n1), "Trade \"77\" C:/data"))
stopifnot(identical(dim(n2), c(2L, 2L)))
stopifnot(n2[1,1] == 1, n2[2,2] == 4, n2[1,2] == 2.5, n2[2,1] == 0)
stopifnot(identical(rownames(n2), c("r1", "r 2")), identical(colnames(n2), c("c1", "c2")))
stopifnot(identical(comment(n2), "Members"))
stopifnot(length(v1) == 4, v1[1] == 0.0005, v1[2] == 2.5, is.na(v1[3]), v1[4] == 3)
stopifnot(identical(comment(v1), "Degrees \"in\""))
stopifnot(all(v2 == c(1e-20, -2)))
out <- tempfile()
savevector(v1[c(1,2,4)], out)
stopifnot(identical(readLines(out), c("*Vertices 3", "5e-04", "2.5", "3")))
savenetwork(n2, out, 2)
stopifnot(identical(readLines(out)[1:3], c("*Vertices 4 2", "1 \"r1\"", "2 \"r 2\"")))
stopifnot(length(grep("^1 3 1$", readLines(out))) == 1)
savematrix(n2, out, 2)
stopifnot(isTRUE(all.equal(unname(loadmatrix(out)), unname(n2), check.attributes = FALSE)))
cat("CHECKED\n")
)");
  std::string output;
  EXPECT_EQ(RunProgram({rscript, "--vanilla", check}, output, Dir()), 0) << output;
  EXPECT_NE(output.find("CHECKED"), std::string::npos) << output;
  EXPECT_NE(output.find(" n1  :  Trade \"77\" C:/data"), std::string::npos) << output;
}

// The script's lines as laid out: the source line, the banner, the sections in order and
// the 70 utility lines; the located R starts with its arguments and R_PROFILE and the
// command logs WRITER; without a program the message names the script and nothing is
// logged.
TEST_F(ToolsStatisticsTest, RFilesStartAndLog) {
  net1* N = Network(2, 0, {"x", "y"}, "Pair");
  Line(N, 1, 2, 1);
  Vector({1, 2}, "Values");
  EXPECT_TRUE(SendToR(N, CurrentVector, ToolsSelection::Given, "/opt/R dir/bin/R"));
  EXPECT_EQ(ReadFile(In("OmrexSource.r")), "source(\"" + In("OmrexR.r") + "\")\n");
  const std::vector<std::string> r = Lines(ReadFile(In("OmrexR.r")));
  ASSERT_EQ(r.size(), 6u + 8u + 5u + 70u);
  EXPECT_EQ(r[0], R"(cat("########################################",sep="\n"))");
  EXPECT_EQ(r[1], R"(cat(" R called from Omrex                    ",sep="\n"))");
  EXPECT_EQ(r[3], "cat(\" on " + BannerDate() + std::string(26, ' ') + "\",sep=\"\\n\")");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[static_cast<size_t>(i)].size(), 56u) << r[static_cast<size_t>(i)];
  EXPECT_EQ(r[5], "cat(\"" + std::string(71, '-') + "\",sep=\"\\n\")");
  EXPECT_EQ(r[6], R"(cat(" The following networks/matrices read:",sep="\n"))");
  EXPECT_EQ(r[14], R"(cat(" The following vectors read:",sep="\n"))");
  EXPECT_EQ(r[15], "v1<-c(1,2)");
  EXPECT_EQ(std::vector<std::string>(r.end() - 70, r.end()), RHelperLines());
  EXPECT_EQ(r.back(), R"(cat("",sep="\n"))");

  ASSERT_EQ(programs.started.size(), 1u);
  EXPECT_EQ(programs.started[0],
            (ProgramStart{"/opt/R dir/bin/R", {"-q", "--no-restore"}, "",
                          {{"R_PROFILE", In("OmrexSource.r")}}}));
  EXPECT_EQ(Lines(ReadFile(SessionLogFileName)).back(), "N 1 WRITER /opt/R dir/bin/R");
  EXPECT_TRUE(Contains(ui.reportLines, " Source R code file " + In("OmrexR.r") + " generated."));

  const auto writerLines = [] {
    int count = 0;
    for (const std::string& line : Lines(ReadFile(SessionLogFileName)))
      count += line.find(" WRITER ") != std::string::npos;
    return count;
  };
  EXPECT_FALSE(SendToR(N, nullptr, ToolsSelection::Given, ""));
  programs.startResult = false;
  EXPECT_FALSE(SendToR(N, nullptr, ToolsSelection::Given, "/no/such/R"));
  const std::string message = "Cannot run program Rgui/R. Locate the program first.\nOr, you can run " +
                              In("OmrexR.r") + " in R manually.";
  EXPECT_EQ(ui.messages, (std::vector<std::string>{message, message}));
  EXPECT_EQ(writerLines(), 1) << ReadFile(SessionLogFileName);
  EXPECT_EQ(programs.started.size(), 2u);
}

// The networks selected by the cluster are those whose numbers it holds.
TEST_F(ToolsStatisticsTest, RSelectionByCluster) {
  for (int k = 1; k <= 3; ++k) Network(1, 0, {"v"}, "Net" + IntStr(k));
  Cluster({1, 3, 7});
  EXPECT_FALSE(SendToR(CurrentNetwork, nullptr, ToolsSelection::ByCluster, ""));
  const std::string r = ReadFile(In("OmrexR.r"));
  EXPECT_NE(r.find("n1<-matrix"), std::string::npos);
  EXPECT_EQ(r.find("n2<-matrix"), std::string::npos);
  EXPECT_NE(r.find("n3<-matrix"), std::string::npos);
}

// PSPP runs the partitions and vectors without an error line and reads the values and
// labels we wrote; the located SPSS starts with the file and the command logs
// WRITESPSSVECPAR.
TEST_F(ToolsStatisticsTest, PsppReadsPartitionsAndVectors) {
  CreateNetwork(CurrentNetwork, 3, 0);
  CurrentNetwork->vd[1]->id = "Ann Lee";
  Partition({1, 2, 1}, "Groups \"A\"");
  Partition({3, 3, 0}, "Cores");
  Vector({0.5, 3, -1e-5}, "Weights");
  EXPECT_TRUE(SendToSpss(nullptr, CurrentPartition, CurrentVector, "/opt/spss", ToolsSelection::All));
  const std::string file = In("OmrexSPSS.sps");
  EXPECT_EQ(programs.started.back(), (ProgramStart{"/opt/spss", {file}, "", {}}));
  EXPECT_EQ(Lines(ReadFile(SessionLogFileName)).back(), "V 1 WRITESPSSVECPAR /opt/spss");
  const std::vector<std::string> s = Lines(ReadFile(file));
  const std::vector<std::string> banner = SpssHeaderLines();
  ASSERT_GT(s.size(), banner.size());
  EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + 7), banner);
  for (size_t i = 0; i + 1 < banner.size(); ++i) EXPECT_EQ(banner[i].size(), 50u) << banner[i];
  EXPECT_EQ(banner[1], "COMMENT   #   SPSS called from Omrex             #");
  EXPECT_EQ(s[7], "DATA LIST RECORDS=5 / vertxlab (A25) / vertexID (F8.0)");
  EXPECT_TRUE(Contains(s, " C1 \"1. Groups \"\"A\"\"\""));
  EXPECT_TRUE(Contains(s, "3."));  // a vector value 3 with the decimal separator

  const std::string pspp = FindProgram("pspp");
  if (pspp.empty()) GTEST_SKIP() << "pspp is not installed";
  WriteTemp("check.sps", ReadFile(file) +
                             "SAVE TRANSLATE /OUTFILE='values.csv' /TYPE=CSV /FIELDNAMES /REPLACE.\n"
                             "DISPLAY LABELS.\n");
  std::string output;
  EXPECT_EQ(RunProgram({pspp, "-o", In("out.txt"), In("check.sps")}, output, Dir()), 0) << output;
  const std::string listing = ReadFile(In("out.txt"));
  EXPECT_EQ(listing.find("error"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("warning"), std::string::npos) << listing;
  EXPECT_NE(listing.find("1. Groups \"A\""), std::string::npos) << listing;
  EXPECT_EQ(Lines(ReadFile(In("values.csv"))),
            (std::vector<std::string>{"vertxlab,vertexID,C1,C2,V1", "Ann Lee,1,1,3,0.5",
                                      "v2,2,2,3,3", "v3,3,1,0,-1e-05"}));
}

// A NUL byte in a label (a UTF-8 network file may hold one) is written as the character
// reference "&#0;": R and PSPP end or misread a string at a raw NUL.
TEST_F(ToolsStatisticsTest, NulBytesInLabelsAreWrittenAsReferences) {
  const std::string nul(1, '\0');
  net1* N = Network(2, 0, {"a" + nul + "b", "c"}, "Net" + nul + "x");
  Line(N, 1, 2, 1);
  Partition({1, 2}, "Groups" + nul);
  Vector({0.5, 3}, "Weights" + nul);
  EXPECT_FALSE(SendToR(NetworkList, VectorList, ToolsSelection::All, ""));
  EXPECT_TRUE(SendToSpss(nullptr, CurrentPartition, CurrentVector, "/opt/spss", ToolsSelection::All));
  const std::string spssValues = ReadFile(In("OmrexSPSS.sps"));
  EXPECT_TRUE(SendToSpss(N, nullptr, nullptr, "/opt/spss", ToolsSelection::Given));
  const std::string spssMatrix = ReadFile(In("OmrexSPSS.sps"));
  const std::string r = ReadFile(In("OmrexR.r"));
  for (const std::string* text : {&r, &spssValues, &spssMatrix}) {
    EXPECT_EQ(text->find('\0'), std::string::npos);
    EXPECT_NE(text->find("&#0;"), std::string::npos);
  }
  EXPECT_NE(r.find(R"(colnames(n1)<-c("a&#0;b","c"))"), std::string::npos);
  EXPECT_NE(r.find(R"(comment(n1)<-"Net&#0;x")"), std::string::npos);
  EXPECT_NE(spssValues.find("a&#0;b"), std::string::npos);
  EXPECT_NE(spssValues.find("\"1. Groups&#0;\""), std::string::npos);
  EXPECT_NE(spssMatrix.find(" v1 \"a&#0;b\""), std::string::npos);
}

// PSPP reads the 2-mode network as cases (DATA LIST) and the 1-mode network as a matrix
// (MATRIX DATA), with the values we wrote.
TEST_F(ToolsStatisticsTest, PsppReadsNetworkMatrices) {
  net1* M = Network(4, 2, {"r1", "r \"2\"", "c1", "c2"}, "Members");
  Line(M, 1, 3, 1);
  Line(M, 4, 2, 4);
  net1* N = Network(3, 0, {"a", "b\"q", "c\\d"}, "Trade");
  Line(N, 1, 2, 2, true);
  Line(N, 2, 3, 0.5);
  const std::string pspp = FindProgram("pspp");
  struct Case {
    net1* network;
    std::vector<std::string> csv;
  };
  const Case cases[] = {
      {M, {"caselab,caseID,col1,col2", "r1,1,1,0", "\"r \"\"2\"\"\",2,0,4"}},
      {N, {"ROWTYPE_,VARNAME_,v1,v2,v3", "MAT,v1,0,2,0", "MAT,v2,2,0,0.5", "MAT,v3,0,0,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network->vsebina);
    EXPECT_TRUE(SendToSpss(c.network, nullptr, nullptr, "/opt/spss", ToolsSelection::Given));
    EXPECT_EQ(Lines(ReadFile(SessionLogFileName)).back(),
              "N 1 WRITESPSSNET " + IntStr(c.network->oznaka_tabele) + " /opt/spss");
    if (pspp.empty()) continue;
    WriteTemp("check.sps",
              ReadFile(In("OmrexSPSS.sps")) +
                  "SAVE TRANSLATE /OUTFILE='values.csv' /TYPE=CSV /FIELDNAMES /REPLACE.\n");
    std::string output;
    EXPECT_EQ(RunProgram({pspp, "-o", In("out.txt"), In("check.sps")}, output, Dir()), 0) << output;
    const std::string listing = ReadFile(In("out.txt"));
    EXPECT_EQ(listing.find("error"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("warning"), std::string::npos) << listing;
    EXPECT_EQ(Lines(ReadFile(In("values.csv"))), c.csv);
  }
  if (pspp.empty()) GTEST_SKIP() << "pspp is not installed";
}

// Partitions of different dimensions: the warning, a file with the banner and no data,
// nothing started, nothing logged.
// Which programs run in a terminal: the console R and PSPP, by their file names; the
// graphical front ends start directly.
TEST(OutsidePrograms, ConsoleProgramsByName) {
  const struct {
    const char* path;
    bool console;
  } cases[] = {{"/usr/bin/R", true},           {"/usr/lib/R/bin/R", true},
               {"C:/R/bin/Rterm.exe", true},   {"/usr/bin/pspp", true},
               {"/usr/bin/rstudio", false},    {"/usr/bin/rkward", false},
               {"/usr/bin/psppire", false},    {"C:/R/bin/Rgui.exe", false},
               {"/usr/bin/Rscript", false},    {"/usr/bin/libreoffice", false},
               {"/opt/R dir/run", false},      {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsConsoleProgram(c.path), c.console) << c.path;
}

// A console program in a terminal: "-e", the added variables through env, the program and
// its arguments unchanged, one each; the folder stays.
TEST(OutsidePrograms, StartInTerminal) {
  const ProgramStart r{"/usr/bin/R", {"-q", "--no-restore"}, "/data", {{"R_PROFILE", "/d/a b.r"}}};
  EXPECT_EQ(InTerminal(r, "/usr/bin/x-terminal-emulator"),
            (ProgramStart{"/usr/bin/x-terminal-emulator",
                          {"-e", "env", "R_PROFILE=/d/a b.r", "/usr/bin/R", "-q", "--no-restore"},
                          "/data",
                          {}}));
  EXPECT_EQ(InTerminal({"/usr/bin/pspp", {"x y.sps", "-"}, "", {}}, "xterm"),
            (ProgramStart{"xterm", {"-e", "/usr/bin/pspp", "x y.sps", "-"}, "", {}}));
}

// SPSS located as pspp starts psppire beside it, else pspp keeping its session open after
// the syntax ("-"); any other program gets the syntax file alone.
TEST_F(ToolsStatisticsTest, PsppStartsItsGraphicalFrontOrStaysOpen) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::path(Dir()) / "bin";
  fs::create_directories(bin);
  const std::string pspp = (bin / "pspp").string();
  std::ofstream(pspp) << "#!/bin/sh\n";
  fs::permissions(pspp, fs::perms::owner_all);
  EXPECT_EQ(SpssStart(pspp, "/d/OmrexSPSS.sps"),
            (ProgramStart{pspp, {"/d/OmrexSPSS.sps", "-"}, "", {}}));
  const std::string gui = (bin / "psppire").string();
  std::ofstream(gui) << "#!/bin/sh\n";
  fs::permissions(gui, fs::perms::owner_all);
  EXPECT_EQ(SpssStart(pspp, "/d/OmrexSPSS.sps"), (ProgramStart{gui, {"/d/OmrexSPSS.sps"}, "", {}}));
  EXPECT_EQ(SpssStart("/opt/spss", "/d/x.sps"), (ProgramStart{"/opt/spss", {"/d/x.sps"}, "", {}}));

  CreateNetwork(CurrentNetwork, 3, 0);
  Vector({1, 2, 3}, "Weights");
  EXPECT_TRUE(SendToSpss(nullptr, nullptr, CurrentVector, pspp, ToolsSelection::Given));
  EXPECT_EQ(programs.started.back(), (ProgramStart{gui, {In("OmrexSPSS.sps")}, "", {}}));
  EXPECT_EQ(Lines(ReadFile(SessionLogFileName)).back(), "V 1 WRITESPSSVECPAR " + pspp);
}

TEST_F(ToolsStatisticsTest, SpssDimensionsMustAgree) {
  struct Case {
    bool partitions, vectors;
    const char* warning;
  };
  const Case cases[] = {
      {true, false, "All exported partitions must be of the same dimension!"},
      {false, true, "All exported vectors must be of the same dimension!"},
      {true, true, "All exported partitions and vectors must be of the same dimension!"},
  };
  Partition(std::vector<int32_t>(10, 1), "Ten");
  Partition(std::vector<int32_t>(12, 1), "Twelve");
  Vector(std::vector<double>(10, 1), "Ten");
  Vector(std::vector<double>(12, 1), "Twelve");
  for (const Case& c : cases) {
    ui.warnings.clear();
    EXPECT_FALSE(SendToSpss(nullptr, c.partitions ? CurrentPartition : nullptr,
                            c.vectors ? CurrentVector : nullptr, "/opt/spss", ToolsSelection::All));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(Lines(ReadFile(In("OmrexSPSS.sps"))), SpssHeaderLines());
  }
  EXPECT_TRUE(programs.started.empty());
  EXPECT_TRUE(ui.messages.empty());
}

// A folder we cannot write to: the warning names the file and the system's reason, no
// report, nothing started and no file left; a write that fails half-way leaves the earlier
// file whole.
TEST_F(ToolsStatisticsTest, UnwritableFolderAndFailedWrite) {
  net1* N = Network(2, 0, {"x", "y"}, "Pair");
  NetDir = WorkDir = In("missing");
  EXPECT_FALSE(SendToR(N, nullptr, ToolsSelection::Given, "/opt/R"));
  EXPECT_FALSE(SendToSpss(N, nullptr, nullptr, "/opt/spss", ToolsSelection::Given));
  const std::string noFolder = std::string("\n") + std::strerror(ENOENT);
  EXPECT_EQ(ui.warnings,
            (std::vector<std::string>{"Cannot write to file " + In("missing/OmrexSource.r") + noFolder,
                                      "Cannot write to file " + In("missing/OmrexSPSS.sps") + noFolder}));
  EXPECT_FALSE(std::filesystem::exists(In("missing")));
  EXPECT_TRUE(ui.reportLines.empty());

  NetDir = WorkDir = Dir();
  WriteTemp("OmrexSPSS.sps", "old\n");
  ui.warnings.clear();
  SimulateFullDiskAfter(100);
  EXPECT_FALSE(SendToSpss(N, nullptr, nullptr, "/opt/spss", ToolsSelection::Given));
  SimulateFullDiskAfter(-1);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot write to file " + In("OmrexSPSS.sps") + "\n" +
                                                  std::strerror(ENOSPC)});
  EXPECT_EQ(ReadFile(In("OmrexSPSS.sps")), "old\n");
  for (const auto& entry : std::filesystem::directory_iterator(Dir()))
    EXPECT_TRUE(entry.path().filename() == "OmrexSPSS.sps" || entry.path().filename() == "log1.log")
        << entry.path();
  EXPECT_TRUE(programs.started.empty());
  EXPECT_FALSE(Report().commandRunning);
}

// A matrix of more than kDenseMatrixCells cells is written only after Yes; a batch run
// answers No and nothing is written or started.
TEST_F(ToolsStatisticsTest, LargeMatrixAsksFirst) {
  Network(6000, 0, {}, "Large");
  EXPECT_FALSE(SendToSpss(CurrentNetwork, nullptr, nullptr, "/opt/spss", ToolsSelection::Given));
  EXPECT_FALSE(SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, "/opt/R"));
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.questions[0], "The matrix of 1. Large has 6000 x 6000 = 36000000 cells. Write it anyway?");
  EXPECT_FALSE(std::filesystem::exists(In("OmrexSPSS.sps")));
  EXPECT_FALSE(std::filesystem::exists(In("OmrexR.r")));
  EXPECT_TRUE(programs.started.empty());
}

}  // namespace
}  // namespace omrex::test
