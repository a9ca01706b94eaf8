#include "list/exact_settings.h"

#include <cmath>
#include <utility>

#include "solver/network.h"

namespace ohmpair {

SeriesUnion ExactSeries(const ListOptions& options) {
  if (options.SeriesGiven) return options.SeriesSet;
  return {options.Kind == ListKind::Divider ? SeriesName::E96 : SeriesName::E48};
}

Parsed<std::vector<double>> ListParts(const ListOptions& options, std::vector<double>* unmatched) {
  const OhmRange range = options.Range.value_or(kDefaultPartRange);
  if (options.ValuesFile.empty()) {
    return SeriesParts(ExactSeries(options), range, options.Exclude, unmatched);
  }
  Parsed<std::vector<double>> values = ReadValuesFile(options.ValuesFile, ReadPartValue);
  if (!values.Ok()) return values;
  Parsed<std::vector<double>> parts =
      FinishParts(std::move(values.Value), range, options.Exclude, unmatched);
  if (!parts.Ok()) parts.Error = options.ValuesFile + ": " + parts.Error;
  return parts;
}

SolverOptions NetworkSettings(const ListOptions& options) {
  SolverOptions settings;
  settings.MaxResistors = options.Resistors.value_or(2);
  if (options.SeriesOnly) {
    settings.Shapes = ShapeFilter::SeriesOnly;
  } else if (options.Mode == Connection::Parallel) {
    settings.Shapes = ShapeFilter::ParallelOnly;
  }
  return settings;
}

std::size_t BestCount(const ListOptions& options) {
  return static_cast<std::size_t>(options.Best.value_or(kDefaultBest));
}

DividerBounds DividerBoundsOf(const ListOptions& options) {
  DividerBounds bounds;
  if (options.Total) bounds.Total = *options.Total;
  bounds.Bottom = options.Bottom;
  return bounds;
}

double DividerTolerance(const ListOptions& options) {
  if (options.Tolerance) return *options.Tolerance;
  if (options.ToleranceClass) {
    constexpr double kClassTolerance[] = {0.001, 0.01, 0.05};
    return kClassTolerance[*options.ToleranceClass - 1];
  }
  return UnionTolerance(ExactSeries(options));
}

DividerGoal DividerGoalOf(const ListOptions& options, double input) {
  // The options have checked both already, so the goals are good.
  if (options.Vref) return RegulatorGoal(input, *options.Vref).Value;
  return RatioGoal(input).Value;
}

std::string PartsDescription(const ListOptions& options, std::size_t excluded) {
  const OhmRange range = options.Range.value_or(kDefaultPartRange);
  std::string text =
      options.ValuesFile.empty() ? SeriesUnionText(ExactSeries(options)) : options.ValuesFile;
  text += ", ";
  text += RkmText(range.Min);
  text += " to ";
  text += std::isfinite(range.Max) ? RkmText(range.Max) : std::string("any");
  if (excluded > 0) text += " less " + std::to_string(excluded) + " excluded";
  return text;
}

}  // namespace ohmpair
