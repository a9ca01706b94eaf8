// Reading series unions, ranges, value lists and values files, and choosing the parts.
#include "values/parts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

#include "values/preferred_tables.h"

namespace ohmpair {

namespace {

// Plain digits, shortest round trip, as people read ohms: 4700, 0.47.
std::string OhmsText(double ohms) {
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, ohms, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

// The pieces between separators, trimmed; empty pieces are kept so the
// caller can refuse them.
std::vector<std::string_view> TrimmedItems(std::string_view text, char separator) {
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    items.push_back(Trimmed(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return items;
    start = end + 1;
  }
}

// One value through the caller's reader, held to what a part can be.
Parsed<double> ReadPositive(std::string_view text, const ValueReader& read) {
  const ValueReading reading = read(text);
  if (!reading.Ohms) {
    if (!reading.Error.empty()) return Parsed<double>::Bad(reading.Error);
    return Parsed<double>::Bad(Quoted(text) + " is not a resistance value");
  }
  if (!(*reading.Ohms > 0.0) || !std::isfinite(*reading.Ohms)) {
    return Parsed<double>::Bad(Quoted(text) + " is not a positive resistance");
  }
  return Parsed<double>::Good(*reading.Ohms);
}

// "parts.txt: cannot read it: No such file or directory", in the system's
// words for `error` (an errno).
std::string CannotRead(std::string_view shownName, int error) {
  return std::string(shownName) + ": cannot read it: " + std::generic_category().message(error);
}

// A list cut short would be listed from without a word, so running out of
// memory while reading is refused instead.
std::string NoMemory(std::string_view shownName) {
  return std::string(shownName) + ": not enough memory to read it";
}

// Closes a file descriptor however the read ends.
struct FileCloser {
  int Descriptor;
  explicit FileCloser(int descriptor) : Descriptor(descriptor) {}
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  ~FileCloser() { ::close(Descriptor); }
};

std::string SeriesChoices() {
  std::string text;
  for (std::size_t i = 0; i < kAllSeries.size(); ++i) {
    if (i > 0) text += i + 1 == kAllSeries.size() ? " or " : ", ";
    text += SeriesText(kAllSeries[i]);
  }
  return text;
}

}  // namespace

Parsed<SeriesUnion> ParseSeriesUnion(std::string_view text) {
  if (Trimmed(text).empty()) {
    return Parsed<SeriesUnion>::Bad("no series named (" + SeriesChoices() +
                                    ", or a union such as E96+E24)");
  }
  std::vector<bool> chosen(kAllSeries.size(), false);
  for (const std::string_view name : TrimmedItems(text, '+')) {
    if (name.empty()) {
      return Parsed<SeriesUnion>::Bad("series " + Quoted(text) + " has an empty name in it");
    }
    const std::optional<SeriesName> series = SeriesFromText(name);
    if (!series) {
      return Parsed<SeriesUnion>::Bad(Quoted(name) + " is not a series (" + SeriesChoices() + ")");
    }
    chosen[static_cast<std::size_t>(*series)] = true;
  }
  SeriesUnion members;
  for (std::size_t i = 0; i < kAllSeries.size(); ++i) {
    if (chosen[i]) members.push_back(kAllSeries[i]);
  }
  return Parsed<SeriesUnion>::Good(std::move(members));
}

std::string SeriesUnionText(const SeriesUnion& series) {
  std::string text;
  for (const SeriesName member : series) {
    if (!text.empty()) text += '+';
    text += SeriesText(member);
  }
  return text;
}

std::vector<int16_t> UnionMantissas(const SeriesUnion& series) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  std::vector<int16_t> mantissas;
  for (const SeriesName member : series) {
    const PreferredTable table = SeriesTable(tables, member);
    mantissas.insert(mantissas.end(), table.begin() + 1, table.end());
  }
  std::sort(mantissas.begin(), mantissas.end());
  mantissas.erase(std::unique(mantissas.begin(), mantissas.end()), mantissas.end());
  return mantissas;
}

double SeriesTolerance(SeriesName series) {
  switch (series) {
    case SeriesName::E3:
    case SeriesName::E6:
      return 0.2;
    case SeriesName::E12:
      return 0.1;
    case SeriesName::E24:
      return 0.05;
    case SeriesName::E48:
      return 0.02;
    case SeriesName::E96:
      return 0.01;
    case SeriesName::E192:
      return 0.005;
  }
  return 0.2;
}

double UnionTolerance(const SeriesUnion& series) {
  double widest = 0.0;
  for (const SeriesName member : series) widest = std::max(widest, SeriesTolerance(member));
  return widest;
}

Parsed<OhmRange> ParseOhmRange(std::string_view text, const ValueReader& read, OhmRange defaults) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) {
    return Parsed<OhmRange>::Bad(Quoted(text) +
                                 " is not a range (write MIN..MAX; either end may be left "
                                 "out, as in 10.. or ..1M)");
  }
  OhmRange range = defaults;
  const std::string_view ends[2] = {Trimmed(text.substr(0, dots)), Trimmed(text.substr(dots + 2))};
  for (int i = 0; i < 2; ++i) {
    if (ends[i].empty()) continue;
    const Parsed<double> end = ReadPositive(ends[i], read);
    if (!end.Ok()) return Parsed<OhmRange>::Bad("range " + Quoted(text) + ": " + end.Error);
    (i == 0 ? range.Min : range.Max) = end.Value;
  }
  if (range.Min > range.Max) {
    return Parsed<OhmRange>::Bad("range " + Quoted(text) + " is empty: " + OhmsText(range.Min) +
                                 " ohms is above " + OhmsText(range.Max) + " ohms");
  }
  return Parsed<OhmRange>::Good(range);
}

Parsed<std::vector<double>> ParseValueList(std::string_view text, const ValueReader& read) {
  std::vector<double> values;
  for (const std::string_view item : TrimmedItems(text, ',')) {
    if (item.empty()) {
      return Parsed<std::vector<double>>::Bad("value list " + Quoted(text) +
                                              " has an empty value in it");
    }
    const Parsed<double> value = ReadPositive(item, read);
    if (!value.Ok()) return Parsed<std::vector<double>>::Bad(value.Error);
    values.push_back(value.Value);
  }
  return Parsed<std::vector<double>>::Good(std::move(values));
}

std::vector<double> SeriesValues(const SeriesUnion& series, OhmRange range) {
  const std::vector<int16_t> mantissas = UnionMantissas(series);
  std::vector<double> values;
  if (mantissas.empty() || !(range.Min > 0.0) || !std::isfinite(range.Max)) return values;
  // Mantissas run 100..999, so decade k covers [10^(k+2), 10^(k+3)); one
  // decade of slack each side keeps log10's rounding from losing an end.
  const int lowest = static_cast<int>(std::floor(std::log10(range.Min))) - 3;
  const int highest = static_cast<int>(std::floor(std::log10(range.Max))) - 1;
  for (int decade = lowest; decade <= highest; ++decade) {
    for (const int16_t mantissa : mantissas) {
      const double ohms = PreferredOhms(mantissa, static_cast<int16_t>(decade));
      if (range.Contains(ohms)) values.push_back(ohms);
    }
  }
  return values;
}

Parsed<std::vector<double>> ReadValuesText(std::string_view text, std::string_view fileName,
                                           const ValueReader& read) {
  const std::string name = ShownName(fileName);
  std::vector<double> values;
  // Editors on Windows open a UTF-8 file with a byte order mark; standard
  // input drops it too.
  std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t line = 1; start < text.size(); ++line) {
    if (line > kMostValuesFileLines) {
      return Parsed<std::vector<double>>::Bad(name +
                                              ": too many lines (a values file holds at most " +
                                              std::to_string(kMostValuesFileLines) + ")");
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    start = end + 1;
    if (content.ends_with('\r')) content.remove_suffix(1);
    content = Trimmed(content.substr(0, content.find('#')));
    if (content.empty()) continue;
    const Parsed<double> value = ReadPositive(content, read);
    if (!value.Ok()) {
      return Parsed<std::vector<double>>::Bad(name + ": line " + std::to_string(line) + ": " +
                                              value.Error);
    }
    try {
      values.push_back(value.Value);
    } catch (const std::bad_alloc&) {
      return Parsed<std::vector<double>>::Bad(NoMemory(name));
    }
  }
  if (values.empty()) {
    return Parsed<std::vector<double>>::Bad(name + ": no values in it");
  }
  return Parsed<std::vector<double>>::Good(std::move(values));
}

Parsed<std::vector<double>> ReadValuesFile(const std::string& path, const ValueReader& read) {
  using Values = Parsed<std::vector<double>>;
  const std::string name = ShownName(path);
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    return Values::Bad(name + ": cannot read it (a directory)");
  }
  // POSIX calls rather than a stream: a stream says neither why it failed
  // nor, on a read error partway, that it failed at all.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return Values::Bad(CannotRead(name, errno));
  const FileCloser closer{descriptor};
  std::string text;
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Values::Bad(CannotRead(name, errno));
    }
    if (text.size() + static_cast<std::size_t>(got) > kMostValuesFileBytes) {
      return Values::Bad(name + ": too big (a values file holds at most " +
                         std::to_string(kMostValuesFileBytes >> 20) + " MiB)");
    }
    try {
      text.append(chunk, static_cast<std::size_t>(got));
    } catch (const std::bad_alloc&) {
      return Values::Bad(NoMemory(name));
    }
  }
  return ReadValuesText(text, path, read);
}

Parsed<std::vector<double>> FinishParts(std::vector<double> values, OhmRange range,
                                        std::span<const double> exclusions,
                                        std::vector<double>* unmatched) {
  if (unmatched != nullptr) unmatched->clear();
  if (std::string problem = OhmRangeProblem(range, "part"); !problem.empty()) {
    return Parsed<std::vector<double>>::Bad(problem);
  }
  if (values.empty()) return Parsed<std::vector<double>>::Bad("no part values given");
  for (const double value : values) {
    if (!(value > 0.0) || !std::isfinite(value)) {
      return Parsed<std::vector<double>>::Bad("part value " + OhmsText(value) +
                                              " is not a positive resistance");
    }
  }
  std::sort(values.begin(), values.end());
  std::vector<double> parts;
  for (const double value : values) {
    if (!range.Contains(value)) continue;
    if (!parts.empty() && SameOhms(parts.back(), value)) continue;
    parts.push_back(value);
  }
  if (parts.empty()) {
    return Parsed<std::vector<double>>::Bad("no part value lies within " + OhmsText(range.Min) +
                                            " to " + OhmsText(range.Max) + " ohms");
  }
  std::vector<bool> excluded(parts.size(), false);
  for (const double exclusion : exclusions) {
    bool matched = false;
    // Parts are sorted, so the ones that match sit together at the
    // exclusion's place.
    auto at =
        std::lower_bound(parts.begin(), parts.end(), exclusion * (1.0 - 2.0 * kSameValueTolerance));
    for (; at != parts.end() && *at <= exclusion * (1.0 + 2.0 * kSameValueTolerance); ++at) {
      if (!SameOhms(*at, exclusion)) continue;
      excluded[static_cast<std::size_t>(at - parts.begin())] = true;
      matched = true;
    }
    if (!matched && unmatched != nullptr) unmatched->push_back(exclusion);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!excluded[i]) parts[kept++] = parts[i];
  }
  parts.resize(kept);
  if (parts.empty()) {
    return Parsed<std::vector<double>>::Bad("every part value in range is excluded");
  }
  return Parsed<std::vector<double>>::Good(std::move(parts));
}

Parsed<std::vector<double>> SeriesParts(const SeriesUnion& series, OhmRange range,
                                        std::span<const double> exclusions,
                                        std::vector<double>* unmatched) {
  if (!std::isfinite(range.Max)) {
    return Parsed<std::vector<double>>::Bad("a series needs a range with an upper end");
  }
  std::vector<double> values = SeriesValues(series, range);
  if (values.empty() && !series.empty()) {
    return Parsed<std::vector<double>>::Bad("no " + SeriesUnionText(series) +
                                            " value lies within " + OhmsText(range.Min) + " to " +
                                            OhmsText(range.Max) + " ohms");
  }
  return FinishParts(std::move(values), range, exclusions, unmatched);
}

Parsed<std::vector<double>> ChosenParts(const PartChoice& choice, std::vector<double>* unmatched) {
  // Before the series is walked, which would only find no value in it.
  if (std::string problem = PartRangeProblem(choice.Range); !problem.empty()) {
    return Parsed<std::vector<double>>::Bad(problem);
  }
  if (choice.Values) return FinishParts(*choice.Values, choice.Range, choice.Exclusions, unmatched);
  return SeriesParts(choice.Series, choice.Range, choice.Exclusions, unmatched);
}

Parsed<double> ChosenTolerance(const PartChoice& choice, std::optional<double> given) {
  if (given) return Parsed<double>::Good(*given);
  if (choice.Values) {
    return Parsed<double>::Bad(
        "own part values need a tolerance (your own parts have no series tolerance)");
  }
  return Parsed<double>::Good(UnionTolerance(choice.Series));
}

}  // namespace ohmpair
