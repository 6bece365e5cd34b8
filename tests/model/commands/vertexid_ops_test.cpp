/*
 * Checks the commands that derive vertex ID objects from partitions and back, cut them down to
 * selected classes, and write them as a network. Partitions and vertex IDs share the type clu1 but
 * live in separate lists with separate numbering, so both kinds can have an object 1. Several
 * commands take their input from CurrentPermutation or CurrentPartition instead of an argument, so
 * the order in which a test makes its objects decides what is converted.
 */
#include "model/commands/vertexid_ops.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class VertexIDTest : public OmrexTest {
 protected:
  // Makes the new partition current. Values go in from p[1] on, so index i is vertex i.
  static clu1* MakePartition(const std::vector<int32_t>& values) {
    clu1* c =
        NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = IntStr(c->oznaka_tabele) + ". P (" + IntStr(c->dimen) + ")";
    return c;
  }
  // The counterpart for vertex IDs: the object joins PermutationList and becomes
  // CurrentPermutation.
  static clu1* MakeVertexIDs(const std::vector<int32_t>& values) {
    clu1* c = NewPartition(PermutationList, CurrentPermutation, static_cast<int32_t>(values.size()),
                           false);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = IntStr(c->oznaka_tabele) + ". IDs (" + IntStr(c->dimen) + ")";
    return c;
  }
  static std::vector<int32_t> Values(const clu1* c) {
    return std::vector<int32_t>(c->p.begin() + 1, c->p.end());
  }
  // Gives an empty string when the log has no lines.
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
  }
};

TEST_F(VertexIDTest, FromPartitionAndExtract) {
  clu1* C = MakePartition({1, 2, 1, 3});
  // Vertices 1 and 3 are in class 1, so their own numbers become the IDs.
  VertexIDFromPartition(C, "[1]");
  ASSERT_NE(CurrentPermutation, nullptr);
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. VertexID from Partition C1 [1] (2)");
  EXPECT_EQ(LastLogLine(), "P 1 MKPERQVL 1 [1] (2)");
  EXPECT_TRUE(ui.reportLines.empty());

  MakeVertexIDs({10, 20, 30, 40});
  // The same selection now picks entries 1 and 3 of the current object, 10 and 30. The log names
  // the result, then the source object, then the partition.
  ASSERT_TRUE(ExtractSubVertexIDs(C, "[1]", CurrentPermutation));
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{10, 30}));
  EXPECT_EQ(CurrentPermutation->vsebina, "3. VertexID 2 adjusted to Partition C1 [1] (2)");
  EXPECT_EQ(LastLogLine(), "P 3 PERADJQVL 2 1 [1] (2)");

  // An empty selection gives an object of dimension 0.
  VertexIDFromPartition(C, "[7-9]");
  EXPECT_EQ(CurrentPermutation->dimen, 0);
  EXPECT_EQ(LastLogLine(), "P 4 MKPERQVL 1 [7-9] (0)");
}

TEST_F(VertexIDTest, ExtractRefusesAShorterVertexIDObject) {
  clu1* C = MakePartition({1, 1, 1});
  clu1* old = MakeVertexIDs({5, 6});
  EXPECT_FALSE(ExtractSubVertexIDs(C, "[1]", CurrentPermutation));
  EXPECT_EQ(ui.warnings,
            (std::vector<std::string>{"Partition and VertexID must be of same dimensions!"}));
  // The refusal comes without adding an object or changing the current one.
  EXPECT_EQ(CurrentPermutation, old);
  EXPECT_EQ(ListLength(PermutationList), 1);
}

TEST_F(VertexIDTest, ConversionsBetweenPartitionsAndVertexIDs) {
  // The repeated 4 must survive in both directions: values are copied, not made unique.
  MakeVertexIDs({4, 2, 4});
  VertexIDsToPartition();
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{4, 2, 4}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. From VertexID 1 (3)");
  EXPECT_EQ(LastLogLine(), "C 1 MAKEIDPAR 1 (3)");

  // Its input is the partition the previous step just made current.
  ASSERT_TRUE(PartitionToVertexIDs());
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{4, 2, 4}));
  EXPECT_EQ(CurrentPermutation->vsebina, "2. Copy of Partition C1 (3)");
  EXPECT_EQ(LastLogLine(), "P 2 MVERTID 1 (3)");

  // A single 0 is enough to refuse the whole partition; the list keeps only the original and the
  // copy.
  MakePartition({3, 0, 1});
  EXPECT_FALSE(PartitionToVertexIDs());
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Error - Number 0 in Partition!"}));
  EXPECT_EQ(ListLength(PermutationList), 2);
}

TEST_F(VertexIDTest, ExpandSkipsValuesOutsideTheDimension) {
  // With dimension 5, the values 7, 0 and -4 fall outside 1 to 5 and are skipped. The value 2
  // occurs twice but entry 2 becomes 1, so entries are marks, not counts.
  MakeVertexIDs({2, 2, 7, 0, -4});
  ASSERT_TRUE(ExpandVertexIDsToPartition(5));
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{0, 1, 0, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. VertexID 1 Expanded to Partition (5)");
  EXPECT_EQ(LastLogLine(), "C 1 EXPANDID2PART 1 5 (5)");

  // Both dimensions are refused with a warning each, and no partition is added.
  EXPECT_FALSE(ExpandVertexIDsToPartition(0));
  EXPECT_FALSE(ExpandVertexIDsToPartition(MissingValue));
  EXPECT_EQ(ui.warnings.size(), 2u);
  EXPECT_EQ(ListLength(PartitionList), 1);
}

TEST_F(VertexIDTest, WritesANetworkOfLabelledVertices) {
  // The values become labels, so a repeated 7 gives two vertices labelled v7.
  MakeVertexIDs({7, 3, 7});
  const std::string base = TempPath("ids");
  // The name has no extension, so ".net" is added, and the log shows the completed name.
  ASSERT_TRUE(WriteVertexIDsAsNetwork(base));
  EXPECT_EQ(ReadFile(base + ".net"), "*Vertices 3\n1 v7\n2 v3\n3 v7\n\n");
  EXPECT_EQ(LastLogLine(), "P 1 WDEFLPQVL \"" + base + ".net\" (3)");

  // A name with a short extension is used as it is.
  ASSERT_TRUE(WriteVertexIDsAsNetwork(TempPath("a.b.c")));
  EXPECT_TRUE(std::filesystem::exists(TempPath("a.b.c")));
  ASSERT_TRUE(WriteVertexIDsAsNetwork(TempPath("x.net")));
  EXPECT_FALSE(std::filesystem::exists(TempPath("x.net.net")));

  // The directory does not exist, so the file cannot be opened.
  const std::string bad = TempPath("missing-dir/ids.net");
  EXPECT_FALSE(WriteVertexIDsAsNetwork(bad));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{test::NotWrittenWarning(bad, ENOENT)}));
  // A failed write is not logged, so the last line still belongs to the successful write before
  // it.
  EXPECT_NE(LastLogLine().find("x.net"), std::string::npos);
}

}  // namespace
}  // namespace omrex
