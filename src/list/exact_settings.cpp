// The exact modes' defaults: E48 or E96, 1 ohm to 10 Mohm, 10 answers, the divider tolerance.
#include "list/exact_settings.h"

#include <utility>

#include "report/parts_text.h"
#include "values/part_value_text.h"
#include "values/quoted_text.h"
#include "values/tolerance_class.h"

namespace ohmpair {

// Turns the parsed options into what the solver takes: the stock of parts, their tolerances, the
// bounds, the ranking and the goals. Nothing is stored between calls; each function works from the
// options it is handed and fills in defaults without writing them back, so "not given" stays
// distinguishable. ListPartChoice is the shared base from which both the stock and the tolerance
// lookups start. ListParts has to run first in a run with own values, because the per-part
// tolerances are worked out from the list it returns.
SeriesUnion ExactSeries(const ListOptions& options) {
  if (options.SeriesGiven) return options.SeriesSet;
  return {options.Kind == ListKind::Divider ? SeriesName::E96 : SeriesName::E48};
}

// Own values are not filled in here even when a values file is named; callers that need them set
// Values themselves.
PartChoice ListPartChoice(const ListOptions& options) {
  PartChoice choice;
  choice.Series = ExactSeries(options);
  choice.Range = options.Range.value_or(kDefaultPartRange);
  choice.Exclusions = options.Exclude;
  return choice;
}

Parsed<PartList> ListParts(const ListOptions& options, std::vector<double>* unmatched) {
  PartChoice choice = ListPartChoice(options);
  if (!options.ValuesFile.empty()) {
    // A reading error goes back as it came, while a refusal by ChosenStock below gets the file's
    // name put in front.
    Parsed<StockValues> values = ReadValuesFile(options.ValuesFile, ReadPartValue);
    if (!values.Ok()) return Parsed<PartList>::Bad(std::move(values.Error));
    choice.Values = std::move(values.Value.Values);
    choice.Notes = std::move(values.Value.Notes);
    choice.EachOnce = options.EachOnce;
  }
  Parsed<PartList> parts = ChosenStock(choice, unmatched);
  if (!parts.Ok()) parts.Error = PartsRefusal(options, parts.Error);
  return parts;
}

std::string PartsRefusal(const ListOptions& options, const std::string& error) {
  if (options.ValuesFile.empty()) return error;
  return ShownName(options.ValuesFile) + ": " + error;
}

SolverOptions NetworkSettings(const ListOptions& options) {
  SolverOptions settings;
  settings.MaxResistors = options.Resistors.value_or(2);
  // Mebibytes to bytes: 3 becomes 3145728. The cast comes before the shift, since 2048 << 20 would
  // already overflow a 32-bit int.
  if (options.MemoryMib) settings.MemoryBudget = static_cast<std::size_t>(*options.MemoryMib) << 20;
  if (options.SeriesOnly) {
    settings.Shapes = ShapeFilter::SeriesOnly;
  } else if (options.Mode == Connection::Parallel) {
    settings.Shapes = ShapeFilter::ParallelOnly;
  }
  return settings;
}

// An explicit tolerance goes before the class's; with neither, ChosenPartTolerances is left to
// decide from the choice and the parts.
BandTolerances NetworkTolerances(const ListOptions& options, const PartList& parts) {
  std::optional<double> given = options.Tolerance;
  if (!given && options.ToleranceClass) given = ClassTolerance(*options.ToleranceClass);
  PartChoice choice = ListPartChoice(options);
  // The ohms already read stand in for the file, so it is not read a second time.
  if (!options.ValuesFile.empty()) choice.Values = parts.Ohms;
  return ChosenPartTolerances(choice, given, parts);
}

// An absent rank compares unequal to Worst and so means nominal.
NetworkRank NetworkRanking(const ListOptions& options) {
  return options.Rank == ListRank::Worst ? NetworkRank::WorstCase : NetworkRank::Nominal;
}

std::size_t BestCount(const ListOptions& options) {
  return static_cast<std::size_t>(options.Best.value_or(kDefaultBest));
}

// Total is assigned only when given, which keeps DividerBounds' own default; the two arms pass on
// as optionals, empty or not.
DividerBounds DividerBoundsOf(const ListOptions& options) {
  DividerBounds bounds;
  if (options.Total) bounds.Total = *options.Total;
  bounds.Bottom = options.Bottom;
  bounds.Top = options.Top;
  return bounds;
}

double DividerTolerance(const ListOptions& options) {
  // The class is ohmpair-list's own way to say a tolerance; it goes before
  // the series'. The choice here never holds own values (those go by
  // DividerPartTolerances), so the reading cannot fail.
  if (!options.Tolerance && options.ToleranceClass) return ClassTolerance(*options.ToleranceClass);
  return ChosenTolerance(ListPartChoice(options), options.Tolerance).Value;
}

// Empty means that no single tolerance holds for all parts, as with own values and no --tolerance;
// a class is not consulted for those.
std::optional<double> NetworkTolerance(const ListOptions& options) {
  if (options.Tolerance) return *options.Tolerance;
  if (!options.ValuesFile.empty()) return std::nullopt;
  if (options.ToleranceClass) return ClassTolerance(*options.ToleranceClass);
  const Parsed<double> series = ChosenTolerance(ListPartChoice(options), std::nullopt);
  if (!series.Ok()) return std::nullopt;
  return series.Value;
}

Parsed<std::vector<double>> DividerPartTolerances(const ListOptions& options,
                                                  const PartList& parts) {
  // Good but empty: series parts share the one figure from DividerTolerance.
  if (options.ValuesFile.empty()) return Parsed<std::vector<double>>::Good({});
  PartChoice choice = ListPartChoice(options);
  // An empty list is enough to mark the choice as own values; the parts themselves are passed
  // separately.
  choice.Values.emplace();
  Parsed<std::vector<double>> tolerances = PartTolerances(choice, parts, options.Tolerance);
  if (tolerances.Ok()) return tolerances;
  if (parts.WithoutTolerance() == parts.Ohms.size()) {
    tolerances.Error =
        "--values needs --tolerance PCT in divider mode (your own parts have no series "
        "tolerance)";
  } else {
    const std::size_t without = parts.WithoutTolerance();
    tolerances.Error = PartsRefusal(
        options, std::to_string(without) + " of the " + std::to_string(parts.Ohms.size()) +
                     " part values " + (without == 1 ? "has" : "have") +
                     " no tolerance (give one on each line, or --tolerance PCT for the rest)");
  }
  return tolerances;
}

DividerGoal DividerGoalOf(const ListOptions& options, double input) {
  // The options have checked both already, so the goals are good.
  if (options.Vref) {
    // Without a spread the band has no width. A reference of 1.25 with a tolerance of 0.02 gives
    // 1.225 to 1.275; a range of 1.2 to 1.3 is used as given, around its middle. ModeProblem
    // refuses a range together with a tolerance, so at most one of the two steps applies.
    VoltRange band{*options.Vref, *options.Vref};
    if (options.VrefRange) band = *options.VrefRange;
    if (options.VrefTolerance) {
      band = {*options.Vref * (1 - *options.VrefTolerance),
              *options.Vref * (1 + *options.VrefTolerance)};
    }
    return RegulatorGoal(input, *options.Vref, band.Min, band.Max).Value;
  }
  return QuantityGoal(options.Quantity, input).Value;
}

std::string PartsDescription(const ListOptions& options, std::size_t excluded) {
  return PartsText(options.ValuesFile.empty() ? SeriesUnionText(ExactSeries(options))
                                              : ShownName(options.ValuesFile),
                   options.Range.value_or(kDefaultPartRange), excluded);
}

}  // namespace ohmpair
