#include "solver/network.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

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

// Far out values write long runs of zeros, hence a string, not a buffer.
void AppendRkm(std::string& out, double ohms) {
  if (!(ohms > 0) || !std::isfinite(ohms)) return AppendShortestOhms(out, ohms);
  // The shortest digits and the power of ten of the first one.
  char sci[kValueRoom];
  char* const sciEnd =
      std::to_chars(sci, sci + sizeof sci, ohms, std::chars_format::scientific).ptr;
  const char* const e = std::find(sci, sciEnd, 'e');
  std::string_view digits(sci, static_cast<std::size_t>(e - sci));
  std::string kept;
  for (const char c : digits) {
    if (c != '.') kept += c;
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), sciEnd, exponent);

  char letter = 'R';
  int unitPower = 0;
  if (ohms >= 1e6) {
    letter = 'M';
    unitPower = 6;
  } else if (ohms >= 1e3) {
    letter = 'k';
    unitPower = 3;
  }
  // How many digits stand before the letter.
  const int whole = exponent - unitPower + 1;
  const auto count = static_cast<int>(kept.size());
  if (whole <= 0) {
    out += '0';
    out += letter;
    out.append(static_cast<std::size_t>(-whole), '0');
    out += kept;
  } else if (whole >= count) {
    out += kept;
    out.append(static_cast<std::size_t>(whole - count), '0');
    out += letter;
  } else {
    out.append(kept, 0, static_cast<std::size_t>(whole));
    out += letter;
    out.append(kept, static_cast<std::size_t>(whole));
  }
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

int ResistorCount(NetworkShape shape) {
  static constexpr std::array<int8_t, kNetworkShapeCount> kCounts = [] {
    std::array<int8_t, kNetworkShapeCount> counts{};
    for (std::size_t s = 0; s < kNetworkShapeCount; ++s) {
      for (const char c : kShapes[s].Pattern)
        counts[s] = static_cast<int8_t>(counts[s] + (c >= '0' && c <= '9'));
    }
    return counts;
  }();
  return kCounts[static_cast<std::size_t>(shape)];
}

bool IsAllSeries(NetworkShape shape) {
  return InfoOf(shape).Pattern.find('|') == std::string_view::npos;
}

bool IsAllParallel(NetworkShape shape) {
  return InfoOf(shape).Pattern.find('+') == std::string_view::npos;
}

void Canonicalize(Network& network) {
  const ShapeInfo& info = InfoOf(network.Shape);
  double* v = network.Values.data();
  // Runs of at most four: insertion sort, larger first.
  for (std::size_t run = 0; run < 4; run += 2) {
    double* const first = v + info.SortedRuns[run];
    double* const last = v + info.SortedRuns[run + 1];
    for (double* p = first + 1; p < last; ++p) {
      const double x = *p;
      double* q = p;
      for (; q > first && q[-1] < x; --q) *q = q[-1];
      *q = x;
    }
  }
  if (info.PairsOrdered && std::lexicographical_compare(v, v + 2, v + 2, v + 4)) {
    std::swap_ranges(v, v + 2, v + 2);
  }
}

double NetworkTotal(const Network& network) {
  // The text of each shape as written, groups first, joins left to right;
  // C++ adds left to right, so v0 + v1 + v2 is (v0 + v1) + v2.
  const double v0 = network.Values[0], v1 = network.Values[1];
  const double v2 = network.Values[2], v3 = network.Values[3];
  const auto P = ParallelOf;
  switch (network.Shape) {
    case NetworkShape::One:
      return v0;
    case NetworkShape::Series2:
      return v0 + v1;
    case NetworkShape::Parallel2:
      return P(v0, v1);
    case NetworkShape::Series3:
      return v0 + v1 + v2;
    case NetworkShape::Parallel3:
      return P(P(v0, v1), v2);
    case NetworkShape::SeriesLeafParallel:
      return v0 + P(v1, v2);
    case NetworkShape::ParallelLeafSeries:
      return P(v0, v1 + v2);
    case NetworkShape::Series4:
      return v0 + v1 + v2 + v3;
    case NetworkShape::Parallel4:
      return P(P(P(v0, v1), v2), v3);
    case NetworkShape::Series2Parallel:
      return v0 + v1 + P(v2, v3);
    case NetworkShape::Parallel2Series:
      return P(P(v0, v1), v2 + v3);
    case NetworkShape::SeriesParallel3:
      return v0 + P(P(v1, v2), v3);
    case NetworkShape::ParallelSeries3:
      return P(v0, v1 + v2 + v3);
    case NetworkShape::SeriesParallelSeries:
      return v0 + P(v1, v2 + v3);
    case NetworkShape::ParallelSeriesParallel:
      return P(v0, v1 + P(v2, v3));
    case NetworkShape::ParallelOfSeriesPairs:
      return P(v0 + v1, v2 + v3);
    case NetworkShape::SeriesOfParallelPairs:
      return P(v0, v1) + P(v2, v3);
  }
  return v0;
}

std::string NetworkText(const Network& network) {
  return WriteNetwork(network, AppendShortestOhms);
}

std::string NetworkRkmText(const Network& network) { return WriteNetwork(network, AppendRkm); }

std::string RkmText(double ohms) {
  std::string text;
  AppendRkm(text, ohms);
  return text;
}

}  // namespace ohmpair
