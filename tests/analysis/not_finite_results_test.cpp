// Commands whose results can leave the range of a real (sums, products and path counts of
// huge values) say so once in their report; with values in range they say nothing.
#include <algorithm>
#include <functional>
#include <string>

#include "analysis/citation.h"
#include "analysis/citation_commands.h"
#include "analysis/neighbour_sums.h"
#include "analysis/neighbour_sums_commands.h"
#include "analysis/network_vectors_commands.h"
#include "analysis/structural_holes_commands.h"
#include "model/session/result_warnings.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class NotFiniteResultsTest : public NetworkCommandTest {
 protected:
  int Warnings() const {
    return static_cast<int>(std::ranges::count(ui.reportLines, std::string(kNotFiniteWarning)));
  }
  // A ladder of layers of two vertices, every vertex joined to both of the next layer:
  // 2^layers source-to-sink paths.
  static void Ladder(int32_t layers) {
    kaz N = Build(2 * layers);
    for (int32_t k = 1; k < layers; ++k)
      for (int32_t a = 2 * k - 1; a <= 2 * k; ++a)
        for (int32_t b = 2 * k + 1; b <= 2 * k + 2; ++b) AddLine(N, LineSpec{.from = a, .to = b});
  }
};

TEST_F(NotFiniteResultsTest, InfiniteOrUndefinedResultsAreReportedOnce) {
  struct Case {
    const char* command;
    std::function<void(bool huge)> build;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {"Structural Holes (NaN)",
       [](bool huge) {
         const double v = huge ? 1e308 : 1;
         BuildWith(3, {{1, 2, v}, {2, 1, v}, {1, 3, v}, {3, 1, v}, {2, 3, v}});
       },
       [] { return StructuralHoles(); }},
      {"Weighted Input Degree (Inf)",
       [](bool huge) {
         const double v = huge ? 1e308 : 1;
         BuildWith(3, {{1, 3, v}, {2, 3, v}});
       },
       [] { return NeighbourSumOrExtreme(NeighbourFold::Sum, false, false, 0); }},
      {"Network * Vector (Inf)",
       [](bool huge) {
         BuildWith(2, {{1, 2, 10}, {2, 1, 10}});
         vec* S = NewVector(VectorList, CurrentVector, 2);
         S->p[1] = S->p[2] = huge ? 1e308 : 1;
       },
       [] { return NetworkTimesVector(1); }},
      {"Search Path Count without normalization (Inf)",
       [](bool huge) { Ladder(huge ? 1100 : 10); },
       [] {
         return CitationWeights(CitationMethod::SPC, WeightNormalization::None, false);
       }},
  };
  for (const Case& c : cases) {
    for (const bool huge : {true, false}) {
      Fresh();
      c.build(huge);
      ASSERT_TRUE(c.run()) << c.command;
      EXPECT_EQ(Warnings(), huge ? 1 : 0) << c.command << (huge ? " on huge values" : "");
    }
  }
}

}  // namespace
}  // namespace omrex::test
