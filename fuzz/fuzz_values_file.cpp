// Fuzzing the values-file reader: any text as a file of part values, then the part list made of it.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "values/part_value_text.h"
#include "values/parts.h"

namespace {

using namespace ohmpair;
using ohmpair::fuzz::CheckMessage;
using ohmpair::fuzz::Fault;

// The lines that hold a value, as the file's format says: '#' starts a
// comment, a trailing CR and a leading byte order mark are dropped, spaces
// and tabs around are ignored.
std::vector<std::string_view> ValueLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A byte order mark opens the file, not its first value.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trimmed(line.substr(0, line.find('#')));
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Parsed<std::vector<double>> read = ReadValuesText(text, "parts.txt", ReadPartValue);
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
  // Every value line, in order, as the part reader reads it alone.
  if (read.Value.size() != lines.size()) Fault("values missing or added");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ValueReading one = ReadPartValue(lines[i]);
    if (!one.Ohms || *one.Ohms != read.Value[i]) Fault("a value differs from its line");
    if (!(read.Value[i] > 0.0) || !std::isfinite(read.Value[i])) Fault("value not positive");
  }

  // The part list: ascending, no two the same, each in the range and from
  // the file, the excluded one gone.
  const OhmRange range = data[0] & 1 ? kPartBounds : kDefaultPartRange;
  const std::vector<double> exclusions{read.Value[data[0] % read.Value.size()]};
  const Parsed<std::vector<double>> parts =
      FinishParts(read.Value, range, (data[0] & 2) != 0 ? exclusions : std::vector<double>{});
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
    for (const double value : read.Value) fromFile = fromFile || value == part;
    if (!fromFile) Fault("part not from the file");
  }
  return 0;
}
