/*
 * Checks how partition and permutation files, and the matching sections of a project file, are
 * written and read back. Tests build an object with NewPartition or from bytes put in a temporary
 * file, then compare its values, its label and the traces of the run: warnings, messages, report
 * lines and the session log. The object lists, the current objects and the number counters are
 * shared global state, so an expected "C 2" or "2. " depends on how many objects of that kind the
 * test made before. One flag selects the kind throughout: true for partitions, false for
 * permutations.
 */
#include <sstream>
#include <string>
#include <vector>

#include "model/commands/object_reads.h"
#include "model/session/shell.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/files/partition_files.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/textfile.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class PartitionFilesTest : public OmrexTest {
 protected:
  // The values p[1..dimen] of an object.
  static std::vector<int32_t> Values(const clu1* c) {
    // Values are 1-based: slot 0 of p is a filler, so p needs dimen + 1 elements. With p = {0, 4,
    // -5, 6} and dimen 3 this gives {4, -5, 6}.
    return std::vector<int32_t>(c->p.begin() + 1, c->p.begin() + 1 + c->dimen);
  }
  // The command lines of the session log (report titles, "% ..." lines, left out).
  std::vector<std::string> Commands() const {
    // The log is read afresh on each call and its order is kept, so back() on the result is the
    // latest command.
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
  }
  // Returns null on failure instead of CurrentPartition, which after a failed read may still point
  // to an older object and would look like a success.
  kazclu ReadClu(const std::string& bytes, const std::string& name = "in.clu") {
    const std::string path = WriteTemp(name, bytes);
    return ReadPartitionFile(path, true).ok ? CurrentPartition
                                                                           : nullptr;
  }
};

TEST_F(PartitionFilesTest, WriterAppendsTheExtensionWritesTheValuesAndLogs) {
  Options().WriteEncoding = 1;  // UTF-8 without the mark: the bytes are plain
  // Takes number 1, so that the partition written is number 2 and the log line must show the
  // object's own number, "C 2".
  NewPartition(PartitionList, CurrentPartition, 1, true);
  kazclu c = NewPartition(PartitionList, CurrentPartition, 3, true);
  // One below MissingValue is the largest ordinary value and must come out as the plain number
  // 999999998.
  c->p = {0, 1, 1, MissingValue - 1};
  const std::string name = TempPath("a");
  ASSERT_TRUE(WritePartitionFile(c, name, true));
  EXPECT_EQ(ReadFile(name + ".clu"), "*Vertices 3\n1\n1\n999999998\n");
  EXPECT_EQ(Commands(), std::vector<std::string>{"C 2 WC \"" + name + ".clu\" (3)"});
  const auto& r = ui.reportLines;
  EXPECT_NE(std::find(r.begin(), r.end(), "Saving partition to file   ---    " + name + ".clu"),
            r.end());

  // A permutation gets ".per"; a name with an extension keeps it; while recording, "?".
  kazclu p = NewPartition(PermutationList, CurrentPermutation, 2, false);
  p->p = {0, 2, 1};
  // Recording changes the log line but not the file written: both names below are still used on
  // disk.
  MacroRecording = true;
  ASSERT_TRUE(WritePartitionFile(p, TempPath("b"), false));
  ASSERT_TRUE(WritePartitionFile(p, TempPath("c.txt"), false));
  EXPECT_EQ(ReadFile(TempPath("b.per")), "*Vertices 2\n2\n1\n");
  EXPECT_EQ(ReadFile(TempPath("c.txt")), "*Vertices 2\n2\n1\n");
  EXPECT_EQ(Commands().back(), "P 1 WP \"?\" (2)");
}

TEST_F(PartitionFilesTest, WriterHonoursTheByteOrderMarkChoice) {
  kazclu c = NewPartition(PartitionList, CurrentPartition, 1, true);
  c->p = {0, 7};
  Options().WriteEncoding = 0;
  ASSERT_TRUE(WritePartitionFile(c, TempPath("bom.clu"), true));
  // The '*' ends the last hex escape. A digit or a letter from a to f placed directly after \xBF
  // would be taken as part of it.
  EXPECT_EQ(ReadFile(TempPath("bom.clu")), "\xEF\xBB\xBF*Vertices 1\n7\n");
}

// The expected values also fix the expected dimension, as their count is compared with dimen.
// Vertices the file gives no value for must therefore be listed as 0.
struct ReadCase {
  const char* what;
  const char* bytes;
  std::vector<int32_t> values;
};

TEST_F(PartitionFilesTest, ReaderTable) {
  // Two rules can meet in one case. In "[4,-5]" the minus follows a comma and so separates, which
  // gives 4 and 5; with "(-1)" read as 1 before them and a dimension of 2, the 5 is surplus and
  // {1, 4} remains. 1500000000 would fit into 32 bits but is still cut to MissingValue, while
  // -3000000000 does not fit and becomes INT32_MIN.
  const std::vector<ReadCase> cases = {
      {"lower-case header, two values on a line, the rest 0", "*vertices 4\n1 2\n3\n", {1, 2, 3, 0}},
      {"no header: one value per non-empty line", "5\n7\n9\n", {5, 7, 9}},
      {"above MissingValue is MissingValue", "*Vertices 2\n1500000000\n999999999\n",
       {MissingValue, MissingValue}},
      {"a minus between values separates", "*Vertices 2\n2-3\n", {2, 3}},
      {"a minus at the start or after a blank is a sign", "*Vertices 4\n-1\n7 -2\n\t-3\n", {-1, 7, -2, -3}},
      {"a minus after punctuation separates", "*Vertices 2\n(-1)\n[4,-5]\n", {1, 4}},
      {"a lone minus separates", "*Vertices 2\n- 8\n9 - \n", {8, 9}},
      {"surplus values are ignored", "*Vertices 2\n1 2 3\n4\n", {1, 2}},
      {"CRLF and CR line ends", "*Vertices 3\r\n1\r\n2\r3\r", {1, 2, 3}},
      {"trailing blank and second number after the dimension", "*Vertices 3 2\n4\n5\n6\n", {4, 5, 6}},
      {"lines before the header are ignored", "junk line\n*Vertices 1\n8\n", {8}},
      {"an empty line ends the values", "*Vertices 3\n1\n\n2\n", {1, 0, 0}},
      {"below the 32-bit range", "*Vertices 1\n-3000000000\n", {INT32_MIN}},
  };
  for (const ReadCase& rc : cases) {
    SCOPED_TRACE(rc.what);
    kazclu c = ReadClu(rc.bytes);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Values(c), rc.values);
    EXPECT_EQ(c->dimen, static_cast<int32_t>(rc.values.size()));
  }
  // Nothing clears the warnings inside the loop, so this covers all the cases: cut values, surplus
  // values and missing ones are accepted silently.
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(PartitionFilesTest, FixtureWithCommentsLabelLogAndRecentFiles) {
  std::vector<std::string> recent;
  Shell().updateRecentFiles = [&](const std::string& p) { recent.push_back(p); };
  const std::string fixture = DataPath("classes.clu");
  ASSERT_TRUE(ReadPartitionFile(fixture, true).ok);
  // The hook holds a reference to the local vector and must not be called after this test has
  // returned.
  Shell().updateRecentFiles = nullptr;
  kazclu c = CurrentPartition;
  EXPECT_EQ(Values(c), (std::vector<int32_t>{1, 2, 3, -4, 999999998, MissingValue, 0}));
  EXPECT_EQ(c->vsebina, "1. " + fixture + " (7)");
  EXPECT_EQ(Commands(), std::vector<std::string>{"C 1 RDC \"" + fixture + "\" (7)"});
  EXPECT_EQ(recent, std::vector<std::string>{fixture});
  const auto& r = ui.reportLines;
  EXPECT_NE(std::find(r.begin(), r.end(), "Reading Partition   ---    " + fixture), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(),
                      "   Seven vertices: two values on one line, a negative one and two missing codes"),
            r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), "  second comment"), r.end());
}

TEST_F(PartitionFilesTest, PermutationsReadWithPerAndAreCheckedButKept) {
  const std::string fixture = DataPath("order.per");
  ASSERT_TRUE(ReadPartitionFile(fixture, false).ok);
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{3, 1, 4, 2}));
  // The flag decides the list as well as the extension: a permutation read leaves no partition
  // behind.
  EXPECT_EQ(PartitionList, nullptr);

  // The name without extension is completed with ".per", not ".clu".
  WriteTemp("bad.per", "*Vertices 3\n2\n2\n1\n");
  // A decoy with one value: had the name been completed with ".clu", the values below would be {1}
  // and not {2, 2, 1}.
  WriteTemp("bad.clu", "*Vertices 1\n1\n");
  MacroRecording = true;
  ASSERT_TRUE(ReadPartitionFile(TempPath("bad"), false).ok);
  // 2 occurs twice and 3 is missing, so this is no permutation of 1..3. The read still succeeds
  // and the object stays in the list; the report just carries a note.
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{2, 2, 1}));
  // Recording puts "?" into the log line, but the label keeps the real name.
  EXPECT_EQ(CurrentPermutation->vsebina, "2. " + TempPath("bad") + " (3)");
  // The time differs from run to run, so just the start of the line is compared.
  EXPECT_EQ(ui.reportLines.back().rfind(" Time spent:", 0), 0u);
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                      " Note: This is not a valid permutation."),
            ui.reportLines.end());
  EXPECT_EQ(Commands().back(), "P 2 RDP \"?\" (3)");
  EXPECT_EQ(ListLength(PermutationList), 2);
}

TEST_F(PartitionFilesTest, TheNameAsGivenLabelsAndLogsTheRead) {
  // The extension is added only to open the file: the title, the label and the log line
  // hold the name as given, so that the log line replays to the same label; the recent
  // files get the file opened. A name that cannot be opened is reported as the file tried.
  std::vector<std::string> recent;
  Shell().updateRecentFiles = [&](const std::string& p) { recent.push_back(p); };
  WriteTemp("x.clu", "*Vertices 2\n1\n2\n");
  WriteTemp("x.per", "*Vertices 2\n2\n1\n");
  const std::string given = TempPath("x");
  // Partitions and permutations are numbered separately, which is why both passes expect number 1.
  for (const bool partition : {true, false}) {
    SCOPED_TRACE(partition);
    ui.Clear();
    // A reference to the global pointer, bound before the read, so that it shows the object the
    // read makes current. A copy would still hold the old pointer.
    kazclu& current = partition ? CurrentPartition : CurrentPermutation;
    ASSERT_TRUE(ReadPartitionFile(given, partition).ok);
    EXPECT_EQ(current->vsebina, "1. " + given + " (2)");
    EXPECT_EQ(Commands().back(),
              std::string(partition ? "C 1 RDC \"" : "P 1 RDP \"") + given + "\" (2)");
    EXPECT_EQ(recent.back(), given + (partition ? ".clu" : ".per"));
    const auto& r = ui.reportLines;
    EXPECT_NE(std::find(r.begin(), r.end(),
                        std::string(partition ? "Reading Partition" : "Reading Permutation") +
                            "   ---    " + given),
              r.end());
    EXPECT_FALSE(ReadPartitionFile(TempPath("y"), partition).ok);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot open file " + TempPath("y") +
                                                    (partition ? ".clu" : ".per")});
  }
  Shell().updateRecentFiles = nullptr;
}

TEST_F(PartitionFilesTest, WrittenFilesReadBackInEveryEncoding) {
  kazclu c = NewPartition(PartitionList, CurrentPartition, 6, true);
  // After the filler come the values at the edges: the smallest 32-bit number, the largest
  // ordinary value and MissingValue itself, besides -1 and 0.
  c->p = {0, -1, 0, INT32_MIN, MissingValue - 1, MissingValue, 123456};
  for (int encoding : {0, 1, 2}) {
    SCOPED_TRACE(encoding);
    Options().WriteEncoding = encoding;
    // Given without an extension, so writer and reader must both complete it to the same ".clu"
    // file.
    const std::string name = TempPath("round" + std::to_string(encoding));
    ASSERT_TRUE(WritePartitionFile(c, name, true));
    kazclu keep = CurrentPartition;
    ASSERT_TRUE(ReadPartitionFile(name, true).ok);
    // On the first pass the current partition is c itself, so comparing values alone would also
    // pass if the read had made no new object.
    EXPECT_NE(CurrentPartition, keep);
    EXPECT_EQ(Values(CurrentPartition), Values(c));
  }
}

TEST_F(PartitionFilesTest, FailedReadsLeaveNoObject) {
  // Holds number 1, so the counter stands at 2. Each failed read below must bring it back there
  // and leave this object current.
  kazclu before = NewPartition(PartitionList, CurrentPartition, 2, true);

  // A value that is not an integer: warning, the line, nothing left, number given back.
  EXPECT_EQ(ReadClu("*Vertices 3\n1\n2x\n3\n"), nullptr);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error reading file!"});
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: 2x"});
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(CurrentPartition, before);
  EXPECT_EQ(NextPartitionNumber, 2);
  EXPECT_FALSE(Report().commandRunning);

  // A comment after the header is data, and so an error.
  ui.Clear();
  EXPECT_EQ(ReadClu("*Vertices 1\n% late\n"), nullptr);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: % late"});

  // A dimension beyond the largest allowed one.
  ui.Clear();
  // 2000000000 still fits into 32 bits, so it is the limit on dimensions that refuses it, not an
  // overflow.
  EXPECT_EQ(ReadClu("*Vertices 2000000000\n1\n"), nullptr);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error reading file!"});
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: *Vertices 2000000000"});

  // No values at all, or a dimension of 0: false without a message.
  ui.Clear();
  EXPECT_EQ(ReadClu(""), nullptr);
  EXPECT_EQ(ReadClu("\n\n"), nullptr);
  EXPECT_EQ(ReadClu("*Vertices 0\n"), nullptr);
  // Checked once for the three reads above, as the lists were last cleared before them.
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_TRUE(ui.messages.empty());

  // A file that does not exist.
  const std::string missing = TempPath("nothing.clu");
  EXPECT_FALSE(ReadPartitionFile(missing, true).ok);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot open file " + missing});

  // These totals cover the whole test: no failed read left an object, kept a number or wrote a log
  // line.
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(NextPartitionNumber, 2);
  EXPECT_EQ(CurrentPartition, before);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(PartitionFilesTest, UnwritableFileIsReportedAndNotLogged) {
  kazclu c = NewPartition(PartitionList, CurrentPartition, 1, true);
  const std::string name = TempPath("no/such/dir/x.clu");
  EXPECT_FALSE(WritePartitionFile(c, name, true));
  // The directory does not exist, hence ENOENT. The name already has its extension, so the warning
  // shows it unchanged.
  EXPECT_EQ(ui.warnings, std::vector<std::string>{test::NotWrittenWarning(name, ENOENT)});
  EXPECT_TRUE(Commands().empty());
}

TEST_F(PartitionFilesTest, ProjectSectionsRoundTrip) {
  for (int encoding : {0, 2}) {
    SCOPED_TRACE(encoding);
    // Starts the numbering again for each encoding; otherwise the label expected below, "2.
    // Klassen (3)", would hold on the first pass alone.
    ResetGlobals();
    SessionLogFileName = TempPath("log1.log");
    kazclu c = NewPartition(PartitionList, CurrentPartition, 3, true);
    c->p = {0, 4, -5, 6};
    // The section title takes just the name out of this label: the "1. " and the " (3)" are
    // dropped on writing and made anew on reading.
    c->vsebina = "1. Kl\xC3\xA4ssen (3)";
    kazclu p = NewPartition(PermutationList, CurrentPermutation, 2, false);
    p->p = {0, 2, 1};
    p->vsebina = "1. Order (2)";

    const std::string project = TempPath("p" + std::to_string(encoding) + ".omx");
    TextFileWriter out;
    ASSERT_TRUE(out.open(project, static_cast<WriteEncoding>(encoding)));
    ASSERT_TRUE(WritePartitionSection(c, out, true));
    // The section writer does not end its body with an empty line; the caller adds it, and the
    // reader stops there.
    out.writeLine("");
    ASSERT_TRUE(WritePartitionSection(p, out, false));
    out.writeLine("");
    ASSERT_TRUE(out.close());
    const std::string bytes = ReadFile(project);
    // Encoding 2 writes the letter U+00E4 as the decimal reference &#228;, while encoding 0 keeps
    // its two UTF-8 bytes.
    EXPECT_NE(bytes.find(encoding == 2 ? "*Partition Kl&#228;ssen\n*Vertices 3\n4\n-5\n6\n\n"
                                       : "*Partition Kl\xC3\xA4ssen\n*Vertices 3\n4\n-5\n6\n\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("*Permutation Order\n*Vertices 2\n2\n1\n\n"), std::string::npos);

    TextFileReader in;
    ASSERT_TRUE(in.open(project));
    std::string line;
    // The caller takes the title line first, since the section reader expects to start at the
    // "*Vertices" header. The name is passed separately, and "Klassen" differs from the title in
    // the file to show that the label comes from the argument.
    ASSERT_TRUE(in.getLine(line));
    const SectionRead read = ReadPartitionSection(in, "Klassen", true);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.endLine, "");  // the empty line after the body goes to the project reader
    EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{4, -5, 6}));
    EXPECT_EQ(CurrentPartition->vsebina, "2. Klassen (3)");
    ASSERT_TRUE(in.getLine(line));
    EXPECT_EQ(line, "*Permutation Order");
    ASSERT_TRUE(ReadPartitionSection(in, "Order", false).ok);
    EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(Commands().empty());  // sections are not logged
  }
}

TEST_F(PartitionFilesTest, SectionEndsAtTheNextSectionLine) {
  const std::string project =
      WriteTemp("s.omx", "*Vertices 4\n1\n2\n*Vector next\n*Vertices 1\n5\n");
  TextFileReader in;
  ASSERT_TRUE(in.open(project));
  const SectionRead read = ReadPartitionSection(in, "S", true);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{1, 2, 0, 0}));
  // The reader has already taken this line from the file, so endLine is the caller's way to learn
  // which section comes next.
  EXPECT_EQ(read.endLine, "*Vector next");

  // A section without its header fails at the next section line and leaves that line.
  const std::string bad = WriteTemp("t.omx", "1\n2\n*Network x\n");
  // Unlike a whole file, where lines without a header are taken as values, a section must have its
  // "*Vertices" line.
  TextFileReader in2;
  ASSERT_TRUE(in2.open(bad));
  const SectionRead failed = ReadPartitionSection(in2, "T", true);
  EXPECT_FALSE(failed.ok);
  // The one partition is that of the first section; the failed read added none.
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(failed.endLine, "*Network x");
}

TEST_F(PartitionFilesTest, OpenDialogsFillTheSelectorAndMoveNetDir) {
  const std::string name = WriteTemp("d.per", "*Vertices 2\n1\n2\n");
  SelectorModel& box = MainSelectors().Permutation;
  ui.Answer(name);
  ASSERT_TRUE(OpenPermutationDialog(box));
  EXPECT_EQ(box.items, std::vector<std::string>{CurrentPermutation->vsebina});
  EXPECT_EQ(box.text, CurrentPermutation->vsebina);
  EXPECT_EQ(NetDir, dir_.string());

  // Moved away from the directory of the last file, so that a cancelled dialog that touched NetDir
  // would be noticed.
  NetDir = "/";
  EXPECT_FALSE(OpenPartitionDialog(MainSelectors().Clustering));  // cancelled
  EXPECT_EQ(NetDir, "/");
  EXPECT_TRUE(MainSelectors().Clustering.items.empty());
}

}  // namespace
}  // namespace omrex
