// Matches that use a part outside --range or an excluded value, taken out of the list.
#pragma once

#include <span>

#include "values/parts.h"

namespace ohmpair {

struct SearchRecord;

// Takes out of the list every match that uses a value outside the range or
// one of the excluded values, keeping the others in their order. The walk
// itself stays the calculator's: it still steps over the whole series, and
// the list then shows only what can be built from the parts allowed. Rows
// stay where they are in the table; only the list positions close up.
void KeepMatchesWithin(SearchRecord& record, const OhmRange& range,
                       std::span<const double> excluded);

}  // namespace ohmpair
