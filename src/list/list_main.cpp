// ohmpair-list's main: the options read, then the goals listed from the arguments or the input.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "list/argument_parser.h"
#include "list/list_input.h"
#include "list/list_usage.h"
#include "list/mode_lister.h"
#include "list/parallel_list.h"
#include "report/list_output.h"

#ifndef OHMPAIR_VERSION
#define OHMPAIR_VERSION "unknown"
#endif

namespace {

using namespace ohmpair;

// Output goes out in large blocks; a full listing of millions of targets
// never sits in memory at once.
constexpr std::size_t kFlushSize = std::size_t{1} << 20;

void ReportWriteError() {
  std::fprintf(stderr, "ohmpair-list: cannot write the output: %s\n", std::strerror(errno));
}

// For the short texts written whole: --help and --version.
int WriteAll(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    ReportWriteError();
    return 1;
  }
  return 0;
}

class Output {
 public:
  Output() { buffer_.reserve(kFlushSize + (std::size_t{1} << 16)); }
  std::string& Buffer() { return buffer_; }
  // False once a write has failed; the error is reported once.
  bool Flush() {
    if (failed_) return false;
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
      Fail();
    }
    buffer_.clear();
    if (!failed_ && std::fflush(stdout) != 0) Fail();
    return !failed_;
  }
  bool FlushIfFull() { return !failed_ && (buffer_.size() < kFlushSize || Flush()); }

 private:
  void Fail() {
    failed_ = true;
    ReportWriteError();
  }
  std::string buffer_;
  bool failed_ = false;
};

int ListArguments(const ListOptions& options, ModeLister& lister) {
  Output out;
  lister.Begin(out.Buffer());
  bool listed = false;
  bool refused = false;
  std::string message;
  for (const double value : options.Targets) {
    message.clear();
    if (lister.ListValue(value, !listed, out.Buffer(), message)) {
      listed = true;
      // A note goes after the answers it is about; it leaves the status be.
      if (!message.empty()) {
        if (!out.Flush()) return 1;
        std::fprintf(stderr, "ohmpair-list: %s\n", message.c_str());
      }
    } else {
      if (!out.Flush()) return 1;
      std::fprintf(stderr, "ohmpair-list: %s\n", message.c_str());
      refused = true;
    }
    if (!out.FlushIfFull()) return 1;
  }
  lister.End(listed, out.Buffer());
  if (!out.Flush()) return 1;
  return refused ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ListParse parse = ParseListArguments(args);
  if (!parse.Error.empty()) {
    std::fprintf(stderr, "ohmpair-list: %s\n", parse.Error.c_str());
    return 2;
  }
  const ListOptions& options = parse.Options;
  if (options.Help) return WriteAll(ListUsage());
  if (options.Version) return WriteAll("ohmpair-list " OHMPAIR_VERSION "\n");
  const bool fromStdin = options.Targets.empty();
  // Someone typing at a terminal most likely forgot the target; waiting
  // silently for input would look like a hang.
  if (fromStdin && isatty(STDIN_FILENO)) {
    std::fprintf(stderr,
                 "ohmpair-list: missing TARGET (give it as an argument or pipe targets in, "
                 "one per line; try --help)\n");
    return 2;
  }
  ListSettings settings;
  settings.Series = options.Series;
  settings.Mode = options.Mode;
  settings.Sorted = options.Sorted;
  settings.Format = options.Format;
  settings.Parts = options.Range;
  settings.Excluded = options.Exclude;
  settings.Headers =
      options.Format == ListFormat::Text && (fromStdin || options.Targets.size() > 1);
  settings.ColumnNames = isatty(STDOUT_FILENO) != 0;

  try {
    std::unique_ptr<ModeLister> lister;
    if (options.Kind == ListKind::Pairs) {
      // Standard input gets pair listings of its own, one a thread, below.
      if (!fromStdin) lister = MakeSerialPairLister(options, settings);
    } else {
      ListerSetup setup = MakeExactLister(options);
      if (!setup.Lister) {
        std::fprintf(stderr, "ohmpair-list: %s\n", setup.Error.c_str());
        return setup.Status;
      }
      if (!setup.Warning.empty()) std::fprintf(stderr, "ohmpair-list: %s\n", setup.Warning.c_str());
      lister = std::move(setup.Lister);
    }
    if (!fromStdin) return ListArguments(options, *lister);
    const int jobs = options.Jobs > 0 ? options.Jobs : AvailableCores();
    if (options.Kind == ListKind::Pairs) {
      // Each worker gets a pair listing of its own: the calculator's writer
      // counts its targets and reuses one search record.
      PreferredTables tables;
      LoadPreferredTables(tables);
      return ListInParallel(
          STDIN_FILENO, jobs, [&] { return MakePairLister(settings, tables); }, stdout, stderr);
    }
    // The network and divider listers keep no state: the workers share one,
    // and with it the solver's tables, built once.
    return ListInParallel(
        STDIN_FILENO, jobs, [&] { return ShareLister(*lister); }, stdout, stderr);
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "ohmpair-list: %s\n", error.what());
    return 1;
  }
}
