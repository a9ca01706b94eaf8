// The floating-point <charconv> of libstdc++, rebuilt for emscripten's libc++ 13.
// Built on {fmt}'s Dragonbox (shortest digits), snprintf (fixed places, exact in musl) and strtod
// (correctly rounded in musl).
#include "libcxx13_compat.h"

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace {

// Copies a finished text into [first, last) or reports it does not fit.
to_chars_result Put(char* first, char* last, const char* text, size_t size) {
  // The size is checked before the copy, so a buffer that is too short is left untouched. An exact
  // fit is accepted, because no terminator is written.
  if (static_cast<size_t>(last - first) < size) return {last, errc::value_too_large};
  memcpy(first, text, size);
  return {first + size, errc()};
}

// What libstdc++ spells without digits: inf, -inf, nan, -nan.
bool NotFinite(double value, string& text) {
  if (isfinite(value)) return false;
  // signbit also sees the sign of a NaN, which a comparison with zero would miss.
  text = signbit(value) ? "-" : "";
  text += isinf(value) ? "inf" : "nan";
  return true;
}

// A whole double in plain form shows its exact digits, as libstdc++ does.
string ExactWhole(double value) {
  // The largest double has 309 digits before its point. With a sign and the terminator that makes
  // 311 characters, so 330 holds any finite value.
  char buffer[330];
  const int size = snprintf(buffer, sizeof buffer, "%.0f", value);
  return string(buffer, static_cast<size_t>(size));
}

// 1500 is held as digits "15" and exponent 2. The sign is not kept here, so callers carry it
// themselves.
struct Shortest {
  string digits;  // no leading or trailing zeros
  int exponent;   // value = digits * 10^exponent
};

Shortest ShortestOf(double value) {
  // ShortestText deals with zero, infinities and NaN before this is reached, so the value here is
  // finite and not zero.
  const auto decimal = fmt::detail::dragonbox::to_decimal(fabs(value));
  return {to_string(decimal.significand), decimal.exponent};
}

string Scientific(bool negative, const Shortest& s) {
  string text = negative ? "-" : "";
  text += s.digits[0];
  if (s.digits.size() > 1) {
    text += '.';
    text.append(s.digits, 1);
  }
  // The power of ten of the first digit: "15" with exponent 2 gives 2 + 2 - 1 = 3, written
  // 1.5e+03.
  const int shown = s.exponent + static_cast<int>(s.digits.size()) - 1;
  text += shown < 0 ? "e-" : "e+";
  const int magnitude = abs(shown);
  // The exponent has at least two digits, as printf writes it.
  if (magnitude < 10) text += '0';
  text += to_string(magnitude);
  return text;
}

string Plain(double value, const Shortest& s) {
  // Padding the shortest digits with zeros would differ from the exact value for large numbers:
  // 1e23 is stored as 99999999999999991611392.
  if (s.exponent >= 0) return ExactWhole(value);
  string text = signbit(value) ? "-" : "";
  // How many digits stand before the point. "125" with exponent -2 gives 1 and the text 1.25; with
  // exponent -5 it gives -2, so two zeros follow "0." and the text is 0.00125.
  const int point = static_cast<int>(s.digits.size()) + s.exponent;
  if (point > 0) {
    text.append(s.digits, 0, static_cast<size_t>(point));
    text += '.';
    text.append(s.digits, static_cast<size_t>(point));
  } else {
    text += "0.";
    text.append(static_cast<size_t>(-point), '0');
    text += s.digits;
  }
  return text;
}

// Finds the length by arithmetic, without building the text and without counting a sign. "125"
// with exponent -5 gives 2 + 2 + 3 = 7, the length of 0.00125.
size_t PlainLength(const Shortest& s) {
  const int count = static_cast<int>(s.digits.size());
  const int point = count + s.exponent;
  if (s.exponent >= 0) return static_cast<size_t>(point);
  if (point > 0) return static_cast<size_t>(count + 1);
  return static_cast<size_t>(2 - point + count);
}

string ShortestText(double value, chars_format format) {
  string text;
  if (NotFinite(value, text)) return text;
  // Negative zero compares equal to zero, so its sign has to be asked for separately.
  if (value == 0) return signbit(value) ? "-0" : "0";
  const Shortest s = ShortestOf(value);
  const bool negative = signbit(value);
  switch (format) {
    case chars_format::fixed:
      return Plain(value, s);
    case chars_format::scientific:
      return Scientific(negative, s);
    default: {
      // The exponent form only when it is strictly shorter.
      string scientific = Scientific(negative, s);
      // The scientific text already includes its sign, so one is added to the plain side too.
      // 100000 becomes 1e+05 (5 characters against 6), while 10000 ties at 5 and stays plain.
      if (scientific.size() < PlainLength(s) + (negative ? 1 : 0)) return scientific;
      return Plain(value, s);
    }
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word must be given in lower case, since only the input is folded. The length check comes
// first because the range need not end in a terminator.
bool StartsWithNoCase(const char* first, const char* last, const char* word) {
  const size_t size = strlen(word);
  if (static_cast<size_t>(last - first) < size) return false;
  for (size_t i = 0; i < size; ++i) {
    char c = first[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

to_chars_result to_chars(char* first, char* last, double value) {
  const string text = ShortestText(value, chars_format::general);
  return Put(first, last, text.data(), text.size());
}

to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  const string text = ShortestText(value, format);
  return Put(first, last, text.data(), text.size());
}

to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                         int precision) {
  string text;
  if (!NotFinite(value, text)) {
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                                                             : "%.*g";
    // The first call only measures. The second needs one more character for its terminator, which
    // is then removed again.
    const int size = snprintf(nullptr, 0, pattern, precision, value);
    text.resize(static_cast<size_t>(size) + 1);
    snprintf(text.data(), text.size(), pattern, precision, value);
    text.pop_back();
  }
  return Put(first, last, text.data(), text.size());
}

// The pattern libstdc++ accepts (no leading blanks, no '+', no hex), then
// strtod on exactly that text; out of range, as there, leaves value alone.
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (StartsWithNoCase(p, last, "inf")) {
    // "infinity" begins with "inf", so the longer word has to be tried before the length is
    // settled.
    p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, errc()};
  }
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      // The bracketed part is taken only when it is closed: "nan(ab)" is read whole, "nan(ab" ends
      // after "nan".
      const char* q = p + 1;
      while (q != last &&
             (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) {
        ++q;
      }
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -NAN : NAN;
    return {p, errc()};
  }
  bool anyDigit = false;
  // Remembers a digit other than 0, so that a result of zero can later be told from an underflow.
  bool nonZero = false;
  for (; p != last && IsDigit(*p); ++p) {
    anyDigit = true;
    nonZero = nonZero || *p != '0';
  }
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && IsDigit(*p); ++p) {
      anyDigit = true;
      nonZero = nonZero || *p != '0';
    }
  }
  // A lone "-" or "." ends here, with the pointer back at the start to show that nothing was read.
  if (!anyDigit) return {first, errc::invalid_argument};
  // In fixed format the exponent is left unread: "1e5" gives 1 and the end pointer stays on the
  // "e".
  if (format != chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
    // A second pointer looks ahead, so p moves only once an exponent digit is found. "1e+" in
    // general format therefore reads as 1 and stops at the "e".
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    } else if (format == chars_format::scientific) {
      return {first, errc::invalid_argument};
    }
  } else if (format == chars_format::scientific) {
    return {first, errc::invalid_argument};
  }
  // The copy ends exactly at p and brings the terminator strtod needs, which the caller's range
  // may lack.
  const string text(first, p);
  const double read = strtod(text.c_str(), nullptr);
  // "1e-400" comes back as 0 although it has a digit other than 0, so it is out of range; "0e5" is
  // a true zero and is stored.
  if ((isinf(read)) || (read == 0 && nonZero)) return {p, errc::result_out_of_range};
  value = read;
  return {p, errc()};
}

}  // namespace std

#endif
