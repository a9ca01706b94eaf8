// The network solver against a brute force over every tree of joins, and how ties rank.
#include "solver/network_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "solver/network_band.h"
#include "values/more_series.h"
#include "values/parts.h"

namespace ohmpair {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

// The reference: every binary tree of series and parallel joins over the
// values, brought to canonical form here by its own rules (flatten joins of
// one kind, plain resistors first, larger first, groups by their operands),
// then deduplicated by text and sorted.
struct Tree {
  char Join = 0;  // 0 for a resistor, '+' or '|'
  double Value = 0;
  std::vector<Tree> Operands;
};

bool GoesFirst(const Tree& x, const Tree& y) {
  if ((x.Join == 0) != (y.Join == 0)) return x.Join == 0;
  if (x.Join == 0) return x.Value > y.Value;
  for (std::size_t i = 0; i < x.Operands.size() && i < y.Operands.size(); ++i) {
    if (GoesFirst(x.Operands[i], y.Operands[i])) return true;
    if (GoesFirst(y.Operands[i], x.Operands[i])) return false;
  }
  return x.Operands.size() < y.Operands.size();
}

Tree Canonical(const Tree& tree) {
  if (tree.Join == 0) return tree;
  Tree out{tree.Join, 0, {}};
  for (const Tree& operand : tree.Operands) {
    Tree c = Canonical(operand);
    if (c.Join == tree.Join) {
      out.Operands.insert(out.Operands.end(), c.Operands.begin(), c.Operands.end());
    } else {
      out.Operands.push_back(c);
    }
  }
  std::sort(out.Operands.begin(), out.Operands.end(), GoesFirst);
  return out;
}

std::string Text(const Tree& tree) {
  if (tree.Join == 0) {
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, tree.Value).ptr};
  }
  std::string text;
  for (const Tree& operand : tree.Operands) {
    if (!text.empty()) text += tree.Join == '+' ? " + " : " || ";
    text += operand.Join == 0 ? Text(operand) : "(" + Text(operand) + ")";
  }
  return text;
}

double Total(const Tree& tree) {
  if (tree.Join == 0) return tree.Value;
  double total = Total(tree.Operands[0]);
  for (std::size_t i = 1; i < tree.Operands.size(); ++i) {
    const double next = Total(tree.Operands[i]);
    total = tree.Join == '+' ? total + next : total * next / (total + next);
  }
  return total;
}

bool Uses(const Tree& tree, char join) {
  if (tree.Join == join) return true;
  return std::any_of(tree.Operands.begin(), tree.Operands.end(),
                     [join](const Tree& t) { return Uses(t, join); });
}

std::vector<Tree> TreesOf(const std::vector<double>& values, int resistors) {
  std::vector<Tree> trees;
  if (resistors == 1) {
    for (const double v : values) trees.push_back({0, v, {}});
    return trees;
  }
  for (int left = 1; left < resistors; ++left) {
    for (const Tree& l : TreesOf(values, left)) {
      for (const Tree& r : TreesOf(values, resistors - left)) {
        trees.push_back({'+', 0, {l, r}});
        trees.push_back({'|', 0, {l, r}});
      }
    }
  }
  return trees;
}

struct Reference {
  std::string Network;
  int Resistors;
  double Total;
  std::vector<double> Values;  // in text order
  Tree Canonical;
};

void CollectValues(const Tree& tree, std::vector<double>& values) {
  if (tree.Join == 0) values.push_back(tree.Value);
  for (const Tree& operand : tree.Operands) CollectValues(operand, values);
}

// Every distinct network allowed, in no particular order.
std::vector<Reference> AllNetworks(const std::vector<double>& values, int maxResistors,
                                   ShapeFilter filter) {
  std::vector<Reference> all;
  std::set<std::string> seen;
  for (int n = 1; n <= maxResistors; ++n) {
    for (const Tree& tree : TreesOf(values, n)) {
      if (filter == ShapeFilter::SeriesOnly && Uses(tree, '|')) continue;
      if (filter == ShapeFilter::ParallelOnly && Uses(tree, '+')) continue;
      const Tree canonical = Canonical(tree);
      std::string text = Text(canonical);
      if (!seen.insert(text).second) continue;
      std::vector<double> inTextOrder;
      CollectValues(canonical, inTextOrder);
      all.push_back({text, n, Total(canonical), inTextOrder, canonical});
    }
  }
  return all;
}

std::vector<Reference> Ranked(std::vector<Reference> all, double target) {
  std::sort(all.begin(), all.end(), [target](const Reference& a, const Reference& b) {
    return std::forward_as_tuple(std::fabs(target - a.Total), a.Resistors, a.Values, a.Network) <
           std::forward_as_tuple(std::fabs(target - b.Total), b.Resistors, b.Values, b.Network);
  });
  return all;
}

void ExpectSame(const std::vector<NetworkAnswer>& got, const std::vector<Reference>& ranked,
                double target, std::size_t best) {
  ASSERT_EQ(got.size(), std::min(best, ranked.size()));
  for (std::size_t i = 0; i < got.size(); ++i) {
    const NetworkAnswer& a = got[i];
    ASSERT_EQ(NetworkText(a.Net), ranked[i].Network) << "answer " << i;
    EXPECT_EQ(a.Total, ranked[i].Total) << ranked[i].Network;
    EXPECT_EQ(a.Net.Resistors(), ranked[i].Resistors);
    EXPECT_EQ(a.Error, target - a.Total);
    EXPECT_EQ(a.ErrorPercent, a.Error * 100 / target);
  }
}

TEST(NetworkSolver, MatchesTheBruteForceForEveryShapeFilterAndCount) {
  const std::vector<std::vector<double>> partLists = {
      {1000, 2000},
      {10, 22, 47, 100, 330},
      {4.7, 15.5, 68, 220},
      // Wide spread, fractions, given unsorted and with a repeat.
      {2.2e6, 0.47, 1000.5, 3.3, 68000, 0.47},
  };
  const double targets[] = {0.1, 0.5, 5.5, 33, 100, 123.4, 1000, 5000, 1e6, 1e9};
  const std::size_t bests[] = {1, 7, 40, 1000000};
  for (const auto& parts : partLists) {
    for (int n = 1; n <= kMaxNetworkResistors; ++n) {
      for (const ShapeFilter filter :
           {ShapeFilter::Any, ShapeFilter::SeriesOnly, ShapeFilter::ParallelOnly}) {
        std::vector<double> distinct = parts;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        const std::vector<Reference> all = AllNetworks(distinct, n, filter);
        // Two resistors with the pair tables from the first query, and
        // without them.
        for (const std::size_t after : {std::size_t{0}, kNever}) {
          if (n != 2 && after != kNever) continue;
          SolverOptions options{n, filter};
          options.PairTablesAfter = after;
          const NetworkSolver solver = NetworkSolver::Make(parts, options).Value;
          for (const double target : targets) {
            const std::vector<Reference> ranked = Ranked(all, target);
            for (const std::size_t best : bests) {
              SCOPED_TRACE(testing::Message()
                           << parts.size() << " parts from " << parts[0] << ", up to " << n
                           << ", filter " << static_cast<int>(filter) << ", target " << target
                           << ", best " << best << ", pair tables after " << after);
              ExpectSame(solver.Solve(target, best), ranked, target, best);
            }
          }
        }
      }
    }
  }
}

// A drawer with one or two of some values: no answer uses a value more
// often than there are, and the answers are exactly the best of the
// networks the stock allows, so refusing a network does not cut short the
// search for those behind it. Values listed twice add up.
TEST(NetworkSolver, MatchesTheBruteForceThatRespectsTheQuantities) {
  std::mt19937 random(18);
  std::uniform_real_distribution<double> logValue(0, 4);
  std::uniform_int_distribution<int> count(0, 4);  // 0: unlimited
  for (int round = 0; round < 24; ++round) {
    std::vector<double> parts;
    std::vector<uint32_t> quantities;
    const int size = 2 + round % 5;
    for (int i = 0; i < size; ++i) {
      parts.push_back(std::round(std::pow(10.0, logValue(random)) * 10) / 10);
      const int c = count(random);
      quantities.push_back(c == 0 ? kUnlimited : static_cast<uint32_t>(c));
    }
    // The first value once more: its quantity is the sum.
    parts.push_back(parts[0]);
    quantities.push_back(1);
    std::vector<double> distinct = parts;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const auto allowed = [&](double value) {
      uint64_t sum = 0;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == value) sum += quantities[i];
      }
      return sum;
    };
    const int n = 1 + round % kMaxNetworkResistors;
    std::vector<Reference> all;
    for (Reference& r : AllNetworks(distinct, n, ShapeFilter::Any)) {
      bool inStock = true;
      for (const double v : r.Values) {
        inStock = inStock && static_cast<uint64_t>(
                                 std::count(r.Values.begin(), r.Values.end(), v)) <= allowed(v);
      }
      if (inStock) all.push_back(std::move(r));
    }
    const NetworkSolver solver =
        NetworkSolver::Make(parts, {n, ShapeFilter::Any}, quantities).Value;
    std::uniform_real_distribution<double> logTarget(-0.5, 4.5);
    for (int t = 0; t < 6; ++t) {
      const double target = std::round(std::pow(10.0, logTarget(random)) * 100) / 100;
      for (const std::size_t best : {1, 4, 1000}) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", up to " << n << ", target "
                                        << target << ", best " << best);
        ExpectSame(solver.Solve(target, best), Ranked(all, target), target, best);
      }
    }
  }
}

// Threads that share a solver while one of them builds the pair tables
// see the same answers before, during and after.
TEST(NetworkSolver, TwoResistorsAnswerTheSameWhileThePairTablesAreBuiltUnderThem) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  std::vector<double> parts;
  for (int16_t decade = 0; decade <= 4; ++decade) {
    for (std::size_t i = 1; i < tables.E96.size(); ++i)
      parts.push_back(PreferredOhms(tables.E96[i], decade));
  }
  std::vector<double> targets;
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> exponent(0, 7);
  for (int i = 0; i < 400; ++i) targets.push_back(std::round(std::pow(10.0, exponent(random))));
  SolverOptions plain{2, ShapeFilter::Any};
  plain.PairTablesAfter = kNever;
  const NetworkSolver reference = NetworkSolver::Make(parts, plain).Value;
  SolverOptions late = plain;
  late.PairTablesAfter = 100;
  const NetworkSolver shared = NetworkSolver::Make(parts, late).Value;
  constexpr int kThreads = 4;
  std::vector<std::vector<std::vector<NetworkAnswer>>> found(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (const double target : targets) found[t].push_back(shared.Solve(target, 10));
      });
    }
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::vector<NetworkAnswer> expected = reference.Solve(targets[i], 10);
    ASSERT_EQ(expected.size(), 10u);
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_EQ(found[t][i].size(), expected.size()) << "target " << targets[i];
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(found[t][i][k].Net, expected[k].Net) << "target " << targets[i];
        EXPECT_EQ(found[t][i][k].Total, expected[k].Total) << "target " << targets[i];
      }
    }
  }
}

// The fixture where the stock changes the answer: 20k is 10k + 10k, unless
// there is one 10k.
TEST(NetworkSolver, OneOfAValueIsNeverUsedTwice) {
  const std::vector<double> parts = {4700, 10000};
  const NetworkSolver plenty = NetworkSolver::Make(parts, {2, ShapeFilter::Any}).Value;
  EXPECT_EQ(NetworkText(plenty.Solve(20000, 1)[0].Net), "10000 + 10000");
  const std::vector<uint32_t> one = {kUnlimited, 1};
  const NetworkSolver drawer = NetworkSolver::Make(parts, {2, ShapeFilter::Any}, one).Value;
  EXPECT_EQ(NetworkText(drawer.Solve(20000, 1)[0].Net), "10000 + 4700");
  // Quantities no network of the size can exceed limit nothing.
  const std::vector<uint32_t> two = {2, 2};
  EXPECT_TRUE(NetworkSolver::Make(parts, {2, ShapeFilter::Any}, two).Value.Quantities().empty());
  // None in stock is no part.
  const std::vector<uint32_t> none = {0, 3};
  EXPECT_EQ(NetworkSolver::Make(parts, {2, ShapeFilter::Any}, none).Value.Parts().size(), 1u);
}

// Many parts far below some targets and far above others: the three
// resistor search reaches such parts through the pairs near the target.
TEST(NetworkSolver, MatchesTheBruteForceWithPartsFarFromTheTarget) {
  const std::vector<double> parts = {1,  1.5, 2.2, 3.3,  4.7,  6.8,  10,
                                     15, 470, 680, 1000, 1500, 2200, 3300};
  const double targets[] = {3.9, 12, 20.5, 100, 1234, 2500, 5000};
  for (const ShapeFilter filter : {ShapeFilter::Any, ShapeFilter::SeriesOnly}) {
    const std::vector<Reference> all = AllNetworks(parts, 3, filter);
    const NetworkSolver solver = NetworkSolver::Make(parts, {3, filter}).Value;
    for (const double target : targets) {
      for (const std::size_t best : {1, 10, 200}) {
        SCOPED_TRACE(testing::Message() << "filter " << static_cast<int>(filter) << ", target "
                                        << target << ", best " << best);
        ExpectSame(solver.Solve(target, best), Ranked(all, target), target, best);
      }
    }
  }
}

// Targets beyond the parts' reach, or where the parts near them are few:
// the seed for more than one answer then takes the nearest parts on the
// target's side, and the entries at an end of a table, which must still
// be networks the searches allow, counted once.
TEST(NetworkSolver, MatchesTheBruteForceBeyondTheParts) {
  std::vector<double> parts;
  for (double decade = 10; decade <= 1e4; decade *= 10) {
    for (const double m : {1.0, 1.5, 2.2, 3.3, 4.7, 6.8}) parts.push_back(m * decade);
  }
  parts.push_back(1e5);
  const double targets[] = {0.5, 2, 3.4, 6, 9, 1.2e5, 1.6e5, 2.5e5, 3.1e5, 1e7};
  for (int n = 2; n <= 3; ++n) {
    for (const ShapeFilter filter :
         {ShapeFilter::Any, ShapeFilter::SeriesOnly, ShapeFilter::ParallelOnly}) {
      const std::vector<Reference> all = AllNetworks(parts, n, filter);
      const NetworkSolver solver = NetworkSolver::Make(parts, {n, filter}).Value;
      for (const double target : targets) {
        for (const std::size_t best : {2, 10, 64}) {
          SCOPED_TRACE(testing::Message()
                       << "up to " << n << ", filter " << static_cast<int>(filter) << ", target "
                       << target << ", best " << best);
          ExpectSame(solver.Solve(target, best), Ranked(all, target), target, best);
        }
      }
    }
  }
}

TEST(NetworkSolver, EqualTotalsRankByCountThenValuesThenText) {
  // 2000 alone, from two, three and four resistors: one network each time
  // a value repeats, and never the same network regrouped.
  const std::vector<double> parts = {2000, 1000, 2000};
  const std::vector<NetworkAnswer> got =
      NetworkSolver::Make(parts, {4, ShapeFilter::Any}).Value.Solve(2000, 6);
  std::vector<std::string> texts;
  for (const NetworkAnswer& a : got) texts.push_back(NetworkText(a.Net));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "2000",
                       "1000 + 1000",
                       "1000 + (2000 || 2000)",
                       "1000 + (2000 || (1000 + 1000))",
                       "(2000 + 2000) || (2000 + 2000)",
                       "(2000 || 2000) + (2000 || 2000)",
                   }));
  for (const NetworkAnswer& a : got) EXPECT_EQ(a.Error, 0) << NetworkText(a.Net);
  // 1000 and 2000 || 2000 tie; every two-resistor network exists once.
  const std::vector<NetworkAnswer> pairs =
      NetworkSolver::Make(parts, {2, ShapeFilter::Any}).Value.Solve(1000, 10);
  texts.clear();
  for (const NetworkAnswer& a : pairs) texts.push_back(NetworkText(a.Net));
  EXPECT_EQ(texts, (std::vector<std::string>{"1000", "2000 || 2000", "2000 || 1000", "1000 || 1000",
                                             "2000", "1000 + 1000", "2000 + 1000", "2000 + 2000"}));
}

std::vector<double> Decades(PreferredTable mantissas, int firstDecade, int decades) {
  std::vector<double> parts;
  for (int d = firstDecade; d < firstDecade + decades; ++d) {
    for (std::size_t i = 1; i < mantissas.size(); ++i) {
      parts.push_back(PreferredOhms(mantissas[i], static_cast<int16_t>(d - 2)));
    }
  }
  return parts;
}

// Every total of every binary tree over the values, exactly n resistors.
std::vector<double> TotalsOf(const std::vector<double>& values, int n,
                             std::vector<std::vector<double>>& memo) {
  if (!memo[static_cast<std::size_t>(n)].empty()) return memo[static_cast<std::size_t>(n)];
  std::vector<double> totals;
  if (n == 1) totals = values;
  for (int left = 1; left < n; ++left) {
    const std::vector<double> l = TotalsOf(values, left, memo);
    const std::vector<double> r = TotalsOf(values, n - left, memo);
    for (const double x : l) {
      for (const double y : r) {
        totals.push_back(x + y);
        totals.push_back(x * y / (x + y));
      }
    }
  }
  memo[static_cast<std::size_t>(n)] = totals;
  return totals;
}

TEST(NetworkSolver, FirstAnswerIsTheBestOfAllOnRandomTargets) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  struct Case {
    std::vector<double> parts;
    int resistors;
  };
  const Case cases[] = {
      {Decades(tables.E12, 1, 3), 3},
      {Decades(kE24Table, 2, 2), 3},
      {Decades(tables.E12, 2, 1), 4},
  };
  std::mt19937 random(9);
  std::uniform_real_distribution<double> logTarget(-1, 6);
  for (const Case& c : cases) {
    std::vector<std::vector<double>> memo(kMaxNetworkResistors + 1);
    std::vector<double> totals;
    for (int n = 1; n <= c.resistors; ++n) {
      const std::vector<double> some = TotalsOf(c.parts, n, memo);
      totals.insert(totals.end(), some.begin(), some.end());
    }
    const NetworkSolver solver =
        NetworkSolver::Make(c.parts, {c.resistors, ShapeFilter::Any}).Value;
    for (int i = 0; i < 25; ++i) {
      const double target = std::round(std::pow(10.0, logTarget(random)) * 1000) / 1000;
      double bestError = kInf;
      for (const double total : totals) bestError = std::min(bestError, std::fabs(target - total));
      const std::vector<NetworkAnswer> got = solver.Solve(target, 3);
      ASSERT_EQ(got.size(), 3u);
      EXPECT_NEAR(std::fabs(got[0].Error), bestError, 1e-12 * target)
          << c.parts.size() << " parts, " << c.resistors << " resistors, target " << target << ": "
          << NetworkText(got[0].Net);
      EXPECT_LE(std::fabs(got[0].Error), std::fabs(got[1].Error));
      EXPECT_LE(std::fabs(got[1].Error), std::fabs(got[2].Error));
    }
  }
}

TEST(NetworkSolver, RefusesBadPartsAndCountsAndAnswersNothingForBadTargets) {
  const std::vector<double> good = {100, 220};
  struct Case {
    std::vector<double> Parts;
    int Resistors;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {good, 0, "the number of resistors must be 1 to 4, not 0"},
      {good, 5, "the number of resistors must be 1 to 4, not 5"},
      {{100, 0.0}, 2, "a part value must be positive and finite"},
      {{100, -10.0}, 2, "a part value must be positive and finite"},
      {{100, kInf}, 2, "a part value must be positive and finite"},
      {{kNan, 100}, 2, "a part value must be positive and finite"},
      {{100, 1e155}, 2, "a part value must lie within 0.001 to 1000000000000 ohms"},
      {{9e-4, 100}, 2, "a part value must lie within 0.001 to 1000000000000 ohms"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NetworkSolver::Make(c.Parts, {c.Resistors, ShapeFilter::Any}).Error, c.Error)
        << c.Parts[0] << ", " << c.Parts[1] << " with " << c.Resistors;
  }
  // The slots that name parts hold 16 bits; repeats do not count.
  std::vector<double> many;
  for (int i = 1; i <= 0xffff; ++i) many.push_back(i);
  many.push_back(1);
  EXPECT_TRUE(NetworkSolver::Make(many, {1, ShapeFilter::Any}).Ok());
  many.push_back(0x10000);
  EXPECT_EQ(NetworkSolver::Make(many, {1, ShapeFilter::Any}).Error,
            "more than 65535 distinct part values");

  const NetworkSolver solver = NetworkSolver::Make(good, {2, ShapeFilter::Any}).Value;
  for (const double bad : {0.0, -1.0, kInf, kNan}) {
    EXPECT_TRUE(solver.Solve(bad, 1).empty()) << bad;
  }
  EXPECT_TRUE(solver.Solve(150, 0).empty());
  EXPECT_TRUE(NetworkSolver::Make({}, {4, ShapeFilter::Any}).Value.Solve(150, 5).empty());
  EXPECT_TRUE(NetworkSolver().Solve(150, 5).empty());
}

// The pair tables grow with the square of the part count; a budget refuses
// them before they are built, and a refusal names what it would take.
TEST(NetworkSolver, RefusesTablesAboveTheMemoryBudget) {
  std::vector<double> parts;
  for (int i = 1; i <= 3000; ++i) parts.push_back(i);
  for (const ShapeFilter filter : {ShapeFilter::Any, ShapeFilter::SeriesOnly}) {
    SolverOptions options{4, filter};
    const std::size_t bytes = NetworkSolver::TableBytes(parts.size(), options);
    options.MemoryBudget = bytes - 1;
    const Parsed<NetworkSolver> refused = NetworkSolver::Make(parts, options);
    EXPECT_EQ(refused.Error, "3000 distinct parts would need " +
                                 std::to_string((bytes + (1 << 20) - 1) >> 20) +
                                 " MiB for the solver's tables, more than the memory budget of " +
                                 std::to_string((bytes + (1 << 20) - 2) >> 20) + " MiB");
  }
  // A budget that fits builds, and a default one takes lists far past the
  // E192 decades; four resistors over 8000 parts would take about 2 GiB.
  SolverOptions small{3, ShapeFilter::Any};
  small.MemoryBudget = NetworkSolver::TableBytes(200, small);
  EXPECT_TRUE(NetworkSolver::Make(std::span(parts).first(200), small).Ok());
  EXPECT_FALSE(NetworkSolver::Make(std::span(parts).first(201), small).Ok());
  EXPECT_GT(NetworkSolver::TableBytes(8000, {4, ShapeFilter::Any}), kDefaultMemoryBudget);
  EXPECT_LT(NetworkSolver::TableBytes(4000, {4, ShapeFilter::Any}), kDefaultMemoryBudget / 2);
}

// The tree with every resistor's value replaced: its band ends.
Tree Scaled(const Tree& tree, const std::function<double(double)>& value) {
  Tree out{tree.Join, tree.Join == 0 ? value(tree.Value) : 0, {}};
  for (const Tree& operand : tree.Operands) out.Operands.push_back(Scaled(operand, value));
  return out;
}

struct BandedReference {
  Reference Net;
  double Min;
  double Max;
};

// Every distinct network allowed with its band, ranked by its worst case
// over the band, then as Ranked ranks them.
std::vector<BandedReference> RankedByWorstCase(const std::vector<double>& values, int maxResistors,
                                               ShapeFilter filter,
                                               const std::function<double(double)>& tolerance,
                                               double target) {
  std::vector<BandedReference> all;
  for (Reference& r : AllNetworks(values, maxResistors, filter)) {
    const double low = Total(Scaled(r.Canonical, [&](double v) { return v * (1 - tolerance(v)); }));
    const double high =
        Total(Scaled(r.Canonical, [&](double v) { return v * (1 + tolerance(v)); }));
    all.push_back({std::move(r), low, high});
  }
  const auto worst = [target](const BandedReference& r) {
    return std::max(std::fabs(target - r.Min), std::fabs(target - r.Max));
  };
  std::sort(all.begin(), all.end(), [&](const BandedReference& a, const BandedReference& b) {
    return std::make_tuple(worst(a), std::fabs(target - a.Net.Total), a.Net.Resistors,
                           std::cref(a.Net.Values), std::cref(a.Net.Network)) <
           std::make_tuple(worst(b), std::fabs(target - b.Net.Total), b.Net.Resistors,
                           std::cref(b.Net.Values), std::cref(b.Net.Network));
  });
  return all;
}

// Both rankings against every network, with one tolerance for all and with
// one per part (where the tightest part bounds what lies unseen loosely).
TEST(NetworkSolver, RanksByTheWorstCaseAsTheBruteForceDoes) {
  struct Case {
    std::vector<double> Parts;
    int Resistors;
    std::vector<double> Tolerances;  // per part; one for all when single
  };
  const std::vector<Case> cases = {
      {{10, 22, 47, 100, 330}, 3, {0.01}},
      {{10, 22, 47, 100, 330}, 3, {0.2}},
      {{10, 22, 47, 100, 330}, 3, {0.005, 0.05, 0.2, 0.01, 0.1}},
      {{4.7, 15.5, 68, 220, 1000.5}, 2, {0.05}},
      {{100, 150, 220, 330, 470, 680}, 4, {0.2}},
      {{100, 150, 220, 330, 470, 680}, 4, {0.01, 0.2, 0.01, 0.05, 0.01, 0.1}},
  };
  const double targets[] = {0.5, 33, 100, 123.4, 500, 1234, 1e5};
  const std::size_t bests[] = {1, 7, 40, 1000000};
  for (const Case& c : cases) {
    const BandTolerances tolerances = c.Tolerances.size() == 1
                                          ? BandTolerances(c.Tolerances[0])
                                          : BandTolerances(c.Parts, c.Tolerances);
    const auto tolerance = [&](double v) { return tolerances.Of(v); };
    for (const ShapeFilter filter : {ShapeFilter::Any, ShapeFilter::SeriesOnly}) {
      const NetworkSolver solver = NetworkSolver::Make(c.Parts, {c.Resistors, filter}).Value;
      for (const double target : targets) {
        const std::vector<BandedReference> ranked =
            RankedByWorstCase(c.Parts, c.Resistors, filter, tolerance, target);
        for (const std::size_t best : bests) {
          SCOPED_TRACE(testing::Message()
                       << "parts from " << c.Parts[0] << ", up to " << c.Resistors << ", filter "
                       << static_cast<int>(filter) << ", tolerance " << c.Tolerances[0]
                       << ", target " << target << ", best " << best);
          const std::vector<NetworkAnswer> got =
              SolveRanked(solver, tolerances, target, best, NetworkRank::WorstCase);
          ASSERT_EQ(got.size(), std::min(best, ranked.size()));
          for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(NetworkText(got[i].Net), ranked[i].Net.Network) << "answer " << i;
            EXPECT_EQ(got[i].Total, ranked[i].Net.Total);
            EXPECT_EQ(got[i].Min, ranked[i].Min);
            EXPECT_EQ(got[i].Max, ranked[i].Max);
          }
        }
        // The nominal ranking keeps the solver's order and gains the bands.
        const std::vector<NetworkAnswer> nominal =
            SolveRanked(solver, tolerances, target, 5, NetworkRank::Nominal);
        const std::vector<NetworkAnswer> plain = solver.Solve(target, 5);
        ASSERT_EQ(nominal.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
          EXPECT_EQ(nominal[i].Net, plain[i].Net);
          const NetworkBand band = BandOf(plain[i].Net, tolerances);
          EXPECT_EQ(nominal[i].Min, band.Min);
          EXPECT_EQ(nominal[i].Max, band.Max);
          EXPECT_LE(nominal[i].Min, nominal[i].Total);
          EXPECT_GE(nominal[i].Max, nominal[i].Total);
        }
      }
    }
  }
}

// A band is worked out from the parts, not from the total: 3 x 1k at 1 %
// in series reaches 2970 and 3030 whichever way, and a part the table does
// not know takes the widest tolerance.
TEST(NetworkSolver, BandsComeFromThePartsAtTheirEnds) {
  const BandTolerances perPart({100, 1000}, {0.01, 0.05});
  const Network series{NetworkShape::Series3, {1000, 1000, 100, 0}};
  EXPECT_EQ(BandOf(series, perPart).Min, 950.0 + 950.0 + 99.0);
  EXPECT_EQ(BandOf(series, perPart).Max, 1050.0 + 1050.0 + 101.0);
  const Network parallel{NetworkShape::Parallel2, {1000, 100, 0, 0}};
  EXPECT_EQ(BandOf(parallel, perPart).Min, ParallelOf(950, 99));
  EXPECT_EQ(BandOf(parallel, perPart).Max, ParallelOf(1050, 101));
  EXPECT_EQ(perPart.Of(470), 0.05);
  EXPECT_EQ(BandOf(parallel, BandTolerances()).Min, NetworkTotal(parallel));
  EXPECT_EQ(BandOf(parallel, BandTolerances()).Max, NetworkTotal(parallel));
}

// Each part of a union at its own series' tolerance, the tighter where two
// share it, and a tolerance given rules all; own values take their stock
// line's, the one given filling in, and are exact without either.
TEST(NetworkSolver, ChoosesEachPartsTolerance) {
  PartChoice choice;
  choice.Series = {SeriesName::E24, SeriesName::E96};
  PartList parts;
  parts.Ohms = {1500, 1540, 1600};
  const BandTolerances union2 = ChosenPartTolerances(choice, std::nullopt, parts);
  EXPECT_EQ(union2.Of(1500), 0.01);
  EXPECT_EQ(union2.Of(1540), 0.01);
  EXPECT_EQ(union2.Of(1600), 0.05);
  EXPECT_EQ(ChosenPartTolerances(choice, 0.002, parts).Of(1600), 0.002);
  choice.Series = {SeriesName::E12};
  EXPECT_EQ(ChosenPartTolerances(choice, std::nullopt, parts).Of(1500), 0.1);
  choice.Values = parts.Ohms;
  EXPECT_EQ(ChosenPartTolerances(choice, std::nullopt, parts).Of(1500), 0.0);
  parts.Tolerances = {0.001, std::numeric_limits<double>::quiet_NaN(), 0.2};
  const BandTolerances own = ChosenPartTolerances(choice, 0.05, parts);
  EXPECT_EQ(own.Of(1500), 0.001);
  EXPECT_EQ(own.Of(1540), 0.05);
  EXPECT_EQ(own.Of(1600), 0.2);
  EXPECT_EQ(ChosenPartTolerances(choice, std::nullopt, parts).Of(1540), 0.0);
}

}  // namespace
}  // namespace ohmpair
