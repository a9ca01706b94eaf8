// The calculator's three tolerance classes and what each one stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "values/more_series.h"

namespace ohmpair {

// Numbered as the calculator's dialog and --class number them.
enum class ToleranceClass : int16_t { PointOnePercent = 1, OnePercent = 2, FivePercent = 3 };

// The class numbered 1, 2 or 3; none for any other number.
std::optional<ToleranceClass> ToleranceClassNumbered(int number);
// 1, 2 or 3.
int ClassNumber(ToleranceClass toleranceClass);

// The series the class selects: E96, E48, E12.
SeriesName SeriesOfClass(ToleranceClass toleranceClass);
// The class that selects the series; none for the series no class selects.
std::optional<ToleranceClass> ClassOfSeries(SeriesName series);

// The parts' tolerance as a fraction: 0.001, 0.01, 0.05.
double ClassTolerance(ToleranceClass toleranceClass);
// The same for people: "0.1%", "1%", "5%".
std::string_view ClassPercentText(ToleranceClass toleranceClass);

}  // namespace ohmpair
