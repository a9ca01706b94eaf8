// The words a network or divider header uses for the parts it chose from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "values/parts.h"

namespace ohmpair {

// "E24+E96, 10R to 1M" or "parts.txt, 1R to 10M", with " less 2 excluded"
// when exclusions removed some: `source` is the series or the values file.
std::string PartsText(std::string_view source, const OhmRange& range, std::size_t excluded);

}  // namespace ohmpair
