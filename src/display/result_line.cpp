// Match lines through the two prepared masks, and the line writer that builds them in words.
#include "display/result_line.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "display/mask_fields.h"
#include "display/prepared_mask.h"
#include "search/search_record.h"
#include "values/ascii.h"
#include "values/preferred_tables.h"

namespace ohmpair {

MatchFigures FiguresAt(const SearchRecord& s, double target, Connection mode,
                       int16_t listPosition) {
  const MatchRow& row =
      s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(listPosition)])];
  return FiguresOf(PreferredOhms(row.FirstMantissa, row.FirstDecade),
                   PreferredOhms(row.SecondMantissa, row.SecondDecade), target, mode);
}

void AppendMatchLine(std::string& out, const SearchRecord& s, double target, Connection mode,
                     int16_t listPosition) {
  AppendMatchLine(out, FiguresAt(s, target, mode, listPosition));
}

namespace {

// Read once: the listing fills these two masks for every line it writes.
const PreparedMask& LineMaskFor(double second) {
  static const PreparedMask kWholeOhms(WholeOhmsLineMask);
  static const PreparedMask kTenthOhms(TenthOhmsLineMask);
  return second < 100.0 ? kTenthOhms : kWholeOhms;
}

std::array<double, 5> FieldsOf(const MatchFigures& f) {
  return {f.First, f.Second, f.Total, f.Error, f.ErrorPercent};
}

}  // namespace

void AppendMatchLine(std::string& out, const MatchFigures& f) {
  LineMaskFor(f.Second).Append(out, FieldsOf(f));
}

namespace {

using detail::kDigitTriples;
using detail::ShortcutUnits;

// Where the fields stand in both masks: the second column differs between
// them, but its field and the literal before it always end where the total
// begins, and from there on the masks are the same.
constexpr std::size_t kSecondStart = 10;
constexpr std::size_t kTotalStart = 22;
constexpr std::size_t kErrorStart = 33;
constexpr std::size_t kPercentStart = 42;
constexpr std::string_view kSharedTail = " ########,. -######  -##.###";
static_assert(WholeOhmsLineMask.substr(kTotalStart - 1) == kSharedTail);
static_assert(TenthOhmsLineMask.substr(kTotalStart - 1) == kSharedTail);
static_assert(WholeOhmsLineMask.find(' ') == kSecondStart &&
              TenthOhmsLineMask.find(' ') == kSecondStart);
static_assert(kSharedTail.find('-') + kTotalStart - 1 == kErrorStart &&
              kSharedTail.rfind('-') + kTotalStart - 1 == kPercentStart);
static_assert(WholeOhmsLineMask.size() + 1 == MatchLineWriter::kLineLength);

// The fields below are put together in 64-bit words, the first character in
// the lowest byte, from the tables of digit pairs and triples: the digits
// with their leading zeros, which a mask then turns into blanks, so that no
// branch depends on a number's length (the error's sign is as good as
// random).
constexpr uint64_t kBlanks = 0x2020202020202020;
constexpr uint64_t kZeros = 0x3030303030303030;
constexpr uint64_t kMinusLessBlank = '-' - ' ';

// The number of leading zeros of eight digits: 7 for 0, whose one digit is
// shown.
[[gnu::always_inline]] inline unsigned LeadingZeros(uint64_t digits) {
  return static_cast<unsigned>(std::countr_zero((digits - kZeros) | uint64_t{1} << 56)) / 8;
}

// Bytes from position `from` on kept, the ones before it blank.
[[gnu::always_inline]] inline uint64_t BlankBefore(uint64_t text, unsigned from) {
  const uint64_t kept = ~uint64_t{0} << (8 * from);
  return (text & kept) | (kBlanks & ~kept);
}

// A minus sign in the blank at position `at`, when negative.
[[gnu::always_inline]] inline uint64_t SignAt(uint64_t text, bool negative, unsigned at) {
  return text + ((static_cast<uint64_t>(negative) * kMinusLessBlank) << (8 * at));
}

// The total, ten columns with commas while the digits fit in nine (up to
// seven digits), for units below 10^8: the field's first eight characters,
// then its last two and the blank after it.
[[gnu::always_inline]] inline void TotalText(uint64_t units, uint64_t& head, uint64_t& tail) {
  // The eight digits, leading zeros included.
  const auto thousands = static_cast<uint32_t>(units) / 1000;
  const auto millions = thousands / 1000;
  uint16_t pair = 0;
  std::memcpy(&pair, &kDigitPairs[2 * millions], 2);
  const uint64_t digits = pair | uint64_t{kDigitTriples[thousands - millions * 1000]} << 16 |
                          uint64_t{kDigitTriples[static_cast<uint32_t>(units) - thousands * 1000]}
                              << 40;
  const unsigned zeros = LeadingZeros(digits);
  tail = digits >> 48 | uint64_t{' '} << 16;
  if (zeros == 0) {
    head = 0x2020 | digits << 16;
    return;
  }
  // " d,ddd,dd" then "d" "d": the first digit is a leading zero here.
  head = ' ' | (digits & 0xFF00) | uint64_t{','} << 16 | (digits & 0xFFFFFF0000) << 8 |
         uint64_t{','} << 48 | (digits & 0xFF0000000000) << 16;
  // Where the text starts, by leading zeros: seven digits from 1, six from
  // 3, and so on down to one digit at 9.
  static constexpr std::array<uint8_t, 8> kStart = {0, 1, 3, 4, 5, 7, 8, 9};
  const unsigned start = kStart[zeros];
  if (start < 8) {
    head = BlankBefore(head, start);
  } else {
    head = kBlanks;
    if (start == 9) tail = (tail & ~uint64_t{0xFF}) | ' ';
  }
}

// The error, seven columns of whole ohms, for units below 10^6, and the
// blank after it: the sign column, then three digits and three digits.
[[gnu::always_inline]] inline uint64_t ErrorText(bool negative, uint64_t units) {
  const auto high = static_cast<uint32_t>(units) / 1000;
  const auto low = static_cast<uint32_t>(units) - high * 1000;
  const uint64_t digits = uint64_t{kDigitTriples[high]} << 8 | uint64_t{kDigitTriples[low]} << 32;
  // The first digit that is not a leading zero, the last one at least.
  const auto start = static_cast<unsigned>(
      std::countr_zero((digits - 0x0030303030303000) | uint64_t{1} << 48) / 8);
  const uint64_t text = BlankBefore(digits | uint64_t{' '} << 56, start);
  return SignAt(text, negative, start - 1);
}

// The blank before the percentage and the percentage, seven columns with
// three places, for units below 10^5.
[[gnu::always_inline]] inline uint64_t PercentText(bool negative, uint64_t units) {
  const auto whole = static_cast<uint32_t>(units) / 1000;
  const auto fraction = static_cast<uint32_t>(units) - whole * 1000;
  uint16_t pair = 0;
  std::memcpy(&pair, &kDigitPairs[2 * whole], 2);
  uint64_t text =
      0x2020 | uint64_t{pair} << 16 | uint64_t{'.'} << 32 | uint64_t{kDigitTriples[fraction]} << 40;
  const bool oneDigit = whole < 10;
  // The tens digit is a leading zero then: a blank instead.
  text -= static_cast<uint64_t>(oneDigit) * (uint64_t{'0' - ' '} << 16);
  return SignAt(text, negative, oneDigit ? 2 : 1);
}

// The texts of a line's total, error and percentage, as the words they are
// stored as; false when one of the numbers needs the general way.
struct NumberTexts {
  uint64_t TotalHead = 0;
  uint64_t TotalTail = 0;
  uint64_t Error = 0;
  uint64_t Percent = 0;
};

[[gnu::always_inline]] inline bool MakeNumberTexts(const MatchFigures& f, NumberTexts& texts) {
  if constexpr (std::endian::native != std::endian::little) return false;
  bool totalNegative = false;
  bool errorNegative = false;
  bool percentNegative = false;
  uint64_t total = 0;
  uint64_t error = 0;
  uint64_t percent = 0;
  // Anything past these sizes overflows its field or changes its layout.
  if (!ShortcutUnits(f.Total, 0, totalNegative, total) || totalNegative || total >= 100000000 ||
      !ShortcutUnits(f.Error, 0, errorNegative, error) || error >= 1000000 ||
      !ShortcutUnits(f.ErrorPercent, 3, percentNegative, percent) || percent >= 100000) {
    return false;
  }
  TotalText(total, texts.TotalHead, texts.TotalTail);
  texts.Error = ErrorText(errorNegative, error);
  texts.Percent = PercentText(percentNegative, percent);
  return true;
}

// After the columns: each store covers what the one before left over.
[[gnu::always_inline]] inline char* StoreNumberTexts(char* line, const NumberTexts& texts) {
  std::memcpy(line + kTotalStart, &texts.TotalHead, 8);
  std::memcpy(line + kTotalStart + 8, &texts.TotalTail, 8);
  std::memcpy(line + kErrorStart, &texts.Error, 8);
  std::memcpy(line + kPercentStart - 1, &texts.Percent, 8);
  line[MatchLineWriter::kLineLength - 1] = '\n';
  return line + MatchLineWriter::kLineLength;
}

}  // namespace

MatchLineWriter::MatchLineWriter(const SeriesLadder& ladder) : columns_(ladder.Slots()) {
  const PreparedMask& whole = LineMaskFor(100.0);
  const PreparedMask& tenth = LineMaskFor(0.0);
  // The columns' texts are stored at those places: only masks laid out so
  // get any.
  auto laidOut = [](const PreparedMask& mask) {
    return mask.FieldCount() == 5 && mask.FieldStart(0) == 0 &&
           mask.FieldStart(1) + mask.FieldWidth(1) == kTotalStart - 1 &&
           mask.FieldStart(2) == kTotalStart && mask.Blank().size() >= kSecondStart + kColumnRoom;
  };
  if (!laidOut(whole) || !laidOut(tenth)) return;
  std::array<char, kColumnRoom> other{};
  for (std::size_t slot = 0; slot < columns_.size(); ++slot) {
    const double value = ladder.SlotOhms(slot);
    Columns& c = columns_[slot];
    // The first column is the same field in both masks; its text is used
    // only where both write it alike.
    c.FirstMade = whole.FieldWidth(0) == tenth.FieldWidth(0) &&
                  whole.WriteField(0, c.First.data(), value) &&
                  tenth.WriteField(0, other.data(), value) &&
                  std::memcmp(c.First.data(), other.data(), whole.FieldWidth(0)) == 0;
    // The second column with the literal before it, in the mask its value
    // selects.
    const PreparedMask& second = LineMaskFor(value);
    const std::size_t at = second.FieldStart(1) - kSecondStart;
    std::memcpy(c.Second.data(), second.Blank().data() + kSecondStart, kColumnRoom);
    c.SecondMade = second.WriteField(1, c.Second.data() + at, value);
  }
}

[[gnu::always_inline]] inline bool MatchLineWriter::WriteColumns(char* line,
                                                                 const MatchSlots& slots) const {
  if (slots.First < 0 || slots.Second < 0) return false;
  const Columns& a = columns_[static_cast<std::size_t>(slots.First)];
  const Columns& b = columns_[static_cast<std::size_t>(slots.Second)];
  if (!a.FirstMade || !b.SecondMade) return false;
  std::memcpy(line, a.First.data(), kColumnRoom);
  std::memcpy(line + kSecondStart, b.Second.data(), kColumnRoom);
  return true;
}

char* MatchLineWriter::WriteLine(char* line, const MatchSlots& slots, const MatchFigures& f) const {
  NumberTexts texts;
  if (!WriteColumns(line, slots) || !MakeNumberTexts(f, texts)) return nullptr;
  return StoreNumberTexts(line, texts);
}

void MatchLineWriter::Append(std::string& out, const SeriesLadder& ladder, const MatchRow& row,
                             const MatchFigures& f) const {
  const MatchSlots slots{ladder.SlotOf(row.FirstMantissa, row.FirstDecade),
                         ladder.SlotOf(row.SecondMantissa, row.SecondDecade)};
  AppendLines(out, std::span(&slots, 1), std::span(&f, 1));
}

void MatchLineWriter::AppendLines(std::string& out, std::span<const MatchSlots> slots,
                                  std::span<const MatchFigures> figures) const {
  // The lines are written straight into room made for all of them; one that
  // needs the general way is appended where it stands, and room is made
  // again for the rest.
  const std::size_t count = slots.size();
  std::size_t end = out.size();
  out.resize(end + count * kLineLength);
  NumberTexts texts;
  const MatchFigures* madeFrom = nullptr;  // the figures the texts are of
  for (std::size_t i = 0; i < count; ++i) {
    const MatchFigures& f = figures[i];
    char* const line = out.data() + end;
    if (WriteColumns(line, slots[i]) &&
        ((madeFrom != nullptr && SameTotalErrorPercent(*madeFrom, f)) ||
         MakeNumberTexts(f, texts))) {
      madeFrom = &f;
      StoreNumberTexts(line, texts);
      end += kLineLength;
      continue;
    }
    madeFrom = nullptr;
    out.resize(end);
    AppendMatchLine(out, figures[i]);
    out.push_back('\n');
    end = out.size();
    out.resize(end + (count - i - 1) * kLineLength);
  }
  out.resize(end);
}

std::string MatchLineText(const SearchRecord& s, double target, Connection mode,
                          int16_t listPosition) {
  std::string line;
  AppendMatchLine(line, s, target, mode, listPosition);
  return line;
}

}  // namespace ohmpair
