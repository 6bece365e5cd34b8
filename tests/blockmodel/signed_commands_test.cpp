// The signed-network commands and the travelling-salesman command as the user meets them:
// their reports, objects, labels and log lines, their refusals, the replay of their logs,
// and the signed panel's grid and .sml files.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>

#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/signed_commands.h"
#include "blockmodel/signed_panel.h"
#include "blockmodel/tsp_commands.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/core/clock.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "support/reads_turned_down.h"

namespace omrex::test {
namespace {

// Runs each command against small networks, partitions and permutations written to temporary
// files, then compares what the command leaves behind: report lines, object lists, labels,
// warnings and the last log line. A test normally opens a log, reads its inputs, runs one command
// and inspects the results. The replay tests hand their command to a shared helper that records
// it, wipes the state and plays the log back. Searches draw on the seeds installed before each
// test, and the panel tests share one grid inside the global options, so a test that starts over
// has to reset both.
class SignedCommandsTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    // Two factions {1, 2, 3} and {4, 5, 6} and one frustrated line (a positive edge 3 - 4).
    WriteTemp("signed.net",
              "*Vertices 6\n1 \"a\"\n2 \"b\"\n3 \"c\"\n4 \"d\"\n5 \"e\"\n6 \"f\"\n"
              "*Arcs\n2 5 -1\n6 4 3\n*Edges\n1 2 1\n2 3 2\n1 3 1\n4 5 1\n5 6 1\n1 4 -2\n3 6 -1\n"
              "3 4 0.5\n");
    // Alternating clusters put members of both factions together, so the searches start from a
    // partition with errors to remove.
    WriteTemp("start.clu", "*Vertices 6\n1\n2\n1\n2\n1\n2\n");
    WriteTemp("zero.clu", "*Vertices 6\n1\n2\n0\n2\n1\n2\n");
    WriteTemp("negative.clu", "*Vertices 6\n1\n2\n-1\n2\n1\n2\n");
    // 999999998 stands for a missing value here; the refusal test expects the same message for it
    // as for a negative cluster.
    WriteTemp("missing.clu", "*Vertices 6\n1\n2\n999999998\n2\n1\n2\n");
    // Five entries against the six vertices of signed.net, for the size check.
    WriteTemp("short.clu", "*Vertices 5\n1\n2\n1\n2\n1\n");
    // A 2-mode network: rows 1..3, columns 4..6.
    WriteTemp("two.net",
              "*Vertices 6 3\n*Edges\n1 4 1\n1 5 -1\n2 5 1\n2 6 2\n3 4 -2\n3 6 1\n");
    // Row vertices 1 to 3 use clusters 1 and 2 and column vertices 4 to 6 use clusters 3 and 4, so
    // no cluster mixes the modes.
    WriteTemp("two.clu", "*Vertices 6\n1\n2\n2\n3\n4\n4\n");
    // Cluster 3 holds both row vertex 2 and column vertex 4, which a 2-mode partition may not do.
    WriteTemp("twobad.clu", "*Vertices 6\n1\n3\n2\n3\n4\n4\n");
    // Serves as the second, constraining partition: 0 leaves a vertex free, and vertex 6 is tied
    // to cluster 1.
    WriteTemp("pin.clu", "*Vertices 6\n0\n0\n0\n0\n0\n1\n");
    WriteTemp("identity.per", "*Vertices 6\n1\n2\n3\n4\n5\n6\n");
    // Vertex 2 appears twice and 3 not at all, so this is no permutation although its length is
    // right.
    WriteTemp("repeat.per", "*Vertices 6\n1\n2\n2\n4\n5\n6\n");
    // The replay helper installs the same list again before playing a log; keep the two lists
    // equal, or recorded and replayed searches may differ.
    SetTestSeeds({11, 22, 33, 44, 55, 66, 77, 88, 99});
  }
  void TearDown() override {
    // The seeds are cleared before the base class tears down, so later tests do not inherit them.
    ClearTestSeeds();
    MacroTest::TearDown();
  }
  // Compares whole lines, leading blanks and column spacing included, so a change of layout in a
  // report fails these checks too.
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
  // The command lines of a log (not its "%" comments).
  static size_t Commands(const std::vector<std::string>& log) {
    // The emptiness test has to come first, because l[0] is then read only from a line that has a
    // character.
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return !l.empty() && l[0] != '%';
    }));
  }
  // Follows the nasl links to the null end, so an empty list counts as 0.
  static int Count(clu1* list) {
    int n = 0;
    for (; list != nullptr; list = list->nasl) ++n;
    return n;
  }
  // Records the command with its inputs, replays the log on a fresh state and compares.
  void ExpectReplayReproduces(const std::string& inputs, const std::function<bool()>& command) {
    // The log is opened before the inputs are read, so that it also records their reading; without
    // those lines the replay would start with no network.
    StartLog("recorded.log");
    ReadInputs(inputs);
    ASSERT_TRUE(command()) << ::testing::PrintToString(ui.warnings);
    // State, report and log are copied now because the reset below wipes the first two and the
    // replay writes new ones.
    const std::string state = StateText();
    const std::vector<std::string> report = MaskedReport();
    const std::vector<std::string> log = LogBody("recorded.log");
    ResetGlobals();
    ui.Clear();
    // With default options the replay cannot lean on panel settings left by the recording;
    // whatever it needs has to come from the log line.
    Options() = OptionsModel();
    SetTestSeeds({11, 22, 33, 44, 55, 66, 77, 88, 99});
    StartLog("replayed.log");
    ASSERT_TRUE(PlayMacroFile(TempPath("recorded.log"), false));
    EXPECT_EQ(StateText(), state);
    std::vector<std::string> replayed = MaskedReport();
    // The replay's report opens with four lines that the recording does not have. The size is
    // checked first so that erasing them cannot run past the end.
    ASSERT_GE(replayed.size(), 4u);
    replayed.erase(replayed.begin(), replayed.begin() + 4);
    EXPECT_EQ(replayed, report);
    // Playing a log must write the same log again, so a replay can itself be replayed.
    EXPECT_EQ(LogBody("replayed.log"), log);
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
  }
};

TEST_F(SignedCommandsTest, InconsistencyOfAGivenPartitionIsMeasuredWithoutNewObjects) {
  StartLog("s.log");
  ReadInputs("signed.net start.clu");
  // The arguments are repetitions, minimum cluster size and alpha. With 0 repetitions nothing is
  // searched and the given partition is only measured.
  ASSERT_TRUE(StructuralBalancePartition(0, 1, 0.5));
  // start.clu puts 1, 3, 5 together: no negative line inside; the positive edges between
  // are 1-2, 2-3, 4-5, 5-6 and 3-4, each twice: Pos = 11, half of it the error.
  EXPECT_TRUE(ReportHas(" Number of clusters: 2, alpha: 0.500, min size of clusters: 1"));
  EXPECT_TRUE(ReportHas(" Structural Balance Inconsistency: 5.50000"));
  EXPECT_EQ(Count(PartitionList), 1);
  // The line names C 1, the partition measured, because no new one was made. The bracket starts
  // with repetitions 0 and alpha 0.500, and its fourth place is the minimum size 1.
  EXPECT_EQ(LogBody("s.log").back(), "C 1 BALANCE 1 1 [0 0.500 0 1 0 0] (6)");
}

TEST_F(SignedCommandsTest, StructuralSearchReportsLabelsAndLogsItsSolutions) {
  StartLog("s.log");
  ReadInputs("signed.net start.clu");
  ASSERT_TRUE(StructuralBalancePartition(20, 1, 0.5));
  EXPECT_TRUE(ReportHas("-------  Starting partition -------"));
  EXPECT_TRUE(ReportHas("Errors:       5.50       Lines"));
  EXPECT_TRUE(ReportHas("-------     Improvements    -------"));
  // The factions err only by the frustrated edge, counted twice with weight 0.5.
  EXPECT_TRUE(ReportHas("-------   Final partition  1-------"));
  EXPECT_TRUE(ReportHas("              0.50 :         3-4"));
  EXPECT_TRUE(ReportHas(" 1 solutions with 0.50 inconsistencies found."));
  // The starting partition and the one solution found.
  ASSERT_EQ(Count(PartitionList), 2);
  const clu1* result = CurrentPartition;
  EXPECT_EQ(result->vsebina,
            "2. Balancing (diagonal/off-diagonal blocks) N1 starting with C1 [alpha=0.50, "
            "err=0.50 /1] (6)");
  // Element 0 of p is unused, vertices count from 1, so the comparison begins one element in.
  EXPECT_EQ(std::vector<int32_t>(result->p.begin() + 1, result->p.end()),
            (std::vector<int32_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(LogBody("s.log").back(), "C 2 BALANCE 1 1 [20 0.500 0 1 0 0] (6)");
}

TEST_F(SignedCommandsTest, BadInputsAreRefusedWithTheirMessagesAndLeaveNothing) {
  struct Case {
    const char* inputs;
    std::function<bool()> run;
    const char* warning;
  };
  const Case cases[] = {
      {"signed.net zero.clu", [] { return StructuralBalancePartition(5, 1, 0.5); },
       "Value 0 in Partition not allowed."},
      {"signed.net negative.clu", [] { return RelaxedBalance1Mode({}); },
       "Negative values and missing values in Partition not allowed."},
      {"signed.net missing.clu", [] { return StructuralBalancePartition(5, 1, 0.5); },
       "Negative values and missing values in Partition not allowed."},
      {"signed.net short.clu", [] { return StructuralBalancePartition(0, 1, 0.5); },
       "Network and Partition of equal size needed."},
      {"signed.net start.clu",
       [] {
         // The value goes through the text of the panel's field, so this case covers the reading
         // of the panel and not just the command.
         Options().alpha = "1.5";
         return RunSignedPartitioning();
       },
       "Alpha must be between 0 and 1."},
      {"signed.net start.clu", [] { return RelaxedBalance1Mode({.repetitions = 0}); },
       "Number of repetitions must be at least 1."},
      {"signed.net start.clu",
       [] {
         Options().RelaxedBalance = true;
         Options().Edit14 = "-1";
         return RunSignedPartitioning();
       },
       "Penalty for small Null blocks must not be negative."},
      {"two.net twobad.clu", [] { return RelaxedBalance2Mode({}); },
       "Partition is not compatible with selected 2-mode network."},
      {"signed.net start.clu", [] { return RelaxedBalance2Mode({}); },
       "2-Mode Network and Partition of equal size needed."},
      {"signed.net identity.per", [] { return TravellingSalesmanPermutation({.additionalVertices = -2}); },
       "Number of additional vertices must not be negative."},
      {"signed.net repeat.per", [] { return TravellingSalesmanPermutation({}); },
       "This is not a valid Permutation."},
      {"two.net two.clu pin.clu",
       [] {
         // The file read last is the current partition. It becomes the second, constraining one,
         // and the first in the list, two.clu, becomes current again. Vertex 6 is a column while
         // cluster 1 is a row cluster, hence the refusal.
         CurrentSecondPartition = CurrentPartition;
         CurrentPartition = PartitionList;
         return PrespecifiedBalance(true, {}, {.rows = {"PN", "NP"}, .use2ndP = true});
       },
       "Vertex 6 cannot belong to cluster 1: it is not a cluster of its mode."},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    ui.Clear();
    // Some cases change the options, such as alpha "1.5"; without this reset the next case could
    // fail for the wrong reason.
    Options() = OptionsModel();
    StartLog("bad.log");
    ReadInputs(c.inputs);
    // Counted after the inputs are read, so that any difference later can only come from the
    // refused command.
    const int partitions = Count(PartitionList), permutations = Count(PermutationList);
    const size_t logged = Commands(LogBody("bad.log"));
    // The run goes through the command frame, and the refusal must come back as false with exactly
    // one warning.
    EXPECT_FALSE(InCommandFrame(c.run, "memory")) << c.inputs << " " << c.warning;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning}) << c.inputs;
    EXPECT_EQ(Count(PartitionList), partitions) << c.warning;
    EXPECT_EQ(Count(PermutationList), permutations) << c.warning;
    // A refused command must not be logged, or a replay would meet it again.
    EXPECT_EQ(Commands(LogBody("bad.log")), logged) << c.warning;
  }
}

TEST_F(SignedCommandsTest, RelaxedBalanceReportsBlocksAttractionAndLabels) {
  StartLog("s.log");
  ReadInputs("signed.net start.clu");
  ASSERT_TRUE(RelaxedBalance1Mode({.repetitions = 10, .nullBlocks = 0}));
  EXPECT_TRUE(ReportHas(" Number of Null blocks: 0"));
  EXPECT_FALSE(ReportHas(" Null blocks located anywhere."));
  EXPECT_TRUE(ReportHas(" Analysis of the initial partition:"));
  EXPECT_TRUE(ReportHas(" Sum of positive values inside blocks - Pos(i,j):"));
  // The frustrated edge of value 0.5 shows with three decimals, whole sums as integers.
  EXPECT_TRUE(ReportHas("   1      8        0.500")) << ::testing::PrintToString(ui.reportLines);
  EXPECT_TRUE(ReportHas(" Block inconsistencies for Pos/Neg blocks - E(i,j) = min [ (1-alpha)*Pos(i,j), alpha*Neg(i,j) ]"));
  // The letter n occurs in the penalty formula for Null blocks; with none asked for, its
  // explanation must be absent.
  EXPECT_FALSE(ReportHas("   n - number of vertices in network"));
  EXPECT_TRUE(ReportHas(" 1 partition with total inconsistency measure 0.50000 found."));
  EXPECT_TRUE(ReportHas(" Total inconsistency measure: 0.50000"));
  bool attraction = false;
  // Only the start of the line is compared, since what follows "found" is not fixed by this test.
  for (const std::string& line : ui.reportLines)
    if (line.rfind(" Partitions with total inconsistency measure 0.50000 found ", 0) == 0) attraction = true;
  EXPECT_TRUE(attraction);
  EXPECT_EQ(CurrentPartition->vsebina,
            "2. Balancing (Pos/Neg/Null) N1 starting with C1 [alpha=0.50, err=0.50, null=0] (6)");
  // The places are repetitions, alpha, Null blocks, minimum size, a second minimum size that only
  // the 2-mode form uses, and the penalty, here its default 0.01.
  EXPECT_EQ(LogBody("s.log").back(), "C 2 BALANCE1M 1 1 [10 0.500 0 1 0 0.01000] (6)");
}

TEST_F(SignedCommandsTest, TwoModeRelaxedBalanceReportsRowAndColumnClusters) {
  StartLog("s.log");
  ReadInputs("two.net two.clu");
  ASSERT_TRUE(RelaxedBalance2Mode({.repetitions = 10, .nullBlocks = 1, .minRowSize = 0,
                                   .minColSize = 0, .penalty = 0.5}));
  EXPECT_TRUE(ReportHas(" Number of ROW clusters: 2"));
  EXPECT_TRUE(ReportHas(" Number of COL clusters: 2"));
  EXPECT_TRUE(ReportHas(" Penalty for small Null blocks: 0.500"));
  EXPECT_TRUE(ReportHas(" Number of vertices in Col clusters:"));
  EXPECT_TRUE(ReportHas("   R - number of Rows, C - Number of Cols"));
  // Row clusters are 1 and 2 and column clusters 3 and 4, and the search must keep each vertex in
  // the range of its mode.
  for (int32_t v = 1; v <= 3; ++v) EXPECT_LE(CurrentPartition->p[static_cast<size_t>(v)], 2);
  for (int32_t v = 4; v <= 6; ++v) EXPECT_GE(CurrentPartition->p[static_cast<size_t>(v)], 3);
  // Both minimum sizes appear in a 2-mode line: the fourth place is for rows, the fifth for
  // columns.
  const std::string last = LogBody("s.log").back();
  EXPECT_NE(last.find(" BALANCE2M 1 1 [10 0.500 1 0 0 0.50000] (6)"), std::string::npos) << last;
  // A penalty large enough to empty a cluster of a mode whose minimum size is 0: the search
  // numbers the rows' and the columns' clusters apart, so every column stays in a column
  // cluster (numbering both together once shifted them onto row clusters, out of the block
  // matrices).
  for (const double penalty : {10.0, 257.0}) {
    SCOPED_TRACE(penalty);
    // The previous run left its result as the current partition, so two.clu, the head of the list,
    // is chosen again as the start.
    CurrentPartition = PartitionList;
    ASSERT_TRUE(RelaxedBalance2Mode({.repetitions = 20, .nullBlocks = 1, .minRowSize = 0,
                                     .minColSize = 0, .penalty = penalty}));
    // Walks the whole list, so the input and the results of the earlier runs are checked along
    // with the new ones.
    for (const clu1* C = PartitionList; C; C = C->nasl) {
      for (int32_t v = 1; v <= 3; ++v) EXPECT_LE(C->p[static_cast<size_t>(v)], 2);
      for (int32_t v = 4; v <= 6; ++v) EXPECT_GE(C->p[static_cast<size_t>(v)], 3);
    }
  }
}

TEST_F(SignedCommandsTest, ReplayReproducesEverySignedSearch) {
  ExpectReplayReproduces("signed.net start.clu", [] { return StructuralBalancePartition(15, 1, 0.4); });
}

TEST_F(SignedCommandsTest, ReplayReproducesRelaxedSearches) {
  ExpectReplayReproduces("signed.net start.clu", [] {
    // The penalty has one decimal more than the five that logged lines show in the other tests, so
    // this covers a value the log may have to round.
    return RelaxedBalance1Mode({.repetitions = 8, .nullBlocks = 2, .minSize = 0,
                                .diagonalPositive = true, .nullLocation = 2, .penalty = 0.123456,
                                .alpha = 0.35});
  });
}

TEST_F(SignedCommandsTest, ReplayReproducesTwoModeRuns) {
  ExpectReplayReproduces("two.net two.clu", [] {
    return RelaxedBalance2Mode({.repetitions = 6, .nullBlocks = 1, .minRowSize = 0, .minColSize = 1,
                                .penalty = 0.25, .alpha = 0.6});
  });
}

TEST_F(SignedCommandsTest, PrespecifiedReplayRunsTheRecordedGridAndConstraints) {
  // The panel's grid and switches at the recording are gone in the replay (a fresh
  // Options model): the log line carries them.
  ExpectReplayReproduces("signed.net start.clu pin.clu", [this] {
    // pin.clu, read last, becomes the second partition, and start.clu becomes the current one.
    CurrentSecondPartition = CurrentPartition;
    CurrentPartition = PartitionList;
    *Options().StringGrid1.Cell(1, 1) = "P";
    *Options().StringGrid1.Cell(2, 1) = "N";
    *Options().StringGrid1.Cell(1, 2) = "N";
    *Options().StringGrid1.Cell(2, 2) = "p";  // free: only upper-case letters prescribe
    // Switches the constraints on. Vertex 6 starts in cluster 2 but is tied to cluster 1, so the
    // start has to be modified before the search.
    Options().Use2ndP = true;
    const bool ok = PrespecifiedBalance(false, {.repetitions = 6, .minSize = 0, .penalty = 0.1,
                                                .alpha = 0.5},
                                        PanelSignedModel(2, 2));
    // These checks sit inside the command because the helper clears the report before the replay;
    // here they still see the recording.
    EXPECT_TRUE(ReportHas("  Vertex 6 (f) belongs to cluster 1."));
    EXPECT_TRUE(ReportHas(" The initial partition was modified to fulfill constraints."));
    EXPECT_TRUE(ReportHas("   1  [P] [N]"));
    EXPECT_TRUE(ReportHas(" Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + alpha*Neg(i,j) + penalty*(1-c(i)c(j)/(n*n))"));
    EXPECT_EQ(CurrentPartition->p[6], 1);
    return ok;
  });
  // Cell takes the column first, so the grid reads by rows as "PN" and "N.", the lower-case p
  // being logged as free. The 2 that opens the last bracket is the number of the second partition,
  // pin.clu.
  const std::string last = LogBody("replayed.log").back();
  EXPECT_NE(last.find(" BALANCE1M_PRE 1 1 [6 0.500 0 0 0 0.10000] (6) [PN/N.] [2 0 0 0]"),
            std::string::npos)
      << last;
}

// A logged grid holds only block characters; any other refuses the line's run, which the
// replay then goes on from.
TEST_F(SignedCommandsTest, PrespecifiedReplayRefusesAGridItCannotHold) {
  ReadInputs("signed.net start.clu");
  const int32_t before = NextPartitionNumber;
  const std::string line = "C 3 BALANCE1M_PRE 1 1 [10 0.500 1 0 0 0.01000] (6) [Px/.P] [0 0 0 0]";
  // True means that the replay may go on, not that the line ran; the refusal shows in the warning.
  EXPECT_TRUE(RunMacroCommand(line, {}));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"The model of the log line cannot be read.\n"
                                                  "Error in line: " + line});
  // A refused line must not use up a partition number, or the lines after it would refer to the
  // wrong objects.
  EXPECT_EQ(NextPartitionNumber, before);
}

TEST_F(SignedCommandsTest, PrespecifiedLineWithoutModelUsesThePanel) {
  StartLog("s.log");
  ReadInputs("signed.net start.clu");
  WriteTemp("old.log", "");
  *Options().StringGrid1.Cell(1, 1) = "P";
  *Options().StringGrid1.Cell(2, 2) = "P";
  *Options().StringGrid1.Cell(1, 2) = "N";
  *Options().StringGrid1.Cell(2, 1) = "N";
  // The log so far supplies the reading of the inputs; the line added by hand has no grid and no
  // constraint bracket.
  const std::string text = ReadFile(TempPath("s.log")) +
                           "C 3 BALANCE1M_PRE 1 1 [4 0.500 0 0 0 0.01000] (6)\n";
  WriteTemp("old.log", text);
  ui.Clear();
  ASSERT_TRUE(PlayMacroFile(TempPath("old.log"), false));
  EXPECT_TRUE(ReportHas("   2  [N] [P]")) << ::testing::PrintToString(ui.reportLines);
  // The run is written to the log still open with the grid it took from the panel, so this new
  // line no longer depends on the panel.
  EXPECT_NE(LogBody("s.log").back().find("[PN/NP] [0 0 0 0]"), std::string::npos);
}

TEST_F(SignedCommandsTest, TravellingSalesmanReportsLogsAndReplays) {
  StartLog("s.log");
  ReadInputs("signed.net identity.per");
  ASSERT_TRUE(TravellingSalesmanPermutation({.repetitions = 2, .diagonal = 50, .additionalVertices = 1,
                                             .additionalValue = 7, .zeroValue = 9}));
  EXPECT_TRUE(ReportHas("Number of Additional Vertices: 1"));
  EXPECT_TRUE(ReportHas("Change Line Value 0 to: 9"));
  EXPECT_EQ(CurrentPermutation->vsebina,
            "2. Travelling Salesman Problem of N1 starting with P1 (6)");
  // The tour's order is left open; sorting shows that each vertex occurs once and that the
  // additional vertex is not part of the result.
  std::vector<int32_t> sorted(CurrentPermutation->p.begin() + 1, CurrentPermutation->p.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  // The order is repetitions, diagonal, additional vertices, their value and the value that
  // replaces 0.
  EXPECT_EQ(LogBody("s.log").back(), "P 2 TSP 1 1 [2,50,1,7,9] (6)");
  ResetGlobals();
  ui.Clear();
  // A negative replacement value must survive the way into the log and back.
  ExpectReplayReproduces("signed.net identity.per", [] {
    return TravellingSalesmanPermutation({.repetitions = 3, .zeroValue = -4});
  });
}

// A negative number of additional vertices, which the routine would index with, refuses
// the replayed line with it, as do repetitions, an alpha and a penalty that the searches
// cannot take. Nothing is made and the run goes on. The places of a balance line that its
// variant does not have are not read, and minimum sizes past the network run: the line is
// logged as it ran.
TEST_F(SignedCommandsTest, ReplayRefusesValuesNoFieldTakes) {
  ReadInputs("signed.net start.clu identity.per");
  // Opened after the inputs are read, so the log holds only what the lines below write.
  StartLog("s.log");
  const int32_t partitions = ListLength(PartitionList);
  const int32_t permutations = ListLength(PermutationList);
  // Zero repetitions are refused for BALANCE1M, which has to search, whereas BALANCE accepts 0 and
  // just measures, as the next table shows.
  for (const char* line : {"C 2 BALANCE 1 1 [-1 0.500 0 1 0 0] (6)",
                           "C 2 BALANCE1M 1 1 [0 0.500 0 1 0 0.01] (6)",
                           "C 2 BALANCE2M 1 1 [-4 0.500 0 1 1 0.01] (6)"}) {
    SCOPED_TRACE(line);
    ui.warnings.clear();
    EXPECT_TRUE(RunMacroCommand(line, {}));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(ListLength(PartitionList), partitions);
  }
  // Each pair is a line as replayed and the part expected in the new log. For BALANCE, [0 0.500 5
  // 1 -1 7.5] becomes [0 0.500 0 1 0 0], as its third, fifth and sixth places are not read. For
  // BALANCE1M_PRE the minimum size 257, far above six vertices, is logged as 0. A null second
  // entry means that only the absence of a line error is checked.
  const struct {
    const char* line;
    const char* logged;
  } runs[] = {{"C 2 BALANCE 1 1 [0 0.500 5 1 -1 7.5] (6)", "C 1 BALANCE 1 1 [0 0.500 0 1 0 0] (6)"},
              // Alpha and the penalty are passed on as they stand, whatever the panel allows.
              {"C 2 BALANCE 1 1 [0 1.5 0 1 0 0] (6)", "C 1 BALANCE 1 1 [0 1.500 0 1 0 0] (6)"},
              {"C 2 BALANCE 1 1 [0 -1 0 1 0 0] (6)", "C 1 BALANCE 1 1 [0 -1.000 0 1 0 0] (6)"},
              {"C 2 BALANCE1M 1 1 [3 2147483648 1 1 0 -0.5] (6)",
               "BALANCE1M 1 1 [3 2147483648.000 1 1 0 -0.50000] (6)"},
              {"C 2 BALANCE1P 1 1 [3 0.500 1 1 0 -1] (6)",
               "BALANCE1P 1 1 [3 0.500 1 1 0 -1.00000] (6)"},
              {"C 2 BALANCE 1 1 [0 0.500 0 -1 0 0] (6)", "C 1 BALANCE 1 1 [0 0.500 0 -1 0 0] (6)"},
              {"C 2 BALANCE1M_PRE 1 1 [4 0.500 7 257 3 0.01000] (6)",
               "BALANCE1M_PRE 1 1 [4 0.500 7 0 0 0.01000] (6)"},
              {"C 2 BALANCE2M_PRE 1 1 [4 0.500 1 1 1 0.01000] (6)", nullptr}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.line);
    ui.warnings.clear();
    RunMacroCommand(r.line, {});
    // A run may still warn; it just must not be turned down as a faulty line.
    for (const std::string& w : ui.warnings) EXPECT_EQ(w.find("Error in line"), std::string::npos) << w;
    if (r.logged) {
      // The log can be empty, and back() of an empty vector is undefined.
      const std::string last = LogBody("s.log").empty() ? "" : LogBody("s.log").back();
      EXPECT_NE(last.find(r.logged), std::string::npos) << last;
    }
  }
  const std::string line = "P 2 TSP 1 1 [2,50,-1,7,9] (6)";
  ui.warnings.clear();
  EXPECT_TRUE(RunMacroCommand(line, {}));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{
                             "Number of additional vertices must not be negative.\nError in line: " + line});
  // The lines before this one made partitions at most, so the count of permutations must still be
  // the one taken at the start.
  EXPECT_EQ(ListLength(PermutationList), permutations);
}

// A travelling salesman of very many repetitions, or of one repetition that takes long,
// reports how far it is and asks whether to go on; No (as a batch run answers) ends it
// with the best tour found, says so and logs the repetitions that ran.
TEST_F(SignedCommandsTest, LongTravellingSalesmanRunsReportProgressAndStop) {
  // Builds a path 1-2-...-30 with 29 edges and the identity permutation, large enough for the
  // question to come up inside a single repetition.
  std::string path = "*Vertices 30\n*Edges\n", identity = "*Vertices 30\n";
  for (int v = 1; v <= 30; ++v) {
    if (v < 30) path += std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
    identity += std::to_string(v) + "\n";
  }
  WriteTemp("path.net", path);
  WriteTemp("path.per", identity);
  struct Case {
    const char* inputs;
    int32_t repetitions;
    const char* question;  // its start
  } cases[] = {{"path.net path.per", 1, "Repetition 1 of 1: "}, {"signed.net identity.per", 1000000000, ""}};
  for (const Case& c : cases) {
    ResetGlobals();
    ui.Clear();
    StartLog("t.log");
    ReadInputs(c.inputs);
    // Simulated time passes 25 s at each reading, so the run seems long without the test having to
    // wait.
    UseSteppingClocks(std::chrono::seconds(25));  // every reading of the clock 25 s later
    const bool ok = TravellingSalesmanPermutation({.repetitions = c.repetitions});
    // The stepping ends before the first ASSERT, which could otherwise leave the test with the
    // clock still jumping.
    UseSteppingClocks(std::chrono::nanoseconds(0));
    ASSERT_TRUE(ok) << c.inputs;
    // No answer was queued, so the question gets the batch answer No; a second question would mean
    // that the run did not stop.
    ASSERT_EQ(ui.questions.size(), 1u) << c.inputs << ::testing::PrintToString(ui.questions);
    EXPECT_TRUE(ui.questions[0].starts_with(c.question)) << ui.questions[0];
    EXPECT_TRUE(ui.questions[0].ends_with(". Still want to continue?")) << ui.questions[0];
    const std::string stopped = " Stopped after ";
    const auto line = std::find_if(ui.reportLines.begin(), ui.reportLines.end(),
                                   [&](const std::string& l) { return l.starts_with(stopped); });
    ASSERT_NE(line, ui.reportLines.end()) << c.inputs;
    // Cuts out the number between the prefix and the next blank: " Stopped after 3 of 9
    // repetitions." gives "3".
    const std::string ran = line->substr(stopped.size(), line->find(' ', stopped.size()) - stopped.size());
    EXPECT_EQ(*line, stopped + ran + " of " + std::to_string(c.repetitions) + " repetitions.");
    // The log carries the repetitions that ran, not those asked for, so a replay does the same
    // amount of work. The other numbers are the command's defaults.
    EXPECT_TRUE(LogBody("t.log").back().starts_with("P 2 TSP 1 1 [" + ran + ",10000,0,10000,0]"))
        << LogBody("t.log").back();
    std::vector<int32_t> sorted(CurrentPermutation->p.begin() + 1, CurrentPermutation->p.end());
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], static_cast<int32_t>(i) + 1) << c.inputs;
  }
  // The report is cleared at the start of each case, so this looks at the second one. Either form
  // is accepted, as progress may be reported between repetitions or within one.
  const auto progress = std::find_if(ui.reportLines.begin(), ui.reportLines.end(), [](const std::string& l) {
    return l.starts_with(" 1 of 1000000000 repetitions done, about ") || l.starts_with(" Repetition 1 of 1000000000: ");
  });
  EXPECT_NE(progress, ui.reportLines.end()) << ::testing::PrintToString(ui.reportLines);
}

// The signed searches of very many repetitions ask whether to go on as well; No ends them
// with the partitions found and logs the repetitions that ran.
TEST_F(SignedCommandsTest, LongSignedSearchesStopWhenAsked) {
  const struct {
    const char* inputs;
    std::function<bool()> run;
    const char* keyword;
  } cases[] = {
      {"signed.net start.clu", [] { return StructuralBalancePartition(1000000000, 1, 0.5); }, "BALANCE"},
      {"signed.net start.clu", [] { return RelaxedBalance1Mode({.repetitions = 1000000000}); }, "BALANCE1M"},
      {"two.net two.clu", [] { return RelaxedBalance2Mode({.repetitions = 1000000000}); }, "BALANCE2M"},
  };
  // The first group captures the repetitions done; the time left is given as hours, minutes and
  // seconds.
  const std::regex asked(R"((\d+) of 1000000000 repetitions done, about \d+:\d\d:\d\d left\. Still want to continue\?)");
  for (const auto& c : cases) {
    ResetGlobals();
    ui.Clear();
    StartLog("long.log");
    ReadInputs(c.inputs);
    UseSteppingClocks(std::chrono::seconds(25));  // every reading of the clock 25 s later
    const bool ok = c.run();
    UseSteppingClocks(std::chrono::nanoseconds(0));
    ASSERT_TRUE(ok) << c.keyword << ::testing::PrintToString(ui.warnings);
    ASSERT_EQ(ui.questions.size(), 1u) << c.keyword;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(ui.questions[0], m, asked)) << ui.questions[0];
    const std::string ran = m[1];
    // At least one repetition must be complete, otherwise there would be no partition to keep.
    EXPECT_GE(std::stoll(ran), 1) << c.keyword;
    EXPECT_TRUE(ReportHas(" Stopped after " + ran + " of 1000000000 repetitions.")) << c.keyword;
    // The blank before the keyword and " 1 1 [" after it keep BALANCE from matching a BALANCE1M
    // line.
    EXPECT_NE(LogBody("long.log").back().find(std::string(" ") + c.keyword + " 1 1 [" + ran + " "), std::string::npos)
        << LogBody("long.log").back();
  }
}

// ---------------------------------------------------------------- the panel
TEST_F(SignedCommandsTest, GridTakesTheShapeOfTheCurrentPartition) {
  // Without a partition the grid takes its full size of 99 rows.
  SignedGridShape s = LayoutSignedGrid();
  EXPECT_EQ(s.rows, 99);
  EXPECT_EQ(*Options().StringGrid1.Cell(0, 1), " 1");  // more than 9 rows: two characters
  ReadInputs("signed.net start.clu");
  s = LayoutSignedGrid();
  EXPECT_EQ(s.rows, 2);
  EXPECT_EQ(s.columns, 2);
  EXPECT_EQ(*Options().StringGrid1.Cell(0, 2), "2");
  EXPECT_EQ(*Options().StringGrid1.Cell(2, 0), "2");
  // The heading of column 3 was set by the larger layout above and must be gone once the grid
  // shrinks to two clusters.
  EXPECT_EQ(*Options().StringGrid1.Cell(3, 0), "");
  ReadInputs("two.net two.clu");
  s = LayoutSignedGrid();
  EXPECT_EQ(s.rows, 2);
  EXPECT_EQ(s.columns, 2);
  // For a 2-mode partition the columns carry the numbers of the column clusters, which start after
  // the two row clusters.
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 0), "3");
  EXPECT_EQ(*Options().StringGrid1.Cell(2, 0), "4");
}

TEST_F(SignedCommandsTest, CellsAreNormalisedAndFilled) {
  // Of several typed characters the first counts, lower case becomes upper case, and anything but
  // P, N or 0 empties the cell.
  LayoutSignedGrid();  // without a partition: 99 x 99 cells
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"p", "P"}, {"x", ""}, {"NP", "N"}, {"0", "0"}, {"", ""}, {"n", "N"}};
  for (const auto& c : cases) {
    SetSignedCell(3, 4, c.typed);
    EXPECT_EQ(*Options().StringGrid1.Cell(3, 4), c.stored) << c.typed;
  }
  ui.Answer("n");
  EXPECT_TRUE(FillSignedGrid());
  EXPECT_EQ(*Options().StringGrid1.Cell(99, 99), "N");
  ui.Answer("q");
  EXPECT_FALSE(FillSignedGrid());
  EXPECT_EQ(ui.messages.back(), "Cells can be filled only with P, N, 0, or Space.");
  // The refused fill character must leave the cells as the previous fill set them.
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 1), "N");
  ui.Answer(" ");
  EXPECT_TRUE(FillSignedGrid());
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 1), "");
}

TEST_F(SignedCommandsTest, SignedModelFilesSaveAndLoadBack) {
  ReadInputs("signed.net start.clu");
  // Replaces the labels directly to get three clusters and so a 3 x 3 grid; element 0 is only a
  // filler.
  CurrentPartition->p = {0, 1, 2, 3, 1, 2, 3};
  LayoutSignedGrid();
  for (int k = 1; k <= 3; ++k) SetSignedCell(k, k, "P");
  SetSignedCell(2, 1, "N");
  ASSERT_TRUE(SaveSignedModel(TempPath("model")));
  // The name had no extension, so .sml was added. The N set at column 2, row 1 stands second in
  // the first line, and empty cells are written as ".".
  EXPECT_EQ(ReadFile(TempPath("model.sml")), "PN.\n.P.\n..P\n");
  FillSignedGrid();  // Cancel: nothing
  ui.Answer("0");
  // Overwrites the grid with 0, so the checks after the load cannot pass on old contents.
  ASSERT_TRUE(FillSignedGrid());
  ASSERT_TRUE(LoadSignedModel(TempPath("model")));
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 1), "P");
  EXPECT_EQ(*Options().StringGrid1.Cell(2, 1), "N");
  EXPECT_EQ(*Options().StringGrid1.Cell(3, 1), "");
  EXPECT_EQ(*Options().StringGrid1.Cell(5, 5), "");
  // A name with a three-letter extension is read as it is.
  WriteTemp("upper.txt", "NP\n0\n");
  ASSERT_TRUE(LoadSignedModel(TempPath("upper.txt")));
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 1), "N");
  EXPECT_EQ(*Options().StringGrid1.Cell(2, 1), "P");
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 2), "0");
  // The warning shows that .sml is added to a bare name on loading as well.
  EXPECT_FALSE(LoadSignedModel(TempPath("none")));
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("none.sml"));
  EXPECT_FALSE(SaveSignedModel(TempPath("no/such/dir/x.sml")));
  EXPECT_EQ(ui.warnings.back(), NotWrittenWarning(TempPath("no/such/dir/x.sml"), ENOENT));
}

// A loaded file puts each character into its cell as it stands: a lower-case letter, a sign,
// a blank, a control character, a character of the code page or beyond it; "." empties
// the cell. Saved and loaded again, the grid is the same.
TEST_F(SignedCommandsTest, SignedModelFilesLoadEveryCharacterAsItStands) {
  ReadInputs("signed.net start.clu");
  CurrentPartition->p = {0, 1, 2, 3, 1, 2, 3};
  LayoutSignedGrid();
  // Cells are listed row by row. In "P.n\npN\n" the dot gives an empty cell, the short second line
  // leaves its third cell empty, and the absent third line leaves a whole row empty. Characters
  // past the third column are dropped, a leading byte order mark is skipped once, and a second one
  // counts as a character. The binary text gives its length because it contains a zero byte.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> cells;  // rows 1 to 3, columns 1 to 3
  } cases[] = {
      {"lower.sml", "P.n\npN\n", {"P", "", "n", "p", "N", "", "", "", ""}},
      {"signs.sml", "P<\nP N\n", {"P", "<", "", "P", " ", "N", "", "", ""}},
      {"binary.sml",
       std::string("PN\n.\x01\0N\n", 8),
       {"P", "N", "", "", "\x01", std::string(1, '\0'), "", "", ""}},
      {"cp1252.sml", "\xE9P\r\nN\xE9\r\n", {"\xC3\xA9", "P", "", "N", "\xC3\xA9", "", "", "", ""}},
      {"utf8.sml",
       "\xEF\xBB\xBF\xE4\xB8\xADP.\xE2\x82\xAC\n",
       {"\xE4\xB8\xAD", "P", "", "", "", "", "", "", ""}},
      {"mark.sml",
       "\xEF\xBB\xBF\xEF\xBB\xBFP\n",
       {"\xEF\xBB\xBF", "P", "", "", "", "", "", "", ""}},
      {"wide.sml", "PNPN\n0000\nNNNN\nPPPP\n", {"P", "N", "P", "0", "0", "0", "N", "N", "N"}},
  };
  // Goes through the rows outside and the columns inside to match the order of the expected cells,
  // although Cell takes the column first.
  const auto grid = [] {
    std::vector<std::string> cells;
    for (int32_t row = 1; row <= 3; ++row)
      for (int32_t col = 1; col <= 3; ++col) cells.push_back(*Options().StringGrid1.Cell(col, row));
    return cells;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    // A P in each shown cell first makes it visible when loading fails to empty a cell that the
    // file leaves out.
    ui.Answer("P");
    ASSERT_TRUE(FillSignedGrid());
    WriteTemp(c.name, c.text);
    ASSERT_TRUE(LoadSignedModel(TempPath(c.name)));
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(grid(), c.cells);
    EXPECT_EQ(*Options().StringGrid1.Cell(4, 1), "");
    ASSERT_TRUE(SaveSignedModel(TempPath("copy.sml")));
    ui.Answer("0");
    ASSERT_TRUE(FillSignedGrid());
    ASSERT_TRUE(LoadSignedModel(TempPath("copy.sml")));
    EXPECT_EQ(grid(), c.cells);
  }
  // The copy still holds the last case: its four lines of four characters were cut to the 3 x 3
  // grid before saving.
  EXPECT_EQ(ReadFile(TempPath("copy.sml")), "PNP\n000\nNNN\n");
  ASSERT_TRUE(LoadSignedModel(TempPath("lower.sml")));
  ASSERT_TRUE(SaveSignedModel(TempPath("copy.sml")));
  // Saving keeps the lower-case letters and writes short and absent rows in full with dots.
  EXPECT_EQ(ReadFile(TempPath("copy.sml")), "P.n\npN.\n...\n");
}

// A model file whose read fails midway, loaded as the panel's button loads it (outside any
// command), leaves the grid as it was and says why; unhindered, the same file loads.
TEST_F(SignedCommandsTest, AModelFileWhoseReadFailsMidwayLeavesTheGrid) {
  ReadInputs("signed.net start.clu");
  CurrentPartition->p = {0, 1, 2, 3, 1, 2, 3};
  LayoutSignedGrid();
  ui.Answer("0");
  ASSERT_TRUE(FillSignedGrid());
  // Its first line is longer than a block.
  const std::string path = WriteTemp("long.sml", std::string(size_t{3} << 20, 'P') + "\nNNN\n");
  const auto cell = [](int32_t col, int32_t row) { return *Options().StringGrid1.Cell(col, row); };
  ui.warnings.clear();
  {
    // Lives only in this block; once it is destroyed, the second load of the same file can
    // succeed.
    const ReadsTurnedDownAfter monitor(path, 1);
    if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
    EXPECT_FALSE(LoadSignedModel(path));
  }
  EXPECT_EQ(ui.warnings, std::vector<std::string>{TurnedDownWarning(path)});
  // Still the 0 of the fill, although part of the first line had been read by then: the grid may
  // change only once the whole file is in.
  EXPECT_EQ(cell(1, 1), "0");
  EXPECT_EQ(cell(1, 2), "0");
  ASSERT_TRUE(LoadSignedModel(path));
  EXPECT_EQ(cell(1, 1), "P");
  EXPECT_EQ(cell(1, 2), "N");
}

// A loaded "p" is shown as it stands and is a free block: the run reports it by the sign
// that fits it best, never as a prescribed "[P]", and logs it as free.
TEST_F(SignedCommandsTest, ALoadedLowerCaseBlockIsFree) {
  StartLog("lower.log");
  ReadInputs("signed.net start.clu");
  ASSERT_EQ(LayoutSignedGrid().rows, 2);
  WriteTemp("lower.sml", "pN\nNP\n");
  ASSERT_TRUE(LoadSignedModel(TempPath("lower.sml")));
  EXPECT_EQ(*Options().StringGrid1.Cell(1, 1), "p");
  // The empty model makes the command take its grid from the panel.
  ASSERT_TRUE(PrespecifiedBalance(false, {.repetitions = 4, .alpha = 0.5}, SignedModel{}))
      << ::testing::PrintToString(ui.warnings);
  // A prescribed block is printed in brackets, a free one without. Either sign is accepted for the
  // free block, while the N beside it must be bracketed.
  const std::regex free(R"(   1   [PN]  \[N\])");
  EXPECT_TRUE(std::any_of(ui.reportLines.begin(), ui.reportLines.end(), [&](const std::string& l) {
    return std::regex_match(l, free);
  })) << ::testing::PrintToString(ui.reportLines);
  EXPECT_TRUE(ReportHas("   2  [N] [P]")) << ::testing::PrintToString(ui.reportLines);
  EXPECT_NE(LogBody("lower.log").back().find("[.N/NP]"), std::string::npos)
      << LogBody("lower.log").back();
}

// Loading and filling touch the grid's shown rows and columns only: a file of five lines
// loaded into a grid of three leaves rows 4 and 5 empty for a later, larger partition.
TEST_F(SignedCommandsTest, LoadAndFillStayInsideTheShownGrid) {
  ReadInputs("signed.net start.clu");
  CurrentPartition->p = {0, 1, 2, 3, 1, 2, 3};
  LayoutSignedGrid();
  WriteTemp("five.sml", "PPPPP\nPPPPP\nPPPPP\nPPPPP\nPPPPP\n");
  ASSERT_TRUE(LoadSignedModel(TempPath("five.sml")));
  ui.Answer("N");
  ASSERT_TRUE(FillSignedGrid());
  // Five clusters enlarge the grid, and the next load fills all 25 cells.
  CurrentPartition->p = {0, 1, 2, 3, 4, 5, 5};
  EXPECT_EQ(LayoutSignedGrid().rows, 5);
  ASSERT_TRUE(LoadSignedModel(TempPath("five.sml")));
  // Back to three clusters: the layout has to clear rows and columns 4 and 5, since loading no
  // longer touches them.
  CurrentPartition->p = {0, 1, 2, 3, 1, 2, 3};
  LayoutSignedGrid();
  ASSERT_TRUE(LoadSignedModel(TempPath("five.sml")));
  for (int32_t row = 1; row <= 5; ++row)
    for (int32_t col = 1; col <= 5; ++col)
      EXPECT_EQ(*Options().StringGrid1.Cell(col, row), row <= 3 && col <= 3 ? "P" : "") << row << " " << col;
  ui.Answer("N");
  ASSERT_TRUE(FillSignedGrid());
  for (int32_t row = 1; row <= 5; ++row)
    for (int32_t col = 1; col <= 5; ++col)
      EXPECT_EQ(*Options().StringGrid1.Cell(col, row), row <= 3 && col <= 3 ? "N" : "") << row << " " << col;
  // Asks for more than the three rows shown. Index 3 is the fourth row, as the model counts from
  // 0, and it must come out as free blocks only.
  const SignedModel model = PanelSignedModel(5, 5);
  EXPECT_EQ(model.rows[3], ".....");
}

}  // namespace
}  // namespace omrex::test
