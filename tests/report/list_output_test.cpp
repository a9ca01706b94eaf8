// The pair listing in text, CSV and JSON against the result page, and the shortest numbers.
#include "report/list_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "display/result_line.h"
#include "order/match_sort.h"
#include "report/shortest_number.h"
#include "search/pair_search.h"
#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

double Number(const std::string& text) {
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
  return value;
}

struct Listed {
  std::string out;
  ListState state = [] {
    ListState loaded;
    LoadPreferredTables(loaded.Tables);
    return loaded;
  }();
};

Listed List(const ListSettings& settings, const std::vector<double>& targets) {
  Listed listed;
  ListWriter writer(settings, listed.state.Tables);
  writer.Begin(listed.out);
  for (const double target : targets) writer.Add(listed.out, listed.state.Search, target);
  writer.End(listed.out);
  return listed;
}

// The calculator's own search for comparison, independent of the writer.
testing::SearchRun Searched(double target, SeriesName series, Connection mode, bool sorted) {
  testing::SearchRun s;
  s.Target = target;
  s.Mode = mode;
  RunSearch(s, target, mode, SeriesTable(testing::LoadedTables(), series));
  if (sorted) OrderSortIndex(s);
  return s;
}

TEST(TextListing, OneTargetIsExactlyTheResultPageLines) {
  for (const bool sorted : {true, false}) {
    ListSettings settings;
    settings.Series = SeriesName::E12;
    settings.Sorted = sorted;
    const Listed listed = List(settings, {99});
    const testing::SearchRun s = Searched(99, SeriesName::E12, Connection::Series, sorted);
    std::string expected;
    for (int16_t p = 1; p <= s.MatchCount; ++p)
      expected += MatchLineText(s, s.Target, s.Mode, p) + "\n";
    EXPECT_EQ(listed.out, expected);
  }
  // Stored errors for E12 at 99, in recording order: +1 +1 -2 +2 -4 +4 -4
  // +4 -5 +8 -4. Ascending, (47, 47) at -5 comes first, (39, 68) at +8 last.
  ListSettings settings;
  settings.Series = SeriesName::E12;
  const std::vector<std::string> lines = Lines(List(settings, {99}).out);
  ASSERT_EQ(lines.size(), 11U);
  EXPECT_EQ(lines.front(), "        47       47.0         94       5    5.051");
  EXPECT_EQ(lines.back(), "        39       68.0        107      -8   -8.081");
  settings.Sorted = false;
  EXPECT_EQ(Lines(List(settings, {99}).out).front(),
            "       100        0.0        100      -1   -1.010");
}

TEST(TextListing, HeadersNameTargetSeriesAndConnectionBeforeEachBlock) {
  ListSettings settings;
  settings.Series = SeriesName::E192;
  settings.Mode = Connection::Parallel;
  settings.Headers = true;
  const std::vector<std::string> lines = Lines(List(settings, {4700.5, 1000}).out);
  const testing::SearchRun first = Searched(4700.5, SeriesName::E192, Connection::Parallel, true);
  const testing::SearchRun second = Searched(1000, SeriesName::E192, Connection::Parallel, true);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(first.MatchCount + second.MatchCount + 3));
  EXPECT_EQ(lines[0], "target 4700.5 ohms, E192, in parallel");
  EXPECT_EQ(lines[1], MatchLineText(first, first.Target, first.Mode, 1));
  const auto gap = static_cast<std::size_t>(first.MatchCount) + 1;
  EXPECT_EQ(lines[gap], "");
  EXPECT_EQ(lines[gap + 1], "target 1000 ohms, E192, in parallel");
  EXPECT_EQ(lines[gap + 2], MatchLineText(second, second.Target, second.Mode, 1));

  std::string header;
  AppendTargetHeader(header, 2000000, SeriesName::E96, Connection::Series);
  EXPECT_EQ(header, "target 2000000 ohms, class 1 (E96), in series\n");
}

// The names stand flush with the right end of every field they head, in
// both masks' lines, and come once, before any target's header.
TEST(TextListing, ColumnNamesHeadTheFieldsOnce) {
  const auto fieldEnds = [](const std::string& line) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) ends.push_back(i + 1);
    }
    return ends;
  };
  for (const double target : {99.0, 4700.5, 1999999.0}) {
    ListSettings settings;
    settings.Series = SeriesName::E96;
    settings.Mode = Connection::Parallel;
    settings.Headers = true;
    settings.ColumnNames = true;
    const std::vector<std::string> lines = Lines(List(settings, {target, target}).out);
    ASSERT_GT(lines.size(), 3U);
    EXPECT_EQ(lines[0] + "\n", kTextColumnNames);
    EXPECT_EQ(lines[1].rfind("target ", 0), 0U);
    const std::vector<std::size_t> heads = fieldEnds(lines[0]);
    // "%Error" is one word; "R1" and "R2" too: five names, five fields.
    ASSERT_EQ(heads.size(), 5U);
    for (std::size_t i = 2; i < lines.size() && !lines[i].empty(); ++i) {
      // A partner too large for its column is written in the overflow form
      // (a leading %) and pushes the rest along, as on the result page.
      if (lines[i].find('%') != std::string::npos) continue;
      EXPECT_EQ(fieldEnds(lines[i]), heads) << lines[i];
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1);
  }
  // Off for every format but text.
  ListSettings csv;
  csv.Format = ListFormat::Csv;
  csv.ColumnNames = true;
  EXPECT_EQ(List(csv, {4700}).out.rfind(kCsvHeader, 0), 0U);
}

// Every CSV number reads back as exactly the double the result page
// computes, for every series and both connections, sorted and not.
TEST(CsvListing, EveryRowHoldsTheResultPageFiguresExactly) {
  const std::vector<double> targets = {99, 100, 150.5, 999.9, 1000, 1005, 4700, 33333.3, 2000000};
  for (const SeriesName series : kAllSeries) {
    for (const Connection mode : {Connection::Series, Connection::Parallel}) {
      for (const bool sorted : {true, false}) {
        ListSettings settings{series, mode, sorted, ListFormat::Csv, false, std::nullopt, {}};
        const std::vector<std::string> lines = Lines(List(settings, targets).out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0] + "\n", kCsvHeader);
        std::size_t row = 1;
        for (const double target : targets) {
          const testing::SearchRun s = Searched(target, series, mode, sorted);
          for (int16_t p = 1; p <= s.MatchCount; ++p, ++row) {
            ASSERT_LT(row, lines.size());
            const std::vector<std::string> fields = Split(lines[row]);
            ASSERT_EQ(fields.size(), 6U) << lines[row];
            const MatchFigures f = FiguresAt(s, s.Target, s.Mode, p);
            EXPECT_EQ(Number(fields[0]), target);
            EXPECT_EQ(Number(fields[1]), f.First) << lines[row];
            EXPECT_EQ(Number(fields[2]), f.Second) << lines[row];
            EXPECT_EQ(Number(fields[3]), f.Total) << lines[row];
            EXPECT_EQ(Number(fields[4]), f.Error) << lines[row];
            EXPECT_EQ(Number(fields[5]), f.ErrorPercent) << lines[row];
          }
        }
        EXPECT_EQ(row, lines.size());
      }
    }
  }
}

// --range and --exclude keep exactly the unfiltered list's rows whose parts
// are allowed, in the same order, and a single-value row is judged by its
// one part alone.
TEST(CsvListing, PartLimitsKeepTheAllowedRowsInTheirOrder) {
  struct Case {
    SeriesName series;
    Connection mode;
    bool sorted;
    OhmRange range;
    std::vector<double> excluded;
  };
  const std::vector<Case> cases = {
      {SeriesName::E12, Connection::Series, true, {1000, 3300}, {}},
      {SeriesName::E12, Connection::Series, false, kAnyOhms, {2200, 3300}},
      {SeriesName::E24, Connection::Parallel, true, {1, 10000}, {4700}},
      {SeriesName::E96, Connection::Parallel, false, {500, 1e7}, {}},
      {SeriesName::E3, Connection::Series, true, {100, 100}, {}},  // maybe nothing left
  };
  const std::vector<double> targets = {99, 470, 4700, 12345.6, 2000000};
  for (const Case& c : cases) {
    const ListSettings all{c.series, c.mode, c.sorted, ListFormat::Csv, false, std::nullopt, {}};
    const ListSettings some{c.series, c.mode,  c.sorted,  ListFormat::Csv,
                            false,    c.range, c.excluded};
    std::vector<std::string> expected;
    for (const std::string& line : Lines(List(all, targets).out)) {
      const std::vector<std::string> f = Split(line);
      if (f[0] == "target") {
        expected.push_back(line);
        continue;
      }
      const auto allowed = [&](double v) {
        return c.range.Contains(v) &&
               std::find(c.excluded.begin(), c.excluded.end(), v) == c.excluded.end();
      };
      const double second = Number(f[2]);
      if (allowed(Number(f[1])) && (second == 0 || allowed(second))) expected.push_back(line);
    }
    EXPECT_EQ(Lines(List(some, targets).out), expected) << SeriesText(c.series);
  }
}

TEST(CsvListing, ErrorIsTargetMinusTotalAsThePageComputesIt) {
  ListSettings settings;
  settings.Series = SeriesName::E12;
  settings.Format = ListFormat::Csv;
  settings.Sorted = false;
  // Recording order at 4700: the single value 4700 first, then 3900 + 680.
  const std::vector<std::string> lines = Lines(List(settings, {4700}).out);
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[1], "4700,4700,0,4700,0,0");
  settings.Mode = Connection::Parallel;
  settings.Sorted = true;
  const std::vector<std::string> parallel = Lines(List(settings, {4700}).out);
  ASSERT_GE(parallel.size(), 2U);
  EXPECT_EQ(parallel.back(), "4700,10000,10000,5000,-300,-6.382978723404255");
}

TEST(JsonListing, OneArrayOfTargetObjectsWithNullClassOutsideTheThreeClasses) {
  ListSettings settings;
  settings.Format = ListFormat::Json;
  EXPECT_EQ(List(settings, {}).out, "[]\n");
  settings.Series = SeriesName::E24;
  settings.Sorted = false;
  const std::string out = List(settings, {4700}).out;
  EXPECT_TRUE(out.starts_with(
      "[\n  {\"target\": 4700, \"class\": null, \"series\": \"E24\", \"mode\": \"series\", "
      "\"sorted\": false, \"matches\": [\n"))
      << out;
  EXPECT_NE(out.find("\n    {\"target\": 4700, \"first_ohms\": 4700, \"second_ohms\": 0, "
                     "\"total_ohms\": 4700, \"error_ohms\": 0, \"error_percent\": 0},\n"),
            std::string::npos);
  EXPECT_TRUE(out.ends_with("}\n  ]}\n]\n")) << out;
}

TEST(ShortestNumber, BothPrintersWriteExactlyWhatToCharsWrites) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                46.4,
                                95.3,
                                1e-7,
                                123.456,
                                -0.425531914893617,
                                9999.999999999998,
                                1e15,
                                1e15 - 1,
                                1e16,
                                9007199254740993.0,
                                1e22,
                                1e300,
                                -1e-300,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // Where the plain and the exponent form of a fraction tie or one wins by
  // a character, three-digit exponents, a fraction above 10^15, and large
  // whole numbers whose plain form has more digits than the shortest ones.
  for (const double v : {0.001, 0.0001, 0.00012, 0.000123, 1.5e-5, 1.23456e-5, 1e-100, 1.5e-100,
                         2.5e-99, 1e15 + 0.5, 1234567890123.25, 9007199254740994.0,
                         1.2345678901234567e19, 4.3342700424735715e21, 1e21, 1e23}) {
    values.push_back(v);
    values.push_back(-v);
  }
  for (int n = 0; n <= 120000; ++n) values.push_back(n);
  // Whole numbers where the exponent form wins or ties: d x 10^k and
  // two or three significant digits followed by zeros, both signs.
  for (double scale = 1; scale < 1e16; scale *= 10) {
    for (const double digits : {1.0, 2.0, 9.0, 12.0, 99.0, 105.0, 999.0, 1234.0}) {
      values.push_back(digits * scale);
      values.push_back(-digits * scale);
    }
  }
  // Numbers of one to four places, those a hair beside them (which need
  // all their digits), and ones with many, both signs, up to and past the
  // size where the few-places shortcut stops.
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    const double scale = std::pow(10.0, static_cast<int>(random() % 5));
    const double magnitude = std::pow(10.0, static_cast<int>(random() % 13));
    const double decimal =
        std::round(std::uniform_real_distribution<double>(0, magnitude)(random) * scale) / scale;
    for (const double v : {decimal, std::nextafter(decimal, 0.0), std::nextafter(decimal, 1e300)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (const double value : values) {
    char expected[64] = {};
    const char* expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
    const std::string_view want(expected, static_cast<std::size_t>(expectedEnd - expected));
    for (auto* const write : {&WriteShortest, &WriteShortestFewPlaces}) {
      char actual[kLongestShortest] = {};
      const char* actualEnd = write(actual, value);
      ASSERT_EQ(std::string_view(actual, static_cast<std::size_t>(actualEnd - actual)), want)
          << (write == &WriteShortest ? "WriteShortest " : "WriteShortestFewPlaces ") << value;
    }
  }
}

TEST(LadderTexts, EveryValueReadsAsItsShortestTextInsideAndOutsideTheKeptRows) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  for (const SeriesName series : kAllSeries) {
    const PreferredTable table = SeriesTable(tables, series);
    const SeriesLadder ladder(table);
    const LadderTexts texts(ladder);
    // Mantissas of the table, one outside it, and decades past both ends.
    std::vector<int16_t> mantissas(table.begin(), table.end());
    mantissas.push_back(103);
    mantissas.push_back(999);
    for (int16_t decade = -12; decade <= 20; ++decade) {
      for (const int16_t mantissa : mantissas) {
        char expected[kLongestShortest];
        const char* expectedEnd = WriteShortest(expected, PreferredOhms(mantissa, decade));
        char actual[kLongestShortest];
        const char* actualEnd = texts.Write(actual, ladder, mantissa, decade);
        ASSERT_EQ(std::string_view(actual, static_cast<std::size_t>(actualEnd - actual)),
                  std::string_view(expected, static_cast<std::size_t>(expectedEnd - expected)))
            << SeriesText(series) << " " << mantissa << " at " << decade;
      }
    }
  }
}

}  // namespace
}  // namespace ohmpair
