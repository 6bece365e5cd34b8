#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "macro/macro_run.h"
#include "draw/picture_output.h"
#include "export/export3d_commands.h"
#include "export/export_commands.h"
#include "model/commands/network_file_commands.h"
#include "model/commands/object_commands.h"
#include "model/files/object_file_logs.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/run_outcome.h"
#include "model/session/session.h"
#include "model/session/sessionlog.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/session/selectors.h"
#include "shell_fixture.h"
#include "ui/macro_wiring.h"
#include "ui/main_menus.h"
#include "ui/open_files.h"
#include "model/session/shell.h"
#include "netops/temporal_commands.h"
#include "ui/shell_state.h"
#include "ui/startup.h"
#include "ui/tools_logs.h"
#include "ui/tools_runner.h"

namespace omrex::test {
namespace {

class OpenFilesTest : public ShellTest {
 protected:
  // The session log replayed in a new session, with no warning, writes the same lines again.
  void ExpectTheLogReplaysItself();
};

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

void OpenFilesTest::ExpectTheLogReplaysItself() {
  const std::vector<std::string> logged = LogBody(ReadFile(SessionLogFileName));
  const std::string again = WriteTemp("again.log", ReadFile(SessionLogFileName));
  ResetSession();
  SessionLogFileName = TempPath("replayed.log");
  ASSERT_TRUE(WriteLogHeader(SessionLogFileName));
  ui.warnings.clear();
  EXPECT_TRUE(PlayMacroFile(again, false));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{});
  EXPECT_EQ(LogBody(ReadFile(SessionLogFileName)), logged);
}

// A file name with a line break (LF, CR or both; one made to add a line of its own to the
// log among them) would split its line of the session log. Named from outside (the command
// line, a drop, a recent entry) or chosen in the file dialog of a macro's line, it is
// refused before anything is read; any other line that holds a line break stays out of the
// log, with a warning. Either way the log holds whole lines only and replays to itself.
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

  // Chosen in the dialog of a macro's line: refused, the dialog asks again, and its Cancel
  // ends the run with nothing read.
  ASSERT_TRUE(OpenFileByExtension(DataPath("classes.clu")));
  const std::string macro = WriteTemp("ask.mcr", "C 1 RDC ? (2)\n");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ui.warnings.clear();
    ui.Answer(name);
    EXPECT_FALSE(OpenFileByExtension(macro));
    ASSERT_NE(CurrentPartition, nullptr);
    EXPECT_EQ(CurrentPartition->dimen, 7);
    EXPECT_EQ(ui.warnings, (std::vector<std::string>{
                               name + " not accepted.\nA file name may not hold a line break.",
                               "Abnormal termination of running macro file!"}));
  }
  // Any other command line that holds a line break stops the log before it, with its
  // warning, and the log counts as a file not written: no later line goes in, which could
  // need what the lost line did.
  const int64_t notWritten = FilesNotWritten();
  ui.warnings.clear();
  const std::string split = "C 1 CLUNAME a\nC 1 CONSTANTC 4 (9)";
  const std::string before = ReadFile(SessionLogFileName);
  EXPECT_FALSE(WriteSessionLog(split));
  EXPECT_FALSE(WriteSessionLog("C 1 CONSTANTC 4 (9)"));
  EXPECT_EQ(ReadFile(SessionLogFileName), before);
  EXPECT_EQ(ui.warnings,
            std::vector<std::string>{
                "The session log stops before the line, since it holds a line break:\n" + split});
  EXPECT_EQ(FilesNotWritten(), notWritten + 1);
  const std::vector<std::string> logged = LogBody(ReadFile(SessionLogFileName));
  ASSERT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("b.clu"), std::string::npos) << line;
    EXPECT_EQ(line.find("CONSTANTC"), std::string::npos) << line;
  }

  // The log replayed in a new session writes the same lines again.
  ExpectTheLogReplaysItself();
}

// A file name that the session log could not quote (a double quote would end the quoted
// name early, an LF or a CR split its line, and bytes that are not UTF-8 would read back as
// Windows-1252 text, naming another file) is refused at every way a name comes in, with
// the warning that names it and says why, before anything is read or written: the dialogs
// ask again (here Cancel), and a macro's line is refused as a line with a value no dialog
// takes, its run going on or ending as its record says (RDC ends, WC goes on). Ordinary
// names (blanks, an apostrophe, letters beyond ASCII) are read and saved at each way, and
// the log of it all replays to itself.
TEST_F(OpenFilesTest, ANameTheLogCannotQuoteIsRefusedAtEveryWayIn) {
  namespace fs = std::filesystem;
  struct Name {
    std::string file;
    std::string why;    // empty for a name that is taken
    std::string shown;  // the name as the warning shows it, when not the name itself
  };
  const std::string quote = "A file name may not hold a double quote.";
  const std::string lineBreak = "A file name may not hold a line break.";
  const std::string notUtf8 = "A file name must be valid UTF-8.";
  const Name names[] = {
      {"q\"uote.clu", quote},        {"\"x\" (2).clu", quote},
      {"a\rb.clu", lineBreak},       {"a\nb.clu", lineBreak},
      {"both\"\n.clu", lineBreak},   {"two words.clu", ""},
      {"it's.clu", ""},              {"Šempeter čž ü.clu", ""},
      // Latin-1 "é" beside a UTF-8 "Š", and a UTF-8 sequence cut short.
      {"caf\xe9 \xc5\xa0.clu", notUtf8, "caf\\xE9 Š.clu"},
      {"cut \xe2\x82.clu", notUtf8, "cut \\xE2\\x82.clu"},
  };
  const std::string partition = "*Vertices 2\n1\n2\n";
  for (const Name& n : names) WriteTemp(n.file, partition);
  ASSERT_TRUE(WriteLogHeader(SessionLogFileName));
  ASSERT_TRUE(OpenFileByExtension(WriteTemp("start.clu", partition)));

  // A macro line naming file, in quotes that a line can hold around it.
  const auto lineNaming = [](const std::string& keyword, const std::string& file) {
    const char q = file.find('"') == std::string::npos ? '"' : '\'';
    return "C " + std::to_string(CurrentPartition->oznaka_tabele) + " " + keyword + " " + q +
           file + q + " (2)";
  };
  // The command lines of the session log, its remarks left out.
  const auto commands = [] {
    std::vector<std::string> lines = LogBody(ReadFile(SessionLogFileName));
    std::erase_if(lines, [](const std::string& line) { return line.starts_with('%'); });
    return lines;
  };
  // Replays a log of the line; the header maps its partition to the current one.
  const auto replay = [this](const std::string& line) {
    return PlayMacroFile(WriteTemp("line.log", LogHeaderText() + line + "\n"), false);
  };
  // Each way takes a full name and gives the result of its command. A save way saves the
  // current partition to a file that does not exist yet; its line, when a line names it.
  struct Way {
    const char* name;
    bool save;
    std::function<bool(const std::string& file, std::string& line)> run;
  };
  const Way ways[] = {
      {"command line", false,
       [&](const std::string& file, std::string&) {
         return ShowProgram({fs::path(file).filename().string()}, dir_.string());
       }},
      {"drop", false,
       [](const std::string& file, std::string&) { return HandleDroppedFiles({file}); }},
      {"recent file", false,
       [](const std::string& file, std::string&) {
         RecentFiles().Update(file);
         return ProgClick(1);
       }},
      {"open dialog", false,
       [this](const std::string& file, std::string&) {
         ui.Answer(file);
         return RunMenuItem("Read2");
       }},
      {"save dialog", true,
       [this](const std::string& file, std::string&) {
         ui.Answer(file);
         return RunMenuItem("Save3");
       }},
      {"open dialog of a line", false,
       [&](const std::string& file, std::string&) {
         ui.Answer(file);
         return replay("C 1 RDC ? (2)");
       }},
      {"save dialog of a line", true,
       [&](const std::string& file, std::string&) {
         ui.Answer(file);
         return replay(lineNaming("WC", "?"));
       }},
      {"read line", false,
       [&](const std::string& file, std::string& line) {
         line = lineNaming("RDC", file);
         return replay(line);
       }},
      {"save line", true,
       [&](const std::string& file, std::string& line) {
         line = lineNaming("WC", file);
         return replay(line);
       }},
  };
  for (const Way& way : ways) {
    for (const Name& n : names) {
      // A line cannot hold a line break, nor bytes that are not UTF-8 (a log or macro that
      // holds them reads as Windows-1252): such a name reaches a line only through its
      // dialog.
      const std::string_view wayName = way.name;
      const bool lineNamesIt = wayName == "read line" || wayName == "save line";
      if (lineNamesIt && (n.file.find_first_of("\r\n") != std::string::npos || n.why == notUtf8))
        continue;
      const std::string file =
          way.save ? TempPath(std::string(way.name) + " " + n.file) : TempPath(n.file);
      SCOPED_TRACE(std::string(way.name) + ": " + file);
      ui.warnings.clear();
      ui.fileDialogs.clear();
      const int partitions = ListLength(PartitionList);
      const std::vector<std::string> logged = LogBody(ReadFile(SessionLogFileName));
      const size_t commandsLogged = commands().size();
      std::string line;
      const bool ok = way.run(file, line);
      const size_t dialogs = ui.fileDialogs.size();
      if (n.why.empty()) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(ui.warnings, std::vector<std::string>{});
        EXPECT_EQ(ListLength(PartitionList), partitions + (way.save ? 0 : 1));
        if (way.save) {
          EXPECT_EQ(ReadFile(file), partition);
        }
        EXPECT_EQ(commands().size(), commandsLogged + 1);
        EXPECT_LE(dialogs, 1u);
        continue;
      }
      // The warning that names the file; a line's refusal names the line too, and a run
      // that ends says so.
      const std::string shown =
          n.shown.empty() ? file : file.substr(0, file.size() - n.file.size()) + n.shown;
      std::string warning = shown + " not accepted.\n" + n.why;
      if (!line.empty()) warning += "\nError in line: " + line;
      EXPECT_EQ(ui.warnings.empty() ? std::string() : ui.warnings[0], warning);
      for (size_t k = 1; k < ui.warnings.size(); ++k)
        EXPECT_EQ(ui.warnings[k], "Abnormal termination of running macro file!");
      EXPECT_EQ(ok, way.save && !line.empty());
      // A dialog asks again after the refusal.
      EXPECT_EQ(dialogs, line.empty() && std::string_view(way.name).find("dialog") !=
                                             std::string_view::npos
                             ? 2u
                             : 0u);
      EXPECT_EQ(ListLength(PartitionList), partitions);
      if (way.save) {
        EXPECT_FALSE(fs::exists(file));
      }
      EXPECT_EQ(LogBody(ReadFile(SessionLogFileName)), logged);
    }
  }

  // The log replayed in a new session reads and writes the same files again.
  ExpectTheLogReplaysItself();
}

// The lines the macro loop carries out itself refuse a name that the log could not quote
// as a command line does: the warning that names it above "Error in line: ", and nothing
// read, written or opened; the run ends where a failed line of the keyword ends it (a report
// or settings file) and goes on after EXCEL. An apostrophe is an ordinary character.
TEST_F(OpenFilesTest, ControlLinesRefuseANameTheLogCannotQuote) {
  namespace fs = std::filesystem;
  InstallMacroWiring();
  RecordingProgramRunner programs;
  InstallProgramRunner(&programs);
  CommandMemory().SetHint("LocateExcel1", "/opt/calc");
  WriteTemp("q\"uote.ini", "");
  WriteTemp("it's.ini", "");
  struct Row {
    std::string line;
    std::string file;  // the file it names
    bool refused;
    bool goesOn;
    bool writes;
  };
  const std::string bad = TempPath("q\"uote"), good = TempPath("it's");
  const Row rows[] = {
      {"SAVEREPORT \"" + bad + ".rep\"", bad + ".rep", true, false, true},
      {"SAVEREPORT \"" + good + ".rep\"", good + ".rep", false, true, true},
      {"SAVEINI \"" + bad + "2.ini\"", bad + "2.ini", true, false, true},
      {"SAVEINI \"" + good + "2.ini\"", good + "2.ini", false, true, true},
      {"LOADINI \"" + bad + ".ini\"", bad + ".ini", true, false, false},
      {"LOADINI \"" + good + ".ini\"", good + ".ini", false, true, false},
      {"EXCEL \"/bin/calc\" '" + bad + ".txt'", bad + ".txt", true, true, false},
      {ExcelLogLine("/bin/calc", bad + ".txt"), bad + ".txt", true, true, false},
      {"EXCEL \"/bin/calc\" \"" + good + ".txt\"", good + ".txt", false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    ui.warnings.clear();
    programs.started.clear();
    const std::string logBefore = ReadFile(SessionLogFileName);
    const int partitions = ListLength(PartitionList);
    const bool ok = PlayMacroFile(WriteTemp("run.log", r.line + "\nC 1 IDPART (3)\n"), false);
    EXPECT_EQ(ok, r.goesOn);
    EXPECT_EQ(ListLength(PartitionList), partitions + (r.goesOn ? 1 : 0));
    if (r.writes) {
      EXPECT_EQ(fs::exists(r.file), !r.refused);
    }
    if (!r.refused) {
      EXPECT_EQ(ui.warnings, std::vector<std::string>{});
      continue;
    }
    std::vector<std::string> warnings = {
        r.file + " not accepted.\nA file name may not hold a double quote.\nError in line: " +
        r.line};
    if (!r.goesOn) warnings.push_back("Abnormal termination of running macro file!");
    EXPECT_EQ(ui.warnings, warnings);
    EXPECT_EQ(programs.started.size(), 0u);
    EXPECT_EQ(ReadFile(SessionLogFileName).find(r.file), std::string::npos);
  }
  InstallProgramRunner(nullptr);
}

// The line of a log struct with file named name, in apostrophes: a file field takes them as
// its quotes as it takes the double quotes the log writes.
template <class Log>
std::string LineNaming(Log a, std::string Log::*file, const std::string& name) {
  a.*file = name;
  std::string line = a.Format();
  const std::string written = "\"" + name + "\"";
  if (const size_t at = line.find(written); at != std::string::npos)
    line.replace(at, written.size(), "'" + name + "'");
  return line;
}

// Every kind of line that names a file refuses a name with a double quote as it reads the
// line, whatever its keyword and however the name stands in it (in apostrophes, or in
// double quotes with a stray one inside, also as the last field of the line): the warning
// that names the whole file above "Error in line: " and the line, nothing written, not even
// a file named by the text before the stray quote, and the refusal counted in the run's
// outcome.
TEST_F(OpenFilesTest, EveryLineThatNamesAFileRefusesADoubleQuote) {
  namespace fs = std::filesystem;
  const std::string bad = TempPath("q\"uote.x"), head = TempPath("q");
  // Each line twice: the name in apostrophes and as the log writes it, in double quotes.
  std::vector<std::string> lines;
  const auto both = [&]<class Log>(Log a, std::string Log::*file) {
    lines.push_back(LineNaming(a, file, bad));
    a.*file = bad;
    lines.push_back(a.Format());
  };
  both(ObjectFileLog{'C', "RDC", 1, "", 2}, &ObjectFileLog::file);
  both(ObjectFileLog{'V', "WV", 1, "", 2}, &ObjectFileLog::file);
  both(NetworkReadLog::Samples()[0], &NetworkReadLog::file);
  both(NetworkWriteLog::Samples()[0], &NetworkWriteLog::file);
  both(VectorWriteLog::Samples()[0], &VectorWriteLog::file);
  both(ProjectFileLog{"RDOMX", ""}, &ProjectFileLog::file);
  both(ProjectFileLog{"WROMX", ""}, &ProjectFileLog::file);
  both(DendrogramLog::Samples()[0], &DendrogramLog::file);
  both(TimeFileLog::Samples()[0], &TimeFileLog::file);
  both(TimeFileLog::Samples()[2], &TimeFileLog::file);
  both(PictureLog::Samples()[0], &PictureLog::fileName);
  both(PictureLog::Samples()[2], &PictureLog::fileName);
  both(EpsSvgLog::Samples()[0], &EpsSvgLog::fileName);
  both(EpsSvgLog::Samples()[2], &EpsSvgLog::fileName);
  both(Scene3dLog::Samples()[0], &Scene3dLog::fileName);
  both(MolfileLog::Samples()[0], &MolfileLog::fileName);
  both(KinemageLog::Samples()[0], &KinemageLog::fileName);
  both(TableNetworkLog::Samples()[0], &TableNetworkLog::file);
  both(TableObjectsLog::Samples()[0], &TableObjectsLog::file);
  for (const char* quote : {"'", "\""}) {
    lines.push_back("N 1 WNAPPEND " + (quote + bad + quote) + " 0 (6)");
    lines.push_back("N 2 ADDLABNET2 1 'rows.net' " + (quote + bad + quote) + " 0 (12)");
  }
  lines.push_back("H 1 HIERCL 1 5 1 " + bad + " (6)");
  // The line the macro loop reads itself, which opens its file in a spreadsheet.
  lines.push_back("EXCEL \"/bin/calc\" '" + bad + "'");
  lines.push_back(ExcelLogLine("/bin/calc", bad));
  // A stray quote in a name that runs to the end of the line.
  lines.push_back("N 9999 WROMX \"" + bad);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    ui.warnings.clear();
    const int64_t refusedBefore = TheRunOutcome().fileNamesRefused;
    PlayMacroFile(WriteTemp("line.log", line + "\n"), false);
    EXPECT_EQ(ui.warnings.empty() ? std::string() : ui.warnings[0],
              bad + " not accepted.\nA file name may not hold a double quote.\nError in line: " +
                  line);
    // The run's outcome holds the refusal: a batch run ends with 1 after it.
    EXPECT_EQ(TheRunOutcome().fileNamesRefused, refusedBefore + 1);
    EXPECT_FALSE(fs::exists(bad));
    for (const char* suffix : {"", ".omx", ".eps", ".bmp", ".jpg", ".svg", ".net", ".vec"})
      EXPECT_FALSE(fs::exists(head + suffix)) << suffix;
  }
}

}  // namespace
}  // namespace omrex::test
