// The public solvers: options checked and made the engine's, its answers made into rows.
#include "ohmpair/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "api/cancel.h"
#include "api/kept_solvers.h"
#include "api/series_tables.h"
#include "solver/divider.h"
#include "solver/divider_arms.h"
#include "solver/divider_power.h"
#include "solver/divider_rank.h"
#include "solver/network_band.h"
#include "solver/network_solver.h"
#include "values/divider_text.h"
#include "values/part_value_text.h"
#include "values/parts.h"
#include "values/quoted_text.h"
#include "values/target_text.h"

namespace ohmpair {

// Turns the public calls for networks, dividers, gains, resistor ratios and regulator feedback
// into engine calls, and the engine's answers into public rows. A call reads or checks its target
// first, then goes through one of two shared helpers: Networks for a single resistance, Dividers
// for an R1 and R2 pair. Both convert the options with EngineParts before searching. The engine's
// refusals arrive as a Parsed with an error text, which becomes std::invalid_argument here.
// read_stock stands apart: it fills a PartOptions that the caller then passes to the other calls.
static_assert(lowest_network_target == kLowestNetworkTarget &&
                  highest_network_target == kHighestNetworkTarget,
              "the public network target range is the engine's");
// Options left at their defaults are handed to the engine like any others, so a default changed on
// one side only must stop the build.
static_assert(default_part_range.min_ohms == kDefaultPartRange.Min &&
                  default_part_range.max_ohms == kDefaultPartRange.Max &&
                  default_divider_total.min_ohms == kDefaultDividerTotal.Min &&
                  default_divider_total.max_ohms == kDefaultDividerTotal.Max,
              "the public defaults are the engine's");
static_assert(lowest_part_ohms == kPartBounds.Min && highest_part_ohms == kPartBounds.Max,
              "the public part bounds are the engine's");

namespace {

// Takes the Parsed by value so that the result can be moved out of it. The error becomes the
// exception's message unchanged; where the keyword has to come first, callers test Ok themselves
// and use Named.
template <typename T>
T Checked(Parsed<T> parsed) {
  if (!parsed.Ok()) throw std::invalid_argument(parsed.Error);
  return std::move(parsed.Value);
}

double NetworkTarget(double target) {
  return Checked(NetworkTargetInRange(target, api::NumberText(target)));
}

double NetworkTarget(std::string_view text) { return Checked(ReadNetworkTarget(text)); }

// Filled by position, lower end first. The part range, the divider total and the r1 and r2 limits
// all pass through here.
OhmRange EngineRange(const OhmsInterval& interval) {
  return {interval.min_ohms, interval.max_ohms};
}

// Where an option's value was text, ohmpair-list names the option before
// the engine's message; here the keyword stands in for the option.
std::string Named(std::string_view keyword, const std::string& error) {
  // Named("vin", error) gives "vin: " followed by the error.
  return std::string(keyword) + ": " + error;
}

// One name is refused as pairs() refuses it, a union as the engine does.
SeriesUnion SeriesOf(const std::string& text) {
  // Without a '+' the text is one name, and SeriesNamed throws its own message, which gets no
  // "series: " in front.
  if (text.find('+') == std::string::npos) return {api::SeriesNamed(text)};
  Parsed<SeriesUnion> series = ParseSeriesUnion(text);
  if (!series.Ok()) throw std::invalid_argument(Named("series", series.Error));
  return std::move(series.Value);
}

// The stock's notes beside the own values, checked as the reader checks a
// file's.
std::vector<StockNote> EngineNotes(const PartOptions& parts) {
  // With no own values the count is 0, so a note list that isn't empty is then refused by the size
  // test below.
  const std::size_t count = parts.values ? parts.values->size() : 0;
  const bool tolerances = !parts.tolerance_percents.empty();
  const bool quantities = !parts.quantities.empty();
  if ((tolerances && parts.tolerance_percents.size() != count) ||
      (quantities && parts.quantities.size() != count)) {
    throw std::invalid_argument(
        "tolerance_percents and quantities must each be empty or hold one entry per value");
  }
  // Stays empty when neither list was given; otherwise it has one note per value, in the order of
  // the values.
  std::vector<StockNote> notes;
  if (!tolerances && !quantities) return notes;
  notes.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A list may have gaps: an entry without a value leaves that part's tolerance unset. Percent
    // becomes a fraction here, 5 turning into 0.05, and read_stock does the reverse.
    if (tolerances && parts.tolerance_percents[i]) {
      const double percent = *parts.tolerance_percents[i];
      notes[i].Tolerance = Checked(CheckTolerancePercent(percent, api::NumberText(percent)));
    }
    if (quantities && parts.quantities[i]) {
      // The cap keeps a real count from ever equalling kUnlimited. It is applied before the cast,
      // because narrowing first would wrap a huge count to a small one: 4294967297 would become 1.
      notes[i].Quantity =
          static_cast<uint32_t>(std::min<unsigned long long>(*parts.quantities[i], kUnlimited - 1));
    }
  }
  return notes;
}

// The series text is read even when own values are given, so a bad name is refused in both cases.
// Later code tells the two cases apart by whether Values is set.
PartChoice EngineParts(const PartOptions& parts) {
  PartChoice choice;
  choice.Series = SeriesOf(parts.series);
  choice.Values = parts.values;
  choice.Notes = EngineNotes(parts);
  choice.EachOnce = parts.each_once;
  choice.Range = EngineRange(parts.range);
  choice.Exclusions = parts.exclude;
  return choice;
}

// Networks casts best to std::size_t, where a negative number would turn into a huge count, so
// this has to run before that.
void CheckBest(int best) {
  if (best < 1 || best > most_answers) {
    throw std::invalid_argument("best must be a whole number from 1 to " +
                                std::to_string(most_answers) + ", not '" + std::to_string(best) +
                                "'");
  }
}

// A tolerance in percent as a fraction, refused in the words ohmpair-list
// uses for the number's shortest text.
std::optional<double> GivenTolerance(std::optional<double> percent) {
  // No tolerance given is not an error: nullopt passes on, and the engine's tolerance functions
  // get to see that none was chosen. A given 1 comes back as 0.01.
  if (!percent) return std::nullopt;
  Parsed<double> fraction = CheckTolerancePercent(*percent, api::NumberText(*percent));
  if (!fraction.Ok()) throw std::invalid_argument(Named("tolerance", fraction.Error));
  return fraction.Value;
}

// The rows for each target, over one solver built from the options.
std::vector<std::vector<NetworkRow>> Networks(const std::vector<double>& targets,
                                              const NetworkOptions& options) {
  // The options are all checked before the solver is fetched and before any target is solved, so a
  // bad option costs no search.
  const PartChoice choice = EngineParts(options.parts);
  // The message spells the counts out, so it has to change together with kMaxNetworkResistors.
  if (options.resistors < 1 || options.resistors > kMaxNetworkResistors) {
    throw std::invalid_argument("resistors must be 1, 2, 3 or 4, not '" +
                                std::to_string(options.resistors) + "'");
  }
  CheckBest(options.best);
  const std::optional<double> given = GivenTolerance(options.tolerance_percent);
  SolverOptions shape;
  shape.MaxResistors = options.resistors;
  // Whatever is neither series nor parallel falls through to Any, so a new Only value needs its
  // own case here.
  shape.Shapes = options.only == Only::series     ? ShapeFilter::SeriesOnly
                 : options.only == Only::parallel ? ShapeFilter::ParallelOnly
                                                  : ShapeFilter::Any;
  api::ThrowIfCancelled();
  // Holding the shared_ptr for the whole function keeps the solver alive until the last target is
  // done.
  const std::shared_ptr<const NetworkSolver> solver = api::KeptSolver(choice, shape);
  // Own values' tolerances come from the stock, a series' from its values.
  const BandTolerances tolerances = ChosenPartTolerances(
      choice, given,
      choice.Values ? Checked(ChosenStock(choice))
                    : PartList{{solver->Parts().begin(), solver->Parts().end()}, {}, {}});
  const NetworkRank rank =
      options.rank == Rank::worst ? NetworkRank::WorstCase : NetworkRank::Nominal;
  std::vector<std::vector<NetworkRow>> lists;
  lists.reserve(targets.size());
  for (const double target : targets) {
    api::ThrowIfCancelled();
    // The list is added before the search, so a target without answers still has an empty one and
    // lists[i] belongs to targets[i]. The single-target calls rely on this when they take front().
    std::vector<NetworkRow>& rows = lists.emplace_back();
    for (const NetworkAnswer& a :
         SolveRanked(*solver, tolerances, target, static_cast<std::size_t>(options.best), rank)) {
      // UsedValues is only a view, so the values are copied into the row, which outlives the
      // answer.
      const std::span<const double> values = a.Net.UsedValues();
      rows.push_back(NetworkRow{NetworkText(a.Net),
                                {values.begin(), values.end()},
                                a.Net.Resistors(),
                                a.Total,
                                a.Error,
                                a.ErrorPercent,
                                a.Min,
                                a.Max});
    }
  }
  return lists;
}

// The common search behind ratios, gains, resistor ratios and feedback; only the goal tells them
// apart. The goal must have been checked already, as each caller does with Checked.
std::vector<DividerAnswer> Dividers(const DividerGoal& goal, const DividerOptions& options) {
  const PartChoice choice = EngineParts(options.parts);
  CheckBest(options.best);
  const std::optional<double> given = GivenTolerance(options.tolerance_percent);
  DividerBounds bounds;
  bounds.Total = EngineRange(options.total);
  // Bottom is R2 and Top is R1. A limit that was not given leaves the bound as DividerBounds sets
  // it.
  if (options.r2) bounds.Bottom = EngineRange(*options.r2);
  if (options.r1) bounds.Top = EngineRange(*options.r1);
  // all_scales works by leaving the impedance empty, so a given impedance would have no place to
  // go.
  if (options.impedance_ohms && options.all_scales) {
    throw std::invalid_argument("impedance_ohms and all_scales exclude each other");
  }
  // Own values take each part's own tolerance, the one given filling in.
  double tolerance = 0.0;
  // A series has one tolerance for all its parts, kept in this number. With own values it stays
  // 0.0 and the list filled below carries the tolerances.
  if (!choice.Values) tolerance = Checked(ChosenTolerance(choice, given));
  const PartList parts = Checked(ChosenStock(choice));
  std::vector<double> tolerances;
  if (choice.Values) tolerances = Checked(PartTolerances(choice, parts, given));
  std::optional<double> impedance;
  if (!options.all_scales) {
    // Three cases: all_scales passes no impedance, a given one is used as it is, and otherwise one
    // is derived from the part values and the range of the total. The derived one is computed even
    // when it is not needed, since value_or takes a finished argument.
    impedance = options.impedance_ohms.value_or(MiddleImpedance(parts.Ohms, bounds.Total));
  }
  api::ThrowIfCancelled();
  const DividerRank rank =
      options.rank == Rank::worst ? DividerRank::WorstCase : DividerRank::Nominal;
  // Two is the least because each side of the divider needs a resistor. As this test follows
  // ChosenStock, a refusal of the stock is reported first.
  if (options.resistors < 2 || options.resistors > kMostDividerResistors) {
    throw std::invalid_argument("resistors: must be 2, 3 or 4, not " +
                                std::to_string(options.resistors));
  }
  if (options.resistors > 2) {
    // With three or four resistors a side can be a network, so the search runs over arms made for
    // this choice and count; with two it runs over the part values themselves. The other arguments
    // are the same in both calls and should be changed together.
    const std::shared_ptr<const DividerArms> arms = api::KeptArms(choice, options.resistors);
    return Checked(SolveDividerRanked(*arms, goal, bounds, options.best, tolerance, rank,
                                      {tolerances, parts.Quantities}, impedance));
  }
  return Checked(SolveDividerRanked(parts.Ohms, goal, bounds, options.best, tolerance, rank,
                                    {tolerances, parts.Quantities}, impedance));
}

// Refused in ohmpair-list's words for --vin, as its shortest text reads.
std::optional<double> CheckedVin(const DividerOptions& options) {
  // The number goes through its text so that ParseVoltage applies the same limits and words as to
  // a typed voltage. The shortest round-trip text reads back as the same double, so nothing is
  // lost.
  if (!options.vin) return std::nullopt;
  const Parsed<double> volts = ParseVoltage(api::NumberText(*options.vin));
  if (!volts.Ok()) throw std::invalid_argument(Named("vin", volts.Error));
  return volts.Value;
}

// Filled by position, so the order here must follow the fields of DividerRow. The current and the
// two powers start as nullopt and the network texts empty.
DividerRow RatioRow(const DividerAnswer& a, std::optional<double> vin) {
  DividerRow row{a.R1,           a.R2,         a.Ratio,    a.Error,
                 a.ErrorPercent, a.MinRatio,   a.MaxRatio, std::nullopt,
                 std::nullopt,   std::nullopt, {},         {}};
  // A zero first value marks an answer that carries no networks, and both texts then stay empty.
  // R1's network decides for the pair.
  if (a.R1Network.Values[0] != 0.0) {
    row.r1_network = NetworkText(a.R1Network);
    row.r2_network = NetworkText(a.R2Network);
  }
  // Without a voltage the three figures stay nullopt, which a caller can tell from a real zero.
  if (vin) {
    const DividerPower power = PowerOf(a.R1, a.R2, *vin);
    row.current_amps = power.Current;
    row.r1_watts = power.R1Watts;
    row.r2_watts = power.R2Watts;
  }
  return row;
}

}  // namespace

std::vector<NetworkRow> networks(double target, const NetworkOptions& options) {
  // One target gives exactly one list, so front() is there even when no network was found. The
  // list is copied out before the temporary goes away.
  return Networks({NetworkTarget(target)}, options).front();
}

std::vector<NetworkRow> networks(std::string_view target, const NetworkOptions& options) {
  return Networks({NetworkTarget(target)}, options).front();
}

std::vector<std::vector<NetworkRow>> networks(const std::vector<double>& targets,
                                              const NetworkOptions& options) {
  // Run for its exception only. The whole list is checked first, so a bad last target is refused
  // before the first one is solved. An empty list gives an empty result, though its options are
  // still checked.
  for (const double target : targets) NetworkTarget(target);
  return Networks(targets, options);
}

namespace {

std::vector<DividerRow> RatioRows(double ratio, const DividerOptions& options) {
  // Refused, not ignored: a plain ratio has no reference voltage for the tolerance to act on.
  if (options.vref_tolerance_percent) {
    throw std::invalid_argument("vref_tolerance: works with feedback() only");
  }
  // Checked ahead of the search, so a bad voltage is reported without waiting for answers.
  const std::optional<double> vin = CheckedVin(options);
  std::vector<DividerRow> rows;
  for (const DividerAnswer& a : Dividers(Checked(RatioGoal(ratio)), options)) {
    rows.push_back(RatioRow(a, vin));
  }
  return rows;
}

}  // namespace

// A ratio out of range is refused as ohmpair-list refuses its shortest text.
std::vector<DividerRow> divider(double ratio, const DividerOptions& options) {
  return RatioRows(Checked(CheckRatio(ratio, api::NumberText(ratio))), options);
}

std::vector<DividerRow> divider(std::string_view ratio, const DividerOptions& options) {
  return RatioRows(Checked(ParseRatio(ratio)), options);
}

namespace {

// The goal must come from RegulatorGoal, because the rows read Vout from each answer without
// testing that it is set.
std::vector<FeedbackRow> FeedbackRows(const DividerGoal& goal, const DividerOptions& options) {
  DividerOptions parts = options;
  parts.vref_tolerance_percent.reset();
  // The divider has the regulator's output across it, whatever its input.
  const bool power = CheckedVin(options).has_value();
  std::vector<FeedbackRow> rows;
  for (const DividerAnswer& a : Dividers(goal, parts)) {
    // Positive when the output falls short: 5 wanted and 4.95 actual give 0.05, which is 1 percent
    // of the wanted voltage.
    const double error = a.Vout->Wanted - a.Vout->Actual;
    // vin only switches the power figures on. With vin 12 and an actual output of 5.1, the power
    // is worked out at 5.1, and each row uses its own output.
    rows.push_back({RatioRow(a, power ? std::optional(a.Vout->Actual) : std::nullopt),
                    a.Vout->Wanted, a.Vout->Actual, a.Vout->Min, a.Vout->Max, error,
                    error * 100 / a.Vout->Wanted});
  }
  return rows;
}

}  // namespace

namespace {

// A gain or R1/R2 given as a number, refused in the words ohmpair-list
// uses for its shortest text.
double QuantityNumber(PairQuantity quantity, double wanted) {
  // The number is tried as it is, and only a refused one is turned into text to get the parser's
  // message. Should the parser accept that text, GainRows still checks the goal once more.
  if (!QuantityGoal(quantity, wanted).Ok()) {
    const std::string text = api::NumberText(wanted);
    if (quantity == PairQuantity::R1OverR2) return Checked(ParseResistorRatio(text));
    return Checked(ParseGain(text, quantity == PairQuantity::InvertingGain));
  }
  return wanted;
}

std::vector<GainRow> GainRows(PairQuantity quantity, double wanted, const DividerOptions& options) {
  // An amplifier's feedback pair has no one voltage across it.
  if (options.vin) throw std::invalid_argument("vin: works with divider() and feedback() only");
  std::vector<GainRow> rows;
  for (const DividerAnswer& a :
       Dividers(Checked(QuantityGoal(quantity, QuantityNumber(quantity, wanted))), options)) {
    GainRow& row = rows.emplace_back();
    // Ratio and its limits fill the gain fields whatever the quantity is; for R1OverR2 they hold
    // R1/R2, and resistor_ratio moves them to its own rows.
    row = {a.R1, a.R2, a.Ratio, a.Error, a.ErrorPercent, a.MinRatio, a.MaxRatio, {}, {}};
    if (a.R1Network.Values[0] != 0.0) {
      row.r1_network = NetworkText(a.R1Network);
      row.r2_network = NetworkText(a.R2Network);
    }
  }
  return rows;
}

}  // namespace

std::vector<GainRow> gain(double gain, const DividerOptions& options) {
  // The number needs no check here, as GainRows passes it through QuantityNumber.
  return GainRows(PairQuantity::Gain, gain, options);
}

std::vector<GainRow> gain(std::string_view gain, const DividerOptions& options) {
  return GainRows(PairQuantity::Gain, Checked(ParseGain(gain, false)), options);
}

std::vector<GainRow> inverting_gain(double gain, const DividerOptions& options) {
  return GainRows(PairQuantity::InvertingGain, gain, options);
}

std::vector<GainRow> inverting_gain(std::string_view gain, const DividerOptions& options) {
  // The flag given to ParseGain must agree with the quantity: true here, false for gain().
  return GainRows(PairQuantity::InvertingGain, Checked(ParseGain(gain, true)), options);
}

std::vector<ResistorRatioRow> resistor_ratio(double ratio, const DividerOptions& options) {
  std::vector<ResistorRatioRow> rows;
  // Shares the gain search, including its refusal of vin, and only renames the fields.
  for (const GainRow& r : GainRows(PairQuantity::R1OverR2, ratio, options)) {
    rows.push_back({r.r1_ohms, r.r2_ohms, r.actual_gain, r.error, r.error_percent, r.min_gain,
                    r.max_gain, r.r1_network, r.r2_network});
  }
  return rows;
}

std::vector<ResistorRatioRow> resistor_ratio(std::string_view ratio,
                                             const DividerOptions& options) {
  return resistor_ratio(Checked(ParseResistorRatio(ratio)), options);
}

std::vector<FeedbackRow> feedback(double vout, double vref, const DividerOptions& options) {
  // Built without a spread first, so that a bad vout or vref is reported before the tolerance is
  // looked at.
  DividerGoal goal = Checked(RegulatorGoal(vout, vref));
  if (options.vref_tolerance_percent) {
    Parsed<double> fraction = CheckTolerancePercent(
        *options.vref_tolerance_percent, api::NumberText(*options.vref_tolerance_percent));
    if (!fraction.Ok()) throw std::invalid_argument(Named("vref_tolerance", fraction.Error));
    // Built again with the ends of the reference: 2.5 with 2 percent runs from 2.45 to 2.55.
    goal = Checked(
        RegulatorGoal(vout, vref, vref * (1 - fraction.Value), vref * (1 + fraction.Value)));
  }
  return FeedbackRows(goal, options);
}

std::vector<FeedbackRow> feedback(double vout, VoltsInterval vref, const DividerOptions& options) {
  // The range and a tolerance would be two sources for the same spread, so only one may be given.
  if (options.vref_tolerance_percent) {
    throw std::invalid_argument(
        "vref_tolerance: the reference's range gives its spread already: give one");
  }
  // Written as a negated <= so that a NaN end is refused too. Equal ends pass, as a reference
  // without spread.
  if (!(vref.min_volts <= vref.max_volts)) {
    throw std::invalid_argument("vref: the range is empty (its lower end is above its upper end)");
  }
  // The middle serves as the nominal reference: 1.2 to 1.3 gives 1.25.
  const double middle = vref.min_volts + (vref.max_volts - vref.min_volts) / 2;
  return FeedbackRows(Checked(RegulatorGoal(vout, middle, vref.min_volts, vref.max_volts)),
                      options);
}

std::vector<FeedbackRow> feedback(std::string_view vout, std::string_view vref,
                                  const DividerOptions& options) {
  // Read in its own statement because the order of evaluating arguments is not fixed; this way a
  // bad vout is always reported before a bad vref.
  const double out = Checked(ParseVoltage(vout));
  return feedback(out, Checked(ParseVoltage(vref)), options);
}

void read_stock(std::string_view text, PartOptions& parts, std::string_view name) {
  // Text that cannot be read throws here, before parts is touched, so the caller's options stay as
  // they were.
  StockValues stock = Checked(ReadValuesText(text, name, ReadPartValue));
  // Both lists are replaced and made as long as the values, even when the text has no notes, which
  // is the length EngineNotes asks for.
  parts.tolerance_percents.assign(stock.Values.size(), std::nullopt);
  parts.quantities.assign(stock.Values.size(), std::nullopt);
  for (std::size_t i = 0; i < stock.Values.size(); ++i) {
    // The notes hold fractions and the options hold percent: 0.05 becomes 5.
    if (const auto t = stock.Notes[i].Tolerance) parts.tolerance_percents[i] = *t * 100.0;
    if (const auto q = stock.Notes[i].Quantity) parts.quantities[i] = *q;
  }
  // Moved last, since the sizes and the loop above still need the values. The series, the range
  // and the other options are left alone.
  parts.values = std::move(stock.Values);
}

}  // namespace ohmpair
