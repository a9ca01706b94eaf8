// The parts a solver may use: series unions, ranges, exclusions and values files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "values/more_series.h"
#include "values/parsed.h"

namespace ohmpair {

// Two values this close (relative) are one value: "4k7" and "4700" read as
// the same double anyway, but a reader that rounds differently, or a part
// written with more digits than it has, must still match.
inline constexpr double kSameValueTolerance = 1e-9;

inline bool SameOhms(double a, double b) {
  return std::abs(a - b) <= kSameValueTolerance * std::max(std::abs(a), std::abs(b));
}

// An inclusive interval of ohms. The ends are widened by the same-value
// tolerance, so a bound written as "4k7" admits the 4.7 kohm part however
// the two were computed; the test stays monotonic, which the solvers'
// binary searches rely on.
struct OhmRange {
  double Min = 1.0;
  double Max = 1e7;

  double LowEdge() const { return Min * (1.0 - kSameValueTolerance); }
  double HighEdge() const { return Max * (1.0 + kSameValueTolerance); }
  bool Contains(double ohms) const { return ohms >= LowEdge() && ohms <= HighEdge(); }
};

// The part values when nothing narrower is asked for: 1 ohm to 10 Mohm.
inline constexpr OhmRange kDefaultPartRange{1.0, 1e7};

// Every positive value: the fallback for a bound whose ends, when left
// open, mean no limit (the bottom resistor of a divider).
inline constexpr OhmRange kAnyOhms{std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::infinity()};

// The values a part may have, both ends included: 1 milliohm to 1 teraohm.
// Within them no total the solvers work out can overflow or underflow
// (four in series stay below 4e12 ohms, four in parallel above 2.5e-4, and
// their reciprocals likewise), where parts near 1e155 gave a parallel
// total of inf and parts near the largest double NaN.
inline constexpr OhmRange kPartBounds{1e-3, 1e12};
inline constexpr std::string_view kPartBoundsText = "0.001 to 1000000000000 ohms";

// Why a range bounds nothing sensible, or empty when it is fine: the lower
// end must be positive and finite, the upper end may be infinite (open),
// and the lower may not exceed the upper. `what` names it: "the part range
// is empty ...".
inline std::string OhmRangeProblem(const OhmRange& range, std::string_view what) {
  if (!(range.Min > 0.0) || !std::isfinite(range.Min) || std::isnan(range.Max)) {
    return "the " + std::string(what) + " range must have a positive lower end";
  }
  if (range.Min > range.Max) {
    return "the " + std::string(what) + " range is empty (its lower end is above its upper end)";
  }
  return {};
}

// OhmRangeProblem for a part range, which must also lie within kPartBounds:
// a range reaching beyond them is refused rather than narrowed, so that a
// run never quietly lists fewer parts than it was asked for.
inline std::string PartRangeProblem(const OhmRange& range) {
  if (std::string problem = OhmRangeProblem(range, "part"); !problem.empty()) return problem;
  if (range.Min < kPartBounds.Min || range.Max > kPartBounds.Max) {
    return "the part range must lie within " + std::string(kPartBoundsText);
  }
  return {};
}

// One or more series taken together, such as E96+E24: sorted coarsest
// first, each at most once, never empty once parsed.
using SeriesUnion = std::vector<SeriesName>;

// "E96+E24", "e12", "E3+E6+E12": any number of series names joined by '+',
// each as SeriesFromText takes it, spaces around a name allowed. Repeats
// are harmless.
Parsed<SeriesUnion> ParseSeriesUnion(std::string_view text);

// "E12+E24+E96", coarsest first, for headers and messages.
std::string SeriesUnionText(const SeriesUnion& series);

// The mantissas (x 100, 100..999, ascending, each once) of every member.
std::vector<int16_t> UnionMantissas(const SeriesUnion& series);

// The IEC 60063 tolerance of a series, as a fraction: E3 and E6 0.2, E12
// 0.1, E24 0.05, E48 0.02, E96 0.01, E192 0.005.
double SeriesTolerance(SeriesName series);
// For a union, the widest of its members: a part list mixing E96 and E24
// values can only promise what its E24 parts promise.
double UnionTolerance(const SeriesUnion& series);

// Reads one resistance as people write it (4k7, 4.7k, 470R, ...). On
// failure Error says why, quoting the text; an empty Error with no value
// gets a plain "'TEXT' is not a resistance value".
struct ValueReading {
  std::optional<double> Ohms;
  std::string Error;
};
using ValueReader = std::function<ValueReading(std::string_view text)>;

// One value through `read`, held to what a part can be: "'-5' is not a
// positive resistance", or the reader's own message.
Parsed<double> ReadPositive(std::string_view text, const ValueReader& read);

// "MIN..MAX" with either end left out ("10..", "..1M", even ".."); a left
// out end keeps the one in `defaults`. Both ends are read by `read`, must
// be positive and finite, and MIN may not exceed MAX.
Parsed<OhmRange> ParseOhmRange(std::string_view text, const ValueReader& read,
                               OhmRange defaults = kDefaultPartRange);

// "4k7,10k,2M2": the values to leave out. Spaces around a value are
// allowed; an empty item is an error.
Parsed<std::vector<double>> ParseValueList(std::string_view text, const ValueReader& read);

// Every value of the union, mantissa x 10^k computed as PreferredOhms does
// (4.7k is the same double as 4700), over every decade that reaches into
// the range; sorted ascending. No error: an empty result is left to
// FinishParts to report.
std::vector<double> SeriesValues(const SeriesUnion& series, OhmRange range);

// What a values file's line says of its part beside the value: how far it
// may be off (a fraction: "1%" is 0.01) and how many there are. A quantity
// above what any network or divider uses (four) never limits anything, so
// larger counts are kept only up to kUnlimited - 1.
struct StockNote {
  std::optional<double> Tolerance;
  std::optional<uint32_t> Quantity;  // none: as many as a network needs
  bool operator==(const StockNote&) const = default;
};

inline constexpr uint32_t kUnlimited = std::numeric_limits<uint32_t>::max();

// A values file as read: the values in the order written, and beside each
// what its line said (Notes[i] for Values[i]).
struct StockValues {
  std::vector<double> Values;
  std::vector<StockNote> Notes;
};

// A values file is refused past either cap, so that /dev/zero or an
// endless pipe ends in a message rather than in taking all the memory.
// 1,000,000 lines is far more parts than any solver is asked to combine.
inline constexpr std::size_t kMostValuesFileBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMostValuesFileLines = 1'000'000;

// The values of a values file's text, in one of two forms, and an error
// naming the file (ShownName) and line for anything else: "parts.txt: line
// 7: '4x7' is not a resistance value"; "parts.txt: no values in it" for a
// file without one, "parts.txt: too many lines ..." past
// kMostValuesFileLines. A trailing CR and a leading UTF-8 byte order mark
// are dropped in both forms, blank lines skipped.
//  - Lines: a value a line, as `read` reads it, then optionally a
//    tolerance ("1%", "0.5 %", "±1%") and a quantity ("x3"), in either
//    order; '#' starts a comment.
//  - A table (CSV, or tab-separated when the header holds a tab), known by
//    its header: a row of names, one of them "value" (in any case), which
//    the values are read from, with "tolerance" (percent, the '%' optional)
//    and "quantity" (a whole number) when present; other columns are
//    ignored, a field may be quoted as CSV quotes it, and an empty
//    tolerance or quantity says nothing.
// The values come back as written, neither sorted nor checked against a
// range, each with its note.
Parsed<StockValues> ReadValuesText(std::string_view text, std::string_view fileName,
                                   const ValueReader& read);
// The same from a file on disk; "parts.txt: cannot read it: No such file
// or directory", with the system's reason, when it cannot be opened or read;
// "parts.txt: too big ..." past kMostValuesFileBytes.
Parsed<StockValues> ReadValuesFile(const std::string& path, const ValueReader& read);

// The parts with what the stock says of each: Ohms ascending and distinct,
// and beside them a quantity and a tolerance per part, each list empty when
// no part has one. The accessors are what a solver or a worst case asks.
struct PartList {
  std::vector<double> Ohms;
  std::vector<uint32_t> Quantities;  // kUnlimited: as many as wanted
  std::vector<double> Tolerances;    // NaN: the stock said none

  // How many of part i a network or divider may use.
  uint32_t Quantity(std::size_t i) const { return Quantities.empty() ? kUnlimited : Quantities[i]; }
  // Whether any part is limited (the solvers check only then).
  bool Limited() const { return !Quantities.empty(); }
  // The tolerance the stock gives part i, if it gives one.
  std::optional<double> Tolerance(std::size_t i) const {
    if (Tolerances.empty() || std::isnan(Tolerances[i])) return std::nullopt;
    return Tolerances[i];
  }
  // Part i's tolerance, else `fallback`: the one a worst case takes.
  double ToleranceOr(std::size_t i, double fallback) const {
    return Tolerance(i).value_or(fallback);
  }
  // The same for the part of that value (SameOhms), as a network's values
  // name their parts; none for a value that is no part.
  std::optional<double> ToleranceOfOhms(double ohms) const;
  // How many parts the stock gives no tolerance.
  std::size_t WithoutTolerance() const;
};

// The part list a solver takes: the values sorted ascending, values that
// are the same (SameOhms) kept once, those outside the range dropped, then
// every value matching an exclusion (SameOhms) removed. An exclusion that
// matches no part is not an error; `unmatched`, when given, receives them
// so a front end may warn. A value that is not a positive number, a range
// OhmRangeProblem refuses, or no part left at all is an error.
Parsed<std::vector<double>> FinishParts(std::vector<double> values, OhmRange range,
                                        std::span<const double> exclusions,
                                        std::vector<double>* unmatched = nullptr);

// FinishParts with a note per value (notes empty, or one per value). A
// value listed more than once is one part whose quantities add up (no
// limit if any of its lines gives none), whose tolerance is the widest its
// lines give (none unless every line gives one). eachOnce: a line without
// a quantity counts as one part, for a drawer of measured resistors. A
// quantity of 0 leaves the part out.
Parsed<PartList> FinishStock(std::vector<double> values, std::span<const StockNote> notes,
                             bool eachOnce, OhmRange range, std::span<const double> exclusions,
                             std::vector<double>* unmatched = nullptr);

// SeriesValues then FinishParts: the usual --series/--range/--exclude path.
// The range needs a finite upper end here.
Parsed<std::vector<double>> SeriesParts(const SeriesUnion& series, OhmRange range,
                                        std::span<const double> exclusions,
                                        std::vector<double>* unmatched = nullptr);

// What a front end asks the parts to be, as its options say it: a series
// union, or the caller's own values in its place; a range; exclusions.
struct PartChoice {
  SeriesUnion Series{SeriesName::E48};
  std::optional<std::vector<double>> Values;  // replaces Series when given
  std::vector<StockNote> Notes;               // empty, or one for each of Values
  bool EachOnce = false;                      // as FinishStock takes it
  OhmRange Range = kDefaultPartRange;
  std::vector<double> Exclusions;
};

// The part list for a choice: FinishParts over the own values, or
// SeriesParts over the series; a range PartRangeProblem refuses is refused
// first, whichever it is.
Parsed<std::vector<double>> ChosenParts(const PartChoice& choice,
                                        std::vector<double>* unmatched = nullptr);
// The same with the stock's quantities and tolerances (FinishStock).
Parsed<PartList> ChosenStock(const PartChoice& choice, std::vector<double>* unmatched = nullptr);

// The tolerance (a fraction) a worst case takes: the one given, else the
// IEC tolerance of the series (UnionTolerance). Own values promise none, so
// with them a tolerance must be given.
Parsed<double> ChosenTolerance(const PartChoice& choice, std::optional<double> given);

// The tolerance of each part for a worst case: its stock line's, else the
// one given, else (for a series) ChosenTolerance's. A line's own tolerance
// wins over `given`, since it is said of that part: `given` fills in for
// the parts whose lines say none. Refused as ChosenTolerance refuses when
// some part is left with none.
Parsed<std::vector<double>> PartTolerances(const PartChoice& choice, const PartList& parts,
                                           std::optional<double> given);

}  // namespace ohmpair
