// ohmpair-list's own readers of the options' notations, for front ends that take them as text.
// Their messages are thrown as std::invalid_argument.
#include <charconv>
#include <stdexcept>

#include "ohmpair/solver.h"
#include "values/divider_text.h"
#include "values/part_value_text.h"
#include "values/parts.h"
#include "values/target_text.h"

namespace ohmpair {

namespace {

template <typename T>
T Checked(Parsed<T> parsed) {
  if (!parsed.Ok()) throw std::invalid_argument(parsed.Error);
  return std::move(parsed.Value);
}

}  // namespace

double read_network_target(std::string_view text) { return Checked(ReadNetworkTarget(text)); }

double read_resistance(std::string_view text) {
  // The list reader holds a value to what a part can be; a comma would make
  // it two.
  if (text.find(',') == std::string_view::npos) {
    const std::vector<double> values = Checked(ParseValueList(text, ReadPartValue));
    if (values.size() == 1) return values.front();
  }
  throw std::invalid_argument(Quoted(text) + " is not a resistance value");
}

std::vector<double> read_resistances(std::string_view text) {
  return Checked(ParseValueList(text, ReadPartValue));
}

OhmsInterval read_ohms_range(std::string_view text, OhmsInterval open) {
  const OhmRange range =
      Checked(ParseOhmRange(text, ReadPartValue, {open.min_ohms, open.max_ohms}));
  return {range.Min, range.Max};
}

double read_tolerance_percent(std::string_view text) {
  Checked(ParseTolerancePercent(text));
  // The percent as written, not the fraction times 100, so that "0.3%" is
  // the double 0.3 a number would have been.
  std::string_view number = Trimmed(text);
  if (number.ends_with('%')) number = Trimmed(number.substr(0, number.size() - 1));
  if (number.starts_with('+')) number.remove_prefix(1);
  double percent = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), percent,
                  std::chars_format::general);
  return percent;
}

double read_voltage(std::string_view text) { return Checked(ParseVoltage(text)); }

double read_ratio(std::string_view text) { return Checked(ParseRatio(text)); }

}  // namespace ohmpair
