// The file dialogs that offer several file types, driven as a user drives them: the
// program's own item opens the dialog, the test picks the type in the dialog's type box,
// types the name and presses the accept button; the file written, the log line and the
// remembered type show that the choice was taken.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTest>

#include "draw/draw_options.h"
#include "model/session/options.h"
#include "model/session/sessionlog.h"
#include "program_fixture.h"
#include "qt/menu_builder.h"
#include "qt/options_window.h"
#include "qt/draw_window.h"
#include "qt/line_editor_window.h"
#include "qt/qt_text.h"

namespace omrex::test {
namespace {

// Three vertices with labels and dissimilarities on their lines.
constexpr const char* kNetwork =
    "*Vertices 3\n1 \"alpha\" 0.2 0.2 0.5\n2 \"beta\" 0.8 0.3 0.5\n3 \"gamma\" 0.5 0.8 0.5\n"
    "*Edges\n1 2 1\n2 3 2\n1 3 3\n";
// A hierarchy of the three with its dissimilarities in the node names.
constexpr const char* kHierarchy =
    " +\"Root [3]\" 0 0.000 3 \"\"\n   +\"A [1]\" 0 0.000 2 \"\"\n     *         1\n"
    "     *         2\n   +\"B\" 0 0.000 1 \"\"\n     *         3\n";

class FileTypeDialogsTest : public ProgramTest {
 protected:
  // The dialog's action: the type box shows type shown of count types; type pick (whose
  // text is typeText) is chosen with the keyboard, name is typed and the accept button
  // pressed.
  static DialogDriver::Action Choose(int shown, int count, int pick, std::string typeText,
                                     std::string name) {
    return [=](QWidget* dialog) {
      auto* fd = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(fd, nullptr) << "expected a file dialog, got " << Ss(dialog->windowTitle());
      ASSERT_TRUE(fd->testOption(QFileDialog::DontUseNativeDialog));
      auto* types = fd->findChild<QComboBox*>("fileTypeCombo");
      auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
      auto* buttons = fd->findChild<QDialogButtonBox*>("buttonBox");
      ASSERT_TRUE(types && edit && buttons);
      EXPECT_EQ(types->count(), count);
      EXPECT_EQ(types->currentIndex() + 1, shown) << Ss(types->currentText());
      types->setFocus();
      QTest::keyClick(types, Qt::Key_Home);
      for (int k = 1; k < pick; ++k) QTest::keyClick(types, Qt::Key_Down);
      EXPECT_EQ(Ss(types->currentText()), typeText);
      // A file to open is typed once the dialog lists it, as a user sees it before typing.
      if (fd->acceptMode() == QFileDialog::AcceptOpen) {
        auto* files = fd->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        const QString path = fd->directory().filePath(Qs(name));
        EXPECT_TRUE(QTest::qWaitFor([files, path] { return files->index(path).isValid(); }, 5000));
      }
      edit->setFocus();
      QTest::keyClicks(edit, Qs(name));
      // The completer's list of matching names, when it opened, is closed as Escape would.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      QPushButton* accept = nullptr;
      for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
          accept = qobject_cast<QPushButton*>(b);
      ASSERT_NE(accept, nullptr);
      QTest::mouseClick(accept, Qt::LeftButton);
    };
  }
  static std::string SessionLog() { return ReadFile(SessionLogFileName); }
};

// The file type a dialog remembers between its showings.
enum class Kept { Nothing, NetWriteFilter, NetReadFilter, EpsFilter, SvgTag };

int KeptType(Kept k) {
  switch (k) {
    case Kept::NetWriteFilter: return Options().NetWriteFilter;
    case Kept::NetReadFilter: return Options().NetReadFilter;
    case Kept::EpsFilter: return Options().EpsFilter;
    case Kept::SvgTag: return DrawWindowOptions().SVG1Tag;
    case Kept::Nothing: break;
  }
  return 0;
}

void KeepType(Kept k, int type) {
  switch (k) {
    case Kept::NetWriteFilter: Options().NetWriteFilter = static_cast<uint8_t>(type); break;
    case Kept::NetReadFilter: Options().NetReadFilter = static_cast<uint8_t>(type); break;
    case Kept::EpsFilter: Options().EpsFilter = static_cast<uint8_t>(type); break;
    case Kept::SvgTag: DrawWindowOptions().SVG1Tag = type; break;
    case Kept::Nothing: break;
  }
}

// Where the item that opens a dialog is: a menu item of the main window or of the Draw
// window, a button of the Options window (after the menu item that shows its panel), or a
// menu item of the line editor (opened at vertex 1 by File > Network > View/Edit).
enum class Where { Main, Draw, Options, LineEditor };

// One dialog: the item that opens it, the type it remembers and shows first, and how many
// it lists.
struct Shown {
  Where where;
  std::string item;
  Kept kept;
  int type;
  int count;
};
// The type picked (its text in the type box), the name typed, the input dialogs that follow.
struct Chosen {
  int type;
  std::string typeText;
  std::string typed;
  std::vector<std::vector<std::string>> after = {};
};
// The file written (none for an open dialog), its first bytes, a text it holds and one it
// lacks, and a text of the session log ("%" stands for the scratch folder).
struct Written {
  std::string file;
  std::string head;
  std::string holds;
  std::string lacks;
  std::string logged;
};
struct TypeCase {
  Shown shown;
  Chosen chosen;
  Written written;
};

TEST_F(FileTypeDialogsTest, EachDialogWritesTheTypeChosenInIt) {
  Options().UseOldStyleDialogs = true;
  ASSERT_TRUE(Main().OpenFiles({WriteTemp("three.net", kNetwork)}));
  ASSERT_TRUE(Main().OpenFiles({WriteTemp("three.hie", kHierarchy)}));
  ASSERT_TRUE(Main().OpenFiles({WriteTemp("three.clu", "*Vertices 3\n1\n2\n1\n")}));
  ASSERT_TRUE(Main().RunItem("Draw1"));
  WriteTemp("labels.txt", "*Vertices 3\n1 \"one\"\n2 \"two\"\n3 \"three\"\n");
  WriteTemp("vees.net", "*Vertices 3\n1 \"v1\"\n2 \"v2\"\n3 \"v3\"\n*Edges\n1 2\n");
  const TypeCase cases[] = {
      {{Where::Main, "Save2", Kept::NetWriteFilter, 1, 11},
       {10, "GraphML (complete) (*.xml)", "out.xml"},
       {"out.xml", "<?xml", "<graphml", "*Vertices", "N 1 WN \"%/out.xml\" 9 (3)"}},
      // A name without extension gets the extension of the format chosen.
      {{Where::Main, "Save2", Kept::NetWriteFilter, 10, 11},
       {8, "UCINET DL files (*.dat)", "ucinet"},
       {"ucinet.dat", "DL", "", "*Vertices", "N 1 WN \"%/ucinet.dat\" 7 (3)"}},
      // "All files" names no extension: the dialog's default one is added.
      {{Where::LineEditor, "SaveAs1", Kept::Nothing, 1, 2},
       {2, "All files (*.*)", "lines"},
       {"lines.txt", "", "alpha", "", ""}},
      {{Where::Draw, "EPSPS1", Kept::EpsFilter, 1, 6},
       {5, "PS - Clip (*.ps)", "picture"},
       {"picture.ps", "%!PS-Adobe-3.0 EPSF-3.0", "", "/ColorDict 150 dict def",
        "EPS 0 0 0 0 0 \"%/picture.ps\""}},
      {{Where::Draw, "LabelsArcsEdges1", Kept::SvgTag, 2, 2},
       {1, "HTML with SVG (*.htm)", "page.htm"},
       {"page.htm", "<HTML>", "<svg", "", "SVG 0 0 0 0 0 \"%/page.svg\" 2 0"}},
      {{Where::Draw, "CurrentNetwork1", Kept::Nothing, 1, 3},
       {2, "Kinemages with labels (*.kin)", "mage", {{"1"}}},
       {"mage.kin", "@text", "@labellist", "@spherelist", "MAGE 0 0 0 \"%/mage.kin\" 2"}},
      {{Where::Main, "Original1", Kept::Nothing, 1, 2},
       {2, "Matrix with Numbers (*.eps)", "matrix.eps"},
       {"matrix.eps", "%!PS-Adobe", "", "(alpha)", ""}},
      {{Where::Main, "Drawdendrogram1", Kept::Nothing, 1, 2},
       {2, "Dendrogram with Numbers (*.eps)", "tree.eps"},
       {"tree.eps", "%!PS-Adobe", "", "alpha", "HIERDENDRO 1 \"%/tree.eps\" 2 (3)"}},
      {{Where::Options, "Clustering1|Button8", Kept::Nothing, 1, 2},
       {2, "Dendrogram with Numbers (*.eps)", "clustering.eps"},
       {"clustering.eps", "%!PS-Adobe", "", "alpha", "HIERCL 1 5 2 %/clustering.eps (3)"}},
      {{Where::Main, "CurrentPartition2", Kept::Nothing, 1, 2},
       {2, "Tab delimited files (*.txt)", "table.txt"},
       {"table.txt", "Number\tLabel\tC1\n", "", "", "WTABCLUVEC \"%/table.txt\" 0 1 1"}},
      {{Where::Main, "Read1", Kept::NetReadFilter, 5, 9},
       {1, "Omrex networks (*.net)", "vees.net"},
       {"", "", "", "", "N 2 RDN \"%/vees.net\" (3)"}},
      // Labels from the file, for the network just read whose labels name its vertices.
      {{Where::Main, "VerticesLabelsfromFile1", Kept::Nothing, 1, 2},
       {2, "All files (*.*)", "labels.txt"},
       {"", "", "", "", "N 3 ADDLABNET 2 \"%/labels.txt\" 1 (3)"}},
  };
  const std::string dir = dir_.string();
  for (const TypeCase& c : cases) {
    const Shown& shown = c.shown;
    const Chosen& chosen = c.chosen;
    const Written& written = c.written;
    SCOPED_TRACE(shown.item + ", " + chosen.typeText);
    NetDir = ExportDir = dir;
    KeepType(shown.kept, shown.type);
    if (shown.where == Where::LineEditor) {
      DialogDriver vertex;
      vertex.Fill({"1"});
      Action("Edit1")->trigger();
      ASSERT_TRUE(vertex.Done());
    }
    DialogDriver driver;
    driver.Then(Choose(shown.type, shown.count, chosen.type, chosen.typeText, chosen.typed));
    for (const auto& fields : chosen.after) driver.Fill(fields);
    if (shown.where == Where::Options) {
      const size_t bar = shown.item.find('|');
      QAction* panel = Action(shown.item.substr(0, bar));
      ASSERT_NE(panel, nullptr);
      panel->trigger();
      QAbstractButton* button = program->Options()->Button(shown.item.substr(bar + 1));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    } else if (shown.where == Where::LineEditor) {
      QAction* action = program->LineEditorView()->findChild<QAction*>(Qs(shown.item));
      ASSERT_NE(action, nullptr);
      action->trigger();
    } else {
      QAction* action = shown.where == Where::Draw ? program->Draw()->Menus()->Action(shown.item)
                                                   : Action(shown.item);
      ASSERT_NE(action, nullptr);
      action->trigger();
    }
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.unexpected, 0);
    for (const auto& t : driver.warnings) ADD_FAILURE() << "warned: " << t;
    for (const auto& t : driver.messages) ADD_FAILURE() << "told: " << t;
    if (!written.file.empty()) {
      const std::string bytes = ReadFile(TempPath(written.file));
      EXPECT_TRUE(bytes.starts_with(written.head)) << bytes.substr(0, 80);
      if (!written.holds.empty()) {
        EXPECT_NE(bytes.find(written.holds), std::string::npos);
      }
      if (!written.lacks.empty()) {
        EXPECT_EQ(bytes.find(written.lacks), std::string::npos);
      }
    }
    std::string logged = written.logged;
    if (const size_t at = logged.find('%'); at != std::string::npos) logged.replace(at, 1, dir);
    if (!logged.empty()) {
      EXPECT_NE(SessionLog().find(logged), std::string::npos) << SessionLog();
    }
    if (shown.kept != Kept::Nothing) {
      EXPECT_EQ(KeptType(shown.kept), chosen.type);
    }
  }
}

}  // namespace
}  // namespace omrex::test
