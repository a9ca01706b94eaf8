// Reading the numbers a divider is asked for in: ratios, gains, voltages, tolerances.
#include "values/divider_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "values/ascii.h"

namespace ohmpair {

namespace {

// A finite decimal in ordinary or exponent form and nothing else; the
// double nearest the decimal, as from_chars rounds.
std::optional<double> ReadDecimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.starts_with('+')) return std::nullopt;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string NotARatio(std::string_view text) {
  return Quoted(text) + " is not a ratio (write a decimal such as 0.25 or a fraction such as 1/3)";
}

Parsed<double> RatioInRange(double ratio, std::string_view text) {
  if (!(ratio > 0.0 && ratio < 1.0)) {
    return Parsed<double>::Bad("ratio " + Quoted(text) +
                               " must lie between 0 and 1 (the output over the input)");
  }
  return Parsed<double>::Good(ratio);
}

std::string NotATolerance(std::string_view text) {
  return Quoted(text) + " is not a tolerance (write a percentage such as 1, 0.5 or 5%)";
}

// The fraction of a finite percentage.
Parsed<double> ToleranceInRange(double percent, std::string_view text) {
  if (!(percent >= 0.0 && percent < 100.0)) {
    return Parsed<double>::Bad("tolerance " + Quoted(text) +
                               " must be at least 0 and below 100 percent");
  }
  return Parsed<double>::Good(percent / 100.0);
}

// The decimal "3.3" of a voltage in RKM form, "3V3": an optional sign,
// digits, V for the point, digits, nothing else. Read as that decimal,
// "3V3" is the same double as "3.3".
std::optional<std::string> RkmVoltsAsDecimal(std::string_view text) {
  std::string decimal(text);
  const std::size_t first = decimal.starts_with('+') || decimal.starts_with('-') ? 1 : 0;
  const std::size_t letter = decimal.find_first_of("Vv");
  if (letter == std::string::npos || letter == first || letter + 1 == decimal.size()) {
    return std::nullopt;
  }
  decimal[letter] = '.';
  for (std::size_t i = first; i < decimal.size(); ++i) {
    if (i != letter && !IsDigit(decimal[i])) return std::nullopt;
  }
  return decimal;
}

// A decimal or a fraction of two decimals; nothing when it is neither, an
// error when it divides by zero. `what` names it in that error.
Parsed<std::optional<double>> ReadFraction(std::string_view text, std::string_view what) {
  const std::string_view number = Trimmed(text);
  std::optional<double> value;
  if (const std::size_t slash = number.find('/'); slash != std::string_view::npos) {
    const std::optional<double> over = ReadDecimal(Trimmed(number.substr(0, slash)));
    const std::optional<double> under = ReadDecimal(Trimmed(number.substr(slash + 1)));
    if (over && under) {
      if (*under == 0.0) {
        return Parsed<std::optional<double>>::Bad(std::string(what) + " " + Quoted(text) +
                                                  " divides by zero");
      }
      value = *over / *under;
    }
  } else {
    value = ReadDecimal(number);
  }
  return Parsed<std::optional<double>>::Good(value);
}

// A fraction above `floor` and finite, `what` and `rule` naming it in the
// messages.
Parsed<double> ReadAbove(std::string_view text, double floor, std::string_view what,
                         std::string_view rule) {
  const Parsed<std::optional<double>> value = ReadFraction(text, what);
  if (!value.Ok()) return Parsed<double>::Bad(value.Error);
  if (!value.Value) {
    return Parsed<double>::Bad(Quoted(text) + " is not a " + std::string(what) +
                               " (write a decimal such as 10 or a fraction such as 47/4.7)");
  }
  if (!(*value.Value > floor && std::isfinite(*value.Value))) {
    return Parsed<double>::Bad(std::string(what) + " " + Quoted(text) + " must be finite and " +
                               std::string(rule));
  }
  return Parsed<double>::Good(*value.Value);
}

}  // namespace

Parsed<double> ParseRatio(std::string_view text) {
  const Parsed<std::optional<double>> value = ReadFraction(text, "ratio");
  if (!value.Ok()) return Parsed<double>::Bad(value.Error);
  // A fraction of two finite decimals may still come to infinity: that is
  // a ratio out of range, not one badly written.
  if (!value.Value) return Parsed<double>::Bad(NotARatio(text));
  return RatioInRange(*value.Value, text);
}

Parsed<double> ParseGain(std::string_view text, bool inverting) {
  if (inverting) return ReadAbove(text, 0.0, "gain", "above 0 (G = R1/R2)");
  return ReadAbove(text, 1.0, "gain", "above 1 (G = 1 + R1/R2)");
}

Parsed<double> ParseResistorRatio(std::string_view text) {
  return ReadAbove(text, 0.0, "ratio", "above 0 (R1/R2)");
}

Parsed<double> CheckRatio(double ratio, std::string_view written) {
  if (!std::isfinite(ratio)) return Parsed<double>::Bad(NotARatio(written));
  return RatioInRange(ratio, written);
}

Parsed<double> ParseVoltage(std::string_view text) {
  std::string_view number = Trimmed(text);
  // Before the unit is taken off, so "3V3V" and "3V3mV" stay refused.
  const std::optional<std::string> rkm = RkmVoltsAsDecimal(number);
  bool milli = false;
  if (number.ends_with('V') || number.ends_with('v')) {
    number.remove_suffix(1);
    if (number.ends_with('m')) {
      number.remove_suffix(1);
      milli = true;
    }
    number = Trimmed(number);
  }
  std::optional<double> value;
  if (rkm) {
    value = ReadDecimal(*rkm);
  } else if (milli && number.find_first_of("eE") == std::string_view::npos) {
    // Shifting the decimal point in the text keeps "3.3mV" the double
    // nearest 0.0033, which dividing 3.3 by 1000 would not always be.
    value = ReadDecimal(std::string(number) + "e-3");
  } else if (const std::optional<double> volts = ReadDecimal(number)) {
    value = milli ? *volts / 1000.0 : *volts;
  }
  if (!value) {
    return Parsed<double>::Bad(Quoted(text) +
                               " is not a voltage (write it like 3.3, 3.3V or 800mV)");
  }
  if (!(*value > 0.0)) return Parsed<double>::Bad("voltage " + Quoted(text) + " must be above 0");
  return Parsed<double>::Good(*value);
}

Parsed<double> ParseTolerancePercent(std::string_view text) {
  std::string_view number = Trimmed(text);
  if (number.ends_with('%')) number = Trimmed(number.substr(0, number.size() - 1));
  const std::optional<double> percent = ReadDecimal(number);
  if (!percent) return Parsed<double>::Bad(NotATolerance(text));
  return ToleranceInRange(*percent, text);
}

Parsed<double> CheckTolerancePercent(double percent, std::string_view written) {
  if (!std::isfinite(percent)) return Parsed<double>::Bad(NotATolerance(written));
  return ToleranceInRange(percent, written);
}

}  // namespace ohmpair
