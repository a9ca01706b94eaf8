// Reading a resistance: digits, multiplier letters, the ohm words and the nearest double.
#include "values/resistance_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "values/ascii.h"

namespace ohmpair {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TakeDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return text.substr(start, pos - start);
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
    // Upper case only, as M: the SI letter, and a lower-case g means nothing.
    case 'G':
      return 9;
    default:
      return -1;
  }
}

// "ohm", "ohms" in any case, or the ohm sign (U+03A9, or U+2126 which
// looks the same), after optional spaces or tabs.
bool IsUnit(std::string_view rest) {
  while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
  if (rest == "\xCE\xA9" || rest == "\xE2\x84\xA6") return true;
  if (rest.size() != 3 && rest.size() != 4) return false;
  constexpr std::string_view kOhms = "ohms";
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (ToLower(rest[i]) != kOhms[i]) return false;
  }
  return true;
}

// Far beyond any power of ten a double can hold, and far from overflowing
// the arithmetic below, however long the text.
constexpr int64_t kExponentLimit = int64_t{1} << 40;

// An exponent's digits, saturated at kExponentLimit.
int64_t ExponentValue(std::string_view digits) {
  int64_t value = 0;
  for (const char c : digits) {
    value = std::min(value * 10 + (c - '0'), kExponentLimit);
  }
  return value;
}

// More significant digits than any double's rounding depends on: every
// halfway point between two doubles has fewer.
constexpr std::size_t kKeptDigits = 800;

// The integer written by whole followed by fraction, times 10^scale,
// correctly rounded. Only the significant digits are handed on, at most
// kKeptDigits of them and a sticky 1 for any nonzero digits cut off behind,
// so a line of any length costs fixed room.
double DecimalValue(std::string_view whole, std::string_view fraction, int64_t scale) {
  // A trailing zero is a power of ten; a leading one is nothing.
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.remove_suffix(1);
    ++scale;
  }
  if (fraction.empty()) {
    while (!whole.empty() && whole.back() == '0') {
      whole.remove_suffix(1);
      ++scale;
    }
  }
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  if (whole.empty()) {
    while (!fraction.empty() && fraction.front() == '0') fraction.remove_prefix(1);
  }
  const auto count = static_cast<int64_t>(whole.size() + fraction.size());
  if (count == 0) return 0.0;
  // The power of ten of the leading digit decides the far cases alone.
  const int64_t leading = scale + count - 1;
  if (leading > std::numeric_limits<double>::max_exponent10) {
    return std::numeric_limits<double>::infinity();
  }
  if (leading < std::numeric_limits<double>::min_exponent10 - 20) return 0.0;

  std::array<char, kKeptDigits + 32> text;  // written before it is read
  char* end = text.data();
  std::size_t room = kKeptDigits;
  for (const std::string_view part : {whole, fraction}) {
    const std::size_t taken = std::min(room, part.size());
    end = std::copy_n(part.data(), taken, end);
    room -= taken;
  }
  if (static_cast<std::size_t>(count) > kKeptDigits) {
    *end++ = '1';
    scale += count - static_cast<int64_t>(kKeptDigits) - 1;
  }
  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), scale).ptr;
  double value = 0.0;
  if (std::from_chars(text.data(), end, value).ec == std::errc::result_out_of_range) {
    value = leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

}  // namespace

ResistanceReading ReadResistance(std::string_view text) {
  ResistanceReading reading;
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++pos;

  // Whole part, then either ".fraction" or a letter standing in for the
  // point (4k7), a letter after the number (4.7k, 470R) or an exponent.
  const std::string_view whole = TakeDigits(text, pos);
  std::string_view fraction;
  bool point = false;
  if (pos < text.size() && text[pos] == '.') {
    point = true;
    ++pos;
    fraction = TakeDigits(text, pos);
  }
  int64_t exponent = 0;
  if (pos < text.size() && text[pos] == 'm') {
    reading.Problem = ResistanceProblem::Milli;
    return reading;
  }
  if (pos < text.size() && MultiplierExponent(text[pos]) >= 0) {
    exponent = MultiplierExponent(text[pos++]);
    if (!point) fraction = TakeDigits(text, pos);
  } else if (pos < text.size() && (ToLower(text[pos]) == 'e' || ToLower(text[pos]) == 'd') &&
             !(whole.empty() && fraction.empty())) {
    ++pos;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponentNegative = text[pos++] == '-';
    }
    const std::string_view digits = TakeDigits(text, pos);
    if (digits.empty()) {
      reading.Problem = ResistanceProblem::Malformed;
      return reading;
    }
    exponent = exponentNegative ? -ExponentValue(digits) : ExponentValue(digits);
  }
  if ((whole.empty() && fraction.empty()) || (pos < text.size() && !IsUnit(text.substr(pos)))) {
    reading.Problem = ResistanceProblem::Malformed;
    return reading;
  }
  // A text is shorter than memory, so its digit count fits with room.
  const int64_t scale = exponent - static_cast<int64_t>(fraction.size());
  reading.Value = DecimalValue(whole, fraction, scale);
  if (negative) reading.Value = -reading.Value;
  return reading;
}

}  // namespace ohmpair
