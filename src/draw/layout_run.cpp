#include "draw/layout_run.h"

#include "model/core/executor.h"

namespace omrex::layout {

namespace {

// Set on a thread while it works on a job: a job started from inside a task runs on that
// thread alone.
thread_local bool tInsideJob = false;

}  // namespace

void ParallelTasks(int64_t count, int threads, const std::function<void(int64_t)>& task) {
  if (count <= 0) return;
  if (threads <= 1 || count == 1 || tInsideJob) {
    for (int64_t k = 0; k < count; ++k) task(k);
    return;
  }
  TaskJob job(count, [&](int64_t k) {
    const bool outer = tInsideJob;
    tInsideJob = true;
    try {
      task(k);
    } catch (...) {
      tInsideJob = outer;
      throw;
    }
    tInsideJob = outer;
  });
  job.Start(threads - 1);
  job.Finish();
}

}  // namespace omrex::layout
