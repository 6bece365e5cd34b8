/*
 * Checks how the text of a report grows, how the window's copy follows it, how it reaches files,
 * and how the session log takes its lines. A test opens a block, writes lines and closes it with
 * the matching end call, then compares the model behind Report() with what the frontend object ui
 * recorded and with the files on disk. The report, the options, the file names and the progress
 * timer are global, so the fixture resets the report around each test and the tests set the
 * globals they depend on. Elapsed times differ from run to run and are masked or checked by shape.
 */
#include "model/session/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/session/options.h"
#include "model/session/sessionlog.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "support/fixture.h"
#include "support/reads_turned_down.h"

namespace omrex::test {
namespace {

// Frames the title of a command or Info block; the dashes below frame a list that comes from
// another window or from the scratch file.
const std::string kRule(78, '=');
const std::string kDash(78, '-');
// The UTF-8 byte order mark, expected at the start of saved files unless WriteEncoding is set to
// 1.
const std::string kBom = "\xEF\xBB\xBF";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when text is an elapsed time h:mm:ss (any number of hour digits).
bool IsElapsedText(const std::string& t) {
  // The first colon ends the hours. Exactly five characters must follow it, so "48:00:05" has its
  // colon at 2 and a size of 8. Checking the size first keeps the fixed offsets further down
  // inside the string. Digits are checked but not their range, so "0:99:99" passes too.
  const size_t colon = t.find(':');
  if (colon == 0 || colon == std::string::npos || t.size() != colon + 6) return false;
  for (size_t k = 0; k < colon; ++k)
    if (!IsDigit(t[k])) return false;
  return IsDigit(t[colon + 1]) && IsDigit(t[colon + 2]) && t[colon + 3] == ':' &&
         IsDigit(t[colon + 4]) && IsDigit(t[colon + 5]);
}

// Replaces the elapsed time after every " Time spent:  " by "T".
std::string MaskTime(std::string s) {
  // The text after the key up to the line end is replaced only when it has the form of an elapsed
  // time. A malformed time stays as it is and makes the comparison in the test fail.
  const std::string key = " Time spent:  ";
  // The search goes on one character after the last key found, so the loop ends even though the
  // replaced key is still in the text.
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1)) {
    const size_t start = at + key.size();
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    if (IsElapsedText(s.substr(start, end - start))) s.replace(start, end - start, "T");
  }
  return s;
}

class ReportTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    // Report() outlives a single test, so lines and tags left by an earlier one are dropped here,
    // and again in TearDown before the base fixture is taken down.
    ResetReport();
  }
  void TearDown() override {
    ResetReport();
    OmrexTest::TearDown();
  }
  // The report with every time line masked as " Time spent:  T".
  static std::vector<std::string> Masked(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(MaskTime(l));
    return out;
  }
};

// While the block runs, " Working..." is its last line. Nothing is added after it here, so
// EndReport puts the time line in its place and five lines remain. The block's title also goes to
// the session log, as a line starting with "% ".
TEST_F(ReportTest, BlockWithoutLinesEndsWithTimeLineInPlaceOfWorking) {
  BeginReport("Strong Components");
  EXPECT_TRUE(Report().commandRunning);
  EXPECT_TRUE(ui.commandRunning);
  EXPECT_EQ(ui.reportCaption, "Report");
  EXPECT_EQ(Report().Lines().back(), " Working...");
  EndReport();
  const std::vector<std::string> expected{"", kRule, "Strong Components", kRule, " Time spent:  T"};
  EXPECT_EQ(Masked(Report().Lines()), expected);
  // The window's copy followed the replacement.
  EXPECT_EQ(Masked(ui.reportLines), expected);
  EXPECT_FALSE(ui.commandRunning);
  EXPECT_EQ(ui.reportShown, 1);
  EXPECT_EQ(ReadFile(SessionLogFileName), "% Strong Components\n");
}

// Once a line follows " Working...", that is no longer the last line: it stays, and the time line
// is appended as the seventh.
TEST_F(ReportTest, BlockWithLinesKeepsWorkingAndAppendsTimeLine) {
  BeginReport("Degree");
  ReportLine(" Number of components: 3");
  EndReport();
  const std::vector<std::string> expected{
      "", kRule, "Degree", kRule, " Working...", " Number of components: 3", " Time spent:  T"};
  EXPECT_EQ(Masked(Report().Lines()), expected);
  EXPECT_EQ(Masked(ui.reportLines), expected);
}

TEST_F(ReportTest, InfoBlockHasNeitherWorkingNorTimeLine) {
  Report().windowTag = 1;  // an Info block shows the window all the same
  BeginInfoReport("Info");
  ReportLine("x");
  EndInfoReport();
  EXPECT_EQ(Report().Lines(), (std::vector<std::string>{"", kRule, "Info", kRule, "x"}));
  EXPECT_EQ(ui.reportShown, 1);
  EXPECT_FALSE(ui.commandRunning);
  EXPECT_EQ(ReadFile(SessionLogFileName), "% Info\n");
}

TEST_F(ReportTest, HiddenReportWindowIsNotShownByCommandBlock) {
  Report().windowTag = 1;
  BeginReport("Quiet");
  EndReport();
  EXPECT_EQ(ui.reportShown, 0);
  // The hidden window loses no text: blank line, rule, title, rule and time line are in the model.
  EXPECT_EQ(Report().Lines().size(), 5u);
}

TEST_F(ReportTest, RepeatModeWritesNothingButRestartsTheTimer) {
  Report().repeatTag = 1;
  // Start from zero, so that a value above 1.0e9 further down can only have been set by the calls
  // in between.
  ReportStartTime = LastProgressTime = 0.0;
  BeginReport("Repeated");
  ReportLine("line");
  WriteSessionLog("N 1 COMP 1 (10)");
  EndReport();
  BeginInfoReport("Info");
  EndInfoReport();
  EXPECT_TRUE(Report().Lines().empty());
  EXPECT_TRUE(ui.reportLines.empty());
  EXPECT_FALSE(ui.commandRunning);
  EXPECT_GT(ReportStartTime, 1.0e9);
  EXPECT_EQ(LastProgressTime, ReportStartTime);
  EXPECT_EQ(ReadFile(SessionLogFileName), "");
}

// After two blocks the file holds one mark at its start and the first block once, so the second
// save replaced the file rather than adding the whole text to it again.
TEST_F(ReportTest, AutoReportSavesWholeTextAfterEveryBlock) {
  ReportFileName = TempPath("rep1.rep");
  Options().AutoReport = true;
  BeginReport("First");
  EndReport();
  BeginInfoReport("Second");
  ReportLine("a");
  EndInfoReport();
  std::string saved = ReadFile(ReportFileName);
  // Must be an ASSERT: with a file shorter than three bytes, the substr(3) that follows would
  // throw.
  ASSERT_EQ(saved.substr(0, 3), kBom);
  saved = MaskTime(saved.substr(3));
  EXPECT_EQ(saved, "\n" + kRule + "\nFirst\n" + kRule + "\n Time spent:  T\n\n" + kRule +
                       "\nSecond\n" + kRule + "\na\n");
}

// Fractions are cut, not rounded (59.999 gives 59 seconds), hours run on past a day (2 * 86400 + 5
// seconds give 48:00:05), and a negative time counts as zero.
TEST_F(ReportTest, ElapsedTimeShowsTotalHours) {
  const std::vector<std::pair<double, std::string>> cases{
      {0.0, "0:00:00"},      {5.9, "0:00:05"},        {59.999, "0:00:59"},
      {3661.0, "1:01:01"},   {2 * 86400 + 5, "48:00:05"}, {-3.0, "0:00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ElapsedTimeText(seconds), text) << seconds;
  EXPECT_EQ(TimeSpentLine(49 * 3600 + 61), " Time spent:  49:01:01");
}

TEST_F(ReportTest, ProgressLinesAtMostEveryInterval) {
  // The last progress line lies far in the past, so the first call is due. That call also moves
  // LastProgressTime to the present, which is why the second call, made at once, is not due.
  LastProgressTime = 0.0;
  EXPECT_TRUE(ProgressDue(10.0));
  EXPECT_GT(LastProgressTime, 1.0e9);
  EXPECT_FALSE(ProgressDue(10.0));

  // The 6 is the width of the percentage: 45.5 with two decimals takes five characters and gets
  // one leading space.
  ReportProgress(45.5, 6, "% lines sorted. Time spent: ", NowSeconds());
  ASSERT_EQ(Report().Lines().size(), 1u);
  const std::string& line = Report().Lines()[0];
  const std::string head = " 45.50% lines sorted. Time spent: ";
  EXPECT_EQ(line.substr(0, head.size()), head);
  EXPECT_TRUE(IsElapsedText(line.substr(head.size()))) << line;
}

TEST_F(ReportTest, SessionLogLinesAreAppendedAndFailuresWarned) {
  EXPECT_TRUE(WriteSessionLog("NETBEGIN 1"));
  EXPECT_TRUE(WriteSessionLog("N 1 RDN \"a.net\" (3)"));
  EXPECT_EQ(ReadFile(SessionLogFileName), "NETBEGIN 1\nN 1 RDN \"a.net\" (3)\n");

  // The folder does not exist, so the write fails with ENOENT, and the warning quotes the line
  // that was lost.
  SessionLogFileName = TempPath("missing/dir/log1.log");
  EXPECT_FALSE(WriteSessionLog("x"));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], NotWrittenWarning(SessionLogFileName, ENOENT) +
                                "\nThe session log stops before the line:\nx");

  SessionLogFileName.clear();  // no session log: nothing to write
  EXPECT_TRUE(WriteSessionLog("x"));
}

// A log that cannot take a line stops before it and warns once, however many lines follow:
// no later line goes into it, not even once its folder is there again, as the log would
// miss the line before it. A log of another name takes lines, and so does the log begun
// afresh under the name of the one that stopped; a later failure warns again.
TEST_F(ReportTest, UnwritableSessionLogWarnsOnce) {
  // Only the path is made here; the folder itself is missing until create_directory below, so the
  // first 50 lines fail.
  const std::filesystem::path folder = TempPath("logs");
  const std::string stopped = (folder / "log1.log").string();
  SessionLogFileName = stopped;
  // The counter is compared as a difference, so failures counted before this test do not matter.
  const int64_t failures = SessionLogFailures();
  for (int line = 0; line < 50; ++line) EXPECT_FALSE(WriteSessionLog("C 1 IDPART (4)"));
  EXPECT_EQ(SessionLogFailures(), failures + 50);  // a repetition sees every line lost
  const std::string notWritten =
      NotWrittenWarning(stopped, ENOENT) + "\nThe session log stops before the line:\n";
  EXPECT_EQ(ui.warnings, std::vector<std::string>{notWritten + "C 1 IDPART (4)"});
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(WriteSessionLog("C 2 IDPART (4)"));
  EXPECT_FALSE(std::filesystem::exists(stopped));
  SessionLogFileName = (folder / "log2.log").string();
  EXPECT_TRUE(WriteSessionLog("C 2 IDPART (4)"));
  EXPECT_EQ(ReadFile(SessionLogFileName), "C 2 IDPART (4)\n");
  SessionLogFileName = stopped;
  // Writing the header starts the log anew and ends its stopped state; without it the next line
  // would be refused, as "C 2" was.
  ASSERT_TRUE(WriteLogHeader(stopped));
  EXPECT_TRUE(WriteSessionLog("C 3 IDPART (4)"));
  EXPECT_EQ(ReadFile(stopped), LogHeaderText() + "C 3 IDPART (4)\n");
  // Removing the folder makes the restarted log fail again. "C 4" brings the second warning, while
  // "C 5" falls into the same stop and brings none.
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(WriteSessionLog("C 4 IDPART (4)"));
  EXPECT_FALSE(WriteSessionLog("C 5 IDPART (4)"));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{notWritten + "C 1 IDPART (4)",
                                                   notWritten + "C 4 IDPART (4)"}));
}

// With an empty file name the list is written to x.tmp and read back into the report as a dashed
// block closed by a blank line. The two-byte character shows that the text survives this detour,
// and the report file is saved as well.
TEST_F(ReportTest, ListOfAnotherWindowGoesThroughScratchFileIntoReport) {
  ReportFileName = TempPath("rep1.rep");
  Options().WriteEncoding = 1;  // UTF-8 without the mark
  ASSERT_TRUE(SaveStringsOrToReport({"Form3", "Partition"}, {"1 2", "\xC5\xBD"}, ""));
  EXPECT_EQ(ReadFile(TempPath("x.tmp")), "1 2\n\xC5\xBD\n");
  const std::vector<std::string> expected{"", kDash, "Partition", kDash, "1 2", "\xC5\xBD", ""};
  EXPECT_EQ(Report().Lines(), expected);
  EXPECT_EQ(ui.reportShown, 1);
  EXPECT_EQ(ReadFile(ReportFileName), "\n" + kDash + "\nPartition\n" + kDash + "\n1 2\n\xC5\xBD\n\n");
}

TEST_F(ReportTest, ReportWindowSavesOnlyItsTextAndNamedFilesGetTheChosenMark) {
  ReportFileName = TempPath("rep1.rep");
  Report().Append("only line");
  // The report window's own lines must not be appended to the report they come from: an empty name
  // saves them to ReportFileName, and the line count stays at 1.
  ASSERT_TRUE(SaveStringsOrToReport({ReportWindowName, "Report"}, Report().Lines(), ""));
  EXPECT_EQ(ReadFile(ReportFileName), kBom + "only line\n");
  EXPECT_EQ(Report().Lines().size(), 1u);

  const std::string name = TempPath("list.txt");
  ASSERT_TRUE(SaveStringsOrToReport({"Form3", "P"}, {"a", "b"}, name));
  EXPECT_EQ(ReadFile(name), kBom + "a\nb\n");
  Options().WriteEncoding = 1;
  // An empty list still replaces the earlier content, and without the mark the file has no bytes.
  ASSERT_TRUE(SaveStringsOrToReport({"Form3", "P"}, {}, name));
  EXPECT_EQ(ReadFile(name), "");

  EXPECT_FALSE(SaveStringsOrToReport({"Form3", "P"}, {"a"}, TempPath("no/such/dir/f.txt")));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], NotWrittenWarning(TempPath("no/such/dir/f.txt"), ENOENT));
}

// Unlike SaveStringsOrToReport, the list box call appends a block even when the report window is
// named. In a tree the level of an item becomes its number of tabs, so {2, "b"} gives "\t\tb".
TEST_F(ReportTest, ListBoxAndTreeViewAlwaysGoToReportWithoutFileName) {
  ReportFileName = TempPath("rep1.rep");
  ASSERT_TRUE(SaveListBoxOrToReport({ReportWindowName, "Report"}, {"item"}, ""));
  ASSERT_TRUE(SaveTreeViewOrToReport({"Form8", "Hierarchy"}, {{0, "Root"}, {1, "a"}, {2, "b"}}, ""));
  const std::vector<std::string> expected{"", kDash, "Report", kDash, "item", "",
                                          "", kDash, "Hierarchy", kDash, "Root", "\ta", "\t\tb", ""};
  EXPECT_EQ(Report().Lines(), expected);
}

TEST_F(ReportTest, TempFileIsReadWithAnyLineEnds) {
  // One file mixes CR LF, CR and LF ends. The mark is dropped, the empty line between "c" and "d"
  // is kept, and the last line counts although it has no line end.
  WriteTemp("x.tmp", kBom + "a\r\nb\rc\n\nd");
  ASSERT_TRUE(AppendTempFileToReport("Cap"));
  const std::vector<std::string> expected{"", kDash, "Cap", kDash, "a", "b", "c", "", "d", ""};
  EXPECT_EQ(Report().Lines(), expected);

  std::filesystem::remove(TempPath("x.tmp"));
  EXPECT_FALSE(AppendTempFileToReport("Cap"));
  EXPECT_EQ(ui.warnings.size(), 1u);
}

// A scratch file whose read fails midway appends nothing to the report, and says why;
// unhindered, the whole file is appended.
TEST_F(ReportTest, ATempFileWhoseReadFailsMidwayAppendsNothing) {
  std::string text;
  for (int k = 1; k <= 150000; ++k) text += "line " + std::to_string(k) + "\n";
  const std::string path = WriteTemp("x.tmp", text);
  {
    // The monitor lives in this inner scope, so it is gone when the same file is read again below.
    const ReadsTurnedDownAfter monitor(path, 1);
    if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
    EXPECT_FALSE(AppendTempFileToReport("Cap"));
  }
  // Not even the heading of the block is left behind by the failed read.
  EXPECT_TRUE(Report().Lines().empty());
  EXPECT_EQ(ui.warnings, std::vector<std::string>{TurnedDownWarning(path)});
  ASSERT_TRUE(AppendTempFileToReport("Cap"));
  // The 5 are the blank line, dashes, caption and dashes in front and the blank line at the end.
  // File line k therefore stands at index k + 3, the last one at 150003.
  ASSERT_EQ(Report().Lines().size(), 150000u + 5);
  EXPECT_EQ(Report().Lines()[150003], "line 150000");
}

TEST_F(ReportTest, EmptyReportClearsModelAndWindow) {
  BeginInfoReport("x");
  EndInfoReport();
  Report().Clear();
  EXPECT_TRUE(Report().Lines().empty());
  EXPECT_TRUE(ui.reportLines.empty());
  Report().Append("a");
  Report().Append("b");
  // Text() ends the last line with a line feed too.
  EXPECT_EQ(Report().Text(), "a\nb\n");
}

}  // namespace
}  // namespace omrex::test
