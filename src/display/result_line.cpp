#include "display/result_line.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "display/prepared_mask.h"
#include "search/search_record.h"
#include "values/preferred_tables.h"

namespace ohmpair {

MatchFigures FiguresAt(const SearchRecord& s, double target, Connection mode,
                       int16_t listPosition) {
  const MatchRow& row =
      s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(listPosition)])];
  MatchFigures f;
  f.First = PreferredOhms(row.FirstMantissa, row.FirstDecade);
  f.Second = PreferredOhms(row.SecondMantissa, row.SecondDecade);
  const double r1 = f.First;
  const double r2 = f.Second;
  f.Total = PairTotal(r1, r2, mode);
  // In series the error takes the two values off one at a time, which can
  // differ from target minus total in the last place.
  f.Error = mode == Connection::Series ? (target - r1) - r2 : target - f.Total;
  f.ErrorPercent = f.Error * 100.0 / target;
  return f;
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

MatchLineWriter::MatchLineWriter(const SeriesLadder& ladder) : columns_(ladder.Slots()) {
  const PreparedMask& whole = LineMaskFor(100.0);
  const PreparedMask& tenth = LineMaskFor(0.0);
  for (std::size_t slot = 0; slot < columns_.size(); ++slot) {
    const double value = ladder.SlotOhms(slot);
    Columns& c = columns_[slot];
    // The first column is the same field in both masks; its text is used
    // only where both write it alike.
    std::array<char, kColumnRoom> other{};
    c.firstMade =
        whole.FieldCount() > 1 && tenth.FieldCount() > 1 &&
        whole.FieldWidth(0) == tenth.FieldWidth(0) && whole.FieldWidth(0) <= kColumnRoom &&
        whole.WriteField(0, c.first.data(), value) && tenth.WriteField(0, other.data(), value) &&
        std::memcmp(c.first.data(), other.data(), whole.FieldWidth(0)) == 0;
    const PreparedMask& second = LineMaskFor(value);
    c.secondMade = second.FieldCount() > 1 && second.FieldWidth(1) <= kColumnRoom &&
                   second.WriteField(1, c.second.data(), value);
  }
}

void MatchLineWriter::Append(std::string& out, const SeriesLadder& ladder, const MatchRow& row,
                             const MatchFigures& f) const {
  const char* made[2] = {nullptr, nullptr};
  const std::ptrdiff_t first = ladder.SlotOf(row.FirstMantissa, row.FirstDecade);
  if (first >= 0 && columns_[static_cast<std::size_t>(first)].firstMade) {
    made[0] = columns_[static_cast<std::size_t>(first)].first.data();
  }
  const std::ptrdiff_t second = ladder.SlotOf(row.SecondMantissa, row.SecondDecade);
  if (second >= 0 && columns_[static_cast<std::size_t>(second)].secondMade) {
    made[1] = columns_[static_cast<std::size_t>(second)].second.data();
  }
  LineMaskFor(f.Second).Append(out, FieldsOf(f), made);
}

std::string MatchLineText(const SearchRecord& s, double target, Connection mode,
                          int16_t listPosition) {
  std::string line;
  AppendMatchLine(line, s, target, mode, listPosition);
  return line;
}

}  // namespace ohmpair
