// The divider solver: the best R1 and R2 for a ratio, a regulator's output voltage or a gain.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "solver/network.h"
#include "values/parsed.h"
#include "values/parts.h"

namespace ohmpair {

// A voltage divider: R1 from the input to the output, R2 from the output to
// ground, so Vout / Vin = R2 / (R1 + R2). A regulator's feedback is the same
// divider with Vref across R2: Vout = Vref x (1 + R1 / R2).
inline double DividerRatio(double r1, double r2) { return r2 / (r1 + r2); }

// R1 + R2 when nothing narrower is asked for: 1 kohm to 1 Mohm, a current
// the source can give and a node impedance the load can take.
inline constexpr OhmRange kDefaultDividerTotal{1e3, 1e6};

struct DividerBounds {
  OhmRange Total = kDefaultDividerTotal;  // R1 + R2, both ends inclusive
  std::optional<OhmRange> Bottom;         // R2, when a data sheet fixes it
  std::optional<OhmRange> Top;            // R1
};

// What a pair of resistors is asked to give: a divider's R2 / (R1 + R2), a
// non-inverting amplifier's gain 1 + R1 / R2 (R1 the feedback, R2 to
// ground), an inverting amplifier's gain R1 / R2 (R1 the feedback, R2 the
// input) or the plain ratio R1 / R2. The last two are the same number,
// named apart for the reader.
enum class PairQuantity : std::int8_t { DividerRatio, Gain, InvertingGain, R1OverR2 };

// The quantity as the solver computes and ranks it.
double PairValue(PairQuantity quantity, double r1, double r2);

struct DividerPair {
  double R1 = 0.0;
  double R2 = 0.0;
  double Ratio = 0.0;  // DividerRatio(R1, R2), or PairValue of the quantity asked
};

// The `best` pairs from `parts` (sorted ascending, each value once) closest
// to `ratio`, best first: by |ratio - DividerRatio(R1, R2)|, then the
// smaller R1 + R2 (as computed), then the smaller R1, then the smaller R2.
// Exactly what trying every pair in the bounds would give; R1 and R2 may
// be the same part. Empty when the bounds leave no pair, and also when
// ratio is not in (0, 1) or best < 1 (SolveDivider refuses those with a
// message).
// quantities: beside parts, how many of each there are (a part with fewer
// than two is never both R1 and R2), or empty for no limit.
std::vector<DividerPair> BestDividerPairs(std::span<const double> parts, double ratio,
                                          const DividerBounds& bounds, int best,
                                          std::span<const uint32_t> quantities = {});
// The same for any quantity: by |wanted - PairValue(quantity, R1, R2)|,
// then as above. Empty when wanted is out of the quantity's range (see
// QuantityGoal) or best < 1.
//
// With an impedance, each distinct value appears once (the same ratio at
// other scales, 1k02/340R and 10k2/3k4, is one answer): the pair of that
// value whose R1 + R2 lies nearest the impedance on a log scale (then the
// answer order); the best `best` such values, exactly. Values within a
// relative 1e-12 are one, so parts that are not exact in binary still
// group. Empty for an impedance that is not finite and positive.
std::vector<DividerPair> BestPairs(std::span<const double> parts, PairQuantity quantity,
                                   double wanted, const DividerBounds& bounds, int best,
                                   std::optional<double> impedance = std::nullopt,
                                   std::span<const uint32_t> quantities = {});
// BestPairs for `wanted`, of the values nearest `center` in place of it:
// by |center - value|, then as above. With an impedance each value's pair
// is still the one BestPairs for `wanted` picks (where two pairs of a
// value lie equally near the impedance, the one nearer `wanted`). The
// worst-case ranking asks about the value whose band lies evenly about
// the goal. Empty when either is out of the quantity's range.
std::vector<DividerPair> BestPairsNear(std::span<const double> parts, PairQuantity quantity,
                                       double wanted, double center, const DividerBounds& bounds,
                                       int best, std::optional<double> impedance = std::nullopt,
                                       std::span<const uint32_t> quantities = {});

// The impedance one answer per value is placed by when none is asked for:
// the geometric middle of the totals the bounds allow, each end cut to what
// two of the parts can sum to.
double MiddleImpedance(std::span<const double> parts, const OhmRange& total);

// The lowest and highest ratio a pair gives when each part may be off by
// the tolerance (a fraction): R2 low with R1 high, and the reverse.
struct RatioSpread {
  double Min = 0.0;
  double Max = 0.0;
};
RatioSpread WorstCaseRatio(double r1, double r2, double tolerance);
// The same for any quantity: the lowest and highest value of it.
RatioSpread WorstCase(PairQuantity quantity, double r1, double r2, double tolerance);
// The same with a tolerance for each part.
RatioSpread WorstCaseRatio(double r1, double r2, double r1Tolerance, double r2Tolerance);
RatioSpread WorstCase(PairQuantity quantity, double r1, double r2, double r1Tolerance,
                      double r2Tolerance);

// What a stock file says of the parts, beside the part list (each empty,
// or one entry per part): each part's own tolerance, which replaces the
// one tolerance, and how many there are (BestPairs).
struct DividerStock {
  std::span<const double> Tolerances;
  std::span<const uint32_t> Quantities;
};

// What a divider is for: a plain ratio, or a regulator's output voltage
// from its reference (then Ratio = Vref / Vout); or, with another
// Quantity, the gain or R1 / R2 wanted, in Ratio.
struct Regulator {
  double Vout = 0.0;
  double Vref = 0.0;
  // Where the reference itself may lie: Vref alone unless its own
  // tolerance is given.
  double VrefMin = 0.0;
  double VrefMax = 0.0;
};
struct DividerGoal {
  double Ratio = 0.5;
  std::optional<Regulator> Feedback;
  PairQuantity Quantity = PairQuantity::DividerRatio;
};
// Refused unless 0 < ratio < 1.
Parsed<DividerGoal> RatioGoal(double ratio);
// Refused unless finite and within the quantity's range: a divider's
// ratio in (0, 1), a non-inverting gain above 1, an inverting gain or
// R1 / R2 above 0.
Parsed<DividerGoal> QuantityGoal(PairQuantity quantity, double wanted);
// Refused unless vout > vref > 0, both finite, with a ratio vref / vout
// that does not underflow. The one check of a regulator's goal, for every
// front end.
Parsed<DividerGoal> RegulatorGoal(double vout, double vref);
// The same with the reference anywhere from vrefMin to vrefMax, which must
// hold vref and be finite; the ratio stays vref / vout.
Parsed<DividerGoal> RegulatorGoal(double vout, double vref, double vrefMin, double vrefMax);

struct VoutFigures {
  double Wanted = 0.0;
  double Actual = 0.0;  // Vref x (1 + R1 / R2)
  double Min = 0.0;     // the lowest Vref / the highest ratio
  double Max = 0.0;     // the highest Vref / the lowest ratio
};

// One answer with every figure a front end prints. Error = wanted - actual
// ratio, ErrorPercent = Error x 100 / wanted, as the calculator signs them.
// For a gain or R1 / R2 goal, Ratio, Error and the rest are of that
// quantity.
struct DividerAnswer {
  double R1 = 0.0;
  double R2 = 0.0;
  double Ratio = 0.0;
  double Error = 0.0;
  double ErrorPercent = 0.0;
  double MinRatio = 0.0;
  double MaxRatio = 0.0;
  std::optional<VoutFigures> Vout;  // with a regulator goal only
  // The arms when they may be networks (SolveNetworkDivider), whose
  // totals R1 and R2 hold; SolveDivider leaves them unset.
  Network R1Network;
  Network R2Network;
};

// The answer of a divider of totals r1 and r2 whose value is `value` and
// whose band is `spread`, both searches' rows alike: its error against the
// goal and, for a regulator, the output the reference's spread gives.
DividerAnswer AnswerFor(const DividerGoal& goal, double r1, double r2, double value,
                        RatioSpread spread);

// Why SolveDivider would refuse these, or empty.
std::string DividerProblem(std::span<const double> parts, const DividerGoal& goal,
                           const DividerBounds& bounds, int best, double tolerance,
                           const DividerStock& stock = {},
                           std::optional<double> impedance = std::nullopt);

// BestPairs for the goal (one answer per value with an impedance), with
// the worst case at `tolerance` (a fraction, 0 <= tolerance < 1) or at
// each part's own in `stock`, which also limits how often a part is used. Error
// text for best < 1, an impedance that is not finite and positive, a
// tolerance out of range, a bound OhmRangeProblem refuses (an infinite Max is an open
// end) or a part list that is not ascending, positive and free of
// repeats; an empty list, with no error, when the bounds leave no pair.
Parsed<std::vector<DividerAnswer>> SolveDivider(std::span<const double> parts,
                                                const DividerGoal& goal,
                                                const DividerBounds& bounds, int best,
                                                double tolerance, const DividerStock& stock = {},
                                                std::optional<double> impedance = std::nullopt);
// The same of the pairs nearest `center` (BestPairsNear), their figures
// against the goal; center within the quantity's range.
Parsed<std::vector<DividerAnswer>> SolveDividerNear(std::span<const double> parts,
                                                    const DividerGoal& goal, double center,
                                                    const DividerBounds& bounds, int best,
                                                    double tolerance,
                                                    const DividerStock& stock = {},
                                                    std::optional<double> impedance = std::nullopt);

}  // namespace ohmpair
