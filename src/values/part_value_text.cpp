// Reading the part values people type in --values, --exclude and --range.
#include "values/part_value_text.h"

#include <optional>

#include "values/quoted_text.h"
#include "values/resistance_text.h"

namespace ohmpair {

ValueReading ReadPartValue(std::string_view text) {
  const ResistanceReading reading = ReadResistance(text);
  if (reading.Problem == ResistanceProblem::Milli) {
    return {std::nullopt,
            QuotedInput(text) + ": a lower-case m would mean milli (write M for mega, k for kilo)"};
  }
  if (reading.Problem != ResistanceProblem::None) return {};
  return {reading.Value, {}};
}

}  // namespace ohmpair
