// Parts: series unions, ranges, values files, and the part list a solver is given.
#include "values/parts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

namespace ohmpair {
namespace {

// A stand-in for the program's resistance reader: plain decimals and the
// RKM forms 4k7, 4.7k, 2M2 and 470R, built on from_chars so each value is
// the double nearest the decimal written. It gives no reason of its own,
// so the parts code has to supply one.
ValueReading StandInRead(std::string_view text) {
  // The text is rewritten as a decimal with an exponent and then read once, which avoids a
  // rounding multiplication. "4k7" becomes "4.7e3" and "470R" becomes "470.0e0".
  std::string decimal;
  int exponent = 0;
  bool letter = false;
  for (const char c : text) {
    const int shift = c == 'k' ? 3 : c == 'M' ? 6 : c == 'R' ? 0 : -1;
    // Only the first multiplier letter is taken. A second one is copied into the decimal, where
    // from_chars stops at it and the reading fails.
    if (shift >= 0 && !letter) {
      letter = true;
      exponent = shift;
      // The letter stands for the point only if none came before: "4k7" gains one, "4.7k" keeps
      // its own.
      if (decimal.find('.') == std::string::npos) decimal += '.';
    } else {
      decimal += c;
    }
  }
  if (decimal.ends_with('.')) decimal += '0';
  decimal += "e" + std::to_string(exponent);
  double value = 0;
  const auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
  // The whole text must be used up: for "4x7" from_chars stops at the x, and an empty reading
  // without a reason results. A sign is accepted, so "-5" reads as -5 and the caller has to refuse
  // it.
  if (error != std::errc() || end != decimal.data() + decimal.size()) return {};
  return {value, {}};
}

const ValueReader kRead = StandInRead;

// Counts exact matches only; a value one rounding step away is not counted.
std::size_t CountOf(const std::vector<double>& values, double v) {
  return static_cast<std::size_t>(std::count(values.begin(), values.end(), v));
}

TEST(SeriesUnion, ParsesAnyNumberOfNamesCoarsestFirst) {
  struct Case {
    const char* text;
    SeriesUnion want;
  };
  // Names are read in either case, with blanks around them, and repeats merge: "E6+e3+E6" gives
  // two series. The result does not depend on the order written.
  const Case cases[] = {
      {"E96+E24", {SeriesName::E24, SeriesName::E96}},
      {"e12", {SeriesName::E12}},
      {" E96 + E24 ", {SeriesName::E24, SeriesName::E96}},
      {"E6+e3+E6", {SeriesName::E3, SeriesName::E6}},
      {"E192+E96+E48+E24+E12+E6+E3", SeriesUnion(kAllSeries.begin(), kAllSeries.end())},
  };
  for (const Case& c : cases) {
    const Parsed<SeriesUnion> parsed = ParseSeriesUnion(c.text);
    ASSERT_TRUE(parsed.Ok()) << c.text << ": " << parsed.Error;
    EXPECT_EQ(parsed.Value, c.want) << c.text;
  }
  EXPECT_EQ(SeriesUnionText(ParseSeriesUnion("E96+E24").Value), "E24+E96");

  // An unknown name is quoted alone, while an empty one, which has nothing to quote, is shown by
  // the whole text. Text that is empty altogether gets a message of its own.
  const std::pair<const char*, const char*> bad[] = {
      {"E96+E7", "'E7' is not a series (E3, E6, E12, E24, E48, E96 or E192)"},
      {"E96+ ", "series 'E96+ ' has an empty name in it"},
      {"+E24", "series '+E24' has an empty name in it"},
      {"E96++E24", "series 'E96++E24' has an empty name in it"},
      {"", "no series named (E3, E6, E12, E24, E48, E96 or E192, or a union such as E96+E24)"},
  };
  for (const auto& [text, error] : bad) EXPECT_EQ(ParseSeriesUnion(text).Error, error) << text;
}

TEST(SeriesUnion, MantissasAreTheSetUnionAndToleranceTheWidest) {
  const std::vector<int16_t> mantissas = UnionMantissas({SeriesName::E24, SeriesName::E96});
  // 24 + 96 less the six values the two share: 100 110 130 150 200 750.
  EXPECT_EQ(mantissas.size(), 114U);
  // Sorted here and free of repeats below together mean strictly ascending.
  EXPECT_TRUE(std::is_sorted(mantissas.begin(), mantissas.end()));
  const std::set<int16_t> distinct(mantissas.begin(), mantissas.end());
  EXPECT_EQ(distinct.size(), mantissas.size());
  // A zero in the table is not a mantissa, so it is passed over.
  for (const int16_t m : kE24Table) EXPECT_TRUE(m == 0 || distinct.contains(m)) << m;
  // 102 and 976 belong to E96 but not to E24, so they show that the finer series was merged in as
  // well.
  EXPECT_TRUE(distinct.contains(102) && distinct.contains(976));

  const std::pair<SeriesName, double> iec[] = {{SeriesName::E3, 0.2},    {SeriesName::E6, 0.2},
                                               {SeriesName::E12, 0.1},   {SeriesName::E24, 0.05},
                                               {SeriesName::E48, 0.02},  {SeriesName::E96, 0.01},
                                               {SeriesName::E192, 0.005}};
  for (const auto& [series, tolerance] : iec) {
    EXPECT_EQ(SeriesTolerance(series), tolerance) << SeriesText(series);
  }
  // The coarsest series decides: 5% with 1% gives 5%, because a part may come from either.
  EXPECT_EQ(UnionTolerance({SeriesName::E24, SeriesName::E96}), 0.05);
  EXPECT_EQ(UnionTolerance({SeriesName::E96, SeriesName::E192}), 0.01);
}

TEST(SeriesParts, CoverTheRangeWithBothEndsAndExactValues) {
  // The default 1 ohm to 10 Mohm: seven whole decades plus 10M itself.
  const Parsed<std::vector<double>> e3 = SeriesParts({SeriesName::E3}, kDefaultPartRange, {});
  ASSERT_TRUE(e3.Ok()) << e3.Error;
  // Three values in each of seven decades and the closing 10M: 3 x 7 + 1 = 22. For E6 below it is
  // 6 x 7 + 1 = 43.
  EXPECT_EQ(e3.Value.size(), 22U);
  EXPECT_EQ(e3.Value.front(), 1.0);
  EXPECT_EQ(e3.Value[1], 2.2);
  EXPECT_EQ(e3.Value.back(), 1e7);
  EXPECT_EQ(SeriesParts({SeriesName::E6}, kDefaultPartRange, {}).Value.size(), 43U);

  const std::vector<double> e12 = SeriesParts({SeriesName::E12}, {1000, 10000}, {}).Value;
  // One decade of 12 values, plus 10000, which begins the next decade but is included as the upper
  // end.
  ASSERT_EQ(e12.size(), 13U);
  EXPECT_EQ(e12.front(), 1000);
  EXPECT_EQ(e12.back(), 10000);

  // Each value is the double nearest its decimal value, whichever side of
  // 1 ohm it lies, as if the decimal had been read: 0.47 is 0.47, not
  // 47 x 0.01.
  const std::vector<double> fine = SeriesParts({SeriesName::E192}, {0.01, 1e9}, {}).Value;
  // 0.01 to 1e9 spans 11 decades, and the upper end adds one more value.
  EXPECT_EQ(fine.size(), 11U * 192 + 1);
  // The search looks for a neighbour that is not larger than the one before it. Finding none means
  // the list is strictly ascending, which the index i below relies on.
  EXPECT_TRUE(std::adjacent_find(fine.begin(), fine.end(), std::greater_equal<>()) == fine.end());
  std::size_t i = 0;
  // The mantissas have three digits, so decade -4 starts at 100e-4 = 0.01 and decade 6 at 100e6.
  // The index i runs on across decades; the final 1e9 lies outside these loops.
  for (int decade = -4; decade <= 6; ++decade) {
    // Entry 0 of the table is not a series value, so k starts at 1.
    for (std::size_t k = 1; k < kE192Table.size(); ++k, ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%de%d", kE192Table[k], decade);
      double nearest = 0;
      // The range covers the whole buffer, but from_chars stops at the zero byte that snprintf
      // wrote after the number.
      std::from_chars(text, text + sizeof text, nearest);
      ASSERT_EQ(fine[i], nearest) << text;
    }
  }
  EXPECT_EQ(CountOf(SeriesParts({SeriesName::E12}, {0.1, 1}, {}).Value, 0.47), 1U);

  // The neighbours 4700 and 10000 both fall outside, so the range is valid but holds no value.
  EXPECT_EQ(SeriesParts({SeriesName::E3}, {5000, 9000}, {}).Error,
            "no E3 value lies within 5000 to 9000 ohms");
}

TEST(OhmRangeText, OpenEndsKeepTheDefaultsAndBadRangesSayWhy) {
  struct Case {
    const char* text;
    double min, max;
  };
  // A missing end becomes 1 ohm or 10 Mohm. Equal ends make a valid range of one value, even when
  // spelled differently, as 4k7 and 4.7k are.
  const Case good[] = {
      {"10..1M", 10, 1e6}, {"10..", 10, 1e7},         {"..1M", 1, 1e6},
      {"..", 1, 1e7},      {"4k7..4.7k", 4700, 4700}, {" 1k .. 2k2 ", 1000, 2200},
  };
  for (const Case& c : good) {
    const Parsed<OhmRange> range = ParseOhmRange(c.text, kRead);
    ASSERT_TRUE(range.Ok()) << c.text << ": " << range.Error;
    EXPECT_EQ(range.Value.Min, c.min) << c.text;
    EXPECT_EQ(range.Value.Max, c.max) << c.text;
  }
  // The third argument supplies the open ends in place of the default range, so the same text can
  // end at 1e6 or at the upper end of kAnyOhms.
  EXPECT_EQ(ParseOhmRange("2k..", kRead, {1e3, 1e6}).Value.Max, 1e6);
  EXPECT_EQ(ParseOhmRange("2k..", kRead, kAnyOhms).Value.Max, kAnyOhms.Max);

  // Limits are reported in plain ohms, however they were written. When one end is bad, the message
  // quotes both the whole range and that end.
  const std::pair<const char*, const char*> bad[] = {
      {"10k..1k", "range '10k..1k' is empty: 10000 ohms is above 1000 ohms"},
      {"10k",
       "'10k' is not a range (write MIN..MAX; either end may be left out, as in 10.. or "
       "..1M)"},
      {"1k..4x7", "range '1k..4x7': '4x7' is not a resistance value"},
      {"0..1k", "range '0..1k': '0' is not a positive resistance"},
  };
  for (const auto& [text, error] : bad) EXPECT_EQ(ParseOhmRange(text, kRead).Error, error) << text;
  // An open end keeps the default, even when that leaves nothing.
  EXPECT_EQ(ParseOhmRange("20M..", kRead).Error,
            "range '20M..' is empty: 20000000 ohms is above 10000000 ohms");
  // A reader's own reason is passed on.
  const ValueReader strict = [](std::string_view) { return ValueReading{{}, "milli is refused"}; };
  EXPECT_EQ(ParseOhmRange("1m..", strict).Error, "range '1m..': milli is refused");
}

TEST(ValuesFile, ReadsCommentsBlankLinesAndCrlfAndNamesTheBadLine) {
  // The sample mixes CRLF and LF, and its last line has no newline. 4k7 and 4700 are the same
  // value but both stay, in file order: merging is left to FinishParts.
  const Parsed<StockValues> read = ReadValuesText(
      "# stock drawer 3\r\n4k7\r\n\r\n  10k  # two reels\n1M\n4700\n2R2", "parts.txt", kRead);
  ASSERT_TRUE(read.Ok()) << read.Error;
  EXPECT_EQ(read.Value.Values, (std::vector<double>{4700, 10000, 1e6, 4700, 2.2}));
  // There is one note for each value, and a bare value gets an empty one; the text after # does
  // not become a note.
  EXPECT_EQ(read.Value.Notes, std::vector<StockNote>(5));

  EXPECT_EQ(ReadValuesText("1k\n# ok\n\n4x7\n", "parts.txt", kRead).Error,
            "parts.txt: line 4: '4x7' is not a resistance value");
  EXPECT_EQ(ReadValuesText("1k\r\n-5\r\n", "a.txt", kRead).Error,
            "a.txt: line 2: '-5' is not a positive resistance");
  EXPECT_EQ(ReadValuesText("# nothing\n\n", "empty.txt", kRead).Error,
            "empty.txt: no values in it");

  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::filesystem::path file = dir / ("ohmpair_parts_test_" + std::to_string(::getpid()));
  // The temporary stream is closed at the end of this statement, so the text is on disk before it
  // is read.
  std::ofstream(file) << "1k\n2k2\n";
  const Parsed<StockValues> disk = ReadValuesFile(file.string(), kRead);
  // Removing the file before the checks leaves nothing behind if one fails, and its path then
  // serves as the missing file below.
  std::filesystem::remove(file);
  EXPECT_EQ(disk.Value.Values, (std::vector<double>{1000, 2200}));
  EXPECT_EQ(ReadValuesFile(file.string(), kRead).Error,
            file.string() + ": cannot read it: No such file or directory");
  EXPECT_EQ(ReadValuesFile(dir.string(), kRead).Error,
            dir.string() + ": cannot read it (a directory)");
}

TEST(FinishParts, SortsMergesBoundsAndExcludesByValue) {
  std::vector<double> unmatched;
  const std::vector<double> excluded = ParseValueList("4k7, 22M,100", kRead).Value;
  ASSERT_EQ(excluded, (std::vector<double>{4700, 2.2e7, 100}));
  // 1e8 and 0.5 fall outside the range, and the three spellings of 4700, one a hair off, all go
  // with the single exclusion. What remains is sorted: 2200 and 10000.
  const Parsed<std::vector<double>> parts =
      FinishParts({10000, 4700, 1e8, 4700.000000000001, 2200, 0.5, 4700}, kDefaultPartRange,
                  excluded, &unmatched);
  ASSERT_TRUE(parts.Ok()) << parts.Error;
  EXPECT_EQ(parts.Value, (std::vector<double>{2200, 10000}));
  // Exclusions that removed nothing are reported in the order given: 22M lies above the range and
  // 100 is in range but not among the parts.
  EXPECT_EQ(unmatched, (std::vector<double>{2.2e7, 100}));

  // A hair off the part, as another reader might round it, still matches.
  const std::vector<double> e12 = SeriesParts({SeriesName::E12}, {1000, 10000}, {}).Value;
  // The first is off by 1e-12 of its value, the second by 1e-13. The second is also just below the
  // range's lower end, yet it must still exclude 1000.
  const double nearly[] = {4700 * (1 + 1e-12), 999.9999999999};
  const std::vector<double> left = SeriesParts({SeriesName::E12}, {1000, 10000}, nearly).Value;
  EXPECT_EQ(left.size(), e12.size() - 2);
  EXPECT_EQ(CountOf(left, 4700) + CountOf(left, 1000), 0U);

  // An empty result names its cause: everything excluded, nothing in range, or nothing given.
  EXPECT_EQ(FinishParts({1000, 2200}, {1000, 2200}, std::vector<double>{2200, 1000}).Error,
            "every part value in range is excluded");
  EXPECT_EQ(FinishParts({1000, 2200}, {3000, 4000}, {}).Error,
            "no part value lies within 3000 to 4000 ohms");
  EXPECT_EQ(FinishParts({}, kDefaultPartRange, {}).Error, "no part values given");
  // A negative part is an error even though the range alone would have dropped it.
  EXPECT_EQ(FinishParts({1000, -5}, kDefaultPartRange, {}).Error,
            "part value -5 is not a positive resistance");
  EXPECT_EQ(FinishParts({1000}, {0, 1e7}, {}).Error,
            "the part range must have a positive lower end");
  EXPECT_EQ(FinishParts({1000}, {2e3, 1e3}, {}).Error,
            "the part range is empty (its lower end is above its upper end)");
  // An open upper end bounds a values file but cannot end a series.
  EXPECT_EQ(FinishParts({1000, 1e12}, kAnyOhms, {}).Value, (std::vector<double>{1000, 1e12}));
  EXPECT_EQ(SeriesParts({SeriesName::E12}, kAnyOhms, {}).Error,
            "a series needs a range with an upper end");

  // As with series names, an empty entry is shown by the whole list and an unreadable one by
  // itself.
  EXPECT_EQ(ParseValueList("1k,,2k", kRead).Error, "value list '1k,,2k' has an empty value in it");
  EXPECT_EQ(ParseValueList("1k,2q", kRead).Error, "'2q' is not a resistance value");
}

TEST(ChosenParts, OwnValuesReplaceTheSeriesAndOnlyTheSeriesSaysTheTolerance) {
  PartChoice choice;
  choice.Series = {SeriesName::E12, SeriesName::E96};
  choice.Range = {1000, 2000};
  choice.Exclusions = {1200};
  const std::vector<double> series = ChosenParts(choice).Value;
  EXPECT_EQ(series, SeriesParts(choice.Series, choice.Range, choice.Exclusions).Value);
  // With no tolerance given, the wider of the two series decides: E12 has 10% and E96 1%, so 0.1.
  // A given tolerance overrides it in the next line.
  EXPECT_EQ(ChosenTolerance(choice, std::nullopt).Value, 0.1);
  EXPECT_EQ(ChosenTolerance(choice, 0.01).Value, 0.01);

  // The series stay set but no longer count. The range drops 2200 and the exclusion drops 1200,
  // leaving 1000 and 1500 in ascending order.
  choice.Values = {{2200, 1000, 1200, 1500}};
  EXPECT_EQ(ChosenParts(choice).Value, (std::vector<double>{1000, 1500}));
  EXPECT_EQ(ChosenTolerance(choice, std::nullopt).Error,
            "own part values need a tolerance (your own parts have no series tolerance)");
  EXPECT_EQ(ChosenTolerance(choice, 0.05).Value, 0.05);

  // An upside-down range is named as such, not as a series with no value in it.
  for (const bool own : {true, false}) {
    if (!own) choice.Values.reset();
    choice.Range = {2000, 1000};
    EXPECT_EQ(ChosenParts(choice).Error,
              "the part range is empty (its lower end is above its upper end)");
  }
}

// Parts near 1e155 summed to inf in parallel and near the largest double to
// NaN; a range reaching past the part bounds is refused, own values or not.
TEST(ChosenParts, RefusesARangeBeyondThePartBounds) {
  const std::string beyond = "the part range must lie within 0.001 to 1000000000000 ohms";
  const double huge = std::numeric_limits<double>::max();
  for (const bool own : {true, false}) {
    PartChoice choice;
    // All three values lie within the bounds, so an error here can come only from the range.
    if (own) choice.Values = {{1e-3, 100, 1e12}};
    // Both bounds are included, so the first range gives no error; 1.1e12 and 9e-4 lie just past
    // them. Without own values that first case also needs a default PartChoice to name a series.
    const std::pair<OhmRange, std::string> cases[] = {
        {{1e-3, 1e12}, ""},        {{1, 1.1e12}, beyond},
        {{9e-4, 100}, beyond},     {{1, huge}, beyond},
        {{1e-300, 1e300}, beyond}, {{1, std::numeric_limits<double>::infinity()}, beyond},
    };
    for (const auto& [range, error] : cases) {
      choice.Range = range;
      EXPECT_EQ(ChosenParts(choice).Error, error) << range.Min << ".." << range.Max << own;
    }
  }
}

}  // namespace
}  // namespace ohmpair
