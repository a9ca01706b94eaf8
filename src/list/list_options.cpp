#include "list/list_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "display/ascii.h"

namespace ohmpair {

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

std::size_t CountDigits(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - pos;
}

// Power of ten of a multiplier letter, or -1 for a letter that is none.
int MultiplierExponent(char c) {
  switch (c) {
    case 'R':
    case 'r':
      return 0;
    case 'k':
    case 'K':
      return 3;
    case 'M':
      return 6;
    default:
      return -1;
  }
}

// "ohm", "ohms" in any case, or the ohm sign (U+03A9, or U+2126 which
// looks the same), after optional blanks.
bool IsUnit(std::string_view rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest == "\xCE\xA9" || rest == "\xE2\x84\xA6") return true;
  if (rest.size() != 3 && rest.size() != 4) return false;
  constexpr std::string_view kOhms = "ohms";
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (ToLower(rest[i]) != kOhms[i]) return false;
  }
  return true;
}

// digits x 10^exponent, correctly rounded. The digits are at most the
// whole text, so a text longer than the scratch room takes the heap.
double DecimalValue(std::string_view digits, int exponent) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  std::array<char, 64> scratch{};
  std::string heap;
  char* text = scratch.data();
  const std::size_t room = digits.size() + 8;
  if (room > scratch.size()) {
    heap.resize(room);
    text = heap.data();
  }
  char* end = std::copy(digits.begin(), digits.end(), text);
  *end++ = 'e';
  end = std::to_chars(end, text + room, exponent).ptr;
  double value = 0.0;
  std::from_chars(text, end, value);
  return value;
}

}  // namespace

TargetReading ReadTarget(std::string_view text) {
  TargetReading reading;
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++pos;

  // Whole part, then either ".fraction" or a letter standing in for the
  // point (4k7), or a letter after the number (4.7k, 470R).
  const std::size_t wholeStart = pos;
  const std::size_t wholeCount = CountDigits(text, pos);
  pos += wholeCount;
  std::size_t fractionStart = pos;
  std::size_t fractionCount = 0;
  bool point = false;
  if (pos < text.size() && text[pos] == '.') {
    point = true;
    fractionStart = ++pos;
    fractionCount = CountDigits(text, pos);
    pos += fractionCount;
  }
  int exponent = 0;
  if (pos < text.size() && text[pos] == 'm') {
    reading.Problem = TargetProblem::Milli;
    return reading;
  }
  if (pos < text.size() && MultiplierExponent(text[pos]) >= 0) {
    exponent = MultiplierExponent(text[pos++]);
    if (!point) {
      fractionStart = pos;
      fractionCount = CountDigits(text, pos);
      pos += fractionCount;
    }
  }
  if (wholeCount + fractionCount == 0 || (pos < text.size() && !IsUnit(text.substr(pos)))) {
    reading.Problem = TargetProblem::Malformed;
    return reading;
  }

  // The digits on both sides of the point or letter, as one integer.
  std::string_view digits = text.substr(wholeStart, wholeCount);
  std::string joined;
  if (fractionCount > 0) {
    joined.reserve(wholeCount + fractionCount);
    joined.append(digits);
    joined.append(text.substr(fractionStart, fractionCount));
    digits = joined;
  }
  reading.Value = DecimalValue(digits, exponent - static_cast<int>(fractionCount));
  if (negative) reading.Value = -reading.Value;
  if (!(reading.Value >= kLowestTarget && reading.Value <= kHighestTarget)) {
    reading.Problem = TargetProblem::OutOfRange;
  }
  return reading;
}

std::string TargetProblemText(std::string_view text, TargetProblem problem) {
  switch (problem) {
    case TargetProblem::Milli:
      return "target " + Quoted(text) +
             ": a lower-case m would mean milli (write M for mega, k for kilo)";
    case TargetProblem::OutOfRange:
      return "target " + Quoted(text) + " is out of range (" + std::string(kTargetRangeText) + ")";
    default:
      return "target " + Quoted(text) +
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
        return std::string(name) + " must be 1, 2 or 3, not " + Quoted(value);
      }
      options.Series = SeriesOfClass(static_cast<int16_t>(value[0] - '0'));
      return {};
    case 's':
      if (const auto series = SeriesFromText(value)) {
        options.Series = *series;
        return {};
      }
      return std::string(name) + " must be E12, E24, E48, E96 or E192, not " + Quoted(value);
    case 'j': {
      int jobs = 0;
      const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (status != std::errc{} || end != value.data() + value.size() || jobs < 1 ||
          jobs > kMostJobs) {
        return std::string(name) + " must be a whole number from 1 to " +
               std::to_string(kMostJobs) + ", not " + Quoted(value);
      }
      options.Jobs = jobs;
      return {};
    }
    default:
      if (const auto format = FormatFromText(value)) {
        options.Format = *format;
        return {};
      }
      return std::string(name) + " must be text, csv or json, not " + Quoted(value);
  }
}

std::string_view ValueHint(char option) {
  switch (option) {
    case 'c':
      return "1, 2 or 3";
    case 's':
      return "E12, E24, E48, E96 or E192";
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
        parse.error = "unknown option " + Quoted(name);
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
          parse.error = "unknown option " + Quoted(name);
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
         "  -s, --series NAME  preferred-value series: E12, E24, E48, E96 or E192\n"
         "                     (the later of --class and --series wins)\n"
         "  -p, --parallel     pairs in parallel (default: in series)\n"
         "  -u, --unsorted     keep the order in which the search found the pairs\n"
         "  -f, --format FMT   text (default), csv or json\n"
         "  -j, --jobs N       list targets from standard input on N threads\n"
         "                     (default: one per core); the output is the same\n"
         "  -h, --help         show this text\n"
         "  -V, --version      show the version\n"
         "\n"
         "A TARGET may be plain (4700, 4700.5), RKM (4R7, 4k7, 2M2) or carry a\n"
         "multiplier (4.7k, 2.2M, 470R), optionally followed by ohm or \xCE\xA9.\n"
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
