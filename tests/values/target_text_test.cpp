// Targets as people type them, and as programs give them as numbers.
#include "values/target_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

// Every notation itself is ReadResistance's; a target is that in range.
TEST(TargetNotation, AcceptsEveryNotationInRangeAndNothingOutside) {
  struct Case {
    std::string text;
    double value;
  };
  const std::vector<Case> cases = {
      {"4700", 4700.0},    {"4k7", 4700.0},      {"4.7e3", 4700.0},
      {"470R", 470.0},     {"99", 99.0},         {"2M", 2000000.0},
      {"1e3 ohm", 1000.0}, {"4k7\tohm", 4700.0}, {"4700." + std::string(1000000, '0'), 4700.0},
      {"0.002G", 2e6},
  };
  for (const Case& c : cases) {
    const TargetReading r = ReadTarget(c.text);
    EXPECT_EQ(r.Problem, TargetProblem::None) << c.text.substr(0, 40);
    EXPECT_EQ(r.Value, c.value) << c.text.substr(0, 40);
  }
}

// Which texts are no resistance at all is ReadResistance's to say (its
// own tests list them); here each kind of refusal comes through.
TEST(TargetNotation, RefusesWhatIsNoResistanceAndTellsMilliApart) {
  struct Case {
    std::string text;
    TargetProblem problem;
  };
  const std::vector<Case> cases = {
      {"", TargetProblem::Malformed},
      {"abc", TargetProblem::Malformed},
      {"1e3k", TargetProblem::Malformed},
      {"100 ", TargetProblem::Malformed},
      {"4m7", TargetProblem::Milli},
      {"4.7m", TargetProblem::Milli},
      {"470mohm", TargetProblem::Milli},
      {"98.99", TargetProblem::OutOfRange},
      {"2000000.5", TargetProblem::OutOfRange},
      {"2M0001", TargetProblem::OutOfRange},
      {"4R7", TargetProblem::OutOfRange},
      {"-4k7", TargetProblem::OutOfRange},
      {"0", TargetProblem::OutOfRange},
      {"99999999999999999999999", TargetProblem::OutOfRange},
      {"2M2", TargetProblem::OutOfRange},
      {"1G", TargetProblem::OutOfRange},
      {"1g", TargetProblem::Malformed},
      {"1" + std::string(400, '0'), TargetProblem::OutOfRange},
      {"1e-1", TargetProblem::OutOfRange},
      {"98.99e0", TargetProblem::OutOfRange},
      {"1e99999999999999999999", TargetProblem::OutOfRange},
      // A million digits: tiny, however the digit count would wrap.
      {"0." + std::string(999996, '0') + "4700", TargetProblem::OutOfRange},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadTarget(c.text).Problem, c.problem) << c.text.substr(0, 40);
  }
}

TEST(TargetNotation, MessagesQuoteAShortEscapedExcerpt) {
  const std::string huge = std::string(1000000, '9') + "\x1b";
  EXPECT_EQ(TargetProblemText(huge, TargetProblem::OutOfRange),
            "target '" + std::string(40, '9') +
                "'... (1000001 bytes) is out of range (99 to 2000000 ohms)");
  EXPECT_EQ(TargetProblemText("4\r7\xff", TargetProblem::Malformed),
            "target '4\\r7\\xff' is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)");
  EXPECT_EQ(
      TargetProblemText("4.7m\xCE\xA9", TargetProblem::Milli),
      "target '4.7m\xCE\xA9': a lower-case m would mean milli (write M for mega, k for kilo)");
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A program's number is judged as its shortest text would be, in the same
// words; only what no text of a resistance can say (NaN, the infinities)
// is out of range without more ado.
TEST(TargetNumbers, CheckedAsTheirShortestTextIsRead) {
  const double below = std::nextafter(kLowestTarget, 0.0);
  const double above = std::nextafter(kHighestTarget, 3e6);
  const double networkBelow = std::nextafter(kLowestNetworkTarget, 0.0);
  const double networkAbove = std::nextafter(kHighestNetworkTarget, 2e9);
  for (const double ohms : {99.0, below, 4700.0, 1234.5, 2e6, above, 0.0, -0.0, -4700.0, 0.1,
                            networkBelow, 1e9, networkAbove, 5e-324, 1.7976931348623157e308}) {
    const std::string text = Shortest(ohms);
    SCOPED_TRACE(text);
    const TargetReading read = ReadTarget(text);
    const Parsed<double> pair = TargetInRange(ohms, text);
    EXPECT_EQ(pair.Ok(), read.Problem == TargetProblem::None);
    EXPECT_EQ(pair.Error, pair.Ok() ? "" : TargetProblemText(text, read.Problem));
    if (pair.Ok()) {
      EXPECT_EQ(pair.Value, ohms);
    }

    const Parsed<double> network = NetworkTargetInRange(ohms, text);
    const Parsed<double> networkRead = ReadNetworkTarget(text);
    EXPECT_EQ(network.Error, networkRead.Error);
    EXPECT_EQ(network.Value, networkRead.Value);
  }
  for (const double odd :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    const std::string text = Shortest(odd);
    EXPECT_EQ(TargetInRange(odd, text).Error,
              "target '" + text + "' is out of range (99 to 2000000 ohms)");
    EXPECT_EQ(NetworkTargetInRange(odd, text).Error,
              "target '" + text + "' is out of range (0.1 to 1000000000 ohms)");
  }
}

// Giga reaches the networks' top end and no further, the pairs' not at all.
TEST(TargetNotation, GigaIsANetworkTargetUpToTheNetworksTopEnd) {
  for (const char* text : {"1G", "0G5", "0.999999999G", "1.0G", "1G ohm"}) {
    const Parsed<double> read = ReadNetworkTarget(text);
    EXPECT_TRUE(read.Ok()) << text << ": " << read.Error;
  }
  EXPECT_EQ(ReadNetworkTarget("2G2").Error,
            "target '2G2' is out of range (0.1 to 1000000000 ohms)");
  EXPECT_EQ(ReadNetworkTarget("1.000000001G").Error,
            "target '1.000000001G' is out of range (0.1 to 1000000000 ohms)");
  EXPECT_EQ(TargetProblemText("1G", ReadTarget("1G").Problem),
            "target '1G' is out of range (99 to 2000000 ohms)");
}

}  // namespace
}  // namespace ohmpair
