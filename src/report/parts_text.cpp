// The parts' words in network and divider headers.
#include "report/parts_text.h"

#include <cmath>

#include "solver/network.h"

namespace ohmpair {

std::string PartsText(std::string_view source, const OhmRange& range, std::size_t excluded) {
  std::string text(source);
  text += ", ";
  text += RkmText(range.Min);
  text += " to ";
  text += std::isfinite(range.Max) ? RkmText(range.Max) : std::string("any");
  if (excluded > 0) text += " less " + std::to_string(excluded) + " excluded";
  return text;
}

}  // namespace ohmpair
