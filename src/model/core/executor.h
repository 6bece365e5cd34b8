// The one executor every pass that shares work among threads goes through: a pool of helper
// threads that sleep between jobs, and jobs of numbered tasks that the calling thread works
// on too. What a task throws (std::bad_alloc above all) is carried back to the thread that
// finishes the job and thrown there again, so that the command's frame sees it as if the
// work had run on that thread alone; of several, the one of the lowest task, so that which
// one arrives does not depend on how the threads ran.
//
// The pool has as many helpers as the jobs running at once ask for: a helper is given to one
// job, takes its tasks and goes back to sleep. A job gets the helpers it asks for (while new
// threads can be started), so its tasks may wait for one another as threads of their own may.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace omrex {

class Executor;
struct HelperThread;

// What the lowest-numbered of several failing pieces of work threw (numbers of shares,
// tasks, items or chunks), kept from any thread.
class LowestFailure {
 public:
  // Keeps the exception being handled, thrown by piece k, when no lower piece has failed.
  void Record(int64_t k);
  bool Failed() const { return failed_.load(std::memory_order_acquire); }
  // Throws it again, if there is one (once the pieces have ended).
  void Rethrow() const;

 private:
  std::atomic<bool> failed_{false};
  std::mutex mutex_;
  std::exception_ptr error_;
  int64_t piece_ = 0;
};

// Tasks 0 .. count - 1, taken in increasing order by the threads working on the job. Once a
// task has thrown no task is taken any more; those taken run to their end.
class TaskJob {
 public:
  // Tasks below `reserved` are the calling thread's (RunReserved) and no helper takes them.
  TaskJob(int64_t count, std::function<void(int64_t)> task, int64_t reserved = 0);
  // Finishes the job when the caller has not; what a task threw is dropped then.
  ~TaskJob();
  TaskJob(const TaskJob&) = delete;
  TaskJob& operator=(const TaskJob&) = delete;

  // Gives up to `helpers` helper threads to the job; they start taking tasks at once. The
  // number given: fewer than asked only when no more threads can be started.
  int Start(int helpers);
  // Runs reserved task k on the calling thread, keeping what it throws for Finish.
  void RunReserved(int64_t k);
  // Takes the tasks no helper took, on the calling thread, waits for the helpers' tasks to
  // end, and throws again what the lowest task that threw threw. Helpers that have not
  // begun yet are sent back without having touched the job.
  void Finish();

  // Whether a task has thrown (the job takes no more tasks).
  bool Failed() const { return failure_.Failed(); }

 private:
  friend class Executor;
  void Work();
  void Run(int64_t k);

  std::function<void(int64_t)> task_;
  const int64_t count_;
  std::atomic<int64_t> next_;
  LowestFailure failure_;
  bool finished_ = false;
  // Kept by the executor under its lock: the helpers given to the job that have not done
  // with it yet (a helper leaves when it is done), and those working.
  std::vector<HelperThread*> given_;
  int working_ = 0;
};

// Ends the helper threads that are asleep and waits for them, so that what a thread keeps of
// its own (a toolkit's per-thread caches) is freed before the program ends. Jobs started later
// get new helpers. Jobs open on other threads meanwhile keep theirs: a helper asleep is held
// by no job.
void EndIdleHelpers();

// Runs f(share) for share = 0 .. shares - 1, share 0 on the calling thread and the others on
// helpers, one asked for each (a helper done with its share takes the next not begun, so
// shares that wait for one another still have a thread each), waits for all, and throws
// again what the lowest share that threw threw. A share for which no thread can be had runs
// on the caller's after share 0 (so a share may wait for share 0, never for another).
void RunShares(int shares, const std::function<void(int)>& f);

}  // namespace omrex
