/*
 * Runs partition and permutation commands on small inputs and compares the values, label, session
 * log line, report lines and warnings they leave with fixed expectations. The fixture helpers put
 * inputs straight into the global lists, a command then reads them through the list heads or the
 * current pointers, and its result is read back from the current pointer. Lists, running numbers,
 * the log file and the recorded ui lines are shared state, so loops over several cases reset them
 * before each case. Table tests cover the ordinary results and the refusals, while separate tests
 * cover randomness, the asking variants that read queued answers, and a failure in the middle of a
 * command.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/replay/command_record.h"
#include "model/commands/partition_command.h"
#include "model/core/objects.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/core/random.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;
using Ints = std::vector<int32_t>;
// The missing code that the commands write into their results. Inputs may also hold MissingValue
// itself: adding 2 to MissingValue gives this code, not a sum.
constexpr int32_t kNoValue = MissingValue - 1;

// Helpers around the global lists. Inputs made here write nothing to the session log, so after a
// single command Commands() holds exactly that command's line.
class PartitionOpsTest : public OmrexTest {
 protected:
  // Makes an input without running a command. The list head and current pointer are bound by
  // reference, so NewPartition changes the globals themselves and the new object becomes current.
  // Numbering is separate for the two kinds, so the first partition is C1 and the first
  // permutation P1 even in the same test.
  static kazclu Make(const Ints& values, bool partition) {
    kazclu& head = partition ? PartitionList : PermutationList;
    kazclu& current = partition ? CurrentPartition : CurrentPermutation;
    kazclu c = NewPartition(head, current, static_cast<int32_t>(values.size()), partition);
    // Vertices are numbered from 1, so the values start at p[1] and entry 0 is left as
    // NewPartition made it.
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    return c;
  }
  static kazclu Part(const Ints& v) { return Make(v, true); }
  static kazclu Perm(const Ints& v) { return Make(v, false); }
  // Copies p[1] to p[dimen] and leaves out entry 0, so the result compares directly with the list
  // that was given to Make.
  static Ints Values(const clu1* c) { return Ints(c->p.begin() + 1, c->p.begin() + 1 + c->dimen); }

  // Reads the log back from disk at each call and drops blank lines and lines starting with %,
  // which leaves the command lines in the order they were written.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
  }
  // Searches the whole recorded report for an exact line, so a title left by an earlier command
  // also counts unless ui was cleared in between.
  bool Reported(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
  // The report lines of the last block with this title, after its rule and " Working...".
  std::vector<std::string> BlockAfter(const std::string& title) const {
    // The search runs backwards to find the latest block when a title occurs more than once. The
    // base of the reverse iterator already points one past the title, so adding 2 skips the two
    // lines that follow it. With a title at index 4 the returned lines begin at index 7. A missing
    // title, or fewer than two lines after it, gives an empty list.
    auto it = std::find(ui.reportLines.rbegin(), ui.reportLines.rend(), title);
    if (it == ui.reportLines.rend() || ui.reportLines.end() - it.base() < 2) return {};
    return std::vector<std::string>(it.base() + 2, ui.reportLines.end());
  }
};

// One command on prepared inputs: its result, label, log line and report title.
struct CommandCase {
  const char* title;
  // Builds the inputs after the reset. The order of creation fixes the numbers in label and log,
  // and the last object of each kind is the current one.
  std::function<void()> prepare;
  std::function<bool()> run;
  bool partition;  // kind of the result
  // Expected result in vertex order, without entry 0.
  Ints values;
  // Full label including the result's own number, which is 2 when one object of the same kind was
  // prepared and 1 when only the other kind was.
  std::string label;
  // The single line expected in the session log; it also names the row when a check fails.
  std::string log;
};

// Checks one successful run per row, from prepared inputs to result, label, log and report. Rows
// that share a title differ in an edge case, such as vertices outside any cluster, missing codes
// or a composition whose dimensions differ.
TEST_F(PartitionOpsTest, CommandTable) {
  // P and C create an input and drop the returned pointer, because the commands find their inputs
  // through the list heads or current pointers. The prepare lambdas hold them by reference, so
  // both must live as long as the table.
  auto P = [](const Ints& v) { Perm(v); };
  auto C = [](const Ints& v) { Part(v); };
  // Some rows traced. Dividing 7 vertices into 3 classes gives sizes 3, 2 and 2, so the larger
  // class comes first. In a composition the first object's value is the index into the second: {2,
  // 0, 3} with {7, 8} gives 8 for index 2 and the missing code for 0 and 3, which lie outside 1 to
  // 2. Composing permutations {2, 1} and {1, 3, 2} gives {3, 1}, which is no permutation of two
  // vertices, so the result is stored as a partition and numbered C1.
  const std::vector<CommandCase> cases = {
      {"Binarizing Partition", [&] { C({1, 2, 3, 2}); },
       [] { return BinarizePartition(CurrentPartition, "[2-*]"); }, true, {0, 1, 1, 1},
       "2. Binarized C1 [2-*] (4)", "C 2 BIN 1 [2-*] (4)"},
      {"Fuse Clusters", [&] { C({1, 2, 3, 2}); },
       [] { return FuseClusters(CurrentPartition, "[2,3]", 9); }, true, {1, 9, 9, 9},
       "2. Fused clusters of C1 [2,3] [9] (4)", "C 2 FUSECL 1 9 [2,3] (4)"},
      {"Converting Partition to Permutation", [&] { C({2, 1, 2, 1}); },
       [] { return PartitionToPermutation(CurrentPermutation); }, false, {2, 4, 1, 3},
       "1. From partition 1 (4)", "P 1 MPER 1 (4)"},
      {"Constant Partition", [] {}, [] { return ConstantPartition({.dimension = 3, .value = 4}); },
       true, {4, 4, 4}, "1. Constant [4] partition (3)", "C 1 CONSTANTC 4 (3)"},
      {"Creating Identity Partition", [] {}, [] { return IdentityPartition(3); }, true, {1, 2, 3},
       "1. Identity partition (3)", "C 1 IDPART (3)"},
      {"Creating Identity Permutation", [] {},
       [] { return IdentityPermutation({.dimension = 4, .first = 10}); }, false, {10, 11, 12, 13},
       "1. Identity permutation (4)", "P 1 IDPERM 10 (4)"},
      {"Creating Inverse Permutation", [&] { P({2, 3, 1}); }, [] { return CreateInversePermutation(); },
       false, {3, 1, 2}, "2. Inverse permutation of P1 (3)", "P 2 INVPERM 1 (3)"},
      {"Creating Mirror Permutation", [&] { P({2, 3, 1}); }, [] { return CreateMirrorPermutation(); },
       false, {1, 3, 2}, "2. Mirror permutation of P1 (3)", "P 2 MIRRORPERM 1 (3)"},
      {"Canonical Partition - with Vertex 1 in Cluster 1", [&] { C({5, 5, 0, 3, kNoValue}); },
       [] { return CanonicalPartition(false); }, true, {1, 1, 0, 2, kNoValue},
       "2. Canonized C1 [1] (5)", "C 2 CAN 1 [1] (5)"},
      {"Canonical Partition - with Vertex 1 in Cluster 1", [&] { C({5, 5, 0, 3}); },
       [] { return CanonicalPartition(true); }, true, {1, 1, 2, 3}, "2. Canonized C1 [0] (4)",
       "C 2 CAN 1 [0] (4)"},
      {"Canonical Partition - with Decreasing Frequencies", [&] { C({3, 1, 3, 2, 3, 1, 0, kNoValue}); },
       [] { return CanonicalPartitionByFrequency(); }, true, {1, 2, 1, 3, 1, 2, 0, kNoValue},
       "2. Canonized [Decreasing frequencies] C1 (8)", "C 2 CANDECR 1 (8)"},
      {"Creating Partition from Permutation", [&] { P({1, 2, 3, 4, 5, 6, 7}); },
       [] { return PartitionFromPermutation(3); }, true, {1, 1, 1, 2, 2, 3, 3},
       "1. From Permutation 1 [3] (7)", "C 1 MAKEPERMPAR 1 [3] (7)"},
      {"Creating Partition from Permutation", [&] { P({7, 6, 5, 4, 3, 2, 1}); },
       [] { return PartitionFromPermutation(3); }, true, {3, 3, 2, 2, 1, 1, 1},
       "1. From Permutation 1 [3] (7)", "C 1 MAKEPERMPAR 1 [3] (7)"},
      {"Orbital Partition", [&] { P({2, 1, 4, 3, 5}); }, [] { return PermutationOrbits(); }, true,
       {1, 1, 2, 2, 3}, "1. Orbits of Permutation 1 (5)", "C 1 ORBITS 1 (5)"},
      // Two and three partitions: C1 is the current one, created last.
      {"Merging Partitions", [&] { C({5, 6, 7}); C({0, 1, 0}); C({1, 1, 2}); },
       [] { return MergePartitions({PartitionList->nasl->nasl, PartitionList, PartitionList->nasl}); },
       true, {1, 6, 2}, "4. Merge C3 and C1 according to C2 (3)", "C 4 MERGEP 3 1 2 (3)"},
      {"Partition - Cover with", [&] { C({1, 2, 3}); C({0, 1, 0}); },
       [] { return CoverPartition({PartitionList, PartitionList->nasl}, 7); }, true, {1, 7, 3},
       "3. Cover C1 with C2 as cluster 7 (3)", "C 3 COVERWITHP 1 2 7 (3)"},
      {"Adding Partitions", [&] { C({1, MissingValue, 3}); C({2, 2, 2}); },
       [] { return AddPartitions({PartitionList, PartitionList->nasl}); }, true, {3, kNoValue, 5},
       "3. Sum of C1 and C2 (3)", "C 3 ADDP 1 2 (3)"},
      {"Minimum of Partitions", [&] { C({1, MissingValue, 3}); C({2, 2, 2}); },
       [] { return MinPartitions({PartitionList, PartitionList->nasl}); }, true, {1, 2, 2},
       "3. Min of C1 and C2 (3)", "C 3 MINP 1 2 (3)"},
      {"Maximum of Partitions", [&] { C({1, MissingValue, 3}); C({2, 2, 2}); },
       [] { return MaxPartitions({PartitionList, PartitionList->nasl}); }, true, {2, 2, 3},
       "3. Max of C1 and C2 (3)", "C 3 MAXP 1 2 (3)"},
      {"Maximum of Partitions", [&] { C({kNoValue, 4}); C({kNoValue, kNoValue}); },
       [] { return MaxPartitions({PartitionList, PartitionList->nasl}); }, true, {kNoValue, 4},
       "3. Max of C1 and C2 (2)", "C 3 MAXP 1 2 (2)"},
      {"Extracting SubPartition", [&] { C({10, 20, 30, 40}); C({1, 2, 2, 3}); },
       [] { return ExtractSubPartition({PartitionList, PartitionList->nasl}, "[2]"); }, true, {20, 30},
       "3. Extracting from C1 vertices determined by C2 [2] (2)", "C 3 EXTP 1 2 [2] (2)"},
      {"Fusing Permutations", [&] { P({2, 1}); P({1, 2}); },
       [] { return FusePermutations({PermutationList, PermutationList->nasl}); }, false, {2, 1, 3, 4},
       "3. Fusion of P1 and P2 (4)", "P 3 FUSEPERM 1 2 (4)"},
      {"Expanding Partition", [&] { C({10, 20, 30}); C({1, 1, 2, 3, 3}); },
       [] { return ExpandPartition({PartitionList, PartitionList->nasl}, 2); }, true,
       {10, 10, 30, 20, 20}, "3. Expanding C1 according to C2 [2] (5)", "C 3 EXPP 1 2 2 (5)"},
      {"Expanding Partition", [&] { C({5, 5, 5, 5}); C({1, 2, 2, 1}); C({8, 9}); },
       [] { return InsertPartition({CurrentPartition, PartitionList, PartitionList->nasl}, "[2]"); },
       true, {5, 8, 9, 5}, "4. Inserting C3 into C1 according to C2 [2] (4)",
       "C 4 EXPPEXT 1 2 3 [2] (4)"},
      {"Reordering partition", [&] { C({10, 20, 30}); P({3, 1, 2}); },
       [] { return ReorderPartition(); }, true, {30, 10, 20},
       "2. Reordering of C1 according to P1 (3)", "C 2 REORPART 1 1 (3)"},
      {"Functional Composition Partition * Permutation", [&] { C({2, 0, 3}); P({3, 1, 2}); },
       [] { return ComposePartitionPermutation(); }, true, {1, kNoValue, 2},
       "2. Functional Composition C1*P1 (3)", "C 2 FUNCCOMPPARTPERM 1 1 (3)"},
      {"Functional Composition Permutation * Partition", [&] { C({7, 8, 9}); P({3, 1, 2}); },
       [] { return ComposePermutationPartition(); }, true, {9, 7, 8},
       "2. Functional Composition P1*C1 (3)", "C 2 FUNCCOMPPERMPART 1 1 (3)"},
      {"Fuctional Composition Partition * Partition", [&] { C({2, 0, 3}); C({7, 8}); },
       [] { return ComposePartitions({PartitionList, PartitionList->nasl}); }, true,
       {8, kNoValue, kNoValue}, "3. Functional Composition C1*C2 (3)", "C 3 FUNCCOMPPARTPART 1 2 (3)"},
      {"Functional Composition Permutation * Permutation", [&] { P({2, 3, 1}); P({3, 1, 2}); },
       [] { return ComposePermutations({PermutationList, PermutationList->nasl}); }, false,
       {1, 2, 3}, "3. Functional Composition P1*P2 (3)", "P 3 FUNCCOMPPERMPERM 1 2 (3)"},
      {"Functional Composition Permutation * Permutation", [&] { P({2, 1}); P({1, 3, 2}); },
       [] { return ComposePermutations({PermutationList, PermutationList->nasl}); }, true, {3, 1},
       "1. Functional Composition P1*P2 (2)", "C 1 FUNCCOMPPERMPERM 1 2 (2)"},
  };
  // Each row starts from empty lists, so the numbers in its label and log do not depend on the
  // rows before it.
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.log);
    ResetGlobals();
    SessionLogFileName = TempPath("log1.log");
    // The log file outlives ResetGlobals. Without the removal, lines of earlier rows would still
    // be there and the comparison with a single line would fail.
    std::remove(SessionLogFileName.c_str());
    ui.Clear();
    c.prepare();
    // Taken after prepare and from the list of the result's kind, so the later comparison shows
    // that the command made a new object current and did not write into its input.
    kazclu before = c.partition ? CurrentPartition : CurrentPermutation;
    ASSERT_TRUE(c.run());
    const kazclu r = c.partition ? CurrentPartition : CurrentPermutation;
    ASSERT_NE(r, before);
    EXPECT_EQ(Values(r), c.values);
    EXPECT_EQ(r->vsebina, c.label);
    EXPECT_EQ(Commands(), std::vector<std::string>{c.log});
    EXPECT_TRUE(Reported(c.title));
    // A search with rfind limited to position 0 matches only a prefix. The time itself varies
    // between runs, so just the start of the closing line is compared.
    EXPECT_EQ(ui.reportLines.back().rfind(" Time spent:", 0), 0u);
    EXPECT_TRUE(ui.warnings.empty());
  }
}

// Counts printed by the commands. In {5, 5, 0, 3} the 0 belongs to no cluster, which leaves 5 and
// 3 and a count of 2.
TEST_F(PartitionOpsTest, ReportLinesOfCountingCommands) {
  Part({5, 5, 0, 3});
  ASSERT_TRUE(CanonicalPartition(false));
  EXPECT_EQ(BlockAfter("Canonical Partition - with Vertex 1 in Cluster 1").front(),
            "Number of valid clusters: 2");
  // The permutation swaps 1 with 2 and 3 with 4 and keeps 5 in place, which makes three orbits.
  Perm({2, 1, 4, 3, 5});
  ASSERT_TRUE(PermutationOrbits());
  EXPECT_EQ(BlockAfter("Orbital Partition").front(), " Number of Orbits: 3");
  // The number of orbits is also left in the first reported constant, where it can be read without
  // parsing the report text.
  EXPECT_EQ(ReportedConstants[1], 3);
}

// Fusing appends the second partition to the first and renumbers the second only when its classes
// could collide. {1, 2} after {1, 2} moves up by 2, the largest class of the first. {5, 6} lies
// above 2 and stays. {0, 1} moves up by 3, since with a shift of 2 the 0 would land in class 2 of
// the first. After {3}, the pair {-1, 2} moves up by 3 to {2, 5}.
TEST_F(PartitionOpsTest, FusePartitionsShiftsOnlyWhenClassesOverlap) {
  struct Case {
    Ints first, second, result;
  } cases[] = {
      {{1, 2}, {1, 2}, {1, 2, 3, 4}},
      {{1, 2}, {5, 6}, {1, 2, 5, 6}},
      {{1, 2}, {0, 1}, {1, 2, 3, 4}},
      {{3}, {-1, 2}, {3, 2, 5}},
      // Missing codes: neither taken as the largest class nor shifted.
      {{1, kNoValue}, {1, 2}, {1, kNoValue, 2, 3}},
      {{1, 2}, {MissingValue, 1}, {1, 2, MissingValue, 3}},
      {{kNoValue}, {0, 1}, {kNoValue, 0, 1}},
  };
  // The two inputs are made in separate statements so that the first is surely C1 and the second
  // C2, as the label expects.
  for (const Case& c : cases) {
    ResetGlobals();
    kazclu a = Part(c.first);
    kazclu b = Part(c.second);
    ASSERT_TRUE(FusePartitions({a, b}));
    EXPECT_EQ(Values(CurrentPartition), c.result);
    EXPECT_EQ(CurrentPartition->vsebina,
              "3. Fusion of C1 and C2 (" + std::to_string(c.result.size()) + ")");
  }
}

// Vertices share a result class exactly when their pair of input classes is the same. Here the
// pairs are (1,1), (1,2), (2,1) and (2,1), so vertices 3 and 4 both get class 3, and the printed
// table has three rows although there are four vertices.
TEST_F(PartitionOpsTest, IntersectionReportsEachPairOnce) {
  kazclu a = Part({1, 1, 2, 2});
  kazclu b = Part({1, 2, 1, 1});
  ASSERT_TRUE(IntersectPartitions({a, b}));
  EXPECT_EQ(Values(CurrentPartition), (Ints{1, 2, 3, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "3. Intersection of C1 and C2 (4)");
  const std::string rule(30, '-');
  const std::vector<std::string> expected = {
      rule,
      "Intersect     First    Second  ",
      rule,
      "        1         1         1",
      "        2         1         2",
      "        3         2         1",
      rule,
  };
  std::vector<std::string> block = BlockAfter("Intersection of Partitions");
  // Guards the iterator arithmetic below, which would run past the end of a shorter block. Only
  // the leading lines are compared, since the block goes on after the table.
  ASSERT_GE(block.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(block.begin(), block.begin() + expected.size()), expected);
  EXPECT_EQ(Commands(), std::vector<std::string>{"C 3 INTERSECTP 1 2 (4)"});
}

// Compares the command with a direct quadratic scan on 3000 vertices, which is enough for many
// repeated pairs. Classes must be numbered by the first vertex that shows the pair, because the
// whole value lists are compared and not just the grouping.
TEST_F(PartitionOpsTest, IntersectionEqualsTheScanOverLaterVertices) {
  // A fixed seed keeps the data the same from run to run.
  SetRandomSeed(7);
  const int32_t n = 3000;
  Ints x(n), y(n);
  for (int32_t v = 0; v < n; ++v) {
    x[v] = RandomInt(40) - 5;
    // Vertices 0, 7, 14 and so on get the missing code in the second partition. The code takes
    // part like an ordinary class: two such vertices with equal first classes belong together.
    y[v] = v % 7 == 0 ? kNoValue : RandomInt(60);
  }
  kazclu a = Part(x);
  kazclu b = Part(y);
  ASSERT_TRUE(IntersectPartitions({a, b}));
  // Each new class takes every later vertex with the same pair.
  Ints expected(n, 0);
  int32_t i = 0;
  for (int32_t v = 0; v < n; ++v) {
    // Zero marks a vertex without a class yet. That works because numbering starts at 1 through
    // the increment below.
    if (expected[v] != 0) continue;
    expected[v] = ++i;
    for (int32_t w = v + 1; w < n; ++w)
      if (x[w] == x[v] && y[w] == y[v]) expected[w] = i;
  }
  EXPECT_EQ(Values(CurrentPartition), expected);
}

// Covers a shrunk partition that is too short. The command still succeeds and gives its warning
// once, so a caller cannot take the return value as a sign that each vertex was set.
TEST_F(PartitionOpsTest, ExpandPartitionByAShrinkPartitionThatDoesNotFitKeepsWhatItSet) {
  // 1 1 2 3 3 names three shrunken vertices, first has two: the third cluster's vertices
  // stay 0, and the result is kept, labelled and logged as any expansion.
  struct Case {
    Ints shrunk;
    int32_t k;
    Ints expected;
  };
  // With k = 0 clusters 1, 2 and 3 ask for entries 1, 2 and 3; the first two give 7 and 8, and the
  // third is beyond the end. With k = 2 clusters 1 and 3 take entries 1 and 2, and vertex 3 comes
  // after them as entry 3. Filling goes in vertex order and stops there, so vertices 4 and 5 stay
  // 0 although entry 2 exists.
  const std::vector<Case> cases = {{{7, 8}, 0, {7, 7, 8, 0, 0}},
                                   // with vertex 3 not shrunk it is the third: nothing after 2
                                   {{10, 20}, 2, {10, 10, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    ResetGlobals();
    std::remove(SessionLogFileName.c_str());
    ui.Clear();
    kazclu shrunk = Part(c.shrunk);
    kazclu by = Part({1, 1, 2, 3, 3});
    EXPECT_TRUE(ExpandPartition({shrunk, by}, c.k));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Number in second partition too big!"});
    ASSERT_EQ(ListLength(PartitionList), 3);
    EXPECT_EQ(CurrentPartition->oznaka_tabele, 3);
    EXPECT_EQ(Values(CurrentPartition), c.expected);
    EXPECT_EQ(CurrentPartition->vsebina,
              "3. Expanding C1 according to C2 [" + std::to_string(c.k) + "] (5)");
    EXPECT_EQ(Commands(),
              std::vector<std::string>{"C 3 EXPP 1 2 " + std::to_string(c.k) + " (5)"});
    EXPECT_TRUE(Reported("Expanding Partition"));
    // The second input must come out unchanged, since the expansion writes only to its own result.
    EXPECT_EQ(Values(by), (Ints{1, 1, 2, 3, 3}));
  }
}

// Passing the pair in the wrong order makes the first dimension 5 and the second 2. That is
// refused outright, unlike a shrunk partition that merely lacks entries.
TEST_F(PartitionOpsTest, ExpandPartitionChecksTheDimensionsBeforeCreating) {
  kazclu shrunk = Part({10, 20});
  kazclu by = Part({1, 1, 2, 3, 3});

  ui.Clear();
  EXPECT_FALSE(ExpandPartition({by, shrunk}, 0));
  EXPECT_EQ(ui.warnings,
            std::vector<std::string>{"Select two partitions first - dimension of first must be "
                                     "lower or equal as dimension of second!"});
}

// Each refusal must give exactly one warning, return false and leave both lists as long as they
// were. Invalid permutations appear in two forms, a repeated value as in {1, 1, 2} and a value
// outside 1 to the dimension as in {1, 4, 2} or {0, 1}.
TEST_F(PartitionOpsTest, WorkersRefuseInputsTheyCannotUse) {
  struct Refusal {
    std::function<void()> prepare;
    std::function<bool()> run;
    std::string warning;
  };
  const std::string dimension = "Input Dimension of Partition [1..999999997].";
  // The range rows sit just outside the limits: 0 and 4 clusters for 3 vertices, or 6 classes for
  // 5 vertices. The first mode of a 2-mode permutation may be empty, so there -1 is the first
  // refused value below the range.
  const std::vector<Refusal> cases = {
      {[] { Perm({1, 1, 2}); }, [] { return CreateInversePermutation(); },
       "This is not a valid Permutation."},
      {[] { Perm({1, 4, 2}); }, [] { return CreateMirrorPermutation(); },
       "This is not a valid Permutation."},
      {[] { Perm({2, 2}); }, [] { return PermutationOrbits(); }, " This is not a valid Permutation."},
      {[] { Perm({0, 1}); }, [] { return PartitionFromPermutation(1); },
       "This is not a valid Permutation."},
      {[] { Perm({1, 2, 3}); }, [] { return PartitionFromPermutation(0); },
       "Input Number of clusters [1..3]."},
      {[] { Perm({1, 2, 3}); }, [] { return PartitionFromPermutation(4); },
       "Input Number of clusters [1..3]."},
      {[] {}, [] { return RandomPartition({.dimension = 5, .classes = 6}); },
       "Input Number of clusters [1..5]."},
      {[] {}, [] { return RandomPartition({.dimension = 0, .classes = 1}); }, dimension},
      {[] {}, [] { return ConstantPartition({.dimension = -3, .value = 0}); }, dimension},
      {[] {}, [] { return IdentityPartition(MissingValue); }, dimension},
      {[] {}, [] { return CreateRandomPermutation(0); },
       "Input Dimension of Permutation [1..999999997]."},
      {[] {}, [] { return CreateRandomPermutation2Mode({.dimension = 5, .rows = 6}); },
       "Input Number of Vertices in the First Mode [0..5]."},
      {[] {}, [] { return CreateRandomPermutation2Mode({.dimension = 5, .rows = -1}); },
       "Input Number of Vertices in the First Mode [0..5]."},
      {[] {}, [] { return RandomPartition2Mode({.rows = 3, .columns = 2, .rowClasses = 4, .columnClasses = 1}); },
       "Input Number of Row Clusters [1..3]."},
      {[] { Part({1, 2}); Perm({1, 2, 3}); }, [] { return ReorderPartition(); }, "Cannot Reorder."},
      {[] { Part({1, 2}); Perm({2, 2}); }, [] { return ReorderPartition(); },
       "This is not a valid Permutation."},
      {[] { Part({1, 2}); Perm({3, 1}); }, [] { return ComposePartitionPermutation(); },
       "This is not a valid Permutation."},
      {[] { Perm({1, 1}); Perm({1, 2}); },
       [] { return ComposePermutations({PermutationList, PermutationList->nasl}); },
       "First Permutation is not a valid Permutation."},
      {[] { Perm({1, 2}); Perm({2, 2}); },
       [] { return FusePermutations({PermutationList, PermutationList->nasl}); },
       "Second Permutation is not a valid Permutation."},
      {[] { Part({1, 2}); Part({1, 2, 3}); },
       [] { return AddPartitions({PartitionList, PartitionList->nasl}); },
       "Select two partitions of same dimensions first!"},
      {[] { Part({1, 2}); Part({1, 2}); Part({1}); },
       [] { return MergePartitions({PartitionList, PartitionList->nasl, CurrentPartition}); },
       "Select three partitions of same dimensions first!"},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(k);
    ResetGlobals();
    ui.Clear();
    cases[k].prepare();
    // Counted after prepare and before the run, so a difference can only come from an object
    // created by the refused command.
    const int partitions = ListLength(PartitionList), permutations = ListLength(PermutationList);
    EXPECT_FALSE(cases[k].run());
    EXPECT_EQ(ui.warnings, std::vector<std::string>{cases[k].warning});
    EXPECT_EQ(ListLength(PartitionList), partitions);
    EXPECT_EQ(ListLength(PermutationList), permutations);
  }
  // Without their input objects the workers do nothing and say nothing.
  ResetGlobals();
  // Clears the last warning of the loop; otherwise the check for silence at the end would fail.
  ui.Clear();
  EXPECT_FALSE(BinarizePartition(CurrentPartition, "[1]"));
  EXPECT_FALSE(PermutationOrbits());
  EXPECT_FALSE(ReorderPartition());
  EXPECT_TRUE(ui.warnings.empty());
}

// Inserting is the reverse of extracting. Cluster 2 of {1, 2, 2, 1} selects two vertices, so the
// current partition must have dimension 2, and one with three values is refused. The refusal
// arrives as a message instead of a warning, and before a report block is opened.
TEST_F(PartitionOpsTest, InsertPartitionNeedsTheExtractedDimension) {
  Part({5, 5, 5, 5});
  Part({1, 2, 2, 1});
  Part({8, 9, 10});
  ui.Clear();
  EXPECT_FALSE(InsertPartition({CurrentPartition, PartitionList, PartitionList->nasl}, "[2]"));
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"Current partition was not obtained by extracting selected "
                                     "clusters from first partition according to second partition!"});
  EXPECT_TRUE(ui.reportLines.empty());
  EXPECT_EQ(ListLength(PartitionList), 3);
}

// Checks what holds for whatever values are drawn: valid permutations, ranges and class sizes. The
// last check reads the whole log, so the order of the four commands matters.
TEST_F(PartitionOpsTest, RandomCommandsHaveTheirShapes) {
  // Fixed seeds for the commands below; they are cleared again after the last random command.
  SetTestSeeds({11, 12, 13, 14, 15, 16});
  ASSERT_TRUE(CreateRandomPermutation(6));
  EXPECT_TRUE(IsPermutation(CurrentPermutation->p, 6));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. Random permutation (6)");

  ASSERT_TRUE(CreateRandomPermutation2Mode({.dimension = 5, .rows = 2}));
  Ints v = Values(CurrentPermutation);
  // With 2 rows out of 5 vertices, positions 1 and 2 hold a shuffle of 1 and 2, and the rest a
  // shuffle of 3 to 5. Comparing sets ignores the order within a mode.
  EXPECT_EQ(std::set<int32_t>(v.begin(), v.begin() + 2), (std::set<int32_t>{1, 2}));
  EXPECT_EQ(std::set<int32_t>(v.begin() + 2, v.end()), (std::set<int32_t>{3, 4, 5}));
  EXPECT_EQ(CurrentPermutation->vsebina, "2. Random 2-Mode permutation [2] (5)");

  ASSERT_TRUE(RandomPartition({.dimension = 10, .classes = 3}));
  // One slot for each class 1 to 3; slot 0 is unused and left out of the counts below.
  Ints sizes(4, 0);
  for (int32_t x : Values(CurrentPartition)) {
    // Has to be a stopping check, because the value is used as an index on the next line.
    ASSERT_TRUE(x >= 1 && x <= 3);
    ++sizes[x];
  }
  // Ten vertices in three classes split as evenly as possible, into one class of 4 and two of 3.
  // Which class is the larger one is left open.
  EXPECT_EQ(std::count(sizes.begin() + 1, sizes.end(), 4), 1);
  EXPECT_EQ(std::count(sizes.begin() + 1, sizes.end(), 3), 2);

  ASSERT_TRUE(RandomPartition2Mode({.rows = 4, .columns = 6, .rowClasses = 2, .columnClasses = 3}));
  v = Values(CurrentPartition);
  // The rows use classes 1 and 2, and the columns continue the numbering with 3 to 5, so the modes
  // never share a class.
  EXPECT_EQ(std::set<int32_t>(v.begin(), v.begin() + 4), (std::set<int32_t>{1, 2}));
  EXPECT_EQ(std::set<int32_t>(v.begin() + 4, v.end()), (std::set<int32_t>{3, 4, 5}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Random 2-Mode partition [4-2,6-3] (10)");
  ClearTestSeeds();

  // The log text is compared exactly, including the two blanks after RNDP, where the other random
  // commands write a parameter.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"P 1 RNDP  (6)", "P 2 RNDP2M [2] (5)",
                                                  "C 1 RANDOMC 3 (10)",
                                                  "C 2 RANDOMC2M 4 6 2 3 (10)"}));
  EXPECT_TRUE(Reported("Creating Random Permutation"));
  EXPECT_TRUE(Reported("Creating Random 2-Mode Permutation"));
  EXPECT_TRUE(Reported("Random Partition"));
  EXPECT_TRUE(Reported("2-Mode Random Partition"));
}

// An asking routine shows its dialog again after an invalid answer and gives one warning for each
// failed round. A queued answer holds the fields of one dialog separated by line breaks, here the
// clusters and then the new number.
TEST_F(PartitionOpsTest, AskFuseClustersRepeatsUntilTheAnswersAreValid) {
  Part({1, 2, 3, 2});
  ui.Answer("\n0");        // no clusters
  ui.Answer("2 3\n-1");    // a negative number
  ui.Answer("2 3\n9");
  ASSERT_TRUE(AskFuseClusters(CurrentPartition));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Select Clusters to Fuse.",
                                                   "Input New Cluster Number [0..999999997]."}));
  EXPECT_EQ(Values(CurrentPartition), (Ints{1, 9, 9, 9}));
  EXPECT_EQ(Commands(), std::vector<std::string>{"C 2 FUSECL 1 9 [2,3] (4)"});
  // The queue is empty by now, which counts as Cancel, so the routine returns false without a
  // further result.
  EXPECT_FALSE(AskFuseClusters(CurrentPartition));  // Cancel

  // This dialog has one field. The source is the fused partition, which became current, hence C2
  // in the label.
  ui.Answer("3");
  ASSERT_TRUE(AskBinarizePartition(CurrentPartition));
  EXPECT_EQ(CurrentPartition->vsebina, "3. Binarized C2 [3] (4)");
}

// The first operand is the current partition, and the second is looked up by the label text passed
// in. The labels are therefore set by hand, and the lookup must match them in full.
TEST_F(PartitionOpsTest, AskRoutinesFindTheSecondBySelectorTextAndShowTheResult) {
  kazclu second = Part({1, 2, 2, 3});
  second->vsebina = "1. Second (4)";
  kazclu first = Part({10, 20, 30, 40});
  first->vsebina = "2. First (4)";
  SelectorModel& box = MainSelectors().Clustering;

  // Serves as input and output: it goes in as the proposed cluster list and comes back as the
  // accepted answer in comma form.
  std::string list = "1-*";
  ui.Answer("2 3");
  ASSERT_TRUE(AskExtractSubPartition("1. Second (4)", box, list));
  EXPECT_EQ(list, "2,3");
  // Clusters 2 and 3 of {1, 2, 2, 3} select vertices 2, 3 and 4, which hold 20, 30 and 40 in the
  // current partition.
  EXPECT_EQ(Values(CurrentPartition), (Ints{20, 30, 40}));
  EXPECT_EQ(box.text, "3. Extracting from C2 vertices determined by C1 [2,3] (3)");
  // The inputs were made without the selector, so the result is its only entry.
  EXPECT_EQ(box.items, std::vector<std::string>{box.text});

  // The current partition (now the extracted one) and the second differ in dimension.
  EXPECT_FALSE(AskPartitionArithmetic("1. Second (4)", box, PartitionArithmetic::Add));
  // An unknown label gives the same warning as unequal dimensions. Fusing accepts different
  // dimensions, so its warning below has another text.
  EXPECT_FALSE(AskIntersectPartitions("no such label", box));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Select two partitions of same dimensions first!",
                                                   "Select two partitions of same dimensions first!"}));
  ui.Clear();
  EXPECT_FALSE(AskFusePartitions("no such label", box));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Select two partitions first!"});

  // Goes back to the four-vertex partition, because the extracted one with three vertices does not
  // fit the second.
  CurrentPartition = first;
  ui.Answer("5");
  ASSERT_TRUE(AskCoverPartition("1. Second (4)", box));
  // No vertex of the second partition is in cluster 0, so the cover replaces each of the four
  // values.
  EXPECT_EQ(Values(CurrentPartition), (Ints{5, 5, 5, 5}));
  ASSERT_TRUE(AskPartitionArithmetic("1. Second (4)", box, PartitionArithmetic::Max));
  // The covered partition is now current, and 5 is larger than each class of the second, so the
  // maximum leaves it as it was.
  EXPECT_EQ(Values(CurrentPartition), (Ints{5, 5, 5, 5}));
  EXPECT_EQ(box.items.size(), 3u);

  // The bad permutation is made last and is thus current, and its own label also selects it as the
  // second. The first operand is checked first, so only its warning appears.
  Perm({2, 1});
  kazclu p2 = Perm({1, 1});
  p2->vsebina = "2. Bad (2)";
  ui.Clear();
  EXPECT_FALSE(AskFusePermutations("2. Bad (2)", MainSelectors().Permutation));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"First Permutation is not a valid Permutation."});
}

// A command that runs out of memory while it fills its result leaves nothing: the command
// frame disposes the half-made partition or permutation, gives its number back, makes the
// former object current again and closes the report block; nothing is logged.
TEST_F(PartitionOpsTest, ResultHalfMadeWhenMemoryRunsOutIsDisposed) {
  // The two kinds have separate lists and counters, so the second round needs no reset in between.
  for (const bool partition : {true, false}) {
    SCOPED_TRACE(partition ? "partition" : "permutation");
    const kazclu before = Make({1, 2, 3}, partition);
    kazclu& head = partition ? PartitionList : PermutationList;
    kazclu& current = partition ? CurrentPartition : CurrentPermutation;
    // Read after the input was made, so this is the number the failed result would have taken and
    // must give back.
    const int32_t next = partition ? NextPartitionNumber : NextPermutationNumber;
    const size_t logged = Commands().size();
    ui.warnings.clear();
    // The frame turns the exception into a false return and the given warning. The title, kind and
    // dimension go in first and the filling callback throws at once, when the new object already
    // exists but has no label or log line.
    EXPECT_FALSE(InCommandFrame(
        [&] {
          MakePartitionResult(
              {"Filling", partition, 3}, current, [](clu1&) { throw std::bad_alloc(); },
              ". Never", [](int32_t) { return std::string("C 9 NEVER"); });
          return true;
        },
        "Not enough memory!"));
    // Only the input made above remains in the list.
    EXPECT_EQ(ListLength(head), 1);
    EXPECT_EQ(current, before);
    EXPECT_EQ(partition ? NextPartitionNumber : NextPermutationNumber, next);
    EXPECT_FALSE(Report().commandRunning);
    EXPECT_EQ(Commands().size(), logged);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory!"});
  }
}

}  // namespace
}  // namespace omrex
