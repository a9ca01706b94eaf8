// Input lines listed in batches by worker threads, and written out by the reader in order.
#include "list/parallel_list.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "list/list_input.h"
#include "list/run_options.h"
#include "values/target_text.h"

namespace ohmpair {

namespace {

// A pair listing whose bytes for a line depend on the line and `first`
// alone, as the driver needs of every thread's lister. ListWriter keeps to
// itself whether it has listed a target (JSON's commas, the blank line
// between text blocks), so a writer as nothing has been listed serves the
// opening, a first line and an empty ending, and one that has listed a
// target serves every line after. Each is made when first needed: the
// writer that lists the first line goes on as the later one, so a thread
// that lists the whole input builds a single writer.
class ThreadPairLister final : public TargetLister {
 public:
  ThreadPairLister(const ListSettings& settings, const PreferredTables& tables)
      : settings_(settings), tables_(tables) {}

  void Begin(std::string& out) override { Fresh().Begin(out); }

  bool List(std::string_view text, bool first, std::string& out, std::string& message) override {
    const TargetReading target = ReadTarget(text);
    if (target.Problem != TargetProblem::None) {
      message = TargetProblemText(text, target.Problem);
      return false;
    }
    if (first) {
      Fresh().Add(out, record_, target.Value);
      if (!later_) later_ = std::move(fresh_);
      fresh_.reset();
    } else {
      Later().Add(out, record_, target.Value);
    }
    return true;
  }

  void End(bool listedAny, std::string& out) override {
    if (listedAny) {
      Later().End(out);
    } else {
      Fresh().End(out);
    }
  }

 private:
  ListWriter& Fresh() {
    if (!fresh_) fresh_.emplace(settings_, tables_);
    return *fresh_;
  }

  ListWriter& Later() {
    if (!later_) {
      // Listing one target into scratch leaves a writer as every target
      // after the first finds it.
      later_.emplace(settings_, tables_);
      std::string scratch;
      later_->Add(scratch, record_, kLowestTarget);
    }
    return *later_;
  }

  ListSettings settings_;
  const PreferredTables& tables_;
  SearchRecord record_;
  std::optional<ListWriter> fresh_;
  std::optional<ListWriter> later_;
};

// A batch aims at this much output, so that the batches in flight stay a
// few megabytes whether a target makes 500 bytes (E12 CSV) or 20 KB (E192
// JSON), and is still large enough that handing it over costs next to
// nothing against listing it. Smaller batches would cycle less memory
// through the cache, but the reading thread writes each one out: at
// 128 KB, on 15 threads, the pair listing (about 1 us a target) waited on
// it, 25 % longer.
constexpr std::size_t kBatchOutput = std::size_t{256} << 10;
constexpr std::size_t kBatchRoom = 2 * kBatchOutput;
constexpr std::size_t kFirstBatchLines = 16;
constexpr std::size_t kMostBatchLines = 4096;
constexpr std::size_t kMostBatchText = std::size_t{64} << 10;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Lines travel in batches: the reading thread fills one, a worker lists
// it, and the reading thread writes the batches out in the order it filled
// them.
// Each on cache lines of its own, so that the workers filling neighbours
// do not contend for them.
struct alignas(64) Batch {
  struct Line {
    std::size_t Number;
    std::size_t Begin;  // in text
    std::size_t Size;
    bool Refused;  // by the reading already: the text is the message
  };
  struct Refusal {
    std::size_t At;  // in out: the message goes after what comes before
    std::size_t Line;
    std::string Message;
    bool Note = false;  // of a listed line: no line number, and no refusal
  };

  std::string Text;  // the lines' target texts back to back
  std::vector<Line> Lines;
  std::string Out;
  std::vector<Refusal> Refusals;
  // The first line the batch listed (kNone for none) and where its output
  // lies in out.
  std::size_t FirstLine = kNone;
  std::size_t FirstBegin = 0;
  std::size_t FirstEnd = 0;
  bool Done = false;  // guarded by the driver's mutex

  std::string_view LineText(std::size_t i) const {
    return std::string_view(Text).substr(Lines[i].Begin, Lines[i].Size);
  }
};

// Lists one batch. Only the first batch can hold the first line listed, so
// a worker takes every other batch to follow a listed line; should all
// lines before it have been refused, the writer lists its first one again.
// The output grows in the worker's own string, swapped in at the end:
// growing batch.out in place would rewrite its size, next to the batch
// another worker is filling, at every number.
void ListBatch(TargetLister& lister, Batch& batch, bool startsListing, std::string& out) {
  out.clear();
  // Room for the usual batch at once: grown by doubling, each buffer of the
  // ring would be copied and its pages touched afresh several times over.
  out.reserve(kBatchRoom);
  batch.Refusals.clear();
  batch.FirstLine = kNone;
  bool first = startsListing;
  std::string message;
  for (std::size_t i = 0; i < batch.Lines.size(); ++i) {
    const std::size_t before = out.size();
    if (batch.Lines[i].Refused) {
      batch.Refusals.push_back({before, batch.Lines[i].Number, std::string(batch.LineText(i))});
    } else if (lister.List(batch.LineText(i), first, out, message)) {
      if (batch.FirstLine == kNone) {
        batch.FirstLine = i;
        batch.FirstBegin = before;
        batch.FirstEnd = out.size();
      }
      first = false;
      if (!message.empty()) {
        batch.Refusals.push_back({out.size(), batch.Lines[i].Number, std::move(message), true});
        message.clear();
      }
    } else {
      batch.Refusals.push_back({before, batch.Lines[i].Number, std::move(message)});
      message.clear();
    }
  }
  batch.Out.swap(out);
}

class Driver {
 public:
  Driver(int jobs, const ListerFactory& makeLister, std::FILE* out, std::FILE* err)
      : makeLister_(makeLister),
        jobs_(static_cast<std::size_t>(std::max(jobs, 1))),
        out_(out),
        err_(err),
        // Batches are written oldest first: room for four a thread keeps the
        // others busy while one thread, set aside by the scheduler of a
        // busy machine, still holds the oldest. One thread writes each batch
        // as soon as it has listed it, and reusing the one keeps its buffers
        // warm.
        ring_(jobs_ == 1 ? 1 : 4 * jobs_ + 4) {}

  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  ~Driver() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  int Run(int fd) {
    // Whatever has been read is listed and written out before the program
    // waits for more input, so a co-process sees each answer at once.
    LineReader reader(fd, [this] {
      if (!writeFailed_) Drain(true);
    });
    const std::string tooLong =
        "too long (over " + std::to_string(kMaxLineLength) + " bytes), skipped";
    bool begun = false;
    std::string_view line;
    while (!writeFailed_ && reader.Next(line)) {
      // Files saved by some Windows editors start with a byte order mark.
      if (reader.LineNumber() == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
      const std::string_view text = TargetText(line);
      if (text.empty() && !reader.TooLong()) continue;
      if (!begun) {
        own_ = makeLister_();
        std::string opening;
        own_->Begin(opening);
        Emit(opening);
        begun = true;
      }
      if (reader.TooLong()) {
        AddLine(reader.LineNumber(), tooLong, true);
      } else {
        AddLine(reader.LineNumber(), text, false);
      }
    }
    if (writeFailed_) return 1;
    if (reader.Failed()) {
      Drain(true);
      std::fprintf(err_, "ohmpair-list: cannot read standard input: %s\n",
                   std::strerror(reader.Error()));
      return 1;
    }
    if (!begun) {
      std::fprintf(err_, "ohmpair-list: no TARGET given and none on standard input (try --help)\n");
      return 2;
    }
    if (!Drain(false)) return 1;
    std::string closing;
    own_->End(listedAny_, closing);
    if (!Emit(closing) || !FlushOut()) return 1;
    return refused_ ? 1 : 0;
  }

 private:
  Batch& Filling() { return ring_[submitted_ % ring_.size()]; }

  // Adds a target line to the batch being filled or, refused, the message
  // for a line the reading turned down.
  void AddLine(std::size_t number, std::string_view text, bool refused) {
    Batch& batch = Filling();
    batch.Lines.push_back({number, batch.Text.size(), text.size(), refused});
    batch.Text.append(text);
    if (batch.Lines.size() >= batchLines_ || batch.Text.size() >= kMostBatchText) Submit();
  }

  void Work() {
    try {
      const std::unique_ptr<TargetLister> lister = makeLister_();
      std::string out;
      std::unique_lock lock(mutex_);
      for (;;) {
        ++idle_;
        work_.wait(lock, [this] { return stopping_ || taken_ < submitted_; });
        --idle_;
        if (stopping_) return;
        const std::size_t number = taken_++;
        Batch& batch = ring_[number % ring_.size()];
        lock.unlock();
        ListBatch(*lister, batch, number == 0, out);
        lock.lock();
        batch.Done = true;
        // The writer waits for the oldest batch alone: waking it for any
        // other costs a switch to it and back, which on a virtual machine
        // also costs an interrupt sent between cores.
        if (number == awaited_) finished_.notify_one();
      }
    } catch (...) {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      stopping_ = true;
      work_.notify_all();
      finished_.notify_all();
    }
  }

  // Hands the batch being filled on to be listed and makes room for the
  // next: the reading stops while the batches in flight wait for the
  // output to drain.
  void Submit() {
    if (jobs_ == 1) {
      // One thread: the batch is listed here, and no worker ever starts.
      ListHere(submitted_);
      const std::lock_guard lock(mutex_);
      ++submitted_;
    } else {
      SubmitToWorkers();
    }
    while (!writeFailed_ && written_ < submitted_ && WriteNext(false)) {
    }
    while (!writeFailed_ && submitted_ - written_ >= ring_.size()) WriteNext(true);
  }

  // Starts one more worker while none is waiting for work.
  void SubmitToWorkers() {
    bool start = false;
    {
      const std::lock_guard lock(mutex_);
      ++submitted_;
      start = idle_ == 0 && workers_.size() < jobs_;
    }
    work_.notify_one();
    if (!start) return;
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Out of threads (a process limit, say): those already running will
      // do, and with none the listing goes on as with one job.
      if (!workers_.empty()) return;
      jobs_ = 1;
      ListHere(submitted_ - 1);
    }
  }

  void ListHere(std::size_t number) {
    Batch& batch = ring_[number % ring_.size()];
    ListBatch(*own_, batch, number == 0, serialOut_);
    const std::lock_guard lock(mutex_);
    batch.Done = true;
    taken_ = number + 1;
  }

  // Lists and writes out everything read so far; flush: and sends it on.
  bool Drain(bool flush) {
    if (!Filling().Lines.empty()) Submit();
    while (!writeFailed_ && written_ < submitted_) WriteNext(true);
    return !writeFailed_ && (!flush || FlushOut());
  }

  // Writes the oldest batch in flight once it is listed; wait: until it is.
  // False when it was not ready.
  bool WriteNext(bool wait) {
    Batch& batch = ring_[written_ % ring_.size()];
    {
      std::unique_lock lock(mutex_);
      if (wait && !batch.Done && failure_ == nullptr) {
        awaited_ = written_;
        finished_.wait(lock, [&] { return batch.Done || failure_ != nullptr; });
        awaited_ = kNone;
      }
      if (failure_) std::rethrow_exception(failure_);
      if (!batch.Done) return false;
      batch.Done = false;
    }
    if (!listedAny_ && batch.FirstLine != kNone && written_ > 0) ListFirstAgain(batch);
    ++written_;
    Write(batch);
    return true;
  }

  void ListFirstAgain(Batch& batch) {
    std::string again;
    std::string message;
    own_->List(batch.LineText(batch.FirstLine), true, again, message);
    const std::size_t was = batch.FirstEnd - batch.FirstBegin;
    batch.Out.replace(batch.FirstBegin, was, again);
    for (Batch::Refusal& refusal : batch.Refusals) {
      if (refusal.At >= batch.FirstEnd) refusal.At = refusal.At - was + again.size();
    }
  }

  void Write(Batch& batch) {
    if (batch.FirstLine != kNone) listedAny_ = true;
    const std::string_view out = batch.Out;
    std::size_t at = 0;
    for (const Batch::Refusal& refusal : batch.Refusals) {
      // What came before the bad line goes out first, so a terminal shows
      // the message where it belongs.
      if (!Emit(out.substr(at, refusal.At - at)) || !FlushOut()) return;
      if (refusal.Note) {
        std::fprintf(err_, "ohmpair-list: %s\n", refusal.Message.c_str());
      } else {
        std::fprintf(err_, "ohmpair-list: line %zu: %s\n", refusal.Line, refusal.Message.c_str());
        refused_ = true;
      }
      at = refusal.At;
    }
    if (!Emit(out.substr(at))) return;

    // The next batches take as many lines as make about kBatchOutput.
    outputSoFar_ += batch.Out.size();
    linesSoFar_ += batch.Lines.size();
    batchLines_ = std::clamp(kBatchOutput * linesSoFar_ / std::max<std::size_t>(outputSoFar_, 1),
                             std::size_t{1}, kMostBatchLines);
    // A batch of unusually long lines keeps no more than it needs.
    if (batch.Out.capacity() > 4 * kBatchOutput) std::string().swap(batch.Out);
    batch.Text.clear();
    batch.Lines.clear();
  }

  bool Emit(std::string_view text) {
    if (writeFailed_) return false;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out_) != text.size()) Fail();
    return !writeFailed_;
  }

  bool FlushOut() {
    if (!writeFailed_ && std::fflush(out_) != 0) Fail();
    return !writeFailed_;
  }

  void Fail() {
    writeFailed_ = true;
    std::fprintf(err_, "ohmpair-list: cannot write the output: %s\n", std::strerror(errno));
  }

  const ListerFactory& makeLister_;
  std::size_t jobs_;
  std::FILE* const out_;
  std::FILE* const err_;
  std::vector<Batch> ring_;
  std::vector<std::thread> workers_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  // Guarded by mutex_: batches handed out, batches a worker has taken,
  // workers waiting for a batch.
  std::size_t submitted_ = 0;
  std::size_t taken_ = 0;
  std::size_t idle_ = 0;
  std::size_t awaited_ = kNone;  // the batch the writer waits for
  bool stopping_ = false;
  std::exception_ptr failure_;

  // The reading thread's own.
  // The opening, the end, a first line again, and with one thread every
  // batch.
  std::unique_ptr<TargetLister> own_;
  std::string serialOut_;
  std::size_t written_ = 0;
  std::size_t batchLines_ = kFirstBatchLines;
  std::size_t outputSoFar_ = 0;
  std::size_t linesSoFar_ = 0;
  bool listedAny_ = false;
  bool refused_ = false;
  bool writeFailed_ = false;
};

}  // namespace

std::unique_ptr<TargetLister> MakePairLister(const ListSettings& settings,
                                             const PreferredTables& tables) {
  return std::make_unique<ThreadPairLister>(settings, tables);
}

int ListInParallel(int fd, int jobs, const ListerFactory& makeLister, std::FILE* out,
                   std::FILE* err) {
  Driver driver(jobs, makeLister, out, err);
  return driver.Run(fd);
}

int AvailableCores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return std::clamp(CPU_COUNT(&cores), 1, kMostJobs);
  }
  return static_cast<int>(std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, long{kMostJobs}));
}

}  // namespace ohmpair
