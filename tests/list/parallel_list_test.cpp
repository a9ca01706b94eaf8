// Listing input on many threads writes what one thread writes, in order, with its statuses.
#include "list/parallel_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace ohmpair {
namespace {

// A mode made up for the driver: a line is listed as "<text>\n" (with a
// mark when it is the first listed), refused when it starts with "x", and
// some lines take a while, so that batches finish out of order.
class EchoLister final : public TargetLister {
 public:
  void Begin(std::string& out) override { out += "[\n"; }
  bool List(std::string_view text, bool first, std::string& out, std::string& message) override {
    if (text.starts_with("x")) {
      message = "refused " + std::string(text);
      return false;
    }
    if (text.ends_with("7")) std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (text == "boom") throw std::runtime_error("lister failed");
    out += first ? "first " : "then ";
    out += text;
    out += '\n';
    return true;
  }
  void End(bool listedAny, std::string& out) override { out += listedAny ? "]\n" : "(none)]\n"; }
};

// What one thread listing the lines in turn writes, messages and output in
// one stream, as a terminal shows them.
std::string Serially(const std::vector<std::string>& lines) {
  EchoLister lister;
  std::string out;
  lister.Begin(out);
  bool first = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string message;
    if (lister.List(lines[i], first, out, message)) {
      first = false;
    } else {
      out += "ohmpair-list: line " + std::to_string(i + 1) + ": " + message + "\n";
    }
  }
  lister.End(!first, out);
  return out;
}

struct Outcome {
  int status;
  std::string stream;  // stdout and stderr together
};

Outcome InParallel(const std::vector<std::string>& lines, int jobs) {
  std::FILE* input = std::tmpfile();
  std::FILE* output = std::tmpfile();
  EXPECT_TRUE(input != nullptr && output != nullptr);
  for (const std::string& line : lines) std::fprintf(input, "%s\n", line.c_str());
  std::fflush(input);
  std::rewind(input);
  Outcome run{};
  run.status = ListInParallel(
      fileno(input), jobs, [] { return std::make_unique<EchoLister>(); }, output, output);
  std::fflush(output);
  std::rewind(output);
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, output)) > 0;) {
    run.stream.append(block, got);
  }
  std::fclose(input);
  std::fclose(output);
  return run;
}

std::vector<std::string> Numbered(int count, int refuseEvery, int refuseFirst = 0) {
  std::vector<std::string> lines;
  for (int n = 0; n < count; ++n) {
    const bool refused = n < refuseFirst || (refuseEvery > 0 && n % refuseEvery == 0);
    lines.push_back((refused ? "x" : "") + std::to_string(n));
  }
  return lines;
}

TEST(ListInParallel, WritesWhatOneThreadWritesInInputOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int status;
  };
  const Case cases[] = {
      {"all listed, many batches", Numbered(20000, 0), 0},
      {"refusals among them", Numbered(20000, 7), 1},
      // The first batches list nothing: the first listed line sits in a
      // later one, which a worker listed as following a listed line.
      {"only refusals for the first few batches", Numbered(5000, 0, 3000), 1},
      {"one line", {"4700"}, 0},
      {"nothing but refusals", Numbered(100, 1), 1},
  };
  for (const Case& c : cases) {
    for (const int jobs : {1, 2, 3, 8}) {
      const Outcome run = InParallel(c.lines, jobs);
      EXPECT_EQ(run.status, c.status) << c.what << ", " << jobs << " threads";
      EXPECT_TRUE(run.stream == Serially(c.lines)) << c.what << ", " << jobs << " threads";
    }
  }
}

TEST(ListInParallel, NoTargetLineIsStatusTwo) {
  const Outcome run = InParallel({"", "# a comment", "  "}, 4);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.stream, "ohmpair-list: no TARGET given and none on standard input (try --help)\n");
}

TEST(ListInParallel, AWorkersFailureReachesTheCaller) {
  std::vector<std::string> lines = Numbered(3000, 0);
  lines[2500] = "boom";
  EXPECT_THROW(InParallel(lines, 4), std::runtime_error);
}

}  // namespace
}  // namespace ohmpair
