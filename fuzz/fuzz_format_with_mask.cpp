// Fuzzing numbers through a mask: any mask, any numbers.
//
// Input: one byte giving the mask's length, the mask, then the numbers as
// raw 64-bit patterns (so NaN, infinities and denormals all turn up).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "display/number_text.h"
#include "display/prepared_mask.h"
#include "display/result_line.h"

namespace {

bool IsFieldChar(char c) { return c == '#' || c == ',' || c == '.' || c == '-'; }

struct Piece {
  std::string text;
  bool field;
};

// The mask as alternating runs of literal and field characters.
std::vector<Piece> Split(std::string_view mask) {
  std::vector<Piece> pieces;
  for (char c : mask) {
    if (pieces.empty() || pieces.back().field != IsFieldChar(c))
      pieces.push_back({"", IsFieldChar(c)});
    pieces.back().text += c;
  }
  return pieces;
}

std::size_t DecimalPlaces(std::string_view field) {
  const std::size_t point = field.find('.');
  if (point == std::string_view::npos) return 0;
  std::size_t places = 0;
  for (char c : field.substr(point + 1)) places += c == '#' ? 1 : 0;
  return places;
}

// One field on its own: exactly its width and close to the number, or the
// overflow form.
void CheckOneField(std::string_view field, double value) {
  const std::string text = ohmpair::FormatWithMask(field, {value});
  if (!text.empty() && text[0] == '%') {
    // A leading blank stands for a plus sign and goes; a minus sign stays.
    const std::string free = ohmpair::FreeNumberText(value);
    if (text != "%" + free.substr(free[0] == ' ' ? 1 : 0)) std::abort();
    return;
  }
  if (!std::isfinite(value) || text.size() != field.size()) std::abort();

  // Right-aligned: blanks, an optional minus sign, digits with commas, and
  // the point only where the field has decimal places.
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) std::abort();
  std::string plain;
  if (text[i] == '-') plain += text[i++];
  const std::size_t places = DecimalPlaces(field);
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',') continue;
    if (!((c >= '0' && c <= '9') || (c == '.' && places > 0))) std::abort();
    plain += c;
  }
  const std::size_t point = plain.find('.');
  if ((point == std::string::npos) != (places == 0)) std::abort();
  if (point != std::string::npos && plain.size() - point - 1 != places) std::abort();

  // Off by at most half a unit of the last place shown, plus what the
  // rounding to 16 significant digits and the cut below 1e-36 may add.
  if (places > 300) return;
  const double shown = std::strtod(plain.c_str(), nullptr);
  const double allowed = 0.5 * std::pow(10.0, -static_cast<double>(places)) * (1 + 1e-9) +
                         1e-15 * std::fabs(value) + 1e-36;
  if (!(std::fabs(shown - value) <= allowed)) std::abort();
}

// Numbers of the size the result lines show, near the places where
// rounding is decided: whole thousandths, tenths or units and halves of
// them, a few ulps either side, of either sign.
std::vector<double> OrdinaryNumbers(const std::vector<double>& raw) {
  std::vector<double> numbers;
  for (const double r : raw) {
    uint64_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    const auto units = static_cast<int64_t>(bits % 4'000'000'001) - 2'000'000'000;
    static constexpr double kScale[] = {1, 0.1, 0.01, 0.001, 0.0001};
    double value = static_cast<double>(units) * kScale[(bits >> 40) % 5];
    for (int ulps = static_cast<int>((bits >> 56) & 7) - 3; ulps != 0; ulps += ulps < 0 ? 1 : -1) {
      value = std::nextafter(value, ulps < 0 ? -INFINITY : INFINITY);
    }
    numbers.push_back(value);
  }
  return numbers;
}

// A mask read once fills exactly as the mask text does.
void CheckPrepared(std::string_view mask, const std::vector<double>& numbers) {
  std::string prepared;
  ohmpair::PreparedMask(mask).Append(prepared, numbers);
  if (prepared != ohmpair::FormatWithMask(mask, numbers)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t maskLength = std::min<std::size_t>(data[0], size - 1);
  const std::string mask(reinterpret_cast<const char*>(data + 1), maskLength);
  std::vector<double> numbers((size - 1 - maskLength) / sizeof(double));
  if (!numbers.empty())
    std::memcpy(numbers.data(), data + 1 + maskLength, numbers.size() * sizeof(double));

  const std::string text = ohmpair::FormatWithMask(mask, numbers);

  // Masks too long to be kept parsed take another path to the same text.
  const std::string padding(300, 'x');
  if (ohmpair::FormatWithMask(padding + mask, numbers) != padding + text) std::abort();

  // The whole text is its pieces rendered one at a time: literals as they
  // are, each field with its own number, until the numbers run out.
  std::string pieces;
  std::size_t next = 0;
  for (const Piece& piece : Split(mask)) {
    if (!piece.field) {
      pieces += piece.text;
      continue;
    }
    if (next == numbers.size()) break;
    CheckOneField(piece.text, numbers[next]);
    pieces += ohmpair::FormatWithMask(piece.text, {numbers[next++]});
  }
  if (pieces != text) std::abort();

  CheckPrepared(mask, numbers);
  const std::vector<double> ordinary = OrdinaryNumbers(numbers);
  for (const std::string_view lineMask :
       {ohmpair::WholeOhmsLineMask, ohmpair::TenthOhmsLineMask, std::string_view("########,.")}) {
    CheckPrepared(lineMask, numbers);
    CheckPrepared(lineMask, ordinary);
  }
  return 0;
}
