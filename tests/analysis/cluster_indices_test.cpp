
/*
 * Checks the commands that relate a network's lines to a partition of its vertices (extreme line
 * values and E-I indices inside and between classes) and the matching of vertex labels between two
 * networks. Each test builds small networks and partitions, which become the current objects, then
 * runs a command directly or replays its log line. Results are read from the current vector or
 * partition, the object lists, ReportedConstants, the warnings and the last log line. Fresh
 * separates independent cases, because object numbers in labels and log lines continue within a
 * case. The last test compares the commands with sums computed straight from random lines.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/cluster_indices_commands.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class ClusterIndicesTest : public test::NetworkCommandTest {
 protected:
  // Tests mostly ignore the returned pointer: the new partition is installed through
  // CurrentPartition, where the commands find it. It needs one value per vertex of the network
  // under test.
  static clu1* Partition(std::vector<int32_t> values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()),
                           true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  // Object arrays are 1-based, so entry 0 is dropped before comparing with a plain list.
  template <class T>
  static std::vector<T> Values(const std::vector<T>& p) {
    return std::vector<T>(p.begin() + 1, p.end());
  }
  // Shifts from the 0-based list to the 1-based vertices; the list must not be longer than the
  // network has vertices.
  static void Labels(kaz N, std::vector<std::string> labels) {
    for (size_t v = 1; v <= labels.size(); ++v) N->vd[v]->id = labels[v - 1];
  }
  // Runs a command body inside the command frame, without going through a log line; a refusal
  // shows up as false.
  bool Run(const std::function<bool()>& body) { return InCommandFrame(body, "Not enough memory!"); }
};

// The loop 4-4 counts as internal, so class 2 has the values 2 and 9: minimum 2, maximum 9. The
// arc 1->3 with value 7 is external to both its end classes. Class 3 has no line and keeps the
// starting value, +RealInfinity for the minimum and -RealInfinity for the maximum.
TEST_F(ClusterIndicesTest, InternalExternalExtremesWithLabelsAndLog) {
  BuildWith(5, {{1, 2, 4}, {2, 1, -1}, {1, 3, 7}, {3, 4, 2, true}, {4, 4, 9}});
  Partition({1, 1, 2, 2, 3});
  ASSERT_TRUE(Run([] { return InternalExternalCluster(true); }));
  const vec* external = CurrentVector;
  const vec* internal = VectorList;
  EXPECT_EQ(Values(internal->p), (std::vector<double>{-1, 2, RealInfinity}));
  EXPECT_EQ(Values(external->p), (std::vector<double>{7, 7, RealInfinity}));
  EXPECT_EQ(internal->vsebina, "1. Internal Cluster Min in N1 according to C1 (3)");
  EXPECT_EQ(external->vsebina, "2. External Cluster Min in N1 according to C1 (3)");
  EXPECT_EQ(LastLogLine(), "V 1 INTEXTMIN 1 1 (3)");
  // The replay appends vectors 3 and 4 behind the first pair, so the internal maximum is the third
  // in the list and the external one is current.
  ASSERT_TRUE(Replay(ClusterIndexCommands(), "V 3 INTEXTMAX 1 1 (3)"));
  EXPECT_EQ(Values(VectorList->nasl->nasl->p), (std::vector<double>{4, 9, -RealInfinity}));
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{7, 7, -RealInfinity}));
  EXPECT_EQ(CurrentVector->vsebina, "4. External Cluster Max in N1 according to C1 (3)");
}

TEST_F(ClusterIndicesTest, InternalExternalRefusesClassesWithoutPlace) {
  struct Row {
    std::vector<int32_t> classes;
    std::string warning;
  };
  // Classes index the result vectors from 1, so 0 and negative numbers have no entry; 999999998 is
  // just over the highest class accepted.
  const Row rows[] = {
      {{1, 0, 2}, "In this operation: Value 0 in Partition not allowed."},
      {{1, -4, 2}, "In this operation: Value -4 in Partition not allowed."},
      {{1, 999999998, 2}, "In this operation: Value larger than 999999997 in Partition not allowed."},
  };
  for (const Row& r : rows) {
    Fresh();
    BuildWith(3, {{1, 2, 1}});
    Partition(r.classes);
    EXPECT_FALSE(Run([] { return InternalExternalCluster(false); }));
    EXPECT_EQ(ui.warnings.back(), r.warning);
    EXPECT_EQ(VectorList, nullptr);
  }
  // A stray large class far above the dimension is asked first; a batch run answers No.
  Fresh();
  // 999999990 passes the upper limit, so this refusal comes from the question about size and not
  // from the range check.
  BuildWith(3, {{1, 2, 1}});
  Partition({1, 999999990, 2});
  EXPECT_FALSE(Run([] { return InternalExternalCluster(false); }));
  EXPECT_EQ(VectorList, nullptr);
}

TEST_F(ClusterIndicesTest, EIIndices) {
  BuildWith(4, {{1, 2, 2}, {3, 4, 1}, {2, 3, 3}, {1, 4, 0, true}, {4, 1, -2}});
  Partition({1, 1, 2, 2});
  // Unweighted: internal 1-2, 3-4; external 2-3, 1-4, 4-1.
  ASSERT_TRUE(Run([] { return EIIndex(true); }));
  // Three external and two internal lines give (3 - 2) / 5 = 0.2; the edge 1-4 counts once and its
  // value 0 does not matter here.
  EXPECT_DOUBLE_EQ(ReportedConstants[1], (3.0 - 2.0) / 5.0);
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                      " Unweighted E-I Index: 0.200000"),
            ui.reportLines.end());
  EXPECT_EQ(LastLogLine(), "N 1 INFOEIINDEXU 1 1 (4)");
  // Signed: positive internal 2 (1-2, 3-4), external 1 (2-3); negative (0 included)
  // external 2, internal 0.
  ASSERT_TRUE(Run([] { return SignedEIIndex(false); }));
  // With false the line values are summed: positive internal 2 + 1 = 3 and external 3 give 0. The
  // negative part has external 0 + 2 = 2 and internal 0, giving 1, and goes into the second
  // constant.
  EXPECT_DOUBLE_EQ(ReportedConstants[1], (3.0 - 3.0) / 6.0);
  EXPECT_DOUBLE_EQ(ReportedConstants[2], 1.0);
  EXPECT_EQ(LastLogLine(), "N 1 SIGNEDINFOEIINDEXW 1 1 (4)");
  // All internal gives -1; no negative line gives the missing value; a weighted index over
  // values summing to 0 gives the missing value too.
  Fresh();
  BuildWith(2, {{1, 2, 1}});
  Partition({3, 3});
  ASSERT_TRUE(Replay(ClusterIndexCommands(), "N 1 INFOEIINDEXU 1 1 (2)"));
  EXPECT_DOUBLE_EQ(ReportedConstants[1], -1.0);
  ASSERT_TRUE(Replay(ClusterIndexCommands(), "N 1 SIGNEDINFOEIINDEXU 1 1 (2)"));
  EXPECT_DOUBLE_EQ(ReportedConstants[2], MissingValue);
  Fresh();
  BuildWith(2, {{1, 2, 1}, {2, 1, -1}});
  Partition({1, 2});
  // The keyword without a suffix runs the weighted index and is logged again with the W. The
  // values 1 and -1 cancel, leaving no divisor.
  ASSERT_TRUE(Replay(ClusterIndexCommands(), "N 1 INFOEIINDEX 1 1 (2)"));
  EXPECT_DOUBLE_EQ(ReportedConstants[1], MissingValue);
  EXPECT_EQ(LastLogLine(), "N 1 INFOEIINDEXW 1 1 (2)");
}

// Matching is case-sensitive: "b" is found at position 3 and "B" at position 2 of the second
// network, while "a" gets 0. The two partitions are inverse to each other on the matched vertices.
TEST_F(ClusterIndicesTest, MatchVertexLabels) {
  kaz A = Build(3, 1);
  Labels(A, {"b", "a", "B"});
  kaz B = Build(4, 2);
  Labels(B, {"x", "B", "b", "c"});
  ASSERT_TRUE(Run([&] { return MatchVertexLabels(A, B); }));
  const clu1* inA = CurrentPartition;
  const clu1* inB = PartitionList;
  EXPECT_EQ(Values(inB->p), (std::vector<int32_t>{3, 0, 2}));
  EXPECT_EQ(Values(inA->p), (std::vector<int32_t>{0, 3, 1, 0}));
  EXPECT_EQ(inB->vsebina, "1. Positions of Vertex Labels of N1 in N2 (3)");
  EXPECT_EQ(inA->vsebina, "2. Positions of Vertex Labels of N2 in N1 (4)");
  EXPECT_EQ(LastLogLine(), "C 1 MATCHVERTEXLABELS 1 2 (3)");
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), " 2 matches found."),
            ui.reportLines.end());
  ASSERT_TRUE(Replay(ClusterIndexCommands(), "C 3 MATCHVERTEXLABELS 2 1 (4)"));
  EXPECT_EQ(Values(PartitionList->nasl->nasl->p), (std::vector<int32_t>{0, 3, 1, 0}));
  // Duplicate labels stop the matching with the warning for the network concerned.
  B->vd[4]->id = "x";
  // The label "x" now stands at vertices 1 and 4 of B. It does not occur in A, yet the matching is
  // still refused.
  EXPECT_FALSE(Run([&] { return MatchVertexLabels(A, B); }));
  EXPECT_EQ(ui.warnings.back(), "Operation not possible:\nVertex labels in second network are not unique.");
  EXPECT_FALSE(Run([&] { return MatchVertexLabels(B, A); }));
  EXPECT_EQ(ui.warnings.back(), "Operation not possible:\nVertex labels in first network are not unique.");
  // Four partitions exist, two from the direct run and two from the replay; the refused runs added
  // none.
  EXPECT_EQ(PartitionList->nasl->nasl->nasl->nasl, nullptr);
}

TEST_F(ClusterIndicesTest, RandomPartitionsAgainstDirectComputation) {
  std::mt19937 rng(121);
  for (int round = 0; round < 20; ++round) {
    Fresh();
    const int32_t n = 2 + static_cast<int32_t>(rng() % 40);
    kaz N = Build(n);
    struct Line {
      int32_t u, v;
      double x;
    };
    std::vector<Line> all;
    const int32_t m = static_cast<int32_t>(rng() % 120);
    for (int32_t k = 0; k < m; ++k) {
      // Braces evaluate their items from left to right, so the seed fixes which draw becomes which
      // end and value. Values run from -5 to 15, and loops and parallel lines can occur.
      const Line l{1 + static_cast<int32_t>(rng() % n), 1 + static_cast<int32_t>(rng() % n),
                   static_cast<double>(static_cast<int32_t>(rng() % 21) - 5)};
      Add(N, {l.u, l.v, l.x, rng() % 2 == 0});
      all.push_back(l);
    }
    std::vector<int32_t> classes(static_cast<size_t>(n));
    for (int32_t& c : classes) c = 1 + static_cast<int32_t>(rng() % 5);
    Partition(classes);
    auto cls = [&](int32_t v) { return classes[static_cast<size_t>(v - 1)]; };
    double I = 0, E = 0, ip = 0, ep = 0, in = 0, en = 0;
    const int32_t k = *std::max_element(classes.begin(), classes.end());
    // With no lines at all the expected entries are 0; once the network has a line, a class
    // without one keeps -RealInfinity.
    std::vector<double> internal(static_cast<size_t>(k) + 1, m ? -RealInfinity : 0.0);
    std::vector<double> external = internal;
    for (const Line& l : all) {
      const bool same = cls(l.u) == cls(l.v);
      (same ? I : E) += l.x;
      // A value of 0 falls on the negative side but adds nothing to the sums, so it cannot change
      // the weighted indices.
      if (l.x > 0) (same ? ip : ep) += l.x; else (same ? in : en) += -l.x;
      if (same) {
        internal[static_cast<size_t>(cls(l.u))] = std::max(internal[static_cast<size_t>(cls(l.u))], l.x);
      } else {
        // An external line counts for the classes of both ends, whatever its direction.
        for (int32_t c : {cls(l.u), cls(l.v)})
          external[static_cast<size_t>(c)] = std::max(external[static_cast<size_t>(c)], l.x);
      }
    }
    ASSERT_TRUE(Run([] { return EIIndex(false); }));
    // Negative values can make the total zero or less; the index is then the missing value, not
    // only when the divisor is exactly 0.
    EXPECT_DOUBLE_EQ(ReportedConstants[1], E + I > 0 ? (E - I) / (E + I) : MissingValue) << round;
    ASSERT_TRUE(Run([] { return SignedEIIndex(false); }));
    EXPECT_DOUBLE_EQ(ReportedConstants[1], ep + ip > 0 ? (ep - ip) / (ep + ip) : MissingValue);
    EXPECT_DOUBLE_EQ(ReportedConstants[2], en + in > 0 ? (en - in) / (en + in) : MissingValue);
    ASSERT_TRUE(Run([] { return InternalExternalCluster(false); }));
    EXPECT_EQ(Values(CurrentVector->p), Values(external)) << round;
    EXPECT_EQ(Values(CurrentVector == VectorList ? CurrentVector->p : VectorList->p),
              Values(internal)) << round;
  }
}

}  // namespace
}  // namespace omrex
