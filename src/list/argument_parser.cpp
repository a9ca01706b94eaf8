// ohmpair-list's option loop over the option table, and which options go together in which mode.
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
  std::string_view Text;
  std::size_t Index;  // of the argument, to report the earliest error
  GoalSource Source;
  std::string_view Option = {};  // the option that gave it, for messages
};

// The goals of a kind, for messages: "ratios", "gains".
const char* GoalsName(PairQuantity quantity) {
  switch (quantity) {
    case PairQuantity::Gain:
    case PairQuantity::InvertingGain:
      return "gains";
    case PairQuantity::DividerRatio:
    case PairQuantity::R1OverR2:
      break;
  }
  return "ratios";
}

struct ArgumentState {
  ListOptions& Options;
  std::vector<PendingGoal>& Goals;
  bool DividerGiven = false;  // --divider, --gain, --inverting-gain or --ratio
  bool VoutGiven = false;
  // The first of those given and, when another follows, that one.
  std::string_view PairOption = {};
  std::string_view OtherPairOption = {};
};

// One option as given: its name as written (--class, -c) for messages, its
// value (empty for a flag) and the index of its argument.
struct OptionUse {
  std::string_view Name;
  std::string_view Value;
  std::size_t Index;
};

std::string NotOneOf(const OptionEntry& option, const OptionUse& use) {
  return std::string(use.Name) + " must be " + ValueHint(option) + ", not " +
         QuotedInput(use.Value);
}

std::string ApplyClass(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  if (std::find(option.Choices.begin(), option.Choices.end(), use.Value) == option.Choices.end()) {
    return NotOneOf(option, use);
  }
  const auto toleranceClass = ToleranceClassNumbered(use.Value[0] - '0');
  options.Series = SeriesOfClass(*toleranceClass);
  options.SeriesSet = {options.Series};
  options.SeriesGiven = true;
  options.ToleranceClass = toleranceClass;
  return {};
}

std::string ApplySeries(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  // One name keeps its message of old; a union has its own.
  if (use.Value.find('+') == std::string_view::npos) {
    const auto series = SeriesFromText(use.Value);
    if (!series) return NotOneOf(option, use);
    options.Series = *series;
    options.SeriesSet = {*series};
  } else {
    Parsed<SeriesUnion> set = ParseSeriesUnion(use.Value);
    if (!set.Ok()) return std::string(use.Name) + ": " + set.Error;
    options.SeriesSet = std::move(set.Value);
    options.Series = options.SeriesSet.front();
  }
  options.SeriesGiven = true;
  options.ToleranceClass.reset();
  return {};
}

std::string ApplyFormat(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  const auto format = FormatFromText(use.Value);
  if (!format) return NotOneOf(option, use);
  options.Format = *format;
  return {};
}

std::string ApplyJobs(ListOptions& options, const OptionUse& use) {
  const std::optional<int> jobs = ReadWholeNumber(use.Value, 1, kMostJobs);
  if (!jobs) {
    return std::string(use.Name) + " must be a whole number from 1 to " +
           std::to_string(kMostJobs) + ", not " + QuotedInput(use.Value);
  }
  options.Jobs = *jobs;
  return {};
}

std::string ApplyBest(ListOptions& options, const OptionUse& use) {
  options.Best = ReadWholeNumber(use.Value, 1, kMostBest);
  if (!options.Best) {
    return std::string(use.Name) + " must be a whole number from 1 to 100000, not " +
           QuotedInput(use.Value);
  }
  return {};
}

std::string ApplyMemory(ListOptions& options, const OptionUse& use) {
  options.MemoryMib = ReadWholeNumber(use.Value, 1, kMostMemoryMib);
  if (!options.MemoryMib) {
    return std::string(use.Name) + " must be a whole number of mebibytes from 1 to " +
           std::to_string(kMostMemoryMib) + ", not " + QuotedInput(use.Value);
  }
  return {};
}

std::string ApplyResistors(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  options.Resistors = ReadWholeNumber(use.Value, 1, kMaxNetworkResistors);
  if (!options.Resistors) return NotOneOf(option, use);
  return {};
}

std::string ApplyValues(ListOptions& options, const OptionUse& use) {
  if (use.Value.empty()) return std::string(use.Name) + " needs a file name";
  options.ValuesFile = std::string(use.Value);
  return {};
}

std::string ApplyExclude(ListOptions& options, const OptionUse& use) {
  Parsed<std::vector<double>> values = ParseValueList(use.Value, ReadPartValue);
  if (!values.Ok()) return std::string(use.Name) + ": " + values.Error;
  options.Exclude.insert(options.Exclude.end(), values.Value.begin(), values.Value.end());
  return {};
}

// --range keeps the default part range at an open end; the divider's
// bounds have none.
std::string ApplyRange(std::optional<OhmRange>& range, const OhmRange& defaults,
                       const OptionUse& use) {
  Parsed<OhmRange> read = ParseOhmRange(use.Value, ReadPartValue, defaults);
  if (!read.Ok()) return std::string(use.Name) + ": " + read.Error;
  range = read.Value;
  return {};
}

// Every mode's parts, the pairs' too, keep within the part bounds.
std::string ApplyPartRange(ListOptions& options, const OptionUse& use) {
  if (std::string problem = ApplyRange(options.Range, kDefaultPartRange, use); !problem.empty()) {
    return problem;
  }
  if (std::string problem = PartRangeProblem(*options.Range); !problem.empty()) {
    return std::string(use.Name) + ": " + problem;
  }
  return {};
}

// --divider, --gain, --inverting-gain and --ratio: the goals of one kind.
std::string ApplyDivider(ArgumentState& state, const OptionUse& use, PairQuantity quantity) {
  if (!state.DividerGiven) {
    state.PairOption = use.Name;
    state.Options.Quantity = quantity;
  } else if (quantity != state.Options.Quantity && state.OtherPairOption.empty()) {
    state.OtherPairOption = use.Name;
  }
  state.DividerGiven = true;
  if (use.Value == "-") {
    state.Options.DividerStdin = true;
  } else {
    state.Goals.push_back({use.Value, use.Index, GoalSource::Divider, use.Name});
  }
  return {};
}

std::string ApplyVout(ArgumentState& state, const OptionUse& use) {
  state.VoutGiven = true;
  state.Goals.push_back({use.Value, use.Index, GoalSource::Vout});
  return {};
}

std::string ApplyVref(ListOptions& options, const OptionUse& use) {
  // A data sheet gives a reference as a minimum and a maximum; the middle
  // stands for it, as the typical value of a symmetric spread does.
  const std::size_t dots = use.Value.find("..");
  if (dots == std::string_view::npos) {
    const Parsed<double> volts = ParseVoltage(use.Value);
    if (!volts.Ok()) return std::string(use.Name) + ": " + volts.Error;
    options.Vref = volts.Value;
    options.VrefRange.reset();
    return {};
  }
  const Parsed<double> low = ParseVoltage(use.Value.substr(0, dots));
  if (!low.Ok()) return std::string(use.Name) + ": " + low.Error;
  const Parsed<double> high = ParseVoltage(use.Value.substr(dots + 2));
  if (!high.Ok()) return std::string(use.Name) + ": " + high.Error;
  if (low.Value > high.Value) {
    return std::string(use.Name) + ": range " + QuotedInput(use.Value) +
           " is empty (its lower end is above its upper end)";
  }
  options.VrefRange = VoltRange{low.Value, high.Value};
  options.Vref = low.Value + (high.Value - low.Value) / 2;
  return {};
}

std::string ApplyVrefTolerance(ListOptions& options, const OptionUse& use) {
  const Parsed<double> tolerance = ParseTolerancePercent(use.Value);
  if (!tolerance.Ok()) return std::string(use.Name) + ": " + tolerance.Error;
  options.VrefTolerance = tolerance.Value;
  return {};
}

std::string ApplyRank(ListOptions& options, const OptionEntry& option, const OptionUse& use) {
  if (use.Value == option.Choices[0]) {
    options.Rank = ListRank::Nominal;
  } else if (use.Value == option.Choices[1]) {
    options.Rank = ListRank::Worst;
  } else {
    return NotOneOf(option, use);
  }
  return {};
}

std::string ApplyVin(ListOptions& options, const OptionUse& use) {
  const Parsed<double> volts = ParseVoltage(use.Value);
  if (!volts.Ok()) return std::string(use.Name) + ": " + volts.Error;
  options.Vin = volts.Value;
  return {};
}

std::string ApplyTolerance(ListOptions& options, const OptionUse& use) {
  const Parsed<double> tolerance = ParseTolerancePercent(use.Value);
  if (!tolerance.Ok()) return std::string(use.Name) + ": " + tolerance.Error;
  options.Tolerance = tolerance.Value;
  return {};
}

std::string ApplyImpedance(ListOptions& options, const OptionUse& use) {
  Parsed<std::vector<double>> values = ParseValueList(use.Value, ReadPartValue);
  if (!values.Ok()) return std::string(use.Name) + ": " + values.Error;
  if (values.Value.size() != 1) {
    return std::string(use.Name) + " takes one resistance, such as 10k, not " +
           QuotedInput(use.Value);
  }
  options.Impedance = values.Value.front();
  return {};
}

// Stores an option, its value if it takes one; an empty result means it was
// good. Every option has its case, so a new one in the table that the
// parser does not know fails the build (-Wswitch).
std::string ApplyOption(ArgumentState& state, const OptionEntry& option, const OptionUse& use) {
  ListOptions& options = state.Options;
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
    case ListOption::EachOnce:
      options.EachOnce = true;
      return {};
    case ListOption::Exclude:
      return ApplyExclude(options, use);
    case ListOption::Range:
      return ApplyPartRange(options, use);
    case ListOption::Rank:
      return ApplyRank(options, option, use);
    case ListOption::Resistors:
      return ApplyResistors(options, option, use);
    case ListOption::SeriesOnly:
      options.SeriesOnly = true;
      return {};
    case ListOption::Memory:
      return ApplyMemory(options, use);
    case ListOption::Divider:
      return ApplyDivider(state, use, PairQuantity::DividerRatio);
    case ListOption::Gain:
      return ApplyDivider(state, use, PairQuantity::Gain);
    case ListOption::InvertingGain:
      return ApplyDivider(state, use, PairQuantity::InvertingGain);
    case ListOption::ResistorRatio:
      return ApplyDivider(state, use, PairQuantity::R1OverR2);
    case ListOption::Vref:
      return ApplyVref(options, use);
    case ListOption::VrefTolerance:
      return ApplyVrefTolerance(options, use);
    case ListOption::Vout:
      return ApplyVout(state, use);
    case ListOption::Total:
      return ApplyRange(options.Total, kAnyOhms, use);
    case ListOption::R1:
      return ApplyRange(options.Top, kAnyOhms, use);
    case ListOption::R2:
      return ApplyRange(options.Bottom, kAnyOhms, use);
    case ListOption::Tolerance:
      return ApplyTolerance(options, use);
    case ListOption::Vin:
      return ApplyVin(options, use);
    case ListOption::Impedance:
      return ApplyImpedance(options, use);
    case ListOption::AllScales:
      options.AllScales = true;
      return {};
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
  if (state.DividerGiven || state.VoutGiven || options.Vref) return ListKind::Divider;
  if (options.Best || options.Resistors || options.SeriesOnly || options.MemoryMib ||
      options.Rank) {
    return ListKind::Networks;
  }
  return ListKind::Pairs;
}

// Options that make no sense together or in the run's mode; the first
// found, or empty.
std::string ModeProblem(const ListOptions& options, const ArgumentState& state) {
  constexpr std::string_view kExact = " works with --best, --resistors or --divider only";
  constexpr std::string_view kDivider = " works with --divider or --vout only";
  constexpr std::string_view kNetworks = " works with networks (--best, --resistors) only";
  constexpr std::string_view kPairModes =
      " works with --divider, --vout, --gain, --inverting-gain or --ratio only";
  const bool parallel = options.Mode == Connection::Parallel;
  if (options.VrefTolerance && !options.Vref) return "--vref-tolerance works with --vref only";
  if (options.VrefTolerance && options.VrefRange) {
    return "--vref MIN..MAX and --vref-tolerance both give the reference's spread: give one";
  }
  if (!options.ValuesFile.empty() && options.SeriesGiven) {
    return "--values replaces --series and --class: give one of them";
  }
  if (options.EachOnce && options.ValuesFile.empty()) return "--each-once works with --values only";
  if (options.Impedance && options.AllScales) {
    return "--impedance and --all-scales exclude each other";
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
      if (options.Total) return "--total" + std::string(kDivider);
      if (options.Bottom) return "--r2" + std::string(kDivider);
      if (options.Top) return "--r1" + std::string(kPairModes);
      if (options.Impedance) return "--impedance" + std::string(kPairModes);
      if (options.AllScales) return "--all-scales" + std::string(kPairModes);
      if (options.Vin) return "--vin works with --divider and --vref only";
      return {};
    case ListKind::Divider:
      if (!state.OtherPairOption.empty()) {
        return std::string(state.PairOption) + " and " + std::string(state.OtherPairOption) +
               " exclude each other";
      }
      if (state.DividerGiven && (state.VoutGiven || options.Vref)) {
        if (options.Quantity != PairQuantity::DividerRatio) {
          return std::string(state.PairOption) + " and --vout/--vref exclude each other";
        }
        return "--divider and --vout/--vref exclude each other (a regulator's ratio is Vref / "
               "Vout)";
      }
      if (!options.Vref && !state.DividerGiven) {
        return "--vout needs --vref, the regulator's reference voltage";
      }
      // Arguments are listed and standard input is then never read: a
      // ratio beside "--divider -" would quietly stand for all of them.
      if (options.DividerStdin && !state.Goals.empty()) {
        return std::string(state.PairOption) + " - reads the " + GoalsName(options.Quantity) +
               " from standard input: give none as arguments too";
      }
      if (options.Resistors && *options.Resistors < 2) {
        return "--resistors in the divider modes counts both arms: 2 to 4";
      }
      if (options.SeriesOnly) return "--series-only" + std::string(kNetworks);
      if (options.MemoryMib) return "--memory" + std::string(kNetworks);
      if (parallel) return "--parallel works with networks and the calculator-style list only";
      if (!options.Sorted) return "--unsorted works with the calculator-style list only";
      // An amplifier's feedback pair has no one voltage across it.
      if (options.Vin && options.Quantity != PairQuantity::DividerRatio) {
        return "--vin works with --divider and --vref only";
      }
      return {};
  }
  // The pair listing alone gets here.
  if (options.Top) return "--r1" + std::string(kPairModes);
  if (options.Impedance) return "--impedance" + std::string(kPairModes);
  if (options.AllScales) return "--all-scales" + std::string(kPairModes);
  if (options.Total) return "--total" + std::string(kDivider);
  if (options.Bottom) return "--r2" + std::string(kDivider);
  if (options.Tolerance) return "--tolerance" + std::string(kExact);
  if (options.Vin) return "--vin works with --divider and --vref only";
  return {};
}

// Reads the goals that come before the earliest bad option (all of them
// when there is none) in the mode the options give; the first bad one is
// the parse's error.
void ReadGoals(const std::vector<PendingGoal>& goals, std::size_t errorIndex, ListParse& parse) {
  ListOptions& options = parse.Options;
  for (const PendingGoal& goal : goals) {
    if (goal.Index >= errorIndex) break;
    Parsed<double> value;
    if (goal.Source == GoalSource::Divider) {
      value = ReadPairGoal(options.Quantity, goal.Text);
      if (!value.Ok()) value.Error = std::string(goal.Option) + ": " + value.Error;
    } else if (goal.Source == GoalSource::Vout) {
      // Output voltages in any mode, for the reference given (none yet
      // reads as 0 V).
      value = ReadVout(goal.Text, options.Vref.value_or(0.0));
      if (!value.Ok()) value.Error = "--vout: " + value.Error;
    } else {
      value = ReadGoal(options, goal.Text);
    }
    if (!value.Ok()) {
      parse.Error = value.Error;
      return;
    }
    options.Targets.push_back(value.Value);
  }
}

}  // namespace

ListParse ParseListArguments(const std::vector<std::string_view>& args) {
  ListParse parse;
  ListOptions& options = parse.Options;
  std::vector<PendingGoal> goals;
  ArgumentState state{options, goals};
  std::size_t errorIndex = args.size();
  bool optionsDone = false;
  for (std::size_t i = 0; i < args.size() && parse.Error.empty(); ++i) {
    errorIndex = i;
    const std::string_view arg = args[i];
    // "-500" and "-.5" are targets (refused later as out of range).
    const bool looksNumeric = arg.size() > 1 && (IsDigit(arg[1]) || arg[1] == '.');
    if (optionsDone || arg.size() < 2 || arg[0] != '-' || looksNumeric) {
      goals.push_back({arg, i, GoalSource::Argument});
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg.starts_with("--")) {
      parse.Error = ReadLongOption(state, args, i);
    } else {
      parse.Error = ReadShortOptions(state, args, i);
    }
  }
  if (parse.Error.empty()) errorIndex = args.size();
  options.Kind = KindOf(options, state);
  if (parse.Error.empty()) {
    parse.Error = ModeProblem(options, state);
    if (!parse.Error.empty()) return parse;
  }
  // The goals before the first bad option are read in the mode the options
  // so far give; the earliest bad argument is the one reported.
  ReadGoals(goals, errorIndex, parse);
  return parse;
}

}  // namespace ohmpair
