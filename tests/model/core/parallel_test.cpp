#include "model/core/parallel.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "support/affinity_guard.h"

namespace omrex {
namespace {

TEST(UsableCpus, FollowTheAffinityMask) {
  const int all = UsableCpus();
  ASSERT_GE(all, 1);
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    test::AffinityGuard guard(count);
    if (!guard.narrowed()) GTEST_SKIP() << "the process may use fewer than " << count << " CPUs";
    EXPECT_EQ(UsableCpus(), count);
    EXPECT_EQ(WorkerThreads(8), count);
    EXPECT_EQ(WorkerThreads(1), 1);
  }
  EXPECT_EQ(UsableCpus(), all) << "the mask is restored";
  EXPECT_LE(all, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

TEST(UsableCpus, ACapHoldsUntilLifted) {
  const int all = UsableCpus();
  LimitUsableCpus(1);
  EXPECT_EQ(UsableCpus(), 1);
  EXPECT_EQ(WorkerThreads(8), 1);
  LimitUsableCpus(all + 5);
  EXPECT_EQ(UsableCpus(), all) << "a cap above the CPUs there are changes nothing";
  LimitUsableCpus(0);
  EXPECT_EQ(UsableCpus(), all);
}

TEST(OnChunks, RunsOnAtMostTheThreadsGivenAndCoversEveryItem) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    std::mutex m;
    std::set<int64_t> workers;
    std::vector<int> seen(1000, 0);
    int64_t lastDone = 0;
    OnChunks(
        1000, 64, threads,
        [&](int64_t worker, int64_t, int64_t from, int64_t to) {
          std::lock_guard<std::mutex> lock(m);
          workers.insert(worker);
          for (int64_t k = from; k < to; ++k) ++seen[static_cast<size_t>(k)];
        },
        [&](int64_t done) { lastDone = done; });
    EXPECT_LE(static_cast<int>(workers.size()), threads);
    EXPECT_LT(*workers.rbegin(), threads);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1000);
    // The calling thread reports after each chunk it takes; the other threads may take
    // every chunk before it starts.
    if (threads == 1) EXPECT_EQ(lastDone, 1000);
    else if (workers.count(0) == 1) EXPECT_GT(lastDone, 0);
    else EXPECT_EQ(lastDone, 0);
  }
}

}  // namespace
}  // namespace omrex
