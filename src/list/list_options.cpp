#include "list/list_options.h"

#include <charconv>

#include "display/result_line.h"
#include "order/match_sort.h"
#include "search/pair_search.h"

namespace ohmpair {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::optional<double> ParsePlainDecimal(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t digits_start = pos;
  std::size_t digit_count = 0;
  while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digit_count;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digit_count;
  }
  if (pos != text.size() || digit_count == 0) return std::nullopt;
  // from_chars takes no '+', and gives the double nearest the decimal text.
  const char* begin = text.data() + digits_start;
  double value = 0.0;
  const auto result = std::from_chars(begin, text.data() + text.size(), value,
                                      std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return text[0] == '-' ? -value : value;
}

ListParse ParseListArguments(const std::vector<std::string_view>& args) {
  ListParse parse;
  ListOptions& options = parse.options;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool looks_numeric = arg.size() > 1 && (IsDigit(arg[1]) || arg[1] == '.');
    if (!options_done && arg.size() > 1 && arg[0] == '-' && !looks_numeric) {
      if (arg == "--") {
        options_done = true;
      } else if (arg == "--help" || arg == "-h") {
        options.Help = true;
      } else if (arg == "--parallel") {
        options.Mode = Connection::Parallel;
      } else if (arg == "--unsorted") {
        options.Sorted = false;
      } else if (arg == "--class" || arg.starts_with("--class=")) {
        std::string_view value;
        if (arg == "--class") {
          if (i + 1 >= args.size()) {
            parse.error = "--class needs a value: 1, 2 or 3";
            return parse;
          }
          value = args[++i];
        } else {
          value = arg.substr(8);
        }
        if (value != "1" && value != "2" && value != "3") {
          parse.error = "--class must be 1, 2 or 3, not " + Quoted(value);
          return parse;
        }
        options.ToleranceClass = static_cast<int16_t>(value[0] - '0');
      } else {
        parse.error = "unknown option " + Quoted(arg);
        return parse;
      }
      continue;
    }
    const std::optional<double> target = ParsePlainDecimal(arg);
    if (!target) {
      parse.error = "target " + Quoted(arg) + " is not a plain decimal number";
      return parse;
    }
    if (!(*target >= kLowestTarget && *target <= kHighestTarget)) {
      parse.error = "target " + Quoted(arg) + " is out of range (99 to 2000000 ohms)";
      return parse;
    }
    options.Targets.push_back(*target);
  }
  if (options.Help) return parse;
  if (options.Targets.empty()) {
    parse.error = "missing TARGET (try --help)";
  } else if (options.Targets.size() > 1) {
    parse.error = "give exactly one TARGET";
  }
  return parse;
}

void AppendListing(std::string& out, ProgramState& state, double target, int16_t toleranceClass,
                   Connection mode, bool sorted) {
  state.TargetValue = target;
  state.ToleranceChoice = toleranceClass;
  state.ConnectionMode = mode;
  RunSearch(state, SelectTable(state));
  if (sorted) OrderSortIndex(state);
  for (int16_t p = 1; p <= state.MatchCount; ++p) {
    AppendMatchLine(out, state, p);
    out.push_back('\n');
  }
}

std::string_view ListUsage() {
  return "Usage: ohmpair-list [--class 1|2|3] [--parallel] [--unsorted] TARGET\n"
         "\n"
         "Lists the pairs of preferred resistor values that come closest to TARGET\n"
         "ohms (99 to 2000000, a plain decimal number), one per line, as the\n"
         "ohmpair result page shows them: first value, second value, total,\n"
         "target minus total in ohms and in percent.\n"
         "\n"
         "  --class N    tolerance class: 1 = 0.1 % (E96), 2 = 1 % (E48, default),\n"
         "               3 = 5 % (E12)\n"
         "  --parallel   pairs in parallel (default: in series)\n"
         "  --unsorted   keep the order in which the search found the pairs\n"
         "               (default: ordered by error, furthest below the target first)\n"
         "  --help       show this text\n"
         "\n"
         "Exit status: 0 on success, 2 on a bad argument.\n";
}

}  // namespace ohmpair
