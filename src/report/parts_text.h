// The words a network or divider header uses for the parts it chose from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "values/parts.h"

namespace ohmpair {

// A bound's end in ohms for a header: its RkmText (4k7), or where that
// would run past a few dozen characters (1e-300, 1e+300) the shortest
// round-trip form.
std::string BoundOhmsText(double ohms);

// An inclusive range as a header names it: "10R to 1M", "10k to any" for
// an open upper end, "up to 20k" for an open lower one (the smallest
// positive double, kAnyOhms.Min), "any" for both.
std::string OhmRangeText(const OhmRange& range);

// "E24+E96, 10R to 1M" or "parts.txt, 1R to 10M", with " less 2 excluded"
// when exclusions removed some: `source` is the series or the values file.
std::string PartsText(std::string_view source, const OhmRange& range, std::size_t excluded);

// The warning for exclusions that matched no part: "--exclude: no part has
// the values 4R, 7k"; empty when every one matched.
std::string UnmatchedExclusionsText(const std::vector<double>& unmatched);

}  // namespace ohmpair
