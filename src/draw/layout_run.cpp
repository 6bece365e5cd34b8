#include "draw/layout_run.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "model/core/parallel.h"

namespace omrex::layout {

namespace {

// Set on a thread while it works on a job: a job started from inside a task runs on that
// thread alone.
thread_local bool tInsideJob = false;

// The helper threads, started on the first job with more than one thread; one job at a
// time (the layouts run on the main thread).
class Pool {
 public:
  static Pool& Instance() {
    static Pool pool;
    return pool;
  }

  int Helpers() const { return static_cast<int>(helpers_.size()); }

  void Run(int64_t count, int threads, const std::function<void(int64_t)>& task) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      task_ = &task;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      done_.store(0, std::memory_order_relaxed);
      allowed_ = std::min(threads - 1, Helpers());
      open_ = true;
      ++generation_;
    }
    wake_.notify_all();
    const int64_t mine = Work();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.fetch_add(mine, std::memory_order_acq_rel);
    // No helper joins once the job is closed; those in it finish their tasks first.
    finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == count_; });
    open_ = false;
    finished_.wait(lock, [&] { return active_ == 0; });
    task_ = nullptr;
    if (error_) {
      std::exception_ptr error = error_;
      error_ = nullptr;
      std::rethrow_exception(error);
    }
  }

 private:
  Pool() {
    const int cores = UsableCpus();
    for (int h = 0; h + 1 < cores; ++h) helpers_.emplace_back([this, h] { Loop(h); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
  }

  // Takes tasks until none is left; the number done. A task that throws (out of memory)
  // counts as done; the caller rethrows the first exception once the job is over.
  int64_t Work() {
    tInsideJob = true;
    int64_t done = 0;
    for (int64_t k; (k = next_.fetch_add(1, std::memory_order_relaxed)) < count_; ++done) {
      try {
        (*task_)(k);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex_);
        if (!error_) error_ = std::current_exception();
      }
    }
    tInsideJob = false;
    return done;
  }

  void Loop(int id) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return stop_ || (generation_ != seen && open_); });
      if (stop_) return;
      seen = generation_;
      if (id >= allowed_) continue;
      ++active_;
      lock.unlock();
      const int64_t mine = Work();
      lock.lock();
      done_.fetch_add(mine, std::memory_order_acq_rel);
      --active_;
      finished_.notify_all();
    }
  }

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::mutex errorMutex_;
  std::exception_ptr error_;
  std::condition_variable wake_, finished_;
  const std::function<void(int64_t)>* task_ = nullptr;
  int64_t count_ = 0;
  std::atomic<int64_t> next_{0};
  std::atomic<int64_t> done_{0};
  int allowed_ = 0;
  int active_ = 0;
  bool open_ = false;
  bool stop_ = false;
  uint64_t generation_ = 0;
};

}  // namespace

int Threads(int requested) {
  if (requested > 0) return requested;
  return UsableCpus();
}

void ParallelTasks(int64_t count, int threads, const std::function<void(int64_t)>& task) {
  if (count <= 0) return;
  if (threads <= 1 || count == 1 || tInsideJob) {
    for (int64_t k = 0; k < count; ++k) task(k);
    return;
  }
  Pool::Instance().Run(count, threads, task);
}

}  // namespace omrex::layout
