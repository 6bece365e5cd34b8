/*
 * Runs the File menu's handlers for renaming, disposing, saving and loading against scripted
 * dialog answers. A test builds objects in the global lists, queues an answer, calls the handler,
 * and then checks the object, the selector that lists it, the session log or the file written.
 * Answers must be queued before the call that uses them, and a call with none queued acts as
 * Cancel. The handlers work on the current object, so which one is current decides what a test
 * changes.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/selectors.h"
#include "model/windows/vector_window.h"
#include "shell_fixture.h"
#include "ui/file_menu.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "model/session/frontend.h"

namespace omrex::test {
namespace {

class FileMenuTest : public ShellTest {
 protected:
  // Builds a label of number, title and size, such as "2. Second (3)", and adds it to the selector
  // by hand, so that list and selector hold the same entries in the same order. The handlers under
  // test are expected to keep them in step from there.
  kazclu Partition(const std::string& title) {
    kazclu C = NewPartition(PartitionList, CurrentPartition, 3, true);
    C->vsebina = std::to_string(C->oznaka_tabele) + ". " + title + " (3)";
    MainSelectors().Clustering.items.push_back(C->vsebina);
    return C;
  }
  // Blank lines are skipped, so a trailing one does not hide the last entry; a log without entries
  // gives an empty string.
  std::string LastLog() {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    return last;
  }
};

TEST_F(FileMenuTest, ChangeLabelKeepsNumberAndDimensionAndLogsTheEscapedTitle) {
  Partition("First");
  kazclu second = Partition("Second");
  ui.Answer("Größe");
  ASSERT_TRUE(ChangeName2Click());
  EXPECT_EQ(second->vsebina, "2. Größe (3)");
  EXPECT_EQ(CurrentPartition, second);
  EXPECT_EQ(MainSelectors().Clustering.items[1], "2. Größe (3)");
  EXPECT_EQ(MainSelectors().Clustering.text, "2. Größe (3)");
  EXPECT_EQ(MainSelectors().Clustering.itemIndex, 1);
  // Letters outside ASCII go to the log as decimal character references, ö as 246 and ß as 223,
  // while the label and the selector keep the letters themselves.
  EXPECT_EQ(LastLog(), "C 2 CLUNAME Gr&#246;&#223;e");
  // Cancel keeps the title; the label is rebuilt and logged all the same.
  ASSERT_TRUE(ChangeName2Click());
  EXPECT_EQ(second->vsebina, "2. Größe (3)");
}

TEST_F(FileMenuTest, VectorOfOneValueShowsItAsAScalar) {
  kazvec V = NewVector(VectorList, CurrentVector, 1);
  // Vector values are counted from 1, so this is the only value, and the label shows it with six
  // decimals in place of a dimension.
  V->p[1] = 2.5;
  V->vsebina = "1. Old (Scalar, 2.500000)";
  ui.Answer("Mean");
  ASSERT_TRUE(ChangeName6Click());
  EXPECT_EQ(V->vsebina, "1. Mean (Scalar, 2.500000)");
  EXPECT_EQ(LastLog(), "V 1 VECNAME Mean");
  // The vector window relabels through the same routine.
  SetVectorLabel("Other");
  EXPECT_EQ(V->vsebina, "1. Other (Scalar, 2.500000)");
}

TEST_F(FileMenuTest, DisposingTheFirstPartitionShowsTheNextOne) {
  kazclu first = Partition("A");
  Partition("B");
  Partition("C");
  // Dispose takes the current partition, so the first is selected again after the other two were
  // made. With A gone, B moves up to the first place in the selector but keeps its number 2.
  CurrentPartition = first;
  ui.Answer("yes");
  ASSERT_TRUE(Dispose2Click());
  EXPECT_EQ(MainSelectors().Clustering.items.size(), 2u);
  EXPECT_EQ(MainSelectors().Clustering.text, "2. B (3)");
  ui.Answer("no");
  EXPECT_FALSE(Dispose2Click());
  EXPECT_EQ(ListLength(PartitionList), 2);
}

TEST_F(FileMenuTest, IniFilesGetTheirExtensionAndMoveExportDir) {
  // A directory other than the one saved to, so that the check below can only pass if saving moves
  // ExportDir.
  ExportDir = "/";
  Options().FontSize = 17;
  ui.Answer(TempPath("mine"));
  ASSERT_TRUE(Save8Click());
  EXPECT_EQ(ExportDir, dir_.string());
  EXPECT_NE(ReadFile(TempPath("mine.ini")).find("Form1.FontSize 17"), std::string::npos);
  // Changed after the save, so that 17 can come back only from the file. The name is again given
  // without its extension, which loading has to add as well.
  Options().FontSize = 12;
  ui.Answer(TempPath("mine"));
  ASSERT_TRUE(Load1Click());
  EXPECT_EQ(Options().FontSize, 17);
  // A file that does not open changes nothing and says nothing.
  ui.Answer(TempPath("absent.ini"));
  EXPECT_FALSE(Load1Click());
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(FileMenuTest, NetworkSaveRemembersTheFormatChosen) {
  // A partition alone must not be enough for a network save; the handler returns before it opens a
  // dialog.
  NewPartition(PartitionList, CurrentPartition, 2, true);
  EXPECT_FALSE(Save2Click());  // no network: no dialog
  EXPECT_TRUE(ui.fileDialogs.empty());
  CreateNetwork(CurrentNetwork, 3, 0);
  // The dialog has to open on this remembered type 2; the answer then picks type 5, which supplies
  // the .mat extension and becomes the type remembered for the next save.
  Options().NetWriteFilter = 2;
  ui.AnswerFile(TempPath("m"), 5);
  ASSERT_TRUE(Save2Click());
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].save);
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
  EXPECT_EQ(Options().NetWriteFilter, 5);
  EXPECT_FALSE(ReadFile(TempPath("m.mat")).empty());
  // OK without choosing a type saves in the type shown.
  ui.Answer(TempPath("again"));
  ASSERT_TRUE(Save2Click());
  EXPECT_EQ(ui.fileDialogs[1].filterIndex, 5);
  EXPECT_EQ(Options().NetWriteFilter, 5);
  EXPECT_FALSE(ReadFile(TempPath("again.mat")).empty());
}

TEST_F(FileMenuTest, DendrogramItemChecksTheTreeAsksTheFileAndTakesLabelsOrNumbers) {
  CreateNetwork(CurrentNetwork, 3, 0);
  kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->dimen = 3;
  H->vsebina = "1. Clustering (3)";
  H->k->ime = "Root";
  kaza pair = AddHierNode(H->k, HierNodeSpec{.name = "j [0.4]"});
  // Vertices 1 and 2 become leaves under the pair joined at 0.4, and vertex 3 hangs directly from
  // the root. Each leaf's cluster holds just its own vertex.
  for (int32_t v : {1, 2, 3}) AppendMember(AddHierNode(v < 3 ? pair : H->k, HierNodeSpec{.name = std::to_string(v)})->cluster, v);
  // A root without its dissimilarity is refused before the file is asked.
  EXPECT_FALSE(RunMenuItem("Drawdendrogram1"));
  EXPECT_TRUE(ui.fileDialogs.empty());
  EXPECT_EQ(ui.warnings.back(), "Dissimilarities must be stored in nodes of Hierarchy between [ and ].");
  // With 0.9 in brackets both inner nodes carry a dissimilarity, and the same command now gets as
  // far as the file dialog.
  H->k->ime = "Root [0.9]";
  ExportDir = "/";
  ui.AnswerFile(TempPath("tree.eps"), 2);
  ASSERT_TRUE(RunMenuItem("Drawdendrogram1"));
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].filter,
            "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps");
  EXPECT_EQ(ExportDir, dir_.string());
  EXPECT_EQ(LastLog(), "H 1 HIERDENDRO 1 \"" + TempPath("tree.eps") + "\" 2 (3)");
  // Type 2 is the one with numbers, so the leaf of vertex 1 is drawn as its number, padded with
  // spaces on the left.
  EXPECT_NE(ReadFile(TempPath("tree.eps")).find("(          1) show \n"), std::string::npos);
  // Cancel writes nothing and logs nothing.
  ui.Answer("");
  EXPECT_FALSE(RunMenuItem("Drawdendrogram1"));
  EXPECT_EQ(ui.fileDialogs.size(), 2u);
  // The last entry is still that of the earlier export, which shows that the cancelled one added
  // none.
  EXPECT_EQ(LastLog(), "H 1 HIERDENDRO 1 \"" + TempPath("tree.eps") + "\" 2 (3)");
}

TEST_F(FileMenuTest, EveryHandlerNameIsUnique) {
  std::set<std::string> names;
  for (const FileMenuHandler& h : FileMenuHandlers()) {
    // Inserting into the set reports false for a name already there, so a duplicate fails with
    // that name in the message.
    EXPECT_TRUE(names.insert(h.name).second) << h.name;
    EXPECT_NE(h.run, nullptr);
  }
  EXPECT_TRUE(names.count("Prog10"));
  EXPECT_TRUE(names.count("Read7"));
}

}  // namespace
}  // namespace omrex::test
