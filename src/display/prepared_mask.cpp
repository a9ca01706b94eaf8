// The prepared masks' shortcut: a result field built in one 128-bit register, then stored.
#include "display/prepared_mask.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "display/exact_decimal.h"
#include "display/mask_fields.h"

namespace ohmpair {

namespace {

using namespace detail;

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
  return shape.Width >= kCompactNarrowest && shape.Width <= kCompactWidth &&
         shape.Places <= kCompactPlaces && shape.IntegerPositions <= kCompactIntegerPositions;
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
  switch (shape.Places) {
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
  if (shape.Places > 0) {
    point = 15 - shape.Places;
    text |= Placed('.', point);
  }
  const std::size_t integerDigits = IntegerDigitsOf(whole, shape.IntegerPositions);
  const std::optional<FieldLayout> layout = LayoutOf(shape, negative, integerDigits);
  if (!layout) return false;
  const uint64_t low = kDigitTriples[whole % 1000];
  const uint64_t middle = kDigitTriples[whole / 1000 % 1000];
  const uint64_t high = kDigitTriples[whole / 1000000];
  std::size_t integerLength = layout->ShownDigits;
  text |= Placed(low, point - 3);
  if (layout->Commas) {
    text |= Placed(',', point - 4) | Placed(middle, point - 7) | Placed(',', point - 8) |
            Placed(high, point - 11);
    integerLength += (layout->ShownDigits - 1) / 3;
  } else {
    text |= Placed(middle, point - 6) | Placed(high, point - 9);
  }
  const std::size_t textStart = point - integerLength;  // at least 1
  const Uint128 kept = kKeptFrom[textStart];
  text = (text & kept) | (kBlanks16 & ~kept);
  // A blank plus 13 is a minus sign. Kept free of a branch: the sign of an
  // error is as good as random.
  text += kMinusBefore[textStart] & (Uint128{0} - static_cast<Uint128>(negative));
  const std::size_t width = shape.Width;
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
  if (!ShortcutUnits(value, shape.Places, negative, units)) return false;
  if (IsCompact(shape)) return WriteCompactField(p, shape, negative, units);
  const int allDigits = DigitCount(units);
  const std::size_t integerDigits = allDigits > static_cast<int>(shape.Places)
                                        ? static_cast<std::size_t>(allDigits) - shape.Places
                                        : 0;
  const std::optional<FieldLayout> layout = LayoutOf(shape, negative, integerDigits);
  if (!layout) return false;
  char* q = WriteUnits(p + shape.Width, units, shape, *layout);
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
      layout->ShownDigits;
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

// The digits of 0..999 without leading zeros (a lone 0 for 0), ending just
// before end, with blanks in the three places' unused ones; returns where
// the digits start.
[[gnu::always_inline]] inline char* WriteLeadingGroup(char* end, uint64_t group) {
  const uint32_t triple = kDigitTriples[group];
  std::memcpy(end - 3, &triple, 3);
  if (group >= 100) return end - 3;
  end[-3] = ' ';
  if (group >= 10) return end - 2;
  end[-2] = ' ';
  return end - 1;
}
[[gnu::always_inline]] inline void WriteGroup(char* at, uint64_t group) {
  const uint32_t triple = kDigitTriples[group];
  std::memcpy(at, &triple, 3);
}

// The ohm columns (ten wide, nine digits, commas while they fit: up to seven
// digits), written into a field that is blank already. Three of the five
// numbers of every result line come here, almost all whole and below ten
// million, so the few sizes are told apart by branches a predictor learns
// rather than assembled in full for every number.
bool WriteOhmsField(char* p, bool negative, uint64_t units) {
  constexpr std::size_t kWidth = 10;
  char* const end = p + kWidth;
  char* start = nullptr;
  if (units < 1000) {
    start = WriteLeadingGroup(end, units);
  } else if (units < 1000000) {
    end[-4] = ',';
    WriteGroup(end - 3, units % 1000);
    start = WriteLeadingGroup(end - 4, units / 1000);
  } else if (units < 10000000) {
    end[-4] = ',';
    WriteGroup(end - 3, units % 1000);
    end[-8] = ',';
    WriteGroup(end - 7, units / 1000 % 1000);
    start = end - 9;
    *start = static_cast<char>('0' + units / 1000000);
  } else if (units < 1000000000) {
    WriteGroup(end - 3, units % 1000);
    WriteGroup(end - 6, units / 1000 % 1000);
    start = WriteLeadingGroup(end - 6, units / 1000000);
  } else {
    return false;
  }
  if (negative) start[-1] = '-';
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
  } else if constexpr (Width == 10 && IntegerPositions == 9 && Places == 0 && Grouping) {
    return WriteOhmsField(p, negative, units);
  } else {
    return WriteCompactField(p, kShape, negative, units);
  }
}

// The field kinds of the result lines and the side panel.
using FieldWriter = bool (*)(char*, const FieldShape&, double);
struct KnownField {
  FieldShape Shape;
  FieldWriter Write;
};
constexpr std::array<KnownField, 4> kKnownFields = {{
    {{10, 9, 0, true}, &WriteKnownField<10, 9, 0, true>},  // ########,.
    {{7, 3, 1, false}, &WriteKnownField<7, 3, 1, false>},  // ###.#,.
    {{7, 6, 0, false}, &WriteKnownField<7, 6, 0, false>},  // -######
    {{7, 2, 3, false}, &WriteKnownField<7, 2, 3, false>},  // -##.###
}};

FieldWriter WriterFor(const FieldShape& shape) {
  for (const KnownField& known : kKnownFields) {
    if (known.Shape.Width == shape.Width &&
        known.Shape.IntegerPositions == shape.IntegerPositions &&
        known.Shape.Places == shape.Places && known.Shape.Grouping == shape.Grouping) {
      return known.Write;
    }
  }
  return &WriteFieldShortcut;
}

}  // namespace

PreparedMask::PreparedMask(std::string_view mask) {
  ParsedMask parsed;
  ParseMask(mask, parsed);
  text_ = std::move(parsed.Text);
  blank_ = std::move(parsed.Blank);
  for (const Segment& segment : parsed.Segments) {
    if (segment.Field.Width == 0) break;
    fields_.push_back(Field{segment.LiteralStart + segment.LiteralLength, segment.Field,
                            WriterFor(segment.Field)});
  }
}

bool PreparedMask::WriteField(std::size_t i, char* text, double value) const {
  const Field& field = fields_[i];
  std::memcpy(text, blank_.data() + field.Start, field.Shape.Width);
  return field.Write(text, field.Shape, value);
}

void PreparedMask::Append(std::string& out, std::span<const double> numbers) const {
  if (numbers.size() >= fields_.size()) {
    const std::size_t start = out.size();
    out.append(blank_);
    char* const line = out.data() + start;
    bool written = true;
    for (std::size_t i = 0; i < fields_.size() && written; ++i) {
      const Field& field = fields_[i];
      written = field.Write(line + field.Start, field.Shape, numbers[i]);
    }
    if (written) return;
    out.resize(start);
  }
  AppendWithMask(out, text_, numbers);
}

}  // namespace ohmpair
