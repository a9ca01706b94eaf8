// Series-parallel networks of one to four resistors: shapes, canonical order, totals, text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ohmpair {

// Networks of at most this many resistors.
inline constexpr int kMaxNetworkResistors = 4;

// Every two-terminal series-parallel network of one to four resistors, each
// in one canonical layout. Names read as the text: "a + (b || c)" is
// SeriesLeafParallel. Values are held in text order (see Network), and the
// text order is the canonical one:
//   - nested joins of the same kind are flattened into one n-ary join;
//   - within a join, plain resistors come before groups, larger values first;
//   - two groups of one join, (a + b) || (c + d) and (a || b) + (c || d),
//     are ordered by their values read left to right, larger first.
// So two networks are the same network exactly when shape and values match.
enum class NetworkShape : uint8_t {
  One,                     // a
  Series2,                 // a + b
  Parallel2,               // a || b
  Series3,                 // a + b + c
  Parallel3,               // a || b || c
  SeriesLeafParallel,      // a + (b || c)
  ParallelLeafSeries,      // a || (b + c)
  Series4,                 // a + b + c + d
  Parallel4,               // a || b || c || d
  Series2Parallel,         // a + b + (c || d)
  Parallel2Series,         // a || b || (c + d)
  SeriesParallel3,         // a + (b || c || d)
  ParallelSeries3,         // a || (b + c + d)
  SeriesParallelSeries,    // a + (b || (c + d))
  ParallelSeriesParallel,  // a || (b + (c || d))
  ParallelOfSeriesPairs,   // (a + b) || (c + d)
  SeriesOfParallelPairs,   // (a || b) + (c || d)
};
inline constexpr std::size_t kNetworkShapeCount = 17;

// How many resistors each shape holds, in the order above; inline, since
// every offered candidate asks.
inline constexpr std::array<int8_t, kNetworkShapeCount> kShapeResistors = {
    1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
inline int ResistorCount(NetworkShape shape) {
  return kShapeResistors[static_cast<std::size_t>(shape)];
}
// Networks with no parallel join (true for One too), and with no series join.
bool IsAllSeries(NetworkShape shape);
bool IsAllParallel(NetworkShape shape);

struct Network {
  NetworkShape Shape = NetworkShape::One;
  // In ohms, in text order; the first ResistorCount(Shape) are used.
  std::array<double, kMaxNetworkResistors> Values{};

  int Resistors() const { return ResistorCount(Shape); }
  std::span<const double> UsedValues() const {
    return {Values.data(), static_cast<std::size_t>(Resistors())};
  }
  bool operator==(const Network&) const = default;
};

// Puts the values of a network into the canonical order of its shape
// (whatever order they came in).
void Canonicalize(Network& network);

// The one way a total is worked out, used for ranking and for output, so
// that reading the text back reproduces it: the text is evaluated as
// written, groups first, each join left to right, series as x + y and
// parallel as x * y / (x + y) (for two resistors the correctly rounded
// result whenever their product and sum are exact, as for whole ohms).
double NetworkTotal(const Network& network);
inline double ParallelOf(double x, double y) { return x * y / (x + y); }

// Text for files: each value in ohms in shortest round-trip form (the
// characters std::to_chars writes, so 1 MOhm is "1e+06"), " + " for series,
// " || " for parallel, parentheses around an operand that is a join of the
// other kind: "1000 + (2200 || 4700)".
std::string NetworkText(const Network& network);
// The same network for people, each value in RkmText form (values/rkm_text.h):
// "4k7 + (2k2 || 1k)".
std::string NetworkRkmText(const Network& network);

}  // namespace ohmpair
