
#include "analysis/genetic_commands.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class GeneticTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(GeneticCommands(), line);
  }
  static clu1* Partition(std::initializer_list<int32_t> values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  static std::vector<int32_t> Classes(const clu1* c) {
    return std::vector<int32_t>(c->p.begin() + 1, c->p.end());
  }
};

// Founders of classes 2 and 1 (vertices 1 and 2), a founder of class 0 (3), a founder of
// class 2 again (6): the child 4 of 1 and 2 holds half of each gene, the tie going to the
// gene met first; 5, child of 4 and 3, a quarter; 7, a child of 3 and, by two lines, of 6,
// two thirds of gene 2.
TEST_F(GeneticTest, SharesOfTheGenesAndTheDominantGene) {
  BuildWith(7, {{.from = 1, .to = 4}, {.from = 2, .to = 4}, {.from = 4, .to = 5},
                {.from = 3, .to = 5}, {.from = 3, .to = 7}, {.from = 6, .to = 7, .value = 2},
                {.from = 6, .to = 7}});
  clu1* C = Partition({2, 1, 0, 5, 5, 2, 5});
  EXPECT_EQ(GeneticStructure(), 0);
  // Two genes (2 first: vertex 1), the dominant partition and vector: 4 objects.
  ASSERT_EQ(ListLength(VectorList), 3);
  const vec* gene2 = VectorList;
  const vec* gene1 = VectorList->nasl;
  EXPECT_EQ(Entries(gene2), (std::vector<double>{1, 0, 0, 0.5, 0.25, 1, 2.0 / 3}));
  EXPECT_EQ(gene2->vsebina, "1. Gene Influence of Cluster [2] in C1 of N1 (7)");
  EXPECT_EQ(Entries(gene1), (std::vector<double>{0, 1, 0, 0.5, 0.25, 0, 0}));
  EXPECT_EQ(gene1->vsebina, "2. Gene Influence of Cluster [1] in C1 of N1 (7)");
  ASSERT_NE(CurrentPartition, C);
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{2, 1, 0, 2, 2, 2, 2}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Dominant Gene Partition according to C1 in N1 (7)");
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{1, 1, 0, 0.5, 0.25, 1, 2.0 / 3}));
  EXPECT_EQ(CurrentVector->vsebina, "3. Dominant Gene Vector according to C2 in N1 (7)");
  EXPECT_EQ(LastLogLine(), "V 3 GENETIC 1 1 (7)");
  // Replayed on the same objects: the same vectors again.
  ASSERT_TRUE(Replay("V 3 GENETIC 1 1 (7)"));
  EXPECT_EQ(ListLength(VectorList), 6);
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{1, 1, 0, 0.5, 0.25, 1, 2.0 / 3}));
}

TEST_F(GeneticTest, RefusalsMakeNothing) {
  // No first vertex with a positive class.
  BuildWith(3, {{.from = 1, .to = 2}, {.from = 2, .to = 3}});
  Partition({0, 4, 4});
  EXPECT_EQ(GeneticStructure(), 2);
  EXPECT_EQ(ui.warnings.back(), "No first vertex selected in the Partition.");
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_FALSE(Replay("V 3 GENETIC 1 1 (3)"));
  // A partition of another dimension.
  Partition({1, 1});
  EXPECT_EQ(GeneticStructure(), 3);
  EXPECT_EQ(ui.warnings.back(), "Acyclic Network and Partition of equal size needed.");
  EXPECT_FALSE(Replay("V 3 GENETIC 1 2 (3)"));
  EXPECT_EQ(ui.warnings.back(), "Acyclic Network and Partition of equal size needed.");
  // A cycle: no report block at all.
  Fresh();
  BuildWith(3, {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 2}});
  Partition({1, 2, 3});
  EXPECT_EQ(GeneticStructure(), 1);
  EXPECT_TRUE(Report().Lines().empty());
  EXPECT_FALSE(Replay("V 3 GENETIC 1 1 (3)"));
  EXPECT_EQ(ui.warnings.back(), "Network is not acyclic!");
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
}  // namespace omrex::test
