#include "list/list_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "values/ascii.h"
#include "list/list_input.h"
#include "values/quoted_text.h"
#include "values/resistance_text.h"

namespace ohmpair {

namespace {


}  // namespace

TargetReading ReadTarget(std::string_view text) {
  const ResistanceReading resistance = ReadResistance(text);
  TargetReading reading;
  reading.Value = resistance.Value;
  if (resistance.Problem == ResistanceProblem::Milli) {
    reading.Problem = TargetProblem::Milli;
  } else if (resistance.Problem != ResistanceProblem::None) {
    reading.Problem = TargetProblem::Malformed;
  } else if (!(reading.Value >= kLowestTarget && reading.Value <= kHighestTarget)) {
    reading.Problem = TargetProblem::OutOfRange;
  }
  return reading;
}

std::string TargetProblemText(std::string_view text, TargetProblem problem) {
  switch (problem) {
    case TargetProblem::Milli:
      return "target " + QuotedInput(text) +
             ": a lower-case m would mean milli (write M for mega, k for kilo)";
    case TargetProblem::OutOfRange:
      return "target " + QuotedInput(text) + " is out of range (" + std::string(kTargetRangeText) + ")";
    default:
      return "target " + QuotedInput(text) +
             " is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)";
  }
}

namespace {

std::optional<ListFormat> FormatFromText(std::string_view text) {
  constexpr std::array<std::pair<std::string_view, ListFormat>, 3> kNames = {{
      {"text", ListFormat::Text}, {"csv", ListFormat::Csv}, {"json", ListFormat::Json}}};
  for (const auto& [name, format] : kNames) {
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(),
                   [](char a, char b) { return a == ToLower(b); })) {
      return format;
    }
  }
  return std::nullopt;
}

// Stores an option's value; an empty result means it was good.
std::string ApplyValue(ListOptions& options, char option, std::string_view name,
                       std::string_view value) {
  switch (option) {
    case 'c':
      if (value != "1" && value != "2" && value != "3") {
        return std::string(name) + " must be 1, 2 or 3, not " + QuotedInput(value);
      }
      options.Series = SeriesOfClass(static_cast<int16_t>(value[0] - '0'));
      return {};
    case 's':
      if (const auto series = SeriesFromText(value)) {
        options.Series = *series;
        return {};
      }
      return std::string(name) + " must be E3, E6, E12, E24, E48, E96 or E192, not " + QuotedInput(value);
    case 'j': {
      int jobs = 0;
      const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (status != std::errc{} || end != value.data() + value.size() || jobs < 1 ||
          jobs > kMostJobs) {
        return std::string(name) + " must be a whole number from 1 to " +
               std::to_string(kMostJobs) + ", not " + QuotedInput(value);
      }
      options.Jobs = jobs;
      return {};
    }
    default:
      if (const auto format = FormatFromText(value)) {
        options.Format = *format;
        return {};
      }
      return std::string(name) + " must be text, csv or json, not " + QuotedInput(value);
  }
}

std::string_view ValueHint(char option) {
  switch (option) {
    case 'c':
      return "1, 2 or 3";
    case 's':
      return "E3, E6, E12, E24, E48, E96 or E192";
    case 'j':
      return "a number of threads";
    default:
      return "text, csv or json";
  }
}

// Options are known by their short letter; the long name maps onto it.
struct OptionName {
  std::string_view longName;
  char letter;
  bool takesValue;
};
constexpr std::array<OptionName, 9> kOptions = {{
    {"class", 'c', true},
    {"series", 's', true},
    {"format", 'f', true},
    {"jobs", 'j', true},
    {"parallel", 'p', false},
    {"unsorted", 'u', false},
    {"help", 'h', false},
    {"version", 'V', false},
    {"", '\0', false},
}};

const OptionName* FindOption(std::string_view longName, char letter) {
  for (const OptionName& option : kOptions) {
    if (option.letter == '\0') break;
    if (longName.empty() ? option.letter == letter : option.longName == longName) return &option;
  }
  return nullptr;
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
    default:
      options.Version = true;
      break;
  }
}

}  // namespace

ListParse ParseListArguments(const std::vector<std::string_view>& args) {
  ListParse parse;
  ListOptions& options = parse.options;
  bool optionsDone = false;
  // Takes the value of a valued option: the rest of the argument when there
  // is one, else the next argument.
  auto takeValue = [&](std::size_t& i, const OptionName& option, std::string_view name,
                       std::optional<std::string_view> attached) {
    if (!attached) {
      if (i + 1 >= args.size()) {
        return std::string(name) + " needs a value: " + std::string(ValueHint(option.letter));
      }
      attached = args[++i];
    }
    return ApplyValue(options, option.letter, name, *attached);
  };
  for (std::size_t i = 0; i < args.size() && parse.error.empty(); ++i) {
    const std::string_view arg = args[i];
    // "-500" and "-.5" are targets (refused later as out of range).
    const bool looksNumeric = arg.size() > 1 && (IsDigit(arg[1]) || arg[1] == '.');
    if (optionsDone || arg.size() < 2 || arg[0] != '-' || looksNumeric) {
      const TargetReading target = ReadTarget(arg);
      if (target.Problem != TargetProblem::None) {
        parse.error = TargetProblemText(arg, target.Problem);
      } else {
        options.Targets.push_back(target.Value);
      }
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
  return parse;
}

std::string_view ListUsage() {
  static_assert(kMaxLineLength == 4096, "the usage text names the line length limit");
  return "Usage: ohmpair-list [OPTION]... [TARGET]...\n"
         "\n"
         "Lists the pairs of preferred resistor values that come closest to each\n"
         "TARGET resistance (99 to 2000000 ohms), one per line, as the ohmpair\n"
         "result page shows them: first value, second value, total, target minus\n"
         "total in ohms and in percent, ordered from furthest below the target to\n"
         "furthest above it. With no TARGET, reads one target per line from\n"
         "standard input; blank lines and lines starting with # are skipped.\n"
         "\n"
         "  -c, --class N      tolerance class: 1 = 0.1 % (E96), 2 = 1 % (E48,\n"
         "                     the default), 3 = 5 % (E12)\n"
         "  -s, --series NAME  preferred-value series: E3, E6, E12, E24, E48, E96 or E192\n"
         "                     (the later of --class and --series wins)\n"
         "  -p, --parallel     pairs in parallel (default: in series)\n"
         "  -u, --unsorted     keep the order in which the search found the pairs\n"
         "  -f, --format FMT   text (default), csv or json\n"
         "  -j, --jobs N       list targets from standard input on N threads\n"
         "                     (default: one per core); the output is the same\n"
         "  -h, --help         show this text\n"
         "  -V, --version      show the version\n"
         "\n"
         "A TARGET may be plain (4700, 4700.5), with an exponent (4.7e3), RKM (4R7,\n"
         "4k7, 2M2) or carry a multiplier (4.7k, 2.2M, 470R), optionally followed\n"
         "by ohm or \xCE\xA9. Lines on standard input may be up to 4096 bytes long.\n"
         "k and K mean kilo, M mega, R and r ohms; a lower-case m is refused.\n"
         "\n"
         "Text output with more than one target (or targets from standard input)\n"
         "puts a line naming target, class or series, and connection before each\n"
         "target's matches. CSV has the header\n"
         "target,first_ohms,second_ohms,total_ohms,error_ohms,error_percent\n"
         "and one row per match; JSON is one array with one object per target.\n"
         "Error is target minus total, so positive means the pair falls short.\n"
         "\n"
         "Examples:\n"
         "  ohmpair-list 4k7                     best E48 series pairs for 4.7 kohm\n"
         "  ohmpair-list -c1 -p 1234.5           E96 pairs in parallel\n"
         "  ohmpair-list -s E192 -f csv 1M2 390R two targets as CSV\n"
         "  printf '4k7\\n10k\\n' | ohmpair-list -f json\n"
         "\n"
         "Exit status: 0 when every target was listed, 1 when a target line on\n"
         "standard input was refused (the others are still listed) or output\n"
         "failed, 2 on a bad argument or no target at all (nothing is listed).\n";
}

}  // namespace ohmpair
