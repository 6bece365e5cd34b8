#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro_run.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/session.h"
#include "model/session/sessionlog.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/session/selectors.h"
#include "shell_fixture.h"
#include "ui/open_files.h"
#include "model/session/shell.h"
#include "ui/shell_state.h"

namespace omrex::test {
namespace {

using OpenFilesTest = ShellTest;

TEST(FileKindTest, OnlyTheLastThreeCharactersCountInAnyCase) {
  struct Case {
    const char* name;
    OpenedFileKind kind;
  };
  const Case cases[] = {
      {"a.net", OpenedFileKind::Network},   {"A.NET", OpenedFileKind::Network},
      {"b.Mat", OpenedFileKind::Network},   {"c.bs", OpenedFileKind::Network},
      {"c.BS", OpenedFileKind::Network},    {"cabs", OpenedFileKind::Unknown},
      {"x.clu", OpenedFileKind::Partition}, {"x.per", OpenedFileKind::Permutation},
      {"x.vec", OpenedFileKind::Vector},    {"x.cls", OpenedFileKind::Cluster},
      {"x.hie", OpenedFileKind::Hierarchy}, {"x.omx", OpenedFileKind::Project},
      {"x.xomx", OpenedFileKind::Project},  {"x.mcr", OpenedFileKind::Macro},
      {"x.LOG", OpenedFileKind::Log},       {"x.tim", OpenedFileKind::TimeEvents},
      {"x.ini", OpenedFileKind::Settings},  {"x.ged", OpenedFileKind::Network},
      {"x.dl", OpenedFileKind::Unknown},    {"ne", OpenedFileKind::Unknown},
      {"", OpenedFileKind::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(FileKindByExtension(c.name), c.kind) << c.name;
}

TEST_F(OpenFilesTest, ReadsByKindRefillsTheSelectorAndMovesNetDir) {
  ASSERT_TRUE(OpenFileByExtension(DataPath("classes.clu")));
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(MainSelectors().Clustering.items.size(), 1u);
  EXPECT_EQ(MainSelectors().Clustering.text, CurrentPartition->vsebina);
  EXPECT_EQ(NetDir, DirectoryOf(DataPath("classes.clu")));
  EXPECT_EQ(RecentFiles().Entry(1), DataPath("classes.clu"));

  ASSERT_TRUE(OpenFileByExtension(DataPath("reader_sample.net")));
  EXPECT_EQ(MainSelectors().Relations.text, CurrentNetwork->vsebina);
  ASSERT_TRUE(OpenFileByExtension(DataPath("members.cls")));
  EXPECT_EQ(MainSelectors().Cluster.text, CurrentCluster->vsebina);
}

TEST_F(OpenFilesTest, UnknownExtensionWarnsAndReadsNothing) {
  NetDir = "/";
  const std::string name = TempPath("picture.png");
  EXPECT_FALSE(OpenFileByExtension(name));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], name + " not accepted.\nFile extension not recognized by Omrex.");
  EXPECT_EQ(NetDir, dir_.string());
  EXPECT_EQ(RecentFiles().Entry(1), "");
}

TEST_F(OpenFilesTest, LogsAndMacrosReplayWithTheirPlayingFlag) {
  // A macro and a log dropped together, each read a partition, then a text file.
  const std::string first = WriteTemp("first.clu", "*Vertices 2\n1\n1\n");
  const std::string second = WriteTemp("second.clu", "*Vertices 2\n1\n2\n");
  const std::string macro = WriteTemp("a.MCR", "C 1 RDC \"" + first + "\" (2)\n");
  const std::string log = WriteTemp("b.log", "C 1 RDC \"" + second + "\" (2)\n");
  DrawWindowOff = true;
  EXPECT_FALSE(HandleDroppedFiles({macro, log, TempPath("c.txt")}));
  ASSERT_EQ(ListLength(PartitionList), 2);
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_NE(CurrentPartition->vsebina.find("second.clu"), std::string::npos) << CurrentPartition->vsebina;
  EXPECT_FALSE(PlayingMacro);
  EXPECT_FALSE(DrawWindowOff);
  EXPECT_EQ(ui.warnings.size(), 1u);  // the text file, after the two replays
}

TEST_F(OpenFilesTest, RecentFilesMoveUpToTheTop) {
  RecentFileList& r = RecentFiles();
  for (int k = 10; k >= 1; --k) r.Update("f" + std::to_string(k));
  ASSERT_EQ(r.Entry(1), "f1");
  ASSERT_EQ(r.Entry(10), "f10");
  // Entry 3 moves to the top; 1 and 2 move down; 4 to 10 stay.
  r.Update("f3");
  EXPECT_EQ(r.Entry(1), "f3");
  EXPECT_EQ(r.Entry(2), "f1");
  EXPECT_EQ(r.Entry(3), "f2");
  EXPECT_EQ(r.Entry(4), "f4");
  EXPECT_EQ(r.Entry(10), "f10");
  // The top entry again changes nothing; a new name drops the tenth.
  r.Update("f3");
  EXPECT_EQ(r.Entry(2), "f1");
  r.Update("new");
  EXPECT_EQ(r.Entry(1), "new");
  EXPECT_EQ(r.Entry(10), "f9");
  // Names are compared as texts: another letter case is another entry.
  r.Update("NEW");
  EXPECT_EQ(r.Entry(2), "new");
  EXPECT_EQ(r.Caption(1), "1 NEW");
  EXPECT_EQ(r.Caption(10), "0 f8");
}

TEST_F(OpenFilesTest, RecentEntryKeepsItsFullNameAndShowsAmpersands) {
  const std::string name = WriteTemp("R&D.clu", "*Vertices 2\n1\n2\n");
  ASSERT_TRUE(OpenFileByExtension(name));
  EXPECT_EQ(RecentFiles().Entry(1), name);
  EXPECT_EQ(RecentFiles().Caption(1), "1 " + dir_.string() + "/R&D.clu");
  ASSERT_TRUE(ProgClick(1));
  EXPECT_EQ(ListLength(PartitionList), 2);
  EXPECT_FALSE(ProgClick(5));
}

// The command lines of a log, after its header (which ends with the first empty line).
std::vector<std::string> LogBody(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = text.find("\n\n");
  at = at == std::string::npos ? text.size() : at + 2;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A file name with a line break (LF, CR or both; one made to add a line of its own to the
// log among them) would split its line of the session log. Named from outside (the command
// line, a drop, a recent entry) it is refused before anything is read; chosen in a file
// dialog, the command runs but its line stays out of the log, with a warning. Either way
// the log holds whole lines only and replays to itself.
TEST_F(OpenFilesTest, AFileNameWithALineBreakNeverSplitsALineOfTheLog) {
  const std::string partition = "*Vertices 2\n1\n2\n";
  const std::vector<std::string> names = {
      WriteTemp("a\nb.clu", partition), WriteTemp("a\rb.clu", partition),
      WriteTemp("a\r\nb.clu", partition), WriteTemp("x\nC 1 CONSTANTC 4 (9)\n.clu", partition)};
  ASSERT_TRUE(WriteLogHeader(SessionLogFileName));
  const std::string folder = NetDir;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ui.warnings.clear();
    EXPECT_FALSE(OpenFileByExtension(name));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{name + " not accepted.\n" +
                                                    "A file name may not hold a line break."});
    EXPECT_EQ(PartitionList, nullptr);
    EXPECT_EQ(NetDir, folder);
  }
  EXPECT_TRUE(LogBody(ReadFile(SessionLogFileName)).empty()) << ReadFile(SessionLogFileName);

  // Read from a dialog of a macro's line: it runs, and the log keeps no part of its line.
  ASSERT_TRUE(OpenFileByExtension(DataPath("classes.clu")));
  const std::string macro = WriteTemp("ask.mcr", "C 1 RDC ? (2)\n");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ui.warnings.clear();
    const int64_t notWritten = FilesNotWritten();
    ui.Answer(name);
    OpenFileByExtension(macro);
    ASSERT_NE(CurrentPartition, nullptr);
    EXPECT_EQ(CurrentPartition->dimen, 2);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_TRUE(ui.warnings[0].starts_with(
        "Not written to the session log, since it holds a line break:\nC "))
        << ui.warnings[0];
    EXPECT_NE(ui.warnings[0].find(name), std::string::npos) << ui.warnings[0];
    EXPECT_EQ(FilesNotWritten(), notWritten + 1);
  }
  const std::vector<std::string> logged = LogBody(ReadFile(SessionLogFileName));
  ASSERT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("b.clu"), std::string::npos) << line;
    EXPECT_EQ(line.find("CONSTANTC"), std::string::npos) << line;
  }

  // The log replayed in a new session writes the same lines again.
  const std::string again = WriteTemp("again.log", ReadFile(SessionLogFileName));
  ResetSession();
  SessionLogFileName = TempPath("replayed.log");
  ASSERT_TRUE(WriteLogHeader(SessionLogFileName));
  ui.warnings.clear();
  EXPECT_TRUE(PlayMacroFile(again, false));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{});
  EXPECT_EQ(LogBody(ReadFile(SessionLogFileName)), logged);
}

}  // namespace
}  // namespace omrex::test
