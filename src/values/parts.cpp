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
#include <utility>

#include "values/preferred_tables.h"
#include "values/stock_text.h"

namespace ohmpair {

namespace {

// Plain digits, shortest round trip, as people read ohms: 4700, 0.47.
std::string OhmsText(double ohms) {
  // Fixed notation spells out every zero, over 300 characters for the largest and smallest
  // doubles. 400 holds them all, which is why the error code of to_chars is not looked at.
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
    // The pieces are views into `text`, which must outlive them. A text without the separator
    // gives one piece, an empty text one empty piece, and "4k7," two, the second empty.
    items.push_back(Trimmed(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return items;
    start = end + 1;
  }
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
  // Owned from construction on. Copying is deleted because two owners would close the same number
  // twice, and by the second time it may belong to another open file.
  int Descriptor;
  explicit FileCloser(int descriptor) : Descriptor(descriptor) {}
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  ~FileCloser() { ::close(Descriptor); }
};

// Gives "E3, E6, E12, E24, E48, E96 or E192"; built from kAllSeries so that messages follow the
// list of series by themselves.
std::string SeriesChoices() {
  std::string text;
  for (std::size_t i = 0; i < kAllSeries.size(); ++i) {
    if (i > 0) text += i + 1 == kAllSeries.size() ? " or " : ", ";
    text += SeriesText(kAllSeries[i]);
  }
  return text;
}

}  // namespace

// The reader's own message goes out unchanged; the plain one is used only when the reader gave
// neither a value nor a reason. Ranges and value lists both read their numbers through here.
Parsed<double> ReadPositive(std::string_view text, const ValueReader& read) {
  const ValueReading reading = read(text);
  if (!reading.Ohms) {
    if (!reading.Error.empty()) return Parsed<double>::Bad(reading.Error);
    return Parsed<double>::Bad(Quoted(text) + " is not a resistance value");
  }
  // Written as "not above 0" rather than "at most 0" so that NaN, for which every comparison is
  // false, is refused too.
  if (!(*reading.Ohms > 0.0) || !std::isfinite(*reading.Ohms)) {
    return Parsed<double>::Bad(Quoted(text) + " is not a positive resistance");
  }
  return Parsed<double>::Good(*reading.Ohms);
}

Parsed<SeriesUnion> ParseSeriesUnion(std::string_view text) {
  // Blank text would come out of TrimmedItems as one empty name; caught here, it gets a message
  // that lists the choices instead.
  if (Trimmed(text).empty()) {
    return Parsed<SeriesUnion>::Bad("no series named (" + SeriesChoices() +
                                    ", or a union such as E96+E24)");
  }
  // One flag per series sorts and removes repeats in one go: "E96+E24+E96" sets two flags, and the
  // walk over kAllSeries below gives E24, E96.
  std::vector<bool> chosen(kAllSeries.size(), false);
  for (const std::string_view name : TrimmedItems(text, '+')) {
    if (name.empty()) {
      return Parsed<SeriesUnion>::Bad("series " + Quoted(text) + " has an empty name in it");
    }
    const std::optional<SeriesName> series = SeriesFromText(name);
    if (!series) {
      return Parsed<SeriesUnion>::Bad(Quoted(name) + " is not a series (" + SeriesChoices() + ")");
    }
    // The enumerator serves as the index, which holds only while SeriesName and kAllSeries list
    // the series in the same order, starting from 0.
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
    // Entry 0 of each table is the placeholder 0, no mantissa; taken along, it would become a part
    // of 0 ohms in every decade.
    mantissas.insert(mantissas.end(), table.begin() + 1, table.end());
  }
  std::sort(mantissas.begin(), mantissas.end());
  // std::unique drops only neighbours that are equal, so the sort has to come first. E12 and E24
  // together hold 100 twice, for instance, and one of them stays.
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
  // Reached only by a value outside the enumerators, which then promises no more than the coarsest
  // series.
  return 0.2;
}

double UnionTolerance(const SeriesUnion& series) {
  // Starting from 0 means an empty union gives a tolerance of 0; one from ParseSeriesUnion has at
  // least one member.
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
  // Starting from the defaults is what makes a left out end keep its default: an empty piece below
  // is passed over and its field stays as it was.
  OhmRange range = defaults;
  const std::string_view ends[2] = {Trimmed(text.substr(0, dots)), Trimmed(text.substr(dots + 2))};
  for (int i = 0; i < 2; ++i) {
    if (ends[i].empty()) continue;
    const Parsed<double> end = ReadPositive(ends[i], read);
    if (!end.Ok()) return Parsed<OhmRange>::Bad("range " + Quoted(text) + ": " + end.Error);
    (i == 0 ? range.Min : range.Max) = end.Value;
  }
  // Checked after both ends are in place, so an end that was given can also clash with a default.
  // With the default upper end of 1e7, a lower end of 20000000 and nothing after the dots is
  // refused as empty.
  if (range.Min > range.Max) {
    return Parsed<OhmRange>::Bad("range " + Quoted(text) + " is empty: " + OhmsText(range.Min) +
                                 " ohms is above " + OhmsText(range.Max) + " ohms");
  }
  return Parsed<OhmRange>::Good(range);
}

// Stops at the first item that does not read, so one message names one item. Blank text counts as
// one empty item and is refused, not taken as an empty list.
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
  // Must come before the logarithms: a lower end of 0 or an infinite upper end has an infinite
  // log10, and casting that to int is undefined.
  if (mantissas.empty() || !(range.Min > 0.0) || !std::isfinite(range.Max)) return values;
  // Mantissas run 100..999, so decade k covers [10^(k+2), 10^(k+3)); one
  // decade of slack each side keeps log10's rounding from losing an end.
  const int lowest = static_cast<int>(std::floor(std::log10(range.Min))) - 3;
  // For 1 to 1e7 ohms the decades run from 0 - 3 = -3 to 7 - 1 = 6. The ends themselves sit in
  // decade -2 (100 x 10^-2) and decade 5 (100 x 10^5), so one decade is spare on each side, and
  // Contains drops what it adds.
  const int highest = static_cast<int>(std::floor(std::log10(range.Max))) - 1;
  for (int decade = lowest; decade <= highest; ++decade) {
    for (const int16_t mantissa : mantissas) {
      const double ohms = PreferredOhms(mantissa, static_cast<int16_t>(decade));
      // The values come out ascending without a sort: mantissas ascend and stay below 1000, so the
      // last value of a decade is below the first of the next.
      if (range.Contains(ohms)) values.push_back(ohms);
    }
  }
  return values;
}

Parsed<StockValues> ReadValuesText(std::string_view text, std::string_view fileName,
                                   const ValueReader& read) {
  using Values = Parsed<StockValues>;
  const std::string name = ShownName(fileName);
  StockValues values;
  // Known by its first line with content: a table's header, or a value.
  std::optional<StockColumns> columns;
  bool first = true;
  // Editors on Windows open a UTF-8 file with a byte order mark; standard
  // input drops it too.
  std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // Lines count from 1 for the messages, blank and comment lines included. A newline at the very
  // end leaves `start` at the size of the text, so it adds no empty last line.
  for (std::size_t line = 1; start < text.size(); ++line) {
    if (line > kMostValuesFileLines) {
      return Values::Bad(name + ": too many lines (a values file holds at most " +
                         std::to_string(kMostValuesFileLines) + ")");
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    // On a last line without a newline this goes one past the size, which ends the loop; `start`
    // is not used to index after that.
    start = end + 1;
    if (content.ends_with('\r')) content.remove_suffix(1);
    const auto bad = [&](const std::string& error) {
      return Values::Bad(name + ": line " + std::to_string(line) + ": " + error);
    };
    Parsed<std::optional<StockLine>> stock;
    if (columns) {
      // A part number may hold a '#': a table has no comments.
      if (Trimmed(content).empty()) continue;
      stock = ReadStockRow(content, *columns, read);
    } else {
      const std::string_view whole = Trimmed(content);
      content = Trimmed(content.substr(0, content.find('#')));
      // Skipped before `first` is cleared, so comments and blank lines may stand above a table's
      // header.
      if (content.empty()) continue;
      Parsed<StockLine> one = ReadStockLine(content, read);
      // A first line that reads is a value, whatever its comment holds;
      // else it may be a header, looked for before the comment is cut (a
      // column may be "Part #").
      if (std::exchange(first, false) && !one.Ok()) {
        if (std::optional<Parsed<StockColumns>> header = ReadStockHeader(whole)) {
          if (!header->Ok()) return bad(header->Error);
          columns = header->Value;
          continue;
        }
      }
      // Puts a plain line in the shape ReadStockRow returns, so the checks below serve both forms.
      stock = one.Ok() ? Parsed<std::optional<StockLine>>::Good(one.Value)
                       : Parsed<std::optional<StockLine>>::Bad(std::move(one.Error));
    }
    if (!stock.Ok()) return bad(stock.Error);
    // A table row can be free of errors and still hold no part; it is passed over.
    if (!stock.Value) continue;
    try {
      // Values and Notes grow together, so Notes[i] belongs to Values[i]. If memory runs out
      // between the two, both lists are dropped with the error.
      values.Values.push_back(stock.Value->Ohms);
      values.Notes.push_back(stock.Value->Note);
    } catch (const std::bad_alloc&) {
      return Values::Bad(NoMemory(name));
    }
  }
  // A table with a header and no part in its rows ends here as well.
  if (values.Values.empty()) return Values::Bad(name + ": no values in it");
  return Values::Good(std::move(values));
}

Parsed<StockValues> ReadValuesFile(const std::string& path, const ValueReader& read) {
  using Values = Parsed<StockValues>;
  const std::string name = ShownName(path);
  std::error_code ignored;
  // Opening a directory for reading succeeds on POSIX systems and only the read fails, so it is
  // looked for first. A path that does not exist gives false here, and open then reports the
  // reason.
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
    // A read may return less than a full chunk, above all from a pipe, so only 0 means the end.
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      // A signal arrived before any byte did; nothing is lost by asking again.
      if (errno == EINTR) continue;
      return Values::Bad(CannotRead(name, errno));
    }
    // Checked before the append, so `text` never grows past the cap; a file of exactly 64 MiB
    // still passes.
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
  // No notes and eachOnce false take the short way through FinishStock: a plain sort, with no
  // quantities or tolerances gathered, so only Ohms is worth passing on.
  Parsed<PartList> parts = FinishStock(std::move(values), {}, false, range, exclusions, unmatched);
  if (!parts.Ok()) return Parsed<std::vector<double>>::Bad(std::move(parts.Error));
  return Parsed<std::vector<double>>::Good(std::move(parts.Value.Ohms));
}

std::size_t PartList::WithoutTolerance() const {
  // An empty list means the stock gave no tolerance at all, so every part counts as without one.
  if (Tolerances.empty()) return Ohms.size();
  return static_cast<std::size_t>(
      std::count_if(Tolerances.begin(), Tolerances.end(), [](double t) { return std::isnan(t); }));
}

std::optional<double> PartList::ToleranceOfOhms(double ohms) const {
  // Relies on Ohms being ascending. The search starts a tolerance below `ohms`, so a part that is
  // slightly smaller is still found, and SameOhms then decides on that one candidate.
  const auto at = std::lower_bound(Ohms.begin(), Ohms.end(), ohms * (1.0 - kSameValueTolerance));
  if (at == Ohms.end() || !SameOhms(*at, ohms)) return std::nullopt;
  return Tolerance(static_cast<std::size_t>(at - Ohms.begin()));
}

Parsed<PartList> FinishStock(std::vector<double> values, std::span<const StockNote> notes,
                             bool eachOnce, OhmRange range, std::span<const double> exclusions,
                             std::vector<double>* unmatched) {
  using Parts = Parsed<PartList>;
  // Cleared before anything can fail, so after an error the caller does not see exclusions left
  // over from an earlier call.
  if (unmatched != nullptr) unmatched->clear();
  if (std::string problem = OhmRangeProblem(range, "part"); !problem.empty()) {
    return Parts::Bad(problem);
  }
  if (values.empty()) return Parts::Bad("no part values given");
  if (!notes.empty() && notes.size() != values.size()) {
    return Parts::Bad("the part values and their stock notes differ in number");
  }
  // All values are checked, those outside the range too, and before sorting: a NaN among them
  // would break the ordering that std::sort and std::stable_sort require.
  for (const double value : values) {
    if (!(value > 0.0) || !std::isfinite(value)) {
      return Parts::Bad("part value " + OhmsText(value) + " is not a positive resistance");
    }
  }
  // With eachOnce every value needs a count even when there are no notes, so that case takes the
  // longer way as well.
  const bool noted = !notes.empty() || eachOnce;
  // Sorted by value, each note going with its value.
  std::vector<uint32_t> order;
  if (noted) {
    order.resize(values.size());
    // Indices are sorted instead of the values, so values and notes keep their places and still
    // match. Values 470, 100 give the order 1, 0, and valueAt and noteAt look through it.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return values[a] < values[b]; });
  } else {
    std::sort(values.begin(), values.end());
  }
  const auto valueAt = [&](std::size_t k) { return noted ? values[order[k]] : values[k]; };
  const auto noteAt = [&](std::size_t k) { return notes.empty() ? StockNote{} : notes[order[k]]; };
  PartList parts;
  bool limited = false;
  bool anyTolerance = false;
  std::vector<uint32_t> quantities;
  std::vector<double> tolerances;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double value = valueAt(k);
    if (!range.Contains(value)) continue;
    // Compared with the first value kept for the part, not with the last one seen, so a chain of
    // near values cannot drift. With 100, 100.00000008 and 100.00000016 the second joins the first
    // (the limit is about 1e-7), and the third starts a new part.
    const bool again = !parts.Ohms.empty() && SameOhms(parts.Ohms.back(), value);
    if (!again) parts.Ohms.push_back(value);
    if (!noted) continue;
    const StockNote note = noteAt(k);
    // A line's own quantity wins, 0 included; without one a line counts as 1 under eachOnce and as
    // unlimited otherwise.
    const uint32_t count = note.Quantity ? *note.Quantity : eachOnce ? 1 : kUnlimited;
    limited = limited || count != kUnlimited;
    // An unknown tolerance among the lines of one value leaves it unknown.
    const double tolerance = note.Tolerance.value_or(kNone);
    anyTolerance = anyTolerance || note.Tolerance.has_value();
    if (!again) {
      quantities.push_back(count);
      tolerances.push_back(tolerance);
      continue;
    }
    uint32_t& sum = quantities.back();
    // kUnlimited marks "no limit", so one unlimited line makes the whole part unlimited, and a sum
    // of counts stops one below the mark. Adding in 64 bits keeps it from wrapping: 3 + 2 gives 5,
    // and two counts of 3000000000 give kUnlimited - 1.
    sum = sum == kUnlimited || count == kUnlimited
              ? kUnlimited
              : static_cast<uint32_t>(std::min<uint64_t>(uint64_t{sum} + count, kUnlimited - 1));
    double& widest = tolerances.back();
    // NaN is tested for first because std::max would not carry it reliably. Lines of 0.01 and 0.05
    // give 0.05; 0.01 and no tolerance give NaN.
    widest = std::isnan(widest) || std::isnan(tolerance) ? kNone : std::max(widest, tolerance);
  }
  if (parts.Ohms.empty()) {
    return Parts::Bad("no part value lies within " + OhmsText(range.Min) + " to " +
                      OhmsText(range.Max) + " ohms");
  }
  std::vector<bool> excluded(parts.Ohms.size(), false);
  for (const double exclusion : exclusions) {
    bool matched = false;
    // Parts are sorted, so the ones that match sit together at the
    // exclusion's place.
    auto at = std::lower_bound(parts.Ohms.begin(), parts.Ohms.end(),
                               exclusion * (1.0 - 2.0 * kSameValueTolerance));
    // The window is twice the tolerance because SameOhms scales by the larger of the two values,
    // so a match can lie a hair outside the single tolerance. The window only bounds the walk;
    // SameOhms decides.
    for (; at != parts.Ohms.end() && *at <= exclusion * (1.0 + 2.0 * kSameValueTolerance); ++at) {
      if (!SameOhms(*at, exclusion)) continue;
      excluded[static_cast<std::size_t>(at - parts.Ohms.begin())] = true;
      matched = true;
    }
    // Only parts within the range are in the list by now, so excluding a value that the range
    // already dropped counts as unmatched.
    if (!matched && unmatched != nullptr) unmatched->push_back(exclusion);
  }
  // The lists are closed up in place. `kept` never passes i, so no entry is overwritten before it
  // is read: 100, 220, 470 without 220 becomes 100, 470, 470 and is cut to two.
  std::size_t kept = 0;
  bool outOfStock = false;
  for (std::size_t i = 0; i < parts.Ohms.size(); ++i) {
    // None in stock is as good as excluded.
    const bool none = limited && quantities[i] == 0;
    // Set only for parts that no exclusion covers, so the message below speaks of stock only when
    // a quantity of 0 took out at least one part.
    outOfStock = outOfStock || (none && !excluded[i]);
    if (excluded[i] || none) continue;
    parts.Ohms[kept] = parts.Ohms[i];
    if (noted) {
      quantities[kept] = quantities[i];
      tolerances[kept] = tolerances[i];
    }
    ++kept;
  }
  parts.Ohms.resize(kept);
  if (parts.Ohms.empty()) {
    return Parts::Bad(outOfStock ? "no part value in range is in stock (each has a quantity of 0)"
                                 : "every part value in range is excluded");
  }
  // Handed over only when some line in range set a limit. Otherwise the list stays empty, which
  // PartList reads as unlimited, and Limited() spares the solvers the check.
  if (limited) {
    quantities.resize(kept);
    parts.Quantities = std::move(quantities);
  }
  if (anyTolerance) {
    tolerances.resize(kept);
    parts.Tolerances = std::move(tolerances);
  }
  return Parts::Good(std::move(parts));
}

Parsed<std::vector<double>> SeriesParts(const SeriesUnion& series, OhmRange range,
                                        std::span<const double> exclusions,
                                        std::vector<double>* unmatched) {
  // SeriesValues returns nothing for an infinite upper end, which would then be reported as a
  // range without values; refusing it here gives the real reason.
  if (!std::isfinite(range.Max)) {
    return Parsed<std::vector<double>>::Bad("a series needs a range with an upper end");
  }
  std::vector<double> values = SeriesValues(series, range);
  // An empty union passes on to FinishParts, which answers that no part values were given; this
  // message would have no series to name.
  if (values.empty() && !series.empty()) {
    return Parsed<std::vector<double>>::Bad("no " + SeriesUnionText(series) +
                                            " value lies within " + OhmsText(range.Min) + " to " +
                                            OhmsText(range.Max) + " ohms");
  }
  return FinishParts(std::move(values), range, exclusions, unmatched);
}

Parsed<std::vector<double>> ChosenParts(const PartChoice& choice, std::vector<double>* unmatched) {
  Parsed<PartList> parts = ChosenStock(choice, unmatched);
  if (!parts.Ok()) return Parsed<std::vector<double>>::Bad(std::move(parts.Error));
  return Parsed<std::vector<double>>::Good(std::move(parts.Value.Ohms));
}

Parsed<PartList> ChosenStock(const PartChoice& choice, std::vector<double>* unmatched) {
  // Before the series is walked, which would only find no value in it.
  if (std::string problem = PartRangeProblem(choice.Range); !problem.empty()) {
    return Parsed<PartList>::Bad(problem);
  }
  if (choice.Values) {
    // FinishStock takes the values by value, so it sorts a copy and `choice` stays as the caller
    // built it.
    return FinishStock(*choice.Values, choice.Notes, choice.EachOnce, choice.Range,
                       choice.Exclusions, unmatched);
  }
  Parsed<std::vector<double>> series =
      SeriesParts(choice.Series, choice.Range, choice.Exclusions, unmatched);
  if (!series.Ok()) return Parsed<PartList>::Bad(std::move(series.Error));
  // Quantities and Tolerances stay empty for a series: as many of each part as wanted, and no
  // tolerance of its own.
  PartList parts;
  parts.Ohms = std::move(series.Value);
  return Parsed<PartList>::Good(std::move(parts));
}

Parsed<double> ChosenTolerance(const PartChoice& choice, std::optional<double> given) {
  // A tolerance of 0 is still a given one; only an empty optional goes on to the series.
  if (given) return Parsed<double>::Good(*given);
  if (choice.Values) {
    return Parsed<double>::Bad(
        "own part values need a tolerance (your own parts have no series tolerance)");
  }
  return Parsed<double>::Good(UnionTolerance(choice.Series));
}

Parsed<std::vector<double>> PartTolerances(const PartChoice& choice, const PartList& parts,
                                           std::optional<double> given) {
  using Tolerances = Parsed<std::vector<double>>;
  const std::size_t without = parts.WithoutTolerance();
  std::optional<double> rest = given;
  if (without > 0 && !rest) {
    // Only own values can be mixed like this, since a series list carries no tolerances and so all
    // its parts are without one. When every part lacks one, ChosenTolerance decides: a series
    // supplies its own, own values are refused.
    if (without < parts.Ohms.size()) {
      return Tolerances::Bad(std::to_string(without) + " of the " +
                             std::to_string(parts.Ohms.size()) + " own part values " +
                             (without == 1 ? "has" : "have") +
                             " no tolerance (give one on each line, or a tolerance for the rest)");
    }
    Parsed<double> chosen = ChosenTolerance(choice, given);
    if (!chosen.Ok()) return Tolerances::Bad(std::move(chosen.Error));
    rest = chosen.Value;
  }
  std::vector<double> tolerances(parts.Ohms.size());
  for (std::size_t i = 0; i < tolerances.size(); ++i) {
    // `rest` can be empty here only when no part is without a tolerance, so the 0.0 never reaches
    // the result.
    tolerances[i] = parts.ToleranceOr(i, rest.value_or(0.0));
  }
  return Tolerances::Good(std::move(tolerances));
}

}  // namespace ohmpair
