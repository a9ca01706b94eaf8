// ohmpair-list's option loop over the option table, and the checks of which
// options go together in which mode.
#include "list/argument_parser.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <system_error>
#include <utility>

#include "list/goal_reading.h"
#include "list/option_table.h"
#include "solver/network.h"
#include "values/ascii.h"
#include "values/divider_text.h"
#include "values/part_value_text.h"
#include "values/quoted_text.h"
#include "values/whole_number_text.h"

namespace ohmpair {
namespace {

std::optional<ListFormat> FormatFromText(std::string_view text) {
  for (std::size_t i = 0; i < kFormatNames.size(); ++i) {
    const std::string_view name = kFormatNames[i];
    if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(),
                                                 [](char a, char b) { return a == ToLower(b); })) {
      return static_cast<ListFormat>(i);
    }
  }
  return std::nullopt;
}

// A whole number from low to high, or nothing.
// What the loop over the arguments keeps besides the options: the goals in
// the order given, read once the mode is known.
enum class GoalSource : int16_t { Argument, Divider, Vout };
struct PendingGoal {
  std::string_view text;
  std::size_t index;  // of the argument, to report the earliest error
  GoalSource source;
};

struct ArgumentState {
  ListOptions& options;
  std::vector<PendingGoal>& goals;
  bool dividerGiven = false;
  bool voutGiven = false;
};

// One option as given: its name as written (--class, -c) for messages, its
// value (empty for a flag) and the index of its argument.
struct OptionUse {
  std::string_view name;
  std::string_view value;
  std::size_t index;
};

std::string NotOneOf(const OptionEntry& option, const OptionUse& use) {
  return std::string(use.name) + " must be " + ValueHint(option) + ", not " +
         QuotedInput(use.value);
}

std::string ApplyClass(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  if (std::find(option.Choices.begin(), option.Choices.end(), use.value) == option.Choices.end()) {
    return NotOneOf(option, use);
  }
  const auto toleranceClass = ToleranceClassNumbered(use.value[0] - '0');
  options.Series = SeriesOfClass(*toleranceClass);
  options.SeriesSet = {options.Series};
  options.SeriesGiven = true;
  options.ToleranceClass = toleranceClass;
  return {};
}

std::string ApplySeries(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  // One name keeps its message of old; a union has its own.
  if (use.value.find('+') == std::string_view::npos) {
    const auto series = SeriesFromText(use.value);
    if (!series) return NotOneOf(option, use);
    options.Series = *series;
    options.SeriesSet = {*series};
  } else {
    Parsed<SeriesUnion> set = ParseSeriesUnion(use.value);
    if (!set.Ok()) return std::string(use.name) + ": " + set.Error;
    options.SeriesSet = std::move(set.Value);
    options.Series = options.SeriesSet.front();
  }
  options.SeriesGiven = true;
  options.ToleranceClass.reset();
  return {};
}

std::string ApplyFormat(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  const auto format = FormatFromText(use.value);
  if (!format) return NotOneOf(option, use);
  options.Format = *format;
  return {};
}

std::string ApplyJobs(ListOptions& options, const OptionUse& use) {
  const std::optional<int> jobs = ReadWholeNumber(use.value, 1, kMostJobs);
  if (!jobs) {
    return std::string(use.name) + " must be a whole number from 1 to " +
           std::to_string(kMostJobs) + ", not " + QuotedInput(use.value);
  }
  options.Jobs = *jobs;
  return {};
}

std::string ApplyBest(ListOptions& options, const OptionUse& use) {
  options.Best = ReadWholeNumber(use.value, 1, kMostBest);
  if (!options.Best) {
    return std::string(use.name) + " must be a whole number from 1 to 100000, not " +
           QuotedInput(use.value);
  }
  return {};
}

std::string ApplyResistors(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  options.Resistors = ReadWholeNumber(use.value, 1, kMaxNetworkResistors);
  if (!options.Resistors) return NotOneOf(option, use);
  return {};
}

std::string ApplyValues(ListOptions& options, const OptionUse& use) {
  if (use.value.empty()) return std::string(use.name) + " needs a file name";
  options.ValuesFile = std::string(use.value);
  return {};
}

std::string ApplyExclude(ListOptions& options, const OptionUse& use) {
  Parsed<std::vector<double>> values = ParseValueList(use.value, ReadPartValue);
  if (!values.Ok()) return std::string(use.name) + ": " + values.Error;
  options.Exclude.insert(options.Exclude.end(), values.Value.begin(), values.Value.end());
  return {};
}

// --range keeps the default part range at an open end; the divider's
// bounds have none.
std::string ApplyRange(std::optional<OhmRange>& range, const OhmRange& defaults,
                       const OptionUse& use) {
  Parsed<OhmRange> read = ParseOhmRange(use.value, ReadPartValue, defaults);
  if (!read.Ok()) return std::string(use.name) + ": " + read.Error;
  range = read.Value;
  return {};
}

std::string ApplyDivider(ArgumentState& state, const OptionUse& use) {
  state.dividerGiven = true;
  if (use.value == "-") {
    state.options.DividerStdin = true;
  } else {
    state.goals.push_back({use.value, use.index, GoalSource::Divider});
  }
  return {};
}

std::string ApplyVout(ArgumentState& state, const OptionUse& use) {
  state.voutGiven = true;
  state.goals.push_back({use.value, use.index, GoalSource::Vout});
  return {};
}

std::string ApplyVref(ListOptions& options, const OptionUse& use) {
  const Parsed<double> volts = ParseVoltage(use.value);
  if (!volts.Ok()) return std::string(use.name) + ": " + volts.Error;
  options.Vref = volts.Value;
  return {};
}

std::string ApplyTolerance(ListOptions& options, const OptionUse& use) {
  const Parsed<double> tolerance = ParseTolerancePercent(use.value);
  if (!tolerance.Ok()) return std::string(use.name) + ": " + tolerance.Error;
  options.Tolerance = tolerance.Value;
  return {};
}

// Stores an option, its value if it takes one; an empty result means it was
// good. Every option has its case, so a new one in the table that the
// parser does not know fails the build (-Wswitch).
std::string ApplyOption(ArgumentState& state, const OptionEntry& option, const OptionUse& use) {
  ListOptions& options = state.options;
  switch (option.Id) {
    case ListOption::Class:
      return ApplyClass(options, option, use);
    case ListOption::Series:
      return ApplySeries(options, option, use);
    case ListOption::Parallel:
      options.Mode = Connection::Parallel;
      return {};
    case ListOption::Unsorted:
      options.Sorted = false;
      return {};
    case ListOption::Format:
      return ApplyFormat(options, option, use);
    case ListOption::Jobs:
      return ApplyJobs(options, use);
    case ListOption::Help:
      options.Help = true;
      return {};
    case ListOption::Version:
      options.Version = true;
      return {};
    case ListOption::Best:
      return ApplyBest(options, use);
    case ListOption::Values:
      return ApplyValues(options, use);
    case ListOption::Exclude:
      return ApplyExclude(options, use);
    case ListOption::Range:
      return ApplyRange(options.Range, kDefaultPartRange, use);
    case ListOption::Resistors:
      return ApplyResistors(options, option, use);
    case ListOption::SeriesOnly:
      options.SeriesOnly = true;
      return {};
    case ListOption::Divider:
      return ApplyDivider(state, use);
    case ListOption::Vref:
      return ApplyVref(options, use);
    case ListOption::Vout:
      return ApplyVout(state, use);
    case ListOption::Total:
      return ApplyRange(options.Total, kAnyOhms, use);
    case ListOption::R2:
      return ApplyRange(options.Bottom, kAnyOhms, use);
    case ListOption::Tolerance:
      return ApplyTolerance(options, use);
  }
  return {};
}

// Applies a valued option to its value: the rest of the argument when there
// is one (`attached`), else the next argument, which `i` then moves onto.
std::string TakeValue(ArgumentState& state, const std::vector<std::string_view>& args,
                      std::size_t& i, const OptionEntry& option, std::string_view name,
                      std::optional<std::string_view> attached) {
  const std::size_t at = i;
  if (!attached) {
    if (i + 1 >= args.size()) return std::string(name) + " needs a value: " + ValueHint(option);
    attached = args[++i];
  }
  return ApplyOption(state, option, {name, *attached, at});
}

// "--name", "--name=value" or "--name value".
std::string ReadLongOption(ArgumentState& state, const std::vector<std::string_view>& args,
                           std::size_t& i) {
  const std::string_view arg = args[i];
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const OptionEntry* option = FindLongOption(name.substr(2));
  if (option == nullptr) return "unknown option " + QuotedInput(name);
  const bool hasValue = equals != std::string_view::npos;
  if (option->Kind == ValueKind::None) {
    if (hasValue) return std::string(name) + " takes no value";
    return ApplyOption(state, *option, {name, {}, i});
  }
  std::optional<std::string_view> attached;
  if (hasValue) attached = arg.substr(equals + 1);
  return TakeValue(state, args, i, *option, name, attached);
}

// A cluster of short options: "-pu", "-c3", "-f csv".
std::string ReadShortOptions(ArgumentState& state, const std::vector<std::string_view>& args,
                             std::size_t& i) {
  const std::string_view arg = args[i];
  for (std::size_t j = 1; j < arg.size(); ++j) {
    const OptionEntry* option = FindShortOption(arg[j]);
    const std::string name{'-', arg[j]};
    if (option == nullptr) return "unknown option " + QuotedInput(name);
    if (option->Kind != ValueKind::None) {
      std::optional<std::string_view> attached;
      if (j + 1 < arg.size()) attached = arg.substr(j + 1);
      return TakeValue(state, args, i, *option, name, attached);
    }
    std::string error = ApplyOption(state, *option, {name, {}, i});
    if (!error.empty()) return error;
  }
  return {};
}

ListKind KindOf(const ListOptions& options, const ArgumentState& state) {
  if (state.dividerGiven || state.voutGiven || options.Vref) return ListKind::Divider;
  if (options.Best || options.Resistors || options.SeriesOnly) return ListKind::Networks;
  return ListKind::Pairs;
}

// Options that make no sense together or in the run's mode; the first
// found, or empty.
std::string ModeProblem(const ListOptions& options, const ArgumentState& state) {
  constexpr std::string_view kExact = " works with --best, --resistors or --divider only";
  constexpr std::string_view kDivider = " works with --divider or --vout only";
  constexpr std::string_view kNetworks = " works with networks (--best, --resistors) only";
  const bool parallel = options.Mode == Connection::Parallel;
  if (!options.ValuesFile.empty() && options.SeriesGiven) {
    return "--values replaces --series and --class: give one of them";
  }
  switch (options.Kind) {
    case ListKind::Pairs:
      if (options.SeriesSet.size() > 1) {
        return "a union of series (" + SeriesUnionText(options.SeriesSet) + ")" +
               std::string(kExact);
      }
      if (!options.ValuesFile.empty()) return "--values" + std::string(kExact);
      break;
    case ListKind::Networks:
      if (!options.Sorted) return "--unsorted works with the calculator-style list only";
      if (options.SeriesOnly && parallel) return "--series-only and --parallel exclude each other";
      break;
    case ListKind::Divider:
      if (state.dividerGiven && (state.voutGiven || options.Vref)) {
        return "--divider and --vout/--vref exclude each other (a regulator's ratio is Vref / "
               "Vout)";
      }
      if (!options.Vref && !state.dividerGiven) {
        return "--vout needs --vref, the regulator's reference voltage";
      }
      if (options.Resistors) return "--resistors" + std::string(kNetworks);
      if (options.SeriesOnly) return "--series-only" + std::string(kNetworks);
      if (parallel) return "--parallel works with networks and the calculator-style list only";
      if (!options.Sorted) return "--unsorted works with the calculator-style list only";
      if (!options.ValuesFile.empty() && !options.Tolerance) {
        return "--values needs --tolerance PCT in divider mode (your own parts have no series "
               "tolerance)";
      }
      return {};
  }
  if (options.Total) return "--total" + std::string(kDivider);
  if (options.Bottom) return "--r2" + std::string(kDivider);
  if (options.Tolerance) return "--tolerance" + std::string(kDivider);
  return {};
}

// Reads the goals that come before the earliest bad option (all of them
// when there is none) in the mode the options give; the first bad one is
// the parse's error.
void ReadGoals(const std::vector<PendingGoal>& goals, std::size_t errorIndex, ListParse& parse) {
  ListOptions& options = parse.options;
  for (const PendingGoal& goal : goals) {
    if (goal.index >= errorIndex) break;
    Parsed<double> value;
    if (goal.source == GoalSource::Divider) {
      value = ParseRatio(goal.text);
      if (!value.Ok()) value.Error = "--divider: " + value.Error;
    } else if (goal.source == GoalSource::Vout) {
      // Output voltages in any mode, for the reference given (none yet
      // reads as 0 V).
      value = ReadVout(goal.text, options.Vref.value_or(0.0));
      if (!value.Ok()) value.Error = "--vout: " + value.Error;
    } else {
      value = ReadGoal(options, goal.text);
    }
    if (!value.Ok()) {
      parse.error = value.Error;
      return;
    }
    options.Targets.push_back(value.Value);
  }
}

}  // namespace

ListParse ParseListArguments(const std::vector<std::string_view>& args) {
  ListParse parse;
  ListOptions& options = parse.options;
  std::vector<PendingGoal> goals;
  ArgumentState state{options, goals};
  std::size_t errorIndex = args.size();
  bool optionsDone = false;
  for (std::size_t i = 0; i < args.size() && parse.error.empty(); ++i) {
    errorIndex = i;
    const std::string_view arg = args[i];
    // "-500" and "-.5" are targets (refused later as out of range).
    const bool looksNumeric = arg.size() > 1 && (IsDigit(arg[1]) || arg[1] == '.');
    if (optionsDone || arg.size() < 2 || arg[0] != '-' || looksNumeric) {
      goals.push_back({arg, i, GoalSource::Argument});
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg.starts_with("--")) {
      parse.error = ReadLongOption(state, args, i);
    } else {
      parse.error = ReadShortOptions(state, args, i);
    }
  }
  if (parse.error.empty()) errorIndex = args.size();
  options.Kind = KindOf(options, state);
  if (parse.error.empty()) {
    parse.error = ModeProblem(options, state);
    if (!parse.error.empty()) return parse;
  }
  // The goals before the first bad option are read in the mode the options
  // so far give; the earliest bad argument is the one reported.
  ReadGoals(goals, errorIndex, parse);
  return parse;
}

}  // namespace ohmpair
