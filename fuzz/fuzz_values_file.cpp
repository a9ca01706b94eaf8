// Fuzzing the values-file reader: any text as a file of part values, then the part list made of it.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "values/part_value_text.h"
#include "values/parts.h"
#include "values/stock_text.h"

namespace {

using namespace ohmpair;
using ohmpair::fuzz::CheckMessage;
using ohmpair::fuzz::Fault;

// The file's lines, trimmed, a trailing CR and a leading byte order mark
// dropped (it opens the file, not its first value).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(Trimmed(line));
  }
  return lines;
}

// The lines that hold a value, as the file's plain form says: '#' starts a
// comment, spaces and tabs around are ignored.
std::vector<std::string_view> ValueLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : Lines(text)) {
    line = Trimmed(line.substr(0, line.find('#')));
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Whether the file is a table: its first line with a value or more, whole,
// is a header, and does not read as a plain line once its comment is cut.
bool IsTable(std::string_view text) {
  for (const std::string_view line : Lines(text)) {
    const std::string_view content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    return ReadStockHeader(line).has_value() && !ReadStockLine(content, ReadPartValue).Ok();
  }
  return false;
}

// The value of a line that holds fields after it: that of its first few
// words, as the part reader reads them alone.
bool ValueOfSomeFront(std::string_view line, double value) {
  for (std::size_t end = line.find_first_of(" \t"); end != std::string_view::npos;
       end = line.find_first_of(" \t", end + 1)) {
    const ValueReading front = ReadPartValue(line.substr(0, end));
    if (front.Ohms && *front.Ohms == value) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Parsed<StockValues> read = ReadValuesText(text, "parts.txt", ReadPartValue);
  const std::vector<std::string_view> lines = ValueLines(text);
  if (!read.Ok()) {
    if (!read.Error.starts_with("parts.txt: ")) Fault("the message does not name the file");
    CheckMessage(read.Error);
    // Refused only for a line that does not read alone, or for no line.
    bool anyBad = lines.empty();
    for (const std::string_view line : lines) {
      const ValueReading one = ReadPartValue(line);
      if (!one.Ohms || !(*one.Ohms > 0.0) || !std::isfinite(*one.Ohms)) anyBad = true;
    }
    if (!anyBad) Fault("a file of good lines was refused");
    return 0;
  }
  const std::vector<double>& values = read.Value.Values;
  if (read.Value.Notes.size() != values.size()) Fault("a value without its note");
  for (const StockNote& note : read.Value.Notes) {
    if (note.Tolerance && !(*note.Tolerance >= 0.0 && *note.Tolerance < 1.0)) {
      Fault("a tolerance out of range");
    }
  }
  // A table's rows are fields, not lines of values; a plain file gives
  // every value line, in order, as the part reader reads it alone, or with
  // fields after it as its first words read.
  const bool table = IsTable(text);
  if (!table && values.size() != lines.size()) Fault("values missing or added");
  for (std::size_t i = 0; !table && i < lines.size(); ++i) {
    const ValueReading one = ReadPartValue(lines[i]);
    const bool alone = one.Ohms && *one.Ohms == values[i];
    if (alone && !(read.Value.Notes[i] == StockNote{})) Fault("a note on a line of one value");
    if (!alone && !ValueOfSomeFront(lines[i], values[i])) Fault("a value differs from its line");
  }
  for (const double value : values) {
    if (!(value > 0.0) || !std::isfinite(value)) Fault("value not positive");
  }

  // The part list: ascending, no two the same, each in the range and from
  // the file, the excluded one gone.
  const OhmRange range = data[0] & 1 ? kPartBounds : kDefaultPartRange;
  const std::vector<double> exclusions{values[data[0] % values.size()]};
  const Parsed<std::vector<double>> parts =
      FinishParts(values, range, (data[0] & 2) != 0 ? exclusions : std::vector<double>{});
  if (!parts.Ok()) {
    CheckMessage(parts.Error);
    return 0;
  }
  for (std::size_t i = 0; i < parts.Value.size(); ++i) {
    const double part = parts.Value[i];
    if (i > 0 && !(parts.Value[i - 1] < part && !SameOhms(parts.Value[i - 1], part))) {
      Fault("parts not ascending and distinct");
    }
    if (!range.Contains(part)) Fault("part outside the range");
    if ((data[0] & 2) != 0 && SameOhms(part, exclusions[0])) Fault("excluded part kept");
    bool fromFile = false;
    for (const double value : values) fromFile = fromFile || value == part;
    if (!fromFile) Fault("part not from the file");
  }
  return 0;
}
