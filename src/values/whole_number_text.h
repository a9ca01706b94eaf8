// Reading a whole number within bounds, as counts and limits are typed.
#pragma once

#include <optional>
#include <string_view>

namespace ohmpair {

// `text` as a decimal integer from `low` to `high`, all of it digits (an
// optional leading minus); nothing otherwise.
std::optional<int> ReadWholeNumber(std::string_view text, int low, int high);

}  // namespace ohmpair
