// The plain text form and the mask fields: a mask read, each number written into its field.
#include "display/number_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "display/exact_decimal.h"
#include "display/mask_fields.h"
#include "values/ascii.h"

namespace ohmpair {

namespace detail {

namespace {

bool IsFieldChar(char c) { return c == '#' || c == ',' || c == '.' || c == '-'; }

// Reads the segment starting at mask[pos] and returns the position after it.
// A leading "-" is the sign column: no digit position, only width, since the
// minus sign is written directly in front of the digits wherever they end up.
// A "-" further inside the run, a second "." and a "," after the point are
// field characters too, so they only widen the field.
std::size_t ReadSegment(std::string_view mask, std::size_t pos, Segment& segment) {
  std::size_t i = pos;
  while (i < mask.size() && !IsFieldChar(mask[i])) ++i;
  segment.LiteralStart = pos;
  segment.LiteralLength = i - pos;
  FieldShape& shape = segment.Field;
  shape = FieldShape{};
  const std::size_t fieldStart = i;
  bool afterPoint = false;
  for (; i < mask.size() && IsFieldChar(mask[i]); ++i) {
    switch (mask[i]) {
      case '#':
        ++(afterPoint ? shape.Places : shape.IntegerPositions);
        break;
      case ',':
        if (!afterPoint) {
          ++shape.IntegerPositions;
          shape.Grouping = true;
        }
        break;
      case '.':
        afterPoint = true;
        break;
      default:
        break;
    }
  }
  shape.Width = i - fieldStart;
  return i;
}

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
  const long long lowest = static_cast<long long>(d.PointPos) - d.Count;
  uint64_t rest = d.Digits;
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

}  // namespace

void ParseMask(std::string_view mask, ParsedMask& parsed) {
  parsed.Text.assign(mask);
  parsed.Blank.assign(mask);
  parsed.Segments.clear();
  Segment segment;
  std::size_t pos = 0;
  do {
    pos = ReadSegment(mask, pos, segment);
    parsed.Segments.push_back(segment);
    const std::size_t fieldStart = segment.LiteralStart + segment.LiteralLength;
    std::fill_n(parsed.Blank.begin() + static_cast<std::ptrdiff_t>(fieldStart), segment.Field.Width,
                ' ');
  } while (segment.Field.Width > 0);
}

uint64_t UnitsNearHalf(double value, std::size_t places) {
  Decimal d = DecimalOf(value);
  RoundToPlaces(d, places);
  if (d.Count == 0) return 0;
  return d.Digits *
         kPow10[static_cast<std::size_t>(d.PointPos - d.Count + static_cast<int>(places))];
}

char* WriteOverflow(char* p, const Decimal& d) {
  *p++ = '%';
  return WriteFreeText(p, d, /*leadingBlank=*/false);
}

char* WriteUnits(char* end, uint64_t units, const FieldShape& shape, const FieldLayout& layout) {
  if (shape.Places > 0) {
    end = WriteDigits(end, units, shape.Places);
    *--end = '.';
  }
  return WriteIntegerDigits(end, units, layout.ShownDigits, layout.Commas);
}

char* WriteField(char* p, const FieldShape& shape, double value, bool fillBlanks) {
  Decimal d = DecimalOf(value);
  if (d.Kind != Decimal::Kind::Finite) return nullptr;
  if (d.Count > 0 && d.PointPos - 1 < -36) d = Decimal{};
  RoundToPlaces(d, shape.Places);
  const std::size_t integerDigits =
      (d.Count > 0 && d.PointPos > 0) ? static_cast<std::size_t>(d.PointPos) : 0;
  const std::optional<FieldLayout> layout = LayoutOf(shape, d.Negative, integerDigits);
  if (!layout) return nullptr;

  // Right-aligned: written from the field's last column leftwards.
  char* const end = p + shape.Width;
  char* q = end;
  if (layout->ShownDigits + shape.Places <= 19) {
    // The units stay below 10^19. After the rounding no digit held lies
    // below the last place.
    uint64_t units = 0;
    if (d.Count > 0) {
      const long long scale =
          static_cast<long long>(d.PointPos) - d.Count + static_cast<long long>(shape.Places);
      units = d.Digits * kPow10[static_cast<std::size_t>(scale)];
    }
    q = WriteUnits(q, units, shape, *layout);
  } else {
    q = WriteWideDigits(q, d, shape.Places, layout->ShownDigits, layout->Commas);
  }
  if (d.Negative) *--q = '-';
  if (fillBlanks) std::fill(p, q, ' ');
  return end;
}

}  // namespace detail

using namespace detail;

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
  out.append(parsed.Blank);
  char* line = out.data() + start;  // again after every resize
  std::ptrdiff_t shift = 0;
  bool moved = false;
  std::size_t end = mask.size();  // how much of the mask the text covers
  std::size_t next = 0;
  auto place = [&](std::size_t maskPos) {
    return line + static_cast<std::ptrdiff_t>(maskPos) + shift;
  };
  for (const Segment& segment : parsed.Segments) {
    if (moved) {
      std::copy_n(parsed.Text.data() + segment.LiteralStart, segment.LiteralLength,
                  place(segment.LiteralStart));
    }
    const std::size_t fieldStart = segment.LiteralStart + segment.LiteralLength;
    if (segment.Field.Width == 0 || next == numbers.size()) {
      end = fieldStart;
      break;
    }
    const double value = numbers[next++];
    if (WriteField(place(fieldStart), segment.Field, value, moved) != nullptr) continue;
    // The overflow form, of at most kLongestOverflow characters.
    out.resize(out.size() + kLongestOverflow);
    line = out.data() + start;
    char* const fieldText = place(fieldStart);
    const char* const overflowEnd = WriteOverflow(fieldText, DecimalOf(value));
    shift += (overflowEnd - fieldText) - static_cast<std::ptrdiff_t>(segment.Field.Width);
    moved = true;
  }
  out.resize(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(start + end) + shift));
}

std::string FormatWithMask(std::string_view mask, std::span<const double> numbers) {
  std::string text;
  AppendWithMask(text, mask, numbers);
  return text;
}

std::string FormatWithMask(std::string_view mask, std::initializer_list<double> numbers) {
  return FormatWithMask(mask, std::span<const double>(numbers.begin(), numbers.size()));
}

}  // namespace ohmpair
