#include "model/core/executor.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace omrex {

// A helper thread and what it is given.
struct HelperThread {
  std::thread thread;
  std::condition_variable wake;
  TaskJob* job = nullptr;
  bool working = false;
  bool quit = false;
};

// The helper threads. Each helper sleeps until it is given a job, works on it until its tasks
// are taken, and goes back to the idle ones.
class Executor {
 public:
  // Never destroyed: a job may still run while the program's statics are destroyed, and
  // the helpers, asleep by then, end with the process.
  static Executor& Instance() {
    static Executor* const executor = new Executor;
    return *executor;
  }

  int Give(TaskJob& job, int helpers) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Room first, so that nothing throws once a thread runs or a helper is handed out: the
    // job lists every helper given, the pool keeps the new ones, and the idle list may hold
    // every helper of the pool at once (Loop and Close add to it without allocating).
    const size_t fresh = static_cast<size_t>(helpers) - std::min(static_cast<size_t>(helpers), idle_.size());
    try {
      job.given_.reserve(job.given_.size() + static_cast<size_t>(helpers));
      helpers_.reserve(helpers_.size() + fresh);
      idle_.reserve(helpers_.size() + fresh);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    int given = 0;
    for (; given < helpers; ++given) {
      Helper* h = nullptr;
      if (!idle_.empty()) {
        h = idle_.back();
        idle_.pop_back();
      } else {
        // A thread that cannot be had, for want of memory too, leaves the job the helpers
        // it has.
        std::unique_ptr<Helper> made;
        try {
          made = std::make_unique<Helper>();
          made->thread = std::thread([this, raw = made.get()] { Loop(*raw); });
        } catch (const std::system_error&) {
          break;
        } catch (const std::bad_alloc&) {
          break;
        }
        h = made.get();
        helpers_.push_back(std::move(made));
      }
      assert(!h->job && !h->working);
      h->job = &job;
      job.given_.push_back(h);
      h->wake.notify_one();
    }
    return given;
  }

  // Ends the idle helpers and waits for their threads to end; helpers at work stay. Throws
  // nothing, so that it may run from a destructor: without memory for the list of those
  // ending, they stay asleep and end with the process.
  void EndIdle() {
    std::vector<std::unique_ptr<Helper>> ending;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      try {
        ending.reserve(idle_.size());
      } catch (const std::bad_alloc&) {
        return;
      }
      for (Helper* h : idle_) {
        h->quit = true;
        h->wake.notify_one();
        auto it = std::find_if(helpers_.begin(), helpers_.end(), [h](const auto& p) { return p.get() == h; });
        ending.push_back(std::move(*it));
        helpers_.erase(it);
      }
      idle_.clear();
    }
    for (auto& h : ending) h->thread.join();
  }

  // Sends back the helpers given to the job that have not begun, and waits for the others.
  void Close(TaskJob& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (Helper* h : job.given_) {
      assert(h->job == &job);
      if (!h->working) {
        h->job = nullptr;
        idle_.push_back(h);
      }
    }
    job.given_.clear();
    done_.wait(lock, [&] { return job.working_ == 0; });
  }

 private:
  using Helper = HelperThread;

  Executor() = default;

  void Loop(Helper& self) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      self.wake.wait(lock, [&] { return self.job != nullptr || self.quit; });
      if (self.quit) return;
      TaskJob& job = *self.job;
      self.working = true;
      ++job.working_;
      lock.unlock();
      job.Work();
      lock.lock();
      self.working = false;
      self.job = nullptr;
      std::erase(job.given_, &self);
      idle_.push_back(&self);
      if (--job.working_ == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::unique_ptr<Helper>> helpers_;
  std::vector<Helper*> idle_;
};

TaskJob::TaskJob(int64_t count, std::function<void(int64_t)> task, int64_t reserved)
    : task_(std::move(task)), count_(count), next_(std::clamp<int64_t>(reserved, 0, std::max<int64_t>(count, 0))) {}

TaskJob::~TaskJob() {
  if (finished_) return;
  try {
    Finish();
  } catch (...) {
    // Finish is where a caller sees what the tasks threw.
  }
}

int TaskJob::Start(int helpers) {
  const int64_t left = count_ - next_.load(std::memory_order_relaxed);
  helpers = static_cast<int>(std::clamp<int64_t>(helpers, 0, std::max<int64_t>(left, 0)));
  return helpers > 0 ? Executor::Instance().Give(*this, helpers) : 0;
}

void LowestFailure::Record(int64_t k) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!error_ || k < piece_) {
    error_ = std::current_exception();
    piece_ = k;
  }
  failed_.store(true, std::memory_order_release);
}

void LowestFailure::Rethrow() const {
  if (error_) std::rethrow_exception(error_);
}

void TaskJob::Run(int64_t k) {
  try {
    task_(k);
  } catch (...) {
    failure_.Record(k);
  }
}

void TaskJob::RunReserved(int64_t k) { Run(k); }

void TaskJob::Work() {
  for (int64_t k; !Failed() && (k = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) Run(k);
}

void TaskJob::Finish() {
  if (finished_) return;
  finished_ = true;
  Work();
  Executor::Instance().Close(*this);
  failure_.Rethrow();
}

void EndIdleHelpers() { Executor::Instance().EndIdle(); }

void RunShares(int shares, const std::function<void(int)>& f) {
  if (shares <= 1) {
    f(0);
    return;
  }
  TaskJob job(shares, [&](int64_t k) { f(static_cast<int>(k)); }, 1);
  job.Start(shares - 1);
  job.RunReserved(0);
  job.Finish();
}

}  // namespace omrex
