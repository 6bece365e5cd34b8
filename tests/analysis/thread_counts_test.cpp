// The parallel passes of the workers take their thread count from the usable CPUs.
#include <gtest/gtest.h>

#include "analysis/centralities_parallel.h"
#include "draw/layout_run.h"
#include "support/affinity_guard.h"

namespace omrex {
namespace {

TEST(ThreadCounts, PassesFollowTheAffinityMask) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    test::AffinityGuard guard(count);
    if (!guard.narrowed()) GTEST_SKIP() << "the process may use fewer than " << count << " CPUs";
    EXPECT_EQ(ComputeThreads(0), count);
    EXPECT_EQ(layout::Threads(0), count);
    // An asked count stands.
    EXPECT_EQ(ComputeThreads(5), 5);
    EXPECT_EQ(layout::Threads(3), 3);
  }
}

}  // namespace
}  // namespace omrex
