/*
 * Checks reading and writing of vector files against real files in a temporary folder. Each test
 * works on the shared globals VectorList, CurrentVector and NextVectorNumber, then compares
 * values, labels, user messages and the session log with what the call should leave. The
 * standalone read and write calls log themselves, while the section calls used inside a project
 * file must leave no log line. Later tests cover the same data through the open dialog and as R
 * statements. Several tests write first and read back, so they depend on both directions agreeing.
 */
#include "model/files/vector_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "model/commands/object_reads.h"
#include "model/session/shell.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

// Fixture that fixes the output encoding, empties the selectors and records the names passed to
// the recent-files hook. The hook captures this object, so TearDown must clear it before the
// object is destroyed.
class VectorFilesTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    Options().WriteEncoding = 1;  // UTF-8 without mark: files compare as plain text
    ResetSelectors();
    Shell().updateRecentFiles = [this](const std::string& p) { recent.push_back(p); };
  }
  void TearDown() override {
    Shell().updateRecentFiles = nullptr;
    ResetSelectors();
    OmrexTest::TearDown();
  }

  // The session log without the "% title" lines of the report blocks.
  std::vector<std::string> LogCommands() const {
    // Matches "%" at position 0 alone, so a command with a percent sign further along, for example
    // in a path, is kept.
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("%", 0) != 0) out.push_back(line);
    return out;
  }

  // Slot 0 of p is not part of the data: values run from p[1] to p[dimen], hence the begin() + 1.
  static std::vector<double> Values(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }

  // Appends a vector and shifts the values by one to fit the 1-based storage. With no label given,
  // the first vector of two values is called "1. Made (2)"; a label passed in must bring its own
  // number and dimension.
  static kazvec MakeVector(const std::vector<double>& values, const std::string& label = "") {
    kazvec v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v->p[i + 1] = values[i];
    v->vsebina = label.empty() ? IntStr(v->oznaka_tabele) + ". Made (" + IntStr(v->dimen) + ")" : label;
    return v;
  }

  // Names received by the updateRecentFiles hook, in order of the calls.
  std::vector<std::string> recent;
};

TEST_F(VectorFilesTest, NumberFormatOfTheFiles) {
  // Whole numbers print without decimals, even 1e15, but 1e20 goes to exponent form. Fractions get
  // nine decimals down to 0.001, while 0.0001 already uses the exponent. Negative zero must lose
  // its sign.
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {3, "3"},
      {2.5, "2.500000000"},
      {0.0001, "1.0000000000000E-4"},
      {1e20, "1.0000000000000E+20"},
      {0, "0"},
      {-0.0, "0"},
      {-4, "-4"},
      {0.001, "0.001000000"},
      {-1.0 / 3, "-0.333333333"},
      {1e15, "1000000000000000"},
      {-2.5e-7, "-2.5000000000000E-7"},
      {999999998, "999999998"},
      {std::nan(""), "NaN"},
      {HUGE_VAL, "Inf"},
      {-HUGE_VAL, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(VectorNumberText(c.x), c.text) << c.x;
}

TEST_F(VectorFilesTest, ReadsOneVectorAndLogsIt) {
  const std::string name = WriteTemp("a.vec", "% made by hand\n*Vertices 3\n1\n2.5\n-4\n");
  ASSERT_TRUE(ReadVectorFile(name).ok);
  ASSERT_NE(CurrentVector, nullptr);
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1, 2.5, -4}));
  EXPECT_EQ(CurrentVector->vsebina, "1. " + name + " (3)");
  // The 1 after V is the number in the vector's label and the bracketed 3 is its dimension.
  EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 1 RDV \"" + name + "\" (3)"});
  EXPECT_EQ(recent, std::vector<std::string>{name});
  // The comment goes to the report as two blanks and the text after "%".
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "   made by hand"),
            ui.reportLines.end());
}

TEST_F(VectorFilesTest, ColumnsBecomeVectorsAndTheExtensionIsAppended) {
  // The header word is accepted in lower case too. The first row has two values, so two vectors
  // are made, and the third row fills just the first of them.
  WriteTemp("two.vec", "*vertices 3\n1 10\n2 20\n3\n");
  const std::string given = TempPath("two");
  ASSERT_TRUE(ReadVectorFile(given).ok);
  ASSERT_EQ(ListLength(VectorList), 2);
  kazvec a = VectorList, b = VectorList->nasl;
  // A read of several columns makes the first new vector current, unlike the dialog, which ends on
  // the last.
  EXPECT_EQ(CurrentVector, a);
  EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Values(b), (std::vector<double>{10, 20, 0}));  // a short row leaves 0
  // The name as given labels the vectors and the read and is logged, so that the log line
  // replays to the same labels; the file opened goes on the recent-files list.
  EXPECT_EQ(a->vsebina, "1. " + given + " : 1 (3)");
  EXPECT_EQ(b->vsebina, "2. " + given + " : 2 (3)");
  EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 1 RDV \"" + given + "\" (3)"});
  EXPECT_EQ(recent, std::vector<std::string>{given + ".vec"});
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                      "Reading Vector   ---    " + given),
            ui.reportLines.end());
  // A name that cannot be opened is reported as the file tried.
  EXPECT_FALSE(ReadVectorFile(TempPath("none")).ok);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot open file " + TempPath("none.vec")});
}

TEST_F(VectorFilesTest, CodePageFileWithCrLfLineEnds) {
  // The second column ends each row, so a carriage return left on the line would end up behind its
  // numbers. The expected comment is the UTF-8 form of text stored as single bytes and references.
  const std::string name = DataPath("vectors_cp1252_crlf.vec");
  ASSERT_TRUE(ReadVectorFile(name).ok);
  ASSERT_EQ(ListLength(VectorList), 2);
  EXPECT_EQ(Values(VectorList), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Values(VectorList->nasl), (std::vector<double>{-1.5, 2.5, 0.0001}));
  // Without the mark the comment is Windows-1252 with its character references decoded.
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "   Caf\xC3\xA9 \xE2\x82\xAC"),
            ui.reportLines.end());
}

TEST_F(VectorFilesTest, FileWithoutHeaderHoldsOneRowPerNonEmptyLine) {
  // With no header the dimension comes from counting lines, here 5. The line "0" counts as a row
  // because it is not empty.
  const std::string name = WriteTemp("plain.vec", "5\n-7\n9.25\n1e3\n0\n");
  ASSERT_TRUE(ReadVectorFile(name).ok);
  EXPECT_EQ(CurrentVector->dimen, 5);
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{5, -7, 9.25, 1000, 0}));
}

TEST_F(VectorFilesTest, SurplusValuesAndRowsAreIgnored) {
  // The first row decides the number of vectors; later longer rows and rows beyond the
  // dimension do not reach outside the vectors.
  const std::string name = WriteTemp("s.vec", "*Vertices 2\n1\n2 3 4\n5\n6\n");
  ASSERT_TRUE(ReadVectorFile(name).ok);
  EXPECT_EQ(ListLength(VectorList), 1);
  // Of the row "2 3 4" just the 2 is stored, and the rows 5 and 6 lie past dimension 2.
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1, 2}));
}

TEST_F(VectorFilesTest, OneDataLineAtTheEndOfTheFileIsRead) {
  // The row has no line end, yet it must count as data. Rows 2 and 3 are absent, so both vectors
  // keep 0 there. A header with no row at all is a failed read instead.
  const std::string name = WriteTemp("one.vec", "*Vertices 3\n7 8");
  ASSERT_TRUE(ReadVectorFile(name).ok);
  EXPECT_EQ(Values(VectorList), (std::vector<double>{7, 0, 0}));
  EXPECT_EQ(Values(VectorList->nasl), (std::vector<double>{8, 0, 0}));
}

TEST_F(VectorFilesTest, FailedReadsLeaveNoVector) {
  // A bad value in a later row quotes the line, while one in the first row gives the warning
  // alone. Files with no usable rows fail silently; the empty line straight after the header ends
  // the body before the 1 is reached. An oversized dimension is refused with the header line
  // quoted.
  const struct {
    const char* content;
    const char* warning;   // "" when none
    const char* message;   // "" when none
  } cases[] = {
      {"*Vertices 3\n1 2\n2 x\n3 3\n", "Error reading file!", "Error in line: 2 x"},
      {"*Vertices 2\nabc\n", "Error reading file!", ""},
      {"", "", ""},
      {"*Vertices 0\n1\n", "", ""},
      {"*Vertices 3\n\n1\n", "", ""},
      {"*Vertices 3\n", "", ""},
      {"*Vertices 999999999\n1\n", "Error reading file!", "Error in line: *Vertices 999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // Numbering has to restart for each case, or the expected next number 3 would hold for the
    // first case alone.
    ResetGlobals();
    std::filesystem::remove(SessionLogFileName);
    ui.Clear();
    kazvec before = MakeVector({1, 2});
    kazvec other = MakeVector({3});
    // The current vector is deliberately not the last in the list, so a failed read that simply
    // fell back to the tail would be noticed.
    CurrentVector = before;
    const std::string name = WriteTemp("bad.vec", c.content);
    EXPECT_FALSE(ReadVectorFile(name).ok);
    EXPECT_EQ(ListLength(VectorList), 2);
    EXPECT_EQ(CurrentVector, before);
    // The two prepared vectors took numbers 1 and 2, so a 3 here shows that the failed read used
    // up no number.
    EXPECT_EQ(NextVectorNumber, 3);
    EXPECT_EQ(VectorList->nasl, other);
    // An empty text in the table stands for no warning at all, not for one warning with empty
    // text.
    EXPECT_EQ(ui.warnings, std::string(c.warning).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.warning});
    EXPECT_EQ(ui.messages, std::string(c.message).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.message});
    EXPECT_TRUE(LogCommands().empty());
  }
}

TEST_F(VectorFilesTest, MissingFileIsReported) {
  // The name already ends in ".vec", so the warning must show it unchanged, without a second
  // extension.
  const std::string name = TempPath("none.vec");
  EXPECT_FALSE(ReadVectorFile(name).ok);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot open file " + name});
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_EQ(NextVectorNumber, 1);
}

TEST_F(VectorFilesTest, WritesTheFormatAndLogs) {
  kazvec v = MakeVector({3, 2.5, 0.0001, 1e20, -0.25});
  const std::string given = TempPath("out");
  // Selection 0 writes the vector passed in. The extension is added to the name, and the log line
  // carries the completed name, whereas a read logs the name as it was given.
  ASSERT_TRUE(WriteVectorFile(v, given, 0));
  EXPECT_EQ(ReadFile(given + ".vec"),
            "*Vertices 5\n3\n2.500000000\n1.0000000000000E-4\n1.0000000000000E+20\n-0.250000000\n");
  EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 1 WV \"" + given + ".vec\" 0 (5)"});
}

TEST_F(VectorFilesTest, WritesTheVectorsOfTheClusterSideBySide) {
  // Vector k holds k, -k/2 and 0, so every column can be recognised: vector 2 gives 2, -1, 0 and
  // vector 5 gives 5, -2.5, 0.
  for (int k = 1; k <= 5; ++k) MakeVector({double(k), -double(k) / 2, 0});
  kazsku s = NewCluster(ClusterList, CurrentCluster);
  AppendMember(s->k, 5);
  AppendMember(s->k, 2);
  AppendMember(s->k, 9);  // names no vector
  kazvec current = VectorList;
  const std::string name = TempPath("side.vec");
  // Selection 3 takes the vectors whose numbers are in the current cluster. Members were added as
  // 5, 2, 9, but the columns come out in ascending order and 9 is skipped.
  ASSERT_TRUE(WriteVectorFile(current, name, 3));
  // The header lists the vector numbers after the dimension, and each value in a row is preceded
  // by a blank. Reading must take 3 as the dimension and not treat the 2 and 5 as data.
  EXPECT_EQ(ReadFile(name),
            "*Vertices 3 2 5\n 2 5\n -1 -2.500000000\n 0 0\n");
  EXPECT_EQ(LogCommands().back(), "V 1 WV \"" + name + "\" 3 (3)");

  // Read back: two vectors holding the written columns.
  const int32_t first = NextVectorNumber;
  ASSERT_TRUE(ReadVectorFile(name).ok);
  EXPECT_EQ(CurrentVector->oznaka_tabele, first);
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{2, -1, 0}));
  EXPECT_EQ(Values(CurrentVector->nasl), (std::vector<double>{5, -2.5, 0}));

  // A selected vector of another dimension: nothing is written.
  MakeVector({1, 2});
  // Adds the two-value vector just made, number 8, to a selection whose other vectors have three
  // values.
  AppendMember(s->k, NextVectorNumber - 1);
  const std::string bad = TempPath("bad.vec");
  EXPECT_FALSE(WriteVectorFile(current, bad, 3));
  EXPECT_EQ(ui.warnings.back(), "Vectors must be of the same dimension.");
  EXPECT_FALSE(std::filesystem::exists(bad));

  // No cluster (a replayed line that names rows): nothing is written either, rather than
  // a file of empty lines.
  CurrentCluster = nullptr;
  // The next refusal gives the same warning text, so the old one must go first or back() would
  // match it even if nothing new were reported.
  ui.Clear();
  EXPECT_FALSE(WriteVectorFile(current, bad, 3));
  EXPECT_EQ(ui.warnings.back(), "Vectors must be of the same dimension.");
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(VectorFilesTest, UnwritableFileIsReportedAndNotLogged) {
  kazvec v = MakeVector({1});
  // The parent folder does not exist, so opening fails with ENOENT. The failed write must return
  // false and leave no command that a replay would repeat.
  const std::string name = TempPath("no/such/dir/x.vec");
  EXPECT_FALSE(WriteVectorFile(v, name, 0));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{test::NotWrittenWarning(name, ENOENT)});
  EXPECT_TRUE(LogCommands().empty());
}

TEST_F(VectorFilesTest, WrittenFilesReadBackToTheSameValues) {
  // Values the format holds exactly: up to nine decimals in the fixed range, fourteen
  // significant digits outside it, negatives, missing codes and the non-finite values.
  std::mt19937_64 rng(7);
  // Dividing by 1e9 gives magnitudes below 1000 with at most nine decimals, which is what the
  // fixed format keeps.
  std::uniform_int_distribution<int64_t> fixed(-999999999999, 999999999999);
  std::uniform_int_distribution<int64_t> mantissa(10000000000000, 99999999999999);
  std::uniform_int_distribution<int> exponent(-300, 300);
  std::vector<double> values;
  for (int i = 0; i < 3000; ++i) {
    double x = static_cast<double>(fixed(rng)) / 1e9;
    // Nonzero magnitudes under 0.001 are written in exponent form, so they are replaced by 0 to
    // keep this half of the data in the fixed format.
    if (std::fabs(x) < 0.001) x = 0;
    values.push_back(x);
    std::string e = IntStr(exponent(rng));
    // A fourteen-digit integer becomes one digit, a point and thirteen more: 12345678901234 with
    // exponent 20 gives 1.2345678901234E20, as many digits as the exponent format writes.
    std::string m = Int64Str(mantissa(rng));
    double y = ValDouble((i % 2 ? "-" : "") + m.substr(0, 1) + "." + m.substr(1) + "E" + e);
    // In the fixed range nine decimals would cut such a number: 1.2345678901234 would come back as
    // 1.234567890. These are replaced by 0.5, which survives exactly.
    if (std::fabs(y) >= 0.001 && std::fabs(y) <= 1e15) y = 0.5;
    values.push_back(y);
  }
  values.insert(values.end(), {999999998, 999999999, -1e15, std::nan(""), HUGE_VAL, -HUGE_VAL});
  for (int encoding : {0, 1, 2}) {
    SCOPED_TRACE(encoding);
    Options().WriteEncoding = encoding;
    kazvec v = MakeVector(values);
    const std::string name = TempPath("rt" + IntStr(encoding) + ".vec");
    ASSERT_TRUE(WriteVectorFile(v, name, 0));
    ASSERT_TRUE(ReadVectorFile(name).ok);
    ASSERT_EQ(CurrentVector->dimen, v->dimen);
    for (int32_t i = 1; i <= v->dimen; ++i) {
      const double a = v->p[i], b = CurrentVector->p[i];
      // NaN is unequal even to itself, so it needs its own test. Other values must match exactly,
      // with no tolerance.
      if (std::isnan(a))
        EXPECT_TRUE(std::isnan(b));
      else
        ASSERT_EQ(a, b) << i << " " << VectorNumberText(a);
    }
  }
}

TEST_F(VectorFilesTest, ReadWhileRecordingLogsAQuestionMark) {
  // While a macro is recorded the log gets "?" in place of the path; the values still load as
  // usual.
  MacroRecording = true;
  const std::string name = WriteTemp("r.vec", "*Vertices 1\n4\n");
  ASSERT_TRUE(ReadVectorFile(name).ok);
  EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 1 RDV \"?\" (1)"});
  EXPECT_EQ(Values(CurrentVector), std::vector<double>{4});
}

TEST_F(VectorFilesTest, ProjectSectionsWriteAndReadBack) {
  Options().WriteEncoding = 2;  // code page: titles as character references
  // The number "1. " and the size "(2)" are not part of the title in the section. There é becomes
  // &#233; and the apostrophe becomes &#39;, although the code page has both.
  MakeVector({1.5, -2}, "1. Caf\xC3\xA9 it's (2)");
  const std::string project = TempPath("p.omx");
  {
    TextFileWriter out;
    ASSERT_TRUE(out.open(project, WriteEncoding::CodePage));
    // This overload writes into a file that the caller has opened and will close, and it adds
    // nothing to the log.
    ASSERT_TRUE(WriteVectorFile(CurrentVector, 0, out));
    out.writeLine("");
    out.writeLine("*Partition next");
    ASSERT_TRUE(out.close());
  }
  EXPECT_EQ(ReadFile(project),
            "*Vector Caf&#233; it&#39;s\n*Vertices 2\n1.500000000\n-2\n\n*Partition next\n");
  EXPECT_TRUE(LogCommands().empty());

  TextFileReader in;
  ASSERT_TRUE(in.open(project));
  std::string header;
  // The caller consumes the "*Vector" line itself; the section reader starts at "*Vertices" and
  // gets the title as a decoded argument.
  ASSERT_TRUE(in.getLine(header));
  const SectionRead read = ReadVectorSection(in, "Caf\xC3\xA9 it's");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(CurrentVector->vsebina, "2. Caf\xC3\xA9 it's (2)");
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1.5, -2}));
  EXPECT_EQ(read.endLine, "");  // the empty line that ends the body
  // The reader must stop right after the empty line, so the next section's header is still there
  // for the caller.
  ASSERT_TRUE(in.getLine(header));
  EXPECT_EQ(header, "*Partition next");
  EXPECT_TRUE(LogCommands().empty());
  EXPECT_TRUE(recent.empty());
}

TEST_F(VectorFilesTest, ProjectSectionEndsAtTheNextHeader) {
  const std::string project =
      WriteTemp("q.omx", "*Vector a\n*Vertices 2\n4\n5\n*Network b\n*Vertices 1\n");
  TextFileReader in;
  ASSERT_TRUE(in.open(project));
  std::string header;
  in.getLine(header);
  // No empty line separates the sections, so the body ends at a line starting the next one. That
  // line has been read already and is handed back in endLine for the caller to continue with.
  const SectionRead read = ReadVectorSection(in, "a");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{4, 5}));
  EXPECT_EQ(read.endLine, "*Network b");
}

TEST_F(VectorFilesTest, DialogAddsOneLabelOrRefillsForSeveral) {
  SelectorModel& box = MainSelectors().Vector;
  const std::string one = WriteTemp("d1.vec", "*Vertices 1\n4\n");
  const std::string two = WriteTemp("d2.vec", "*Vertices 1\n4 5\n");
  // Queues the name that the file dialog will return.
  ui.Answer(one);
  ASSERT_TRUE(OpenVectorDialog(box));
  EXPECT_EQ(box.items, std::vector<std::string>{"1. " + one + " (1)"});
  EXPECT_EQ(NetDir, dir_.string());
  ui.Answer(two);
  ASSERT_TRUE(OpenVectorDialog(box));
  // Two columns add two vectors, so the list is filled anew with all three labels and the box
  // shows the last.
  EXPECT_EQ(box.items.size(), 3u);
  EXPECT_EQ(box.text, "3. " + two + " : 2 (1)");
  EXPECT_EQ(CurrentVector, VectorList->nasl->nasl);  // the last one is current
  // No answer is queued any more, which counts as cancelling.
  EXPECT_FALSE(OpenVectorDialog(box));               // cancelled
}

TEST_F(VectorFilesTest, VectorsForR) {
  // The label holds a backslash and quotes, both special in an R string: the backslash is turned
  // into "/" and the quotes are escaped. The leading "1. " is dropped, but the size stays.
  MakeVector({1, 999999998, std::nan(""), -2.5}, "1. Path C:\\x \"q\" (4)");
  MakeVector({7}, "2. Other (1)");
  const std::string name = TempPath("r.R");
  {
    TextFileWriter out;
    ASSERT_TRUE(out.open(name, WriteEncoding::Utf8));
    // Given writes the one vector passed in, so Other is absent from the first block. All walks
    // the whole list and needs no vector.
    WriteVectorsForR(out, VectorList, RVectorSelection::Given);
    // Changes how the code 999999998 is written: NA in the first block, the plain number in the
    // second. NaN stays NaN in both.
    Options().IgnoreMissing = true;
    WriteVectorsForR(out, nullptr, RVectorSelection::All);
    ASSERT_TRUE(out.close());
  }
  const std::string first =
      "cat(\" The following vectors read:\",sep=\"\\n\")\n"
      "v1<-c(1,NA,NaN,-2.500000000)\n"
      "comment(v1)<-\"Path C:/x \\\"q\\\" (4)\"\n"
      "cat(\" v1  :  Path C:/x \\\"q\\\" (4)\",sep=\"\\n\")\n"
      "cat(\"\",sep=\"\\n\")\n";
  const std::string second =
      "cat(\" The following vectors read:\",sep=\"\\n\")\n"
      "v1<-c(1,999999998,NaN,-2.500000000)\n"
      "comment(v1)<-\"Path C:/x \\\"q\\\" (4)\"\n"
      "cat(\" v1  :  Path C:/x \\\"q\\\" (4)\",sep=\"\\n\")\n"
      "v2<-c(7)\n"
      "comment(v2)<-\"Other (1)\"\n"
      "cat(\" v2  :  Other (1)\",sep=\"\\n\")\n"
      "cat(\"\",sep=\"\\n\")\n";
  EXPECT_EQ(ReadFile(name), first + second);
}

}  // namespace
}  // namespace omrex
