/*
 * Builds the main menu and runs its items as a click would, with queued answers in place of
 * dialogs. The tests go from the table itself (names, paths, order, visibility, the notation of
 * the rows) to the checks on selected objects and then to the handlers. RunMenuItem returns false
 * when a check refuses or the user cancels; after a successful run the results are read from the
 * current objects, the main selectors, CommandMemory and the session log. All of these are shared
 * by the whole program, so the fixture resets them, and it must build the menu before it does so.
 * Answers are used up in the order they were queued, one per dialog, with the fields of a dialog
 * separated by a line break.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"
#include "model/session/command_memory.h"
#include "ui/file_menu.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace omrex::test {
namespace {

class MenuTableTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    MainMenu();  // binds the handlers and registers their start values
    // The reset has to follow the call above, because only then are the start values of the items
    // registered.
    ResetShellState();
  }

  static std::string FullPath(const MenuItem& item) {
    // A top menu has an empty path, so its caption alone is the full path; otherwise the result
    // has the form that FindByPath takes, such as "File > Network > Read".
    return item.path.empty() ? item.caption : item.path + " > " + item.caption;
  }

  // Adds a partition with the given values, one per vertex. Vertices count from 1, so the values
  // are copied from the second element of p on. The selector is not refreshed here; a test that
  // reads the Clustering selector must do that or run a command that does.
  static kazclu Partition(std::vector<int32_t> values) {
    kazclu c = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = IntStr(c->oznaka_tabele) + ". Test partition (" + IntStr(c->dimen) + ")";
    return c;
  }
  // A permutation uses the same record type as a partition but its own list and current pointer.
  // The values are not checked, which lets a test build an invalid one such as {2, 2, 1}.
  static kazclu Permutation(std::vector<int32_t> values) {
    kazclu c =
        NewPartition(PermutationList, CurrentPermutation, static_cast<int32_t>(values.size()), false);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = IntStr(c->oznaka_tabele) + ". Test permutation (" + IntStr(c->dimen) + ")";
    return c;
  }
  // The label starts with the number the new vector received, so vectors made in one test can be
  // told apart by their text.
  static kazvec Vector(std::vector<double> values) {
    kazvec v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    v->vsebina = IntStr(v->oznaka_tabele) + ". Test vector (" + IntStr(v->dimen) + ")";
    return v;
  }
  // Makes a path 1 to 2 to 3 and so on up to n, that is n - 1 lines; with n = 1 there are none.
  // Unlike the helpers above it also refreshes the selector, so a test can count the rows there.
  static void Network(int32_t n) {
    CreateNetwork(CurrentNetwork, n, 0);
    for (int32_t v = 1; v < n; ++v) AddLine(CurrentNetwork, LineSpec{.from = v, .to = v + 1});
    CurrentNetwork->vsebina = IntStr(CurrentNetwork->oznaka_tabele) + ". Test network (" +
                              IntStr(n) + ")";
    RefreshNetworkList(CurrentNetwork, MainSelectors().Relations);
  }
  std::string Log() const { return ReadFile(SessionLogFileName); }
};

// ---------------------------------------------------------------- the tree
TEST_F(MenuTableTest, TableBuildsWithoutProblemsAndNamesAreUnique) {
  const MenuTable& menu = MainMenu();
  // The streamed part is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(menu.Problems().empty()) << menu.Problems().front();
  std::set<std::string> names, paths;
  for (const MenuItem& item : menu.Items()) {
    EXPECT_TRUE(names.insert(item.name).second) << "repeated name " << item.name;
    // Paths must be unique as well as names, since FindByPath could otherwise reach only one of
    // two equal items.
    EXPECT_TRUE(paths.insert(FullPath(item)).second) << "repeated path " << FullPath(item);
    EXPECT_FALSE(item.name.empty());
    EXPECT_FALSE(item.caption.empty()) << item.name;
  }
  EXPECT_GT(menu.Items().size(), 900u);
}

TEST_F(MenuTableTest, TopMenusInOrder) {
  std::vector<std::string> captions;
  for (const MenuItem* top : MainMenu().TopMenus()) captions.push_back(top->caption);
  const std::vector<std::string> expected = {
      "File",   "Macro",   "Network",     "Operations",   "Networks", "Partition",
      "Partitions", "Vector", "Vectors",  "Permutation", "Permutations", "Cluster",
      "Hierarchy", "Draw",  "Info",       "Options",     "Tools"};
  EXPECT_EQ(captions, expected);
}

TEST_F(MenuTableTest, SampleOfItemsPerMenu) {
  struct Row {
    const char* path;
    const char* name;
    const char* shortcut;
  };
  // Captions are compared character by character, including double blanks and unusual spellings,
  // so tidying up a caption in the table breaks its row here. An empty third column means that the
  // item has no shortcut.
  const Row rows[] = {
      {"File > Network > Read", "Read1", ""},
      {"File > Network > Read Time Events", "ReadTimeEvents1", "Ctrl+T"},
      {"File > Network > Export as Matrix to EPS > Using Partition > Delta", "Delta1", ""},
      {"File > Omrex Project File > Save", "Save9", "F2"},
      {"File > Exit", "Exit1", ""},
      {"Macro > Play", "Run1", "Ctrl+M"},
      {"Macro > Store constant(s) reported by Last Command to Scalar(s)",
       "SaveScalarsobtainedbylastcommand1", ""},
      {"Network > Create Random Network > Bernoulli/Poisson > Undirected > 2-Mode", "N2Mode1", ""},
      {"Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings > "
       "Directed > Shortcuts",
       "Shortcuts1", ""},
      {"Network > Create New Network > Transform > Remove > Lines with Value > lower than",
       "lowerthan1", ""},
      {"Network > Create New Network > Transform > Reduction > Design (McCabe)", "McCabe1", ""},
      {"Network > Create Partition > Components > Weak", "Weak1", "Ctrl+W"},
      {"Network > Create Partition > Islands > Line Weights [Simple]", "LineWeightsSimple1", ""},
      {"Network > Create Vector > Centrality > Line Values > Max > Input", "Min4", ""},
      {"Network > Create Vector > Generalized Core > Sum > Max(Input,Output)", "MaxInputOutput2",
       ""},
      {"Network > Create Hierarchy > Clustering with Relational Constraint > Extract Subtree as "
       "Hierarchy",
       "MakeHierarchy2", ""},
      {"Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode > MaxDir", "MaxDir1", ""},
      {"Network > Acyclic Network > Create (Sub)Network > Main Paths > Global Search > Key-Route",
       "Global1", ""},
      {"Network > Signed Network > Info > Signed E-I Indices", "SeignedEIIndices1", ""},
      {"Network > Info > General", "General1", "F7"},
      {"Operations > Network + Partition > Extract > SubNetwork Induced by Union of Selected "
       "Clusters",
       "Partition2", "Ctrl+E"},
      {"Operations > Network + Vector > Transform > Put Coordinate > Radius > Higher -> Lower",
       "HigherLower2", "Ctrl+H"},
      {"Operations > Network + Scalar > Line Values > Scalar > Max", "MaxNetworkScalar1", ""},
      {"Operations > Network + Cluster > Dissimilarity* > Network based > Options > Undirected",
       "UpperTriangleonly1", ""},
      {"Operations > Network + Permutation > Numbering* > Travelling Salesman > Options > "
       "Diagonal Value: 10000",
       "Diagonal1", ""},
      {"Operations > Vector + Partition > Extract  SubVector", "Extract2", ""},
      {"Networks > Intersection of Multiple Relations Networks > Max", "Max9", ""},
      {"Networks > Shrink Cooordinates (First to Second) > Hierarchy", "Hierarchy5", ""},
      {"Partition > Info", "Clustering3", "F8"},
      {"Partitions > Info > Cramer's V, Rajski, Adjusted Rand Index", "CramersV1", ""},
      {"Vector > Make Partition > by Intervals > First Threshold  and Step",
       "FirstThresholdandStep1", ""},
      {"Vectors > Transform > Polar ->  Cartesian", "PolarCartesian1", ""},
      {"Permutation > Make Partition > Orbits", "Orbits1", ""},
      {"Permutations > Functional Composition First*Second", "PermutationPermutation1", ""},
      {"Cluster > Create Random Cluster", "CreateRandomCluster1", ""},
      {"Hierarchy > Info", "Hierarchy4", ""},
      {"Draw > Network + Create Null Partition", "DrawSelectAll1", "Ctrl+A"},
      {"Info > Memory", "Memory1", "F11"},
      {"Options > Blockmodel  - Shrink", "Blockmodel1", ""},
      {"Tools > Delimited File Properties > Delimiter > ASCII: Tab", "Ascii1", ""},
      {"Tools > EP3", "EP31", "Ctrl+F3"},
  };
  for (const Row& r : rows) {
    const MenuItem* item = MainMenu().FindByPath(r.path);
    ASSERT_NE(item, nullptr) << r.path;
    EXPECT_EQ(item->name, r.name) << r.path;
    EXPECT_EQ(item->shortcut, r.shortcut) << r.path;
  }
}

TEST_F(MenuTableTest, SubmenusKeepTheOrderOfTheirItems) {
  // The lambda returns a value, so it cannot use ASSERT_NE, which needs a void function. It
  // reports the missing path, skips the loop over the children and returns an empty list, and the
  // comparison then fails too.
  auto captions = [](const char* path) {
    std::vector<std::string> out;
    const MenuItem* sub = MainMenu().FindByPath(path);
    EXPECT_NE(sub, nullptr) << path;
    if (sub)
      for (const MenuItem* c : MainMenu().Children(*sub)) out.push_back(c->caption);
    return out;
  };
  EXPECT_EQ(captions("Network > Create Partition"),
            (std::vector<std::string>{"Degree", "Components", "k-Neighbours", "k-Core",
                                      "Valued Core", "Communities", "Islands", "Blockmodeling*",
                                      "Vertex Labels", "Vertex Labels matching Regular Expression",
                                      "Vertex Shapes", "Bow-Tie", "Default Labels Partition",
                                      "p-Cliques"}));
  EXPECT_EQ(captions("Vector > Transform"),
            (std::vector<std::string>{"Multiply by", "Add Constant", "Absolute", "Absolute + Sqrt",
                                      "Truncate", "Exp", "Ln", "Power", "Normalize", "Invert",
                                      "Cumulatives"}));
  EXPECT_EQ(captions("Cluster"),
            (std::vector<std::string>{"Create Empty Cluster", "Create Complete Cluster",
                                      "Create Random Cluster", "Make Partition", "Info"}));
  EXPECT_EQ(captions("Network > Create Vector > Generalized Core > Degree"),
            (std::vector<std::string>{"Input", "Output", "All", "Input+Output",
                                      "Max(Input,Output)"}));
}

TEST_F(MenuTableTest, ItemsWithoutWorkersArePresentAndDisabled) {
  const MenuTable& menu = MainMenu();
  size_t commands = 0, enabled = 0;
  for (const MenuItem& item : menu.Items()) {
    if (item.kind != MenuKind::Command) {
      EXPECT_TRUE(item.Enabled()) << item.name;
      continue;
    }
    ++commands;
    // For a command, enabled means exactly that it has a handler. Submenus, checks and radio items
    // are enabled without regard to this, as the branch above requires.
    EXPECT_EQ(item.Enabled(), static_cast<bool>(item.handler)) << item.name;
    if (item.Enabled()) ++enabled;
  }
  // The bounds are loose on purpose of adding handlers freely: they only require a good number of
  // working commands and at least one without a handler, which the search below depends on.
  EXPECT_GT(enabled, 80u);
  EXPECT_LT(enabled, commands);
  // An item without a worker yet: present, disabled, and a click does nothing.
  const MenuItem* unbuilt = nullptr;
  for (const MenuItem& item : menu.Items())
    if (item.kind == MenuKind::Command && !item.handler && !unbuilt) unbuilt = &item;
  ASSERT_NE(unbuilt, nullptr);
  EXPECT_FALSE(unbuilt->Enabled());
  // With a network selected, the refusal below cannot come from a missing network; it comes from
  // the missing handler.
  Network(3);
  EXPECT_FALSE(RunMenuItem(unbuilt->name));
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(menu.Find("Strong1")->Enabled());
  // The File menu's handlers are bound by their component names.
  for (const FileMenuHandler& h : FileMenuHandlers()) {
    ASSERT_NE(menu.Find(h.name), nullptr) << h.name;
    EXPECT_TRUE(menu.Find(h.name)->Enabled()) << h.name;
  }
}

TEST_F(MenuTableTest, KindsAndVisibility) {
  const MenuTable& menu = MainMenu();
  EXPECT_EQ(menu.Find("Random1")->kind, MenuKind::Submenu);
  EXPECT_EQ(menu.Find("IncludeLoops1")->kind, MenuKind::Check);
  EXPECT_EQ(menu.Find("Free1")->kind, MenuKind::Radio);
  // The kind and the group are separate properties: Free1 is of the radio kind but belongs to no
  // group, so a click flips it, while NormalizeFlow1 gives way to another member of its group.
  EXPECT_FALSE(menu.Find("Free1")->radioGroup);
  EXPECT_TRUE(menu.Find("NormalizeFlow1")->radioGroup);
  for (const char* hidden : {"Median3", "PartitionPermutation1", "VectorPermutation1",
                             "NetworkShrink1", "EP11", "EP251", "Prog1"})
    EXPECT_FALSE(menu.Visible(*menu.Find(hidden))) << hidden;
  EXPECT_TRUE(menu.Visible(*menu.Find("Strong1")));
  // A recent file gives the first recent-file item a caption and makes it visible. ShownCaption
  // keeps the single ampersand of the name; doubling it is left to MarkAccelerator.
  RecentFiles().Update("/data/R&D.net");
  EXPECT_TRUE(menu.Visible(*menu.Find("Prog1")));
  EXPECT_EQ(menu.ShownCaption(*menu.Find("Prog1")), "1 /data/R&D.net");
  EXPECT_EQ(menu.ShownCaption(*menu.Find("Ascii1")), CommandMemory().Caption("Ascii1"));
}

TEST_F(MenuTableTest, NotationOfTheRows) {
  std::vector<std::string> problems;
  MenuChecks c = ParseMenuChecks("N=C=P vertex+ perm", &problems);
  // Objects joined by "=" are required and must also agree in size, so the same three bits appear
  // in both masks. The words after them become conditions.
  EXPECT_EQ(c.objects, ObjN | ObjC | ObjP);
  EXPECT_EQ(c.equalSize, ObjN | ObjC | ObjP);
  EXPECT_EQ(c.conditions, CondVertex | CondValidPermutation);
  c = ParseMenuChecks("N2 N V|C S cluster+", &problems);
  // "V|C" asks for either object, so these two bits go to anyOf and not to the required objects.
  // Without "=" there is no size to compare, and equalSize stays 0.
  EXPECT_EQ(c.objects, ObjN2 | ObjN | ObjS);
  EXPECT_EQ(c.anyOf, ObjV | ObjC);
  EXPECT_EQ(c.equalSize, 0u);
  EXPECT_TRUE(problems.empty());
  // The unknown letter X adds one problem. The list is not cleared between calls, which is why the
  // count after the bad "+Q" further down is 2.
  ParseMenuChecks("N=X lines", &problems);
  EXPECT_EQ(problems.size(), 1u);

  const MenuThen t = ParseMenuThen("+H *C +N/=N *V =N", &problems);
  // "+" marks an object that is added and "*" one whose selector is filled again. The two forms
  // for networks are flags of their own: "+N/=N" means a new network or the current one changed,
  // "=N" means the current one is kept.
  EXPECT_EQ(t.add, ObjH);
  EXPECT_EQ(t.refill, ObjC | ObjV);
  EXPECT_TRUE(t.newOrKeepNetwork);
  EXPECT_TRUE(t.keepNetwork);
  ParseMenuThen("+Q", &problems);
  EXPECT_EQ(problems.size(), 2u);
}

// ---------------------------------------------------------------- the checks
TEST_F(MenuTableTest, ChecksShowTheRowsMessages) {
  // Missing objects: the row's warning, or nothing for a silent row.
  EXPECT_FALSE(RunMenuItem("PartitionPartition1"));
  EXPECT_FALSE(RunMenuItem("Binarize1"));
  EXPECT_FALSE(RunMenuItem("Orbits1"));
  // Three refused items leave one warning, so the rows of Binarize1 and Orbits1 are silent when
  // their objects are missing.
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Two Partitions needed. Select them first."});
  ui.Clear();

  // Different dimensions, then an invalid permutation of the right dimension.
  Partition({1, 2, 1});
  // Two elements against the three vertices of the partition: the sizes are compared first, and
  // the message is the one for different dimensions.
  Permutation({2, 1});
  EXPECT_FALSE(RunMenuItem("Partition3"));
  // The size now fits, but 2 occurs twice and 3 is absent, so the check of the permutation itself
  // refuses it.
  Permutation({2, 2, 1});
  EXPECT_FALSE(RunMenuItem("Partition3"));
  EXPECT_FALSE(RunMenuItem("Orbits1"));
  // The leading blank of the third text belongs to the message of Orbits1; the comparison is
  // exact.
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Cannot Reorder.",
                                                    "This is not a valid Permutation.",
                                                    " This is not a valid Permutation."}));
  EXPECT_TRUE(ui.reportLines.empty());

  // The plain message box, and a condition falling back to the row's message.
  MenuChecks box = ParseMenuChecks("C");
  box.missing = "Partition must be defined first.";
  box.messageBox = true;
  ui.Clear();
  // The partition made above must go first, or the "C" check would find it and pass.
  ResetGlobals();
  EXPECT_FALSE(CheckMenuObjects(box));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Partition must be defined first."});
  MenuChecks lines = ParseMenuChecks("N lines");
  lines.missing = "Select nonempty network first.";
  // The network exists, so the N part of the check passes; with two vertices and no lines it is
  // the condition that fails, and the text set in missing is shown for it.
  CreateNetwork(CurrentNetwork, 2, 0);
  EXPECT_FALSE(CheckMenuObjects(lines));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Select nonempty network first."});
}

// ---------------------------------------------------------------- handlers
TEST_F(MenuTableTest, ConstantPartitionAsksAgainRemembersAndLogs) {
  ui.Answer("0\n3");  // refused dimension
  // The first field is the dimension, the second the constant. The refused 0 leads to a warning
  // and a second dialog, which takes this answer.
  ui.Answer("7\n3");
  ASSERT_TRUE(RunMenuItem("CreateNullPartition1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Input Dimension of Partition [1..999999997]."});
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(CurrentPartition->dimen, 7);
  EXPECT_EQ(CurrentPartition->p[7], 3);
  const SelectorModel& s = MainSelectors().Clustering;
  EXPECT_EQ(s.items, std::vector<std::string>{CurrentPartition->vsebina});
  EXPECT_EQ(s.text, CurrentPartition->vsebina);
  // The item remembers both fields for its next dialog: the constant 3 in its tag and the
  // dimension 7 in its hint.
  EXPECT_EQ(CommandMemory().Tag("CreateNullPartition1"), 3);
  EXPECT_EQ(CommandMemory().Hint("CreateNullPartition1"), "7");
  EXPECT_NE(Log().find("C 1 CONSTANTC 3 (7)"), std::string::npos) << Log();

  // Cancel changes nothing, not even the remembered values.
  ui.Clear();
  // Both answers are used up by now, and a dialog that finds no answer counts as cancelled.
  EXPECT_FALSE(RunMenuItem("CreateNullPartition1"));
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(CommandMemory().Tag("CreateNullPartition1"), 3);
  EXPECT_EQ(s.items.size(), 1u);
}

// A Frontend that also records the proposals of the multi-field dialogs.
class ProposalFrontend : public HeadlessFrontend {
 public:
  std::vector<std::vector<std::string>> proposals;
  bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                  std::vector<std::string>& values) override {
    // The proposals must be copied before the base class runs, because it writes the answers into
    // the same vector. Only as many values as there are prompts are taken, so values must hold at
    // least that many.
    proposals.push_back(std::vector<std::string>(values.begin(), values.begin() + prompts.size()));
    return HeadlessFrontend::InputQuery(caption, prompts, values);
  }
};

TEST_F(MenuTableTest, DialogsProposeRememberedOrCurrentValues) {
  ProposalFrontend f;
  // From here on f receives the dialogs and warnings, so the expectations look at f and not at ui.
  InstallFrontend(&f);
  f.Answer("20\n30");
  // In the first answer 30 exceeds the 20 vertices given in the same dialog, so the upper bound in
  // the warning is 20, not a fixed limit. This second answer is valid and is what the item
  // remembers.
  f.Answer("20\n5");
  ASSERT_TRUE(RunMenuItem("CreateRandomCluster1"));
  EXPECT_EQ(f.warnings, std::vector<std::string>{"Input Number of Random Vertices [1..20]."});
  EXPECT_EQ(f.proposals[0], (std::vector<std::string>{"100", "10"}));
  EXPECT_EQ(CurrentCluster->dimen, 5);
  f.Answer("<cancel>");
  RunMenuItem("CreateRandomCluster1");
  EXPECT_EQ(f.proposals.back(), (std::vector<std::string>{"20", "5"}));

  // A current 2-mode network proposes its modes, whatever is remembered.
  CreateNetwork(CurrentNetwork, 7, 3);
  f.Answer("<cancel>");
  RunMenuItem("N2Mode7");
  // Seven vertices with three in the first mode leave four for the second, which gives the 3 and
  // the 4. The fields between and after them propose 2.
  EXPECT_EQ(f.proposals.back(), (std::vector<std::string>{"3", "2", "4", "2"}));
  // Random 2-mode permutation: the first mode must leave a vertex to the second.
  f.Answer("5\n5");
  f.Answer("5\n2");
  ASSERT_TRUE(RunMenuItem("Random2Mode1"));
  EXPECT_EQ(f.warnings.back(), "Input Number of Vertices in the First Mode [1..4].");
  EXPECT_EQ(MainSelectors().Permutation.text, CurrentPermutation->vsebina);
  // f is local to this test, so the fixture's frontend has to be back in place before f is
  // destroyed.
  InstallFrontend(&ui);
}

TEST_F(MenuTableTest, VectorCommandsOnTheCurrentVector) {
  Vector({4.0, -1.0, 2.5, 7.0});
  ui.Answer("9");  // outside 1..4
  // The third of the values 4, -1, 2.5 and 7 is 2.5. It becomes a new vector of length 1, and the
  // accepted position 3 is kept in the item's tag.
  ui.Answer("3");
  ASSERT_TRUE(RunMenuItem("Selectithvalue1"));
  EXPECT_EQ(CurrentVector->dimen, 1);
  EXPECT_EQ(CurrentVector->p[1], 2.5);
  EXPECT_EQ(CommandMemory().Tag("Selectithvalue1"), 3);
  EXPECT_EQ(MainSelectors().Vector.text, CurrentVector->vsebina);

  // Make Cluster remembers the threshold in the parent item for both directions.
  CurrentVector = VectorList;
  // The answer applies to the four-value vector, the head of the list, because the previous
  // command left its one-value result current. The value 2.5 itself is not selected, as the
  // comparison is strict.
  ui.Answer("2.5");
  ASSERT_TRUE(RunMenuItem("lowerthan2"));
  EXPECT_EQ(CurrentCluster->dimen, 1);  // only -1 lies below 2.5
  // The hint holds the threshold as text with four decimals, and HintReal reads the same hint as a
  // number.
  EXPECT_EQ(CommandMemory().Hint("MakeCluster2"), "2.5000");
  EXPECT_EQ(MainSelectors().Cluster.text, CurrentCluster->vsebina);
  EXPECT_EQ(CommandMemory().HintReal("MakeCluster2"), 2.5);

  // Vector Info without a vector does nothing and asks nothing.
  ResetGlobals();
  ui.Clear();
  EXPECT_FALSE(RunMenuItem("Vector3"));
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(MenuTableTest, CommandsOnTwoPartitionsUseTheShownSecondSelector) {
  const kazclu first = Partition({1, 2, 2});
  const kazclu second = Partition({3, 0, 1});
  CurrentPartition = first;
  RefreshPartitionList(CurrentPartition, MainSelectors().Clustering, true);
  // The current partition is set again after the refresh, so the test does not depend on which one
  // the refresh leaves current.
  CurrentPartition = first;
  MainSelectors().Drugipart.text = second->vsebina;  // hidden: no second partition
  EXPECT_FALSE(RunMenuItem("AddPartitions1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Select two partitions of same dimensions first!"});
  // The text was already right; making the selector visible is the only change between the refusal
  // and the success. A hidden selector names no object, whatever its text says.
  MainSelectors().Drugipart.visible = true;
  ASSERT_TRUE(RunMenuItem("AddPartitions1"));
  // The first elements are 1 and 3, so their sum is 4. The result is a third partition, and the
  // two operands stay in the list.
  EXPECT_EQ(CurrentPartition->p[1], 4);
  EXPECT_EQ(MainSelectors().Clustering.items.size(), 3u);
  EXPECT_EQ(MainSelectors().Clustering.text, CurrentPartition->vsebina);
}

TEST_F(MenuTableTest, PermutationCompositionShowsItsResultByKind) {
  const kazclu p4 = Permutation({2, 3, 4, 1});
  const kazclu p6 = Permutation({6, 5, 4, 3, 2, 1});
  CurrentPermutation = p4;
  MainSelectors().Drugiperm.visible = true;
  MainSelectors().Drugiperm.text = p6->vsebina;
  // The permutations have 4 and 6 elements. The result for such different sizes is a partition, so
  // the Clustering selector shows it, while the Permutation selector stays empty because the
  // helper does not fill it either.
  ASSERT_TRUE(RunMenuItem("PermutationPermutation1"));
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(MainSelectors().Clustering.text, CurrentPartition->vsebina);
  EXPECT_TRUE(MainSelectors().Permutation.items.empty());

  // Position 2 already holds 5, so the value now occurs twice and 6 is missing.
  p6->p[1] = 5;  // no longer a permutation
  CurrentPermutation = p4;
  EXPECT_FALSE(RunMenuItem("PermutationPermutation1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Second Permutation is not a valid Permutation."});
}

TEST_F(MenuTableTest, OptionItemsFlipOrCheckTheirGroup) {
  EXPECT_TRUE(CommandMemory().Checked("NormalizeFlow1"));
  // Choosing a member of a group unchecks the one that was checked. A second click on the same
  // member leaves it checked, so the group is never left without a choice here.
  EXPECT_TRUE(RunMenuItem("NormalizeMax1"));
  EXPECT_TRUE(CommandMemory().Checked("NormalizeMax1"));
  EXPECT_FALSE(CommandMemory().Checked("NormalizeFlow1"));
  EXPECT_TRUE(RunMenuItem("NormalizeMax1"));
  EXPECT_TRUE(CommandMemory().Checked("NormalizeMax1"));

  EXPECT_TRUE(RunMenuItem("IncludeLoops1"));
  EXPECT_TRUE(CommandMemory().Checked("IncludeLoops1"));
  // Free1 has no group and starts checked, so one click turns it off.
  EXPECT_TRUE(RunMenuItem("Free1"));
  EXPECT_FALSE(CommandMemory().Checked("Free1"));

  const MenuTable& menu = MainMenu();
  // This check item also controls which other items are visible: the first click hides these two,
  // and the second shows the matrix item again.
  EXPECT_TRUE(RunMenuItem("amongconn1"));
  EXPECT_FALSE(menu.Visible(*menu.Find("UpperTriangleonly1")));
  EXPECT_FALSE(menu.Visible(*menu.Find("ReportMatrix1")));
  EXPECT_TRUE(RunMenuItem("amongconn1"));
  EXPECT_TRUE(menu.Visible(*menu.Find("ReportMatrix1")));

  // The state of this item lives in Options, and the menu's own Checked must agree with it.
  EXPECT_TRUE(RunMenuItem("Windows71"));
  EXPECT_TRUE(Options().UseOldStyleDialogs);
  EXPECT_TRUE(menu.Checked(*menu.Find("Windows71")));
}

TEST_F(MenuTableTest, ValuesKeptInCaptions) {
  ui.Answer("500");
  ASSERT_TRUE(RunMenuItem("Diagonal1"));
  // The accepted value is written into the caption after the colon, so the caption both shows the
  // setting and stores it. CaptionValue further down reads such a value back.
  EXPECT_EQ(MainMenu().ShownCaption(*MainMenu().Find("Diagonal1")), "Diagonal Value: 500");
  // A negative number of additional vertices is refused; the caption keeps its value.
  ui.Answer("-2");
  EXPECT_FALSE(RunMenuItem("AdditionalVertices01"));
  EXPECT_EQ(ui.warnings.back(), "Number of additional vertices must not be negative.");
  EXPECT_EQ(CommandMemory().CaptionValue("AdditionalVertices01"), "0");
  ui.Answer("7");
  // Of the two queued answers, 3 is the one that ends up in the tag. The caption then names the
  // delimiter, and its trailing blanks are part of the expected text.
  ui.Answer("3");
  ASSERT_TRUE(RunMenuItem("Ascii1"));
  EXPECT_EQ(CommandMemory().Tag("Ascii1"), 3);
  EXPECT_EQ(CommandMemory().Caption("Ascii1"), "ASCII: Comma     ");
}

TEST_F(MenuTableTest, ComponentsAndInfoOnTheCurrentNetwork) {
  EXPECT_FALSE(RunMenuItem("Strong1"));  // no network: silent
  EXPECT_TRUE(ui.questions.empty());
  Network(4);
  ui.Answer("1");
  ASSERT_TRUE(RunMenuItem("Weak1"));
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(MainSelectors().Clustering.text, CurrentPartition->vsebina);
  EXPECT_NE(Log().find("COMP"), std::string::npos);
  // Indices1 writes to the report window, so the proof that it ran is a line there and not a new
  // object.
  ASSERT_TRUE(RunMenuItem("Indices1"));
  EXPECT_FALSE(ui.reportLines.empty());
  // Line -> Rank on a network without lines warns before asking.
  CreateNetwork(CurrentNetwork, 3, 0);
  ui.Clear();
  EXPECT_FALSE(RunMenuItem("LineRank1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Select nonempty network first."});
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(MenuTableTest, RecordingRedirectsTheLogToAMacroFile) {
  const std::string sessionLog = SessionLogFileName;
  ui.Answer(TempPath("demo"));
  ASSERT_TRUE(RunMenuItem("Record1"));
  EXPECT_TRUE(MacroRecording);
  // While recording, the log name itself points to the macro file, so whatever commands log goes
  // there. The extension is added to the name entered, but the caption of the item shows that name
  // without it.
  EXPECT_EQ(SessionLogFileName, TempPath("demo.mcr"));
  EXPECT_EQ(MainMenu().ShownCaption(*MainMenu().Find("Record1")),
            "Recording to file: " + TempPath("demo"));
  ui.Answer("Hello");
  ASSERT_TRUE(RunMenuItem("Addmessage1"));
  EXPECT_NE(ReadFile(TempPath("demo.mcr")).find("Msg Hello"), std::string::npos);

  // A second click on Record1 asks whether to stop. With "no" the click counts as not carried out,
  // and the recording goes on.
  ui.Answer("no");
  EXPECT_FALSE(RunMenuItem("Record1"));
  EXPECT_TRUE(MacroRecording);
  ui.Answer("yes");
  ASSERT_TRUE(RunMenuItem("Record1"));
  EXPECT_FALSE(MacroRecording);
  EXPECT_NE(SessionLogFileName, TempPath("demo.mcr"));
  // Stopping restores the plain caption, so the file name shown during the recording does not
  // remain in the menu.
  EXPECT_EQ(MainMenu().ShownCaption(*MainMenu().Find("Record1")), "Record");
  EXPECT_FALSE(sessionLog.empty());
}

// The network transformations through the frame: a test record bound in place of an item's
// own, which the catalog's records replace again afterwards.
class BoundForTest {
 public:
  explicit BoundForTest(const CommandRecord& record) { MainMenu().BindRecord(record); }
  // The destructor also runs when a failed ASSERT leaves the test early, so the test record does
  // not stay bound for later tests.
  ~BoundForTest() { MainMenu().BindRecords(); }
};

TEST_F(MenuTableTest, NewNetworkLargeAsksOnlyAboveTheLimit) {
  // Line Values > Multiply by: new network, large; +N/=N.
  static constexpr std::string_view kItems[] = {"Multiplyby2"};
  // The record and its item names are static, so they outlive the binding, which was given the
  // record by reference.
  static const CommandRecord kMultiplied = {.items = kItems, .ask = [](CommandRun& run) {
    // If a new network is wanted, it is made first and becomes current, so the label below goes to
    // the copy; otherwise the label goes to the network that was there.
    if (run.AskNewNetwork()) ExtendNetwork(CurrentNetwork, 0, true);
    CurrentNetwork->vsebina = IntStr(CurrentNetwork->oznaka_tabele) + ". Multiplied (" +
                              IntStr(CurrentNetwork->dimen) + ")";
    return true;
  }};
  BoundForTest bound(kMultiplied);
  // The limit equals the size of the first network. Three vertices are not above 3, so no question
  // is asked and a second network appears; four vertices are above it.
  Options().LargeNetworkLimit = 3;
  Network(3);
  ASSERT_TRUE(RunMenuItem("Multiplyby2"));
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(MainSelectors().Relations.items.size(), 2u);
  EXPECT_EQ(MainSelectors().Relations.text, "2. Multiplied (3)");

  Network(4);  // above the limit: asked; No changes it in place
  const size_t rows = MainSelectors().Relations.items.size();
  // With "no" the third network is changed in place: the number of rows stays the same, and the
  // last row must be written again with the new label.
  ui.Answer("no");
  ASSERT_TRUE(RunMenuItem("Multiplyby2"));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(MainSelectors().Relations.items.size(), rows);
  EXPECT_EQ(MainSelectors().Relations.text, "3. Multiplied (4)");
  EXPECT_EQ(MainSelectors().Relations.items.back(), "3. Multiplied (4)");
}

}  // namespace
}  // namespace omrex::test
