#include "model/core/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/core/executor.h"
#include "model/core/ordered_blocks.h"
#include "support/affinity_guard.h"
#include "support/alloc_limit.h"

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
    // A pass given no count takes one thread for each CPU; an asked count stands.
    EXPECT_EQ(ThreadsAsked(0), count);
    EXPECT_EQ(ThreadsAsked(5), 5);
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

// Every form of shared work, each running work(item) for items 0 .. 39 as it shares them
// among threads (OnThreads: 40 shares, each on a thread of its own).
using Work = std::function<void(int64_t)>;
struct SharedForm {
  const char* name;
  std::function<void(const Work&)> run;
};
std::vector<SharedForm> SharedForms() {
  return {
      {"OnThreads", [](const Work& work) { OnThreads(40, [&](int t) { work(t); }); }},
      {"OnThreadsTaking", [](const Work& work) { OnThreadsTaking(40, 4, [&](size_t k) { work(static_cast<int64_t>(k)); }); }},
      {"OnChunks", [](const Work& work) {
         OnChunks(400, 10, 4, [&](int64_t, int64_t c, int64_t, int64_t) { work(c); }, [](int64_t) {});
       }},
      {"RunOrderedBlocks", [](const Work& work) {
         RunOrderedBlocks<int>(
             40, 4, 8,
             [&](int, int64_t b) {
               work(b);
               return 0;
             },
             [](int, int64_t) {}, [](int64_t) {});
       }},
      {"TaskJob", [](const Work& work) {
         TaskJob job(40, work);
         job.Start(3);
         job.Finish();
       }},
  };
}

// Every item runs once.
void ExpectEveryItemOnce(const SharedForm& form) {
  std::vector<std::atomic<int>> seen(40);
  form.run([&](int64_t k) { ++seen[static_cast<size_t>(k)]; });
  for (size_t k = 0; k < seen.size(); ++k) ASSERT_EQ(seen[k].load(), 1) << k;
}

// What the workers throw reaches the caller, helpers' exceptions included; of several, the
// one of the lowest share, item or chunk, every time. A failure leaves the helpers free for
// the next job.
TEST(SharedWork, CarriesTheLowestWorkersExceptionHome) {
  const std::thread::id caller = std::this_thread::get_id();
  for (const SharedForm& form : SharedForms()) {
    SCOPED_TRACE(form.name);
    for (int round = 0; round < 20; ++round) {
      // Items from 7 on fail, each with its own number; item 0 lasts until item 7 has
      // begun, so that (share 0 being the caller's) OnThreads fails on a helper.
      std::atomic<bool> sevenBegun{false}, helperFailed{false};
      try {
        form.run([&](int64_t k) {
          if (k == 0)
            while (!sevenBegun) std::this_thread::yield();
          if (k < 7) return;
          if (k == 7) sevenBegun = true;
          if (std::this_thread::get_id() != caller) helperFailed = true;
          throw std::runtime_error(std::to_string(k));
        });
        ADD_FAILURE() << "nothing was thrown";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "7");
      }
      if (std::string(form.name) == "OnThreads") {
        EXPECT_TRUE(helperFailed) << "share 7 runs on a helper";
      }
      ExpectEveryItemOnce(form);
    }
  }
}

// Memory that runs out on the workers arrives as it was thrown, and the next job runs.
TEST(SharedWork, AnAllocationFailingOnAWorkerArrivesAsBadAlloc) {
  for (const SharedForm& form : SharedForms()) {
    SCOPED_TRACE(form.name);
    {
      test::AllocationLimit limit(size_t{1} << 20);
      EXPECT_THROW(form.run([](int64_t k) {
                     if (k % 3 == 1) std::vector<char> big(size_t{1} << 21);
                   }),
                   std::bad_alloc);
    }
    ExpectEveryItemOnce(form);
  }
}

// A job that asks for helpers when memory has run out gets fewer (none at worst) and runs
// each task once on the threads it has, and the next job runs as before: with helpers asleep
// and with none (a thread is to be started), every request refused or only the large ones (a
// helper and its thread may be made, a list of the 40 helpers asked for not).
TEST(SharedWork, AJobAskingForHelpersWithoutMemoryRunsOnFewer) {
  struct Case {
    const char* name;
    bool asleep;   // helpers asleep when the job asks
    size_t limit;  // requests above this refused; 0: every request
    int helpers;
  };
  const Case cases[] = {
      {"helpers asleep, no memory", true, 0, 3},
      {"none asleep, no memory", false, 0, 3},
      {"helpers asleep, small requests only", true, 256, 40},
      {"none asleep, small requests only", false, 256, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asleep) {
      TaskJob before(4, [](int64_t) {});
      ASSERT_EQ(before.Start(3), 3);
      before.Finish();
    } else {
      EndIdleHelpers();
    }
    std::vector<std::atomic<int>> seen(64);
    int given = -1;
    bool threw = false;
    {
      TaskJob job(static_cast<int64_t>(seen.size()), [&](int64_t k) { ++seen[static_cast<size_t>(k)]; });
      std::optional<test::AllocationFailure> failure;
      std::optional<test::AllocationLimit> limit;
      if (c.limit == 0) failure.emplace();
      else limit.emplace(c.limit);
      try {
        given = job.Start(c.helpers);
        job.Finish();
      } catch (const std::bad_alloc&) {
        threw = true;
      }
    }
    EXPECT_FALSE(threw);
    EXPECT_GE(given, 0);
    EXPECT_LE(given, c.helpers);
    for (size_t k = 0; k < seen.size(); ++k) ASSERT_EQ(seen[k].load(), 1) << k;
    for (const SharedForm& form : SharedForms()) {
      SCOPED_TRACE(form.name);
      ExpectEveryItemOnce(form);
    }
  }
}

// Tasks that wait for one another each get a thread of their own: a job whose tasks meet
// at a barrier ends.
TEST(SharedWork, AJobGetsEveryHelperItAsksFor) {
  for (int tasks : {2, 5, 17}) {
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    TaskJob job(tasks, [&](int64_t) {
      std::unique_lock<std::mutex> lock(m);
      ++arrived;
      cv.notify_all();
      cv.wait(lock, [&] { return arrived == tasks; });
    });
    EXPECT_EQ(job.Start(tasks), tasks);
    job.Finish();
    EXPECT_EQ(arrived, tasks);
  }
}

// Data of a thread's own, made when the thread first asks for it (once used, its end is
// counted in ThreadDataFreed).
struct Kept {
  bool used = false;
  ~Kept();
};
std::atomic<int>& ThreadDataFreed() {
  static std::atomic<int> freed{0};
  return freed;
}
Kept::~Kept() {
  if (used) ThreadDataFreed().fetch_add(1);
}
Kept& kept() {
  thread_local Kept k;
  return k;
}

// What a helper keeps of its own is freed when the idle helpers are ended, and the jobs
// after that get helpers again.
TEST(SharedWork, EndingTheIdleHelpersFreesWhatTheirThreadsKeep) {
  std::atomic<int>& freed = ThreadDataFreed();
  const std::thread::id caller = std::this_thread::get_id();
  for (int round = 0; round < 2; ++round) {
    freed = 0;
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    int onHelpers = 0;
    // Task 0 is the caller's; it waits until the helpers hold the other four.
    TaskJob job(5, [&](int64_t) {
      std::unique_lock<std::mutex> lock(m);
      if (std::this_thread::get_id() != caller) {
        kept().used = true;
        ++onHelpers;
      }
      ++arrived;
      cv.notify_all();
      cv.wait(lock, [&] { return arrived == 5; });
    }, 1);
    ASSERT_EQ(job.Start(4), 4);
    job.RunReserved(0);
    job.Finish();
    EXPECT_EQ(onHelpers, 4);
    EndIdleHelpers();
    EXPECT_EQ(freed.load(), 4) << "round " << round;
  }
}

// The idle helpers may be ended while a job is open: those that did its tasks and went back
// to sleep end, and the job then finishes as before.
TEST(SharedWork, EndingTheIdleHelpersLeavesAnOpenJobWhole) {
  std::atomic<int>& ended = ThreadDataFreed();
  ended = 0;
  std::mutex m;
  std::set<std::thread::id> helpers;
  std::atomic<int> done{0};
  // The caller takes no task before it finishes the job: the helpers do both.
  TaskJob job(2, [&](int64_t) {
    kept().used = true;
    {
      std::lock_guard<std::mutex> lock(m);
      helpers.insert(std::this_thread::get_id());
    }
    ++done;
  });
  ASSERT_GE(job.Start(2), 1);
  while (done < 2) std::this_thread::yield();
  // Each helper that did a task goes back to sleep and is ended by one of these calls.
  while (ended < static_cast<int>(helpers.size())) {
    EndIdleHelpers();
    std::this_thread::yield();
  }
  job.Finish();
  EXPECT_EQ(done.load(), 2);
}

}  // namespace
}  // namespace omrex
