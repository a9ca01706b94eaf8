// Writing resistances for people in RKM form: 4k7, 0R47, 2M2, 2G2.
#include "values/rkm_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace ohmpair {

namespace {

constexpr std::size_t kValueRoom = 40;

}  // namespace

// Far out values write long runs of zeros, hence a string, not a buffer.
void AppendRkmText(std::string& out, double ohms) {
  if (!(ohms > 0) || !std::isfinite(ohms)) {
    char text[kValueRoom];
    out.append(text, std::to_chars(text, text + sizeof text, ohms).ptr);
    return;
  }
  // The shortest digits and the power of ten of the first one.
  char sci[kValueRoom];
  char* const sciEnd =
      std::to_chars(sci, sci + sizeof sci, ohms, std::chars_format::scientific).ptr;
  const char* const e = std::find(sci, sciEnd, 'e');
  std::string_view digits(sci, static_cast<std::size_t>(e - sci));
  std::string kept;
  for (const char c : digits) {
    if (c != '.') kept += c;
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), sciEnd, exponent);

  char letter = 'R';
  int unitPower = 0;
  if (ohms >= 1e9) {
    letter = 'G';
    unitPower = 9;
  } else if (ohms >= 1e6) {
    letter = 'M';
    unitPower = 6;
  } else if (ohms >= 1e3) {
    letter = 'k';
    unitPower = 3;
  }
  // How many digits stand before the letter.
  const int whole = exponent - unitPower + 1;
  const auto count = static_cast<int>(kept.size());
  if (whole <= 0) {
    out += '0';
    out += letter;
    out.append(static_cast<std::size_t>(-whole), '0');
    out += kept;
  } else if (whole >= count) {
    out += kept;
    out.append(static_cast<std::size_t>(whole - count), '0');
    out += letter;
  } else {
    out.append(kept, 0, static_cast<std::size_t>(whole));
    out += letter;
    out.append(kept, static_cast<std::size_t>(whole));
  }
}

std::string RkmText(double ohms) {
  std::string text;
  AppendRkmText(text, ohms);
  return text;
}

}  // namespace ohmpair
