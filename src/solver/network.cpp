// Networks by shape pattern: their canonical order, their totals and their text.
#include "solver/network.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

#include "values/rkm_text.h"

namespace ohmpair {

namespace {

// Each shape as a pattern of its text: digits are the value slots in text
// order, '+' a series join, '|' a parallel join. Text, counts and canonical
// order read from here; NetworkTotal spells the same patterns out.
struct ShapeInfo {
  std::string_view Pattern;
  // Runs of slots that are operands of one join and so are sorted, larger
  // first, as [first, last) pairs; the second run is empty where unused.
  std::array<uint8_t, 4> SortedRuns;
  // The two pairs (0,1) and (2,3) are groups of the same join and are
  // ordered larger first too.
  bool PairsOrdered;
};

constexpr std::array<ShapeInfo, kNetworkShapeCount> kShapes = {{
    {"0", {0, 0, 0, 0}, false},
    {"0+1", {0, 2, 0, 0}, false},
    {"0|1", {0, 2, 0, 0}, false},
    {"0+1+2", {0, 3, 0, 0}, false},
    {"0|1|2", {0, 3, 0, 0}, false},
    {"0+(1|2)", {1, 3, 0, 0}, false},
    {"0|(1+2)", {1, 3, 0, 0}, false},
    {"0+1+2+3", {0, 4, 0, 0}, false},
    {"0|1|2|3", {0, 4, 0, 0}, false},
    {"0+1+(2|3)", {0, 2, 2, 4}, false},
    {"0|1|(2+3)", {0, 2, 2, 4}, false},
    {"0+(1|2|3)", {1, 4, 0, 0}, false},
    {"0|(1+2+3)", {1, 4, 0, 0}, false},
    {"0+(1|(2+3))", {2, 4, 0, 0}, false},
    {"0|(1+(2|3))", {2, 4, 0, 0}, false},
    {"(0+1)|(2+3)", {0, 2, 2, 4}, true},
    {"(0|1)+(2|3)", {0, 2, 2, 4}, true},
}};

const ShapeInfo& InfoOf(NetworkShape shape) { return kShapes[static_cast<std::size_t>(shape)]; }

constexpr std::size_t kValueRoom = 40;

void AppendShortestOhms(std::string& out, double ohms) {
  char text[kValueRoom];
  out.append(text, std::to_chars(text, text + sizeof text, ohms).ptr);
}

std::string WriteNetwork(const Network& network, void (*appendValue)(std::string&, double)) {
  std::string text;
  for (const char c : InfoOf(network.Shape).Pattern) {
    switch (c) {
      case '+':
        text += " + ";
        break;
      case '|':
        text += " || ";
        break;
      case '(':
      case ')':
        text += c;
        break;
      default:
        appendValue(text, network.Values[static_cast<std::size_t>(c - '0')]);
    }
  }
  return text;
}

}  // namespace

// The header's counts are the patterns' digits.
static_assert([] {
  for (std::size_t s = 0; s < kNetworkShapeCount; ++s) {
    int digits = 0;
    for (const char c : kShapes[s].Pattern) digits += c >= '0' && c <= '9';
    if (digits != kShapeResistors[s]) return false;
  }
  return true;
}());

bool IsAllSeries(NetworkShape shape) {
  return InfoOf(shape).Pattern.find('|') == std::string_view::npos;
}

bool IsAllParallel(NetworkShape shape) {
  return InfoOf(shape).Pattern.find('+') == std::string_view::npos;
}

namespace {

// Slots i and j in order, the larger first, without a branch: which way a
// pair of part values goes is as good as a coin toss, and the final
// ranking sorts every answer.
inline void LargerFirst(double* v, std::size_t i, std::size_t j) {
  const double larger = std::max(v[i], v[j]);
  v[j] = std::min(v[i], v[j]);
  v[i] = larger;
}

// Slots [First, First + Count) sorted larger first, by a sorting network:
// the values are positive and finite, so any sort gives this order.
template <std::size_t First, std::size_t Count>
void SortRun(double* v) {
  static_assert(Count >= 2 && Count <= 4 && First + Count <= kMaxNetworkResistors);
  if constexpr (Count == 2) {
    LargerFirst(v, First, First + 1);
  } else if constexpr (Count == 3) {
    LargerFirst(v, First, First + 1);
    LargerFirst(v, First + 1, First + 2);
    LargerFirst(v, First, First + 1);
  } else {
    LargerFirst(v, First, First + 1);
    LargerFirst(v, First + 2, First + 3);
    LargerFirst(v, First, First + 2);
    LargerFirst(v, First + 1, First + 3);
    LargerFirst(v, First + 1, First + 2);
  }
}

// The sorted runs of kShapes, spelled out: the final ranking makes every
// kept candidate canonical, and a loop over the table's runs cost more
// than the sorting.
template <NetworkShape Shape>
void SortRuns(double* v) {
  constexpr const ShapeInfo& kInfo = kShapes[static_cast<std::size_t>(Shape)];
  constexpr std::size_t kFirst = kInfo.SortedRuns[0], kLast = kInfo.SortedRuns[1];
  constexpr std::size_t kSecond = kInfo.SortedRuns[2], kSecondLast = kInfo.SortedRuns[3];
  if constexpr (kLast - kFirst >= 2) SortRun<kFirst, kLast - kFirst>(v);
  if constexpr (kSecondLast - kSecond >= 2) SortRun<kSecond, kSecondLast - kSecond>(v);
  if constexpr (kInfo.PairsOrdered) {
    if (std::lexicographical_compare(v, v + 2, v + 2, v + 4)) std::swap_ranges(v, v + 2, v + 2);
  }
}

template <std::size_t... Shapes>
constexpr std::array<void (*)(double*), sizeof...(Shapes)> RunSorters(
    std::index_sequence<Shapes...>) {
  return {&SortRuns<static_cast<NetworkShape>(Shapes)>...};
}

constexpr auto kRunSorters = RunSorters(std::make_index_sequence<kNetworkShapeCount>());

}  // namespace

void Canonicalize(Network& network) {
  kRunSorters[static_cast<std::size_t>(network.Shape)](network.Values.data());
}

double NetworkTotal(const Network& network) {
  // The text of each shape as written, groups first, joins left to right;
  // C++ adds left to right, so v0 + v1 + v2 is (v0 + v1) + v2.
  const double v0 = network.Values[0], v1 = network.Values[1];
  const double v2 = network.Values[2], v3 = network.Values[3];
  const auto par = ParallelOf;
  switch (network.Shape) {
    case NetworkShape::One:
      return v0;
    case NetworkShape::Series2:
      return v0 + v1;
    case NetworkShape::Parallel2:
      return par(v0, v1);
    case NetworkShape::Series3:
      return v0 + v1 + v2;
    case NetworkShape::Parallel3:
      return par(par(v0, v1), v2);
    case NetworkShape::SeriesLeafParallel:
      return v0 + par(v1, v2);
    case NetworkShape::ParallelLeafSeries:
      return par(v0, v1 + v2);
    case NetworkShape::Series4:
      return v0 + v1 + v2 + v3;
    case NetworkShape::Parallel4:
      return par(par(par(v0, v1), v2), v3);
    case NetworkShape::Series2Parallel:
      return v0 + v1 + par(v2, v3);
    case NetworkShape::Parallel2Series:
      return par(par(v0, v1), v2 + v3);
    case NetworkShape::SeriesParallel3:
      return v0 + par(par(v1, v2), v3);
    case NetworkShape::ParallelSeries3:
      return par(v0, v1 + v2 + v3);
    case NetworkShape::SeriesParallelSeries:
      return v0 + par(v1, v2 + v3);
    case NetworkShape::ParallelSeriesParallel:
      return par(v0, v1 + par(v2, v3));
    case NetworkShape::ParallelOfSeriesPairs:
      return par(v0 + v1, v2 + v3);
    case NetworkShape::SeriesOfParallelPairs:
      return par(v0, v1) + par(v2, v3);
  }
  return v0;
}

std::string NetworkText(const Network& network) {
  return WriteNetwork(network, AppendShortestOhms);
}

std::string NetworkRkmText(const Network& network) { return WriteNetwork(network, AppendRkmText); }

}  // namespace ohmpair
