// The pair listing's rows: the result page's lines, the CSV and JSON rows, the target headers.
#include "report/list_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>

#include "display/result_line.h"
#include "order/match_sort.h"
#include "report/shortest_number.h"
#include "search/match_filter.h"
#include "search/pair_search.h"
#include "values/tolerance_class.h"

namespace ohmpair {

namespace {

std::string_view ModeName(Connection mode) {
  return mode == Connection::Series ? "series" : "parallel";
}

char* Copy(char* p, std::string_view text) {
  for (const char c : text) *p++ = c;
  return p;
}

// JSON has no infinity or NaN: should a value ever not be finite, it
// shows as null and the document stays valid.
char* WriteJsonNumber(char* p, double value) {
  if (!std::isfinite(value)) return Copy(p, "null");
  return WriteShortest(p, value);
}

// Room for one row of each format; the rows of a target are put together in
// the writer's own block and appended at once, so the output buffer grows by
// what was written instead of being cleared for the most a row could need.
constexpr std::size_t kCsvRowRoom = kLongestShortest + 5 * (kLongestShortest + 1) + 1;
constexpr std::size_t kJsonRowRoom = 200 + 6 * kLongestShortest;

}  // namespace

ListWriter::ListWriter(const ListSettings& settings, const PreferredTables& tables)
    : settings_(settings),
      ladder_(SeriesTable(tables, settings.Series)),
      ladderTexts_(ladder_),
      lines_(ladder_),
      rows_(static_cast<std::size_t>(kMatchCapacity) * std::max(kCsvRowRoom, kJsonRowRoom)) {}

void ListWriter::Begin(std::string& out) {
  if (settings_.Format == ListFormat::Text && settings_.ColumnNames) out.append(kTextColumnNames);
  if (settings_.Format == ListFormat::Csv) out.append(kCsvHeader);
  if (settings_.Format == ListFormat::Json) out.append("[");
}

void ListWriter::End(std::string& out) {
  if (settings_.Format == ListFormat::Json) out.append(first_ ? "]\n" : "\n]\n");
}

void ListWriter::Add(std::string& out, SearchRecord& record, double target) {
  RunSearch(record, target, settings_.Mode, ladder_);
  if (settings_.Sorted) OrderSortIndex(record, settings_.Mode);
  if (settings_.Parts || !settings_.Excluded.empty()) {
    KeepMatchesWithin(record, settings_.Parts.value_or(kAnyOhms), settings_.Excluded);
  }
  switch (settings_.Format) {
    case ListFormat::Text:
      AppendText(out, record, target);
      break;
    case ListFormat::Csv:
      AppendCsv(out, record, target);
      break;
    case ListFormat::Json:
      AppendJson(out, record, target);
      break;
  }
  first_ = false;
}

void AppendTargetHeader(std::string& out, double target, SeriesName series, Connection mode) {
  // Plain digits for people, never the exponent form: 2000000, 4700.5.
  char text[kLongestShortest * 2];
  out.append("target ");
  out.append(text, std::to_chars(text, text + sizeof text, target, std::chars_format::fixed).ptr);
  out.append(" ohms, ");
  if (const auto toleranceClass = ClassOfSeries(series)) {
    out.append("class ");
    out.push_back(static_cast<char>('0' + ClassNumber(*toleranceClass)));
    out.append(" (");
    out.append(SeriesText(series));
    out.append(")");
  } else {
    out.append(SeriesText(series));
  }
  out.append(", in ");
  out.append(ModeName(mode));
  out.push_back('\n');
}

void ListWriter::FigureRows(const SearchRecord& record, double target) {
  // All rows first, then their text: the divisions of one row then overlap
  // with those of the next instead of waiting on the text in between.
  // The values are read from the ladder, which holds them as PreferredOhms
  // gives them, so the figures are FiguresAt's.
  auto valueOf = [this](std::ptrdiff_t slot, int16_t mantissa, int16_t decade) {
    return slot >= 0 ? ladder_.SlotOhms(static_cast<std::size_t>(slot))
                     : PreferredOhms(mantissa, decade);
  };
  for (std::size_t r = 1; r <= static_cast<std::size_t>(record.MatchCount); ++r) {
    const MatchRow& row = record.Matches[static_cast<std::size_t>(record.SortIndex[r])];
    MatchSlots& slots = slots_[r];
    slots.First = ladder_.SlotOf(row.FirstMantissa, row.FirstDecade);
    slots.Second = ladder_.SlotOf(row.SecondMantissa, row.SecondDecade);
    figures_[r] = FiguresOf(valueOf(slots.First, row.FirstMantissa, row.FirstDecade),
                            valueOf(slots.Second, row.SecondMantissa, row.SecondDecade), target,
                            settings_.Mode);
  }
}

void ListWriter::AppendText(std::string& out, const SearchRecord& record, double target) {
  if (settings_.Headers) {
    if (!first_) out.push_back('\n');
    AppendTargetHeader(out, target, settings_.Series, settings_.Mode);
  }
  FigureRows(record, target);
  const auto count = static_cast<std::size_t>(record.MatchCount);
  lines_.AppendLines(out, std::span(slots_).subspan(1, count),
                     std::span(figures_).subspan(1, count));
}

void ListWriter::AppendCsv(std::string& out, const SearchRecord& record, double target) {
  // The target is the same on every row: its text is made once.
  char targetText[kLongestShortest];
  const std::string_view targetField(
      targetText, static_cast<std::size_t>(WriteShortest(targetText, target) - targetText));
  char* const rows = rows_.data();
  char* p = rows;
  FigureRows(record, target);
  // A row with the numbers of the row before copies their text from it.
  const MatchFigures* before = nullptr;
  const char* beforeText = nullptr;
  std::size_t beforeLength = 0;
  for (std::size_t r = 1; r <= static_cast<std::size_t>(record.MatchCount); ++r) {
    const MatchFigures& f = figures_[r];
    p = Copy(p, targetField);
    *p++ = ',';
    p = ladderTexts_.Write(p, slots_[r].First, f.First);
    *p++ = ',';
    p = ladderTexts_.Write(p, slots_[r].Second, f.Second);
    *p++ = ',';
    if (before != nullptr && SameTotalErrorPercent(*before, f)) {
      std::memcpy(p, beforeText, beforeLength);
      p += beforeLength;
      continue;
    }
    char* const text = p;
    p = WriteShortestFewPlaces(p, f.Total);
    *p++ = ',';
    p = WriteShortestFewPlaces(p, f.Error);
    *p++ = ',';
    p = WriteShortest(p, f.ErrorPercent);
    *p++ = '\n';
    before = &f;
    beforeText = text;
    beforeLength = static_cast<std::size_t>(p - text);
  }
  out.append(rows, p);
}

void ListWriter::AppendJson(std::string& out, const SearchRecord& record, double target) {
  out.append(first_ ? "\n" : ",\n");
  out.append("  {\"target\": ");
  AppendShortest(out, target);
  out.append(", \"class\": ");
  if (const auto toleranceClass = ClassOfSeries(settings_.Series)) {
    out.push_back(static_cast<char>('0' + ClassNumber(*toleranceClass)));
  } else {
    out.append("null");
  }
  out.append(", \"series\": \"");
  out.append(SeriesText(settings_.Series));
  out.append("\", \"mode\": \"");
  out.append(ModeName(settings_.Mode));
  out.append(settings_.Sorted ? "\", \"sorted\": true, \"matches\": ["
                              : "\", \"sorted\": false, \"matches\": [");
  constexpr std::string_view kKeys[] = {
      ", \"first_ohms\": ", ", \"second_ohms\": ", ", \"total_ohms\": ", ", \"error_ohms\": ",
      ", \"error_percent\": "};
  char* const rows = rows_.data();
  char* p = rows;
  for (int16_t r = 1; r <= record.MatchCount; ++r) {
    const MatchFigures f = FiguresAt(record, target, settings_.Mode, r);
    p = Copy(p, r == 1 ? "\n    {\"target\": " : ",\n    {\"target\": ");
    p = WriteJsonNumber(p, target);
    const double values[] = {f.First, f.Second, f.Total, f.Error, f.ErrorPercent};
    for (std::size_t k = 0; k < 5; ++k) {
      p = Copy(p, kKeys[k]);
      p = WriteJsonNumber(p, values[k]);
    }
    *p++ = '}';
  }
  out.append(rows, p);
  out.append(record.MatchCount > 0 ? "\n  ]}" : "]}");
}

}  // namespace ohmpair
