// The Partition(s), Vector(s), Permutation(s), Cluster and Hierarchy menus clicked
// headlessly: every item's checks of its objects, and every enabled item's happy path (the
// object it makes is current and shown in its selector, and its log line is written).
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/commands/hierarchy.h"
#include "model/commands/object_reads.h"
#include "model/files/hierarchy_files.h"
#include "model/core/objects.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/session/command_memory.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_reset.h"
#include "ui/settings.h"
#include "ui/shell_fixture.h"

namespace omrex::test {
namespace {

// ---------------------------------------------------------------- objects
kazclu AddPartition(const std::vector<int32_t>& values) {
  // The kazclu type serves partitions and permutations; the last argument is true here and false
  // in AddPermutation. The list and the current pointer are both passed, and set-ups such as
  // OnePartition count on the new object ending up current.
  kazclu c = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
  // Values live from index 1, so {1, 2, 2, 3} fills p[1] to p[4] and index 0 is no element. Code
  // that reads p must skip index 0 too.
  std::copy(values.begin(), values.end(), c->p.begin() + 1);
  // The label is how selectors refer to an object, so it must be set before ShowObjects runs.
  // Number 1 with 4 elements gives "1. Partition (4)".
  c->vsebina = IntStr(c->oznaka_tabele) + ". Partition (" + IntStr(c->dimen) + ")";
  return c;
}
kazclu AddPermutation(const std::vector<int32_t>& values) {
  // Nothing here checks that the values form a permutation, and InvalidPermutation depends on
  // that.
  kazclu c =
      NewPartition(PermutationList, CurrentPermutation, static_cast<int32_t>(values.size()), false);
  std::copy(values.begin(), values.end(), c->p.begin() + 1);
  c->vsebina = IntStr(c->oznaka_tabele) + ". Permutation (" + IntStr(c->dimen) + ")";
  return c;
}
kazvec AddVector(const std::vector<double>& values) {
  // Same layout as the partitions: the first value goes to index 1.
  kazvec v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
  std::copy(values.begin(), values.end(), v->p.begin() + 1);
  v->vsebina = IntStr(v->oznaka_tabele) + ". Vector (" + IntStr(v->dimen) + ")";
  return v;
}
// Fills the first selectors from the lists and keeps the given current objects.
void ShowObjects() {
  // The refresh calls get local copies of the current pointers, so the globals stay as the set-up
  // left them whatever a refresh does with its first argument.
  MainSelectorSet& s = MainSelectors();
  kaz N = CurrentNetwork;
  kazclu C = CurrentPartition, P = CurrentPermutation;
  kazvec V = CurrentVector;
  kazsku S = CurrentCluster;
  kazhi H = CurrentHierarchy;
  RefreshNetworkList(N, s.Relations);
  RefreshPartitionList(C, s.Clustering, true);
  RefreshPartitionList(P, s.Permutation, false);
  RefreshVectorList(V, s.Vector);
  RefreshClusterList(S, s.Cluster);
  RefreshHierarchyList(H, s.Hierarchy);
  // Takes a pointer so that a kind without a current object can pass null; its box then keeps the
  // text the refresh gave it.
  auto show = [](SelectorModel& box, const std::string* label) {
    if (label) box.text = *label;
  };
  // The texts are written after all refreshes, so a refresh cannot replace them. The happy-path
  // test later compares these boxes with the labels of the objects the clicks make.
  show(s.Relations, CurrentNetwork ? &CurrentNetwork->vsebina : nullptr);
  show(s.Clustering, CurrentPartition ? &CurrentPartition->vsebina : nullptr);
  show(s.Permutation, CurrentPermutation ? &CurrentPermutation->vsebina : nullptr);
  show(s.Vector, CurrentVector ? &CurrentVector->vsebina : nullptr);
  show(s.Cluster, CurrentCluster ? &CurrentCluster->vsebina : nullptr);
  show(s.Hierarchy, CurrentHierarchy ? &CurrentHierarchy->vsebina : nullptr);
}

// The set-ups of the table: the current (and further) objects before the click.
void Nothing() {}
void OnePartition() {
  // Class 1 holds vertex 1, class 2 vertices 2 and 3, class 3 vertex 4, so there is one class with
  // more than one member and two with a single one.
  AddPartition({1, 2, 2, 3});
  ShowObjects();
}
// C = 1 2 2 3, C2 = 2 1 1 1 and C3 = 0 1 1 0 named by the further selectors.
void ThreePartitions() {
  const kazclu first = AddPartition({1, 2, 2, 3});
  const kazclu second = AddPartition({2, 1, 1, 1});
  const kazclu third = AddPartition({0, 1, 1, 0});
  // Each AddPartition call hands CurrentPartition to NewPartition, so after three calls the first
  // one has to be made current again, and that before ShowObjects copies the current labels into
  // the boxes.
  CurrentPartition = first;
  ShowObjects();
  // The second and third operands are chosen only by label in their own boxes; no current pointer
  // is set for them. ShowObjects does not write these boxes, so each set-up fills them itself.
  MainSelectors().Drugipart.text = second->vsebina;
  MainSelectors().TretjiPart.text = third->vsebina;
}
// C and C3 of dimension 4, C2 of dimension 3.
void UnequalPartitions() {
  const kazclu first = AddPartition({1, 2, 2, 3});
  const kazclu second = AddPartition({2, 1, 1});
  CurrentPartition = first;
  ShowObjects();
  MainSelectors().Drugipart.text = second->vsebina;
  // Naming the first partition again gives a third operand of dimension 4. That breaks the rule
  // that second and third be equal (3 against 4), while 4 against 3 breaks the rule that the first
  // be no larger than the second.
  MainSelectors().TretjiPart.text = first->vsebina;
}
// In-degrees C = 1 2 2 3 and out-degrees C2 = 2 2 2 2 of equal sums.
void InOutPartitions() {
  const kazclu first = AddPartition({1, 2, 2, 3});
  // Both partitions sum to 8. Every arc adds one to an in-degree and one to an out-degree, so
  // unequal sums could not describe one network.
  const kazclu second = AddPartition({2, 2, 2, 2});
  CurrentPartition = first;
  ShowObjects();
  MainSelectors().Drugipart.text = second->vsebina;
}
void OnePermutation() {
  // One cycle through all four elements: 1 to 2, 2 to 3, 3 to 4, 4 to 1.
  AddPermutation({2, 3, 4, 1});
  ShowObjects();
}
void InvalidPermutation() {
  // The value 2 occurs twice and 3 is missing, so this is no permutation although every value lies
  // in 1 to 4.
  AddPermutation({2, 2, 4, 1});
  ShowObjects();
}
void TwoPermutations() {
  const kazclu first = AddPermutation({2, 3, 4, 1});
  const kazclu second = AddPermutation({4, 3, 2, 1});
  // The second permutation was added last, so the first is made current again before the boxes are
  // filled.
  CurrentPermutation = first;
  ShowObjects();
  MainSelectors().Drugiperm.text = second->vsebina;
}
void OneVector() {
  // All values are positive, so square root, logarithm and inverse are defined for each of them.
  // The threshold 3 used by the cluster rows has values on both sides: 1 and 2.5 below, 4 and 7
  // above.
  AddVector({4.0, 1.0, 2.5, 7.0});
  ShowObjects();
}
void TwoVectors() {
  const kazvec first = AddVector({4.0, 1.0, 2.5, 7.0});
  // No value is zero, which keeps the division of the first vector by this one defined for every
  // element.
  const kazvec second = AddVector({1.0, 2.0, 3.0, 5.0});
  CurrentVector = first;
  ShowObjects();
  MainSelectors().Drugivekt.text = second->vsebina;
}
void UnequalVectors() {
  const kazvec first = AddVector({4.0, 1.0, 2.5, 7.0});
  // Three values against four, which is what the checks for equal dimensions must refuse.
  const kazvec second = AddVector({1.0, 2.0, 3.0});
  CurrentVector = first;
  ShowObjects();
  MainSelectors().Drugivekt.text = second->vsebina;
}
void OneCluster() {
  // NewCluster takes no size. The members are appended to the list k, and dimen and the label are
  // set by hand, so all three must be changed together if the members 1 and 3 change.
  kazsku s = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v : {1, 3}) AppendMember(s->k, v);
  s->dimen = 2;
  s->vsebina = IntStr(s->oznaka_tabele) + ". Cluster (2)";
  ShowObjects();
}
// The hierarchy of tests/data/example.hie: Root > A {1, 2}, B {3}.
void FileHierarchy() {
  // A failed ASSERT leaves only this function, not the test that called it, and it compiles only
  // in a function returning void, as the set-ups are.
  ASSERT_TRUE(ReadHierarchyFile(std::string(OMREX_TEST_DATA) + "/example.hie").ok);
  ShowObjects();
}
// A hierarchy with a node per class of 1 2 2 3 (nodes named "1", "2", "3").
void PartitionHierarchy() {
  AddPartition({1, 2, 2, 3});
  // The hierarchy comes from the partition added just above, so this set-up leaves one object of
  // each of the two kinds before the click.
  ASSERT_TRUE(HierarchyFromPartition(CurrentHierarchy, {}));
  ShowObjects();
}

// ---------------------------------------------------------------- the kinds
enum class Made { Network, Partition, Permutation, Vector, Cluster, Hierarchy, Report };

// Counts whole lists instead of looking at the current pointers, so an extra object of any listed
// kind shows up in a comparison before and after a click. A report has no list and counts as 0.
int Count(Made kind) {
  switch (kind) {
    case Made::Network: return ListLength(NetworkList);
    case Made::Partition: return ListLength(PartitionList);
    case Made::Permutation: return ListLength(PermutationList);
    case Made::Vector: return ListLength(VectorList);
    case Made::Cluster: return ListLength(ClusterList);
    case Made::Hierarchy: return ListLength(HierarchyList);
    case Made::Report: return 0;
  }
  return 0;
}

// The label of the current object of a kind and the selector that must show it.
std::string CurrentLabel(Made kind) {
  // Empty text stands for no current object. The happy-path test rejects an empty label
  // explicitly, since an empty selector text would otherwise match it.
  switch (kind) {
    case Made::Network: return CurrentNetwork ? CurrentNetwork->vsebina : "";
    case Made::Partition: return CurrentPartition ? CurrentPartition->vsebina : "";
    case Made::Permutation: return CurrentPermutation ? CurrentPermutation->vsebina : "";
    case Made::Vector: return CurrentVector ? CurrentVector->vsebina : "";
    case Made::Cluster: return CurrentCluster ? CurrentCluster->vsebina : "";
    case Made::Hierarchy: return CurrentHierarchy ? CurrentHierarchy->vsebina : "";
    case Made::Report: return "";
  }
  return "";
}
// Returns a reference into the live selector set, so the box is read in its present state. The
// default branch serves networks and would also take a report, but the caller handles reports
// before it gets here.
const SelectorModel& FirstSelector(Made kind) {
  MainSelectorSet& s = MainSelectors();
  switch (kind) {
    case Made::Partition: return s.Clustering;
    case Made::Permutation: return s.Permutation;
    case Made::Vector: return s.Vector;
    case Made::Cluster: return s.Cluster;
    case Made::Hierarchy: return s.Hierarchy;
    default: return s.Relations;
  }
}

// The kinds that have a list, hence no Report. The tests copy the counts into arrays of six and
// loop to 6, so a new kind means changing those numbers as well.
constexpr Made kKinds[] = {Made::Network,  Made::Partition, Made::Permutation,
                           Made::Vector,   Made::Cluster,   Made::Hierarchy};

// Adds two things to the shell fixture: the menu table is requested before each test body, and the
// session log can be read back as lines.
class ObjectMenusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The returned table is not used; the call makes sure the menu has been requested once before
    // a test looks up or runs an item.
    MainMenu();
  }
  // Reads the whole log file anew on each call. The happy-path test calls it before and after a
  // click, and the lines past the earlier count are those the click appended.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = ReadFile(SessionLogFileName);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // A last line without a newline is taken up to the end of the text; start then passes the
      // size and the loop ends. For "a\nb" this gives "a" and "b". A final newline adds no empty
      // line, while blank lines inside the text are kept.
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
};

// Every command item of these menus, in menu order.
std::vector<const MenuItem*> ObjectMenuCommands() {
  // The result points into the menu table instead of copying its items, so it can be used only as
  // long as the table stays as it is.
  std::vector<const MenuItem*> items;
  const std::set<std::string> tops = {"Partition", "Partitions", "Vector", "Vector",
                                      "Vectors", "Permutation", "Permutations", "Cluster",
                                      "Hierarchy"};
  for (const MenuItem& item : MainMenu().Items()) {
    if (item.kind != MenuKind::Command) continue;
    // Only the part before the first " > " is compared, and as a whole, so "Partition" does not
    // also take in "Partitions" by prefix. Without a separator find returns npos and substr yields
    // the full path.
    const std::string top = item.path.substr(0, item.path.find(" > "));
    if (tops.count(top)) items.push_back(&item);
  }
  return items;
}

// ---------------------------------------------------------------- happy paths
struct HappyCase {
  // The name that MainMenu().Find and RunMenuItem look up, not the caption path.
  const char* item;
  // Runs after the reset and before the objects are counted, so what it creates does not count as
  // made by the click.
  void (*setup)();
  // One string per dialog, in the order the dialogs appear. Fields of the same dialog are
  // separated by a newline: "5\n2" fills two fields at once, while {"no", "yes", "no"} answers
  // three questions.
  std::vector<std::string> answers;
  // The one kind whose list must grow. Report means that no list may change and that the report
  // must gain lines instead.
  Made made;
  const char* keyword;  // in one of the log lines the click appended
  int count = 1;        // objects made
};

// Every row starts from a reset state, so rows do not depend on each other. An item that becomes
// enabled in these menus needs a row here, or EveryEnabledItemHasAHappyPath fails.
const HappyCase kHappy[] = {
    // Partition
    {"CreateNullPartition1", Nothing, {"5\n2"}, Made::Partition, "CONSTANTC"},
    {"CreateIdentityPartition1", Nothing, {"4"}, Made::Partition, "IDPART"},
    {"N1Mode3", Nothing, {"6\n2"}, Made::Partition, "RANDOMC"},
    {"N2Mode7", Nothing, {"3\n2\n4\n2"}, Made::Partition, "RANDOMC2M"},
    {"Binarize1", OnePartition, {"2"}, Made::Partition, "BIN"},
    {"FuseClusters1", OnePartition, {"2-3\n9"}, Made::Partition, "FUSECL"},
    {"asd1", OnePartition, {"yes"}, Made::Partition, "CAN"},
    {"CanonicalPartitionDecreasingfrequencies1", OnePartition, {}, Made::Partition, "CANDECR"},
    {"MakePermutation1", OnePartition, {}, Made::Permutation, "MPER"},
    {"MakeVector1", OnePartition, {}, Made::Vector, "MVEC"},
    {"MinMaxVector1", OnePartition, {}, Made::Partition, "INFPAR"},
    {"SelectClusters1", OnePartition, {"2"}, Made::Cluster, "MCLS"},
    {"MakeHierarchy1", OnePartition, {"no", "yes", "no"}, Made::Hierarchy, "MHIE"},
    {"Clustering3", OnePartition, {"1\n0"}, Made::Report, "INFOCLU"},
    {"Undirected4", OnePartition, {}, Made::Network, "RNDNPUN"},
    {"Input4", OnePartition, {"yes"}, Made::Network, "RNDNP"},
    {"Output5", OnePartition, {"no"}, Made::Network, "RNDNP"},
    {"ExixtedClassesOnly1", OnePartition, {}, Made::Network, "PART2MODE"},
    {"All33", OnePartition, {}, Made::Network, "PART2MODE"},
    // Partitions
    {"ExtractSecondFromFirst1", ThreePartitions, {"1"}, Made::Partition, "EXTP"},
    {"MakeRandomNetwork2", InOutPartitions, {}, Made::Network, "RNDNPINOUT"},
    {"AddPartitions1", ThreePartitions, {}, Made::Partition, "ADDP"},
    {"Min5", ThreePartitions, {}, Made::Partition, "MINP"},
    {"Max6", ThreePartitions, {}, Made::Partition, "MAXP"},
    {"Fuse2", ThreePartitions, {}, Made::Partition, "FUSEP"},
    {"ExpandFirstAccordingtoSecondShrink1", ThreePartitions, {"0"}, Made::Partition, "EXPP"},
    {"CurrentAccordingtoFirstandSecondExtract1", ThreePartitions, {"0-1"}, Made::Partition,
     "EXPPEXT"},
    {"Intersection2", ThreePartitions, {}, Made::Partition, "INTERSECTP"},
    {"Coverwith2", ThreePartitions, {"7"}, Made::Partition, "COVERWITHP"},
    {"Coverwith1", ThreePartitions, {}, Made::Partition, "MERGEP"},
    {"PartitionPartition1", ThreePartitions, {}, Made::Partition, "FUNCCOMPPARTPART"},
    {"CramersV1", ThreePartitions, {}, Made::Report, "INFO2CLU1"},
    {"SpearmanRank1", ThreePartitions, {}, Made::Report, "INFO2CLU2"},
    // Vector
    {"CreateNullVector1", Nothing, {"5\n2.5"}, Made::Vector, "CONSTANTVEC"},
    {"Min9", OneVector, {}, Made::Vector, "MINSCALAR"},
    {"Max10", OneVector, {}, Made::Vector, "MAXSCALAR"},
    {"Number1", OneVector, {}, Made::Vector, "NUMBERSCALAR"},
    {"Sum4", OneVector, {}, Made::Vector, "SUMSCALAR"},
    {"Average1", OneVector, {}, Made::Vector, "AVERAGESCALAR"},
    {"Standarddeviation1", OneVector, {}, Made::Vector, "STDEVSCALAR"},
    {"Selectithvalue1", OneVector, {"2"}, Made::Vector, "ITHSCALAR"},
    {"lowerthan2", OneVector, {"3"}, Made::Cluster, "VECCLSLOWER"},
    {"higherthan2", OneVector, {"3"}, Made::Cluster, "VECCLSHIGHER"},
    {"Multiplyby1", OneVector, {"2"}, Made::Vector, "MUL1VEC"},
    {"AddConstant2", OneVector, {"1.5"}, Made::Vector, "ADDCONSTVEC"},
    {"Abs1", OneVector, {}, Made::Vector, "ABS1VEC"},
    {"Sqrt1", OneVector, {}, Made::Vector, "SQRT1VEC"},
    {"Truncate1", OneVector, {}, Made::Vector, "TRUNC1VEC"},
    {"Exp1", OneVector, {}, Made::Vector, "EXP1VEC"},
    {"Ln1", OneVector, {}, Made::Vector, "LN1VEC"},
    {"Power1", OneVector, {"2"}, Made::Vector, "POWER1VEC"},
    {"Sum1", OneVector, {}, Made::Vector, "NORSUM1VEC"},
    {"Max1", OneVector, {}, Made::Vector, "NORMAX1VEC"},
    {"Standardize1", OneVector, {}, Made::Vector, "STAND1VEC"},
    {"Invert1", OneVector, {}, Made::Vector, "INV1VEC"},
    {"Cumulatives1", OneVector, {}, Made::Vector, "CUMULVEC"},
    {"Vector3", OneVector, {"0", "#2"}, Made::Report, "INFOVEC"},
    {"SelectedThresholds2", OneVector, {"#2"}, Made::Partition, "MAKEVECPAR"},
    {"FirstThresholdandStep1", OneVector, {"0\n0.5"}, Made::Partition, "MAKEVECPARSTEP"},
    {"byTruncating1", OneVector, {}, Made::Partition, "MAKETRUNCPAR"},
    {"MakePermutation2", OneVector, {}, Made::Permutation, "MAKEVECPERM"},
    {"Row1", OneVector, {}, Made::Network, "VEC2MROW"},
    {"col1", OneVector, {}, Made::Network, "VEC2MCOL"},
    // Vectors
    {"AddVectors1", TwoVectors, {}, Made::Vector, "ADDV"},
    {"Subtract1", TwoVectors, {}, Made::Vector, "SUBV"},
    {"MultiplyVectors1", TwoVectors, {}, Made::Vector, "MULV"},
    {"DivideFirstbySecond1", TwoVectors, {}, Made::Vector, "DIVV"},
    {"MinV1V21", TwoVectors, {}, Made::Vector, "MINV"},
    {"MaxV1V21", TwoVectors, {}, Made::Vector, "MAXV"},
    {"FuseVectors1", TwoVectors, {}, Made::Vector, "FUSEV"},
    {"LinearRegression1", TwoVectors, {}, Made::Vector, "LINREG", 2},
    {"CartesianPolar2", TwoVectors, {"no"}, Made::Vector, "CARTPOL", 2},
    {"PolarCartesian1", TwoVectors, {"yes"}, Made::Vector, "POLCARTN", 2},
    {"Info2", TwoVectors, {}, Made::Report, "INFO2VEC"},
    // Permutation
    {"Identity1", Nothing, {"4"}, Made::Permutation, "IDPERM"},
    {"N1Mode4", Nothing, {"5"}, Made::Permutation, "RNDP"},
    {"Random2Mode1", Nothing, {"5\n2"}, Made::Permutation, "RNDP2M"},
    {"Inverse1", OnePermutation, {}, Made::Permutation, "INVPERM"},
    {"Mirror1", OnePermutation, {}, Made::Permutation, "MIRRORPERM"},
    {"IntoGivenNumberofClusters1", OnePermutation, {"2"}, Made::Partition, "MAKEPERMPAR"},
    {"Orbits1", OnePermutation, {}, Made::Partition, "ORBITS"},
    {"Info9", OnePermutation, {}, Made::Report, "INFOPERM"},
    {"MakeVector2", OnePermutation, {}, Made::Vector, "MAKEPERMVEC"},
    // Permutations
    {"FusePermutations1", TwoPermutations, {}, Made::Permutation, "FUSEPERM"},
    {"PermutationPermutation1", TwoPermutations, {}, Made::Permutation, "FUNCCOMPPERMPERM"},
    // Cluster
    {"CreateEmptyCluster1", Nothing, {}, Made::Cluster, "EMPTYCLS"},
    {"CreateCompleteCluster1", Nothing, {"3"}, Made::Cluster, "COMCLS"},
    {"CreateRandomCluster1", Nothing, {"10\n4"}, Made::Cluster, "RANDOMCLS"},
    {"Info8", OneCluster, {}, Made::Report, "INFOCLS"},
    {"MakePartition1", OneCluster, {"4"}, Made::Partition, "MPAR"},
    {"PutRepresentativestoCluster1", OnePartition, {}, Made::Cluster, "CLREPR"},
    // Hierarchy
    {"ExtractCluster1", FileHierarchy, {"A"}, Made::Cluster, "HIECLS"},
    {"MakePartition2", FileHierarchy, {}, Made::Partition, "HIEPAR"},
    {"MakePermutation3", FileHierarchy, {}, Made::Permutation, "HIEPERM"},
    {"Hierarchy4", PartitionHierarchy, {"1"}, Made::Report, "INFOHIE"},
    {"MakeNetwork1", FileHierarchy, {"no"}, Made::Network, "HIERNET"},
};

// Items that open a window instead of making an object (checked in their own test).
const std::set<std::string> kWindowItems = {"MissingValues1", "MissingValues2"};

TEST_F(ObjectMenusTest, EveryEnabledItemHasAHappyPath) {
  // The check runs both ways: each enabled item must be in this set, and each row of the table
  // must name an item that exists and is enabled. Disabled items need no row.
  std::set<std::string> covered = kWindowItems;
  for (const HappyCase& c : kHappy) covered.insert(c.item);
  for (const MenuItem* item : ObjectMenuCommands()) {
    if (!item->Enabled()) continue;
    EXPECT_TRUE(covered.count(item->name)) << "no happy path for " << item->name;
  }
  for (const HappyCase& c : kHappy) {
    const MenuItem* item = MainMenu().Find(c.item);
    // Fatal on purpose, because the next line dereferences the item.
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_TRUE(item->Enabled()) << c.item;
  }
}

TEST_F(ObjectMenusTest, HappyPathsMakeTheirObjectShowItAndLog) {
  for (const HappyCase& c : kHappy) {
    SCOPED_TRACE(c.item);
    // Both resets come first, so the counts taken below see only the objects of this row's set-up.
    // The further selectors are requested before the set-up because set-ups write their texts.
    ResetGlobals();
    ResetShellState();
    ShowFurtherSelectors();
    ui.Clear();
    c.setup();
    for (const std::string& a : c.answers) ui.Answer(a);
    ui.failOnUnexpected = true;

    // Indexed like kKinds, one count per kind that has a list.
    int before[6];
    for (int k = 0; k < 6; ++k) before[k] = Count(kKinds[k]);
    // Also serves as the index of the first log line the click will append.
    const size_t logBefore = LogLines().size();
    const size_t reportBefore = Report().Lines().size();

    // A fatal check: if the click fails, the remaining rows are not run. The checks below are
    // non-fatal, so one row can report several differences.
    ASSERT_TRUE(RunMenuItem(c.item));
    // Answers left over mean that fewer dialogs were opened than the row describes; the next check
    // covers the opposite case.
    EXPECT_TRUE(ui.script.empty()) << "answers left";
    EXPECT_EQ(ui.unexpected, 0);
    // The streamed text is evaluated only when the check fails, and then the list is not empty, so
    // front() is valid.
    EXPECT_TRUE(ui.warnings.empty()) << ui.warnings.front();

    for (int k = 0; k < 6; ++k) {
      const Made kind = kKinds[k];
      // Other kinds must stay unchanged too. For LinearRegression1 the set-up leaves 2 vectors and
      // count is 2, so 4 vectors are expected and every other kind keeps its number. With Report
      // no kind matches and all six must stay the same.
      const int expected = before[k] + (kind == c.made ? c.count : 0);
      EXPECT_EQ(Count(kind), expected) << "objects of kind " << k;
    }
    if (c.made == Made::Report) {
      EXPECT_GT(Report().Lines().size(), reportBefore);
    } else {
      const std::string label = CurrentLabel(c.made);
      const SelectorModel& box = FirstSelector(c.made);
      EXPECT_FALSE(label.empty());
      EXPECT_EQ(box.text, label);
      // The text alone is not enough: the new label must also be among the entries of the box,
      // which shows that its list was refreshed.
      EXPECT_NE(std::find(box.items.begin(), box.items.end(), label), box.items.end());
    }
    const std::vector<std::string> log = LogLines();
    bool logged = false;
    // Only lines appended by this click are searched. The space before the keyword keeps MVEC from
    // being found inside MAKEPERMVEC, or MPAR inside MAKEPERMPAR.
    for (size_t i = logBefore; i < log.size(); ++i)
      if (log[i].find(std::string(" ") + c.keyword) != std::string::npos) logged = true;
    EXPECT_TRUE(logged) << "no " << c.keyword << " in the log";
  }
}

// ---------------------------------------------------------------- checks
struct CheckCase {
  // An item may have several rows with different set-ups; ExtractSecondFromFirst1 is tried without
  // partitions and with dimensions 4 and 3.
  const char* item;
  void (*setup)();
  const char* warning;  // empty: none
  const char* message;  // the plain message box; empty: none
};

// The checks of the rows and of the routines they call. Items absent from this table need
// no object (constructors) or return without a word when their object is missing.
const CheckCase kChecks[] = {
    // Partition: missing partition
    {"Undirected4", Nothing, "", "Partition must be defined first."},
    {"Input4", Nothing, "", "Partition must be defined first."},
    {"Output5", Nothing, "", "Partition must be defined first."},
    {"ExixtedClassesOnly1", Nothing, "", "Partition must be selected first."},
    {"All33", Nothing, "", "Partition must be selected first."},
    {"MinMaxVector1", Nothing, "Partition (and Vector of equal size) needed.", ""},
    // Partitions: missing or unequal partitions
    {"ExtractSecondFromFirst1", Nothing, "Select two partitions of same dimensions first!", ""},
    {"ExtractSecondFromFirst1", UnequalPartitions, "Select two partitions of same dimensions first!",
     ""},
    {"AddPartitions1", UnequalPartitions, "Select two partitions of same dimensions first!", ""},
    {"Min5", UnequalPartitions, "Select two partitions of same dimensions first!", ""},
    {"Max6", Nothing, "Select two partitions of same dimensions first!", ""},
    {"Fuse2", Nothing, "Select two partitions first!", ""},
    {"ExpandFirstAccordingtoSecondShrink1", UnequalPartitions,
     "Select two partitions first - dimension of first must be lower or equal as dimension of "
     "second!",
     ""},
    {"CurrentAccordingtoFirstandSecondExtract1", UnequalPartitions,
     "Select three Partitions first. Second and Third must be of the same dimension.", ""},
    {"Intersection2", UnequalPartitions, "Select two partitions of same dimensions first!", ""},
    {"Coverwith2", UnequalPartitions, "Select two partitions of same dimensions first!", ""},
    {"Coverwith1", UnequalPartitions, "Select three partitions of same dimensions first!", ""},
    {"PartitionPartition1", OnePartition, "Two Partitions needed. Select them first.", ""},
    {"CramersV1", UnequalPartitions, "Select two different partitions of same dimensions first!",
     ""},
    {"SpearmanRank1", Nothing, "Select two different partitions of same dimensions first!", ""},
    // Vectors: missing or unequal vectors
    {"AddVectors1", UnequalVectors, "Select two Vectors of same dimensions\n(or one Scalar) first.",
     ""},
    {"DivideFirstbySecond1", Nothing, "Select two Vectors of same dimensions\n(or one Scalar) first.",
     ""},
    {"FuseVectors1", OneVector, "Select two Vectors first.", ""},
    {"LinearRegression1", UnequalVectors, "Select two vectors of same dimensions first!", ""},
    {"CartesianPolar2", UnequalVectors, "Select two vectors of same dimensions first.", ""},
    {"PolarCartesian1", OneVector, "Select two vectors of same dimensions first.", ""},
    {"Info2", UnequalVectors, "Select two vectors of same dimensions first!", ""},
    // Permutation: invalid permutations
    {"Inverse1", InvalidPermutation, "This is not a valid Permutation.", ""},
    {"Mirror1", InvalidPermutation, "This is not a valid Permutation.", ""},
    {"IntoGivenNumberofClusters1", InvalidPermutation, "This is not a valid Permutation.", ""},
    {"Orbits1", InvalidPermutation, " This is not a valid Permutation.", ""},
    {"MakeVector2", InvalidPermutation, "This is not a valid Permutation.", ""},
    // Permutations
    {"FusePermutations1", OnePermutation, "Select two permutations first!", ""},
    {"PermutationPermutation1", OnePermutation, "Two Permutations needed. Select them first.", ""},
};

// Runs an item's checks: through the click when it has a handler, else through the row's
// checks alone (the item has no worker yet).
bool Click(const MenuItem& item) {
  // Both branches return false when the objects are refused, which lets the tests expect the same
  // result for items with and without a handler.
  if (item.Enabled()) return RunMenuItem(item.name);
  return CheckMenuObjects(item.checks);
}

// No answers are queued here: a refusal must come before any question is asked, with the exact
// text of the row and without creating an object.
TEST_F(ObjectMenusTest, ChecksRefuseWithTheirMessagesAndMakeNothing) {
  for (const CheckCase& c : kChecks) {
    // The function pointers are compared to tell the rows of one item apart in the failure output.
    SCOPED_TRACE(std::string(c.item) + (c.setup == Nothing ? " without objects" : ""));
    ResetGlobals();
    ResetShellState();
    ShowFurtherSelectors();
    ui.Clear();
    c.setup();
    ui.failOnUnexpected = true;
    int before[6];
    for (int k = 0; k < 6; ++k) before[k] = Count(kKinds[k]);
    const MenuItem* item = MainMenu().Find(c.item);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(Click(*item));
    EXPECT_TRUE(ui.questions.empty());
    // The whole list is compared, so a second warning fails as well as a wrong text. Warnings and
    // plain messages are kept in separate lists, and a row therefore also fixes which kind of box
    // appears.
    EXPECT_EQ(ui.warnings, *c.warning ? std::vector<std::string>{c.warning}
                                      : std::vector<std::string>{});
    EXPECT_EQ(ui.messages, *c.message ? std::vector<std::string>{c.message}
                                      : std::vector<std::string>{});
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Count(kKinds[k]), before[k]);
  }
}

TEST_F(ObjectMenusTest, WithoutTheirObjectsOtherItemsReturnSilently) {
  // Items that are known to speak when nothing is loaded, taken from the rows whose set-up is
  // Nothing; they are left out of the silent items below.
  std::set<std::string> withMessage;
  for (const CheckCase& c : kChecks)
    if (c.setup == Nothing) withMessage.insert(c.item);
  // These are listed by hand because withMessage misses them: their rows in kChecks, if they have
  // one, use a set-up other than Nothing. AddPartitions1, for example, appears only with unequal
  // partitions.
  const std::set<std::string> routineChecked = {
      "AddPartitions1", "Min5",     "ExpandFirstAccordingtoSecondShrink1", "Intersection2",
      "Coverwith2",     "Coverwith1", "CramersV1",  "AddVectors1",  "Subtract1",
      "MultiplyVectors1", "MinV1V21", "MaxV1V21",  "FuseVectors1", "LinearRegression1",
      "CartesianPolar2",  "PolarCartesian1",         "Info2",        "FusePermutations1",
      "PartitionPartition1", "PermutationPermutation1", "MakeRandomNetwork2"};
  for (const MenuItem* item : ObjectMenuCommands()) {
    // The constructors need no object; their dialogs are tested apart.
    if (!item->checks.objects || withMessage.count(item->name) ||
        routineChecked.count(item->name) || kWindowItems.count(item->name))
      continue;
    SCOPED_TRACE(item->name);
    // No set-up follows the reset, so every list is empty and the counts at the end can be
    // compared with 0 directly.
    ResetGlobals();
    ResetShellState();
    ui.Clear();
    EXPECT_FALSE(Click(*item));
    EXPECT_TRUE(ui.warnings.empty()) << ui.warnings.front();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.questions.empty()) << ui.questions.front();
    for (Made kind : kKinds) EXPECT_EQ(Count(kind), 0);
  }
}

// ---------------------------------------------------------------- dialogs and memory
TEST_F(ObjectMenusTest, DimensionsOfConstructorsLieIn1ToMissingValueLess2) {
  // The smallest value that is too large. The greatest accepted dimension is 999999997, which is
  // MissingValue - 2, so this is 999999998.
  const std::string big = IntStr(MissingValue - 1);
  struct Row {
    const char* item;
    std::vector<std::string> answers;  // refused first, accepted last
    const char* warning;
  };
  const Row rows[] = {
      {"CreateIdentityPartition1", {"0", big, "3"}, "Input Dimension of Partition [1..999999997]."},
      {"CreateNullPartition1", {"-2\n0", big + "\n0", "3\n0"},
       "Input Dimension of Partition [1..999999997]."},
      {"N1Mode3", {big + "\n1", "3\n1"}, "Input Dimension of Partition [1..999999997]."},
      {"Identity1", {"0", big, "3"}, "Input Dimension of Permutation [1..999999997]."},
      {"N1Mode4", {"-5", "3"}, "Input Dimension of Permutation [1..999999997]."},
      {"Random2Mode1", {big + "\n1", "3\n1"}, "Input Dimension of Permutation [1..999999997]."},
      {"CreateCompleteCluster1", {"0", big, "3"}, "Input Dimension of Cluster [1..999999997]."},
      {"CreateRandomCluster1", {"0\n1", "3\n1"},
       "Input Maximum Value (Dimension of Network) [1..999999997]."},
      {"CreateNullVector1", {"0\n1", "3\n1"}, "Input Dimension of Partition [1..999999997]."},
  };
  // The state is not reset between rows; only the scripted frontend is cleared, so the warnings
  // counted belong to this row.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    ui.Clear();
    for (const std::string& a : r.answers) ui.Answer(a);
    ASSERT_TRUE(RunMenuItem(r.item));
    // Each refused answer brings the same warning and the dialog again, all within one click.
    // {"0", big, "3"} therefore gives two equal warnings before 3 is accepted.
    EXPECT_EQ(ui.warnings, std::vector<std::string>(r.answers.size() - 1, r.warning));
    EXPECT_TRUE(ui.script.empty());
  }
  // Rows and columns of a random 2-mode partition together stay within the bound.
  ui.Clear();
  // Each size is allowed by itself, but 999999990 + 8 = 999999998 is one above the bound, and the
  // warning names the second mode. The dialog then returns, and the cancel ends it without a
  // result.
  ui.Answer("999999990\n1\n8\n1");
  ui.Answer("<cancel>");
  EXPECT_FALSE(RunMenuItem("N2Mode7"));
  EXPECT_EQ(ui.warnings,
            std::vector<std::string>{"Input Number of Vertices in the Second Mode [1..999999997]."});
}

TEST_F(ObjectMenusTest, NumberOfClustersFromAPermutationLiesIn1ToN) {
  OnePermutation();
  // For n = 4, 0 and 5 lie just outside the range and 4 is its upper end. Each refusal asks again,
  // so one click leads to three questions.
  ui.Answer("0");
  ui.Answer("5");
  ui.Answer("4");
  ASSERT_TRUE(RunMenuItem("IntoGivenNumberofClusters1"));
  EXPECT_EQ(ui.questions.size(), 3u);
  EXPECT_NE(ui.questions.front().find("between 1 and 4"), std::string::npos) << ui.questions.front();
  EXPECT_EQ(CurrentPartition->dimen, 4);
  // Four clusters over four elements, so the highest class number must be 4. The search begins at
  // index 1 because index 0 holds no element.
  EXPECT_EQ(*std::max_element(CurrentPartition->p.begin() + 1, CurrentPartition->p.end()), 4);
}

TEST_F(ObjectMenusTest, ParametersAreRememberedOnlyAfterAcceptance) {
  ui.Answer("7\n3");
  ASSERT_TRUE(RunMenuItem("CreateNullPartition1"));
  ui.Answer("12\n4");
  ASSERT_TRUE(RunMenuItem("N1Mode3"));
  ui.Answer("3\n2\n4\n2");
  ASSERT_TRUE(RunMenuItem("N2Mode7"));
  // Has to precede lowerthan2 and Selectithvalue1, which work on the current vector. Its nine
  // values make the later choice of the 5th possible.
  ui.Answer("9\n-0.5");
  ASSERT_TRUE(RunMenuItem("CreateNullVector1"));
  ui.Answer("30\n6");
  ASSERT_TRUE(RunMenuItem("CreateRandomCluster1"));
  ui.Answer("-0.25");
  ASSERT_TRUE(RunMenuItem("lowerthan2"));
  ui.Answer("5");
  ASSERT_TRUE(RunMenuItem("Selectithvalue1"));

  const CommandMemoryModel& m = CommandMemory();
  struct Expect {
    const char* item;
    int32_t tag;
    const char* hint;
  };
  // Where each answer is kept differs by item: "7\n3" puts 7 in the hint and 3 in the tag, but
  // "9\n-0.5" puts the dimension 9 in the tag and the value, with six decimals, in the hint.
  // N2Mode7 keeps its second pair under CreateRandomPartition1, and the threshold of lowerthan2
  // goes to MakeCluster2 with four decimals.
  const Expect expected[] = {
      {"CreateNullPartition1", 3, "7"},  {"N1Mode3", 4, "12"},
      {"N2Mode7", 2, "3"},               {"CreateRandomPartition1", 2, "4"},
      {"CreateNullVector1", 9, "-0.500000"}, {"CreateRandomCluster1", 6, "30"},
      {"MakeCluster2", 0, "-0.2500"},    {"Selectithvalue1", 5, ""},
  };
  for (const Expect& e : expected) {
    EXPECT_EQ(m.Tag(e.item), e.tag) << e.item;
    EXPECT_EQ(m.Hint(e.item), e.hint) << e.item;
  }

  // Cancel moves nothing; the next dialogs propose the remembered values.
  class Proposals : public HeadlessFrontend {
   public:
    // One entry per dialog, holding the values that were in its fields when it opened.
    std::vector<std::vector<std::string>> seen;
    bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                    std::vector<std::string>& values) override {
      // Copied before the base class is called, since values is passed by non-const reference and
      // may hold answers afterwards. Only as many values as there are prompts are taken.
      seen.emplace_back(values.begin(), values.begin() + prompts.size());
      return HeadlessFrontend::InputQuery(caption, prompts, values);
    }
  } f;
  // This frontend has no queued answers, so every dialog it shows ends as a cancel and each click
  // returns false.
  InstallFrontend(&f);
  ResetGlobals();  // no network: the remembered dimensions are proposed
  for (const char* item : {"CreateNullPartition1", "N1Mode3", "N2Mode7", "CreateNullVector1",
                           "CreateRandomCluster1"})
    EXPECT_FALSE(RunMenuItem(item)) << item;
  // Done before the next fatal check: a failing ASSERT would leave the test with the frontend
  // still set to the local object f.
  InstallFrontend(&ui);
  // Fatal because the lines below index the five entries.
  ASSERT_EQ(f.seen.size(), 5u);
  EXPECT_EQ(f.seen[0], (std::vector<std::string>{"7", "3"}));
  EXPECT_EQ(f.seen[1], (std::vector<std::string>{"12", "4"}));
  EXPECT_EQ(f.seen[2], (std::vector<std::string>{"3", "2", "4", "2"}));
  // The proposal is the stored text, so the typed -0.5 returns as -0.500000.
  EXPECT_EQ(f.seen[3], (std::vector<std::string>{"9", "-0.500000"}));
  EXPECT_EQ(f.seen[4], (std::vector<std::string>{"30", "6"}));
  // m refers to the live memory, so this shows that the cancelled dialog left the tag at the
  // accepted 3.
  EXPECT_EQ(m.Tag("CreateNullPartition1"), 3);
}

// The settings file keeps none of these menus' remembered parameters (its key list names
// none of their items): after a restart they are back at their start values, while a value
// the file does keep comes back.
TEST_F(ObjectMenusTest, RememberedParametersLastForTheRunOnly) {
  ui.Answer("7\n3");
  ASSERT_TRUE(RunMenuItem("CreateNullPartition1"));
  ui.Answer("12\n4");
  ASSERT_TRUE(RunMenuItem("N1Mode3"));
  ui.Answer("3\n2\n4\n3");
  ASSERT_TRUE(RunMenuItem("N2Mode7"));
  ui.Answer("9\n-0.5");
  ASSERT_TRUE(RunMenuItem("CreateNullVector1"));
  // Needs the vector made by the click before it; 2 is within its nine values.
  ui.Answer("2");
  ASSERT_TRUE(RunMenuItem("Selectithvalue1"));
  ui.Answer("1.5");
  ASSERT_TRUE(RunMenuItem("higherthan2"));
  ui.Answer("30\n6");
  ASSERT_TRUE(RunMenuItem("CreateRandomCluster1"));
  // Set directly instead of through a dialog, so that this item also has a value differing from
  // its start.
  CommandMemory().SetHint("Partition2", "2-4");
  CommandMemory().SetHint("Pathfinder1", "0.25");  // kept by the file: Form1.Pathfinder1

  // CreateRandomPartition1 and MakeCluster2 were not clicked; they hold values entered through
  // N2Mode7 and higherthan2.
  const char* items[] = {"CreateNullPartition1", "N1Mode3",           "N2Mode7",
                         "CreateRandomPartition1", "CreateNullVector1", "Selectithvalue1",
                         "MakeCluster2",         "CreateRandomCluster1", "Partition2"};
  std::vector<MenuItemMemory> changed;
  // Copies taken before the reset below, which puts the memory back to its start values.
  for (const char* item : items) changed.push_back(CommandMemory().Item(item));

  const std::string ini = TempPath("omrex.ini");
  ASSERT_TRUE(WriteSettingsFile(ini, false));
  // Stands for the restart. Without it the old values would still be in memory, and finding
  // Pathfinder1 again would not show that it came from the file.
  ResetShellState();
  ASSERT_TRUE(ReadAllSettings(ini));

  // The counterpart to the loop below: a value that does return proves that the file was written
  // and read, so start values elsewhere are not just the result of a failed read.
  EXPECT_EQ(CommandMemory().Hint("Pathfinder1"), "0.25");
  for (size_t i = 0; i < std::size(items); ++i) {
    const MenuItemMemory now = CommandMemory().Item(items[i]);
    const MenuItemMemory start = CommandMemory().Start(items[i]);
    EXPECT_EQ(now.Tag, start.Tag) << items[i];
    EXPECT_EQ(now.Hint, start.Hint) << items[i];
    // Guards the two checks above: had a value never differed from its start, finding the start
    // value after the restart would prove nothing.
    EXPECT_TRUE(changed[i].Tag != start.Tag || changed[i].Hint != start.Hint)
        << items[i] << " was not changed by the handlers";
  }
  // Checks the file itself too, so an item's name may not appear in it even with a start value.
  const std::string text = ReadFile(ini);
  for (const char* item : items) EXPECT_EQ(text.find(item), std::string::npos) << item;
}

TEST_F(ObjectMenusTest, MissingValuesOpenTheReadSaveViewOfTheOptionsWindow) {
  std::vector<std::string> shown;
  // Replaces the call that shows the window with one that records panel and caption, so both can
  // be compared without a window.
  Shell().showOptionsPanel = [&](const std::string& panel, const std::string& caption) {
    shown.push_back(panel + "|" + caption);
  };
  EXPECT_TRUE(RunMenuItem("MissingValues1"));
  EXPECT_TRUE(RunMenuItem("MissingValues2"));
  // Both menu items lead to the same panel and caption, in one call each.
  EXPECT_EQ(shown, (std::vector<std::string>{"GroupBox1|Options", "GroupBox1|Options"}));
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(ObjectMenusTest, MakeHierarchyAsksTheNestingOrderOnlyForNestedClusters) {
  OnePartition();
  // The second answer decides: "no" there ends the dialog after two questions, while "yes" brings
  // a third, as in the happy path with "no", "yes", "no".
  ui.Answer("no");
  ui.Answer("no");
  ASSERT_TRUE(RunMenuItem("MakeHierarchy1"));
  EXPECT_EQ(ui.questions.size(), 2u);
  // Empties the list of questions, so the 3 below counts the second click alone.
  ui.Clear();
  ui.Answer("yes");
  ui.Answer("yes");
  ui.Answer("yes");
  ASSERT_TRUE(RunMenuItem("MakeHierarchy1"));
  EXPECT_EQ(ui.questions.size(), 3u);
  // One hierarchy from each click; the second did not replace the first.
  EXPECT_EQ(MainSelectors().Hierarchy.items.size(), 2u);
}

TEST_F(ObjectMenusTest, CompositionOfPermutationsOfUnequalSizeIsAPartition) {
  const kazclu p4 = AddPermutation({2, 3, 4, 1});
  const kazclu p6 = AddPermutation({6, 5, 4, 3, 2, 1});
  // p6 was added last, so p4 is made current again: the first operand has 4 elements, the second
  // 6.
  CurrentPermutation = p4;
  ShowObjects();
  MainSelectors().Drugiperm.text = p6->vsebina;
  ASSERT_TRUE(RunMenuItem("PermutationPermutation1"));
  // Still the two operands: the result went to the partition list, and the permutation list and
  // its box gained nothing.
  EXPECT_EQ(ListLength(PermutationList), 2);
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(MainSelectors().Clustering.text, CurrentPartition->vsebina);
  EXPECT_EQ(MainSelectors().Permutation.items.size(), 2u);

  // An invalid second permutation is refused by name.
  const kazclu bad = AddPermutation({1, 1, 2, 3});
  // The first operand is valid again and has the same size 4, so only the values of the second (1
  // twice, 4 missing) can cause the refusal.
  CurrentPermutation = p4;
  MainSelectors().Drugiperm.text = bad->vsebina;
  // Drops what the successful click left behind, so the comparison below sees only the warnings of
  // the refused one.
  ui.Clear();
  EXPECT_FALSE(RunMenuItem("PermutationPermutation1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Second Permutation is not a valid Permutation."});
}

}  // namespace
}  // namespace omrex::test
