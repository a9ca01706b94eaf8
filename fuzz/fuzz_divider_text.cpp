// Fuzzing the divider's readers: ratios, voltages and tolerances from any text.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "report/shortest_number.h"
#include "values/divider_text.h"
#include "values/quoted_text.h"

namespace {

using namespace ohmpair;
using ohmpair::fuzz::CheckMessage;
using ohmpair::fuzz::Fault;

std::string Shortest(double value) {
  char digits[kLongestShortest];
  return {digits, WriteShortest(digits, value)};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A refusal quotes what was typed (trimmed, as the readers trim) and is safe
// to show; an answer reads back the same with spaces around and, when it is
// held in the unit it is typed in, from its shortest form.
void CheckReading(std::string_view text, const Parsed<double>& read,
                  Parsed<double> (*parse)(std::string_view), bool sameUnit) {
  if (!read.Ok()) {
    CheckMessage(read.Error);
    if (read.Error.find(QuotedInput(Trimmed(text))) == std::string::npos &&
        read.Error.find(QuotedInput(text)) == std::string::npos) {
      Fault("the message does not quote the text");
    }
    return;
  }
  if (!std::isfinite(read.Value)) Fault("accepted a number that is not finite");
  if (sameUnit) {
    const Parsed<double> again = parse(Shortest(read.Value));
    if (!again.Ok() || again.Value != read.Value) Fault("shortest form reads back differently");
  }
  if (text.size() < 1000) {
    const Parsed<double> spaced = parse(" \t" + std::string(text) + "\t ");
    if (!spaced.Ok() || spaced.Value != read.Value) Fault("spaces around changed the reading");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const Parsed<double> ratio = ParseRatio(text);
  CheckReading(text, ratio, ParseRatio, true);
  if (ratio.Ok()) {
    if (!(ratio.Value > 0.0 && ratio.Value < 1.0)) Fault("ratio outside (0, 1)");
    if (!CheckRatio(ratio.Value, "x").Ok()) Fault("CheckRatio refuses what ParseRatio took");
  }

  const Parsed<double> volts = ParseVoltage(text);
  CheckReading(text, volts, ParseVoltage, true);
  if (volts.Ok()) {
    if (!(volts.Value > 0.0)) Fault("voltage not above 0");
    // A plain decimal means volts, with or without the unit.
    if (!text.empty() && IsDigit(text.back()) && text.size() < 1000 &&
        text.find_first_not_of("0123456789.") == std::string_view::npos) {
      for (const char* unit : {"V", " v"}) {
        const Parsed<double> withUnit = ParseVoltage(std::string(text) + unit);
        if (!withUnit.Ok() || withUnit.Value != volts.Value) Fault("a unit changed the voltage");
      }
    }
  }

  const Parsed<double> tolerance = ParseTolerancePercent(text);
  // Typed in percent, held as a fraction.
  CheckReading(text, tolerance, ParseTolerancePercent, false);
  if (tolerance.Ok()) {
    if (!(tolerance.Value >= 0.0 && tolerance.Value < 1.0)) Fault("tolerance outside [0, 1)");
    if (!text.empty() && IsDigit(text.back()) && text.size() < 1000 &&
        text.find_first_not_of("0123456789.") == std::string_view::npos) {
      const Parsed<double> withSign = ParseTolerancePercent(std::string(text) + "%");
      if (!withSign.Ok() || withSign.Value != tolerance.Value) Fault("'%' changed the tolerance");
    }
  }
  return 0;
}
