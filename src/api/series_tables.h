// The search tables the public library makes from a series name or a caller's own values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values/more_series.h"

namespace ohmpair::api {

// A table as the searches walk it: entry 0 holds 0, then the three-digit
// mantissas ascending. A copy, so a caller's own values and the standard
// series are handled alike.
using SearchTable = std::vector<int16_t>;

// The series of that name. Throws std::invalid_argument with ohmpair-list's
// --series message.
SeriesName SeriesNamed(std::string_view name);

// The named series' table; throws as SeriesNamed.
SearchTable NamedTable(std::string_view name);

// The table of a caller's own values, or std::invalid_argument naming the
// first value that cannot be one.
SearchTable OwnTable(const std::vector<double>& values);

// A number in its shortest round-trip form, as messages quote it.
std::string NumberText(double value);

// Entries 1..n as ohms in the decade from 1 to 10.
std::vector<double> DecadeValues(const SearchTable& table);

}  // namespace ohmpair::api
