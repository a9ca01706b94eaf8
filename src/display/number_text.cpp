#include "display/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace ohmpair {
namespace {

// ---------------------------------------------------------------------------
// The 16 significant digits of a number.
//
// Result listing formats tens of millions of numbers, so the digits of the
// common values come from exact integer arithmetic rather than a general
// printer: a 53-bit mantissa times a power of ten up to 10^22 needs 128 bits.

__extension__ using Uint128 = unsigned __int128;

constexpr int kSignificantDigits = 16;

template <typename T, std::size_t N>
constexpr std::array<T, N> PowersOfTen() {
  std::array<T, N> powers{};
  T p = 1;
  for (T& entry : powers) {
    entry = p;
    p *= 10;
  }
  return powers;
}
constexpr auto kPow10 = PowersOfTen<uint64_t, 20>();
constexpr auto kPow10Wide = PowersOfTen<Uint128, 23>();

inline int DigitCount(uint64_t value) {
  // bit_width * log10(2) guesses low by at most one.
  const int guess = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
  return guess + (guess < 20 && value >= kPow10[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// A number as the plain text form sees it: value = digits x 10^(pointPos -
// count), where digits has exactly count decimal digits (count 0 for zero).
struct Decimal {
  enum class Kind { Finite, NotANumber, Infinite };
  Kind kind = Kind::Finite;
  bool negative = false;
  bool exponentForm = false;
  uint64_t digits = 0;
  int count = 0;
  int pointPos = 0;
};

// 16 significant digits of a non-whole magnitude in [2^-20, 2^53), rounded
// to nearest with exact halves to even, from the exact binary value.
void RoundExactly(Decimal& d, double magnitude) {
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  // magnitude = mantissa / 2^shift; non-whole, so shift is at least 1.
  const int shift = 52 - binaryExponent;
  // floor(log10 magnitude), first guessed from the binary exponent and a
  // double comparison, then settled by the exact digits.
  static constexpr std::array<double, 24> kDoublePowers = {
      1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,
      1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
  int decimalExponent = (binaryExponent * 78913) >> 18;  // floor(b log10 2)
  if (magnitude >= kDoublePowers[static_cast<std::size_t>(decimalExponent + 8)]) ++decimalExponent;
  Uint128 scaled = 0;
  uint64_t whole = 0;
  for (;;) {
    scaled = mantissa * kPow10Wide[static_cast<std::size_t>(15 - decimalExponent)];
    whole = static_cast<uint64_t>(scaled >> shift);
    if (whole >= kPow10[16]) {
      ++decimalExponent;
    } else if (whole < kPow10[15]) {
      --decimalExponent;
    } else {
      break;
    }
  }
  const Uint128 half = Uint128{1} << (shift - 1);
  const Uint128 rest = scaled & ((Uint128{1} << shift) - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  if (whole == kPow10[16]) {
    whole = kPow10[15];
    ++decimalExponent;
  }
  d.digits = whole;
  d.count = kSignificantDigits;
  d.pointPos = decimalExponent + 1;
}

// The same rounding for the magnitudes outside the exact path; to_chars
// with a precision rounds the exact binary value, halves to even.
void RoundByPrinter(Decimal& d, double magnitude) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  // text: d.ddddddddddddddde[+-]xx[x]
  const char* p = text.data();
  d.digits = 0;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.digits = d.digits * 10 + static_cast<uint64_t>(*p - '0');
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
  d.count = kSignificantDigits;
  d.pointPos = exponent + 1;
}

// Everything but the whole numbers from 1 up to 2^53.
Decimal RoundedDecimalOf(double value) {
  Decimal d;
  if (std::isnan(value)) {
    d.kind = Decimal::Kind::NotANumber;
    return d;
  }
  // Negative zero is no negative number.
  d.negative = value < 0;
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return d;
  if (std::isinf(magnitude)) {
    d.kind = Decimal::Kind::Infinite;
    return d;
  }
  constexpr double kTwoTo53 = 9007199254740992.0;
  constexpr double kTwoToMinus20 = 1.0 / 1048576.0;
  if (magnitude >= kTwoToMinus20 && magnitude < kTwoTo53) {
    RoundExactly(d, magnitude);
  } else {
    // Whole numbers from 2^53 to 10^16 have at most 16 digits, so these
    // digits are all of theirs.
    RoundByPrinter(d, magnitude);
  }
  // Only whole numbers reach 10^16; below 0.1 nothing is whole but zero.
  d.exponentForm = magnitude >= 1e16 || magnitude < 0.1;
  return d;
}

// Kept small so that it inlines: whole numbers are most of what a result
// line shows, and they need no rounding.
inline Decimal DecimalOf(double value) {
  // |value| = mantissa / 2^shift for a normal number: whole, from 1 to
  // 2^53, when no bit of the mantissa lies below the binary point.
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  if (shift >= 0 && shift <= 52 && (mantissa & ((uint64_t{1} << shift) - 1)) == 0) {
    Decimal d;
    d.negative = (bits >> 63) != 0;
    d.digits = mantissa >> shift;
    d.count = DigitCount(d.digits);
    d.pointPos = d.count;
    return d;
  }
  return RoundedDecimalOf(value);
}

// ---------------------------------------------------------------------------
// The plain text form.

// "-1.234567890123456E-308 " is the longest.
constexpr std::size_t kLongestFreeText = 24;

char* WriteText(char* p, std::string_view text) { return std::copy(text.begin(), text.end(), p); }

// Writes the plain text form, optionally without the blank that stands for a
// plus sign, and returns the end.
char* WriteFreeText(char* p, const Decimal& d, bool leadingBlank) {
  if (d.negative) {
    *p++ = '-';
  } else if (leadingBlank) {
    *p++ = ' ';
  }
  if (d.kind == Decimal::Kind::NotANumber) return WriteText(p, "NaN ");
  if (d.kind == Decimal::Kind::Infinite) return WriteText(p, "Inf ");
  if (d.count == 0) return WriteText(p, "0 ");
  std::array<char, 20> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), d.digits).ptr;
  std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  if (d.exponentForm) {
    while (digits.back() == '0') digits.remove_suffix(1);
    *p++ = digits[0];
    if (digits.size() > 1) {
      *p++ = '.';
      p = WriteText(p, digits.substr(1));
    }
    const int exponent = d.pointPos - 1;
    const int size = exponent < 0 ? -exponent : exponent;
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + size / 100);
    *p++ = static_cast<char>('0' + size / 10 % 10);
    *p++ = static_cast<char>('0' + size % 10);
  } else {
    // The point lies at or after the first digit, and a whole number below
    // 10^16 has all its digits here.
    const auto integerDigits = static_cast<std::size_t>(d.pointPos);
    p = WriteText(p, digits.substr(0, integerDigits));
    std::string_view fraction = digits.substr(integerDigits);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    if (!fraction.empty()) {
      *p++ = '.';
      p = WriteText(p, fraction);
    }
  }
  *p++ = ' ';
  return p;
}

// ---------------------------------------------------------------------------
// Masks.

bool IsFieldChar(char c) { return c == '#' || c == ',' || c == '.' || c == '-'; }

// A run of literal characters and the field that follows it; a field of
// width 0 means the mask ends after the literal.
struct Segment {
  std::size_t literalStart = 0;
  std::size_t literalLength = 0;
  FieldShape field;
};

// Reads the segment starting at mask[pos] and returns the position after it.
// A leading "-" is the sign column: no digit position, only width, since the
// minus sign is written directly in front of the digits wherever they end up.
// A "-" further inside the run, a second "." and a "," after the point are
// field characters too, so they only widen the field.
std::size_t ReadSegment(std::string_view mask, std::size_t pos, Segment& segment) {
  std::size_t i = pos;
  while (i < mask.size() && !IsFieldChar(mask[i])) ++i;
  segment.literalStart = pos;
  segment.literalLength = i - pos;
  FieldShape& shape = segment.field;
  shape = FieldShape{};
  const std::size_t fieldStart = i;
  bool afterPoint = false;
  for (; i < mask.size() && IsFieldChar(mask[i]); ++i) {
    switch (mask[i]) {
      case '#':
        ++(afterPoint ? shape.places : shape.integerPositions);
        break;
      case ',':
        if (!afterPoint) {
          ++shape.integerPositions;
          shape.grouping = true;
        }
        break;
      case '.':
        afterPoint = true;
        break;
      default:
        break;
    }
  }
  shape.width = i - fieldStart;
  return i;
}

// A mask read into its segments (the last one without a field), and its
// text with every field blank: the line before any number is written in.
struct ParsedMask {
  std::string text;
  std::string blank;
  std::vector<Segment> segments;
};

void ParseMask(std::string_view mask, ParsedMask& parsed) {
  parsed.text.assign(mask);
  parsed.blank.assign(mask);
  parsed.segments.clear();
  Segment segment;
  std::size_t pos = 0;
  do {
    pos = ReadSegment(mask, pos, segment);
    parsed.segments.push_back(segment);
    const std::size_t fieldStart = segment.literalStart + segment.literalLength;
    std::fill_n(parsed.blank.begin() + static_cast<std::ptrdiff_t>(fieldStart), segment.field.width,
                ' ');
  } while (segment.field.width > 0);
}

// "%" and the plain text form without its leading blank.
constexpr std::size_t kLongestOverflow = 1 + kLongestFreeText;

char* WriteOverflow(char* p, const Decimal& d) {
  *p++ = '%';
  return WriteFreeText(p, d, /*leadingBlank=*/false);
}

// Cuts the digits after the given number of decimal places, rounding the
// 16-digit text with halves away from zero.
void RoundToPlaces(Decimal& d, std::size_t places) {
  const long long kept = static_cast<long long>(d.pointPos) + static_cast<long long>(places);
  if (d.count == 0 || kept >= d.count) return;
  if (kept < 0) {
    // Even the first digit cut off is a leading zero of the fraction.
    d.digits = 0;
    d.count = 0;
    return;
  }
  const uint64_t unit = kPow10[static_cast<std::size_t>(d.count - kept)];
  uint64_t rounded = d.digits / unit;
  if (d.digits % unit >= unit / 2) ++rounded;
  d.digits = rounded;
  d.count = static_cast<int>(kept);
  if (rounded == kPow10[static_cast<std::size_t>(kept)]) {
    // The carry ran through every digit kept: 999.96 becomes 1000.0.
    ++d.count;
    ++d.pointPos;
  }
}

constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the lowest count digits of value leftwards, ending before end, and
// removes them from value; returns where they start. Two at a time, since
// each division waits for the one before.
char* WriteDigits(char* end, uint64_t& value, std::size_t count) {
  for (; count >= 2; count -= 2) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (count > 0) {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return end;
}

// The same for an integer part, with a comma between groups of three when
// grouping.
char* WriteIntegerDigits(char* end, uint64_t value, std::size_t count, bool commas) {
  if (commas) {
    for (; count > 3; count -= 3) {
      end = WriteDigits(end, value, 3);
      *--end = ',';
    }
  }
  return WriteDigits(end, value, count);
}

// The digits of a field too wide for one 64-bit integer, one decimal power
// at a time from the last place up: zeros below the lowest digit held, and
// zeros again once the digits run out.
char* WriteWideDigits(char* end, const Decimal& d, std::size_t places, std::size_t shownDigits,
                      bool commas) {
  const long long lowest = static_cast<long long>(d.pointPos) - d.count;
  uint64_t rest = d.digits;
  auto digitAt = [&](long long power) {
    if (power < lowest) return '0';
    const auto digit = static_cast<char>('0' + rest % 10);
    rest /= 10;
    return digit;
  };
  if (places > 0) {
    for (std::size_t place = places; place > 0; --place) {
      *--end = digitAt(-static_cast<long long>(place));
    }
    *--end = '.';
  }
  for (std::size_t power = 0; power < shownDigits; ++power) {
    if (commas && power > 0 && power % 3 == 0) *--end = ',';
    *--end = digitAt(static_cast<long long>(power));
  }
  return end;
}

// How the integer part of a field is shown: its digits (a lone 0 when it
// has none) and whether commas go between them; empty when the field
// overflows.
struct FieldLayout {
  std::size_t shownDigits = 0;
  bool commas = false;
};

[[gnu::always_inline]] inline std::optional<FieldLayout> LayoutOf(const FieldShape& shape,
                                                                  bool negative,
                                                                  std::size_t integerDigits) {
  if (integerDigits > shape.integerPositions) return std::nullopt;
  FieldLayout layout;
  layout.shownDigits = integerDigits > 0 ? integerDigits : 1;
  layout.commas = shape.grouping && integerDigits + integerDigits / 3 <= shape.integerPositions;
  const std::size_t length = (negative ? 1 : 0) + layout.shownDigits +
                             (layout.commas ? (layout.shownDigits - 1) / 3 : 0) +
                             (shape.places > 0 ? 1 + shape.places : 0);
  if (length > shape.width) return std::nullopt;
  return layout;
}

// Writes the field's digits, held as one integer in units of its last place
// (12.5 with two places is 1250), leftwards from end; returns where they
// start.
char* WriteUnits(char* end, uint64_t units, const FieldShape& shape, const FieldLayout& layout) {
  if (shape.places > 0) {
    end = WriteDigits(end, units, shape.places);
    *--end = '.';
  }
  return WriteIntegerDigits(end, units, layout.shownDigits, layout.commas);
}

// Writes one number into one field, exactly its width, and returns the
// end; nullptr when the number needs the overflow form instead. The blanks
// on the left are written only when asked for.
char* WriteField(char* p, const FieldShape& shape, double value, bool fillBlanks) {
  Decimal d = DecimalOf(value);
  if (d.kind != Decimal::Kind::Finite) return nullptr;
  if (d.count > 0 && d.pointPos - 1 < -36) d = Decimal{};
  RoundToPlaces(d, shape.places);
  const std::size_t integerDigits =
      (d.count > 0 && d.pointPos > 0) ? static_cast<std::size_t>(d.pointPos) : 0;
  const std::optional<FieldLayout> layout = LayoutOf(shape, d.negative, integerDigits);
  if (!layout) return nullptr;

  // Right-aligned: written from the field's last column leftwards.
  char* const end = p + shape.width;
  char* q = end;
  if (layout->shownDigits + shape.places <= 19) {
    // The units stay below 10^19. After the rounding no digit held lies
    // below the last place.
    uint64_t units = 0;
    if (d.count > 0) {
      const long long scale =
          static_cast<long long>(d.pointPos) - d.count + static_cast<long long>(shape.places);
      units = d.digits * kPow10[static_cast<std::size_t>(scale)];
    }
    q = WriteUnits(q, units, shape, *layout);
  } else {
    q = WriteWideDigits(q, d, shape.places, layout->shownDigits, layout->commas);
  }
  if (d.negative) *--q = '-';
  if (fillBlanks) std::fill(p, q, ' ');
  return end;
}

// The shortcut for a number of ordinary size: the rounding to the field's
// places is settled on the double itself, and the 16-digit text is made only
// for a number that lies close to a half of the last place. The 16-digit
// text is within 5e-16 of the number (relative) and the scaled double within
// 1.2e-16, so away from the guard band both round to the same units.
constexpr std::size_t kShortcutPlaces = 8;
constexpr double kShortcutLimit = 1e15;   // scaled magnitudes, well inside 2^53
constexpr double kShortcutGuard = 2e-15;  // relative to the scaled magnitude
// Below this the number could turn 0 by the exponent rule, which drops the
// minus sign too.
constexpr double kShortcutSmallest = 1e-30;
constexpr auto kDoublePow10 = PowersOfTen<double, kShortcutPlaces + 1>();

// The field's units of a number, with its sign; false when the number needs
// the general way.
[[gnu::always_inline]] inline bool ShortcutUnits(double value, std::size_t places, bool& negative,
                                                 uint64_t& units) {
  if (places > kShortcutPlaces) return false;
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * kDoublePow10[places];
  if (!(scaled < kShortcutLimit)) return false;  // also NaN and infinity
  // Negative zero is no negative number.
  negative = value < 0;
  units = 0;
  if (magnitude == 0) return true;
  if (magnitude < kShortcutSmallest) return false;
  // Adding 2^52 rounds to the nearest integer and leaves it in the low
  // bits, without the long latency of conversions; the nearest integer is
  // the rounding wanted unless the number lies close to a half.
  constexpr double kTwoTo52 = 4503599627370496.0;
  const double shifted = scaled + kTwoTo52;
  const double nearest = shifted - kTwoTo52;          // exact
  const double offset = std::fabs(scaled - nearest);  // exact, at most 0.5
  if (0.5 - offset > scaled * kShortcutGuard) {
    units = std::bit_cast<uint64_t>(shifted) - std::bit_cast<uint64_t>(kTwoTo52);
    return true;
  }
  Decimal d = DecimalOf(value);
  RoundToPlaces(d, places);
  if (d.count > 0) {
    units = d.digits *
            kPow10[static_cast<std::size_t>(d.pointPos - d.count + static_cast<int>(places))];
  }
  return true;
}

// "000" to "999" as the bytes of an integer, the first character lowest.
constexpr auto kDigitTriples = [] {
  std::array<uint32_t, 1000> triples{};
  for (uint32_t i = 0; i < 1000; ++i) {
    triples[i] = ('0' + i / 100) | ('0' + i / 10 % 10) << 8 | ('0' + i % 10) << 16;
  }
  return triples;
}();

// The fields of the result lines are put together in a register, 16
// characters, the field's last character in the highest byte, and stored
// with two overlapping stores. Every integer digit position gets its digit,
// zeros included, and a mask then turns what lies left of the text into
// blanks: no branch depends on the number's length, and no store is read
// back.
constexpr std::size_t kCompactWidth = 15;
constexpr std::size_t kCompactNarrowest = 4;
constexpr std::size_t kCompactPlaces = 3;
constexpr std::size_t kCompactIntegerPositions = 9;
constexpr Uint128 kBlanks16 = (Uint128{0x2020202020202020} << 64) | 0x2020202020202020;

constexpr bool IsCompact(const FieldShape& shape) {
  return shape.width >= kCompactNarrowest && shape.width <= kCompactWidth &&
         shape.places <= kCompactPlaces && shape.integerPositions <= kCompactIntegerPositions;
}

// The digits of a field's integer part (none for 0), or one more than the
// field holds. With the positions known in advance these are independent
// comparisons: a shorter wait than DigitCount's chain of steps.
[[gnu::always_inline]] inline std::size_t IntegerDigitsOf(uint64_t whole, std::size_t positions) {
  if (whole >= kPow10[positions]) return positions + 1;
  std::size_t digits = 0;
  for (std::size_t k = 0; k < positions; ++k) digits += whole >= kPow10[k] ? 1 : 0;
  return digits;
}

// Table look-ups in place of shifts by a variable amount, which a 128-bit
// value makes into several instructions with branches or moves: all the
// bytes from position i on, and 13 (a minus sign less a blank) at position
// i - 1.
constexpr auto kKeptFrom = [] {
  std::array<Uint128, 16> masks{};
  for (std::size_t i = 0; i < masks.size(); ++i) masks[i] = ~Uint128{0} << (8 * i);
  return masks;
}();
constexpr auto kMinusBefore = [] {
  std::array<Uint128, 16> minus{};
  for (std::size_t i = 1; i < minus.size(); ++i) minus[i] = Uint128{'-' - ' '} << (8 * (i - 1));
  return minus;
}();

// The characters put at byte position at (0 is the leftmost of the 16).
[[gnu::always_inline]] inline Uint128 Placed(uint64_t characters, std::size_t at) {
  return Uint128{characters} << (8 * at);
}

[[gnu::always_inline]] inline bool WriteCompactField(char* p, const FieldShape& shape,
                                                     bool negative, uint64_t units) {
  uint64_t whole = units;
  uint64_t fraction = 0;
  Uint128 text = 0;
  std::size_t point = 16;  // where the integer part ends
  switch (shape.places) {
    case 1:
      whole = units / 10;
      fraction = units % 10;
      text = Placed('0' + fraction, 15);
      break;
    case 2:
      whole = units / 100;
      fraction = units % 100;
      text = Placed(kDigitTriples[fraction] >> 8, 14);
      break;
    case 3:
      whole = units / 1000;
      fraction = units % 1000;
      text = Placed(kDigitTriples[fraction], 13);
      break;
    default:
      break;
  }
  if (shape.places > 0) {
    point = 15 - shape.places;
    text |= Placed('.', point);
  }
  const std::size_t integerDigits = IntegerDigitsOf(whole, shape.integerPositions);
  const std::optional<FieldLayout> layout = LayoutOf(shape, negative, integerDigits);
  if (!layout) return false;
  const uint64_t low = kDigitTriples[whole % 1000];
  const uint64_t middle = kDigitTriples[whole / 1000 % 1000];
  const uint64_t high = kDigitTriples[whole / 1000000];
  std::size_t integerLength = layout->shownDigits;
  text |= Placed(low, point - 3);
  if (layout->commas) {
    text |= Placed(',', point - 4) | Placed(middle, point - 7) | Placed(',', point - 8) |
            Placed(high, point - 11);
    integerLength += (layout->shownDigits - 1) / 3;
  } else {
    text |= Placed(middle, point - 6) | Placed(high, point - 9);
  }
  const std::size_t textStart = point - integerLength;  // at least 1
  const Uint128 kept = kKeptFrom[textStart];
  text = (text & kept) | (kBlanks16 & ~kept);
  // A blank plus 13 is a minus sign. Kept free of a branch: the sign of an
  // error is as good as random.
  text += kMinusBefore[textStart] & (Uint128{0} - static_cast<Uint128>(negative));
  const std::size_t width = shape.width;
  const auto first = text >> (8 * (16 - width));
  if (width >= 8) {
    const auto head = static_cast<uint64_t>(first);
    const auto tail = static_cast<uint64_t>(text >> 64);
    std::memcpy(p, &head, 8);
    std::memcpy(p + width - 8, &tail, 8);
  } else {
    const auto head = static_cast<uint32_t>(first);
    const auto tail = static_cast<uint32_t>(text >> 96);
    std::memcpy(p, &head, 4);
    std::memcpy(p + width - 4, &tail, 4);
  }
  return true;
}

// Writes one number into one field the way WriteField does, into a field
// that is blank already; false, with the field in any state, when the
// number needs the general way.
bool WriteFieldShortcut(char* p, const FieldShape& shape, double value) {
  bool negative = false;
  uint64_t units = 0;
  if (!ShortcutUnits(value, shape.places, negative, units)) return false;
  if (IsCompact(shape)) return WriteCompactField(p, shape, negative, units);
  const int allDigits = DigitCount(units);
  const std::size_t integerDigits = allDigits > static_cast<int>(shape.places)
                                        ? static_cast<std::size_t>(allDigits) - shape.places
                                        : 0;
  const std::optional<FieldLayout> layout = LayoutOf(shape, negative, integerDigits);
  if (!layout) return false;
  char* q = WriteUnits(p + shape.width, units, shape, *layout);
  if (negative) *--q = '-';
  return true;
}

// A field of at most 8 characters without grouping fits one 64-bit
// register: the same assembly as WriteCompactField on the last 8 of its 16
// characters, with every shift but the text's start a constant.
template <std::size_t Width, std::size_t IntegerPositions, std::size_t Places>
bool WriteNarrowField(char* p, bool negative, uint64_t units) {
  static_assert(Width >= kCompactNarrowest && Width <= 8 && Places <= kCompactPlaces);
  constexpr FieldShape kShape{Width, IntegerPositions, Places, false};
  constexpr uint64_t kPlacesPower = kPow10[Places];
  const uint64_t whole = units / kPlacesPower;
  const uint64_t fraction = units % kPlacesPower;
  const std::size_t integerDigits = IntegerDigitsOf(whole, IntegerPositions);
  const std::optional<FieldLayout> layout = LayoutOf(kShape, negative, integerDigits);
  if (!layout) return false;
  // Characters at positions 0..7; a group placed partly left of 0 loses its
  // leading zeros, which would be blanked anyway.
  constexpr int kPoint = Places > 0 ? 7 - static_cast<int>(Places) : 8;
  auto placed = [](uint64_t characters, int at) {
    return at >= 0 ? characters << (8 * at) : characters >> (-8 * at);
  };
  uint64_t text = placed(kDigitTriples[whole % 1000], kPoint - 3);
  if constexpr (IntegerPositions > 3) {
    text |= placed(kDigitTriples[whole / 1000 % 1000], kPoint - 6);
  }
  if constexpr (Places > 0) {
    text |= placed('.', kPoint) | placed(kDigitTriples[fraction] >> (8 * (3 - Places)), kPoint + 1);
  }
  const std::size_t textStart =
      static_cast<std::size_t>(8 - static_cast<int>(Places > 0 ? 1 + Places : 0)) -
      layout->shownDigits;
  const uint64_t kept = ~uint64_t{0} << (8 * textStart);
  text = (text & kept) | (uint64_t{0x2020202020202020} & ~kept);
  // Only a negative number needs the column before the text, and then it
  // has one; for the others the shift is harmless.
  text += ((uint64_t{0} - static_cast<uint64_t>(negative)) & ('-' - ' '))
          << ((8 * (textStart - 1)) & 63);
  const auto head = static_cast<uint32_t>(text >> (8 * (8 - Width)));
  const auto tail = static_cast<uint32_t>(text >> 32);
  std::memcpy(p, &head, 4);
  std::memcpy(p + Width - 4, &tail, 4);
  return true;
}

// The same for one field kind known in advance, so that every length and
// position but the number's own is a constant.
template <std::size_t Width, std::size_t IntegerPositions, std::size_t Places, bool Grouping>
bool WriteKnownField(char* p, const FieldShape& /*shape*/, double value) {
  constexpr FieldShape kShape{Width, IntegerPositions, Places, Grouping};
  static_assert(IsCompact(kShape));
  bool negative = false;
  uint64_t units = 0;
  if (!ShortcutUnits(value, Places, negative, units)) return false;
  if constexpr (Width <= 8 && !Grouping && IntegerPositions <= 6) {
    return WriteNarrowField<Width, IntegerPositions, Places>(p, negative, units);
  } else {
    return WriteCompactField(p, kShape, negative, units);
  }
}

// The field kinds of the result lines and the side panel.
using FieldWriter = bool (*)(char*, const FieldShape&, double);
struct KnownField {
  FieldShape shape;
  FieldWriter write;
};
constexpr std::array<KnownField, 4> kKnownFields = {{
    {{10, 9, 0, true}, &WriteKnownField<10, 9, 0, true>},  // ########,.
    {{7, 3, 1, false}, &WriteKnownField<7, 3, 1, false>},  // ###.#,.
    {{7, 6, 0, false}, &WriteKnownField<7, 6, 0, false>},  // -######
    {{7, 2, 3, false}, &WriteKnownField<7, 2, 3, false>},  // -##.###
}};

FieldWriter WriterFor(const FieldShape& shape) {
  for (const KnownField& known : kKnownFields) {
    if (known.shape.width == shape.width &&
        known.shape.integerPositions == shape.integerPositions &&
        known.shape.places == shape.places && known.shape.grouping == shape.grouping) {
      return known.write;
    }
  }
  return &WriteFieldShortcut;
}

// ---------------------------------------------------------------------------
// Typed entries.

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "&" forms: the digits make an unsigned 16-bit value read as signed.
double RadixNumber(std::string_view text) {
  std::size_t i = 1;  // after "&"
  int radix = 8;
  if (i < text.size()) {
    switch (Upper(text[i])) {
      case 'H':
        radix = 16;
        ++i;
        break;
      case 'B':
        radix = 2;
        ++i;
        break;
      case 'O':
      case 'Q':
        ++i;
        break;
      default:
        break;  // "&" directly followed by octal digits
    }
  }
  uint32_t value = 0;
  bool anyDigit = false;
  for (; i < text.size() && DigitValue(text[i]) < radix; ++i) {
    value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(DigitValue(text[i]));
    if (value > 0xFFFF) return 0;
    anyDigit = true;
  }
  if (!anyDigit) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string FreeNumberText(double value) {
  std::array<char, kLongestFreeText> text{};
  char* end = WriteFreeText(text.data(), DecimalOf(value), /*leadingBlank=*/true);
  return std::string(text.data(), end);
}

// The output is the mask with each field replaced by its number, left to
// right. Numbers beyond the last field are ignored; when numbers run out,
// the text ends where the first field without a number would begin; a mask
// without fields comes out as it is.
void AppendWithMask(std::string& out, std::string_view mask, std::span<const double> numbers) {
  // Reading the mask on every call is cheap enough: the result lines, the one
  // place that fills masks in bulk, go through PreparedMask instead.
  ParsedMask parsed;
  ParseMask(mask, parsed);
  // The line starts as the mask with blank fields, so the literals are in
  // place and each number is written into its field where it stands. Only
  // an overflow moves what follows it; from then on literals are copied
  // and blanks written to the new places.
  const std::size_t start = out.size();
  out.append(parsed.blank);
  char* line = out.data() + start;  // again after every resize
  std::ptrdiff_t shift = 0;
  bool moved = false;
  std::size_t end = mask.size();  // how much of the mask the text covers
  std::size_t next = 0;
  auto place = [&](std::size_t maskPos) {
    return line + static_cast<std::ptrdiff_t>(maskPos) + shift;
  };
  for (const Segment& segment : parsed.segments) {
    if (moved) {
      std::copy_n(parsed.text.data() + segment.literalStart, segment.literalLength,
                  place(segment.literalStart));
    }
    const std::size_t fieldStart = segment.literalStart + segment.literalLength;
    if (segment.field.width == 0 || next == numbers.size()) {
      end = fieldStart;
      break;
    }
    const double value = numbers[next++];
    if (WriteField(place(fieldStart), segment.field, value, moved) != nullptr) continue;
    // The overflow form, of at most kLongestOverflow characters.
    out.resize(out.size() + kLongestOverflow);
    line = out.data() + start;
    char* const fieldText = place(fieldStart);
    const char* const overflowEnd = WriteOverflow(fieldText, DecimalOf(value));
    shift += (overflowEnd - fieldText) - static_cast<std::ptrdiff_t>(segment.field.width);
    moved = true;
  }
  out.resize(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(start + end) + shift));
}

PreparedMask::PreparedMask(std::string_view mask) {
  ParsedMask parsed;
  ParseMask(mask, parsed);
  text_ = std::move(parsed.text);
  blank_ = std::move(parsed.blank);
  for (const Segment& segment : parsed.segments) {
    if (segment.field.width == 0) break;
    fields_.push_back(Field{segment.literalStart + segment.literalLength, segment.field,
                            WriterFor(segment.field)});
  }
}

void PreparedMask::Append(std::string& out, std::span<const double> numbers) const {
  if (numbers.size() >= fields_.size()) {
    const std::size_t start = out.size();
    out.append(blank_);
    char* const line = out.data() + start;
    bool written = true;
    for (std::size_t i = 0; i < fields_.size() && written; ++i) {
      const Field& field = fields_[i];
      written = field.write(line + field.start, field.shape, numbers[i]);
    }
    if (written) return;
    out.resize(start);
  }
  AppendWithMask(out, text_, numbers);
}

std::string FormatWithMask(std::string_view mask, std::span<const double> numbers) {
  std::string text;
  AppendWithMask(text, mask, numbers);
  return text;
}

std::string FormatWithMask(std::string_view mask, std::initializer_list<double> numbers) {
  return FormatWithMask(mask, std::span<const double>(numbers.begin(), numbers.size()));
}

double NumberFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (!text.empty() && text[0] == '&') return RadixNumber(text);

  i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The mantissa's digits, leading zeros included, are copied into a form
  // from_chars rounds correctly: an integer and a power of ten.
  constexpr int kMaxMantissaDigits = 18;
  std::array<char, kMaxMantissaDigits + 8> canonical{};
  int digitCount = 0;
  int fractionDigits = 0;
  auto takeDigits = [&](bool fraction) {
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (digitCount < kMaxMantissaDigits) {
        canonical[static_cast<std::size_t>(digitCount)] = text[i];
      }
      ++digitCount;
      if (fraction) ++fractionDigits;
    }
  };
  takeDigits(false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    takeDigits(true);
  }
  if (digitCount == 0 || digitCount > kMaxMantissaDigits) return 0;

  int exponent = 0;
  if (i < text.size() && (Upper(text[i]) == 'E' || Upper(text[i]) == 'D')) {
    ++i;
    bool exponentNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i])) return 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 324) return 0;
    }
    if (exponentNegative) exponent = -exponent;
  }
  const int scale = exponent - fractionDigits;
  if (scale < -306 || scale > 306) return 0;

  char* end = canonical.data() + digitCount;
  *end++ = 'e';
  end = std::to_chars(end, canonical.data() + canonical.size(), scale).ptr;
  double magnitude = 0;
  const auto result = std::from_chars(canonical.data(), end, magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the largest double: the nearest representable value in the
    // sense of IEEE rounding is infinity. (The smallest reachable value,
    // 10^-306, is well inside the normal range.)
    magnitude = std::numeric_limits<double>::infinity();
  }
  if (magnitude == 0) return 0;
  return negative ? -magnitude : magnitude;
}

std::optional<int16_t> RoundToChoice(double value) {
  if (!(std::fabs(value) < 65536.0)) return std::nullopt;  // also NaN
  double rounded = std::floor(value);
  const double fraction = value - rounded;  // exact for every double
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += 1;
  if (rounded < std::numeric_limits<int16_t>::min() ||
      rounded > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(rounded);
}

}  // namespace ohmpair
