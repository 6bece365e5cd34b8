/*
 * Checks the files a session opens at its start: the log, whose header records object numbering
 * and current objects, and the report file. The tests set the global lists and counters, write
 * into the fixture's temporary directory and compare whole file contents.
 */
#include "model/session/sessionlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

using SessionLogTest = OmrexTest;

// Each counter holds the next number to be given out, hence 1 when nothing exists. The empty line
// closes the header.
const std::string kFreshHeader =
    "NETBEGIN 1\nCLUBEGIN 1\nPERBEGIN 1\nCLSBEGIN 1\nHIEBEGIN 1\nVECBEGIN 1\n\n";

TEST_F(SessionLogTest, FreshSessionHeaderHasSixBeginLinesAndNoParam) {
  std::string name;
  ASSERT_TRUE(StartNewSessionLog(name));
  EXPECT_EQ(name, TempPath("log1.log"));
  EXPECT_EQ(ReadFile(name), kFreshHeader);
}

// The BEGIN lines give next numbers and the PARAM lines the number of the current object. Seven
// networks give NETBEGIN 8, and picking the fourth gives NETPARAM 4. Permutations and clusters
// have no current object, so their PARAM lines are left out.
TEST_F(SessionLogTest, HeaderRecordsCountersAndCurrentObjects) {
  for (int k = 0; k < 7; ++k) CreateNetwork(CurrentNetwork, 3, 0);  // networks 1..7
  for (kaz n = NetworkList; n; n = n->nasl)
    if (n->oznaka_tabele == 4) CurrentNetwork = n;
  NewPartition(PartitionList, CurrentPartition, 3, true);
  NewPartition(PartitionList, CurrentPartition, 3, true);
  NewVector(VectorList, CurrentVector, 3);
  NewHierarchy(HierarchyList, CurrentHierarchy);
  NextClusterNumber = 5;  // clusters were made and disposed; none is current
  const std::string name = TempPath("macro.mcr");
  WriteTemp("macro.mcr", "old contents that must go\n");
  ASSERT_TRUE(WriteLogHeader(name));
  EXPECT_EQ(ReadFile(name),
            "NETBEGIN 8\nCLUBEGIN 3\nPERBEGIN 1\nCLSBEGIN 5\nHIEBEGIN 2\nVECBEGIN 2\n"
            "NETPARAM 4\nCLUPARAM 2\nHIEPARAM 1\nVECPARAM 1\n\n");
}

// The search goes up from 1 and stops at the first gap: with 1, 2 and 5 taken it gives 3, not 6.
TEST_F(SessionLogTest, NewLogTakesFirstFreeNumberAndLeavesOthersAlone) {
  WriteTemp("log1.log", "one\n");
  WriteTemp("log2.log", "two\n");
  WriteTemp("log5.log", "five\n");
  std::string name;
  ASSERT_TRUE(StartNewSessionLog(name));
  EXPECT_EQ(name, TempPath("log3.log"));
  EXPECT_EQ(ReadFile(TempPath("log1.log")), "one\n");
  EXPECT_EQ(ReadFile(TempPath("log2.log")), "two\n");
  EXPECT_EQ(ReadFile(TempPath("log5.log")), "five\n");
  EXPECT_EQ(ReadFile(name), kFreshHeader);

  // A directory or a dangling link of that name counts as taken too.
  std::filesystem::create_directory(TempPath("log4.log"));
  // Opening through the link would create its target, so the last expectation shows that the name
  // was skipped and not followed.
  std::filesystem::create_symlink(TempPath("nowhere"), TempPath("log6.log"));
  ASSERT_TRUE(StartNewSessionLog(name));
  EXPECT_EQ(name, TempPath("log7.log"));
  EXPECT_FALSE(std::filesystem::exists(TempPath("nowhere")));
}

// On failure the name argument keeps its value and a single warning carries the path and the
// system error.
TEST_F(SessionLogTest, UnwritableDirectoryIsReported) {
  WorkDir = TempPath("no_such_dir");
  std::string name = "unchanged";
  EXPECT_FALSE(StartNewSessionLog(name));
  EXPECT_EQ(name, "unchanged");
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], NotWrittenWarning(TempPath("no_such_dir/log1.log"), ENOENT));
  EXPECT_FALSE(CreateSessionReportFile());
  EXPECT_TRUE(ReportFileName.empty());
}

TEST_F(SessionLogTest, ReportFileIsEmptiedAtEveryStart) {
  WriteTemp("rep1.rep", "report of an earlier run\n");
  ASSERT_TRUE(CreateSessionReportFile());
  EXPECT_EQ(ReportFileName, TempPath("rep1.rep"));
  EXPECT_EQ(ReadFile(ReportFileName), "");
  // A second start in the same session must succeed although the file already exists.
  ASSERT_TRUE(CreateSessionReportFile());
  EXPECT_TRUE(std::filesystem::exists(ReportFileName));
}

}  // namespace
}  // namespace omrex::test
