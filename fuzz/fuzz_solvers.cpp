// Fuzzing the network solver and the divider (ratios, gains, one pair per value) against brute
// forces on small random part lists, ranked by the nominal error and by the worst case over each
// answer's band.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_checks.h"
#include "solver/divider.h"
#include "solver/divider_rank.h"
#include "solver/network_band.h"
#include "solver/network_solver.h"
#include "values/parts.h"

namespace {

using namespace ohmpair;
using ohmpair::fuzz::CheckMessage;
using ohmpair::fuzz::Fault;

// The bytes as a stream of small choices; zeros once they run out.
struct Bytes {
  const uint8_t* Data;
  std::size_t Size;
  // The next unread position. Bytes are taken strictly in order, so an added or removed Next call
  // shifts the meaning of every byte after it.
  std::size_t At = 0;
  unsigned Next() { return At < Size ? Data[At++] : 0; }
  // mantissa x 10^decade: few digits, so that sums are exact and ties common.
  double Ohms(int lowestDecade, int decades) {
    // The remainder runs from 0 to 998, so the mantissa is 1 to 999 and a value is never zero,
    // even when the input has run out.
    const unsigned mantissa = 1 + (Next() << 8 | Next()) % 999;
    // With (-1, 7) the decade runs from -1 to 5, so values lie between 0.1 ohm and 99.9 megohms.
    const int decade = lowestDecade + static_cast<int>(Next() % static_cast<unsigned>(decades));
    return mantissa * std::pow(10.0, decade);
  }
};

// The reference: every binary tree of joins over the parts, brought to the
// canonical form by its own rules (flatten joins of one kind, resistors
// before groups, larger first, groups by their operands), told apart by
// text and ranked as the solver promises.
struct Tree {
  char Join = 0;  // 0 for a resistor, '+' or '|'
  // Ohms, set for a resistor only. A join leaves it at 0 and gets its figure from Total.
  double Value = 0;
  // Empty for a resistor, two for a join fresh from TreesUpTo, and two or more once Canonical has
  // flattened it.
  std::vector<Tree> Operands;
};

// A strict order, as the sort needs: two equal trees give false both ways. It does not compare
// Join between two groups, because the groups inside one flattened join are all of the opposite
// kind.
bool GoesFirst(const Tree& x, const Tree& y) {
  if ((x.Join == 0) != (y.Join == 0)) return x.Join == 0;
  if (x.Join == 0) return x.Value > y.Value;
  for (std::size_t i = 0; i < x.Operands.size() && i < y.Operands.size(); ++i) {
    // Testing both directions tells a tie from a decision. For 100 || 47 against 100 || 33 the
    // first operands tie, so the loop moves on, and 47 puts the first group ahead.
    if (GoesFirst(x.Operands[i], y.Operands[i])) return true;
    if (GoesFirst(y.Operands[i], x.Operands[i])) return false;
  }
  return x.Operands.size() < y.Operands.size();
}

// Works from the leaves up. An operand is canonical before it is looked at, so its own operands
// cannot be of its kind and one splice flattens the whole run: 10 + (20 + 30) becomes 10, 20, 30
// and is then sorted to 30 + 20 + 10.
Tree Canonical(const Tree& tree) {
  if (tree.Join == 0) return tree;
  Tree out{tree.Join, 0, {}};
  for (const Tree& operand : tree.Operands) {
    Tree c = Canonical(operand);
    if (c.Join == tree.Join) {
      out.Operands.insert(out.Operands.end(), c.Operands.begin(), c.Operands.end());
    } else {
      out.Operands.push_back(std::move(c));
    }
  }
  // The sort must follow the recursion, since GoesFirst compares groups operand by operand and
  // relies on theirs being in order already.
  std::stable_sort(out.Operands.begin(), out.Operands.end(), GoesFirst);
  return out;
}

// Appends the text and the resistor values in the same left-to-right order. Only inner groups get
// parentheses: 100 in series with 47 || 33 gives "100 + (47 || 33)" and the values 100, 47, 33.
void Describe(const Tree& tree, std::string& text, std::vector<double>& values) {
  if (tree.Join == 0) {
    char digits[32];
    // The shortest form that reads back to the same double, so two different values cannot share a
    // text. CheckNetworks relies on this when it drops duplicates by text.
    text.append(digits, std::to_chars(digits, digits + sizeof digits, tree.Value).ptr);
    values.push_back(tree.Value);
    return;
  }
  for (std::size_t i = 0; i < tree.Operands.size(); ++i) {
    if (i > 0) text += tree.Join == '+' ? " + " : " || ";
    const bool group = tree.Operands[i].Join != 0;
    if (group) text += '(';
    Describe(tree.Operands[i], text, values);
    if (group) text += ')';
  }
}

// The total with every value v taken as v x scale (a band's end).
double Total(const Tree& tree, double scale = 1) {
  if (tree.Join == 0) return tree.Value * scale;
  // Folded from the first operand on, in canonical order. Floating-point sums depend on their
  // order, and CheckNetworks compares totals exactly, so a different order could report a
  // difference in the last bit.
  double total = Total(tree.Operands[0], scale);
  for (std::size_t i = 1; i < tree.Operands.size(); ++i) {
    const double next = Total(tree.Operands[i], scale);
    total = tree.Join == '+' ? total + next : ParallelOf(total, next);
  }
  return total;
}

// Every tree of one to `most` resistors, by resistor count, each count
// built once from the smaller ones.
std::vector<std::vector<Tree>> TreesUpTo(const std::vector<double>& parts, int most,
                                         ShapeFilter filter) {
  // Sized up front, with index 0 left empty so that the index is the resistor count. The pushes
  // below go to trees[n] while l and r refer to smaller counts, so growth does not move what they
  // refer to.
  std::vector<std::vector<Tree>> trees(static_cast<std::size_t>(most) + 1);
  for (const double v : parts) trees[1].push_back({0, v, {}});
  for (int n = 2; n <= most; ++n) {
    // Every split is taken from both sides, so mirrored trees such as 10 + 20 and 20 + 10 both
    // appear, and CheckNetworks drops the repeats. Three parts with both joins give 3, 18, 216 and
    // 3,240 trees for one to four resistors.
    for (int left = 1; left < n; ++left) {
      for (const Tree& l : trees[static_cast<std::size_t>(left)]) {
        for (const Tree& r : trees[static_cast<std::size_t>(n - left)]) {
          if (filter != ShapeFilter::ParallelOnly)
            trees[static_cast<std::size_t>(n)].push_back({'+', 0, {l, r}});
          if (filter != ShapeFilter::SeriesOnly)
            trees[static_cast<std::size_t>(n)].push_back({'|', 0, {l, r}});
        }
      }
    }
  }
  return trees;
}

struct Reference {
  double Error;
  int Resistors;
  std::vector<double> Values;
  std::string Text;
  double Total;
  double Worst;  // over the band, every part at the tolerance
};

// How many of parts[i] there are (kUnlimited: no limit); all when empty.
uint32_t QuantityOf(const std::vector<double>& parts, const std::vector<uint32_t>& quantities,
                    double value) {
  if (quantities.empty()) return kUnlimited;
  // The value must be one of parts, or the index would run past the quantities. Exact comparison
  // is enough because the callers pass unchanged copies of the list's own values.
  return quantities[static_cast<std::size_t>(std::find(parts.begin(), parts.end(), value) -
                                             parts.begin())];
}

// Builds every allowed network once, then ranks the same list twice, by nominal error and by worst
// case, and holds the solver's answers against the front of each ranking.
void CheckNetworks(const std::vector<double>& parts, const SolverOptions& options, double target,
                   std::size_t best, const std::vector<uint32_t>& quantities, double tolerance) {
  const Parsed<NetworkSolver> solver = NetworkSolver::Make(parts, options, quantities);
  if (!solver.Ok()) Fault("solver refused a good part list");
  const std::vector<NetworkAnswer> got = solver.Value.Solve(target, best);

  std::vector<Reference> all;
  std::set<std::string> seen;
  const std::vector<std::vector<Tree>> trees =
      TreesUpTo(parts, options.MaxResistors, options.Shapes);
  for (int n = 1; n <= options.MaxResistors; ++n) {
    for (const Tree& tree : trees[static_cast<std::size_t>(n)]) {
      Reference r{0, n, {}, {}, 0, 0};
      const Tree canonical = Canonical(tree);
      Describe(canonical, r.Text, r.Values);
      // Trees that are the same network have the same canonical text, so only the first one goes
      // on.
      if (!seen.insert(r.Text).second) continue;
      const auto tooMany = [&](double v) {
        // Counts how often the value is used in the whole network: with two pieces of 47, the
        // network 47 + 47 + 47 counts three and is left out.
        return static_cast<uint32_t>(std::count(r.Values.begin(), r.Values.end(), v)) >
               QuantityOf(parts, quantities, v);
      };
      if (std::any_of(r.Values.begin(), r.Values.end(), tooMany)) continue;
      r.Total = Total(canonical);
      r.Error = std::fabs(target - r.Total);
      // The total rises with every part, so its extremes are at the two ends of the band, and the
      // largest error is at one of them. For a target of 98, a total of 100 and a tolerance of
      // 0.05, the ends 95 and 105 miss by 3 and 7, so Worst is 7.
      r.Worst = std::max(std::fabs(target - Total(canonical, 1 - tolerance)),
                         std::fabs(target - Total(canonical, 1 + tolerance)));
      all.push_back(std::move(r));
    }
  }
  const std::size_t kept = std::min(best, all.size());
  // Only the front needs ordering here, but the rest must stay in the list: the worst-case ranking
  // below may pick networks from outside the nominal best. The texts are unique, so the last key
  // settles every tie.
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(),
                    [](const Reference& a, const Reference& b) {
                      return std::tie(a.Error, a.Resistors, a.Values, a.Text) <
                             std::tie(b.Error, b.Resistors, b.Values, b.Text);
                    });
  if (got.size() != kept) Fault("network answers: wrong count");
  for (std::size_t i = 0; i < kept; ++i) {
    const NetworkAnswer& a = got[i];
    if (NetworkText(a.Net) != all[i].Text) Fault("network answer differs from the brute force");
    if (a.Total != all[i].Total || a.Total != NetworkTotal(a.Net)) Fault("network total");
    // The answer's error is signed, positive when the network falls short, whereas the reference
    // keeps the absolute value for ranking.
    if (a.Error != target - a.Total || a.ErrorPercent != a.Error * 100 / target) {
      Fault("network error figures");
    }
  }

  std::sort(all.begin(), all.end(), [](const Reference& a, const Reference& b) {
    return std::tie(a.Worst, a.Error, a.Resistors, a.Values, a.Text) <
           std::tie(b.Worst, b.Error, b.Resistors, b.Values, b.Text);
  });
  const std::vector<NetworkAnswer> worst =
      SolveRanked(solver.Value, BandTolerances(tolerance), target, best, NetworkRank::WorstCase);
  if (worst.size() != kept) Fault("networks by the worst case: wrong count");
  for (std::size_t i = 0; i < kept; ++i) {
    if (NetworkText(worst[i].Net) != all[i].Text) {
      Fault("network by the worst case differs from the brute force");
    }
    if (WorstError(worst[i], target) != all[i].Worst) Fault("network band");
  }
}

// The quantity of a pair, written out here rather than taken from the
// solver.
double ValueOf(PairQuantity quantity, double r1, double r2) {
  // The two quantities tested here differ from plain R1/R2, which serves the remaining ones. For
  // R1 = 9000 and R2 = 1000 the three results are 0.1, 10 and 9.
  if (quantity == PairQuantity::DividerRatio) return r2 / (r1 + r2);
  if (quantity == PairQuantity::Gain) return 1 + r1 / r2;
  return r1 / r2;
}

// Lists all ordered pairs within the bounds, then checks four results against that list: all
// pairs, one pair per value, SolveDivider's figures and the worst-case ranking.
void CheckDivider(const std::vector<double>& parts, PairQuantity quantity, double wanted,
                  const DividerBounds& bounds, int best, double tolerance, double impedance,
                  const std::vector<uint32_t>& quantities) {
  struct Pair {
    double Error, Sum, R1, R2, Value;
  };
  std::vector<Pair> all;
  for (const double r1 : parts) {
    for (const double r2 : parts) {
      const double sum = r1 + r2;
      if (sum < bounds.Total.LowEdge() || sum > bounds.Total.HighEdge()) continue;
      if (bounds.Bottom && !bounds.Bottom->Contains(r2)) continue;
      if (bounds.Top && !bounds.Top->Contains(r1)) continue;
      // A pair of equal values uses two pieces of one part.
      if (r1 == r2 && QuantityOf(parts, quantities, r1) < 2) continue;
      const double value = ValueOf(quantity, r1, r2);
      all.push_back({std::fabs(wanted - value), sum, r1, r2, value});
    }
  }
  // The tuple holds references into the pair, so it is good only for comparing on the spot. R1 and
  // R2 come last and make the order complete, since parts holds no duplicates.
  const auto rank = [](const Pair& p) { return std::tie(p.Error, p.Sum, p.R1, p.R2); };
  std::sort(all.begin(), all.end(),
            [&](const Pair& a, const Pair& b) { return rank(a) < rank(b); });
  const std::size_t kept = std::min(static_cast<std::size_t>(best), all.size());

  const std::vector<DividerPair> pairs =
      BestPairs(parts, quantity, wanted, bounds, best, std::nullopt, quantities);
  if (pairs.size() != kept) Fault("divider pairs: wrong count");
  for (std::size_t i = 0; i < kept; ++i) {
    if (pairs[i].R1 != all[i].R1 || pairs[i].R2 != all[i].R2 || pairs[i].Ratio != all[i].Value) {
      Fault("divider pair differs from the brute force");
    }
  }

  // One pair per value: grouped in a chain of ascending values within a
  // relative 1e-12, each group's pair nearest the impedance on a log scale.
  std::vector<Pair> byValue = all;
  std::sort(byValue.begin(), byValue.end(), [&](const Pair& a, const Pair& b) {
    return a.Value != b.Value ? a.Value < b.Value : rank(a) < rank(b);
  });
  std::vector<Pair> chosen;
  for (std::size_t i = 0; i < byValue.size(); ++i) {
    const Pair& p = byValue[i];
    const double distance = std::fabs(std::log(p.Sum / impedance));
    // Each pair is compared with its neighbour in value order, not with the group's chosen pair,
    // so replacing the choice does not alter the grouping. The test for i == 0 also guards the
    // access to the element before.
    if (i == 0 || std::fabs(p.Value - byValue[i - 1].Value) >
                      1e-12 * std::max(p.Value, byValue[i - 1].Value)) {
      chosen.push_back(p);
      continue;
    }
    const double keptDistance = std::fabs(std::log(chosen.back().Sum / impedance));
    // For R1/R2, 1000 over 2000 and 10000 over 20000 both give 0.5. With an impedance of 20000
    // their sums 3000 and 30000 lie about 1.90 and 0.41 away in natural logarithm, so the second
    // is kept.
    if (distance < keptDistance || (distance == keptDistance && rank(p) < rank(chosen.back()))) {
      chosen.back() = p;
    }
  }
  // The groups were found in ascending value, so the chosen pairs need ranking by error again
  // before the best are taken.
  std::sort(chosen.begin(), chosen.end(),
            [&](const Pair& a, const Pair& b) { return rank(a) < rank(b); });
  const std::size_t keptValues = std::min(static_cast<std::size_t>(best), chosen.size());
  const std::vector<DividerPair> distinct =
      BestPairs(parts, quantity, wanted, bounds, best, impedance, quantities);
  if (distinct.size() != keptValues) Fault("one pair per value: wrong count");
  for (std::size_t i = 0; i < keptValues; ++i) {
    if (distinct[i].R1 != chosen[i].R1 || distinct[i].R2 != chosen[i].R2) {
      Fault("one pair per value differs from the brute force");
    }
  }

  const Parsed<DividerGoal> goal = QuantityGoal(quantity, wanted);
  if (!goal.Ok()) Fault("a goal in range refused");
  const Parsed<std::vector<DividerAnswer>> answers =
      SolveDivider(parts, goal.Value, bounds, best, tolerance, {{}, quantities});
  if (!answers.Ok()) {
    CheckMessage(answers.Error);
    Fault("SolveDivider refused good parts and bounds");
  }
  if (answers.Value.size() != kept) Fault("divider answers: wrong count");
  for (std::size_t i = 0; i < kept; ++i) {
    const DividerAnswer& a = answers.Value[i];
    if (a.R1 != pairs[i].R1 || a.R2 != pairs[i].R2 || a.Ratio != pairs[i].Ratio) {
      Fault("SolveDivider differs from BestPairs");
    }
    // The band test is written as a negated condition so that a NaN in any of the three figures
    // also faults.
    if (a.Error != wanted - a.Ratio || !(a.MinRatio <= a.Ratio && a.Ratio <= a.MaxRatio)) {
      Fault("divider figures");
    }
  }

  // By the worst error over each band, then as above. A divider's lowest
  // ratio has R2 low and R1 high; every other quantity rises with R1.
  struct Banded {
    double Worst, Error, Sum, R1, R2;
  };
  const double lo = 1 - tolerance, hi = 1 + tolerance;
  std::vector<Banded> banded;
  for (const Pair& p : all) {
    // For a gain or R1/R2 the low end has R1 low and R2 high. Two equal parts at a tolerance of
    // 0.1 give an R1/R2 from 0.9/1.1, about 0.818, to 1.1/0.9, about 1.222.
    double low = ValueOf(quantity, p.R1 * lo, p.R2 * hi);
    double high = ValueOf(quantity, p.R1 * hi, p.R2 * lo);
    if (quantity == PairQuantity::DividerRatio) {
      const RatioSpread band = WorstCaseRatio(p.R1, p.R2, tolerance);
      low = band.Min;
      high = band.Max;
    }
    banded.push_back(
        {std::max(std::fabs(wanted - low), std::fabs(wanted - high)), p.Error, p.Sum, p.R1, p.R2});
  }
  std::sort(banded.begin(), banded.end(), [](const Banded& a, const Banded& b) {
    return std::tie(a.Worst, a.Error, a.Sum, a.R1, a.R2) <
           std::tie(b.Worst, b.Error, b.Sum, b.R1, b.R2);
  });
  const Parsed<std::vector<DividerAnswer>> worst = SolveDividerRanked(
      parts, goal.Value, bounds, best, tolerance, DividerRank::WorstCase, {{}, quantities});
  if (!worst.Ok() || worst.Value.size() != kept) Fault("dividers by the worst case: wrong count");
  for (std::size_t i = 0; i < kept; ++i) {
    if (worst.Value[i].R1 != banded[i].R1 || worst.Value[i].R2 != banded[i].R2) {
      Fault("divider by the worst case differs from the brute force");
    }
  }
}

}  // namespace

// Turns the bytes into one solver setup, one target and one divider problem, then runs both checks
// on the same parts, quantities, tolerance and answer count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Bytes bytes{data, size};
  const unsigned setting = bytes.Next();
  SolverOptions options;
  // One byte sets three choices. A setting of 87 gives four resistors (87 % 4 is 3), shape filter
  // number 0 (21 % 3) and, just below, six answers (5 % 8 plus 1).
  options.MaxResistors = 1 + static_cast<int>(setting % 4);
  options.Shapes = static_cast<ShapeFilter>((setting >> 2) % 3);
  const std::size_t best = 1 + (setting >> 4) % 8;
  // The brute force's trees grow as parts^resistors: four resistors over
  // three parts are some 3,000 trees, three over five some 1,500.
  const std::size_t count = 1 + bytes.Next() % (options.MaxResistors == 4   ? 3
                                                : options.MaxResistors == 3 ? 5
                                                                            : 6);
  std::vector<double> parts;
  for (std::size_t i = 0; i < count; ++i) parts.push_back(bytes.Ohms(-1, 7));
  // unique removes only neighbouring repeats, so the sort must come first. The list may end up
  // shorter than count, but it keeps at least one part.
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());

  const double target = bytes.Ohms(-1, 8);

  // A ratio in (0, 1) from two bytes, or a gain or R1/R2 from them; bounds
  // that sometimes leave few pairs.
  const double ratio = (1 + bytes.Next() * 256 + bytes.Next()) / 65538.0;
  DividerBounds bounds;
  const unsigned shape = bytes.Next();
  const auto quantity = static_cast<PairQuantity>((shape >> 4) % 4);
  double wanted = ratio;
  if (quantity == PairQuantity::Gain) wanted = 1 + 100 * ratio;
  if (quantity == PairQuantity::InvertingGain || quantity == PairQuantity::R1OverR2) {
    // Spreads the ratio evenly over six decades, from just above 0.001 to just below 1000; a ratio
    // of 0.5 gives 1.
    wanted = std::pow(10.0, 6 * ratio - 3);
  }
  if ((shape & 1) != 0) {
    const double low = bytes.Ohms(-1, 7);
    const double high =
        (shape & 2) != 0 ? std::numeric_limits<double>::infinity() : low * (1 + bytes.Next() % 100);
    bounds.Total = {low, high};
  }
  if ((shape & 4) != 0) {
    const double low = bytes.Ohms(-1, 7);
    bounds.Bottom = OhmRange{low, low * (1 + bytes.Next() % 100)};
  }
  if ((shape & 8) != 0) {
    const double low = bytes.Ohms(-1, 7);
    bounds.Top = OhmRange{low, low * (1 + bytes.Next() % 100)};
  }
  // From 0 to 0.19, so the low end of a band, 1 - tolerance, stays positive.
  const double tolerance = (bytes.Next() % 20) / 100.0;
  const double impedance = bytes.Ohms(-1, 8);
  // Last, so that inputs without them keep their meaning: how many there
  // are of each part, 0 for no limit.
  std::vector<uint32_t> quantities;
  // Runs over the parts left after duplicates were removed, so that quantities[i] belongs to
  // parts[i].
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const unsigned q = bytes.Next() % 4;
    quantities.push_back(q == 0 ? kUnlimited : q);
  }
  // An empty list also means no limit, so this passes the same problem in its other form. Inputs
  // that end before the quantities take this path, as their zeros all mean unlimited.
  if (std::all_of(quantities.begin(), quantities.end(), [](uint32_t q) { return q == kUnlimited; }))
    quantities.clear();
  CheckNetworks(parts, options, target, best, quantities, tolerance);
  CheckDivider(parts, quantity, wanted, bounds, static_cast<int>(best), tolerance, impedance,
               quantities);
  return 0;
}
