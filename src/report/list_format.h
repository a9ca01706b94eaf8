// The output formats every listing writes, shared by the command line and the web module.
#pragma once

#include <cstdint>

namespace ohmpair {

enum class ListFormat : int16_t { Text, Csv, Json };

}  // namespace ohmpair
