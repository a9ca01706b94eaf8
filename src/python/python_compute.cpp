// The threads that run the main thread's calls.
#include "python_compute.h"

#include <cstddef>
#include <thread>
#include <vector>

namespace ohmpair_python {

namespace {

std::atomic<unsigned long> g_mainThread{0};

// Threads that run the main thread's calls, each one call at a time. A
// worker goes back to the idle list when done; one still busy with a call
// Ctrl-C left behind is simply not there, and a new one is made. Never
// destroyed, as workers may outlive the interpreter's shutdown.
class Workers {
 public:
  static Workers& The() {
    static Workers* const kWorkers = new Workers;
    return *kWorkers;
  }

  void Run(std::function<void()> job) {
    Worker* worker = nullptr;
    {
      const std::lock_guard<std::mutex> lock(lock_);
      if (!idle_.empty()) {
        worker = idle_.back();
        idle_.pop_back();
      }
    }
    if (worker == nullptr) {
      worker = new Worker;
      std::thread([this, worker] { Loop(*worker); }).detach();
    }
    {
      const std::lock_guard<std::mutex> lock(worker->Lock);
      worker->Job = std::move(job);
      worker->HasJob = true;
    }
    worker->Wake.notify_one();
  }

 private:
  // More idle workers than this end: calls from the main thread come one
  // at a time, so one is all that is kept busy.
  static constexpr std::size_t kMostIdle = 2;

  struct Worker {
    std::mutex Lock;
    std::condition_variable Wake;
    std::function<void()> Job;
    std::atomic<bool> HasJob{false};
  };

  void Loop(Worker& worker) {
    for (;;) {
      SpinFor([&] { return worker.HasJob.load(); });
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(worker.Lock);
        worker.Wake.wait(lock, [&] { return worker.HasJob.load(); });
        job = std::move(worker.Job);
        worker.HasJob = false;
      }
      job();
      job = nullptr;
      const std::lock_guard<std::mutex> lock(lock_);
      if (idle_.size() >= kMostIdle) break;
      idle_.push_back(&worker);
    }
    delete &worker;
  }

  std::mutex lock_;
  std::vector<Worker*> idle_;
};

}  // namespace

void RememberMainThread(unsigned long ident) { g_mainThread = ident; }

bool OnMainThread() { return PyThread_get_thread_ident() == g_mainThread.load(); }

void RunOnWorker(std::function<void()> job) { Workers::The().Run(std::move(job)); }

}  // namespace ohmpair_python
