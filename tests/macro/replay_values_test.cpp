// Values of replayed lines that the dialogs asking for them would refuse: the line is
// refused with "Error in line: " (after the dialog's own warning, where it has one), the
// objects it names stay as they were, and the run goes on or ends as the keyword's row says.
// Values that a macro asks again read back as the line's.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/session/report.h"
#include "model/core/network.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"

namespace omrex::test {
namespace {

class ReplayValuesTest : public MacroTest {
 protected:
  // The networks (their lines, values and coordinates), partitions and vectors numbered
  // below the given counters: what a refused line must leave as it was.
  static std::string SourcesText(int32_t networks, int32_t partitions, int32_t vectors) {
    std::ostringstream out;
    out.precision(17);
    for (const net1* N = NetworkList; N; N = N->nasl) {
      if (N->oznaka_tabele >= networks) continue;
      out << "N " << N->oznaka_tabele << ":";
      ForEachLine(N, [&](const lines* l) { out << " " << l->i << "-" << l->j << "=" << l->val; });
      for (int32_t v = 1; v <= N->dimen; ++v)
        if (N->vd[v]) out << " (" << N->vd[v]->x << "," << N->vd[v]->y << "," << N->vd[v]->z << ")";
      out << "\n";
    }
    for (const clu1* C = PartitionList; C; C = C->nasl) {
      if (C->oznaka_tabele >= partitions) continue;
      out << "C " << C->oznaka_tabele << ":";
      for (int32_t v = 1; v <= C->dimen; ++v) out << " " << C->p[v];
      out << "\n";
    }
    for (const vec* V = VectorList; V; V = V->nasl) {
      if (V->oznaka_tabele >= vectors) continue;
      out << "V " << V->oznaka_tabele << ":";
      for (int32_t v = 1; v <= V->dimen; ++v) out << " " << V->p[v];
      out << "\n";
    }
    return out.str();
  }
};

// The constant of a line value transformation: a word in its place ("x", "-") is refused
// with the line and changes nothing; a number, with
// its word or without it, runs and is logged as it ran. The line asks for a new network, so
// the source keeps its values whatever the constant.
TEST_F(ReplayValuesTest, AConstantOrCopyDigitThatIsNoneIsRefusedAndANumberRunsAsLogged) {
  const struct {
    const char* line;
    const char* logged;  // as the command logs it again; nullptr: refused
  } cases[] = {
      {"N 2 MAXCONSTLINVAL 1 x 1 (6)", nullptr},
      {"N 2 MULLINVAL 1 by x 1 (6)", nullptr},
      {"N 2 POWERLINVAL 1 to - 1 (6)", nullptr},
      {"N 2 MULLINVAL 1 by 2 1 (6)", "N 2 MULLINVAL 1 by 2.0000 1 (6)"},
      {"N 2 MINCONSTLINVAL 1 -1.5 1 (6)", "N 2 MINCONSTLINVAL 1 -1.5000 1 (6)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    ui.Clear();
    StartLog("values.log");
    ReadInputs("acyclic.net v1.vec");
    const std::string sources = SourcesText(2, 1, 2);
    WriteTemp("run.mcr", std::string(c.line) + "\n");
    EXPECT_TRUE(RunMacroFile(TempPath("run.mcr"), {}));
    EXPECT_EQ(SourcesText(2, 1, 2), sources);
    const std::vector<std::string> log = LogBody("values.log");
    if (!c.logged) {
      EXPECT_EQ(ListLength(NetworkList), 1);
      EXPECT_NE(std::find(ui.warnings.begin(), ui.warnings.end(),
                          "Error in line: " + EchoedLine(c.line)),
                ui.warnings.end())
          << ::testing::PrintToString(ui.warnings);
      continue;
    }
    EXPECT_EQ(ListLength(NetworkList), 2);
    EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end())
        << ::testing::PrintToString(log);
  }
}

// Values out of the dialogs' ranges, choices that no item offers, and refusals that the
// menu explains: each says why, changes nothing, and the run goes on to the next line as
// the keyword's row says (none of them is an unknown command). A keyword of a family whose
// members are named in full is no prefix: any other spelling is an unknown command, which
// ends the run.
TEST_F(ReplayValuesTest, ValuesTheDialogsRefuseAreRefusedWithTheirLine) {
  const std::string dendrogram = TempPath("d.eps");
  struct Case {
    const char* inputs;  // read first, blank-separated
    std::string line;
    const char* why;       // the dialog's warning above "Error in line: ", or nullptr
    const char* message;   // a refusal in the menu's words in place of "Error in line: "
    bool unknown = false;  // "Unknown command: " and the line, and the run ends
  };
  const Case cases[] = {
      // Hierarchical clustering: a General coefficient that is no number.
      {"acyclic.net", "H 1 HIERCL 1 1 5 -5 nan 1e308 1 " + dendrogram + " (6)", nullptr, nullptr},
      // Signed partitions: repetitions from 0 (1 for the relaxed searches) up to 10000000.
      {"acyclic.net nozero.clu", "C 2 BALANCE 1 1 [20000000 0.5 0 1 0 0] (6)", nullptr, nullptr},
      {"acyclic.net nozero.clu", "C 2 BALANCE1M_PRE 1 1 [5 nan 1 0 0 1e308] (6)", nullptr, nullptr},
      {"acyclic.net nozero.clu", "C 2 BALANCE 1 1 [-5 0.5 0 1 0 0] (6)", nullptr, nullptr},
      {"acyclic.net nozero.clu", "C 2 BALANCEX 1 1 [-1 2 0 1 0 0] (6)", nullptr, nullptr},
      {"acyclic.net nozero.clu", "C 2 BALANCE1M 1 1 [0 0.5 0 1 0 0.01] (6)", nullptr, nullptr},
      // Layouts: a fish-eye above 0, a spin about an axis with a step above 0.
      {"acyclic.net", "E 1 FISHEYEPOLAR -3 0.5 0.5", "Amount of movement must be larger than 0.",
       nullptr},
      {"acyclic.net", "E 1 FISHEYECART nan 0.5 0.5", "Amount of movement must be larger than 0.",
       nullptr},
      {"acyclic.net", "E 1 ROT3D 0 0 0 10 1", "Rotation axis 0 0 0 has no direction.", nullptr},
      {"acyclic.net", "E 1 ROT3D 1 0 0 10 -1", "Step in degrees must be larger than 0.", nullptr},
      // Pivot MDS takes no count of pivots below 0 (0 takes the current cluster's vertices).
      {"acyclic.net", "E 1 MDS3D -1", nullptr, nullptr},
      // A random cluster, a constant vector: their dialogs' words.
      {"acyclic.net", "S 1 RANDOMCLS 2147483647 (5)",
       "Input Maximum Value (Dimension of Network) [1..999999997].", nullptr},
      {"acyclic.net", "S 1 RANDOMCLS 10 (11)", "Input Number of Random Vertices [1..10].", nullptr},
      {"acyclic.net", "S 1 RANDOMCLS N (0)", "Input Number of Random Vertices [1..6].", nullptr},
      {"acyclic.net", "V 1 CONSTANTVEC 2 (0)", "Input Dimension of Partition [1..999999997].",
       nullptr},
      {"acyclic.net", "V 1 IDVEC (2147483647)", "Input Dimension of Partition [1..999999997].",
       nullptr},
      // Choices that no menu item offers.
      {"acyclic.net", "V 2 CITSPC 1 9 1 (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 BATOE 1 (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 BATOEXYZ 1 (6)", nullptr, nullptr},
      // Vector # Network multiplies the columns (0) or the rows (1), and nothing else.
      {"acyclic.net v1.vec", "N 2 VECNET7 1 1 (6)", nullptr, nullptr},
      {"acyclic.net v1.vec", "N 2 VECNET 1 1 (6)", nullptr, nullptr},
      {"acyclic.net v1.vec", "N 2 VEC2MNETX 1 1 (6)", nullptr, nullptr},
      {"acyclic.net c1.clu v1.vec", "V 2 SHRV 1 1 [0,6] (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 NORM12 1 9 (6)", nullptr, nullptr},
      // Dissimilarities: the items' measures (1 to 6 of the neighbourhoods, 7 to 10 of
      // vectors).
      {"acyclic.net v1.vec v2.vec s1.cls", "N 2 DISSVEC 1 1 [1,1] (6)", nullptr, nullptr},
      {"acyclic.net v1.vec v2.vec s1.cls", "N 2 DISSVEC 1 1 [11,0] (6)", nullptr, nullptr},
      {"acyclic.net s1.cls", "N 2 DISS 1 1 [7 2 FALSE FALSE FALSE FALSE 1] (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 DISSIMLINE 1 [0 1 FALSE FALSE 1 1] (6)", nullptr, nullptr},
      // A network without loops cannot be normalised by them: said as the menu says it.
      {"acyclic.net", "N 2 NORM12 1 1 (6)", nullptr, "Diagonal elements should not be 0."},
      // Numbers that a dialog would not take, however far they go (past 32 bits, past a
      // double, written as infinite): in its words. Numbers past the type of their field,
      // or a direction that no item offers: the line alone.
      {"two.net", "C 2 CORE2M 1 2147483648 2 (5)", "Input Min Degree in the First Mode.", nullptr},
      {"two.net", "C 2 CORE2M 1 1 4294967297 (5)", "Input Min Degree in the Second Mode.", nullptr},
      {"two.net", "C 2 CORE2M 1 1e300 1 (5)", "Input Min Degree in the First Mode.", nullptr},
      {"two.net", "C 2 CORE2M 1 1.5 1 (5)", "Input Min Degree in the First Mode.", nullptr},
      {"two.net", "N 1 CORE2MOVER 1 -2147483649 1 (5)", "Input Min Degree in the First Mode.",
       nullptr},
      {"two.net", "C 2 CORE2MS 1 1e400 1 (5)", "Input Min Weighted Degree in the First Mode.",
       nullptr},
      {"two.net", "C 2 CORE2MS 1 1 +Inf (5)", "Input Min Weighted Degree in the Second Mode.",
       nullptr},
      {"two.net", "C 2 CORE2M 99999999999 1 1 (5)", nullptr, nullptr},
      {"acyclic.net", "C 1 VALCORES 1 1e400 1 MAX [2] (6)", "Input First Threshold.", nullptr},
      {"acyclic.net", "C 1 VALCORES 1 1e9999 1 MAX [2] (6)", "Input First Threshold.", nullptr},
      {"acyclic.net", "C 1 VALCORES 1 +Inf 1 sum [2] (6)", "Input First Threshold.", nullptr},
      {"acyclic.net", "C 1 VALCORES 1 0 1e400 sum [2] (6)", "Input Step (>0).", nullptr},
      {"acyclic.net", "C 1 VALCORES 1 0 1 sum [258] (6)", nullptr, nullptr},
      {"acyclic.net", "C 1 CORE 1 [3] (6)", nullptr, nullptr},
      {"acyclic.net", "C 1 CORE 1 [4294967296] (6)", nullptr, nullptr},
      {"acyclic.net", "V 2 DEGV 1 [3] (6)", nullptr, nullptr},
      {"acyclic.net", "C 2 DEGC 1 [256] (6)", nullptr, nullptr},
      {"acyclic.net c1.clu s1.cls", "V 2 DEGCOL 1 1 1 [257] (6)", nullptr, nullptr},
      {"acyclic.net", "C 2 NEIG 1 [1,0,256] (6)", nullptr, nullptr},
      {"acyclic.net s1.cls", "V 2 NEIS 1 1 [0,258] (6)", nullptr, nullptr},
      // An SVG kind or line option that no item writes (256 read as a byte is kind 0,
      // which is EPS).
      {"acyclic.net", "E 1 SVG 0 0 0 0 0 \"" + dendrogram + "\" 256 0", nullptr, nullptr},
      {"acyclic.net", "E 1 SVG 0 0 0 0 0 \"" + dendrogram + "\" 6 7", nullptr, nullptr},
      {"acyclic.net", "V 1 PCORE 1 2147483648 (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 PATHFINDER 1 1e400 (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 PATHFINDER 1 -inf (6)", nullptr, nullptr},
      {"acyclic.net", "E 1 ROT3D 1e400 0 0 10 1", nullptr, nullptr},
      {"acyclic.net", "N 2 MINCONSTLINVAL 1 nan 1 (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 ADDLINVAL 1 1e400 1 (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 MULLINVAL 1 -Inf 1 (6)", nullptr, nullptr},
      {"acyclic.net", "N 2 POWERLINVAL 1 to 1e9999 1 (6)", nullptr, nullptr},
      {"acyclic.net v1.vec", "S 1 VECCLSLOWER 1 -1e400 (6)", nullptr, nullptr},
      // Families named in full: their own lines without the ending, or with another one.
      {"acyclic.net s1.cls", "N 2 DEGREDCLSX 1 1 [2,2,0,1] (6)", nullptr, nullptr, true},
      {"acyclic.net c1.clu", "N 2 PART2MODENETX 1 1 1 (6)", nullptr, nullptr, true},
      {"acyclic.net c1.clu", "N 2 REMBTW2CLU 1 1  [1,2,1] (6)", nullptr, nullptr, true},
      {"acyclic.net p1.per", "P 2 RENUMX 1 1 [5] (6)", nullptr, nullptr, true},
      {"acyclic.net", "C 1 FRAG 1 1 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE FALSE (6)",
       nullptr, nullptr, true},
  };
  WriteTemp("pair.net", "*Vertices 2\n*Edges\n1 2\n");
  WriteTemp("two.net", "*Vertices 5 2\n*Edges\n1 3\n1 4\n2 3\n2 5\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    ui.Clear();
    ReadInputs(c.inputs);
    const int32_t networks = ListLength(NetworkList), partitions = ListLength(PartitionList),
                  vectors = ListLength(VectorList), hierarchies = ListLength(HierarchyList),
                  clusters = ListLength(ClusterList);
    const int32_t nextN = NextNetworkNumber, nextC = NextPartitionNumber, nextV = NextVectorNumber;
    const std::string sources = SourcesText(nextN, nextC, nextV);
    WriteTemp("run.mcr", c.line + "\nC 1 IDPART (4)\n");
    EXPECT_EQ(RunMacroFile(TempPath("run.mcr"), {}), !c.unknown);

    std::vector<std::string> shown = ui.warnings;
    shown.insert(shown.end(), ui.messages.begin(), ui.messages.end());
    const std::string refusal =
        c.unknown ? "Unknown command: " + EchoedLine(c.line)
        : c.message
            ? std::string(c.message)
            : (c.why ? std::string(c.why) + "\n" : std::string()) + "Error in line: " + EchoedLine(c.line);
    EXPECT_NE(std::find(shown.begin(), shown.end(), refusal), shown.end())
        << ::testing::PrintToString(shown);
    if (c.unknown) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), "Abnormal termination of running macro file!"),
                shown.end());
    }
    for (const std::string& s : shown) {
      if (c.unknown) continue;
      EXPECT_FALSE(s.starts_with("Unknown command")) << s;
      EXPECT_FALSE(s.starts_with("Abnormal termination")) << s;
    }
    // Nothing of the refused line is left; the line after it ran, unless the run ended.
    EXPECT_EQ(SourcesText(nextN, nextC, nextV), sources);
    EXPECT_EQ(ListLength(NetworkList), networks);
    EXPECT_EQ(ListLength(PartitionList), partitions + (c.unknown ? 0 : 1));
    EXPECT_EQ(ListLength(VectorList), vectors);
    EXPECT_EQ(ListLength(HierarchyList), hierarchies);
    EXPECT_EQ(ListLength(ClusterList), clusters);
    EXPECT_FALSE(std::filesystem::exists(dendrogram));
  }
}

// Numbers at the ends of what their types hold are logged as numbers that read back as
// themselves: the line logged replays to the same line.
TEST_F(ReplayValuesTest, NumbersAtTheEndsOfTheirTypesReplayToThemselves) {
  WriteTemp("two.net", "*Vertices 5 2\n*Edges\n1 3\n1 4\n2 3\n2 5\n");
  const struct {
    const char* inputs;
    const char* line;
  } cases[] = {
      {"acyclic.net", "C 1 VALCORES 1 -1.7976931348623157e308 1e308 sum [2] (6)"},
      {"acyclic.net", "C 1 VALCORES 1 4.9e-324 1.7976931348623157e308 max [0] (6)"},
      {"two.net", "C 1 CORE2MS 1 1.7976931348623157e308 -1e-300 (5)"},
      {"two.net", "C 1 CORE2M 1 2147483647 -2147483648 (5)"},
      {"two.net", "N 1 CORE2MOVER 1 -2147483648 2147483647 (5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string logged[2];
    std::string line = c.line;
    for (std::string& out : logged) {
      ResetGlobals();
      ui.Clear();
      StartLog("ends.log");
      ReadInputs(c.inputs);
      WriteTemp("run.mcr", line + "\n");
      EXPECT_TRUE(RunMacroFile(TempPath("run.mcr"), {}));
      EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
      out = LogBody("ends.log").back();
      line = out;
    }
    EXPECT_EQ(logged[1], logged[0]);
  }
}

// The scale-free generator takes from its line what it can grow from: an average degree
// above 0, a probability of lines not below 0 and bounds of vertices and lines that bound
// something. A line outside says why and makes nothing, and the run ends, as a failed
// generation's does. (What only the dialog bounds, an average past the vertices or an alpha
// past 0.5, runs as given.)
TEST_F(ReplayValuesTest, ScaleFreeLinesOutsideWhatTheGeneratorTakesAreRefused) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"N 1 SCALEF  [1 1 9999 99999 8831 0.00900 -0.50000 0.00000 0.00000] (9999)",
       "Input Initial Probability of Lines (0..1)."},
      {"N 1 SCALEF  [2 1 100 99999 10 0.00000 0.20000 0.25000 0.25000] (100)",
       "Input Average Degree of Vertices (0..]."},
      {"N 1 SCALEF  [2 1 100 99999 10 -150.00000 0.20000 0.25000 0.25000] (100)",
       "Input Average Degree of Vertices (0..]."},
      {"N 1 SCALEF  [3 1 0 99999 10 2.00000 0.20000 0.25000 0.25000] (100)",
       "Constraint must be set to Number of Vertices or/and Number of Lines."},
      {"N 1 SCALEF  [1 1 999999999 999999999 10 2.00000 0.20000 0.25000 0.25000] (100)",
       "Constraint must be set to Number of Vertices or/and Number of Lines."},
      // A negative bound, however far it goes, bounds nothing; one past 32 bits is past the
      // type of its field: the line alone.
      {"N 1 SCALEF  [1 1 100 -2147483648 10 2.00000 0.20000 0.25000 0.25000] (100)",
       "Constraint must be set to Number of Vertices or/and Number of Lines."},
      {"N 1 SCALEF  [1 1 100 2147483648 10 2.00000 0.20000 0.25000 0.25000] (100)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    ui.Clear();
    WriteTemp("run.mcr", std::string(c.line) + "\n");
    EXPECT_FALSE(RunMacroFile(TempPath("run.mcr"), {}));
    const std::string why = c.why ? std::string(c.why) + "\n" : std::string();
    EXPECT_NE(std::find(ui.warnings.begin(), ui.warnings.end(),
                        why + "Error in line: " + EchoedLine(c.line)),
              ui.warnings.end())
        << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(ListLength(NetworkList), 0);
  }
  // The largest probability the dialog takes is written 1 and replays.
  ResetGlobals();
  ui.Clear();
  WriteTemp("run.mcr", "N 1 SCALEF  [1 1 30 99999 3 2.00000 1.00000 0.25000 0.00000] (30)\n");
  EXPECT_TRUE(RunMacroFile(TempPath("run.mcr"), {}));
  EXPECT_EQ(ListLength(NetworkList), 1);
  // So do the largest alpha and beta that the dialogs take, and those they do not,
  for (const char* line :
       {"N 1 SCALEF  [2 1 30 99999 3 2.00000 0.20000 0.50000 0.50000] (30)",
        "N 1 SCALEF  [2 1 30 99999 3 2.00000 1.50000 0.60000 0.60000] (30)",
        "N 1 SCALEF  [1 1 30 99999 3 2.00000 0.20000 0.30000 0.70000] (30)",
        "N 1 SCALEF  [3 1 30 99999 3 2.00000 0.20000 0.00000 1.00000] (30)",
        // and the bounds the dialog writes for none
        "N 1 SCALEF  [1 1 999999999 60 3 2.00000 0.20000 0.25000 0.25000] (31)",
        "N 1 SCALEF  [2 1 30 999999999 3 2.00000 0.20000 0.25000 0.25000] (30)"}) {
    SCOPED_TRACE(line);
    ResetGlobals();
    ui.Clear();
    WriteTemp("run.mcr", std::string(line) + "\n");
    EXPECT_TRUE(RunMacroFile(TempPath("run.mcr"), {}));
    EXPECT_EQ(ListLength(NetworkList), 1);
  }
}

// A macro asks a line's constant again, pre-filled with the value of the line; taken as it
// is shown (Enter, as a batch run does) it is that value, however long its fixed-point text:
// the line gives in a macro what it gives in a log.
TEST_F(ReplayValuesTest, AMacroTakesTheConstantItShowsAsTheLogDoes) {
  const struct {
    const char* line;
    double constant;  // of the line's transform
    double (*apply)(double value, double constant);
  } cases[] = {
      {"N 2 MULLINVAL 1 by 1e300 1 (6)", 1e300, [](double v, double x) { return v * x; }},
      {"N 2 MULLINVAL 1 by -0.33333333333333331 1 (6)", -1.0 / 3,
       [](double v, double x) { return v * x; }},
      {"N 2 MULLINVAL 1 by 1e-300 1 (6)", 1e-300, [](double v, double x) { return v * x; }},
      {"N 2 MAXCONSTLINVAL 1 1.0000001 1 (6)", 1.0000001,
       [](double v, double x) { return std::max(v, x); }},
  };
  const double source[] = {1, 2, 1.5, 1, 3, 1};  // acyclic.net's values, in its line order
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (const bool macro : {false, true}) {
      ResetGlobals();
      ui.Clear();
      ui.acceptShownValues = true;
      const std::string file = macro ? "run.mcr" : "run.log";
      WriteTemp(file, "N 1 RDN \"" + TempPath("acyclic.net") + "\" (6)\n" + c.line + "\n");
      ASSERT_TRUE(PlayMacroFile(TempPath(file), macro))
          << ::testing::PrintToString(ui.warnings) << ::testing::PrintToString(ui.messages);
      EXPECT_EQ(ui.questions.size(), macro ? 1u : 0u) << ::testing::PrintToString(ui.questions);
      ASSERT_EQ(ListLength(NetworkList), 2);
      std::vector<double> values;
      ForEachLine(CurrentNetwork, [&](const lines* l) { values.push_back(l->val); });
      std::vector<double> expected;
      for (double v : source) expected.push_back(c.apply(v, c.constant));
      std::sort(values.begin(), values.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(values, expected) << (macro ? "macro" : "log");
    }
  }
  ui.acceptShownValues = false;
}

// A macro asks the random generator's values again, its dialog pre-filled with the line's
// average degree: taken as shown, it is the line's to the last digit, so that the macro
// makes and logs the network that the log does; an average the dialog's decimals hold is
// shown and logged as before.
TEST_F(ReplayValuesTest, AMacroTakesTheAverageDegreeItShowsAsTheLogDoes) {
  const struct {
    const char* average;  // as the line holds it
    const char* logged;   // as the replay logs it
  } cases[] = {{"2.1234567", "2.1234567"}, {"0.0000123456", "0.0000123456"}, {"2.5", "2.500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.average);
    const std::string line = std::string("N 1 ERDREN  [100, ") + c.average + ", 1, 0] (100)";
    for (const bool macro : {false, true}) {
      ResetGlobals();
      ui.Clear();
      ui.acceptShownValues = true;
      StartLog("replayed.log");
      const std::string file = macro ? "run.mcr" : "run.log";
      WriteTemp(file, line + "\n");
      ASSERT_TRUE(PlayMacroFile(TempPath(file), macro)) << ::testing::PrintToString(ui.warnings);
      EXPECT_EQ(ui.questions.size(), macro ? 1u : 0u) << ::testing::PrintToString(ui.questions);
      ASSERT_EQ(ListLength(NetworkList), 1);
      EXPECT_EQ(CurrentNetwork->dimen, 100);
      EXPECT_EQ(LogBody("replayed.log").back(),
                std::string("N 1 ERDREN  [100, ") + c.logged + ", 1, 0] (100)")
          << (macro ? "macro" : "log");
    }
  }
  ui.acceptShownValues = false;
}


// The numbers of a line that slipped through before every number was read by one reader:
// in a list, a range, a choice or the closing size, a value that is no number, past its
// type or not offered by its dialog is refused with the line and nothing is made; a sign
// is kept, so -1 is no direction. (The Tools' table lines are the shell's:
// ToolsTablesTest.ReplayedTableLinesTakeOnlyTheOfferedChoices.)
TEST_F(ReplayValuesTest, EveryNumberOfALineIsReadStrictlyWhereverItStands) {
  const struct {
    const char* inputs;
    std::string line;
  } cases[] = {
      {"acyclic.net", "C 9 CORE 1 [nan] (6)"},
      {"acyclic.net", "C 9 CORE 1 [inf] (6)"},
      {"acyclic.net", "C 9 CORE 1 [1e400] (6)"},
      {"acyclic.net", "C 9 CORE 1 [-nan] (6)"},
      {"acyclic.net", "C 9 CORE 1 [-1] (6)"},
      {"acyclic.net", "C 9 CORE 1 [2] (nan)"},
      {"acyclic.net", "C 9 CORE 1 [2] (inf)"},
      {"acyclic.net", "V 9 DEGV 1 [nan] (6)"},
      {"acyclic.net", "V 9 LINEMAX 1 [nan] (6)"},
      {"acyclic.net", "V 9 LINESUM 1 [-1] (6)"},
      {"acyclic.net", "V 9 LINESUM 1 [257] (6)"},
      {"acyclic.net", "V 9 LINESUM 1 [1.5] (6)"},
      {"acyclic.net", "N 9 DEGRED 1 [2,nan,0,1] (6)"},
      {"acyclic.net", "N 9 DEGRED 1 [257,1,0,1] (6)"},
      {"acyclic.net", "C 9 VALCORES 1 0 -2147483649 MAX [2] (6)"},
      {"acyclic.net", "C 9 VALCORES 1 -2147483649 1 MAX [2] (6)"},
      {"acyclic.net", "C 9 VALCORES 1 0 1 MAX [2] (inf)"},
      {"acyclic.net c1.clu", "S 9 MCLS 1 [1-nan] (6)"},
      {"acyclic.net c1.clu", "S 9 MCLS 1 [1,1e400] (6)"},
      {"acyclic.net", "E 1 JPEG 0 0 0 0 0 \"q.jpg\" nan 0"},
      {"acyclic.net", "E 1 JPEG 0 0 0 0 0 \"q.jpg\" 2147483648 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    ui.Clear();
    ReadInputs(c.inputs);
    const std::string sources = SourcesText(2, 2, 2);
    const int32_t partitions = ListLength(PartitionList), vectors = ListLength(VectorList);
    WriteTemp("run.mcr", c.line + "\n");
    RunMacroFile(TempPath("run.mcr"), {});
    const std::string refusal = "Error in line: " + EchoedLine(c.line);
    EXPECT_TRUE(std::any_of(ui.warnings.begin(), ui.warnings.end(),
                            [&](const std::string& w) { return w.find(refusal) != std::string::npos; }))
        << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(SourcesText(2, 2, 2), sources);
    // Nothing of the refused line.
    EXPECT_EQ(ListLength(PartitionList), partitions);
    EXPECT_EQ(ListLength(VectorList), vectors);
    EXPECT_FALSE(std::filesystem::exists("q.jpg"));
  }
}

// The lines that the replay logs again as they were read (the value lines of the object
// windows, 2MODE, the ON/OFF and EXIT lines) never bring a value into the log that is no
// number a command ran with: a value line whose numbers, read or not, are not finite or
// past 32 bits is refused with its line before it runs; an ON/OFF line with another word
// is logged as the ON it ran as, EXIT without what follows it. The same lines with
// numbers run and are logged as read.
TEST_F(ReplayValuesTest, NoValueThatDidNotRunIsLoggedAgain) {
  const struct {
    const char* line;
    const char* logged;  // nullptr: refused with "Error in line: "
  } cases[] = {
      {"C 1 PUT 3 5 (nan)", nullptr},
      {"C 1 PUT 3 5 (inf)", nullptr},
      {"C 1 PUT 3 5 (1e400)", nullptr},
      {"C 1 PUT 3 5 2147483648", nullptr},
      {"C 1 PUT 3 nan", nullptr},
      {"C 1 PUT 3 5 (6)", "C 1 PUT 3 5 (6)"},
      {"C 1 PUT 3 -5", "C 1 PUT 3 -5"},
      {"P 1 PUT 2 3 (inf)", nullptr},
      {"P 1 PUT 2 3 (6)", "P 1 PUT 2 3 (6)"},
      {"V 1 PUT 3 nan", nullptr},
      {"V 1 PUT 3 -inf", nullptr},
      {"V 1 PUT 3 1e400", nullptr},
      {"V 1 PUT 3 2.5 (nan)", nullptr},
      {"V 1 PUT 3 -2.5 (6)", "V 1 PUT 3 -2.5 (6)"},
      {"S 1 DELCLS 3 (nan)", nullptr},
      {"S 1 ADDCLS 2 (inf)", nullptr},
      {"S 1 ADDCLS nan", nullptr},
      {"S 1 DELCLS 3 (4)", "S 1 DELCLS 3 (4)"},
      {"N nan 2MODE 1 1", nullptr},
      {"N inf 2MODE 1 1", nullptr},
      {"N 1 2MODE 1 1 (nan)", nullptr},
      {"N 1 2MODE 1 1", "N 1 2MODE 1 1"},
      {"DRAWWINDOW nan", "DRAWWINDOW ON"},
      {"DRAWWINDOW inf", "DRAWWINDOW ON"},
      {"DRAWWINDOW off", "DRAWWINDOW off"},
      {"GIVENZ nan", "GIVENZ ON"},
      {"GIVENZ OFF", "GIVENZ OFF"},
      {"EXIT nan", "EXIT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    ui.Clear();
    ReadInputs("acyclic.net c1.clu p1.per v1.vec s1.cls");
    const std::string before = StateText();
    StartLog("values.log");
    WriteTemp("run.mcr", std::string(c.line) + "\n");
    RunMacroFile(TempPath("run.mcr"), {});
    ClearMacroExitRequest();
    const std::vector<std::string> log = LogBody("values.log");
    if (c.logged) {
      EXPECT_EQ(log, std::vector<std::string>{c.logged});
      EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
      continue;
    }
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    EXPECT_NE(std::find(ui.warnings.begin(), ui.warnings.end(), "Error in line: " + std::string(c.line)),
              ui.warnings.end())
        << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(StateText(), before);
  }
}

}  // namespace
}  // namespace omrex::test
