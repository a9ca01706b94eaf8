// The library's calls run without the GIL: on the calling thread, or, from Python's main thread,
// on a worker while the call waits open to Ctrl-C.
#pragma once

#include <Python.h>
#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ohmpair/ohmpair.h"

namespace ohmpair_python {

namespace py = pybind11;

// Python runs signal handlers on its main thread only, and only between
// bytecodes. A call from there hands the work to a worker thread and
// waits in slices, looking for a signal after each; when a handler raises
// (Ctrl-C's KeyboardInterrupt) the call raises at once and the work's
// flag tells it to stop at its next step. The work owns everything it
// touches, so it may finish after the call is gone: what it builds is
// finished and kept, never left half made.
constexpr auto kSignalSlice = std::chrono::milliseconds(20);
// Waking a sleeping thread costs tens of microseconds, as much as a cached
// three-resistor answer: both sides spin this long before they sleep, so
// back-to-back calls pass work and answers without either.
constexpr auto kSpin = std::chrono::microseconds(200);

template <typename Ready>
bool SpinFor(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (unsigned i = 1;; ++i) {
    if (ready()) return true;
    // The clock costs more than the look at the flag.
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
  }
}

// Set once, when the module is imported.
void RememberMainThread(unsigned long ident);
bool OnMainThread();

// Runs job on one of the threads kept for the main thread's calls.
void RunOnWorker(std::function<void()> job);

template <typename Result>
struct Job {
  std::mutex Lock;
  std::condition_variable Done;
  std::atomic<bool> Finished{false};
  std::optional<Result> Value;
  std::exception_ptr Error;
  std::atomic<bool> Cancel{false};
};

template <typename Work>
auto Compute(Work work) -> decltype(work()) {
  using Result = decltype(work());
  if (!OnMainThread()) {
    const py::gil_scoped_release unlocked;
    return work();
  }
  auto job = std::make_shared<Job<Result>>();
  RunOnWorker([job, work = std::move(work)]() mutable {
    try {
      const ohmpair::CancelScope scope(job->Cancel);
      job->Value.emplace(work());
    } catch (...) {
      job->Error = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(job->Lock);
    job->Finished = true;
    job->Done.notify_one();
  });
  {
    const py::gil_scoped_release unlocked;
    if (!SpinFor([&] { return job->Finished.load(); })) {
      std::unique_lock<std::mutex> lock(job->Lock);
      while (!job->Done.wait_for(lock, kSignalSlice, [&] { return job->Finished.load(); })) {
        lock.unlock();
        {
          const py::gil_scoped_acquire locked;
          if (PyErr_CheckSignals() != 0) {
            job->Cancel = true;
            throw py::error_already_set();
          }
        }
        lock.lock();
      }
    }
  }
  if (job->Error) std::rethrow_exception(job->Error);
  return std::move(*job->Value);
}
}  // namespace ohmpair_python
