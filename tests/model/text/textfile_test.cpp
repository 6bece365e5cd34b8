#include "model/text/textfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/run_outcome.h"
#include "model/text/text_routines.h"
#include "support/another_user.h"
#include "support/file_calls_answered.h"
#include "support/fixture.h"
#include "support/reads_turned_down.h"

namespace omrex {
namespace {

using test::AsAnotherUser;
using test::ChildRun;
using test::OmrexTest;
using test::ReadsTurnedDownAfter;
using Lines = std::vector<std::string>;

class TextFile : public OmrexTest {
 protected:
  // Every line of a file through the reader.
  std::vector<std::string> ReadLines(const std::string& path) {
    TextFileReader r;
    EXPECT_TRUE(r.open(path)) << path;
    std::vector<std::string> out;
    std::string line;
    while (r.getLine(line)) out.push_back(line);
    EXPECT_EQ(r.lineNumber(), static_cast<int64_t>(out.size()));
    return out;
  }

  // A folder of the test's own, emptied: the path of TempPath(name).
  std::string FreshFolder(const std::string& name) {
    std::filesystem::remove_all(TempPath(name));
    std::filesystem::create_directory(TempPath(name));
    return TempPath(name);
  }

  // How many names stand in a folder (a temporary left behind is one more).
  static int EntriesIn(const std::string& folder) {
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) entries += e.exists();
    return entries;
  }
};

// A way of writing through a temporary, as the tables of the tests below name them: what it
// is, whether the file has a second name, and the writer's mode.
struct WayThroughATemporary {
  const char* what;
  bool twoNames;
  TextFileWriter::Mode mode;
};

TEST_F(TextFile, ReaderAcceptsEveryLineEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"final LF", "x\n", {"x"}},
      {"final CRLF", "x\r\n", {"x"}},
      {"empty lines", "\n\n", {"", ""}},
      {"empty CRLF line", "a\r\n\r\nb", {"a", "", "b"}},
      {"lone CR", "\r", {""}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"empty file", "", {}},
      {"blanks kept", "  \n\t", {"  ", "\t"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLines(WriteTemp("f.txt", c.bytes)), c.lines) << c.name;
}

TEST_F(TextFile, ReaderOnLongFilesWithCrOnlyAndLfOnly) {
  std::string cr, lf;
  for (int i = 1; i <= 50000; ++i) {
    cr += "line " + std::to_string(i) + "\r";
    lf += "line " + std::to_string(i) + "\n";
  }
  for (const std::string& bytes : {cr, lf}) {
    Lines lines = ReadLines(WriteTemp("long.txt", bytes));
    ASSERT_EQ(lines.size(), 50000u);
    EXPECT_EQ(lines[0], "line 1");
    EXPECT_EQ(lines[49999], "line 50000");
  }
}

TEST_F(TextFile, ReaderDetectsEncoding) {
  const std::string zurich = "Z\xC3\xBCrich";
  struct Case {
    const char* name;
    std::string bytes;
    bool bom;
    TextEncoding encoding;
    Lines lines;
  } cases[] = {
      {"mark", "\xEF\xBB\xBF" + zurich + "\n", true, TextEncoding::Utf8, {zurich}},
      {"UTF-8 without mark", zurich + "\n", false, TextEncoding::Utf8, {zurich}},
      {"code page", "Z\xFCrich\r\n\x80", false, TextEncoding::Cp1252, {zurich, "\xE2\x82\xAC"}},
      {"ASCII", "abc\n", false, TextEncoding::Utf8, {"abc"}},
      {"mark only", "\xEF\xBB\xBF", true, TextEncoding::Utf8, {}},
      // Valid UTF-8 in line 1, a code-page byte in line 3: the whole file is code page.
      {"decided for the whole file", "\xC3\xA9\nok\n\xFC\n", false, TextEncoding::Cp1252,
       {"\xC3\x83\xC2\xA9", "ok", "\xC3\xBC"}},
      // A file with the mark keeps its valid lines; a stray byte reads as Windows-1252.
      {"mark with a broken byte", "\xEF\xBB\xBF\xC3\xA9\n\xFC\n", true, TextEncoding::Utf8,
       {"\xC3\xA9", "\xC3\xBC"}},
  };
  for (const Case& c : cases) {
    std::string path = WriteTemp("enc.txt", c.bytes);
    EXPECT_EQ(ReadLines(path), c.lines) << c.name;
    TextFileReader r;
    ASSERT_TRUE(r.open(path));
    EXPECT_EQ(r.hasBom(), c.bom) << c.name;
    EXPECT_EQ(r.encoding(), c.encoding) << c.name;
  }
}

TEST_F(TextFile, ReaderDecidesLateInALongFile) {
  // Far beyond the first block of ASCII: the decision still covers the whole file, and
  // the ASCII lines before it read the same either way.
  std::string ascii;
  for (int i = 0; i < 40000; ++i) ascii += "vertex " + std::to_string(i) + "\n";
  for (const auto& [tail, expected] :
       {std::pair<std::string, std::string>{"\xE9t\xE9\n", "\xC3\xA9t\xC3\xA9"},
        std::pair<std::string, std::string>{"\xC3\xA9t\xC3\xA9\n", "\xC3\xA9t\xC3\xA9"}}) {
    Lines lines = ReadLines(WriteTemp("late.txt", ascii + tail + "end"));
    ASSERT_EQ(lines.size(), 40002u);
    EXPECT_EQ(lines[39999], "vertex 39999");
    EXPECT_EQ(lines[40000], expected);
    EXPECT_EQ(lines[40001], "end");
  }
}

TEST_F(TextFile, ReaderRewindsAndFailsOnMissingFiles) {
  TextFileReader r;
  EXPECT_FALSE(r.open(TempPath("missing.txt")));
  EXPECT_FALSE(r.open(dir_.string()));  // a directory
  ASSERT_TRUE(r.open(WriteTemp("r.txt", "\xEF\xBB\xBF" "one\ntwo\n")));
  std::string_view line;
  ASSERT_TRUE(r.getLine(line));
  ASSERT_TRUE(r.getLine(line));
  EXPECT_EQ(line, "two");
  EXPECT_FALSE(r.getLine(line));
  EXPECT_TRUE(r.eof());
  r.rewind();
  ASSERT_TRUE(r.getLine(line));
  EXPECT_EQ(line, "one");  // the mark is skipped again
  EXPECT_EQ(r.lineNumber(), 1);
  r.close();
  EXPECT_FALSE(r.getLine(line));
}

TEST_F(TextFile, ReaderReadsFilesThatCannotBeMapped) {
  std::string fifo = TempPath("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    const char text[] = "p1\r\nZ\xFC";
    if (fd >= 0) {
      (void)!::write(fd, text, sizeof text - 1);
      ::close(fd);
    }
  });
  Lines lines = ReadLines(fifo);
  writer.join();
  EXPECT_EQ(lines, (Lines{"p1", "Z\xC3\xBC"}));
}

// ---------------------------------------------------------------- writer
TEST_F(TextFile, ReaderGivesTheSameLinesWhateverItsBlockSize) {
  // Line ends, marks and multi-byte characters cut by every block boundary.
  std::string longLine(5000, 'x');
  std::string ascii;
  for (int i = 0; i < 300; ++i) ascii += "v " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
  } cases[] = {
      {"mixed ends", "a\nb\r\nc\rd\r\r\ne\r", TextEncoding::Utf8},
      {"mark and UTF-8", "\xEF\xBB\xBF" "Z\xC3\xBCrich\r\n\xE2\x82\xAC\n\xF0\x9F\x98\x80", TextEncoding::Utf8},
      {"UTF-8 late", ascii + "\xE2\x82\xAC\xC3\xA9\n", TextEncoding::Utf8},
      {"code page late", ascii + "\xE2\x82\xAC\xFC\n", TextEncoding::Cp1252},
      {"cut sequence at the end", ascii + "\xE2\x82", TextEncoding::Cp1252},
      {"long line", "a\n" + longLine + "\r\nb", TextEncoding::Utf8},
      {"mark only", "\xEF\xBB\xBF", TextEncoding::Utf8},
  };
  for (const Case& c : cases) {
    const std::string path = WriteTemp("blocks.txt", c.bytes);
    TextFileReader whole;
    ASSERT_TRUE(whole.open(path, TextFileReader::Load::Whole)) << c.name;
    Lines expected;
    std::string line;
    while (whole.getLine(line)) expected.push_back(line);
    EXPECT_EQ(whole.encoding(), c.encoding) << c.name;
    for (size_t block : {1, 2, 3, 5, 64, 4096}) {
      TextFileReader r(block);
      ASSERT_TRUE(r.open(path)) << c.name;
      Lines lines;
      while (r.getLine(line)) lines.push_back(line);
      EXPECT_EQ(lines, expected) << c.name << ", block " << block;
      EXPECT_TRUE(r.eof());
      EXPECT_EQ(r.encoding(), c.encoding) << c.name << ", block " << block;
      EXPECT_EQ(r.size(), static_cast<int64_t>(c.bytes.size()));
      // Rewinding reads the same lines again.
      r.rewind();
      Lines again;
      while (r.getLine(line)) again.push_back(line);
      EXPECT_EQ(again, expected) << c.name << ", block " << block;
    }
  }
  // The encoding asked before any line is read covers the whole file.
  TextFileReader r(16);
  ASSERT_TRUE(r.open(WriteTemp("ask.txt", ascii + "\xFC\n")));
  EXPECT_EQ(r.encoding(), TextEncoding::Cp1252);
}

TEST_F(TextFile, ReaderSurvivesAFileCutWhileItIsRead) {
  // Another program (or a command of a running macro) writes over a file being read.
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + " of a file cut short\n";
  for (TextFileReader::Load load : {TextFileReader::Load::Streamed, TextFileReader::Load::Whole}) {
    const std::string path = WriteTemp("cut.txt", text);
    TextFileReader r(256);
    ASSERT_TRUE(r.open(path, load));
    std::string line;
    ASSERT_TRUE(r.getLine(line));
    WriteTemp("cut.txt", "new\n");  // truncates the file and writes 4 bytes
    Lines rest;
    while (r.getLine(line)) rest.push_back(line);
    if (load == TextFileReader::Load::Whole) {
      ASSERT_EQ(rest.size(), 299u);  // the file as it was at open
      EXPECT_EQ(rest.back(), "line 300 of a file cut short");
    } else {
      // What was read before the cut, then the end of the file as it is now.
      EXPECT_LT(rest.size(), 299u);
    }
  }
}

// A read that fails, wherever the reader reads (the read at open, a later block, the check
// of the rest of the file for UTF-8, the rewind), fails with the file's name and the
// system's reason; it never reads as the end of the file. Read whole, each file gives all
// its lines.
TEST_F(TextFile, AFailedReadIsNoEndOfTheFile) {
  constexpr size_t kBlock = 4096;
  std::string ascii;
  for (int i = 1; i <= 3000; ++i) ascii += "line " + std::to_string(i) + "\n";
  const std::string utf8Early = "Z\xC3\xBCrich\n" + ascii;
  const std::string codePageLate = ascii + "\xFC\n";
  using Load = TextFileReader::Load;
  const auto allLines = [](TextFileReader& r) {
    std::string line;
    while (r.getLine(line)) {
    }
  };
  const struct {
    const char* what;
    std::string bytes;  // empty: the file is /proc/self/mem, whose first read fails (EIO)
    Load load;
    int allowed;        // the reads let through before the rest are turned down
    bool monitorOnceRead = false;  // the reads are turned down once every line was read
    std::function<void(TextFileReader&)> read = {};  // what reads after open
  } cases[] = {
      {"the read at open of a file read whole", "", Load::Whole, -1},
      {"the second read of a file read whole", ascii, Load::Whole, 1},
      {"a block after the first", ascii, Load::Streamed, 1, false, allLines},
      {"a block after the first, asked by eof", ascii, Load::Streamed, 1, false,
       [](TextFileReader& r) {
         std::string line;
         while (!r.eof()) r.getLine(line);
       }},
      {"the check of the rest for UTF-8 at open", utf8Early, Load::Streamed, 1},
      {"the check of the rest for a byte above 127", codePageLate, Load::Streamed, 1, false,
       [](TextFileReader& r) { r.encoding(); }},
      {"the rewind past the mark", "\xEF\xBB\xBF" + ascii, Load::Streamed, 0, true,
       [](TextFileReader& r) { r.rewind(); }},
      {"the lines after a rewind", ascii, Load::Streamed, 0, true,
       [&](TextFileReader& r) {
         r.rewind();
         allLines(r);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.bytes.empty() ? "/proc/self/mem" : WriteTemp("f.txt", c.bytes);
    // A file is watched only when it was opened under a monitor: one that lets every read
    // through watches it from the open on when the reads are turned down later.
    std::optional<ReadsTurnedDownAfter> monitor, later;
    if (c.allowed >= 0) {
      monitor.emplace(path, c.monitorOnceRead ? INT_MAX : c.allowed);
      if (!monitor->Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
    }
    TextFileReader r(kBlock);
    try {
      if (!r.open(path, c.load)) {
        ADD_FAILURE() << "the read at open gave no reason";
        continue;
      }
      if (c.monitorOnceRead) {
        allLines(r);
        later.emplace(path, c.allowed);
      }
      if (c.read) c.read(r);
      ADD_FAILURE() << "the read did not fail";
    } catch (const TextFileReadError& e) {
      const int error = c.bytes.empty() ? EIO : EPERM;
      EXPECT_EQ(e.error(), error);
      EXPECT_EQ(std::string(e.what()),
                "Cannot open file " + path + "\n" + std::strerror(error));
    }
    later.reset();
    monitor.reset();
    if (c.bytes.empty()) continue;
    // Unhindered, the same file reads whole.
    ASSERT_TRUE(r.open(path, c.load));
    int64_t lines = 0;
    std::string line;
    while (r.getLine(line)) ++lines;
    EXPECT_EQ(lines, std::count(c.bytes.begin(), c.bytes.end(), '\n'));
  }
}

TEST_F(TextFile, WriterRoundTripsInTheThreeEncodings) {
  const std::string label = "Z\xC3\xBCrich \xE2\x80\x93 \xE6\x97\xA5 'x' & y";
  struct Case {
    WriteEncoding encoding;
    std::string bytes;
  } cases[] = {
      {WriteEncoding::Utf8WithBom, "\xEF\xBB\xBF" + label + "\nend\n"},
      {WriteEncoding::Utf8, label + "\nend\n"},
      {WriteEncoding::CodePage, "Z\xFCrich \x96 &#26085; 'x' & y\nend\n"},
  };
  for (const Case& c : cases) {
    std::string path = TempPath("w.txt");
    TextFileWriter w;
    ASSERT_TRUE(w.open(path, c.encoding));
    w.writeLine(label);
    w.write("en");
    w.writeLine("d");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ReadFile(path), c.bytes);
    Lines back = ReadLines(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(EntityUnescape(back[0]), label);  // the code page keeps the rest as references
  }
}

TEST_F(TextFile, WriterFollowsTheOptions) {
  Options().WriteEncoding = 2;
  EXPECT_EQ(ChosenWriteEncoding(), WriteEncoding::CodePage);
  Options().WriteEncoding = 7;
  EXPECT_EQ(ChosenWriteEncoding(), WriteEncoding::Utf8WithBom);
}

TEST_F(TextFile, WriterAppendsWithOneMark) {
  for (const auto mode : {TextFileWriter::Mode::Append, TextFileWriter::Mode::AppendInPlace}) {
    const std::string path =
        TempPath(mode == TextFileWriter::Mode::Append ? "project.omx" : "log1.log");
    for (const char* line : {"a", "b"}) {
      TextFileWriter w;
      ASSERT_TRUE(w.open(path, WriteEncoding::Utf8WithBom, mode));
      w.writeLine(line);
      EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF" "a\nb\n");
  }
}

TEST_F(TextFile, WriterBuffersLargeFiles) {
  std::string path = TempPath("big.txt");
  TextFileWriter w;
  ASSERT_TRUE(w.open(path, WriteEncoding::CodePage));
  const int n = 200000;  // about 3 MiB: several buffer flushes
  for (int i = 1; i <= n; ++i) w.writeLine("v\xC3\xA9rtex " + std::to_string(i));
  ASSERT_TRUE(w.close());
  TextFileReader r;
  ASSERT_TRUE(r.open(path));
  std::string line;
  int count = 0;
  bool allRight = true;
  while (r.getLine(line)) allRight &= line == "v\xC3\xA9rtex " + std::to_string(++count);
  EXPECT_EQ(count, n);
  EXPECT_TRUE(allRight);
  EXPECT_EQ(r.encoding(), TextEncoding::Cp1252);
}

// A failed open or close gives the system's error and its words; a write that succeeds
// gives none.
TEST_F(TextFile, WriterReportsFailures) {
  // A device that refuses every byte: the write fails at the flush in close().
  const std::string device = FullDevice("full");
  if (device.empty()) GTEST_SKIP() << "no device node can be made here";
  TextFileWriter full;
  ASSERT_TRUE(full.open(device, WriteEncoding::Utf8));
  full.writeLine("x");
  const WriteResult closed = full.close();
  EXPECT_FALSE(closed);
  EXPECT_EQ(closed.error(), ENOSPC);
  EXPECT_EQ(closed.reason(), "No space left on device");
  EXPECT_EQ(closed.kept(), "");
  EXPECT_FALSE(full.ok());

  TextFileWriter none;
  const WriteResult opened = none.open(TempPath("no/such/dir/f.txt"), WriteEncoding::Utf8);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error(), ENOENT);
  EXPECT_EQ(opened.reason(), "No such file or directory");
  EXPECT_FALSE(none.close());

  TextFileWriter fine;
  ASSERT_TRUE(fine.open(TempPath("f.txt"), WriteEncoding::Utf8));
  fine.writeLine("x");
  const WriteResult written = fine.close();
  EXPECT_TRUE(written);
  EXPECT_EQ(written.error(), 0);
  EXPECT_EQ(written.reason(), "");
  EXPECT_EQ(written.kept(), "");
}

// An update in place that fails once the file has changed gives, in the result of its
// close, the temporary that keeps the whole new text, with the system's error; one that
// fails before the file changed, or a later write of the same file that fails, names none.
TEST_F(TextFile, TheCloseOfAFailedUpdateInPlaceNamesTheKeptTemporary) {
  const std::string file = WriteTemp("a.net", "old\n"), other = TempPath("b.net");
  std::filesystem::create_hard_link(file, other);
  const std::string text(3 << 20, 't');  // written into the file in several writes
  auto write = [&](const std::string& bytes) {
    TextFileWriter w;
    if (WriteResult opened = w.open(file, WriteEncoding::Utf8); !opened) return opened;
    w.write(bytes);
    return w.close();
  };
  SimulateWriteFault(2, WriteFault::Io);
  const WriteResult changed = write(text);
  SimulateWriteFault(0, WriteFault::Io);
  EXPECT_FALSE(changed);
  EXPECT_EQ(changed.error(), EIO);
  ASSERT_NE(changed.kept(), "");
  EXPECT_EQ(std::filesystem::path(changed.kept()).parent_path(), dir_);
  EXPECT_TRUE(ReadFile(changed.kept()) == text);
  EXPECT_NE(ReadFile(file), "old\n");
  std::filesystem::remove(changed.kept());

  // The full disk is found before an old byte is overwritten: nothing is kept.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "old\n";
  SimulateFullDiskAfter(static_cast<int64_t>(text.size()) + 1);
  const WriteResult untouched = write(text);
  SimulateFullDiskAfter(-1);
  EXPECT_FALSE(untouched);
  EXPECT_EQ(untouched.error(), ENOSPC);
  EXPECT_EQ(untouched.kept(), "");
  EXPECT_EQ(ReadFile(other), "old\n");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 2);  // the two names: no temporary
}

// A regular file with no write bit for anyone is never replaced or changed, though its
// folder would take a new file and the rename, whoever runs the program: the test's own user
// (root, whom the mode does not bind, where the tests run as root) and another user. Every
// way of writing refuses it with EACCES (a replacement of text or of bytes, an append, an
// append in place, the write test of a picture), and the file keeps its bytes and mode, with
// no temporary left.
TEST_F(TextFile, WriterNeverReplacesAFileItMayNotWrite) {
  namespace fs = std::filesystem;
  using Mode = TextFileWriter::Mode;
  fs::permissions(dir_, fs::perms(0755));
  const std::string folder = TempPath("user");
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0777));
  const std::string file = folder + "/keep.net";
  const struct {
    const char* what;
    std::function<WriteResult()> write;
  } ways[] = {
      {"text", [&] { TextFileWriter w; return w.open(file, WriteEncoding::Utf8); }},
      {"bytes", [&] { BinaryFileWriter w; return w.open(file); }},
      {"append",
       [&] { TextFileWriter w; return w.open(file, WriteEncoding::Utf8, Mode::Append); }},
      {"append in place",
       [&] { TextFileWriter w; return w.open(file, WriteEncoding::Utf8, Mode::AppendInPlace); }},
      {"write test", [&] { return FileWriteTest(file); }},
  };
  // 0 when every way refuses the file with EACCES; else 1 + the first way that did not.
  const auto refusedEverywhere = [&] {
    for (size_t i = 0; i < std::size(ways); ++i) {
      const WriteResult result = ways[i].write();
      if (result || result.error() != EACCES) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "another user" : "the test's own user");
    WriteTemp("user/keep.net", "protected\n");
    if (another) {
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    fs::permissions(file, fs::perms(0444));
    int code = 0;
    if (another) {
      const ChildRun run = AsAnotherUser(ui, folder, refusedEverywhere);
      if (run.exitCode == 77) GTEST_SKIP() << "no user other than root to write as";
      code = run.exitCode;
    } else {
      code = refusedEverywhere();
    }
    EXPECT_EQ(code, 0) << (code > 0 ? ways[code - 1].what : "");
    EXPECT_EQ(ReadFile(file), "protected\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(EntriesIn(folder), 1);  // no temporary left
    fs::remove(file);
  }
}

// Whether a file may be written is found without opening it: programs that watch the file
// see no write (a close after a write) when a save replaces it, when the write test of a
// picture finds it writable, or when a save is refused; and a file that another program
// holds a read lease on (a file server's oplock), which refuses every open for writing that
// will not wait, is saved as any other.
TEST_F(TextFile, AFileIsNeverOpenedToFindWhetherItMayBeWritten) {
  const std::string file = WriteTemp("watched.net", "old\n");
  const std::string readOnly = WriteTemp("read only.net", "kept\n");
  std::filesystem::permissions(readOnly, std::filesystem::perms(0444));
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  for (const std::string& name : {file, readOnly})
    ASSERT_GE(::inotify_add_watch(watch, name.c_str(), IN_CLOSE_WRITE | IN_MODIFY), 0);
  EXPECT_TRUE(FileWriteTest(file));
  EXPECT_FALSE(FileWriteTest(readOnly));
  TextFileWriter w;
  EXPECT_FALSE(w.open(readOnly, WriteEncoding::Utf8));
  ASSERT_TRUE(w.open(file, WriteEncoding::Utf8));
  w.writeLine("new");
  ASSERT_TRUE(w.close());
  EXPECT_EQ(ReadFile(file), "new\n");
  // The old file, renamed over, is no longer watched; it was never written.
  alignas(inotify_event) char events[4096];
  const ssize_t got = ::read(watch, events, sizeof events);
  for (ssize_t at = 0; at < got;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
    EXPECT_EQ(event->mask & (IN_CLOSE_WRITE | IN_MODIFY), 0u) << "a write was seen";
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  ::close(watch);

  // The lease is taken in a child, to which the system sends its signal if the lease is
  // broken (and which that signal ends).
  const std::string leased = WriteTemp("leased.net", "old\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int held = ::open(leased.c_str(), O_RDONLY | O_CLOEXEC);
    if (held < 0 || ::fcntl(held, F_SETLEASE, F_RDLCK) != 0) ::_exit(77);
    TextFileWriter saved;
    if (!saved.open(leased, WriteEncoding::Utf8)) ::_exit(1);
    saved.writeLine("new");
    ::_exit(saved.close() ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no lease can be taken here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(leased), "new\n");
}

// The holder of a read lease on a file, as a file server holds one on each file its users
// have open: a child process, which the system asks (SIGIO) to give the lease up when
// another opens the file to write. One that gives way gives the lease up when asked; one
// that never does keeps it until the system breaks it, or until it is ended. It tells the
// test, through a pipe, that it holds the lease ('h', or 'n' where none can be taken) and
// that it was asked ('a', before it gives way).
class LeaseHolder {
 public:
  LeaseHolder(const std::string& file, bool givesWay) {
    int reports[2];
    if (::pipe2(reports, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(reports[0]);
      Hold(file, givesWay, reports[1]);
    }
    ::close(reports[1]);
    reports_ = reports[0];
    char said = 0;
    holds_ = pid_ > 0 && ::read(reports_, &said, 1) == 1 && said == 'h';
  }
  ~LeaseHolder() { End(); }
  LeaseHolder(const LeaseHolder&) = delete;
  LeaseHolder& operator=(const LeaseHolder&) = delete;

  bool Holds() const { return holds_; }
  // Ends the holder once it has been asked to give the lease up, from a thread of the test,
  // while the test waits for the lease in a save: the lease goes with its holder.
  void EndOnceAsked() {
    ender_ = std::thread([this] {
      char said = 0;
      while (::read(reports_, &said, 1) == 1 && said != 'a') {
      }
      asked_ = said == 'a';
      ::kill(pid_, SIGKILL);
    });
  }
  // Ends the holder; whether it had been asked to give the lease up.
  bool End() {
    if (ender_.joinable()) ender_.join();
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      char said = 0;
      while (::read(reports_, &said, 1) == 1) asked_ = asked_ || said == 'a';
    }
    if (reports_ >= 0) ::close(reports_);
    reports_ = -1;
    return asked_;
  }

 private:
  static inline int held_ = -1, told_ = -1;
  static inline bool givesWay_ = false;
  static void Asked(int) {
    (void)!::write(told_, "a", 1);
    if (givesWay_) (void)::fcntl(held_, F_SETLEASE, F_UNLCK);
  }
  [[noreturn]] static void Hold(const std::string& file, bool givesWay, int told) {
    told_ = told;
    givesWay_ = givesWay;
    struct sigaction asked {};
    asked.sa_handler = Asked;
    sigemptyset(&asked.sa_mask);
    held_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (held_ < 0 || ::sigaction(SIGIO, &asked, nullptr) != 0 ||
        ::fcntl(held_, F_SETLEASE, F_RDLCK) != 0) {
      (void)!::write(told_, "n", 1);
      ::_exit(0);
    }
    (void)!::write(told_, "h", 1);
    for (;;) ::pause();
  }

  pid_t pid_ = -1;
  int reports_ = -1;
  bool holds_ = false;
  bool asked_ = false;
  std::thread ender_;
};

// The system's lease-break time set to one second while it lives, where the test may write
// it, and set back after.
class ShortLeaseBreak {
 public:
  ShortLeaseBreak() {
    std::ifstream in(kSetting);
    if (!(in >> old_)) return;
    std::ofstream out(kSetting);
    set_ = static_cast<bool>(out << 1 << std::flush);
  }
  ~ShortLeaseBreak() {
    if (set_) std::ofstream(kSetting) << old_ << std::flush;
  }
  bool Set() const { return set_; }

 private:
  static constexpr const char* kSetting = "/proc/sys/fs/lease-break-time";
  long old_ = 0;
  bool set_ = false;
};

// A file that another program holds a read lease on, written in place (a file of two names,
// saved or appended to, and a file appended to in place): the open waits for the holder to
// give way, as the system asks it to, and the file then gets the new text under every name.
// A holder that never gives way holds up the save until the system breaks the lease (its
// lease-break time lowered to a second for the test), or, where the test may not lower it,
// until the holder is ended; the save then goes through all the same.
TEST_F(TextFile, ALeasedFileIsWrittenOnceItsHolderGivesWay) {
  namespace fs = std::filesystem;
  using Mode = TextFileWriter::Mode;
  const struct {
    const char* what;
    Mode mode;
    bool twoNames;
    bool givesWay;
  } cases[] = {
      {"a save into a file of two names", Mode::Replace, true, true},
      {"an append to a file of two names", Mode::Append, true, true},
      {"an append in place", Mode::AppendInPlace, false, true},
      {"a save into a file of two names, held on", Mode::Replace, true, false},
      {"an append in place, held on", Mode::AppendInPlace, false, false},
  };
  const ShortLeaseBreak shortBreak;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshFolder("leased");
    const std::string file = WriteTemp("leased/a.net", "old\n");
    const std::string other = TempPath("leased/b.net");
    if (c.twoNames) fs::create_hard_link(file, other);
    LeaseHolder holder(file, c.givesWay);
    if (!holder.Holds()) GTEST_SKIP() << "no lease can be taken here";
    if (!c.givesWay && !shortBreak.Set()) holder.EndOnceAsked();
    TextFileWriter w;
    const WriteResult opened = w.open(file, WriteEncoding::Utf8, c.mode);
    EXPECT_TRUE(opened) << opened.reason();
    w.writeLine("new");
    const WriteResult closed = w.close();
    EXPECT_TRUE(closed) << closed.reason();
    const bool asked = holder.End();
    if (c.givesWay) {
      EXPECT_TRUE(asked);  // the lease was met, and given up
    }
    const std::string expected = c.mode == Mode::Replace ? "new\n" : "old\nnew\n";
    EXPECT_EQ(ReadFile(file), expected);
    if (c.twoNames) {
      EXPECT_EQ(ReadFile(other), expected);
    }
    EXPECT_EQ(EntriesIn(TempPath("leased")), c.twoNames ? 2 : 1);  // no temporary left
  }
}

// A sync of the new text that fails (EIO) fails the save before the file changes, whether
// the temporary is to be renamed over the file, copied into a file of two names or renamed
// over a file appended to: the old text stays under every name and no temporary is left. A
// sync interrupted by a signal (EINTR) is tried again, and the save goes through.
TEST_F(TextFile, ASyncOfTheNewTextThatFailsKeepsTheOldFile) {
  using Mode = TextFileWriter::Mode;
  const WayThroughATemporary ways[] = {
      {"renamed over", false, Mode::Replace},
      {"copied into a file of two names", true, Mode::Replace},
      {"an append renamed over", false, Mode::Append},
  };
  const std::string section = std::string(size_t(3) << 19, 's') + "\n";  // flushed on its way
  for (const auto& way : ways) {
    for (const int error : {EIO, EINTR}) {
      SCOPED_TRACE(std::string(way.what) + ", " + std::strerror(error));
      FreshFolder("sync");
      const std::string file = WriteTemp("sync/a.net", "old\n"), other = TempPath("sync/b.net");
      if (way.twoNames) std::filesystem::create_hard_link(file, other);
      // The sync of every file (no folder) fails; an interruption comes once for each.
      const auto answer = [&](const test::AnsweredCall& c) {
        if (c.call != test::FileCall::Sync || c.folder) return 0;
        return error == EINTR && c.before > 0 ? 0 : error;
      };
      const ChildRun run = test::WithFileCallsAnswered(ui, answer, [&] {
        TextFileWriter w;
        if (!w.open(file, WriteEncoding::Utf8, way.mode)) return 3;
        w.write(section);
        const WriteResult closed = w.close();
        if (closed) return 0;
        return closed.error() == error && closed.kept().empty() ? 1 : 2;
      });
      if (run.exitCode == 77) GTEST_SKIP() << "no calls can be answered here";
      const std::string expected =
          error == EINTR ? (way.mode == Mode::Append ? "old\n" + section : section) : "old\n";
      EXPECT_EQ(run.exitCode, error == EINTR ? 0 : 1);
      EXPECT_TRUE(ReadFile(file) == expected) << ReadFile(file).size() << " bytes";
      if (way.twoNames) {
        EXPECT_TRUE(ReadFile(other) == expected);
      }
      EXPECT_EQ(EntriesIn(TempPath("sync")), way.twoNames ? 2 : 1);  // no temporary left
    }
  }
}

// A file made read-only while its new text is written keeps its old text: the close asks
// again whether the file may be written before the finished temporary takes its place,
// whether it is to be renamed over the file or copied into a file of two names, for a save
// and an append alike. The save fails with EACCES, the file keeps its bytes under every name
// and its mode, and no temporary is kept or left.
TEST_F(TextFile, AFileMadeReadOnlyWhileItIsWrittenKeepsItsText) {
  namespace fs = std::filesystem;
  using Mode = TextFileWriter::Mode;
  const WayThroughATemporary ways[] = {
      {"renamed over", false, Mode::Replace},
      {"copied into a file of two names", true, Mode::Replace},
      {"an append renamed over", false, Mode::Append},
      {"an append copied into a file of two names", true, Mode::Append},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    FreshFolder("meanwhile");
    const std::string file = WriteTemp("meanwhile/a.net", "old\n");
    const std::string other = TempPath("meanwhile/b.net");
    if (way.twoNames) fs::create_hard_link(file, other);
    TextFileWriter w;
    ASSERT_TRUE(w.open(file, WriteEncoding::Utf8, way.mode));
    w.writeLine("new");
    fs::permissions(file, fs::perms(0444));
    const WriteResult closed = w.close();
    EXPECT_FALSE(closed);
    EXPECT_EQ(closed.error(), EACCES);
    EXPECT_EQ(closed.kept(), "");
    EXPECT_EQ(ReadFile(file), "old\n");
    if (way.twoNames) {
      EXPECT_EQ(ReadFile(other), "old\n");
    }
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(EntriesIn(TempPath("meanwhile")), way.twoNames ? 2 : 1);  // no temporary left
  }
}

// An append whose old file cannot be known whole fails with the system's reason before
// anything is written, and the file keeps its text: through a temporary, a status of the old
// file that fails, and a read of it that fails midway, which is never taken for its end; in
// place, a status that fails, as the file could not be cut back to a length never known.
TEST_F(TextFile, AnAppendWhoseOldTextCannotBeReadKeepsTheFile) {
  using Mode = TextFileWriter::Mode;
  const std::string old = std::string(size_t(3) << 18, 'o') + "\n";  // read in several blocks
  const std::string file = WriteTemp("project.omx", old);
  const std::string real = std::filesystem::canonical(file).string();
  const struct {
    const char* what;
    Mode mode;
    test::FileCall call;
    int allowed;  // calls of that kind on the file let through
  } cases[] = {
      {"the status of the old file", Mode::Append, test::FileCall::Status, 0},
      {"the second read of the old text", Mode::Append, test::FileCall::Read, 1},
      {"the status of a file appended to in place", Mode::AppendInPlace, test::FileCall::Status, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTemp("project.omx", old);
    const auto answer = [&](const test::AnsweredCall& call) {
      return call.call == c.call && call.file == real && call.before >= c.allowed ? EIO : 0;
    };
    const ChildRun run = test::WithFileCallsAnswered(ui, answer, [&] {
      TextFileWriter w;
      const WriteResult opened = w.open(file, WriteEncoding::Utf8, c.mode);
      if (opened) {
        w.writeLine("*Network new");
        return w.close() ? 0 : 1;
      }
      return opened.error() == EIO ? 2 : 3;
    });
    if (run.exitCode == 77) GTEST_SKIP() << "no calls can be answered here";
    EXPECT_EQ(run.exitCode, 2);  // the open failed, with the reason
    EXPECT_TRUE(ReadFile(file) == old) << ReadFile(file).size() << " bytes";
    EXPECT_EQ(EntriesIn(dir_), 1);  // no temporary left
  }
}

// An append in place that fails is cut back to the file's length at the open; where even
// the cut-back fails, the warning says that the end of the file holds part of the new text,
// with the system's reason.
TEST_F(TextFile, AnAppendInPlaceThatCannotBeCutBackSaysSo) {
  const std::string file = WriteTemp("log1.log", "old\n");
  const std::string real = std::filesystem::canonical(file).string();
  const std::string line(size_t(3) << 19, 'l');  // written in two writes: the second fails
  for (const bool cutFails : {false, true}) {
    SCOPED_TRACE(cutFails ? "the cut-back fails" : "the cut-back goes through");
    WriteTemp("log1.log", "old\n");
    const auto answer = [&](const test::AnsweredCall& c) {
      if (c.file != real) return 0;
      if (c.call == test::FileCall::Write && c.before == 1) return EIO;
      return c.call == test::FileCall::Cut && cutFails ? EROFS : 0;
    };
    const ChildRun run = test::WithFileCallsAnswered(ui, answer, [&] {
      TextFileWriter w;
      if (!w.open(file, WriteEncoding::Utf8, TextFileWriter::Mode::AppendInPlace)) return 3;
      w.write(line);
      w.writeLine("end");
      const WriteResult closed = w.close();
      if (closed) return 0;
      WarnNotWritten(file, closed);
      return 1;
    });
    if (run.exitCode == 77) GTEST_SKIP() << "no calls can be answered here";
    EXPECT_EQ(run.exitCode, 1);
    std::string warning = test::NotWrittenWarning(file, EIO);
    if (cutFails)
      warning += "\nThe part of the new text written to the end of the file could not be cut off: " +
                 std::string(std::strerror(EROFS));
    EXPECT_EQ(run.warnings, std::vector<std::string>{warning});
    EXPECT_EQ(ReadFile(file).size(), cutFails ? 4 + line.size() : 4);
  }
}

// A file in a folder that takes no new file is updated in place from a temporary in the
// system's temporary folder, which only its owner may read, since it holds the new text of
// a file others may not be meant to read. Run by a user other than root, whom a folder of
// mode 555 binds.
TEST_F(TextFile, TheSystemTemporaryIsReadableByItsOwnerOnly) {
  namespace fs = std::filesystem;
  fs::permissions(dir_, fs::perms(0755));
  const std::string folder = TempPath("locked"), tmp = TempPath("tmp");
  fs::create_directory(folder);
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms(0777));
  const std::string file = WriteTemp("locked/a.net", "old\n");
  fs::permissions(file, fs::perms(0666));
  fs::permissions(folder, fs::perms(0555));
  const ChildRun run = AsAnotherUser(ui, tmp, [&] {
    TextFileWriter w;
    if (!w.open(file, WriteEncoding::Utf8)) return 3;
    w.writeLine("new");
    int mode = -1;
    for (const auto& e : fs::directory_iterator(tmp))
      mode = static_cast<int>(e.status().permissions() & fs::perms::all);
    if (!w.close()) return 4;
    return mode == 0600 ? 0 : 1;
  });
  fs::permissions(folder, fs::perms(0755));
  if (run.exitCode == 77) GTEST_SKIP() << "no user other than root to write as";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFile(file), "new\n");
}

TEST_F(TextFile, WriterViaTemporaryKeepsTheOldFileOnFailure) {
  std::string path = WriteTemp("omrex.ini", "old\n");
  {
    TextFileWriter w;
    ASSERT_TRUE(w.open(path, WriteEncoding::Utf8, TextFileWriter::Mode::Replace));
    w.writeLine("half");
    // Destroyed without close(): abandoned.
  }
  EXPECT_EQ(ReadFile(path), "old\n");

  // The rename fails when a directory stands in the way.
  std::string blocked = TempPath("blocked.ini");
  std::filesystem::create_directory(blocked);
  TextFileWriter b;
  ASSERT_TRUE(b.open(blocked, WriteEncoding::Utf8, TextFileWriter::Mode::Replace));
  b.writeLine("x");
  EXPECT_FALSE(b.close());
  EXPECT_TRUE(std::filesystem::is_directory(blocked));

  TextFileWriter w;
  ASSERT_TRUE(w.open(path, WriteEncoding::Utf8WithBom, TextFileWriter::Mode::Replace));
  w.writeLine("new");
  EXPECT_EQ(ReadFile(path), "old\n");  // untouched until the close
  EXPECT_TRUE(w.close());
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF" "new\n");

  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(TextFile, WriterReplacesWhatALinkNamesAndKeepsTheMode) {
  const std::string real = WriteTemp("real.net", "old\n");
  std::filesystem::permissions(real, std::filesystem::perms(0640));
  std::filesystem::create_directory(TempPath("links"));
  const std::string link = TempPath("links/link.net");
  std::filesystem::create_symlink(real, link);
  TextFileWriter w;
  ASSERT_TRUE(w.open(link, WriteEncoding::Utf8));
  w.writeLine("new");
  ASSERT_TRUE(w.close());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new\n");
  EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640));
  // A name too long for the temporary's usual name still gets a temporary beside it.
  const std::string longName = TempPath(std::string(250, 'n') + ".net");
  ASSERT_TRUE(w.open(longName, WriteEncoding::Utf8));
  w.writeLine("long");
  ASSERT_TRUE(w.close());
  EXPECT_EQ(ReadFile(longName), "long\n");
  int entries = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) entries += !e.is_directory();
  EXPECT_EQ(entries, 3);  // real.net, the link and the long one: no temporaries
}

TEST_F(TextFile, WriterGivesUpWithoutTouchingTheOldFile) {
  const std::string path = WriteTemp("keep.txt", "old\n");
  TextFileWriter w;
  ASSERT_TRUE(w.open(path, WriteEncoding::Utf8));
  w.writeLine(std::string(3 << 20, 'x'));  // flushed to the temporary already
  w.discard();
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(ReadFile(path), "old\n");
  ASSERT_TRUE(w.open(path, WriteEncoding::Utf8, TextFileWriter::Mode::Append));
  w.writeLine("more");
  w.discard();
  EXPECT_EQ(ReadFile(path), "old\n");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// An append gives the file the old text and the section together, at the close: until then
// the file holds the old text alone. A file of two names gets the section under both and
// keeps its mode, with no temporary left.
TEST_F(TextFile, AnAppendChangesTheFileOnlyWhenItIsWhole) {
  const std::string old = std::string(size_t(3) << 19, 'o') + "\n";  // more than one block
  const std::string section = std::string(size_t(3) << 20, 's') + "\n";
  const std::string path = WriteTemp("project.omx", old), other = TempPath("other.omx");
  std::filesystem::create_hard_link(path, other);
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  TextFileWriter w;
  ASSERT_TRUE(w.open(path, WriteEncoding::Utf8WithBom, TextFileWriter::Mode::Append));
  w.write(section);  // flushed on its way
  EXPECT_TRUE(ReadFile(path) == old) << ReadFile(path).size() << " bytes";
  ASSERT_TRUE(w.close());
  EXPECT_TRUE(ReadFile(path) == old + section);  // no mark: the file held text
  EXPECT_TRUE(ReadFile(other) == old + section);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 2);

}

// An append to a file that its user may write but not read (mode 222, written by a user
// other than root, whom the mode does not bind) is refused with the system's reason: the old
// text cannot be copied, and a section added in place would be left cut at the file's end by
// a failure or a kill midway. The file keeps its bytes and its mode, no temporary is left,
// and the file counts as not written, so that a batch run ends with 1.
TEST_F(TextFile, AnAppendToAFileThatCannotBeReadIsRefused) {
  namespace fs = std::filesystem;
  fs::permissions(dir_, fs::perms(0755));
  const std::string folder = TempPath("shared");
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0777));
  const std::string old = "*Network old\n*Vertices 1\n1 \"a\"\n";
  const std::string file = WriteTemp("shared/write only.omx", old);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  }
  fs::permissions(file, fs::perms(0222));
  const ChildRun run = AsAnotherUser(ui, folder, [&] {
    const int64_t counted = TheRunOutcome().filesNotWritten;
    TextFileWriter w;
    const WriteResult opened =
        w.open(file, WriteEncoding::Utf8WithBom, TextFileWriter::Mode::Append);
    if (opened) {
      w.writeLine("*Network new");
      return w.close() ? 1 : 2;
    }
    WarnNotWritten(file, opened);
    const RunOutcome& outcome = TheRunOutcome();
    return outcome.filesNotWritten == counted + 1 && outcome.ExitCode() == 1 ? 0 : 3;
  });
  if (run.exitCode == 77) GTEST_SKIP() << "no user other than root to write as";
  EXPECT_EQ(run.exitCode, 0);  // refused, and counted
  EXPECT_EQ(run.warnings, std::vector<std::string>{test::NotWrittenWarning(file, EACCES)});
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0222));
  fs::permissions(file, fs::perms(0644));
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_EQ(EntriesIn(folder), 1);  // no temporary left
}

TEST_F(TextFile, BinaryWriterTakesTheTextFilesPath) {
  // No mark, no conversion, no line ends added: the bytes as given.
  const std::string bytes("\xEF\xBB\xBF\0\x80\xFF\r\n\x96 &#1;", 14);
  const std::string file = WriteTemp("picture.bin", "old");
  std::filesystem::permissions(file, std::filesystem::perms(0604));
  BinaryFileWriter w;
  ASSERT_TRUE(w.open(file));
  w.write(bytes.data(), 4);
  w.write(std::string_view(bytes).substr(4));
  EXPECT_EQ(ReadFile(file), "old");  // untouched until the close
  ASSERT_TRUE(w.close());
  EXPECT_EQ(ReadFile(file), bytes);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0604));
  // Device nodes of the test's own, with the numbers of the null and the full device (never
  // the system's, which a writer renaming over them would replace for everyone).
  const std::string null = TempPath("null"), full = TempPath("full");
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    GTEST_SKIP() << "no device node can be made here";
  ASSERT_TRUE(w.open(null));
  w.write(bytes);
  EXPECT_TRUE(w.close());
  ASSERT_TRUE(w.open(full));
  w.write(bytes);
  EXPECT_FALSE(w.close());  // a full device is a file not written
  for (const std::string& node : {null, full})
    EXPECT_TRUE(std::filesystem::is_character_file(node)) << node;
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) entries += !e.is_directory();
  EXPECT_EQ(entries, 3);  // no temporary left beside them
}

// A file of two names (a hard link) is updated in place: both names show the new bytes of
// every length, the file stays the one it was, with its mode, and a write given up leaves
// the old bytes under both. The text writer and the byte writer alike.
TEST_F(TextFile, WriterUpdatesEveryNameOfAFile) {
  const struct {
    const char* kind;
    std::function<bool(const std::string& file, const std::string& bytes, bool giveUp)> write;
  } writers[] = {
      {"text",
       [](const std::string& file, const std::string& bytes, bool giveUp) {
         TextFileWriter w;
         if (!w.open(file, WriteEncoding::Utf8)) return false;
         w.write(bytes);
         if (giveUp) w.discard();
         return !giveUp && w.close();
       }},
      {"bytes",
       [](const std::string& file, const std::string& bytes, bool giveUp) {
         BinaryFileWriter w;
         if (!w.open(file)) return false;
         w.write(bytes.data(), bytes.size());
         if (giveUp) w.discard();
         return !giveUp && w.close();
       }},
  };
  const std::string longer(3 << 20, 'L');  // more than the writers' buffer
  for (const auto& w : writers) {
    SCOPED_TRACE(w.kind);
    FreshFolder("names");
    const std::string first = WriteTemp("names/first.net", "the old bytes\n");
    const std::string second = TempPath("names/second.net");
    std::filesystem::create_hard_link(first, second);
    std::filesystem::permissions(first, std::filesystem::perms(0640));
    struct stat before {};
    ASSERT_EQ(::stat(first.c_str(), &before), 0);
    for (const std::string& bytes : {std::string("new\n"), longer, std::string("short again\n"), std::string()}) {
      SCOPED_TRACE(bytes.size());
      ASSERT_TRUE(w.write(first, bytes, false));
      EXPECT_EQ(ReadFile(first), bytes);
      EXPECT_EQ(ReadFile(second), bytes);
      struct stat after {};
      ASSERT_EQ(::stat(second.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_nlink, 2u);
      EXPECT_EQ(after.st_mode & 07777, 0640u);
    }
    ASSERT_TRUE(w.write(second, "kept\n", false));
    EXPECT_FALSE(w.write(first, longer, true));
    EXPECT_EQ(ReadFile(first), "kept\n");
    EXPECT_EQ(ReadFile(second), "kept\n");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(TempPath("names"))) entries += !e.is_directory();
    EXPECT_EQ(entries, 2);  // no temporary left
  }
}

// A file written over keeps its owner and group where the process may give them (root), and
// its mode, set-group-ID bit included, whether it is replaced or, having two names, updated
// in place.
TEST_F(TextFile, WriterKeepsTheOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;
  for (const bool linked : {false, true}) {
    for (const bool bytes : {false, true}) {
      SCOPED_TRACE(std::string(linked ? "two names, " : "one name, ") + (bytes ? "bytes" : "text"));
      const std::string file = WriteTemp("picture.jpg", "old");
      const std::string other = TempPath("other.jpg");
      std::filesystem::remove(other);
      if (linked) std::filesystem::create_hard_link(file, other);
      ASSERT_EQ(::chown(file.c_str(), kNobody, kNogroup), 0);
      ASSERT_EQ(::chmod(file.c_str(), 02640), 0);
      if (bytes) {
        BinaryFileWriter w;
        ASSERT_TRUE(w.open(file));
        w.write("new", 3);
        ASSERT_TRUE(w.close());
      } else {
        TextFileWriter w;
        ASSERT_TRUE(w.open(file, WriteEncoding::Utf8));
        w.write("new");
        ASSERT_TRUE(w.close());
      }
      struct stat st {};
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kNobody);
      EXPECT_EQ(st.st_gid, kNogroup);
      EXPECT_EQ(st.st_mode & 07777, 02640u);
      EXPECT_EQ(ReadFile(file), "new");
      if (linked) {
        EXPECT_EQ(ReadFile(other), "new");
      }
    }
  }
  // A user who may write the file of another, but not give a new file to that owner, updates
  // it in place: it stays the other's, with the new bytes.
  std::filesystem::create_directory(TempPath("shared"));
  std::filesystem::permissions(TempPath("shared"), std::filesystem::perms(0777));
  const std::string theirs = WriteTemp("shared/theirs.net", "old\n");
  std::filesystem::permissions(theirs, std::filesystem::perms(0666));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    TextFileWriter w;
    if (!w.open(theirs, WriteEncoding::Utf8)) ::_exit(3);
    w.write("written by nobody\n");
    ::_exit(w.close() ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(theirs), "written by nobody\n");
  struct stat st {};
  ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(TempPath("shared"))) entries += !e.is_directory();
  EXPECT_EQ(entries, 1);  // no temporary left
}

TEST_F(TextFile, TheTextOfAFileToAppendIsFoundInBlocks) {
  // Long enough to be read in several blocks, with sequences cut by every block boundary.
  std::string euros;
  for (int i = 0; i < 200000; ++i) euros += "\xE2\x82\xAC";
  std::string late(700000, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    ExistingText text;
  } cases[] = {
      {"empty", "", ExistingText::Empty},
      {"ASCII", "*Network a\n", ExistingText::Utf8},
      {"UTF-8", "Z\xC3\xBCrich\n", ExistingText::Utf8},
      {"code page", "Z\xFCrich\n", ExistingText::Other},
      {"mark", "\xEF\xBB\xBF" "Z\xFCrich", ExistingText::Utf8WithBom},
      {"part of a mark", "\xEF\xBB", ExistingText::Other},
      {"long UTF-8", euros, ExistingText::Utf8},
      {"long UTF-8 cut at the end", euros + "\xE2\x82", ExistingText::Other},
      {"code page far on", late + "\xE9t\xE9", ExistingText::Other},
      {"UTF-8 far on", late + "\xC3\xA9t\xC3\xA9", ExistingText::Utf8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextOfFileToAppend(WriteTemp("project.omx", c.bytes)), c.text) << c.name;
  EXPECT_EQ(TextOfFileToAppend(TempPath("missing.omx")), ExistingText::Empty);
  EXPECT_EQ(TextOfFileToAppend(dir_.string()), ExistingText::Empty);
  // A pipe that no one writes to is not waited for, and a device is not read (one of the
  // test's own, with the numbers of the zero device, which never ends).
  const std::string fifo = TempPath("pipe.omx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(TextOfFileToAppend(fifo), ExistingText::Empty);
  const std::string zero = TempPath("zero.omx");
  if (::mknod(zero.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) != 0)
    GTEST_SKIP() << "no device node can be made here";
  EXPECT_EQ(TextOfFileToAppend(zero), ExistingText::Empty);
}

TEST_F(TextFile, WriterRefusesAPipeThatNoOneReadsAtOnce) {
  const std::string fifo = TempPath("pipe.net");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TextFileWriter w;
  for (TextFileWriter::Mode mode : {TextFileWriter::Mode::Replace, TextFileWriter::Mode::Append,
                                    TextFileWriter::Mode::AppendInPlace})
    EXPECT_FALSE(w.open(fifo, WriteEncoding::Utf8, mode));
  EXPECT_FALSE(FileWriteTest(fifo));
  // Read by someone: written in place, the pipe stays.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(FileWriteTest(fifo));
  ASSERT_TRUE(w.open(fifo, WriteEncoding::Utf8WithBom));
  w.writeLine("*Vertices 1");
  EXPECT_TRUE(w.close());
  char got[64] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 15);
  ::close(reader);
  EXPECT_EQ(std::string(got), "\xEF\xBB\xBF*Vertices 1\n");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(TextFile, ANewFileIsNeverOneThatExists) {
  const std::string taken = WriteTemp("log1.log", "old\n");
  const std::string link = TempPath("log2.log");
  std::filesystem::create_symlink(TempPath("nothing.log"), link);
  TextFileWriter w;
  for (const std::string& name : {taken, link}) {
    errno = 0;
    EXPECT_FALSE(w.open(name, WriteEncoding::Utf8, TextFileWriter::Mode::New)) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(ReadFile(taken), "old\n");
  EXPECT_FALSE(std::filesystem::exists(TempPath("nothing.log")));
  const std::string fresh = TempPath("log3.log");
  ASSERT_TRUE(w.open(fresh, WriteEncoding::Utf8, TextFileWriter::Mode::New));
  w.writeLine("NETBEGIN 1");
  EXPECT_TRUE(w.close());
  EXPECT_EQ(ReadFile(fresh), "NETBEGIN 1\n");
}

// ---------------------------------------------------------------- extensions
TEST_F(TextFile, DefaultExtensionRules) {
  const auto shortExt = ExtensionRule::NoShortExtension;
  const auto fourth = ExtensionRule::FourthLastNotDot;
  struct Case {
    const char* name;
    ExtensionRule rule;
    const char* result;
  } cases[] = {
      {"net1", shortExt, "net1.net"},
      {"a.b", shortExt, "a.b"},
      {"a.bc", shortExt, "a.bc"},
      {"a.bcd", shortExt, "a.bcd"},
      {"a.bcde", shortExt, "a.bcde.net"},
      {"a.", shortExt, "a..net"},  // the last character does not count
      {"x", shortExt, "x.net"},
      {"dir.d/file", shortExt, "dir.d/file.net"},
      {"a.bcd", fourth, "a.bcd"},
      {"a.bc", fourth, "a.bc.net"},
      {"ab", fourth, "ab.net"},
      {"", fourth, ".net"},
      // Characters, not bytes: the fourth-last character of "a.üüü" is ".".
      {"a.\xC3\xBC\xC3\xBC\xC3\xBC", fourth, "a.\xC3\xBC\xC3\xBC\xC3\xBC"},
      {"a.\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", shortExt, "a.\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC.net"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithDefaultExtension(c.name, ".net", c.rule), c.result) << c.name;
}

}  // namespace
}  // namespace omrex
