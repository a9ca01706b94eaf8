// The calculator's three tolerance classes and what each one stands for.
#include "values/tolerance_class.h"

#include <array>
#include <cstddef>

namespace ohmpair {

namespace {

// Answers what a tolerance class means from one constant table, a ClassInfo per class. Questions
// that start from a class go through InfoOf, which turns the class number into an index; the two
// that look for a class walk the table and give none when nothing matches.
struct ClassInfo {
  ToleranceClass Class;
  SeriesName Series;
  double Tolerance;
  std::string_view Percent;
};

// The one table: every other question about a class is answered from it.
constexpr std::array<ClassInfo, 3> kClasses = {{
    {ToleranceClass::PointOnePercent, SeriesName::E96, 0.001, "0.1%"},
    {ToleranceClass::OnePercent, SeriesName::E48, 0.01, "1%"},
    {ToleranceClass::FivePercent, SeriesName::E12, 0.05, "5%"},
}};

const ClassInfo& InfoOf(ToleranceClass toleranceClass) {
  // Numbers 1 to 3 become indexes 0 to 2, so the table's order must follow the enum's numbers:
  // OnePercent is 2 and sits at index 1.
  return kClasses[static_cast<std::size_t>(ClassNumber(toleranceClass) - 1)];
}

}  // namespace

std::optional<ToleranceClass> ToleranceClassNumbered(int number) {
  for (const ClassInfo& info : kClasses) {
    if (ClassNumber(info.Class) == number) return info.Class;
  }
  return std::nullopt;
}

int ClassNumber(ToleranceClass toleranceClass) { return static_cast<int>(toleranceClass); }

SeriesName SeriesOfClass(ToleranceClass toleranceClass) { return InfoOf(toleranceClass).Series; }

std::optional<ToleranceClass> ClassOfSeries(SeriesName series) {
  for (const ClassInfo& info : kClasses) {
    if (info.Series == series) return info.Class;
  }
  return std::nullopt;
}

double ClassTolerance(ToleranceClass toleranceClass) { return InfoOf(toleranceClass).Tolerance; }

std::string_view ClassPercentText(ToleranceClass toleranceClass) {
  return InfoOf(toleranceClass).Percent;
}

}  // namespace ohmpair
