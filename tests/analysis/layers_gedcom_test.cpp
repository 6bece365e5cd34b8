#include <filesystem>
#include <optional>

#include "analysis/layers_commands.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/session/options.h"
#include "netops/netops_test_support.h"
#include "support/reads_turned_down.h"

namespace omrex::test {
namespace {

constexpr const char* kGenealogy =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ann /A/\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /B/\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Cid /A/\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Dee /D/\n1 FAMS @F2@\n"
    "0 @N1@ NOTE a note\n1 CONT more\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n"
    "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n"
    "0 TRLR\n";

class GedcomExtractTest : public NetworkCommandTest {
 protected:
  void SetUp() override {
    NetworkCommandTest::SetUp();
    WriteTemp("family.ged", kGenealogy);
  }
  static clu1* Partition(std::initializer_list<int32_t> values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  std::string Extract(const std::string& list) {
    EXPECT_TRUE(ExtractGedcomByPartition(TempPath("family.ged"), TempPath("out.ged"), list));
    return ReadFile(TempPath("out.ged"));
  }
  static const CommandRecord& GedcomItem() {
    for (const CommandRecord& r : LayerCommands())
      if (!r.items.empty() && r.items[0] == "toGEDCOM1") return r;
    return LayerCommands()[0];
  }
};

// All selected: the file again. Cluster 1 (Ann, Cid): both families, which they name;
// cluster 3 (Dee alone): only her family, whole. Other records stay.
TEST_F(GedcomExtractTest, KeepsTheSelectedIndividualsAndTheirFamilies) {
  Build(4);
  Partition({1, 2, 1, 3});
  EXPECT_EQ(Extract("[1-3]"), kGenealogy);
  EXPECT_EQ(Report().Lines()[Report().Lines().size() - 2], "    25 lines read ... ");
  EXPECT_EQ(Extract("[1]"),
            "0 HEAD\n1 CHAR UTF-8\n"
            "0 @I1@ INDI\n1 NAME Ann /A/\n1 FAMS @F1@\n"
            "0 @I3@ INDI\n1 NAME Cid /A/\n1 FAMC @F1@\n1 FAMS @F2@\n"
            "0 @N1@ NOTE a note\n1 CONT more\n"
            "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n"
            "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n"
            "0 TRLR\n");
  EXPECT_EQ(Extract("[3]"),
            "0 HEAD\n1 CHAR UTF-8\n"
            "0 @I4@ INDI\n1 NAME Dee /D/\n1 FAMS @F2@\n"
            "0 @N1@ NOTE a note\n1 CONT more\n"
            "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n"
            "0 TRLR\n");
  EXPECT_TRUE(LogLines().empty());
}

// Individuals beyond the partition are not selected; a file without a trailer keeps its
// last line; CRLF lines are read and written with LF.
TEST_F(GedcomExtractTest, ShortPartitionsAndFilesWithoutTrailer) {
  Build(2);
  Partition({1, 1});
  WriteTemp("family.ged", "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME A\r\n0 @I2@ INDI\r\n0 @I3@ INDI\r\n"
                          "1 NAME C\r\n0 @S1@ SUBM\r\n1 NAME last\r\n");
  EXPECT_EQ(Extract("[1]"), "0 HEAD\n0 @I1@ INDI\n1 NAME A\n0 @I2@ INDI\n0 @S1@ SUBM\n"
                            "1 NAME last\n0 TRLR\n");
}

TEST_F(GedcomExtractTest, Refusals) {
  Build(4);
  Partition({1, 1, 1, 1});
  WriteTemp("bad.ged", "HEAD\n0 @I1@ INDI\n");
  EXPECT_FALSE(ExtractGedcomByPartition(TempPath("bad.ged"), TempPath("out.ged"), "[1]"));
  EXPECT_EQ(ui.warnings.back(), "First line in GEDCOM file must be: 0 HEAD!");
  EXPECT_FALSE(std::filesystem::exists(TempPath("out.ged")));
  EXPECT_FALSE(Report().commandRunning);

  WriteTemp("big.ged", "0 HEAD\n0 @I1@ INDI\n1 FAMS @F12345678901@\n0 TRLR\n");
  std::filesystem::remove(TempPath("out2.ged"));
  EXPECT_FALSE(ExtractGedcomByPartition(TempPath("big.ged"), TempPath("out2.ged"), "[1]"));
  EXPECT_EQ(ui.warnings.back(), "Error, value too big!");
  EXPECT_EQ(ui.messages.back(), "Error in line: 1 FAMS @F12345678901@");
  EXPECT_FALSE(std::filesystem::exists(TempPath("out2.ged")));

  EXPECT_FALSE(ExtractGedcomByPartition(TempPath("none.ged"), TempPath("out.ged"), "[1]"));
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("none.ged"));
  EXPECT_FALSE(ExtractGedcomByPartition(TempPath("family.ged"), TempPath("no/dir/out.ged"), "[1]"));
  EXPECT_EQ(ui.warnings.back(), NotWrittenWarning(TempPath("no/dir/out.ged"), ENOENT));
}

// A source that is no GEDCOM file, or whose read fails, at once or midway after lines were
// copied, leaves a file already there under the chosen name byte for byte, with the
// warning (for a read that fails, the system's reason under it), and nothing beside it.
TEST_F(GedcomExtractTest, AFailedSourceLeavesTheChosenFileAsItWas) {
  SessionLogFileName.clear();
  Build(4);
  Partition({1, 1, 1, 1});
  WriteTemp("bad.ged", "HEAD\n0 @I1@ INDI\n");
  std::filesystem::create_directory(TempPath("folder.ged"));
  // Far more than one read of the file brings in.
  std::string many = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= 5000; ++i)
    many += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Person " + std::to_string(i) + " /P/\n";
  WriteTemp("many.ged", many + "0 TRLR\n");
  const struct {
    const char* what;
    std::string source;
    std::string warning;
    int readsAllowed = -1;  // the reads of the source that succeed; -1: all
  } cases[] = {
      {"not a GEDCOM file", TempPath("bad.ged"), "First line in GEDCOM file must be: 0 HEAD!"},
      {"a read that fails", TempPath("folder.ged"), "Cannot open file " + TempPath("folder.ged")},
      {"a read that fails after the first", TempPath("many.ged"),
       TurnedDownWarning(TempPath("many.ged")), 1},
  };
  const std::string old = "0 HEAD\n0 @I9@ INDI\n0 TRLR\n";
  auto files = [&] {
    namespace fs = std::filesystem;
    return std::distance(fs::directory_iterator(TempPath("")), fs::directory_iterator());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTemp("kept.ged", old);
    const auto before = files();
    std::optional<ReadsTurnedDownAfter> monitor;
    if (c.readsAllowed >= 0) {
      monitor.emplace(c.source, c.readsAllowed);
      if (!monitor->Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
    }
    EXPECT_FALSE(ExtractGedcomByPartition(c.source, TempPath("kept.ged"), "[1]"));
    monitor.reset();
    EXPECT_EQ(ui.warnings.back(), c.warning);
    EXPECT_EQ(ReadFile(TempPath("kept.ged")), old);
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(Report().commandRunning);
  }
  // Read whole, the long source makes a file of its own.
  EXPECT_TRUE(ExtractGedcomByPartition(TempPath("many.ged"), TempPath("kept.ged"), "[1]"));
  EXPECT_EQ(ReadFile(TempPath("kept.ged")).substr(0, 22), "0 HEAD\n1 CHAR UTF-8\n0 ");
}

// The menu: a genealogy read as an Ore graph remembers its file; the target gets ".ged",
// may not be the source, and the clusters are asked last.
TEST_F(GedcomExtractTest, MenuReadsTheFileTheNetworkCameFrom) {
  Options().GedcomPgraph = false;
  ASSERT_TRUE(ReadNetworkFile(TempPath("family.ged")).ok);
  kaz N = CurrentNetwork;
  EXPECT_EQ(std::filesystem::path(N->sourceFile), std::filesystem::absolute(TempPath("family.ged")));
  Partition({1, 2, 1, 3});
  CommandRun run("toGEDCOM1", NewNetworkMode::None);
  ui.Answer(TempPath("copy"));
  ui.Answer("3");
  ASSERT_TRUE(GedcomItem().ask(run));
  EXPECT_EQ(ReadFile(TempPath("copy.ged")).substr(0, 22), "0 HEAD\n1 CHAR UTF-8\n0 ");
  // The source itself as the target is refused before anything is written.
  ui.Answer(TempPath("family.ged"));
  EXPECT_FALSE(GedcomItem().ask(run));
  EXPECT_EQ(ui.warnings.back(), "Cannot Extract.");
  EXPECT_EQ(ReadFile(TempPath("family.ged")), kGenealogy);
  // A network not read from a file, and one without edges.
  Build(4);
  CurrentPartition = PartitionList;
  EXPECT_FALSE(GedcomItem().ask(run));
  EXPECT_EQ(ui.warnings.back(), "You can extract to GEDCOM only using original GEDCOM file.");
  CurrentNetwork->sourceFile = TempPath("family.ged");
  EXPECT_FALSE(GedcomItem().ask(run));
  EXPECT_EQ(ui.warnings.back(), "GEDCOM must be read as ordinary (Ore) graph to execute this operation.");
  (void)N;
}

}  // namespace
}  // namespace omrex::test
