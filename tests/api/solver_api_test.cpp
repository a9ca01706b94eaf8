// The exact solvers as a program using the installed library sees them, each answer checked.
// Every answer is read back from its own text, the first one against a brute force over a short
// list of parts, every divider against trying each pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ohmpair/ohmpair.h"

namespace {

using ohmpair::Only;

// Reads a network's text back: plain numbers, " + ", " || " and
// parentheses, each join left to right, as the header says it is written;
// each value v counts as part(v) in the total.
class NetworkReader {
 public:
  // The text is held by reference and must outlive the reader. `part` can change what a value
  // counts as, for example 0.98 times itself for a part at its lower limit.
  explicit NetworkReader(
      const std::string& text, std::function<double(double)> part = [](double v) { return v; })
      : text_(text), part_(std::move(part)) {}

  // Adds the values to the list in the order they are written, without clearing it first. A reader
  // is good for one call, since the position is not set back; text left over after the last join
  // fails the check.
  double Total(std::vector<double>& values) {
    const double total = Join(values);
    EXPECT_EQ(pos_, text_.size()) << text_;
    return total;
  }

 private:
  // One operand: a group in parentheses, read by calling Join again, or a number. The list gets
  // the number as written while the result goes through part_, so a caller can compare the nominal
  // values and still total the changed ones.
  double Operand(std::vector<double>& values) {
    if (text_[pos_] == '(') {
      ++pos_;
      const double inner = Join(values);
      EXPECT_EQ(text_[pos_], ')') << text_;
      ++pos_;
      return inner;
    }
    char* end = nullptr;
    const double value = std::strtod(text_.c_str() + pos_, &end);
    // strtod reports where it stopped as a pointer; the difference to the start of the text makes
    // it a position again.
    pos_ = static_cast<std::size_t>(end - text_.c_str());
    values.push_back(value);
    return part_(value);
  }

  // Neither join binds tighter than the other: "100 + 200 || 300" is (100 + 200) || 300, which is
  // 150. The callers compare the result exactly with the library's total, so the order and form of
  // the arithmetic here matter to the last bit.
  double Join(std::vector<double>& values) {
    double total = Operand(values);
    while (pos_ < text_.size() && text_[pos_] == ' ') {
      // What is not " || " is taken as " + ", which is one character shorter.
      const bool parallel = text_.compare(pos_, 4, " || ") == 0;
      pos_ += parallel ? 4 : 3;
      const double next = Operand(values);
      total = parallel ? total * next / (total + next) : total + next;
    }
    return total;
  }

  const std::string& text_;
  std::function<double(double)> part_;
  std::size_t pos_ = 0;
};

// Every total of 1..n resistors from parts: all series-parallel networks,
// values repeating, or those of one join alone.
std::vector<double> EveryTotal(const std::vector<double>& parts, int n, Only only) {
  // of[k] holds the totals of networks with exactly k resistors. of[0] stays empty, and n must be
  // at least 1 for of[1] to exist.
  std::vector<std::vector<double>> of(static_cast<std::size_t>(n) + 1);
  of[1] = parts;
  for (int k = 2; k <= n; ++k) {
    // A network of k splits at its outermost join into a and k - a resistors. Both joins are
    // symmetric, so a up to k / 2 is enough: for k = 4 the splits are 1 with 3 and 2 with 2.
    for (int a = 1; a <= k / 2; ++a) {
      for (const double x : of[static_cast<std::size_t>(a)]) {
        for (const double y : of[static_cast<std::size_t>(k - a)]) {
          // Since the smaller networks were built under the same restriction, a series-only total
          // has no parallel join anywhere inside. Duplicates are kept, which costs time but not
          // correctness: six parts with both joins give 6, 72, 864 and 20736 totals for 1 to 4
          // resistors.
          if (only != Only::parallel) of[static_cast<std::size_t>(k)].push_back(x + y);
          if (only != Only::series) of[static_cast<std::size_t>(k)].push_back(x * y / (x + y));
        }
      }
    }
  }
  std::vector<double> all;
  for (const auto& totals : of) all.insert(all.end(), totals.begin(), totals.end());
  return all;
}

// What holds for any list of answers, and its first against the closest
// network a brute force finds.
void CheckAnswers(double target, const std::vector<ohmpair::NetworkRow>& rows,
                  const std::vector<double>& parts, const ohmpair::NetworkOptions& options) {
  // The end of this function reads rows[0]. ASSERT leaves only this function, so a calling test
  // goes on with its next case.
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), static_cast<std::size_t>(options.best));
  std::set<std::string> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ohmpair::NetworkRow& row = rows[i];
    std::vector<double> values;
    // Exact, not near: the text must describe the very sum the library computed, joined in the
    // same order.
    EXPECT_EQ(NetworkReader(row.network).Total(values), row.total_ohms) << row.network;
    EXPECT_EQ(values, row.values) << row.network;
    EXPECT_EQ(row.resistors, static_cast<int>(values.size()));
    EXPECT_LE(row.resistors, options.resistors);
    for (const double v : values) {
      EXPECT_TRUE(std::count(parts.begin(), parts.end(), v)) << v << " in " << row.network;
    }
    if (options.only == Only::series) {
      EXPECT_EQ(row.network.find("||"), std::string::npos);
    } else if (options.only == Only::parallel) {
      EXPECT_EQ(row.network.find('+'), std::string::npos);
    }
    // Positive when the network falls short of the target, negative when it exceeds it.
    EXPECT_EQ(row.error_ohms, target - row.total_ohms);
    EXPECT_EQ(row.error_percent, row.error_ohms * 100 / target);
    EXPECT_TRUE(seen.insert(row.network).second) << row.network << " twice";
    if (i > 0) {
      const ohmpair::NetworkRow& before = rows[i - 1];
      // Rows go from the smallest distance upward whatever its sign; at equal distance the one
      // with fewer resistors may not come later.
      EXPECT_TRUE(std::fabs(before.error_ohms) < std::fabs(row.error_ohms) ||
                  (std::fabs(before.error_ohms) == std::fabs(row.error_ohms) &&
                   before.resistors <= row.resistors))
          << before.network << " before " << row.network;
    }
  }
  double closest = INFINITY;
  for (const double total : EveryTotal(parts, options.resistors, options.only)) {
    closest = std::min(closest, std::fabs(target - total));
  }
  // The brute force groups some joins in another order than the text.
  EXPECT_NEAR(std::fabs(rows[0].error_ohms), closest, 1e-9 * target) << target;
}

// The message a call is refused with, or "accepted".
std::string Refusal(const std::function<void()>& call) {
  // Only std::invalid_argument counts as a refusal. Another exception passes through and fails the
  // test instead of being compared as a message.
  try {
    call();
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "accepted";
}

TEST(Networks, FirstAnswerIsTheBruteForceBestAndEveryRowReadsBack) {
  const std::vector<double> parts = {100, 220, 330, 470, 1000, 6800};
  // 0.5 and 1e5 are out of reach for these parts: four resistors go no lower than 100 / 4 = 25 and
  // no higher than 4 * 6800 = 27200. There the best answer is the network at the edge.
  for (const double target : {0.5, 57.0, 123.0, 999.0, 1500.0, 2718.28, 14000.0, 1e5}) {
    for (const int resistors : {1, 2, 3, 4}) {
      for (const Only only : {Only::any, Only::series, Only::parallel}) {
        ohmpair::NetworkOptions options;
        options.parts.values = parts;
        options.resistors = resistors;
        options.only = only;
        options.best = 7;
        SCOPED_TRACE(std::to_string(target) + " " + std::to_string(resistors) + " " +
                     std::to_string(static_cast<int>(only)));
        CheckAnswers(target, ohmpair::networks(target, options), parts, options);
      }
    }
  }
}

TEST(Networks, SeriesRangeAndExclusionsMakeThePartList) {
  ohmpair::NetworkOptions options;
  // Lower case is accepted, and the E6 values are all in E12 already, so the union must add no
  // part twice or anew.
  options.parts.series = "E12+e6";
  options.parts.range = {1000, 10000};
  options.parts.exclude = {4700, 3300};
  options.resistors = 3;
  std::vector<double> parts;
  for (const double m : ohmpair::series("E12")) {
    // Rounded because a product such as 8.2 * 1000 need not come out whole in binary, and
    // CheckAnswers looks parts up by exact equality.
    if (m != 4.7 && m != 3.3) parts.push_back(std::round(m * 1000));
  }
  // The range includes its upper end. With two of the twelve E12 values excluded, that makes 11
  // parts.
  parts.push_back(10000);
  CheckAnswers(4700, ohmpair::networks("4k7", options), parts, options);
  // A single exact part comes first when it is allowed.
  options.parts.exclude.clear();
  EXPECT_EQ(ohmpair::networks("4.7k", options)[0].network, "4700");
  // Fewer answers only when fewer networks exist: one part, two resistors.
  options.parts.values = std::vector<double>{1000};
  options.resistors = 2;
  const auto rows = ohmpair::networks(600, options);
  // The three networks are 1000 || 1000 = 500, 1000 alone and 1000 + 1000 = 2000. Their distances
  // from 600 are 100, 400 and 1400, hence the parallel pair first.
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].network, "1000 || 1000");
}

// The stock's quantities hold in every answer and change the best; a
// values file's text reads into the options as ohmpair-list reads it.
TEST(Networks, QuantitiesLimitEveryAnswer) {
  ohmpair::NetworkOptions options;
  options.resistors = 3;
  options.best = 50;
  // The empty quantity of 470 sets no limit, and the note column is passed over; its quoted comma
  // must not split the row.
  ohmpair::read_stock("value,quantity,note\n1k,1,\n2k2,2,\"two, cut\"\n470,,\n", options.parts,
                      "drawer.csv");
  ASSERT_EQ(options.parts.values, (std::vector<double>{1000, 2200, 470}));
  // 2200 + 687.5 = 2887.5 misses by 112.5 and uses up both 2k2 and the one 1k. 2200 + 470 + 470 =
  // 3140 would miss by 140.
  EXPECT_EQ(ohmpair::networks(3000, options)[0].network, "2200 + (2200 || 1000)");
  for (const auto& row : ohmpair::networks(3000, options)) {
    EXPECT_LE(std::count(row.values.begin(), row.values.end(), 1000.0), 1) << row.network;
    EXPECT_LE(std::count(row.values.begin(), row.values.end(), 2200.0), 2) << row.network;
  }
  // Unlimited, 1k + 1k + 1k is exact.
  options.parts.quantities.clear();
  EXPECT_EQ(ohmpair::networks(3000, options)[0].network, "1000 + 1000 + 1000");
  EXPECT_THROW(ohmpair::read_stock("1k x\n", options.parts, "drawer.txt"), std::invalid_argument);
}

TEST(Networks, ManyTargetsAtOnceAnswerAsOneAtATime) {
  ohmpair::NetworkOptions options;
  options.parts.series = "E24";
  options.resistors = 3;
  // Both ends of the allowed range, and not in ascending order, so an answer put at the wrong
  // index would show.
  const std::vector<double> targets = {0.1, 27960, 4700, 1e9};
  const auto lists = ohmpair::networks(targets, options);
  ASSERT_EQ(lists.size(), targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const auto one = ohmpair::networks(targets[i], options);
    ASSERT_EQ(lists[i].size(), one.size());
    for (std::size_t r = 0; r < one.size(); ++r) {
      EXPECT_EQ(lists[i][r].network, one[r].network);
      EXPECT_EQ(lists[i][r].error_ohms, one[r].error_ohms);
    }
  }
  EXPECT_EQ(Refusal([&] {
              // One target out of range refuses the whole call, though the other is fine.
              ohmpair::networks({100, 2e9}, options);
            }),
            "target '2e+09' is out of range (0.1 to 1000000000 ohms)");
}

TEST(Networks, RefusalsCarryTheMessages) {
  // The same options serve the whole test. Each setting is put right again before the next one is
  // spoiled, so that a message has one possible cause.
  ohmpair::NetworkOptions options;
  EXPECT_EQ(Refusal([&] { ohmpair::networks(0.09, options); }),
            "target '0.09' is out of range (0.1 to 1000000000 ohms)");
  EXPECT_EQ(Refusal([&] { ohmpair::networks("1001M", options); }),
            "target '1001M' is out of range (0.1 to 1000000000 ohms)");
  EXPECT_EQ(Refusal([&] { ohmpair::networks("4m7", options); }),
            "target '4m7': a lower-case m would mean milli (write M for mega, k for kilo)");
  // Both ends of the range belong to it: 0.1 here, and 1000M, which is 1e9, below.
  EXPECT_EQ(Refusal([&] { ohmpair::networks("0.1", options); }), "accepted");
  EXPECT_EQ(Refusal([&] { ohmpair::networks("1000M", options); }), "accepted");
  options.resistors = 5;
  EXPECT_EQ(Refusal([&] { ohmpair::networks(100, options); }),
            "resistors must be 1, 2, 3 or 4, not '5'");
  options.resistors = 2;
  options.best = 0;
  EXPECT_EQ(Refusal([&] { ohmpair::networks(100, options); }),
            "best must be a whole number from 1 to 100000, not '0'");
  options.best = 10;
  options.parts.series = "E24+E7";
  EXPECT_EQ(Refusal([&] { ohmpair::networks(100, options); }),
            "series: 'E7' is not a series (E3, E6, E12, E24, E48, E96 or E192)");
  options.parts.series = "E7";
  EXPECT_EQ(Refusal([&] { ohmpair::networks(100, options); }),
            "series must be E3, E6, E12, E24, E48, E96 or E192, not 'E7'");
  options.parts.series = "E24";
  options.parts.range = {2e3, 1e3};
  EXPECT_EQ(Refusal([&] { ohmpair::networks(100, options); }),
            "the part range is empty (its lower end is above its upper end)");
  options.parts.range = ohmpair::default_part_range;
  options.parts.values = std::vector<double>{1000, -1};
  EXPECT_EQ(Refusal([&] { ohmpair::networks(100, options); }),
            "part value -1 is not a positive resistance");
}

// Each row's band is its network with every part low and every part high;
// by the worst case the rows come in its order, and in a union each part
// keeps its own series' tolerance.
TEST(Networks, BandsAndTheWorstCaseRanking) {
  ohmpair::NetworkOptions options;
  options.parts.series = "E12";
  options.resistors = 3;
  options.tolerance_percent = 2;
  options.rank = ohmpair::Rank::worst;
  const auto rows = ohmpair::networks("4k7", options);
  ASSERT_EQ(rows.size(), 10U);
  double previous = 0;
  for (const ohmpair::NetworkRow& row : rows) {
    std::vector<double> values;
    // Raising a part raises the total in series and in parallel alike, so all parts low give the
    // network's minimum and all parts high its maximum. The values gathered here are not looked
    // at.
    EXPECT_EQ(NetworkReader(row.network, [](double v) { return v * (1 - 0.02); }).Total(values),
              row.min_ohms)
        << row.network;
    EXPECT_EQ(NetworkReader(row.network, [](double v) { return v * (1 + 0.02); }).Total(values),
              row.max_ohms)
        << row.network;
    // The worst case is the band's end farther from the target, whichever side it lies on.
    const double worst = std::max(std::fabs(4700 - row.min_ohms), std::fabs(4700 - row.max_ohms));
    EXPECT_LE(previous, worst) << row.network;
    previous = worst;
  }
  // 1k6 alone is a 5 % part of E24, 1k5 + 100R two 1 % parts of E96 too.
  options = {};
  options.parts.series = "E24+E96";
  options.rank = ohmpair::Rank::worst;
  // Two 1 % parts reach at most 1600 * 1.01 = 1616, 16 off the target. The single 5 % part could
  // be 80 off, so it loses this ranking although both are nominally exact.
  EXPECT_EQ(ohmpair::networks(1600, options)[0].max_ohms, 1616);
  options.rank = ohmpair::Rank::nominal;
  const ohmpair::NetworkRow first = ohmpair::networks(1600, options)[0];
  EXPECT_EQ(first.network, "1600");
  // 1600 * 0.95: by nominal value the single part wins and brings its wider band along.
  EXPECT_EQ(first.min_ohms, 1520);
  // Own values carry no tolerance: exact unless one is given.
  options.parts.values = std::vector<double>{1000, 2200};
  // 1000 + 2200 is exact, and with no tolerance the lower limit equals the total.
  EXPECT_EQ(ohmpair::networks(3200, options)[0].min_ohms, 3200);
  options.tolerance_percent = 100;
  EXPECT_EQ(Refusal([&] { ohmpair::networks(3200, options); }),
            "tolerance: tolerance '100' must be at least 0 and below 100 percent");
}

// Every pair of parts, both ways round, within the bounds.
struct Tried {
  double error;
  double r1;
  double r2;
};
std::vector<Tried> EveryPair(const std::vector<double>& parts, double ratio,
                             const ohmpair::DividerOptions& options) {
  std::vector<Tried> pairs;
  for (const double r1 : parts) {
    for (const double r2 : parts) {
      // Both ends of the bounds are included, as they are for R2 on the next line.
      if (r1 + r2 < options.total.min_ohms || r1 + r2 > options.total.max_ohms) continue;
      if (options.r2 && (r2 < options.r2->min_ohms || r2 > options.r2->max_ohms)) continue;
      pairs.push_back({std::fabs(ratio - r2 / (r1 + r2)), r1, r2});
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const Tried& a, const Tried& b) {
    // Equal errors are ordered by the smaller total. Pairs alike in both may come in either order,
    // which is why CheckDivider compares errors and totals rather than the parts themselves.
    return a.error < b.error || (a.error == b.error && a.r1 + a.r2 < b.r1 + b.r2);
  });
  return pairs;
}

void CheckDivider(double ratio, const std::vector<ohmpair::DividerRow>& rows,
                  const std::vector<double>& parts, const ohmpair::DividerOptions& options,
                  double tolerance) {
  // Pairs of the same ratio at different sizes are all in this list, so the options must have
  // all_scales set for the rows to match it.
  const std::vector<Tried> pairs = EveryPair(parts, ratio, options);
  ASSERT_EQ(rows.size(), std::min(pairs.size(), static_cast<std::size_t>(options.best)));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ohmpair::DividerRow& row = rows[i];
    EXPECT_EQ(std::fabs(row.error), pairs[i].error) << i;
    EXPECT_EQ(row.r1_ohms + row.r2_ohms, pairs[i].r1 + pairs[i].r2) << i;
    EXPECT_EQ(row.actual_ratio, row.r2_ohms / (row.r1_ohms + row.r2_ohms));
    EXPECT_EQ(row.error, ratio - row.actual_ratio);
    EXPECT_EQ(row.error_percent, row.error * 100 / ratio);
    const double low = 1 - tolerance;
    const double high = 1 + tolerance;
    // The ratio is lowest with R2 low and R1 high, and highest the other way round. R2 stands
    // above and below the line, so it must have the same deviation in both places.
    EXPECT_DOUBLE_EQ(row.min_ratio, row.r2_ohms * low / (row.r1_ohms * high + row.r2_ohms * low));
    EXPECT_DOUBLE_EQ(row.max_ratio, row.r2_ohms * high / (row.r1_ohms * low + row.r2_ohms * high));
  }
}

TEST(Divider, EqualsTryingEveryPairWithinTheBounds) {
  const std::vector<double> parts = {1000, 1500, 2200, 3300, 4700, 6800, 10000, 22000, 47000};
  ohmpair::DividerOptions options;
  // Without this, just one pair per ratio would come back, and the list of every pair would not
  // match.
  options.all_scales = true;
  options.parts.values = parts;
  options.tolerance_percent = 1;
  options.best = 6;
  for (const double ratio : {0.01, 0.2424, 1.0 / 3, 0.5, 0.68, 0.99}) {
    SCOPED_TRACE(ratio);
    CheckDivider(ratio, ohmpair::divider(ratio, options), parts, options, 0.01);
  }
  options.total = {5000, 30000};
  options.r2 = ohmpair::OhmsInterval{2200, 4700};
  CheckDivider(0.25, ohmpair::divider("1/4", options), parts, options, 0.01);
  // No pair in the bounds: an empty answer, not an error.
  options.r2 = ohmpair::OhmsInterval{1e6, INFINITY};
  EXPECT_TRUE(ohmpair::divider(0.5, options).empty());
}

// The arms kept between calls are those of the parts and the size asked:
// calls that switch between part lists and sizes use no other list's
// values, four parts beat three where they can, and a call made again
// answers as it did.
TEST(Divider, KeptArmsFollowThePartsAndTheSize) {
  // The lists share no value, so an arm left over from the other list is caught when its values
  // are looked up below.
  const std::vector<double> first = {1000, 2200, 4700}, second = {1500, 3300, 6800};
  struct Call {
    const std::vector<double>* parts;
    int resistors;
  };
  // The last call repeats the first after both the parts and the size have changed in between;
  // answers[4] is held against answers[0] for this.
  const Call calls[] = {{&first, 3}, {&second, 3}, {&first, 4}, {&second, 4}, {&first, 3}};
  std::vector<std::vector<ohmpair::DividerRow>> answers;
  for (const Call& call : calls) {
    ohmpair::DividerOptions options;
    options.parts.values = *call.parts;
    options.resistors = call.resistors;
    options.all_scales = true;
    options.tolerance_percent = 1;
    answers.push_back(ohmpair::divider(0.123456, options));
    SCOPED_TRACE(call.resistors);
    ASSERT_FALSE(answers.back().empty());
    for (const ohmpair::DividerRow& row : answers.back()) {
      int used = 0;
      for (const std::string& text : {row.r1_network, row.r2_network}) {
        std::istringstream words(text);
        for (std::string word; words >> word;) {
          if (word == "+" || word == "||" || word == "(" || word == ")") continue;
          // Strips the parentheses that cling to a number: in "(2200" the first other character is
          // at 1 and the last at 4, so four characters from 1 are taken.
          const std::string value =
              word.substr(word.find_first_not_of('('),
                          word.find_last_not_of(')') + 1 - word.find_first_not_of('('));
          EXPECT_TRUE(std::count(call.parts->begin(), call.parts->end(), std::stod(value))) << text;
          ++used;
        }
      }
      // The limit is on both arms together, so `used` runs on from R1's network into R2's.
      EXPECT_LE(used, call.resistors);
    }
  }
  // Strictly smaller: for this ratio the fourth part must really help, in both lists.
  EXPECT_LT(std::fabs(answers[2].front().error), std::fabs(answers[0].front().error));
  EXPECT_LT(std::fabs(answers[3].front().error), std::fabs(answers[1].front().error));
  ASSERT_EQ(answers[4].size(), answers[0].size());
  for (std::size_t i = 0; i < answers[0].size(); ++i) {
    EXPECT_EQ(answers[4][i].r1_network, answers[0][i].r1_network);
    EXPECT_EQ(answers[4][i].r2_network, answers[0][i].r2_network);
  }
}

TEST(Divider, RegulatorFeedbackWithTheSeriesTolerance) {
  ohmpair::DividerOptions options;
  options.all_scales = true;
  options.parts.series = "E24";
  options.parts.range = {1000, 100000};
  std::vector<double> parts;
  // Two decades of 24 values and the upper end, 100000, make 49 parts.
  for (const double decade : {1000.0, 10000.0}) {
    for (const double m : ohmpair::series("E24")) parts.push_back(std::round(m * decade));
  }
  parts.push_back(100000);
  for (const auto& [vout, vref] : {std::pair{3.3, 0.8}, {12.0, 1.25}, {0.9, 0.5}, {5.0, 0.6}}) {
    SCOPED_TRACE(vout);
    const std::vector<ohmpair::FeedbackRow> rows = ohmpair::feedback(vout, vref, options);
    // A feedback divider is a plain one for the ratio vref / vout, so the same check applies to
    // its rows. 0.05 is the E24 tolerance, since the options give none.
    CheckDivider(vref / vout, {rows.begin(), rows.end()}, parts, options, 0.05);
    for (const ohmpair::FeedbackRow& row : rows) {
      EXPECT_EQ(row.vout, vout);
      EXPECT_EQ(row.actual_vout, vref * (1 + row.r1_ohms / row.r2_ohms));
      // Vout is vref divided by the ratio, so the lowest output belongs to the highest ratio.
      EXPECT_EQ(row.min_vout, vref / row.max_ratio);
      EXPECT_EQ(row.max_vout, vref / row.min_ratio);
    }
  }
  // Worked by hand: 3.3 V from 0.8 V, 7k5 over 2k4 at 5 %: the ratio lies
  // between 2280 / 10155 and 2520 / 9645.
  const ohmpair::FeedbackRow best = ohmpair::feedback("3.3V", "800mV", options)[0];
  // Exact nominally: 0.8 * (1 + 7500 / 2400) = 0.8 * 4.125 = 3.3.
  EXPECT_EQ(best.r1_ohms, 7500);
  EXPECT_EQ(best.r2_ohms, 2400);
  EXPECT_DOUBLE_EQ(best.min_ratio, 2280.0 / 10155);
  EXPECT_DOUBLE_EQ(best.max_ratio, 2520.0 / 9645);
  // The highest ratio, about 0.2613, gives the lowest output, about 3.06 V.
  EXPECT_DOUBLE_EQ(best.min_vout, 0.8 * 9645 / 2520);
}

// The reference's own spread: the lowest reference over the highest ratio,
// the highest over the lowest; its limits' middle is the nominal.
TEST(Divider, FeedbackTakesTheReferencesSpread) {
  ohmpair::DividerOptions options;
  options.parts.series = "E24";
  const ohmpair::FeedbackRow plain = ohmpair::feedback(3.3, 0.8, options)[0];
  options.vref_tolerance_percent = 2;
  const ohmpair::FeedbackRow spread = ohmpair::feedback(3.3, 0.8, options)[0];
  // The reference's spread widens the output's limits but must not change which parts are chosen
  // or the nominal output.
  EXPECT_EQ(spread.r1_ohms, plain.r1_ohms);
  EXPECT_EQ(spread.actual_vout, plain.actual_vout);
  EXPECT_EQ(spread.min_vout, 0.8 * (1 - 0.02) / plain.max_ratio);
  EXPECT_EQ(spread.max_vout, 0.8 * (1 + 0.02) / plain.min_ratio);
  EXPECT_EQ(Refusal([&] {
              ohmpair::feedback(3.3, ohmpair::VoltsInterval{0.7, 0.9}, options);
            }),
            "vref_tolerance: the reference's range gives its spread already: give one");
  // The tolerance is still set from above; a plain divider has no reference it could apply to.
  EXPECT_EQ(Refusal([&] { ohmpair::divider(0.5, options); }),
            "vref_tolerance: works with feedback() only");
  // Needed before the next call, since a range and a tolerance for the reference exclude each
  // other.
  options.vref_tolerance_percent.reset();
  const ohmpair::FeedbackRow limits =
      ohmpair::feedback(3.3, ohmpair::VoltsInterval{0.7, 0.9}, options)[0];
  EXPECT_EQ(limits.min_vout, 0.7 / limits.max_ratio);
  EXPECT_EQ(limits.max_vout, 0.9 / limits.min_ratio);
  // The middle is 0.8, written out in this form because the comparison is exact.
  EXPECT_EQ(limits.actual_vout, (0.7 + (0.9 - 0.7) / 2) * (1 + limits.r1_ohms / limits.r2_ohms));
  EXPECT_EQ(Refusal([&] {
              ohmpair::feedback(3.3, ohmpair::VoltsInterval{0.9, 0.7}, options);
            }),
            "vref: the range is empty (its lower end is above its upper end)");
}

// The current and powers, and a regulator's output error, recomputed from
// each row's parts: vin across a plain divider, the actual Vout across a
// feedback one.
TEST(Divider, CurrentPowerAndOutputErrorFromTheParts) {
  ohmpair::DividerOptions options;
  options.parts.series = "E12";
  options.best = 4;
  for (const ohmpair::DividerRow& row : ohmpair::divider(0.3, options)) {
    // Without vin there is no voltage to compute from, so all three stay empty rather than 0.
    EXPECT_FALSE(row.current_amps || row.r1_watts || row.r2_watts);
  }
  struct Case {
    double vin;
    double ratio;
    ohmpair::OhmsInterval total;
  };
  for (const Case& c :
       {Case{12, 0.25, {1e3, 1e6}}, Case{3.3, 0.01, {10, 1e3}}, Case{1e-3, 0.9, {1e5, 1e7}}}) {
    SCOPED_TRACE(c.vin);
    options.vin = c.vin;
    options.total = c.total;
    for (const ohmpair::DividerRow& row : ohmpair::divider(c.ratio, options)) {
      const double current = c.vin / (row.r1_ohms + row.r2_ohms);
      // ASSERT, because the lines below dereference all three.
      ASSERT_TRUE(row.current_amps && row.r1_watts && row.r2_watts);
      // Compared to within a few last places, so the library may order the multiplications
      // differently.
      EXPECT_DOUBLE_EQ(*row.current_amps, current);
      EXPECT_DOUBLE_EQ(*row.r1_watts, current * current * row.r1_ohms);
      EXPECT_DOUBLE_EQ(*row.r2_watts, current * current * row.r2_ohms);
    }
  }
  options.vin.reset();
  options.total = ohmpair::default_divider_total;
  for (const ohmpair::FeedbackRow& row : ohmpair::feedback(3.3, 0.8, options)) {
    EXPECT_FALSE(row.current_amps || row.r1_watts || row.r2_watts);
  }
  // The regulator's input (24 V) never reaches its feedback divider.
  options.vin = 24;
  for (const auto& [vout, vref] : {std::pair{3.3, 0.8}, {12.0, 1.25}, {1.0, 0.999}}) {
    SCOPED_TRACE(vout);
    for (const ohmpair::FeedbackRow& row : ohmpair::feedback(vout, vref, options)) {
      const double actual = vref * (1 + row.r1_ohms / row.r2_ohms);
      EXPECT_DOUBLE_EQ(row.vout_error, vout - actual);
      EXPECT_DOUBLE_EQ(row.vout_error_percent, (vout - actual) * 100 / vout);
      // Too high an output is too low a ratio.
      if (row.error != 0) {
        // The two errors must have opposite signs. A ratio that is met exactly is left out, as
        // rounding alone could then decide the sign of the output's error.
        EXPECT_NE(row.error > 0, row.vout_error > 0);
      }
      // Vout / (R1 + R2) = Vref / R2.
      ASSERT_TRUE(row.current_amps && row.r1_watts && row.r2_watts);
      EXPECT_DOUBLE_EQ(*row.current_amps, vref / row.r2_ohms);
      EXPECT_DOUBLE_EQ(*row.r1_watts, *row.current_amps * *row.current_amps * row.r1_ohms);
      EXPECT_DOUBLE_EQ(*row.r2_watts, *row.current_amps * *row.current_amps * row.r2_ohms);
    }
  }
}

TEST(Divider, RefusalsCarryTheMessages) {
  ohmpair::DividerOptions options;
  EXPECT_EQ(Refusal([&] { ohmpair::divider(1.0, options); }),
            "ratio '1' must lie between 0 and 1 (the output over the input)");
  EXPECT_EQ(Refusal([&] { ohmpair::divider("3/2", options); }),
            "ratio '3/2' must lie between 0 and 1 (the output over the input)");
  // Equal voltages would need an R1 of 0 ohms, so the output must lie strictly above the
  // reference.
  EXPECT_EQ(Refusal([&] { ohmpair::feedback(0.8, 0.8, options); }),
            "the output voltage (0.8 V) must be above the reference (0.8 V)");
  EXPECT_EQ(Refusal([&] { ohmpair::feedback("3.3", "0.8x", options); }),
            "'0.8x' is not a voltage (write it like 3.3, 3.3V or 800mV)");
  options.tolerance_percent = 100;
  EXPECT_EQ(Refusal([&] { ohmpair::divider(0.5, options); }),
            "tolerance: tolerance '100' must be at least 0 and below 100 percent");
  options.tolerance_percent.reset();
  options.total = {1e6, 1e3};
  EXPECT_EQ(Refusal([&] { ohmpair::divider(0.5, options); }),
            "the R1 + R2 range is empty (its lower end is above its upper end)");
  options.total = ohmpair::default_divider_total;
  // The double{} casts matter: INFINITY and NAN are floats, and a braced list in a range-for needs
  // one type.
  for (const double vin : {0.0, -5.0, double{INFINITY}, double{NAN}}) {
    options.vin = vin;
    // rfind from position 0 tests just the beginning, since the rest of the message may differ
    // between these values.
    EXPECT_EQ(Refusal([&] { ohmpair::divider(0.5, options); }).rfind("vin: ", 0), 0U) << vin;
  }
  options.vin = 0;
  EXPECT_EQ(Refusal([&] { ohmpair::divider(0.5, options); }), "vin: voltage '0' must be above 0");
  EXPECT_EQ(Refusal([&] { ohmpair::feedback(3.3, 0.8, options); }),
            "vin: voltage '0' must be above 0");
  options.vin.reset();
  options.parts.values = std::vector<double>{1000, 2000};
  // Unlike networks, which take own parts without a tolerance as exact, a divider refuses them.
  EXPECT_EQ(Refusal([&] { ohmpair::divider(0.5, options); }),
            "own part values need a tolerance (your own parts have no series tolerance)");
}

TEST(Divider, OneAnswerPerRatioByDefault) {
  // 680/680, 1k/1k ... 470k/470k all give 0.5: by default one of them, the one
  // whose total lies nearest the middle of 1k..1M (31.6k), or nearest the
  // impedance asked for; with all_scales every one.
  ohmpair::DividerOptions options;
  options.parts.series = "E6";
  const std::vector<ohmpair::DividerRow> one = ohmpair::divider(0.5, options);
  ASSERT_FALSE(one.empty());
  // 15k + 15k = 30k is nearer to 31.6k than 22k + 22k = 44k or 10k + 10k = 20k.
  EXPECT_EQ(one[0].r1_ohms, 15000);
  EXPECT_EQ(one[0].r2_ohms, 15000);
  for (std::size_t i = 1; i < one.size(); ++i) EXPECT_NE(one[i].actual_ratio, 0.5) << i;
  options.impedance_ohms = 1000;
  // 680 + 680 = 1360 is the smallest equal pair the 1k lower bound allows, as 470 + 470 is 940,
  // and so the nearest to 1000.
  EXPECT_EQ(ohmpair::divider(0.5, options)[0].r1_ohms, 680);
  options.impedance_ohms.reset();
  options.all_scales = true;
  const std::vector<ohmpair::DividerRow> every = ohmpair::divider(0.5, options);
  EXPECT_EQ(every[0].r1_ohms, 680);
  // Equal errors come by rising total, so the sixth row is still an exact one: 680, 1k, 1k5, 2k2,
  // 3k3 and 4k7 precede or fill it.
  EXPECT_EQ(every[5].actual_ratio, 0.5);
  options.impedance_ohms = 1000;
  EXPECT_EQ(Refusal([&] { ohmpair::divider(0.5, options); }),
            "impedance_ohms and all_scales exclude each other");
  // Turned off first, or the conflict just checked could answer in place of the bad impedance.
  options.all_scales = false;
  options.impedance_ohms = -1;
  EXPECT_EQ(Refusal([&] { ohmpair::gain(2.0, options); }),
            "the impedance must be finite and above 0 ohms");
}

// The gains and R1/R2 against trying every pair, with R1 bounded too.
TEST(Gain, GainsAndRatiosEqualTryingEveryPair) {
  const std::vector<double> parts = {1000, 1500, 2200, 3300, 4700, 6800, 10000, 22000, 47000};
  ohmpair::DividerOptions options;
  options.all_scales = true;
  options.parts.values = parts;
  options.tolerance_percent = 2;
  options.best = 5;
  // Leaves 1000 and 47000 out of R1 while both may still serve as R2.
  options.r1 = ohmpair::OhmsInterval{1500, 22000};
  // One case: solve calls the library, value recomputes the result from R1 and R2, and wanted is
  // passed to the one and compared with the other.
  struct Asked {
    const char* name;
    std::function<std::vector<ohmpair::GainRow>(double)> solve;
    std::function<double(double, double)> value;
    double wanted;
  };
  const auto gain = [](double r1, double r2) { return 1 + r1 / r2; };
  const auto quotient = [](double r1, double r2) { return r1 / r2; };
  const Asked cases[] = {
      {"gain", [&](double g) { return ohmpair::gain(g, options); }, gain, 10},
      {"gain", [&](double g) { return ohmpair::gain(g, options); }, gain, 1.5},
      {"inverting", [&](double g) { return ohmpair::inverting_gain(g, options); }, quotient, 4.7},
      {"ratio",
       [&](double x) {
         std::vector<ohmpair::GainRow> rows;
         for (const ohmpair::ResistorRatioRow& r : ohmpair::resistor_ratio(x, options)) {
           // Ratio rows are copied into gain rows so that one set of checks serves all cases. The
           // values are matched by position, so their order must follow GainRow's fields.
           rows.push_back({r.r1_ohms, r.r2_ohms, r.actual_r1_r2, r.error, r.error_percent,
                           r.min_r1_r2, r.max_r1_r2, r.r1_network, r.r2_network});
         }
         return rows;
       },
       quotient, 0.3},
  };
  for (const Asked& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.wanted));
    std::vector<std::tuple<double, double, double, double>> every;
    for (const double r1 : parts) {
      for (const double r2 : parts) {
        // The totals are those of the default range, 1k to 1M, which these options leave
        // unchanged; the rest is the R1 bound set above.
        if (r1 + r2 < 1e3 || r1 + r2 > 1e6 || r1 < 1500 || r1 > 22000) continue;
        every.emplace_back(std::fabs(c.wanted - c.value(r1, r2)), r1 + r2, r1, r2);
      }
    }
    // Tuples compare from the left: error, then total, then R1. This fixes the order fully, so the
    // parts themselves can be compared below. A wanted quotient of 4.7 is met by 4700 over 1000,
    // while 47000 over 10000 falls to the R1 bound.
    std::sort(every.begin(), every.end());
    const std::vector<ohmpair::GainRow> rows = c.solve(c.wanted);
    ASSERT_EQ(rows.size(), 5U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ohmpair::GainRow& row = rows[i];
      EXPECT_EQ(row.r1_ohms, std::get<2>(every[i])) << i;
      EXPECT_EQ(row.r2_ohms, std::get<3>(every[i])) << i;
      EXPECT_EQ(row.actual_gain, c.value(row.r1_ohms, row.r2_ohms));
      EXPECT_EQ(row.error, c.wanted - row.actual_gain);
      EXPECT_EQ(row.error_percent, row.error * 100 / c.wanted);
      // Both the gain and the quotient rise with R1 and fall with R2, so R1 low with R2 high gives
      // the minimum, here at 2 %.
      EXPECT_DOUBLE_EQ(row.min_gain, c.value(row.r1_ohms * 0.98, row.r2_ohms * 1.02));
      EXPECT_DOUBLE_EQ(row.max_gain, c.value(row.r1_ohms * 1.02, row.r2_ohms * 0.98));
    }
  }
  // The fraction must be worked out to the same double as the division in code, so that both calls
  // search for the same gain.
  EXPECT_EQ(ohmpair::gain("47/4.7", options)[0].actual_gain,
            ohmpair::gain(47 / 4.7, options)[0].actual_gain);
  // A gain of 1 would need R1 to be 0 ohms.
  EXPECT_EQ(Refusal([&] { ohmpair::gain(1.0, options); }),
            "gain '1' must be finite and above 1 (G = 1 + R1/R2)");
  EXPECT_EQ(Refusal([&] { ohmpair::inverting_gain("-3", options); }),
            "gain '-3' must be finite and above 0 (G = R1/R2)");
  EXPECT_EQ(Refusal([&] { ohmpair::resistor_ratio(INFINITY, options); }),
            "'inf' is not a ratio (write a decimal such as 10 or a fraction such as 47/4.7)");
  options.r1 = ohmpair::OhmsInterval{10, 1};
  EXPECT_EQ(Refusal([&] { ohmpair::gain(2.0, options); }),
            "the R1 range is empty (its lower end is above its upper end)");
}

}  // namespace
