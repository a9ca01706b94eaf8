// Reading a whole number within bounds, as counts and limits are typed.
#include "values/whole_number_text.h"

#include <charconv>
#include <system_error>

namespace ohmpair {

std::optional<int> ReadWholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace ohmpair
