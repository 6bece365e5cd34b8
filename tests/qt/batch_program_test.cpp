// The program without a display: started as a process with no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM, it runs on the offscreen platform as a batch program, opens the files
// of its command line by their extension and ends by itself with 0 when all of them were
// read and 1 otherwise; warnings go to standard error, and nothing else does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"
#include "qt/qt_messages.h"
#include "qt/qt_text.h"
#include "support/fixture.h"
#include "support/reads_turned_down.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  bool finished = false;
  std::string out;
  std::string err;
};

class BatchProgramTest : public OmrexTest {
 protected:
  // The program built beside the test programs (build/omrex next to build/tests/).
  static QString ProgramPath() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../omrex");
  }

  // Runs the program in the scratch directory without any display, and without the
  // runtime directory that a desktop session names (as under cron or in a container).
  // inChild runs in the new process before the program starts (resource limits).
  RunResult Run(const std::vector<std::string>& arguments,
                const std::function<void()>& inChild = {}) {
    RunResult r;
    const QString program = ProgramPath();
    if (!QFileInfo(program).isExecutable()) {
      ADD_FAILURE() << "the program is not built: " << Ss(program);
      return r;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
      env.remove(name);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(Qs(dir_.string()));
    QStringList args;
    QString started = program;
    if (std::all_of(arguments.begin(), arguments.end(), IsValidUtf8)) {
      for (const std::string& a : arguments) args << Qs(a);
    } else {
      // A name that is not UTF-8 text, which a QString cannot hold, reaches the program
      // through the shell: printf writes each argument's bytes from their octal escapes.
      started = "/bin/sh";
      args << "-c"
           << "p=$1; shift; n=$#; for a in \"$@\"; do b=$(printf '%bx' \"$a\"); "
              "set -- \"$@\" \"${b%x}\"; done; shift $n; exec \"$p\" \"$@\""
           << "sh" << program;
      for (const std::string& a : arguments) args << Qs(OctalEscaped(a));
    }
    if (inChild) p.setChildProcessModifier(inChild);
    p.start(started, args);
    p.closeWriteChannel();
    r.finished = p.waitForFinished(120000);
    if (!r.finished) p.kill();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
  }

  std::string Log() const { return ReadFile(TempPath("log1.log")); }

  // text with every byte beyond ASCII, and every backslash, as printf's %b escape "\0" and
  // three octal digits.
  static std::string OctalEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80 && c != '\\') {
        out += c;
        continue;
      }
      out += "\\0";
      for (const int shift : {6, 3, 0}) out += static_cast<char>('0' + ((byte >> shift) & 7));
    }
    return out;
  }

  // The lines of a log or macro after its header (which ends with the first empty line).
  static std::vector<std::string> Body(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = text.find("\n\n");
    at = at == std::string::npos ? text.size() : at + 2;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return lines;
  }
  // The newest session log of the scratch directory (log1.log, log2.log, ...).
  std::string NewestLog() const {
    std::string newest;
    for (int n = 1; fs::exists(TempPath("log" + std::to_string(n) + ".log")); ++n)
      newest = TempPath("log" + std::to_string(n) + ".log");
    return newest;
  }
};

TEST_F(BatchProgramTest, KnownFilesAreReadAndTheProgramEndsWithZero) {
  const RunResult r = Run({DataPath("classes.clu")});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Nothing went wrong, so standard error stays empty: no notice of Qt's either.
  EXPECT_EQ(r.err, "");
  // The session files lie in the start directory; the partition was read and logged; the
  // settings were written at the end.
  EXPECT_NE(Log().find("C 1 RDC \"" + DataPath("classes.clu") + "\" (7)"), std::string::npos) << Log();
  EXPECT_TRUE(fs::exists(TempPath("rep1.rep")));
  EXPECT_TRUE(fs::exists(TempPath("omrex.ini")));
}

TEST_F(BatchProgramTest, AnUnknownExtensionWarnsReadsNothingAndEndsWithOne) {
  const RunResult r = Run({"x.unknown"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(TempPath("x.unknown") + " not accepted."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("File extension not recognized by Omrex."), std::string::npos) << r.err;
  EXPECT_EQ(Log().find(" RD"), std::string::npos) << Log();

  // A failing file among good ones: the good ones are still read, in order, relative names
  // taken from the start directory.
  fs::copy_file(DataPath("order.per"), TempPath("order.per"));
  const RunResult mixed = Run({"x.unknown", "order.per", "missing.clu"});
  ASSERT_TRUE(mixed.finished);
  EXPECT_EQ(mixed.exitCode, 1);
  EXPECT_NE(ReadFile(TempPath("log2.log")).find("RDP \"" + TempPath("order.per") + "\""),
            std::string::npos);
}

// Names with a line break on the command line (LF, CR, and one made to add a line of
// its own to the log): each is refused with its warning and read nothing, the good file
// among them is read, and the run ends with 1. The log holds whole lines and replays to
// itself.
TEST_F(BatchProgramTest, ANameWithALineBreakIsRefusedAndTheLogReplays) {
  const std::vector<std::string> broken = {"a\nb.clu", "a\rb.clu",
                                           "x\nC 1 CONSTANTC 4 (9)\n.clu"};
  for (const std::string& name : broken) fs::copy_file(DataPath("classes.clu"), TempPath(name));
  fs::copy_file(DataPath("classes.clu"), TempPath("good.clu"));
  std::vector<std::string> arguments = broken;
  arguments.insert(arguments.begin() + 1, "good.clu");
  const RunResult r = Run(arguments);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  for (const std::string& name : broken)
    EXPECT_NE(r.err.find(TempPath(name) + " not accepted.\nA file name may not hold a line break."),
              std::string::npos)
        << r.err;
  const std::vector<std::string> logged = Body(Log());
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& line) { return line.starts_with("C "); }),
            1)
      << Log();
  EXPECT_NE(Log().find("C 1 RDC \"" + TempPath("good.clu") + "\" (7)\n"), std::string::npos)
      << Log();
  for (const std::string& line : logged) EXPECT_EQ(line.find("CONSTANTC"), std::string::npos);

  const RunResult again = Run({"log1.log"});
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(Body(ReadFile(NewestLog())), logged) << ReadFile(NewestLog());
}

// Names with a double quote on the command line (one made to end the quotes early and go
// on as the rest of a line): each is refused with its warning and read nothing, and the
// run ends with 1; names with blanks, an apostrophe or letters beyond ASCII are read, and
// the log of them replays to itself.
TEST_F(BatchProgramTest, ANameWithADoubleQuoteIsRefusedAndOrdinaryNamesReplay) {
  const std::vector<std::string> refused = {"q\"uote.clu", "x\" (7) \".clu", "\"quoted\".clu"};
  const std::vector<std::string> ordinary = {"two words.clu", "it's.clu", "Šempeter čž ü.clu"};
  std::vector<std::string> arguments;
  for (size_t k = 0; k < refused.size(); ++k) {
    fs::copy_file(DataPath("classes.clu"), TempPath(refused[k]));
    fs::copy_file(DataPath("classes.clu"), TempPath(ordinary[k]));
    arguments.push_back(refused[k]);
    arguments.push_back(ordinary[k]);
  }
  const RunResult r = Run(arguments);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  for (const std::string& name : refused)
    EXPECT_NE(r.err.find(TempPath(name) +
                         " not accepted.\nA file name may not hold a double quote."),
              std::string::npos)
        << r.err;
  std::vector<std::string> logged = Body(Log());
  std::erase_if(logged, [](const std::string& line) { return line.starts_with('%'); });
  ASSERT_EQ(logged.size(), ordinary.size()) << Log();
  for (size_t k = 0; k < ordinary.size(); ++k)
    EXPECT_EQ(logged[k], "C " + std::to_string(k + 1) + " RDC \"" + TempPath(ordinary[k]) + "\" (7)");

  const RunResult again = Run({"log1.log"});
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(Body(ReadFile(NewestLog())), Body(Log())) << ReadFile(NewestLog());
}

// A name whose bytes are not UTF-8 (a Latin-1 "é"), beside the same name in UTF-8 and an
// ordinary one, on the command line: the session log is UTF-8 text, and one that holds
// other bytes reads back as Windows-1252, which would name another file, so that name is
// refused with its warning, its bytes shown as escapes, and nothing is read for it (not
// even the file whose name it reads as once decoded to text, U+FFFD in place of the byte);
// the others are read, and the log of them replays to itself.
TEST_F(BatchProgramTest, ANameThatIsNotUtf8IsRefusedAndUtf8NamesReplay) {
  const struct {
    std::string file;
    bool read;
  } names[] = {{"caf\xe9.clu", false}, {"café.clu", true}, {"cafe.clu", true}};
  std::vector<std::string> arguments;
  for (const auto& n : names) {
    fs::copy_file(DataPath("classes.clu"), TempPath(n.file));
    arguments.push_back(n.file);
  }
  fs::copy_file(DataPath("classes.clu"), TempPath("caf\uFFFD.clu"));
  const RunResult r = Run(arguments);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err, "Warning: " + TempPath("caf\\xE9.clu") +
                       " not accepted.\nA file name must be valid UTF-8.\n");
  std::vector<std::string> logged = Body(Log());
  std::erase_if(logged, [](const std::string& line) { return line.starts_with('%'); });
  std::vector<std::string> read;
  for (const auto& n : names)
    if (n.read)
      read.push_back("C " + std::to_string(read.size() + 1) + " RDC \"" + TempPath(n.file) + "\" (7)");
  EXPECT_EQ(logged, read) << Log();

  const RunResult again = Run({"log1.log"});
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(Body(ReadFile(NewestLog())), Body(Log())) << ReadFile(NewestLog());
}

TEST_F(BatchProgramTest, TheStartupLogRunsFirstAndExitEndsTheRun) {
  WriteTemp("omrex.log", "NETBEGIN 1\nCLUBEGIN 1\n\nC 1 RDC \"" + DataPath("classes.clu") + "\" (7)\n");
  WriteTemp("stop.mcr", "EXIT\n");
  const RunResult r = Run({DataPath("order.per"), "stop.mcr", DataPath("members.cls")});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string log = Log();
  const size_t partition = log.find("RDC");
  const size_t permutation = log.find("RDP");
  ASSERT_NE(partition, std::string::npos) << log;
  ASSERT_NE(permutation, std::string::npos) << log;
  EXPECT_LT(partition, permutation);
  // EXIT ended the program before the cluster file.
  EXPECT_EQ(log.find("RDS"), std::string::npos) << log;
}

// WAIT asks the windows whether to go on; a batch run has no one to ask: it goes on, logs
// WAIT and ends with 0.
TEST_F(BatchProgramTest, AWaitLineGoesOnAndIsLogged) {
  WriteTemp("wait.mcr", "WAIT\nC 1 RDC \"" + DataPath("classes.clu") + "\" (7)\nWAIT\n");
  const RunResult r = Run({"wait.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Abnormal termination"), std::string::npos) << r.err;
  const std::vector<std::string> body = Body(Log());
  EXPECT_EQ(std::count(body.begin(), body.end(), "WAIT"), 2) << Log();
  EXPECT_NE(Log().find(" RDC "), std::string::npos) << Log();
}

// Every kind of file a run writes, not written (in a folder that does not exist, on a full
// disk or device, or where a folder has its name): the warning, the line after it runs as its row
// says (the report's ends the run), and the program ends with 1. All of them written: 0.
TEST_F(BatchProgramTest, EveryKindOfFileNotWrittenEndsTheProgramWithOne) {
  const std::string net = "N 1 RDN \"" + DataPath("reader_sample.net") + "\" (6)\n";
  const std::string after = "C 2 IDPART (N)\n";
  enum class Failure { NoFolder, FullDisk, FolderOfItsName, FullDevice };
  using Failures = std::vector<Failure>;
  const Failures both = {Failure::FullDisk, Failure::NoFolder};
  const struct {
    const char* kind;
    std::string before;                             // the lines up to the write
    std::string (*write)(const std::string& file);  // the line that writes file
    const char* name;                               // of the file
    Failures failures;
    bool goesOn;  // the line after the write runs
  } writers[] = {
      {"network", "", [](const std::string& f) { return "N 1 WN \"" + f + "\" 0 (6)\n"; },
       "out.net", both, true},
      {"partition", "C 1 IDPART (N)\n",
       [](const std::string& f) { return "C 1 WC \"" + f + "\" (6)\n"; }, "out.clu", both, true},
      {"EPS picture", "", [](const std::string& f) { return "E 1 EPS 0 0 0 0 0 \"" + f + "\"\n"; },
       "out.eps", both, true},
      {"permutation", "P 1 RDP \"" + DataPath("order.per") + "\" (4)\n",
       [](const std::string& f) { return "P 1 WP \"" + f + "\" (4)\n"; }, "out.per",
       Failures{Failure::FullDisk}, true},
      {"vector", "V 1 RDV \"" + DataPath("vectors_cp1252_crlf.vec") + "\" (3)\n",
       [](const std::string& f) { return "V 1 WV \"" + f + "\" 0 (3)\n"; }, "out.vec",
       Failures{Failure::FolderOfItsName}, true},
      {"cluster", "S 1 RDS \"" + DataPath("members.cls") + "\" (3)\n",
       [](const std::string& f) { return "S 1 WS \"" + f + "\" (3)\n"; }, "out.cls",
       Failures{Failure::NoFolder}, true},
      {"hierarchy", "H 1 RDH \"" + DataPath("example.hie") + "\" (3)\n",
       [](const std::string& f) { return "H 1 WH \"" + f + "\" (3)\n"; }, "out.hie",
       Failures{Failure::FullDisk}, true},
      {"time events", "", [](const std::string& f) { return "N 1 WTIM \"" + f + "\" (6)\n"; },
       "out.tim", Failures{Failure::FolderOfItsName}, true},
      {"table", "", [](const std::string& f) { return "N 1 WTABNET \"" + f + "\" 3 0 (6)\n"; },
       "out.csv", Failures{Failure::NoFolder}, true},
      {"project", "", [](const std::string& f) { return "N 9999 WROMX \"" + f + "\"\n"; },
       "out.omx", Failures{Failure::NoFolder}, true},
      {"picture", "",
       [](const std::string& f) { return "E 1 JPEG 0 0 0 0 0 \"" + f + "\" 100 0\n"; }, "out.jpg",
       Failures{Failure::FolderOfItsName, Failure::FullDevice}, true},
      {"bitmap", "", [](const std::string& f) { return "E 1 BITMAP 0 0 0 0 0 \"" + f + "\"\n"; },
       "out.bmp", Failures{Failure::FullDisk, Failure::FullDevice}, true},
      {"project append", "",
       [](const std::string& f) { return "N 1 WNAPPEND \"" + f + "\" 0 (6)\n"; }, "append.omx",
       Failures{Failure::NoFolder, Failure::FullDevice}, true},
      {"report", "", [](const std::string& f) { return "SAVEREPORT \"" + f + "\"\n"; }, "out.rep",
       Failures{Failure::NoFolder}, false},
  };
  std::string all = net;
  for (const auto& w : writers) {
    for (const Failure failure : w.failures) {
      std::string file;
      switch (failure) {
        case Failure::NoFolder: file = TempPath(std::string("no such folder/") + w.name); break;
        case Failure::FullDisk: {
          // A link, as to a full disk, to a node of the test's own.
          const std::string device = FullDevice(std::string("device behind ") + w.name);
          if (device.empty()) continue;  // not allowed here
          file = TempPath(std::string("full ") + w.name);
          fs::create_symlink(device, file);
          break;
        }
        case Failure::FolderOfItsName:
          file = TempPath(std::string("folder ") + w.name);
          fs::create_directory(file);
          break;
        case Failure::FullDevice:
          // A node of the test's own with the full device's numbers, never the system's
          // device, which a writer renaming over it would replace for everyone.
          file = TempPath(std::string("device ") + w.name);
          if (::mknod(file.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) continue;  // not allowed here
          break;
      }
      SCOPED_TRACE(std::string(w.kind) + ": " + file);
      WriteTemp("write.mcr", net + w.before + w.write(file) + after);
      const RunResult r = Run({"write.mcr"});
      ASSERT_TRUE(r.finished);
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("Warning: It is not possible to write to file " + file),
                std::string::npos)
          << r.err;
      EXPECT_EQ(r.err.find("Abnormal termination") == std::string::npos, w.goesOn) << r.err;
      const std::vector<std::string> log = Body(ReadFile(NewestLog()));
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back().find(" IDPART (6)") != std::string::npos, w.goesOn)
          << ReadFile(NewestLog());
    }
    all += w.before + w.write(TempPath(std::string("written ") + w.name));
  }
  WriteTemp("all.mcr", all + after);
  const RunResult r = Run({"all.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> log = Body(ReadFile(NewestLog()));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find(" IDPART (6)"), std::string::npos) << ReadFile(NewestLog());
  for (const auto& w : writers)
    EXPECT_TRUE(fs::is_regular_file(TempPath(std::string("written ") + w.name))) << w.kind;
}

// An EXIT line after a file not written ends the program with 1 too.
TEST_F(BatchProgramTest, AnExitAfterAFileNotWrittenEndsTheProgramWithOne) {
  const std::string full = TempPath("full.net");
  const std::string device = FullDevice("full device");
  if (device.empty()) GTEST_SKIP() << "no device node can be made here";
  fs::create_symlink(device, full);
  WriteTemp("exit.mcr", "N 1 RDN \"" + DataPath("reader_sample.net") + "\" (6)\nN 1 WN \"" + full +
                            "\" 0 (6)\nEXIT\nC 2 IDPART (N)\n");
  const RunResult r = Run({"exit.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(ReadFile(NewestLog()).find("IDPART"), std::string::npos) << ReadFile(NewestLog());
}

// Every way a batch run fails to read or write a file ends it with 1 and a warning that
// names the file, whether its last macro ends with EXIT or not: a file on the command line
// that is missing or fails midway, a missing macro, a picture of a network above the drawing
// limit (JPEG and bitmap), a line refused for a stray double quote in the name of the file
// it writes, and the settings file that the run writes at its end when it cannot be written
// (a run that ends with EXIT writes none: 0). A clean run ends with 0, with EXIT and without.
TEST_F(BatchProgramTest, EveryFileNotReadOrWrittenEndsTheRunWithOneWithAndWithoutExit) {
  const std::string net = "N 1 RDN \"" + DataPath("reader_sample.net") + "\" (6)\n";
  WriteTemp("limit.ini", "Form9.Maskedit1.Text 3\n");
  WriteTemp("broken.net", "*Vertices 3\n1 \"a\"\n2 \"b\"\n3 \"c\"\n*Arcs\n1 2\n1 x\n");
  WriteTemp("broken.mcr", net + "N 2 RDN \"" + TempPath("missing.net") + "\" (6)\n");
  std::string large = "*Vertices 60000\n";
  for (int k = 1; k <= 60000; ++k) large += std::to_string(k) + " \"v" + std::to_string(k) + "\"\n";
  WriteTemp("large.net", large);
  const std::string limitWords = "more than the maximum number of vertices to draw (3)";
  const struct {
    const char* what;
    std::vector<std::string> before;  // the files named on the command line before run.mcr
    std::string lines;                // of run.mcr, which runs last
    int withExit, withoutExit;        // the exit codes, with EXIT at the end of run.mcr and without
    std::vector<std::string> words;   // in the warnings
    bool readOnlySettings = false;
    std::string turnedDown = {};      // a file whose reads fail after its first
  } rows[] = {
      {"a missing file on the command line", {"missing.net"}, net, 1, 1, {TempPath("missing.net")}},
      // The reader's own words for a line it cannot read: the line, not the file.
      {"a network that cannot be read past a line", {"broken.net"}, net, 1, 1, {"Error in line: 1 x"}},
      {"a network whose read fails midway", {"large.net"}, net, 1, 1,
       {TurnedDownWarning(TempPath("large.net"))}, false, TempPath("large.net")},
      {"a macro whose replay fails midway", {"broken.mcr"}, net, 1, 1,
       {TempPath("missing.net"), "Abnormal termination"}},
      {"a missing macro", {"missing.mcr"}, net, 1, 1, {"Cannot open macro file!"}},
      {"a JPEG above the drawing limit", {},
       "LOADINI \"limit.ini\"\n" + net + "E 1 JPEG 0 0 0 0 0 \"p.jpg\" 100 0\n", 1, 1,
       {"It is not possible to write to file p.jpg", limitWords}},
      {"a bitmap above the drawing limit", {},
       "LOADINI \"limit.ini\"\n" + net + "E 1 BITMAP 0 0 0 0 0 \"p.bmp\"\n", 1, 1,
       {"It is not possible to write to file p.bmp", limitWords}},
      {"WN of a refused name", {}, net + "N 1 WN \"q\"uote.net\" 0 (6)\n", 1, 1,
       {"q\"uote.net not accepted."}},
      {"WC of a refused name", {},
       net + "C 1 RDC \"" + DataPath("classes.clu") + "\" (7)\nC 1 WC \"q\"uote.clu\" (7)\n", 1, 1,
       {"q\"uote.clu not accepted."}},
      {"WROMX of a refused name", {}, net + "N 9999 WROMX \"q\"uote.omx\"\n", 1, 1,
       {"q\"uote.omx not accepted."}},
      {"SAVEREPORT of a refused name", {}, net + "SAVEREPORT \"q\"uote.rep\"\n", 1, 1,
       {"q\"uote.rep not accepted."}},
      {"SAVEINI of a refused name", {}, net + "SAVEINI \"q\"uote.ini\"\n", 1, 1,
       {"q\"uote.ini not accepted."}},
      {"a read-only settings file", {}, net, 0, 1,
       {"It is not possible to write to file " + TempPath("omrex.ini")}, true},
      {"a clean run", {}, net + "N 1 WN \"out.net\" 0 (6)\n", 0, 0, {}},
  };
  for (const auto& row : rows) {
    for (const bool exit : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (exit ? ", with EXIT" : ", without EXIT"));
      // Each run starts with the settings of its own: none, or a read-only file.
      fs::remove(TempPath("omrex.ini"));
      if (row.readOnlySettings) {
        WriteTemp("omrex.ini", "Form1.FontSize 14\n");
        fs::permissions(TempPath("omrex.ini"), fs::perms::owner_read | fs::perms::group_read |
                                                    fs::perms::others_read);
      }
      WriteTemp("run.mcr", row.lines + (exit ? "EXIT\n" : ""));
      std::vector<std::string> arguments = row.before;
      arguments.push_back("run.mcr");
      RunResult r;
      if (row.turnedDown.empty()) {
        r = Run(arguments);
      } else {
        const ReadsTurnedDownAfter monitor(row.turnedDown, 1);
        if (!monitor.Watching()) continue;  // no monitor of file access can be set up here
        r = Run(arguments);
      }
      ASSERT_TRUE(r.finished);
      const int expected = exit ? row.withExit : row.withoutExit;
      EXPECT_EQ(r.exitCode, expected) << r.err;
      if (expected == 0) {
        EXPECT_EQ(r.err, "");
      }
      if (expected == 1) {
        for (const std::string& words : row.words)
          EXPECT_NE(r.err.find(words), std::string::npos) << words << "\n" << r.err;
      }
      // Nothing is written under a refused name, nor a picture that was not drawn.
      for (const char* name : {"q", "p.jpg", "p.bmp"}) EXPECT_FALSE(fs::exists(TempPath(name))) << name;
      if (row.readOnlySettings) {
        EXPECT_EQ(ReadFile(TempPath("omrex.ini")), "Form1.FontSize 14\n");
        fs::permissions(TempPath("omrex.ini"), fs::perms::owner_write, fs::perm_options::add);
      }
    }
  }
}

// A file written over, of two names (a hard link) and, where the test may give it, of
// another owner: text and bytes alike, both names show what was written, and the owner,
// group and mode stay.
TEST_F(BatchProgramTest, AFileWrittenOverKeepsItsOwnerAndItsOtherNames) {
  const bool root = ::geteuid() == 0;
  const struct {
    const char* kind;  // with the extension its writer gives a name without one
    std::string line;  // writes the file named @
  } writers[] = {
      {"network.net", "N 1 WN \"@\" 0 (6)"},
      {"partition.clu", "C 1 WC \"@\" (6)"},
      {"EPS picture.eps", "E 1 EPS 0 0 0 0 0 \"@\""},
      {"picture", "E 1 JPEG 0 0 0 0 0 \"@\" 100 0"},
      {"bitmap", "E 1 BITMAP 0 0 0 0 0 \"@\""},
      {"report", "SAVEREPORT \"@\""},
  };
  std::string macro = "N 1 RDN \"" + DataPath("reader_sample.net") + "\" (6)\nC 1 IDPART (6)\n";
  for (const auto& w : writers) {
    const std::string file = WriteTemp(std::string("over ") + w.kind, "old");
    fs::create_hard_link(file, TempPath(std::string("other name ") + w.kind));
    if (root) {
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    fs::permissions(file, fs::perms(0640));
    std::string line = w.line;
    line.replace(line.find('@'), 1, file);
    macro += line + "\n";
  }
  WriteTemp("over.mcr", macro);
  const RunResult r = Run({"over.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const auto& w : writers) {
    SCOPED_TRACE(w.kind);
    const std::string file = TempPath(std::string("over ") + w.kind);
    const std::string written = ReadFile(file);
    EXPECT_GT(written.size(), 20u);
    EXPECT_EQ(ReadFile(TempPath(std::string("other name ") + w.kind)), written);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
      EXPECT_EQ(st.st_uid, 65534u);
      EXPECT_EQ(st.st_gid, 65534u);
    }
  }
}

// A file of two names updated in place on a disk that has room for the new text but not
// for the file to grow by it: the warning, the program ends with 1, and the old text stays
// under both names (read back through the other and written elsewhere by the same run).
TEST_F(BatchProgramTest, AFileOfTwoNamesNotWrittenEndsTheProgramWithOne) {
  std::string net = "*Vertices 1000\n";
  for (int v = 1; v <= 1000; ++v) net += std::to_string(v) + " \"v" + std::to_string(v) + "\"\n";
  net += "*Arcs\n";
  for (int k = 0; k < 2000; ++k) net += std::to_string(k % 1000 + 1) + " " + std::to_string(k * 7 % 1000 + 1) + "\n";
  WriteTemp("large.net", net);  // some 35 KB written
  const std::string disk = TempPath("disk");
  fs::create_directory(disk);
  const std::string file = disk + "/linked.net", other = disk + "/other.net", filler = disk + "/filler";
  const std::string old = "*Vertices 2\n1 \"a\"\n2 \"b\"\n*Edges\n1 2 1\n";
  WriteTemp("disk.mcr", "N 1 RDN \"" + TempPath("large.net") + "\" (1000)\nN 1 WN \"" + file +
                            "\" 0 (1000)\nN 2 RDN \"" + other + "\" (2)\nN 2 WN \"" +
                            TempPath("read back.net") + "\" 0 (2)\n");
  // In the program's process before it starts: a disk of 256 KiB of its own on the folder,
  // holding the file of two names and a filler that leaves 16 pages free.
  const auto smallDisk = [&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
      ::_exit(77);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, old.data(), old.size()) != static_cast<ssize_t>(old.size()) || ::close(fd) != 0 ||
        ::link(file.c_str(), other.c_str()) != 0)
      ::_exit(78);
    const int fill = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static char block[4096];
    off_t size = 0;
    while (::write(fill, block, sizeof block) == static_cast<ssize_t>(sizeof block)) size += sizeof block;
    if (fill < 0 || size < 20 * 4096 || ::ftruncate(fill, size - 16 * 4096) != 0 || ::close(fill) != 0)
      ::_exit(78);
  };
  const RunResult r = Run({"disk.mcr"}, smallDisk);
  if (r.exitCode == 77) GTEST_SKIP() << "no disk of its own can be mounted here";
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("Warning: It is not possible to write to file " + file), std::string::npos) << r.err;
  const std::string readBack = ReadFile(TempPath("read back.net"));
  EXPECT_NE(readBack.find("*Vertices 2"), std::string::npos) << readBack;
  EXPECT_NE(readBack.find("\"b\""), std::string::npos) << readBack;
}

// Started where no thread can be made (its stack limit, which every new thread's stack
// takes, larger than the address space), the program reads a network large enough for its
// lines to be added and their memory prepared on threads of their own: the reading thread
// does all the work, from the command line and from a macro alike, and the run succeeds.
TEST_F(BatchProgramTest, ALargeNetworkIsReadWhenNoThreadCanStart) {
  std::string net = "*Vertices 1000\n*Arcs\n";
  constexpr int kLines = 300000;
  for (int k = 0; k < kLines; ++k)
    net += std::to_string(k % 1000 + 1) + " " + std::to_string(k / 1000 % 1000 + 1) + "\n";
  WriteTemp("large.net", net);
  WriteTemp("read.mcr", "N 1 RDN \"" + TempPath("large.net") + "\" (1000)\n");
  const auto noThreads = [] {
    rlimit stack{};
    ::getrlimit(RLIMIT_STACK, &stack);
    stack.rlim_cur = rlim_t{1} << 47;
    if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < stack.rlim_cur) stack.rlim_max = stack.rlim_cur;
    ::setrlimit(RLIMIT_STACK, &stack);
  };
  for (const char* file : {"large.net", "read.mcr"}) {
    SCOPED_TRACE(file);
    const RunResult r = Run({file}, noThreads);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(ReadFile(NewestLog()).find("RDN \"" + TempPath("large.net") + "\" (1000)"),
              std::string::npos)
        << ReadFile(NewestLog());
  }
}

// A file whose read fails midway, after its first block, is not read: a network of 60000
// vertices, named on the command line or read by a macro's line, and a project holding it
// end the run with 1, the warning on standard error naming the file and the system's
// reason, and nothing is logged for it. A settings file of the working directory whose
// read fails is warned of, the run goes on with the start values, and the file stays as
// it was. Read whole, each is read and the run ends with 0.
TEST_F(BatchProgramTest, AFileWhoseReadFailsMidwayIsNotReadAndEndsTheRunWithOne) {
  std::string net = "*Vertices 60000\n";
  for (int k = 1; k <= 60000; ++k) net += std::to_string(k) + " \"v" + std::to_string(k) + "\"\n";
  net += "*Edges\n";
  for (int k = 1; k < 60000; ++k) net += std::to_string(k) + " " + std::to_string(k + 1) + "\n";
  const std::string large = WriteTemp("large.net", net);
  WriteTemp("read.mcr", "N 1 RDN \"" + large + "\" (60000)\n");
  const std::string project = WriteTemp("large.omx", "*Network large\n" + net);
  const struct {
    const char* file;
    std::string failing;
  } cases[] = {{"large.net", large}, {"read.mcr", large}, {"large.omx", project}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    RunResult r;
    {
      const ReadsTurnedDownAfter monitor(c.failing, 1);
      if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
      r = Run({c.file});
    }
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(TurnedDownWarning(c.failing)), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(NewestLog()).find("RDN \"" + large), std::string::npos);
    const RunResult whole = Run({c.file});
    ASSERT_TRUE(whole.finished);
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.err, "");
    EXPECT_NE(ReadFile(NewestLog()).find("\"" + c.failing + "\""), std::string::npos);
  }

  std::string settings = "Form1.FontSize 14\n";
  for (int k = 0; k < 80000; ++k) settings += "Something.Else 3\n";
  const std::string ini = WriteTemp("omrex.ini", settings);
  RunResult r;
  {
    const ReadsTurnedDownAfter monitor(ini, 1);
    r = Run({DataPath("classes.clu")});
  }
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "Warning: " + TurnedDownWarning(ini) + "\n");
  EXPECT_TRUE(ReadFile(ini) == settings);
  const RunResult whole = Run({DataPath("classes.clu")});
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_EQ(whole.err, "");
  EXPECT_NE(ReadFile(ini).find("Form1.FontSize 14\n"), std::string::npos);
  EXPECT_FALSE(ReadFile(ini) == settings);
}

TEST_F(BatchProgramTest, AMacroRecordedInTheProgramReplaysWithItsRecordedValues) {
  // Recorded through the menus. Played as a macro, each of these commands asks its values
  // again, shown as recorded; the batch program takes them as shown.
  ResetShellState();
  ui.Answer(TempPath("session"));
  ASSERT_TRUE(RunMenuItem("Record1"));
  ui.Answer("5\n2");
  ASSERT_TRUE(RunMenuItem("CreateNullPartition1"));
  ui.Answer("6\n3");
  ASSERT_TRUE(RunMenuItem("N1Mode3"));
  ui.Answer("4");
  ASSERT_TRUE(RunMenuItem("Identity1"));
  ui.Answer("4\n1.5");
  ASSERT_TRUE(RunMenuItem("CreateNullVector1"));
  ui.Answer("-2.5");
  ASSERT_TRUE(RunMenuItem("Multiplyby1"));
  ui.Answer("yes");
  ASSERT_TRUE(RunMenuItem("Record1"));
  ASSERT_FALSE(MacroRecording);
  EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
  ResetShellState();
  const std::vector<std::string> recorded = Body(ReadFile(TempPath("session.mcr")));
  ASSERT_EQ(recorded.size(), 10u) << ReadFile(TempPath("session.mcr"));  // with the titles

  const RunResult r = Run({"session.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Abnormal termination"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Question (answered"), std::string::npos) << r.err;
  // The replay ran the same commands with the same values.
  EXPECT_EQ(Body(ReadFile(NewestLog())), recorded) << ReadFile(NewestLog());
}

TEST_F(BatchProgramTest, AMacroReplaysRandomNetworksWithoutMultipleLinesAsRecorded) {
  // Played as a macro, the generators ask their values and whether the lines are simple
  // again; the batch program takes the recorded answer that the question offers.
  ResetShellState();
  ui.Answer(TempPath("simple"));
  ASSERT_TRUE(RunMenuItem("Record1"));
  ui.Answer("8\n20");
  ui.Answer("yes");
  ASSERT_TRUE(RunMenuItem("NoofLines1"));
  ui.Answer("8\n1\n4");
  ui.Answer("yes");
  ASSERT_TRUE(RunMenuItem("VertexDegree1"));
  ui.Answer("8\n1\n4");
  ui.Answer("no");
  ASSERT_TRUE(RunMenuItem("VertexDegree1"));
  ui.Answer("yes");
  ASSERT_TRUE(RunMenuItem("Record1"));
  ResetShellState();
  const std::vector<std::string> recorded = Body(ReadFile(TempPath("simple.mcr")));
  const std::string text = ReadFile(TempPath("simple.mcr"));
  ASSERT_NE(text.find(" RNDNFS [20] (8)"), std::string::npos) << text;
  ASSERT_NE(text.find(" RNDNS  [1,4] (8)"), std::string::npos) << text;
  ASSERT_NE(text.find(" RNDNF [1,4] (8)"), std::string::npos) << text;

  const RunResult r = Run({"simple.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Body(ReadFile(NewestLog())), recorded) << ReadFile(NewestLog());
}

TEST_F(BatchProgramTest, TheDemoMacroEndsByItselfAfterItsLastLine) {
  // The demo ends without EXIT (played from the Macro menu it must not close the program):
  // the batch program ends by itself, so it also writes its settings, which EXIT skips.
  const fs::path examples = (fs::path(OMREX_TEST_DATA) / ".." / ".." / "examples").lexically_normal();
  for (const char* name : {"demo.mcr", "karate.net", "karate_factions.clu"})
    fs::copy_file(examples / name, dir_ / name);
  for (const std::string& line : Body(ReadFile(TempPath("demo.mcr")))) EXPECT_NE(line, "EXIT");
  const RunResult r = Run({"demo.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Warning"), std::string::npos) << r.err;
  for (const char* name : {"weak_components.clu", "karate_lists.net", "demo.rep", "omrex.ini"})
    EXPECT_TRUE(fs::exists(TempPath(name))) << name;
}

// The lines of a macro recorded on a larger network, some with values that the menu's
// dialogs would not give, played as a log and as a macro: each runs as the replay reads it
// and logs what ran, and the program ends with 0.
TEST_F(BatchProgramTest, LinesRecordedOnALargerNetworkRunAsReplayReadsThem) {
  const fs::path examples = (fs::path(OMREX_TEST_DATA) / ".." / ".." / "examples").lexically_normal();
  for (const char* name : {"karate.net", "karate_factions.clu"})
    fs::copy_file(examples / name, dir_ / name);
  std::string order = "*Vertices 34\n", values = "*Vertices 34\n";
  for (int v = 1; v <= 34; ++v) {
    order += std::to_string(35 - v) + "\n";
    values += std::to_string(v % 7) + "\n";
  }
  WriteTemp("k.per", order);
  WriteTemp("k.vec", values);
  WriteTemp("acyclic.net", "*Vertices 4\n*Arcs\n1 2 1\n1 3 2\n2 4 1\n3 4 1\n");
  WriteTemp("two.net", "*Vertices 5 2\n*Edges\n1 3 1\n1 4 2\n2 4 1\n2 5 3\n");
  const std::string reads = "N 1 RDN \"karate.net\" (34)\nC 1 RDC \"karate_factions.clu\" (34)\n"
                            "P 1 RDP \"k.per\" (34)\nV 1 RDV \"k.vec\" (34)\n";
  const struct {
    const char* line;
    const char* logged;
  } lines[] = {
      {"C 2 HUBSAUTH 1 [40,2,3,0] (34)", "C 2 HUBSAUTH 1 [40,2,3,0] (34)"},
      {"C 5 ISLANDSLW2 1 [2,50,2] (34)", "C 3 ISLANDSLW2 1 [2,50,2] (34)"},
      {"C 5 ISLANDSVW1 1 1 [40,2] (34)", "C 4 ISLANDSVW1 1 1 [40,2] (34)"},
      {"P 1 INFOPERM 7 (34)", "P 1 INFOPERM 1 (34)"},
      {"P 1 INFOVERTEXID 5 (34)", "P 1 INFOVERTEXID 1 (34)"},
      {"S 1 EMPTYCLS (40)", "S 1 EMPTYCLS (0)"},
      {"S 1 INFOCLS 5 (40)", "S 1 INFOCLS 1 (0)"},
      {"N 1 WNAPPEND \"o.omx\" 1 (34)", "N 1 WNAPPEND \"o.omx\" 0 (34)"},
      {"C 9 CAN 1 2 (34)", "C 5 CAN 1 [1] (34)"},
      {"H 9 MHIE 1 3 (34)", "H 1 MHIE 1 2 (34)"},
      {"N 9 HIERNET 1 [2] (34)", "N 2 HIERNET 1 [0] (3)"},
      {"N 9 TRIADS 1 3 (34)", "N 1 TRIADS 1 2 (34)"},
      {"P 9 NUMB 1 3 3 (34)", "P 2 NUMB 1 [2 2] (34)"},
      {"N 9 DEGRED 1 [2,2,2,1] (34)", "N 3 DEGRED 1 [2,2,1,1] (33)"},
      {"N 9 PUTLOOPSE 1 1 2 (34)", "N 1 PUTLOOPSE 1 1 0 (34)"},
      {"N 4 RDN \"acyclic.net\" (4)", nullptr},
      {"N 9 GLOBALMAINPATH 4 2 (6)", "N 5 GLOBALMAINPATH 4 0 (3)"},
      {"N 6 RDN \"two.net\" (5)", nullptr},
      {"C 9 IMPVERT 6 [3,1000,4] (5)", "C 8 IMPVERT 6 [3,1000,4] (5)"},
  };
  std::string body = reads;
  std::vector<std::string> logged;
  for (const auto& l : lines) {
    body += std::string(l.line) + "\n";
    if (l.logged) logged.push_back(l.logged);
  }
  for (const char* file : {"rows.log", "rows.mcr"}) {
    SCOPED_TRACE(file);
    WriteTemp(file, "NETBEGIN 1\nCLUBEGIN 1\nPERBEGIN 1\nCLSBEGIN 1\nHIEBEGIN 1\nVECBEGIN 1\n\n" + body);
    const RunResult r = Run({file});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("Error in line"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Abnormal termination"), std::string::npos) << r.err;
    std::vector<std::string> commands = Body(ReadFile(NewestLog()));
    std::erase_if(commands, [](const std::string& l) {
      return l.empty() || l.starts_with("%") || l.find(" RD") != std::string::npos;
    });
    EXPECT_EQ(commands, logged) << ReadFile(NewestLog());
  }
}

std::vector<std::string>* capturedMessages = nullptr;

void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (capturedMessages != nullptr) capturedMessages->push_back(Ss(text));
}

TEST(QtMessages, NoticesAboutTheEnvironmentAreDroppedWarningsKept) {
  const struct {
    QtMsgType type;
    const char* text;
    bool kept;
  } cases[] = {
      {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-u'", false},
      {QtWarningMsg, "QStandardPaths: wrong permissions on runtime directory /run/u, 0755 instead of 0700", true},
      {QtWarningMsg, "QFile::remove: Empty or null file name", true},
      {QtCriticalMsg, "QStandardPaths: XDG_RUNTIME_DIR not set", true},
      {QtWarningMsg, "Note: QStandardPaths: XDG_RUNTIME_DIR not set", true},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepQtMessage(c.type, c.text), c.kept) << c.text;

  // Installed, the filter hands on what it keeps to the handler installed before it.
  std::vector<std::string> got;
  capturedMessages = &got;
  const QtMessageHandler before = qInstallMessageHandler(CaptureMessage);
  InstallQtMessageFilter();
  qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-u'");
  qWarning("a real warning");
  qInstallMessageHandler(before);
  capturedMessages = nullptr;
  EXPECT_EQ(got, std::vector<std::string>{"a real warning"});
}

}  // namespace
}  // namespace omrex::test

namespace omrex::test {
namespace {

// A picture saved by a replayed BITMAP line shows its labels in Qt's fonts (smoothed text
// gives many shades; the built-in canvas paints a few flat colours).
TEST_F(BatchProgramTest, PicturesOfTheBatchProgramHaveRealText) {
  WriteTemp("named.net",
            "*Vertices 3\n1 \"Alpha Beta\" 0.2 0.2 0.5\n2 \"Gamma Delta\" 0.5 0.8 0.5\n"
            "3 \"Epsilon Zeta\" 0.8 0.3 0.5\n*Edges\n1 2\n2 3\n");
  WriteTemp("picture.mcr", "N 1 RDN \"named.net\" (3)\nE 1 BITMAP 0 0 0 0 0 \"picture.bmp\"\n");
  const RunResult r = Run({TempPath("picture.mcr")});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const QImage picture(Qs(TempPath("picture.bmp")));
  ASSERT_FALSE(picture.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 20u);
}

// A replayed VOS2D line runs the VOS mapping program as the windowed program does: a
// stand-in at its default place (the working directory) writes vertex v back at (v, v*v mod
// 5), and the network saved afterwards holds that layout.
TEST_F(BatchProgramTest, TheVosMappingProgramRunsForAReplayedLine) {
  for (const char* lib : {"MtxVec.Lapack5d.dll", "libiomp5md.dll", "msvcr120.dll"}) WriteTemp(lib, "");
  const std::string program = WriteTemp(
      "vosmapexe.exe",
      "#!/bin/sh\n"
      "read n dim rest < \"$1\"\n"
      "{ echo 1; i=1; while [ $i -le $n ]; do echo \"$i $((i * i % 5))\"; i=$((i + 1)); done;"
      " echo 'Stand-in done.'; } > \"$1.part\" && mv \"$1.part\" \"$1\"\n");
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
  WriteTemp("chain.net", "*Vertices 4\n*Edges\n1 2\n2 3\n3 4\n");
  WriteTemp("vos.mcr",
            "DRAWWINDOW OFF\nN 1 RDN \"chain.net\" (4)\nE 1 VOS2D 2 50\nN 1 WN \"laid.net\" 0 (4)\n");
  const RunResult r = Run({"vos.mcr"});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Cannot run program"), std::string::npos) << r.err;
  EXPECT_NE(Log().find("E 1 VOS2D 2 50"), std::string::npos) << Log();
  // x from 1 to 4 fills the square; vertex 1 and 4 share y (1 mod 5 = 16 mod 5).
  const std::string laid = ReadFile(TempPath("laid.net"));
  EXPECT_NE(laid.find("0.0250"), std::string::npos) << laid;
  EXPECT_NE(laid.find("0.9750"), std::string::npos) << laid;
}

}  // namespace
}  // namespace omrex::test
