// A search set up for its target and run in its mode: the starting decade, the cursors.
#include <cmath>

#include "search/pair_search.h"
#include "search/search_record.h"

namespace ohmpair {

namespace {
constexpr double kCountedPowersEnd = 1e21;  // below the last exact power, 1e22
}  // namespace

int16_t StartingDecade(double value) {
  if (!(value > 0.0) || !std::isfinite(value)) return -2;
  // From 1 up the powers are exact, and counting those at or below the value
  // gives the same exponent without the logarithm, which costs more than
  // the few comparisons a resistor's value needs.
  if (value >= 1.0 && value < kCountedPowersEnd) {
    int exponent = 0;
    while (PowerOfTen(exponent + 1) <= value) ++exponent;
    return static_cast<int16_t>(exponent - 2);
  }
  // log10 alone can land on the wrong side of a power of ten; settle the
  // exponent against the exact powers so 1000 gives 3 and 999.99... gives 2.
  int exponent = static_cast<int>(std::floor(std::log10(value)));
  while (PreferredOhms(1, static_cast<int16_t>(exponent + 1)) <= value) ++exponent;
  while (PreferredOhms(1, static_cast<int16_t>(exponent)) > value) --exponent;
  return static_cast<int16_t>(exponent - 2);
}

void PrepareSearch(SearchRecord& record, double target, Connection mode) {
  record.MatchCount = 0;
  record.FirstIndex = 1;
  record.SecondIndex = 0;
  record.FirstMantissa = 0;
  record.SecondMantissa = 0;
  if (mode == Connection::Series) {
    record.FirstDecade = StartingDecade(target);
  } else {
    record.FirstDecade = StartingDecade(2.0 * target);
    record.SecondDecade = record.FirstDecade;
  }
}

void RunSearch(SearchRecord& record, double target, Connection mode, const SeriesLadder& ladder) {
  PrepareSearch(record, target, mode);
  if (mode == Connection::Series) {
    SearchSeries(record, target, ladder);
  } else {
    SearchParallel(record, target, ladder);
  }
}

void RunSearch(SearchRecord& record, double target, Connection mode, PreferredTable table) {
  RunSearch(record, target, mode, SeriesLadder(table));
}

}  // namespace ohmpair
