// Reading the part values people type in --values, --exclude and --range.
#pragma once

#include <string_view>

#include "values/parts.h"

namespace ohmpair {

// A part value in any notation a target takes, of any size: the part
// readers of parts.h refuse what is not positive and finite. A lower-case m
// is refused here in words of its own; other text that is no resistance
// comes back empty, for the caller's message.
ValueReading ReadPartValue(std::string_view text);

}  // namespace ohmpair
