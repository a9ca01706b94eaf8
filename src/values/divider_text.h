// Reading the numbers a divider is asked for in: ratios, gains, voltages, tolerances.
#pragma once

#include <string_view>

#include "values/parsed.h"

namespace ohmpair {

// Each refuses with one line that quotes the text, ready for
// "ohmpair-list: " in front; spaces around the text are ignored. The Check
// functions take a number a program already holds, refuse it in the same
// words, quoting `written` (how the caller shows that number), and refuse
// NaN and the infinities as the text "nan" or "inf" is refused.

// A ratio, the output over the input: a decimal ("0.25", "2.5e-1") or a
// fraction of two decimals ("1/3", "0.8/3.3"), strictly between 0 and 1.
Parsed<double> ParseRatio(std::string_view text);
Parsed<double> CheckRatio(double ratio, std::string_view written);

// An amplifier's gain, written as a ratio is ("10", "47/4.7"): above 1 for
// a non-inverting amplifier (G = 1 + R1/R2), above 0 for an inverting one
// (G = R1/R2); finite.
Parsed<double> ParseGain(std::string_view text, bool inverting);
// The ratio R1/R2 of two resistors, written as a ratio is; above 0, finite.
Parsed<double> ParseResistorRatio(std::string_view text);

// A voltage in volts: "3.3", "3.3V", "3.3 v", in RKM form "3V3", "0V8",
// "1V25", or in millivolts "800mV" ("mv" too; "MV" is refused rather than
// read as megavolts). Above 0.
Parsed<double> ParseVoltage(std::string_view text);

// A tolerance in percent, "1", "0.5" or "5%", as a fraction (0.01, 0.005,
// 0.05); at least 0 and below 100.
Parsed<double> ParseTolerancePercent(std::string_view text);
Parsed<double> CheckTolerancePercent(double percent, std::string_view written);

}  // namespace ohmpair
