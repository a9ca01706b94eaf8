// The preferred-value series by name, or from a caller's own values, for the public library.
#pragma once

// The preferred-value series ohmpair searches: the IEC 60063 series by name,
// or a caller's own list of values.

#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

// The names series() and pairs() accept, coarsest first, as they are
// written ("E12", "E24", "E48", "E96", "E192"). E3 and E6 belong to the
// same family and are accepted wherever this library knows them: this
// list is the authority on what a given build offers.
std::vector<std::string> series_names();

// One decade of the named series, ascending from 1 to below 10 ohms: the
// mantissas of IEC 60063 (E12 gives 1, 1.2, 1.5, ... 8.2), each the double
// nearest to the decimal the standard prints. The name is matched as
// ohmpair-list's --series is, with a lower-case e allowed ("e24").
// Throws std::invalid_argument for a name that is not one of
// series_names(), with ohmpair-list's message ("series must be E12, E24,
// E48, E96 or E192, not 'E7'").
std::vector<double> series(std::string_view name);

// A caller's own values as the series the searches walk: every value
// stands for itself in every decade (4.7, 47 and 4700 are one entry), so
// the result is one decade, from 1 to below 10, ascending, each entry once.
// Values must be positive and finite with at most three significant
// digits (4.7, 475, 0.22, not 4.753), and no more than 125 of the entries
// may fall within any factor of two, which keeps every list within the
// 256 pairs a search records (the finest standard series, E192, puts 58
// there). series(series("E96")) == series("E96").
// Throws std::invalid_argument naming the first value refused, or for an
// empty list.
std::vector<double> series(const std::vector<double>& values);

}  // namespace ohmpair
