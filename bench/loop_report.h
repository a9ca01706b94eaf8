// The command line and timing rounds divider_loop.cpp and network_loop.cpp share, natively and as
// WebAssembly.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ohmpair::bench {

// Nanoseconds per call of `calls` calls of `call`: one round.
template <class Call>
double NanosPerCall(int calls, const Call& call) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) call();
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

// A loop's run from its command line, `[ROUNDS [CASE]]`: ROUNDS rounds a
// case (15 unless given), and only case CASE (counting from 1 in the order
// the cases print) when given, so that a script can set one case's native
// and WebAssembly runs side by side. A CASE past the last runs nothing.
class LoopRun {
 public:
  LoopRun(int argc, char** argv)
      : rounds_(argc > 1 ? std::max(1, std::atoi(argv[1])) : 15),
        only_(argc > 2 ? std::atoi(argv[2]) : 0) {}

  // Whether the next case in order is to run.
  bool Next() {
    const bool wanted = only_ <= 0 || ++seen_ == only_;
    ran_ = ran_ || wanted;
    return wanted;
  }

  // Warms `round` (nanoseconds per call of a round of N calls) up for
  // about 0.2 s, sizes its rounds to about 20 ms, then prints the median,
  // lowest and highest of the rounds. The warm-up is by time, not by
  // calls: WebAssembly compiles hot functions again in the background, and
  // on one pinned core that compile takes the loop's own time. A round is
  // sized by the quicker of two, so one slowed by that compile cannot
  // leave the rounds short.
  template <class RoundOf>
  void Report(const char* what, const RoundOf& round) const {
    int calls = 1;
    while (round(calls) * calls < 2e8) calls *= 2;
    calls = 1;
    while (std::min(round(calls), round(calls)) * calls < 2e7) calls *= 2;
    std::vector<double> times;
    for (int r = 0; r < rounds_; ++r) times.push_back(round(calls));
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.0f ns, min %.0f, max %.0f (%d rounds of %d)\n", what,
                times[times.size() / 2], times.front(), times.back(), rounds_, calls);
  }

  // The exit status: 1 when the cases that ran found nothing.
  int Status(std::size_t sink) const { return ran_ && sink == 0 ? 1 : 0; }

 private:
  int rounds_;
  int only_;
  int seen_ = 0;
  bool ran_ = false;
};

}  // namespace ohmpair::bench
