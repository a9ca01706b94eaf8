#include "list/list_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "list/goal_reading.h"
#include "list/list_input.h"
#include "solver/network.h"
#include "values/ascii.h"
#include "values/divider_text.h"
#include "values/part_value_text.h"
#include "values/quoted_text.h"

namespace ohmpair {

namespace {

std::optional<ListFormat> FormatFromText(std::string_view text) {
  constexpr std::array<std::pair<std::string_view, ListFormat>, 3> kNames = {
      {{"text", ListFormat::Text}, {"csv", ListFormat::Csv}, {"json", ListFormat::Json}}};
  for (const auto& [name, format] : kNames) {
    if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(),
                                                 [](char a, char b) { return a == ToLower(b); })) {
      return format;
    }
  }
  return std::nullopt;
}

// Options are known by a letter of their own; the long name maps onto it.
// Only those with a short form can be given as "-x".
struct OptionName {
  std::string_view longName;
  char letter;
  bool takesValue;
  bool hasShort;
};
constexpr std::array<OptionName, 21> kOptions = {{
    {"class", 'c', true, true},         {"series", 's', true, true},
    {"format", 'f', true, true},        {"jobs", 'j', true, true},
    {"parallel", 'p', false, true},     {"unsorted", 'u', false, true},
    {"help", 'h', false, true},         {"version", 'V', false, true},
    {"best", 'b', true, true},          {"resistors", 'n', true, true},
    {"series-only", 'S', false, false}, {"values", 'v', true, false},
    {"exclude", 'x', true, false},      {"range", 'r', true, false},
    {"divider", 'd', true, false},      {"vout", 'o', true, false},
    {"vref", 'e', true, false},         {"total", 't', true, false},
    {"r2", '2', true, false},           {"tolerance", 'T', true, false},
    {"", '\0', false, false},
}};

const OptionName* FindOption(std::string_view longName, char letter) {
  for (const OptionName& option : kOptions) {
    if (option.letter == '\0') break;
    if (longName.empty() ? option.hasShort && option.letter == letter
                         : option.longName == longName) {
      return &option;
    }
  }
  return nullptr;
}

std::string_view ValueHint(char option) {
  switch (option) {
    case 'c':
      return "1, 2 or 3";
    case 's':
      return "E3, E6, E12, E24, E48, E96 or E192";
    case 'j':
      return "a number of threads";
    case 'b':
      return "how many answers, 1 to 100000";
    case 'n':
      return "1, 2, 3 or 4";
    case 'v':
      return "a file of part values";
    case 'x':
      return "values such as 4k7,10k";
    case 'r':
    case 't':
    case '2':
      return "MIN..MAX such as 10..1M";
    case 'd':
      return "a ratio such as 0.25 or 1/3";
    case 'o':
    case 'e':
      return "a voltage such as 3.3 or 800mV";
    case 'T':
      return "a percentage such as 1";
    default:
      return "text, csv or json";
  }
}

// A whole number from low to high, or nothing.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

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

// Stores an option's value; an empty result means it was good.
std::string ApplyValue(ArgumentState& state, char option, std::string_view name,
                       std::string_view value, std::size_t index) {
  ListOptions& options = state.options;
  const std::string named(name);
  switch (option) {
    case 'c':
      if (value != "1" && value != "2" && value != "3") {
        return named + " must be 1, 2 or 3, not " + QuotedInput(value);
      }
      options.Series = SeriesOfClass(*ToleranceClassNumbered(value[0] - '0'));
      options.SeriesSet = {options.Series};
      options.SeriesGiven = true;
      options.ToleranceClass = ToleranceClassNumbered(value[0] - '0');
      return {};
    case 's': {
      // One name keeps its message of old; a union has its own.
      if (value.find('+') == std::string_view::npos) {
        const auto series = SeriesFromText(value);
        if (!series) {
          return named + " must be E3, E6, E12, E24, E48, E96 or E192, not " + QuotedInput(value);
        }
        options.Series = *series;
        options.SeriesSet = {*series};
      } else {
        Parsed<SeriesUnion> set = ParseSeriesUnion(value);
        if (!set.Ok()) return named + ": " + set.Error;
        options.SeriesSet = std::move(set.Value);
        options.Series = options.SeriesSet.front();
      }
      options.SeriesGiven = true;
      options.ToleranceClass.reset();
      return {};
    }
    case 'j': {
      const std::optional<int> jobs = WholeNumber(value, 1, kMostJobs);
      if (!jobs) {
        return named + " must be a whole number from 1 to " + std::to_string(kMostJobs) + ", not " +
               QuotedInput(value);
      }
      options.Jobs = *jobs;
      return {};
    }
    case 'b':
      options.Best = WholeNumber(value, 1, kMostBest);
      if (!options.Best)
        return named + " must be a whole number from 1 to 100000, not " + QuotedInput(value);
      return {};
    case 'n':
      options.Resistors = WholeNumber(value, 1, kMaxNetworkResistors);
      if (!options.Resistors) return named + " must be 1, 2, 3 or 4, not " + QuotedInput(value);
      return {};
    case 'v':
      if (value.empty()) return named + " needs a file name";
      options.ValuesFile = std::string(value);
      return {};
    case 'x': {
      Parsed<std::vector<double>> values = ParseValueList(value, ReadPartValue);
      if (!values.Ok()) return named + ": " + values.Error;
      options.Exclude.insert(options.Exclude.end(), values.Value.begin(), values.Value.end());
      return {};
    }
    case 'r':
    case 't':
    case '2': {
      const OhmRange defaults = option == 'r' ? kDefaultPartRange : kAnyOhms;
      Parsed<OhmRange> range = ParseOhmRange(value, ReadPartValue, defaults);
      if (!range.Ok()) return named + ": " + range.Error;
      (option == 'r'   ? options.Range
       : option == 't' ? options.Total
                       : options.Bottom) = range.Value;
      return {};
    }
    case 'd':
      state.dividerGiven = true;
      if (value == "-") {
        options.DividerStdin = true;
      } else {
        state.goals.push_back({value, index, GoalSource::Divider});
      }
      return {};
    case 'o':
      state.voutGiven = true;
      state.goals.push_back({value, index, GoalSource::Vout});
      return {};
    case 'e': {
      const Parsed<double> volts = ParseVoltage(value);
      if (!volts.Ok()) return named + ": " + volts.Error;
      options.Vref = volts.Value;
      return {};
    }
    case 'T': {
      const Parsed<double> tolerance = ParseTolerancePercent(value);
      if (!tolerance.Ok()) return named + ": " + tolerance.Error;
      options.Tolerance = tolerance.Value;
      return {};
    }
    default:
      if (const auto format = FormatFromText(value)) {
        options.Format = *format;
        return {};
      }
      return named + " must be text, csv or json, not " + QuotedInput(value);
  }
}

void ApplyFlag(ListOptions& options, char letter) {
  switch (letter) {
    case 'p':
      options.Mode = Connection::Parallel;
      break;
    case 'u':
      options.Sorted = false;
      break;
    case 'h':
      options.Help = true;
      break;
    case 'S':
      options.SeriesOnly = true;
      break;
    default:
      options.Version = true;
      break;
  }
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

}  // namespace

ListParse ParseListArguments(const std::vector<std::string_view>& args) {
  ListParse parse;
  ListOptions& options = parse.options;
  std::vector<PendingGoal> goals;
  ArgumentState state{options, goals};
  std::size_t errorIndex = args.size();
  bool optionsDone = false;
  // Takes the value of a valued option: the rest of the argument when there
  // is one, else the next argument.
  auto takeValue = [&](std::size_t& i, const OptionName& option, std::string_view name,
                       std::optional<std::string_view> attached) {
    const std::size_t at = i;
    if (!attached) {
      if (i + 1 >= args.size()) {
        return std::string(name) + " needs a value: " + std::string(ValueHint(option.letter));
      }
      attached = args[++i];
    }
    return ApplyValue(state, option.letter, name, *attached, at);
  };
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
      const std::size_t equals = arg.find('=');
      const std::string_view name = arg.substr(0, equals);
      const OptionName* option = FindOption(name.substr(2), '\0');
      if (option == nullptr || name.size() == 2) {
        parse.error = "unknown option " + QuotedInput(name);
      } else if (!option->takesValue) {
        if (equals != std::string_view::npos) {
          parse.error = std::string(name) + " takes no value";
        } else {
          ApplyFlag(options, option->letter);
        }
      } else {
        std::optional<std::string_view> attached;
        if (equals != std::string_view::npos) attached = arg.substr(equals + 1);
        parse.error = takeValue(i, *option, name, attached);
      }
    } else {
      // A cluster of short options: "-pu", "-c3", "-f csv".
      for (std::size_t j = 1; j < arg.size() && parse.error.empty(); ++j) {
        const OptionName* option = FindOption({}, arg[j]);
        const std::string name{'-', arg[j]};
        if (option == nullptr) {
          parse.error = "unknown option " + QuotedInput(name);
        } else if (!option->takesValue) {
          ApplyFlag(options, option->letter);
        } else {
          std::optional<std::string_view> attached;
          if (j + 1 < arg.size()) attached = arg.substr(j + 1);
          parse.error = takeValue(i, *option, name, attached);
          break;
        }
      }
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
  for (const PendingGoal& goal : goals) {
    if (goal.index >= errorIndex) break;
    Parsed<double> value;
    if (goal.source == GoalSource::Divider) {
      value = ParseRatio(goal.text);
      if (!value.Ok()) value.Error = "--divider: " + value.Error;
    } else if (goal.source == GoalSource::Vout) {
      value = ReadVout(goal.text, options.Vref.value_or(0.0));
      if (!value.Ok()) value.Error = "--vout: " + value.Error;
    } else {
      value = ReadGoal(options, goal.text);
    }
    if (!value.Ok()) {
      parse.error = value.Error;
      break;
    }
    options.Targets.push_back(value.Value);
  }
  return parse;
}

std::string_view ListUsage() {
  static_assert(kMaxLineLength == 4096, "the usage text names the line length limit");
  return "Usage: ohmpair-list [OPTION]... [TARGET]...\n"
         "       ohmpair-list --best K [--resistors N] [OPTION]... [TARGET]...\n"
         "       ohmpair-list --divider RATIO [OPTION]... [RATIO]...\n"
         "       ohmpair-list --vref V [--vout V] [OPTION]... [VOUT]...\n"
         "\n"
         "Lists the pairs of preferred resistor values that come closest to each\n"
         "TARGET resistance (99 to 2000000 ohms), one per line, as the ohmpair\n"
         "result page shows them: first value, second value, total, target minus\n"
         "total in ohms and in percent, ordered from furthest below the target to\n"
         "furthest above it. With no TARGET, reads one target per line from\n"
         "standard input; blank lines and lines starting with # are skipped.\n"
         "\n"
         "With --best or --resistors it lists instead the K best networks of one\n"
         "to N resistors for each TARGET (0.1 ohm to 1 Gohm), exactly: no allowed\n"
         "network comes closer than the first, the others follow by |error|, then\n"
         "fewer resistors first, and none is listed twice in another order. With\n"
         "--divider or --vout/--vref it lists the K best divider pairs, R1 from\n"
         "the input to the output and R2 from the output to ground.\n"
         "\n"
         "  -c, --class N      tolerance class: 1 = 0.1 % (E96), 2 = 1 % (E48,\n"
         "                     the default), 3 = 5 % (E12)\n"
         "  -s, --series NAME  preferred-value series: E3, E6, E12, E24, E48, E96 or E192\n"
         "                     (the later of --class and --series wins); networks and\n"
         "                     dividers also take a union such as E96+E24\n"
         "  -p, --parallel     pairs in parallel (default: in series); with networks,\n"
         "                     all-parallel networks only\n"
         "  -u, --unsorted     keep the order in which the search found the pairs\n"
         "  -f, --format FMT   text (default), csv or json\n"
         "  -j, --jobs N       list targets from standard input on N threads\n"
         "                     (default: one per core); the output is the same\n"
         "  -h, --help         show this text\n"
         "  -V, --version      show the version\n"
         "\n"
         "Networks and dividers:\n"
         "  -b, --best K       how many answers, 1 to 100000 (default 10)\n"
         "      --values FILE  your own parts instead of a series: one value a line,\n"
         "                     # comments and blank lines allowed\n"
         "      --exclude V,.. leave these values out (4k7,10k)\n"
         "      --range MIN..MAX  part values from MIN to MAX ohms (default 1..10M;\n"
         "                     an end left out keeps its default: 10.., ..1M)\n"
         "Networks:\n"
         "  -n, --resistors N  networks of 1 to N resistors, N = 1 to 4 (default 2);\n"
         "                     every series-parallel shape, values may repeat\n"
         "      --series-only  all-series networks only\n"
         "Dividers:\n"
         "      --divider RATIO  the output over the input, 0 < RATIO < 1, such as\n"
         "                     0.25 or 1/3 (--divider - reads ratios from stdin)\n"
         "      --vref V       a regulator's reference voltage (3.3, 800mV): the\n"
         "                     goals are then output voltages, ratio = Vref / Vout\n"
         "      --vout V       an output voltage, above Vref\n"
         "      --total MIN..MAX  bounds R1 + R2 (default 1k..1M; an end left out\n"
         "                     is no limit)\n"
         "      --r2 MIN..MAX  bounds the bottom resistor R2\n"
         "      --tolerance PCT  part tolerance for the worst case (default the\n"
         "                     class's 0.1/1/5 % with --class, else the series's:\n"
         "                     E3, E6 20 %, E12 10 %, E24 5 %, E48 2 %, E96 1 %,\n"
         "                     E192 0.5 %; required with --values)\n"
         "\n"
         "Networks choose from E48 and dividers from E96 unless --class, --series\n"
         "or --values says otherwise. The pair listing walks one whole series, as\n"
         "the calculator does (unions and --values are for networks and dividers);\n"
         "--range and --exclude then keep only its pairs whose parts they allow.\n"
         "\n"
         "A TARGET may be plain (4700, 4700.5), with an exponent (4.7e3), RKM (4R7,\n"
         "4k7, 2M2) or carry a multiplier (4.7k, 2.2M, 470R), optionally followed\n"
         "by ohm or \xCE\xA9. Lines on standard input may be up to 4096 bytes long.\n"
         "k and K mean kilo, M mega, R and r ohms; a lower-case m is refused.\n"
         "Part values are written the same way.\n"
         "\n"
         "Text output with more than one target (or targets from standard input)\n"
         "puts a line naming target, class or series, and connection before each\n"
         "target's matches. CSV has the header\n"
         "target,first_ohms,second_ohms,total_ohms,error_ohms,error_percent\n"
         "and one row per match; JSON is one array with one object per target.\n"
         "Error is target minus total, so positive means the pair falls short.\n"
         "\n"
         "Networks print a header line per target, then network (RKM: 4k7 + (2k2\n"
         "|| 1k)), total, error and error %. CSV has the header\n"
         "target,network,resistors,total_ohms,error_ohms,error_percent\n"
         "with the network in ohms (1000 + (2200 || 4700)); JSON gives per answer\n"
         "network, values, resistors, total_ohms, error_ohms, error_percent.\n"
         "\n"
         "Dividers print R1, R2, the ratio (or Vout), error, error % and the\n"
         "lowest and highest ratio (or Vout) the tolerance allows: R2 low with R1\n"
         "high gives the lowest ratio, the reverse the highest. A regulator's text\n"
         "shows its errors in volts. CSV has the header\n"
         "ratio,r1_ohms,r2_ohms,actual_ratio,error,error_percent,min_ratio,max_ratio\n"
         "and with --vref also vout,actual_vout,min_vout,max_vout; error is the\n"
         "wanted minus the actual ratio. JSON has the same fields per pair.\n"
         "\n"
         "Examples:\n"
         "  ohmpair-list 4k7                     best E48 series pairs for 4.7 kohm\n"
         "  ohmpair-list -c1 -p 1234.5           E96 pairs in parallel\n"
         "  ohmpair-list -s E192 -f csv 1M2 390R two targets as CSV\n"
         "  printf '4k7\\n10k\\n' | ohmpair-list -f json\n"
         "  ohmpair-list -n 3 -s E24 27k96        best networks of up to 3 E24 parts\n"
         "  ohmpair-list -b 5 -n 4 -s E96 --range 10..1M 1234.5\n"
         "  ohmpair-list -n 2 --values stock.txt --exclude 4k7 -f csv 3k3 12k\n"
         "  ohmpair-list --vref 0.8 --vout 3.3    feedback pair for 3.3 V from 0.8 V\n"
         "  ohmpair-list --divider 1/3 -s E24 --total 10k..100k\n"
         "\n"
         "Exit status: 0 when every target was listed, 1 when a target line on\n"
         "standard input was refused (the others are still listed), output\n"
         "failed, or the divider bounds leave no pair, 2 on a bad argument, a bad\n"
         "values file or no target at all (nothing is listed).\n";
}

}  // namespace ohmpair
