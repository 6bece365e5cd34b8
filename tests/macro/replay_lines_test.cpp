// Single command lines: the behaviour of the dispatchers beyond the workers (names, values,
// first-mode sizes, size checks, dimension tests, file fields, interactive questions) and
// lines that must fail with a message.
#include <algorithm>
#include <chrono>
#include <regex>

#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/core/clock.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/commands/partition_ops.h"
#include "model/session/report.h"
#include "model/commands/vector_ops.h"

namespace omrex::test {
namespace {

class ReplayLinesTest : public MacroTest {
 protected:
  bool Run(const std::string& line) { return RunMacroCommand(line, {}); }
  std::vector<std::string> Log() const { return FileLines("log1.log"); }
  // The command lines of the log, without the titles of its reports.
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines = Log();
    std::erase_if(lines, [](const std::string& l) { return l.rfind('%', 0) == 0; });
    return lines;
  }
};

TEST_F(ReplayLinesTest, RenamingDecodesTheLabelAndLogsTheTextAsWritten) {
  ASSERT_TRUE(ReadNet("acyclic.net"));
  ASSERT_TRUE(ReadVec("s.vec"));
  ASSERT_TRUE(ReadClu("c1.clu"));
  const size_t before = Log().size();
  EXPECT_TRUE(Run("N 1 NETNAME My &#269;lan"));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. My \xC4\x8Dlan (6)");
  EXPECT_TRUE(Run("V 1 VECNAME two"));
  EXPECT_EQ(CurrentVector->vsebina, "1. two (Scalar, 2)");
  EXPECT_TRUE(Run("C 1 CLUNAME"));
  EXPECT_EQ(CurrentPartition->vsebina, "1.  (6)");
  const std::vector<std::string> log = Log();
  EXPECT_EQ(std::vector<std::string>(log.begin() + before, log.end()),
            (std::vector<std::string>{"N 1 NETNAME My &#269;lan", "V 1 VECNAME two", "C 1 CLUNAME "}));
}

TEST_F(ReplayLinesTest, FirstModeSizeIsTheRunOfZerosWithinBothObjects) {
  ASSERT_TRUE(ReadNet("acyclic.net"));
  WriteTemp("z.clu", "*Vertices 6\n0\n0\n0\n1\n1\n0\n");
  WriteTemp("zeros.clu", "*Vertices 6\n0\n0\n0\n0\n0\n0\n");
  WriteTemp("short.clu", "*Vertices 2\n0\n0\n");
  ASSERT_TRUE(ReadClu("z.clu") && ReadClu("zeros.clu") && ReadClu("short.clu"));
  EXPECT_TRUE(Run("N 1 2MODE 1 1"));
  EXPECT_EQ(CurrentNetwork->dimen2, 3);
  EXPECT_TRUE(Run("N 1 2MODE 1 2"));
  EXPECT_EQ(CurrentNetwork->dimen2, 6);
  EXPECT_TRUE(Run("N 1 2MODE 1 3"));
  EXPECT_EQ(CurrentNetwork->dimen2, 2);
  EXPECT_EQ(Log().back(), "N 1 2MODE 1 3");
}

TEST_F(ReplayLinesTest, WarnAsksOnlyAboveTheLimit) {
  ASSERT_TRUE(ReadNet("acyclic.net"));
  EXPECT_TRUE(Run("N 1 WARN 6"));
  EXPECT_TRUE(ui.questions.empty());
  ui.Answer("no");
  EXPECT_TRUE(Run("N 1 WARN 5"));
  ui.Answer("yes");
  EXPECT_FALSE(Run("N 1 WARN 5"));
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.questions[0].find("Network has 6 vertices. Stop macro execution?") != std::string::npos,
            true);
}

TEST_F(ReplayLinesTest, PutStoresSignedValuesInsideTheObjectOnly) {
  ASSERT_TRUE(ReadClu("c1.clu"));
  ASSERT_TRUE(ReadVec("v1.vec"));
  EXPECT_TRUE(Run("C 1 PUT 2 -7"));
  EXPECT_EQ(CurrentPartition->p[2], -7);
  EXPECT_TRUE(Run("V 1 PUT 3 -0.125"));
  EXPECT_EQ(CurrentVector->p[3], -0.125);
  for (const char* bad : {"C 1 PUT 7 1", "C 1 PUT 0 1", "C 1 PUT -1 1", "C 1 PUT 2 x", "C 1 PUT",
                          "V 1 PUT 99 1", "P 1 PUT 1 1"}) {
    ui.Clear();
    EXPECT_FALSE(Run(bad)) << bad;
    EXPECT_FALSE(ui.warnings.empty()) << bad;
  }
  EXPECT_EQ(Log().back(), "V 1 PUT 3 -0.125");
}

TEST_F(ReplayLinesTest, DimensionTestsOfTwoObjectCommands) {
  ASSERT_TRUE(ReadClu("c1.clu") && ReadClu("small.clu"));
  EXPECT_FALSE(Run("C 3 ADDP 1 2 (6)"));
  EXPECT_EQ(ui.warnings.front(), "Partitions must be of same dimensions!");
  EXPECT_TRUE(Run("C 3 FUSEP 1 2 (9)"));
  EXPECT_EQ(CurrentPartition->dimen, 9);
  EXPECT_FALSE(Run("C 4 INFO2CLU1 1 1 (6)"));
  EXPECT_FALSE(Run("C 4 EXPP 1 2 1 (6)"));
  EXPECT_EQ(ui.warnings[ui.warnings.size() - 2],
            "First partition must be of lower (or equal) dimension!");

  ASSERT_TRUE(ReadVec("v1.vec") && ReadVec("s.vec") && ReadVec("v2.vec"));
  WriteTemp("v3.vec", "*Vertices 3\n1\n2\n3\n");
  ASSERT_TRUE(ReadVec("v3.vec"));
  ui.Clear();
  EXPECT_TRUE(Run("V 5 ADDV 1 2 (6)"));
  EXPECT_FALSE(Run("V 5 ADDV 1 4 (6)"));
  EXPECT_EQ(ui.warnings.front(), "Vectors must be of same dimensions\n(or one Vector and one Scalar).");
  EXPECT_TRUE(Run("V 5 FUSEV 1 4 (9)"));
  EXPECT_FALSE(Run("V 5 LINREG 1 4 (6)"));
  EXPECT_EQ(ui.warnings[ui.warnings.size() - 2], "Vectors must be of same dimensions!");
}

TEST_F(ReplayLinesTest, DepthPartitionOfACyclicNetworkEndsTheRun) {
  ASSERT_TRUE(ReadNet("cycles.net"));
  EXPECT_FALSE(Run("C 1 DEP 1 (6)"));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Depth partition not possible!"});
  EXPECT_EQ(PartitionList, nullptr);
}

TEST_F(ReplayLinesTest, MembersAddedOnceAndRemovedOnlyWhenPresent) {
  ASSERT_TRUE(ReadCls("s1.cls"));
  EXPECT_TRUE(Run("S 1 ADDCLS 3"));
  EXPECT_TRUE(Run("S 1 DELCLS 4"));
  EXPECT_EQ(CurrentCluster->dimen, 3);
  EXPECT_TRUE(Run("S 1 ADDCLSP 6"));
  EXPECT_TRUE(Run("S 1 DELCLS 1"));
  EXPECT_EQ(CurrentCluster->dimen, 3);
  EXPECT_EQ(CurrentCluster->vsebina.substr(CurrentCluster->vsebina.rfind('(')), "(3)");
  const std::vector<std::string> log = Log();
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
            (std::vector<std::string>{"S 1 ADDCLS 3", "S 1 DELCLS 4", "S 1 ADDCLSP 6", "S 1 DELCLS 1"}));
}

TEST_F(ReplayLinesTest, NodeNamesKeepBlanksAndDelimiters) {
  ASSERT_TRUE(ReadHie("h2.hie"));
  EXPECT_TRUE(Run("S 1 HIECLS 1 [Group A] (2)"));
  EXPECT_EQ(CurrentCluster->dimen, 2);
  EXPECT_TRUE(Run("H 1 CHNAME [Group A,A-1/x] (4)"));
  EXPECT_EQ(CurrentHierarchy->k->naprej->ime, "A-1/x");
  EXPECT_TRUE(Run("S 1 HIECLS 1 [A-1/x] (2)"));
  EXPECT_FALSE(Run("H 1 CHNAME [Group B] (4)"));
  EXPECT_FALSE(Run("H 1 CHTYPE [Group B,x] (4)"));
  EXPECT_FALSE(Run("S 1 HIECLS 1 (2)"));
}

TEST_F(ReplayLinesTest, FileFieldQuestionMarkAsksInEveryReplay) {
  // Nobody answers: the dialogs are cancelled and the lines fail.
  for (const char* line : {"N 1 RDN \"?\" (0)", "C 1 RDC ? (6)", "P 1 RDP \"?\"", "V 1 RDV ?",
                           "S 1 RDS ?", "H 1 RDH ?"}) {
    EXPECT_FALSE(Run(line)) << line;
  }
  ASSERT_TRUE(ReadClu("c1.clu"));
  EXPECT_FALSE(Run("C 1 WC \"?\" (6)"));
  // With an answer the chosen file is written.
  ui.Answer(TempPath("chosen.clu"));
  EXPECT_TRUE(Run("C 1 WC \"?\" (6)"));
  EXPECT_FALSE(ReadFile(TempPath("chosen.clu")).empty());
}

TEST_F(ReplayLinesTest, InteractiveReplayAsksWithTheRecordedValues) {
  PlayingMacro = true;
  ASSERT_TRUE(ReadNet("acyclic.net"));
  // A letter takes the current object's size without a question.
  EXPECT_TRUE(Run("C 1 CONSTANTC 3 (N)"));
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(CurrentPartition->dimen, 6);
  ui.Answer("4");
  EXPECT_TRUE(Run("C 1 CONSTANTC 3 (9)"));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(CurrentPartition->dimen, 4);
  EXPECT_FALSE(Run("C 1 IDPART (9)"));  // cancelled
  ASSERT_TRUE(ReadVec("v2.vec"));
  ui.Answer("3");
  EXPECT_TRUE(Run("V 1 MUL1VEC 1 by -2 (6)"));
  EXPECT_EQ(CurrentVector->p[2], 6.0);
  PlayingMacro = false;
  EXPECT_TRUE(Run("V 1 MUL1VEC 1 -2 (6)"));  // the word may be missing
  EXPECT_EQ(CurrentVector->p[2], -4.0);
}

// A batch run of a macro answers each question as shown: the dialogs with the values of the
// line, the question whether the lines are simple with the answer the line records.
TEST_F(ReplayLinesTest, BatchReplayOfAMacroTakesTheRecordedSimpleAnswer) {
  PlayingMacro = true;
  ui.acceptShownValues = true;
  const struct {
    const char* line;
    const char* logged;
  } rows[] = {
      {"N 1 RNDNFS [20] (8)", "N 1 RNDNFS [20] (8)"},
      {"N 2 RNDNS  [1,4] (8)", "N 2 RNDNS  [1,4] (8)"},
      {"N 3 RNDNFF [20] (8)", "N 3 RNDNFF [20] (8)"},
      {"N 4 RNDNF [1,4] (8)", "N 4 RNDNF [1,4] (8)"},
  };
  for (const auto& r : rows) {
    ui.Clear();
    EXPECT_TRUE(Run(r.line)) << r.line;
    EXPECT_EQ(Log().back(), r.logged);
    EXPECT_EQ(ui.questions.size(), 2u) << r.line;  // the values, then the question
  }
  PlayingMacro = false;
}

// Without arcs the question whether the lines are simple is not asked: the line keeps the
// kind it records, in its log line and in the network's label.
TEST_F(ReplayLinesTest, BatchReplayWithoutArcsKeepsTheRecordedKind) {
  PlayingMacro = true;
  ui.acceptShownValues = true;
  const struct {
    const char* line;
    const char* label;
  } rows[] = {
      {"N 1 RNDNFS [0] (8)", "1. Simple Erdos-Renyi random network [0] (8)"},
      {"N 2 RNDNFF [0] (8)", "2. Erdos-Renyi random network [0] (8)"},
      {"N 3 RNDNS  [0,0] (8)", "3. Simple Random network  [0,0] (8)"},
      {"N 4 RNDNF [0,0] (8)", "4. Random network  [0,0] (8)"},
  };
  for (const auto& r : rows) {
    ui.Clear();
    EXPECT_TRUE(Run(r.line)) << r.line;
    EXPECT_EQ(Log().back(), r.line);
    EXPECT_EQ(ui.questions.size(), 1u) << r.line;  // the values only
    ASSERT_NE(CurrentNetwork, nullptr);
    EXPECT_EQ(CurrentNetwork->vsebina, r.label);
  }
  PlayingMacro = false;
}

// A batch run answers a dialog with the values it shows; the same dialog shown again with
// the same values within one command means its answer was refused, and is cancelled. The
// next command that asks the same is a new question, also when the command before it was
// refused after its dialog and logged nothing.
TEST_F(ReplayLinesTest, BatchReplayAnswersTheSameDialogAgainInTheNextCommand) {
  WriteTemp("signed.net", "*Vertices 3\n*Arcs\n1 2 -1\n2 3 4\n");
  const std::string signedNet = TempPath("signed.net"), acyclicNet = TempPath("acyclic.net");
  WriteTemp("run.mcr", "N 1 RDN \"" + signedNet + "\" (3)\nN 2 RDN \"" + acyclicNet + "\" (6)\n" +
                           "N 1 POWERLINVAL 1 to 0.5 0 (3)\nN 2 POWERLINVAL 2 to 0.5 0 (6)\n");
  ui.acceptShownValues = true;
  EXPECT_TRUE(PlayMacroFile(TempPath("run.mcr"), true)) << testing::PrintToString(ui.warnings);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Line values must be positive!"});
  EXPECT_EQ(ui.questions, std::vector<std::string>(2, "Power | Exponent"));
  EXPECT_EQ(ui.unexpected, 0);
  const std::vector<std::string> log = Log();
  const auto powered = [](const std::string& line) {
    return line.rfind("N 2 POWERLINVAL 2 ", 0) == 0;
  };
  EXPECT_EQ(std::count_if(log.begin(), log.end(), powered), 1);
}

// A line that the generator refuses fails before its dialog would ask for the values.
TEST_F(ReplayLinesTest, InteractiveReplayRefusesAnUnknownRandomNetworkTypeWithoutAsking) {
  PlayingMacro = true;
  ui.failOnUnexpected = true;
  for (const char* line : {"N 1 ERDREN  [10, 2.000, 8, 3] (10)", "N 1 ERDREN  [10, 2.000, 0, 0] (10)"}) {
    ui.Clear();
    EXPECT_FALSE(Run(line)) << line;
    EXPECT_TRUE(ui.questions.empty()) << line;
    ASSERT_FALSE(ui.warnings.empty()) << line;
    EXPECT_EQ(ui.warnings[0].rfind("Unknown type of random network: ", 0), 0u) << line;
  }
  EXPECT_EQ(NetworkList, nullptr);
  PlayingMacro = false;
}

// IDVEC, which only older logs hold, makes the constant vector 1 and logs it as
// CONSTANTVEC; that line replays to the same vector. Its dimension comes from a number
// (asked again in interactive replay) or from the current network, partition or vector.
TEST_F(ReplayLinesTest, IdentityVectorIsTheConstantVectorOne) {
  EXPECT_TRUE(Run("V 1 IDVEC (5)"));
  ASSERT_NE(CurrentVector, nullptr);
  EXPECT_EQ(std::vector<double>(CurrentVector->p.begin() + 1, CurrentVector->p.end()),
            std::vector<double>(5, 1.0));
  EXPECT_EQ(CurrentVector->vsebina, "1. Constant [1.0000] vector (5)");
  const std::string logged = Log().back();
  EXPECT_EQ(logged, "V 1 CONSTANTVEC 1.0000 (5)");
  const std::string made = StateText();
  ResetGlobals();
  EXPECT_TRUE(Run(logged));
  EXPECT_EQ(StateText(), made);

  ASSERT_TRUE(ReadNet("acyclic.net"));
  EXPECT_TRUE(Run("V 2 IDVEC N"));
  EXPECT_EQ(CurrentVector->dimen, 6);
  EXPECT_TRUE(ui.questions.empty());
  PlayingMacro = true;
  ui.Answer("3");
  EXPECT_TRUE(Run("V 3 IDVEC (9)"));
  PlayingMacro = false;
  EXPECT_EQ(CurrentVector->dimen, 3);
  EXPECT_EQ(ui.questions, std::vector<std::string>{"Create Identity Vector | Dimension of Vector"});
}

// NULLC, which older logs hold, is the constant partition 0 and logs as one.
TEST_F(ReplayLinesTest, NullPartitionIsTheConstantZero) {
  ASSERT_TRUE(ReadNet("acyclic.net"));
  EXPECT_TRUE(Run("C 1 NULLC (N)"));
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Constant [0] partition (6)");
  EXPECT_EQ(Log().back(), "C 1 CONSTANTC 0 (6)");
}

// Objects made from nothing check their size against the memory before they allocate, by
// the rule the network reader uses (8 bytes an entry of a partition or permutation while it
// is made, 8 of a vector, 4 of a random cluster's order): a size beyond it is refused with
// what was asked and what the memory holds, and nothing is made.
TEST_F(ReplayLinesTest, ObjectsMadeFromNothingAreBoundByTheMemory) {
  const auto beyond = [](int64_t limit, int64_t asked) {
    return "Warning: Expected maximum number of vertices that fits into available memory is "
           "only " +
           std::to_string(limit) + " (asked for " + std::to_string(asked) +
           ", available memory 1.0 MB).";
  };
  const struct {
    std::string line;
    std::string warning;  // empty: made
  } cases[] = {
      {"C 1 NULLC (200000)", beyond(131072, 200000)},
      {"C 1 CONSTANTC 3 (200000)", beyond(131072, 200000)},
      {"C 1 IDPART (200000)", beyond(131072, 200000)},
      {"C 1 RANDOMC 2 (200000)", beyond(131072, 200000)},
      {"C 1 RANDOMC2M 150000 50000 2 2 (200000)", beyond(131072, 200000)},
      {"P 1 RNDP (200000)", beyond(131072, 200000)},
      {"P 1 IDPERM 1 (99999999)", beyond(131072, 99999999)},
      {"V 1 IDVEC (200000)", beyond(131072, 200000)},
      {"V 1 CONSTANTVEC 2.5 (200000)", beyond(131072, 200000)},
      {"S 1 RANDOMCLS 999999997 (5)", beyond(262144, 999999997)},
      {"S 1 RANDOMCLS 1000 (1000)", ""},
      {"C 1 IDPART (131072)", ""},
      {"V 1 CONSTANTVEC 2.5 (131072)", ""},
  };
  SetAvailableMemoryForTests(int64_t{1} << 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    ui.warnings.clear();
    Run(c.line);
    const bool made = PartitionList || PermutationList || VectorList || ClusterList;
    EXPECT_EQ(made, c.warning.empty());
    if (!c.warning.empty()) {
      ASSERT_FALSE(ui.warnings.empty());
      EXPECT_EQ(ui.warnings.front(), c.warning);
    }
  }
  SetAvailableMemoryForTests(std::nullopt);
}

// A long fill of an object made from nothing says how far it is, as every long run does.
TEST_F(ReplayLinesTest, LongFillsWriteProgressLines) {
  const std::regex progress(R"( *\d+\.\d\d% finished\. Time spent: .*)");
  for (const char* line : {"C 1 CONSTANTC 3 (3000000)", "C 1 IDPART (3000000)", "C 1 RANDOMC 2 (3000000)",
                           "P 1 RNDP (3000000)", "P 1 IDPERM 1 (3000000)", "V 1 CONSTANTVEC 2.5 (3000000)",
                           "V 1 IDVEC (3000000)"}) {
    SCOPED_TRACE(line);
    ResetGlobals();
    Report().Clear();
    UseSteppingClocks(std::chrono::seconds(5));  // every reading of the clock 5 s later
    const bool made = Run(line);
    UseSteppingClocks(std::chrono::nanoseconds(0));
    EXPECT_TRUE(made);
    const std::vector<std::string>& report = Report().Lines();
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [&](const std::string& l) { return std::regex_match(l, progress); }))
        << ::testing::PrintToString(report);
  }
}

// Cluster numbers and constants keep their sign through the log: the menu lets a user give
// a negative cluster to cover with or to keep when expanding.
TEST_F(ReplayLinesTest, SignedClusterNumbersReplayWithTheirSign) {
  ASSERT_TRUE(ReadClu("c1.clu") && ReadClu("c3.clu"));
  struct Case {
    const char* line;
    std::vector<int32_t> values;
    const char* logged;
  };
  const Case cases[] = {
      {"C 3 COVERWITHP 1 2 -3 (6)", {0, 1, -3, 1, -3, -3, 0}, "C 3 COVERWITHP 1 2 -3 (6)"},
      {"C 3 FUSECL 1 -4 [1-2] (6)", {0, -4, -4, -4, 3, -4, 0}, "C 4 FUSECL 1 -4 [1-2] (6)"},
      {"C 3 CONSTANTC -2 (3)", {0, -2, -2, -2}, "C 5 CONSTANTC -2 (3)"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Run(c.line)) << c.line;
    EXPECT_EQ(CurrentPartition->p, c.values) << c.line;
    EXPECT_EQ(Log().back(), c.logged);
    CurrentPartition = PartitionList;  // c1.clu again
    CurrentSecondPartition = nullptr;
  }
}

// Lines that must fail with a message and change nothing they should not: unknown or
// unbuilt keywords, objects that do not exist, numbers that do not fit.
// Whether a failed line ends the run is its keyword's: a refusal of a command whose row
// returns true warns and the run goes on, with nothing of the command left behind; a
// refusal of one whose row returns the worker's result ends it. A line that cannot be read,
// maps no object or has its question cancelled ends the run whatever the keyword.
TEST_F(ReplayLinesTest, AFailedLineEndsTheRunAsItsKeywordSays) {
  WriteTemp("one.net", "*Vertices 1\n1 \"a\"\n");
  ASSERT_TRUE(ReadNet("acyclic.net") && ReadNet("tri.net") && ReadNet("one.net") &&
              ReadClu("c1.clu"));
  struct Case {
    const char* line;
    bool goesOn;
    const char* warning;
  };
  const Case cases[] = {
      // Refusals of commands that return true.
      {"N 4 EMPTYNET (0)", true, nullptr},
      {"N 4 REMLINVALVERT 2 1 1 0 (3)", true, "Network must be directed."},
      {"N 4 SIMPLS 2 (3)", false, nullptr},  // a new network that simplifies nothing
      {"N 2 SIMPLS 2 (3)", true, nullptr},   // in place
      // A refusal of a command that returns the worker's result.
      {"C 1 FRAGSNL 3 1 FALSE FALSE FALSE FALSE FALSE FALSE 1 FALSE FALSE FALSE (6)", false,
       "Fragment must contain at least 2 vertices!"},
      // Lines that end the run whatever their keyword.
      {"N 4 REMLINVALVERT 9 1 1 0 (3)", false, nullptr},  // no network 9
      {"C 1 PUT 99 5", false, nullptr},                   // no vertex 99
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ui.Clear();
    const int32_t networks = ListLength(NetworkList);
    EXPECT_EQ(Run(c.line), c.goesOn);
    if (c.warning) {
      ASSERT_FALSE(ui.warnings.empty());
      EXPECT_EQ(ui.warnings.front(), c.warning);
    }
    EXPECT_EQ(ListLength(NetworkList), networks) << "a failed command leaves nothing";
  }
}

// The sizes and choices of the object lines are read as their dialogs read them: a word,
// NaN, an infinity or a number past 32 bits refuses the line, a sign is kept (so a negative
// size is refused in its dialog's words), and a choice no item offers is refused. Nothing
// is made or changed; the warning ends with the line. A number that is read as a Boolean,
// or not read at all, takes any integer.
TEST_F(ReplayLinesTest, ObjectLinesRefuseWhatTheirDialogsRefuse) {
  ASSERT_TRUE(ReadNet("acyclic.net") && ReadClu("c1.clu") && ReadVec("v1.vec") &&
              ReadCls("s1.cls") && ReadHie("h1.hie"));
  const std::string max = "[1..999999997].";
  const struct {
    const char* line;
    std::string why;  // the dialog's warning above the line, when it has one
  } cases[] = {
      {"P 1 IDPERM 1 (-5)", "Input Dimension of Permutation " + max},
      {"P 1 RNDP (nan)", ""},
      {"P 1 RNDP (2147483648)", ""},
      {"P 1 RNDP2M [7] (6)", ""},
      {"S 1 COMCLS (1e400)", ""},
      {"S 1 COMCLS (-2)", "Input Dimension of Cluster " + max},
      {"S 1 EMPTYCLS (nan)", ""},
      {"S 1 ADDCLS -3", ""},
      {"S 1 ADDCLS inf", ""},
      {"H 1 MHIE 1 1.5 (6)", ""},
      {"H 1 MHIEUP 1 2147483648 (6)", ""},
      {"C 1 IDPART (-1)", "Input Dimension of Partition " + max},
      {"C 1 CONSTANTC 3 (inf)", ""},
      {"C 1 CONSTANTC 1.5 (6)", ""},
      {"C 1 RANDOMC 0 (6)", "Input Number of clusters [1..6]."},
      {"C 1 RANDOMC2M 3 -3 1 1 (0)", "Input Number of Vertices in the Second Mode " + max},
      {"V 1 CONSTANTVEC 2 (-3)", "Input Dimension of Partition " + max},
      {"V 1 ITHSCALAR 1 0 (1)", "Cell Number [1..6]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ui.Clear();
    const int32_t objects = ListLength(NetworkList) + ListLength(PartitionList) +
                            ListLength(PermutationList) + ListLength(VectorList) +
                            ListLength(ClusterList) + ListLength(HierarchyList);
    const int32_t members = ClusterList->dimen;
    const size_t logged = Log().size();
    Run(c.line);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.front(),
              (c.why.empty() ? "" : c.why + "\n") + "Error in line: " + c.line);
    EXPECT_EQ(ListLength(NetworkList) + ListLength(PartitionList) + ListLength(PermutationList) +
                  ListLength(VectorList) + ListLength(ClusterList) + ListLength(HierarchyList),
              objects);
    EXPECT_EQ(ClusterList->dimen, members);
    EXPECT_EQ(Log().size(), logged);
  }
  // The values a dialog gives run, and are logged as they stood; a single-vertices option
  // other than 1 is the answer No, logged 2, and the size of an empty cluster is not read.
  EXPECT_TRUE(Run("H 1 MHIE 1 2 (6)"));
  EXPECT_EQ(Log().back(), "H 2 MHIE 1 2 (6)");
  EXPECT_TRUE(Run("H 1 MHIE 1 3 (6)"));
  EXPECT_EQ(Log().back(), "H 3 MHIE 1 2 (6)");
  EXPECT_TRUE(Run("S 1 EMPTYCLS (3)"));
  EXPECT_EQ(Log().back(), "S 2 EMPTYCLS (0)");
  EXPECT_TRUE(Run("P 1 IDPERM -2 (3)"));
  EXPECT_EQ(CurrentPermutation->p, (std::vector<int32_t>{0, -2, -1, 0}));
}

// Values that no dialog gives, which the commands take as their keywords read them: they
// run and are logged as given, or end in the command's own message (and its result), never
// with "Error in line: ". A minimum frequency and a first rank of 0 show every class and list
// from the first rank; a first rank below 1 lists from the first; an exponent too large for
// the vector, and a cluster list that does not select the inserted partition, are the
// commands' own messages; a dendrogram mode other than 1 writes vertex numbers.
TEST_F(ReplayLinesTest, ObjectLinesRunWithTheValuesTheirKeywordsRead) {
  ReadInputs("acyclic.net c1.clu v1.vec");
  const struct {
    const char* line;
    bool result;
    const char* logged;   // the line logged, or nullptr for none
    const char* message;  // the command's own message, or nullptr
  } cases[] = {
      {"C 1 INFOCLU1 1 1 0 0 0 (6)", true, "C 1 INFOCLU1 1 1 0 0 0 (6)", nullptr},
      {"C 1 INFOCLU1 1 1 3 -2 1 (6)", true, "C 1 INFOCLU1 1 1 3 -2 1 (6)", nullptr},
      {"V 1 INFOVEC1 1 1 2 -1", true, "V 1 INFOVEC1 1 1  2 -1 ", nullptr},
      {"V 2 CONSTANTVEC 3 (6)", true, "V 2 CONSTANTVEC 3.0000 (6)", nullptr},
      {"V 3 POWER1VEC 2 to 1000 (6)", false, nullptr, "Number in vector or exponent too large!"},
      // A first mode that fills the permutation, or none at all (the size "N" of a 1-mode
      // network), runs though the dialog asks 1..n-1.
      {"P 1 RNDP2M [N] (6)", true, "P 1 RNDP2M [0] (6)", nullptr},
      {"P 2 RNDP2M [6] (6)", true, "P 2 RNDP2M [6] (6)", nullptr},
      {"C 2 EXPPEXT 1 1 1 [257] (6)", false, nullptr,
       "Current partition was not obtained by extracting selected clusters from first "
       "partition according to second partition!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ui.Clear();
    const size_t logged = Commands().size();
    EXPECT_EQ(Run(c.line), c.result);
    for (const std::string& w : ui.warnings) EXPECT_EQ(w.find("Error in line"), std::string::npos) << w;
    if (c.logged) {
      ASSERT_EQ(Commands().size(), logged + 1) << testing::PrintToString(Commands());
      EXPECT_EQ(Commands().back(), c.logged);
    } else {
      EXPECT_EQ(Commands().size(), logged);
    }
    if (c.message) {
      EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    }
  }
  ResetGlobals();
  ReadInputs("tri.net d1.hie");
  ui.Clear();
  const std::string dendrogram = "H 1 HIERDENDRO 1 \"" + TempPath("tree.eps") + "\" 3 (3)";
  EXPECT_TRUE(Run(dendrogram));
  EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  EXPECT_EQ(Commands().back(), dendrogram);
}

// A minimum frequency (or number of lines) below 0 is the reports' "ask": a replayed line
// that holds one asks as the menu does and logs the answer; Cancel leaves the line unlogged.
TEST_F(ReplayLinesTest, ANegativeMinimumOfAnInfoReportAsksForIt) {
  ASSERT_TRUE(ReadNet("acyclic.net") && ReadClu("c1.clu") && ReadHie("h1.hie"));
  const std::string hierarchySize = " (" + std::to_string(HierarchyList->dimen) + ")";
  const struct {
    const char* line;
    const char* answer;
    std::string logged;
  } cases[] = {
      {"C 1 INFOCLU1 1 1 3 -2 -1 (6)", "2\n0", "C 1 INFOCLU1 1 1 0 1 2 (6)"},
      {"C 1 INFOCLU2 1 0 1 -7 (6)", "3\n-2", "C 1 INFOCLU1 1 1 -2 1 3 (6)"},
      {"H 1 INFOHIE 1 -1 (6)", "4", "H 1 INFOHIE 1 4" + hierarchySize},
      {"N 1 INFOMULNET 1 -1 (6)", "5", "N 1 INFOMULNET 1 5 (6)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ui.Clear();
    ui.Answer(c.answer);
    EXPECT_TRUE(Run(c.line));
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands().back(), c.logged);
    ui.Clear();
    ui.Answer("<cancel>");
    const size_t logged = Commands().size();
    Run(c.line);
    EXPECT_EQ(Commands().size(), logged);
    EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  }
}

TEST_F(ReplayLinesTest, ACancelledQuestionEndsTheRunOfACommandThatGoesOn) {
  ASSERT_TRUE(ReadNet("acyclic.net"));
  PlayingMacro = true;
  ui.Answer("<cancel>");
  EXPECT_FALSE(Run("N 2 NCOPY 1 [5] (6)"));
  ui.Answer("3");
  EXPECT_TRUE(Run("N 2 NCOPY 1 [5] (6)"));
  PlayingMacro = false;
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(CurrentNetwork->dimen, 9);
}

TEST_F(ReplayLinesTest, BadLinesFailWithAMessage) {
  ASSERT_TRUE(ReadNet("acyclic.net") && ReadClu("c1.clu") && ReadPer("p1.per") && ReadVec("v1.vec") &&
              ReadCls("s1.cls") && ReadHie("h1.hie"));
  const char* lines[] = {
      "N 1 NOSUCHKEY 1 (6)",      // no such keyword
      "E 1 ADDE [3,7] (12)",      // Draw window not built yet
      "C 1 bin 1 [1] (6)",        // keyword case
      "C 9 DC (6)",               // no such partition
      "C 1 BIN 99999999999 [1]",  // a number past its type: refused, the line goes on
      "N 1 WN \"x.net\" 77 (6)",  // no such format
      "V 1 ITHSCALAR 1 99 (1)",   // outside the vector: the worker refuses, the line goes on
      "S 1 WS",                   // empty file name
      "C 1 RDC",
      "P 1 INVPERM 5 (6)",
      "H 4 DH (6)",
      "C",
      "",
  };
  for (const char* line : lines) {
    ui.Clear();
    const bool ok = Run(line);
    if (std::string(line).find("ITHSCALAR") != std::string::npos ||
        std::string(line).find("BIN") != std::string::npos) {
      EXPECT_TRUE(ok);
      EXPECT_FALSE(ui.warnings.empty());
      continue;
    }
    if (std::string(line).empty()) {
      EXPECT_TRUE(ok);  // nothing to run
      continue;
    }
    EXPECT_FALSE(ok) << line;
    EXPECT_FALSE(ui.warnings.empty() && ui.messages.empty()) << line;
  }
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(ListLength(NetworkList), 1);
}

// What a refused line does to the run is its keyword's: most warn and the run goes on to
// the next line; a line the frame cannot carry out (an unknown keyword, an object that does
// not exist) ends it with "Abnormal termination", and so a batch run with status 1.
TEST_F(ReplayLinesTest, RefusedLinesEndTheRunOnlyWhereTheirKeywordSays) {
  WriteTemp("big.net", "*Vertices 5001\n");
  struct Case {
    const char* inputs;  // read first, blank-separated
    const char* line;
    bool goesOn;
    const char* shown;  // the warning or message of the refusal
  };
  const Case cases[] = {
      {"big.net", "N 2 GEODES 1 (5001)", true,
       "Option can be used for networks with less than 5000 vertices only."},
      {"acyclic.net", "N 2 RINGS3 1 [9,1] (6)", true, "Error in line: N 2 RINGS3 1 [9,1] (6)"},
      {"acyclic.net", "N 2 RINGS4 1 [7,1] (6)", true,
       "There are (some) arcs in the network. Transform them to edges first!"},
      {"acyclic.net", "N 1 REMLINVALVERT 1 2 3 0 (6)", true,
       "Error in line: N 1 REMLINVALVERT 1 2 3 0 (6)"},
      {"acyclic.net", "N 1 RANKARCS 1 7 (6)", true, "Error in line: N 1 RANKARCS 1 7 (6)"},
      {"cycles.net", "N 2 RANKARCS 1 1 (6)", true, "Network must be directed."},
      {"cycles.net", "N 2 REMLINVALVERT 1 2 1 0 (6)", true, "Network must be directed."},
      {"acyclic.net", "H 1 HIERCL 1 9 1 tree (6)", true, "Error in line: H 1 HIERCL 1 9 1 tree (6)"},
      {"acyclic.net h1.hie", "H 1 HIERDENDRO 1 \"tree.eps\" 1 (6)", true,
       "Dissimilarities must be stored in nodes of Hierarchy between [ and ]."},
      {"acyclic.net", "N 2 SMALLWORLD [20, 3, 1] (20)", true,
       "Input Replacement Probability (0..1).\nError in line: N 2 SMALLWORLD [20, 3, 1] (20)"},
      {"acyclic.net", "N 1 WNAPPEND \"no/such/folder/x.omx\" 0 (6)", true,
       "It is not possible to write to file no/such/folder/x.omx\nNo such file or directory"},
      {"acyclic.net", "N 1 WNAPPEND \"\" 0 (6)", true, "Select Omrex project file first."},
      {"acyclic.net", "N 1 NOSUCHKEY 1 (6)", false, "Unknown command: N 1 NOSUCHKEY 1 (6)"},
      {"acyclic.net", "N 2 GEODES 7 (6)", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    ui.Clear();
    ReadInputs(c.inputs);
    const int32_t hierarchies = ListLength(HierarchyList);
    WriteTemp("run.mcr", std::string(c.line) + "\nC 1 IDPART (4)\n");
    EXPECT_EQ(RunMacroFile(TempPath("run.mcr"), {}), c.goesOn);
    std::vector<std::string> shown = ui.warnings;
    shown.insert(shown.end(), ui.messages.begin(), ui.messages.end());
    const auto has = [&](const std::string& text) {
      return std::find(shown.begin(), shown.end(), text) != shown.end();
    };
    if (c.shown) {
      EXPECT_TRUE(has(c.shown));
    }
    EXPECT_EQ(has("Abnormal termination of running macro file!"), !c.goesOn);
    // The line after a refusal ran only when the run went on.
    EXPECT_EQ(ListLength(PartitionList), c.goesOn ? 1 : 0);
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(ListLength(HierarchyList), hierarchies);
  }
}

}  // namespace
}  // namespace omrex::test
