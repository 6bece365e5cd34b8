// The count of files that a run was asked to write and could not, by which a batch run
// ends with exit code 1: every kind of file, whatever the words of its warning, counts
// once, and a warning that only quotes the words of another counts nothing. Every writer,
// whatever the words of its warning, names the file that keeps the new text after an update
// in place failed, and none replaces a file its user may not write.
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "blockmodel/blockmodel_commands.h"
#include "draw/draw_options.h"
#include "draw/vos_programs.h"
#include "macro/macro_run.h"
#include "model/commands/vertexid_ops.h"
#include "model/files/cluster_files.h"
#include "model/files/hierarchy_files.h"
#include "model/files/network_writer.h"
#include "model/files/partition_files.h"
#include "model/files/vector_files.h"
#include "model/formats/dendrogram_eps.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/text/textfile.h"
#include "shell_fixture.h"
#include "support/another_user.h"
#include "support/file_calls_answered.h"
#include "ui/project_file.h"
#include "ui/settings.h"
#include "ui/tools_statistics.h"
#include "ui/tools_tables.h"

namespace omrex::test {
namespace {

// A writer of every kind, run on the objects EveryWriter reads: it writes file (in the
// folder "user", or the VOS mapping program's folder "vos") from the working folder "user".
struct WriterCase {
  std::string what;
  std::string file;
  std::function<void()> act;
  // Its warning or message: "It is not possible to write to file " + file with the system's
  // reason, or words of its own, which the system's reason follows too.
  bool notWritten;
  std::string words;
};

class FilesNotWrittenTest : public ShellTest {
 protected:
  // Replays the lines as a macro; true when the run went to its end.
  bool Play(const std::string& lines) {
    WriteTemp("run.mcr", lines);
    return PlayMacroFile(TempPath("run.mcr"), false);
  }
  // Runs act with the folders of the session's files (the working folder, the networks'
  // folder) set to folder.
  void InFolder(const std::string& folder, const std::function<void()>& act) {
    const std::string folders = WorkDir;
    WorkDir = NetDir = folder;
    act();
    WorkDir = NetDir = folders;
  }
  // A stand-in for the VOS mapping program: its folder vos, made here, holds the program
  // and its libraries. Gives the folder.
  std::string VosProgramFolder() {
    const std::string vos = TempPath("vos");
    std::filesystem::create_directories(vos);
    for (const char* file : {"vosmapexe.exe", "MtxVec.Lapack5d.dll", "libiomp5md.dll", "msvcr120.dll"})
      WriteTemp("vos/" + std::string(file), "stand-in");
    return vos;
  }
  // The folder a user other than root writes in: open to every user.
  std::string UserFolder() const { return TempPath("user"); }
  std::vector<WriterCase> EveryWriter();
  // Every warning and message shown so far, in one text.
  std::string Shown() const {
    std::string all;
    for (const auto* list : {&ui.warnings, &ui.messages})
      for (const std::string& text : *list) all += text + "\n";
    return all;
  }

 private:
  int macros_ = 0;  // macros written for EveryWriter's replays
};

TEST_F(FilesNotWrittenTest, EveryFileNotWrittenCountsOnceWhateverItsWarningSays) {
  const std::string missing = TempPath("no such folder");
  const std::string net = "N 1 RDN \"" + DataPath("reader_sample.net") + "\" (6)\n";
  const std::string hie = "H 1 RDH \"" + DataPath("example.hie") + "\" (3)\n";
  const std::string device = FullDevice("full device");
  if (device.empty()) GTEST_SKIP() << "no device node can be made here";
  const std::string full = TempPath("full.net");
  std::filesystem::create_symlink(device, full);
  auto inFolder = [this](const std::string& folder, const std::function<void()>& act) { InFolder(folder, act); };
  // The VOS mapping program at program, its exchange file on a full disk.
  const std::string vos = VosProgramFolder();
  std::filesystem::create_symlink(device, vos + "/vosmap.vos");
  auto vosMapping = [&](const std::string& program, const std::string& lines) {
    std::string& located = DrawWindowOptions().LocateVOSMAPEXE1Hint;
    const std::string before = located;
    located = program;
    Play(lines);
    located = before;
  };
  const struct {
    const char* what;
    std::function<void()> act;
    std::string words;  // of the warning or message that says so
  } cases[] = {
      {"a partition in a folder that does not exist",
       [&] { Play("C 1 CONSTANTC 4 (5)\nC 1 WC \"" + missing + "/p.clu\" (5)\n"); },
       "It is not possible to write to file " + missing + "/p.clu"},
      {"a network on a full disk",
       [&] { Play(net + "N 1 WN \"" + full + "\" 0 (6)\n"); },
       "It is not possible to write to file " + full},
      {"a partition line without a file name",
       [&] { Play("C 1 CONSTANTC 4 (5)\nC 1 WC \"\" (5)\n"); },
       "It is not possible to write to file \n"},
      {"a time events line without a file name",
       [&] { Play(net + "N 1 WTIM \"\" (6)\n"); },
       "Cannot write file \n"},
      {"the report",
       [&] { Play("SAVEREPORT \"" + missing + "/r.rep\"\n"); },
       "It is not possible to write to file " + missing + "/r.rep"},
      {"the report saved after each command",
       [&] {
         const std::string reportFile = ReportFileName;
         Options().AutoReport = true;
         ReportFileName = missing + "/auto.rep";
         Play("C 1 CONSTANTC 4 (5)\n");
         Options().AutoReport = false;
         ReportFileName = reportFile;
       },
       "It is not possible to write to file " + missing + "/auto.rep"},
      {"a hierarchy too large for the user, who says No",
       [&] {
         const int64_t limit = HierarchyFileAskBytes();
         HierarchyFileAskBytes() = 1;
         Play(hie + "H 1 WH \"" + TempPath("h.hie") + "\" (3)\n");
         HierarchyFileAskBytes() = limit;
       },
       "was not written (about "},
      {"the shapes file of an EPS picture",
       [&] { inFolder(missing, [&] { Play(net + "E 1 EPS 0 0 0 0 0 \"" + TempPath("p.eps") + "\"\n"); }); },
       "It is not possible to write to file " + missing + "/"},
      {"a blockmodel", [&] { SaveBlockmodelFile(false, missing + "/m.mdl"); },
       "File not written!\n" + std::string(std::strerror(ENOENT))},
      {"the files of R",
       [&] {
         Play(net);
         inFolder(missing, [] { SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, "/opt/R"); });
       },
       "Cannot write to file " + missing + "/OmrexSource.r\n" + std::strerror(ENOENT)},
      {"the file of the spreadsheet",
       [&] {
         Play(net);
         std::string file;
         inFolder(missing, [&] { SendToExcel("/opt/calc", file, ExcelObjects::Network); });
       },
       "Cannot create file " + missing + "/excel1000.txt\n" + std::strerror(ENOENT)},
      {"the files of VOSviewer",
       [&] {
         Play(net);
         inFolder(missing, [] { ExportToVosviewer("/opt/vos"); });
       },
       "Cannot write to directory: " + missing + "/\n" + std::strerror(ENOENT)},
      {"the exchange file of the VOS mapping program, in a folder that does not exist",
       [&] { vosMapping(missing + "/vosmapexe.exe", net + "E 1 VOS2D 1 1000\n"); },
       "Cannot write to directory: " + missing + "/\n" + std::strerror(ENOENT)},
      {"the exchange file of the VOS mapping program, on a full disk",
       [&] { vosMapping(vos + "/vosmapexe.exe", net + "E 1 VOS3D 1 1000\n"); },
       "Cannot write to directory: " + vos + "/\n" + std::strerror(ENOSPC)},
      // The log that cannot keep a repetition's lines: the warning that the repetition
      // stopped names the log too, which counts once.
      {"the session log",
       [&] {
         const std::string log = SessionLogFileName;
         SessionLogFileName = device;
         Play("OBJECTS1 1000\nC 1 CONSTANTC 4 (5)\nC 1 IDPART (2)\n");
         SessionLogFileName = log;
       },
       "Repetition stopped after 1 of 1000 repetitions: it is not possible to write to file " + device},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.warnings.clear();
    ui.messages.clear();
    const int64_t before = FilesNotWritten();
    c.act();
    EXPECT_NE(Shown().find(c.words), std::string::npos) << Shown();
    EXPECT_EQ(FilesNotWritten() - before, 1) << Shown();
  }
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A warning that only has the words of a file not written counts nothing.
  const int64_t warned = FilesNotWritten();
  ShowWarning("It is not possible to write to file x");
  EXPECT_EQ(FilesNotWritten(), warned);

  // Files written count nothing.
  const int64_t before = FilesNotWritten();
  EXPECT_TRUE(Play(net + "N 1 WN \"" + TempPath("n.net") + "\" 0 (6)\nSAVEREPORT \"" +
                   TempPath("r.rep") + "\"\n"));
  EXPECT_EQ(FilesNotWritten(), before);
}

// A file of two names is updated in place; when a write into it fails, it holds part of
// the new text and the writer keeps the whole new text in a temporary. Each writer with a
// warning of its own words shows those words as ever, and then the line that names the
// temporary; the temporary holds what a clean write gives.
TEST_F(FilesNotWrittenTest, AWarningOfItsOwnWordsNamesTheFileThatKeepsTheNewText) {
  const std::string net = "N 1 RDN \"" + DataPath("reader_sample.net") + "\" (6)\n";
  Play(net);
  const std::string folder = TempPath("out");
  std::filesystem::create_directories(folder);
  // The outside programs' files go to the networks' folder.
  auto inFolder = [&](const std::function<void()>& act) { InFolder(folder, act); };
  // The VOS mapping program with its libraries; it writes its exchange file beside itself.
  const std::string vos = VosProgramFolder();
  std::string& located = DrawWindowOptions().LocateVOSMAPEXE1Hint;
  const std::string locatedBefore = located;
  located = vos + "/vosmapexe.exe";
  const struct {
    const char* what;
    std::string file;  // the file written, given two names
    std::function<void()> act;
    std::string words;  // of its warning or message
  } cases[] = {
      {"the source file of R", folder + "/OmrexSource.r",
       [&] { inFolder([] { SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, "/opt/R"); }); },
       "Cannot write to file " + folder + "/OmrexSource.r"},
      {"the script of R", folder + "/OmrexR.r",
       [&] { inFolder([] { SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, "/opt/R"); }); },
       "Cannot write to file " + folder + "/OmrexR.r"},
      {"the syntax file of SPSS", folder + "/OmrexSPSS.sps",
       [&] {
         inFolder([] {
           SendToSpss(CurrentNetwork, nullptr, nullptr, "/opt/spss", ToolsSelection::Given);
         });
       },
       "Cannot write to file " + folder + "/OmrexSPSS.sps"},
      {"a blockmodel", folder + "/m.mdl", [&] { SaveBlockmodelFile(false, folder + "/m.mdl"); },
       "File not written!"},
      {"the exchange file of the VOS mapping program", vos + "/vosmap.vos",
       [&] { Play(net + "E 1 VOS2D 1 1000\n"); }, "Cannot write to directory: " + vos + "/"},
  };
  const std::string kKept = "\nThe new text is kept in file ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(c.file);
    c.act();
    const std::string fresh = ReadFile(c.file);
    ASSERT_FALSE(fresh.empty());

    const std::string other = c.file + " other name";
    std::filesystem::remove(other);
    std::ofstream(c.file, std::ios::binary | std::ios::trunc) << "old text\n";
    std::filesystem::create_hard_link(c.file, other);
    ui.warnings.clear();
    ui.messages.clear();
    const int64_t before = FilesNotWritten();
    SimulateWriteFault(1, WriteFault::Io);
    c.act();
    SimulateWriteFault(0, WriteFault::Io);
    EXPECT_EQ(FilesNotWritten() - before, 1);
    // The words, the system's reason, and the kept temporary named on a line of its own.
    const std::string words = c.words + "\n" + std::strerror(EIO);
    std::string shown;
    for (const auto* list : {&ui.warnings, &ui.messages})
      for (const std::string& text : *list)
        if (text.starts_with(c.words)) shown = text;
    const size_t at = shown.find(kKept);
    EXPECT_EQ(shown.substr(0, at), words) << Shown();
    if (at != std::string::npos) {
      const std::string kept = shown.substr(at + kKept.size());
      EXPECT_EQ(ReadFile(kept), fresh);
      EXPECT_NE(std::filesystem::path(kept).lexically_normal(),
                std::filesystem::path(c.file).lexically_normal());
      std::filesystem::remove(kept);
    }
    std::filesystem::remove(other);
  }
  located = locatedBefore;
}

// Every kind of writer: a network in every form, a partition, a permutation, a vector, a
// cluster, a hierarchy, a project, the report, a picture, exports (EPS, the page of an SVG
// picture), the settings file, the files of R and SPSS, a blockmodel and the VOS mapping
// program's exchange file; the objects are read first, the VOS mapping program is located
// in "vos", and the folders are open to every user. Lines replayed are written into
// macros beforehand, so that a user who may not write the test's folder can replay them.
std::vector<WriterCase> FilesNotWrittenTest::EveryWriter() {
  namespace fs = std::filesystem;
  SessionLogFileName.clear();  // the writers' log lines are not under test here
  Play("N 1 RDN \"" + DataPath("reader_sample.net") + "\" (6)\nC 1 RDC \"" +
       DataPath("classes.clu") + "\" (7)\nP 1 RDP \"" + DataPath("order.per") +
       "\" (4)\nV 1 RDV \"" + DataPath("vectors_cp1252_crlf.vec") + "\" (3)\nS 1 RDS \"" +
       DataPath("members.cls") + "\" (3)\nH 1 RDH \"" + DataPath("example.hie") + "\" (3)\n");
  EXPECT_TRUE(CurrentNetwork && CurrentPartition && CurrentPermutation && CurrentVector &&
              CurrentCluster && CurrentHierarchy);
  fs::permissions(dir_, fs::perms(0755));
  const std::string folder = UserFolder();
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0777));
  const std::string vos = VosProgramFolder();
  fs::permissions(vos, fs::perms(0777));
  DrawWindowOptions().LocateVOSMAPEXE1Hint = vos + "/vosmapexe.exe";
  // The network the exports read, in the test's folder, which another user reaches wherever
  // the sources lie (a checkout in a folder of mode 700 too).
  const std::string net = "N 1 RDN \"" + WriteTemp("reader_sample.net", ReadFile(DataPath("reader_sample.net"))) +
                          "\" (6)\n";
  auto in = [folder](const std::string& name) { return folder + "/" + name; };
  auto play = [this](const std::string& lines) {
    const std::string macro = WriteTemp("macro" + std::to_string(++macros_) + ".mcr", lines);
    return [macro] { PlayMacroFile(macro, false); };
  };

  std::vector<WriterCase> cases;
  auto notWritten = [&](const std::string& what, const std::string& file,
                        std::function<void()> act) {
    cases.push_back({what, file, std::move(act), true, {}});
  };
  for (int code = 0; code < NetworkSaveFormatCount; ++code) {
    const auto c = static_cast<NetworkSaveFormat>(code);
    const std::string file = in("x" + std::string(NetworkSaveExtension(c)));
    notWritten("network code " + std::to_string(code), file,
               [=] { SaveNetwork(CurrentNetwork, file, c, true); });
  }
  notWritten("partition", in("x.clu"),
             [=] { WritePartitionFile(CurrentPartition, in("x.clu"), true); });
  notWritten("permutation", in("x.per"),
             [=] { WritePartitionFile(CurrentPermutation, in("x.per"), false); });
  notWritten("vector", in("x.vec"), [=] { WriteVectorFile(CurrentVector, in("x.vec"), 0); });
  notWritten("cluster", in("x.cls"), [=] { WriteClusterFile(CurrentCluster, in("x.cls")); });
  notWritten("hierarchy", in("x.hie"), [=] { WriteHierarchyFile(CurrentHierarchy, in("x.hie")); });
  notWritten("project", in("x.omx"), [=] { WriteProjectFile(in("x.omx")); });
  notWritten("report", in("x.rep"), play("SAVEREPORT \"" + in("x.rep") + "\"\n"));
  notWritten("a picture", in("x.jpg"),
             play(net + "E 1 JPEG 0 0 0 0 0 \"" + in("x.jpg") + "\" 100 0\n"));
  notWritten("an EPS export", in("x.eps"),
             play(net + "E 1 EPS 0 0 0 0 0 \"" + in("x.eps") + "\"\n"));
  notWritten("the page of an SVG export", in("x.htm"),
             play(net + "E 1 SVG 0 0 0 0 0 \"" + in("x.svg") + "\" 1 0\n"));
  notWritten("the settings file", in("x.ini"), [=] { WriteSettingsFile(in("x.ini"), false); });
  notWritten("the vertex numbers of a permutation as a network", in("ids.net"),
             [=] { WriteVertexIDsAsNetwork(in("ids.net")); });
  notWritten("a network as a tab-delimited table", in("x.txt"),
             [=] { ExportNetworkTab(CurrentNetwork, in("x.txt"), 11, true); });
  notWritten("a dendrogram", in("dendrogram.eps"), [=] {
    DendrogramTree tree;
    tree.joins.push_back({1.0, {false, 1}, {false, 2}});
    tree.root = {true, 1};
    WriteDendrogramEps(in("dendrogram.eps"), tree, DendrogramLayoutFromOptions(2, 1.0),
                       DendrogramPage{"tree", " ", 2});
  });
  cases.push_back({"the source file of R", in("OmrexSource.r"),
                   [] { SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, "/opt/R"); }, false,
                   "Cannot write to file " + in("OmrexSource.r")});
  cases.push_back(
      {"the syntax file of SPSS", in("OmrexSPSS.sps"),
       [] { SendToSpss(CurrentNetwork, nullptr, nullptr, "/opt/spss", ToolsSelection::Given); },
       false, "Cannot write to file " + in("OmrexSPSS.sps")});
  cases.push_back({"a blockmodel", in("m.mdl"), [=] { SaveBlockmodelFile(false, in("m.mdl")); },
                   false, "File not written!"});
  cases.push_back({"the exchange file of the VOS mapping program", vos + "/vosmap.vos",
                   play(net + "E 1 VOS2D 1 1000\n"), false,
                   "Cannot write to directory: " + vos + "/"});
  return cases;
}

// The names in the folder of a file, but for what an export writes before the file it was
// asked for (its shapes file, the SVG picture of a page) when before did not hold them.
std::set<std::string> NamesBeside(const std::string& file, const std::set<std::string>& before) {
  std::set<std::string> names;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
    names.insert(e.path().filename().string());
  for (const char* made : {"shapes.cfg", "x.svg"})
    if (!before.count(made)) names.erase(made);
  return names;
}

// A file its user made read-only (mode 444, the user's own, in a folder the user may write,
// where a rename would replace it): every writer refuses it, whichever the kind of file,
// with its warning and the system's reason where the warning is "It is not possible to
// write to file"; the file keeps its bytes and its mode, no temporary is left, and the
// file counts as not written once. Whoever runs the program: the test's own user (root,
// whom the mode does not bind, where the tests run as root) and another user. A refusal
// that no later try changes is not tried again: the file is looked at a few times, not a
// thousand.
TEST_F(FilesNotWrittenTest, AFileItsUserMayNotWriteIsNeverReplaced) {
  namespace fs = std::filesystem;
  const std::string located = DrawWindowOptions().LocateVOSMAPEXE1Hint;
  const std::string protectedText = "protected\n";
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "another user" : "the test's own user");
    const std::vector<WriterCase> writers = EveryWriter();
    // What the exports wrote before their files in the run before, as that run's user.
    for (const char* made : {"x.svg", "shapes.cfg"}) fs::remove(UserFolder() + "/" + made);
    for (const WriterCase& c : writers) {
      SCOPED_TRACE(c.what);
      fs::remove(c.file);
      WriteTemp(c.file.substr(dir_.string().size() + 1), protectedText);
      const uid_t owner = another ? 65534 : ::geteuid();
      ASSERT_EQ(::chown(c.file.c_str(), owner, owner), 0);
      fs::permissions(c.file, fs::perms(0444));
      const std::set<std::string> before = NamesBeside(c.file, {});
      // The looks at the file (its status by name) in the child that saves, where the
      // system's filter of calls can count them; a save tried a thousand times looks at it
      // thousands of times.
      std::atomic<int> looks{0};
      const auto countLooks = [&](const test::AnsweredCall& call) {
        if (call.call == test::FileCall::Status && call.file == c.file) ++looks;
        return 0;
      };
      // The files counted as not written (at most 9), with 10 more when the file was looked
      // at again and again.
      const auto save = [&] {
        const int64_t counted = FilesNotWritten();
        InFolder(UserFolder(), c.act);
        const auto notWritten = static_cast<int>(std::min<int64_t>(FilesNotWritten() - counted, 9));
        return looks > 50 ? 10 + notWritten : notWritten;
      };
      test::ChildRun run;
      if (another) {
        run = test::AsAnotherUser(ui, TempPath("no temporary folder"), [&] {
          (void)test::InstallFileCallAnswers(countLooks);
          return save();
        });
        if (run.exitCode == 77) GTEST_SKIP() << "no user other than root to write as";
      } else {
        run = test::WithFileCallsAnswered(ui, countLooks, save);
        if (run.exitCode == 77) {
          // Not counted where calls cannot be filtered.
          ui.Clear();
          run.exitCode = save();
          run.warnings = ui.warnings;
          run.messages = ui.messages;
        }
      }
      EXPECT_EQ(run.exitCode, 1);  // counted once, and not tried again and again
      std::vector<std::string> shown = run.warnings;
      shown.insert(shown.end(), run.messages.begin(), run.messages.end());
      const std::string words = c.notWritten ? test::NotWrittenWarning(c.file, EACCES)
                                                : c.words + "\n" + std::strerror(EACCES);
      EXPECT_NE(std::find(shown.begin(), shown.end(), words), shown.end())
          << ::testing::PrintToString(shown);
      EXPECT_EQ(ReadFile(c.file), protectedText);
      struct stat st {};
      ASSERT_EQ(::stat(c.file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0444u);
      EXPECT_EQ(st.st_uid, owner);
      EXPECT_EQ(NamesBeside(c.file, before), before);  // no temporary left
      fs::remove(c.file);
    }
  }
  DrawWindowOptions().LocateVOSMAPEXE1Hint = located;
}

// A file of two names is updated in place; when the first write into it fails, every
// writer, whatever the words of its warning, names the temporary that keeps the whole new
// text on the warning's last line, after the system's reason where the warning gives one,
// and the file counts as not written once.
TEST_F(FilesNotWrittenTest, EveryWriterNamesTheTemporaryThatKeepsTheNewText) {
  namespace fs = std::filesystem;
  const std::string located = DrawWindowOptions().LocateVOSMAPEXE1Hint;
  const std::string kKept = "\nThe new text is kept in file ";
  for (const WriterCase& c : EveryWriter()) {
    SCOPED_TRACE(c.what);
    const std::string other = c.file + " other name";
    fs::remove(c.file);
    fs::remove(other);
    std::ofstream(c.file, std::ios::binary) << "old text\n";
    fs::create_hard_link(c.file, other);
    const std::set<std::string> before = NamesBeside(c.file, {});
    ui.Clear();
    const int64_t counted = FilesNotWritten();
    SimulateWriteFault(1, WriteFault::Io);
    InFolder(UserFolder(), c.act);
    SimulateWriteFault(0, WriteFault::Io);
    EXPECT_EQ(FilesNotWritten() - counted, 1);
    // The one file beside those before: the temporary kept.
    std::vector<std::string> added;
    for (const std::string& name : NamesBeside(c.file, before))
      if (!before.count(name)) added.push_back((fs::path(c.file).parent_path() / name).string());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_GT(fs::file_size(added[0]), 0u);
    const std::string words =
        c.notWritten ? test::NotWrittenWarning(c.file, EIO) : c.words + "\n" + std::strerror(EIO);
    EXPECT_NE(Shown().find(words + kKept + added[0] + "\n"), std::string::npos) << Shown();
    fs::remove(added[0]);
    fs::remove(other);
    fs::remove(c.file);
  }
  DrawWindowOptions().LocateVOSMAPEXE1Hint = located;
}

}  // namespace
}  // namespace omrex::test
